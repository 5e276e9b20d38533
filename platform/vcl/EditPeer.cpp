/*
 * Implements the Win32 "EDIT" window class on Qt widgets. CreateEdit picks a QLineEdit-based
 * window for single-line edits and a self-drawn, word-wrapping TEditBox when ES_MULTILINE is set.
 * Messages for the window arrive through the registered peer class and go to LineProc or BoxProc,
 * which turn EM_ and WM_ codes into calls on the widget. In the other direction, clipboard keys
 * are sent to the control as messages, and text changes reach it as CN_COMMAND notifications.
 * TEditBox keeps text, selection and one undo state itself, and its line table is rebuilt lazily
 * by Layout before it is read.
 */
#include "platform/vcl/EditPeer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// Name of the dynamic property that carries the caret switch on the widget itself. A widget that
// never had it set reads as false, so the caret is shown by default.
const char* const kCaretHidden = "vclCaretHidden";

// Hides the caret of an edit whose caret the control switched off.
class TEditStyle : public QProxyStyle {
 public:
  // QLineEdit draws its own caret and asks the style for its width, so a width of 0 makes it
  // vanish without touching focus or selection. TEditBox draws its caret itself and reads the same
  // property in paintEvent.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_TextCursorWidth) {
      // Some style queries come without a widget; the option's styleObject then names the object
      // being drawn.
      const QObject* o = widget ? static_cast<const QObject*>(widget) : (option ? option->styleObject : nullptr);
      if (o && o->property(kCaretHidden).toBool()) return 0;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QStyle* EditStyle() {
  // Lives as long as the program (widgets keep a pointer to it).
  static TEditStyle* style = new TEditStyle;
  // QWidget::setStyle takes no ownership, so one shared instance serves the edits and must not be
  // deleted while one of them exists.
  return style;
}

// A message or notification to the window's control, under the exception
// barrier (it may come straight from a Qt event).
LRESULT SendToControl(QWidget* w, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  // A widget without a handle has no control to answer it, and the result is 0. The result is also
  // 0 when the handler throws, since r is assigned only after SendMessage returns.
  HWND h = HandleOfWidget(w);
  if (!h) return 0;
  LRESULT r = 0;
  RunGuarded([&] { r = SendMessage(h, msg, wParam, lParam); });
  return r;
}

void Notify(QWidget* w, Word code) {
  HWND h = HandleOfWidget(w);
  if (!h) return;
  // The code travels in the high word of wParam and the handle in lParam, the layout of
  // WM_COMMAND. It goes to the control itself as CN_COMMAND, the reflected form a VCL control
  // expects, not to the parent.
  SendToControl(w, CN_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(h));
}

// The clipboard keys of the Win32 edit.
UINT ClipboardMessageOf(const QKeyEvent* e) {
  // Only Shift, Ctrl and Alt count: the keypad flag is dropped, so Ctrl+Ins works from the keypad
  // too. The comparison is exact, so Ctrl+Shift+V or Ctrl+Alt+C gives 0, meaning "not a clipboard
  // key".
  Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  int key = e->key();
  if (mods == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_X: return WM_CUT;
      case Qt::Key_C:
      case Qt::Key_Insert: return WM_COPY;
      case Qt::Key_V: return WM_PASTE;
      case Qt::Key_Z: return WM_UNDO;
      default: return 0;
    }
  }
  if (mods == Qt::ShiftModifier) {
    if (key == Qt::Key_Delete) return WM_CUT;
    if (key == Qt::Key_Insert) return WM_PASTE;
  }
  return 0;
}

// The window's own context menu, with the items of the system edit.
void ShowEditMenu(QWidget* w, const QPoint& global) {
  HWND h = HandleOfWidget(w);
  if (!h) return;
  DWORD start = 0, end = 0;
  // The ends are fetched through the pointers because the packed result of EM_GETSEL is -1 once a
  // position passes 65535.
  SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  bool selection = start != end;
  // Both window kinds keep this property in step with their read-only state, so the menu need not
  // know which kind it serves.
  bool readOnly = w->property("vclReadOnly").toBool();
  TWinControl* c = ControlOfHandle(h);
  bool hasText = c && !c->Text().IsEmpty();
  bool canUndo = SendMessage(h, EM_CANUNDO, 0, 0) != 0;
  // Entries with msg 0 are separators and get no click handler. "Vybrat vše" sends EM_SETSEL with
  // 0 and -1, where a negative end means the end of the text.
  struct TEntry {
    const char* caption;
    bool enabled;
    UINT msg;
    WPARAM w;
    LPARAM l;
  } entries[] = {
      {"Zpět", canUndo && !readOnly, WM_UNDO, 0, 0},
      {"-", true, 0, 0, 0},
      {"Vyjmout", selection && !readOnly, WM_CUT, 0, 0},
      {"Kopírovat", selection, WM_COPY, 0, 0},
      {"Vložit", Clipboard()->HasFormat(CF_TEXT) && !readOnly, WM_PASTE, 0, 0},
      {"Odstranit", selection && !readOnly, WM_CLEAR, 0, 0},
      {"-", true, 0, 0, 0},
      {"Vybrat vše", hasText, EM_SETSEL, 0, static_cast<LPARAM>(-1)},
  };
  // The menu is local and owns its items, so a click has to be delivered while Popup is still
  // running.
  TPopupMenu menu(nullptr);
  for (const TEntry& e : entries) {
    auto* item = new TMenuItem(&menu);
    item->Caption = e.caption;
    item->Enabled = e.enabled;
    if (e.msg) {
      // The values are copied because the handler must not hold a reference into the local entries
      // array.
      UINT msg = e.msg;
      WPARAM wp = e.w;
      LPARAM lp = e.l;
      item->OnClick = [h, msg, wp, lp](TObject*) { SendMessage(h, msg, wp, lp); };
    }
    menu.Items()->Add(item);
  }
  menu.Popup(global.x(), global.y());
}

int SignedParam(std::uintptr_t v) { return static_cast<int>(static_cast<std::intptr_t>(v)); }

// ---------------------------------------------------------------------------
// The single-line window

