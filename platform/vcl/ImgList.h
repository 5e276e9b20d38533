// Image lists: a row of equally sized images drawn by index, normal,
// transparent or greyed.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"

// Draws a picture normally, or in the system's disabled (grey) state.
void DrawImageState(TCanvas* Canvas, int X, int Y, const TBitmap* Image, bool Enabled);

class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Changing the size empties the list.
  void SetWidth(int v);
  void SetHeight(int v);
  int Count() const { return static_cast<int>(FImages.size()); }
  // Adds the bitmap, cut into images of the list's width; the mask colour
  // (or the mask bitmap's white) is transparent. Answers the first index.
  int Add(const TBitmap* Image, const TBitmap* Mask);
  int AddMasked(const TBitmap* Image, TColor MaskColor);
  void Delete(int Index);
  void Clear();
  // Draws an image; a disabled one is greyed.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
  // Copies an image into the bitmap (sized to the list).
  void GetBitmap(int Index, TBitmap* Image);
  TNotifyEvent OnChange;

 private:
  void Changed();
  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

class TImageList : public TCustomImageList {
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};
