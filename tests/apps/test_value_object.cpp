// The value-object command (F9, "Ocenit objekt") end to end: a decree
// review built in the test, its object opened in an object window the way
// the program opens it, values typed into the real family-house frame, and
// the report of the method built from the shipped templates by the main
// window's report engine and shown as a text document.
#include <string>

#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FIngFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "methods/VenkovniUpravyTabulky.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "frames/buildings/KindsFixture.h"
#include "platform/richedit/RtfReader.h"
#include "platform/vcl/Dialogs.h"
#include "shell/FTextEditor.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ObjectValuation.h"
#include "shell/Options.h"
#include "shell/OutputCommands.h"
#include "shell/SideBar.h"
#include "shell/StartupMainWindow.h"
#include "shell/StatusPanels.h"
#include "support/ScopedHook.h"
#include "ValueWalkFixture.h"

using vestora_test::Raw;
using vestora_test::Utf8;
using valuetest::U;

namespace {

class ValueObjectTest : public valuetest::ValueWalkTest {
protected:
    // A family house under 295/1994 (the decree's worked case: 500 m³ of
    // one row at 2 290 Kč/m³ gives 1 145 000 Kč before depreciation).
    TFDomekFrame* OpenHouse()
    {
        TFDomekFrame* f = Open<TFDomekFrame>("Domek ", 2);
        if (f) {
            review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
            VclTest::ShowAndActivate(window);
        }
        return f;
    }

    // A line of built-up volume typed into the grid: its name on the
    // trailing line (which appends the line), then its formula.
    void TypeVolume(TFDomekFrame* f, const char* name, const char* volume)
    {
        TKaGrid* g = f->FPodlaziFrame1->OPGrid;
        g->SetFocus();
        VclTest::ProcessMessages();
        const int row = g->RowCount() - 1;
        ASSERT_TRUE(g->NewSelection(2, row));
        VclTest::ProcessMessages();
        VclTest::TypeText(name);
        VclTest::ProcessMessages();
        ASSERT_TRUE(g->NewSelection(4, row));
        VclTest::ProcessMessages();
        VclTest::TypeText(volume);
        VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
    }

    // Types into an edit of the frame, leaving the edit pending.
    void TypeInto(TWinControl* edit, const char* text)
    {
        edit->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
    }

    TFTextEditor* ActiveTextWindow()
    {
        return dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    }
    static std::string TextOf(TFTextEditor* w)
    {
        return richedit::DocumentToPlainText(w->FTextEditorFrame1->KaRichText1->Document(), false);
    }
    int TextWindows() const
    {
        int n = 0;
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            n += dynamic_cast<TKaTextDocument*>(d) != nullptr;
        return n;
    }
};

TEST_F(ValueObjectTest, F9ShowsTheHousesReportWithItsPrice)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TypeVolume(f, "Dum", "500");
    ASSERT_EQ(Input()->GetList("OP")->GetSize(), 1);
    EXPECT_DOUBLE_EQ(Input()->GetList("OP")->GetItem(0)->GetInternalData()->GetExpression("OP").Evaluate(), 500.0);

    // Age and further life of the depreciation; the last one is still being
    // typed when F9 comes: the command stores it first.
    TFOpotrebeniFrame* dep = f->FOpotrebeniFrame1;
    TypeInto(dep->KaIntEdit1, "20");
    TypeInto(dep->KaIntEdit2, "80");
    const bool savedBefore = review->Saved;
    ASSERT_EQ(KalixBasedApplication->GetActiveWindow(), window);
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();

    EXPECT_EQ(Input()->GetDataObject("Opotrebeni")->GetWord("Dalsi zivotnost"), 80);
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
    TFTextEditor* shown = ActiveTextWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->FTextEditorFrame1->KaRichText1->Editor()->ReadOnly());
    const std::string text = TextOf(shown);
    // The house's own template, with its price before the depreciation and
    // the 20 % deducted, and nothing of the review's report.
    EXPECT_NE(text.find("1 145 000"), std::string::npos) << U(text);
    EXPECT_NE(text.find("\t-229 000"), std::string::npos) << U(text);
    // A round wear as the window shows it (two decimals).
    EXPECT_NE(text.find("\tOpotřebení:\t20,00 %"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Obestavěný prostor"), std::string::npos) << U(text);
    EXPECT_EQ(text.find("Rekapitulace"), std::string::npos);
    // The window holds a copy: the main window's text is the built report.
    EXPECT_EQ(richedit::DocumentToPlainText(main->KaRichText1->Document(), false), text);
    // The status bar's record carries the calculation.
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 916000.0);
    EXPECT_EQ(review->Saved, savedBefore);
    shelltest::Screenshot(main, "value_object_report");
}

