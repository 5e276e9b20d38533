/*
 * Implements an editing control over a rich text model: keys and mouse become caret moves or
 * document edits, and a layout object turns the text into pages painted scaled and scrolled. A
 * typical edit checks protection, saves the whole document for undo, changes it inside a
 * TEditScope that tells the layout which paragraphs to redo, and ends in AfterEdit. Layout is
 * lazy: changes set layoutDirty_, and EnsureLayout rebuilds pages, view rectangles and scroll
 * ranges when geometry is next needed. Positions count one for a paragraph's end, and caret_ and
 * anchor_ must be clamped whenever the text may have shrunk.
 */
#include "platform/richedit/WPRichText.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/richedit/Cp1250Table.h"
#include "platform/richedit/WPRuler.h"
#include "platform/richedit/WPToolBar.h"
#include "platform/vcl/ControlPeers.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/FileSystem.h"

int GlobalLanguage = 0;
int GlobalValueUnit = 0;

namespace richedit {

namespace {

// Copying stores the same RTF under both names, and pasting tries them in this order, so programs
// that know just one of them can exchange text with the editor.
const char* kRtfMime = "text/rtf";
const char* kRtfMime2 = "application/rtf";

// The peer: a plain widget that paints the editor's view, with its two
// scroll bars.
class TRichEditWidget : public QWidget {
public:
  TRichEditWidget(TWPRichText* c, QWidget* parent) : QWidget(parent), c_(c) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    // Qt no longer clears the background before a paint, so PaintView has to fill the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    v_ = new QScrollBar(Qt::Vertical, this);
    h_ = new QScrollBar(Qt::Horizontal, this);
    v_->setObjectName(QStringLiteral("vscroll"));
    h_->setObjectName(QStringLiteral("hscroll"));
    v_->setCursor(Qt::ArrowCursor);
    h_->setCursor(Qt::ArrowCursor);
    // Using the scroll bars leaves the keyboard focus, and with it the blinking caret, in the
    // text.
    v_->setFocusPolicy(Qt::NoFocus);
    h_->setFocusPolicy(Qt::NoFocus);
    QObject::connect(v_, &QScrollBar::valueChanged, this, [this](int value) {
      if (syncing_) return;
      TWPRichText* c = c_;
      RunGuarded([&] { c->SetYOffset(value); });
    });
    QObject::connect(h_, &QScrollBar::valueChanged, this, [this](int value) {
      if (syncing_) return;
      TWPRichText* c = c_;
      RunGuarded([&] { c->SetXOffset(value); });
    });
    h_->hide();
    blink_ = new QTimer(this);
    // Qt's flash time covers a full cycle of shown and hidden, so one phase is half of it: 1000 ms
    // gives 500. A system setting without blinking falls back to 530 ms.
    blink_->setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 530);
    QObject::connect(blink_, &QTimer::timeout, this, [this] {
      caretOn_ = !caretOn_;
      update();
    });
  }
  // Ranges and positions from the view; answers the width and height the
  // text may use.
  void Sync(int totalW, int totalH, bool vertical, bool horizontal, int viewW, int viewH, int x, int y) {
    // Setting ranges and values below emits valueChanged. The flag stops that from reaching
    // SetXOffset or SetYOffset, which would come back here through UpdateScrollBars.
    syncing_ = true;
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    v_->setVisible(vertical);
    h_->setVisible(horizontal);
    int w = totalW - (vertical ? sb : 0), h = totalH - (horizontal ? sb : 0);
    v_->setGeometry(totalW - sb, 0, sb, h);
    h_->setGeometry(0, totalH - sb, w, sb);
    // The range ends where the view's last pixel touches the lower edge: a view of 1000 pixels in
    // a height of 240 scrolls from 0 to 760. A view that fits gets the range 0 to 0.
    v_->setRange(0, std::max(0, viewH - h));
    v_->setPageStep(std::max(1, h));
    v_->setSingleStep(20);
    v_->setValue(y);
    h_->setRange(0, std::max(0, viewW - w));
    h_->setPageStep(std::max(1, w));
    h_->setSingleStep(20);
    h_->setValue(x);
    syncing_ = false;
  }
  int Extent() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
  // The caret blinks while the widget has the focus; a move shows it at once.
  bool CaretOn() const { return caretOn_; }
  // Restarting the timer gives the caret a full visible phase after a move. Without focus the
  // timer stays stopped, as focusOutEvent left it.
  void ResetBlink() {
    caretOn_ = true;
    if (hasFocus()) blink_->start();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    TWPRichText* c = c_;
    RunGuarded([&] { c->PaintView(p, this); });
  }
  // Accepting the key and mouse events keeps Qt from offering them to the parent widget. The
  // editing itself is done by the control's KeyDown, KeyPress and mouse methods.
  void keyPressEvent(QKeyEvent* e) override { e->accept(); }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void focusInEvent(QFocusEvent*) override {
    ResetBlink();
    update();
  }
  void focusOutEvent(QFocusEvent*) override {
    // PaintView draws the caret just for a focused widget, so the repaint that follows also
    // removes it.
    blink_->stop();
    update();
  }

private:
  TWPRichText* c_;
  QTimer* blink_ = nullptr;
  bool caretOn_ = true;
  QScrollBar* v_ = nullptr;
  QScrollBar* h_ = nullptr;
  bool syncing_ = false;
};

void RegisterRichEditClass() {
  // CreateParams calls this whenever it runs; the flag makes the registration happen once per
  // process.
  static bool done = false;
  if (done) return;
  done = true;
  TPeerClass cls;
  cls.Native = false;
  cls.Create = [](TWinControl* control, const TCreateParams&, QWidget* parent) -> QWidget* {
    // The cast holds as long as the class name is used by TWPRichText and classes derived from it,
    // which is what CreateParams arranges.
    return new TRichEditWidget(static_cast<TWPRichText*>(control), parent);
  };
  RegisterPeerClass("WPRICHTEXT", cls);
}

// Case folding of code page 1250 bytes.
const std::array<unsigned char, 256>& FoldTable() {
  // Built on first use: a byte is decoded, lower-cased as Unicode and encoded back, so 'A' (0x41)
  // maps to 'a' (0x61). Where encoding yields 0 the byte maps to itself. One byte stays one byte,
  // which lets FindText use offsets in folded text as document positions.
  static const std::array<unsigned char, 256> t = [] {
    std::array<unsigned char, 256> r{};
    for (int i = 0; i < 256; ++i) {
      char16_t u = DisplayChar(static_cast<unsigned char>(i), std::string());
      QChar low = QChar(u).toLower();
      unsigned char back = low.unicode() < 0x80 ? static_cast<unsigned char>(low.unicode())
                                                : cp::UnicodeToCp1250(low.unicode());
      r[static_cast<size_t>(i)] = back ? back : static_cast<unsigned char>(i);
    }
    return r;
  }();
  return t;
}

// Decoding before the test makes accented letters count as parts of words. Qt does not class the
// underscore as a letter or digit, hence its own test; hyphens and apostrophes separate words.
bool WordByte(unsigned char c) {
  if (c == '_') return true;
  QChar q(DisplayChar(c, std::string()));
  return q.isLetterOrNumber();
}

// Drops what ties a character to one particular thing, such as a picture, footnote, field,
// bookmark or link. Otherwise text typed after a picture would carry the picture's object number.
TAttr TypingAttrOf(TAttr a) {
  a.object = 0;
  a.style &= ~(afsIsObject | afsIsFootnote | afsIsInsertpoint | afsFieldObject | afsBookmark | afsHyperlink);
  return a;
}

}  // namespace

// ---------------------------------------------------------------------------
// Undo stack

TWPUndoStack::TWPUndoStack(int maxLevels) : maxLevels_(std::max(1, maxLevels)) {}
TWPUndoStack::~TWPUndoStack() = default;

// Resetting typing_ makes the next typed character open a step of its own instead of joining one
// that is gone.
void TWPUndoStack::Clear() {
  undo_.clear();
  redo_.clear();
  typing_ = false;
}

// ---------------------------------------------------------------------------
// Edit scope: tells the layout which paragraphs an edit replaced.

struct TWPRichText::TEditScope {
  TWPRichText& e;
  size_t first = 0, oldCount = 0, before = 0;
  // Must be constructed before the model changes: it notes the paragraphs that the range touches
  // and the total count. A range within one paragraph gives oldCount 1, and a position past the
  // text counts as its end. The edit must stay within these paragraphs.
  TEditScope(TWPRichText& ed, uint32_t start, uint32_t end) : e(ed) {
    TLocation a = e.doc_.GetLocation(start);
    if (a.IsNull()) a = e.doc_.EndLocation();
    TLocation b = e.doc_.GetLocation(end);
    if (b.IsNull()) b = e.doc_.EndLocation();
    first = static_cast<size_t>(a.par);
    oldCount = static_cast<size_t>(std::max(a.par, b.par) - a.par + 1);
    before = e.doc_.ParCount();
  }
  // Works out how many paragraphs replaced the old ones. Splitting one of 10 gives oldCount 1,
  // before 10, after 11 and so newCount 2; joining two gives 2 + 9 - 10 = 1. The comparison keeps
  // the unsigned subtraction from wrapping. Callers close the block before AfterEdit, which may
  // already ask for the new layout.
  ~TEditScope() {
    size_t after = e.doc_.ParCount();
    size_t newCount = oldCount + after >= before ? oldCount + after - before : 0;
    e.layout_.ParagraphsChanged(first, oldCount, newCount);
    e.layoutDirty_ = true;
  }
};

// ---------------------------------------------------------------------------

TWPRichText::TWPRichText(TComponent* AOwner) : TCustomControl(AOwner) {
  // undo_ only points to the stack in use: this private one, or one handed in through
  // AttachUndoStack.
  ownUndo_ = std::make_unique<TWPUndoStack>();
  undo_ = ownUndo_.get();
  ControlStyle << csCaptureMouse << csClickEvents << csDoubleClicks << csOpaque;
  SetTabStop(true);
  SetColor(clWindow);
  FWidth = 320;
  FHeight = 240;
  viewOptions_ << wpShowInvisibleText;
  SetDefaultFont("Arial", 12);
  layout_.SetDocument(&doc_);
  TypingAttrFromCaret();
  // special_ starts with the layout's own default looks and must be filled before
  // ViewFlagsChanged, which copies it into the flags it compares and sets.
  TViewFlags defaults;
  for (int k = 0; k < stCount; ++k) special_[k] = defaults.special[k];
  ViewFlagsChanged();
}

// Rulers and tool bar hold a pointer to this editor and would otherwise go on asking it for its
// state after it is gone.
TWPRichText::~TWPRichText() {
  if (ruler_) ruler_->SetEditor(nullptr);
  if (vruler_) vruler_->SetEditor(nullptr);
  if (toolBar_) toolBar_->SetEditor(nullptr);
}

void TWPRichText::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // The peer class has to be registered before its name is used to create the widget.
  RegisterRichEditClass();
  Params.WinClassName = "WPRICHTEXT";
  Params.Style |= WS_TABSTOP;
}

// ---- the text --------------------------------------------------------------

void TWPRichText::SetDocument(const TRichDocument& doc) { SetDocument(TRichDocument(doc)); }

// Installs a new text and starts afresh: caret at 0, undo steps gone, typing format read from the
// text. modified_ is reset before the listeners run, so an OnChange handler already sees an
// unmodified text, and OnChangeModified is raised just when the flag really changed.
void TWPRichText::SetDocument(TRichDocument&& doc) {
  doc_ = std::move(doc);
  // An empty text (an empty field read from its item) takes the editor's
  // default font for what is typed into it, not the model's 12 pt.
  if (doc_.IsEmpty() && doc_.ParCount() == 1 && !defaultName_.empty()) {
    // Font numbers belong to one document, so the default font's name has to be looked up again in
    // the new one.
    const int nr = doc_.GetFontNr(defaultName_);
    doc_.SetDefaultFont(nr);
    TParagraph& p = doc_.ParMutable(0);
    p.parAttr.font = static_cast<uint16_t>(nr);
    p.parAttr.SetSizePt(defaultSize_);
  }
  layout_.SetDocument(&doc_);
  layoutDirty_ = true;
  caret_ = anchor_ = 0;
  // A negative value means that no column is remembered for vertical caret moves.
  caretX_ = -1;
  undo_->Clear();
  TypingAttrFromCaret();
  bool was = modified_;
  modified_ = false;
  if (was && OnChangeModified) OnChangeModified(this);
  Changed();
  SelectionChanged();
  Invalidate();
}

// Clears a copy and installs it through SetDocument, which also empties the undo list, so this
// cannot be undone.
void TWPRichText::Clear() {
  TRichDocument d(doc_);
  d.Clear();
  SetDocument(std::move(d));
}

// Takes over the text and the view settings, not the undo steps or the selection. Assigning an
// editor to itself returns early, because SetDocument would reset its caret and undo list.
void TWPRichText::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TWPRichText*>(Source)) {
    if (other == this) return;
    SetDocument(other->Document());
    viewOptions_ = other->viewOptions_;
    layoutMode_ = other->layoutMode_;
    zoom_ = other->zoom_;
    defaultSize_ = other->defaultSize_;
    ViewFlagsChanged();
    return;
  }
  TCustomControl::Assign(Source);
}

// A text that parsed with errors but gave some content is still accepted. It fails when non-empty
// input gave an error and nothing else, and then the old text stays in place.
bool TWPRichText::SetRtfText(std::string_view rtf) {
  std::string err;
  TRichDocument d = TRichDocument::FromRtf(rtf, &err);
  if (!err.empty() && d.IsEmpty() && !rtf.empty()) return false;
  SetDocument(std::move(d));
  return true;
}

// The same parsing rule as SetRtfText, but an error with an empty result fails here even for empty
// input. The final answer is that of InsertDocumentAtCP, which may refuse a read-only or protected
// place.
bool TWPRichText::InsertRtfAtCP(std::string_view rtf) {
  std::string err;
  TRichDocument d = TRichDocument::FromRtf(rtf, &err);
  if (!err.empty() && d.IsEmpty()) return false;
  return InsertDocumentAtCP(d);
}

