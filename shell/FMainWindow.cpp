// The main window: components, menus and tool bars, tool states.
#include "shell/EditingCommands.h"
#include "shell/FormatToolBar.h"
#include "shell/KaTextDocument.h"
#include "shell/FMainWindow.h"

#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/MenuBar.h"
#include "shell/AutoSave.h"
#include "shell/CrashReport.h"
#include "shell/FPosudek.h"
#include "shell/OutputCommands.h"
#include "shell/ShellComboBox.h"
#include "shell/ShellOptions.h"
#include "shell/ShellToolButton.h"
#include "shell/ToolCommands.h"

// Set by the first main window constructed and cleared by that same window's destructor, so a
// second instance neither replaces nor clears it. Callbacks in this file that read it at call time
// test it for null before using its members.
TFMainWindow* FMainWindow = nullptr;
// Shared by the whole class, not kept per window: both the constructor and the destructor empty
// it, so no pointer from one window's life is carried into the next.
TComponentPtr<TWinControl> TFMainWindow::ActiveEditControl;

namespace {

// The document layer's window services: captions, showing, the wait window
// and whether the program is the active application.
std::vector<std::unique_ptr<MessageWindow>>& waitWindows()
{
    // Built on the first call, so its use does not depend on the order in which the program's
    // static objects are set up. The vector works as a stack of owned wait windows: BeginWait
    // pushes one and EndWait drops the newest.
    static std::vector<std::unique_ptr<MessageWindow>> windows;
    return windows;
}

// Fills the document layer's table of callbacks. The lambdas capture nothing and look up
// FMainWindow and Application when they are called, so none of them holds a pointer to a window
// that may since have been destroyed.
void installDocumentUI()
{
    TKaDocumentUI& ui = KaDocumentUI();
    ui.SetCaption = [](TKaForm* window, const TKaString& caption) {
        // A null window skips just the caption; the main title below is refreshed in either case.
        if (window)
            window->SetCaption(AnsiString(caption.c_str()));
        // A document saved under a new name: the title names it.
        if (FMainWindow)
            FMainWindow->UpdateTitle();
    };
    // A null window answers empty text instead of being dereferenced.
    ui.GetCaption = [](TKaForm* window) { return window ? TKaString(window->Caption().c_str()) : TKaString(); };
    ui.Show = [](TKaForm* window) {
        if (window)
            window->Show();
    };
    ui.BeginWait = [](const TKaString& text) {
        // Waits may nest. With A begun and then B, the first EndWait destroys B's window and
        // leaves A's standing until the second one.
        waitWindows().push_back(std::make_unique<MessageWindow>(AnsiString(text.c_str()), crHourGlass));
    };
    ui.EndWait = [] {
        // An EndWait without a matching BeginWait does nothing; pop_back on an empty vector would
        // be undefined behaviour.
        if (!waitWindows().empty())
            waitWindows().pop_back();
    };
    // Before Application exists, or once it is gone, the answer is false.
    ui.IsApplicationActive = [] { return Application && Application->Active(); };
}

// These four build the modifier sets for the menu keys below. A key without modifiers, such as F3,
// passes an empty TShiftState() instead.
TShiftState Ctrl() { return TShiftState() << ssCtrl; }
TShiftState Shift() { return TShiftState() << ssShift; }
TShiftState CtrlShift() { return TShiftState() << ssCtrl << ssShift; }
TShiftState CtrlAlt() { return TShiftState() << ssCtrl << ssAlt; }
}  // namespace

