// A bank estimate's title page in the main window on a desktop of the
// test's own, driven by keys given through the X server as a keyboard gives
// them: the menu keys over the refusal box of "Hash Id workflow", and Tab
// from the estimate's number into the orderer's block and back.
#include "QZPagesFixture.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUiServices.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaDataSeq.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/EditedEstimate.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FMistnostiFrame.h"
#include "bank/pages/FQZLVFrame.h"
#include "Kalix/core/Kaexpression.h"
#include "bank/pages/FQZNalez.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "frames/buildings/FPorovTrh.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "platform/vcl/QtBridge.h"
#include "support/XKeyScript.h"
#include "support/ScopedHook.h"
#include "support/XSession.h"

using qzpagestest::QZPages;
using vestora_test::Raw;

namespace {

class XKeys : public QZPages {
protected:
    void SetUp() override
    {
        QZPages::SetUp();
        x = vestora_test::ThisProgramsSession();
        ASSERT_NE(x, nullptr) << vestora_test::XSessionMissing();
        // The boxes are the real ones, on the screen.
        recording = SetMessageBoxUI(nullptr);
        sink = SetKaMessageSink(nullptr);
        InstallKalixUiServices();
        QWidget* top = PeerWidget(main);
        ASSERT_NE(top, nullptr);
        vestora_test::XSession::Frame frame;
        ASSERT_TRUE(x->WaitFor([&] { return x->FrameOf(static_cast<unsigned long>(top->winId()), frame); }, Pump))
            << "the window manager never framed the main window";
    }
    void TearDown() override
    {
        auto answer = vestora_test::XKeyScript::Start(x, {"boxes!"});
        x->WaitFor([&] { return answer->Done(); }, Pump, 10000);
        SetKaMessageSink(sink);
        SetMessageBoxUI(recording);
        QZPages::TearDown();
    }
    static void Pump() { VclTest::ProcessMessages(); }
    static bool BoxShown() { return vestora_test::XKeyScript::BoxShown(); }
    // The estimate's title page shown, and the field clicked as a mouse clicks it.
    TFQZTitulniStrana* TitlePage(TKaReview* review)
    {
        TFPosudekBar* w = Show(review);
        if (!w) return nullptr;
        w->SetBounds(0, 0, 1150, 820);
        x->Settle(Pump);
        return Title(w);
    }
    // The control clicked in its middle, as a mouse clicks it.
    void ClickOn(TControl* control)
    {
        const TPoint at = control->ClientToScreen(TPoint{control->Width() / 2, control->Height() / 2});
        x->Click(at.x, at.y);
        x->Settle(Pump);
    }
    // The key pressed and its handling waited for.
    void Press(const char* key)
    {
        ASSERT_TRUE(x->Key(key)) << key;
        x->Settle(Pump);
    }
    bool ClickInto(TWinControl* field)
    {
        const TPoint at = field->ClientToScreen(TPoint{8, field->Height() / 2});
        x->Click(at.x, at.y);
        return x->WaitFor([&] { return VclTest::FocusedControl() == field; }, Pump);
    }
    void Shot(const char* name)
    {
        const std::string screens = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        std::filesystem::create_directories(screens);
        x->Screenshot(screens + "/" + name + ".png");
    }
    // A new estimate whose first title deed holds the element in its list,
    // shown on the deed's page: the page's frame (and the deed), or none.
    TFQZLVFrame* DeedPageWith(const char* list, TKaDataObject* element, TKaDataObject** deedOut = nullptr)
    {
        InstallQZLVPage();
        TKaReview* review = NewEstimate(101);
        ComputeEstimate(review);
        if (review->GetPartCount() < 1) {
            delete element;
            ADD_FAILURE() << "the new estimate has no part";
            return nullptr;
        }
        TKaDataObject* deed = review->GetPart(0)->GetData();
        deed->GetList(list)->Insert(element);
        if (deedOut)
            *deedOut = deed;
        auto* w = TitlePage(review) ? dynamic_cast<TFPosudekBar*>(review->Window) : nullptr;
        if (!w || !ClickPage(w, "Identifikace nemovitosti")) {
            ADD_FAILURE() << "the deed's page is not shown";
            return nullptr;
        }
        x->Settle(Pump);
        return dynamic_cast<TFQZLVFrame*>(w->CurrentPage());
    }

