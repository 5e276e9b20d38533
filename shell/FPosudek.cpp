// The review windows.
#include "shell/FPosudek.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "methods/Studny.h"
#include "methods/VecnaBremena.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/ImgList.h"
#include "shell/FMainWindow.h"
#include "shell/FObjektyPosudku.h"
#include "shell/ShellOptions.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/ShellSplitter.h"
#include "shell/SideBar.h"
#include "shell/StatusPanels.h"

namespace {
TKaReview* g_pendingReview = nullptr;

TKaForm* createReviewWindow()
{
    TFPosudekBar* window = nullptr;
    TComponent* owner = Application ? static_cast<TComponent*>(Application) : nullptr;
    window = CreateComponent<TFPosudekBar>(owner);
    return window;
}

void updateSideBar(TKaForm* window, bool openFirst)
{
    if (auto* w = dynamic_cast<TFPosudek*>(window))
        w->FillPages(openFirst);
}

// What an older review's objects were read as, told once in one box: its
// easements left at "ocenit samostatně", which counted into its total, read
// as added, so that the review keeps the figures it was stored with; its
// wells whose own wear was ticked without its figures, which were priced
// unworn, priced now as they wear with the well, each with both prices.
void tellStoredReading(TKaForm*, TKaReview* review)
{
    // What the review's own computation took otherwise, each once.
    const std::vector<TKaString> notes = review ? std::move(review->ReadingNotes) : std::vector<TKaString>();
    if (review)
        review->ReadingNotes.clear();
    for (const TKaString& note : notes)
        KaMessageBox(note, "Upozornění", KaBox::Ok | KaBox::IconWarning);
    const std::vector<TKaString> easements = StoredEasementsReadAsAdded(review);
    const std::vector<TStoredWellPrice> wells = StoredWellsPricedAnew(review);
    TKaString text;
    if (!easements.empty()) {
        text += easements.size() == 1 ? "Věcné břemeno " : "Věcná břemena ";
        for (std::size_t i = 0; i < easements.size(); ++i) {
            if (i > 0)
                text += i + 1 == easements.size() ? " a " : ", ";
            text += easements[i];
        }
        text += easements.size() == 1 ? " je načteno" : " jsou načtena";
        text += " se způsobem započtení „Věcné břemeno přičíst k ocenění“.\r\n\r\n"
                "Posudek byl uložen dřívější verzí programu, která věcné břemeno se způsobem "
                "„Věcné břemeno ocenit samostatně“ přičítala k ceně celkem; posudek tak vede ke stejné ceně, "
                "s jakou byl uložen.\r\n\r\n"
                "Má-li břemeno stát samostatně mimo cenu celkem, zvolte v jeho okně (stránka „Oceňované objekty“) "
                "způsob „Věcné břemeno ocenit samostatně“.";
    }
    if (!wells.empty()) {
        if (!text.IsEmpty())
            text += "\r\n\r\n";
        for (const TStoredWellPrice& well : wells)
            text += TKaString("Studna ") + well.Name + " byla uložena s cenou " +
                    TKaString(CzechPriceText(well.Stored).c_str()) + ", nyní je oceněna na " +
                    TKaString(CzechPriceText(well.Now).c_str()) + ".\r\n";
        bool pumps = false, bored = false;
        for (const TStoredWellPrice& well : wells) {
            pumps = pumps || well.Pumps;
            bored = bored || well.Bored;
        }
        // The pumps, the bored part of a combined well, or both.
        struct TPart {
            bool named;
            const char *what, *box, *whose;
        } parts[] = {
            {pumps, "čerpadla", "„Stanovit opotřebení čerpadel samostatně“", "čerpadel"},
            {bored, "vrtanou část kombinované studny", "„Stanovit opotřebení vrtané části samostatně“",
             "vrtané části"},
        };
        const char* wear = pumps && bored ? "čerpadla i vrtaná část opotřebují"
                           : pumps        ? "čerpadla opotřebují"
                                          : "vrtaná část opotřebuje";
        auto joined = [&parts](auto field) {
            TKaString out;
            for (const TPart& part : parts)
                if (part.named)
                    out += TKaString(out.IsEmpty() ? "" : " a ") + part.*field;
            return out;
        };
        text += TKaString("\r\nPosudek byl uložen dřívější verzí programu, která ") + joined(&TPart::what) +
                (pumps && bored ? " se zaškrtnutými " : " se zaškrtnutým ") + joined(&TPart::box) +
                " bez zadaného stáří a životnosti oceňovala bez opotřebení; nyní se " + wear +
                " spolu se studnou.\r\n\r\n"
                "Má-li se opotřebení " + joined(&TPart::whose) +
                " stanovit samostatně, zadejte v okně studny (stránka „Oceňované objekty“) stáří a životnost " +
                joined(&TPart::whose) + ".";
    }
    if (!text.IsEmpty())
        KaMessageBox(text, "Informace", KaBox::Ok | KaBox::IconInformation);
}

// The icon file of a page as a program path: relative names are taken from
// the program folder.
AnsiString iconPath(const TKaString& file)
{
    if (file.IsEmpty())
        return AnsiString();
    if (file[0] == '/' || file[0] == '\\')
        return AnsiString(file);
    return AnsiString(GetExeDir() + file);
}
}  // namespace

