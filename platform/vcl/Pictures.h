// Pictures: a class per picture file format, the picture holder that picks
// the class by a file's extension, the image control, resampling with the
// Lanczos-3 filter, pictures on the clipboard, the picture file dialogs and
// the scanner.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

// ---------------------------------------------------------------------------
// Picture classes

// A picture of one file format. Reading takes any format the platform can
// read (by the file's contents); writing writes the class's own format
// whatever the file's name.
class TImageGraphic : public TBitmap {
 public:
  // "BMP", "JPEG", "PNG", "TIFF", "EPS".
  virtual const char* FormatName() const = 0;
  // The extension without its dot, and the file dialog filter of the format.
  virtual AnsiString DefaultExt() const = 0;
  virtual AnsiString Filter() const = 0;
  // A new empty picture of the same class.
  virtual TImageGraphic* NewOfSameClass() const = 0;
  void LoadFromFile(const AnsiString& fileName) override;
  void SaveToFile(const AnsiString& fileName) const override;
  // Reads a picture from bytes (any readable format); raises EInvalidGraphic.
  virtual void LoadFromBytes(const std::string& bytes);
  // The bytes of the picture in the class's format.
  virtual std::string SaveToBytes() const;
  // The resolution written with the picture (dots per inch; 0: none).
  int XDpi = 0;
  int YDpi = 0;
};

class TBmpImage : public TImageGraphic {
 public:
  const char* FormatName() const override { return "BMP"; }
  AnsiString DefaultExt() const override { return "bmp"; }
  AnsiString Filter() const override { return "Bitmapy (*.bmp)|*.bmp"; }
  TImageGraphic* NewOfSameClass() const override { return new TBmpImage; }
};

class TJPEGImage : public TImageGraphic {
 public:
  const char* FormatName() const override { return "JPEG"; }
  AnsiString DefaultExt() const override { return "jpg"; }
  AnsiString Filter() const override { return "Obrázky JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg"; }
  TImageGraphic* NewOfSameClass() const override { return new TJPEGImage; }
  // Compression quality 1..100.
  int CompressionQuality = 90;
  std::string SaveToBytes() const override;
};

class TPngImage : public TImageGraphic {
 public:
  const char* FormatName() const override { return "PNG"; }
  AnsiString DefaultExt() const override { return "png"; }
  AnsiString Filter() const override { return "Obrázky PNG (*.png)|*.png"; }
  TImageGraphic* NewOfSameClass() const override { return new TPngImage; }
};

class TTiffImage : public TImageGraphic {
 public:
  const char* FormatName() const override { return "TIFF"; }
  AnsiString DefaultExt() const override { return "tif"; }
  AnsiString Filter() const override { return "Obrázky TIFF (*.tif;*.tiff)|*.tif;*.tiff"; }
  TImageGraphic* NewOfSameClass() const override { return new TTiffImage; }
};

// Encapsulated PostScript: written with the picture as PostScript image data
// and a TIFF preview (the DOS EPS binary form); read from that preview, so
// files without one cannot be read.
class TEpsImage : public TImageGraphic {
 public:
  const char* FormatName() const override { return "EPS"; }
  AnsiString DefaultExt() const override { return "eps"; }
  AnsiString Filter() const override { return "Obrázky EPS (*.eps)|*.eps"; }
  TImageGraphic* NewOfSameClass() const override { return new TEpsImage; }
  void LoadFromBytes(const std::string& bytes) override;
  std::string SaveToBytes() const override;
};

// The picture class for a file extension (without the dot, any letter
// case): jpg, jpeg, bmp, eps, png, tif, tiff; none for any other.
TImageGraphic* CreateGraphicForExtension(const AnsiString& ext);

// A picture of any class.
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TImageGraphic* Graphic() const { return FGraphic.get(); }
  // Takes the graphic over (none empties the picture).
  void SetGraphic(TImageGraphic* graphic);
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  bool Empty() const { return !FGraphic || FGraphic->Empty(); }
  // The class by the file's extension (a bitmap for an unknown one), then
  // the file; raises EInvalidGraphic for a file it cannot read.
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName) const;
  // Copies a picture (its class with it) or a bitmap.
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TImageGraphic> FGraphic;
};

// A graphic control showing a picture, stretched to its size when Stretch
// is on, else at its own size in the top left corner (or centred).
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  TPicture* Picture() const { return FPicture.get(); }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  bool Center() const { return FCenter; }
  void SetCenter(bool v);

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TPicture> FPicture;
  bool FStretch = false;
  bool FCenter = false;
};

