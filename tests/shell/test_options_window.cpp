// The options window: a working copy applied by "Ok", dropped by "Zrušit",
// the close question, the page resets and the pages' own rules.
#include <algorithm>
#include <filesystem>

#include <QScrollBar>

#include "shell/DirectoryDialog.h"
#include "shell/ToolCommands.h"
#include "tools/FDirectories.h"
#include "tools/ToolsInstall.h"
#include "support/CaptionCheck.h"
#include "support/LayoutCheck.h"
#include "support/RecordedBoxes.h"
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "shell/CodeBookProvider.h"
#include "bank/model/CodeBooks.h"
#include "bank/pages/MenuChoice.h"
#include "ShellFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FOptions.h"
#include "platform/net/LoopbackServers.h"
#include "shell/ShellOptions.h"
#include "shell/OptionsShellAccess.h"
#include "shell/FMailForm.h"
#include "shell/OptionGroups.h"
#include "shell/OptionPages.h"
#include "shell/Options.h"
#include "shell/Startup.h"
#include "shell/StartupMainWindow.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/richtext/KaReporter.h"
#include "support/FullTmpfs.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {
// Texts as their code page 1250 bytes (the literals here are compiled so).
}  // namespace

namespace {

class OptionsWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FreeOptions();
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
    }
    void TearDown() override
    {
        if (KalixBasedApplication) {
            std::vector<TKaForm*> open = KalixBasedApplication->GetPopupWindows();
            for (TKaForm* f : open)
                if (auto* o = dynamic_cast<TFOptions*>(f))
                    o->CancelButtonClick(o);
        }
        VclTest::ProcessMessages();
        toolModalRunner.Restore();
        DirectoryDialogs() = {};
        FreeOptions();
        ShellFixture::TearDown();
    }
    TFOptions* Open()
    {
        main->Options1->Click();
        VclTest::ProcessMessages();
        TFOptions* found = nullptr;
        for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
            if (auto* o = dynamic_cast<TFOptions*>(f))
                found = o;
        return found;
    }
    bool IsOpen(TFOptions* w) const
    {
        for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
            if (f == w)
                return true;
        return false;
    }
    // Types into a field and leaves it with Tab; true when the value was
    // taken.
    void Enter(TKaMainEdit* field, const char* text)
    {
        field->SetFocus();
        VclTest::ProcessMessages();
        if (field->Status() == msEdited)
            VclTest::PressKey(VK_DELETE, TShiftState{ssCtrl});
        else
            VclTest::PressKey(VK_DELETE);
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    TKaDataObject* Live(unsigned char group) { return GetOptionGroup(group); }
    // The options window with the valuer's surname typed on its user page
    // ("Dvorakova"), not yet confirmed; none when it did not open.
    TFOptions* OpenWithTheValuersName()
    {
        TFOptions* w = Open();
        if (!w)
            return nullptr;
        w->PageControl1->SetActivePageIndex(3);
        VclTest::ProcessMessages();
        Enter(w->UserPage->Prijmeni, "Dvorakova");
        return w;
    }
    vestora_test::ScopedHook formatHook;
    vestora_test::ScopedHook toolModalRunner;
};

}  // namespace

TEST_F(OptionsWindowTest, OkAppliesTheWorkingCopyAndCancelDropsIt)
{
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Nastavení");
    EXPECT_NE(w->WorkingCopy(), Live(OG_ROOT));
    w->WorkingCopy()->GetDataObject("User")->SetString("Znalec.Prijmeni", "Novák");
    EXPECT_TRUE(Live(OG_USER)->GetString("Znalec.Prijmeni").IsEmpty());
    w->CancelButtonClick(w->CancelButton);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(Live(OG_USER)->GetString("Znalec.Prijmeni").IsEmpty());

    w = Open();
    w->WorkingCopy()->GetDataObject("User")->SetString("Znalec.Prijmeni", "Novák");
    w->OkButton->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Raw(Live(OG_USER)->GetString("Znalec.Prijmeni")), "Novák");
    EXPECT_FALSE(IsOpen(w));
}

// Opened and closed at once (Escape, the close box) the window asks
// nothing; closed after a change in any other way than its buttons, it asks
// whether to keep the change: Yes applies it, No drops it as "Zrušit" does.
TEST_F(OptionsWindowTest, AnyOtherCloseAsksOnlyWhenSomethingChanged)
{
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    boxes.boxes.clear();
    VclTest::ShowAndActivate(w);
    VclTest::PressKey(VK_ESCAPE);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : Raw(boxes.boxes[0].Text));
    EXPECT_FALSE(IsOpen(w));
    w = Open();
    VclTest::CloseWindow(w);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_FALSE(IsOpen(w));

    struct Case {
        int answer;
        bool applied;
    } cases[] = {{KaBox::IdYes, true}, {KaBox::IdNo, false}};
    for (const Case& c : cases) {
        FreeOptions();
        w = Open();
        w->WorkingCopy()->GetDataObject("Count")->SetDouble("Zaokr O", 10.0);
        boxes.boxes.clear();
        boxes.answers = {c.answer};
        VclTest::CloseWindow(w);
        VclTest::ProcessMessages();
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(Raw(boxes.boxes[0].Text), "Provedené změny ve volbách nejsou uloženy!\nChcete tyto změny uložit?");
        EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění:");
        EXPECT_EQ(Live(OG_COUNT)->GetDouble("Zaokr O") == 10.0, c.applied);
        EXPECT_FALSE(IsOpen(w));
    }
}

