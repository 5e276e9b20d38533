// Colours, fonts, pens, brushes, the canvas and bitmaps.
//
// Drawing goes through one small seam, TDeviceContext (what an HDC points
// to). Three implementations exist: the screen context that paints with Qt
// on a control's peer during its paint message (also used for bitmaps and the
// printer), a measuring context that draws nothing but answers text metrics,
// and TRecordingDC, which records every primitive so that tests can check
// what a control painted. Text layout (DrawText: alignment, word wrap,
// prefixes, ellipsis, tabs) is done once, in the seam's base, on top of the
// TextOut and TextExtent primitives, so every context places text the same.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Windows.h"

class QImage;
class TStream;

// ---------------------------------------------------------------------------
// Colours: 0x00BBGGRR; values with the high bit set name a system colour
// (the low byte is its COLOR_ index).
typedef std::int32_t TColor;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | COLOR_SCROLLBAR;
constexpr TColor clBackground = clSystemColor | COLOR_BACKGROUND;
constexpr TColor clActiveCaption = clSystemColor | COLOR_ACTIVECAPTION;
constexpr TColor clInactiveCaption = clSystemColor | COLOR_INACTIVECAPTION;
constexpr TColor clMenu = clSystemColor | COLOR_MENU;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowFrame = clSystemColor | COLOR_WINDOWFRAME;
constexpr TColor clMenuText = clSystemColor | COLOR_MENUTEXT;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clCaptionText = clSystemColor | COLOR_CAPTIONTEXT;
constexpr TColor clActiveBorder = clSystemColor | COLOR_ACTIVEBORDER;
constexpr TColor clInactiveBorder = clSystemColor | COLOR_INACTIVEBORDER;
constexpr TColor clAppWorkSpace = clSystemColor | COLOR_APPWORKSPACE;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clHighlightText = clSystemColor | COLOR_HIGHLIGHTTEXT;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clGrayText = clSystemColor | COLOR_GRAYTEXT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;
constexpr TColor clInactiveCaptionText = clSystemColor | COLOR_INACTIVECAPTIONTEXT;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor cl3DDkShadow = clSystemColor | COLOR_3DDKSHADOW;
constexpr TColor cl3DLight = clSystemColor | COLOR_3DLIGHT;
constexpr TColor clInfoText = clSystemColor | COLOR_INFOTEXT;
constexpr TColor clInfoBk = clSystemColor | COLOR_INFOBK;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

inline TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline int GetRValue(TColor c) { return c & 0xFF; }
inline int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
inline int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
// The plain 0x00BBGGRR value of a colour (system colours resolved).
TColor ColorToRGB(TColor c);

// ---------------------------------------------------------------------------
// Pens, brushes, fonts as values

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmXor };
enum TBrushStyle {
  bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
typedef SetOf<TFontStyle> TFontStyles;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
typedef Byte TFontCharset;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset EASTEUROPE_CHARSET = 238;

struct TPenData {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
  TPenMode Mode = pmCopy;
};

struct TBrushData {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

// Height: negative is the character height in pixels, positive the cell
// height; Size in points follows from it and the screen's pixels per inch.
struct TFontData {
  AnsiString Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style;
  TFontCharset Charset = DEFAULT_CHARSET;
  TFontPitch Pitch = fpDefault;
  bool operator==(const TFontData& o) const {
    return Name == o.Name && Height == o.Height && Color == o.Color && Style == o.Style &&
           Charset == o.Charset && Pitch == o.Pitch;
  }
  bool operator!=(const TFontData& o) const { return !(*this == o); }
};

struct TTextMetric {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
};
typedef TTextMetric TEXTMETRIC;

// GDI objects an HGDIOBJ points to.
struct TGdiObject {
  enum TKind { gkPen, gkBrush, gkFont, gkBitmap } Kind = gkBrush;
  TPenData Pen;
  TBrushData Brush;
  TFontData Font;
  bool Stock = false;
};

// ---------------------------------------------------------------------------
// The device-context seam

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// DrawText flags
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_EDITCONTROL = 0x2000;
constexpr UINT DT_PATH_ELLIPSIS = 0x4000;
constexpr UINT DT_END_ELLIPSIS = 0x8000;
constexpr UINT DT_WORD_ELLIPSIS = 0x40000;

class TBitmap;

class TDeviceContext {
 public:
  TDeviceContext();
  virtual ~TDeviceContext();
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;