class TEditLine : public QLineEdit {
 public:
  explicit TEditLine(QWidget* parent) : QLineEdit(parent) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // The key is turned into a message instead of calling cut() or paste() here, so the control
    // can handle WM_PASTE and its kin before LineProc carries them out.
    if (UINT msg = ClipboardMessageOf(e)) {
      e->accept();
      SendToControl(this, msg);
      return;
    }
    QLineEdit::keyPressEvent(e);
  }
  // As the system's edit window, a press takes the focus first (the window
  // system's input has it given before it arrives; input sent straight to
  // the window, as the tests send it, has not).
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && !hasFocus() && isEnabled() && (focusPolicy() & Qt::ClickFocus)) {
      // Taking the focus runs focus handlers of the program, and one of them may destroy this
      // edit. The guarded pointer then reads null and the press ends without touching the dead
      // widget.
      QPointer<TEditLine> self(this);
      setFocus(Qt::MouseFocusReason);
      if (!self) return;
    }
    QLineEdit::mousePressEvent(e);
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    e->accept();
    ShowEditMenu(this, e->globalPos());
  }
};

// ---------------------------------------------------------------------------
// The multi-line window

class TEditBox : public QFrame {
 public:
  // The background is not filled by Qt because paintEvent fills the contents rectangle with the
  // Base colour itself. StrongFocus takes the focus by Tab as well as by click.
  TEditBox(QWidget* parent, bool frame) : QFrame(parent) {
    setFrameStyle(frame ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAutoFillBackground(false);
    setCursor(Qt::IBeamCursor);
  }

  const std::string& Text() const { return FText; }
  int Length() const { return static_cast<int>(FText.size()); }

  // The text set from outside: no notification, selection at the start.
  void SetText(const std::string& text) {
    // The undo state is dropped with the old text, since its positions and contents belong to what
    // was there before. FDirty makes the next Layout rebuild the line table.
    FText = text;
    FAnchor = FCaret = 0;
    FTopLine = 0;
    FCanUndo = false;
    FDirty = true;
    update();
  }

  // The anchor stays where a selection began and the caret is the moving end, so either may be the
  // smaller. Callers that cut or replace need them in order; equal values mean no selection.
  void GetSel(int& start, int& end) const {
    start = std::min(FAnchor, FCaret);
    end = std::max(FAnchor, FCaret);
  }

  // The caret may come before the anchor: SetSel(5, 2) selects 2 to 5 with the caret at 2.
  // SetSel(0, -1) selects everything. The view does not scroll here; that takes a separate
  // ScrollCaret.
  void SetSel(int anchor, int caret) {
    int n = Length();
    if (anchor < 0) {
      // -1 only drops the selection.
      FAnchor = FCaret;
      update();
      return;
    }
    if (caret < 0 || caret > n) caret = n;
    if (anchor > n) anchor = n;
    // Both ends are moved off the middle of a line break: in "ab\r\ncd" position 3 becomes 2.
    // Otherwise a later replacement could leave half a break in the text.
    FAnchor = Snap(anchor);
    FCaret = Snap(caret);
    update();
  }

  // Does not look at FReadOnly. The paths a user can reach test it first, while EM_REPLACESEL from
  // the program changes a read-only edit as well.
  void ReplaceSel(const std::string& with, bool notify = true) {
    int s, e;
    GetSel(s, e);
    Replace(s, e, with, notify);
  }

  bool CanUndo() const { return FCanUndo; }
  // One level only, and the states are swapped rather than restored, so a second Undo redoes. With
  // "c" typed after "ab", Undo gives "ab" and the next Undo gives "abc" again. FCanUndo therefore
  // stays set.
  void Undo() {
    if (!FCanUndo) return;
    std::swap(FText, FUndoText);
    std::swap(FAnchor, FUndoAnchor);
    std::swap(FCaret, FUndoCaret);
    FAnchor = std::min(FAnchor, Length());
    FCaret = std::min(FCaret, Length());
    FDirty = true;
    ScrollCaret();
    update();
    Notify(this, EN_UPDATE);
    Notify(this, EN_CHANGE);
  }

  void Copy() {
    int s, e;
    GetSel(s, e);
    if (s != e) Clipboard()->SetAsText(AnsiString(FText.substr(static_cast<size_t>(s), static_cast<size_t>(e - s))));
  }
  void Cut() {
    int s, e;
    GetSel(s, e);
    // Tested before the copy, so Cut on a read-only edit leaves the clipboard as it was.
    if (s == e || FReadOnly) return;
    Copy();
    ReplaceSel(std::string());
  }
  void Paste() {
    if (FReadOnly) return;
    std::string in = Clipboard()->AsText().str();
    // Line breaks as the window keeps them.
    std::string out;
    // A "\r\n" pair, a lone "\r" and a lone "\n" each become one "\r\n", since Layout breaks lines
    // only at the pair. "a\nb\rc" becomes "a\r\nb\r\nc". NUL characters are dropped.
    for (size_t i = 0; i < in.size(); ++i) {
      if (in[i] == '\r') {
        out += "\r\n";
        if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
      } else if (in[i] == '\n') {
        out += "\r\n";
      } else if (in[i] != '\0') {
        out += in[i];
      }
    }
    // With nothing to insert the selection is kept; replacing it with an empty string would delete
    // it.
    if (!out.empty()) ReplaceSel(out);
  }
  void Clear() {
    int s, e;
    GetSel(s, e);
    if (s != e && !FReadOnly) ReplaceSel(std::string());
  }

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool v) {
    FReadOnly = v;
    // The property mirrors the field for ShowEditMenu, which sees only a QWidget. Change the state
    // through this method so that the two agree.
    setProperty("vclReadOnly", v);
  }
  void SetMargins(int left, int right) {
    FLeftMargin = std::max(0, left);
    FRightMargin = std::max(0, right);
    // The margins narrow the wrap width, so the line breaks have to be computed again.
    FDirty = true;
    update();
  }
  int LeftMargin() const { return FLeftMargin; }
  int RightMargin() const { return FRightMargin; }
  EDITWORDBREAKPROC WordBreak() const { return FWordBreak; }
  void SetWordBreak(EDITWORDBREAKPROC proc) {
    FWordBreak = proc;
    // The callback decides where lines break, so a table built with the former one no longer
    // holds.
    FDirty = true;
    update();
  }