TEST_F(ValueObjectTest, AnErrorInTheCheckShowsItAndOpensNothing)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TypeVolume(f, "Dum", "500");
    const int before = TextWindows();
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string text = Raw(boxes.boxes[0].Text);
    EXPECT_EQ(text.rfind("Nelze zobrazit výpočet objektu. ", 0), 0u) << U(text);
    EXPECT_NE(text.find("Chybí uvedeno stáří objektu"), std::string::npos) << U(text);
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Chyba");
    EXPECT_EQ(boxes.boxes[0].Flags & 0xF0, unsigned(KaBox::IconError));
    EXPECT_EQ(TextWindows(), before);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
}

TEST_F(ValueObjectTest, TheSideBarItemValuesItsWindow)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TypeVolume(f, "Dum", "500");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "100");
    window->dxSideBar1ItemClick(window->dxSideBar1, window->dxSideBar1->Groups(0)->Items(1));
    VclTest::ProcessMessages();
    TFTextEditor* shown = ActiveTextWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(TextOf(shown).find("1 145 000"), std::string::npos) << U(TextOf(shown));
    shelltest::Screenshot(shown, "value_object_text_window");
}

TEST_F(ValueObjectTest, F9WithoutAnObjectWindowDoesNothing)
{
    // No window at all, then a text window active.
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(DocumentCount(), 0);
    auto* doc = new TKaTextDocument();
    TKaForm* w = doc->CreateWindow();
    ASSERT_NE(w, nullptr);
    doc->Window = w;
    KalixBasedApplication->InsertDocWnd(w, doc);
    KalixBasedApplication->ChangeActiveWnd(w);
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(DocumentCount(), 1);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), w);
}

}  // namespace

namespace {

// A dug well of 7 m under 295/1994: 5 m at the base price and 2 m at 3 810
// Kč/m give 17 370 Kč; valued from the side bar.
TEST_F(ValueObjectTest, F9ShowsTheWellsPrice)
{
    auto* f = Open<TFStudnaFrame>("Studna ", 2);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    VclTest::ShowAndActivate(window);
    ASSERT_EQ(Input()->GetByte("Typ"), 0);  // "Kopaná"
    TypeInto(f->KaDoubleEdit1, "7");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "80");
    window->dxSideBar1ItemClick(window->dxSideBar1, window->dxSideBar1->Groups(0)->Items(1));
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Hloubka"), 7.0);
    for (const auto& b : boxes.boxes)
        ADD_FAILURE() << Utf8(b.Text);
    TFTextEditor* shown = ActiveTextWindow();
    ASSERT_NE(shown, nullptr);
    const std::string text = TextOf(shown);
    EXPECT_NE(text.find("Základní cena:\t17 370"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Kopaná"), std::string::npos) << U(text);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 17370.0);
}

}  // namespace

namespace {

// A water main under 640/2004: the first pipe profile in the first material
// costs 1 640 Kč per metre; chosen on the engineering frame, a quantity
// typed and F9 pressed in the object window. The review's municipality
// (110050) has the engineering KP 0.952, KI and K5 are 1: 1 561.28 Kč per
// metre, 15 612.80 Kč for 10 m.
TEST_F(ValueObjectTest, F9PricesAWaterMainFromTheDecreesTable)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    VclTest::ShowAndActivate(window);
    int kind = 11;
    f->IngSelection1->SetData(&kind, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 1640.0);
    int first = 1;
    f->IngSelection2->SetData(&first, sopWrite);
    f->IngSelection3->SetData(&first, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 1640.0);
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "80");
    TypeInto(f->KaExpEdit9, "10");
    VclTest::PressKey(VK_F9);
    VclTest::ProcessMessages();
    // The water mains have no classification row of their own: KI 1 with
    // its warning, shown before the report and printed in it.
    const std::string warning = "Index ceny KI: pro inženýrskou stavbu druhu „11. Vodovody trubní“ (Profil potrubí "
                                "DN v mm: 80 mm) chybí zatřídění SKP v tabulkách vyhlášky 640/2004 Sb., použito "
                                "KI = 1,000.";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(std::string(boxes.boxes[0].Text.c_str()).find(warning), std::string::npos)
        << Utf8(boxes.boxes[0].Text);
    TFTextEditor* shown = ActiveTextWindow();
    ASSERT_NE(shown, nullptr);
    const std::string text = TextOf(shown);
    EXPECT_NE(text.find(warning), std::string::npos) << U(text);
    for (const char* line : {"Druh stavby:\t11.  Vodovody trubní", "Profil potrubí DN v mm:\t  80 mm",
                             "Množství:\t10,00 m", "Základní cena (ZC):\t1 640,00 Kč/m",
                             "Koeficient prodejnosti Kp (příloha č. 36):\t0,9520",
                             "Základní cena upravená (ZCU):\t1 561,28 Kč/m", "Cena zjištěná:\t15 612,80 Kč"})
        EXPECT_NE(text.find(line), std::string::npos) << U(line) << "\n" << U(text);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 15612.80);
    shelltest::Screenshot(main, "value_object_water_main");
}

}  // namespace

