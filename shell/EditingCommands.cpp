// The main window's editing commands.
#include "shell/EditingCommands.h"

#include <string>
#include <type_traits>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaBordersDialog.h"
#include "Kalix/richtext/KaPageSetupDialog.h"
#include "Kalix/richtext/KaParagraphDialog.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/richtext/KaStylesDialog.h"
#include "Kalix/richtext/KaTableDialog.h"
#include "Kalix/richtext/KaTabsDialog.h"
#include "platform/richedit/WPDialogs.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Messages.h"
#include "shell/FMainWindow.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellServices.h"
#include "shell/ZasobnikTextu.h"
#include "shell/ShellToolButton.h"

using richedit::TLocation;
using richedit::TWPRichText;
using richedit::WPBulletsDialog;
using richedit::wpdBullets;
using richedit::wpdFind;
using richedit::wpdFont;
using richedit::wpdReplace;
using richedit::wpdSymbol;
using richedit::WPFindDialog;
using richedit::WPFontDialog;
using richedit::WPSymbolDialog;

// A replaceable function object, so callers must go through this variable rather than call the
// dialogs directly. A kind not listed here opens nothing and gives false; the commands below
// ignore the result.
std::function<bool(int, TWPRichText*)> RunEditorDialog = [](int kind, TWPRichText* editor) {
    switch (kind) {
    case wpdFind:
        return WPFindDialog(editor, false);
    case wpdReplace:
        return WPFindDialog(editor, true);
    case wpdSymbol:
        return WPSymbolDialog(editor);
    case wpdFont:
        return WPFontDialog(editor);
    case wpdBullets:
        return WPBulletsDialog(editor);
    default:
        return false;
    }
};

// Looked up afresh on every call, so a handler never holds on to an earlier rich text. The cast
// also gives null when the active control is of another class.
TKaRichText* EditingTarget() { return Globals ? dynamic_cast<TKaRichText*>(Globals->ActiveRichText.Get()) : nullptr; }