// Reads from the stream's current position to its end, not from its beginning. The limit of 256
// MiB also keeps the length within the int that Read takes, and a short read shrinks the buffer to
// what arrived.
bool TWPRichText::LoadFromStream(TStream* stream) {
  if (!stream) return false;
  Int64 left = stream->Size() - stream->Position();
  if (left < 0 || left > (Int64(256) << 20)) return false;
  std::string data(static_cast<size_t>(left), '\0');
  int got = left > 0 ? stream->Read(data.data(), static_cast<int>(left)) : 0;
  data.resize(static_cast<size_t>(std::max(0, got)));
  return SetRtfText(data);
}

void TWPRichText::SaveToStream(TStream* stream) const {
  if (!stream) return;
  std::string rtf = doc_.ToRtf();
  stream->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
}

// A file that cannot be opened, is larger than 256 MiB or holds no usable RTF leaves the present
// text as it was.
bool TWPRichText::LoadFromFile(const AnsiString& fileName) {
  QFile f(QStringFromAnsi(fileName));
  if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(256) << 20)) return false;
  QByteArray data = f.readAll();
  return SetRtfText(std::string_view(data.constData(), static_cast<size_t>(data.size())));
}

// Clears first, so a failed load leaves an empty editor and not the previous text.
bool TWPRichText::LoadFromFileWithClear(const AnsiString& fileName) {
  Clear();
  return LoadFromFile(fileName);
}

bool TWPRichText::InsertFile(const AnsiString& fileName) {
  QFile f(QStringFromAnsi(fileName));
  if (!f.open(QIODevice::ReadOnly) || f.size() > (qint64(256) << 20)) return false;
  QByteArray data = f.readAll();
  return InsertRtfAtCP(std::string_view(data.constData(), static_cast<size_t>(data.size())));
}

bool TWPRichText::SaveToFile(const AnsiString& fileName) const {
  QString name = QStringFromAnsi(fileName);
  std::string rtf = doc_.ToRtf();
  // Replaced whole or not at all, through a private new file.
  return platform::WriteFileAtomic(name.toUtf8().toStdString(), rtf.data(), rtf.size()) == 0;
}

void TWPRichText::SetModified(bool v) {
  if (v == modified_) return;
  modified_ = v;
  if (OnChangeModified) OnChangeModified(this);
}

// ---- caret and selection -----------------------------------------------------

TSelection TWPRichText::Selection() const {
  // The caret may be at either end of the selection: caret 3 with anchor 8 gives start 3 and
  // length 5.
  TSelection s;
  s.start = std::min(caret_, anchor_);
  s.length = std::max(caret_, anchor_) - s.start;
  return s;
}

// The largest caret position is the one before the last paragraph's mark: a lone "abc" counts 4
// characters, so 3 is the limit. With extend the anchor stays and the selection grows or shrinks.
// Ending the typing run here makes the next typed character a new undo step.
void TWPRichText::SetCaret(uint32_t pos, bool extend) {
  uint32_t maxPos = doc_.CharCount(true) - 1;
  pos = std::min(pos, maxPos);
  caret_ = pos;
  if (!extend) anchor_ = pos;
  undo_->typing_ = false;
  TypingAttrFromCaret();
  SelectionChanged();
  ScrollToCaret();
  if (HandleAllocated() && Peer()) static_cast<TRichEditWidget*>(Peer())->ResetBlink();
  Invalidate();
}

void TWPRichText::SetCPPosition(uint32_t pos) {
  caretX_ = -1;
  SetCaret(pos, false);
}

bool TWPRichText::SetCPLocation(const TLocation& loc) {
  if (loc.par < 0 || static_cast<size_t>(loc.par) >= doc_.ParCount()) return false;
  SetCPPosition(doc_.GetPosition(loc));
  return true;
}

// After a select-all the caret is behind the last paragraph's mark, where there is no location;
// the last paragraph is the answer then.
int TWPRichText::GetCPPar() const {
  TLocation l = doc_.GetLocation(caret_);
  return l.IsNull() ? static_cast<int>(doc_.ParCount()) - 1 : l.par;
}

// Unlike SetCaret, this lets the caret go one further, behind the final paragraph mark, so that
// the mark can be selected. For "abc", start 0 and length 4 put the caret at 4, and a greater
// length ends there too.
void TWPRichText::SetSelection(uint32_t start, uint32_t length) {
  uint32_t maxPos = doc_.CharCount(true) - 1;
  start = std::min(start, maxPos);
  uint32_t end = std::min(start + length, maxPos + 1);
  anchor_ = start;
  caret_ = std::min(end, maxPos + 1);
  caretX_ = -1;
  undo_->typing_ = false;
  TypingAttrFromCaret();
  SelectionChanged();
  Invalidate();
}

void TWPRichText::SelectAll() { SetSelection(0, doc_.CharCount(true)); }

// Drops the selection and leaves the caret where it is.
void TWPRichText::HideSelection() {
  anchor_ = caret_;
  SelectionChanged();
  Invalidate();
}

std::string TWPRichText::GetSelAsStr() const { return doc_.GetSelAsStr(Selection()); }

TRichDocument TWPRichText::GetSelAsDocument() const { return doc_.Extract(Selection()); }

// A paragraph's end is not a word character, so the word searches below stop at paragraph borders.
bool TWPRichText::IsWordChar(uint32_t pos) const {
  TLocation l = doc_.GetLocation(pos);
  if (l.IsNull()) return false;
  const TParagraph& p = doc_.Par(static_cast<size_t>(l.par));
  if (static_cast<uint32_t>(l.offset) >= p.Length()) return false;
  return WordByte(static_cast<unsigned char>(p.Text()[static_cast<size_t>(l.offset)]));
}

// WordStart looks at the character before the position and WordEnd at the one after it. In "ab
// cd", position 4 gives 3 and 5; between two spaces both give the position itself, an empty word.
uint32_t TWPRichText::WordStart(uint32_t pos) const {
  while (pos > 0 && IsWordChar(pos - 1)) --pos;
  return pos;
}

uint32_t TWPRichText::WordEnd(uint32_t pos) const {
  uint32_t n = doc_.CharCount(true);
  while (pos < n && IsWordChar(pos)) ++pos;
  return pos;
}

// A caret directly behind a word still finds that word, which InputChar needs when a space or full
// stop ends it.
std::string TWPRichText::GetCPWord(uint32_t* start) const {
  uint32_t s = WordStart(caret_), e = WordEnd(caret_);
  if (start) *start = s;
  return doc_.GetText(s, e);
}

bool TWPRichText::CaretOnFirstLine() { return Layout().OnFirstLine(caret_); }
bool TWPRichText::CaretOnLastLine() { return Layout().OnLastLine(caret_); }

void TWPRichText::CPMoveBack(int n) {
  // Moving back further than the text reaches stops at 0 instead of wrapping the unsigned
  // position.
  uint32_t p = caret_ >= static_cast<uint32_t>(std::max(0, n)) ? caret_ - static_cast<uint32_t>(n) : 0;
  SetCPPosition(p);
}

void TWPRichText::CPMoveNext(int n) { SetCPPosition(caret_ + static_cast<uint32_t>(std::max(0, n))); }

// New text continues the format of the character before the caret, so typing behind a bold word
// stays bold. At a paragraph's start there is no such character and the one at the caret decides.
void TWPRichText::TypingAttrFromCaret() {
  TLocation l = doc_.GetLocation(caret_);
  if (l.IsNull()) l = doc_.EndLocation();
  uint32_t pos = doc_.GetPosition(l);
  TAttr a = l.offset > 0 ? doc_.GetAttr(pos - 1) : doc_.GetAttr(pos);
  typingAttr_ = TypingAttrOf(a);
}

// ---- protection ----------------------------------------------------------------

bool TWPRichText::RangeProtected(uint32_t start, uint32_t end) const {
  // Looks at the characters from start up to but not including end, and stops at the first
  // protected one. A kind of text counts only when it is chosen in ProtectedProp, and with none
  // chosen the scan is skipped.
  if (ProtectedProp.Empty()) return false;
  uint32_t n = doc_.CharCount(true);
  for (uint32_t p = start; p < end && p < n; ++p) {
    TAttr a = doc_.GetAttr(p);
    TLocation l = doc_.GetLocation(p);
    if (!l.IsNull() && static_cast<uint32_t>(l.offset) >= doc_.Par(static_cast<size_t>(l.par)).Length())
      continue;   // a paragraph break belongs to no text kind
    if (ProtectedProp.Contains(ppProtectHiddenText) && a.Has(afsHidden)) return true;
    if (ProtectedProp.Contains(ppProtectAutomaticText) && a.Has(afsAutomatic)) return true;
    if (ProtectedProp.Contains(ppProtectProtectedText) && a.Has(afsProtected)) return true;
  }
  return false;
}

bool TWPRichText::InsertProtected(uint32_t pos) const {
  if (ProtectedProp.Empty()) return false;
  TLocation l = doc_.GetLocation(pos);
  // A paragraph's start accepts text even before a protected run. So do the edges of a run,
  // because one of the neighbours is then unprotected.
  if (l.IsNull() || l.offset == 0) return false;
  // Inside a protected run: both neighbours protected.
  return RangeProtected(pos - 1, pos) && RangeProtected(pos, pos + 1);
}

// ---- undo --------------------------------------------------------------------------

void TWPRichText::PushUndo(bool typing) {
  // Further typing adds no step while the last step was typing, the caret is still where that
  // ended and nothing is selected. A run of typed characters is thus undone in one go.
  if (typing && undo_->typing_ && undo_->typingEnd_ == caret_ && SelectionEmpty()) return;
  TWPUndoStack::TStep s;
  // A step is a full copy of the document, so this must be called before the edit changes
  // anything.
  s.doc = doc_;
  TSelection sel = Selection();
  s.selStart = sel.start;
  s.selLength = sel.length;
  undo_->undo_.push_back(std::move(s));
  // Beyond the limit the oldest step is given up.
  if (static_cast<int>(undo_->undo_.size()) > undo_->maxLevels_) undo_->undo_.erase(undo_->undo_.begin());
  // A new edit starts from the present text, and the steps undone earlier no longer follow from
  // it.
  undo_->redo_.clear();
  undo_->typing_ = typing;
}

// Moves the document out of the step, which is used up afterwards. The layout is given the
// document again, the selection is clamped to the restored text, and AfterEdit tells listeners as
// for any edit, so the text counts as modified.
void TWPRichText::RestoreStep(TWPUndoStack::TStep& step) {
  doc_ = std::move(step.doc);
  layout_.SetDocument(&doc_);
  layoutDirty_ = true;
  uint32_t maxPos = doc_.CharCount(true) - 1;
  anchor_ = std::min(step.selStart, maxPos);
  caret_ = std::min(step.selStart + step.selLength, maxPos + 1);
  undo_->typing_ = false;
  TypingAttrFromCaret();
  AfterEdit(false);
}

bool TWPRichText::Undo() {
  if (!undo_->CanUndo() || readOnly_) return false;
  // The present state goes to the redo list with its selection, so Redo can bring back both.
  TWPUndoStack::TStep cur;
  cur.doc = doc_;
  cur.selStart = SelStart();
  cur.selLength = SelLength();
  TWPUndoStack::TStep step = std::move(undo_->undo_.back());
  undo_->undo_.pop_back();
  undo_->redo_.push_back(std::move(cur));
  RestoreStep(step);
  return true;
}

bool TWPRichText::Redo() {
  if (!undo_->CanRedo() || readOnly_) return false;
  TWPUndoStack::TStep cur;
  cur.doc = doc_;
  cur.selStart = SelStart();
  cur.selLength = SelLength();
  TWPUndoStack::TStep step = std::move(undo_->redo_.back());
  undo_->redo_.pop_back();
  // Pushed straight onto the list and not through PushUndo, which would discard the remaining redo
  // steps.
  undo_->undo_.push_back(std::move(cur));
  RestoreStep(step);
  return true;
}

// The stack handed in is not owned and must outlive its use here; null goes back to the private
// one. Resetting typing_ keeps characters typed next from joining a step begun before the switch.
void TWPRichText::AttachUndoStack(TWPUndoStack* stack) {
  undo_ = stack ? stack : ownUndo_.get();
  undo_->typing_ = false;
}

// ---- editing -------------------------------------------------------------------------

void TWPRichText::AfterEdit(bool typing) {
  layoutDirty_ = true;
  if (typing) undo_->typingEnd_ = caret_;
  if (!modified_) {
    modified_ = true;
    if (OnChangeModified) OnChangeModified(this);
  }
  Changed();
  SelectionChanged();
  ScrollToCaret();
  if (HandleAllocated() && Peer()) static_cast<TRichEditWidget*>(Peer())->ResetBlink();
  Invalidate();
}

void TWPRichText::Changed() {
  if (OnChange) OnChange(this);
  if (ruler_) ruler_->EditorChanged();
  if (vruler_) vruler_->EditorChanged();
  if (toolBar_) toolBar_->EditorChanged();
}

void TWPRichText::SelectionChanged() {
  TSelection s = Selection();
  // Compares start and length, so swapping caret and anchor is no change. lastSel_ is stored
  // before the event is raised; a handler that ends up here again with the same selection returns
  // at once.
  if (s == lastSel_) return;
  lastSel_ = s;
  if (OnSelectionChange) OnSelectionChange(this);
  if (ruler_) ruler_->EditorChanged();
  if (toolBar_) toolBar_->EditorChanged();
}

bool TWPRichText::InsertTextAtCP(std::string_view text) { return InsertTextAtCP(text, typingAttr_); }

bool TWPRichText::InsertTextAtCP(std::string_view text, const TAttr& attr) {
  if (readOnly_) return false;
  TSelection s = Selection();
  // Replacing a selection needs all of it unprotected, while plain insertion only has to avoid the
  // inside of a protected run.
  if (!s.Empty() && RangeProtected(s.start, s.End())) return false;
  if (s.Empty() && InsertProtected(caret_)) return false;
  // The undo copy comes before the scope and the scope before the edit. The inner block ends the
  // scope, which reports to the layout, before AfterEdit uses that layout. The other edits follow
  // the same order.
  PushUndo(false);
  {
    TEditScope scope(*this, s.start, s.End());
    if (!s.Empty()) doc_.DeleteRange(s.start, s.End());
    // InsertText answers the position behind the new text, which becomes the caret.
    caret_ = doc_.InsertText(s.start, text, TypingAttrOf(attr));
  }
  anchor_ = caret_;
  undo_->typing_ = false;
  AfterEdit(false);
  return true;
}