TEST_F(OptionsWindowTest, ResettingAPageOrAllAsksFirst)
{
    TFOptions* w = Open();
    TKaDataObject* copy = w->WorkingCopy();
    const double defaultRounding = copy->GetDataObject("Count")->GetDouble("Zaokr O");
    copy->GetDataObject("Count")->SetDouble("Zaokr O", 123.0);
    copy->GetDataObject("User")->SetString("Znalec.Jmeno", "Jan");
    w->PageControl1->SetActivePageIndex(6);  // "Výpočet"
    boxes.answers = {KaBox::IdNo};
    w->ResetPageButton->Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Chcete nastavit původní hodnoty?");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Dotaz");
    EXPECT_EQ(copy->GetDataObject("Count")->GetDouble("Zaokr O"), 123.0);
    boxes.answers = {KaBox::IdYes};
    w->ResetPageButton->Click();
    EXPECT_EQ(copy->GetDataObject("Count")->GetDouble("Zaokr O"), defaultRounding);
    EXPECT_EQ(Raw(copy->GetDataObject("User")->GetString("Znalec.Jmeno")), "Jan");  // another page's group
    EXPECT_EQ(w->VypocetPage->Rounding[1]->Text(), w->VypocetPage->Rounding[1]->FormatValue(defaultRounding));

    // The bank page resets its group too.
    copy->GetDataObject("Quorvia")->SetString("ProxyServer", "proxy.local");
    w->PageControl1->SetActivePageIndex(7);
    boxes.answers = {KaBox::IdYes};
    w->ResetPageButton->Click();
    EXPECT_TRUE(copy->GetDataObject("Quorvia")->GetString("ProxyServer").IsEmpty());

    boxes.boxes.clear();
    boxes.answers = {KaBox::IdYes};
    w->ResetAllButton->Click();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Chcete nastavit všechny původní hodnoty?");
    EXPECT_TRUE(copy->GetDataObject("User")->GetString("Znalec.Jmeno").IsEmpty());
}

// The buttons below the pages show their captions whole, the two that reset
// the options included, side by side inside the window.
TEST_F(OptionsWindowTest, TheButtonsShowTheirCaptionsWhole)
{
    TFOptions* w = Open();
    VclTest::ProcessMessages();
    EXPECT_EQ(captiontest::CutCaptions(w->BottomPanel), "");
    for (TKaButton* b : {w->OkButton, w->CancelButton, w->ResetPageButton, w->ResetAllButton})
        EXPECT_LE(b->Left() + b->Width(), w->ClientWidth()) << Raw(b->Caption());
    EXPECT_LT(w->ResetPageButton->Left() + w->ResetPageButton->Width(), w->ResetAllButton->Left());
}

TEST_F(OptionsWindowTest, TabCaptionsAndTheUserTab)
{
    struct Case {
        bool brandSet;
        std::uint32_t brand;
        const char* caption;
    } cases[] = {{true, 1, "Lindra"}, {true, 2, "Quorvia"}, {false, 0, "Quorvia"}};
    for (const Case& c : cases) {
        FreeOptions();
        if (c.brandSet)
            Live(OG_QUORVIA)->SetDword("Brand", c.brand);
        TFOptions* w = Open();
        EXPECT_EQ(w->Sheets[7]->Caption(), c.caption);
        w->CancelButtonClick(w);
        VclTest::ProcessMessages();
    }
    FreeOptions();
    Live(OG_QUORVIA)->SetByte("Interní odhad", 0);
    TFOptions* w = Open();
    EXPECT_FALSE(w->Sheets[3]->TabVisible());
    EXPECT_TRUE(w->QZPage->TechnikBankyLabel->Visible());
    EXPECT_FALSE(w->QZPage->IdOdh->Enabled());
    std::int32_t one = 1;
    w->QZPage->InterniOdhad->SetData(&one, sopWrite);
    EXPECT_TRUE(w->Sheets[3]->TabVisible());
    EXPECT_FALSE(w->QZPage->TechnikBankyLabel->Visible());
    EXPECT_TRUE(w->QZPage->IdOdh->Enabled());
    w->PageControl1->SetActivePageIndex(7);
    Screenshot(w, "options_quorvia");
}

namespace {

// The labels' captions and the data references of the edits on a panel.
void CollectRows(TWinControl* panel, std::vector<std::string>& labels, std::vector<std::string>& references)
{
    for (int i = 0; i < panel->ControlCount(); ++i) {
        TControl* c = panel->Controls(i);
        if (auto* label = dynamic_cast<TKaLabel*>(c))
            labels.push_back(Raw(label->Caption()));
        if (auto* edit = dynamic_cast<TKaStringEdit*>(c))
            references.push_back(edit->Reference().c_str());
        if (auto* inner = dynamic_cast<TWinControl*>(c))
            CollectRows(inner, labels, references);
    }
}

}  // namespace

