/*
 * Cuts bitmaps into equally sized ARGB32 images, stores them in order and draws them by index.
 * Masked pixels are made fully transparent while cutting, so no mask is stored and drawing relies
 * on the alpha channel. An index is a position in the vector, so Delete moves the later images
 * down by one. Adding, deleting and clearing a filled list are reported through OnChange.
 */
#include "platform/vcl/ImgList.h"

#include <QImage>
#include <QPainter>

#include "platform/vcl/QtBridge.h"

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}
TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetWidth(int v) {
  // Zero and negative sizes are refused, as Add divides by the width. The new size is set before
  // Clear, so an OnChange handler sees it; a list that was already empty sends no event.
  if (v == FWidth || v <= 0) return;
  FWidth = v;
  Clear();
}

void TCustomImageList::SetHeight(int v) {
  if (v == FHeight || v <= 0) return;
  FHeight = v;
  Clear();
}

void TCustomImageList::Changed() {
  if (OnChange) OnChange(this);
}

int TCustomImageList::Add(const TBitmap* Image, const TBitmap* Mask) {
  if (!Image || Image->Empty()) return -1;
  int first = Count();
  const QImage& src = Image->Image();
  // At width 16, a bitmap 40 pixels wide gives two images and its last 8 columns are dropped; one
  // narrower than 16 still gives one.
  int n = std::max(1, src.width() / FWidth);
  for (int i = 0; i < n; ++i) {
    auto bmp = std::make_unique<TBitmap>();
    QImage part = src.copy(i * FWidth, 0, FWidth, FHeight).convertToFormat(QImage::Format_ARGB32);
    if (Mask && !Mask->Empty()) {
      QImage m = Mask->Image().copy(i * FWidth, 0, FWidth, FHeight);
      for (int y = 0; y < part.height() && y < m.height(); ++y)
        for (int x = 0; x < part.width() && x < m.width(); ++x)
          if ((m.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) part.setPixel(x, y, 0);
    }
    bmp->Image() = part;
    FImages.push_back(std::move(bmp));
  }
  Changed();
  return first;
}

int TCustomImageList::AddMasked(const TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) return -1;
  int first = Count();
  const QImage& src = Image->Image();
  QRgb key = QColorFromTColor(MaskColor).rgb() & 0xFFFFFF;
  int n = std::max(1, src.width() / FWidth);
  for (int i = 0; i < n; ++i) {
    auto bmp = std::make_unique<TBitmap>();
    QImage part = src.copy(i * FWidth, 0, FWidth, FHeight).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y)
      for (int x = 0; x < part.width(); ++x)
        if ((part.pixel(x, y) & 0xFFFFFF) == key) part.setPixel(x, y, 0);
    bmp->Image() = part;
    FImages.push_back(std::move(bmp));
  }
  Changed();
  return first;
}

void TCustomImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  FImages.erase(FImages.begin() + Index);
  Changed();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Changed();
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= Count()) return;
  DrawImageState(Canvas, X, Y, FImages[static_cast<size_t>(Index)].get(), Enabled);
}

void DrawImageState(TCanvas* Canvas, int X, int Y, const TBitmap* bmp, bool Enabled) {
  if (!Canvas || !bmp) return;
  if (Enabled) {
    Canvas->Draw(X, Y, bmp);
    return;
  }
  TBitmap grey;
  QImage g = bmp->Image().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < g.height(); ++y)
    for (int x = 0; x < g.width(); ++x) {
      QRgb p = g.pixel(x, y);
      if (qAlpha(p) == 0) continue;
      // Squeezes the greys into the upper half: black becomes 128, white 128 + 127 = 255. Alpha is
      // kept, so soft edges stay soft.
      int v = 128 + qGray(p) / 2;
      g.setPixel(x, y, qRgba(v, v, v, qAlpha(p)));
    }
  grey.Image() = g;
  Canvas->Draw(X, Y, &grey);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  // On a bad index the caller's bitmap is left untouched.
  if (!Image || Index < 0 || Index >= Count()) return;
  Image->Assign(FImages[static_cast<size_t>(Index)].get());
}
