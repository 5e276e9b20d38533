// A scroll box that shows one page of a picture at a zoom. The shown
// picture is scaled once per zoom, so painting and scrolling stay fast on
// large photographs. A JPEG read for the view (LoadFitted) is decoded only
// as large as it is shown; its full pixels are decoded from the same bytes
// as soon as anything asks for the pages.
//
// For editing, the view has a selection (a rubber band drawn with the mouse),
// a quick selection (a band that is reported when the mouse is released and
// then disappears) and image annotations: pictures placed over the page that
// the mouse moves while they are in edit mode and that are burnt into the
// page on request.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Pictures.h"

#include <memory>

namespace imaging {

class TShownPicture;

// What the left mouse button does over the page.
enum TMouseMode { mmSelect, mmQuickSelect, mmAnnotation };
// Original size (100 %), fitted to the box when larger (never enlarged), or
// fitted to the box whatever its size.
enum TZoomMode { zmOriginal, zmFitPage, zmFullPage };

// An image annotation: its place on the page in page pixels (right and
// bottom exclusive) and its picture, shown stretched to that place. Pixels
// of the colour 0xFFFF00FF (magenta) are see-through.
struct TImageAnnotation {
    TRect Bounds;
    TRaster Picture;
    bool Editing = false;
};
constexpr std::uint32_t TransparentColour = 0xFFFF00FFu;

// A view point taken to the page at a zoom: rounded half up (the selection)
// or truncated (the point tools). A zoom below 1 counts as 1.
int ToPictureRounded(int v, int zoom);
int ToPictureTruncated(int v, int zoom);

class TImageView : public TScrollBox {
public:
    explicit TImageView(TComponent* AOwner);

    // The pages shown (the first one at first, fitted to the box when `fit`);
    // empty pages clear the view.
    void SetPages(std::vector<TRaster> pages, bool fit = false);
    void Clear() { SetPages({}); }
    // A picture file's bytes shown, the first page fitted to the box. A JPEG
    // whose fitted size is smaller than the picture is decoded reduced
    // (libjpeg's DCT scaling by 1/2, 1/4 or 1/8, the largest reduction that
    // still gives the shown size); anything else is read whole. Raises
    // EImageError and leaves the view as it was when the bytes cannot be read.
    void LoadFitted(std::string bytes, TImageFormat hint = TImageFormat::Unknown,
                    const TImageLimits& limits = TImageLimits());
    // Whether the view holds a reduced decoding (1/Reduction) of its picture,
    // and the bytes it decodes from while it does (empty otherwise).
    bool Reduced() const { return FReduction > 1; }
    int Reduction() const { return FReduction; }
    const std::string& SourceBytes() const { return FSource; }
    // Decodes a reduced picture in full (the view then holds its pages like
    // any other); nothing for a picture held in full. Raises EImageError.
    void LoadFull() const;
    // The pages at their own size: a reduced picture is decoded in full
    // first (raising EImageError when that fails).
    std::vector<TRaster>& Pages();
    const std::vector<TRaster>& Pages() const;
    bool Empty() const { return FPages.empty() || FPages.front().Empty(); }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    int PageIndex() const { return FPage; }
    void SetPageIndex(int index);
    // The page shown, at its own size; an empty picture when there is none.
    const TRaster& Current() const;
    TRaster& Current();
    // The size of the page shown (of the picture, also while it is reduced).
    int PageWidth() const;
    int PageHeight() const;

    int Zoom() const { return FZoom; }
    // Per cent, kept within MinZoom..MaxZoom and below the zoom at which the
    // shown page would exceed MaxShownPixels.
    void SetZoom(int percent);
    static constexpr int MinZoom = 1;
    static constexpr int MaxZoom = 1600;
    static constexpr long long MaxShownPixels = 48LL << 20;
    static constexpr int MaxShownSide = 24000;
    // The largest zoom the shown page allows.
    int ZoomLimit() const;
    // The zoom at which the shown page fits the box, and whether the view
    // keeps fitting when the box is resized.
    void FitToWindow();
    bool Fitting() const { return FFit; }

    // Updates the view after the pages' pixels changed.
    void PagesChanged();
    // What is drawn (the page at the zoom), for tests and printing.
    const TBitmap* Shown() const;
    TNotifyEvent OnZoomChange;