// The order of the steps matters. KaMainMenu1 must exist before BuildMenus and ControlBar1 before
// BuildToolBars, since both hang their parts on them. The Install functions come later, when the
// menu items and buttons they are given through the window have been made, and the close handlers
// are bound last.
TFMainWindow::TFMainWindow(TComponent* AOwner) : TKaForm(AOwner)
{
    // Published at once, ahead of the rest of the constructor, because callbacks set up further
    // down read the global and not a captured pointer.
    if (!FMainWindow)
        FMainWindow = this;
    SetName("FMainWindow");
    SetBounds(0, 0, 1000, 700);
    SetColor(clAppWorkSpace);

    KaMainMenu1 = new TKaMainMenu(this);
    KaMainMenu1->SetName("KaMainMenu1");
    Menu = KaMainMenu1;
    // AddItem puts a top-level menu into KaMainMenu1, so the menu has to be created before this
    // call.
    BuildMenus();
    MenuBar1 = new TMenuBar(this);
    MenuBar1->SetName("MenuBar1");
    MenuBar1->SetParent(this);
    MenuBar1->SetMenu(KaMainMenu1);

    ControlBar1 = new TPanel(this);
    ControlBar1->SetName("ControlBar1");
    ControlBar1->SetParent(this);
    ControlBar1->SetAlign(alTop);
    // Room for the two tool bars of 26 each that BuildToolBars stacks here: 2 x 26 = 52. A change
    // of either bar's height, or a third bar, needs this number changed too.
    ControlBar1->SetHeight(52);
    ControlBar1->SetBevelOuter(bvNone);
    BuildToolBars();

    KaStatusBar1 = new TKaStatusBar(this);
    KaStatusBar1->SetName("KaStatusBar1");
    KaStatusBar1->SetParent(this);
    KaStatusBar1->Panels()->Add()->SetWidth(50);
    KaStatusBar1->OnDrawPanel = [this](TStatusBar* bar, TStatusPanel* panel, const TRect& r) {
        KaStatusBar1DrawPanel(bar, panel, r);
    };
    KaStatusBar1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        KaStatusBar1MouseDown(s, b, sh, x, y);
    };

    MDIClient = new TMDIClient(this);
    MDIClient->SetName("MDIClient");
    MDIClient->SetParent(this);
    // alClient gives the document area whatever space the other aligned controls leave over.
    MDIClient->SetAlign(alClient);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->SetName("SaveDialog1");

    Timer = new TTimer(this);
    Timer->SetName("Timer");
    // The interval is in milliseconds, so AutoSave is called once a minute. The destructor
    // switches the timer off before it does anything else.
    Timer->SetInterval(60000);
    Timer->OnTimer = [this](TObject* s) { AutoSave(s); };

    KaUndoStack1 = new TKaUndoStack(this);
    KaUndoStack1->SetName("KaUndoStack1");

    // The report engine and the hidden rich text reports are built on.
    KaReporter1 = new TKaReporter(this);
    KaReporter1->SetName("KaReporter1");
    KaReporter1->MessagePump = [] {
        // The user's input waits for the report's end.
        vcl::TInputHeld held;
        // The variable "held" is named on purpose: it lives until the end of the lambda and so
        // covers the whole of ProcessMessages. An unnamed temporary would be destroyed before the
        // messages were handled.
        if (Application)
            Application->ProcessMessages();
    };
    KaRichText1 = new TKaRichText(this);
    // The report is laid out with tab stops: Tab types a tab.
    KaRichText1->TabsInText = true;
    KaRichText1->SetName("KaRichText1");
    // Hidden before it is given its parent, so it joins the window already invisible.
    KaRichText1->SetVisible(false);
    KaRichText1->SetParent(this);
    // The report engine's text is laid out on its pages, never at the
    // hidden control's width: its page count is printed in the report.
    KaRichText1->Editor()->SetWordWrap(false);

    VexaApplication = new TKaAppStatus(this);
    // A change of the active window can change what may be printed, what may be saved and which
    // name the title shows, so the three are worked out again together.
    VexaApplication->OnActiveWndChanged = [] {
        UpdateOutputCommands(FMainWindow);
        if (FMainWindow) {
            FMainWindow->UpdateSaveCommands();
            FMainWindow->UpdateTitle();
        }
    };
    InstallOutputCommands(this);
    UpdateSaveCommands();
    VexaApplication->SetName("VexaApplication");

    // The undo stack is shared with the rest of the program through Globals. The window still owns
    // it, which is why the destructor has to take the pointer back.
    if (Globals) {
        Globals->ActiveRichText = nullptr;
        Globals->UndoStack = KaUndoStack1;
    }
    ActiveEditControl = nullptr;
    // The handler receives this window as its Sender, not the undo stack that changed, so it must
    // not cast Sender to TKaUndoStack.
    KaUndoStack1->OnChange = [this](TKaUndoStack*) { KaUndoStack1Change(this); };
    SetFormStyle(fsMDIForm);
    // The starting state when no place has been kept. TakePlaceFromOptions replaces it if it finds
    // a usable size, and otherwise leaves the window maximized.
    SetWindowState(wsMaximized);
    // The same text that UpdateTitle builds without an active document, so in that case
    // UpdateTitle finds nothing to change. Keep the two in step.
    SetCaption(AnsiString("Vestora QZ, verze ") + ShellVersionText());
    InstallReviewWindowServices();
    InstallEditingCommands(this);
    InstallFormatToolBar(this);
    installDocumentUI();
    // The text and picture documents come with their own modules; without
    // them their commands stay disabled.
    LinkTextDocuments();
    // The classes are looked up by name after LinkTextDocuments has run. A null answer means the
    // document type is not registered, and its commands are then switched off.
    const bool text = TKaClass::FindClass("TKaTextDocument") != nullptr;
    // BNewDoc and Textoveditor1 run the same handler, BNewDocClick, so they are switched by the
    // same test.
    BNewDoc->Enabled = text;
    Textoveditor1->Enabled = text;
    FotoEditor1->Enabled = TKaClass::FindClass("TKaFotoDocument") != nullptr;
    // The tool, options, window and help commands.
    InstallToolCommands(this);
    // CanClose and the close action are passed on by reference, so what FormCloseQuery and
    // FormClose write into them reaches the caller; a by-value parameter would lose a refusal to
    // close.
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