bool TWPRichText::InsertDocumentAtCP(const TRichDocument& src) {
  if (readOnly_) return false;
  TSelection s = Selection();
  if (!s.Empty() && RangeProtected(s.start, s.End())) return false;
  if (s.Empty() && InsertProtected(caret_)) return false;
  PushUndo(false);
  {
    TEditScope scope(*this, s.start, s.End());
    if (!s.Empty()) doc_.DeleteRange(s.start, s.End());
    caret_ = doc_.InsertDocument(s.start, src);
  }
  // Tables may have come with the text: everything is laid out anew.
  layout_.InvalidateAll();
  anchor_ = caret_;
  undo_->typing_ = false;
  // Later typing continues the format that the inserted text ends with.
  TypingAttrFromCaret();
  AfterEdit(false);
  return true;
}

// Returns the new object's number, or 0 when the place is read-only or protected. A picture takes
// one position in the text, hence the caret at start + 1.
uint32_t TWPRichText::InsertPictureAtCP(const TRichObject& picture) {
  if (readOnly_) return 0;
  TSelection s = Selection();
  if (!s.Empty() && RangeProtected(s.start, s.End())) return 0;
  if (s.Empty() && InsertProtected(caret_)) return 0;
  PushUndo(false);
  uint32_t ref = 0;
  {
    TEditScope scope(*this, s.start, s.End());
    if (!s.Empty()) doc_.DeleteRange(s.start, s.End());
    ref = doc_.InsertPicture(s.start, picture, typingAttr_);
    caret_ = s.start + 1;
  }
  anchor_ = caret_;
  undo_->typing_ = false;
  AfterEdit(false);
  return ref;
}

uint32_t TWPRichText::InsertPictureFile(const AnsiString& fileName) {
  QFile f(QStringFromAnsi(fileName));
  // Empty files and files above 64 MiB are turned down before they are read.
  if (!f.open(QIODevice::ReadOnly) || f.size() <= 0 || f.size() > (qint64(64) << 20)) return 0;
  QByteArray data = f.readAll();
  std::string name = fileName.str();
  // The part after the last dot is passed on as the kind of picture, and the part after the last
  // slash of either sort becomes its name: "img/a.png" gives "png" and "a.png".
  size_t dot = name.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  TRichObject pic = MakePicture(std::string(data.constData(), static_cast<size_t>(data.size())), ext);
  if (pic.format == TPictureFormat::Unknown) return 0;
  size_t slash = name.find_last_of("/\\");
  pic.name = slash == std::string::npos ? name : name.substr(slash + 1);
  return InsertPictureAtCP(pic);
}

// A picture counts as selected when the selection is exactly its one character. The pointer leads
// into the document and should not be kept across an edit.
TRichObject* TWPRichText::SelectedObject() {
  TSelection s = Selection();
  if (s.length != 1) return nullptr;
  TAttr a = doc_.GetAttr(s.start);
  if (!a.object) return nullptr;
  TRichObject* o = doc_.ObjectMutable(a.object);
  return o && o->kind == TObjectKind::Picture ? o : nullptr;
}

bool TWPRichText::ResizeSelectedObject(int32_t widthTw, int32_t heightTw) {
  if (readOnly_ || widthTw <= 0 || heightTw <= 0) return false;
  if (!SelectedObject()) return false;
  PushUndo(false);
  // Fetched again after PushUndo has copied the document, so the write uses a pointer obtained
  // after the copy and not one from before it.
  TRichObject* o = SelectedObject();
  // 31680 twips are 22 inches (1440 to the inch); greater sizes are cut to that.
  o->widthTw = std::min(widthTw, 31680);
  o->heightTw = std::min(heightTw, 31680);
  TLocation l = doc_.GetLocation(SelStart());
  layout_.InvalidatePar(static_cast<size_t>(l.par));
  undo_->typing_ = false;
  AfterEdit(false);
  return true;
}

// Takes one typed character through the word hook, the spelling check and the protection tests
// before it changes the text. Paragraph ends branch off to InputParagraph, and the rest replaces
// the selection or, in overwrite mode, the next character.
void TWPRichText::InputChar(char ch) {
  if (readOnly_) return;
  unsigned char uc = static_cast<unsigned char>(ch);
  // A word ends: the completion hook may change or swallow the character.
  if (!WordByte(uc) && uc != '\b' && caret_ > 0 && IsWordChar(caret_ - 1) && AfterCompleteWordEvent) {
    // The handler may destroy this editor. The weak token shows that before any member is touched
    // again.
    std::weak_ptr<int> alive = AliveToken();
    AfterCompleteWordEvent(this, ch);
    if (alive.expired() || ch == 0) return;
    uc = static_cast<unsigned char>(ch);
  }
  // Done while the caret is still directly behind the word; once the character is in, GetCPWord
  // would look at a different place.
  if (!WordByte(uc) && caret_ > 0 && IsWordChar(caret_ - 1) && OnSpellCheckWord) CheckWord(GetCPWord());
  if (ch == '\r') {
    InputParagraph();
    return;
  }
  TSelection s = Selection();
  if (!s.Empty() && RangeProtected(s.start, s.End())) return;
  if (s.Empty() && InsertProtected(caret_)) return;
  uint32_t delEnd = s.End();
  // Overwriting stops at the paragraph's end, where typing inserts, so the paragraph break
  // survives. In "abcd" with the caret at 2, typing X deletes 2 to 3 and gives "abXd".
  if (!inserting_ && s.Empty()) {
    TLocation l = doc_.GetLocation(caret_);
    if (!l.IsNull() && static_cast<uint32_t>(l.offset) < doc_.Par(static_cast<size_t>(l.par)).Length()) {
      if (RangeProtected(caret_, caret_ + 1)) return;
      delEnd = caret_ + 1;
    }
  }
  // Adds no step while the character continues a typing run.
  PushUndo(true);
  {
    TEditScope scope(*this, s.start, delEnd);
    if (delEnd > s.start) doc_.DeleteRange(s.start, delEnd);
    char buf[1] = {ch};
    caret_ = doc_.InsertText(s.start, std::string_view(buf, 1), typingAttr_);
  }
  anchor_ = caret_;
  AfterEdit(true);
}

void TWPRichText::InputParagraph() {
  if (readOnly_) return;
  TSelection s = Selection();
  if (!s.Empty() && RangeProtected(s.start, s.End())) return;
  if (s.Empty() && InsertProtected(caret_)) return;
  PushUndo(false);
  {
    TEditScope scope(*this, s.start, s.End());
    if (!s.Empty()) doc_.DeleteRange(s.start, s.End());
    doc_.InsertParagraphBreak(s.start);
    // The break takes one position, so the new paragraph starts at s.start + 1.
    caret_ = s.start + 1;
  }
  anchor_ = caret_;
  undo_->typing_ = false;
  AfterEdit(false);
  // Raised last, so the handler meets a finished edit and may change the text itself.
  if (NewParCreatedEvent) NewParCreatedEvent(this);
}

bool TWPRichText::DeleteSelection() {
  if (readOnly_ || SelectionEmpty()) return false;
  // Kept by value, as caret_ and anchor_ change below. A selection that is protected in any part
  // is refused as a whole.
  TSelection s = Selection();
  if (RangeProtected(s.start, s.End())) return false;
  PushUndo(false);
  {
    TEditScope scope(*this, s.start, s.End());
    doc_.DeleteRange(s.start, s.End());
  }
  caret_ = anchor_ = s.start;
  undo_->typing_ = false;
  TypingAttrFromCaret();
  AfterEdit(false);
  return true;
}

bool TWPRichText::DeleteBack() {
  if (readOnly_) return false;
  if (!SelectionEmpty()) return DeleteSelection();
  if (caret_ == 0) return false;
  uint32_t from = caret_ - 1;
  // Characters the view does not show go with the visible one before them.
  if (!ShowInvisibleText())
    while (from > 0 && doc_.GetAttr(from).Has(afsHidden)) --from;
  if (RangeProtected(from, caret_)) return false;
  TLocation l = doc_.GetLocation(caret_);
  // At the start of a table paragraph, deleting backwards would merge it with the one before and
  // break the cell structure.
  if (!l.IsNull() && l.offset == 0 && doc_.Par(static_cast<size_t>(l.par)).InTable()) return false;
  PushUndo(false);
  {
    TEditScope scope(*this, from, caret_);
    doc_.DeleteRange(from, caret_);
  }
  caret_ = anchor_ = from;
  TypingAttrFromCaret();
  AfterEdit(false);
  return true;
}

bool TWPRichText::DeleteForward() {
  if (readOnly_) return false;
  if (!SelectionEmpty()) return DeleteSelection();
  uint32_t n = doc_.CharCount(true);
  // The last paragraph's mark cannot be deleted: in a lone "abc" the caret at 3 meets 3 + 1 >= 4.
  if (caret_ + 1 >= n) return false;
  TLocation l = doc_.GetLocation(caret_);
  const TParagraph& p = doc_.Par(static_cast<size_t>(l.par));
  bool atBreak = static_cast<uint32_t>(l.offset) >= p.Length();
  // Deleting a break joins two paragraphs, which is refused when either belongs to a table. The
  // next paragraph exists, because the test above has ruled out the last mark.
  if (atBreak && (p.InTable() || doc_.Par(static_cast<size_t>(l.par) + 1).InTable())) return false;
  uint32_t to = caret_ + 1;
  // Hidden characters behind the deleted one go with it while the view does not show them.
  if (!ShowInvisibleText())
    while (to + 1 < n && doc_.GetAttr(to).Has(afsHidden)) ++to;
  if (RangeProtected(caret_, to)) return false;
  PushUndo(false);
  {
    TEditScope scope(*this, caret_, to);
    doc_.DeleteRange(caret_, to);
  }
  anchor_ = caret_;
  AfterEdit(false);
  return true;
}

void TWPRichText::SetSelAttr(const TAttr& value, uint32_t fields, uint32_t styleMask) {
  TSelection s = Selection();
  // Without a selection there is no text to change: the values go into typingAttr_ and show in
  // what is typed next, so no undo step is made. fields chooses the attributes, and styleMask the
  // style bits that value may set or clear; other bits stay.
  if (s.Empty()) {
    TAttr& a = typingAttr_;
    if (fields & atfStyle) a.style = (a.style & ~styleMask) | (value.style & styleMask);
    if (fields & atfFont) a.font = value.font;
    if (fields & atfColor) a.color = value.color;
    if (fields & atfBgColor) a.bgColor = value.bgColor;
    if (fields & atfSize) a.size = value.size;
    // An empty paragraph takes the attribute for its mark too.
    TLocation l = doc_.GetLocation(caret_);
    if (!l.IsNull() && doc_.Par(static_cast<size_t>(l.par)).IsEmpty()) {
      doc_.ParMutable(static_cast<size_t>(l.par)).parAttr = typingAttr_;
      layout_.InvalidatePar(static_cast<size_t>(l.par));
      layoutDirty_ = true;
      Invalidate();
    }
    // AfterEdit is not reached on this path, so the tool bar has to be told here.
    if (toolBar_) toolBar_->EditorChanged();
    return;
  }
  if (readOnly_) return;
  PushUndo(false);
  {
    TEditScope scope(*this, s.start, s.End());
    doc_.SetAttr(s.start, s.End(), value, fields, styleMask);
  }
  undo_->typing_ = false;
  AfterEdit(false);
}

void TWPRichText::ToggleStyle(uint32_t bits) {
  // The selection's first character decides for the whole of it: if it is plain, the style is set
  // everywhere, even where the rest already has it.
  TAttr cur = SelectionEmpty() ? typingAttr_ : doc_.GetAttr(SelStart());
  TAttr v;
  v.style = cur.Has(bits) ? 0 : bits;
  SetSelAttr(v, atfStyle, bits);
}

void TWPRichText::SetFontName(const std::string& name) {
  TAttr v;
  v.font = static_cast<uint16_t>(doc_.GetFontNr(name));
  SetSelAttr(v, atfFont);
}

void TWPRichText::SetFontSize(double pt) {
  TAttr v;
  v.SetSizePt(pt);
  SetSelAttr(v, atfSize);
}

void TWPRichText::SetTextColor(uint32_t rgb) {
  TAttr v;
  // A negative answer from the colour table is replaced by entry 0, since the attribute is
  // unsigned.
  v.color = static_cast<uint16_t>(std::max(0, doc_.ColorToNr(rgb, true)));
  SetSelAttr(v, atfColor);
}

int TWPRichText::ChangeAttrOfWord(std::string_view word, const TAttr& value, uint32_t fields,
                                  uint32_t styleMask) {
  int n = doc_.ChangeAttrOfWord(word, value, fields, styleMask);
  if (n > 0) {
    layout_.InvalidateAll();
    AfterEdit(false);
  }
  return n;
}

// ---- paragraphs ----------------------------------------------------------------------------

void TWPRichText::GetSelectedPars(int& first, int& last) const {
  TSelection s = Selection();
  TLocation a = doc_.GetLocation(s.start);
  if (a.IsNull()) a = doc_.EndLocation();
  // Looks at the last selected character and not at the end position. In "ab", break, "cd" a
  // selection from 0 to 3 covers just the first paragraph and its mark, so the second stays out.
  TLocation b = doc_.GetLocation(s.End() > s.start ? s.End() - 1 : s.start);
  if (b.IsNull()) b = doc_.EndLocation();
  first = a.par;
  last = std::max(a.par, b.par);
}

const TParFormat& TWPRichText::CurrParFormat() const {
  return doc_.Par(static_cast<size_t>(GetCPPar())).fmt;
}

