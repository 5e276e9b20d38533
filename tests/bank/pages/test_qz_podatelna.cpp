// The submissions window against the fake e-filing service on 127.0.0.1:
// the rows of the register with their refreshed states, the period filter,
// the reason of a rejection, the deletion of a submission's entries, a
// failing service, and the passphrase question before the service is asked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "bank/pages/EFilingCommand.h"
#include "bank/pages/FQZPodatelna.h"
#include "bank/services/Podatelna.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/Testing.h"
#include "platform/win/Codepage.h"
#include "shell/OptionGroupGuard.h"
#include "shell/Options.h"
#include "shell/Shutdown.h"
#include "shell/Startup.h"
#include "tests/bank/services/FakeDorvenaProgram.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace fs = std::filesystem;

namespace {

const std::string kNs = FakeDorvenaProgram::kNamespace;

// The system's 8-bit text, as the literals of the tests are.
void CheckedScreenshot(TWinControl* control, const char* name)
{
    VclTest::ProcessMessages();
    const std::string dir = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
    fs::create_directories(dir);
    EXPECT_TRUE(SaveControlImage(control, AnsiString((dir + "/" + name + ".png").c_str())));
}

class SubmissionsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->ClearTerminated();
        base = fs::temp_directory_path() / ("vestora-submissions-" + std::to_string(getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        fake = std::make_unique<FakeDorvenaProgram>(base);
        service = fake->service.get();
        pki = fake->pki.get();
        efiling::Podatelna().Register()->SetByte("Filtr", 0);
    }
    void TearDown() override
    {
        modalRunner.Restore();
        delete FQZPodatelna;
        VclTest::ProcessMessages();
        fake.reset();
        fs::remove_all(base);
    }
    TKaDataObject* Add(unsigned id, const char* number, const char* state, const std::string& date)
    {
        TKaList* list = efiling::Podatelna().Register()->GetList("Podání");
        auto* e = new TKaDataClassObject(&DC_QZ_PODANI_ITEM);
        e->SetDword("Pořadové číslo", efiling::NextRegisterNumber(list));
        e->SetDword("Id podání", id);
        e->SetString("Číslo posudku", number);
        e->SetString("Objednatel", "Jan Novák");
        e->SetString("Stav podání", state);
        e->SetString("Datum podání", TKaString(date.c_str()));
        list->Insert(e);
        return e;
    }
    static std::string DaysAgo(int days) { return efiling::FormatRegisterDate(efiling::Today() - days); }
    int Operations(const char* operation)
    {
        int n = 0;
        for (const auto& x : service->Exchanges())
            n += x.operation == operation;
        return n;
    }
    // The window's rows: the first column and the state column.
    static std::vector<std::string> Rows(TFQZPodatelna* w)
    {
        std::vector<std::string> rows;
        TListItems* items = w->KaListView1->Items();
        for (int i = 0; i < items->Count(); ++i)
            rows.push_back(Raw(items->Item(i)->SubItems()->Strings(0)) + "|" +
                           Raw(items->Item(i)->SubItems()->Strings(3)));
        return rows;
    }

    fs::path base;
    std::unique_ptr<FakeDorvenaProgram> fake;
    fakedorvena::FakeDorvena* service = nullptr;
    loopback::TestPki* pki = nullptr;
    TRecordingMessageBoxUI boxes;
    TScopedMessageBoxUI scoped{&boxes};
    vestora_test::ScopedHook modalRunner;
};

// Showing: the passphrase is asked once, the unfinished entry and the one
// whose date cannot be read are asked about, the accepted one filed ten
// days ago is not; the period choice narrows the rows.
TEST_F(SubmissionsWindow, RefreshesTheUnfinishedAndFiltersByPeriod)
{
    Add(201, "015/02/2026", "Prevzato", DaysAgo(10));
    Add(202, "016/02/2026", "", DaysAgo(2));
    Add(203, "017/02/2026", "Odmitnuto", "32.13.2026");
    std::vector<std::string> shown, week;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        shown = Rows(w);
        EXPECT_EQ(Raw(w->Caption()), "Přehled podání na Vuvivir Quorvia");
        CheckedScreenshot(w, "qz_podatelna");
        // The two hints of the footer are whole: one under the other, each a
        // line of its font with the label's margin, the lower one clear of
        // the window's edge.
        for (TKaLabel* label : {w->KaLabel2, w->KaLabel3}) {
            label->Canvas()->SetFont(label->Font());
            EXPECT_GE(label->Height(), label->Canvas()->TextHeight("Agj") + 2) << Raw(label->Caption());
        }
        EXPECT_LE(w->KaLabel2->Top() + w->KaLabel2->Height(), w->KaLabel3->Top());
        EXPECT_LE(w->KaLabel3->Top() + w->KaLabel3->Height() + 4, w->KaPanel1->Height());
        EXPECT_EQ(w->KaPanel1->Top() + w->KaPanel1->Height(), w->ClientHeight());
        EXPECT_GE(w->KaListView1->Height(), 300);
        // "poslední týden": the entry of two days ago only.
        VclTest::Click(w->KaRadioButton2, 5, 8);
        VclTest::ProcessMessages();
        week = Rows(w);
        VclTest::Click(w->KaRadioButton1, 5, 8);
        VclTest::ProcessMessages();
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    EXPECT_EQ(fake->asked, 1);
    EXPECT_EQ(Operations("Podani_View_Stav"), 2);
    // The states as the valuer reads them, the service's keys with their
    // accents; received is still in progress.
    EXPECT_EQ(shown, (std::vector<std::string>{"015/02/2026|Převzato", "016/02/2026|Přijato, zpracovává se",
                                               "017/02/2026|Přijato, zpracovává se"}));
    EXPECT_EQ(week, (std::vector<std::string>{"016/02/2026|Přijato, zpracovává se"}));
    EXPECT_EQ(efiling::Podatelna().Register()->GetByte("Filtr"), 0);
    EXPECT_TRUE(boxes.Boxes.empty());
    // The window closed by "Zavřít" saves the register with its states.
    ASSERT_NE(FQZPodatelna, nullptr);
    EXPECT_FALSE(fs::exists(base / "data" / "Podatelna.dat"));
    FQZPodatelna->KaButton2->Click();
    EXPECT_TRUE(fs::exists(base / "data" / "Podatelna.dat"));
}

// The register's states as the valuer reads them: the service's keys with
// their accents, each with its picture (a tick taken over, a cross refused,
// the clock in progress); a submission received but not yet taken over says
// it is in progress, as its clock does. The register keeps the keys.
TEST_F(SubmissionsWindow, StatesAreReadWithTheirAccentsBesideTheirPictures)
{
    Add(701, "060/02/2026", "Prevzato", DaysAgo(20));
    Add(702, "061/02/2026", "Odmitnuto", DaysAgo(20));
    Add(703, "062/02/2026", "", DaysAgo(1));
    std::vector<std::string> rows;
    std::vector<int> icons;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        rows = Rows(w);
        TListItems* items = w->KaListView1->Items();
        for (int i = 0; i < items->Count(); ++i)
            icons.push_back(items->Item(i)->ImageIndex);
        // The state column holds its longest text whole.
        TCanvas* canvas = w->KaListView1->Canvas();
        canvas->SetFont(w->KaListView1->Font());
        EXPECT_GE(w->KaListView1->Column(4)->Width, canvas->TextWidth("Přijato, zpracovává se") + 8);
        CheckedScreenshot(w, "qz_podatelna_states");
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    EXPECT_EQ(rows, (std::vector<std::string>{"060/02/2026|Převzato", "061/02/2026|Odmítnuto",
                                              "062/02/2026|Přijato, zpracovává se"}));
    EXPECT_EQ(icons, (std::vector<int>{1, 0, 2}));
    TKaList* list = efiling::Podatelna().Register()->GetList("Podání");
    const char* kept[] = {"Prevzato", "Odmitnuto", "Prijato"};
    ASSERT_EQ(list->GetSize(), 3);
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        EXPECT_STREQ(list->GetItem(i)->GetInternalData()->GetString("Stav podání").c_str(), kept[i]);
}

// Three unfinished entries and the service failing: one box lists the
// entries that could not be refreshed, with the reason once, when the window
// opens and again after "Aktualizovat"; the states stay.
TEST_F(SubmissionsWindow, ThreeUnfinishedWithTheServiceFailingGiveOneBoxListingThem)
{
    Add(301, "020/02/2026", "", DaysAgo(1));
    Add(302, "021/02/2026", "", DaysAgo(1));
    Add(303, "022/02/2026 - 022/02/2026-P2", "neověřeno", DaysAgo(1));
    service->SetReply("Podani_View_Stav", {500, "<html><body>Chyba serveru</body></html>"});
    const std::string expected = "Nelze aktualizovat stav 3 podání:\n"
                                 "   1. 020/02/2026 (podání č. 301)\n"
                                 "   2. 021/02/2026 (podání č. 302)\n"
                                 "   3. 022/02/2026 - 022/02/2026-P2 (podání č. 303)\n"
                                 "\n"
                                 "Služba Dorvena odpověděla chybou HTTP 500: Chyba serveru";
    std::size_t afterOpening = 0;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        afterOpening = boxes.Boxes.size();
        w->Show();
        VclTest::ProcessMessages();
        w->KaButton1->Click();
        VclTest::ProcessMessages();
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    EXPECT_EQ(afterOpening, 1u);
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    for (const auto& b : boxes.Boxes) {
        EXPECT_EQ(Raw(b.Caption), "Dorvena");
        EXPECT_EQ(Raw(b.Text), expected);
    }
    EXPECT_EQ(Operations("Podani_View_Stav"), 6);
    TKaList* list = efiling::Podatelna().Register()->GetList("Podání");
    const char* states[] = {"", "", "neověřeno"};
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        EXPECT_STREQ(list->GetItem(i)->GetInternalData()->GetString("Stav podání").c_str(), states[i]);
}

// A rejected row: the menu offers the reason, which comes decoded from the
// service's UTF-8; an accepted row offers only the refresh; the Delete key
// takes every entry of the row's submission out of the register.
TEST_F(SubmissionsWindow, ReasonOfRejectionAndDeletingASubmission)
{
    Add(401, "030/02/2026", "Odmitnuto", DaysAgo(20));
    Add(402, "031/02/2026", "Prevzato", DaysAgo(20));
    Add(401, "030/02/2026", "Odmitnuto", DaysAgo(20));
    service->SetReply("Podani_Filter_Podatelna",
                      {200, fakedorvena::Envelope(
                                "<Podani_Filter_PodatelnaResponse xmlns=\"" + kNs +
                                "\"><ID>401</ID><CP>CP1</CP><Predmet>P</Predmet><ID_PodaniStav>Odmitnuto"
                                "</ID_PodaniStav><DatumPrevzeti></DatumPrevzeti><DuvodOdmitnuti>Chyb\xC3\xAD "
                                "podpis \xC5\x99\x65\x64itele</DuvodOdmitnuti></Podani_Filter_PodatelnaResponse>")});
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        w->Show();
        VclTest::ProcessMessages();
        EXPECT_EQ(Operations("Podani_View_Stav"), 0);
        TListItems* items = w->KaListView1->Items();
        EXPECT_EQ(items->Count(), 3);
        w->KaListView1->SetSelected(items->Item(1));
        w->KaPopupMenu1Popup(w);
        EXPECT_TRUE(w->Aktualizovat1->Enabled);
        EXPECT_FALSE(w->Odmitnuti1->Enabled);
        w->KaListView1->SetSelected(items->Item(0));
        w->KaPopupMenu1Popup(w);
        EXPECT_TRUE(w->Odmitnuti1->Enabled);
        w->Odmitnuti1->Click();
        EXPECT_EQ(boxes.Boxes.size(), 1u);
        w->KaListView1->SetSelected(nullptr);
        w->KaPopupMenu1Popup(w);
        EXPECT_FALSE(w->Aktualizovat1->Enabled);
        EXPECT_FALSE(w->Odmitnuti1->Enabled);

        w->KaListView1->SetFocus();
        w->KaListView1->SetSelected(items->Item(0));
        w->KaListView1->SetItemFocused(items->Item(0));
        VclTest::PressKey(VK_DELETE);
        VclTest::ProcessMessages();
        EXPECT_EQ(Rows(w), (std::vector<std::string>{"031/02/2026|Převzato"}));
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    ASSERT_GE(boxes.Boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.Boxes[0].Caption), "Důvod odmítnutí podání");
    EXPECT_EQ(Raw(boxes.Boxes[0].Text), "Chybí podpis ředitele");
    TKaList* list = efiling::Podatelna().Register()->GetList("Podání");
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_EQ(list->GetItem(0)->GetInternalData()->GetDword("Id podání"), 402u);
    EXPECT_EQ(efiling::Podatelna().Register()->GetList("FPodání")->GetSize(), 1);
}