    vestora_test::XSession* x = nullptr;
    TMessageBoxUI* recording = nullptr;
    IKaMessageSink* sink = nullptr;
};

// The walk that ended the program: the estimate's number typed, Tab, a
// workflow id the bank refuses, Tab (its box), then Alt+V, Up, Escape,
// Alt+V, F10, Escape. "Výstup" and "Nápověda" share the V: Alt+V opens one
// or the other, and no key ends the program; the number typed is stored.
TEST_F(XKeys, MenuKeysOverTheRefusalBoxNeverEndTheProgram)
{
    TKaReview* review = NewEstimate(101);
    TFQZTitulniStrana* page = TitlePage(review);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ClickInto(page->KaStringEdit16)) << "the estimate's number took no focus from a click";
    ASSERT_TRUE(x->Type("12/34/56"));
    ASSERT_TRUE(x->Key("Tab"));
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == page->KaStringEdit27; }, Pump))
        << "Tab did not go from the number to the workflow id";
    ASSERT_TRUE(x->Type("HASH1"));
    // Tab: the refusal box; then the menu keys while it is up and after it.
    auto keys = vestora_test::XKeyScript::Start(
        x, {"Tab", "box?", "alt+v", "Up", "Escape", "alt+v", "F10", "Escape", "boxes!"});
    ASSERT_TRUE(x->WaitFor([&] { return keys->Done(); }, Pump, 60000)) << "the keys never ended";
    EXPECT_TRUE(keys->Failed().empty()) << keys->Failed().front();
    x->Settle(Pump);
    Shot("x-keys-after-menu-keys");
    EXPECT_FALSE(BoxShown());
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Číslo odhadu")), "12/34/56");
    // The page still takes the keys: a click and a value typed are stored.
    ASSERT_TRUE(ClickInto(page->KaStringEdit16));
    ASSERT_TRUE(x->Key("ctrl+a"));
    ASSERT_TRUE(x->Type("12/34/57"));
    ASSERT_TRUE(x->Key("shift+Tab"));
    ASSERT_TRUE(x->WaitFor(
        [&] { return Raw(review->GetReviewData()->GetString("Číslo odhadu")) == "12/34/57"; }, Pump));
}

// Tab from the estimate's number reaches the orderer's block beside it (the
// first field of the panel after the subject's), what is typed there is
// stored, and Shift+Tab walks back to the number.
TEST_F(XKeys, TabGoesFromTheNumberIntoTheOrderersBlockAndShiftTabBack)
{
    TKaReview* review = NewEstimate(101);
    TFQZTitulniStrana* page = TitlePage(review);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ClickInto(page->KaStringEdit16));
    int presses = 0;
    while (presses < 6 && !page->KaPanel3->ContainsControl(VclTest::FocusedControl())) {
        ASSERT_TRUE(x->Key("Tab"));
        ++presses;
        x->Settle(Pump);
        ASSERT_FALSE(BoxShown()) << "a box after Tab " << presses;
    }
    ASSERT_TRUE(page->KaPanel3->ContainsControl(VclTest::FocusedControl()))
        << "six Tabs from the number never reached the orderer's block";
    ASSERT_TRUE(x->Type("Ing."));
    ASSERT_TRUE(x->Key("Tab"));
    ASSERT_TRUE(x->Type("Jana"));
    ASSERT_TRUE(x->Key("Tab"));
    ASSERT_TRUE(x->WaitFor(
        [&] { return Raw(review->GetReviewData()->GetString("Objednatel.Jmeno")) == "Jana"; }, Pump));
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Objednatel.Titul pred")), "Ing.");
    Shot("x-keys-orderer");
    for (int i = 0; i < presses + 2; ++i) {
        ASSERT_TRUE(x->Key("shift+Tab"));
        x->Settle(Pump);
    }
    EXPECT_EQ(VclTest::FocusedControl(), page->KaStringEdit16);
}

