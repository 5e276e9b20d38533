#include "platform/imaging/ImageView.h"

#include <QImage>

#include "platform/imaging/Transforms.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace imaging {

// The page at its zoom, with the annotations and the selection drawn over
// it; the mouse over it goes to the view.
class TShownPicture : public TCustomControl {
public:
    TShownPicture(TImageView* view) : TCustomControl(view), FView(view) {}
    std::unique_ptr<TBmpImage> Bitmap;

protected:
    void Paint() override { FView->paintShown(Canvas()); }
    void MouseDown(TMouseButton b, TShiftState s, int x, int y) override
    {
        TCustomControl::MouseDown(b, s, x, y);
        FView->mouseDown(b, x, y);
    }
    void MouseMove(TShiftState s, int x, int y) override
    {
        TCustomControl::MouseMove(s, x, y);
        FView->mouseMove(x, y, s.Contains(ssLeft));
    }
    void MouseUp(TMouseButton b, TShiftState s, int x, int y) override
    {
        TCustomControl::MouseUp(b, s, x, y);
        FView->mouseUp(b, s, x, y);
    }

private:
    TImageView* FView;
};

int ToPictureRounded(int v, int zoom)
{
    zoom = std::max(zoom, 1);
    // v ÷ (zoom / 100) rounded half up: floor((200 v + zoom) / (2 zoom)).
    const long long n = 200LL * v + zoom;
    const long long d = 2LL * zoom;
    return static_cast<int>(n >= 0 ? n / d : -((-n + d - 1) / d));
}

int ToPictureTruncated(int v, int zoom) { return static_cast<int>(100LL * v / std::max(zoom, 1)); }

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
    FShown = new TShownPicture(this);
    FShown->SetParent(this);
    FShown->SetBounds(0, 0, 0, 0);
}

void TImageView::SetPages(std::vector<TRaster> pages, bool fit)
{
    FPages = std::move(pages);
    dropSource();
    FPage = 0;
    FAnnotations.clear();
    FAnnotationBitmaps.clear();
    FCurrent = -1;
    FSelection = FBand = TRect();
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

const TBitmap* TImageView::Shown() const { return FShown->Bitmap.get(); }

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
        FShown->Bitmap.reset();
        FShown->SetBounds(0, 0, 0, 0);
        FShown->Invalidate();
        FSelection = FBand = TRect();
        if (OnRedraw) OnRedraw(this);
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
    FShown->Bitmap.reset(shown);
    // The selection follows the zoom.
    if (FShownZoom != FZoom && FShownZoom > 0 && HasSelection()) {
        auto scale = [&](int v) { return static_cast<int>(static_cast<long long>(v) * FZoom / FShownZoom); };
        FSelection = TRect(scale(FSelection.left), scale(FSelection.top), scale(FSelection.right), scale(FSelection.bottom));
    }
    FShownZoom = FZoom;
    FSelection = TRect(std::clamp(FSelection.left, 0, w), std::clamp(FSelection.top, 0, h),
                       std::clamp(FSelection.right, 0, w), std::clamp(FSelection.bottom, 0, h));
    // Centred while smaller than the box.
    const int x = std::max(0, (ClientWidth() - w) / 2), y = std::max(0, (ClientHeight() - h) / 2);
    FShown->SetBounds(x, y, w, h);
    FShown->Invalidate();
    if (OnRedraw) OnRedraw(this);
}

TControl* TImageView::ShownControl() const { return FShown; }

void TImageView::SetViewCursor(TCursor cursor)
{
    SetCursor(cursor);
    FShown->SetCursor(cursor);
}

void TImageView::SetZoomMode(TZoomMode mode)
{
    switch (mode) {
    case zmOriginal: SetZoom(100); break;
    case zmFullPage: FitToWindow(); break;
    case zmFitPage: {
        const int fit = fitZoomFor(PageWidth(), PageHeight());
        if (fit >= 100) SetZoom(100);
        else FitToWindow();
        break;
    }
    }
}

int TImageView::ScrollX() const { return HorzScrollBar()->Position(); }
int TImageView::ScrollY() const { return VertScrollBar()->Position(); }

void TImageView::SetScroll(int x, int y)
{
    HorzScrollBar()->SetPosition(x);
    VertScrollBar()->SetPosition(y);
}