// The passphrase question: bullets for what is typed; cancelled, the window
// shows the register without asking the service.
TEST_F(SubmissionsWindow, PassphraseQuestionCancelledAsksNothing)
{
    Add(501, "040/02/2026", "", DaysAgo(1));
    TFEFilingPassphrase::ModalRunner = [](TFEFilingPassphrase* w) {
        w->Heslo->Type("tajne");
        w->Show();
        CheckedScreenshot(w, "qz_podatelna_passphrase");
        EXPECT_EQ(Raw(w->KaLabel1->Caption()), "Heslo k certifikátu signer.p12:");
        return static_cast<int>(mrCancel);
    };
    int rows = -1;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        rows = w->KaListView1->Items()->Count();
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(service->Exchanges().empty());
    EXPECT_TRUE(efiling::Podatelna().Settings().Passphrase.empty());
}

// The passphrase is asked for by the query that needs it: an empty register
// is shown without the question; "Aktualizovat" after a cancelled question
// asks again and, given the passphrase, refreshes the row, instead of
// telling of a passphrase that was never typed.
TEST_F(SubmissionsWindow, ThePassphraseIsAskedByTheQueryThatNeedsIt)
{
    // An empty register, and one whose entries are all settled.
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled" : "empty");
        if (settled)
            Add(601, "050/02/2026", "Prevzato", DaysAgo(20));
        fake->asked = 0;
        modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [](TFQZPodatelna*) {
            return static_cast<int>(mrOk);
        });
        ShowSubmissions();
        EXPECT_EQ(fake->asked, 0);
        EXPECT_TRUE(service->Exchanges().empty());
        EXPECT_TRUE(boxes.Boxes.empty());
    }

    Add(602, "051/02/2026", "", DaysAgo(1));
    // Cancelled at the showing, answered at "Aktualizovat".
    std::vector<int> answers = {mrCancel, mrOk};
    int asked = 0;
    vestora_test::ScopedHook passphrase(TFEFilingPassphrase::ModalRunner, [&](TFEFilingPassphrase* w) {
        const int answer = answers[static_cast<std::size_t>(std::min(asked, 1))];
        ++asked;
        if (answer == mrOk)
            w->Heslo->Type("heslo");
        return answer;
    });
    std::vector<std::string> before, after;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        before = Rows(w);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(service->Exchanges().empty());
        TListItems* items = w->KaListView1->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (Raw(items->Item(i)->SubItems()->Strings(0)) == "051/02/2026")
                w->KaListView1->SetSelected(items->Item(i));
        w->KaPopupMenu1Popup(w);
        EXPECT_TRUE(w->Aktualizovat1->Enabled);
        w->Aktualizovat1->Click();
        VclTest::ProcessMessages();
        after = Rows(w);
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    EXPECT_EQ(asked, 2);
    for (const auto& b : boxes.Boxes)
        EXPECT_EQ(Raw(b.Text).find("se nepodařilo otevřít zadaným heslem"), std::string::npos) << Raw(b.Text);
    EXPECT_EQ(Operations("Podani_View_Stav"), 1);
    EXPECT_NE(std::find(before.begin(), before.end(), "051/02/2026|"), before.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "051/02/2026|Přijato, zpracovává se"), after.end());
    // What was given stays no longer than the window.
    EXPECT_TRUE(efiling::Podatelna().Settings().Passphrase.empty());
}