// The comparable window that "Přidat nemovitost" of the comparison page
// opens takes the keys at once: Tab goes from its first field to the next,
// and "Praha 2" typed there is the comparable's location.
TEST_F(XKeys, TheComparableWindowTakesTabAndTheTypedLocation)
{
    InstallPorovTrhPage();
    TKaReview* review = NewEstimate(101);
    ComputeEstimate(review);
    ASSERT_NE(TitlePage(review), nullptr);
    auto* w = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_TRUE(ClickPage(w, "Porovnávací metoda"));
    x->Settle(Pump);
    auto* page = dynamic_cast<TFPorovTrh*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    auto* frame = dynamic_cast<TFPorovTrhFrame*>(page->MethodFrame());
    ASSERT_NE(frame, nullptr);
    ClickOn(frame->AddButton);
    ASSERT_TRUE(x->WaitFor([] { return TFPorovTrhItem::OpenDialogs().size() == 1; }, Pump))
        << "Přidat nemovitost opened no comparable window";
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    TKaDataObject* comparable = dialog->Comparable();
    ASSERT_NE(comparable, nullptr);
    x->Settle(Pump);
    EXPECT_EQ(VclTest::FocusedControl(), dialog->KaStringEdit1) << "the window opened without the focus in its first field";
    Press("Tab");
    ASSERT_TRUE(x->Type("Praha 2"));
    Press("Tab");
    Shot("x-keys-comparable-window");
    EXPECT_TRUE(x->WaitFor([&] { return Raw(comparable->GetString("Lokalita")) == "Praha 2"; }, Pump))
        << "the location typed after Tab reached no field (focus on "
        << (VclTest::FocusedControl() ? VclTest::FocusedControl()->Name().c_str() : "nothing") << ")";
    EXPECT_EQ(Raw(comparable->GetString("Nazev")), "");
    delete dialog;
    x->Settle(Pump);
}

// The deed's buildings on the page "Identifikace nemovitosti": Shift+Tab on
// a line's first cell leaves the sheet for the field before it (not onto
// the sheet's own window, where the focus shows nowhere), Tab comes back
// into the first line's first cell, which shows the focus; Enter in a cell
// of the building's line adds no building, Enter on the line for a new
// building adds one and puts the focus into its first cell.
TEST_F(XKeys, TheDeedsBuildingsTakeTabShiftTabAndEnterAddsOnTheNewLineOnly)
{
    auto* building = new TKaDataClassObject(&DC_LV_STAVBA);
    building->SetDword("TypStavbyCode", 2);
    building->SetString("CPAll", "15");
    building->SetString("CP", "15");
    TKaDataObject* deed = nullptr;
    TFQZLVFrame* frame = DeedPageWith("Stavby", building, &deed);
    ASSERT_NE(frame, nullptr);
    TKaSheet* sheet = frame->KaSheet2;
    ASSERT_EQ(sheet->GetLineCnt(), 2);
    // Into the building's line as the valuer gets there: a click on its
    // first cell that takes a value.
    sheet->FocusOnColRow(0, 0);
    x->Settle(Pump);
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    TKaWinControl* first = sheet->FocusedEditor();
    ClickOn(first);
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == first; }, Pump));
    auto inSheet = [&] {
        TWinControl* f = VclTest::FocusedControl();
        return f == sheet || sheet->ContainsControl(f);
    };
    Press("shift+Tab");
    TWinControl* before = VclTest::FocusedControl();
    EXPECT_FALSE(inSheet()) << "Shift+Tab on the first cell stayed in the sheet";
    EXPECT_NE(before, nullptr);
    Press("Tab");
    ASSERT_TRUE(inSheet()) << "Tab from the field before did not come back into the sheet";
    EXPECT_NE(VclTest::FocusedControl(), sheet) << "the focus rests on the sheet's window, on no cell";
    ASSERT_NE(sheet->ActiveLine(), nullptr);
    EXPECT_EQ(sheet->ActiveLine()->Index(), 0);
    EXPECT_EQ(VclTest::FocusedControl(), sheet->FocusedEditor());
    Shot("x-keys-deed-buildings-tab-in");
    // Enter in the building's first cell: no new building.
    Press("Return");
    EXPECT_EQ(deed->GetList("Stavby")->GetSize(), 1) << "Enter in a cell of the building's line added a building";
    EXPECT_EQ(sheet->GetLineCnt(), 2);
    // Back in the building's first cell, Down onto the line for a new
    // building, then Enter: one new building, its first cell focused.
    sheet->FocusOnColRow(0, 0);
    x->Settle(Pump);
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    first = sheet->FocusedEditor();
    ClickOn(first);
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == first; }, Pump));
    Press("Down");
    ASSERT_NE(sheet->ActiveLine(), nullptr);
    ASSERT_TRUE(sheet->ActiveLine()->IsExtraLine());
    Shot("x-keys-deed-buildings-extra-line");
    Press("Return");
    EXPECT_EQ(deed->GetList("Stavby")->GetSize(), 2) << "Enter on the line for a new building added none (or more than one)";
    EXPECT_EQ(sheet->GetLineCnt(), 3);
    ASSERT_NE(sheet->ActiveLine(), nullptr);
    EXPECT_EQ(sheet->ActiveLine()->Index(), 1);
    ASSERT_NE(sheet->FocusedEditor(), nullptr) << "the new building's line has no focused cell";
    EXPECT_EQ(VclTest::FocusedControl(), sheet->FocusedEditor());
    EXPECT_FALSE(BoxShown());
}

