// A scroll box that shows one page of a picture at a zoom. The shown
// picture is scaled once per zoom, so painting and scrolling stay fast on
// large photographs. A JPEG read for the view (LoadFitted) is decoded only
// as large as it is shown; its full pixels are decoded from the same bytes
// as soon as anything asks for the pages.
#pragma once

#include <string>
#include <vector>

#include "platform/imaging/Imaging.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Pictures.h"

namespace imaging {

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
    static constexpr int MinZoom = 5;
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

protected:
    void Resize() override;

private:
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
    ::TImage* FShown;
};

// A picture of the layer as a bitmap of the VCL, and back.
void ToBitmap(const TRaster& image, TBitmap& bitmap);
TRaster FromBitmap(const TBitmap& bitmap);

}  // namespace imaging