// Two protocols of one estimate filed: the column of the numbers shows each
// whole (the estimate's number, " - " and the protocol's own), so that the
// two lines are told apart.
TEST_F(SubmissionsWindow, TheNumbersOfTwoProtocolsShowWhole)
{
    Add(301, "123/45/2026 - 123/45/2026-P1", "Prevzato", DaysAgo(3));
    Add(302, "123/45/2026 - 123/45/2026-P2", "Prevzato", DaysAgo(1));
    int width = 0, needed = 0;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna* w) {
        TListView* list = w->KaListView1;
        EXPECT_EQ(list->Items()->Count(), 2);
        EXPECT_EQ(Raw(list->Column(1)->Caption), "Číslo posudku");
        width = list->Column(1)->Width;
        list->Canvas()->SetFont(list->Font());
        for (int i = 0; i < list->Items()->Count(); ++i)
            needed = std::max(needed, list->Canvas()->TextWidth(list->Items()->Item(i)->SubItems()->Strings(0)));
        CheckedScreenshot(w, "qz_podatelna_protocols");
        return static_cast<int>(mrOk);
    });
    ShowSubmissions();
    ASSERT_GT(needed, 0);
    // The text and the cell's margins on both sides.
    EXPECT_GE(width, needed + 8) << "the protocols' numbers are cut";
}

