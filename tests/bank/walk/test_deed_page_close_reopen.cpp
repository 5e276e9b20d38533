// The title-deed page "Identifikace nemovitosti" of a bank estimate made from
// the main window with the program's own pages: the estimate's window closed
// while the page is shown (Escape in an empty field, the close box,
// Soubor → Konec) leaves the program running without an exception; a deed
// verified against the cadastre relay keeps its house the valued building
// after "Uložit", closing and "Otevřít", whatever page the valuer visits,
// and visiting the pages changes nothing of the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZVazby.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/QZLVPlace.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "bank/pages/TypeInto.h"
#include "bank/pages/QZValuePages.h"
#include "bank/services/FakeRelay.h"
#include "methods/BuildingElements.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "shell/ShellToolButton.h"
#include "Kalix/controls/KaPanel.h"
#include "platform/richedit/RichDocument.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "shell/CodeBookProvider.h"
#include "shell/FPosudek.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestFiles.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;
using vestora_test::WholeFile;
using vestora_test::WriteWholeFile;

namespace {

namespace fs = std::filesystem;

class DeedPageWalk : public bankwalk::MainWindowWalk {
protected:
    DeedPageWalk() : MainWindowWalk("vestora_deed_page_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        // The bank's pages as the program's start wires them.
        InstallBankPages();
        InstallMainWindowHooks();
    }
    void TearDown() override
    {
        MainWindowWalk::TearDown();
        relay.reset();
        pki.reset();
        if (!savedDirs.empty())
            setenv("XDG_CONFIG_DIRS", savedDirs.c_str(), 1);
        if (!account.empty())
            fs::remove(account);
    }
    // The side bar item clicked as the user clicks it: the page shown.
    TControl* ShowPage(TFPosudekBar* w, TSideBarItem* item)
    {
        VclTest::ShowAndActivate(main);
        KalixBasedApplication->ChangeActiveWnd(w);
        const TRect r = w->dxSideBar1->ItemRect(item);
        VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
        return w->CurrentPage();
    }
    TControl* ShowPage(TKaReview* review, const char* caption)
    {
        TFPosudekBar* w = Window(review);
        if (!w)
            return nullptr;
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(caption))
                return ShowPage(w, g->Items(i));
        ADD_FAILURE() << "no page " << Utf8(AnsiString(caption));
        return nullptr;
    }
    // The message boxes shown so far, one line each.
    std::string Shown() const
    {
        std::string out;
        for (const auto& box : boxes.boxes)
            out += Utf8(box.Caption) + ": " + Utf8(box.Text) + "\n";
        return out;
    }
    // The cadastre relay of the installation, with its CA and the account.
    void StartRelay()
    {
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
        const char* home = std::getenv("XDG_CONFIG_HOME");
        ASSERT_TRUE(home && *home);
        account = fs::path(home) / "Tarnel-KVD" / "katastr-ucet";
        WriteWholeFile(account, "username=zkouska\npassword=zkouska\n", fs::perms::owner_read | fs::perms::owner_write);
        relay->SetReply("najdiStavbu", WholeFile(fs::path(VESTORA_TEST_DATA_DIR) / "katastr" / "najdiStavbu.xml"));
    }
    // "Prohlédnout odhad": the report's text.
    std::string ReportText(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        EXPECT_TRUE(main->MPreview->Enabled);
        main->MPreview->Click();
        VclTest::ProcessMessages();
        auto* preview = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return {};
        return Cp1250ToUtf8(preview->FTextEditorFrame1->KaRichText1->Document().PlainText({false, true, "|"}));
    }
    // "Uložit" chosen in the menu "Soubor".
    void Save(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(review->Window);
        VclTest::ProcessMessages();
        main->MenuBar1->OpenMenu(main->BSoubor);
        ASSERT_TRUE(main->BSave->Enabled);
        main->BSave->Click();
        VclTest::ProcessMessages();
    }
    // Presses a button cell of a sheet as the user does.
    static void Press(TKaSheet* sheet, int col, int row)
    {
        sheet->SetFocus();
        VclTest::ProcessMessages();
        sheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        auto* button = dynamic_cast<TKaButton*>(sheet->FocusedEditor());
        ASSERT_NE(button, nullptr);
        for (TWinControl* p = button->Parent(); p; p = p->Parent())
            if (auto* box = dynamic_cast<TScrollingWinControl*>(p))
                box->ScrollInView(button);
        VclTest::ProcessMessages();
        VclTest::Click(button, 4, 4);
        VclTest::ProcessMessages();
    }
    // Every page of the side bar shown in its order, the check run on each;
    // the captions of the pages.
    std::vector<std::string> VisitEveryPage(TKaReview* review, const std::function<void(const std::string&, TControl*)>& check)
    {
        std::vector<std::string> visited;
        TFPosudekBar* w = Window(review);
        EXPECT_NE(w, nullptr);
        if (!w)
            return visited;
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i) {
            visited.push_back(Utf8(g->Items(i)->Caption));
            TControl* page = ShowPage(w, g->Items(i));
            EXPECT_NE(page, nullptr) << visited.back();
            if (page)
                check(visited.back(), page);
        }
        return visited;
    }
    // A new house estimate from the menu, its kind chosen on the title page.
    TKaReview* NewHouse()
    {
        TKaReview* review = NewEstimate("dum");
        if (!review)
            return nullptr;
        auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(review, "Titulní strana"));
        EXPECT_NE(title, nullptr);
        if (!title)
            return nullptr;
        vestora_test::Choose(title->KaSelection1, "1.1 bez nebytových prostor");
        EXPECT_EQ(review->GetReviewData()->GetWord("Typ nemovitosti"), 11);
        vestora_test::Choose(title->KaSelection2, "stávající stav");
        return review;
    }
    static TKaDataObject* Row(TKaDataObject* owner, const char* list, TKaDataClass* cls)
    {
        auto* row = new TKaDataClassObject(cls);
        owner->GetList(list)->Insert(row);
        return row;
    }

    std::string savedDirs;
    fs::path account;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<fakerelay::FakeRelay> relay;
};