  // Lines
  int LineCount() const {
    // The count is never below 1, because Layout gives even an empty text one empty line. Other
    // methods index FLines without a test on that ground.
    Layout();
    return static_cast<int>(FLines.size());
  }
  int LineIndex(int line) const {
    Layout();
    if (line < 0) line = LineFromChar(FCaret);
    if (line >= static_cast<int>(FLines.size())) return -1;
    return FLines[static_cast<size_t>(line)].start;
  }
  // Takes a character position, not a line number, as EM_LINELENGTH does; a negative one means the
  // caret. The line break is not counted.
  int LineLength(int pos) const {
    Layout();
    return FLines[static_cast<size_t>(LineFromChar(pos < 0 ? FCaret : pos))].length;
  }
  std::string Line(int line) const {
    Layout();
    if (line < 0 || line >= static_cast<int>(FLines.size())) return std::string();
    const TLine& l = FLines[static_cast<size_t>(line)];
    return FText.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
  }
  // Finds the last line that starts at or before pos. A position where a line wraps therefore
  // belongs to the following line, the "\r" belongs to the line it ends, and a position past the
  // text gives the last line.
  int LineFromChar(int pos) const {
    Layout();
    if (pos < 0) pos = FCaret;
    int found = 0;
    for (size_t i = 0; i < FLines.size(); ++i)
      if (FLines[i].start <= pos) found = static_cast<int>(i);
    return found;
  }
  QPoint PosFromChar(int pos) const {
    Layout();
    int line = LineFromChar(pos);
    const TLine& l = FLines[static_cast<size_t>(line)];
    // The position is limited to the line's end, so one inside the line break is placed right
    // after the last character.
    int x = TextLeft() + TextWidth(l.start, std::min(pos, l.start + l.length));
    // Relative to the first visible line, so a line scrolled out above gets a y above the contents
    // rectangle.
    int y = contentsRect().top() + (line - FTopLine) * LineHeight();
    return QPoint(x, y);
  }
  int CharFromPos(const QPoint& p, int& lineOut) const {
    Layout();
    int lh = std::max(1, LineHeight());
    int line = FTopLine + (p.y() - contentsRect().top()) / lh;
    // Integer division rounds toward zero, so a point 3 pixels above the area would count as the
    // first visible line. Naming the line above it instead lets a drag past the top edge scroll
    // up, through ScrollCaret.
    if (p.y() < contentsRect().top()) line = FTopLine - 1;
    line = std::clamp(line, 0, static_cast<int>(FLines.size()) - 1);
    lineOut = line;
    const TLine& l = FLines[static_cast<size_t>(line)];
    int x = p.x() - TextLeft();
    // Picks the gap between characters nearest to x, starting with the left edge. With characters
    // 10 pixels wide and x = 14 the distances are 14, 4 and 6, so the gap after the first
    // character wins. On a tie the earlier gap stays.
    int best = l.start, bestDist = std::abs(x);
    for (int k = l.start + 1; k <= l.start + l.length; ++k) {
      int d = std::abs(TextWidth(l.start, k) - x);
      if (d < bestDist) {
        best = k;
        bestDist = d;
      }
    }
    return best;
  }
  int FirstVisibleLine() const { return FTopLine; }
  void LineScroll(int lines) {
    Layout();
    // The last line may be scrolled up to the top of the window, but not beyond it.
    FTopLine = std::clamp(FTopLine + lines, 0, std::max(0, static_cast<int>(FLines.size()) - 1));
    update();
  }
  void ScrollCaret() {
    Layout();
    int line = LineFromChar(FCaret);
    int visible = std::max(1, contentsRect().height() / std::max(1, LineHeight()));
    if (line < FTopLine) FTopLine = line;
    if (line >= FTopLine + visible) FTopLine = line - visible + 1;
    update();
  }

  // The caret keys, Backspace and Delete of WM_KEYDOWN.
  bool KeyDown(Word vk, bool shift, bool ctrl) {
    // Serves both Qt key events and WM_KEYDOWN. True means the key was used, and BoxProc passes
    // that on as "message handled"; a key not listed gives false and changes nothing.
    switch (vk) {
      case VK_LEFT: Move(ctrl ? WordLeft(FCaret) : Prev(FCaret), shift); return true;
      case VK_RIGHT: Move(ctrl ? WordRight(FCaret) : Next(FCaret), shift); return true;
      case VK_UP: Move(Vertical(-1), shift); return true;
      case VK_DOWN: Move(Vertical(1), shift); return true;
      case VK_PRIOR: Move(Vertical(-VisibleLines()), shift); return true;
      case VK_NEXT: Move(Vertical(VisibleLines()), shift); return true;
      case VK_HOME: {
        Layout();
        Move(ctrl ? 0 : FLines[static_cast<size_t>(LineFromChar(FCaret))].start, shift);
        return true;
      }
      case VK_END: {
        Layout();
        const TLine& l = FLines[static_cast<size_t>(LineFromChar(FCaret))];
        Move(ctrl ? Length() : l.start + l.length, shift);
        return true;
      }
      case VK_DELETE:
        if (shift)
          Cut();
        else
          DeleteForward();
        return true;
      default: return false;
    }
  }

  // A typed character (WM_CHAR).
  void Char(char ch) {
    // The control characters 3, 22, 24 and 26 are what Ctrl+C, V, X and Z produce as WM_CHAR. They
    // go out as messages again, so the control sees the same WM_COPY or WM_PASTE as from the
    // keyboard path.
    switch (ch) {
      case '\x03': SendToControl(this, WM_COPY); return;
      case '\x16': SendToControl(this, WM_PASTE); return;
      case '\x18': SendToControl(this, WM_CUT); return;
      case '\x1a': SendToControl(this, WM_UNDO); return;
      case '\b': Backspace(); return;
      case '\r':
        if (!FReadOnly) ReplaceSel("\r\n");
        return;
      default:
        // The cast matters where char is signed: letters above 0x7F, such as accented Czech ones,
        // would be negative and fail the test against 0x20.
        if (static_cast<unsigned char>(ch) >= 0x20 && ch != '\x7f' && !FReadOnly) ReplaceSel(std::string(1, ch));
        return;
    }
  }