// The program's question about unverified submissions: asked while the
// register holds one, "Ano" opens the window; the register written at the
// end reads back equal.
TEST_F(SubmissionsWindow, UnfinishedSubmissionIsAskedAboutAndTheRegisterReadsBack)
{
    vestora_test::ScopedHook hasUnfinished(StartupServices().HasUnfinishedSubmissions, nullptr);
    vestora_test::ScopedHook showSubmissions(StartupServices().ShowSubmissions, nullptr);
    InstallEFiling(nullptr);
    EXPECT_FALSE(StartupServices().HasUnfinishedSubmissions());
    AskAboutUnfinishedSubmissionsAtShutdown();
    EXPECT_TRUE(boxes.Boxes.empty());

    Add(601, "050/02/2026", "Prevzato", DaysAgo(30));
    Add(602, "051/02/2026", "prevzato", DaysAgo(30));
    EXPECT_TRUE(StartupServices().HasUnfinishedSubmissions());
    int shown = 0;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna*) { return ++shown, static_cast<int>(mrOk); });
    boxes.Answers = {IDNO, IDYES};
    AskAboutUnfinishedSubmissionsAtShutdown();
    EXPECT_EQ(shown, 0);
    AskAboutUnfinishedSubmissionsAtShutdown();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(Raw(boxes.Boxes[1].Text).rfind("Na Vuvivir Quorvia bylo odesláno podání, jehož stav jste dosud neověřili.", 0),
              0u);
    // The refresh found "Prijato" for the unfinished one.
    EXPECT_TRUE(StartupServices().HasUnfinishedSubmissions());

    ASSERT_TRUE(efiling::Podatelna().SaveRegister());
    TMemoryStream before;
    efiling::Podatelna().Register()->Write(&before);
    efiling::Podatelna().LoadRegisterAtStart();
    TMemoryStream after;
    efiling::Podatelna().Register()->Write(&after);
    ASSERT_EQ(before.Size(), after.Size());
    EXPECT_EQ(std::memcmp(before.Memory(), after.Memory(), static_cast<std::size_t>(before.Size())), 0);
    EXPECT_EQ(efiling::Podatelna().Register()->GetList("Podání")->GetSize(), 2);
}