// The attachments by the keys alone: Enter in the list opens the entry in
// its dialog, where Tab reaches every picture that inserts a sheet (and
// every button), Enter on a picture inserts its sheet, and Tab then reaches
// the buttons of the new photo sheet's fields.
TEST_F(XKeys, TheAttachmentDialogsPicturesAndButtonsAreReachedByTab)
{
    // The entry on the page "Podklady a přílohy", opened by Enter on its
    // line as the valuer opens it.
    TKaReview* review = NewEstimate(101);
    auto* w = dynamic_cast<TFPosudekBar*>(Show(review));
    ASSERT_NE(w, nullptr);
    w->SetBounds(0, 0, 1150, 820);
    ASSERT_TRUE(ClickPage(w, "Podklady a přílohy"));
    x->Settle(Pump);
    auto* page = dynamic_cast<TFQZPrilohy*>(w->CurrentPage());
    ASSERT_NE(page, nullptr);
    TKaDataObject* documents = ::GetDataObject(page);
    ASSERT_NE(documents, nullptr);
    auto* entry = new TKaDataClassObject(&DC_QZ_PODKLAD);
    entry->SetString("Text", "Fotodokumentace");
    documents->GetList("Podklady")->Insert(entry);
    page->UpdateFrame(0, 0);
    x->Settle(Pump);
    int opened = 0;
    std::vector<std::string> missed;
    int sheetsAfterEnter = -1;
    std::vector<std::string> missedOnTheSheet;
    vestora_test::ScopedHook runner(
        TFQZPrilohyItem::ModalRunner,
        [&](TFQZPrilohyItem* d) {
            ++opened;
            d->Show();
            x->Settle(Pump);
            ClickInto(d->KaStringEdit1);
            // Every key target of the left panel, in the order Tab should meet them.
            std::vector<TWinControl*> targets = {d->KaButton6, d->KaButton7, d->KaButton8, d->KaButton9,
                                                 d->Image10->Parent()};
            for (TImage* image : d->Images)
                targets.push_back(image->Parent());
            for (TWinControl* b : {static_cast<TWinControl*>(d->KaButton1), static_cast<TWinControl*>(d->KaButton2),
                                   static_cast<TWinControl*>(d->KaButton3), static_cast<TWinControl*>(d->KaButton11),
                                   static_cast<TWinControl*>(d->KaButton5), static_cast<TWinControl*>(d->KaButton4)})
                targets.push_back(b);
            std::vector<TWinControl*> met;
            for (int i = 0; i < 40; ++i) {
                x->Key("Tab");
                x->Settle(Pump, 120);
                met.push_back(VclTest::FocusedControl());
            }
            for (TWinControl* t : targets)
                if (std::find(met.begin(), met.end(), t) == met.end())
                    missed.push_back(t->Name().c_str());
            // The picture of the sheet with one photo, then Enter.
            TWinControl* one = d->Images[0]->Parent();
            for (int i = 0; i < 40 && VclTest::FocusedControl() != one; ++i) {
                x->Key("Tab");
                x->Settle(Pump, 120);
            }
            if (VclTest::FocusedControl() == one) {
                Shot("x-keys-attachment-picture-focused");
                x->Key("Return");
                x->Settle(Pump);
                sheetsAfterEnter = static_cast<int>(entry->GetList("Soubory")->GetSize());
                Shot("x-keys-attachment-sheet-inserted");
                // Tab through the new sheet: its photo field's buttons.
                std::vector<TWinControl*> onSheet;
                for (int i = 0; i < 60; ++i) {
                    x->Key("Tab");
                    x->Settle(Pump, 120);
                    onSheet.push_back(VclTest::FocusedControl());
                }
                TTabSheet* tab = d->KaPageControl1->ActivePage();
                std::vector<TWinControl*> buttons;
                std::function<void(TWinControl*)> collect = [&](TWinControl* p) {
                    for (int i = 0; p && i < p->ControlCount(); ++i)
                        if (auto* c = dynamic_cast<TWinControl*>(p->Controls(i))) {
                            if (dynamic_cast<TKaButton*>(c) && c->Visible()) buttons.push_back(c);
                            collect(c);
                        }
                };
                collect(tab);
                if (buttons.empty()) missedOnTheSheet.push_back("(the sheet shows no buttons)");
                for (TWinControl* b : buttons)
                    if (std::find(onSheet.begin(), onSheet.end(), b) == onSheet.end())
                        missedOnTheSheet.push_back(std::string(b->Name().c_str()) + " " + b->Hint.c_str());
            }
            d->Hide();
            return static_cast<int>(mrOk);
        });
    page->KaDataSeq1->SetFocus();
    x->Settle(Pump);
    ASSERT_EQ(VclTest::FocusedControl(), page->KaDataSeq1);
    Press("Return");
    x->Settle(Pump);
    ASSERT_EQ(opened, 1) << "Enter in the list opened no entry";
    EXPECT_EQ(documents->GetList("Podklady")->GetSize(), 1);
    EXPECT_TRUE(missed.empty()) << "Tab never reached " << ::testing::PrintToString(missed);
    EXPECT_EQ(sheetsAfterEnter, 1) << "Enter on the picture of one photo inserted no sheet";
    EXPECT_TRUE(missedOnTheSheet.empty()) << "Tab never reached " << ::testing::PrintToString(missedOnTheSheet);
}

}  // namespace