void SetPendingReview(TKaReview* review) { g_pendingReview = review; }

void InstallReviewWindowServices()
{
    TKaReviewWindowServices& s = ReviewWindowServices();
    s.SetPendingReview = &SetPendingReview;
    s.SetPendingFormData = &::SetPendingFormData;
    s.CreateReviewWindow = &createReviewWindow;
    s.UpdateSideBar = &updateSideBar;
    s.TellStoredReading = &tellStoredReading;
    s.CreateObjectsPage = &CreateObjektyPosudkuPage;
}

// ---------------------------------------------------------------------------
// TFPosudek

TFPosudek::TFPosudek(TComponent* AOwner) : TKaForm(AOwner)
{
    SetFormStyle(fsMDIChild);
    SetWindowState(wsMaximized);
    Position = poDefault;
    SetBounds(0, 0, 760, 520);
    SetVisible(true);
    TakePendingReview();
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
}

TFPosudek::~TFPosudek() = default;

TKaDocument* TFPosudek::ShownDocument() const { return FReview; }

void TFPosudek::TakePendingReview()
{
    if (g_pendingReview) {
        FReview = g_pendingReview;
        g_pendingReview = nullptr;
    }
}

void TFPosudek::CreateWindowHandle(const TCreateParams& Params)
{
    TKaForm::CreateWindowHandle(Params);
    TakePendingReview();
}

void TFPosudek::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TFPosudek::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = true;
    if (!FReview)
        return;
    // A value still being typed is the review's before it counts as saved
    // or not, as it is for Konec.
    CommitActiveControl(this);
    if (FReview->Saved)
        return;
    if (FReview->ReadOnly) {
        // Edits of a copy that cannot be saved under its own name (another
        // program holds it, a read-only folder, a backup) are not thrown away
        // without a word: they can go to a file of another name.
        const TKaString name = FReview->FileName.IsEmpty() ? TKaString(Caption().c_str()) : GetName(FReview->FileName);
        int answer = KaMessageBox(TKaString("Odhad ") + name + " je otevřen pouze pro čtení a obsahuje neuložené změny.\r\n\r\n"
                                      "Chcete jej uložit pod jiným názvem (Uložit jako)?\r\n\r\n"
                                      "POZOR, pokud stisknete tlačítko Ne, budou provedené změny nenávratně ztraceny!\r\n",
                                  "Varování", KaBox::YesNoCancel | KaBox::IconWarning);
        if (answer == KaBox::IdYes) {
            CommitActiveControl(this);
            if (!TFMainWindow::SaveDocumentAs(FReview))
                answer = KaBox::IdCancel;
        }
        if (answer == KaBox::IdCancel)
            CanClose = false;
        return;
    }
    const bool autoSave = ShellOptions().GetBool("Program", "Auto save");
    const bool named = !FReview->FileName.IsEmpty();
    int answer;
    if (autoSave && !named) {
        answer = KaMessageBox(Caption() + " není uložen, protože doposud nebyl pojmenován!\r\n\r\n"
                                          "Chcete jej uložit nyní?\r\n\r\n"
                                          "POZOR, pokud stisknete tlačítko Ne budou všechna data tohoto odhadu "
                                          "nenávratně ztracena!\r\n",
                              "Varování", KaBox::YesNoCancel | KaBox::IconWarning);
    } else if (autoSave && FReview->IsFileNameConfirmed()) {
        // A reopened copy whose name the valuer has not chosen yet is asked
        // about: it may be dropped.
        answer = KaBox::IdYes;
    } else {
        TKaString text = named ? TKaString("Odhad ") + GetName(FReview->FileName) + "\r\n"
                               : TKaString(Caption().c_str()) + "\r\n";
        text += "není uložen, chcete jej uložit.\r\n";
        answer = KaMessageBox(text, "Upozornění", KaBox::YesNoCancel | KaBox::IconQuestion);
    }
    if (answer == KaBox::IdYes) {
        CommitActiveControl(this);
        if (!TFMainWindow::SaveDocument(FReview))
            answer = KaBox::IdCancel;
    }
    if (answer == KaBox::IdCancel)
        CanClose = false;
}