 protected:
  // Draws from the line table, starting at the first visible line. Selected parts are painted over
  // the normal text in a second pass.
  void paintEvent(QPaintEvent*) override {
    Layout();
    QPainter p(this);
    QRect area = contentsRect();
    p.fillRect(area, palette().brush(QPalette::Base));
    p.setClipRect(area);
    p.setFont(font());
    QFontMetrics fm(font());
    int lh = LineHeight();
    int selStart, selEnd;
    GetSel(selStart, selEnd);
    for (int i = FTopLine; i < static_cast<int>(FLines.size()); ++i) {
      int top = area.top() + (i - FTopLine) * lh;
      if (top > area.bottom()) break;
      const TLine& l = FLines[static_cast<size_t>(i)];
      int x0 = TextLeft();
      QString text = QStringFromAnsi(AnsiString(FText.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length))));
      p.setPen(palette().color(QPalette::Text));
      p.drawText(x0, top + fm.ascent(), text);
      // The part of the selection that lies on this line; s < e fails for lines outside it. Line
      // breaks lie beyond the line's length and so show no highlight.
      int s = std::max(selStart, l.start), e = std::min(selEnd, l.start + l.length);
      if (s < e) {
        int xs = x0 + TextWidth(l.start, s), xe = x0 + TextWidth(l.start, e);
        QRect r(xs, top, xe - xs, lh);
        p.fillRect(r, palette().brush(QPalette::Highlight));
        p.save();
        // The whole line is drawn again from the same origin and clipped to the highlight. Drawing
        // just the selected substring could shift its glyphs against the text around it.
        p.setClipRect(r.intersected(area));
        p.setPen(palette().color(QPalette::HighlightedText));
        p.drawText(x0, top + fm.ascent(), text);
        p.restore();
      }
    }
    if (hasFocus() && !property(kCaretHidden).toBool()) {
      QPoint c = PosFromChar(FCaret);
      p.fillRect(QRect(c.x(), c.y(), 1, lh), palette().color(QPalette::Text));
    }
    // The clip covers only the contents rectangle, and the frame lies outside it.
    p.setClipping(false);
    drawFrame(&p);
  }

  void keyPressEvent(QKeyEvent* e) override {
    // Accepted whatever the key, so keys the box does not use are not passed on to the parent
    // widget by Qt.
    e->accept();
    if (UINT msg = ClipboardMessageOf(e)) {
      SendToControl(this, msg);
      return;
    }
    bool shift = e->modifiers() & Qt::ShiftModifier;
    bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
      case Qt::Key_Left: KeyDown(VK_LEFT, shift, ctrl); return;
      case Qt::Key_Right: KeyDown(VK_RIGHT, shift, ctrl); return;
      case Qt::Key_Up: KeyDown(VK_UP, shift, ctrl); return;
      case Qt::Key_Down: KeyDown(VK_DOWN, shift, ctrl); return;
      case Qt::Key_PageUp: KeyDown(VK_PRIOR, shift, ctrl); return;
      case Qt::Key_PageDown: KeyDown(VK_NEXT, shift, ctrl); return;
      case Qt::Key_Home: KeyDown(VK_HOME, shift, ctrl); return;
      case Qt::Key_End: KeyDown(VK_END, shift, ctrl); return;
      case Qt::Key_Delete: KeyDown(VK_DELETE, shift, ctrl); return;
      case Qt::Key_Backspace: Backspace(); return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (!ctrl && !FReadOnly) ReplaceSel("\r\n");
        return;
      case Qt::Key_A:
        if (ctrl && !shift) {
          FAnchor = 0;
          FCaret = Length();
          update();
          return;
        }
        break;
      default: break;
    }
    // Combinations with Ctrl or Alt that were not handled above must not insert the text Qt may
    // attach to them.
    if (ctrl || (e->modifiers() & Qt::AltModifier)) return;
    QString text = e->text();
    std::string typed;
    // Control characters and DEL are filtered out, and the rest is converted to the ANSI bytes
    // FText holds. The typed text goes in with one ReplaceSel, so it makes one undo step and one
    // pair of notifications.
    for (QChar ch : text)
      if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F) typed += AnsiFromQString(QString(ch)).str();
    if (!typed.empty() && !FReadOnly) ReplaceSel(typed);
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    int line;
    int pos = CharFromPos(e->position().toPoint(), line);
    FCaret = pos;
    // With Shift held the old anchor stays, which extends the selection to the clicked place.
    if (!(e->modifiers() & Qt::ShiftModifier)) FAnchor = pos;
    FSelecting = true;
    update();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!FSelecting || !(e->buttons() & Qt::LeftButton)) return;
    int line;
    FCaret = CharFromPos(e->position().toPoint(), line);
    // Scrolling to the caret is what makes a drag beyond the upper or lower edge move the text.
    ScrollCaret();
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override { FSelecting = false; }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    int line;
    int pos = CharFromPos(e->position().toPoint(), line);
    int s = pos, t = pos;
    // A word ends at a blank, "\r" or "\n", or at either end of the text; punctuation belongs to
    // it. In "ab cd" a double click at position 2 selects "ab", since only the left side touches a
    // word character.
    auto word = [&](int i) { return i >= 0 && i < Length() && FText[static_cast<size_t>(i)] != ' ' && FText[static_cast<size_t>(i)] != '\r' && FText[static_cast<size_t>(i)] != '\n'; };
    while (word(s - 1)) --s;
    while (word(t)) ++t;
    FAnchor = s;
    FCaret = t;
    update();
  }
  void contextMenuEvent(QContextMenuEvent* e) override {
    e->accept();
    ShowEditMenu(this, e->globalPos());
  }
  void focusInEvent(QFocusEvent* e) override {
    QFrame::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QFrame::focusOutEvent(e);
    update();
  }
  void resizeEvent(QResizeEvent* e) override {
    QFrame::resizeEvent(e);
    FDirty = true;
  }
  void changeEvent(QEvent* e) override {
    QFrame::changeEvent(e);
    if (e->type() == QEvent::FontChange) FDirty = true;
  }

 private:
  // One displayed line: start is an offset into FText, and length leaves out the "\r\n" but
  // includes blanks kept at a wrap.
  struct TLine {
    int start;
    int length;
  };

  int LineHeight() const { return QFontMetrics(font()).height(); }
  int TextLeft() const { return contentsRect().left() + FLeftMargin; }
  // At least 1, so margins wider than the window still give a usable width.
  int WrapWidth() const { return std::max(1, contentsRect().width() - FLeftMargin - FRightMargin); }
  int VisibleLines() const { return std::max(1, contentsRect().height() / std::max(1, LineHeight())); }
  int TextWidth(int from, int to) const {
    if (to <= from) return 0;
    QFontMetrics fm(font());
    // Measures the run as a whole, not as a sum of single characters, so the result matches what
    // drawText shows for the same run.
    return fm.horizontalAdvance(
        QStringFromAnsi(AnsiString(FText.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)))));
  }

  bool IsBreak(int i) const {
    // Accepts an index outside the text and answers false, so callers can pass pos - 1 or pos - 2
    // unchecked.
    return i >= 0 && i + 1 < Length() && FText[static_cast<size_t>(i)] == '\r' && FText[static_cast<size_t>(i) + 1] == '\n';
  }
  // A position never falls between the two characters of a line break.
  int Snap(int pos) const { return (pos > 0 && IsBreak(pos - 1)) ? pos - 1 : pos; }
  // Steps over a line break as one unit: in "ab\r\ncd" Prev(4) is 2, and Next(2) is 4.
  int Prev(int pos) const {
    if (pos <= 0) return 0;
    return IsBreak(pos - 2) ? pos - 2 : pos - 1;
  }
  int Next(int pos) const {
    if (pos >= Length()) return Length();
    return IsBreak(pos) ? pos + 2 : pos + 1;
  }
  // Steps back at least once, then to the start of the word: in "ab cd" position 5 gives 3, and 3
  // gives 0. It also stops right after a line break.
  int WordLeft(int pos) const {
    pos = Prev(pos);
    while (pos > 0 && FText[static_cast<size_t>(pos) - 1] != ' ' && !IsBreak(pos - 2)) --pos;
    return pos;
  }
  // Stops at the blank or line break after the word, not at the start of the following one: in "ab
  // cd" position 0 gives 2, and 2 gives 5.
  int WordRight(int pos) const {
    pos = Next(pos);
    while (pos < Length() && FText[static_cast<size_t>(pos)] != ' ' && !IsBreak(pos)) ++pos;
    return pos;
  }
  // Finds the position on the target line whose x is nearest to the caret's. The start of that
  // line lies at x 0, so its distance is x itself. On the first or last line, where the clamp
  // leaves no other target, the caret stays.
  int Vertical(int delta) const {
    Layout();
    int line = LineFromChar(FCaret);
    const TLine& l = FLines[static_cast<size_t>(line)];
    int x = TextWidth(l.start, FCaret);
    int target = std::clamp(line + delta, 0, static_cast<int>(FLines.size()) - 1);
    if (target == line) return FCaret;
    const TLine& t = FLines[static_cast<size_t>(target)];
    int best = t.start, bestDist = x;
    for (int k = t.start + 1; k <= t.start + t.length; ++k) {
      int d = std::abs(TextWidth(t.start, k) - x);
      if (d < bestDist) {
        best = k;
        bestDist = d;
      }
    }
    return best;
  }
  void Move(int pos, bool extend) {
    FCaret = pos;
    if (!extend) FAnchor = pos;
    ScrollCaret();
    update();
  }
  void Backspace() {
    if (FReadOnly) return;
    int s, e;
    GetSel(s, e);
    if (s != e) {
      Replace(s, e, std::string(), true);
      return;
    }
    // At the start of a line this removes both characters of the break before it, joining the
    // lines.
    if (FCaret > 0) Replace(Prev(FCaret), FCaret, std::string(), true);
  }
  void DeleteForward() {
    if (FReadOnly) return;
    int s, e;
    GetSel(s, e);
    if (s != e) {
      Replace(s, e, std::string(), true);
      return;
    }
    if (FCaret < Length()) Replace(FCaret, Next(FCaret), std::string(), true);
  }
  // Edits of the text by key, paste or message end here; SetText and Undo change it on their own.
  // Afterwards the selection is empty and the caret stands behind the inserted text.
  void Replace(int from, int to, const std::string& with, bool notify) {
    from = std::clamp(from, 0, Length());
    to = std::clamp(to, from, Length());
    // Saved before the change, and replaced by each edit: of "abc" typed key by key, Undo takes
    // back just the "c".
    FUndoText = FText;
    FUndoAnchor = FAnchor;
    FUndoCaret = FCaret;
    FCanUndo = true;
    FText.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), with);
    FCaret = FAnchor = from + static_cast<int>(with.size());
    // Must precede ScrollCaret, which calls Layout and would otherwise work with line offsets of
    // the old text.
    FDirty = true;
    ScrollCaret();
    update();
    // Sent last, when text, caret and line table agree, because a handler may read or change the
    // edit at once.
    if (notify) {
      Notify(this, EN_UPDATE);
      Notify(this, EN_CHANGE);
    }
  }

  // The last character that fits on a line starting at start.
  int Fit(int start, int segEnd, int width) const {
    // Returns the end of the fitting part as an exclusive position. Expects start < segEnd.
    if (TextWidth(start, segEnd) <= width) return segEnd;
    // Binary search: hi does not fit, and lo fits or is the first character. With 10-pixel
    // characters, width 35 and 8 characters, mid runs 4, 2, 3 and the result is 3. Starting at
    // start + 1 gives a line at least one character however narrow the window is, so Layout moves
    // forward.
    int lo = start + 1, hi = segEnd;
    while (hi - lo > 1) {
      int mid = lo + (hi - lo) / 2;
      if (TextWidth(start, mid) <= width)
        lo = mid;
      else
        hi = mid;
    }
    return lo;
  }
  int BreakAt(int start, int e, int segEnd) const {
    if (FWordBreak) {
      // The callback takes a plain char pointer, so it gets a terminated copy and cannot alter
      // FText.
      std::vector<char> buf(FText.begin(), FText.end());
      buf.push_back('\0');
      int b = FWordBreak(buf.data(), e, Length(), WB_LEFT);
      // An answer at or before start would stop Layout from advancing, and one beyond e would
      // overflow the line; both fall back to a break at e.
      return (b > start && b <= e) ? b : e;
    }
    // Blanks after the last word stay on its line.
    if (FText[static_cast<size_t>(e)] == ' ') {
      int b = e;
      while (b < segEnd && FText[static_cast<size_t>(b)] == ' ') ++b;
      return b;
    }
    // Looks back for the last blank and breaks after it: for "ab cd" with e = 4 the result is 3,
    // giving "ab " and "cd". A word longer than the line has no blank to find and is cut at e.
    for (int j = e; j > start; --j)
      if (FText[static_cast<size_t>(j) - 1] == ' ') return j;
    return e;
  }
  // Rebuilds FLines unless text, wrap width and font are unchanged, which makes repeated calls
  // cheap. It is const because reading methods need it; the table and FTopLine are mutable for
  // that reason. References into FLines do not outlive a rebuild.
  void Layout() const {
    int width = WrapWidth();
    QString key = font().key();
    if (!FDirty && width == FLayoutWidth && key == FLayoutFont) return;
    FDirty = false;
    FLayoutWidth = width;
    FLayoutFont = key;
    FLines.clear();
    int n = Length();
    int pos = 0;
    for (;;) {
      // The outer loop takes one stretch up to a "\r\n" at a time, and the inner one wraps it to
      // the width. "ab\r\n" gives the lines {0, 2} and {4, 0}: a break at the end of the text
      // opens an empty last line.
      size_t found = FText.find("\r\n", static_cast<size_t>(pos));
      int hard = found == std::string::npos ? -1 : static_cast<int>(found);
      int segEnd = hard >= 0 ? hard : n;
      int start = pos;
      for (;;) {
        // Reached only for an empty stretch, since a wrap that gets to segEnd leaves the loop
        // below.
        if (start >= segEnd) {
          FLines.push_back(TLine{start, 0});
          break;
        }
        int e = Fit(start, segEnd, width);
        if (e >= segEnd) {
          FLines.push_back(TLine{start, segEnd - start});
          break;
        }
        int b = BreakAt(start, e, segEnd);
        if (b >= segEnd) {
          FLines.push_back(TLine{start, segEnd - start});
          break;
        }
        FLines.push_back(TLine{start, b - start});
        start = b;
      }
      if (hard < 0) break;
      pos = hard + 2;
    }
    // The text may have shrunk below the scroll position, and paintEvent would then find no line
    // to draw.
    if (FTopLine >= static_cast<int>(FLines.size())) FTopLine = std::max(0, static_cast<int>(FLines.size()) - 1);
  }

  // Bytes in the ANSI code page, and positions in this class are offsets into it. Only the pair
  // "\r\n" ends a line; a lone "\r" or "\n" counts as an ordinary character.
  std::string FText;
  // The ends of the selection, equal when there is none. Code that changes them keeps both within
  // 0 and Length(), because TextWidth and the word searches index FText with them.
  int FAnchor = 0, FCaret = 0;
  bool FReadOnly = false;
  int FLeftMargin = 1, FRightMargin = 1;
  EDITWORDBREAKPROC FWordBreak = nullptr;
  mutable int FTopLine = 0;
  std::string FUndoText;
  int FUndoAnchor = 0, FUndoCaret = 0;
  bool FCanUndo = false;
  bool FSelecting = false;
  mutable std::vector<TLine> FLines;
  // Set by whatever changes the text or its wrapping, and cleared only by Layout. A new method
  // that alters FText must set it before it asks for lines.
  mutable bool FDirty = true;
  mutable int FLayoutWidth = -1;
  mutable QString FLayoutFont;
};

