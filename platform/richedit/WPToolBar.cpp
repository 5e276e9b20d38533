/*
 * Fills the bar's peer window with Qt combo boxes and buttons and keeps them in step with one
 * attached editor. A user's choice runs from a widget signal through a guard to a method of the
 * editor; the editor's state comes back through EditorChanged, which rewrites the boxes and
 * buttons. The updating_ flag separates the two directions: guarded actions do nothing while a
 * refresh is running. The widgets are made once the window exists, and later code finds them by
 * object name, so a refresh before that has no effect.
 */
#include "platform/richedit/WPToolBar.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <cmath>

#include "platform/richedit/WPDialogs.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/QtBridge.h"

namespace richedit {

namespace {
const char* kFonts[] = {"Arial", "Times New Roman", "Courier New", "Wingdings", "Symbol"};
const int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};
}  // namespace

TWPToolBar::TWPToolBar(TComponent* AOwner) : TCustomControl(AOwner) {
  FWidth = 640;
  FHeight = 30;
  SetColor(clBtnFace);
}

// The editor is told only if it still holds this bar. editor_ is cleared first, so a call back
// into the bar during SetToolBar finds no editor to read.
TWPToolBar::~TWPToolBar() {
  if (editor_ && editor_->WPToolBar() == this) {
    TWPRichText* e = editor_;
    editor_ = nullptr;
    e->SetToolBar(nullptr);
  }
}

// Null detaches the bar; the refresh then returns at once and the boxes keep what they last
// showed.
void TWPToolBar::SetEditor(TWPRichText* e) {
  editor_ = e;
  EditorChanged();
}

void TWPToolBar::Paint() {
  Canvas()->Brush()->SetColor(clBtnFace);
  Canvas()->FillRect(ClientRect());
}

// The inherited call comes first because Build places its widgets in the peer.
void TWPToolBar::CreateWnd() {
  TCustomControl::CreateWnd();
  Build();
}

// Asks for the window first, since the items exist only after CreateWnd has run Build. Null
// without a peer or for an unknown name.
QWidget* TWPToolBar::Item(const std::string& name) {
  HandleNeeded();
  if (!Peer()) return nullptr;
  return Peer()->findChild<QWidget*>(QString::fromLatin1(name.c_str()));
}