// Rebuilds the title from nothing on each call, so it can be called at any time and needs no
// record of the previous document. An unnamed document in a window captioned "Dokument 1" gives
// "Dokument 1 - Vestora QZ, verze ...".
void TFMainWindow::UpdateTitle()
{
    AnsiString title = AnsiString("Vestora QZ, verze ") + ShellVersionText();
    // With no application object or no active document the plain program title is used.
    TKaDocument* doc = KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr;
    if (doc) {
        // An unnamed document by its window's caption.
        const TKaString name = !doc->FileName.IsEmpty() ? GetName(doc->FileName)
                               : doc->Window             ? KaGetWindowCaption(doc->Window)
                                                         : TKaString();
        // A document with neither a file name nor a caption keeps the plain title; otherwise the
        // title would begin with a bare " - ".
        if (!name.IsEmpty())
            title = AnsiString(name.c_str()) + " - " + title;
    }
    // This runs on each change of the active window and on each caption set by the document layer,
    // so an unchanged title is not set again.
    if (Caption() != title)
        SetCaption(title);
}

// Writes the window's place into the "Program" group of the options for TakePlaceFromOptions to
// read. The restored rectangle and the maximized flag are kept apart, so a window closed maximized
// still remembers the size it goes back to.
void TFMainWindow::KeepPlaceInOptions()
{
    TKaDataObject* program = ShellOptions().GetGroupObject("Program");
    // Without the group there is nowhere to write, and without a peer there is no real window to
    // measure. In both cases the values kept earlier stay as they are.
    if (!program || !Peer())
        return;
    const TRect r = RestoredBounds();
    // An empty rectangle is not written, so it cannot replace a good one kept before.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // The key texts are the link with TakePlaceFromOptions and must be spelled the same there; a
    // key changed on one side would silently lose that value.
    program->SetInt32("Main window left", r.left);
    program->SetInt32("Main window top", r.top);
    program->SetInt32("Main window width", r.Width());
    program->SetInt32("Main window height", r.Height());
    // Any state other than maximized is kept as false, so a window closed minimized opens again in
    // its normal size.
    program->SetBool("Main window maximized", WindowState() == wsMaximized);
}

void TFMainWindow::TakePlaceFromOptions()
{
    TKaDataObject* program = ShellOptions().GetGroupObject("Program");
    if (!program)
        return;
    // The size is judged before anything is applied. 200 x 150 and 32000 x 32000 still pass, while
    // 199 x 700 or 1000 x 32001 is refused. A refusal drops the position and the maximized flag as
    // well, so the window stays as the constructor left it.
    const int width = program->GetInt32("Main window width");
    const int height = program->GetInt32("Main window height");
    // A size no window has (a damaged file) is no size kept.
    if (width < 200 || height < 150 || width > 32000 || height > 32000)
        return;
    // Shown, the window is moved into the screen's work area should it lie
    // outside (a smaller screen, another monitor gone).
    SetBounds(program->GetInt32("Main window left"), program->GetInt32("Main window top"), width, height);
    // The state comes after the bounds because the kept rectangle is the restored one: a maximized
    // window gets it as the size to return to.
    SetWindowState(program->GetBool("Main window maximized") ? wsMaximized : wsNormal);
}

TFMainWindow::~TFMainWindow()
{
    // Stopped first, so that no further tick can ask for another automatic save while the next
    // line waits for the current one.
    Timer->SetEnabled(false);
    // The wait stands before the shared pointers are withdrawn, so a save still in progress ends
    // while the window and its components exist.
    WaitForAutoSave();
    // Withdrawn only if it is still this window's stack; one put there by somebody else is left
    // alone. Without this, Globals would keep a pointer to a destroyed component.
    if (Globals && Globals->UndoStack == KaUndoStack1)
        Globals->UndoStack = nullptr;
    ActiveEditControl = nullptr;
    if (FMainWindow == this)
        FMainWindow = nullptr;
}

// Creates one menu item and appends it, so the order of the calls is the order in the menu. A null
// parent makes a top-level menu, and key 0 means no shortcut. The window owns the item under its
// name, which is what FindMenuItem relies on.
TMenuItem* TFMainWindow::AddItem(TMenuItem* parent, const char* name, const char* caption, TShortCut key,
                                 TNotifyEvent handler, bool visible, bool enabled)
{
    auto* item = new TMenuItem(this);
    item->SetName(name);
    item->Caption = caption;
    item->ShortCut = key;
    item->OnClick = handler;
    item->Visible = visible;
    item->Enabled = enabled;
    (parent ? parent : KaMainMenu1->Items())->Add(item);
    return item;
}

TMenuItem* TFMainWindow::FindMenuItem(const AnsiString& name) const
{
    // FindComponent is not a const method, hence the cast; the lookup itself changes nothing.
    TComponent* c = const_cast<TFMainWindow*>(this)->FindComponent(name);
    // The name may belong to a component of another kind. "Timer", for one, is found but is no
    // menu item, so the answer is null, the same as for an unknown name. Callers must test it.
    return dynamic_cast<TMenuItem*>(c);
}