// The program's own wiring: the register steps filled as the program fills
// them read a register left by an earlier run from the data folder; its
// unverified submission is asked about after start-up ("Ano" opens the
// window) and again at shut-down, and the register written then reads back.
TEST_F(SubmissionsWindow, StartUpAndShutDownWiringAskAboutAnUnverifiedSubmission)
{
    TStartupServices& s = StartupServices();
    const TStartupServices before = s;
    WireEFilingRegister(s);
    InstallEFiling(nullptr);  // as the start-up's secondary forms install it
    ASSERT_NE(s.LoadEFilingRegister, nullptr);
    ASSERT_NE(s.SaveEFilingRegister, nullptr);

    const std::string data = GetProgramDataDir().c_str();
    ASSERT_FALSE(data.empty());
    fs::create_directories(data);
    fs::remove(fs::path(data) / "Podatelna.dat");
    fs::remove(fs::path(data) / "Podatelna.bak");
    efiling::Podatelna().SetFolders(data, "");
    Add(701, "060/02/2026", "", DaysAgo(1));
    ASSERT_TRUE(efiling::Podatelna().SaveRegister());
    ASSERT_TRUE(fs::exists(fs::path(data) / "Podatelna.dat"));
    efiling::Podatelna().Register()->GetList("Podání")->Clear();
    EXPECT_FALSE(s.HasUnfinishedSubmissions());

    const auto questions = [&] {
        int n = 0;
        for (const auto& b : boxes.Boxes)
            n += Raw(b.Text).rfind("Na Vuvivir Quorvia bylo odesláno podání, jehož stav jste dosud neověřili.", 0) == 0;
        return n;
    };
    int shown = 0;
    modalRunner = vestora_test::ScopedHook(TFQZPodatelna::ModalRunner, [&](TFQZPodatelna*) { return ++shown, static_cast<int>(mrOk); });

    // Start-up: the register step reads the file, then the question.
    s.LoadEFilingRegister();
    ASSERT_EQ(efiling::Podatelna().Register()->GetList("Podání")->GetSize(), 1);
    EXPECT_TRUE(s.HasUnfinishedSubmissions());
    boxes.Answers = {IDYES};
    AskAboutUnfinishedSubmissionsAtShutdown();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(shown, 1);

    // Shut-down: asked again ("Ne" opens nothing), then the register step.
    boxes.Answers = {IDNO};
    AskAboutUnfinishedSubmissionsAtShutdown();
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(shown, 1);
    s.SaveEFilingRegister();
    efiling::Podatelna().Register()->GetList("Podání")->Clear();
    efiling::Podatelna().LoadRegisterAtStart();
    TKaList* list = efiling::Podatelna().Register()->GetList("Podání");
    ASSERT_EQ(list->GetSize(), 1);
    EXPECT_EQ(list->GetItem(0)->GetInternalData()->GetDword("Id podání"), 701u);

    fs::remove(fs::path(data) / "Podatelna.dat");
    fs::remove(fs::path(data) / "Podatelna.bak");
    efiling::Podatelna().SetFolders((base / "data").string() + "/", "");
    s = before;
}