// The object names set here are keys: Item, EditorChanged and the connections below look widgets
// up by them, so a name must change in all those places together.
void TWPToolBar::Build() {
  if (built_ || !Peer()) return;
  built_ = true;
  QWidget* w = Peer();
  auto* lay = new QHBoxLayout(w);
  lay->setContentsMargins(2, 2, 2, 2);
  lay->setSpacing(2);
  auto* font = new QComboBox(w);
  font->setObjectName(QStringLiteral("font"));
  font->setEditable(true);
  for (const char* f : kFonts) font->addItem(QString::fromLatin1(f));
  font->setMinimumWidth(140);
  lay->addWidget(font);
  auto* size = new QComboBox(w);
  size->setObjectName(QStringLiteral("size"));
  size->setEditable(true);
  for (int s : kSizes) size->addItem(QString::number(s));
  size->setMinimumWidth(50);
  lay->addWidget(size);
  auto* style = new QComboBox(w);
  style->setObjectName(QStringLiteral("style"));
  style->setMinimumWidth(120);
  lay->addWidget(style);
  // Checkable buttons show a state that EditorChanged sets; the others are plain commands.
  auto button = [&](const char* name, const QString& text, bool checkable) {
    auto* b = new QToolButton(w);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    lay->addWidget(b);
    return b;
  };
  QToolButton* bb = button("B", QStringLiteral("B"), true);
  QFont bf = bb->font();
  bf.setBold(true);
  bb->setFont(bf);
  QToolButton* ib = button("I", QStringLiteral("I"), true);
  QFont itf = ib->font();
  itf.setItalic(true);
  ib->setFont(itf);
  QToolButton* ub = button("U", QStringLiteral("U"), true);
  QFont uf = ub->font();
  uf.setUnderline(true);
  ub->setFont(uf);
  button("L", QString(QChar(0x2261)) + QStringLiteral("L"), true);
  button("C", QString(QChar(0x2261)) + QStringLiteral("C"), true);
  button("R", QString(QChar(0x2261)) + QStringLiteral("R"), true);
  button("J", QString(QChar(0x2261)) + QStringLiteral("J"), true);
  button("BUL", QString(QChar(0x2022)) + QStringLiteral(" ") + QChar(0x2261), false);
  button("NUM", QStringLiteral("1. ") + QChar(0x2261), false);
  button("SYM", QString(QChar(0x03A9)), false);
  lay->addStretch(1);

  // Wraps an action on the editor as a slot. The closure holds copies because it outlives Build,
  // and it reads editor_ when the signal arrives, so a bar moved to another editor needs no
  // reconnecting.
  auto guarded = [this](const std::function<void(TWPRichText*)>& f) {
    return [this, f] {
      if (updating_ || !editor_) return;
      TWPRichText* e = editor_;
      RunGuarded([&] { f(e); });
    };
  };
  QObject::connect(font, &QComboBox::textActivated, w, [this, guarded](const QString& t) {
    std::string name = AnsiFromQString(t).str();
    guarded([name](TWPRichText* e) { e->SetFontName(name); })();
  });
  QObject::connect(size, &QComboBox::textActivated, w, [guarded](const QString& t) {
    bool ok = false;
    double pt = t.toDouble(&ok);
    // The box is editable, so any text can arrive: "10.5" sets 10.5 points, while "abc" and "2000"
    // are ignored.
    if (ok && pt >= 1 && pt <= 1638) guarded([pt](TWPRichText* e) { e->SetFontSize(pt); })();
  });
  QObject::connect(style, &QComboBox::textActivated, w, [this, guarded](const QString& t) {
    std::string name = AnsiFromQString(t).str();
    // An assigned handler replaces the built-in style change entirely, yet it still goes through
    // the guard and so needs an attached editor.
    if (OnApplyStyle) {
      TWPToolBar* self = this;
      guarded([self, name](TWPRichText*) { self->OnApplyStyle(self, name); })();
      return;
    }
    guarded([name](TWPRichText* e) {
      int nr = e->DocumentMutable().GetStyleNrForName(name, false);
      const TStyleDef* def = nr >= 0 ? e->Document().Style(nr) : nullptr;
      if (!def) return;
      // Copied by value, so the formatting below does not lean on a pointer into the document it
      // is changing.
      TStyleDef d = *def;
      e->ApplyParFormat([&](TParagraph& p) {
        TParFormat f = d.par;
        // The table bit belongs to the paragraph and the remaining bits to the style: a paragraph
        // in a table stays there, and a style that carries the bit cannot turn plain text into a
        // table.
        f.props = (p.fmt.props & paprIsTable) | (d.par.props & ~paprIsTable);
        f.style = static_cast<uint16_t>(nr);
        p.fmt = f;
      });
    })();
  });
  QObject::connect(bb, &QToolButton::clicked, w, guarded([](TWPRichText* e) { e->ToggleStyle(afsBold); }));
  QObject::connect(ib, &QToolButton::clicked, w, guarded([](TWPRichText* e) { e->ToggleStyle(afsItalic); }));
  QObject::connect(ub, &QToolButton::clicked, w, guarded([](TWPRichText* e) { e->ToggleStyle(afsUnderline); }));
  const char* al[] = {"L", "C", "R", "J"};
  // The order of the names must match the chain of conditions: index 2 is "R" and gives paRight.
  // The slot captures the value, not the loop variable.
  for (int i = 0; i < 4; ++i) {
    auto* b = w->findChild<QToolButton*>(QString::fromLatin1(al[i]));
    uint8_t a = static_cast<uint8_t>(i == 0 ? paLeft : i == 1 ? paCenter : i == 2 ? paRight : paJustify);
    QObject::connect(b, &QToolButton::clicked, w, guarded([a](TWPRichText* e) { e->SetParAlign(a); }));
  }
  QObject::connect(w->findChild<QToolButton*>(QStringLiteral("BUL")), &QToolButton::clicked, w,
                   guarded([](TWPRichText* e) { e->SetBullets(1); }));
  QObject::connect(w->findChild<QToolButton*>(QStringLiteral("NUM")), &QToolButton::clicked, w,
                   guarded([](TWPRichText* e) { e->SetBullets(2); }));
  QObject::connect(w->findChild<QToolButton*>(QStringLiteral("SYM")), &QToolButton::clicked, w,
                   guarded([](TWPRichText* e) { WPSymbolDialog(e); }));
  // An editor attached before the window existed could not be shown then, so the first refresh
  // happens here.
  EditorChanged();
}

