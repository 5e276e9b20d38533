// Page 14 of the bank's estimate in its review window: the estimate's
// comparison object shown as it is, the market comparison frame below the method
// header, the comparable dialog opened by "add" and "detail" with its unit
// price preview, and the comparable's full card with the town lexicon's
// pickers and photographs.
#include "shell/Options.h"
#include "shell/StartupMainWindow.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/core/Kaconsistlist.h"
#include "platform/richedit/WPRichText.h"
#include "Kalix/richtext/KaRichText.h"
#include "shell/MTextEditorFrame.h"
#include "shell/KaTextDocument.h"
#include "shell/FTextEditor.h"
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaPicture.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "BankEstimateStandIns.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhDetail.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/FHeaderFrame.h"
#include "shell/FPosudek.h"
#include "shell/ShellFixture.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {
TKaDataObject* At(TKaList* list, int i) { return dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(i))); }

void Type(TWinControl* edit, const char* text)
{
    edit->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey('A', TShiftState() << ssCtrl);
    VclTest::TypeText(text);
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
}

class ComparisonPage : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallPorovTrhPage();
    }
    void TearDown() override
    {
        for (TFPorovTrhItem* d : std::vector<TFPorovTrhItem*>(TFPorovTrhItem::OpenDialogs()))
            delete d;
        modalRunner.Restore();
        ShellFixture::TearDown();
        comparableDialogOpener.Restore();
        createPorovTrhPage.Restore();
    }
    // A new estimate of the property type in its window, computed as the
    // program computes an estimate it makes.
    TFPosudekBar* OpenEstimate(unsigned short type = 101)
    {
        review = new TKaReview(GetReviewTypeQuorvia());
        bankstandins::UseBankEstimate(review);
        review->GetReviewData()->SetWord("Typ nemovitosti", type);
        bankstandins::AddBankCostObjects(review);
        ComputeEstimate(review);
        review->SetPageParams(QZ_PAGE_POROVNAVACI, type / 10, 0);
        review->Window = review->CreateWindow();
        KalixBasedApplication->InsertDocWnd(review->Window, review);
        KaShowWindow(review->Window);
        window = dynamic_cast<TFPosudekBar*>(review->Window);
        return window;
    }
    // Clicks the page's item in the side bar as the user does.
    void ShowPage(const char* caption)
    {
        TSideBarGroup* g = window->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i) {
            if (Raw(TKaString(g->Items(i)->Caption.c_str())) != caption)
                continue;
            window->dxSideBar1->ScrollIntoView(g->Items(i));
            TRect r = window->dxSideBar1->ItemRect(g->Items(i));
            VclTest::Click(window->dxSideBar1, r.left + 20, r.top + 10);
            VclTest::ProcessMessages();
            return;
        }
        ADD_FAILURE() << "no page " << caption;
    }
    TFPorovTrh* Page() { return dynamic_cast<TFPorovTrh*>(window->CurrentPage()); }
    TFPorovTrhFrame* Frame() { return Page() ? dynamic_cast<TFPorovTrhFrame*>(Page()->MethodFrame()) : nullptr; }
    int ComparisonObjects()
    {
        int n = 0;
        TKaList* objects = review->GetReviewData()->GetBundle("Objects");
        for (unsigned short i = 0; i < objects->GetSize(); ++i)
            if (auto* o = dynamic_cast<TKaObject*>(objects->GetItem(i));
                o && o->GetSection() && Raw(TKaString(o->GetSection()->GroupId)) == "SG_POROVNANI")
                ++n;
        return n;
    }

    TKaReview* review = nullptr;
    TFPosudekBar* window = nullptr;
    vestora_test::ScopedHook createPorovTrhPage;
    vestora_test::ScopedHook modalRunner;
    vestora_test::ScopedHook comparableDialogOpener;
};