// The three ways a valuer closes the estimate while its title deed is shown.
struct CloseWay {
    const char* name;
    std::function<void(TFMainWindow*, TFPosudekBar*, TFQZLVFrame*)> close;
    bool programEnds;
};

TEST_F(DeedPageWalk, ClosingTheEstimateOnTheDeedPageKeepsTheProgramRunning)
{
    const CloseWay ways[] = {
        {"Escape in an empty field",
         [](TFMainWindow*, TFPosudekBar*, TFQZLVFrame* page) {
             // The street of the property, empty on a new estimate.
             TKaStringEdit* field = page->Place->KaStringEdit8;
             ASSERT_TRUE(field->CanFocus());
             ASSERT_EQ(Utf8(field->Text()), "");
             field->SetFocus();
             VclTest::ProcessMessages();
             ASSERT_EQ(VclTest::FocusedControl(), field);
             VclTest::PressKey(VK_ESCAPE);
             VclTest::ProcessMessages();
         },
         false},
        {"the close box",
         [](TFMainWindow*, TFPosudekBar* w, TFQZLVFrame*) {
             VclTest::CloseWindow(w);
             VclTest::ProcessMessages();
         },
         false},
        {"Soubor, Konec",
         [](TFMainWindow* m, TFPosudekBar*, TFQZLVFrame*) {
             m->MenuBar1->OpenMenu(m->BSoubor);
             ASSERT_TRUE(m->KOnec1->Enabled);
             m->KOnec1->Click();
             VclTest::ProcessMessages();
         },
         true},
    };
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        Application->ClearTerminated();
        boxes.boxes.clear();
        TKaReview* review = NewEstimate("dum");
        ASSERT_NE(review, nullptr);
        TFPosudekBar* w = Window(review);
        auto* page = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
        ASSERT_NE(page, nullptr);
        const std::string created = WholeFile(dir / "dum.pos");
        // The orientation number typed: the estimate has a change to save.
        vestora_test::TypeInto(page->Place->KaStringEdit9, "3");
        ASSERT_EQ(Utf8(review->GetPart(0)->GetData()->GetString("ČO")), "3");
        ASSERT_FALSE(review->Saved);
        way.close(main, w, page);
        VclTest::ProcessMessages();
        // The estimate is saved (the options save automatically) and gone
        // with its window; nothing was shown but "Konec"'s question: no
        // exception box.
        EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        EXPECT_NE(WholeFile(dir / "dum.pos"), created) << "the change was not saved";
        if (way.programEnds) {
            ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
            EXPECT_EQ(Utf8(boxes.boxes[0].Text),
                      Utf8("Chcete opravdu zavřít aplikaci Vestora a s ní všechny rozpracované odhady?\r\n\r\n"
                           "Data všech odhadů budou automaticky uložena.\r\n"));
        } else {
            EXPECT_EQ(Shown(), "");
        }
        // The main window goes on; only "Konec" ends the program's loop.
        EXPECT_TRUE(main->Visible());
        EXPECT_EQ(Application->Terminated(), way.programEnds);
        shelltest::Screenshot(main, (std::string("bank_deed_page_closed_") + std::to_string(&way - ways)).c_str());
        fs::remove(dir / "dum.pos");
    }
    Application->ClearTerminated();
}

