/*
 * Builds a complete editor window around one rich text control and routes its menu, command
 * buttons and status bar to that control. A menu entry is a QAction with an object name whose
 * handler fetches the form's editor, runs the command and refreshes the status bar, so Trigger and
 * a user's click take the same path. The menu and button strips make their Qt children in
 * CreateWnd, because those need the control's peer widget. The form's constructor stacks the
 * strips first, then creates the editor, fills the remaining area with it and connects it to the
 * tool bar and ruler.
 */
#include "platform/richedit/WPEditorForm.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include "platform/richedit/WPDialogs.h"
#include "platform/richedit/WPRichText.h"
#include "platform/richedit/WPRuler.h"
#include "platform/richedit/WPToolBar.h"
#include "platform/vcl/BarControls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/QtBridge.h"

namespace richedit {

// The strip at the top that holds the Qt menu bar.
class TMenuHost : public TCustomControl {
public:
  // Keeps the form, not its editor: the menu strip is constructed before the form has an editor,
  // so handlers must ask for it when they run.
  TMenuHost(TComponent* owner, TWPEditorForm* form) : TCustomControl(owner), form_(form) {
    FHeight = 26;
    SetColor(clBtnFace);
  }
  // Forces the peer into being, and with it the menu that CreateWnd builds, so callers can ask for
  // the bar before the window is shown. Null when no peer could be made.
  QMenuBar* Bar() {
    HandleNeeded();
    return bar_;
  }
  // Searches the whole tree below the bar: actions are children of their menu, and menus are
  // children of the bar. The names given in Add are the lookup key and must stay unique.
  QAction* Find(const std::string& name) {
    QMenuBar* b = Bar();
    return b ? b->findChild<QAction*>(QString::fromLatin1(name.c_str())) : nullptr;
  }

protected:
  void CreateWnd() override {
    TCustomControl::CreateWnd();
    // A repeated call keeps the existing bar; building it again would add a second set of actions
    // under the same names.
    if (bar_ || !Peer()) return;
    auto* lay = new QHBoxLayout(Peer());
    lay->setContentsMargins(0, 0, 0, 0);
    bar_ = new QMenuBar(Peer());
    // On platforms with a global menu a native bar would leave this strip; a plain widget stays in
    // the layout.
    bar_->setNativeMenuBar(false);
    lay->addWidget(bar_);
    Build();
  }
  void Paint() override {
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(ClientRect());
  }

private:
  // Creates one named action and ties its handler to bar_ as context, so the connection ends with
  // the bar. UpdateStatus follows the command because some commands, zooming for one, raise no
  // event that would refresh the status bar.
  void Add(QMenu* m, const char* name, const QString& text, std::function<void(TWPRichText*)> run,
           const QKeySequence& key = QKeySequence()) {
    QAction* a = m->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    TWPEditorForm* form = form_;
    QObject::connect(a, &QAction::triggered, bar_, [form, run] {
      RunGuarded([&] {
        run(form->Editor());
        form->UpdateStatus();
      });
    });
  }
  void Build();

