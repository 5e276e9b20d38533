// A scroll box that shows one page of a picture at a zoom. The shown
// picture is scaled once per zoom, so painting and scrolling stay fast on
// large photographs.
#pragma once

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
    std::vector<TRaster>& Pages() { return FPages; }
    const std::vector<TRaster>& Pages() const { return FPages; }
    bool Empty() const { return FPages.empty() || FPages.front().Empty(); }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    int PageIndex() const { return FPage; }
    void SetPageIndex(int index);
    // The page shown; an empty picture when there is none.
    const TRaster& Current() const;
    TRaster& Current();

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
    std::vector<TRaster> FPages;
    int FPage = 0;
    int FZoom = 100;
    bool FFit = false;
    ::TImage* FShown;
};

// A picture of the layer as a bitmap of the VCL, and back.
void ToBitmap(const TRaster& image, TBitmap& bitmap);
TRaster FromBitmap(const TBitmap& bitmap);

}  // namespace imaging