// ---------------------------------------------------------------------------
// TFPosudekBar

TFPosudekBar::TFPosudekBar(TComponent* AOwner) : TFPosudek(AOwner)
{
    ImageListLarge = new TImageList(this);
    ImageListLarge->SetWidth(32);
    ImageListLarge->SetHeight(32);

    dxSideBar1 = new TShellSideBar(this);
    dxSideBar1->SetName("dxSideBar1");
    dxSideBar1->SetParent(this);
    dxSideBar1->SetAlign(alLeft);
    dxSideBar1->SetWidth(130);
    dxSideBar1->ShowGroups = false;
    dxSideBar1->CanSelected = true;
    dxSideBar1->LargeImages = ImageListLarge;
    dxSideBar1->SmallImages = ImageListLarge;
    dxSideBar1->AddGroup("Posudek");
    dxSideBar1->OnItemClick = [this](TObject* s, TSideBarItem* i) { dxSideBar1ItemClick(s, i); };
    dxSideBar1->OnItemEnter = [this](TObject*, TSideBarItem*) { FocusPage(); };
    // The side bar is the first stop of the Tab key, before the page.
    dxSideBar1->SetTabOrder(0);

    Splitter1 = new TShellSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetBounds(130, 0, 3, 100);
    Splitter1->Target = dxSideBar1;

    KaPanel1 = new TKaPanel(this);
    KaPanel1->SetName("KaPanel1");
    KaPanel1->SetParent(this);
    KaPanel1->SetAlign(alClient);
    KaPanel1->SetBevelOuter(bvNone);

    KaPanel2 = new TKaPanel(KaPanel1 ? static_cast<TComponent*>(this) : nullptr);
    KaPanel2->SetName("KaPanel2");
    KaPanel2->SetParent(KaPanel1);
    KaPanel2->SetAlign(alTop);
    KaPanel2->SetHeight(33);
    KaPanel2->SetBevelOuter(bvLowered);

    KaLabel1 = new TKaLabel(this);
    KaLabel1->SetName("KaLabel1");
    KaLabel1->SetParent(KaPanel2);
    KaLabel1->SetBounds(10, 6, 600, 22);
    KaLabel1->Font()->SetSize(12);
    KaLabel1->Font()->SetStyle(TFontStyles() << fsBold);

    KaScrollBox1 = new TKaScrollBox(this);
    KaScrollBox1->SetName("KaScrollBox1");
    KaScrollBox1->SetParent(KaPanel1);
    KaScrollBox1->SetAlign(alClient);
    KaScrollBox1->HorzScrollBar()->Tracking = true;
    KaScrollBox1->VertScrollBar()->Tracking = true;
}

TFPosudekBar::~TFPosudekBar()
{
    // The page goes first, while the window is whole and answers that it
    // shows no document: the review may be freed already.
    FClosing = true;
    if (FCurrentPage) {
        TControl* page = FCurrentPage;
        FCurrentPage = nullptr;
        delete page;
    }
}

TKaDocument* TFPosudekBar::ShownDocument() const { return FClosing ? nullptr : TFPosudek::ShownDocument(); }

void TFPosudekBar::DoClose(TCloseAction& Action)
{
    TFPosudek::DoClose(Action);
    // Closed to be freed: the review goes with the window, and the window's
    // pages leave it as it was saved or given up.
    if (Action == caFree)
        FClosing = true;
}