// ---------------------------------------------------------------------------
// The window procedure

void GetLineSel(QLineEdit* e, int& start, int& end) {
  // QLineEdit reports selectionStart as -1 without a selection, so the cursor stands in for both
  // ends then.
  if (e->hasSelectedText()) {
    start = e->selectionStart();
    end = start + static_cast<int>(e->selectedText().size());
  } else {
    start = end = e->cursorPosition();
  }
}

// True means the message is dealt with and m.Result holds its answer; false leaves it to the
// caller.
bool LineProc(TWinControl*, TEditLine* e, TMessage& m) {
  switch (m.Msg) {
    case EM_GETSEL: {
      int s, t;
      GetLineSel(e, s, t);
      if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(s);
      if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(t);
      // The packed answer has 16 bits for each end, so larger positions give -1 and must be read
      // through the pointers.
      m.Result = (s > 0xFFFF || t > 0xFFFF) ? -1 : static_cast<LRESULT>(MAKELONG(s, t));
      return true;
    }
    case EM_SETSEL: {
      int n = static_cast<int>(e->text().size());
      int a = SignedParam(m.WParam), c = SignedParam(static_cast<std::uintptr_t>(m.LParam));
      if (a < 0) {
        e->deselect();
        return true;
      }
      if (c < 0 || c > n) c = n;
      if (a > n) a = n;
      if (a == c)
        e->setCursorPosition(c);
      else
        e->setSelection(a, c - a);
      return true;
    }
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(m.LParam);
      // insert() first removes the selected text, which gives the replacing. A null pointer counts
      // as an empty string and so just deletes the selection.
      e->insert(QStringFromAnsi(AnsiString(text ? text : "")));
      return true;
    }
    case EM_CANUNDO: m.Result = e->isUndoAvailable() ? 1 : 0; return true;
    case EM_UNDO:
    case WM_UNDO:
      // Read before undo(), which may use up the last step and change the answer.
      m.Result = e->isUndoAvailable() ? 1 : 0;
      e->undo();
      return true;
    case WM_CUT: e->cut(); return true;
    case WM_COPY: e->copy(); return true;
    case WM_PASTE: e->paste(); return true;
    case WM_CLEAR:
      if (e->hasSelectedText()) e->del();
      return true;
    case EM_SETREADONLY:
      e->setReadOnly(m.WParam != 0);
      e->setProperty("vclReadOnly", m.WParam != 0);
      m.Result = TRUE;
      return true;
    case EM_SETMARGINS: {
      QMargins mg = e->textMargins();
      // Only the sides flagged in wParam change. With both flags an lParam of 0x00030005 sets left
      // 5 and right 3.
      if (m.WParam & EC_LEFTMARGIN) mg.setLeft(LOWORD(static_cast<std::uintptr_t>(m.LParam)));
      if (m.WParam & EC_RIGHTMARGIN) mg.setRight(HIWORD(static_cast<std::uintptr_t>(m.LParam)));
      e->setTextMargins(mg);
      return true;
    }
    case EM_GETMARGINS: m.Result = MAKELONG(e->textMargins().left(), e->textMargins().right()); return true;
    case EM_GETLINECOUNT: m.Result = 1; return true;
    // The window has one line: 0 and the negative "current line" start at 0, and any higher number
    // gives -1.
    case EM_LINEINDEX: m.Result = SignedParam(m.WParam) > 0 ? -1 : 0; return true;
    case EM_LINEFROMCHAR:
    case EM_GETFIRSTVISIBLELINE: m.Result = 0; return true;
    case EM_LINELENGTH: m.Result = static_cast<LRESULT>(e->text().size()); return true;
    case EM_GETLINE: {
      char* buf = reinterpret_cast<char*>(m.LParam);
      if (!buf || m.WParam != 0) {
        m.Result = 0;
        return true;
      }
      // The caller puts the buffer's capacity in its first two bytes, so it is read before the
      // text overwrites it. The copied text gets no terminating NUL; the result tells its length.
      Word size = 0;
      std::memcpy(&size, buf, sizeof(size));
      std::string text = AnsiFromQString(e->text()).str();
      size_t count = std::min<size_t>(size, text.size());
      std::memcpy(buf, text.data(), count);
      m.Result = static_cast<LRESULT>(count);
      return true;
    }
    case EM_CHARFROMPOS: {
      QPoint p(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam));
      m.Result = MAKELONG(e->cursorPositionAt(p), 0);
      return true;
    }
    case EM_POSFROMCHAR: {
      QFontMetrics fm(e->font());
      int pos = std::clamp(SignedParam(m.WParam), 0, static_cast<int>(e->text().size()));
      int x = e->contentsRect().left() + e->textMargins().left() + fm.horizontalAdvance(e->text().left(pos));
      m.Result = MAKELONG(x, e->contentsRect().top());
      return true;
    }
    case EM_LINESCROLL:
    case EM_SCROLLCARET:
    case EM_SETWORDBREAKPROC: m.Result = TRUE; return true;
    case WM_KEYDOWN: {
      // GetKeyState reports a held key in the sign bit, hence the test for a negative value.
      bool shift = GetKeyState(VK_SHIFT) < 0;
      switch (m.WParam) {
        case VK_LEFT: e->cursorBackward(shift, 1); return true;
        case VK_RIGHT: e->cursorForward(shift, 1); return true;
        case VK_HOME: e->home(shift); return true;
        case VK_END: e->end(shift); return true;
        case VK_DELETE:
          if (shift)
            SendToControl(e, WM_CUT);
          else if (!e->isReadOnly())
            e->del();
          return true;
        default: return false;
      }
    }
    case WM_CHAR: {
      char ch = static_cast<char>(m.WParam);
      switch (ch) {
        case '\x03': SendToControl(e, WM_COPY); return true;
        case '\x16': SendToControl(e, WM_PASTE); return true;
        case '\x18': SendToControl(e, WM_CUT); return true;
        case '\x1a': SendToControl(e, WM_UNDO); return true;
        case '\b':
          if (!e->isReadOnly()) e->backspace();
          return true;
        default:
          // Enter, Tab and other control characters end here and insert nothing, but still count
          // as handled.
          if (static_cast<unsigned char>(ch) >= 0x20 && ch != '\x7f' && !e->isReadOnly())
            e->insert(QStringFromAnsi(AnsiString(std::string(1, ch))));
          return true;
      }
    }
    default: return false;
  }
}