namespace {

// A description on a page is one field among the others: Tab typed in it
// goes on to the next field and Shift+Tab comes back, as from an edit; the
// text typed stays as it was typed, with no tab in it.
TEST_F(XKeys, TabLeavesAPagesDescriptionAndShiftTabComesBack)
{
    TKaReview* review = NewEstimate(101);
    ASSERT_NE(TitlePage(review), nullptr);
    auto* w = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(w, nullptr);
    // The page chosen in the side bar as a mouse chooses it.
    TSideBarGroup* g = w->dxSideBar1->Groups(0);
    TSideBarItem* item = nullptr;
    for (int i = 0; i < g->ItemCount(); ++i)
        if (g->Items(i)->Caption == AnsiString("Místopis a rizika"))
            item = g->Items(i);
    ASSERT_NE(item, nullptr);
    const TRect r = w->dxSideBar1->ItemRect(item);
    const TPoint at = w->dxSideBar1->ClientToScreen(TPoint{r.left + 20, r.top + 10});
    x->Click(at.x, at.y);
    TFQZNalez* page = nullptr;
    ASSERT_TRUE(x->WaitFor([&] { return (page = dynamic_cast<TFQZNalez*>(w->CurrentPage())) != nullptr; }, Pump))
        << "the side bar did not show the page";
    TKaRichText* description = page->KaRichText1;
    ASSERT_TRUE(ClickInto(description->Editor())) << "the description took no focus from a click";
    ASSERT_TRUE(x->Type("Klidná lokalita"));
    ASSERT_TRUE(x->Key("Tab"));
    x->Settle(Pump);
    TWinControl* next = VclTest::FocusedControl();
    Shot("x-keys-description-tab");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(description->ContainsControl(next)) << "Tab stayed in the description";
    EXPECT_TRUE(page->ContainsControl(next)) << "Tab left the page";
    EXPECT_EQ(description->Editor()->PlainText().find('\t'), std::string::npos)
        << "Tab was typed into the text";
    ASSERT_TRUE(x->Key("shift+Tab"));
    x->Settle(Pump);
    EXPECT_TRUE(description->ContainsControl(VclTest::FocusedControl())) << "Shift+Tab did not come back";
    // Typed on, the text goes on where it stood.
    ASSERT_TRUE(x->Key("ctrl+End"));
    ASSERT_TRUE(x->Type(" u lesa"));
    x->Settle(Pump);
    EXPECT_EQ(description->Editor()->PlainText().rfind("Klidná lokalita u lesa", 0), 0u)
        << description->Editor()->PlainText();
}

}  // namespace