// The estimate has its one used comparison object before any page is shown;
// the page shows it, and showing it (once or again) writes nothing.
TEST_F(ComparisonPage, ThePageShowsTheEstimatesComparisonObjectBelowTheHeaderAndWritesNothing)
{
    ASSERT_NE(OpenEstimate(), nullptr);
    ASSERT_EQ(ComparisonObjects(), 1);
    TKaObject* object = FindComparisonObject(review);
    ASSERT_NE(object, nullptr);
    // Made for the valuer to fill: it counts once the valuer makes it.
    EXPECT_FALSE(object->GetData()->GetBool("Is used"));
    auto bytes = [&] {
        TMemoryStream ms;
        review->Write(&ms);
        return std::string(ms.Bytes().begin(), ms.Bytes().end());
    };
    const std::string made = bytes();
    review->Saved = true;
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(ComparisonObjects(), 1);
    EXPECT_EQ(bytes(), made) << "showing the page wrote into the estimate";
    EXPECT_TRUE(review->Saved);
    ASSERT_NE(Page()->Method(), nullptr);
    EXPECT_EQ(Page()->Method()->GetObject(), object);
    EXPECT_EQ(Page()->Method()->GetVariant()->Kind, 212);
    EXPECT_FALSE(Page()->Method()->GetInputData()->GetBool("IsFuture"));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(Frame()->Method(), Page()->Method());
    EXPECT_EQ(Frame()->Parent(), static_cast<TWinControl*>(Page()));
    EXPECT_GE(Frame()->Top(), Page()->FHeaderFrame1->Top() + Page()->FHeaderFrame1->Height());
    // The descriptor "QZPorov" is not always used: the check box shows the flag.
    EXPECT_TRUE(Page()->FHeaderFrame1->UsedCheckBox->Visible());
    EXPECT_FALSE(Page()->FHeaderFrame1->UsedCheckBox->GetChecked());
    EXPECT_FALSE(Frame()->AddDBButton->Enabled());
    window->SetBounds(0, 0, 1000, 760);
    Screenshot(window, "porov_trh_page");

    // Another page and back: the same object, no second one, and nothing in
    // the estimate written again.
    ShowPage("Titulní strana");
    const std::string before = bytes();
    ShowPage("Porovnávací metoda");
    EXPECT_EQ(ComparisonObjects(), 1);
    EXPECT_EQ(Page()->Method()->GetObject(), object);
    EXPECT_EQ(bytes(), before) << "a second visit changes nothing";

    // Ticking "Použít v ocenění" makes the comparison count; unticking it
    // takes the method out of the valuation again.
    VclTest::Click(Page()->FHeaderFrame1->UsedCheckBox, 6, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(Page()->Method()->IsUsed());
    EXPECT_TRUE(object->GetData()->GetBool("Is used"));
    VclTest::Click(Page()->FHeaderFrame1->UsedCheckBox, 6, 8);
    VclTest::ProcessMessages();
    EXPECT_FALSE(Page()->Method()->IsUsed());
    EXPECT_FALSE(object->GetData()->GetBool("Is used"));
}

// "Ocenit objekt" of the page (its panel is not shown; the handler stands):
// the variant's check stops it with its error, else the comparison method's
// report opens as a new text document.
TEST_F(ComparisonPage, ValuingTheObjectOpensTheMethodsReport)
{
    ASSERT_NE(OpenEstimate(), nullptr);
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->KaPanel1->Visible());
    EXPECT_EQ(Raw(TKaString(Page()->KaButton1->Caption().c_str())), "Ocenit objekt");
    TKaMVariant* variant = Page()->Method()->GetVariant();
    ASSERT_NE(variant, nullptr);
    EXPECT_STREQ(variant->TemplateName, "QZ Porovnávací metoda");

    // A check that finds an error: its box, and nothing opens.
    const TKaVariantCheckCallback check = variant->Check;
    variant->Check = [](TKaMethod*, TKaConsistList& list) {
        list.AddError("Chybí porovnávané nemovitosti.", "");
        return 1;
    };
    const int before = DocumentCount();
    Page()->KaButton1->Click();
    VclTest::ProcessMessages();
    variant->Check = check;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Chyba");
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Nelze zobrazit výpočet objektu. Chyba: Chybí porovnávané nemovitosti.");
    EXPECT_EQ(DocumentCount(), before);

    // Without an error the report is a new text document, the active one:
    // the main window's report engine with the program's own profiles.
    TKaReporter* reporter = main->KaReporter1;
    reporter->ProgramDir = VESTORA_PROGRAM_DIR "/";
    reporter->ProfileFileName = VESTORA_PROGRAM_DIR "/sysprof.dat";
    reporter->VariantFileName = VESTORA_PROGRAM_DIR "/sysvar.rtf";
    reporter->InitProfiles(true, false);
    RegisterMainWindowReportFunctions(main);
    GetOptionGroup(OG_PRINT)->SetInt32("Profil", 1);
    Page()->KaButton1->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(boxes.boxes.size(), 1u) << Raw(boxes.boxes.back().Text);
    ASSERT_EQ(DocumentCount(), before + 1);
    auto* text = dynamic_cast<TKaTextDocument*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(text, nullptr);
    auto* editor = dynamic_cast<TFTextEditor*>(text->Window);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->FTextEditorFrame1->KaRichText1->Editor()->PlainText().empty());
}