// The counterpart of LineProc for the multi-line window, with the same meaning of the returned
// value. Line numbers and positions follow the wrapped lines, so they change with the width of the
// window.
bool BoxProc(TWinControl*, TEditBox* b, TMessage& m) {
  switch (m.Msg) {
    case EM_GETSEL: {
      int s, t;
      b->GetSel(s, t);
      if (m.WParam) *reinterpret_cast<DWORD*>(m.WParam) = static_cast<DWORD>(s);
      if (m.LParam) *reinterpret_cast<DWORD*>(m.LParam) = static_cast<DWORD>(t);
      m.Result = (s > 0xFFFF || t > 0xFFFF) ? -1 : static_cast<LRESULT>(MAKELONG(s, t));
      return true;
    }
    case EM_SETSEL: b->SetSel(SignedParam(m.WParam), SignedParam(static_cast<std::uintptr_t>(m.LParam))); return true;
    case EM_REPLACESEL: {
      const char* text = reinterpret_cast<const char*>(m.LParam);
      b->ReplaceSel(text ? std::string(text) : std::string());
      return true;
    }
    case EM_CANUNDO: m.Result = b->CanUndo() ? 1 : 0; return true;
    case EM_UNDO:
    case WM_UNDO:
      // Taken before the call, so it tells whether there was anything to undo.
      m.Result = b->CanUndo() ? 1 : 0;
      b->Undo();
      return true;
    case WM_CUT: b->Cut(); return true;
    case WM_COPY: b->Copy(); return true;
    case WM_PASTE: b->Paste(); return true;
    case WM_CLEAR: b->Clear(); return true;
    case EM_SETREADONLY:
      b->SetReadOnly(m.WParam != 0);
      m.Result = TRUE;
      return true;
    case EM_SETMARGINS: {
      // Starting from the present margins keeps the side whose flag is missing.
      int left = b->LeftMargin(), right = b->RightMargin();
      if (m.WParam & EC_LEFTMARGIN) left = LOWORD(static_cast<std::uintptr_t>(m.LParam));
      if (m.WParam & EC_RIGHTMARGIN) right = HIWORD(static_cast<std::uintptr_t>(m.LParam));
      b->SetMargins(left, right);
      return true;
    }
    case EM_GETMARGINS: m.Result = MAKELONG(b->LeftMargin(), b->RightMargin()); return true;
    case EM_GETLINECOUNT: m.Result = b->LineCount(); return true;
    case EM_LINEINDEX: m.Result = b->LineIndex(SignedParam(m.WParam)); return true;
    case EM_LINELENGTH: m.Result = b->LineLength(SignedParam(m.WParam)); return true;
    case EM_LINEFROMCHAR: m.Result = b->LineFromChar(SignedParam(m.WParam)); return true;
    case EM_GETFIRSTVISIBLELINE: m.Result = b->FirstVisibleLine(); return true;
    case EM_GETLINE: {
      char* buf = reinterpret_cast<char*>(m.LParam);
      if (!buf) {
        m.Result = 0;
        return true;
      }
      Word size = 0;
      // As in LineProc, the capacity comes from the buffer's first two bytes and no NUL is added.
      // A line number out of range gives an empty line and the result 0.
      std::memcpy(&size, buf, sizeof(size));
      std::string text = b->Line(SignedParam(m.WParam));
      size_t count = std::min<size_t>(size, text.size());
      std::memcpy(buf, text.data(), count);
      m.Result = static_cast<LRESULT>(count);
      return true;
    }
    case EM_CHARFROMPOS: {
      int line = 0;
      int pos = b->CharFromPos(QPoint(GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)), line);
      m.Result = MAKELONG(pos, line);
      return true;
    }
    case EM_POSFROMCHAR: {
      QPoint p = b->PosFromChar(std::clamp(SignedParam(m.WParam), 0, b->Length()));
      m.Result = MAKELONG(p.x(), p.y());
      return true;
    }
    case EM_LINESCROLL:
      // Only the vertical amount in lParam is used; lines wrap to the window, so there is no
      // sideways scrolling.
      b->LineScroll(static_cast<int>(m.LParam));
      m.Result = TRUE;
      return true;
    case EM_SCROLLCARET:
      b->ScrollCaret();
      m.Result = TRUE;
      return true;
    case EM_SETWORDBREAKPROC:
      b->SetWordBreak(reinterpret_cast<EDITWORDBREAKPROC>(m.LParam));
      return true;
    case WM_KEYDOWN:
      return b->KeyDown(static_cast<Word>(m.WParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
    case WM_CHAR: b->Char(static_cast<char>(m.WParam)); return true;
    default: return false;
  }
}

// Turns the style bits into one of the two widgets, which Qt's parent then owns. The multi-line
// one draws its own text and takes no alignment from the style.
QWidget* CreateEdit(TWinControl*, const TCreateParams& p, QWidget* parent) {
  bool frame = (p.ExStyle & WS_EX_CLIENTEDGE) || (p.Style & WS_BORDER);
  if (p.Style & ES_MULTILINE) {
    auto* b = new TEditBox(parent, frame);
    b->setStyle(EditStyle());
    b->SetReadOnly((p.Style & ES_READONLY) != 0);
    b->SetText(p.Caption.str());
    return b;
  }
  auto* e = new TEditLine(parent);
  e->setStyle(EditStyle());
  e->setFrame(frame);
  Qt::Alignment a = Qt::AlignVCenter;
  // ES_LEFT is 0 and cannot be tested, so left is what remains when neither other bit is set.
  if (p.Style & ES_RIGHT)
    a |= Qt::AlignRight;
  else if (p.Style & ES_CENTER)
    a |= Qt::AlignHCenter;
  else
    a |= Qt::AlignLeft;
  e->setAlignment(a);
  e->setReadOnly((p.Style & ES_READONLY) != 0);
  // A password edit shows bullets and gives its text to no clipboard.
  if (p.Style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
  e->setProperty("vclReadOnly", (p.Style & ES_READONLY) != 0);
  e->setText(QStringFromAnsi(p.Caption));
  // setText leaves the cursor at the end, while a system edit starts with it at 0.
  e->setCursorPosition(0);
  e->setFocusPolicy(Qt::StrongFocus);
  // Connected after the first setText, so creating the window notifies nobody. Later changes do,
  // including a text set by the program, unlike in TEditBox, whose SetText stays silent.
  QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString&) {
    Notify(e, EN_UPDATE);
    Notify(e, EN_CHANGE);
  });
  return e;
}

}  // namespace

