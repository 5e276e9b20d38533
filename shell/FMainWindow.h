// The main window of Vestora: the MDI parent of every document window, the
// owner of the menus, tool bars, status bar, document manager, undo stack,
// report engine slot and the auto-save timer. Reached through FMainWindow.
//
// Every command of the menus and tool bars exists here; a command whose
// handler belongs to another module stays disabled until that module wires
// it (InstallCommand).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/ComponentLink.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Menus.h"

class TKaRichText;       // the rich-text control (rich-text module)
class TKaReporter;       // the report engine (rich-text module)
class TKaReview;
class TKaUndoStack;
class TShellToolButton;
class TShellComboBox;
class TStatusPanel;
class TMDIClient;
class TMenuBar;
struct MethodPriceResult;

class TFMainWindow : public TKaForm {
public:
    explicit TFMainWindow(TComponent* AOwner);
    ~TFMainWindow() override;

    // --- Components ---
    TKaMainMenu* KaMainMenu1 = nullptr;
    TKaStatusBar* KaStatusBar1 = nullptr;
    TPanel* ControlBar1 = nullptr;
    TKaToolBar* KaToolBar1 = nullptr;
    TKaToolBar* KaToolBar2 = nullptr;
    TTimer* Timer = nullptr;
    TKaAppStatus* VexaApplication = nullptr;
    TKaUndoStack* KaUndoStack1 = nullptr;
    // Filled by the rich-text module at start-up (none until then): the
    // report engine and the hidden rich text on which reports are built.
    TKaReporter* KaReporter1 = nullptr;
    TKaRichText* KaRichText1 = nullptr;
    TMDIClient* MDIClient = nullptr;
    TMenuBar* MenuBar1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    // --- "&Soubor" ---
    TMenuItem* BSoubor = nullptr;
    TMenuItem* BNew = nullptr;
    TMenuItem* BNewQZ = nullptr;
    TMenuItem* BNewDoc = nullptr;
    TMenuItem* BOpen = nullptr;
    TMenuItem* BSave = nullptr;
    TMenuItem* BSaveAs = nullptr;
    TMenuItem* BImportMain = nullptr;
    TMenuItem* BImportMintaro = nullptr;
    TMenuItem* MRUStarter = nullptr;
    TMenuItem* MRUItem1 = nullptr;
    TMenuItem* MRUItem2 = nullptr;
    TMenuItem* MRUItem3 = nullptr;
    TMenuItem* MRUItem4 = nullptr;
    TMenuItem* Tisk1 = nullptr;
    TMenuItem* KOnec1 = nullptr;
    // --- "&Výstup" ---
    TMenuItem* Vstup1 = nullptr;
    TMenuItem* MRTF = nullptr;
    TMenuItem* MPDF = nullptr;
    TMenuItem* MWord = nullptr;
    TMenuItem* MPrint = nullptr;
    TMenuItem* MObject = nullptr;
    TMenuItem* MPreview = nullptr;
    TMenuItem* MEdit = nullptr;
    TMenuItem* ExportdoXML1 = nullptr;
    TMenuItem* VstupdoXML1 = nullptr;
    TMenuItem* VstupdoXSD1 = nullptr;
    TMenuItem* Test = nullptr;
    // --- "Úpr&avy" ---
    TMenuItem* pravy1 = nullptr;
    TMenuItem* MUndo = nullptr;
    TMenuItem* MRedo = nullptr;
    TMenuItem* MCut = nullptr;
    TMenuItem* MCopy = nullptr;
    TMenuItem* MPaste = nullptr;
    TMenuItem* MCutz = nullptr;
    TMenuItem* MCopyz = nullptr;
    TMenuItem* MPastez = nullptr;
    TMenuItem* MFind = nullptr;
    TMenuItem* MFindNext = nullptr;
    TMenuItem* MReplace = nullptr;
    // --- "Vloži&t" ---
    TMenuItem* Vloit1 = nullptr;
    TMenuItem* InsertPic = nullptr;
    TMenuItem* Symbol1 = nullptr;
    // --- "&Formát" ---
    TMenuItem* Formt1 = nullptr;
    TMenuItem* Font = nullptr;
    TMenuItem* Paragraph = nullptr;
    TMenuItem* Page = nullptr;
    TMenuItem* Numbering = nullptr;
    TMenuItem* Borders = nullptr;
    TMenuItem* Tabelators = nullptr;
    TMenuItem* EditStyle = nullptr;
    TMenuItem* Tables = nullptr;
    TMenuItem* TableCreate = nullptr;
    TMenuItem* TableSplitCells = nullptr;
    TMenuItem* TableCombineCells = nullptr;
    TMenuItem* TableInsertRow = nullptr;
    TMenuItem* TableSelectRow = nullptr;
    TMenuItem* TableDeleteRow = nullptr;
    TMenuItem* TableInsertColumn = nullptr;
    TMenuItem* TableSelectColumn = nullptr;
    TMenuItem* TableDeleteColumn = nullptr;
    // --- "&Nástroje" ---
    TMenuItem* Nstroje1 = nullptr;
    TMenuItem* Kontrolapravopisu1 = nullptr;
    TMenuItem* Znaleckdenk1 = nullptr;
    TMenuItem* Textoveditor1 = nullptr;
    TMenuItem* FotoEditor1 = nullptr;
    TMenuItem* Kalkulaka1 = nullptr;
    TMenuItem* Kalend1 = nullptr;
    TMenuItem* LexikonmstaobcR1 = nullptr;
    TMenuItem* Editorzsobnkutext1 = nullptr;
    TMenuItem* Editorstandard1 = nullptr;
    TMenuItem* EditProfile = nullptr;
    TMenuItem* Dorvena = nullptr;
    TMenuItem* Elektronickpota1 = nullptr;
    TMenuItem* VzdalenaPomoc = nullptr;
    TMenuItem* Odeslnloguemailem1 = nullptr;
    TMenuItem* Aktualizaceprogramu1 = nullptr;
    TMenuItem* DUrs = nullptr;
    TMenuItem* DRts = nullptr;
    TMenuItem* DPorovnavaci = nullptr;
    TMenuItem* Data1 = nullptr;
    TMenuItem* DatabzempozemkPM1 = nullptr;
    // --- "Vo&lby" ---
    TMenuItem* Volby1 = nullptr;
    TMenuItem* Options1 = nullptr;
    TMenuItem* Nastavenznaleckhodenku1 = nullptr;
    TMenuItem* Rozvazatmetody = nullptr;
    TMenuItem* Zadatcertifikt1 = nullptr;
    TMenuItem* Zobrazitcertifikt1 = nullptr;
    // --- "&Okno" ---
    TMenuItem* Okno1 = nullptr;
    TMenuItem* Uspodat1 = nullptr;
    TMenuItem* Dladice1 = nullptr;
    TMenuItem* Uspodatikony1 = nullptr;
    // --- "Nápo&věda" ---
    TMenuItem* Npovda1 = nullptr;
    TMenuItem* MHelp = nullptr;
    TMenuItem* MText178 = nullptr;
    TMenuItem* MText295 = nullptr;
    TMenuItem* MText279 = nullptr;
    TMenuItem* MText127 = nullptr;
    TMenuItem* MText173 = nullptr;
    TMenuItem* MText338 = nullptr;
    TMenuItem* MText325 = nullptr;
    TMenuItem* MText540 = nullptr;
    TMenuItem* MText452 = nullptr;
    TMenuItem* MText640 = nullptr;
    TMenuItem* MText151 = nullptr;
    TMenuItem* MTextPM = nullptr;
    TMenuItem* MTextLD = nullptr;
    TMenuItem* MTextMeth1 = nullptr;
    TMenuItem* MTextMeth2 = nullptr;
    TMenuItem* MTextMeth3 = nullptr;
    TMenuItem* OprogramuOrbast1 = nullptr;