namespace {

TWPRichText* editor()
{
    TKaRichText* r = EditingTarget();
    return r ? r->Editor() : nullptr;
}

// Fetches the target again instead of taking it from the caller, since a modal dialog ran in
// between and the active rich text may no longer be the same or there at all.
void refresh()
{
    if (TKaRichText* r = EditingTarget()) {
        r->Editor()->ReformatAll();
        r->Invalidate();
    }
}

// Goes by ActiveEditControl and not by EditingTarget, so cut, copy and paste also reach edits that
// are no rich text.
void toEditControl(UINT message)
{
    if (TWinControl* c = TFMainWindow::ActiveEditControl)
        c->Perform(message, 0, 0);
}

void dialog(int kind)
{
    if (TWPRichText* e = editor()) {
        RunEditorDialog(kind, e);
        refresh();
    }
}

// Runs a table operation of the editor on the caret's table.
template <typename F>
void table(F op)
{
    // Tests only that there is an editor; an operation that depends on the caret being in a table,
    // such as selectRow, tests that itself.
    if (TWPRichText* e = editor()) {
        op(e);
        refresh();
    }
}

// Changes ASCII letters only and leaves other bytes alone, which is enough for comparing with the
// picture extensions.
std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void insertPicture()
{
    TWPRichText* e = editor();
    if (!e)
        return;
    TOpenDialog dialog(nullptr);
    dialog.Title = "Vložit obrázek";
    dialog.InitialDir = AnsiString(GetExeDir().c_str());
    dialog.DefaultExt = "BMP";
    dialog.Filter = "Bitmaps (*.bmp)|*.bmp|JPEG Image File (*.jpg)|*.jpg|GIF file (*.gif)|*.gif|Metafiles "
                    "(*.wmf)|*.wmf|All files (*.*)|*.*";
    if (!dialog.Execute())
        return;
    const std::string file = dialog.FileName.c_str();
    const size_t dot = file.find_last_of('.');
    const size_t slash = file.find_last_of("/\\");
    // A dot before the last slash belongs to a folder name. For "/a.b/pic" the dot is at 2 and the
    // slash at 4, so the extension is empty; "photo.jpeg" gives "JPEG".
    const std::string ext =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : upper(file.substr(dot + 1));
    // The "All files" filter lets the user pick anything, so the extension is checked again here;
    // other types end the command without a message.
    if (ext != "BMP" && ext != "WMF" && ext != "JPG" && ext != "JPEG" && ext != "GIF")
        return;
    // A file the editor cannot read inserts nothing.
    e->InsertPictureFile(dialog.FileName);
    refresh();
}

// The format dialogs of the class library, owned by the main window under
// the names its form gives them.
template <typename D>
D* formatDialog(TFMainWindow* main, const char* name)
{
    // Reusing the component found by name keeps a repeated installation from creating a second
    // dialog. The new one gets the main window as its owner, so nothing here deletes it.
    if (auto* existing = dynamic_cast<D*>(main->FindComponent(name)))
        return existing;
    auto* dlg = new D(main);
    dlg->SetName(name);
    return dlg;
}

// Runs a format dialog on the active rich text; nothing without one.
template <typename D>
void runFormatDialog(D* dlg)
{
    TKaRichText* r = EditingTarget();
    if (!r || !dlg)
        return;
    dlg->RichText = r;
    // Decided at compile time: for the other dialog types this assignment is dropped, so they need
    // no StyleCollection member.
    if constexpr (std::is_same_v<D, TKaStylesDlg>)
        dlg->StyleCollection = TKaRichText::GlobalStyleCollection;
    dlg->Execute();
    // The dialog outlives this call, while the rich text may not, so the pointer is held only
    // while the dialog runs.
    dlg->RichText = nullptr;
    refresh();
}

// Finds the row's limits by moving the caret itself one position at a time. With a row at 40 to 52
// and the caret at 45, the first loop stops at start 40, the second at end 52, and SetSelection
// gets 40 and 12.
void selectRow(TWPRichText* e)
{
    if (!e->InTable())
        return;
    const TLocation at = e->GetCPLocation();
    // The row's first and last cell paragraphs.
    uint32_t start = e->GetCPPosition();
    const int row = e->GetRowNumberInTable();
    // The test against 0 comes first because start is unsigned and start - 1 would wrap.
    while (start > 0) {
        e->SetCPPosition(start - 1);
        if (!e->InTable() || e->GetRowNumberInTable() != row)
            break;
        --start;
    }
    // The backward walk leaves the caret before the row or at its start. It must go back first, as
    // the forward walk takes its starting point from the caret.
    e->SetCPLocation(at);
    uint32_t end = e->GetCPPosition();
    const uint32_t n = e->Document().CharCount(true);
    while (end < n) {
        e->SetCPPosition(end + 1);
        if (!e->InTable() || e->GetRowNumberInTable() != row)
            break;
        ++end;
    }
    e->SetSelection(start, end - start);
}

void selectColumn(TWPRichText* e)
{
    if (!e->InTable())
        return;
    // The editor selects continuous ranges: the column's cell at the caret
    // is selected whole.
    const uint32_t pos = e->GetCPPosition();
    const TLocation at = e->GetCPLocation();
    // Subtracting the offset within the paragraph gives the paragraph's start: position 120 with
    // offset 5 gives 115, and a length of 8 then selects from 115 for 8.
    const uint32_t parStart = pos - static_cast<uint32_t>(at.offset);
    const uint32_t parLen = static_cast<uint32_t>(e->Document().Par(static_cast<size_t>(at.par)).Length());
    e->SetSelection(parStart, parLen);
}

}  // namespace