void TImageView::SetMouseMode(TMouseMode mode)
{
    if (mode == FMouseMode) return;
    FMouseMode = mode;
    FDragging = false;
    FMoving = -1;
    FBand = TRect();
    if (HasSelection()) ClearSelection();
    FShown->Invalidate();
}

bool TImageView::HasSelection() const { return !FSelection.IsEmpty(); }

void TImageView::SetSelection(const TRect& r)
{
    const int w = FShown->Width(), h = FShown->Height();
    TRect n(std::clamp(std::min(r.left, r.right), 0, w), std::clamp(std::min(r.top, r.bottom), 0, h),
            std::clamp(std::max(r.left, r.right), 0, w), std::clamp(std::max(r.top, r.bottom), 0, h));
    if (n.IsEmpty()) n = TRect();
    if (n == FSelection) return;
    FSelection = n;
    FShown->Invalidate();
    if (OnRubberbandChange) OnRubberbandChange(this);
}

TRect TImageView::SelectionInPicture() const
{
    if (!HasSelection()) return TRect();
    const int pw = PageWidth(), ph = PageHeight();
    return TRect(std::clamp(ToPictureRounded(FSelection.left, FZoom), 0, pw),
                 std::clamp(ToPictureRounded(FSelection.top, FZoom), 0, ph),
                 std::clamp(ToPictureRounded(FSelection.right, FZoom), 0, pw),
                 std::clamp(ToPictureRounded(FSelection.bottom, FZoom), 0, ph));
}

void TImageView::CopyIntoSelection(const TRaster& picture)
{
    if (picture.Empty()) return;
    if (!HasSelection() || Empty()) {
        TRaster copy = picture;
        if (FPages.empty()) FPages.push_back(std::move(copy));
        else Current() = std::move(copy);
        FAnnotations.clear();
        FAnnotationBitmaps.clear();
        FCurrent = -1;
        FSelection = TRect();
        rescale();
        return;
    }
    const TRect r = SelectionInPicture();
    CopyInto(Current(), picture, r.left, r.top, r.right, r.bottom);
    rescale();
}

namespace {
// The annotation's picture as drawn: magenta see-through.
std::unique_ptr<TBitmap> annotationBitmap(const TRaster& picture)
{
    auto b = std::make_unique<TBitmap>();
    if (picture.Empty()) return b;
    TRaster shown = picture;
    for (std::uint32_t& p : shown.Pixels)
        if (p == TransparentColour) p = 0;
    ToBitmap(shown, *b);
    return b;
}
}  // namespace

int TImageView::AddImageAnnotation(const TRect& bounds, TRaster picture)
{
    TImageAnnotation a;
    a.Bounds = bounds;
    a.Picture = std::move(picture);
    FAnnotationBitmaps.push_back(annotationBitmap(a.Picture));
    FAnnotations.push_back(std::move(a));
    FCurrent = AnnotationCount() - 1;
    FShown->Invalidate();
    return FCurrent;
}

void TImageView::SetAnnotationEditing(int index, bool editing)
{
    if (index < 0 || index >= AnnotationCount()) return;
    FAnnotations[static_cast<size_t>(index)].Editing = editing;
    FShown->Invalidate();
}

void TImageView::SetAnnotationBounds(int index, const TRect& bounds)
{
    if (index < 0 || index >= AnnotationCount()) return;
    FAnnotations[static_cast<size_t>(index)].Bounds = bounds;
    FShown->Invalidate();
}

int TImageView::FindAnnotation(int x, int y) const
{
    const int px = ToPictureTruncated(x, FZoom), py = ToPictureTruncated(y, FZoom);
    for (int i = AnnotationCount() - 1; i >= 0; --i)
        if (FAnnotations[static_cast<size_t>(i)].Bounds.Contains(TPoint(px, py))) return i;
    return -1;
}

void TImageView::DeleteAnnotation(int index)
{
    if (index < 0 || index >= AnnotationCount()) return;
    FAnnotations.erase(FAnnotations.begin() + index);
    FAnnotationBitmaps.erase(FAnnotationBitmaps.begin() + index);
    if (FCurrent == index) FCurrent = -1;
    else if (FCurrent > index) --FCurrent;
    FMoving = -1;
    FShown->Invalidate();
}

void TImageView::ClearAnnotations()
{
    FAnnotations.clear();
    FAnnotationBitmaps.clear();
    FCurrent = -1;
    FMoving = -1;
    FShown->Invalidate();
}