namespace {

// A road ("Komunikace pozemní", whose unit the tables do not hold) of 500
// units at 200 Kč, worn 10 of 30 years, under 640/2004: the status bar
// names its quantity in the unit the report prints ("m.j.", not m³) and
// its wear as the figure the price counts (33,333 %, not 33,33 %).
TEST_F(ValueObjectTest, TheStatusBarShowsTheRoadsUnitAndWearAsPrinted)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    VclTest::ShowAndActivate(window);
    int kind = 4;
    f->IngSelection1->SetData(&kind, sopWrite);
    VclTest::ProcessMessages();
    TypeInto(f->IngCena, "200");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "10");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit3, "30");
    TypeInto(f->KaExpEdit9, "500");
    VclTest::ProcessMessages();
    EXPECT_EQ(Utf8(f->FOpotrebeniFrame1->ResultLabel->Caption()), U("33,333 %"));
    boxes.answers = {KaBox::IdOk, KaBox::IdOk};
    VclTest::PressKey(VK_F9);
    VclTest::ProcessMessages();
    TFTextEditor* shown = ActiveTextWindow();
    ASSERT_NE(shown, nullptr) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
    const std::string text = TextOf(shown);
    EXPECT_NE(text.find("500,00 m.j."), std::string::npos) << U(text);
    EXPECT_NE(text.find("33,333 %"), std::string::npos) << U(text);
    auto panel = [&](const char* label) {
        TStatusPanels* panels = main->KaStatusBar1->Panels();
        for (int i = 0; i < panels->Count(); ++i) {
            const std::string t(panels->Items(i)->Text().c_str());
            if (t.rfind(label, 0) == 0)
                return t;
        }
        return std::string();
    };
    EXPECT_EQ(panel("OP = "), "OP = 500 m.j.");
    EXPECT_EQ(Utf8(AnsiString(panel("OL = ").c_str())), U("OL = 33,333 %"));
    shelltest::Screenshot(main, "status_bar_road");
}

// One wear, one format: the road worn 10 of 40 years wears 25 %, which its
// frame, the status bar and the report show alike ("25,00 %"), as they
// show 10 of 30 years alike with the third decimal that counts
// ("33,333 %").
TEST_F(ValueObjectTest, AWearShowsTheSameDecimalsInTheWindowTheStatusBarAndTheReport)
{
    struct Case {
        const char* life;
        const char* shown;
    } cases[] = {{"40", "25,00 %"}, {"30", "33,333 %"}, {"80", "12,50 %"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        auto* f = Open<TFIngFrame>("Ing stavba ", 10);
        ASSERT_NE(f, nullptr);
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        VclTest::ShowAndActivate(window);
        int kind = 4;
        f->IngSelection1->SetData(&kind, sopWrite);
        VclTest::ProcessMessages();
        TypeInto(f->IngCena, "200");
        TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "10");
        TypeInto(f->FOpotrebeniFrame1->KaIntEdit3, c.life);
        TypeInto(f->KaExpEdit9, "500");
        VclTest::ProcessMessages();
        EXPECT_EQ(Utf8(f->FOpotrebeniFrame1->ResultLabel->Caption()), U(c.shown));
        boxes.answers = {KaBox::IdOk, KaBox::IdOk};
        VclTest::PressKey(VK_F9);
        VclTest::ProcessMessages();
        TFTextEditor* shown = ActiveTextWindow();
        ASSERT_NE(shown, nullptr) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
        const std::string text = TextOf(shown);
        EXPECT_NE(text.find(std::string("\tOpotřebení:\t") + c.shown), std::string::npos) << U(text);
        EXPECT_EQ(text.find(std::string("\tOpotřebení:\t") + c.shown + "0"), std::string::npos) << U(text);
        std::string panel;
        TStatusPanels* panels = main->KaStatusBar1->Panels();
        for (int i = 0; i < panels->Count(); ++i) {
            const std::string t(panels->Items(i)->Text().c_str());
            if (t.rfind("OL = ", 0) == 0)
                panel = t;
        }
        EXPECT_EQ(Utf8(AnsiString(panel.c_str())), U(std::string("OL = ") + c.shown));
        VclTest::CloseWindow(shown);
        VclTest::ProcessMessages();
        CloseWindow();
    }
}