// Applies one change to the selected paragraphs, or to the caret's, as a single undo step. change
// may alter formatting but not the text or the number of paragraphs, because the layout is told
// only that these paragraphs need redoing.
void TWPRichText::ApplyParFormat(const std::function<void(TParagraph&)>& change) {
  if (readOnly_) return;
  int a, b;
  GetSelectedPars(a, b);
  PushUndo(false);
  for (int i = a; i <= b; ++i) {
    change(doc_.ParMutable(static_cast<size_t>(i)));
    layout_.InvalidatePar(static_cast<size_t>(i));
  }
  undo_->typing_ = false;
  AfterEdit(false);
}

void TWPRichText::SetParAlign(uint8_t align) {
  ApplyParFormat([&](TParagraph& p) { p.fmt.align = align; });
}

void TWPRichText::SetIndent(int16_t first, int16_t left, int16_t right) {
  ApplyParFormat([&](TParagraph& p) {
    p.fmt.indentFirst = first;
    p.fmt.indentLeft = left;
    p.fmt.indentRight = right;
  });
}

void TWPRichText::Set_ParSpacing(int16_t before, int16_t between, int16_t after, bool multiple) {
  ApplyParFormat([&](TParagraph& p) {
    p.fmt.spaceBefore = before;
    p.fmt.lineSpacing = between;
    p.fmt.spaceAfter = after;
    p.fmt.Set(paprMultSpacing, multiple);
  });
}

void TWPRichText::SetParKeep(bool on) {
  ApplyParFormat([&](TParagraph& p) { p.fmt.Set(paprKeep, on); });
}

void TWPRichText::SetParKeepNext(bool on) {
  ApplyParFormat([&](TParagraph& p) { p.fmt.Set(paprKeepN, on); });
}

void TWPRichText::SetParNewPage(bool on) {
  ApplyParFormat([&](TParagraph& p) { p.fmt.Set(paprNewPage, on); });
}

void TWPRichText::SetVertAlign(uint8_t v) {
  ApplyParFormat([&](TParagraph& p) {
    // The value belongs to a table cell; selected paragraphs outside tables are passed over.
    if (p.InTable()) p.cell.def.valign = v;
  });
}

bool TWPRichText::SetTabPos(int32_t twips, uint8_t kind, bool remove) {
  if (readOnly_) return false;
  int a, b;
  GetSelectedPars(a, b);
  PushUndo(false);
  bool ok = true;
  for (int i = a; i <= b; ++i) {
    if (remove) {
      // Removing takes the stop at that position whatever its kind.
      for (const TTabStop& t : doc_.ParTabs(static_cast<size_t>(i)))
        if (t.pos == twips) doc_.SetParTab(static_cast<size_t>(i), t.pos, t.kind, true);
    } else {
      // A paragraph that refuses the stop makes the result false, but the remaining ones are still
      // given it.
      ok &= doc_.SetParTab(static_cast<size_t>(i), twips, kind, false);
    }
    layout_.InvalidatePar(static_cast<size_t>(i));
  }
  undo_->typing_ = false;
  AfterEdit(false);
  return ok;
}

void TWPRichText::ClearTabs() {
  ApplyParFormat([&](TParagraph& p) { p.fmt.tabs.reset(); });
}

void TWPRichText::SetTabDefault(int32_t twips) {
  if (twips <= 0) return;
  // The distance is stored once for the document and not in paragraphs, so the whole text is laid
  // out anew.
  doc_.Header().defaultTabstop = twips;
  ReformatAll();
}

// kind 0 takes list marks away, 1 sets a bullet, 3 a dash, and other values a number with a full
// stop. A mark is ordinary text followed by a tab, so an old one is recognised by its shape and
// removed before a new one goes in.
void TWPRichText::SetBullets(int kind) {
  if (readOnly_) return;
  int a, b;
  GetSelectedPars(a, b);
  PushUndo(false);
  for (int i = b; i >= a; --i) {
    const TParagraph& p = doc_.Par(static_cast<size_t>(i));
    // Remove an existing prefix.
    const std::string& t = p.Text();
    size_t tab = t.find('\t');
    bool hasPrefix = false;
    // The tab may be at index 5 at most, so numbers up to "9999." are recognised. "12." with its
    // tab at 3 matches as digits before a full stop.
    if (tab != std::string::npos && tab <= 5) {
      std::string pre = t.substr(0, tab);
      hasPrefix = pre == "\x95" || pre == "-" ||
                  (!pre.empty() && pre.back() == '.' &&
                   std::all_of(pre.begin(), pre.end() - 1, [](char c) { return c >= '0' && c <= '9'; }));
    }
    uint32_t ps = doc_.ParStart(static_cast<size_t>(i));
    if (hasPrefix) doc_.DeleteRange(ps, ps + static_cast<uint32_t>(tab) + 1);
    // Fetched after the deletion. p and t were taken before it and are not used from here on;
    // hasPrefix and tab are values.
    TParagraph& pm = doc_.ParMutable(static_cast<size_t>(i));
    if (kind == 0) {
      // The indent is reset only where a mark was removed, so ordinary indented paragraphs keep
      // theirs.
      if (hasPrefix) {
        pm.fmt.indentFirst = 0;
        pm.fmt.indentLeft = 0;
      }
    } else {
      // The number comes from the distance to the first selected paragraph, so going backwards
      // still numbers them 1., 2., 3. from the top.
      std::string pre = kind == 1 ? std::string("\x95") : kind == 3 ? std::string("-")
                                                       : std::to_string(i - a + 1) + ".";
      TAttr at = TypingAttrOf(pm.IsEmpty() ? pm.parAttr : pm.AttrAt(0));
      // A paragraph that begins with hidden text must not hide its own mark.
      at.style &= ~afsHidden;
      doc_.InsertText(ps, pre + "\t", at);
      TParagraph& pn = doc_.ParMutable(static_cast<size_t>(i));
      // A hanging indent: the first line starts at 360 - 360 = 0 with the mark, and the tab stop
      // at 360 puts its text in line with the lines below.
      pn.fmt.indentLeft = 360;
      pn.fmt.indentFirst = -360;
      doc_.SetParTab(static_cast<size_t>(i), 360, tkLeft, false);
    }
  }
  layout_.InvalidateAll();
  uint32_t maxPos = doc_.CharCount(true) - 1;
  caret_ = std::min(caret_, maxPos);
  anchor_ = std::min(anchor_, maxPos);
  undo_->typing_ = false;
  AfterEdit(false);
}

// ---- spelling -----------------------------------------------------------------------------

void TWPRichText::CheckWord(const std::string& word) {
  if (!OnSpellCheckWord || word.empty()) return;
  // The handler answers through res, where anything but 0 means misspelled. Marks are kept by word
  // and not by position, so they cover the word wherever it occurs and survive edits. A repaint
  // follows only if the word's state changed.
  int res = 0;
  OnSpellCheckWord(this, word, res);
  bool had = misspelled_.count(word) != 0;
  if (res != 0) misspelled_.insert(word);
  else misspelled_.erase(word);
  if (had != (res != 0)) Invalidate();
}

// Cuts the text into words paragraph by paragraph and asks about a word once, however often it
// occurs. The start event is raised even when no word handler is set.
void TWPRichText::SpellCheckAll() {
  misspelled_.clear();
  if (OnStartSpellCheck) OnStartSpellCheck(this, 0);
  if (!OnSpellCheckWord) return;
  std::set<std::string> seen;
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    const std::string& t = doc_.Par(i).Text();
    for (size_t a = 0; a < t.size();) {
      if (!WordByte(static_cast<unsigned char>(t[a]))) {
        ++a;
        continue;
      }
      size_t e = a;
      while (e < t.size() && WordByte(static_cast<unsigned char>(t[e]))) ++e;
      std::string w = t.substr(a, e - a);
      if (seen.insert(w).second) CheckWord(w);
      a = e;
    }
  }
  Invalidate();
}

void TWPRichText::ClearSpellMarks() {
  misspelled_.clear();
  Invalidate();
}

// ---- find ---------------------------------------------------------------------------------

int64_t TWPRichText::FindText(std::string_view text, uint32_t from, bool matchCase, bool wholeWord,
                              bool backwards) const {
  if (text.empty()) return -1;
  // Joins the paragraphs with one byte for each break, so an index into this string is a document
  // position.
  std::string all;
  all.reserve(doc_.CharCount(true));
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    all += doc_.Par(i).Text();
    all += '\r';
  }
  const auto& fold = FoldTable();
  std::string needle(text);
  if (!matchCase) {
    for (char& c : all) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
    for (char& c : needle) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  }
  // A match is a whole word when neither neighbour is a word character. The text's ends and the
  // '\r' between paragraphs count as borders.
  auto whole = [&](size_t at) {
    if (!wholeWord) return true;
    bool l = at == 0 || !WordByte(static_cast<unsigned char>(all[at - 1]));
    size_t e = at + needle.size();
    bool r = e >= all.size() || !WordByte(static_cast<unsigned char>(all[e]));
    return l && r;
  };
  if (!backwards) {
    size_t at = from;
    while ((at = all.find(needle, at)) != std::string::npos) {
      if (whole(at)) return static_cast<int64_t>(at);
      // Moves on by one, not by the match's length, so overlapping candidates are tried too: "aa"
      // in "aaa" at 0 and then at 1.
      ++at;
    }
  } else {
    if (from == 0) return -1;
    size_t at = from - 1;
    for (;;) {
      at = all.rfind(needle, at);
      if (at == std::string::npos) break;
      // Going backwards, a match has to end at or before from. With from 5, "ab" at 4 would end at
      // 6 and is passed over for an earlier one.
      if (at + needle.size() <= from && whole(at)) return static_cast<int64_t>(at);
      // Stops before the unsigned index would wrap below 0.
      if (at == 0) break;
      --at;
    }
  }
  return -1;
}

bool TWPRichText::FindNext(std::string_view text, bool matchCase, bool wholeWord) {
  // With a selection the search starts one behind its beginning, so the match selected by the last
  // call is not found again. It runs to the end of the text and does not start over at the top.
  int64_t at = FindText(text, SelectionEmpty() ? caret_ : SelStart() + 1, matchCase, wholeWord);
  if (at < 0) return false;
  SetSelection(static_cast<uint32_t>(at), static_cast<uint32_t>(text.size()));
  ScrollToCaret();
  return true;
}

int TWPRichText::ReplaceAll(std::string_view text, std::string_view with, bool matchCase, bool wholeWord) {
  if (readOnly_ || text.empty()) return 0;
  int n = 0;
  uint32_t from = 0;
  bool pushed = false;
  for (;;) {
    int64_t at = FindText(text, from, matchCase, wholeWord);
    if (at < 0) break;
    // Folding works byte for byte, so a match is as long as the text searched for.
    uint32_t s = static_cast<uint32_t>(at), e = s + static_cast<uint32_t>(text.size());
    if (RangeProtected(s, e)) {
      from = e;
      continue;
    }
    // One undo step covers all replacements, and none is made if nothing gets replaced.
    if (!pushed) {
      PushUndo(false);
      pushed = true;
    }
    // The replacement takes the format of the match's first character.
    TAttr a = TypingAttrOf(doc_.GetAttr(s));
    doc_.DeleteRange(s, e);
    doc_.InsertText(s, with, a);
    // Continues behind the inserted text, so replacing "a" with "aa" does not find its own result
    // and comes to an end.
    from = s + static_cast<uint32_t>(with.size());
    ++n;
  }
  if (n) {
    // The replacements may be anywhere in the text and use no TEditScope, so the layout is told
    // once that everything changed.
    layout_.InvalidateAll();
    uint32_t maxPos = doc_.CharCount(true) - 1;
    caret_ = anchor_ = std::min(caret_, maxPos);
    undo_->typing_ = false;
    AfterEdit(false);
  }
  return n;
}

// ---- clipboard ----------------------------------------------------------------------------

void TWPRichText::CopyToClipboard() {
  if (SelectionEmpty()) return;
  // The handler can clear doIt, which leaves the clipboard as it was.
  bool doIt = true;
  if (OnBeforeCopyEvent) OnBeforeCopyEvent(this, doIt);
  if (!doIt) return;
  EnsureQtApplication();
  TRichDocument part = GetSelAsDocument();
  std::string rtf = part.ToRtf();
  auto* md = new QMimeData;
  md->setData(QString::fromLatin1(kRtfMime), QByteArray(rtf.data(), static_cast<int>(rtf.size())));
  md->setData(QString::fromLatin1(kRtfMime2), QByteArray(rtf.data(), static_cast<int>(rtf.size())));
  TPlainTextOptions o;
  // The plain text carries hidden characters only if the view shows them, so it matches what the
  // user saw selected.
  o.includeHidden = ShowInvisibleText();
  o.parBreak = "\n";
  md->setText(QStringFromAnsi(AnsiString(part.PlainText(o))));
  // The clipboard takes ownership of md, which must not be deleted here.
  QApplication::clipboard()->setMimeData(md);
}

void TWPRichText::CutToClipboard() {
  if (SelectionEmpty() || readOnly_) return;
  bool doIt = true;
  if (OnBeforeCutEvent) OnBeforeCutEvent(this, doIt);
  if (!doIt) return;
  // The cut event has already given leave, so the copy event is taken off for the inner call;
  // otherwise its handler would be asked as well and could stop the copy.
  auto saved = OnBeforeCopyEvent;
  OnBeforeCopyEvent = nullptr;
  CopyToClipboard();
  OnBeforeCopyEvent = saved;
  DeleteSelection();
}