// Commands handled by this class get their handler here. Those listed with nullptr and the closing
// "false" start disabled and wait for InstallCommand or similar code to bind them, so a command
// whose module does not bind it stays grey instead of doing nothing when clicked.
void TFMainWindow::BuildMenus()
{
    // Turns a method of this class into an event handler. The inner lambda copies both the window
    // and the method pointer, so it stays valid after this local helper is gone.
    auto on = [this](void (TFMainWindow::*m)(TObject*)) -> TNotifyEvent {
        return [this, m](TObject* s) { (this->*m)(s); };
    };
    // "&Soubor"
    // Opening the menu lists the recently used files.
    BSoubor = AddItem(nullptr, "BSoubor", "&Soubor", 0, on(&TFMainWindow::BSouborClick));
    BNew = AddItem(BSoubor, "BNew", "&Nový posudek", 0, on(&TFMainWindow::New), false);
    BNewQZ = AddItem(BSoubor, "BNewQZ", "Nový odhad QZ", 0, on(&TFMainWindow::BNewQZClick));
    BNewDoc = AddItem(BSoubor, "BNewDoc", "Nový &textový dokument", 0, on(&TFMainWindow::BNewDocClick));
    BOpen = AddItem(BSoubor, "BOpen", "Otevřít", ::ShortCut(VK_F3, TShiftState()), on(&TFMainWindow::Open));
    BSave = AddItem(BSoubor, "BSave", "&Uložit", ::ShortCut(VK_F2, TShiftState()), on(&TFMainWindow::Save));
    BSaveAs = AddItem(BSoubor, "BSaveAs", "Uložit j&ako ...", ::ShortCut(VK_F2, Shift()), on(&TFMainWindow::SaveAs));
    BImportMain = AddItem(BSoubor, "BImportMain", "Import", 0, nullptr, true, false);
    BImportMintaro = AddItem(BSoubor, "BImportMintaro", "Import z kapesního počítače", 0, nullptr, false, false);
    // A separator like N1 and the others, but held in a field so that it can be reached together
    // with the recent file items that follow it.
    MRUStarter = AddItem(BSoubor, "MRUStarter", "-");
    // Four fixed places, created hidden and without text. They share one handler, so MRUItemClick
    // has to tell them apart by its Sender.
    MRUItem1 = AddItem(BSoubor, "MRUItem1", "", 0, on(&TFMainWindow::MRUItemClick), false, false);
    MRUItem2 = AddItem(BSoubor, "MRUItem2", "", 0, on(&TFMainWindow::MRUItemClick), false, false);
    MRUItem3 = AddItem(BSoubor, "MRUItem3", "", 0, on(&TFMainWindow::MRUItemClick), false, false);
    MRUItem4 = AddItem(BSoubor, "MRUItem4", "", 0, on(&TFMainWindow::MRUItemClick), false, false);
    AddItem(BSoubor, "N1", "-");
    // MPrint in the next menu has the same text and the same key, Ctrl+P; change the two together.
    Tisk1 = AddItem(BSoubor, "Tisk1", "&Tisk ...", ::ShortCut('P', Ctrl()), nullptr, true, false);
    AddItem(BSoubor, "N2", "-");
    KOnec1 = AddItem(BSoubor, "KOnec1", "&Konec", 0, on(&TFMainWindow::EndClick));

    // "&Výstup"
    Vstup1 = AddItem(nullptr, "Vstup1", "&Výstup");
    MRTF = AddItem(Vstup1, "MRTF", "Výstup do &RTF ...", 0, nullptr, true, false);
    MPDF = AddItem(Vstup1, "MPDF", "Výstup do P&DF ...", 0, nullptr, true, false);
    MWord = AddItem(Vstup1, "MWord", "Otevřít &externě", 0, nullptr, true, false);
    MPrint = AddItem(Vstup1, "MPrint", "&Tisk ...", ::ShortCut('P', Ctrl()), nullptr, true, false);
    MObject = AddItem(Vstup1, "MObject", "&Ocenit objekt", ::ShortCut(VK_F9, TShiftState()), nullptr, true, false);
    MPreview = AddItem(Vstup1, "MPreview", "&Prohlédnout odhad", ::ShortCut(VK_F9, Shift()), nullptr, true, false);
    MEdit = AddItem(Vstup1, "MEdit", "&Upravit odhad", ::ShortCut(VK_F9, Ctrl()), nullptr, true, false);
    ExportdoXML1 = AddItem(Vstup1, "ExportdoXML1", "Odeslat na Vuvivir", 0, nullptr, true, false);
    VstupdoXML1 = AddItem(Vstup1, "VstupdoXML1", "Výstup do XML", 0, nullptr, true, false);
    VstupdoXSD1 = AddItem(Vstup1, "VstupdoXSD1", "Výstup do XSD", 0, nullptr, false, false);
    // Hidden; its key is how a user checks that a failure leaves a report.
    Test = AddItem(Vstup1, "Test", "Testovací vyjímka", ::ShortCut('E', CtrlAlt()), [](TObject*) { RaiseTestException(); },
                   false, true);

    // "Úpr&avy"
    pravy1 = AddItem(nullptr, "pravy1", "Úpr&avy");
    MUndo = AddItem(pravy1, "MUndo", "&Zpět", ::ShortCut('Z', Ctrl()), nullptr, true, false);
    MRedo = AddItem(pravy1, "MRedo", "&Opakovat", 0, nullptr, true, false);
    AddItem(pravy1, "N3", "-");
    MCut = AddItem(pravy1, "MCut", "&Vyjmout", ::ShortCut('X', Ctrl()), nullptr, true, false);
    MCopy = AddItem(pravy1, "MCopy", "&Kopírovat", ::ShortCut('C', Ctrl()), nullptr, true, false);
    MPaste = AddItem(pravy1, "MPaste", "V&ložit", ::ShortCut('V', Ctrl()), nullptr, true, false);
    AddItem(pravy1, "N4", "-");
    MCutz = AddItem(pravy1, "MCutz", "Vy&jmout do zásobníku ...", ::ShortCut('X', CtrlShift()), nullptr, true, false);
    MCopyz = AddItem(pravy1, "MCopyz", "Ko&pírovat do zásobníku ...", ::ShortCut('C', CtrlShift()), nullptr, true,
                     false);
    MPastez = AddItem(pravy1, "MPastez", "Vložit ze &zásobníku ...", ::ShortCut('V', CtrlShift()), nullptr, true,
                      false);
    AddItem(pravy1, "N5", "-");
    MFind = AddItem(pravy1, "MFind", "&Najít", ::ShortCut('F', Ctrl()), nullptr, true, false);
    MFindNext = AddItem(pravy1, "MFindNext", "Najít &další ...", ::ShortCut('N', Ctrl()), nullptr, true, false);
    MReplace = AddItem(pravy1, "MReplace", "Na&hradit ...", ::ShortCut('H', Ctrl()), nullptr, true, false);

    // "Vloži&t"
    Vloit1 = AddItem(nullptr, "Vloit1", "Vloži&t");
    InsertPic = AddItem(Vloit1, "InsertPic", "&Obrázek ze souboru ...", 0, nullptr, true, false);
    Symbol1 = AddItem(Vloit1, "Symbol1", "&Symbol ...", 0, nullptr, true, false);

    // "&Formát"
    Formt1 = AddItem(nullptr, "Formt1", "&Formát");
    Font = AddItem(Formt1, "Font", "&Písmo ...", 0, nullptr, true, false);
    Paragraph = AddItem(Formt1, "Paragraph", "&Odstavec ...", 0, nullptr, true, false);
    Page = AddItem(Formt1, "Page", "Stránka ...", 0, nullptr, true, false);
    Numbering = AddItem(Formt1, "Numbering", "O&drážky a číslování ...", 0, nullptr, true, false);
    Borders = AddItem(Formt1, "Borders", "O&hraničení a stínování ...", 0, nullptr, true, false);
    Tabelators = AddItem(Formt1, "Tabelators", "&Tabelátory ...", 0, nullptr, true, false);
    EditStyle = AddItem(Formt1, "EditStyle", "Styl ...", 0, nullptr, true, false);
    Tables = AddItem(Formt1, "Tables", "Tabulka", 0, nullptr, true, false);
    TableCreate = AddItem(Tables, "TableCreate", "Vytvořit tabulku", 0, nullptr, true, false);
    TableSplitCells = AddItem(Tables, "TableSplitCells", "Rozdělit buňky", 0, nullptr, true, false);
    TableCombineCells = AddItem(Tables, "TableCombineCells", "Spojit buňky", 0, nullptr, true, false);
    TableInsertRow = AddItem(Tables, "TableInsertRow", "Vložit řádek", 0, nullptr, true, false);
    TableSelectRow = AddItem(Tables, "TableSelectRow", "Označit řádek", 0, nullptr, true, false);
    TableDeleteRow = AddItem(Tables, "TableDeleteRow", "Smazat řádek", 0, nullptr, true, false);
    TableInsertColumn = AddItem(Tables, "TableInsertColumn", "Vložit sloupec", 0, nullptr, true, false);
    TableSelectColumn = AddItem(Tables, "TableSelectColumn", "Označit sloupec", 0, nullptr, true, false);
    TableDeleteColumn = AddItem(Tables, "TableDeleteColumn", "Smazat sloupec", 0, nullptr, true, false);

    // "&Nástroje"
    Nstroje1 = AddItem(nullptr, "Nstroje1", "&Nástroje");
    Kontrolapravopisu1 = AddItem(Nstroje1, "Kontrolapravopisu1", "Kontrola &pravopisu", ::ShortCut(VK_F7, TShiftState()),
                                 nullptr, false, false);
    Znaleckdenk1 = AddItem(Nstroje1, "Znaleckdenk1", "&Znalecký deník", 0, nullptr, false, false);
    Textoveditor1 = AddItem(Nstroje1, "Textoveditor1", "&Textový editor", ::ShortCut(VK_F4, TShiftState()),
                            on(&TFMainWindow::BNewDocClick));
    FotoEditor1 = AddItem(Nstroje1, "FotoEditor1", "Editor fotografií", 0, on(&TFMainWindow::FotoEditor1Click));
    Kalkulaka1 = AddItem(Nstroje1, "Kalkulaka1", "&Kalkulačka", 0, nullptr, true, false);
    Kalend1 = AddItem(Nstroje1, "Kalend1", "K&alendář", 0, nullptr, true, false);
    LexikonmstaobcR1 = AddItem(Nstroje1, "LexikonmstaobcR1", "&Lexikon měst a obcí ČR", 0, nullptr, true, false);
    Editorzsobnkutext1 = AddItem(Nstroje1, "Editorzsobnkutext1", "&Editor zásobníku textů", 0, nullptr, true, false);
    Editorstandard1 = AddItem(Nstroje1, "Editorstandard1", "Editor vybavení", 0, nullptr, true, false);
    EditProfile = AddItem(Nstroje1, "EditProfile", "Editor profilů", ::ShortCut(VK_F12, CtrlShift()), nullptr, false,
                          false);
    Dorvena = AddItem(Nstroje1, "Dorvena", "&Dorvena", 0, nullptr, true, false);
    Elektronickpota1 = AddItem(Nstroje1, "Elektronickpota1", "Elektronická pošta", 0, nullptr, true, false);
    VzdalenaPomoc = AddItem(Nstroje1, "VzdalenaPomoc", "Vzdálená pomoc", 0, nullptr, true, false);
    Odeslnloguemailem1 = AddItem(Nstroje1, "Odeslnloguemailem1", "Odeslání logu e-mailem", 0, nullptr, true, false);
    Aktualizaceprogramu1 = AddItem(Nstroje1, "Aktualizaceprogramu1", "Aktualizace programu", 0, nullptr, false, false);
    DUrs = AddItem(Nstroje1, "DUrs", "Databáze dat THU Ú&RS Praha", 0, nullptr, false, false);
    DRts = AddItem(Nstroje1, "DRts", "Databáze dat THU RTS &Brno", 0, nullptr, false, false);
    DPorovnavaci = AddItem(Nstroje1, "DPorovnavaci", "&Databáze cen porovnatelných nemovitostí", 0, nullptr, false,
                           false);
    Data1 = AddItem(Nstroje1, "Data1", "Databáze pozemků SIM", 0, nullptr, false, false);
    DatabzempozemkPM1 = AddItem(Nstroje1, "DatabzempozemkPM1", "Databázem pozemků PM", 0, nullptr, false, false);

    // "Vo&lby"
    Volby1 = AddItem(nullptr, "Volby1", "Vo&lby");
    Options1 = AddItem(Volby1, "Options1", "Nastavení", 0, nullptr, true, false);
    Nastavenznaleckhodenku1 = AddItem(Volby1, "Nastavenznaleckhodenku1", "Nastavení znaleckého deníku", 0, nullptr,
                                      false, false);
    Rozvazatmetody = AddItem(Volby1, "Rozvazatmetody", "&Rozvázat metody", 0, nullptr, false, false);
    Zadatcertifikt1 = AddItem(Volby1, "Zadatcertifikt1", "&Zadat certifikát", 0, nullptr, true, false);
    Zobrazitcertifikt1 = AddItem(Volby1, "Zobrazitcertifikt1", "Zobrazit &certifikát", 0, nullptr, true, false);

    // "&Okno"
    Okno1 = AddItem(nullptr, "Okno1", "&Okno", 0, on(&TFMainWindow::Okno1Click));
    Uspodat1 = AddItem(Okno1, "Uspodat1", "&Kaskáda", 0, on(&TFMainWindow::Kaskada));
    Dladice1 = AddItem(Okno1, "Dladice1", "&Dlaždice", 0, on(&TFMainWindow::Dlazdice));
    Uspodatikony1 = AddItem(Okno1, "Uspodatikony1", "&Uspořádat ikony", 0, on(&TFMainWindow::Usporadat));
    // In the VCL this names the menu under which an MDI main window lists its open child windows.
    WindowMenu = Okno1;

    // "Nápo&věda"
    Npovda1 = AddItem(nullptr, "Npovda1", "Nápo&věda");
    MHelp = AddItem(Npovda1, "MHelp", "&Nápověda pro Vestora", ::ShortCut(VK_F1, TShiftState()), nullptr, true, false);
    // Each row holds the address of a window field, so the loop below can create the item and
    // store it in one step: the row "MText178" leaves the new item in the field MText178. A
    // further decree needs a field and a row here. The "&" in a caption marks its access key.
    struct Decree {
        TMenuItem** item;
        const char* name;
        const char* caption;
    };
    const Decree decrees[] = {
        {&MText178, "MText178", "Text vyhlášky č. &178/1994 Sb."},
        {&MText295, "MText295", "Text vyhlášky č. &295/1995 Sb."},
        {&MText279, "MText279", "Text vyhlášky č. 27&9/1997 Sb."},
        {&MText127, "MText127", "Text vyhlášky č. 12&7/1999 Sb."},
        {&MText173, "MText173", "Text vyhlášky č. 17&3/2000 Sb."},
        {&MText338, "MText338", "Text vyhlášky č. 338/2001 Sb."},
        {&MText325, "MText325", "Text vyhlášky č. 325/2002 Sb."},
        {&MText540, "MText540", "Text vyhlášky č. 540/2002 Sb."},
        {&MText452, "MText452", "Text vyhlášky č. 452/2003 Sb."},
        {&MText640, "MText640", "Text vyhlášky č. 640/2004 Sb."},
        {&MText151, "MText151", "Text zákona č. 1&51/1997 Sb."},
    };
    // These items are created hidden and disabled, so both states must be changed before a user
    // can open one.
    for (const Decree& d : decrees)
        *d.item = AddItem(Npovda1, d.name, d.caption, 0, nullptr, false, false);
    MTextPM = AddItem(Npovda1, "MTextPM", "Metodika Pelmora", 0, nullptr, false, false);
    MTextLD = AddItem(Npovda1, "MTextLD", "Metodika Lindava", 0, nullptr, false, false);
    // Second names for the two items just made, not new items: hiding MTextMeth1 hides MTextPM.
    // Just MTextMeth3 gets an item of its own.
    MTextMeth1 = MTextPM;
    MTextMeth2 = MTextLD;
    MTextMeth3 = AddItem(Npovda1, "MTextMeth3", "Metodika banky", 0, nullptr, false, false);
    AddItem(Npovda1, "N6", "-");
    OprogramuOrbast1 = AddItem(Npovda1, "OprogramuOrbast1", "&O aplikaci Vestora ...", 0, nullptr, true, false);
}