// A value typed into a field and not yet left (no Tab) when the estimate's
// close box is clicked goes into the file, saved at once with automatic
// saving on.
TEST_F(DeedPageWalk, TheCloseBoxSavesAValueStillBeingTyped)
{
    const struct {
        const char* name;
        bool autoSave;
    } cases[] = {{"automatic saving", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShellMemoryOptions().SetBool("Program", "Auto save", c.autoSave);
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdYes};
        TKaReview* review = NewEstimate("dum");
        ASSERT_NE(review, nullptr);
        TFPosudekBar* w = Window(review);
        auto* page = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(review->Saved);
        // The orientation number typed; the field keeps the focus.
        TKaStringEdit* field = page->Place->KaStringEdit9;
        field->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText("17");
        VclTest::ProcessMessages();
        ASSERT_EQ(VclTest::FocusedControl(), field);
        VclTest::CloseWindow(w);
        VclTest::ProcessMessages();
        EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        if (c.autoSave) {
            EXPECT_EQ(Shown(), "");
        } else {
            ASSERT_EQ(boxes.boxes.size(), 1u) << Shown();
            EXPECT_EQ(Utf8(boxes.boxes[0].Text), Utf8("Odhad dum.pos\r\nnení uložen, chcete jej uložit.\r\n"));
        }
        // Opened again: the typed number is there.
        TKaReview* reopened = Open((dir / "dum.pos").string());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(Utf8(reopened->GetPart(0)->GetData()->GetString("ČO")), "17");
        reopened->Saved = true;
        VclTest::CloseWindow(Window(reopened));
        VclTest::ProcessMessages();
        ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
        fs::remove(dir / "dum.pos");
    }
}