// The bank's page asks for no proxy password, which nothing would use and
// which would lie in the options file: the proxy's rows are its switch, its
// server and its port.
TEST_F(OptionsWindowTest, TheBankPageAsksForNoProxyPassword)
{
    FreeOptions();
    Live(OG_QUORVIA)->SetByte("Interní odhad", 0);
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    w->PageControl1->SetActivePageIndex(7);
    VclTest::ProcessMessages();
    std::vector<std::string> labels, references;
    CollectRows(w->QZPage, labels, references);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Proxy server:"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Proxy port:"), labels.end());
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "Heslo proxy serveru:"), labels.end());
    EXPECT_NE(std::find(references.begin(), references.end(), "ProxyServer"), references.end());
    EXPECT_EQ(std::find(references.begin(), references.end(), "ProxyPassword"), references.end());
    Screenshot(w, "options_quorvia_proxy");
    w->CancelButtonClick(w);
    VclTest::ProcessMessages();
}

// The bank's technician is chosen from the technicians of the code books
// (the name and the number follow); the valuer's number at the bank is a
// double word: empty while unset, any number taken as typed, empty again
// for none.
TEST_F(OptionsWindowTest, TheTechnicianComesFromTheCodeBookAndTheValuersNumberIsADoubleWord)
{
    LoadCodeBooksFrom(TKaString(VESTORA_PROGRAM_DIR "/"));
    vestora_test::ScopedHook providerHook(SetCodeBookProvider, BankCodeBookProvider());
    FreeOptions();
    Live(OG_QUORVIA)->SetByte("Interní odhad", 0);
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    w->PageControl1->SetActivePageIndex(7);
    VclTest::ProcessMessages();
    TFQZOptionFrame* page = w->QZPage;
    TKaDataObject* copy = w->WorkingCopy()->GetDataObject("Quorvia");
    ASSERT_TRUE(page->TechnikIco->Visible());
    // The list holds the bank's technicians (categories "i" and "c").
    std::vector<std::string> offered;
    vestora_test::ScopedHook popups(SetPopupTracker, [&offered](TPopupMenu* menu, int, int) -> TMenuItem* {
        for (int i = 0; i < menu->Items()->Count(); ++i)
            offered.push_back(menu->Items()->Items(i)->Caption.c_str());
        return nullptr;
    });
    page->TechnikIco->Launch();
    popups.Restore();
    EXPECT_EQ(offered, (std::vector<std::string>{"Ing. Adam Vzorový", "Ing. Berta Příkladná", "Bc. Cyril Ukázkový",
                                                 "Ing. Dana Modelová"}));
    vestora_test::Choose(page->TechnikIco, "Bc. Cyril Ukázkový");
    EXPECT_EQ(Raw(copy->GetString("Technik ičo")), "103");
    EXPECT_EQ(Raw(copy->GetString("Technik")), "Bc. Cyril Ukázkový");
    EXPECT_EQ(copy->GetDword("IdOdh"), 103u);
    EXPECT_EQ(Raw(page->Technik->Text()), "Bc. Cyril Ukázkový");

    // The valuer's number, edited by an outside valuer.
    std::int32_t outside = 1;
    page->InterniOdhad->SetData(&outside, sopWrite);
    copy->SetDword("IdOdh", 0xFFFFFFFFu);
    TOptionPageFrame::Reread(page->IdOdh);
    EXPECT_EQ(Raw(page->IdOdh->Text()), "");
    const struct {
        const char* typed;
        std::uint32_t stored;
    } cases[] = {{"12", 12u}, {"4711", 4711u}, {"70000", 70000u}, {"", 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        boxes.boxes.clear();
        // The value as the field stores a typed number (none for an empty
        // field).
        page->IdOdh->SetText(c.typed);
        EXPECT_TRUE(page->IdOdh->SetData(nullptr, sopWrite)) << c.typed;
        EXPECT_EQ(copy->GetDword("IdOdh"), c.stored) << c.typed;
        EXPECT_TRUE(boxes.boxes.empty()) << c.typed;
    }
    int kept = 4711;
    page->IdOdh->SetData(&kept, sopWrite);
    Screenshot(w, "options_quorvia_technician");
    w->OkButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Live(OG_QUORVIA)->GetDword("IdOdh"), 4711u);
    providerHook.Restore();
    FreeCodeBooks();
}