void TImageView::BurnAnnotations()
{
    if (!Empty()) {
        TRaster& page = Current();
        for (const TImageAnnotation& a : FAnnotations) {
            if (a.Picture.Empty() || a.Bounds.IsEmpty()) continue;
            const TRaster part = a.Bounds.Width() == a.Picture.Width && a.Bounds.Height() == a.Picture.Height
                                     ? a.Picture
                                     : ResizePlain(a.Picture, a.Bounds.Width(), a.Bounds.Height());
            for (int y = 0; y < part.Height; ++y) {
                const int py = a.Bounds.top + y;
                if (py < 0 || py >= page.Height) continue;
                for (int x = 0; x < part.Width; ++x) {
                    const int px = a.Bounds.left + x;
                    const std::uint32_t p = part.At(x, y);
                    if (px < 0 || px >= page.Width || p == TransparentColour || (p >> 24) == 0) continue;
                    page.At(px, py) = p;
                }
            }
        }
    }
    ClearAnnotations();
    rescale();
}

void TImageView::paintShown(TCanvas* canvas)
{
    if (FShown->Bitmap) canvas->Draw(0, 0, FShown->Bitmap.get());
    for (size_t i = 0; i < FAnnotations.size(); ++i) {
        const TImageAnnotation& a = FAnnotations[i];
        const TRect r(static_cast<int>(static_cast<long long>(a.Bounds.left) * FZoom / 100),
                      static_cast<int>(static_cast<long long>(a.Bounds.top) * FZoom / 100),
                      static_cast<int>(static_cast<long long>(a.Bounds.right) * FZoom / 100),
                      static_cast<int>(static_cast<long long>(a.Bounds.bottom) * FZoom / 100));
        if (!FAnnotationBitmaps[i]->Empty()) canvas->StretchDraw(r, FAnnotationBitmaps[i].get());
        if (a.Editing || a.Picture.Empty()) canvas->DrawFocusRect(r);
    }
    const TRect band = FDragging ? FBand : (FMouseMode == mmSelect ? FSelection : TRect());
    if (!band.IsEmpty()) canvas->DrawFocusRect(band);
}

void TImageView::mouseDown(TMouseButton button, int x, int y)
{
    if (button != mbLeft || Empty()) return;
    FDragStart = TPoint(x, y);
    if (FMouseMode == mmAnnotation) {
        const int i = FindAnnotation(x, y);
        if (i >= 0 && FAnnotations[static_cast<size_t>(i)].Editing) {
            FMoving = i;
            FCurrent = i;
            const TRect& b = FAnnotations[static_cast<size_t>(i)].Bounds;
            FMoveOffset = TPoint(ToPictureTruncated(x, FZoom) - b.left, ToPictureTruncated(y, FZoom) - b.top);
        }
        return;
    }
    FDragging = true;
    FBand = TRect(x, y, x, y);
}

void TImageView::mouseMove(int x, int y, bool down)
{
    if (FMoving >= 0 && down) {
        TImageAnnotation& a = FAnnotations[static_cast<size_t>(FMoving)];
        const int w = a.Bounds.Width(), h = a.Bounds.Height();
        const int l = ToPictureTruncated(x, FZoom) - FMoveOffset.x, t = ToPictureTruncated(y, FZoom) - FMoveOffset.y;
        a.Bounds = TRect(l, t, l + w, t + h);
        FShown->Invalidate();
        return;
    }
    if (!FDragging) return;
    const int w = FShown->Width(), h = FShown->Height();
    x = std::clamp(x, 0, w), y = std::clamp(y, 0, h);
    FBand = TRect(std::min(FDragStart.x, x), std::min(FDragStart.y, y), std::max(FDragStart.x, x), std::max(FDragStart.y, y));
    FShown->Invalidate();
}

void TImageView::mouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (FMoving >= 0) {
        mouseMove(x, y, true);
        FMoving = -1;
    } else if (FDragging) {
        mouseMove(x, y, false);
        FDragging = false;
        const TRect band = FBand;
        FBand = TRect();
        if (FMouseMode == mmSelect) {
            SetSelection(band);
        } else if (FMouseMode == mmQuickSelect) {
            FShown->Invalidate();
            if (OnQuickSelect) OnQuickSelect(this, band);
        }
    }
    if (OnImageMouseUp) OnImageMouseUp(this, button, shift, x, y);
}

}  // namespace imaging