namespace {

// The open menu's title (with its key's mark), or "" when no menu is open.
std::string OpenMenuTitle()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? Raw(AnsiFromQString(menu->title())) : std::string();
}

// F10 takes the keyboard to the menus as it does in other programs: the
// first menu opens, the arrows go from one menu to the next, Escape closes
// the menu and the keys go back to the field that had them (as after a menu
// opened by its Alt key).
TEST_F(XKeys, F10OpensTheFirstMenuAndEscapeGivesTheKeysBack)
{
    TKaReview* review = NewEstimate(101);
    TFQZTitulniStrana* page = TitlePage(review);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ClickInto(page->KaStringEdit16));
    ASSERT_TRUE(x->Key("F10"));
    ASSERT_TRUE(x->WaitFor([] { return !OpenMenuTitle().empty(); }, Pump)) << "F10 opened no menu";
    EXPECT_EQ(OpenMenuTitle(), "&Soubor");
    Shot("x-keys-f10");
    ASSERT_TRUE(x->Key("Right"));
    EXPECT_TRUE(x->WaitFor([] { return OpenMenuTitle() == "&Výstup"; }, Pump)) << OpenMenuTitle();
    ASSERT_TRUE(x->Key("Escape"));
    ASSERT_TRUE(x->WaitFor([] { return OpenMenuTitle().empty(); }, Pump)) << "Escape left a menu open";
    x->Settle(Pump);
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(VclTest::FocusedControl(), page->KaStringEdit16) << "the keys did not go back to the field but to "
        << (VclTest::FocusedControl() ? Raw(VclTest::FocusedControl()->ClassName()) + " " + Raw(VclTest::FocusedControl()->Name()) : std::string("nothing"));
    // The keys are the field's again.
    ASSERT_TRUE(x->Type("12/34/58"));
    ASSERT_TRUE(x->Key("Tab"));
    EXPECT_TRUE(x->WaitFor(
        [&] { return Raw(review->GetReviewData()->GetString("Číslo odhadu")) == "12/34/58"; }, Pump))
        << Raw(review->GetReviewData()->GetString("Číslo odhadu"));
}

}  // namespace

namespace {

// The main window as the program starts, no estimate open: the first menu
// opened by its Alt letter or by F10, the arrows go from menu to menu (Right
// on to "Výstup", Left back) and Escape closes them.
TEST_F(XKeys, TheArrowsGoFromMenuToMenuInTheMainWindowWithNoEstimate)
{
    for (const char* opener : {"alt+s", "F10"}) {
        SCOPED_TRACE(opener);
        ClickOn(main);
        ASSERT_TRUE(x->Key(opener));
        ASSERT_TRUE(x->WaitFor([] { return !OpenMenuTitle().empty(); }, Pump)) << "no menu opened";
        EXPECT_EQ(OpenMenuTitle(), "&Soubor");
        ASSERT_TRUE(x->Key("Right"));
        EXPECT_TRUE(x->WaitFor([] { return OpenMenuTitle() == "&Výstup"; }, Pump)) << OpenMenuTitle();
        Shot("x-keys-menus-right");
        ASSERT_TRUE(x->Key("Right"));
        EXPECT_TRUE(x->WaitFor([] { return OpenMenuTitle() == "Úpr&avy"; }, Pump)) << OpenMenuTitle();
        ASSERT_TRUE(x->Key("Left"));
        EXPECT_TRUE(x->WaitFor([] { return OpenMenuTitle() == "&Výstup"; }, Pump)) << OpenMenuTitle();
        for (int i = 0; i < 3 && !OpenMenuTitle().empty(); ++i) {
            ASSERT_TRUE(x->Key("Escape"));
            x->Settle(Pump);
        }
        ASSERT_TRUE(OpenMenuTitle().empty()) << "Escape left a menu open";
        ASSERT_TRUE(x->Key("Escape"));
        x->Settle(Pump);
        EXPECT_FALSE(Application->Terminated());
    }
}

}  // namespace