TEST_F(OptionsWindowTest, PrintPageShowsOnlyTheProfileAndTheSymbols)
{
    TFOptions* w = Open();
    TFTiskOptionsFrame* p = w->TiskPage;
    EXPECT_TRUE(p->Profil->Visible());
    for (TKaSelection* s : p->Symbols)
        EXPECT_TRUE(s->Visible());
    for (TKaCheckBox* c : p->Recap)
        EXPECT_FALSE(c->Visible());
    EXPECT_FALSE(p->UseCEFont->Visible());
    // The hidden boxes still carry their items' own texts.
    const struct {
        TKaCheckBox* box;
        const char* item;
        const char* caption;
    } hidden[] = {
        {p->Recap[0], "Rek bez opot", "Uvádět v rekapitulaci ceny bez odpočtu opotřebení"},
        {p->Recap[1], "Rek bez uprav", "Uvádět v rekapitulaci ceny bez úprav"},
        {p->Recap[2], "Rek nakl", "Uvádět v rekapitulaci nákladové ceny"},
        {p->Recap[3], "Rek nakl bez opot", "Uvádět v rekapitulaci nákladové ceny bez odpočtu opotřebení"},
        {p->Recap[4], "Rek nakl bez uprav", "Uvádět v rekapitulaci nákladové ceny bez úprav"},
        {p->Recap[5], "Chapter new page", "Uvádět kapitoly na nové stránce"},
        {p->Recap[6], "All flats in words", "Uvádět číslo slovy za každým bytem a nebytovým prostorem"},
        {p->Recap[7], "Summa flats", "Uvádět při ocenění bytů a nebytových prostor součet v rekapitulaci"},
        {p->UseCEFont, "Use CE font", "Používat v programu \"CE\" fonty (pro starší verze systémů MS Windows)"},
    };
    for (const auto& h : hidden) {
        EXPECT_EQ(h.box->Reference(), AnsiString(h.item));
        EXPECT_EQ(h.box->Caption(), AnsiString(h.caption)) << h.item;
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(p->Kinds[static_cast<size_t>(i)]->Visible());
        EXPECT_FALSE(p->KindLabels[static_cast<size_t>(i)]->Visible());
    }
    EXPECT_FALSE(w->AdresarePage->IsMultiSave->Enabled());
    // The window is as wide as its buttons reach.
    EXPECT_EQ(w->ClientWidth(),
              w->ResetAllButton->Left() + w->ResetAllButton->Width() + w->ResetAllButton->Height() / 2);
    static const char* const names[] = {"options_adresare", "options_program", "options_stranka",
                                        "options_uzivatel", "options_tisk",    "options_barvy",
                                        "options_vypocet",  "options_quorvia_page", "options_komunikace"};
    for (int i = 0; i < 9; ++i) {
        w->PageControl1->SetActivePageIndex(i);
        Screenshot(w, names[i]);
    }
}

TEST_F(OptionsWindowTest, AutoSaveIntervalTakesEffectOnlyWithOk)
{
    main->Timer->SetInterval(300000);
    TFOptions* w = Open();
    TKaDoubleEdit* interval = w->ProgramPage->IntervalAS;
    // 0.1 is below the field's range (0.25 to 60 minutes).
    EXPECT_DOUBLE_EQ(interval->MinValue(), 0.25);
    EXPECT_DOUBLE_EQ(interval->MaxValue(), 60.0);
    EXPECT_EQ(interval->DecimalPlaces(), 2);
    double value = 1.5;
    interval->SetData(&value, sopWrite);
    EXPECT_DOUBLE_EQ(w->WorkingCopy()->GetDataObject("Program")->GetDouble("Interval AS"), 1.5);
    EXPECT_EQ(main->Timer->Interval(), 300000u);  // not yet
    w->CancelButtonClick(w);
    VclTest::ProcessMessages();
    EXPECT_EQ(main->Timer->Interval(), 300000u);

    w = Open();
    w->ProgramPage->IntervalAS->SetData(&value, sopWrite);
    w->OkButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(main->Timer->Interval(), 90000u);
    EXPECT_DOUBLE_EQ(Live(OG_PROGRAM)->GetDouble("Interval AS"), 1.5);
}

TEST_F(OptionsWindowTest, TwoCommandsOpenTwoWindowsWithTheirOwnCopies)
{
    TFOptions* a = Open();
    main->Options1->Click();
    VclTest::ProcessMessages();
    TFOptions* b = nullptr;
    for (TKaForm* f : KalixBasedApplication->GetPopupWindows())
        if (auto* o = dynamic_cast<TFOptions*>(f); o && o != a)
            b = o;
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->WorkingCopy(), b->WorkingCopy());
    a->WorkingCopy()->GetDataObject("User")->SetString("Vypracoval", "A");
    b->WorkingCopy()->GetDataObject("User")->SetString("Vypracoval", "B");
    b->OkButton->Click();
    a->OkButton->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(Live(OG_USER)->GetString("Vypracoval")), "A");  // the later "Ok" wins
}