void RegisterEditPeerClass() {
  static bool done = false;
  if (done) return;
  // Set before the registration below, so a nested call returns at once instead of registering
  // twice.
  done = true;
  // The layer's own classes first, so that they never replace this one.
  RegisterStandardPeerClasses();
  TPeerClass cls;
  cls.Native = true;
  cls.Create = CreateEdit;
  // One class covers both widgets, so each callback finds out by dynamic_cast which it got. A
  // widget of another type is reported as not handled.
  cls.DefaultProc = [](TWinControl* c, QWidget* w, TMessage& m) -> bool {
    if (auto* e = dynamic_cast<TEditLine*>(w)) return LineProc(c, e, m);
    if (auto* b = dynamic_cast<TEditBox*>(w)) return BoxProc(c, b, m);
    return false;
  };
  cls.GetText = [](QWidget* w, AnsiString& text) -> bool {
    if (auto* e = dynamic_cast<TEditLine*>(w)) {
      text = AnsiFromQString(e->text());
      return true;
    }
    if (auto* b = dynamic_cast<TEditBox*>(w)) {
      text = AnsiString(b->Text());
      return true;
    }
    return false;
  };
  cls.SetText = [](QWidget* w, const AnsiString& text) {
    if (auto* e = dynamic_cast<TEditLine*>(w)) {
      QString q = QStringFromAnsi(text);
      // setText clears the undo history even for an equal text, so an unchanged text is not set
      // again. The cursor goes back to 0 either way.
      if (e->text() != q) e->setText(q);
      e->setCursorPosition(0);
    } else if (auto* b = dynamic_cast<TEditBox*>(w)) {
      b->SetText(text.str());
    }
  };
  RegisterPeerClass("EDIT", cls);
}

