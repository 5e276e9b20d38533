#include "platform/vcl/Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

namespace {

// The Qt boxes on the screen, the innermost last; an answer given from
// outside ends a box's loop.
struct TOpenBox {
  QMessageBox* Box;
  AnsiString Text;
  AnsiString Caption;
  UINT Flags;
  bool Answered;
  int Answer;
};
std::vector<TOpenBox*> g_openBoxes;

struct TBoxButton {
  int id;
  const char* text;
  QMessageBox::ButtonRole role;
};

// Fills a Qt box as the program shows it: text, caption, icon and the
// system's Czech buttons; answers the buttons in the order added.
std::vector<TBoxButton> FillBox(QMessageBox& box, const AnsiString& Text, const AnsiString& Caption, UINT Flags,
                             std::vector<QPushButton*>& pushed) {
  box.setText(QStringFromAnsi(Text));
  box.setWindowTitle(QStringFromAnsi(Caption));
  switch (Flags & MB_ICONMASK) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  std::vector<TBoxButton> buttons;
  switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: buttons = {{IDOK, "OK", QMessageBox::AcceptRole}, {IDCANCEL, "Storno", QMessageBox::RejectRole}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{IDABORT, "Přerušit", QMessageBox::RejectRole},
                 {IDRETRY, "Opakovat", QMessageBox::AcceptRole},
                 {IDIGNORE, "Ignorovat", QMessageBox::AcceptRole}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{IDYES, "Ano", QMessageBox::YesRole}, {IDNO, "Ne", QMessageBox::NoRole}, {IDCANCEL, "Storno", QMessageBox::RejectRole}};
      break;
    case MB_YESNO: buttons = {{IDYES, "Ano", QMessageBox::YesRole}, {IDNO, "Ne", QMessageBox::NoRole}}; break;
    case MB_RETRYCANCEL: buttons = {{IDRETRY, "Opakovat", QMessageBox::AcceptRole}, {IDCANCEL, "Storno", QMessageBox::RejectRole}}; break;
    default: buttons = {{IDOK, "OK", QMessageBox::AcceptRole}}; break;
  }
  for (const TBoxButton& b : buttons) pushed.push_back(box.addButton(QStringFromAnsi(b.text), b.role));
  size_t def = ((Flags & MB_DEFMASK) >> 8);
  if (def < pushed.size()) box.setDefaultButton(pushed[def]);
  if (buttons.size() == 1 || (Flags & MB_TYPEMASK) == MB_YESNOCANCEL || (Flags & MB_TYPEMASK) == MB_OKCANCEL ||
      (Flags & MB_TYPEMASK) == MB_RETRYCANCEL)
    box.setEscapeButton(pushed.back());
  return buttons;
}

// Enter answers a box at once, as on Windows (the toolkit's button would
// show itself pressed for a tenth of a second first, and the keys typed in
// that time would go to the box).
class TEnterAnswers : public QObject {
 public:
  explicit TEnterAnswers(QMessageBox* box) : QObject(box), FBox(box) {}
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !FBox) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    auto* w = qobject_cast<QWidget*>(target);
    if (!w || w->window() != FBox.data()) return false;
    // The button with the focus, else the box's default one.
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || button->window() != FBox.data()) button = FBox->defaultButton();
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
  }

 private:
  QPointer<QMessageBox> FBox;
};

// The Qt box with the system's Czech buttons.
class TQtMessageBoxUI : public TMessageBoxUI {
 public:
  int Show(const AnsiString& Text, const AnsiString& Caption, UINT Flags) override {
    EnsureQtApplication();
    // The window the box is shown over: it owns the box (the window
    // manager keeps the box above it) and gets the keyboard back, with the
    // focus where it was, before the box's call returns: the caller puts
    // the focus in the field the box named, and the keys typed right after
    // the answer go there, however late the window manager activates it.
    QPointer<QWidget> owner = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (owner && (!owner->isVisible() || owner->inherits("QMessageBox"))) owner = nullptr;
    // The box outlives its call a little: keys the display addressed to it
    // while it was ending still arrive, and go on to the focus.
    QPointer<QMessageBox> box = new QMessageBox(owner.data());
    box->setWindowModality(Qt::ApplicationModal);
    ForwardKeysOfGoneWindow(box.data());
    TOpenBox open{box.data(), Text, Caption, Flags, false, 0};
    g_openBoxes.push_back(&open);
    struct Leave {
      TOpenBox* open;
      ~Leave() { g_openBoxes.erase(std::find(g_openBoxes.begin(), g_openBoxes.end(), open)); }
    } leave{&open};
    struct Release {
      QPointer<QMessageBox>& box;
      ~Release() {
        if (!box) return;
        box->hide();
        QPointer<QMessageBox> gone = box;
        QTimer::singleShot(3000, qApp, [gone] {
          if (gone) gone->deleteLater();
        });
      }
    } release{box};
    std::vector<QPushButton*> pushed;
    const std::vector<TBoxButton> buttons = FillBox(*box, Text, Caption, Flags, pushed);
    qApp->installEventFilter(new TEnterAnswers(box.data()));
    box->exec();
    int answer = (Flags & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    if (open.Answered) {
      answer = open.Answer;
    } else if (box) {
      for (size_t i = 0; i < pushed.size(); ++i)
        if (box->clickedButton() == pushed[i]) answer = buttons[i].id;
    }
    if (box) box->hide();
    if (owner && !(Application && Application->Terminated())) GiveKeyboardBack(owner->window(), focus.data());
    return answer;
  }
};

TQtMessageBoxUI g_qtUI;
TMessageBoxUI* g_ui = nullptr;
unsigned g_shownBoxes = 0;

int DefaultAnswer(UINT flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}

}  // namespace

