// A new flat estimate's title deed verified item by item against the cadastre
// relay, from the main window, with the program's own verification window and
// wait window: a unit refused before its building is known, the building
// then verified, a parcel the relay answers with another one and a search
// stopped with "Přerušit". After each, every window of the verification is
// gone, the page takes the mouse (the unit's "Detail", "Přidat další pozemek
// …") and a number typed into the land grid is in the file after the
// estimate's close box.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <string>
#include <thread>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/pages/QZValuePages.h"
#include "bank/services/FakeRelay.h"
#include "platform/vcl/Dialogs.h"
#include "shell/CodeBookProvider.h"
#include "shell/Ending.h"
#include "shell/ShellOptions.h"
#include "shell/FPosudek.h"
#include "support/ScopedHook.h"
#include "support/SilentServer.h"
#include "support/TestFiles.h"
#include "support/TestPaths.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;
using vestora_test::WholeFile;
using vestora_test::WriteWholeFile;

namespace {

namespace fs = std::filesystem;

// The box as the program shows it (the toolkit's box, not the tests'
// recording), drawn to screens/<name>.png and closed.
void LVSeqRenderBox(const AnsiString& text, const AnsiString& caption, const char* name)
{
    const std::string file = std::string(VESTORA_PROGRAM_DIR) + "/../screens/" + name + ".png";
    fs::create_directories(fs::path(file).parent_path());
    TMessageBoxUI* recording = SetMessageBoxUI(nullptr);
    auto tries = std::make_shared<int>(0);
    auto shoot = std::make_shared<std::function<void()>>();
    *shoot = [file, tries, shoot] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box && ++*tries < 100) {
            // Once the box has returned, nothing is left to look for.
            if (*shoot)
                QTimer::singleShot(20, *shoot);
            return;
        }
        if (box) {
            box->grab().save(QString::fromStdString(file));
            box->close();
        }
    };
    QTimer::singleShot(20, *shoot);
    ShowMessageBox(text, caption, MB_OK | MB_ICONINFORMATION);
    *shoot = nullptr;
    SetMessageBoxUI(recording);
}

