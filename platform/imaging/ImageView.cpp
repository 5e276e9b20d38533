#include "platform/imaging/ImageView.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <new>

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
    dropSource();
    FPage = 0;
    if (fit && !Empty()) FitToWindow();
    else rescale();
}

void TImageView::LoadFitted(std::string bytes, TImageFormat hint, const TImageLimits& limits)
{
    int w = 0, h = 0;
    if (DetectFormat(bytes) == TImageFormat::Jpeg && ReadJpegSize(bytes, w, h, limits)) {
        const int zoom = fitZoomFor(w, h);
        const int shownWidth = std::max(1, static_cast<int>(static_cast<long long>(w) * zoom / 100));
        const int shownHeight = std::max(1, static_cast<int>(static_cast<long long>(h) * zoom / 100));
        const int reduction = JpegReduction(w, h, shownWidth, shownHeight);
        if (reduction > 1) {
            TRaster reduced = ReadJpeg(bytes, limits, reduction);
            FPages.clear();
            FPages.push_back(std::move(reduced));
            FReduction = reduction;
            FSource = std::move(bytes);
            FLimits = limits;
            FFullWidth = w;
            FFullHeight = h;
            FPage = 0;
            FitToWindow();
            return;
        }
    }
    SetPages(ReadImage(bytes, hint, limits).Pages, true);
}

void TImageView::dropSource() const
{
    FReduction = 1;
    std::string().swap(FSource);
}

void TImageView::LoadFull() const
{
    if (!Reduced()) return;
    // The pages are replaced only once the full decoding succeeded.
    std::vector<TRaster> full = ReadImage(FSource, TImageFormat::Jpeg, FLimits).Pages;
    FPages = std::move(full);
    dropSource();
}

std::vector<TRaster>& TImageView::Pages()
{
    LoadFull();
    return FPages;
}

const std::vector<TRaster>& TImageView::Pages() const
{
    LoadFull();
    return FPages;
}

const TRaster& TImageView::held() const { return FPages.empty() ? emptyImage : FPages[static_cast<size_t>(FPage)]; }

int TImageView::PageWidth() const { return Reduced() ? FFullWidth : held().Width; }

int TImageView::PageHeight() const { return Reduced() ? FFullHeight : held().Height; }

int TImageView::zoomLimitFor(int width, int height)
{
    if (width <= 0 || height <= 0) return MaxZoom;
    long long limit = MaxZoom;
    limit = std::min(limit, 100LL * MaxShownSide / width);
    limit = std::min(limit, 100LL * MaxShownSide / height);
    // zoom² · w · h / 10000 ≤ MaxShownPixels
    const double byArea = 100.0 * std::sqrt(static_cast<double>(MaxShownPixels) / (static_cast<double>(width) * height));
    limit = std::min(limit, static_cast<long long>(byArea));
    return static_cast<int>(std::max<long long>(MinZoom, limit));
}

int TImageView::ZoomLimit() const { return held().Empty() ? MaxZoom : zoomLimitFor(PageWidth(), PageHeight()); }

int TImageView::fitZoomFor(int width, int height) const
{
    // The whole box, as it is once the fitted page needs no scroll bars.
    return std::clamp(FitZoom(width, height, std::max(Width() - 8, 1), std::max(Height() - 8, 1)), MinZoom,
                      std::max(MinZoom, zoomLimitFor(width, height)));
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

const TRaster& TImageView::Current() const
{
    LoadFull();
    return held();
}

TRaster& TImageView::Current()
{
    LoadFull();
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
    const int fit = fitZoomFor(PageWidth(), PageHeight());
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

void TImageView::reduceFor(int width, int height)
{
    const int reduction = JpegReduction(FFullWidth, FFullHeight, width, height);
    if (reduction == FReduction) return;
    if (reduction == 1) {
        LoadFull();
        return;
    }
    TRaster reduced = ReadJpeg(FSource, FLimits, reduction);
    FPages.assign(1, std::move(reduced));
    FReduction = reduction;
}

void TImageView::rescale()
{
    if (held().Empty()) {
        FShown->Picture()->SetGraphic(nullptr);
        FShown->SetBounds(0, 0, 0, 0);
        FShown->Invalidate();
        return;
    }
    const int w = std::max(1, static_cast<int>(static_cast<long long>(PageWidth()) * FZoom / 100));
    const int h = std::max(1, static_cast<int>(static_cast<long long>(PageHeight()) * FZoom / 100));
    if (Reduced() && (w > held().Width || h > held().Height)) {
        // Shown larger than the reduced pixels: decoded again at the size
        // shown. Should that fail, the reduced pixels are shown enlarged.
        try {
            reduceFor(w, h);
        } catch (const EImageError&) {
        } catch (const std::bad_alloc&) {
        }
    }
    const TRaster& page = held();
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