TEST_F(ComparisonPage, AddOpensTheDialogWhoseEditsTheFrameShowsComputed)
{
    ASSERT_NE(OpenEstimate(101), nullptr);
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Frame(), nullptr);
    TKaDataObject* in = Page()->Method()->GetInputData();
    in->SetBool("Plochy automaticky", false);
    in->SetDouble("Plocha", 100);
    Frame()->UpdateFrame(0);

    VclTest::Click(Frame()->AddButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    TKaList* rows = in->GetList("Seznam");
    ASSERT_EQ(rows->GetSize(), 1);
    TKaDataObject* row = At(rows, 0);
    EXPECT_EQ(dialog->Comparable(), row);
    EXPECT_EQ(Raw(dialog->Caption()), "Zadání porovnatelné nemovitosti");
    EXPECT_EQ(dialog->Frame(), Frame());
    EXPECT_TRUE(dialog->KaSheet1->Visible()) << "the flat's seven coefficients";
    EXPECT_EQ(dialog->AreaMode(), TFPorovTrhItem::amFloorArea);
    EXPECT_FALSE(dialog->DetailButton->Visible());

    // Two coefficients set in the sheet's data, then the price and the area typed.
    TKaList* k = row->GetList("Koeficienty");
    ASSERT_GE(k->GetSize(), 2);
    At(k, 0)->SetDouble("Hodnota", 1.1);
    At(k, 1)->SetDouble("Hodnota", 0.9);
    dialog->KaSheet1->GetData();
    Type(dialog->KaStringEdit1, "RD Lhota");
    Type(dialog->KaDoubleEdit1, "80");
    Type(dialog->KaDoubleEdit4, "2000000");
    EXPECT_DOUBLE_EQ(row->GetDouble("Cena"), 2000000.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("JCena"), 25000.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("KC"), 0.99);
    EXPECT_DOUBLE_EQ(row->GetDouble("UCena"), 24750.0);
    EXPECT_DOUBLE_EQ(dialog->KaDoubleEdit5->ReadItem(), 25000.0);
    EXPECT_DOUBLE_EQ(dialog->KaDoubleEdit6->ReadItem(), 0.99);
    EXPECT_DOUBLE_EQ(dialog->KaDoubleEdit8->ReadItem(), 24750.0);
    // Each edit in the dialog is computed as it is made: the frame shows the
    // value at once, 24 750 Kč/m2 x 100 m2.
    EXPECT_DOUBLE_EQ(in->GetDouble("Porovnavaci hodnota"), 2475000.0);
    EXPECT_EQ(Raw(Frame()->KaDoubleEdit7->Text()), "2\xA0" "475\xA0" "000");
    Screenshot(dialog, "porov_trh_item");
    // A coefficient typed into its cell takes the preview along.
    dialog->KaSheet1->FocusOnColRow(3, 2);
    VclTest::ProcessMessages();
    VclTest::TypeText("0,8");
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(At(k, 2)->GetDouble("Hodnota"), 0.8);
    EXPECT_NEAR(row->GetDouble("KC"), 0.792, 1e-12);
    EXPECT_DOUBLE_EQ(row->GetDouble("UCena"), 19800.0);
    At(k, 2)->SetDouble("Hodnota", 1.0);
    dialog->KaSheet1->GetData();
    dialog->Recalculate();

    // "Uložit údaje" closes the dialog; the frame's value follows.
    VclTest::Click(dialog->KaButton1, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_TRUE(TFPorovTrhItem::OpenDialogs().empty());
    EXPECT_DOUBLE_EQ(in->GetDouble("Porovnavaci hodnota"), 2475000.0);
    EXPECT_EQ(Raw(row->GetString("Nazev")), "RD Lhota");

    // "Upravit nemovitost" opens the selected comparable again; deleting the
    // comparable takes its open dialog with it.
    VclTest::ShowAndActivate(window);  // back in the estimate's window
    Frame()->KaSheet2->FocusOnColRow(0, 0);  // into the comparable's line
    VclTest::ProcessMessages();
    EXPECT_EQ(Frame()->KaSheet2->CurrentLineIndex(), 0);
    VclTest::Click(Frame()->EditButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    EXPECT_EQ(TFPorovTrhItem::OpenDialogs()[0]->Comparable(), row);
    Frame()->DeleteComparable(0);
    VclTest::ProcessMessages();
    EXPECT_TRUE(TFPorovTrhItem::OpenDialogs().empty());
    EXPECT_EQ(rows->GetSize(), 0);
}

// "Uložit údaje" of a comparable added with "Přidat nemovitost": the dialog
// goes and the focus lands on the comparable's line in the list of
// comparables (not on "Odebrat nemovitost", one Enter from deleting it),
// whose figures read as the report prints them: the area to hundredths,
// the prices and unit prices in whole crowns. By hand: 2 450 000 Kč over
// 70 m2 is 35 000 Kč/m2; all coefficients 1,00 leave it at 35 000.
TEST_F(ComparisonPage, SavingAComparableLeavesTheFocusOnItsLineWhoseFiguresReadAlike)
{
    ASSERT_NE(OpenEstimate(101), nullptr);
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Frame(), nullptr);
    VclTest::Click(Frame()->AddButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    Type(dialog->KaStringEdit1, "Byt Nerudova");
    Type(dialog->KaDoubleEdit1, "70");
    Type(dialog->KaDoubleEdit4, "2450000");
    VclTest::Click(dialog->KaButton1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_TRUE(TFPorovTrhItem::OpenDialogs().empty());

    TFPorovTrhFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
    EXPECT_FALSE(frame->DelButton->Focused());
    // The focused control is the list or one of its cells' editors.
    bool inList = false;
    for (TControl* c = Screen->ActiveControl(); c; c = c->Parent())
        inList = inList || c == frame->KaSheet2;
    EXPECT_TRUE(inList) << (Screen->ActiveControl() ? Screen->ActiveControl()->Name().c_str() : "nothing focused");
    EXPECT_EQ(frame->KaSheet2->CurrentLineIndex(), 0);
    // Enter there deletes nothing.
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(Page()->Method()->GetInputData()->GetList("Seznam")->GetSize(), 1);

    TGridLine* line = frame->KaSheet2->GetLine(0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Raw(line->Cell(2)->Text()), "2\xA0" "450\xA0" "000");
    EXPECT_EQ(Raw(line->Cell(3)->Text()), "70,00");
    EXPECT_EQ(Raw(line->Cell(4)->Text()), "35\xA0" "000");
    EXPECT_EQ(Raw(line->Cell(5)->Text()), "1,00");
    EXPECT_EQ(Raw(line->Cell(6)->Text()), "35\xA0" "000");
    Screenshot(window, "porov_trh_comparables_saved");
}

// The comparable's dialog shows its photo box whole, with all seven of its
// buttons.
TEST_F(ComparisonPage, TheComparablesPhotoBoxShowsAllItsButtons)
{
    ASSERT_NE(OpenEstimate(101), nullptr);
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Frame(), nullptr);
    TKaDataObject* in = Page()->Method()->GetInputData();
    in->SetBool("Plochy automaticky", false);
    in->SetDouble("Plocha", 60);
    Frame()->UpdateFrame(0);
    VclTest::Click(Frame()->AddButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    TKaImage* photo = dialog->KaImage1;
    ASSERT_TRUE(photo->Visible());
    for (int i = 0; i < 7; ++i) {
        TKaButton* button = photo->CommandButton(i);
        ASSERT_NE(button, nullptr);
        EXPECT_LE(button->Top() + button->Height(), photo->ClientHeight() - 2) << "button " << i << " is cut";
    }
    // The box stays clear of the description below it.
    EXPECT_LE(photo->Top() + photo->Height(), dialog->KaRichText1->Top());
    Screenshot(dialog, "porov_trh_item_photo");
}

// A rich-text box wraps its text at its own width, as wide as the box is,
// not at the width of a printed page.
TEST_F(ComparisonPage, TheDescriptionWrapsAtTheWidthOfItsBox)
{
    ASSERT_NE(OpenEstimate(101), nullptr);
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Frame(), nullptr);
    VclTest::Click(Frame()->AddButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    TKaRichText* box = dialog->KaRichText1;
    ASSERT_GE(box->Width(), 700);
    box->Editor()->SetFocus();
    VclTest::ProcessMessages();
    VclTest::TypeText("Byt 3+1 ve druhém podlaží cihlového domu v klidné ulici, po celkové rekonstrukci v roce 2019, "
                      "s balkonem do dvora, sklepem a podílem na společné zahradě za domem.");
    VclTest::ProcessMessages();
    // The right end of the first line and the top of the second.
    richedit::TWPRichText* editor = box->Editor();
    const std::string text = editor->PlainText();
    int firstTop = -1, rightEnd = 0, lines = 1;
    for (std::uint32_t pos = 0; pos <= text.size(); ++pos) {
        editor->SetCPPosition(pos);
        TRect r;
        ASSERT_TRUE(editor->CaretClientRect(r));
        if (firstTop < 0)
            firstTop = r.top;
        if (r.top == firstTop)
            rightEnd = std::max(rightEnd, static_cast<int>(r.left));
        else
            lines = 2;
    }
    EXPECT_EQ(lines, 2) << "the text is longer than one line of the box";
    EXPECT_GE(rightEnd, box->Width() - 90) << "the first line ends at " << rightEnd << " px of " << box->Width();
    EXPECT_LE(rightEnd, box->ClientWidth());
    Screenshot(dialog, "porov_trh_item_description");
}

TEST_F(ComparisonPage, AClosedEstimateTakesItsDialogsAlong)
{
    ASSERT_NE(OpenEstimate(101), nullptr);
    ShowPage("Porovnávací metoda");
    ASSERT_NE(Frame(), nullptr);
    VclTest::Click(Frame()->AddButton, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(TFPorovTrhItem::OpenDialogs().size(), 1u);
    // Switching the page destroys the frame the dialog was opened from.
    TFPorovTrh* page = Page();
    VclTest::ShowAndActivate(window);  // back in the estimate's window
    ShowPage("Titulní strana");
    EXPECT_NE(window->CurrentPage(), page);
    TFPorovTrhItem* dialog = TFPorovTrhItem::OpenDialogs()[0];
    EXPECT_EQ(dialog->Frame(), nullptr);
    VclTest::Click(dialog->KaButton1, 5, 5);  // closes without a frame to recalculate
    VclTest::ProcessMessages();
    EXPECT_TRUE(TFPorovTrhItem::OpenDialogs().empty());
}

// The preview by group and kind, through the dialog's own edits.
TEST(ComparableDialog, UnitPricesByAreaModeAndTheirThresholds)
{
    struct Case {
        const char* name;
        unsigned char group, kind;
        double price, plocha, vymera, op;
        std::vector<double> coefficients;
        double jcena, kc, ucena;  // NaN: left as they were
        const char* unit;
    } cases[] = {
        {"floor area", 10, 0, 2000000, 80, 500, 400, {1.1, 0.9}, 25000, 0.99, 24750, "Kč/m2"},
        {"land group 13 uses Vymera", 13, 0, 2000000, 80, 500, 400, {}, 4000, 1, 4000, "Kč/m2"},
        {"land group 14 uses Vymera", 14, 1, 1000000, 80, 400, 400, {}, 2500, 1, 2500, "Kč/m2"},
        {"built-up volume", 20, 1, 2000000, 80, 500, 400, {}, 5000, 1, 5000, "Kč/m3"},
        {"three coefficients", 20, 0, 4200000, 100, 0, 0, {1.10, 0.95, 1.00}, 42000, 1.045, 43890, "Kč/m2"},
        // In whole crowns, as the list, the report and the calculation take
        // them: 3 500 000 / 30 = 116 666,67, so 116 667; x 0,95 =
        // 110 833,65, so 110 834.
        {"whole crowns", 10, 0, 3500000, 30, 0, 0, {0.95}, 116667, 0.95, 110834, "Kč/m2"},
        {"area 0.05 leaves the prices", 10, 0, 2000000, 0.05, 0, 0, {}, NAN, NAN, NAN, "Kč/m2"},
        {"no price leaves the prices", 10, 0, NAN, 80, 0, 0, {}, NAN, NAN, NAN, "Kč/m2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKaDataClassObject row(&DC_POROV_TRH_ITEM);
        row.SetDouble("Plocha", c.plocha);
        row.SetDouble("Vymera", c.vymera);
        row.SetDouble("OP", c.op);
        row.SetDouble("JCena", 111);
        row.SetDouble("KC", 0.5);
        row.SetDouble("UCena", 55.5);
        for (double v : c.coefficients) {
            auto* k = new TKaDataClassObject(&DC_KOEFICIENT_ITEM);
            k->SetDouble("Hodnota", v);
            row.GetList("Koeficienty")->Insert(k);
        }
        TFPorovTrhItem* dialog = TFPorovTrhItem::Open(&row, c.group, c.kind, nullptr);
        ASSERT_NE(dialog, nullptr);
        VclTest::ShowAndActivate(dialog);
        EXPECT_EQ(Raw(dialog->KaLabel13->Caption()), c.unit);
        row.SetDouble("Cena", c.price);
        dialog->Recalculate();
        EXPECT_DOUBLE_EQ(row.GetDouble("JCena"), std::isnan(c.jcena) ? 111 : c.jcena);
        EXPECT_NEAR(row.GetDouble("KC"), std::isnan(c.kc) ? 0.5 : c.kc, 1e-12);
        EXPECT_DOUBLE_EQ(row.GetDouble("UCena"), std::isnan(c.ucena) ? 55.5 : c.ucena);
        if (std::string(c.name) == "whole crowns") {
            // As the dialog shows them.
            EXPECT_EQ(Raw(dialog->KaDoubleEdit5->Text()), "116\xA0" "667");
            EXPECT_EQ(Raw(dialog->KaDoubleEdit8->Text()), "110\xA0" "834");
        }
        delete dialog;
    }
}

TEST(ComparableDialog, LabelsAndGreyedRowsFollowTheGroup)
{
    struct Case {
        unsigned char group;
        const char* floorLabel;
        bool floorArea, builtUp, land, volume, storeys;
    } cases[] = {
        {10, "Započitatelná plocha:", true, false, false, false, true},
        {11, "Započitatelná plocha:", true, false, false, false, true},
        {13, "Užitná plocha stavby:", false, false, true, false, false},
        {1, "Započitatelná plocha:", true, true, true, true, false},
        {20, "Užitná plocha stavby:", true, true, true, true, false},
    };
    TKaDataClassObject row(&DC_POROV_TRH_ITEM);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.group));
        TFPorovTrhItem* dialog = TFPorovTrhItem::Open(&row, c.group, 0, nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Raw(dialog->KaLabel7->Caption()), c.floorLabel);
        EXPECT_EQ(dialog->KaDoubleEdit1->Enabled(), c.floorArea);
        EXPECT_EQ(dialog->KaDoubleEdit2->Enabled(), c.builtUp);
        EXPECT_EQ(dialog->KaDoubleEdit3->Enabled(), c.land);
        EXPECT_EQ(dialog->KaDoubleEdit7->Enabled(), c.volume);
        EXPECT_EQ(dialog->KaStringEdit3->Enabled(), c.storeys);
        EXPECT_EQ(dialog->KaStringEdit4->Enabled(), c.storeys);
        EXPECT_TRUE(dialog->KaDoubleEdit4->Enabled());
        EXPECT_FALSE(dialog->KaSheet1->Visible()) << "no coefficients";
        if (c.group == 13) {
            dialog->SetBounds(0, 0, 900, 760);  // wider than the controls: they are centred
            VclTest::ShowAndActivate(dialog);
            Screenshot(dialog, "porov_trh_item_land");
            EXPECT_GT(dialog->KaPanel1->Left(), 0);
        }
        delete dialog;
    }
}

// A lexicon of two regions, two districts, two municipalities and their
// cadastral areas; code 600001 is valid, anything else is not.
class ListLexikon : public FixedLexikon {
public:
    static LexResult Fill(const std::vector<TStrCode>& entries, TStrCode* buffer, int capacity, int* count)
    {
        *count = static_cast<int>(entries.size()) + 1;
        if (!buffer)
            return LEX_OK;
        for (int i = 0; i < capacity && i < *count; ++i)
            buffer[i] = i < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(i)] : TStrCode{nullptr, 0};
        return LEX_OK;
    }
    LexResult GetRegions(TStrCode* b, int c, int* n) override { return Fill({{"Praha", 1}, {"Středočeský", 2}}, b, c, n); }
    LexResult GetDistricts(std::uint8_t region, TStrCode* b, int c, int* n) override
    {
        return region == 2 ? Fill({{"Benešov", 21}, {"Beroun", 22}}, b, c, n) : Fill({{"Praha", 11}}, b, c, n);
    }
    LexResult GetMunicipalities(std::uint8_t, std::uint8_t district, TStrCode* b, int c, int* n) override
    {
        return district == 22 ? Fill({{"Beroun", 531057}, {"Hudlice", 531162}}, b, c, n)
                              : Fill({{"Benešov", 529303}}, b, c, n);
    }
    LexResult GetCadastralAreas(std::uint32_t municipality, TStrCode* b, int c, int* n) override
    {
        return municipality == 531057 ? Fill({{"Beroun", 600001}, {"Zavadilka", 600002}}, b, c, n)
                                      : Fill({{"Benešov u Prahy", 600100}}, b, c, n);
    }
    LexResult SelectCode(std::uint32_t code) override
    {
        ValidData = code == 600001 ? 1 : 0;
        return FixedLexikon::SelectCode(code);
    }
};

class ComparableCard : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        lexikon = std::make_shared<ListLexikon>();
        lexikon->KodKraje = 2;
        lexikon->KodOkresu = 22;
        lexikon->KodObce = 531057;
        lexikon->NazevObce = "Beroun";
        lexikon->PSC = 26601;
        lexikon->KodKU = 600001;
        lexikon->ErrorMessage = "Neznámý kód katastrálního území.";
        wrapper = TCOMILexikonT(lexikon);
        row = std::make_unique<TKaDataClassObject>(&DC_POROV_TRH_ITEM);
        SetPendingFormData(row.get(), nullptr);
        TFPorovTrhDetail::SetPendingLexikon(&wrapper);
        card = CreateComponent<TFPorovTrhDetail>(static_cast<TComponent*>(nullptr));
        VclTest::ShowAndActivate(card);
    }
    void TearDown() override
    {
        delete card;
        ShellFixture::TearDown();
    }
    std::vector<std::uint32_t> Keys(TKaSelection* s)
    {
        std::vector<std::uint32_t> keys;
        for (const SelItem* i = s->Params(); i && i->key != SEL_END; ++i)
            keys.push_back(i->key);
        return keys;
    }
    std::shared_ptr<ListLexikon> lexikon;
    TCOMILexikonT wrapper;
    std::unique_ptr<TKaDataClassObject> row;
    TFPorovTrhDetail* card = nullptr;
};