void TFPosudekBar::Activate()
{
    TFPosudek::Activate();
    if (auto* objects = dynamic_cast<TFObjektyPosudku*>(FCurrentPage); objects && !FClosing)
        objects->FillTree();
}

void TFPosudekBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TFPosudek::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCurrentPage)
        FCurrentPage = nullptr;
}

void TFPosudekBar::FillPages(bool selectFirst)
{
    if (FFilling)
        return;
    FFilling = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{FFilling};
    if (!dxSideBar1 || dxSideBar1->GroupCount() == 0)
        return;
    TSideBarGroup* group = dxSideBar1->Groups(0);
    for (int i = group->ItemCount() - 1; i >= 0; --i)
        group->Delete(i);
    ImageListLarge->Clear();
    if (!FReview)
        return;
    for (TKaReviewInterfaceItem* page : FReview->GetPages()) {
        if (!page || !page->Visible || !page->Enabled)
            continue;
        TSideBarItem* item = group->Add();
        item->Caption = page->Caption;
        item->Tag = page;
        const AnsiString file = iconPath(page->IconFile);
        if (!file.IsEmpty()) {
            HICON icon = LoadIconFromFile(file, 32, 32);
            if (icon) {
                TBitmap bmp;
                if (GetIconBitmap(icon, &bmp)) {
                    const int index = ImageListLarge->Add(&bmp, nullptr);
                    item->LargeImage = index;
                    item->SmallImage = index;
                }
                DestroyIcon(icon);
            }
        }
        if (selectFirst) {
            selectFirst = false;
            dxSideBar1->SetSelectedItem(item);
            std::weak_ptr<int> alive = AliveToken();
            // A window just opened: the first field of its first page has
            // the focus, the next key types there.
            FIntoPage = true;
            dxSideBar1ItemClick(nullptr, item);
            if (alive.expired())
                return;
            FIntoPage = false;
        }
    }
    // The page shown stays chosen in the bar rebuilt around it.
    if (TSideBarItem* shown = ShownItem(); shown && dxSideBar1->SelectedItem() != shown)
        dxSideBar1->SetSelectedItem(shown);
}

void TFPosudekBar::dxSideBar1ItemClick(TObject* Sender, TSideBarItem* Item)
{
    if (!Item)
        return;
    auto* page = static_cast<TKaReviewInterfaceItem*>(Item->Tag);
    if (!page || FClosing)
        return;
    if (Sender == dxSideBar1 && dxSideBar1->CanFocus()) {
        std::weak_ptr<int> alive = AliveToken();
        dxSideBar1->SetFocus();
        if (alive.expired())
            return;
        if (!dxSideBar1->Focused() && ActiveControl() != dxSideBar1) {
            // The page stays: so does its item in the bar.
            dxSideBar1->SetSelectedItem(ShownItem());
            return;
        }
    }
    // Chosen by a key in the bar: the bar keeps the focus for the next key.
    const bool keepBarFocus = Sender == dxSideBar1 && dxSideBar1->ChoosingByKey();
    CommitActiveControl(this);
    std::weak_ptr<int> alive = AliveToken();
    if (alive.expired())
        return;
    // The field that gave up the focus may have changed which pages the
    // estimate shows: the bar is rebuilt then, and the item is found again
    // by its page (a page no longer shown is not shown).
    Item = nullptr;
    for (int g = 0; g < dxSideBar1->GroupCount() && !Item; ++g)
        for (int i = 0; i < dxSideBar1->Groups(g)->ItemCount() && !Item; ++i)
            if (dxSideBar1->Groups(g)->Items(i)->Tag == page)
                Item = dxSideBar1->Groups(g)->Items(i);
    if (!Item && Sender) {
        dxSideBar1->SetSelectedItem(ShownItem());
        return;
    }
    if (Sender && FMainWindow)
        TFMainWindow::DisableRichTextTools(FMainWindow, nullptr);
    if (FCurrentPage) {
        TControl* old = FCurrentPage;
        FCurrentPage = nullptr;
        delete old;
    }
    FShownPage = page;
    if (Item && dxSideBar1->SelectedItem() != Item)
        dxSideBar1->SetSelectedItem(Item);
    TKaDataObject* data = DataObject();
    if (page->DataPath && *page->DataPath && data)
        data = data->GetDataObject(page->DataPath);
    // The page's frame belongs in the page area, beside the side bar and
    // under the heading.
    TKaForm::PrepareFrame(this, KaScrollBox1, data, nullptr);
    // The heading on one line.
    KaLabel1->SetCaption(page->CaptionOnOneLine().c_str());
    if (page->Factory) {
        TFrame* frame = page->Factory(this, KaScrollBox1);
        if (frame) {
            FCurrentPage = frame;
            // A page fills the page area from its top left corner and the
            // area scrolls where the page does not fit.
            if (frame->Parent() != KaScrollBox1)
                frame->SetParent(KaScrollBox1);
            KaScrollBox1->SetPage(frame);
            if (auto* f = dynamic_cast<TKaFrame*>(frame))
                f->UpdateFrame(page->Param1, page->Param2);
            frame->SetVisible(true);
            if (keepBarFocus) {
                if (!dxSideBar1->Focused() && dxSideBar1->CanFocus())
                    dxSideBar1->SetFocus();
            } else if (FIntoPage) {
                FocusPage();
            } else if (frame->CanFocus()) {
                frame->SetFocus();
            }
        }
    }
    if (alive.expired())
        return;
    // The bank's report templates: the supervision page has its own.  The
    // choice is this window's; the review type is shared by every open
    // estimate and keeps its own name.
    if (FReview && FReview->ReviewType && FReview->ReviewType->Name &&
        std::strcmp(FReview->ReviewType->Name, "REV_QUORVIA") == 0)
        FTemplateName = std::strcmp(page->Caption, "Supervize") == 0 ? "QZ Quorvia" : nullptr;
}