class DeedVerificationSequence : public bankwalk::MainWindowWalk {
protected:
    DeedVerificationSequence() : MainWindowWalk("vestora_deed_verification_sequence", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallMainWindowHooks();
        // The verification window as the program makes it at its start.
        evalWindow = CreateComponent<TFKatastrEval>(static_cast<TComponent*>(nullptr));
        FKatastrEval = evalWindow;
        // The relay of the installation with its CA and the account.
        const fs::path base = dir / "relay";
        fs::create_directories(base);
        savedDirs = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "/etc/xdg";
        setenv("XDG_CONFIG_DIRS", (base / "sys").c_str(), 1);
        pki = std::make_unique<loopback::TestPki>(base.string());
        relay = std::make_unique<fakerelay::FakeRelay>(*pki, "http://katastr.vestora.invalid/vyhledat/");
        WriteWholeFile(base / "sys" / "Tarnel-KVD" / "machine.ini",
                       "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\nURL=" + relay->Url() + "\r\nCA=" + pki->CaFile() +
                           "\r\n",
                       fs::perms::owner_all | fs::perms::others_read);
        WriteWholeFile(base / "sys" / "Tarnel-KVD" / "katastr-ucet", "username=zkouska\npassword=zkouska\n",
                       fs::perms::owner_read | fs::perms::owner_write);
        for (const char* op : {"najdiParcelu", "najdiStavbu", "najdiJednotku"})
            relay->SetReply(op, WholeFile(fs::path(VESTORA_TEST_DATA_DIR) / "katastr" / (std::string(op) + ".xml")));
        dialogs = vestora_test::ScopedHook(LVRunDialog(), [this](TKaForm*) {
            ++dialogsOpened;
            return static_cast<int>(mrCancel);
        });
    }
    void TearDown() override
    {
        dialogs.Restore();
        MainWindowWalk::TearDown();
        delete evalWindow;
        FKatastrEval = nullptr;
        relay.reset();
        pki.reset();
        setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
    }
    // Presses a button cell of a sheet as the user does.
    static void Press(TKaSheet* sheet, int col, int row)
    {
        sheet->SetFocus();
        VclTest::ProcessMessages();
        sheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        auto* button = dynamic_cast<TKaButton*>(sheet->FocusedEditor());
        ASSERT_NE(button, nullptr) << col << "," << row;
        Reveal(button);
        VclTest::Click(button, 4, 4);
        VclTest::ProcessMessages();
    }
    static void Reveal(TControl* c)
    {
        for (TWinControl* p = c->Parent(); p; p = p->Parent())
            if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
                box->ScrollInView(c);
        VclTest::ProcessMessages();
    }
    // The extra line of a sheet clicked ("Přidat další …"): a new line.
    static void AddLine(TKaSheet* sheet)
    {
        Reveal(sheet);
        // The line's text at the sheet's left edge in view.
        for (TWinControl* p = sheet->Parent(); p; p = p->Parent())
            if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
                box->HorzScrollBar()->SetPosition(0);
        VclTest::ProcessMessages();
        const int before = sheet->GetLineCnt();
        TGridLine* extra = sheet->GetLine(before - 1);
        ASSERT_TRUE(extra && extra->IsExtraLine());
        VclTest::Click(sheet, 40, extra->Top() + extra->Height() / 2);
        VclTest::ProcessMessages();
        if (sheet->GetLineCnt() == before) {
            VclTest::DoubleClick(sheet, 40, extra->Top() + extra->Height() / 2);
            VclTest::ProcessMessages();
        }
        ASSERT_EQ(sheet->GetLineCnt(), before + 1);
    }
    static int Last(TKaSheet* sheet) { return sheet->GetColCnt() - 1; }
    // A new flat estimate of Nové Město with parcel 1517 on its deed, saved
    // into the file; its deed's page.
    TFQZLVFrame* SavedEstimateWithParcel1517(const fs::path& file)
    {
        review = NewEstimate("byt");
        EXPECT_NE(review, nullptr);
        auto* page = review ? dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti")) : nullptr;
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        Type(page->Place->KaIntEdit3, "727181");
        AddLine(page->KaSheet3);
        TypeCell(page->KaSheet3, 0, 0, "1517");
        SaveTo(file);
        return page;
    }
    // The estimate saved with the menu's "Uložit" into the file, named in
    // its dialog.
    void SaveTo(const fs::path& file)
    {
        vestora_test::ScopedHook naming(SetFileDialogHandler, [&file](TOpenDialog* d) {
            d->FileName = AnsiString(Utf8ToCp1250(file.string()).c_str());
            return true;
        });
        ASSERT_TRUE(SaveWithTheMenu(review));
    }
    std::string Shown() const
    {
        std::string out;
        for (const auto& box : boxes.boxes)
            out += Utf8(box.Text) + "\n";
        return out;
    }
    // After a verification: none of its windows stands, nothing holds the
    // input, and the page's grids answer the mouse.
    void ExpectTheVerificationGone(TFQZLVFrame* page, const char* after)
    {
        SCOPED_TRACE(after);
        EXPECT_FALSE(evalWindow->Visible()) << "the verification window stands";
        EXPECT_FALSE(evalWindow->Waiting());
        for (int i = 0; i < Screen->FormCount(); ++i) {
            TCustomForm* f = Screen->Forms(i);
            if (dynamic_cast<TFMessage*>(f))
                EXPECT_FALSE(f->Visible()) << "a wait window stands";
            EXPECT_FALSE(f->Visible() && f->IsShownModal()) << Utf8(f->Caption());
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window holds the input";
        TFPosudekBar* w = Window(review);
        ASSERT_NE(w, nullptr);
        // The estimate's window is the active one again.
        EXPECT_NE(QApplication::activeWindow(), nullptr) << "no window is active";
        EXPECT_TRUE(Screen->ActiveForm() == main || Screen->ActiveForm() == w) << "another window is the active one";
        EXPECT_EQ(main->ActiveMDIChild(), w);
        // The unit's "Detail" opens its dialog.
        const int opened = dialogsOpened;
        Press(page->KaSheet4, Last(page->KaSheet4) - 1, 0);
        EXPECT_EQ(dialogsOpened, opened + 1) << "the unit's Detail did not answer";
    }
    void ExpectBox(const std::string& text)
    {
        ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
        EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8(AnsiString(text.c_str())));
        boxes.boxes.clear();
    }