void TWPToolBar::SetStyleNames(const std::vector<std::string>& names) {
  styleNames_ = names;
  EditorChanged();
}

// Copies the editor's state into the widgets. Nothing here goes back to the editor.
void TWPToolBar::EditorChanged() {
  if (!built_ || !Peer() || !editor_) return;
  updating_ = true;
  QWidget* w = Peer();
  TAttr a = editor_->CurrAttr();
  // With a selection the bar shows the attributes at its start, not those at the caret.
  if (!editor_->SelectionEmpty()) a = editor_->Document().GetAttr(editor_->SelStart());
  const TRichDocument& doc = editor_->Document();
  if (auto* f = w->findChild<QComboBox*>(QStringLiteral("font"))) {
    QString name = QStringFromAnsi(AnsiString(doc.FontName(a.font)));
    // A document font missing from the list is added, and it stays on offer afterwards.
    if (f->findText(name) < 0 && !name.isEmpty()) f->addItem(name);
    f->setCurrentText(name);
  }
  if (auto* s = w->findChild<QComboBox*>(QStringLiteral("size"))) {
    double pt = a.SizePt();
    // Sizes within 0.01 of a whole number lose their decimals: 12.004 shows as "12", 10.5 as
    // "10.5".
    s->setCurrentText(std::fabs(pt - std::round(pt)) < 0.01 ? QString::number(static_cast<int>(std::round(pt)))
                                                            : QString::number(pt, 'f', 1));
  }
  if (auto* st = w->findChild<QComboBox*>(QStringLiteral("style"))) {
    // The list is rebuilt on each refresh, because the document's styles may have changed since
    // the last one.
    st->clear();
    if (!styleNames_.empty())
      for (const std::string& n : styleNames_) st->addItem(QStringFromAnsi(AnsiString(n)));
    else
      for (const auto& [nr, def] : doc.Styles()) st->addItem(QStringFromAnsi(AnsiString(def.name)));
    const TParFormat& pf = editor_->CurrParFormat();
    const TStyleDef* cur = doc.Style(pf.style);
    if (cur) st->setCurrentText(QStringFromAnsi(AnsiString(cur->name)));
  }
  // setChecked does not emit clicked, the signal the actions hang on, so showing a state does not
  // apply it.
  auto check = [&](const char* n, bool on) {
    if (auto* b = w->findChild<QToolButton*>(QString::fromLatin1(n))) b->setChecked(on);
  };
  check("B", a.Has(afsBold));
  check("I", a.Has(afsItalic));
  check("U", a.Has(afsUnderline));
  // The alignment buttons form no Qt group; testing them all against one value leaves at most one
  // checked.
  uint8_t al = editor_->CurrParFormat().align;
  check("L", al == paLeft);
  check("C", al == paCenter);
  check("R", al == paRight);
  check("J", al == paJustify);
  updating_ = false;
}

}  // namespace richedit