TMessageBoxUI* SetMessageBoxUI(TMessageBoxUI* ui) {
  TMessageBoxUI* prev = g_ui;
  g_ui = ui;
  return prev;
}

TMessageBoxUI* GetMessageBoxUI() { return g_ui ? g_ui : &g_qtUI; }

int ShowMessageBox(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
  ++g_shownBoxes;
  return GetMessageBoxUI()->Show(Text, Caption, Flags);
}

unsigned ShownMessageBoxes() { return g_shownBoxes; }

bool SaveMessageBoxImage(const AnsiString& Text, const AnsiString& Caption, UINT Flags, const AnsiString& FileName) {
  EnsureQtApplication();
  QMessageBox box;
  std::vector<QPushButton*> pushed;
  FillBox(box, Text, Caption, Flags, pushed);
  box.ensurePolished();
  box.adjustSize();
  box.setAttribute(Qt::WA_DontShowOnScreen);
  box.show();
  if (box.layout()) box.layout()->activate();
  const QImage inside = box.grab().toImage();
  box.hide();
  if (inside.isNull()) return false;
  // The caption, which the window's frame would carry, above the box.
  const QFontMetrics metrics(box.font());
  const int bar = metrics.height() + 10;
  QImage image(inside.width(), inside.height() + bar, QImage::Format_RGB32);
  image.fill(QColor(0xD8, 0xD8, 0xD8));
  QPainter painter(&image);
  painter.setFont(box.font());
  painter.setPen(Qt::black);
  painter.drawText(QRect(8, 0, inside.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringFromAnsi(Caption));
  painter.drawImage(0, bar, inside);
  painter.end();
  return image.save(QString::fromStdString(Cp1250ToUtf8(FileName.str())), "PNG");
}

namespace vcl {

void EndModalLoops(TMessageBoxUI* answerer) {
  if (!QCoreApplication::instance()) return;
  // The boxes, the innermost first: each gets its answer and leaves its
  // loop once the code above it has returned.
  std::vector<QWidget*> boxes;
  for (auto it = g_openBoxes.rbegin(); it != g_openBoxes.rend(); ++it) {
    TOpenBox* open = *it;
    boxes.push_back(open->Box);
    if (open->Answered) continue;
    open->Answer = answerer ? answerer->Show(open->Text, open->Caption, open->Flags) : IDCANCEL;
    open->Answered = true;
    open->Box->done(0);
  }
  // The modal windows of the program: cancelled.
  std::vector<QWidget*> forms;
  if (Screen)
    for (int i = 0; i < Screen->FormCount(); ++i) {
      TCustomForm* form = Screen->Forms(i);
      if (!form) continue;
      if (form->Peer()) forms.push_back(form->Peer());
      if (form->FormState.Contains(fsModal) && form->ModalResult() == mrNone) form->SetModalResult(mrCancel);
    }
  // Any other dialog of the toolkit that waits (a file or print dialog):
  // rejected.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(w);
    if (!dialog || !dialog->isVisible() || dialog->windowModality() == Qt::NonModal) continue;
    if (std::find(boxes.begin(), boxes.end(), w) != boxes.end()) continue;
    if (std::find(forms.begin(), forms.end(), w) != forms.end()) continue;
    dialog->reject();
  }
}

}  // namespace vcl

int TRecordingMessageBoxUI::Show(const AnsiString& Text, const AnsiString& Caption, UINT Flags) {
  TBox box{Text, Caption, Flags};
  Boxes.push_back(box);
  if (OnShow) OnShow(box);
  if (!Answers.empty()) {
    int a = Answers.front();
    Answers.erase(Answers.begin());
    return a;
  }
  return DefaultAnswer(Flags);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  (void)owner;
  return ShowMessageBox(AnsiString(text), AnsiString(caption), type);
}

int MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, std::vector<TMsgDlgBtn> Buttons, int) {
  UINT flags = MB_OK;
  AnsiString caption;
  switch (DlgType) {
    case mtWarning: flags = MB_ICONWARNING; caption = "Upozornění"; break;
    case mtError: flags = MB_ICONERROR; caption = "Chyba"; break;
    case mtInformation: flags = MB_ICONINFORMATION; caption = "Informace"; break;
    case mtConfirmation: flags = MB_ICONQUESTION; caption = "Potvrzení"; break;
    default: caption = Application ? Application->Title : AnsiString("Vestora"); break;
  }
  auto has = [&](TMsgDlgBtn b) { return std::find(Buttons.begin(), Buttons.end(), b) != Buttons.end(); };
  if (has(mbYes) && has(mbNo))
    flags |= has(mbCancel) ? MB_YESNOCANCEL : MB_YESNO;
  else if (has(mbAbort) || has(mbIgnore))
    flags |= MB_ABORTRETRYIGNORE;
  else if (has(mbRetry))
    flags |= MB_RETRYCANCEL;
  else if (has(mbCancel))
    flags |= MB_OKCANCEL;
  return ShowMessageBox(Msg, caption, flags);
}

void ShowMessage(const AnsiString& Msg) {
  ShowMessageBox(Msg, Application ? Application->Title : AnsiString("Vestora"), MB_OK);
}