    TFKatastrEval* evalWindow = nullptr;
    TKaReview* review = nullptr;
    std::string savedDirs;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<fakerelay::FakeRelay> relay;
    vestora_test::ScopedHook dialogs;
    int dialogsOpened = 0;
};

TEST_F(DeedVerificationSequence, EveryVerificationEndsWithThePageTakingInputAndATypedValueKept)
{
    review = NewEstimate("byt");
    ASSERT_NE(review, nullptr);
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Choose(title->KaSelection1, "10.1 Byt"));
    auto* page = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(page, nullptr);
    TKaDataObject* deed = review->GetPart(0)->GetData();
    // The place by its code: Praha, Nové Město.
    Type(page->Place->KaIntEdit3, "727181");
    ASSERT_EQ(deed->GetDword("Kód KU"), 727181u);

    // The unit first: refused, its building is not known yet.
    AddLine(page->KaSheet4);
    TypeCell(page->KaSheet4, 1, 0, "15");
    TypeCell(page->KaSheet4, 2, 0, "3");
    boxes.boxes.clear();
    Press(page->KaSheet4, Last(page->KaSheet4), 0);
    ExpectBox("Jednotku nelze ověřit, protože není zadána nebo ověřená budova ve které se nachází.");
    ExpectTheVerificationGone(page, "the unit refused");

    // The building added and verified: house 15 of Nové Město, as the
    // relay knows it.
    AddLine(page->KaSheet2);
    page->KaSheet2->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    auto* part = dynamic_cast<TKaSelection*>(page->KaSheet2->FocusedEditor());
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(Choose(part, "Nové Město"));
    TypeCell(page->KaSheet2, 2, 0, "15");
    TKaDataObject* building = deed->GetList("Stavby")->GetItem(0)->GetInternalData();
    ASSERT_EQ(building->GetDword("CastObceCode"), 490148u);
    Press(page->KaSheet2, Last(page->KaSheet2), 0);
    EXPECT_EQ(Shown(), "");
    boxes.boxes.clear();
    EXPECT_TRUE(building->GetBool("IsValidated"));
    EXPECT_EQ(Utf8(building->GetString("Id")), "5500");
    ExpectTheVerificationGone(page, "the building verified");

    // A parcel the relay answers with another one (120/4).
    AddLine(page->KaSheet3);
    TypeCell(page->KaSheet3, 0, 0, "1517");
    TKaDataObject* parcel = deed->GetList("Pozemky")->GetItem(0)->GetInternalData();
    ASSERT_EQ(Utf8(parcel->GetString("PCKmen")), "1517");
    Press(page->KaSheet3, Last(page->KaSheet3), 0);
    TKaRecordedBox otherParcel;
    if (!boxes.boxes.empty())
        otherParcel = boxes.boxes[0];
    ExpectBox("Parcelu nelze ověřit: katastr nemovitostí vrátil jinou parcelu, než jaká byla hledána (hledáno: "
              "parcela 1517 v katastrálním území 727181; vráceno: parcela 120/4 v katastrálním území 727181). Z "
              "odpovědi nebylo nic převzato.");
    EXPECT_FALSE(parcel->GetBool("IsValidated"));
    EXPECT_EQ(parcel->GetDword("Vymera"), 0u);
    EXPECT_EQ(Utf8(parcel->GetString("Id")), "");
    ExpectTheVerificationGone(page, "the parcel of another number refused");

    // A search that trickles, stopped with "Přerušit".
    relay->SetDrip(200);
    int waits = 0;
    vestora_test::ScopedHook onWaiting(TFKatastrEval::OnSearchWaiting(), [&](TFKatastrEval& w) {
        ++waits;
        VclTest::Click(w.BPrerusit, 10, 10);
    });
    Press(page->KaSheet3, Last(page->KaSheet3), 0);
    onWaiting.Restore();
    relay->SetDrip(0);
    EXPECT_EQ(waits, 1);
    ExpectBox("Ověření v katastru nemovitostí bylo přerušeno uživatelem.");
    EXPECT_FALSE(parcel->GetBool("IsValidated"));
    ExpectTheVerificationGone(page, "the search stopped");

    // "Přidat další pozemek …" answers; a number typed into the new line and
    // not yet left is in the file after the close box.
    AddLine(page->KaSheet3);
    Reveal(page->KaSheet3);
    page->KaSheet3->FocusOnColRow(0, 1);
    VclTest::ProcessMessages();
    ASSERT_NE(page->KaSheet3->FocusedEditor(), nullptr);
    VclTest::TypeText("245");
    VclTest::ProcessMessages();
    shelltest::Screenshot(main, "bank_deed_sequence_typed");
    boxes.boxes.clear();
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0) << Shown();
    review = Open((dir / "byt.pos").string());
    ASSERT_NE(review, nullptr);
    TKaList* parcels = review->GetPart(0)->GetData()->GetList("Pozemky");
    ASSERT_EQ(parcels->GetSize(), 2u);
    EXPECT_EQ(Utf8(parcels->GetItem(1)->GetInternalData()->GetString("PCKmen")), "245");

    // The refusal of the other parcel as the valuer sees it.
    LVSeqRenderBox(AnsiString(otherParcel.Text.c_str()), AnsiString(otherParcel.Caption.c_str()),
                   "bank_deed_other_parcel_box");
}