// The window owns the button and the bar is its parent: the first decides its lifetime and the
// name lookup, the second where it is shown. The parent is set last, so the button enters the bar
// with its icon, handler and states already in place.
TShellToolButton* TFMainWindow::AddButton(TKaToolBar* bar, const char* name, const char* hint, const char* icon,
                                          TNotifyEvent handler, bool visible, bool enabled)
{
    auto* b = new TShellToolButton(this);
    b->SetName(name);
    b->Hint = hint;
    b->IconName = icon;
    b->OnClick = handler;
    b->SetVisible(visible);
    b->SetEnabled(enabled);
    b->SetParent(bar);
    return b;
}

// Follows the same rule as BuildMenus: a button with a null handler starts disabled until its
// command is bound. The buttons repeat menu commands, so the two sides have to be switched
// together, as InstallCommand and the setters at the end do.
void TFMainWindow::BuildToolBars()
{
    auto on = [this](void (TFMainWindow::*m)(TObject*)) -> TNotifyEvent {
        return [this, m](TObject* s) { (this->*m)(s); };
    };
    KaToolBar1 = new TKaToolBar(this);
    KaToolBar1->SetName("KaToolBar1");
    KaToolBar1->SetCaption("Panel nástrojů 1");
    KaToolBar1->SetParent(ControlBar1);
    KaToolBar1->SetAlign(alTop);
    KaToolBar1->SetHeight(26);
    TNewQZ = AddButton(KaToolBar1, "TNewQZ", "Nový odhad QZ", "new", on(&TFMainWindow::BNewQZClick));
    TOpen = AddButton(KaToolBar1, "TOpen", "Otevřít odhad", "open", on(&TFMainWindow::Open));
    TSave = AddButton(KaToolBar1, "TSave", "Uložit odhad", "save", on(&TFMainWindow::Save));
    BPrint = AddButton(KaToolBar1, "BPrint", "Tisk", "print", nullptr, true, false);
    BPreview = AddButton(KaToolBar1, "BPreview", "Prohlédnout odhad", "preview", nullptr, true, false);
    BEdit = AddButton(KaToolBar1, "BEdit", "Upravit odhad", "edit", nullptr, true, false);
    BObject = AddButton(KaToolBar1, "BObject", "Ocenit objekt", "object", nullptr, true, false);
    BWord = AddButton(KaToolBar1, "BWord", "Otevřít externě", "external", nullptr, true, false);
    BCut = AddButton(KaToolBar1, "BCut", "Vyjmout do schránky ", "cut", nullptr, true, false);
    BCopy = AddButton(KaToolBar1, "BCopy", "Kopírovat do schránky", "copy", nullptr, true, false);
    BPaste = AddButton(KaToolBar1, "BPaste", "Vložit ze schránky", "paste", nullptr, true, false);
    BCutz = AddButton(KaToolBar1, "BCutz", "Vyjmout do zásobníku", "cutz", nullptr, true, false);
    BCopyz = AddButton(KaToolBar1, "BCopyz", "Kopírovat do zásobníku", "copyz", nullptr, true, false);
    BPastez = AddButton(KaToolBar1, "BPastez", "Vložit ze zásobníku", "pastez", nullptr, true, false);
    BUndo = AddButton(KaToolBar1, "BUndo", "Zpět", "undo", nullptr, true, false);
    BRedo = AddButton(KaToolBar1, "BRedo", "Opakovat", "redo", nullptr, true, false);
    BMail = AddButton(KaToolBar1, "BMail", "Poslat e-mail", "mail", nullptr, true, false);
    BUpdate = AddButton(KaToolBar1, "BUpdate", "Aktualizovat program", "update", nullptr, false, false);
    ComboBox1 = new TShellComboBox(this);
    ComboBox1->SetName("ComboBox1");
    // The two-digit entries begin with spaces, so code that compares or parses the chosen text
    // must allow for them.
    ComboBox1->SetItems({"150 %", "140 %", "130 %", "120 %", "110 %", "100 %", "  90 %", "  80 %", "  70 %",
                         "  60 %", "  50 %"});
    // Counted from 0, entry 5 is "100 %". An entry added above it would move the default, so this
    // index has to follow the list.
    ComboBox1->SetItemIndex(5);
    ComboBox1->SetWidth(70);
    ComboBox1->SetParent(KaToolBar1);
    BHelp = AddButton(KaToolBar1, "BHelp", "Nápověda", "help", nullptr, true, false);
    BText = AddButton(KaToolBar1, "BText", "Text vyhlášky", "text", nullptr, false, false);
    BCalc = AddButton(KaToolBar1, "BCalc", "Kalkulačka", "calc", nullptr, true, false);
    BCalendar = AddButton(KaToolBar1, "BCalendar", "Kalendář", "calendar", nullptr, true, false);
    BLexikon = AddButton(KaToolBar1, "BLexikon", "Lexikon měst a obcí", "lexicon", nullptr, true, false);
    BEquipment = AddButton(KaToolBar1, "BEquipment", "Editor vybavení", "equipment", nullptr, true, false);
    BDiary = AddButton(KaToolBar1, "BDiary", "Znalecký deník", "diary", nullptr, false, false);
    BTextStore = AddButton(KaToolBar1, "BTextStore", "Zásobník textů", "textstore", nullptr, true, false);
    BProfiles = AddButton(KaToolBar1, "BProfiles", "Editor profilů", "profiles", nullptr, false, false);

    KaToolBar2 = new TKaToolBar(this);
    KaToolBar2->SetName("KaToolBar2");
    KaToolBar2->SetCaption("Panel nástrojů 2");
    KaToolBar2->SetParent(ControlBar1);
    KaToolBar2->SetAlign(alTop);
    KaToolBar2->SetHeight(26);
    KaSimpleComboBox1 = new TShellComboBox(this);
    KaSimpleComboBox1->SetName("KaSimpleComboBox1");
    KaSimpleComboBox1->Sorted = true;
    KaSimpleComboBox1->SetWidth(150);
    // Starts empty and disabled, so it cannot be opened before it has been filled and enabled
    // elsewhere.
    KaSimpleComboBox1->SetEnabled(false);
    KaSimpleComboBox1->SetParent(KaToolBar2);
    BOutline = AddButton(KaToolBar2, "BOutline", "Obrysy", "outline", nullptr, true, false);
    BHighlight = AddButton(KaToolBar2, "BHighlight", "Zvýraznění", "highlight", nullptr, true, false);
    BFontColor = AddButton(KaToolBar2, "BFontColor", "Barva písma", "fontcolor", nullptr, true, false);
    BParColor = AddButton(KaToolBar2, "BParColor", "Barva odstavce", "parcolor", nullptr, true, false);
}