// Tries the richest form first: RTF, then a picture, then plain text. A form that cannot be read
// gives way to the next.
void TWPRichText::PasteFromClipboard() {
  if (readOnly_) return;
  EnsureQtApplication();
  const QMimeData* md = QApplication::clipboard()->mimeData();
  if (!md) return;
  TRichDocument pasted;
  bool have = false;
  for (const char* mime : {kRtfMime, kRtfMime2}) {
    if (have || !md->hasFormat(QString::fromLatin1(mime))) continue;
    QByteArray data = md->data(QString::fromLatin1(mime));
    std::string err;
    pasted = TRichDocument::FromRtf(std::string_view(data.constData(), static_cast<size_t>(data.size())), &err);
    // As in SetRtfText, RTF with errors still counts if it gave some content.
    have = err.empty() || !pasted.IsEmpty();
  }
  // A picture alone (a screenshot, an image copied from a viewer).
  if (!have && md->hasImage()) {
    QImage image = qvariant_cast<QImage>(md->imageData());
    QByteArray png;
    QBuffer buffer(&png);
    // MakePicture works on the bytes of a picture file, so the image is encoded as PNG in memory
    // first. If that fails, the plain text below still gets its turn.
    if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
      PastePicture(MakePicture(std::string(png.constData(), static_cast<size_t>(png.size())), "png"));
      return;
    }
  }
  if (!have && md->hasText()) {
    std::string text = AnsiFromQString(md->text()).str();
    std::string norm;
    norm.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      // Turns Windows and Unix line ends into the single '\r' of a paragraph break: from "\r\n"
      // the first byte is skipped and the second replaced. A '\n' left as it is would mean a line
      // break inside the paragraph, which is what Shift+Enter types.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      norm += text[i] == '\n' ? '\r' : text[i];
    }
    // Starts from an empty extract of this document and not from a blank one, because the font and
    // colour numbers in typingAttr_ mean something only together with their own document.
    pasted = doc_.Extract(caret_, caret_);
    pasted.InsertText(0, norm, typingAttr_);
    have = true;
  }
  if (have) PasteDocument(std::move(pasted));
}

uint32_t TWPRichText::PastePicture(TRichObject picture) {
  if (readOnly_ || picture.format == TPictureFormat::Unknown) return 0;
  std::string streamName;
  bool noAdjust = false, abort = false;
  if (OnBeforePasteImage) OnBeforePasteImage(this, picture, streamName, noAdjust, abort);
  // The format is tested again, since the handler may have altered the picture.
  if (abort || picture.format == TPictureFormat::Unknown) return 0;
  if (!streamName.empty()) picture.name = streamName;
  const int32_t textWidth = doc_.Header().pageWidth - doc_.Header().marginLeft - doc_.Header().marginRight;
  if (!noAdjust && textWidth > 0 && picture.widthTw > textWidth) {
    // Scales to the text width and keeps the proportions: 18000 by 6000 twips in a width of 9000
    // become 9000 by 3000. The product is formed in 64 bits so that it cannot overflow, and the
    // height must be worked out before the width is replaced.
    picture.heightTw = static_cast<int32_t>(static_cast<int64_t>(picture.heightTw) * textWidth / picture.widthTw);
    picture.widthTw = textWidth;
  }
  return InsertPictureAtCP(picture);
}

// The handler sees the text before it goes in, and can refuse it through doIt.
void TWPRichText::PasteDocument(TRichDocument pasted) {
  if (readOnly_) return;
  bool doIt = true;
  if (OnBeforePasteEvent) OnBeforePasteEvent(this, doIt, pasted);
  if (!doIt) return;
  InsertDocumentAtCP(pasted);
}

// ---- tables ---------------------------------------------------------------------------------

bool TWPRichText::InTable() const { return doc_.InTable(caret_); }

int32_t TWPRichText::AddTable(int cols, int rows, int32_t cellWidth) {
  if (readOnly_) return 0;
  PushUndo(false);
  int par = GetCPPar();
  // A table goes before the caret's paragraph unless the caret is inside one.
  size_t before = static_cast<size_t>(par);
  TLocation l = doc_.GetLocation(caret_);
  if (!l.IsNull() && l.offset > 0) {
    // Splits the paragraph at the caret so that the table comes between its halves: with the caret
    // inside paragraph 4, the rest becomes 5 and the table is put before that.
    doc_.InsertParagraphBreak(caret_);
    before = static_cast<size_t>(par) + 1;
  }
  int32_t nr = doc_.AddTable(before, cols, rows, cellWidth);
  TableChanged();
  caret_ = anchor_ = doc_.ParStart(before);
  AfterEdit(false);
  return nr;
}

// Finds the first and last paragraph of a table by scanning the whole text. Both stay -1, and so
// does the result, when no paragraph belongs to it.
int TWPRichText::TableParRange(int32_t table, int& first, int& last) const {
  first = -1;
  last = -1;
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    const TParagraph& p = doc_.Par(i);
    if (p.InTable() && p.cell.table == table) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  }
  return first;
}

int TWPRichText::GetTableColCount() const {
  const TParagraph& p = doc_.Par(static_cast<size_t>(GetCPPar()));
  // Counts the cells of the caret's own row, because joining and splitting can leave rows with
  // different numbers of cells.
  return p.InTable() ? doc_.GetTableColCount(p.cell.table, p.cell.row) : 0;
}

int TWPRichText::GetTableRowCount() const {
  const TParagraph& p = doc_.Par(static_cast<size_t>(GetCPPar()));
  return p.InTable() ? doc_.GetTableRowCount(p.cell.table) : 0;
}

int TWPRichText::GetColNumberInRow() const {
  const TParagraph& p = doc_.Par(static_cast<size_t>(GetCPPar()));
  return p.InTable() ? p.cell.col : -1;
}

int TWPRichText::GetRowNumberInTable() const {
  const TParagraph& p = doc_.Par(static_cast<size_t>(GetCPPar()));
  return p.InTable() ? p.cell.row : -1;
}

// For edits that renumber cells: these affect paragraphs well beyond the edited one, so the layout
// is given the document again instead of a range of paragraphs.
void TWPRichText::TableChanged() {
  layout_.SetDocument(&doc_);
  layoutDirty_ = true;
  undo_->typing_ = false;
}

namespace {
// Recomputes the right edges of a row's cells from their widths.
void SetRowWidths(TRichDocument& doc, int32_t table, int32_t row, const std::vector<int32_t>& widths) {
  // rightX is measured from the table's origin and not from the cell: with left 0, widths of 1000,
  // 2000 and 500 give the right edges 1000, 3000 and 3500. A cell's paragraphs each carry the
  // value, so all of them are written.
  int32_t left = 0;
  bool first = true;
  for (size_t i = 0; i < doc.ParCount(); ++i) {
    const TParagraph& p = doc.Par(i);
    if (!p.InTable() || p.cell.table != table || p.cell.row != row) continue;
    if (first) {
      left = p.cell.rowDef.left;
      first = false;
    }
    int32_t x = left;
    for (int32_t c = 0; c <= p.cell.col && static_cast<size_t>(c) < widths.size(); ++c) x += widths[static_cast<size_t>(c)];
    doc.ParMutable(i).cell.def.rightX = x;
  }
}

std::vector<int32_t> RowWidths(const TRichDocument& doc, int32_t table, int32_t row) {
  // The reverse of SetRowWidths: the edges 1000, 3000, 3500 give back 1000, 2000, 500. A row
  // without paragraphs gives an empty list.
  std::vector<int32_t> rights;
  int32_t left = 0;
  bool first = true;
  for (size_t i = 0; i < doc.ParCount(); ++i) {
    const TParagraph& p = doc.Par(i);
    if (!p.InTable() || p.cell.table != table || p.cell.row != row) continue;
    if (first) {
      left = p.cell.rowDef.left;
      first = false;
    }
    if (static_cast<size_t>(p.cell.col) >= rights.size()) rights.resize(static_cast<size_t>(p.cell.col) + 1, 0);
    rights[static_cast<size_t>(p.cell.col)] = p.cell.def.rightX;
  }
  std::vector<int32_t> w(rights.size());
  int32_t x = left;
  for (size_t c = 0; c < rights.size(); ++c) {
    // No column is reported narrower than 144 twips, a tenth of an inch, so callers do not write
    // back one that is empty or negative.
    w[c] = std::max<int32_t>(144, rights[c] - x);
    x = rights[c];
  }
  return w;
}
}  // namespace

bool TWPRichText::InsertRow(bool below) {
  if (readOnly_ || !InTable()) return false;
  // A copy, since the paragraph it comes from is renumbered and moved below.
  const TParagraph cur = doc_.Par(static_cast<size_t>(GetCPPar()));
  const int32_t t = cur.cell.table, r = cur.cell.row;
  PushUndo(false);
  // The row's paragraphs, first one of every cell as the new cell's model.
  int first = -1, last = -1;
  std::vector<int> models;
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    const TParagraph& p = doc_.Par(i);
    if (!p.InTable() || p.cell.table != t || p.cell.row != r) continue;
    if (first < 0) first = static_cast<int>(i);
    last = static_cast<int>(i);
    bool seen = false;
    for (int m : models) seen |= doc_.Par(static_cast<size_t>(m)).cell.col == p.cell.col;
    if (!seen) models.push_back(static_cast<int>(i));
  }
  // Later rows move down by one.
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    TParagraph& p = doc_.ParMutable(i);
    // Rows are renumbered before the new one goes in. At row 1, inserting below moves rows 2 and
    // up, and the new row becomes 2; inserting above moves row 1 as well, and the new row becomes
    // 1.
    if (p.InTable() && p.cell.table == t && (p.cell.row > r || (!below && p.cell.row == r))) ++p.cell.row;
  }
  size_t at = below ? static_cast<size_t>(last) + 1 : static_cast<size_t>(first);
  std::vector<TParagraph> fmts;
  // The models are copied first, because their indexes are no longer right once paragraphs have
  // been inserted.
  for (int m : models) fmts.push_back(doc_.Par(static_cast<size_t>(m)));
  for (size_t k = 0; k < fmts.size(); ++k) {
    TParagraph f = fmts[k];
    f.cell.row = below ? r + 1 : r;
    doc_.InsertParagraphAt(at + k, f);
  }
  TableChanged();
  caret_ = anchor_ = doc_.ParStart(at);
  AfterEdit(false);
  return true;
}

bool TWPRichText::DeleteRow() {
  if (readOnly_ || !InTable()) return false;
  const TParagraph cur = doc_.Par(static_cast<size_t>(GetCPPar()));
  const int32_t t = cur.cell.table, r = cur.cell.row;
  PushUndo(false);
  int first = -1, last = -1;
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    const TParagraph& p = doc_.Par(i);
    if (p.InTable() && p.cell.table == t && p.cell.row == r) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  }
  // Removes one block from first to last, relying on a row's paragraphs being next to each other.
  doc_.RemoveParagraphs(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    TParagraph& p = doc_.ParMutable(i);
    // Closes the gap in the numbering, so that rows still count from 0 without a hole.
    if (p.InTable() && p.cell.table == t && p.cell.row > r) --p.cell.row;
  }
  TableChanged();
  // The caret goes to what moved up into the row's place, or to the last paragraph when nothing
  // follows.
  caret_ = anchor_ = doc_.ParStart(std::min<size_t>(static_cast<size_t>(first), doc_.ParCount() - 1));
  TypingAttrFromCaret();
  AfterEdit(false);
  return true;
}

bool TWPRichText::InsertColumn(bool right) {
  if (readOnly_ || !InTable()) return false;
  const TParagraph cur = doc_.Par(static_cast<size_t>(GetCPPar()));
  const int32_t t = cur.cell.table, c = cur.cell.col;
  PushUndo(false);
  int rows = doc_.GetTableRowCount(t);
  for (int32_t r = 0; r < rows; ++r) {
    std::vector<int32_t> w = RowWidths(doc_, t, r);
    if (w.empty()) continue;
    // Rows may have fewer cells than the caret's: with the caret in column 3, a row of two cells
    // uses its last one, column 1, as the model.
    int32_t src = std::min<int32_t>(c, static_cast<int32_t>(w.size()) - 1);
    int32_t newCol = right ? src + 1 : src;
    // Where the new cell goes and its model.
    int at = -1, model = -1;
    for (size_t i = 0; i < doc_.ParCount(); ++i) {
      const TParagraph& p = doc_.Par(i);
      if (!p.InTable() || p.cell.table != t || p.cell.row != r) continue;
      // A cell may hold several paragraphs. To the right, the place is behind its last one; to the
      // left, before its first.
      if (p.cell.col == src) {
        model = static_cast<int>(i);
        if (!right && at < 0) at = static_cast<int>(i);
        if (right) at = static_cast<int>(i) + 1;
      }
    }
    if (at < 0 || model < 0) continue;
    for (size_t i = 0; i < doc_.ParCount(); ++i) {
      TParagraph& p = doc_.ParMutable(i);
      // Makes room in the numbering first, because the new cell takes newCol itself.
      if (p.InTable() && p.cell.table == t && p.cell.row == r && p.cell.col >= newCol) ++p.cell.col;
    }
    TParagraph f = doc_.Par(static_cast<size_t>(model));
    f.cell.col = newCol;
    doc_.InsertParagraphAt(static_cast<size_t>(at), f);
    // The new column gets its model's width and the row grows by it: 1000, 2000 with a cell added
    // right of the first becomes 1000, 1000, 2000.
    w.insert(w.begin() + newCol, w[static_cast<size_t>(src)]);
    SetRowWidths(doc_, t, r, w);
  }
  TableChanged();
  uint32_t maxPos = doc_.CharCount(true) - 1;
  caret_ = anchor_ = std::min(caret_, maxPos);
  AfterEdit(false);
  return true;
}

bool TWPRichText::DeleteColumn() {
  if (readOnly_ || !InTable()) return false;
  const TParagraph cur = doc_.Par(static_cast<size_t>(GetCPPar()));
  const int32_t t = cur.cell.table, c = cur.cell.col;
  PushUndo(false);
  int rows = doc_.GetTableRowCount(t);
  for (int32_t r = 0; r < rows; ++r) {
    std::vector<int32_t> w = RowWidths(doc_, t, r);
    // Rows too short to have this column are left as they are.
    if (static_cast<size_t>(c) >= w.size()) continue;
    // Runs backwards so that removing a paragraph does not shift those still to be looked at.
    for (size_t i = doc_.ParCount(); i-- > 0;) {
      const TParagraph& p = doc_.Par(i);
      if (p.InTable() && p.cell.table == t && p.cell.row == r && p.cell.col == c) doc_.RemoveParagraphs(i, 1);
    }
    for (size_t i = 0; i < doc_.ParCount(); ++i) {
      TParagraph& p = doc_.ParMutable(i);
      if (p.InTable() && p.cell.table == t && p.cell.row == r && p.cell.col > c) --p.cell.col;
    }
    w.erase(w.begin() + c);
    SetRowWidths(doc_, t, r, w);
  }
  TableChanged();
  uint32_t maxPos = doc_.CharCount(true) - 1;
  caret_ = anchor_ = std::min(caret_, maxPos);
  TypingAttrFromCaret();
  AfterEdit(false);
  return true;
}

