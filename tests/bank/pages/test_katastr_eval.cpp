// The cadastre verification window: progress, the choice lists with their
// waits (scripted through the chooser), the problem list, input held back
// from other windows while it waits, and the start-up wiring of the bank's
// title-deed services.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Kalix/controls/KaButton.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FXSDEval.h"
#include "Kalix/core/Kalist.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Testing.h"
#include "support/TestStrings.h"
#include "support/ScopedHook.h"
#include "support/RecordedBoxes.h"

using vestora_test::Raw;

namespace {

// Reviews need the town lexicon of the build.
class LexiconEnvironment : public ::testing::Environment {
public:
    // GoogleTest runs this before the first test, so the lexicon path is set by the time a fixture
    // or a test body makes anything that looks a town up.
    void SetUp() override { SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db"); }
};
// The initialiser does the work: it registers the environment while the program's globals are
// built, before any test can run. GoogleTest owns the object from then on, so it must not be
// deleted here; the pointer itself is not used again.
[[maybe_unused]] ::testing::Environment* const gLexicon = ::testing::AddGlobalTestEnvironment(new LexiconEnvironment);
using vestora_test::ScreensDir;

// Stands in for the user while the window waits for an answer. A test puts its actions and checks
// into step and tells the waits apart by round, which lets it act in one wait and look at the
// outcome in the next.
struct Script : IKatastrEvalChooser {
    std::function<void(TFKatastrEval&, int round)> step;
    int round = 0;
    // The step gets the count before the increment, so the first wait is round 0, while the member
    // already holds the number of waits begun. With no step set the call throws
    // std::bad_function_call, so a test that makes the window wait must set one first.
    void Waiting(TFKatastrEval& w) override { step(w, round++); }
};

// Makes a record that differs from the others just in number, kind and name. The name goes into
// both prijmeni and nazev because the lists show either: "Jan Dvořák" for an OFO record, the plain
// "BSM Novákovi" for a BSM one.
ISKNSubjektDef Subject(const char* id, const char* kind, const char* surname)
{
    ISKNSubjektDef r;
    r.idOS = id;
    r.opsubTyp = kind;
    r.jmeno = "Jan";
    r.prijmeni = surname;
    r.nazev = surname;
    r.ulice = "Lipová";
    r.cisloDomovni = "15";
    r.psc = "14000";
    r.obec = "Praha";
    return r;
}

class KatastrEvalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Application is shared by the whole process, so a terminated state left by an earlier
        // test would reach this one too.
        Application->ClearTerminated();
        // The form has no owner, so TearDown has to delete it.
        form = CreateComponent<TFKatastrEval>(nullptr);
        chooser = vestora_test::ScopedHook(TFKatastrEval::Chooser(), &script);
    }
    void TearDown() override
    {
        // The hook goes first, so nothing the form does while it is being deleted can reach the
        // script.
        chooser.Restore();
        delete form;
        // Handles what the deletion left in the message queue, so that it does not run inside the
        // next test.
        VclTest::ProcessMessages();
    }
    // Pending messages are handled first, so the picture shows the state the test has just set up.
    // A picture that cannot be saved fails the test but lets it go on.
    void Screenshot(const char* name)
    {
        VclTest::ProcessMessages();
        const std::string path = ScreensDir() + "/" + name + ".png";
        EXPECT_TRUE(SaveControlImage(form, AnsiString(path.c_str())));
    }
    Script script;
    TFKatastrEval* form = nullptr;
    // Declared after script, whose address it holds: members are destroyed in reverse order, so
    // the hook is gone before the script is.
    vestora_test::ScopedHook chooser;
};

TEST_F(KatastrEvalTest, ProgressOfOneItemAndOfTwelve)
{
    EXPECT_EQ(KatastrEvalWindow(), form);
    form->StartVerification(1);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(Raw(form->KaLabel2->Caption()), "Položka 1/1");
    // The button depends on the number of items: with a single one it reads "Zrušit", with twelve
    // "Další", as there is a next item to go on to.
    EXPECT_EQ(Raw(form->BitBtn2->Text()), "Zrušit");
    EXPECT_FALSE(form->KaPanel2->Visible());
    Screenshot("katastr_eval_progress");
    // Started again without EndVerification in between: the new total replaces the old one and the
    // count returns to 1.
    form->StartVerification(12);
    EXPECT_EQ(Raw(form->KaLabel2->Caption()), "Položka 1/12");
    EXPECT_EQ(Raw(form->BitBtn2->Text()), "Další");
    form->SetItemNumber(5);
    EXPECT_EQ(Raw(form->KaLabel2->Caption()), "Položka 5/12");
    form->EndVerification();
    EXPECT_FALSE(form->Visible());
}