namespace {

// The owners on the page "Identifikace nemovitosti" by the keys: Tab from
// the field before comes into the owner's first cell (the focus shows
// there), Tab along the line goes past its last cell ("Ověřit v KN") on to
// the next control of the page, out of the sheet; a share refused as no
// number ("Zapsaný údaj není platné číslo") stays in its cell selected, so
// that the share typed at once replaces it.
TEST_F(XKeys, TheDeedsOwnersTakeTabInAlongAndOutAndARefusedShareIsSelected)
{
    auto* owner = new TKaDataClassObject(&DC_LV_VLASTNIK);
    owner->SetString("Nazev", "Jan Novák");
    TFQZLVFrame* frame = DeedPageWith("Vlastnici", owner);
    ASSERT_NE(frame, nullptr);
    TKaSheet* sheet = frame->KaSheet1;
    ASSERT_EQ(sheet->GetLineCnt(), 2);
    auto inSheet = [&] {
        TWinControl* f = VclTest::FocusedControl();
        return f == sheet || sheet->ContainsControl(f);
    };
    // Into the owner's number as the valuer gets there (a click), then
    // Shift+Tab to the type before it and out, and Tab back in.
    sheet->FocusOnColRow(1, 0);
    x->Settle(Pump);
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    TKaWinControl* number = sheet->FocusedEditor();
    ClickOn(number);
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == number; }, Pump));
    Press("shift+Tab");
    ASSERT_TRUE(inSheet()) << "Shift+Tab on the second cell left the sheet";
    Press("shift+Tab");
    ASSERT_FALSE(inSheet()) << "Shift+Tab on the first cell stayed in the sheet";
    Press("Tab");
    ASSERT_TRUE(inSheet()) << "Tab did not come back into the owners";
    EXPECT_NE(VclTest::FocusedControl(), sheet) << "the focus rests on the sheet's window, on no cell";
    EXPECT_EQ(VclTest::FocusedControl(), sheet->FocusedEditor());
    Shot("x-keys-deed-owners-tab-in");
    // Tab along the line: every press moves on, and the last cell's Tab
    // leaves the sheet.
    std::vector<TWinControl*> met;
    for (int i = 0; i < 14 && inSheet(); ++i) {
        met.push_back(VclTest::FocusedControl());
        Press("Tab");
    }
    EXPECT_FALSE(inSheet()) << "Tab along the owner's line never left the sheet (focus on "
                            << (VclTest::FocusedControl() ? Raw(VclTest::FocusedControl()->ClassName()) : std::string("nothing"))
                            << ")";
    for (std::size_t i = 1; i < met.size(); ++i)
        EXPECT_NE(met[i], met[i - 1]) << "Tab " << i << " stayed on its cell";
    EXPECT_TRUE(frame->ContainsControl(VclTest::FocusedControl())) << "Tab left the page";
    // A share that is no number: the box, then the share typed at once
    // replaces the refused text.
    sheet->FocusOnColRow(4, 0);
    x->Settle(Pump);
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    TKaWinControl* share = sheet->FocusedEditor();
    ClickOn(share);
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == share; }, Pump));
    ASSERT_TRUE(x->Key("ctrl+a"));
    ASSERT_TRUE(x->Type("1x"));
    auto keys = vestora_test::XKeyScript::Start(x, {"Tab", "box?", "boxes!"});
    ASSERT_TRUE(x->WaitFor([&] { return keys->Done(); }, Pump, 30000));
    EXPECT_TRUE(keys->Failed().empty()) << keys->Failed().front();
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == share; }, Pump))
        << "the refused share lost the focus";
    x->Settle(Pump);
    Shot("x-keys-deed-owners-refused-share");
    DWORD selStart = 99, selEnd = 99;
    SendMessage(share->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 2u) << "the refused share is not selected";
    ASSERT_TRUE(x->Type("7"));
    auto on = vestora_test::XKeyScript::Start(x, {"Tab", "boxes!"});
    ASSERT_TRUE(x->WaitFor([&] { return on->Done(); }, Pump, 30000));
    EXPECT_TRUE(x->WaitFor([&] { return owner->GetDword("Podil 1") == 7; }, Pump))
        << "the share typed after the box was not stored";
    EXPECT_FALSE(BoxShown());
}

}  // namespace

