/*
 * Drives print jobs through one shared QPrinter and shows the dialogs that choose how to print.
 * The print and printer setup dialogs write the user's choices into the object Printer() returns,
 * but they reach Qt only when BeginDoc calls Configure. A job then runs BeginDoc, drawing on
 * Canvas, NewPage between pages, and EndDoc or Abort; the painter, the device context and the
 * canvas exist only during that time. A non-empty output file takes precedence over any chosen
 * printer and turns the job into a PDF. The page list functions are plain calculations that touch
 * no printer.
 */
#include "platform/vcl/Printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPageLayout>
#include <QPainter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "platform/vcl/QtBridge.h"

namespace {
// Converts twips, 1440 to the inch, to millimetres: 11906 by 16838 gives about 210 by 297, which
// is A4. The fuzzy match lets such rounded values find the standard size, even with width and
// height swapped.
QPageSize PageSizeTw(int w, int h) {
  return QPageSize(QSizeF(w / 1440.0 * 25.4, h / 1440.0 * 25.4), QPageSize::Millimeter, QString(),
                   QPageSize::FuzzyOrientationMatch);
}
}  // namespace

TPrinter::TPrinter() = default;

TPrinter::~TPrinter() {
  // Ends an open job here, while the QPrinter that the painter draws on still exists.
  if (FPrinting) Abort();
}

std::vector<AnsiString> TPrinter::Printers() const {
  std::vector<AnsiString> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(AnsiFromQString(n));
  return out;
}

void TPrinter::SetPrinterIndex(int i) {
  int n = static_cast<int>(QPrinterInfo::availablePrinterNames().size());
  // -1 stands for the system's default printer, so an index outside the current list falls back to
  // it.
  FIndex = (i >= 0 && i < n) ? i : -1;
  // PrinterName and Configure look at FName before FIndex, so a name left here would override the
  // new index.
  FName = AnsiString();
}

// Follows the precedence Configure uses: output file, explicit name, index, then the default
// printer. The result is empty when the system has no default, which BeginDoc uses to pick its
// error text.
AnsiString TPrinter::PrinterName() const {
  if (!FOutputFile.IsEmpty()) return AnsiString("PDF");
  if (!FName.IsEmpty()) return FName;
  QStringList names = QPrinterInfo::availablePrinterNames();
  if (FIndex >= 0 && FIndex < names.size()) return AnsiFromQString(names[FIndex]);
  return AnsiFromQString(QPrinterInfo::defaultPrinterName());
}

void TPrinter::SetOutputFile(const AnsiString& v) { FOutputFile = v; }

// Creates the QPrinter on first use, because Qt needs its application object before a printer can
// be made.
QPrinter* TPrinter::QtPrinter() {
  EnsureQtApplication();
  if (!FPrinter) FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return FPrinter.get();
}