// A tool-bar button clicked once runs its command once: "Nový odhad QZ"
// shows its naming dialog once, cancelled or answered; "Otevřít odhad" its
// open dialog once.
TEST_F(DeedPageWalk, AToolBarButtonClickedOnceActsOnce)
{
    const struct {
        const char* name;
        bool named;
        int documents;
    } cases[] = {{"cancelled", false, 0}, {"named", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int namings = 0;
        vestora_test::ScopedHook naming(TFCreateFileDialog::ModalRunner, [&](TFCreateFileDialog* d) {
            ++namings;
            if (c.named) {
                d->PathLabel->SetCaption(Utf8ToCp1250(dir.string()).c_str());
                d->KaStringEdit2->SetText("dum");
                d->OKButtonClick(d->OKButton);
            } else {
                d->CancelButtonClick(d->CancelButton);
            }
            return d->ModalResult();
        });
        ASSERT_TRUE(main->TNewQZ->Visible() && main->TNewQZ->Enabled());
        VclTest::Click(main->TNewQZ, 5, 5);
        VclTest::ProcessMessages();
        EXPECT_EQ(namings, 1);
        EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), c.documents);
    }
    int openDialogs = 0;
    vestora_test::ScopedHook opening(SetFileDialogHandler, [&](TOpenDialog*) {
        ++openDialogs;
        return false;
    });
    ASSERT_TRUE(main->TOpen->Visible() && main->TOpen->Enabled());
    VclTest::Click(main->TOpen, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(openDialogs, 1);
    EXPECT_EQ(KalixBasedApplication->GetDocumentCount(), 1);
}

// "Porovnávací metoda" in a window lower than its content: the top is shown
// with the bar at the top; the wheel over the page scrolls down and back, and
// the bar follows what is shown.
TEST_F(DeedPageWalk, TheWheelScrollsTheComparisonPageAndItsBarFollowsTheView)
{
    TKaReview* review = NewEstimate("dum");
    ASSERT_NE(review, nullptr);
    TFPosudekBar* w = Window(review);
    main->SetBounds(0, 0, 1200, 650);
    VclTest::ProcessMessages();
    auto* page = dynamic_cast<TFPorovTrh*>(ShowPage(review, "Porovnávací metoda"));
    ASSERT_NE(page, nullptr);
    auto* frame = dynamic_cast<TFPorovTrhFrame*>(page->MethodFrame());
    ASSERT_NE(frame, nullptr);
    TKaScrollBox* pageBox = w->KaScrollBox1;
    TKaScrollBox* inner = frame->KaScrollBox1;
    const auto scrolled = [&] { return pageBox->VertScrollBar()->Position() + inner->VertScrollBar()->Position(); };
    // What is shown is where the bars say: the page and the first panel of
    // its box lie at minus their positions.
    const auto agree = [&] {
        EXPECT_EQ(page->Top(), -pageBox->VertScrollBar()->Position());
        EXPECT_EQ(frame->KaPanel9->Top(), -inner->VertScrollBar()->Position());
    };
    EXPECT_EQ(scrolled(), 0);
    agree();
    shelltest::Screenshot(main, "bank_comparison_page_top");
    VclTest::Wheel(frame->KaSheet2, 20, 10, -120);
    VclTest::ProcessMessages();
    EXPECT_GT(scrolled(), 0);
    agree();
    VclTest::Wheel(frame->KaSheet2, 20, 10, 120);
    VclTest::ProcessMessages();
    EXPECT_EQ(scrolled(), 0);
    agree();
}