// The client's settings come from the options and the system configuration.
TEST_F(SubmissionsWindow, SettingsFromTheOptions)
{
    TKaDataObject* q = GetOptionGroup(OG_QUORVIA);
    TKaDataObject* p = GetOptionGroup(OG_PROGRAM);
    q->SetString("Host", "dorvena.example.cz");
    q->SetString("Service", "/soap/jina.asmx");
    q->SetBool("UsedProxy", true);
    q->SetString("ProxyServer", "proxy.example.cz");
    q->SetDword("ProxyPort", 3128);
    p->SetBool("Enable ZLOG", true);
    p->SetString("ZLOG file", "/tmp/z.log");
    p->SetBool("Enable ELOG", false);
    efiling::TEFilingSettings s = ReadEFilingSettings();
    EXPECT_EQ(s.Host, "dorvena.example.cz");
    EXPECT_EQ(s.Port, 443u);
    EXPECT_EQ(s.Service, "/soap/jina.asmx");
    EXPECT_TRUE(s.UsedProxy);
    EXPECT_EQ(s.ProxyServer, "proxy.example.cz");
    EXPECT_EQ(s.ProxyPort, 3128);
    EXPECT_TRUE(s.ZLogEnabled);
    EXPECT_EQ(s.ZLogFile, "/tmp/z.log");
    EXPECT_FALSE(s.ELogEnabled);
    EXPECT_EQ(s.CaFile, pki->CaFile());
    EXPECT_TRUE(s.Passphrase.empty());
    // A port after the host; anything else after ":" stays with the host,
    // which the client then refuses.
    const struct {
        const char* host;
        const char* name;
        unsigned port;
    } cases[] = {{"127.0.0.1:8443", "127.0.0.1", 8443}, {"host:0", "host:0", 443}, {"host:99999", "host:99999", 443},
                 {"host:", "host:", 443}, {"host:12a", "host:12a", 443}};
    for (const auto& c : cases) {
        q->SetString("Host", c.host);
        s = ReadEFilingSettings();
        EXPECT_EQ(s.Host, c.name) << c.host;
        EXPECT_EQ(s.Port, c.port) << c.host;
    }
}

}  // namespace