  TWPEditorForm* form_;
  QMenuBar* bar_ = nullptr;
};

namespace {
void Warn(const std::string& text) { ShowMessageBox(AnsiString(text), "Upozornění", MB_OK | MB_ICONWARNING); }
}  // namespace

// The second argument of Add is the object name that Trigger looks up, so changing one breaks
// scripted callers, while the visible text can change freely. The handlers capture nothing and act
// on the editor they are handed.
void TMenuHost::Build() {
  QMenu* file = bar_->addMenu(QStringLiteral("&Soubor"));
  Add(file, "fileOpen", QStringLiteral("Otevřít..."), [](TWPRichText* e) {
    QString f = QFileDialog::getOpenFileName(e->Peer(), QStringLiteral("Otevřít"), QString(),
                                             QStringLiteral("RTF (*.rtf)"));
    // A cancelled dialog gives an empty name, and then neither the load nor the warning happens.
    if (!f.isEmpty() && !e->LoadFromFile(AnsiFromQString(f))) Warn("Soubor nelze otevřít.");
  });
  Add(file, "fileSave", QStringLiteral("Uložit jako..."), [](TWPRichText* e) {
    QString f = QFileDialog::getSaveFileName(e->Peer(), QStringLiteral("Uložit"), QString(),
                                             QStringLiteral("RTF (*.rtf)"));
    if (!f.isEmpty() && !e->SaveToFile(AnsiFromQString(f))) Warn("Soubor nelze uložit.");
  });
  Add(file, "filePdf", QStringLiteral("Export do PDF..."), [](TWPRichText* e) {
    QString f = QFileDialog::getSaveFileName(e->Peer(), QStringLiteral("Export do PDF"), QString(),
                                             QStringLiteral("PDF (*.pdf)"));
    if (f.isEmpty()) return;
    TPdfInfo info;
    info.producer = "Vestora";
    std::string err;
    if (!e->ExportPdf(AnsiFromQString(f), info, &err)) Warn(err);
  });
  file->addSeparator();
  Add(file, "filePrint", QStringLiteral("Tisk..."), [](TWPRichText* e) { e->PrintDialog(); }, QKeySequence::Print);
  Add(file, "filePrinterSetup", QStringLiteral("Nastavení tiskárny..."), [](TWPRichText* e) { e->PrinterSetup(); });
  Add(file, "filePageSetup", QStringLiteral("Vzhled stránky..."), [](TWPRichText* e) { e->PageSetup(); });

  QMenu* edit = bar_->addMenu(QStringLiteral("Úpr&avy"));
  Add(edit, "editUndo", QStringLiteral("Zpět"), [](TWPRichText* e) { e->Undo(); });
  Add(edit, "editRedo", QStringLiteral("Znovu"), [](TWPRichText* e) { e->Redo(); });
  edit->addSeparator();
  Add(edit, "editFind", QStringLiteral("Najít..."), [](TWPRichText* e) { WPFindDialog(e, false); });
  Add(edit, "editReplace", QStringLiteral("Nahradit..."), [](TWPRichText* e) { WPFindDialog(e, true); });

  QMenu* view = bar_->addMenu(QStringLiteral("&Zobrazení"));
  Add(view, "viewNormal", QStringLiteral("Normální"), [](TWPRichText* e) { e->SetLayoutMode(wplayNormal); });
  Add(view, "viewPageGap", QStringLiteral("Oddělené stránky"), [](TWPRichText* e) { e->SetLayoutMode(wplayPageGap); });
  Add(view, "viewLayout", QStringLiteral("Rozvržení stránky"), [](TWPRichText* e) { e->SetLayoutMode(wplayLayout); });
  Add(view, "viewFullLayout", QStringLiteral("Celé stránky"), [](TWPRichText* e) { e->SetLayoutMode(wplayFullLayout); });
  Add(view, "viewBreaks", QStringLiteral("Ruční zalomení stránek"),
      [](TWPRichText* e) { e->SetLayoutMode(wplayShowManualPageBreaks); });
  view->addSeparator();
  Add(view, "viewHidden", QStringLiteral("Skrytý text"), [](TWPRichText* e) { e->SetShowInvisibleText(!e->ShowInvisibleText()); });
  Add(view, "viewZoomIn", QStringLiteral("Zvětšit"), [](TWPRichText* e) {
    // Fitting must be off before the step: left on, the next paint would work out the fitting zoom
    // again and undo it. From 100 the step gives 110; SetZooming stops at 500.
    e->SetAutoZoom(wpAutoZoomOff);
    e->SetZooming(e->Zooming() + 10);
  });
  Add(view, "viewZoomOut", QStringLiteral("Zmenšit"), [](TWPRichText* e) {
    e->SetAutoZoom(wpAutoZoomOff);
    e->SetZooming(e->Zooming() - 10);
  });
  // Switches fitting on instead of setting one percentage, so the zoom goes on following the
  // window's size.
  Add(view, "viewZoomPage", QStringLiteral("Celá stránka"), [](TWPRichText* e) { e->SetAutoZoom(wpAutoZoomFullPage); });

  QMenu* format = bar_->addMenu(QStringLiteral("&Formát"));
  Add(format, "formatFont", QStringLiteral("Písmo..."), [](TWPRichText* e) { WPFontDialog(e); });
  Add(format, "formatSymbol", QStringLiteral("Symbol..."), [](TWPRichText* e) { WPSymbolDialog(e); });
  Add(format, "formatBullets", QStringLiteral("Odrážky a číslování..."), [](TWPRichText* e) { WPBulletsDialog(e); });

  QMenu* table = bar_->addMenu(QStringLiteral("&Tabulka"));
  Add(table, "tableInsert", QStringLiteral("Vložit tabulku 3 × 3"), [](TWPRichText* e) { e->AddTable(3, 3); });
  // The argument true means below the caret's row, and to the right in the column command.
  Add(table, "tableRowAdd", QStringLiteral("Přidat řádek"), [](TWPRichText* e) { e->InsertRow(true); });
  Add(table, "tableRowDelete", QStringLiteral("Odstranit řádek"), [](TWPRichText* e) { e->DeleteRow(); });
  Add(table, "tableColAdd", QStringLiteral("Přidat sloupec"), [](TWPRichText* e) { e->InsertColumn(true); });
  Add(table, "tableColDelete", QStringLiteral("Odstranit sloupec"), [](TWPRichText* e) { e->DeleteColumn(); });
  Add(table, "tableJoin", QStringLiteral("Sloučit buňky"), [](TWPRichText* e) { e->CombineCells(); });
  Add(table, "tableSplit", QStringLiteral("Rozdělit buňku"), [](TWPRichText* e) { e->SplitCell(); });
}

// The strip of command buttons a caller adds to the window.
class TButtonHost : public TCustomControl {
public:
  explicit TButtonHost(TComponent* owner) : TCustomControl(owner) {
    FHeight = 30;
    SetColor(clBtnFace);
  }
  // HandleNeeded has CreateWnd make the layout before the first button goes in; without a peer
  // there is no layout and the answer is null.
  QPushButton* Add(const std::string& name, const std::string& caption, std::function<void()> run) {
    HandleNeeded();
    if (!layout_) return nullptr;
    auto* b = new QPushButton(QStringFromAnsi(AnsiString(caption.c_str())), Peer());
    b->setObjectName(QString::fromLatin1(name.c_str()));
    // Clicking must not take the focus from the editor, which would stop its caret.
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, b, [run] { RunGuarded([&] { run(); }); });
    // The layout's last item is the stretch, and inserting before it keeps the buttons at the left
    // in the order added: with one item the first goes to index 0, with two the next goes to index
    // 1.
    layout_->insertWidget(layout_->count() - 1, b);
    return b;
  }
  QPushButton* Find(const std::string& name) {
    return Peer() ? Peer()->findChild<QPushButton*>(QString::fromLatin1(name.c_str())) : nullptr;
  }

protected:
  void CreateWnd() override {
    TCustomControl::CreateWnd();
    if (layout_ || !Peer()) return;
    layout_ = new QHBoxLayout(Peer());
    layout_->setContentsMargins(2, 2, 2, 2);
    layout_->addStretch(1);
  }
  void Paint() override {
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(ClientRect());
  }

private:
  QHBoxLayout* layout_ = nullptr;
};

