#include "platform/imaging/ImageView.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {
QImage toQImage(const TRaster& image)
{
    if (image.Empty()) return QImage();
    QImage q(reinterpret_cast<const uchar*>(image.Pixels.data()), image.Width, image.Height,
             static_cast<qsizetype>(image.Width) * 4, QImage::Format_ARGB32);
    return q.copy();  // owns its pixels
}
const TRaster emptyImage;
}  // namespace

void ToBitmap(const TRaster& image, TBitmap& bitmap)
{
    bitmap.FreeCanvas();
    bitmap.Image() = toQImage(image);
}

TRaster FromBitmap(const TBitmap& bitmap)
{
    const QImage q = bitmap.Image().convertToFormat(QImage::Format_ARGB32);
    TRaster out(q.width(), q.height(), 0);
    for (int y = 0; y < q.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(q.constScanLine(y));
        std::copy(row, row + q.width(), out.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * q.width());
    }
    return out;
}

TImageView::TImageView(TComponent* AOwner) : TScrollBox(AOwner)
{
    SetColor(clAppWorkSpace);
    FShown = new ::TImage(this);
    FShown->SetParent(this);
    FShown->SetStretch(false);
    FShown->SetBounds(0, 0, 0, 0);
}

void TImageView::SetPages(std::vector<TRaster> pages, bool fit)
{
    FPages = std::move(pages);
    FPage = 0;
    if (fit && !Empty()) FitToWindow();
    else rescale();
}

int TImageView::ZoomLimit() const
{
    const TRaster& page = Current();
    if (page.Empty()) return MaxZoom;
    long long limit = MaxZoom;
    limit = std::min(limit, 100LL * MaxShownSide / page.Width);
    limit = std::min(limit, 100LL * MaxShownSide / page.Height);
    // zoom² · w · h / 10000 ≤ MaxShownPixels
    const double byArea = 100.0 * std::sqrt(static_cast<double>(MaxShownPixels) / (static_cast<double>(page.Width) * page.Height));
    limit = std::min(limit, static_cast<long long>(byArea));
    return static_cast<int>(std::max<long long>(MinZoom, limit));
}

void TImageView::SetPageIndex(int index)
{
    if (FPages.empty()) return;
    index = std::clamp(index, 0, PageCount() - 1);
    if (index == FPage) return;
    FPage = index;
    if (FFit) FitToWindow();
    else rescale();
}

const TRaster& TImageView::Current() const { return FPages.empty() ? emptyImage : FPages[static_cast<size_t>(FPage)]; }

TRaster& TImageView::Current()
{
    static TRaster none;
    if (FPages.empty()) {
        none = TRaster();
        return none;
    }
    return FPages[static_cast<size_t>(FPage)];
}

void TImageView::SetZoom(int percent)
{
    FFit = false;
    percent = std::clamp(percent, MinZoom, std::max(MinZoom, ZoomLimit()));
    if (percent == FZoom) return;
    FZoom = percent;
    rescale();
    if (OnZoomChange) OnZoomChange(this);
}

void TImageView::FitToWindow()
{
    const TRaster& page = Current();
    // The whole box, as it is once the fitted page needs no scroll bars.
    const int fit = std::clamp(FitZoom(page.Width, page.Height, std::max(Width() - 8, 1), std::max(Height() - 8, 1)),
                               MinZoom, std::max(MinZoom, ZoomLimit()));
    const bool changed = fit != FZoom;
    FZoom = fit;
    FFit = true;
    rescale();
    if (changed && OnZoomChange) OnZoomChange(this);
}

void TImageView::PagesChanged()
{
    if (FPage >= PageCount()) FPage = std::max(0, PageCount() - 1);
    rescale();
}

const TBitmap* TImageView::Shown() const { return FShown->Picture()->Graphic(); }

void TImageView::Resize()
{
    TScrollBox::Resize();
    if (FFit && !Empty()) FitToWindow();
}

void TImageView::rescale()
{
    const TRaster& page = Current();
    if (page.Empty()) {
        FShown->Picture()->SetGraphic(nullptr);
        FShown->SetBounds(0, 0, 0, 0);
        FShown->Invalidate();
        return;
    }
    const int w = std::max(1, static_cast<int>(static_cast<long long>(page.Width) * FZoom / 100));
    const int h = std::max(1, static_cast<int>(static_cast<long long>(page.Height) * FZoom / 100));
    auto* shown = new TBmpImage;
    if (w < page.Width && h < page.Height) {
        // Shrinking: each shown pixel the average of the pixels it covers.
        const TRaster small = Scaled(page, w, h);
        shown->Image() = toQImage(small);
    } else {
        QImage q(reinterpret_cast<const uchar*>(page.Pixels.data()), page.Width, page.Height,
                 static_cast<qsizetype>(page.Width) * 4, QImage::Format_ARGB32);
        shown->Image() = (w == page.Width && h == page.Height) ? q.copy()
                                                               : q.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    FShown->Picture()->SetGraphic(shown);
    // Centred while smaller than the box.
    const int x = std::max(0, (ClientWidth() - w) / 2), y = std::max(0, (ClientHeight() - h) / 2);
    FShown->SetBounds(x, y, w, h);
    FShown->Invalidate();
}

}  // namespace imaging