TEST_F(OptionsWindowTest, PageRules)
{
    TFOptions* w = Open();
    TKaDataObject* copy = w->WorkingCopy();
    // "Program": the auto-save switch renames the interval and hides the name switch.
    bool off = false;
    w->PageControl1->SetActivePageIndex(1);
    w->ProgramPage->AutoSave->SetData(&off, sopWrite);
    EXPECT_EQ(Raw(TKaString(w->ProgramPage->IntervalLabel->Caption().c_str())),
              "Interval vytváření záložní bezpečnostní kopie:");
    EXPECT_FALSE(w->ProgramPage->RequiredName->Visible());
    EXPECT_TRUE(w->ProgramPage->IntervalAS->Visible());
    // "Komunikace": panels follow their switches, stacked without gaps.
    TFKomunikaceOptionsFrame* k = w->KomunikacePage;
    EXPECT_FALSE(k->Panel1->Visible());
    bool on = true;
    k->InterniEmail->SetData(&on, sopWrite);
    k->Manual->SetData(&on, sopWrite);
    k->Auth->SetData(&on, sopWrite);
    EXPECT_TRUE(k->Panel1->Visible());
    EXPECT_TRUE(k->Panel3->Visible());
    EXPECT_TRUE(k->Panel4->Visible());
    EXPECT_EQ(k->Panel3->Top(), k->Panel1->Top() + k->Panel1->Height());
    EXPECT_EQ(k->Panel4->Top(), k->Panel3->Top() + k->Panel3->Height());
    // The password is never shown in the clear.
    copy->GetDataObject("Komunikace")->SetString("SMTP heslo", "tajne");
    TKaForm::SetDataObjects(w, copy, nullptr);
    w->PageControl1->SetActivePageIndex(8);
    Screenshot(w, "options_komunikace_smtp");
    EXPECT_EQ(k->Heslo->Text(), "tajne");
    // A cancelled folder dialog keeps the folder; a confirmed one sets it.
    // The folder buttons open the directory dialog "Výběr adresáře:".
    InstallDirectoryDialogs();
    const TKaString before = copy->GetDataObject("Adresar")->GetString("Adresar URS");
    int shown = 0;
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        shown += d != nullptr;
        if (d)
            d->KaButton2Click();
        return static_cast<int>(mrCancel);
    });
    w->AdresarePage->FolderButtons[0]->Click();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(copy->GetDataObject("Adresar")->GetString("Adresar URS"), before);
    const std::string urs = std::string(folder->Path().c_str()) + "urs";
    std::filesystem::create_directories(urs);
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* f) {
        auto* d = dynamic_cast<TFDirectories*>(f);
        if (!d)
            return static_cast<int>(mrCancel);
        d->SetDirectory(TKaString(urs.c_str()));
        d->KaButton1Click();
        return d->ModalResult();
    });
    w->AdresarePage->FolderButtons[0]->Click();
    EXPECT_EQ(copy->GetDataObject("Adresar")->GetString("Adresar URS"), TKaString(urs.c_str()));
    EXPECT_EQ(w->AdresarePage->FolderEdits[0]->Text(), AnsiString(urs.c_str()));
    EXPECT_EQ(Live(OG_ADRESAR)->GetString("Adresar URS") == TKaString(urs.c_str()), false);
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, nullptr);
    DirectoryDialogs() = {};
}

TEST_F(OptionsWindowTest, MarginsAndNameReachTheLiveOptions)
{
    TFOptions* w = Open();
    w->PageControl1->SetActivePageIndex(2);
    VclTest::ProcessMessages();
    auto* page = dynamic_cast<TFStrankaMarginsFrame*>(w->StrankaPage);
    ASSERT_NE(page, nullptr);
    double margin = 3.25;
    page->Margins[0]->SetData(&margin, sopWrite);
    w->PageControl1->SetActivePageIndex(3);
    VclTest::ProcessMessages();
    char jana[] = "Jana";
    w->UserPage->Jmeno->SetData(jana, sopWrite);
    w->OkButton->Click();
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Live(OG_PAGE)->GetDouble("Stranka LO"), 3.25);
    EXPECT_EQ(Raw(Live(OG_USER)->GetString("Znalec.Jmeno")), "Jana");
}

// The page "Tisk" hides nothing of its own: the options window hides the
// recapitulation boxes, "Use CE font" and the three kind selections.
TEST_F(OptionsWindowTest, ThePrintPageAloneShowsWhatTheWindowHides)
{
    std::unique_ptr<TFTiskOptionsFrame> page(new TFTiskOptionsFrame(main));
    for (TKaCheckBox* c : page->Recap)
        EXPECT_TRUE(c->Visible()) << Raw(c->Caption());
    EXPECT_TRUE(page->UseCEFont->Visible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(page->Kinds[static_cast<size_t>(i)]->Visible()) << i;
        EXPECT_TRUE(page->KindLabels[static_cast<size_t>(i)]->Visible()) << i;
    }
    EXPECT_EQ(page->Profil->IntType, TKaSelection::itInt32);
}