// Carries all settings over to the QPrinter before each job, since the same object served earlier
// jobs and still holds their values.
void TPrinter::Configure() {
  QPrinter* p = QtPrinter();
  if (!FOutputFile.IsEmpty()) {
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(QStringFromAnsi(FOutputFile));
  } else {
    // A file of an earlier job printed to a file is no printer.
    p->setOutputFileName(QString());
    p->setOutputFormat(QPrinter::NativeFormat);
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (!FName.IsEmpty())
      p->setPrinterName(QStringFromAnsi(FName));
    else if (FIndex >= 0 && FIndex < names.size())
      p->setPrinterName(names[FIndex]);
  }
  p->setDocName(QStringFromAnsi(Title));
  // Full page mode together with the zero margins below makes the page rectangle cover the whole
  // sheet, so drawing coordinates start at the paper's corner.
  p->setFullPage(true);
  p->setPageSize(PageSizeTw(PaperWidthTw, PaperHeightTw));
  p->setPageOrientation(FOrientation == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  // Asked after the printer has been selected above, so the answer concerns that printer. Where it
  // is false, as for PDF output, Qt gets one copy and repeats have to come from the page list, see
  // PrintJobPages.
  p->setCopyCount(SupportsCopies() ? FCopies : 1);
  p->setCollateCopies(Collate);
}

bool TPrinter::SupportsCopies() {
  QPrinter* p = QtPrinter();
  if (!FOutputFile.IsEmpty()) return false;
  return p->supportsMultipleCopies();
}

// Opens the job with page 1 ready for drawing. It answers false without touching anything while a
// job is running; when the painter cannot start, it also leaves the reason in FStartError and no
// job open.
bool TPrinter::BeginDoc() {
  if (FPrinting) return false;
  FStartError = AnsiString();
  Configure();
  FPainter = std::make_unique<QPainter>();
  if (!FPainter->begin(QtPrinter())) {
    FPainter.reset();
    const AnsiString name = PrinterName();
    if (!FOutputFile.IsEmpty())
      FStartError = AnsiString("Do souboru ") + FOutputFile + " nelze tisknout.";
    else if (name.IsEmpty())
      FStartError = "Tiskárnu nelze použít: v systému není nastavena žádná tiskárna.";
    else
      FStartError = AnsiString("Tiskárnu „") + name + "“ nelze použít.";
    return false;
  }
  // The canvas draws through the device context, which in turn wraps the painter, so they are
  // built in this order and EndDoc releases them in reverse.
  FDC.reset(CreatePainterDC(FPainter.get()));
  FCanvas = std::make_unique<TCanvas>();
  FCanvas->SetHandle(FDC->Handle());
  FPrinting = true;
  FAborted = false;
  FPage = 1;
  return true;
}

// The painter stays active across pages, so the canvas remains valid. BeginDoc has already opened
// page 1: a job of three pages calls this twice.
void TPrinter::NewPage() {
  if (!FPrinting) return;
  QtPrinter()->newPage();
  ++FPage;
}

void TPrinter::EndDoc() {
  if (!FPrinting) return;
  // The canvas lets go of the handle before the device context that owns it is destroyed, and the
  // painter ends last because both depend on it. Ending the painter is what completes the job in
  // Qt.
  if (FCanvas) FCanvas->SetHandle(nullptr);
  FCanvas.reset();
  FDC.reset();
  if (FPainter) FPainter->end();
  FPainter.reset();
  FPrinting = false;
}

void TPrinter::Abort() {
  if (!FPrinting) return;
  // EndDoc leaves this flag alone, so callers can still see after the cleanup that the job was
  // aborted; the next successful BeginDoc clears it.
  FAborted = true;
  QtPrinter()->abort();
  EndDoc();
}

// Null outside a job; the pointer must not be kept past EndDoc or Abort.
TCanvas* TPrinter::Canvas() { return FCanvas.get(); }

// In device pixels, for the paper and orientation last passed to the QPrinter by Configure.
int TPrinter::PageWidth() {
  QPrinter* p = QtPrinter();
  return static_cast<int>(p->pageRect(QPrinter::DevicePixel).width());
}

int TPrinter::PageHeight() {
  QPrinter* p = QtPrinter();
  return static_cast<int>(p->pageRect(QPrinter::DevicePixel).height());
}

// QPrinter has a single resolution, so both directions report the same value.
int TPrinter::XDpi() { return QtPrinter()->resolution(); }
int TPrinter::YDpi() { return QtPrinter()->resolution(); }

TPrinter* Printer() {
  static TPrinter printer;
  return &printer;
}

// ---------------------------------------------------------------------------

std::vector<int> PrintPageList(int pageCount, int from, int to, TPrintPageSet set) {
  std::vector<int> out;
  // Must precede the clamp below, whose upper bound may not be less than 1.
  if (pageCount <= 0) return out;
  // Zero or less means up to the last page. For 10 pages, from 3, to 0 and the odd set, the pages
  // are 3, 5, 7 and 9, returned as 2, 4, 6 and 8. A start beyond the end gives an empty list.
  if (to <= 0 || to > pageCount) to = pageCount;
  from = std::clamp(from, 1, pageCount);
  for (int n = from; n <= to; ++n) {
    // Odd and even go by the page number counted from 1; only the stored index counts from 0.
    if (set == ppsOdd && n % 2 == 0) continue;
    if (set == ppsEven && n % 2 == 1) continue;
    out.push_back(n - 1);
  }
  return out;
}

// Spells out the copies as repeated entries. Pages 0 and 1 in two copies become 0, 1, 0, 1 when
// collated and 0, 0, 1, 1 otherwise.
std::vector<int> PrintJobPages(const std::vector<int>& pages, int copies, bool collate) {
  std::vector<int> out;
  copies = std::clamp(copies, 1, 999);
  if (collate) {
    for (int c = 0; c < copies; ++c) out.insert(out.end(), pages.begin(), pages.end());
  } else {
    for (int p : pages)
      for (int c = 0; c < copies; ++c) out.push_back(p);
  }
  return out;
}

namespace {
// Called with each dialog once it is fully built, just before it is shown; empty means no call.
std::function<void(QDialog*)> g_showHook;
int RunDialog(QDialog& d) {
  // Wide enough for its whole caption beside the title bar's icon and
  // buttons: a window manager cuts a caption wider than the window.
  const int caption = d.fontMetrics().horizontalAdvance(d.windowTitle()) + 160;
  if (d.minimumWidth() < caption) d.setMinimumWidth(caption);
  for (auto* box : d.findChildren<QDialogButtonBox*>()) {
    // The print dialog has already named its button "Tisk", which is kept; other OK buttons get a
    // fixed text independent of Qt's translations.
    if (auto* ok = box->button(QDialogButtonBox::Ok); ok && ok->text() != QStringLiteral("Tisk"))
      ok->setText(QStringLiteral("OK"));
    if (auto* cancel = box->button(QDialogButtonBox::Cancel)) cancel->setText(QStringLiteral("Storno"));
  }
  // Has to run before exec, which blocks until the dialog is closed.
  if (g_showHook) g_showHook(&d);
  return d.exec();
}
}  // namespace

// Answers the previous hook so that the caller can put it back.
std::function<void(QDialog*)> SetPrintDialogShowHook(std::function<void(QDialog*)> hook) {
  return std::exchange(g_showHook, std::move(hook));
}

bool TPrintDialog::Execute() {
  TPrinter* pr = Printer();
  EnsureQtApplication();
  QDialog d;
  d.setWindowTitle(QStringLiteral("Tisk"));
  auto* form = new QFormLayout(&d);
  auto* names = new QComboBox(&d);
  names->setObjectName(QStringLiteral("printer"));
  // Item 0 is the default printer, so printer i sits at i + 1, and the PDF entry comes last. With
  // two printers the PDF entry is item 3.
  names->addItem(QStringLiteral("Výchozí tiskárna"));
  std::vector<AnsiString> list = pr->Printers();
  for (const AnsiString& n : list) names->addItem(QStringFromAnsi(n));
  names->addItem(QStringLiteral("Soubor PDF"));
  const int pdfIndex = names->count() - 1;
  names->setCurrentIndex(!pr->OutputFile().IsEmpty() ? pdfIndex : pr->PrinterIndex() + 1);
  form->addRow(QStringLiteral("Tiskárna:"), names);
  auto* file = new QLineEdit(&d);
  file->setObjectName(QStringLiteral("file"));
  file->setText(QStringFromAnsi(pr->OutputFile()));
  form->addRow(QStringLiteral("Soubor:"), file);
  auto* all = new QRadioButton(QStringLiteral("Všechny stránky"), &d);
  all->setObjectName(QStringLiteral("all"));
  auto* range = new QRadioButton(QStringLiteral("Stránky od - do"), &d);
  range->setObjectName(QStringLiteral("range"));
  (PrintRange == prPageNums ? range : all)->setChecked(true);
  form->addRow(all);
  auto* from = new QSpinBox(&d);
  from->setObjectName(QStringLiteral("from"));
  // The upper bound is raised to MinPage if MaxPage is smaller, which keeps both the range and the
  // clamp valid. The range goes in before the value, as a spin box cuts values to its current
  // range.
  from->setRange(MinPage, std::max(MinPage, MaxPage));
  from->setValue(std::clamp(FromPage, MinPage, std::max(MinPage, MaxPage)));
  auto* to = new QSpinBox(&d);
  to->setObjectName(QStringLiteral("to"));
  to->setRange(MinPage, std::max(MinPage, MaxPage));
  to->setValue(std::clamp(ToPage, MinPage, std::max(MinPage, MaxPage)));
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(range);
  rangeRow->addWidget(from);
  rangeRow->addWidget(to);
  form->addRow(rangeRow);
  auto* set = new QComboBox(&d);
  set->setObjectName(QStringLiteral("pageset"));
  set->addItem(QStringLiteral("Všechny stránky rozsahu"));
  set->addItem(QStringLiteral("Liché stránky"));
  set->addItem(QStringLiteral("Sudé stránky"));
  set->setCurrentIndex(PageSet == ppsOdd ? 1 : PageSet == ppsEven ? 2 : 0);
  form->addRow(QStringLiteral("Tisknout:"), set);
  auto* copies = new QSpinBox(&d);
  copies->setObjectName(QStringLiteral("copies"));
  copies->setRange(1, 999);
  copies->setValue(std::clamp(Copies, 1, 999));
  form->addRow(QStringLiteral("Počet kopií:"), copies);
  auto* collate = new QCheckBox(QStringLiteral("Kompletovat"), &d);
  collate->setObjectName(QStringLiteral("collate"));
  collate->setChecked(Collate);
  form->addRow(collate);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tisk"));
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
  form->addRow(box);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  // Cancelling leaves the dialog's fields and the printer unchanged.
  if (RunDialog(d) != QDialog::Accepted) return false;
  PrintRange = range->isChecked() ? prPageNums : prAllPages;
  FromPage = from->value();
  // A reversed range shrinks to its first page: from 5 to 3 is stored as 5 to 5.
  ToPage = std::max(from->value(), to->value());
  PageSet = set->currentIndex() == 1 ? ppsOdd : set->currentIndex() == 2 ? ppsEven : ppsAll;
  Copies = copies->value();
  Collate = collate->isChecked();
  pr->SetCopies(Copies);
  pr->Collate = Collate;
  if (names->currentIndex() == pdfIndex) {
    // PDF output without a file name counts as no choice.
    if (file->text().trimmed().isEmpty()) return false;
    pr->SetOutputFile(AnsiFromQString(file->text().trimmed()));
  } else {
    // Clearing the file is what switches back from PDF to a real printer. The index below undoes
    // the shift made by item 0, so the default entry gives -1.
    pr->SetOutputFile(AnsiString());
    pr->SetPrinterIndex(names->currentIndex() - 1);
  }
  return true;
}

bool TPrinterSetupDialog::Execute() {
  TPrinter* pr = Printer();
  EnsureQtApplication();
  QDialog d;
  d.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
  auto* form = new QFormLayout(&d);
  auto* names = new QComboBox(&d);
  names->setObjectName(QStringLiteral("printer"));
  names->addItem(QStringLiteral("Výchozí tiskárna"));
  for (const AnsiString& n : pr->Printers()) names->addItem(QStringFromAnsi(n));
  // Uses the print dialog's numbering without the PDF entry: -1 selects item 0.
  names->setCurrentIndex(pr->PrinterIndex() + 1);
  form->addRow(QStringLiteral("Tiskárna:"), names);
  auto* orient = new QComboBox(&d);
  orient->setObjectName(QStringLiteral("orientation"));
  orient->addItem(QStringLiteral("Na výšku"));
  orient->addItem(QStringLiteral("Na šířku"));
  orient->setCurrentIndex(pr->Orientation() == poLandscape ? 1 : 0);
  form->addRow(QStringLiteral("Orientace:"), orient);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  form->addRow(box);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  if (RunDialog(d) != QDialog::Accepted) return false;
  pr->SetPrinterIndex(names->currentIndex() - 1);
  // Takes effect on the paper when Configure next runs.
  pr->SetOrientation(orient->currentIndex() == 1 ? poLandscape : poPortrait);
  return true;
}

// Edits only the dialog's own fields; passing them on to the printer is left to the caller.
bool TPageSetupDialog::Execute() {
  EnsureQtApplication();
  QDialog d;
  d.setWindowTitle(QStringLiteral("Vzhled stránky"));
  auto* form = new QFormLayout(&d);
  auto spin = [&](const char* name, int tw, double max) {
    auto* s = new QDoubleSpinBox(&d);
    s->setObjectName(QString::fromLatin1(name));
    s->setDecimals(2);
    s->setRange(0, max);
    s->setSuffix(QStringLiteral(" cm"));
    // A centimetre is taken as 567 twips, rounded from 566.93. The box holds two decimals, so
    // 11906 shows as 21.00 and is read back as 11907.
    s->setValue(tw / 567.0);
    return s;
  };
  auto* w = spin("width", PageWidthTw, 100);
  auto* h = spin("height", PageHeightTw, 100);
  auto* l = spin("left", MarginLeftTw, 20);
  auto* t = spin("top", MarginTopTw, 20);
  auto* r = spin("right", MarginRightTw, 20);
  auto* b = spin("bottom", MarginBottomTw, 20);
  auto* land = new QCheckBox(QStringLiteral("Na šířku"), &d);
  land->setObjectName(QStringLiteral("landscape"));
  land->setChecked(Landscape);
  form->addRow(QStringLiteral("Šířka papíru:"), w);
  form->addRow(QStringLiteral("Výška papíru:"), h);
  form->addRow(QStringLiteral("Levý okraj:"), l);
  form->addRow(QStringLiteral("Horní okraj:"), t);
  form->addRow(QStringLiteral("Pravý okraj:"), r);
  form->addRow(QStringLiteral("Dolní okraj:"), b);
  form->addRow(land);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
  form->addRow(box);
  QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  if (RunDialog(d) != QDialog::Accepted) return false;
  // Adding 0.5 rounds to the nearest twip, which suffices because the boxes allow no negative
  // values.
  auto tw = [](QDoubleSpinBox* s) { return static_cast<int>(s->value() * 567.0 + 0.5); };
  // The boxes accept 0, so the paper is held to at least 1440 twips, one inch, in each direction.
  PageWidthTw = std::max(1440, tw(w));
  PageHeightTw = std::max(1440, tw(h));
  MarginLeftTw = tw(l);
  MarginTopTw = tw(t);
  MarginRightTw = tw(r);
  MarginBottomTw = tw(b);
  Landscape = land->isChecked();
  return true;
}
