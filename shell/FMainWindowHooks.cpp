// The main window's hooks into the class library, its rich-text tools,
// status bar events and closing.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/lists/KaActiveControl.h"
#include "Kalix/core/Kaexception.h"
#include "model/Posudek.h"
#include "platform/vcl/MDI.h"
#include "shell/Ending.h"
#include "shell/FMainWindow.h"
#include "shell/FObjekt.h"
#include "shell/FPosudek.h"
#include "shell/OutputCommands.h"
#include "shell/ShellComboBox.h"
#include "shell/ShellOptions.h"
#include "shell/ShellServices.h"
#include "shell/ShellToolButton.h"
#include "shell/StatusPanels.h"
#include "shell/Shutdown.h"

TShellServices& ShellServices()
{
    static TShellServices services;
    return services;
}

namespace {

bool isRichText(TWinControl* c) { return c && c->Tag == KIND_RICH_TEXT; }

void activeControl(TWinControl* c)
{
    TFMainWindow* main = FMainWindow;
    if (!main)
        return;
    TFMainWindow::ActiveEditControl = c;
    main->SetCutCopyEnabled(true);
    main->SetPasteEnabled(true);
    if (Globals && Globals->ActiveRichText)
        TFMainWindow::DisableRichTextTools(main, Globals->ActiveRichText);
}

void editedControl(TWinControl* c)
{
    TFMainWindow* main = FMainWindow;
    if (!main)
        return;
    TFMainWindow::ActiveEditControl = c;
    main->SetCutCopyEnabled(false);
    main->SetPasteEnabled(true);
    if (isRichText(c)) {
        TFMainWindow::EnableRichTextTools(main, c);
        TFMainWindow::UpdateStatusBar(main, StatusRecord);
        main->SetStoreCutCopyEnabled(true);
        const TShellServices& s = ShellServices();
        if (s.TextStoreHasEntries) {
            const int context = s.RichTextContext ? s.RichTextContext(c) : 0;
            if (s.TextStoreHasEntries(context) || s.TextStoreHasEntries(0))
                main->SetStorePasteEnabled(true);
        }
    } else if (Globals && Globals->ActiveRichText) {
        TFMainWindow::DisableRichTextTools(main, Globals->ActiveRichText);
    }
}

void inactiveControl(TWinControl*)
{
    TFMainWindow::ActiveEditControl = nullptr;
    if (FMainWindow)
        FMainWindow->SetCutCopyEnabled(false);
}

void selection(TWinControl*)
{
    if (FMainWindow)
        FMainWindow->SetCutCopyEnabled(true);
}

void noSelection(TWinControl*)
{
    if (FMainWindow)
        FMainWindow->SetCutCopyEnabled(false);
}

// The form a control lies on: the first form among it and its parents.
TCustomForm* formOf(TControl* control)
{
    for (; control; control = control->Parent())
        if (auto* form = dynamic_cast<TCustomForm*>(control))
            return form;
    return nullptr;
}

// An edit: the document the edited control works on is changed (the active
// one for a control that finds none, such as the main window's own bars,
// which act on the active window, or when no control is told), what follows
// from the edit is computed once, and every window shows what was computed.
void dataChanged(TWinControl* control)
{
    TFMainWindow* main = FMainWindow;
    if (!main || !KalixBasedApplication)
        return;
    TCustomForm* form = control ? formOf(control) : KalixBasedApplication->GetActiveWindow();
    // A tool window or the options edit data of their own: the document
    // shown before them stays as it was.
    const std::vector<TKaForm*>& popups = KalixBasedApplication->GetPopupWindows();
    if (form && std::find(popups.begin(), popups.end(), form) != popups.end())
        return;
    TKaDocument* doc = control ? FindOwnerDocument(control) : nullptr;
    if (!doc)
        doc = KalixBasedApplication->GetActiveDocument();
    if (doc)
        doc->Saved = false;
    // A window showing the computed figures may store what it shows (a
    // field left while it is refreshed): that is the same edit, computed
    // once.
    static bool computing = false;
    if (computing)
        return;
    computing = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{computing};
    // The review computes what follows from the edit by its type's hook.
    if (auto* review = dynamic_cast<TKaReview*>(doc)) {
        review->ComputeDerived();
        ShowComputedFigures(review);
    }
    if (doc)
        TFMainWindow::UpdateStatusBar(main, StatusRecord);
}

// No edit: the status bar shows the active document's state again.
void dataRefresh(TWinControl*)
{
    TFMainWindow* main = FMainWindow;
    if (main && KalixBasedApplication && KalixBasedApplication->GetActiveDocument())
        TFMainWindow::UpdateStatusBar(main, StatusRecord);
    // A document opened (however: "Otevřít", the list itself, the command
    // line) went first in the recently used list.
    if (main)
        RecordRecentlyUsedList();
}

// The summary of the status bar belongs to the object window calculated
// last (and the result windows it opened): another object window or a
// review window taking the place clears it.
void forgetOtherWindowsSummary(TFMainWindow* main)
{
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    if (!main || !main->KaStatusBar1 || !active || IsStatusRecordWindow(active) || StatusRecord.Mask == 0)
        return;
    const TShellServices& s = ShellServices();
    const bool review = dynamic_cast<TFPosudek*>(active) != nullptr;
    const bool object = (s.IsObjectWindow && s.IsObjectWindow(active)) ||
                        (s.IsBankObjectWindow && s.IsBankObjectWindow(active));
    if (!review && !object)
        return;
    StatusRecord = MethodPriceResult();
    SetStatusRecordWindow(nullptr);
    main->KaStatusBar1->Panels()->Clear();
}

void formActivated(TWinControl* form)
{
    (void)form;
    UpdateOutputCommands(FMainWindow);
    forgetOtherWindowsSummary(FMainWindow);
}

// Whether the review window shows an estimate of the bank's edition.
bool isBankEstimate(const TFPosudek* window)
{
    TKaReview* review = window ? window->Review() : nullptr;
    const TKaMReview* type = review ? review->GetReviewType() : nullptr;
    return type && type->Name && std::strcmp(type->Name, "REV_QUORVIA") == 0;
}

}  // namespace