namespace {

// The rooms of a family house's floor in their dialog by the keys: Tab
// along a room's line goes past its last cell ("Plocha") out of the sheet
// to the dialog's "Ok", every press moving on; Shift+Tab from "Ok" comes
// back into the rooms.
TEST_F(XKeys, TabGoesFromTheRoomsLastCellToOkAndShiftTabBack)
{
    qzpagestest::EditedEstimate estimate(11);
    TKaDataObject* building = estimate.review.FindObjectMethodData("SG_OBJEKTY", false);
    ASSERT_NE(building, nullptr);
    auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
    building->GetList("Podlazi")->Insert(floor);
    auto* room = new TKaDataClassObject(&DC_JEDNOTKA);
    floor->GetList("Jednotky")->Insert(room);
    room->SetByte("Typ_vymery", 4);
    room->SetExpression("Plocha", TKaExpression("18.5"));
    ComputeEstimate(&estimate.review);
    SetPendingFormData(floor, nullptr);
    std::unique_ptr<TFMistnostiForm> d(CreateComponent<TFMistnostiForm>(static_cast<TComponent*>(nullptr)));
    d->SetMode(2);
    d->Show();
    x->Settle(Pump);
    TKaSheet* sheet = d->FMistnostiFrame1->JednotkySheet;
    auto inSheet = [&] {
        TWinControl* f = VclTest::FocusedControl();
        return f == sheet || sheet->ContainsControl(f);
    };
    sheet->FocusOnColRow(TFRoomListFrame::colName, 0);
    x->Settle(Pump);
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    TKaWinControl* name = sheet->FocusedEditor();
    ClickOn(name);
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == name; }, Pump));
    std::vector<TWinControl*> met;
    for (int i = 0; i < 10 && inSheet(); ++i) {
        met.push_back(VclTest::FocusedControl());
        Press("Tab");
    }
    Shot("x-keys-rooms-tab-out");
    for (std::size_t i = 1; i < met.size(); ++i)
        EXPECT_NE(met[i], met[i - 1]) << "Tab " << i << " stayed on its cell";
    EXPECT_FALSE(inSheet()) << "Tab along the room's line never left the sheet";
    EXPECT_EQ(VclTest::FocusedControl(), d->KaButton1) << "Tab past the last cell did not reach Ok";
    Press("shift+Tab");
    EXPECT_TRUE(inSheet()) << "Shift+Tab from Ok did not come back into the rooms";
    // An area typed into "Plocha", then Tab: stored, and on to "Ok".
    sheet->FocusOnColRow(TFRoomListFrame::colArea, 0);
    x->Settle(Pump);
    ASSERT_NE(sheet->FocusedEditor(), nullptr);
    TKaWinControl* area = sheet->FocusedEditor();
    ClickOn(area);
    ASSERT_TRUE(x->WaitFor([&] { return VclTest::FocusedControl() == area; }, Pump));
    ASSERT_TRUE(x->Key("ctrl+a"));
    ASSERT_TRUE(x->Type("20"));
    Press("Tab");
    Shot("x-keys-rooms-area-tab");
    EXPECT_EQ(VclTest::FocusedControl(), d->KaButton1) << "Tab from the typed area did not reach Ok";
    EXPECT_DOUBLE_EQ(room->GetExpression("Plocha").Evaluate(), 20.0);
    EXPECT_FALSE(BoxShown());
    d->Hide();
    x->Settle(Pump);
}

}  // namespace