bool TWPRichText::CombineCells() {
  if (readOnly_ || !InTable()) return false;
  TSelection s = Selection();
  // The selection's ends name the cells to join. Both must be in the same row of the same table,
  // and the cells between them are joined as well.
  TLocation a = doc_.GetLocation(s.start);
  TLocation b = doc_.GetLocation(s.End());
  if (a.IsNull() || b.IsNull()) return false;
  const TParagraph& pa = doc_.Par(static_cast<size_t>(a.par));
  const TParagraph& pb = doc_.Par(static_cast<size_t>(b.par));
  if (!pb.InTable() || pb.cell.table != pa.cell.table || pb.cell.row != pa.cell.row) return false;
  const int32_t t = pa.cell.table, r = pa.cell.row;
  int32_t c0 = std::min(pa.cell.col, pb.cell.col), c1 = std::max(pa.cell.col, pb.cell.col);
  int cols = doc_.GetTableColCount(t, r);
  if (c0 == c1) {
    // The last cell has no neighbour to its right.
    if (c1 + 1 >= cols) return false;
    ++c1;   // nothing selected across cells: the cell joins its right neighbour
  }
  PushUndo(false);
  std::vector<int32_t> w = RowWidths(doc_, t, r);
  // Empty paragraphs of the joined cells go; the rest become the first cell's.
  for (size_t i = doc_.ParCount(); i-- > 0;) {
    const TParagraph& p = doc_.Par(i);
    if (p.InTable() && p.cell.table == t && p.cell.row == r && p.cell.col > c0 && p.cell.col <= c1 && p.IsEmpty())
      doc_.RemoveParagraphs(i, 1);
  }
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    TParagraph& p = doc_.ParMutable(i);
    if (!p.InTable() || p.cell.table != t || p.cell.row != r) continue;
    if (p.cell.col > c0 && p.cell.col <= c1) p.cell.col = c0;
    else if (p.cell.col > c1) p.cell.col -= c1 - c0;
  }
  int32_t joined = 0;
  // The joined cell gets the sum of the widths, so the row's right edge stays: joining columns 1
  // and 2 of 1000, 500, 700, 1000 gives 1000, 1200, 1000. The former column 3 has become 2 above.
  for (int32_t c = c0; c <= c1 && static_cast<size_t>(c) < w.size(); ++c) joined += w[static_cast<size_t>(c)];
  w.erase(w.begin() + c0 + 1, w.begin() + std::min<int32_t>(c1 + 1, static_cast<int32_t>(w.size())));
  w[static_cast<size_t>(c0)] = joined;
  SetRowWidths(doc_, t, r, w);
  TableChanged();
  uint32_t maxPos = doc_.CharCount(true) - 1;
  caret_ = anchor_ = std::min(s.start, maxPos);
  AfterEdit(false);
  return true;
}

bool TWPRichText::SplitCell() {
  if (readOnly_ || !InTable()) return false;
  const TParagraph cur = doc_.Par(static_cast<size_t>(GetCPPar()));
  const int32_t t = cur.cell.table, r = cur.cell.row, c = cur.cell.col;
  PushUndo(false);
  std::vector<int32_t> w = RowWidths(doc_, t, r);
  int at = -1;
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    const TParagraph& p = doc_.Par(i);
    // Keeps the index behind the last paragraph found, so the new cell follows the whole of the
    // old one.
    if (p.InTable() && p.cell.table == t && p.cell.row == r && p.cell.col == c) at = static_cast<int>(i) + 1;
  }
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    TParagraph& p = doc_.ParMutable(i);
    if (p.InTable() && p.cell.table == t && p.cell.row == r && p.cell.col > c) ++p.cell.col;
  }
  TParagraph f = cur;
  f.cell.col = c + 1;
  doc_.InsertParagraphAt(static_cast<size_t>(at), f);
  // The two parts together keep the old width, so the cells to the right do not move: 2000 becomes
  // 1000 and 1000. The first part gets at least 144 twips, so 200 is split into 144 and 56.
  int32_t half = std::max<int32_t>(144, w[static_cast<size_t>(c)] / 2);
  w.insert(w.begin() + c + 1, w[static_cast<size_t>(c)] - half);
  w[static_cast<size_t>(c)] = half;
  SetRowWidths(doc_, t, r, w);
  TableChanged();
  AfterEdit(false);
  return true;
}

// left comes from the table's first paragraph and right is the furthest edge of any row. Both are
// 0 when the caret is outside a table.
void TWPRichText::GetTableLeftRight(int32_t& left, int32_t& right) const {
  left = right = 0;
  const TParagraph& cur = doc_.Par(static_cast<size_t>(GetCPPar()));
  if (!cur.InTable()) return;
  bool first = true;
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    const TParagraph& p = doc_.Par(i);
    if (!p.InTable() || p.cell.table != cur.cell.table) continue;
    if (first) left = p.cell.rowDef.left;
    first = false;
    right = std::max(right, p.cell.def.rightX);
  }
}

void TWPRichText::SetTableLeftRight(int32_t left, int32_t right) {
  if (readOnly_ || !InTable() || right <= left) return;
  int32_t oldL, oldR;
  GetTableLeftRight(oldL, oldR);
  // Leaves out a table without width, which would make the factor below divide by zero.
  if (oldR <= oldL) return;
  const int32_t t = doc_.Par(static_cast<size_t>(GetCPPar())).cell.table;
  PushUndo(false);
  double k = static_cast<double>(right - left) / (oldR - oldL);
  for (size_t i = 0; i < doc_.ParCount(); ++i) {
    TParagraph& p = doc_.ParMutable(i);
    if (!p.InTable() || p.cell.table != t) continue;
    // Moves and stretches the edges in proportion, so columns keep their relative widths. From
    // 0..4000 to 1000..3000 the factor is 0.5, and an edge at 2000 goes to 1000 + 1000 = 2000.
    // Each is taken from its own old value, so rounding does not add up.
    p.cell.def.rightX = left + static_cast<int32_t>(std::lround((p.cell.def.rightX - oldL) * k));
    p.cell.rowDef.left = left;
  }
  TableChanged();
  AfterEdit(false);
}

// ---- modes -------------------------------------------------------------------------------

void TWPRichText::ViewFlagsChanged() {
  // Gathers the view options and special text looks into the layout's flags. The text is laid out
  // again only when a flag really differs, but the control is repainted in either case.
  TViewFlags v;
  v.showHidden = viewOptions_.Contains(wpShowInvisibleText);
  v.showGridlines = viewOptions_.Contains(wpShowGridlines);
  v.greyTables = viewOptions_.Contains(wpGrayTables);
  v.showMarks = viewOptions_.Contains(wpShowCR);
  v.showSpaces = viewOptions_.Contains(wpShowSPC) || viewOptions_.Contains(wpShowHardSPC);
  v.showTabs = viewOptions_.Contains(wpShowTAB);
  v.showLineFeeds = viewOptions_.Contains(wpShowNL);
  v.showPageBreaks = viewOptions_.Contains(wpShowFF);
  for (int k = 0; k < stCount; ++k) v.special[k] = special_[k];
  if (!(v == layout_.View())) {
    layout_.SetView(v);
    layoutDirty_ = true;
  }
  Invalidate();
}

TCharacterAttr TWPRichText::SpecialTextAttr(TSpecialText kind) const {
  // An unknown kind gives a default look instead of reading outside the array.
  return kind >= 0 && kind < stCount ? special_[kind] : TCharacterAttr();
}

void TWPRichText::SetSpecialTextAttr(TSpecialText kind, const TCharacterAttr& a) {
  if (kind < 0 || kind >= stCount) return;
  special_[kind] = a;
  ViewFlagsChanged();
}

void TWPRichText::SetViewOptions(TWPViewOptions v) {
  viewOptions_ = v;
  ViewFlagsChanged();
}

void TWPRichText::SetShowInvisibleText(bool v) {
  if (v) viewOptions_ << wpShowInvisibleText;
  else viewOptions_ >> wpShowInvisibleText;
  ViewFlagsChanged();
}

void TWPRichText::SetLayoutMode(TWPLayoutMode m) {
  if (m == layoutMode_) return;
  layoutMode_ = m;
  layoutDirty_ = true;
  if (vruler_) vruler_->EditorChanged();
  Invalidate();
  if (OnSetLayoutMode) OnSetLayoutMode(this);
}

void TWPRichText::SetZooming(int percent) {
  percent = std::clamp(percent, 10, 500);
  // Returning on an equal value matters while fitting is on: PaintView calls ApplyAutoZoom on each
  // paint, and without this every paint would ask for another one.
  if (percent == zoom_) return;
  zoom_ = percent;
  layoutDirty_ = true;
  if (ruler_) ruler_->EditorChanged();
  if (vruler_) vruler_->EditorChanged();
  Invalidate();
}

void TWPRichText::SetAutoZoom(TWPAutoZoom z) {
  autoZoom_ = z;
  ApplyAutoZoom();
}

// Works out the zoom at which a page fits, with 28 pixels kept free in width and 24 in height. At
// 96 dpi a page 12240 twips wide is 816 pixels, so a text area of 844 gives 100 %. Fitting the
// width ignores the height; the other setting takes the smaller result.
void TWPRichText::ApplyAutoZoom() {
  if (autoZoom_ == wpAutoZoomOff || Width() <= 0 || Height() <= 0) return;
  const double px = 96.0 / 1440.0;
  double w = layout_.PageWidth() * px, h = layout_.PageHeight() * px;
  if (layoutMode_ == wplayNormal || layoutMode_ == wplayPageGap || layoutMode_ == wplayShowManualPageBreaks)
    w = (layout_.BodyWidth() + 288) * px;
  double zw = (TextAreaWidth() - 28) / w * 100.0;
  double zh = (Height() - 24) / h * 100.0;
  int z = static_cast<int>(autoZoom_ == wpAutoZoomWidth ? zw : std::min(zw, zh));
  SetZooming(std::max(10, z));
}

void TWPRichText::SetXOffset(int v) {
  v = std::max(0, v);
  if (v == xOffset_) return;
  xOffset_ = v;
  // Moves the scroll bar to match when the change came from the keyboard or mouse wheel. The
  // signal this causes is ignored there.
  UpdateScrollBars();
  Invalidate();
  if (ruler_) ruler_->EditorChanged();
  if (OnXPosChanged) OnXPosChanged(this);
}

void TWPRichText::SetYOffset(int v) {
  v = std::max(0, v);
  if (v == yOffset_) return;
  yOffset_ = v;
  UpdateScrollBars();
  Invalidate();
  if (vruler_) vruler_->EditorChanged();
  if (OnYPosChanged) OnYPosChanged(this);
}

void TWPRichText::SetDefaultFont(const std::string& name, double sizePt) {
  int nr = doc_.GetFontNr(name);
  doc_.SetDefaultFont(nr);
  defaultSize_ = sizePt;
  defaultName_ = name;
  // Text already present keeps its fonts; an empty document takes the new one for its paragraph
  // mark and thus for what is typed. The name and size are also kept for empty texts set later.
  if (doc_.IsEmpty()) {
    TParagraph& p = doc_.ParMutable(0);
    p.parAttr.font = static_cast<uint16_t>(nr);
    p.parAttr.SetSizePt(sizePt);
    layout_.InvalidatePar(0);
    layoutDirty_ = true;
    TypingAttrFromCaret();
  }
}

void TWPRichText::EndUpdate() {
  // The lock is a counter, so nested updates repaint once, at the outermost end. While it is held,
  // PaintView just fills the background and ScrollToCaret does nothing.
  if (updateLock_ > 0) --updateLock_;
  if (updateLock_ == 0) Invalidate();
}

// For changes made directly in the document, such as its header values: the layout starts over and
// caret and anchor are brought back inside the text.
void TWPRichText::ReformatAll() {
  layout_.SetDocument(&doc_);
  layoutDirty_ = true;
  uint32_t maxPos = doc_.CharCount(true) - 1;
  caret_ = std::min(caret_, maxPos);
  anchor_ = std::min(anchor_, maxPos);
  Changed();
  Invalidate();
}

int TWPRichText::FastMergeText() {
  // Without a handler an empty callback is passed. Merged fields can change length anywhere, which
  // is why the whole layout is dropped and the caret clamped.
  int n = doc_.FastMergeText(OnMailMergeGetText ? OnMailMergeGetText : TMergeCallback());
  layout_.InvalidateAll();
  layoutDirty_ = true;
  uint32_t maxPos = doc_.CharCount(true) - 1;
  caret_ = std::min(caret_, maxPos);
  anchor_ = std::min(anchor_, maxPos);
  Invalidate();
  return n;
}

// ---- pages --------------------------------------------------------------------------------

void TWPRichText::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  layoutDirty_ = true;
  Invalidate();
}

void TWPRichText::EnsureLayout() {
  if (!layoutDirty_) return;
  // The view of continuous text is the text's width and 144 twips either
  // side, from 2 pixels in, with 12 pixels to spare at the right.
  const bool continuous = layoutMode_ == wplayNormal || layoutMode_ == wplayShowManualPageBreaks;
  // At 100 % a pixel is 15 twips. A width of 320 with a vertical bar leaves 304, less 14 gives 290
  // pixels or 4350 twips, less 288 for both sides gives 4062. With a ruler, fitting or a paged
  // view the width is 0 and the page decides.
  if (wordWrap_ && continuous && !ruler_ && autoZoom_ == wpAutoZoomOff && FWidth > 0)
    layout_.SetWrapWidth((TextAreaWidth() - 14) / Scale() - 288);
  else
    layout_.SetWrapWidth(0);
  layout_.Update();
  // Cleared before the next two calls, so that nothing they use starts another layout.
  layoutDirty_ = false;
  BuildView();
  UpdateScrollBars();
}