// The house verified against the relay stays the building the estimate
// values after the file is saved, closed and opened again, on every page;
// visiting the pages leaves the file as it was.
TEST_F(DeedPageWalk, TheVerifiedHouseStaysTheValuedBuildingAfterReopening)
{
    StartRelay();
    TKaReview* review = NewHouse();
    ASSERT_NE(review, nullptr);
    TKaDataObject* e = review->GetReviewData();

    // The deed: an owner and the house's parcel entered by hand, the house
    // to be found in the cadastre.
    TKaDataObject* deed = (review->GetPartCount() ? review->GetPart(0) : review->AddPart())->GetData();
    deed->SetString("Název", "1234");
    deed->SetString("LVStavba", "1234");
    // Praha, Nové Město: the place of the parcel and the house the relay
    // knows.
    deed->SetDword("Obec", 554782);
    deed->SetDword("Kód obce", 554782);
    deed->SetDword("KU", 727181);
    deed->SetDword("Kód KU", 727181);
    TKaDataObject* o = Row(deed, "Vlastnici", &DC_LV_VLASTNIK);
    o->SetBool("IsManual", true);
    o->SetDword("TypVlastnictviCode", 0);
    o->SetString("Nazev", "Dvořák Jan");
    o->SetString("Vlastnik.ICO", "800101/1234");
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    TKaDataObject* house = Row(deed, "Stavby", &DC_LV_STAVBA);
    house->SetDword("Index", 1);
    house->SetByte("IsPomocnaIdent", 1);
    house->SetDword("TypStavbyCode", 2);
    house->SetDword("CastObceCode", 490148);
    house->SetString("CastObce", "Nové Město");
    house->SetString("CP", "15");
    house->SetString("CPAll", "15");
    house->SetBool("IsUsed", true);
    TKaDataObject* p = Row(deed, "Pozemky", &DC_LV_POZEMEK);
    p->SetDword("Index", 10);
    p->SetByte("IsPomocnaIdent", 1);
    p->SetBool("IsManual", true);
    p->SetBool("IsUsed", true);
    p->SetDword("CislovaniCode", 1);
    p->SetString("PCKmen", "245");
    p->SetString("PCPoddeleni", "3");
    p->SetDword("Vymera", 650);
    LinkParcelToBuilding(review, 1, 10, false);

    // "Ověřit v katastru nemovitostí" on the page.
    auto* lv = dynamic_cast<TFQZLVFrame*>(ShowPage(review, "Identifikace nemovitosti"));
    ASSERT_NE(lv, nullptr);
    boxes.boxes.clear();
    VclTest::Click(lv->KaButton2, 4, 4);
    VclTest::ProcessMessages();
    EXPECT_EQ(Shown(), "");
    ASSERT_TRUE(house->GetBool("IsValidated"));
    EXPECT_TRUE(deed->GetBool("IsValidated"));
    EXPECT_EQ(Utf8(house->GetString("Id")), "5500");

    // The cost page values the house.
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    vestora_test::Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP");
    TKaDataObject* in = cost->DataObject();
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->GetDword("IdStavbaLV"), 1u);
    in->SetDouble("Jedn_cena", 5000.0);
    Row(in, "OP", &DC_OP)->SetExpression("OP", TKaExpression("600"));
    // Entered behind the sheet: computed as after an edit of the sheet.
    ComputeEstimate(review);
    ASSERT_NE(ShowPage(review, "Pozemky, příslušenství"), nullptr);
    TKaDataObject* land = e->GetDataObject("Ocenění pozemku");
    ASSERT_EQ(land->GetList("Pozemky")->GetSize(), 1u);
    EXPECT_TRUE(land->GetList("Pozemky")->GetItem(0)->GetInternalData()->GetBool("Zastavěno"));
    EXPECT_EQ(land->GetList("Příslušenství")->GetSize(), 0u);

    // Every page seen once: what a page makes on its first opening is
    // there. Saved, closed with the close box, opened again.
    VisitEveryPage(review, [](const std::string&, TControl*) {});
    Save(review);
    const fs::path file = dir / "dum.pos";
    ASSERT_TRUE(fs::exists(file));
    VclTest::CloseWindow(Window(review));
    VclTest::ProcessMessages();
    ASSERT_EQ(KalixBasedApplication->GetDocumentCount(), 0);
    review = Open(file.string());
    ASSERT_NE(review, nullptr);
    // Saved once more as opened: the file as the visit finds it.
    Save(review);
    const std::string before = WholeFile(file);
    ASSERT_FALSE(before.empty());

    // Every page of the side bar, in its order.
    boxes.boxes.clear();
    const std::vector<std::string> visited = VisitEveryPage(review, [&](const std::string& caption, TControl* page) {
        if (caption != Utf8("Stavba"))
            return;
        auto* again = dynamic_cast<TFVecnaTrh*>(page);
        ASSERT_NE(again, nullptr);
        auto* frame = dynamic_cast<TFQZVecnaFrame*>(again->MethodFrame());
        ASSERT_NE(frame, nullptr);
        // "Evidovaná na LV jako": the house, chosen.
        EXPECT_EQ(frame->KaSelection11->CurrentValue(), 1);
        TKaString shown;
        frame->KaSelection11->GetText(shown);
        EXPECT_EQ(Utf8(shown), Utf8("Nové Město, č.p. 15, LV 1234"));
        shelltest::Screenshot(main, "bank_reopened_house_cost");
    });
    EXPECT_GE(visited.size(), 8u);
    EXPECT_EQ(Shown(), "");
    e = review->GetReviewData();
    TKaDataObject* valued = review->FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(valued, nullptr);
    EXPECT_EQ(valued->GetDword("IdStavbaLV"), 1u);
    land = e->GetDataObject("Ocenění pozemku");
    ASSERT_EQ(land->GetList("Pozemky")->GetSize(), 1u);
    EXPECT_TRUE(land->GetList("Pozemky")->GetItem(0)->GetInternalData()->GetBool("Zastavěno"));
    EXPECT_EQ(land->GetList("Příslušenství")->GetSize(), 0u);

    // Saved after the visit: the same bytes.
    Save(review);
    EXPECT_TRUE(WholeFile(file) == before) << "the visit changed the file";

    // The report of the estimate (not of the supervision): the house is
    // valued, no other structure is listed.
    ASSERT_NE(ShowPage(review, "Titulní strana"), nullptr);
    const std::string report = ReportText(review);
    EXPECT_NE(report.find(Utf8("ODHAD OBVYKLÉ CENY")), std::string::npos) << report.substr(0, 400);
    EXPECT_NE(report.find(Utf8("Věcná hodnota – stávající stav")), std::string::npos);
    const std::size_t others = report.find(Utf8("Příslušenství a ostatní stavby"));
    EXPECT_EQ(others, std::string::npos) << report.substr(others == std::string::npos ? 0 : others, 400);
}