TSideBarItem* TFPosudekBar::ShownItem() const
{
    if (!FShownPage || !dxSideBar1)
        return nullptr;
    for (int g = 0; g < dxSideBar1->GroupCount(); ++g) {
        TSideBarGroup* group = dxSideBar1->Groups(g);
        for (int i = 0; i < group->ItemCount(); ++i)
            if (group->Items(i)->Tag == FShownPage)
                return group->Items(i);
    }
    return nullptr;
}

void TFPosudekBar::FocusPage()
{
    auto* page = dynamic_cast<TWinControl*>(FCurrentPage);
    if (!page || !page->CanFocus())
        return;
    if (!FocusFirstControl(page))
        page->SetFocus();
}

void TFPosudekBar::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
        case CM_PAGEKEY: {
            Message.Result = 0;
            if (!dxSideBar1 || FClosing)
                return;
            TSideBarItem* next = dxSideBar1->NextItem(Message.WParam != 0, Message.LParam != 0);
            // The window takes the key while it has pages, also when the
            // one page there is has no other to go to.
            if (!next) {
                Message.Result = Message.LParam != 0 && dxSideBar1->SelectedItem() ? 1 : 0;
                return;
            }
            Message.Result = 1;
            if (dxSideBar1->Focused()) {
                dxSideBar1->ChooseByKey(next);
            } else {
                // From a page: on into the next page's first field.
                const bool before = FIntoPage;
                FIntoPage = true;
                std::weak_ptr<int> alive = AliveToken();
                dxSideBar1ItemClick(dxSideBar1, next);
                if (!alive.expired())
                    FIntoPage = before;
            }
            return;
        }
        case WM_NAVIGATE_EDGE:
            // Left of the page, and above it, lies the page's choice.
            Message.Result = 0;
            if ((Message.WParam == NAV_LEFT || Message.WParam == NAV_UP) && dxSideBar1 && dxSideBar1->CanFocus() &&
                !dxSideBar1->Focused()) {
                dxSideBar1->SetFocus();
                Message.Result = dxSideBar1->Focused() ? 1 : 0;
            }
            return;
        default:
            break;
    }
    TFPosudek::WndProc(Message);
}

const char* TFPosudek::ReportTemplateName() const
{
    if (FTemplateName)
        return FTemplateName;
    return FReview && FReview->ReviewType ? FReview->ReviewType->TemplateName : "";
}

const char* ReviewReportTemplate(TKaReview* review)
{
    if (!review)
        return "";
    if (auto* window = dynamic_cast<TFPosudek*>(review->Window))
        if (window->Review() == review)
            return window->ReportTemplateName();
    const TKaMReview* type = review->GetReviewType();
    return type && type->TemplateName ? type->TemplateName : "";
}