    void SetZoomMode(TZoomMode mode);

    // The scroll positions (pixels of the shown page).
    int ScrollX() const;
    int ScrollY() const;
    void SetScroll(int x, int y);

    // Mouse modes; changing the mode clears the selection.
    TMouseMode MouseMode() const { return FMouseMode; }
    void SetMouseMode(TMouseMode mode);
    // The selection in view pixels of the shown page (left, top, right,
    // bottom), empty when there is none; setting it keeps it within the
    // shown page and reports OnRubberbandChange.
    bool HasSelection() const;
    TRect Selection() const { return FSelection; }
    void SetSelection(const TRect& r);
    void ClearSelection() { SetSelection(TRect()); }
    // The selection in page pixels (rounded half up, within the page).
    TRect SelectionInPicture() const;
    // Copies a picture into the selection (resized to it); without a
    // selection the picture replaces the page. Nothing for an empty picture.
    void CopyIntoSelection(const TRaster& picture);

    // Annotations, in the order they were added (the last one on top).
    int AddImageAnnotation(const TRect& bounds, TRaster picture);
    int AnnotationCount() const { return static_cast<int>(FAnnotations.size()); }
    const TImageAnnotation& Annotation(int index) const { return FAnnotations.at(static_cast<size_t>(index)); }
    void SetAnnotationEditing(int index, bool editing);
    void SetAnnotationBounds(int index, const TRect& bounds);
    // The annotation the mouse last took or the last one added; −1 for none.
    int CurrentAnnotation() const { return FCurrent; }
    // The topmost annotation at a view point, −1 for none.
    int FindAnnotation(int x, int y) const;
    void DeleteAnnotation(int index);
    void ClearAnnotations();
    // Draws every annotation into the page and removes them.
    void BurnAnnotations();

    // The control that shows the page (mouse events arrive there).
    TControl* ShownControl() const;
    // The cursor over the view and its page.
    TCursor ViewCursor() const { return Cursor(); }
    void SetViewCursor(TCursor cursor);

    // Reported after every redraw of the page.
    TNotifyEvent OnRedraw;
    // Reported when the selection changes.
    TNotifyEvent OnRubberbandChange;
    // A quick selection ended: its rectangle in view pixels.
    std::function<void(TObject* Sender, const TRect& r)> OnQuickSelect;
    // A mouse button released over the page, the point in view pixels.
    TMouseEvent OnImageMouseUp;

protected:
    void Resize() override;

private:
    friend class TShownPicture;
    void mouseDown(TMouseButton button, int x, int y);
    void mouseMove(int x, int y, bool down);
    void mouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void paintShown(TCanvas* canvas);
    TMouseMode FMouseMode = mmSelect;
    TRect FSelection;
    TRect FBand;
    bool FDragging = false;
    TPoint FDragStart;
    int FMoving = -1;
    TPoint FMoveOffset;
    std::vector<TImageAnnotation> FAnnotations;
    std::vector<std::unique_ptr<TBitmap>> FAnnotationBitmaps;
    int FCurrent = -1;
    int FShownZoom = 100;
    void rescale();
    // The zoom at which a page of that size fits the box, and the largest
    // one it allows.
    int fitZoomFor(int width, int height) const;
    static int zoomLimitFor(int width, int height);
    // The page as held (reduced or not), nothing decoded.
    const TRaster& held() const;
    // Decodes a reduced picture again at the reduction that gives at least
    // width × height (in full when none does).
    void reduceFor(int width, int height);
    void dropSource() const;
    // Mutable: a reduced picture is decoded in full when its pages are read.
    mutable std::vector<TRaster> FPages;
    mutable int FReduction = 1;
    mutable std::string FSource;
    TImageLimits FLimits;
    int FFullWidth = 0;
    int FFullHeight = 0;
    int FPage = 0;
    int FZoom = 100;
    bool FFit = false;
    TShownPicture* FShown;
};

// A picture of the layer as a bitmap of the VCL, and back.
void ToBitmap(const TRaster& image, TBitmap& bitmap);
TRaster FromBitmap(const TBitmap& bitmap);

}  // namespace imaging