// Records and rows are numbered differently here. The company at index 0 is left out of the list,
// so row 1 is Dvořák, record 2, and 2 is what ChooseSubject must return.
TEST_F(KatastrEvalTest, AChosenRowGivesItsRecordAndOtherWindowsGetNoInput)
{
    TForm other(nullptr);
    other.SetBounds(0, 0, 200, 100);
    auto* command = new TKaButton(&other);
    command->SetParent(&other);
    command->SetBounds(10, 10, 100, 25);
    int commands = 0;
    command->OnClick = [&](TObject*) { ++commands; };
    other.Show();

    const std::vector<ISKNSubjektDef> records = {Subject("1", "OPO", "Firma"), Subject("2", "OFO", "Novák"),
                                                 Subject("3", "OFO", "Dvořák")};
    script.step = [&](TFKatastrEval& w, int round) {
        if (round == 0) {
            EXPECT_EQ(w.KaListView1->Items()->Count(), 2) << "only natural persons";
            EXPECT_EQ(Raw(w.KaListView1->Items()->Item(1)->SubItems()->Strings(0)), "Jan Dvořák");
            EXPECT_EQ(Raw(w.KaListView1->Items()->Item(0)->Caption), "800101/1234");
            EXPECT_FALSE(w.BitBtn1->Enabled());
            // Sent while the list waits. The handler must not run, now or later, which the count
            // of 0 after ChooseSubject confirms.
            VclTest::Click(command, 5, 5);
            // The row is selected in round 0 but the button is checked in round 1, which gives the
            // window a turn to notice the selection and enable OK.
            w.KaListView1->SetSelected(w.KaListView1->Items()->Item(1));
        } else if (round == 1) {
            EXPECT_TRUE(w.BitBtn1->Enabled());
            EXPECT_EQ(Raw(w.KaLabel3->Caption()),
                      "Došlo k nejednoznačné identifikaci fyzické osoby v katastru nemovitostí.");
            Screenshot("katastr_eval_persons");
            VclTest::Click(w.BitBtn1, 5, 5);
        }
    };
    form->StartVerification(1);
    EXPECT_EQ(form->ChooseSubject(records, "800101/1234", 0), 2);
    EXPECT_EQ(commands, 0) << "a click elsewhere during the wait does nothing";
    VclTest::Click(command, 5, 5);
    EXPECT_EQ(commands, 1) << "after the wait the other window takes input again";
    form->EndVerification();
}

// Both ways out without a selection give -1, which cannot be mistaken for a record's index. The
// last argument 2 lists the SJM and BSM records and drops the OFO one between them, so BSM stands
// in row 1.
TEST_F(KatastrEvalTest, ClosingOrOkWithoutARowGivesNone)
{
    const std::vector<ISKNSubjektDef> records = {Subject("1", "SJM", "SJM Novákovi"), Subject("2", "OFO", "Novák"),
                                                 Subject("3", "BSM", "BSM Novákovi")};
    script.step = [&](TFKatastrEval& w, int) {
        EXPECT_EQ(w.KaListView1->Items()->Count(), 2);
        EXPECT_EQ(Raw(w.KaListView1->Items()->Item(1)->Caption), "BSM Novákovi");
        VclTest::CloseWindow(&w);
    };
    EXPECT_EQ(form->ChooseSubject(records, "", 2), -1);
    // The first call has advanced the count; without the reset the second script would start past
    // its round 0 branch.
    script.round = 0;
    script.step = [&](TFKatastrEval& w, int round) {
        if (round == 0)
            VclTest::Click(w.BitBtn1, 5, 5);  // disabled: nothing
        else
            w.BitBtn1Click(nullptr);  // OK with no row
    };
    EXPECT_EQ(form->ChooseSubject(records, "", 2), -1);
    // At least two waits mean that the click on the disabled button in round 0 did not end the
    // list; the direct call of the handler in the next round did.
    EXPECT_GE(script.round, 2);
}