// "Profil" holds the profile's whole id: a user profile (ids from 1000001 on)
// chosen on the page reaches the options and is shown again when the window
// opens anew; a stored id that is no profile shows "Neuvedeno" and is kept.
TEST_F(OptionsWindowTest, AUserProfileIsChosenAndKeptByItsWholeId)
{
    main->KaReporter1->ProgramDir = VESTORA_PROGRAM_DIR "/";
    InitMainWindowReportProfiles(main);
    ASSERT_TRUE(main->KaReporter1->Profiles());
    ASSERT_TRUE(main->KaReporter1->Profiles()->pridejProfil("Můj profil", true));
    std::int32_t userId = 0;
    TSeznamProfilu& profiles = main->KaReporter1->Profiles()->Profily;
    for (std::size_t i = 0; i < profiles.Count(); ++i)
        if (profiles.At(i)->Nazev == TKaString("Můj profil"))
            userId = profiles.At(i)->Id;
    ASSERT_EQ(userId, 1000001);

    ASSERT_TRUE(main->Options1->Enabled);
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    w->PageControl1->SetActivePageIndex(4);
    VclTest::ProcessMessages();
    vestora_test::Choose(w->TiskPage->Profil, " Můj profil");
    EXPECT_EQ(w->WorkingCopy()->GetDataObject("Print")->GetInt32("Profil"), 1000001);
    Screenshot(w, "options_tisk_user_profile");
    VclTest::Click(w->OkButton, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(Live(OG_PRINT)->GetInt32("Profil"), 1000001);

    w = Open();
    w->PageControl1->SetActivePageIndex(4);
    VclTest::ProcessMessages();
    TKaString shown;
    w->TiskPage->Profil->GetText(shown);
    EXPECT_EQ(Raw(shown), " Můj profil");
    w->CancelButtonClick(w);
    VclTest::ProcessMessages();

    // A stored id that no profile has.
    Live(OG_PRINT)->SetInt32("Profil", 777777);
    w = Open();
    w->PageControl1->SetActivePageIndex(4);
    VclTest::ProcessMessages();
    w->TiskPage->Profil->GetText(shown);
    EXPECT_EQ(Raw(shown), "Neuvedeno");
    VclTest::Click(w->OkButton, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(Live(OG_PRINT)->GetInt32("Profil"), 777777);
}

// "Uživatel": the valuer's clause and the trade licence, each a rich text
// under its own heading; what the user types there reaches the options.
TEST_F(OptionsWindowTest, TheExpertsClauseAndTheLicenceAreTypedUnderTheirHeadings)
{
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    w->PageControl1->SetActivePageIndex(3);
    VclTest::ProcessMessages();
    TFUserOptionsFrame* page = w->UserPage;
    const struct {
        TKaRichText* text;
        const char* heading;
        const char* item;
        const char* typed;
    } texts[] = {
        {page->ZnaleckaDolozka, "Znalecká doložka:", "Znalecká doložka", "Posudek jsem podal jako znalec"},
        {page->KoncesniListina, "Koncesní listina:", "Zivnostensky list", "Živnostenský list č. 123"},
    };
    for (const auto& t : texts) {
        ASSERT_NE(t.text, nullptr) << t.item;
        EXPECT_EQ(t.text->Reference(), AnsiString(t.item));
        EXPECT_TRUE(t.text->Visible());
        // Its heading stands above it.
        TKaLabel* heading = nullptr;
        for (int i = 0; i < page->ControlCount(); ++i)
            if (auto* l = dynamic_cast<TKaLabel*>(page->Controls(i)); l && l->Caption() == AnsiString(t.heading))
                heading = l;
        ASSERT_NE(heading, nullptr) << t.heading;
        EXPECT_TRUE(heading->Visible());
        EXPECT_LT(heading->Top(), t.text->Top());
        EXPECT_GE(heading->Top() + heading->Height(), t.text->Top() - 30);
        EXPECT_LE(t.text->Top() + t.text->Height(), page->ClientHeight()) << t.item;
        // New text in the report's body size, as it prints.
        EXPECT_EQ(t.text->Editor()->DefaultFontSize(), 10);
        t.text->Editor()->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText(t.typed);
        VclTest::ProcessMessages();
        // The paragraph wraps in the field: no sideways scrolling.
        QScrollBar* sideways = t.text->Editor()->Peer()->findChild<QScrollBar*>(QStringLiteral("hscroll"));
        ASSERT_NE(sideways, nullptr);
        EXPECT_FALSE(sideways->isVisible()) << t.item;
    }
    Screenshot(w, "options_uzivatel_texts");
    VclTest::Click(w->OkButton, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_FALSE(IsOpen(w));
    for (const auto& t : texts) {
        TKaRichTextStorage* stored = Live(OG_USER)->GetRichText(t.item);
        ASSERT_NE(stored, nullptr) << t.item;
        EXPECT_NE(Raw(stored->GetPlainText()).find(t.typed), std::string::npos) << t.item;
    }
}

// "Výpočet": the two rates the page keeps hidden have their labels beside
// them.
TEST_F(OptionsWindowTest, TheHiddenRatesHaveTheirLabels)
{
    TFOptions* w = Open();
    TFVypocetOptionsFrame* p = w->VypocetPage;
    const struct {
        TKaLabel* label;
        TKaDoubleEdit* edit;
        const char* caption;
        const char* item;
    } rows[] = {{p->KapitalizaceLabel, p->Kapitalizace, "Míra kapitalizace:", "Kapitalizace"},
                {p->UrokMiraLabel, p->UrokMira, "Úroková míra:", "Urok mira"}};
    for (const auto& r : rows) {
        ASSERT_NE(r.label, nullptr) << r.item;
        ASSERT_NE(r.edit, nullptr) << r.item;
        EXPECT_EQ(r.label->Caption(), AnsiString(r.caption));
        EXPECT_EQ(r.edit->Reference(), AnsiString(r.item));
        EXPECT_EQ(r.edit->DecimalPlaces(), 2);
        EXPECT_EQ(r.label->Top(), r.edit->Top() + 2) << r.item;
        EXPECT_LE(r.label->Left() + r.label->Width(), r.edit->Left()) << r.item;
        EXPECT_FALSE(r.label->Visible());
        EXPECT_FALSE(r.edit->Visible());
    }
}

// Every page shows its captions whole, beside and not under its fields,
// with the switched parts shown too (log file names, SMTP panels).
TEST_F(OptionsWindowTest, EveryPageShowsItsCaptionsWhole)
{
    FreeOptions();
    for (const char* item : {"Enable LOG", "Enable ZLOG", "Enable ELOG"})
        Live(OG_PROGRAM)->SetBool(item, true);
    Live(OG_KOMUNIKACE)->SetBool("Pouzit interni e-mail", true);
    Live(OG_KOMUNIKACE)->SetBool("SMTP pouzit manual", true);
    Live(OG_KOMUNIKACE)->SetBool("SMTP pouzit auth", true);
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 9; ++i) {
        w->PageControl1->SetActivePageIndex(i);
        VclTest::ProcessMessages();
        TWinControl* page = w->Sheets[static_cast<size_t>(i)];
        EXPECT_EQ(captiontest::CutCaptions(page), "") << "page " << i;
        EXPECT_EQ(layoutcheck::Lines(layoutcheck::Unreachable(w)), "") << "page " << i;
    }
    w->PageControl1->SetActivePageIndex(1);
    Screenshot(w, "options_program_logs");
    w->PageControl1->SetActivePageIndex(7);
    Screenshot(w, "options_quorvia_whole");
}

// "Nastavení" from the keyboard: Ctrl+Tab and Ctrl+Page Down go to the next
// page and Ctrl+Shift+Tab and Ctrl+Page Up back from any field, the focus
// going on into the page; the tabs take the focus and choose by arrows.
TEST_F(OptionsWindowTest, ThePagesChangeFromTheKeyboard)
{
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    TKaPageControl* pages = w->PageControl1;
    ASSERT_EQ(pages->ActivePageIndex(), 0);
    ASSERT_TRUE(FocusFirstControl(w->Sheets[0]));
    VclTest::ProcessMessages();
    auto inPage = [&](int index) {
        TWinControl* focused = VclTest::FocusedControl();
        return focused && w->Sheets[static_cast<size_t>(index)]->ContainsControl(focused);
    };
    ASSERT_TRUE(inPage(0));
    VclTest::PressKey(VK_TAB, TShiftState{ssCtrl});
    VclTest::ProcessMessages();
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(inPage(1));
    VclTest::PressKey(VK_NEXT, TShiftState{ssCtrl});
    VclTest::ProcessMessages();
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_TRUE(inPage(2));
    VclTest::PressKey(VK_PRIOR, TShiftState{ssCtrl});
    VclTest::ProcessMessages();
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    VclTest::PressKey(VK_TAB, TShiftState{ssCtrl, ssShift});
    VclTest::ProcessMessages();
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    EXPECT_TRUE(inPage(0));
    // The tabs themselves: the arrows walk them.
    pages->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_RIGHT);
    VclTest::ProcessMessages();
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(pages->Focused());
    Screenshot(w, "options_keyboard_tabs");
}

// The SMTP server typed in Volby → "Komunikace" is the one the mail goes
// through: its port, typed in the page's field and stored as the item's
// own type, reaches the mail form, which sends to the server on that port.
TEST_F(OptionsWindowTest, TheSmtpServerTypedInTheOptionsCarriesTheMail)
{
    // The options the program's shell reads, as the program installs them.
    vestora_test::ScopedHook options(SetShellOptions, &OptionsStoreShellOptions());
    TRecordingMessageBoxUI recorded;
    vestora_test::ScopedHook mailBoxes(SetMessageBoxUI, &recorded);
    loopback::SmtpServer smtp(nullptr);
    TFOptions* w = Open();
    ASSERT_NE(w, nullptr);
    w->PageControl1->SetActivePageIndex(8);
    VclTest::ProcessMessages();
    TFKomunikaceOptionsFrame* k = w->KomunikacePage;
    // The fields of the page by the items they edit.
    auto field = [&](const char* item) -> TKaMainEdit* {
        for (int i = 0; i < k->ComponentCount(); ++i)
            if (auto* e = dynamic_cast<TKaMainEdit*>(k->Components(i)); e && e->Reference() == AnsiString(item))
                return e;
        return nullptr;
    };
    VclTest::Click(k->InterniEmail, 4, 8);
    VclTest::ProcessMessages();
    Enter(field("Odesilatel jmeno"), "Jan Novák");
    Enter(field("Odesilatel email"), "jan@example.cz");
    VclTest::Click(k->Manual, 4, 8);
    VclTest::ProcessMessages();
    ASSERT_TRUE(k->Panel3->Visible());
    Enter(field("SMTP server"), "127.0.0.1");
    Enter(field("SMTP port"), std::to_string(smtp.Port()).c_str());
    Screenshot(w, "options_komunikace_port");
    w->OkButton->Click();
    VclTest::ProcessMessages();
    EXPECT_FALSE(IsOpen(w));
    EXPECT_EQ(Live(OG_KOMUNIKACE)->GetWord("SMTP port"), smtp.Port());

    auto* mail = new TFMail(Application);
    mail->FillMailForm("urad@example.cz", "", "Posudek", TKaString(), "Dobrý den");
    mail->Show();
    VclTest::ProcessMessages();
    mail->SendButton->Click();
    EXPECT_TRUE(recorded.Boxes.empty()) << (recorded.Boxes.empty() ? "" : Raw(recorded.Boxes[0].Text));
    EXPECT_EQ(mail->State(), TFMail::ssSent);
    const auto mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].from, "<jan@example.cz>");
    EXPECT_NE(mails[0].data.find("Subject: Posudek"), std::string::npos);
    delete mail;
}