    // --- Tool bar 1 ---
    TShellToolButton* TNewQZ = nullptr;
    TShellToolButton* TOpen = nullptr;
    TShellToolButton* TSave = nullptr;
    TShellToolButton* BPrint = nullptr;
    TShellToolButton* BPreview = nullptr;
    TShellToolButton* BEdit = nullptr;
    TShellToolButton* BObject = nullptr;
    TShellToolButton* BWord = nullptr;
    TShellToolButton* BCut = nullptr;
    TShellToolButton* BCopy = nullptr;
    TShellToolButton* BPaste = nullptr;
    TShellToolButton* BCutz = nullptr;
    TShellToolButton* BCopyz = nullptr;
    TShellToolButton* BPastez = nullptr;
    TShellToolButton* BUndo = nullptr;
    TShellToolButton* BRedo = nullptr;
    TShellToolButton* BMail = nullptr;
    TShellToolButton* BUpdate = nullptr;
    TShellComboBox* ComboBox1 = nullptr;
    TShellToolButton* BHelp = nullptr;
    TShellToolButton* BText = nullptr;
    TShellToolButton* BCalc = nullptr;
    TShellToolButton* BCalendar = nullptr;
    TShellToolButton* BLexikon = nullptr;
    TShellToolButton* BEquipment = nullptr;
    TShellToolButton* BDiary = nullptr;
    TShellToolButton* BTextStore = nullptr;
    TShellToolButton* BProfiles = nullptr;
    // --- Tool bar 2 (formatting) ---
    TShellComboBox* KaSimpleComboBox1 = nullptr;
    TShellToolButton* BOutline = nullptr;     // "Obrysy"
    TShellToolButton* BHighlight = nullptr;   // "Zvýraznění"
    TShellToolButton* BFontColor = nullptr;   // "Barva písma"
    TShellToolButton* BParColor = nullptr;    // "Barva odstavce"