void UpdateOutputCommands(TFMainWindow* main)
{
    if (!main)
        return;
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    const auto* reviewWindow = dynamic_cast<TFPosudek*>(active);
    const bool review = reviewWindow != nullptr;
    TShellToolButton* buttons[] = {main->BPreview, main->BEdit, main->BWord};
    TMenuItem* items[] = {main->MRTF, main->MPDF, main->MPreview, main->MEdit, main->MWord};
    // Output commands whose handlers are not wired yet stay disabled.
    for (TShellToolButton* b : buttons)
        b->SetEnabled(review && b->OnClick);
    for (TMenuItem* i : items)
        i->Enabled = review && i->OnClick;
    // "Odeslat na Vuvivir" files a bank estimate with the bank: offered only
    // while the estimate's window is active (a decree review has nothing to
    // file there).
    main->ExportdoXML1->Enabled = review && main->ExportdoXML1->OnClick && isBankEstimate(reviewWindow);
    // "Ocenit objekt" belongs to the object window: shown and enabled while
    // one is active, hidden for a review window and any other, and shown
    // again as soon as an object window is active once more.
    const bool object =
        !review && active && ShellServices().IsObjectWindow && ShellServices().IsObjectWindow(active);
    main->BObject->SetVisible(object);
    main->MObject->Visible = object;
    main->BObject->SetEnabled(object && main->BObject->OnClick);
    main->MObject->Enabled = object && main->MObject->OnClick;
    // Printing needs a document: a review (from any of its windows) or a
    // text document.
    const bool document =
        review || object || (KalixBasedApplication && KalixBasedApplication->GetActiveDocument());
    main->BPrint->SetEnabled(document && main->BPrint->OnClick);
    main->MPrint->Enabled = document && main->MPrint->OnClick;
    main->Tisk1->Enabled = document && main->Tisk1->OnClick;
    main->UpdateSaveCommands();
}

void TFMainWindow::InstallConfigHooks()
{
    if (!Globals)
        return;
    // A control or rich text destroyed with its window leaves the editing
    // commands as a control that went inactive does: nothing to act on.
    TFMainWindow::ActiveEditControl.SetOnGone([](TComponent*) {
        if (FMainWindow)
            FMainWindow->SetCutCopyEnabled(false);
    });
    Globals->ActiveRichText.SetOnGone([](TComponent*) {
        if (FMainWindow)
            TFMainWindow::DisableRichTextTools(FMainWindow, nullptr);
    });
    Globals->OnControlActive = &activeControl;
    Globals->OnControlEdited = &editedControl;
    Globals->OnControlInactive = &inactiveControl;
    Globals->OnControlSelect = &selection;
    Globals->OnControlUnselect = &noSelection;
    Globals->OnControlDataChanged = &dataChanged;
    Globals->OnFormActivated = &formActivated;
    Globals->OnDataRefresh = &dataRefresh;
}

void TFMainWindow::EnableRichTextTools(TFMainWindow* main, TWinControl* richText)
{
    if (!main || !richText)
        return;
    if (ShellServices().AttachFormattingTools)
        ShellServices().AttachFormattingTools(main, richText);
    for (TShellToolButton* b : {main->BOutline, main->BHighlight, main->BFontColor, main->BParColor, main->BUndo,
                                main->BRedo})
        b->SetEnabled(true);
    for (TMenuItem* i : {main->MUndo, main->MRedo, main->MFind, main->MReplace, main->MFindNext, main->InsertPic,
                         main->Symbol1, main->Font, main->Paragraph, main->Page, main->Numbering, main->Borders,
                         main->Tabelators, main->Tables, main->EditStyle})
        i->Enabled = true;
    main->KaSimpleComboBox1->SetEnabled(true);
    if (Globals)
        Globals->ActiveRichText = richText;
}