  HDC Handle() { return reinterpret_cast<HDC>(this); }
  static TDeviceContext* FromHandle(HDC dc) { return reinterpret_cast<TDeviceContext*>(dc); }

  // State, as SelectObject, SetTextColor, SetBkColor and SetBkMode set it.
  TFontData Font;
  TPenData Pen;
  TBrushData Brush;
  TColor TextColor = clBlack;
  TColor BkColor = clWhite;
  int BkMode = OPAQUE;
  TPoint PenPos;
  // Logical origin: primitives are offset by it (a graphic control paints
  // in its own coordinates on its parent's context).
  TPoint Origin;
  // Clip rectangle in logical coordinates; empty means no clipping.
  TRect Clip;
  bool HasClip = false;
  HGDIOBJ SelectedFont = nullptr;
  HGDIOBJ SelectedPen = nullptr;
  HGDIOBJ SelectedBrush = nullptr;

  // Primitives, in logical coordinates. Rectangles are right/bottom
  // exclusive as in GDI: Rectangle outlines with the pen and fills the
  // inside with the brush; FillRect fills with the given brush.
  virtual void MoveTo(int x, int y);
  virtual void LineTo(int x, int y) = 0;
  virtual void Rectangle(const TRect& r) = 0;
  virtual void FillRect(const TRect& r, const TBrushData& brush) = 0;
  virtual void FrameRect(const TRect& r, const TBrushData& brush) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  virtual void RoundRect(const TRect& r, int cornerW, int cornerH) = 0;
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  // One line of text at x, y (top left of the cell), background filled with
  // BkColor when BkMode is OPAQUE; clip is an optional rectangle.
  virtual void TextOut(int x, int y, const AnsiString& text, const TRect* clip = nullptr) = 0;
  virtual void DrawFocusRect(const TRect& r) = 0;
  virtual void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& src,
                          bool transparent) = 0;
  virtual void SetPixel(int x, int y, TColor c) = 0;
  virtual TColor GetPixel(int x, int y) { return clNone; }

  // Metrics of the current font.
  virtual TSize TextExtent(const AnsiString& text);
  virtual TTextMetric TextMetrics();

  // DrawText: lays the text out in the rectangle by the DT_ flags through
  // TextOut; answers the height of the text. With DT_CALCRECT it only
  // measures and adjusts rect.
  int DrawText(const AnsiString& text, TRect& rect, UINT flags);

  virtual void SaveState();
  virtual void RestoreState();

 protected:
  struct TState {
    TFontData Font;
    TPenData Pen;
    TBrushData Brush;
    TColor TextColor, BkColor;
    int BkMode;
    TPoint Origin;
    TRect Clip;
    bool HasClip;
  };
  std::vector<TState> FSaved;
};

// A context that draws nothing and answers metrics; what a control's canvas
// uses outside painting.
class TMeasureDC : public TDeviceContext {
 public:
  void LineTo(int x, int y) override { PenPos = TPoint(x, y); }
  void Rectangle(const TRect&) override {}
  void FillRect(const TRect&, const TBrushData&) override {}
  void FrameRect(const TRect&, const TBrushData&) override {}
  void Ellipse(const TRect&) override {}
  void RoundRect(const TRect&, int, int) override {}
  void Polygon(const std::vector<TPoint>&) override {}
  void Polyline(const std::vector<TPoint>&) override {}
  void TextOut(int, int, const AnsiString&, const TRect*) override {}
  void DrawFocusRect(const TRect&) override {}
  void DrawBitmap(const TRect&, const TBitmap&, const TRect&, bool) override {}
  void SetPixel(int, int, TColor) override {}
};

// A context that records what was drawn, in device coordinates (logical
// plus the origin).
class TRecordingDC : public TDeviceContext {
 public:
  enum TOpKind {
    opLine, opRectangle, opFillRect, opFrameRect, opEllipse, opRoundRect, opPolygon,
    opPolyline, opText, opFocusRect, opBitmap, opPixel
  };
  struct TOp {
    TOpKind Kind;
    TRect Rect;           // the shape's rectangle; for text the cell
    TPoint From, To;      // lines
    std::vector<TPoint> Points;
    AnsiString Text;
    TPenData Pen;
    TBrushData Brush;     // the brush used (FillRect / FrameRect: the given one)
    TFontData Font;
    TColor TextColor;
    TColor BkColor;
    int BkMode;
  };