TEST_F(KatastrEvalTest, ParcelListShowsTheShortTexts)
{
    ISKNParcelaDef a;
    a.kmenoveCisloPar = "120";
    a.poddeleniCislaPar = "4";
    a.vymeraParcely = 812;
    a.parType = "PKN";
    a.druhCislovaniPar = "1";
    a.drupozKod = "13";
    a.zpuvypaKod = "12";
    // A copy of the first parcel with two codes changed to ones that have no text: "XX" must leave
    // column 3 blank and "99" column 5, instead of showing the raw code.
    ISKNParcelaDef b = a;
    b.poddeleniCislaPar = "5";
    b.parType = "XX";
    b.drupozKod = "99";
    script.step = [&](TFKatastrEval& w, int) {
        TListItem* first = w.KaListView1->Items()->Item(0);
        EXPECT_EQ(Raw(first->SubItems()->Strings(2)), "812");
        EXPECT_EQ(Raw(first->SubItems()->Strings(3)), "Parcela KN");
        EXPECT_EQ(Raw(first->SubItems()->Strings(4)), "Stavební parcela");
        EXPECT_EQ(Raw(first->SubItems()->Strings(6)), "společný dvůr");
        TListItem* second = w.KaListView1->Items()->Item(1);
        EXPECT_EQ(Raw(second->SubItems()->Strings(3)), "");
        EXPECT_EQ(Raw(second->SubItems()->Strings(5)), "");
        w.KaListView1->SetSelected(second);
        // Calling the selection handler directly enables OK within the same round, so the whole
        // choice fits into one wait.
        w.KaListView1SelectItem();
        EXPECT_TRUE(w.BitBtn1->Enabled());
        Screenshot("katastr_eval_parcels");
        w.BitBtn1Click(nullptr);
    };
    form->StartVerification(1);
    EXPECT_EQ(form->ChooseParcel({a, b}), 1);
    form->EndVerification();
}

TEST_F(KatastrEvalTest, ProblemsWaitForOkAndTheWindowStays)
{
    script.step = [&](TFKatastrEval& w, int) {
        EXPECT_EQ(w.Memo1->Lines()->Count(), 2);
        EXPECT_EQ(Raw(w.Memo1->Lines()->Strings(1)), "Duplicitní výskyt budov");
        EXPECT_TRUE(w.KaPanel4->Visible());
        EXPECT_FALSE(w.KaPanel2->Visible());
        // The check has finished: the first line no longer says it is running.
        EXPECT_EQ(Raw(w.KaLabel1->Caption()), "Ověřování údajů v katastru nemovitostí bylo dokončeno.");
        Screenshot("katastr_eval_problems");
        // ShowProblems returns only after this click. The window stays visible until
        // EndVerification hides it.
        VclTest::Click(w.BitBtn3, 5, 5);
    };
    form->StartVerification(3);
    form->ShowProblems({"123: Na listě vlastnictví musí být vybráno katastrální území.", "Duplicitní výskyt budov"});
    EXPECT_TRUE(form->Visible());
    form->EndVerification();
    // The next verification runs again.
    form->StartVerification(1);
    // Starting again must put back the running text that ShowProblems replaced.
    EXPECT_EQ(Raw(form->KaLabel1->Caption()), "Probíhá ověřování údajů v katastru nemovitostí ...");
    form->EndVerification();
}

// Runs without the fixture, whose own form would also answer to KatastrEvalWindow. The forms
// belong to the local owner and go with it at the end of the test.
TEST(KatastrStartup, TheForms)
{
    TComponent owner(nullptr);
    CreateKatastrForms(&owner);
    EXPECT_NE(FKatastr, nullptr);
    // Stops here on null, since the comparison below would also pass if both sides were null.
    ASSERT_NE(FKatastrEval, nullptr);
    EXPECT_EQ(KatastrEvalWindow(), FKatastrEval);
}

}  // namespace