// Shared by all forms and read once in the constructor, so it must be set before the form is
// created.
std::function<TWPRichText*(TWPEditorForm*)> TWPEditorForm::EditorFactory;

// The strip is made with its first button, so a form without buttons gives up no height. Its Top
// is set to the ruler's lower edge before it is aligned, which places it below the strips already
// there.
QWidget* TWPEditorForm::AddButton(const std::string& name, const std::string& caption, std::function<void()> onClick) {
  if (!buttonHost_) {
    buttonHost_ = new TButtonHost(this);
    buttonHost_->SetParent(this);
    buttonHost_->SetTop(ruler_ ? ruler_->Top() + ruler_->Height() : 90);
    buttonHost_->SetAlign(alTop);
  }
  return buttonHost_->Add(name, caption, std::move(onClick));
}

// True says that the button was found; Qt ignores the click itself while the button is disabled.
bool TWPEditorForm::ClickButton(const std::string& name) {
  QPushButton* b = buttonHost_ ? buttonHost_->Find(name) : nullptr;
  if (!b) return false;
  b->click();
  return true;
}

TWPEditorForm::TWPEditorForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Textový editor");
  SetBounds(80, 80, 820, 640);
  menuHost_ = new TMenuHost(this, this);
  menuHost_->SetParent(this);
  menuHost_->SetAlign(alTop);
  toolBar_ = new TWPToolBar(this);
  toolBar_->SetParent(this);
  // The rising Top values, 30 here and 60 for the ruler, settle the order of the strips aligned to
  // the top.
  toolBar_->SetTop(30);
  toolBar_->SetAlign(alTop);
  ruler_ = new TWPRuler(this);
  ruler_->SetParent(this);
  ruler_->SetTop(60);
  ruler_->SetAlign(alTop);
  status_ = new TStatusBar(this);
  status_->SetParent(this);
  status_->SetHeight(22);
  status_->SetAlign(alBottom);
  // UpdateStatus writes to panels 0 to 2 by index, so these three must exist before its first
  // call.
  for (int w : {160, 120, 60}) status_->Panels()->Add()->SetWidth(w);
  editor_ = EditorFactory ? EditorFactory(this) : nullptr;
  if (!editor_) editor_ = new TWPRichText(this);
  editor_->SetParent(this);
  editor_->SetAlign(alClient);
  editor_->SetViewOptions(TWPViewOptions{wpShowInvisibleText, wpShowGridlines});
  editor_->SetToolBar(toolBar_);
  editor_->SetRuler(ruler_);
  // Caret moves, edits and a new layout mode can each change the page shown, so the three events
  // lead to the same refresh.
  editor_->OnSelectionChange = [this](TObject*) { UpdateStatus(); };
  editor_->OnChange = [this](TObject*) { UpdateStatus(); };
  editor_->OnSetLayoutMode = [this](TObject*) { UpdateStatus(); };
  UpdateStatus();
}

TWPEditorForm::~TWPEditorForm() = default;

QWidget* TWPEditorForm::MenuBar() { return menuHost_->Bar(); }

// True means the action exists and was triggered, not that its command succeeded.
bool TWPEditorForm::Trigger(const std::string& action) {
  QAction* a = menuHost_->Find(action);
  if (!a) return false;
  a->trigger();
  return true;
}

void TWPEditorForm::UpdateStatus() {
  // Lets the method be called while the form is still being built.
  if (!status_ || !editor_) return;
  // The editor counts pages from 0, so page 0 of 3 reads as 1 of 3. Both calls bring the layout up
  // to date first.
  int page = editor_->GetPageNumber() + 1, count = editor_->PageCount();
  status_->Panels()->Items(0)->SetText(AnsiString("Strana " + std::to_string(page) + " z " + std::to_string(count)));
  status_->Panels()->Items(1)->SetText(AnsiString("Lupa " + std::to_string(editor_->Zooming()) + " %"));
  status_->Panels()->Items(2)->SetText(editor_->Inserting() ? "VLO" : "PŘE");
  if (ruler_) ruler_->EditorChanged();
}

}  // namespace richedit