// A box F9 shows (the warnings of the check) stands alone: the wait window
// "Oceňuje se objekt ..." is out of sight, not empty behind it.
TEST_F(ValueObjectTest, NoWaitWindowStandsBehindTheWarningsOfF9)
{
    auto* f = Open<TFIngFrame>("Ing stavba ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    VclTest::ShowAndActivate(window);
    int kind = 11, first = 1;
    f->IngSelection1->SetData(&kind, sopWrite);
    f->IngSelection2->SetData(&first, sopWrite);
    f->IngSelection3->SetData(&first, sopWrite);
    VclTest::ProcessMessages();
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "80");
    TypeInto(f->KaExpEdit9, "10");
    // Counts the wait windows in sight when a box comes.
    struct TWatch : IKaMessageSink {
        std::vector<int> waitWindows;
        int ShowMessageBox(const TKaString&, const TKaString&, unsigned) override
        {
            int shown = 0;
            for (int i = 0; i < Screen->FormCount(); ++i)
                if (Screen->Forms(i)->Caption() == "Zpráva programu Vestora" && Screen->Forms(i)->Visible())
                    ++shown;
            waitWindows.push_back(shown);
            return KaBox::IdOk;
        }
    } watch;
    vestora_test::ScopedHook sink(SetKaMessageSink, &watch);
    VclTest::PressKey(VK_F9);
    VclTest::ProcessMessages();
    ASSERT_EQ(watch.waitWindows.size(), 1u);
    EXPECT_EQ(watch.waitWindows[0], 0);
    EXPECT_NE(ActiveTextWindow(), nullptr);
}

// The status bar sums up the object valued last: a fence's unit price and
// quantity stay while its report is read, and go when another object's
// window takes the place.
TEST_F(ValueObjectTest, TheStatusBarForgetsTheFenceWhenAnotherObjectWindowIsActive)
{
    auto* f = Open<TFUpravaFrame>("Uprava ", 10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
    VclTest::ShowAndActivate(window);
    int key = OUTDOOR_OTHER_AREA;
    f->KaSelection1->SetData(&key, sopWrite);
    VclTest::ProcessMessages();
    ASSERT_TRUE(f->KaStringEdit1->SetData(const_cast<char*>("m"), sopWrite));
    ASSERT_TRUE(f->VymeraExpEdit->SetData(const_cast<char*>("40"), sopWrite));
    TypeInto(f->KaDoubleEdit1, "250");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "50");
    boxes.answers = {KaBox::IdOk, KaBox::IdOk};
    VclTest::PressKey(VK_F9);
    VclTest::ProcessMessages();
    auto panel = [&](const char* label) {
        TStatusPanels* panels = main->KaStatusBar1->Panels();
        for (int i = 0; i < panels->Count(); ++i) {
            const std::string t(panels->Items(i)->Text().c_str());
            if (t.rfind(label, 0) == 0)
                return t;
        }
        return std::string();
    };
    ASSERT_NE(ActiveTextWindow(), nullptr) << (boxes.boxes.empty() ? "" : Utf8(boxes.boxes[0].Text));
    EXPECT_EQ(panel("JC = "), "JC = 250 Kč");
    EXPECT_EQ(panel("JM = "), "JM = 40");
    // The valuer opens the next object of the review.
    TKaObject* other = review->GetAlternative(0)->AddObject(object->GetSection());
    other->GetMethod(0)->SetDescriptor(object->GetMethod(0)->GetDescriptor());
    other->GetMethod(0)->SetVariant(object->GetMethod(0)->GetVariant());
    TFObjekt* next = OpenObjectWindow(other, nullptr, nullptr);
    ASSERT_NE(next, nullptr);
    VclTest::ShowAndActivate(next);
    VclTest::ProcessMessages();
    EXPECT_EQ(panel("JC = "), "");
    EXPECT_EQ(panel("JM = "), "");
    shelltest::Screenshot(main, "status_bar_after_another_object");
    KalixBasedApplication->DeleteWnd(next);
    delete next;
    VclTest::ProcessMessages();
}

// An edit the window cannot store (a year that is no number) stops the
// command before anything is checked or calculated.
TEST_F(ValueObjectTest, AnEditThatCannotBeStoredStopsTheCommand)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TypeVolume(f, "Dum", "500");
    TypeInto(f->FOpotrebeniFrame1->KaStringEdit1, "abc");
    StatusRecord = MethodPriceResult();
    const int before = TextWindows();
    TRecordingMessageBoxUI refusals;
    {
        TScopedMessageBoxUI scope(&refusals);
        main->MObject->OnClick(main->MObject);
        VclTest::ProcessMessages();
    }
    ASSERT_EQ(refusals.Boxes.size(), 1u) << "the year's refusal";
    EXPECT_EQ(TextWindows(), before);
    for (const auto& b : boxes.boxes)
        EXPECT_EQ(Raw(b.Text).find("Nelze zobrazit výpočet objektu."), std::string::npos) << Utf8(b.Text);
    EXPECT_EQ(StatusRecord.Mask, 0u);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
}

}  // namespace