  const std::vector<TOp>& Ops() const { return FOps; }
  void Clear() { FOps.clear(); }
  // The recorded texts, in drawing order.
  std::vector<AnsiString> Texts() const;
  // The first text operation with this text, or none.
  const TOp* FindText(const AnsiString& text) const;
  int Count(TOpKind kind) const;

  void LineTo(int x, int y) override;
  void Rectangle(const TRect& r) override;
  void FillRect(const TRect& r, const TBrushData& brush) override;
  void FrameRect(const TRect& r, const TBrushData& brush) override;
  void Ellipse(const TRect& r) override;
  void RoundRect(const TRect& r, int cornerW, int cornerH) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void TextOut(int x, int y, const AnsiString& text, const TRect* clip) override;
  void DrawFocusRect(const TRect& r) override;
  void DrawBitmap(const TRect& dest, const TBitmap& bitmap, const TRect& src, bool transparent) override;
  void SetPixel(int x, int y, TColor c) override;

 private:
  TOp Base(TOpKind kind) const;
  TRect Dev(const TRect& r) const;
  std::vector<TOp> FOps;
};

// ---------------------------------------------------------------------------
// Graphics objects

class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
};

class TFont : public TGraphicsObject {
 public:
  TFont();
  ~TFont() override;
  void Assign(TPersistent* Source) override;

  const TFontData& Data() const { return FData; }
  void SetData(const TFontData& d);
  const AnsiString& Name() const { return FData.Name; }
  void SetName(const AnsiString& v);
  int Height() const { return FData.Height; }
  void SetHeight(int v);
  // Points at the font's PixelsPerInch (the screen's by default).
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return FData.Color; }
  void SetColor(TColor v);
  TFontStyles Style() const { return FData.Style; }
  void SetStyle(TFontStyles v);
  TFontCharset Charset() const { return FData.Charset; }
  void SetCharset(TFontCharset v);
  TFontPitch Pitch() const { return FData.Pitch; }
  void SetPitch(TFontPitch v);
  int PixelsPerInch = 96;
  HFONT Handle();

 private:
  TFontData FData;
  TGdiObject FHandle;
};

class TPen : public TGraphicsObject {
 public:
  TPen();
  void Assign(TPersistent* Source) override;
  const TPenData& Data() const { return FData; }
  TColor Color() const { return FData.Color; }
  void SetColor(TColor v);
  TPenStyle Style() const { return FData.Style; }
  void SetStyle(TPenStyle v);
  int Width() const { return FData.Width; }
  void SetWidth(int v);
  TPenMode Mode() const { return FData.Mode; }
  void SetMode(TPenMode v);
  HPEN Handle();

 private:
  TPenData FData;
  TGdiObject FHandle;
};

class TBrush : public TGraphicsObject {
 public:
  TBrush();
  void Assign(TPersistent* Source) override;
  const TBrushData& Data() const { return FData; }
  TColor Color() const { return FData.Color; }
  void SetColor(TColor v);
  TBrushStyle Style() const { return FData.Style; }
  void SetStyle(TBrushStyle v);
  HBRUSH Handle();

 private:
  TBrushData FData;
  TGdiObject FHandle;
};

// ---------------------------------------------------------------------------
// The canvas

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  TFont* Font() const { return FFont; }
  TPen* Pen() const { return FPen; }
  TBrush* Brush() const { return FBrush; }
  void SetFont(TFont* v) { FFont->Assign(v); }
  void SetPen(TPen* v) { FPen->Assign(v); }
  void SetBrush(TBrush* v) { FBrush->Assign(v); }

  // The device context; a control canvas has one only while painting (or a
  // measuring one otherwise).
  HDC Handle();
  void SetHandle(HDC dc);
  bool HandleAllocated() const { return FDC != nullptr; }
  TDeviceContext* DC();

  TPoint PenPos() const;
  void SetPenPos(const TPoint& p);
  TRect ClipRect();

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Polygon(const std::vector<TPoint>& points);
  void Polyline(const std::vector<TPoint>& points);
  void TextOut(int x, int y, const AnsiString& text);
  void TextRect(const TRect& r, int x, int y, const AnsiString& text);
  int TextWidth(const AnsiString& text);
  int TextHeight(const AnsiString& text);
  TSize TextExtent(const AnsiString& text);
  void DrawFocusRect(const TRect& r);
  void Draw(int x, int y, const TBitmap* bitmap);
  void StretchDraw(const TRect& r, const TBitmap* bitmap);
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  TColor Pixels(int x, int y);
  void SetPixel(int x, int y, TColor c);
  // Lays text out as DrawText does, with the canvas font.
  int DrawText(const AnsiString& text, TRect& rect, UINT flags);

  void Lock() { ++FLockCount; }
  void Unlock() { if (FLockCount > 0) --FLockCount; }
  bool Locked() const { return FLockCount > 0; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Creates a context when none is set (control canvases: a measuring one).
  virtual void CreateHandle();
  void RealizeFont();
  void RealizePen();
  void RealizeBrush();
  void Changing();
  void Changed();

  TDeviceContext* FDC = nullptr;
  std::unique_ptr<TDeviceContext> FOwnDC;

 private:
  TFont* FFont;
  TPen* FPen;
  TBrush* FBrush;
  bool FFontValid = false, FPenValid = false, FBrushValid = false;
  int FLockCount = 0;
};