void SetEditCaretShown(HWND wnd, bool shown) {
  TWinControl* c = ControlOfHandle(wnd);
  QWidget* w = c ? c->Peer() : nullptr;
  if (!w) return;
  // Nothing to do when the state already matches, which saves a repaint. Otherwise the property is
  // stored and update() brings the caret in or out through the style or paintEvent.
  if (w->property(kCaretHidden).toBool() == !shown) return;
  w->setProperty(kCaretHidden, !shown);
  w->update();
}

bool IsEditCaretShown(HWND wnd) {
  TWinControl* c = ControlOfHandle(wnd);
  QWidget* w = c ? c->Peer() : nullptr;
  // False also for a handle without a control or a control without its widget.
  return w && !w->property(kCaretHidden).toBool();
}

EDITWORDBREAKPROC GetEditWordBreakProc(HWND wnd) {
  TWinControl* c = ControlOfHandle(wnd);
  // A single-line edit keeps no callback, so the answer for it is null.
  auto* b = c ? dynamic_cast<TEditBox*>(c->Peer()) : nullptr;
  return b ? b->WordBreak() : nullptr;
}

// Brings the enabled state and the colours of a control to its widget. A control without a widget
// is skipped, so call it again once the widget exists.
void UpdateEditPeer(TWinControl* control) {
  QWidget* w = control ? control->Peer() : nullptr;
  if (!w) return;
  if (w->isEnabled() != control->Enabled()) w->setEnabled(control->Enabled());
  QPalette pal = w->palette();
  QColor bg = QColorFromTColor(control->Color());
  QColor fg = QColorFromTColor(control->Font()->Color());
  // setColor without a group sets the active, inactive and disabled colours alike, so a disabled
  // edit keeps the control's colours instead of turning grey. TEditBox paints with Base and Text
  // from this palette.
  pal.setColor(QPalette::Window, bg);
  pal.setColor(QPalette::Base, bg);
  pal.setColor(QPalette::Button, bg);
  pal.setColor(QPalette::WindowText, fg);
  pal.setColor(QPalette::Text, fg);
  pal.setColor(QPalette::ButtonText, fg);
  w->setPalette(pal);
  w->update();
}
