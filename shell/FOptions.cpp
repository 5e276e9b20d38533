// The options window.
#include "shell/FOptions.h"

#include <algorithm>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/lists/KaActiveControl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streams.h"
#include "shell/AutoSave.h"
#include "shell/FMainWindow.h"
#include "shell/OptionGroups.h"
#include "shell/OptionPages.h"
#include "shell/Options.h"
#include "shell/Startup.h"

namespace {

// The bytes of the options as they would be stored.
std::vector<char> StoredBytes(TKaDataObject* options)
{
    TMemoryStream stream;
    if (options)
        options->Write(&stream);
    return stream.Bytes();
}

}  // namespace

TFOptions::TFOptions(TComponent* AOwner) : TKaForm(AOwner)
{
    FCopy.reset(DataObject());
    SetCaption("Nastavení");
    Position = poMainFormCenter;
    SetBounds(0, 0, 680, 640);

    BottomPanel = new TPanel(this);
    BottomPanel->SetParent(this);
    BottomPanel->SetBevelOuter(bvNone);
    BottomPanel->SetAlign(alBottom);
    BottomPanel->SetHeight(40);
    // Each button at least as wide as its caption needs, side by side.
    int next = 8;
    auto button = [this, &next](const char* text, int w) {
        auto* b = new TKaButton(this);
        b->SetParent(BottomPanel);
        b->SetCaption(text);
        TBitmap measure;
        measure.Canvas()->SetFont(b->Font());
        w = std::max(w, measure.Canvas()->TextWidth(AnsiString(text)) + 24);
        b->SetBounds(next, 8, w, 25);
        next += w + 8;
        return b;
    };
    OkButton = button("Ok", 80);
    CancelButton = button("Zrušit", 80);
    ResetPageButton = button("Nastavit původní hodnoty aktuální karty", 230);
    ResetAllButton = button("Nastavit vše na původní hodnoty (TARNEL-KVD)", 240);
    OkButton->OnClick = [this](TObject* s) { OkButtonClick(s); };
    CancelButton->OnClick = [this](TObject* s) { CancelButtonClick(s); };
    ResetPageButton->OnClick = [this](TObject* s) { ResetPageButtonClick(s); };
    ResetAllButton->OnClick = [this](TObject* s) { ResetAllButtonClick(s); };

    PageControl1 = new TKaPageControl(this);
    PageControl1->SetParent(this);
    PageControl1->SetAlign(alClient);
    static const char* const captions[9] = {"Adresáře", "Program", "Stránka", "Uživatel",  "Tisk",
                                            "Barvy",    "Výpočet", "Quorvia", "Komunikace"};
    for (int i = 0; i < 9; ++i) {
        auto* sheet = new TTabSheet(this);
        sheet->SetPageControl(PageControl1);
        sheet->SetCaption(captions[i]);
        Sheets[static_cast<size_t>(i)] = sheet;
    }
    auto place = [this](TKaFrame* frame, int tab) {
        frame->SetParent(Sheets[static_cast<size_t>(tab)]);
        frame->SetAlign(alClient);
        return frame;
    };
    AdresarePage = static_cast<TFAdresareOptionsFrame*>(place(new TFAdresareOptionsFrame(this), 0));
    ProgramPage = static_cast<TFProgramOptionsFrame*>(place(new TFProgramOptionsFrame(this), 1));
    // The report output module may install the full page with the header
    // and footer texts.
    StrankaPage = place(CreateStrankaPage(this), 2);
    UserPage = static_cast<TFUserOptionsFrame*>(place(new TFUserOptionsFrame(this), 3));
    TiskPage = static_cast<TFTiskOptionsFrame*>(place(new TFTiskOptionsFrame(this), 4));
    ColorPage = static_cast<TFColorOptionsFrame*>(place(new TFColorOptionsFrame(this), 5));
    VypocetPage = static_cast<TFVypocetOptionsFrame*>(place(new TFVypocetOptionsFrame(this), 6));
    QZPage = static_cast<TFQZOptionFrame*>(place(new TFQZOptionFrame(this), 7));
    KomunikacePage = static_cast<TFKomunikaceOptionsFrame*>(place(new TFKomunikaceOptionsFrame(this), 8));
    PageControl1->SetActivePageIndex(0);

    // What the window changes of its pages.
    AdresarePage->IsMultiSave->SetEnabled(false);
    for (TKaCheckBox* c : TiskPage->Recap)
        c->SetVisible(false);
    TiskPage->UseCEFont->SetVisible(false);
    for (int i = 0; i < 3; ++i) {
        TiskPage->KindLabels[static_cast<size_t>(i)]->SetVisible(false);
        TiskPage->Kinds[static_cast<size_t>(i)]->SetVisible(false);
    }
    QZPage->OnInterniOdhadChanged = [this](std::int32_t value) { Sheets[3]->SetTabVisible(value != 0); };

    // As wide as the buttons reach, with a margin of half a button.
    SetClientWidth(ResetAllButton->Left() + ResetAllButton->Width() + ResetAllButton->Height() / 2);
    TKaDataObject* qz = GetOptionGroup(OG_QUORVIA);
    Sheets[7]->SetCaption(qz && qz->GetDword("Brand") == 1 ? "Lindra" : "Quorvia");
    FOpened = StoredBytes(FCopy.get());
    FKeptAtEnd = std::make_unique<TKeptAtEnd>([this] {
        if (FClosingByButton)
            return;
        CommitActiveControl(this);
        Apply();
        FClosingByButton = true;
    });
}