// ---------------------------------------------------------------------------
// Bitmaps

class TGraphic : public TPersistent {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual bool Empty() const = 0;
  virtual void LoadFromFile(const AnsiString& fileName) = 0;
  virtual void SaveToFile(const AnsiString& fileName) const = 0;
  bool Transparent = false;
  TNotifyEvent OnChange;
};

// A 32-bit image in memory with a canvas that paints on it.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  void Assign(TPersistent* Source) override;

  int Width() const override;
  int Height() const override;
  bool Empty() const override;
  void SetWidth(int w);
  void SetHeight(int h);
  void SetSize(int w, int h);
  // A canvas on the image; drawing lands in the image once the canvas is
  // released (FreeCanvas) or the image is read.
  TCanvas* Canvas();
  void FreeCanvas();
  // BMP, PNG and JPEG by the file's contents; raises EInvalidGraphic for a
  // file it cannot read.
  void LoadFromFile(const AnsiString& fileName) override;
  void SaveToFile(const AnsiString& fileName) const override;
  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream) const;

  TColor TransparentColor = clNone;

  // The image (layer-internal use).
  const QImage& Image() const;
  QImage& Image();

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

VESTORA_DECLARE_EXCEPTION(EInvalidGraphic, Exception)

// ---------------------------------------------------------------------------
// GDI-shaped functions on device contexts

int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
TColor SetTextColor(HDC dc, TColor color);
TColor SetBkColor(HDC dc, TColor color);
TColor GetTextColor(HDC dc);
int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, TSize* size);
BOOL GetTextMetrics(HDC dc, TTextMetric* tm);
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
HBRUSH CreateSolidBrush(TColor color);
HPEN CreatePen(int style, int width, TColor color);
HBRUSH GetSysColorBrush(int index);
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int index);
int FillRect(HDC dc, const TRect* rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect* rect, HBRUSH brush);
BOOL DrawFocusRect(HDC dc, const TRect* rect);
BOOL Rectangle(HDC dc, int l, int t, int r, int b);
BOOL MoveToEx(HDC dc, int x, int y, TPoint* old);
BOOL LineTo(HDC dc, int x, int y);
BOOL SetRect(TRect* r, int l, int t, int rr, int b);
BOOL InflateRect(TRect* r, int dx, int dy);
BOOL OffsetRect(TRect* r, int dx, int dy);
BOOL IntersectRect(TRect* dst, const TRect* a, const TRect* b);
BOOL UnionRect(TRect* dst, const TRect* a, const TRect* b);
BOOL PtInRect(const TRect* r, TPoint p);
BOOL IsRectEmpty(const TRect* r);
BOOL EqualRect(const TRect* a, const TRect* b);

// DrawEdge
constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = 0x000F;
constexpr UINT BF_MIDDLE = 0x0800;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_ADJUST = 0x2000;
BOOL DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags);

// DrawFrameControl
constexpr UINT DFC_CAPTION = 1;
constexpr UINT DFC_MENU = 2;
constexpr UINT DFC_SCROLL = 3;
constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_SCROLLUP = 0x0000;
constexpr UINT DFCS_SCROLLDOWN = 0x0001;
constexpr UINT DFCS_SCROLLLEFT = 0x0002;
constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
constexpr UINT DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr UINT DFCS_INACTIVE = 0x0100;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;
BOOL DrawFrameControl(HDC dc, TRect* rect, UINT type, UINT state);

// Draws a raised or sunken 3-D frame inside rect and shrinks rect by width.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