// Binds one command to its menu item and its button at once and enables both. Either may be null
// for a command that has just one of them. An earlier handler is replaced, and visibility is not
// touched: an item created hidden stays hidden after this call.
void TFMainWindow::InstallCommand(TMenuItem* item, TShellToolButton* button, TNotifyEvent handler)
{
    if (item) {
        item->OnClick = handler;
        item->Enabled = true;
    }
    if (button) {
        button->OnClick = handler;
        button->SetEnabled(true);
    }
}

// ---------------------------------------------------------------------------
// Tool states

void TFMainWindow::SetCutCopyEnabled(bool on)
{
    // The button and the menu item of a command are switched in one place so that they cannot
    // disagree. This and the three setters below use the fields without a null test, so they may
    // be called only after BuildMenus and BuildToolBars.
    BCut->SetEnabled(on);
    BCopy->SetEnabled(on);
    MCut->Enabled = on;
    MCopy->Enabled = on;
}

void TFMainWindow::SetPasteEnabled(bool on)
{
    // Kept apart from cut and copy, because pasting can be possible when there is nothing to cut,
    // and the other way round.
    BPaste->SetEnabled(on);
    MPaste->Enabled = on;
}

void TFMainWindow::SetStoreCutCopyEnabled(bool on)
{
    // The text store commands have states of their own, independent of the clipboard commands
    // above.
    BCutz->SetEnabled(on);
    BCopyz->SetEnabled(on);
    MCutz->Enabled = on;
    MCopyz->Enabled = on;
}

void TFMainWindow::SetStorePasteEnabled(bool on)
{
    BPastez->SetEnabled(on);
    MPastez->Enabled = on;
}

// Goes through the four setters, so it covers both the clipboard and the text store on the menu
// and on the tool bar. Undo, redo, find and replace are not affected.
void TFMainWindow::DisableEditCommands()
{
    SetCutCopyEnabled(false);
    SetPasteEnabled(false);
    SetStoreCutCopyEnabled(false);
    SetStorePasteEnabled(false);
}

void TFMainWindow::DisableEditCommandsAtStart() { DisableEditCommands(); }
