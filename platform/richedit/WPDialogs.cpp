/*
 * Builds the editor's Czech dialogs for find and replace, symbols, font and bullets.
 * CreateWPDialog makes the window and lets one builder fill it and connect its buttons; the
 * functions at the end run it modally. Find and replace act on the editor while the window is
 * open, whereas the others apply their choice on OK. Handlers reach the editor through a plain
 * pointer, so it must outlive the dialog, and their calls into it go through RunGuarded. Widgets
 * carry object names, by which some handlers look them up.
 */
#include "platform/richedit/WPDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "platform/richedit/WPRichText.h"
#include "platform/vcl/QtBridge.h"

namespace richedit {

namespace {

// Without an allocated handle the editor is not asked for its widget, and the dialog then has no
// parent.
QWidget* PeerOf(TWPRichText* e) { return e && e->HandleAllocated() ? e->Peer() : nullptr; }

// The editor works with byte strings in the ANSI code page, so text typed into Qt fields is
// converted before each call.
std::string Ansi(const QString& s) { return AnsiFromQString(s).str(); }

// One layout serves both dialogs. Handlers capture the widget pointers by value, since the local
// variables are gone by the time a button is clicked; the widgets themselves belong to the dialog.
void BuildFind(QDialog* d, TWPRichText* e, bool replace) {
  d->setWindowTitle(replace ? QStringLiteral("Nahradit") : QStringLiteral("Najít"));
  auto* grid = new QGridLayout(d);
  auto* find = new QLineEdit(d);
  find->setObjectName(QStringLiteral("find"));
  grid->addWidget(new QLabel(QStringLiteral("Najít:"), d), 0, 0);
  grid->addWidget(find, 0, 1);
  // Stays null in the find dialog, as do the two replace buttons; they are used only under the
  // same replace condition.
  QLineEdit* with = nullptr;
  if (replace) {
    with = new QLineEdit(d);
    with->setObjectName(QStringLiteral("replace"));
    grid->addWidget(new QLabel(QStringLiteral("Nahradit čím:"), d), 1, 0);
    grid->addWidget(with, 1, 1);
  }
  auto* cs = new QCheckBox(QStringLiteral("Rozlišovat velká a malá písmena"), d);
  cs->setObjectName(QStringLiteral("case"));
  auto* whole = new QCheckBox(QStringLiteral("Jen celá slova"), d);
  whole->setObjectName(QStringLiteral("whole"));
  grid->addWidget(cs, 2, 0, 1, 2);
  grid->addWidget(whole, 3, 0, 1, 2);
  auto* status = new QLabel(d);
  status->setObjectName(QStringLiteral("status"));
  grid->addWidget(status, 4, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  auto* next = new QPushButton(QStringLiteral("Najít další"), d);
  next->setObjectName(QStringLiteral("next"));
  next->setDefault(true);
  buttons->addWidget(next);
  QPushButton* one = nullptr;
  QPushButton* all = nullptr;
  if (replace) {
    one = new QPushButton(QStringLiteral("Nahradit"), d);
    one->setObjectName(QStringLiteral("replaceOne"));
    all = new QPushButton(QStringLiteral("Nahradit vše"), d);
    all->setObjectName(QStringLiteral("replaceAll"));
    buttons->addWidget(one);
    buttons->addWidget(all);
  }
  auto* close = new QPushButton(QStringLiteral("Zavřít"), d);
  close->setObjectName(QStringLiteral("close"));
  buttons->addWidget(close);
  buttons->addStretch(1);
  grid->addLayout(buttons, 0, 2, 5, 1);
  // Closing with this button counts as accepted, so WPFindDialog returns true for it even if
  // nothing was found.
  QObject::connect(close, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(next, &QPushButton::clicked, d, [=] {
    RunGuarded([&] {
      // Clears an earlier message on success, so the label reflects the latest search.
      bool ok = e->FindNext(Ansi(find->text()), cs->isChecked(), whole->isChecked());
      status->setText(ok ? QString() : QStringLiteral("Text nebyl nalezen."));
    });
  });
  if (replace) {
    QObject::connect(one, &QPushButton::clicked, d, [=] {
      RunGuarded([&] {
        std::string f = Ansi(find->text());
        std::string sel = e->GetSelAsStr();
        // With nothing selected no text is replaced, and the first click merely moves to a match.
        // Case-sensitive matching compares the selected bytes; otherwise the editor's own search
        // must report a hit exactly at the start of the selection.
        bool match = !e->SelectionEmpty() && (cs->isChecked() ? sel == f : e->FindText(f, e->SelStart(), false,
                                                                                         whole->isChecked()) ==
                                                                             static_cast<int64_t>(e->SelStart()));
        if (match) e->InsertTextAtCP(Ansi(with->text()));
        // The search goes on whether or not something was replaced, so repeated clicks walk
        // through the text.
        bool ok = e->FindNext(f, cs->isChecked(), whole->isChecked());
        status->setText(ok ? QString() : QStringLiteral("Text nebyl nalezen."));
      });
    });
    QObject::connect(all, &QPushButton::clicked, d, [=] {
      RunGuarded([&] {
        int n = e->ReplaceAll(Ansi(find->text()), Ansi(with->text()), cs->isChecked(), whole->isChecked());
        status->setText(QStringLiteral("Nahrazeno: %1").arg(n));
      });
    });
  }
}

// Shows codes 0x20 to 0xFF of the chosen font as a grid of buttons. What gets inserted is the
// single byte together with the font; the Unicode character is needed only for display.
void BuildSymbol(QDialog* d, TWPRichText* e) {
  d->setWindowTitle(QStringLiteral("Symbol"));
  auto* v = new QVBoxLayout(d);
  auto* fontBox = new QComboBox(d);
  fontBox->setObjectName(QStringLiteral("symfont"));
  std::string cur = e->Document().FontName(e->CurrAttr().font);
  fontBox->addItem(QStringFromAnsi(AnsiString(cur.empty() ? std::string("Arial") : cur)));
  // The current font is already the first entry, so these checks avoid listing it twice.
  if (cur != "Wingdings") fontBox->addItem(QStringLiteral("Wingdings"));
  if (cur != "Symbol") fontBox->addItem(QStringLiteral("Symbol"));
  v->addWidget(fontBox);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  v->addLayout(grid);
  auto* chosen = new QLabel(d);
  chosen->setObjectName(QStringLiteral("chosen"));
  v->addWidget(chosen);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  v->addWidget(box);
  // Shared by the grid buttons and the OK handler, whose lambdas hold separate copies of the
  // pointer. It outlives this function, and -1 means that nothing has been picked.
  auto code = std::make_shared<int>(-1);
  // The first run creates the buttons; later runs find them by name and change only their font,
  // text and enabled state, so no click handler is connected twice.
  auto fill = [=](const QString& font) {
    std::string fn = Ansi(font);
    QFont qf(QtFontFamily(fn));
    qf.setPixelSize(16);
    for (int c = 0x20; c < 0x100; ++c) {
      // Sixteen codes to a row: 0x41 gives index 33, which is row 2, column 1, and its button is
      // named "sym_41".
      int idx = c - 0x20;
      QToolButton* b = d->findChild<QToolButton*>(QStringLiteral("sym_") + QString::number(c, 16).toUpper().rightJustified(2, QChar('0')));
      if (!b) {
        b = new QToolButton(d);
        b->setObjectName(QStringLiteral("sym_") + QString::number(c, 16).toUpper().rightJustified(2, QChar('0')));
        b->setFixedSize(26, 26);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        grid->addWidget(b, idx / 16, idx % 16);
        QObject::connect(b, &QToolButton::clicked, d, [=] {
          *code = c;
          chosen->setText(QStringLiteral("Znak %1").arg(c));
        });
      }
      b->setFont(qf);
      char16_t u = DisplayChar(static_cast<unsigned char>(c), fn);
      QString t(QChar(static_cast<char16_t>(u)));
      // Qt takes a single "&" in button text as a shortcut marker, so it is doubled to be shown.
      b->setText(t == QStringLiteral("&") ? QStringLiteral("&&") : t);
      // U+FFFD is the replacement character; such a code has nothing to show and cannot be picked.
      b->setEnabled(u != 0xFFFD);
    }
  };
  fill(fontBox->currentText());
  QObject::connect(fontBox, &QComboBox::currentTextChanged, d, fill);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  QObject::connect(box, &QDialogButtonBox::accepted, d, [=] {
    // OK without a chosen character leaves the dialog open.
    if (*code < 0) return;
    RunGuarded([&] {
      TAttr a = e->CurrAttr();
      a.font = static_cast<uint16_t>(e->DocumentMutable().GetFontNr(Ansi(fontBox->currentText()),
                                                                     fontBox->currentText() == QStringLiteral("Arial") ? 238 : 2));
      char ch = static_cast<char>(*code);
      // The length is given explicitly because ch is one byte with no terminator. Passing the
      // attribute puts this character in the symbol font.
      e->InsertTextAtCP(std::string_view(&ch, 1), a);
    });
    d->accept();
  });
}

void BuildFont(QDialog* d, TWPRichText* e) {
  d->setWindowTitle(QStringLiteral("Písmo"));
  // A selection is represented by its first character; when formats are mixed, the fields show
  // that character's values.
  TAttr a = e->SelectionEmpty() ? e->CurrAttr() : e->Document().GetAttr(e->SelStart());
  const TRichDocument& doc = e->Document();
  auto* grid = new QGridLayout(d);
  auto* font = new QComboBox(d);
  font->setObjectName(QStringLiteral("font"));
  font->setEditable(true);
  for (const char* f : {"Arial", "Times New Roman", "Courier New", "Wingdings", "Symbol"})
    font->addItem(QString::fromLatin1(f));
  font->setCurrentText(QStringFromAnsi(AnsiString(doc.FontName(a.font))));
  auto* size = new QComboBox(d);
  size->setObjectName(QStringLiteral("size"));
  size->setEditable(true);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72}) size->addItem(QString::number(s));
  size->setCurrentText(QString::number(a.SizePt()));
  grid->addWidget(new QLabel(QStringLiteral("Písmo:"), d), 0, 0);
  grid->addWidget(font, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Velikost:"), d), 1, 0);
  grid->addWidget(size, 1, 1);
  struct TBit {
    const char* name;
    const char16_t* text;
    uint32_t bit;
  };
  // One table drives creation, initial state and reading back. The names double as object names,
  // which the preview also looks up, so renaming one means changing both places.
  const TBit bits[] = {{"bold", u"Tučné", afsBold},          {"italic", u"Kurzíva", afsItalic},
                       {"underline", u"Podtržené", afsUnderline}, {"strike", u"Přeškrtnuté", afsStrikeOut},
                       {"super", u"Horní index", afsSuper},   {"sub", u"Dolní index", afsSub},
                       {"hidden", u"Skrytý text", afsHidden}};
  auto* effects = new QGroupBox(QStringLiteral("Řez a efekty"), d);
  auto* eg = new QGridLayout(effects);
  int k = 0;
  for (const TBit& b : bits) {
    auto* cb = new QCheckBox(QString::fromUtf16(b.text), effects);
    cb->setObjectName(QString::fromLatin1(b.name));
    cb->setChecked(a.Has(b.bit));
    eg->addWidget(cb, k / 2, k % 2);
    ++k;
  }
  grid->addWidget(effects, 2, 0, 1, 2);
  auto* color = new QComboBox(d);
  color->setObjectName(QStringLiteral("color"));
  // The first entry's value lies outside the 24-bit RGB range, so it cannot be confused with a
  // real colour.
  const std::pair<const char16_t*, uint32_t> colors[] = {{u"Automatická", 0xFFFFFFFF}, {u"Černá", 0x000000},
                                                         {u"Červená", 0xFF0000},      {u"Zelená", 0x008000},
                                                         {u"Modrá", 0x0000FF},        {u"Šedá", 0x808080}};
  for (auto& c : colors) color->addItem(QString::fromUtf16(c.first), QVariant::fromValue<uint>(c.second));
  grid->addWidget(new QLabel(QStringLiteral("Barva:"), d), 3, 0);
  grid->addWidget(color, 3, 1);
  auto* preview = new QLabel(QStringLiteral("AaBbČčŘřŽž 123"), d);
  preview->setObjectName(QStringLiteral("preview"));
  preview->setMinimumHeight(48);
  preview->setFrameShape(QFrame::StyledPanel);
  preview->setAlignment(Qt::AlignCenter);
  grid->addWidget(preview, 4, 0, 1, 2);
  auto updatePreview = [=] {
    QFont f(QtFontFamily(Ansi(font->currentText())));
    // Text that is not a number converts to 0, which is no valid font size; the lower bound keeps
    // the preview usable while the user is typing.
    f.setPointSizeF(std::max(1.0, size->currentText().toDouble()));
    f.setBold(d->findChild<QCheckBox*>(QStringLiteral("bold"))->isChecked());
    f.setItalic(d->findChild<QCheckBox*>(QStringLiteral("italic"))->isChecked());
    f.setUnderline(d->findChild<QCheckBox*>(QStringLiteral("underline"))->isChecked());
    f.setStrikeOut(d->findChild<QCheckBox*>(QStringLiteral("strike"))->isChecked());
    preview->setFont(f);
  };
  // Called once by hand, because the signals connected below fire only on later changes.
  updatePreview();
  QObject::connect(font, &QComboBox::currentTextChanged, d, updatePreview);
  QObject::connect(size, &QComboBox::currentTextChanged, d, updatePreview);
  for (auto* cb : effects->findChildren<QCheckBox*>()) QObject::connect(cb, &QCheckBox::toggled, d, updatePreview);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  grid->addWidget(box, 5, 0, 1, 2);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  QObject::connect(box, &QDialogButtonBox::accepted, d, [=] {
    RunGuarded([&] {
      TAttr v;
      uint32_t mask = 0;
      for (const TBit& b : bits) {
        // Every effect enters the mask, checked or not, so that an unchecked box is passed on as
        // "off" rather than left out.
        mask |= b.bit;
        if (d->findChild<QCheckBox*>(QString::fromLatin1(b.name))->isChecked()) v.style |= b.bit;
      }
      v.font = static_cast<uint16_t>(e->DocumentMutable().GetFontNr(Ansi(font->currentText())));
      bool ok = false;
      double pt = size->currentText().toDouble(&ok);
      uint32_t fields = atfStyle | atfFont;
      // An unreadable size or one outside 1 to 1638 points is left out of the fields, while the
      // other choices still apply.
      if (ok && pt >= 1 && pt <= 1638) {
        v.SetSizePt(pt);
        fields |= atfSize;
      }
      uint rgb = color->currentData().toUInt();
      if (rgb != 0xFFFFFFFFu) {
        // A negative result would wrap to a large number in the 16-bit field, so it becomes 0.
        v.color = static_cast<uint16_t>(std::max(0, e->DocumentMutable().ColorToNr(rgb, true)));
        fields |= atfColor;
      }
      e->SetSelAttr(v, fields, mask);
    });
    d->accept();
  });
}

void BuildBullets(QDialog* d, TWPRichText* e) {
  d->setWindowTitle(QStringLiteral("Odrážky a číslování"));
  auto* v = new QVBoxLayout(d);
  const std::pair<const char*, const char16_t*> kinds[] = {
      {"none", u"Bez odrážek"}, {"bullet", u"• Odrážky"}, {"number", u"1. Číslování"}, {"dash", u"- Pomlčky"}};
  int k = 0;
  for (auto& kd : kinds) {
    auto* r = new QRadioButton(QString::fromUtf16(kd.second), d);
    r->setObjectName(QString::fromLatin1(kd.first));
    r->setProperty("kind", k == 3 ? 3 : k);
    // Bullets are preselected regardless of the paragraph's present state.
    if (k == 1) r->setChecked(true);
    v->addWidget(r);
    ++k;
  }
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  v->addWidget(box);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  QObject::connect(box, &QDialogButtonBox::accepted, d, [=] {
    // Radio buttons with the same parent exclude each other, so one kind is applied: 0 for none, 1
    // for bullets, 2 for numbering, 3 for dashes.
    for (auto* r : d->findChildren<QRadioButton*>()) {
      if (!r->isChecked()) continue;
      int kind = r->property("kind").toInt();
      RunGuarded([&] { e->SetBullets(kind); });
    }
    d->accept();
  });
}

}  // namespace

// Must run after the builder, since it searches for finished button boxes. The find and replace
// dialogs have none and pass through unchanged.
static void CzechButtons(QDialog* d) {
  for (auto* box : d->findChildren<QDialogButtonBox*>()) {
    if (auto* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    if (auto* cancel = box->button(QDialogButtonBox::Cancel)) cancel->setText(QStringLiteral("Storno"));
  }
}

// Returns the dialog without showing it. The caller owns it and must destroy it before its parent,
// which would otherwise delete it too. The editor must not be null, because the symbol and font
// builders read from it at once.
std::unique_ptr<QDialog> CreateWPDialog(TWPDialogKind kind, TWPRichText* editor, QWidget* parent) {
  // Qt needs an application object before the first widget is created.
  EnsureQtApplication();
  auto d = std::make_unique<QDialog>(parent ? parent : PeerOf(editor));
  // Keeps the dialog a separate window even though it has a parent.
  d->setWindowFlag(Qt::Window, true);
  switch (kind) {
    case wpdFind: BuildFind(d.get(), editor, false); break;
    case wpdReplace: BuildFind(d.get(), editor, true); break;
    case wpdSymbol: BuildSymbol(d.get(), editor); break;
    case wpdFont: BuildFont(d.get(), editor); break;
    case wpdBullets: BuildBullets(d.get(), editor); break;
  }
  CzechButtons(d.get());
  return d;
}

namespace {
// Blocks until the dialog is closed. False means that it was cancelled or that there is no editor;
// true says nothing about whether the text changed.
bool Run(TWPDialogKind k, TWPRichText* e) {
  if (!e) return false;
  auto d = CreateWPDialog(k, e);
  return d->exec() == QDialog::Accepted;
}
}  // namespace

bool WPFindDialog(TWPRichText* editor, bool replace) { return Run(replace ? wpdReplace : wpdFind, editor); }
bool WPSymbolDialog(TWPRichText* editor) { return Run(wpdSymbol, editor); }
bool WPFontDialog(TWPRichText* editor) { return Run(wpdFont, editor); }
bool WPBulletsDialog(TWPRichText* editor) { return Run(wpdBullets, editor); }

}  // namespace richedit