void TWPRichText::UpdateScrollBars() {
  if (!HandleAllocated() || !Peer()) return;
  auto* w = static_cast<TRichEditWidget*>(Peer());
  bool vert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  bool horz = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  // Uses the raw sizes, since this also runs inside EnsureLayout.
  int vw = ViewWidthRaw(), vh = ViewHeightRaw();
  int ext = w->Extent();
  // The horizontal bar shows only when the view is wider than the space left beside the vertical
  // one.
  horz = horz && vw > Width() - (vert ? ext : 0);
  w->Sync(FWidth, FHeight, vert, horz, vw, vh, xOffset_, yOffset_);
}

int TWPRichText::TextAreaWidth() const {
  bool vert = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  // Counts 16 pixels for the vertical bar without asking the widget, so it also works before a
  // peer exists. The minimum of 1 keeps widths derived from it positive.
  return std::max(1, FWidth - (vert ? 16 : 0));
}

// The way to the layout from outside: it brings it up to date first, so page numbers and positions
// fit the present text.
const TRichLayout& TWPRichText::Layout() {
  EnsureLayout();
  return layout_;
}

int TWPRichText::PageCount() { return Layout().PageCount(); }
uint32_t TWPRichText::GetPageStart(int page) { return Layout().PageStart(page); }
uint32_t TWPRichText::GetPageLength(int page) { return Layout().PageLength(page); }
int TWPRichText::GetPageNumber() { return Layout().PageOfPos(caret_); }

void TWPRichText::AssignToHeader(const TRichDocument* text, THeaderFooterKind kind) {
  if (text && !text->IsEmpty()) {
    // Works on a copy, so the added paragraph does not appear in the caller's text. A null or
    // empty text removes the header.
    TRichDocument t(*text);
    t.EnsureTrailingEmptyParagraph();
    doc_.SetPageHeader(kind, &t);
  } else {
    doc_.SetPageHeader(kind, nullptr);
  }
  layoutDirty_ = true;
  Invalidate();
}

void TWPRichText::AssignToFooter(const TRichDocument* text, THeaderFooterKind kind) {
  if (text && !text->IsEmpty()) {
    TRichDocument t(*text);
    t.EnsureTrailingEmptyParagraph();
    doc_.SetPageFooter(kind, &t);
  } else {
    doc_.SetPageFooter(kind, nullptr);
  }
  layoutDirty_ = true;
  Invalidate();
}

// ---- printing and PDF ------------------------------------------------------------------------

bool TWPRichText::ExportPdf(const AnsiString& fileName, const TPdfInfo& info, std::string* error) {
  // Replaced whole or not at all: the PDF is made beside the file and
  // renamed over it once complete.
  const std::string native = QStringFromAnsi(fileName).toUtf8().toStdString();
  bool made = false;
  const int err = platform::WriteFileThrough(native, [&](const std::string& temporary) {
    made = ExportRichPdf(doc_, AnsiFromQString(QString::fromUtf8(temporary.c_str())), info, error);
    return made;
  });
  // If making the PDF failed, error already says why and is kept. If the PDF was made but putting
  // it in place failed, or no reason was given, the system's text for the error is used.
  if (err != 0 && error && (made || error->empty())) *error = platform::SystemErrorText(err);
  return err == 0;
}

bool TWPRichText::Print(const TRichPrintJob& job, TPrinter* printer, std::string* error) {
  // The header and footer events draw on the printer's canvas.
  auto hook = [this](const TWPPrintHeaderFooterEvent& event) -> TRichPrintAreaHook {
    // Without a handler the hook stays empty, and if both are empty the printing code gets no
    // hooks at all.
    if (!event) return {};
    return [this, event](QPainter& p, int x, int y, int w, int h, int page, int line) {
      std::unique_ptr<TDeviceContext> dc(CreatePainterDC(&p));
      TCanvas canvas;
      // The canvas borrows the painter's device context for this one call. The handle is taken off
      // again before both are destroyed, so the canvas does not end with a handle that is still
      // set.
      canvas.SetHandle(dc->Handle());
      event(this, &canvas, x, y, w, h, page, line);
      canvas.SetHandle(nullptr);
    };
  };
  TRichPrintHooks hooks{hook(PrintHeader), hook(PrintFooter)};
  return PrintRichDocument(doc_, job, printer, error, hooks.header || hooks.footer ? &hooks : nullptr);
}

bool TWPRichText::PrintDialog() {
  TPrintDialog d(nullptr);
  d.MinPage = 1;
  d.MaxPage = std::max(1, PageCount());
  d.FromPage = 1;
  d.ToPage = d.MaxPage;
  if (!d.Execute()) return false;
  TRichPrintJob job;
  // The page numbers count only if the user chose a range; otherwise the job keeps its own
  // defaults.
  if (d.PrintRange == prPageNums) {
    job.fromPage = d.FromPage;
    job.toPage = d.ToPage;
  }
  job.pages = d.PageSet;
  job.copies = d.Copies;
  job.collate = d.Collate;
  return Print(job);
}

bool TWPRichText::PrinterSetup() {
  TPrinterSetupDialog d(nullptr);
  return d.Execute();
}

bool TWPRichText::PageSetup() {
  TPageSetupDialog d(nullptr);
  TTextHeader& h = doc_.Header();
  d.PageWidthTw = h.pageWidth;
  d.PageHeightTw = h.pageHeight;
  d.MarginLeftTw = h.marginLeft;
  d.MarginTopTw = h.marginTop;
  d.MarginRightTw = h.marginRight;
  d.MarginBottomTw = h.marginBottom;
  d.Landscape = h.landscape;
  if (!d.Execute()) return false;
  // Comes after the dialog, so cancelling leaves no undo step. The header is written only after
  // the copy was taken.
  PushUndo(false);
  h.pageWidth = d.PageWidthTw;
  h.pageHeight = d.PageHeightTw;
  // Changing the orientation swaps the sides: 12240 by 15840 upright becomes 15840 by 12240. The
  // old h.landscape is needed for the comparison, so it is overwritten after it.
  if (d.Landscape != h.landscape) std::swap(h.pageWidth, h.pageHeight);
  h.landscape = d.Landscape;
  h.marginLeft = d.MarginLeftTw;
  h.marginTop = d.MarginTopTw;
  h.marginRight = d.MarginRightTw;
  h.marginBottom = d.MarginBottomTw;
  h.pageSize = wp_Custom;
  ReformatAll();
  AfterEdit(false);
  return true;
}

// ---- attachments -----------------------------------------------------------------------------

void TWPRichText::SetRuler(TWPRuler* r) {
  if (ruler_ == r) return;
  // The old ruler is released before the new one is attached, so no ruler is left pointing at an
  // editor that no longer updates it.
  if (ruler_) ruler_->SetEditor(nullptr);
  ruler_ = r;
  if (r) r->SetEditor(this, false);
  layoutDirty_ = true;  // a ruler shows the page's width: the text wraps there
}

void TWPRichText::SetVRuler(TWPRuler* r) {
  if (vruler_ == r) return;
  if (vruler_) vruler_->SetEditor(nullptr);
  vruler_ = r;
  if (r) r->SetEditor(this, true);
}

void TWPRichText::SetToolBar(TWPToolBar* t) {
  if (toolBar_ == t) return;
  if (toolBar_) toolBar_->SetEditor(nullptr);
  toolBar_ = t;
  if (t) t->SetEditor(this);
}

// ---- view geometry ----------------------------------------------------------------------------

double TWPRichText::Scale() const { return zoom_ / 100.0 * 96.0 / 1440.0; }

// Lists where each page appears: the source area in twips on the page, and its top left corner in
// unscrolled pixels. Painting, hit testing and caret placement all go through this list, so it has
// to be rebuilt after a change of layout, zoom or mode, which layoutDirty_ ensures.
void TWPRichText::BuildView() {
  view_.clear();
  const double s = Scale();
  double y = 6;
  const int n = layout_.PageCount();
  const bool pages = layoutMode_ == wplayLayout || layoutMode_ == wplayFullLayout;
  for (int i = 0; i < n; ++i) {
    TViewPage v;
    v.page = i;
    if (pages) {
      v.srcX = 0;
      v.srcY = 0;
      v.srcW = layout_.PageWidth();
      v.srcH = layout_.PageHeight();
      v.whole = true;
      v.viewX = 12;
      // Pages are centred in this mode, but a page wider than the window still starts at 12, so
      // its left edge can be reached.
      if (layoutMode_ == wplayFullLayout) v.viewX = std::max(12.0, (TextAreaWidth() - v.srcW * s) / 2);
      v.viewY = y;
      y += v.srcH * s + 12;
    } else {
      // The continuous modes show a strip of the page: the text body and 144 twips either side,
      // without page margins, headers or footers.
      v.srcX = layout_.BodyLeft() - 144;
      v.srcW = layout_.BodyWidth() + 288;
      v.srcY = layout_.Page(i).bodyTop;
      double used = layout_.Page(i).bodyHeight + 40;
      v.srcH = layoutMode_ == wplayPageGap ? layout_.Page(i).bodyLimit : used;
      // Leaves 400 twips of room below the last text.
      if (i + 1 == n) v.srcH = std::max(v.srcH, used + 400);
      v.viewX = 2;
      v.viewY = y;
      y += v.srcH * s + (layoutMode_ == wplayPageGap ? 10 : 0);
    }
    view_.push_back(v);
  }
}

int TWPRichText::ViewWidth() {
  EnsureLayout();
  return ViewWidthRaw();
}

// Reads view_ as it is and does not bring the layout up to date, as UpdateScrollBars calls it from
// within EnsureLayout.
int TWPRichText::ViewWidthRaw() const {
  double w = 0;
  for (const auto& v : view_) w = std::max(w, v.viewX + v.srcW * Scale() + 12);
  return static_cast<int>(std::ceil(w));
}

int TWPRichText::ViewHeight() {
  EnsureLayout();
  return ViewHeightRaw();
}

int TWPRichText::ViewHeightRaw() const {
  if (view_.empty()) return 0;
  const auto& v = view_.back();
  return static_cast<int>(std::ceil(v.viewY + v.srcH * Scale() + 12));
}

// Gives the caret's place in client pixels with scrolling taken into account. False when the
// layout has no caret rectangle or it lies outside the part of the page that the view shows.
bool TWPRichText::CaretClientRect(TRect& r) {
  EnsureLayout();
  int page = 0;
  double x, y, h;
  if (!layout_.CaretRect(caret_, page, x, y, h)) return false;
  const double s = Scale();
  for (const auto& v : view_) {
    if (v.page != page) continue;
    if (y + h < v.srcY || y > v.srcY + v.srcH) continue;
    int px = static_cast<int>(std::floor(v.viewX - xOffset_ + (x - v.srcX) * s));
    int py = static_cast<int>(std::floor(v.viewY - yOffset_ + (y - v.srcY) * s));
    int ph = std::max(1, static_cast<int>(std::ceil(h * s)));
    // The caret is 20 twips wide and so grows with the zoom: 1 pixel at 100 %, 3 at 200 %.
    r = TRect(px, py, px + std::max(1, static_cast<int>(std::round(s * 20))), py + ph);
    return true;
  }
  return false;
}

// Maps a point in page twips to client pixels. True means that the page is in the view's list; the
// point itself may be scrolled out of sight.
bool TWPRichText::PageToClient(int page, double x, double y, int& cx, int& cy) {
  EnsureLayout();
  const double s = Scale();
  for (const auto& v : view_) {
    if (v.page != page) continue;
    cx = static_cast<int>(std::lround(v.viewX - xOffset_ + (x - v.srcX) * s));
    cy = static_cast<int>(std::lround(v.viewY - yOffset_ + (y - v.srcY) * s));
    return true;
  }
  return false;
}

uint32_t TWPRichText::PosAtClient(int x, int y) {
  EnsureLayout();
  const double s = Scale();
  const TViewPage* best = nullptr;
  double bestD = 1e18;
  for (const auto& v : view_) {
    double top = v.viewY - yOffset_, bottom = top + v.srcH * s;
    // The distance is 0 inside a page and otherwise measured to its nearer edge, so a click in a
    // gap or below the last page still finds a position.
    double d = y < top ? top - y : y > bottom ? y - bottom : 0;
    if (d < bestD) {
      bestD = d;
      best = &v;
    }
  }
  if (!best) return 0;
  double px = best->srcX + (x + xOffset_ - best->viewX) / s;
  double py = best->srcY + (y + yOffset_ - best->viewY) / s;
  // Brings a point from a gap back to the page's edge before the layout is asked which character
  // is there.
  py = std::clamp(py, best->srcY, best->srcY + best->srcH);
  return layout_.HitTest(best->page, px, py);
}

void TWPRichText::ScrollToCaret() {
  if (!HandleAllocated() || Height() <= 0 || updateLock_) return;
  TRect r;
  if (!CaretClientRect(r)) return;
  int h = Height();
  int w = TextAreaWidth();
  // Scrolls just far enough, with 4 pixels to spare: in a height of 240 a caret ending at 250
  // moves the view by 14. Sideways the margin is 20.
  if (r.top < 0) SetYOffset(yOffset_ + r.top - 4);
  else if (r.bottom > h) SetYOffset(yOffset_ + (r.bottom - h) + 4);
  if (r.left < 0) SetXOffset(xOffset_ + r.left - 20);
  else if (r.right > w) SetXOffset(xOffset_ + (r.right - w) + 20);
}

void TWPRichText::SetScrollBars(TScrollStyle s) {
  scrollBars_ = s;
  UpdateScrollBars();
  Invalidate();
}