// A parcel verified on the page is an edit of the estimate: the cadastre's
// area (812 m² where the file held 650) goes into the file whichever way the
// valuer then leaves it (the close box, "Konec", the desktop's termination
// request); a verification the relay answers with another parcel writes and
// changes nothing.
TEST_F(DeedVerificationSequence, AVerifiedParcelIsInTheFileWhicheverWayTheEstimateIsLeft)
{
    enum class Way { CloseBox, Konec, Termination };
    const struct {
        const char* name;
        Way way;
        bool autoSave;
        const char* question;  // the one box the way asks ("" none)
    } ways[] = {
        {"the close box", Way::CloseBox, false, "Odhad byt.pos\r\nnení uložen, chcete jej uložit.\r\n"},
        {"Konec", Way::Konec, true,
         "Chcete opravdu zavřít aplikaci Vestora a s ní všechny rozpracované odhady?\r\n\r\n"
         "Data všech odhadů budou automaticky uložena.\r\n"},
        {"a termination request", Way::Termination, true, ""},
    };
    const fs::path file = dir / "byt.pos";
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        Application->ClearTerminated();
        ShellMemoryOptions().SetBool("Program", "Auto save", w.autoSave);
        review = NewEstimate("byt");
        ASSERT_NE(review, nullptr);
        auto* page = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
        ASSERT_NE(page, nullptr);
        TKaDataObject* deed = review->GetPart(0)->GetData();
        Type(page->Place->KaIntEdit3, "727181");
        // Parcel 1517 (the relay answers with 120/4) and parcel 120/4 with
        // the area of the valuer's papers; saved.
        AddLine(page->KaSheet3);
        TypeCell(page->KaSheet3, 0, 0, "1517");
        AddLine(page->KaSheet3);
        TypeCell(page->KaSheet3, 0, 1, "120");
        TypeCell(page->KaSheet3, 2, 1, "4");
        TKaList* parcels = deed->GetList("Pozemky");
        ASSERT_EQ(parcels->GetSize(), 2u);
        TKaDataObject* other = parcels->GetItem(0)->GetInternalData();
        TKaDataObject* parcel = parcels->GetItem(1)->GetInternalData();
        parcel->SetDword("Vymera", 650);
        {
            vestora_test::ScopedHook naming(SetFileDialogHandler, [&file](TOpenDialog* d) {
                d->FileName = AnsiString(Utf8ToCp1250(file.string()).c_str());
                return true;
            });
            ASSERT_TRUE(SaveWithTheMenu(review));
        }
        const std::string saved = WholeFile(file);
        // A copy beside the screenshots, for walks through the program.
        WriteWholeFile(fs::path(vestora_test::ScreensDir()) / "walk_parcel_unverified.pos", saved,
                       fs::perms::owner_read | fs::perms::owner_write);

        // Refused: nothing written, nothing to save.
        boxes.boxes.clear();
        Press(page->KaSheet3, Last(page->KaSheet3), 0);
        ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
        boxes.boxes.clear();
        EXPECT_FALSE(other->GetBool("IsValidated"));
        EXPECT_TRUE(review->Saved) << "a refused verification changed the estimate";

        // Verified: the cadastre's area, and the estimate changed.
        Press(page->KaSheet3, Last(page->KaSheet3), 1);
        EXPECT_EQ(Shown(), "");
        ASSERT_TRUE(parcel->GetBool("IsValidated"));
        EXPECT_EQ(parcel->GetDword("Vymera"), 812u);
        EXPECT_FALSE(review->Saved) << "the verification is not an edit of the estimate";
        shelltest::Screenshot(main, "bank_deed_parcel_verified");

        boxes.answers = {KaBox::IdYes};
        switch (w.way) {
        case Way::CloseBox:
            VclTest::CloseWindow(Window(review));
            break;
        case Way::Konec:
            main->MenuBar1->OpenMenu(main->BSoubor);
            ASSERT_TRUE(main->KOnec1->Enabled);
            main->KOnec1->Click();
            break;
        case Way::Termination: {
            struct Forget {
                ~Forget() { ForgetEndingForTests(); }
            } forget;
            HandleTerminationRequest();
            break;
        }
        }
        VclTest::ProcessMessages();
        boxes.answers.clear();
        EXPECT_EQ(Shown(), *w.question ? Utf8(AnsiString(w.question)) + "\n" : std::string());
        EXPECT_TRUE(WholeFile(file) != saved) << "the verified parcel is not in the file";
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            d->Saved = true;
        while (KalixBasedApplication->GetDocumentCount() > 0) {
            TKaDocument* d = KalixBasedApplication->GetDocuments().front();
            VclTest::CloseWindow(d->Window);
            VclTest::ProcessMessages();
        }
        Application->ClearTerminated();

        // Opened again: the parcel with the cadastre's identifier and area
        // (the verified mark itself is never stored).
        review = Open(file.string());
        ASSERT_NE(review, nullptr);
        TKaDataObject* again = review->GetPart(0)->GetData()->GetList("Pozemky")->GetItem(1)->GetInternalData();
        EXPECT_EQ(Utf8(again->GetString("Id")), "2450101");
        EXPECT_EQ(again->GetDword("Vymera"), 812u);
        VclTest::CloseWindow(Window(review));
        VclTest::ProcessMessages();
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        fs::remove(file);
    }
}