// Resamples the bitmap to the size with the Lanczos-3 filter (separable,
// three lobes); nothing for an empty bitmap or a size below 1.
void ResampleLanczos3(TBitmap& bitmap, int width, int height);

// The pixel format a photograph is stored in: a picture whose every pixel is
// a shade of grey (a black-and-white scan, 16 or 256 greys) becomes 256
// greys, any other (16 or 256 colours included) true colour.
void ToPhotoPixelFormat(TBitmap& bitmap);
// Whether the bitmap holds 256 greys (one byte a pixel).
bool IsGreyscale256(const TBitmap& bitmap);

// A folder of this process only (created with access for the user alone,
// removed when the program ends), with a trailing separator; pictures on
// their way between the program and its helpers pass through it.
AnsiString PrivateTempFolder();

// ---------------------------------------------------------------------------
// The clipboard

// Whether the clipboard holds a picture the platform can read.
bool ClipboardHasPicture();
// Reads the clipboard's picture into the bitmap; false when it holds none.
bool ClipboardGetPicture(TBitmap& bitmap);
// Puts the bitmap on the clipboard.
void ClipboardSetPicture(const TBitmap& bitmap);

// ---------------------------------------------------------------------------
// Picture file dialogs

class TPictureFileDialog : public TComponent {
 public:
  explicit TPictureFileDialog(TComponent* AOwner, bool save);
  AnsiString FileName;
  AnsiString DefaultExt;
  // "Description|*.ext;*.ext2|Description|..." as the VCL writes it.
  AnsiString Filter;
  AnsiString Title;
  // An open dialog that lets the user choose several files: Files holds
  // them, in the order the dialog lists them, and FileName the first.
  bool MultiSelect = false;
  std::vector<AnsiString> Files;
  bool Save() const { return FSave; }
  // Shows the dialog; true when the user chose a file (FileName holds it).
  virtual bool Execute();

 private:
  bool FSave;
};

class TOpenPictureDialog : public TPictureFileDialog {
 public:
  explicit TOpenPictureDialog(TComponent* AOwner) : TPictureFileDialog(AOwner, false) {}
};

class TSavePictureDialog : public TPictureFileDialog {
 public:
  explicit TSavePictureDialog(TComponent* AOwner) : TPictureFileDialog(AOwner, true) {}
};

// Tests install a handler that answers the dialogs (sets FileName, returns
// whether a file was chosen); an empty one restores the Qt dialogs.
typedef std::function<bool(TPictureFileDialog* Dialog)> TPictureDialogHandler;
TPictureDialogHandler SetPictureDialogHandler(TPictureDialogHandler handler);

// ---------------------------------------------------------------------------
// Scanners

// A scanning device driver; the default one knows no device.
class TScanner {
 public:
  virtual ~TScanner() = default;
  // Whether scanning is set up at all on this computer.
  virtual bool Configured() const { return true; }
  // The names of the installed scanners.
  virtual std::vector<AnsiString> Sources() { return {}; }
  virtual void SelectSource(int index) { (void)index; }
  virtual void ShowUserInterface(bool show) { (void)show; }
  virtual void SetResolution(int xDpi, int yDpi) { (void)xDpi, (void)yDpi; }
  virtual void SetTrueColor() {}
  // Acquires pages, each handed to the callback with its resolution;
  // answers how many were delivered.
  virtual int Acquire(const std::function<void(const TBitmap& Page, int XDpi, int YDpi)>& onPage)
  {
    (void)onPage;
    return 0;
  }
};

typedef std::function<std::unique_ptr<TScanner>()> TScannerFactory;
// Installs the factory of the scanner driver; an empty one restores the
// default (no device). Answers the previous one.
TScannerFactory SetScannerFactory(TScannerFactory factory);
std::unique_ptr<TScanner> CreateScanner();
// Lets the user choose one of several scanners; -1 when cancelled. Tests
// install their own chooser.
typedef std::function<int(const std::vector<AnsiString>& Names)> TScannerChooser;
TScannerChooser SetScannerChooser(TScannerChooser chooser);
int ChooseScanner(const std::vector<AnsiString>& Names);

// ---------------------------------------------------------------------------
// Image scroll box

// A scroll box showing one picture at a zoom (per cent).
class TImageScrollBox : public TScrollBox {
 public:
  explicit TImageScrollBox(TComponent* AOwner);
  TPicture* Picture() const { return FImage->Picture(); }
  int Zoom() const { return FZoom; }
  void SetZoom(int percent);
  // Updates the view after the picture changed.
  void PictureChanged();

 private:
  TImage* FImage;
  int FZoom = 100;
};