TFOptions::~TFOptions()
{
    FKeptAtEnd.reset();
    // The pages go before the working copy they are bound to.
    TKaFrame* pages[] = {AdresarePage, ProgramPage, StrankaPage, UserPage,      TiskPage,
                         ColorPage,    VypocetPage, QZPage,      KomunikacePage};
    for (TKaFrame* page : pages)
        delete page;
}

void TFOptions::Loaded()
{
    TKaForm::Loaded();
    QZPage->ApplyGroupState();
}

TKaDataObject* TFOptions::WorkingCopy() const { return FCopy.get(); }

void TFOptions::Apply()
{
    TKaDataObject* live = GetOptionGroup(OG_ROOT);
    if (!live || !FCopy)
        return;
    live->Assign(FCopy.get());
    // The auto-save timer takes the interval only now that it is confirmed.
    if (FMainWindow && FMainWindow->Timer) {
        const unsigned interval = AutoSaveIntervalMs(GetOptionGroup(OG_PROGRAM)->GetDouble("Interval AS"));
        if (interval > 0)
            FMainWindow->Timer->SetInterval(interval);
    }
}

void TFOptions::Refresh() { TKaForm::SetDataObjects(this, FCopy.get(), nullptr); }

void TFOptions::OkButtonClick(TObject*)
{
    // What the user typed last, in the field that still has the focus, is
    // part of the change (the button takes no focus from it).
    if (!CommitActiveControl(this))
        return;
    Apply();
    // Confirmed options are on the disk at once (written whole), not only
    // at the program's end, which a crash never reaches.
    SaveOptions();
    FClosingByButton = true;
    CloseForm();
}

void TFOptions::CancelButtonClick(TObject*)
{
    FClosingByButton = true;
    CloseForm();
}

void TFOptions::ResetPageButtonClick(TObject*)
{
    if (KaMessageBox("Chcete nastavit původní hodnoty?", "Dotaz", KaBox::IconQuestion | KaBox::YesNo) != KaBox::IdYes)
        return;
    // The group of each page, by the page's position (hidden tabs count).
    static const unsigned char groups[9] = {OG_ADRESAR, OG_PROGRAM, OG_PAGE,    OG_USER,      OG_PRINT,
                                            OG_COLOR,   OG_COUNT,   OG_QUORVIA, OG_KOMUNIKACE};
    const int index = PageControl1->ActivePageIndex();
    if (index >= 0 && index < 9)
        ResetOptionGroup(FCopy.get(), groups[index]);
    Refresh();
}

void TFOptions::ResetAllButtonClick(TObject*)
{
    if (KaMessageBox("Chcete nastavit všechny původní hodnoty?", "Dotaz", KaBox::IconQuestion | KaBox::YesNo) !=
        KaBox::IdYes)
        return;
    ResetOptionGroup(FCopy.get(), OG_ROOT);
    Refresh();
}

bool TFOptions::Changed()
{
    // A value still being typed in the active field is a change too.
    if (Active())
        if (auto* control = dynamic_cast<TKaWinControl*>(ActiveControl()); control && control->Status() == msEdited)
            return true;
    // The working copy against itself as the window opened (what the
    // program writes into the live options meanwhile is no change of the
    // valuer's).
    return FCopy && StoredBytes(FCopy.get()) != FOpened;
}

bool TFOptions::CloseQuery()
{
    if (!TKaForm::CloseQuery())
        return false;
    if (FClosingByButton)
        return true;
    // A window closed without a change asks nothing.
    if (!Changed()) {
        FClosingByButton = true;
        return true;
    }
    if (KaMessageBox("Provedené změny ve volbách nejsou uloženy!\nChcete tyto změny uložit?", "Upozornění:",
                     KaBox::IconInformation | KaBox::YesNo) == KaBox::IdYes) {
        CommitActiveControl(this);
        Apply();
        SaveOptions();
    }
    FClosingByButton = true;
    return true;
}

TFOptions* ShowOptionsWindow()
{
    auto copy = std::make_unique<TKaDataClassObject>(&DC_OPTIONS);
    copy->Assign(GetOptionGroup(OG_ROOT));
    SetPendingFormData(copy.release(), nullptr);
    TFOptions* window = CreateComponent<TFOptions>(static_cast<TComponent*>(Application));
    if (KalixBasedApplication) {
        KalixBasedApplication->InsertPopupWnd(window);
        KalixBasedApplication->ChangeActiveWnd(window);
    }
    window->Show();
    return window;
}