// "Ověřit v katastru nemovitostí" of the whole deed writes what the cadastre
// gives as a line's button does: the estimate counts as changed, and the
// close box with automatic saving puts the parcel's area into the file.
TEST_F(DeedVerificationSequence, TheDeedsVerificationIsAnEditOfTheEstimate)
{
    const fs::path file = dir / "byt.pos";
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    review = NewEstimate("byt");
    ASSERT_NE(review, nullptr);
    auto* page = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(page, nullptr);
    Type(page->Place->KaIntEdit3, "727181");
    AddLine(page->KaSheet3);
    TypeCell(page->KaSheet3, 0, 0, "120");
    TypeCell(page->KaSheet3, 2, 0, "4");
    TKaDataObject* parcel = review->GetPart(0)->GetData()->GetList("Pozemky")->GetItem(0)->GetInternalData();
    ASSERT_NO_FATAL_FAILURE(SaveTo(file));
    // The list of what the check found besides (no owner on the deed),
    // read and closed with OK.
    struct CloseTheList : IKatastrEvalChooser {
        void Waiting(TFKatastrEval& w) override { VclTest::Click(w.BitBtn3, 5, 5); }
    } closer;
    vestora_test::ScopedHook chooser(TFKatastrEval::Chooser(), &closer);
    Reveal(page->KaButton2);
    VclTest::Click(page->KaButton2, 4, 4);
    VclTest::ProcessMessages();
    chooser.Restore();
    EXPECT_EQ(parcel->GetDword("Vymera"), 812u);
    EXPECT_FALSE(review->Saved) << "the deed's verification is not an edit of the estimate";
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0) << Shown();
    review = Open(file.string());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->GetPart(0)->GetData()->GetList("Pozemky")->GetItem(0)->GetInternalData()->GetDword("Vymera"),
              812u);
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
}