void TFMainWindow::DisableRichTextTools(TFMainWindow* main, TWinControl* richText)
{
    if (!main)
        return;
    if (richText && ShellServices().DetachFormattingTools)
        ShellServices().DetachFormattingTools(main, richText);
    for (TShellToolButton* b : {main->BOutline, main->BHighlight, main->BFontColor, main->BParColor, main->BUndo,
                                main->BRedo})
        b->SetEnabled(false);
    for (TMenuItem* i : {main->MUndo, main->MRedo, main->MFind, main->MReplace, main->MFindNext, main->InsertPic,
                         main->Symbol1, main->Font, main->Paragraph, main->Page, main->Numbering, main->Borders,
                         main->Tabelators, main->Tables, main->EditStyle})
        i->Enabled = false;
    main->KaSimpleComboBox1->SetEnabled(false);
    if (Globals)
        Globals->ActiveRichText = nullptr;
}

void TFMainWindow::UpdateStatusBar(TFMainWindow* main, MethodPriceResult& record)
{
    if (main && main->KaStatusBar1) {
        // A note shown in the bar's single panel gives way to the summary.
        main->KaStatusBar1->SetSimplePanel(false);
        ShowStatusPanels(main->KaStatusBar1, record);
    }
}

void TFMainWindow::KaStatusBar1DrawPanel(TStatusBar* bar, TStatusPanel* panel, const TRect&)
{
    DrawStatusPanel(bar, panel, Globals ? Globals->ActiveRichText.Get() : nullptr);
}

void TFMainWindow::KaStatusBar1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button == mbLeft)
        StatusBarClick(KaStatusBar1, Globals ? Globals->ActiveRichText.Get() : nullptr, X, Y);
}

void TFMainWindow::KaUndoStack1Change(TObject*) {}

void TFMainWindow::Activate()
{
    TKaForm::Activate();
    // The active document window stays the active window of the documents.
    if (MDIClient)
        if (TCustomForm* child = MDIClient->ActiveChild())
            if (KalixBasedApplication)
                if (auto* form = dynamic_cast<TKaForm*>(child)) {
                    KalixBasedApplication->ChangeActiveWnd(form);
                    if (Globals && Globals->OnFormActivated)
                        Globals->OnFormActivated(form);
                }
}

namespace {
// The document windows that remain: the registered ones that are child
// windows of this main window, the active one first.
TKaForm* nextDocumentWindow()
{
    if (!KalixBasedApplication || KalixBasedApplication->GetDocumentCount() == 0)
        return nullptr;
    if (TKaForm* active = KalixBasedApplication->GetActiveWindow())
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            if (d && d->Window == active)
                return active;
    // None is active: the first one.
    for (TKaDocument* d : KalixBasedApplication->GetDocuments())
        if (d && d->Window)
            return d->Window;
    return nullptr;
}
}  // namespace

void TFMainWindow::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = true;
    const bool any = KalixBasedApplication && KalixBasedApplication->GetDocumentCount() > 0;
    // The desktop's termination request is the answer to this question (the
    // work was kept before the windows began to close).
    if (ShellOptions().GetBool("Program", "Auto save") && any && !EndingOnTerminationRequest()) {
        if (KaMessageBox("Chcete opravdu zavřít aplikaci Vestora a s ní všechny rozpracované odhady?\r\n\r\n"
                         "Data všech odhadů budou automaticky uložena.\r\n",
                         "Upozornění", KaBox::YesNo | KaBox::IconQuestion) != KaBox::IdYes) {
            CanClose = false;
            return;
        }
    }
    // The object windows' findings that can be mended there are asked about
    // once for all of them; the windows then close without asking again.
    if (!AskAboutObjectWindowsAtEnd()) {
        CanClose = false;
        return;
    }
    TObjectWindowsAsked objectWindowsAsked;
    // Each window may refuse; windows closed before a refusal stay closed.
    std::set<TKaForm*> asked;
    while (TKaForm* window = nextDocumentWindow()) {
        if (!asked.insert(window).second)
            break;  // it did not go away when closed
        if (!window->CloseQuery()) {
            CanClose = false;
            return;
        }
        window->CloseForm();
        if (Application)
            Application->ProcessMessages();
    }
}

void TFMainWindow::FormClose(TObject*, TCloseAction& Action)
{
    KeepPlaceInOptions();
    DisableRichTextTools(this, nullptr);
    Action = caFree;
    std::set<TKaForm*> closed;
    while (TKaForm* window = nextDocumentWindow()) {
        if (!closed.insert(window).second)
            break;
        window->CloseForm();
        if (Application)
            Application->ProcessMessages();
    }
    // The tool windows close too, each keeping what it holds (the text
    // typed in a store's editor goes into its store) before the stores are
    // written at the end.
    if (KalixBasedApplication) {
        const std::vector<TKaForm*> tools = KalixBasedApplication->GetPopupWindows();
        for (TKaForm* tool : tools) {
            const std::vector<TKaForm*>& open = KalixBasedApplication->GetPopupWindows();
            if (std::find(open.begin(), open.end(), tool) == open.end())
                continue;
            CommitActiveControl(tool);
            tool->CloseForm();
        }
        if (Application)
            Application->ProcessMessages();
    }
}