// Paints the view onto p. Without a device the control's own size sets the area and no caret is
// drawn.
void TWPRichText::PaintView(QPainter& p, const QWidget* device) {
  const bool pages = layoutMode_ == wplayLayout || layoutMode_ == wplayFullLayout;
  QRect area = device ? device->rect() : QRect(0, 0, Width(), Height());
  if (updateLock_ > 0) {
    p.fillRect(area, QColorFromTColor(Color()));
    return;
  }
  // Comes before EnsureLayout, because a new zoom makes the layout out of date.
  if (autoZoom_ != wpAutoZoomOff) ApplyAutoZoom();
  EnsureLayout();
  p.fillRect(area, pages ? QColor(128, 128, 128) : QColorFromTColor(Color()));
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const double s = Scale();
  TPaintOptions o;
  TSelection sel = Selection();
  o.selStart = sel.start;
  o.selEnd = sel.End();
  if (!misspelled_.empty()) o.misspelled = [this](const std::string& w) { return misspelled_.count(w) != 0; };
  for (const auto& v : view_) {
    QRectF dest(v.viewX - xOffset_, v.viewY - yOffset_, v.srcW * s, v.srcH * s);
    // Pages outside the visible area are skipped, which keeps long texts quick to scroll.
    if (!dest.intersects(QRectF(area))) continue;
    p.save();
    if (v.whole) {
      p.fillRect(dest.translated(3, 3), QColor(60, 60, 60));
      p.fillRect(dest, Qt::white);
    }
    // The clip is set while units are still pixels. The steps after it put the source corner of
    // the page on dest's corner, so PaintPage can draw in page twips; restore undoes them for the
    // lines drawn next.
    p.setClipRect(dest);
    p.translate(dest.topLeft());
    p.scale(s, s);
    p.translate(-v.srcX, -v.srcY);
    o.bodyOnly = !v.whole;
    o.headers = v.whole;
    layout_.PaintPage(p, v.page, o);
    p.restore();
    if (layoutMode_ == wplayPageGap && v.page + 1 < layout_.PageCount()) {
      p.fillRect(QRectF(0, dest.bottom(), area.width(), 10), QColor(200, 200, 200));
    }
    if (layoutMode_ == wplayShowManualPageBreaks && layout_.Page(v.page).manualBreak) {
      QPen pen(QColor(80, 80, 80), 1, Qt::DashLine);
      p.setPen(pen);
      p.drawLine(QPointF(dest.left(), dest.top()), QPointF(dest.right(), dest.top()));
    }
  }
  // The caret.
  bool focused = device && device->hasFocus() && static_cast<const TRichEditWidget*>(device)->CaretOn();
  // The caret shows only when the text can be edited and nothing is selected. Overwrite mode makes
  // it grey.
  if (focused && !readOnly_ && SelectionEmpty()) {
    TRect r;
    if (CaretClientRect(r))
      p.fillRect(QRect(r.left, r.top, std::max(2, r.Width()), r.Height()), inserting_ ? Qt::black : Qt::darkGray);
  }
}

void TWPRichText::Resize() {
  TCustomControl::Resize();
  layoutDirty_ = true;   // centred pages follow the width
  UpdateScrollBars();
  if (autoZoom_ != wpAutoZoomOff) ApplyAutoZoom();
}

// ---- input ----------------------------------------------------------------------------------

void TWPRichText::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // The inherited method runs first, and a handler can swallow the key by setting it to 0. Keys
  // dealt with here are set to 0 at the end; others return unchanged, so that they can still
  // arrive as characters.
  if (Key == 0) return;
  const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
  EnsureLayout();
  uint32_t n = doc_.CharCount(true);
  auto moveTo = [&](uint32_t pos, bool keepX = false) {
    double x = caretX_;
    SetCaret(pos, shift);
    if (keepX) caretX_ = x;
  };
  switch (Key) {
    case VK_LEFT:
      // With a selection and no Shift the arrow goes to its edge instead of moving on by one.
      if (!shift && !SelectionEmpty()) moveTo(SelStart());
      else if (caret_ > 0) moveTo(ctrl ? WordStart(caret_ - 1) : caret_ - 1);
      break;
    case VK_RIGHT:
      if (!shift && !SelectionEmpty()) moveTo(SelStart() + SelLength());
      else if (caret_ + 1 < n) {
        uint32_t p = caret_ + 1;
        if (ctrl) {
          // Goes to the word's end and then over what separates it from the next: in "ab, cd" from
          // 0 to 2 and on to 4.
          p = WordEnd(caret_);
          while (p + 1 < n && !IsWordChar(p)) ++p;
        }
        moveTo(p);
      }
      break;
    case VK_UP:
    case VK_DOWN: {
      int page;
      double x, y, h;
      // The column is measured only if none is remembered, so moving down through a short line
      // leads back to the starting column further on.
      if (caretX_ < 0 && layout_.CaretRect(caret_, page, x, y, h)) caretX_ = x;
      moveTo(layout_.LineStep(caret_, Key == VK_UP ? -1 : 1, caretX_), true);
      break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      int page;
      double x, y, h;
      if (caretX_ < 0 && layout_.CaretRect(caret_, page, x, y, h)) caretX_ = x;
      // A page step is a number of lines, counting 18 pixels for each: a height of 240 gives 13.
      int lines = std::max(1, Height() / 18);
      uint32_t p = caret_;
      for (int i = 0; i < lines; ++i) p = layout_.LineStep(p, Key == VK_PRIOR ? -1 : 1, caretX_);
      moveTo(p, true);
      break;
    }
    case VK_HOME: {
      uint32_t s, e;
      layout_.LineBounds(caret_, s, e);
      moveTo(ctrl ? 0 : s);
      break;
    }
    case VK_END: {
      uint32_t s, e;
      layout_.LineBounds(caret_, s, e);
      moveTo(ctrl ? n - 1 : e);
      break;
    }
    case VK_DELETE:
      if (shift) CutToClipboard();
      else if (ctrl && SelectionEmpty()) {
        uint32_t e = WordEnd(caret_);
        while (e + 1 < n && !IsWordChar(e) && doc_.GetText(e, e + 1) == " ") ++e;
        // Deletes the rest of the word and the spaces behind it through a selection, which brings
        // DeleteSelection's protection checks with it. When neither a word nor a space follows,
        // one character goes.
        if (e > caret_) {
          anchor_ = e;
          DeleteSelection();
        } else {
          DeleteForward();
        }
      } else DeleteForward();
      break;
    case VK_INSERT:
      if (shift) PasteFromClipboard();
      else if (ctrl) CopyToClipboard();
      else {
        inserting_ = !inserting_;
        Invalidate();
      }
      break;
    default:
      // AltGr is reported as Ctrl and Alt together and types characters on many keyboards, so it
      // must not set off commands.
      if (ctrl && !Shift.Contains(ssAlt)) {
        switch (Key) {
          case 'A': SelectAll(); break;
          case 'C': CopyToClipboard(); break;
          case 'X': CutToClipboard(); break;
          case 'V': PasteFromClipboard(); break;
          case 'Z': Undo(); break;
          case 'Y': Redo(); break;
          default: return;
        }
        break;
      }
      return;
  }
  Key = 0;
}

void TWPRichText::KeyPress(char& Key) {
  TCustomControl::KeyPress(Key);
  if (Key == 0) return;
  unsigned char c = static_cast<unsigned char>(Key);
  TShiftState sh = KeyboardStateToShiftState();
  if (c == '\b') {
    if (sh.Contains(ssCtrl) && SelectionEmpty() && caret_ > 0) {
      // Starts one before the caret, so spaces are handled along with the word: in "ab " from 3
      // the search begins at 2 and finds 0, and all three characters go.
      uint32_t s = WordStart(caret_ - 1);
      anchor_ = s;
      DeleteSelection();
    } else {
      DeleteBack();
    }
    Key = 0;
    return;
  }
  if (c == '\r' && sh.Contains(ssShift)) {
    // '\n' stays inside the paragraph as a line break, whereas '\r' would start a new one.
    InputChar('\n');
    Key = 0;
    return;
  }
  // Escape is left unhandled, so the window around the editor can use it.
  if (c == 0x1b) return;
  if (c == '\t' && WantTabs && InTable() && !sh.Contains(ssCtrl)) {
    // In a table Tab goes to the next cell (a new row after the last one),
    // Shift+Tab to the previous one.
    const TParagraph& cur = doc_.Par(static_cast<size_t>(GetCPPar()));
    const int32_t t = cur.cell.table;
    int target = -1;
    if (sh.Contains(ssShift)) {
      for (int i = GetCPPar() - 1; i >= 0; --i) {
        const TParagraph& p = doc_.Par(static_cast<size_t>(i));
        if (!p.InTable() || p.cell.table != t) break;
        if (p.cell.row != cur.cell.row || p.cell.col != cur.cell.col) {
          // Walking back meets the last paragraph of the previous cell first, so the cell's own
          // paragraph is looked up. Walking forward, the first one met is already the right one.
          target = doc_.FindCellPar(t, p.cell.row, p.cell.col);
          break;
        }
      }
    } else {
      for (size_t i = static_cast<size_t>(GetCPPar()) + 1; i < doc_.ParCount(); ++i) {
        const TParagraph& p = doc_.Par(i);
        if (!p.InTable() || p.cell.table != t) break;
        if (p.cell.row != cur.cell.row || p.cell.col != cur.cell.col) {
          target = static_cast<int>(i);
          break;
        }
      }
      if (target < 0 && !readOnly_) {
        // InsertRow leaves the caret in the first cell of the new row, which is therefore the
        // target.
        if (InsertRow(true)) target = GetCPPar();
      }
    }
    if (target >= 0) {
      uint32_t s0 = doc_.ParStart(static_cast<size_t>(target));
      uint32_t len = doc_.Par(static_cast<size_t>(target)).Length();
      // The next cell's text is selected, as in other editors.
      SetSelection(s0, len);
    }
    Key = 0;
    return;
  }
  if (c == '\t' && !WantTabs) {
    // With WantTabs off, Tab moves to the next control of the form and Shift+Tab to the previous
    // one.
    if (TCustomForm* f = GetParentForm(this)) f->SelectNext(this, !sh.Contains(ssShift), true);
    Key = 0;
    return;
  }
  // Other control characters, such as those that Ctrl with a letter produces, must not get into
  // the text.
  if (c < 32 && c != '\t' && c != '\r' && c != '\n') return;
  InputChar(static_cast<char>(c));
  Key = 0;
}

void TWPRichText::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft) {
    if (CanFocus() && !Focused()) SetFocus();
    uint32_t pos = PosAtClient(X, Y);
    caretX_ = -1;
    if (Shift.Contains(ssDouble)) {
      caret_ = pos;
      uint32_t s = WordStart(pos), e = WordEnd(pos);
      SetSelection(s, e - s);
      // Moving the mouse before the button is released must not change the word just selected.
      mouseSelecting_ = false;
      return;
    }
    SetCaret(pos, Shift.Contains(ssShift));
    mouseSelecting_ = true;
    // A click on a picture selects it.
    if (!Shift.Contains(ssShift)) {
      // A picture is one character, and a click on it may be placed before or behind it, so both
      // candidates are tried.
      for (uint32_t p : {pos, pos > 0 ? pos - 1 : pos}) {
        TAttr a = doc_.GetAttr(p);
        const TRichObject* o = a.object ? doc_.Object(a.object) : nullptr;
        if (!o || o->kind != TObjectKind::Picture) continue;
        TRect r0, r1;
        uint32_t keep = caret_;
        // CaretClientRect measures at caret_, so the caret is moved for a moment to get the
        // picture's left and right edge. It is put back before anything else can see it.
        caret_ = p;
        bool ok0 = CaretClientRect(r0);
        caret_ = p + 1;
        bool ok1 = CaretClientRect(r1);
        caret_ = keep;
        if (ok0 && ok1 && X >= r0.left && X < r1.left && Y <= r0.bottom) {
          SetSelection(p, 1);
          mouseSelecting_ = false;
          break;
        }
      }
    }
  } else if (Button == mbRight) {
    uint32_t pos = PosAtClient(X, Y);
    // As in any editor, the context menu acts where it was asked for: a
    // right click outside the selection moves the caret there (the word
    // the spelling suggestions are for), one inside keeps the selection.
    const bool inSelection = !SelectionEmpty() && pos >= SelStart() && pos <= SelStart() + SelLength();
    if (!inSelection) {
      caretX_ = -1;
      SetCaret(pos, false);
    }
    // Raised after the caret is in place, so a handler that opens a menu can ask for the word
    // there.
    if (OnMouseDownRight) OnMouseDownRight(this, Button, Shift, X, Y, pos);
  }
}

void TWPRichText::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (mouseSelecting_ && Shift.Contains(ssLeft)) {
    uint32_t pos = PosAtClient(X, Y);
    // The anchor stays where the button went down. Equal positions are skipped, as SetCaret would
    // repaint for nothing.
    if (pos != caret_) SetCaret(pos, true);
  }
}

void TWPRichText::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button == mbLeft) mouseSelecting_ = false;
}

void TWPRichText::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // Claims arrows, Tab and characters, so a dialog's keyboard navigation does not take them
      // first.
      Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS | DLGC_WANTALLKEYS;
      return;
    case WM_CUT:
      CutToClipboard();
      Message.Result = 0;
      return;
    case WM_COPY:
      CopyToClipboard();
      Message.Result = 0;
      return;
    case WM_PASTE:
      PasteFromClipboard();
      Message.Result = 0;
      return;
    case EM_UNDO:
      Message.Result = Undo() ? 1 : 0;
      return;
    case EM_CANUNDO:
      Message.Result = CanUndo() ? 1 : 0;
      return;
    case WM_MOUSEWHEEL: {
      // The wheel's movement is the signed upper half of WParam; the cast to short makes turning
      // towards the user negative.
      short delta = static_cast<short>((Message.WParam >> 16) & 0xFFFF);
      if (Message.WParam & MK_CONTROL) {
        // Ctrl+wheel zooms.
        autoZoom_ = wpAutoZoomOff;
        SetZooming(zoom_ + (delta > 0 ? 10 : -10));
        Message.Result = 0;
        return;
      }
      int maxY = std::max(0, ViewHeight() - Height());
      // One notch, 120, moves 48 pixels. The lower end is held by maxY here and the upper one by
      // SetYOffset, which does not go below 0.
      SetYOffset(std::min(maxY, yOffset_ - delta / 120 * 48));
      Message.Result = 0;
      return;
    }
    default:
      break;
  }
  TCustomControl::WndProc(Message);
  // After the inherited handling the focus has changed, and the caret has to appear or vanish with
  // it.
  if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
}

}  // namespace richedit