    // The import plug-in menu: 20 slots (items and library paths).
    std::array<TMenuItem*, 20> ImportItems{};
    std::array<AnsiString, 20> ImportPaths;

    // The data-bound control that last became active or started editing;
    // none once it went inactive or was destroyed with its window.
    static TComponentPtr<TWinControl> ActiveEditControl;

    // --- Document commands ---
    void New(TObject* Sender);
    void BNewQZClick(TObject* Sender);
    void BNewDocClick(TObject* Sender);
    void FotoEditor1Click(TObject* Sender);
    void Open(TObject* Sender);
    void Save(TObject* Sender);
    void SaveAs(TObject* Sender);
    static bool SaveDocument(TKaDocument* doc);
    static bool SaveDocumentAs(TKaDocument* doc);
    void BSouborClick(TObject* Sender);
    void MRUItemClick(TObject* Sender);
    // "Uložit" (menu, F2 and the tool bar) is on only while a document is
    // active: without one there is nothing to save.
    void UpdateSaveCommands();
    void EndClick(TObject* Sender);
    // The title names the file of the active document first, then the
    // program ("odhad.pos - Vestora QZ, verze 1.5.76"): on the task bar two
    // estimates are told apart. Without a document it is the program alone.
    void UpdateTitle();
    // The window's place, size and maximised state go into the options when
    // it closes and come from them at the next start (until a run has kept
    // them, the window opens maximised).
    void KeepPlaceInOptions();
    void TakePlaceFromOptions();

    // --- Window commands ---
    void Kaskada(TObject* Sender);
    void Dlazdice(TObject* Sender);
    void Usporadat(TObject* Sender);
    void Okno1Click(TObject* Sender);

    // --- Tool states ---
    void SetCutCopyEnabled(bool on);
    void SetPasteEnabled(bool on);
    void SetStoreCutCopyEnabled(bool on);
    void SetStorePasteEnabled(bool on);
    void DisableEditCommands();
    void DisableEditCommandsAtStart();

    // --- Hooks, rich-text tools, status bar ---
    void InstallConfigHooks();
    static void EnableRichTextTools(TFMainWindow* main, TWinControl* richText);
    static void DisableRichTextTools(TFMainWindow* main, TWinControl* richText);
    static void UpdateStatusBar(TFMainWindow* main, MethodPriceResult& record);
    void KaStatusBar1DrawPanel(TStatusBar* bar, TStatusPanel* panel, const TRect& rect);
    void KaStatusBar1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void KaUndoStack1Change(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // --- Reports ---
    // Copies the number symbols of the "Print" options into the engine.
    static void SetReporterSymbols(TKaReporter* reporter);
    // Output commands (OutputCommands.cpp) and printing (ReportPrint.cpp).
    void BPreviewClick(TObject* Sender);
    void BEditClick(TObject* Sender);
    void BWordClick(TObject* Sender);
    void MRTFClick(TObject* Sender);
    void MPDFClick(TObject* Sender);
    void MObjectClick(TObject* Sender);
    void Print(TObject* Sender);
    // The review's report as PDF beside its file (overwrite: without asking;
    // name: the file to place it beside, the review's own when empty;
    // written: takes the name of the file written).
    bool PDFCreate(TKaReview* review, bool overwrite, const TKaString& name, TKaString* written = nullptr);

    // --- Auto-save ---
    void AutoSave(TObject* Sender);

    // Wires a command of another module: the handler runs on a click of the
    // menu item and of the tool button given (either may be none), which are
    // enabled.
    void InstallCommand(TMenuItem* item, TShellToolButton* button, TNotifyEvent handler);

    // Every menu item of the main menu, by component name; none for another.
    TMenuItem* FindMenuItem(const AnsiString& name) const;

protected:
    // The main window's activation passes on to its active document window.
    void Activate() override;

private:
    void BuildMenus();
    void BuildToolBars();
    TMenuItem* AddItem(TMenuItem* parent, const char* name, const char* caption, TShortCut key = 0,
                       TNotifyEvent handler = nullptr, bool visible = true, bool enabled = true);
    TShellToolButton* AddButton(TKaToolBar* bar, const char* name, const char* hint, const char* icon,
                                TNotifyEvent handler = nullptr, bool visible = true, bool enabled = true);
    void NewEstimate(bool clearLog);
    // The new document's name from the naming dialog, when auto-save asks
    // for one first; the name gets the kind's extension (without the dot).
    bool NameNewDocument(AnsiString& path, bool& named, const char* extension = "pos");
    void ShowNewDocument(TKaDocument* doc);
    void RefreshOutputCommands(TKaForm* active);
};

extern TFMainWindow* FMainWindow;