// A floor of the house made an underground floor with its type button: the
// house data of the cost page show the floor counts the recalculation gives.
TEST_F(DeedPageWalk, TheHouseDataFollowAChangeOfTheFloors)
{
    TKaReview* review = NewHouse();
    ASSERT_NE(review, nullptr);
    auto* costPage = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba"));
    ASSERT_NE(costPage, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(costPage->MethodFrame());
    ASSERT_NE(cost, nullptr);
    vestora_test::Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP");
    TKaDataObject* in = cost->DataObject();
    ASSERT_NE(in, nullptr);
    in->GetList("Podlazi")->Clear();
    for (unsigned char i = 0; i < 3; ++i) {
        TKaDataObject* floor = Row(in, "Podlazi", &DC_PODLAZI_VECNA);
        floor->SetByte("Idx", i);
        floor->SetByte("Typ", 0);
        floor->SetExpression("Plocha", TKaExpression("80"));
    }
    TFPodlaziFrameVecna* floors = cost->FPodlaziFrameVecna1;
    floors->Refresh();
    // The third floor: above ground, attic, underground.
    Press(floors->KaSheet1, 0, 2);
    Press(floors->KaSheet1, 0, 2);
    EXPECT_EQ(in->GetList("Podlazi")->GetItem(2)->GetInternalData()->GetByte("Typ"), 2);
    EXPECT_EQ(in->GetWord("AdditionalLD.PP"), 1);
    EXPECT_EQ(in->GetWord("AdditionalLD.NP"), 2);
    EXPECT_EQ(Utf8(cost->KaIntEdit4->Text()), "1");
    EXPECT_EQ(Utf8(cost->KaIntEdit5->Text()), "2");
    EXPECT_FALSE(review->Saved);
}

}  // namespace