// The whole deed's verification that the relay refuses (it answers parcel
// 1517 with another parcel) writes nothing: the saved estimate stays saved.
TEST_F(DeedVerificationSequence, TheDeedsRefusedVerificationChangesNothing)
{
    const fs::path file = dir / "byt.pos";
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    TFQZLVFrame* page = SavedEstimateWithParcel1517(file);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(HasFailure());
    const std::string saved = WholeFile(file);
    struct CloseTheList : IKatastrEvalChooser {
        void Waiting(TFKatastrEval& w) override { VclTest::Click(w.BitBtn3, 5, 5); }
    } closer;
    vestora_test::ScopedHook chooser(TFKatastrEval::Chooser(), &closer);
    boxes.boxes.clear();
    Reveal(page->KaButton2);
    VclTest::Click(page->KaButton2, 4, 4);
    VclTest::ProcessMessages();
    chooser.Restore();
    boxes.boxes.clear();
    TKaDataObject* parcel = review->GetPart(0)->GetData()->GetList("Pozemky")->GetItem(0)->GetInternalData();
    EXPECT_FALSE(parcel->GetBool("IsValidated"));
    EXPECT_TRUE(review->Saved) << "a refused verification changed the estimate";
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0) << Shown();
    EXPECT_TRUE(WholeFile(file) == saved) << "a refused verification was saved into the file";
}

