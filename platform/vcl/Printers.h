// Printing: TPrinter (Printer()) over Qt's printer, the print dialog, the
// printer set-up dialog and the page set-up dialog. Sizes and margins are
// twips where the program uses them; the canvas draws in printer pixels.
// A printer whose OutputFile is set writes a PDF file instead (tests,
// "print to file").
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Component.h"
#include "platform/vcl/Graphics.h"

class QDialog;
class QPrinter;
class QPainter;

enum TPrinterOrientation { poPortrait, poLandscape };
enum TPrintRange { prAllPages, prSelection, prPageNums };
// Which pages of the range: all, odd or even ones.
enum TPrintPageSet { ppsAll, ppsOdd, ppsEven };

class TPrinter : public TObject {
 public:
  TPrinter();
  ~TPrinter() override;

  // Installed printers (names) and the chosen one (-1: the default).
  std::vector<AnsiString> Printers() const;
  int PrinterIndex() const { return FIndex; }
  void SetPrinterIndex(int i);
  AnsiString PrinterName() const;
  // Chooses a printer by its name (a queue of the print system, installed
  // or not); an empty name goes back to the index.
  void SetPrinterName(const AnsiString& Name) { FName = Name; }
  // Prints into a PDF file instead of a printer (empty: the printer).
  AnsiString OutputFile() const { return FOutputFile; }
  void SetOutputFile(const AnsiString& v);

  AnsiString Title;
  int Copies() const { return FCopies; }
  void SetCopies(int v) { FCopies = v < 1 ? 1 : v > 999 ? 999 : v; }
  bool Collate = true;
  TPrinterOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TPrinterOrientation v) { FOrientation = v; }
  // Paper size in twips (A4 by default).
  int PaperWidthTw = 11906, PaperHeightTw = 16838;

  // A job: BeginDoc, pages drawn on Canvas (NewPage between them), EndDoc.
  // BeginDoc answers false (nothing printed) when the printer cannot start.
  bool BeginDoc();
  // Why the last BeginDoc could not start, naming the printer it tried
  // ("Tiskárnu „HP“ nelze použít.", or that none is set up); empty after a
  // start.
  AnsiString StartError() const { return FStartError; }
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const { return FPrinting; }
  bool Aborted() const { return FAborted; }
  int PageNumber() const { return FPage; }
  TCanvas* Canvas();
  // Printable size in printer pixels and the printer's resolution.
  int PageWidth();
  int PageHeight();
  int XDpi();
  int YDpi();
  // Whether the printer makes copies itself (else the caller repeats pages).
  bool SupportsCopies();

  // The Qt printer under the layer (platform code only).
  QPrinter* QtPrinter();
  QPainter* QtPainter() const { return FPainter.get(); }

 private:
  void Configure();
  std::unique_ptr<QPrinter> FPrinter;
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TDeviceContext> FDC;
  int FIndex = -1;
  AnsiString FName;
  AnsiString FOutputFile;
  AnsiString FStartError;
  int FCopies = 1;
  TPrinterOrientation FOrientation = poPortrait;
  bool FPrinting = false;
  bool FAborted = false;
  int FPage = 0;
};

// The program's printer.
TPrinter* Printer();

// Called with each of the dialogs below just before it runs modally (tests
// fill and close it from here; a queued accept() ends it). Answers the hook
// it replaces.
std::function<void(QDialog*)> SetPrintDialogShowHook(std::function<void(QDialog*)> hook);

// The print dialog: printer or PDF file, range, odd/even pages, copies and
// collation. Controls: "printer", "file", "all", "range", "from", "to",
// "pageset", "copies", "collate".
class TPrintDialog : public TComponent {
 public:
  explicit TPrintDialog(TComponent* AOwner) : TComponent(AOwner) {}
  int FromPage = 1, ToPage = 1, MinPage = 1, MaxPage = 1;
  int Copies = 1;
  bool Collate = true;
  TPrintRange PrintRange = prAllPages;
  TPrintPageSet PageSet = ppsAll;
  // Shows the dialog; true when the user chose to print. The printer's
  // choice, copies and output file follow the dialog.
  bool Execute();
};

// The printer set-up dialog (printer, paper, orientation).
class TPrinterSetupDialog : public TComponent {
 public:
  explicit TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}
  bool Execute();
};

// Page set-up: paper size and margins in twips.
class TPageSetupDialog : public TComponent {
 public:
  explicit TPageSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}
  int PageWidthTw = 11906, PageHeightTw = 16838;
  int MarginLeftTw = 1440, MarginTopTw = 1440, MarginRightTw = 1440, MarginBottomTw = 1440;
  bool Landscape = false;
  bool Execute();
};

// The pages (0-based) a job prints, in order, for one copy: the range
// [from, to] (1-based, clamped to 1..count; to 0 = the last page) with all,
// odd or even page numbers.
std::vector<int> PrintPageList(int pageCount, int from, int to, TPrintPageSet set);
// The page list of a job with copies: collated copies repeat the whole
// list, uncollated ones every page.
std::vector<int> PrintJobPages(const std::vector<int>& pages, int copies, bool collate);