TEST_F(ComparableCard, PagesOpenOnTheDescriptionAndRender)
{
    EXPECT_EQ(Raw(card->Caption()), "FPorovTrhDetail");
    EXPECT_EQ(card->PageControl1->ActivePage(), card->TabPopis);
    const struct {
        TTabSheet* page;
        const char* shot;
    } pages[] = {{card->TabZatrideni, "porov_trh_detail_zatrideni"},
                 {card->TabDalsi, "porov_trh_detail_dalsi"},
                 {card->TabFotografie, "porov_trh_detail_fotografie"}};
    for (const auto& p : pages) {
        card->PageControl1->SetActivePage(p.page);
        Screenshot(card, p.shot);
    }
    // The reconstruction years follow their check boxes.
    card->PageControl1->SetActivePage(card->TabZatrideni);
    EXPECT_FALSE(card->KaIntEdit2->Enabled());
    VclTest::Click(card->KaCheckBox1, 6, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(row->GetBool("Is celkova rekonstrukce"));
    EXPECT_TRUE(card->KaIntEdit2->Enabled());
    EXPECT_FALSE(card->PartialBoxes[0]->Enabled());
    VclTest::Click(card->KaCheckBox2, 6, 8);
    VclTest::ProcessMessages();
    EXPECT_TRUE(card->PartialBoxes[0]->Enabled());
    EXPECT_TRUE(card->KaIntEdit3->Enabled());
    // A bit box writes its bit only.
    card->PartialBoxes[2]->SetChecked(true);
    VclTest::ProcessMessages();
    EXPECT_EQ(row->GetDword("Dilci rekonstrukce"), 4u);
}

TEST_F(ComparableCard, LexiconPickersNarrowEachOtherDown)
{
    card->KrajSelection->UpdateParams();
    EXPECT_EQ(Keys(card->KrajSelection), (std::vector<std::uint32_t>{1, 2}));
    std::int32_t v = 2;
    card->KrajSelection->SetData(&v, sopWrite);
    VclTest::ProcessMessages();
    // Each choice takes the first entry of the next list.
    EXPECT_EQ(row->GetByte("Region"), 2);
    EXPECT_EQ(Keys(card->OkresSelection), (std::vector<std::uint32_t>{21, 22}));
    EXPECT_EQ(row->GetByte("Okres"), 21);
    EXPECT_EQ(row->GetDword("Obec"), 529303u);
    EXPECT_EQ(row->GetDword("KU"), 600100u);
    // The cadastral list offers "Nezařazeno" first; choosing it changes nothing.
    card->KUSelection->UpdateParams();
    ASSERT_EQ(Keys(card->KUSelection), (std::vector<std::uint32_t>{0xFFFFFFFFu, 600100}));
    EXPECT_EQ(Raw(TKaString(card->KUSelection->Params()[0].text)), "Nezařazeno");
    const int selections = lexikon->Selections;
    v = -1;
    card->KUSelection->SetData(&v, sopWrite);
    EXPECT_EQ(lexikon->Selections, selections);
}

TEST_F(ComparableCard, TypedCadastralCodeFillsTheAddressOrShowsTheLexiconsMessage)
{
    // An unknown code: the lexicon's message, nothing else filled.
    card->SelectCadastralArea(123, false);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "Neznámý kód katastrálního území.");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
    EXPECT_EQ(row->GetByte("Region"), 0);
    EXPECT_EQ(row->GetDword("Kód KU"), 0u);
    // From the list an unknown code is ignored silently.
    card->SelectCadastralArea(124, true);
    EXPECT_EQ(boxes.boxes.size(), 1u);

    // A known code typed into "Kód katastrálního území:".
    card->PageControl1->SetActivePage(card->TabZatrideni);
    Type(card->KaIntEdit7, "600001");
    EXPECT_EQ(row->GetByte("Region"), 2);
    EXPECT_EQ(row->GetByte("Okres"), 22);
    EXPECT_EQ(row->GetDword("Obec"), 531057u);
    EXPECT_EQ(row->GetDword("KU"), 600001u);
    EXPECT_EQ(row->GetDword("Kód KU"), 600001u);
    EXPECT_EQ(Raw(row->GetString("Nemovitost.Mesto")), "Beroun");
    EXPECT_EQ(Raw(row->GetString("Nemovitost.PSC")), "266 01");
    EXPECT_EQ(Keys(card->KUSelection), (std::vector<std::uint32_t>{600001, 600002}));
    EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(ComparableCard, DoubleClickedPhotoBecomesTheMainOne)
{
    auto put = [&](const char* item, const char* name, const std::string& bytes) {
        TKaFile*& f = row->GetFile(item);
        if (!f)
            f = new TKaFile();
        f->ChangeName(name);
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    };
    auto name = [&](const char* item) {
        TKaFile* f = row->GetFile(item);
        return f && f->GetSize() ? std::string(f->GetFileName().c_str()) : std::string();
    };
    // An empty photo: nothing.
    card->TakeMainPhoto(1);
    EXPECT_EQ(name("Main foto"), "");
    // The main photo empty: copied, the clicked one stays.
    put("Foto 2", "a.jpg", "AAAA");
    card->TakeMainPhoto(2);
    EXPECT_EQ(name("Main foto"), "a.jpg");
    EXPECT_EQ(name("Foto 2"), "a.jpg");
    // Both filled: exchanged.
    put("Foto 3", "b.jpg", "BBBBBB");
    card->TakeMainPhoto(3);
    EXPECT_EQ(name("Main foto"), "b.jpg");
    EXPECT_EQ(name("Foto 3"), "a.jpg");
    // Positions out of range do nothing.
    card->TakeMainPhoto(0);
    card->TakeMainPhoto(7);
    EXPECT_EQ(name("Main foto"), "b.jpg");
}

}  // namespace