// "Ověřit v KN" on a parcel row while the relay never answers: the search
// waits in the verification window itself, the one wait window, with its
// "Přerušit" in view and no other window over it or beside it. Escape, the
// button and the window's close box each end the wait at once (long before
// the configured minute): the program goes on, the box says the user
// stopped it, and nothing is stored (the parcel stays unverified, the saved
// estimate unchanged). The main window's close box is kept back meanwhile,
// as under a modal window.
TEST_F(DeedVerificationSequence, EscapePrerusitOrTheCloseBoxEndTheCadastresWaitAtOnce)
{
    vestora_test::SilentServer silent;
    ASSERT_NE(silent.Port(), 0u);
    WriteWholeFile(dir / "relay" / "sys" / "Tarnel-KVD" / "machine.ini",
                   "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\nURL=http://127.0.0.1:" + std::to_string(silent.Port()) +
                       "/isknws/vyhledavani\r\nPovolit http=1\r\nCasovy limit=60\r\n",
                   fs::perms::owner_all | fs::perms::others_read);
    const fs::path file = dir / "byt.pos";
    TFQZLVFrame* page = SavedEstimateWithParcel1517(file);
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(HasFailure());
    const std::string saved = WholeFile(file);
    TKaDataObject* parcel = review->GetPart(0)->GetData()->GetList("Pozemky")->GetItem(0)->GetInternalData();

    enum class Way { Escape, Prerusit, CloseBox, MainWindowsCloseBox };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::Escape, "Escape"},
                {Way::Prerusit, "Přerušit"},
                {Way::CloseBox, "the close box"},
                {Way::MainWindowsCloseBox, "the main window's close box, then Escape in the main window"}};
    bool shot = false;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        int waits = 0;
        bool oneWindowInView = false;
        bool mainKept = true;
        std::chrono::steady_clock::time_point pressed;
        vestora_test::ScopedHook onWaiting(TFKatastrEval::OnSearchWaiting(), [&](TFKatastrEval& eval) {
            ++waits;
            // Some time under the wait, as a valuer waits before giving up.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (std::chrono::steady_clock::now() < until) {
                VclTest::ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // One wait window: the verification window, its "Přerušit"
            // shown inside its client area; no other wait window stands.
            const TRect client = eval.ClientRect();
            TControl* button = eval.BPrerusit;
            int x = 0, y = 0;
            for (TControl* c = button; c && c != &eval; c = c->Parent()) {
                x += c->Left();
                y += c->Top();
            }
            oneWindowInView = eval.Visible() && eval.Searching() && button->Visible() && button->Enabled() &&
                              eval.BPrerusit->Parent()->Visible() && x >= 0 && y >= 0 &&
                              x + button->Width() <= client.Width() && y + button->Height() <= client.Height();
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (dynamic_cast<TFMessage*>(Screen->Forms(i)) && Screen->Forms(i)->Visible())
                    oneWindowInView = false;
            if (!shot) {
                shelltest::Screenshot(&eval, "bank_katastr_search_wait");
                shot = true;
            }
            pressed = std::chrono::steady_clock::now();
            switch (w.way) {
            case Way::Escape:
                VclTest::PressKey(VK_ESCAPE);
                break;
            case Way::Prerusit:
                VclTest::Click(eval.BPrerusit, 10, 10);
                break;
            case Way::CloseBox:
                VclTest::CloseWindow(&eval);
                break;
            case Way::MainWindowsCloseBox:
                // Kept back while the wait stands, as a modal window keeps
                // it: no question comes, and the wait goes on.
                VclTest::CloseWindow(main);
                VclTest::ProcessMessages();
                mainKept = boxes.boxes.empty() && main->Visible() && eval.Searching();
                // The main window made the active one (its title bar
                // clicked): Escape still reaches the wait.
                VclTest::ShowAndActivate(main);
                VclTest::ProcessMessages();
                VclTest::PressKey(VK_ESCAPE);
                break;
            }
        });
        boxes.boxes.clear();
        Press(page->KaSheet3, Last(page->KaSheet3), 0);
        const auto ended = std::chrono::steady_clock::now();
        onWaiting.Restore();
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(oneWindowInView);
        EXPECT_TRUE(mainKept) << "the main window's close box went through under the wait";
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(ended - pressed).count();
        std::printf("[ figure ] the cadastre's wait ended %lld ms after %s\n", ms, w.name);
        EXPECT_LT(ms, 20000) << "the wait ran to the deadline of a minute";
        ExpectBox("Ověření v katastru nemovitostí bylo přerušeno uživatelem.");
        EXPECT_FALSE(parcel->GetBool("IsValidated"));
        EXPECT_EQ(Utf8(parcel->GetString("Id")), "");
        EXPECT_TRUE(review->Saved) << "the stopped verification changed the estimate";
        // The program goes on: no window of the wait stands or holds the
        // input, and the parcel's "Detail" opens its dialog.
        EXPECT_FALSE(evalWindow->Visible());
        EXPECT_FALSE(evalWindow->Waiting());
        for (int i = 0; i < Screen->FormCount(); ++i)
            EXPECT_FALSE(Screen->Forms(i)->Visible() && Screen->Forms(i)->IsShownModal())
                << Utf8(Screen->Forms(i)->Caption());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        const int opened = dialogsOpened;
        Press(page->KaSheet3, Last(page->KaSheet3) - 1, 0);
        EXPECT_EQ(dialogsOpened, opened + 1) << "the parcel's Detail did not answer";
    }
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0) << Shown();
    EXPECT_TRUE(WholeFile(file) == saved) << "the stopped verification was saved into the file";
}

}  // namespace