// A mail server the options name that cannot be used is said in Czech.
TEST_F(OptionsWindowTest, AMailServerThatCannotBeUsedIsSaidInCzech)
{
    vestora_test::ScopedHook options(SetShellOptions, &OptionsStoreShellOptions());
    TRecordingMessageBoxUI recorded;
    vestora_test::ScopedHook mailBoxes(SetMessageBoxUI, &recorded);
    TKaDataObject* mailOptions = Live(OG_KOMUNIKACE);
    mailOptions->SetBool("Pouzit interni e-mail", true);
    mailOptions->SetString("Odesilatel email", "jan@example.cz");
    mailOptions->SetBool("SMTP pouzit manual", true);
    struct Case {
        const char* server;
        unsigned port;
        std::string text;
    } cases[] = {
        {"server s mezerou", 25,
         "Odeslání e-mailu se nezdařilo.\nAdresa nebo port poštovního serveru v nastavení programu (Volby, "
         "Komunikace) nejsou platné."},
        // Nobody listens on the port the first server took and gave back.
        {"127.0.0.1", 0, ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.server);
        if (c.port == 0) {
            unsigned freed = 0;
            {
                loopback::SmtpServer gone(nullptr);
                freed = gone.Port();
            }
            c.port = freed;
            c.text = "Odeslání e-mailu se nezdařilo.\nK poštovnímu serveru 127.0.0.1:" + std::to_string(freed) +
                     " se nepodařilo připojit.";
        }
        mailOptions->SetString("SMTP server", c.server);
        mailOptions->SetWord("SMTP port", static_cast<std::uint16_t>(c.port));
        auto* mail = new TFMail(Application);
        mail->FillMailForm("urad@example.cz", "", "Posudek", TKaString(), "Dobrý den");
        mail->Show();
        recorded.Boxes.clear();
        mail->SendButton->Click();
        ASSERT_EQ(recorded.Boxes.size(), 1u);
        EXPECT_EQ(Raw(recorded.Boxes[0].Text), c.text);
        EXPECT_EQ(Raw(recorded.Boxes[0].Caption), "Chyba");
        mail->CancelButton->Click();
        VclTest::ProcessMessages();
    }
}