// The handlers look up their target when they run, not here, so this can be called before any rich
// text is active.
void InstallEditingCommands(TFMainWindow* main)
{
    if (!main)
        return;
    // Reads both enabled states before InstallCommand and writes them back after it; a null item
    // or button is skipped.
    auto install = [main](TMenuItem* item, TShellToolButton* button, TNotifyEvent handler) {
        // The hooks decide what is enabled; wiring changes none of it.
        const bool itemOn = item ? item->Enabled : false;
        const bool buttonOn = button ? button->Enabled() : false;
        main->InstallCommand(item, button, std::move(handler));
        if (item)
            item->Enabled = itemOn;
        if (button)
            button->SetEnabled(buttonOn);
    };
    install(main->MCut, main->BCut, [](TObject*) { toEditControl(WM_CUT); });
    install(main->MCopy, main->BCopy, [](TObject*) { toEditControl(WM_COPY); });
    install(main->MPaste, main->BPaste, [](TObject*) { toEditControl(WM_PASTE); });
    install(main->MUndo, main->BUndo, [](TObject*) {
        if (TWPRichText* e = editor(); e && e->CanUndo()) {
            e->Undo();
            refresh();
        }
    });
    install(main->MRedo, main->BRedo, [](TObject*) {
        if (TWPRichText* e = editor(); e && e->CanRedo()) {
            e->Redo();
            refresh();
        }
    });
    install(main->MFind, nullptr, [](TObject*) { dialog(wpdFind); });
    install(main->MReplace, nullptr, [](TObject*) { dialog(wpdReplace); });
    install(main->MFindNext, nullptr, [](TObject*) {
        TWPRichText* e = editor();
        if (!e)
            return;
        // Goes on from the text found last, which the find leaves selected.
        const std::string text = e->GetSelAsStr();
        // Without a selection there is no text to go on from, so the find dialog opens instead.
        if (text.empty())
            RunEditorDialog(wpdFind, e);
        else
            e->FindNext(text);
        refresh();
    });
    install(main->Symbol1, nullptr, [](TObject*) { dialog(wpdSymbol); });
    install(main->Font, nullptr, [](TObject*) { dialog(wpdFont); });
    install(main->Numbering, nullptr, [](TObject*) { dialog(wpdBullets); });
    install(main->InsertPic, nullptr, [](TObject*) { insertPicture(); });
    // The format dialogs on the active rich text.
    auto* parDlg = formatDialog<TKaParDlg>(main, "KaParDlg1");
    auto* pageDlg = formatDialog<TKaPageDlg>(main, "KaPageDlg1");
    auto* borderDlg = formatDialog<TKaBorderDlg>(main, "KaBorderDlg1");
    auto* tabsDlg = formatDialog<TKaTabsDlg>(main, "KaTabsDlg1");
    auto* stylesDlg = formatDialog<TKaStylesDlg>(main, "KaStylesDlg1");
    install(main->Paragraph, nullptr, [parDlg](TObject*) { runFormatDialog(parDlg); });
    install(main->Page, nullptr, [pageDlg](TObject*) { runFormatDialog(pageDlg); });
    install(main->Borders, nullptr, [borderDlg](TObject*) { runFormatDialog(borderDlg); });
    install(main->Tabelators, nullptr, [tabsDlg](TObject*) { runFormatDialog(tabsDlg); });
    install(main->EditStyle, nullptr, [stylesDlg](TObject*) { runFormatDialog(stylesDlg); });
    // "Kontrola pravopisu": the whole active text checked again; on while
    // the Czech dictionary is installed.
    main->InstallCommand(main->Kontrolapravopisu1, nullptr, [](TObject*) {
        TWPRichText* e = editor();
        if (!e)
            return;
        InitSpelling();
        e->SpellCheckAll();
        refresh();
    });
    // Read once at installation, and set after InstallCommand so that this value is the one that
    // stays.
    main->Kontrolapravopisu1->Enabled = SpellingAvailable();

    TShellServices& services = ShellServices();
    // A service that is already set is kept, so one installed earlier takes precedence over this
    // default.
    if (!services.TextStoreHasEntries)
        services.TextStoreHasEntries = [](int context) {
            // Without a text store the answer is false; the context is narrowed to 16 bits before
            // the count.
            return ZasobnikTextu && ZasobnikTextu->CountOfKind(static_cast<std::uint16_t>(context)) > 0;
        };
    if (!services.RichTextContext)
        services.RichTextContext = [](TWinControl* c) {
            // A null control or one of another class fails the cast and gives context 0.
            auto* r = dynamic_cast<TKaRichText*>(c);
            return r ? static_cast<int>(r->GetContext()) : 0;
        };

    // The table commands live in the "Tabulka" submenu, which the hooks
    // enable; the commands themselves are always on.
    auto* tableDlg = formatDialog<TKaTableDlg>(main, "KaTableDlg1");
    main->InstallCommand(main->TableCreate, nullptr, [tableDlg](TObject*) { runFormatDialog(tableDlg); });
    main->InstallCommand(main->TableSplitCells, nullptr, [](TObject*) { table([](TWPRichText* e) { e->SplitCell(); }); });
    main->InstallCommand(main->TableCombineCells, nullptr, [](TObject*) { table([](TWPRichText* e) { e->CombineCells(); }); });
    main->InstallCommand(main->TableInsertRow, nullptr, [](TObject*) { table([](TWPRichText* e) { e->InsertRow(); }); });
    main->InstallCommand(main->TableSelectRow, nullptr, [](TObject*) { table(selectRow); });
    main->InstallCommand(main->TableDeleteRow, nullptr, [](TObject*) { table([](TWPRichText* e) { e->DeleteRow(); }); });
    main->InstallCommand(main->TableInsertColumn, nullptr, [](TObject*) { table([](TWPRichText* e) { e->InsertColumn(); }); });
    main->InstallCommand(main->TableSelectColumn, nullptr, [](TObject*) { table(selectColumn); });
    main->InstallCommand(main->TableDeleteColumn, nullptr, [](TObject*) { table([](TWPRichText* e) { e->DeleteColumn(); }); });
}