// Options confirmed with "Ok" are in "Options.dat" at once, whole, as a
// later start reads them: a crash before the program's end keeps them;
// the same with the data folder gone (removed while the program ran, or a
// form used where the start made none): it is made again, and no box waits
// for an answer.
class OptionsOkOnDisk : public OptionsWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionsOkOnDisk, OptionsConfirmedWithOkAreOnTheDiskAtOnce)
{
    const std::string data(GetProgramDataDir().c_str());
    std::filesystem::remove(data + "Options.dat");
    std::filesystem::remove(data + "Options.bak");
    if (GetParam())
        std::filesystem::create_directories(data);
    else
        std::filesystem::remove_all(data);
    // Every box while the window is used, the platform layer's too (a save
    // that fails says so in one).
    vestora_test::Boxes every(vestora_test::Boxes::kYesToYesNo, true);
    TFOptions* w = OpenWithTheValuersName();
    ASSERT_NE(w, nullptr);
    Enter(w->UserPage->Jmeno, "Alena");
    VclTest::Click(w->OkButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_FALSE(IsOpen(w));
    EXPECT_TRUE(every.texts.empty()) << (every.texts.empty() ? std::string() : every.texts.front());
    ASSERT_TRUE(std::filesystem::exists(data + "Options.dat"));
    // What the next start reads, the running program's options dropped.
    FreeOptions();
    TKaString error;
    ASSERT_TRUE(LoadOptionsFile(GetProgramDataDir() + "Options.dat", error)) << error.c_str();
    EXPECT_EQ(Raw(Live(OG_USER)->GetString("Znalec.Prijmeni")), "Dvorakova");
    EXPECT_EQ(Raw(Live(OG_USER)->GetString("Znalec.Jmeno")), "Alena");
}

INSTANTIATE_TEST_SUITE_P(DataFolder, OptionsOkOnDisk, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Present" : "Gone"; });

// Options confirmed with "Ok" while the data folder's disk is full: the box
// says that the disk with that folder is full (a restart would make no room
// on it), and the window closes as after any save it reported.
TEST_F(OptionsWindowTest, OptionsConfirmedOnAFullDiskSayWhichDiskIsFull)
{
    const std::string data(GetProgramDataDir().c_str());
    vestora_test::FullTmpfs disk(data);
    ASSERT_TRUE(disk.Mounted());
    vestora_test::Boxes every(vestora_test::Boxes::kYesToYesNo, true);
    TFOptions* w = OpenWithTheValuersName();
    ASSERT_NE(w, nullptr);
    VclTest::Click(w->OkButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(every.texts.size(), 1u);
    EXPECT_EQ(every.texts[0], "Při ukládání nastavení programu došlo k následující chybě:\r\n"
                              "Na disku není dostatek místa.\r\n"
                              "Disk se složkou " + data + " je plný: uvolněte na něm místo.");
    EXPECT_EQ(every.captions[0], "Upozornění");
    EXPECT_TRUE(SaveMessageBoxImage(AnsiString(every.texts[0].c_str()), AnsiString(every.captions[0].c_str()),
                                    MB_OK | MB_ICONWARNING,
                                    AnsiString((vestora_test::ScreensDir() + "/options_full_disk_box.png").c_str())));
}
