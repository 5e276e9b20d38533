// The decree comparison frame and its criterion dialog on real methods of
// the decree review types: layout by decree and kind, the criteria rows,
// the share validations, the description context, and the dialog's options,
// corrections and stepping.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FPorovAdminFrame.h"
#include "frames/buildings/FPorovAdminItem.h"
#include "methods/PorovnavaciMetoda.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/Testing.h"
#include "shell/FPosudek.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"
#include "support/RecordedBoxes.h"

using vestora_test::Raw;

namespace {

// A review window without pages: it only holds its review.
class TBareReviewWindow : public TFPosudek {
public:
    explicit TBareReviewWindow(TComponent* owner) : TFPosudek(owner) {}
    // Left empty so that no page is built; the window still counts as an open review window,
    // through which the frame can look up its method.
    void FillPages(bool) override {}
};

using vestora_test::ScreensDir;
// Usual order in a test: NewMethod makes the review, its object and the method, then values may be
// stored in the input data, then Open shows the frame on them. The raw pointers object and method
// belong to the current review, so they go stale when NewMethod replaces it.
class DecreeComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message boxes are recorded in boxes instead of being shown, so a box raised by the frame
        // cannot halt an unattended run.
        uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &boxes);
        stack = new TKaUndoStack(nullptr);
        Globals->SetDefaults();
        Globals->UndoStack = stack;
    }
    void TearDown() override
    {
        // The form goes first, because its frame works on the method's input data. That data
        // belongs to review, a fixture member that is still alive here and is destroyed after
        // TearDown.
        delete form;
        VclTest::ProcessMessages();
        // Globals is reset before the stack is deleted, while its UndoStack pointer still refers
        // to a live object.
        Globals->SetDefaults();
        delete stack;
        // The runners installed by the dialog tests capture locals of the test body by reference.
        // Those locals are gone by now, so the runner must not stay installed for a later test.
        // Tests that install none come through here as well.
        modalRunner.Restore();
    }
    // A method of the variant in a new review of the decree.
    TKaMethod* NewMethod(const std::string& variantId, unsigned char decree)
    {
        // Assigning the new review destroys the previous one together with its object and method.
        // A form still showing them has to be deleted before this call, as the looping tests do.
        review = std::make_unique<TKaReview>(GetDecreeReviewType(decree));
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup("SG_OBJEKTY");
        EXPECT_NE(section, nullptr);
        object = review->GetAlternative(0)->AddObject(section);
        method = object->GetMethod(0);
        // The variant is looked up by its full name, independently of the decree passed in.
        // Callers have to give a matching pair, such as "PorovAdminChata 640" with decree 10.
        TKaMVariant* variant = TKaRegReviewHierarchy::FindVariant(variantId.c_str());
        EXPECT_NE(variant, nullptr) << variantId;
        method->SetVariant(variant);
        return method;
    }
    TFPorovAdminFrame* Open(bool pendingMethod = true)
    {
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 780, 1220);
        // The frame gets two data objects: the method's input data, which its controls edit, and
        // the object's own data as the extra object, which holds the description.
        TKaForm::PrepareFrame(form, form, method->GetInputData(), object->GetData());
        // The method is handed over before the frame is created. With pendingMethod false the
        // frame has to find it itself through an open review window.
        if (pendingMethod)
            TFPorovAdminFrame::SetPendingMethod(method);
        frame = dynamic_cast<TFPorovAdminFrame*>(CreatePorovAdminFrame(method, form));
        EXPECT_NE(frame, nullptr);
        frame->SetAlign(alClient);
        frame->SetVisible(true);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
        return frame;
    }
    TKaList* Rows() { return method->GetInputData()->GetList("Porovnani"); }
    TKaDataObject* Row(int i) { return dynamic_cast<TKaDataObject*>(Rows()->GetItem(static_cast<unsigned short>(i))); }
    // Gives the index of the first criterion that accepts a correction, or -1 when the method has
    // none; callers check for -1 before opening the dialog.
    int FirstCorrectable()
    {
        for (unsigned short i = 0; i < Rows()->GetSize(); ++i)
            if (ComparisonCriterionCorrectable(method, i))
                return i;
        return -1;
    }
    void Shot(TWinControl* c, const char* name)
    {
        VclTest::ProcessMessages();
        SaveControlImage(c, AnsiString((ScreensDir() + "/" + name + ".png").c_str()));
    }

    // Declared before uiHook on purpose: members are destroyed in reverse order, so the hook that
    // refers to this recorder goes away before the recorder does.
    TRecordingMessageBoxUI boxes;
    vestora_test::ScopedHook uiHook;
    TKaUndoStack* stack = nullptr;
    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TKaMethod* method = nullptr;
    TKaForm* form = nullptr;
    TFPorovAdminFrame* frame = nullptr;
    vestora_test::ScopedHook modalRunner;
};

}  // namespace

TEST_F(DecreeComparison, LayoutAndCriteriaByDecreeAndKind)
{
    // The flags name the panels expected for the variant. byAge selects between KaPanel4 and
    // KaPanel5, which exclude each other; type, share and volume stand for KaPanel6, SPPanel and
    // KaPanel3.
    struct Case {
        const char* variant;
        unsigned char decree;
        unsigned rows;
        bool byAge, type, share, volume;
        unsigned short context;
    } cases[] = {
        {"PorovAdminGaraz 452", 9, 10, false, false, false, true, 9},
        {"PorovAdminByt 540", 8, 22, true, false, true, false, 3},
        {"PorovAdminChata 640", 10, 10, false, true, false, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // The old form must go before NewMethod drops the review it shows. The pointer is cleared
        // so that TearDown does not delete the form a second time if the test ends before Open
        // makes a new one.
        delete form;
        form = nullptr;
        NewMethod(c.variant, c.decree);
        Open();
        EXPECT_EQ(frame->Decree(), c.decree);
        EXPECT_EQ(Rows()->GetSize(), c.rows);
        EXPECT_EQ(frame->KaPanel4->Visible(), c.byAge);
        EXPECT_EQ(frame->KaPanel5->Visible(), !c.byAge);
        EXPECT_EQ(frame->KaPanel6->Visible(), c.type);
        EXPECT_EQ(frame->SPPanel->Visible(), c.share);
        EXPECT_EQ(frame->KaPanel3->Visible(), c.volume);
        EXPECT_EQ(frame->KaRichText1->GetContext(), c.context);
        EXPECT_EQ(frame->ExtraDataObject(), object->GetData()) << "the description is the object's";
        // Each row has the criterion's weight and its middle option.
        for (int i = 0; i < static_cast<int>(c.rows); ++i) {
            EXPECT_EQ(Row(i)->GetByte("Vaha"), ComparisonCriterionWeight(method, i)) << i;
            // The steps are numbered from 0 to 4, so 2 is the middle one. A criterion may have no
            // text there, as a null pointer or an empty string; its description is then not
            // compared.
            const char* middle = ComparisonCriterionOption(method, i, 2);
            if (middle && *middle)
                EXPECT_EQ(Raw(Row(i)->GetString("Popis")), middle) << i;
        }
        // The criteria sheet's cells: name, button, class, weight, correction.
        Row(0)->SetInt8("Korekce", 5);
        // The fourth entry is filled in below, because the weight has to be turned into text
        // first. The correction is expected with its sign, so a stored 5 reads "+5".
        const char* expected[] = {ComparisonCriterionName(method, 0), "Nastav",
                                  ComparisonClassName(Row(0)->GetByte("Hodnota")), nullptr, "+5"};
        // Kept in a named string because expected[3] points into its buffer during the loop below.
        const std::string weight = std::to_string(Row(0)->GetByte("Vaha"));
        expected[3] = weight.c_str();
        for (int col = 0; col < 5; ++col) {
            AnsiString text;
            frame->KaGrid1->OnCellSetText(frame->KaGrid1, 0, col, "", text);
            EXPECT_EQ(std::string(text.c_str()), expected[col]) << col;
        }
        // The correction is put back to 0 before the picture is taken, so that the sample value is
        // not left in the row.
        Row(0)->SetInt8("Korekce", 0);
        // "PorovAdmin" has ten characters, so index 10 is the first letter of the kind: B for
        // "Byt", G for "Garaz", and otherwise C for "Chata".
        Shot(form, std::string("porov_admin_frame_").append(c.variant[10] == 'B' ? "flat" : c.variant[10] == 'G' ? "garage" : "chalet").c_str());
    }
}

TEST_F(DecreeComparison, ChaletTypeChangeRebuildsOnlyWhenTheCountDiffers)
{
    NewMethod("PorovAdminChata 640", 10);
    Open();
    ASSERT_EQ(Rows()->GetSize(), 10);
    // 77 serves as a marker: it survives as long as the rows are kept and is overwritten when the
    // list is built anew.
    Row(3)->SetByte("Vaha", 77);
    // TypeChanged is called directly here, so the test stores the new type in the input data
    // itself beforehand, keeping the two in agreement.
    method->GetInputData()->SetByte("Typ porov", 4);
    frame->TypeChanged(4, false);
    EXPECT_EQ(Rows()->GetSize(), 10);
    EXPECT_EQ(Row(3)->GetByte("Vaha"), 77) << "kept";
    method->GetInputData()->SetByte("Typ porov", 3);
    frame->TypeChanged(3, false);
    // Type 3 takes away the first price influence choice, while the second one is worded as a
    // partial reduction.
    EXPECT_FALSE(frame->KaRadioButton[0]->Enabled());
    EXPECT_EQ(std::string(frame->KaRadioButton[1]->Caption().c_str()), "částečně snižující cenu (zpravidla do 25 %)");
    // Type 5 has nine criteria instead of ten. The differing count forces a rebuild, which
    // replaces the marker 77 with the criterion's own weight and makes the first choice available
    // again.
    method->GetInputData()->SetByte("Typ porov", 5);
    frame->TypeChanged(5, false);
    EXPECT_EQ(Rows()->GetSize(), 9);
    EXPECT_EQ(Row(3)->GetByte("Vaha"), ComparisonCriterionWeight(method, 3)) << "rebuilt";
    EXPECT_TRUE(frame->KaRadioButton[0]->Enabled());
    EXPECT_EQ(frame->KaRichText1->GetContext(), 8);
}

TEST_F(DecreeComparison, ShareValidationsRefuse)
{
    NewMethod("PorovAdminByt 640", 10);
    Open();
    // The two share fields have different lower limits: KaIntEdit6 accepts 0 and refuses negative
    // values, whereas KaIntEdit7 refuses 0 too and starts at 1.
    struct Case {
        TKaIntEdit* edit;
        int value;
        bool ok;
        const char* message;
    } cases[] = {
        {frame->KaIntEdit6, -1, false, "Podíl nemůže být záporný"},
        {frame->KaIntEdit6, 0, true, ""},
        {frame->KaIntEdit7, 0, false, "Podíl musí být větší než 0"},
        {frame->KaIntEdit7, -3, false, "Podíl musí být větší než 0"},
        {frame->KaIntEdit7, 2, true, ""},
    };
    for (const Case& c : cases) {
        TKaString message;
        // Starts as true with an empty message, so a refusal has to come from the handler, and an
        // accepted value has to leave both untouched.
        bool ok = true;
        c.edit->OnValidate(c.edit, c.value, message, ok);
        EXPECT_EQ(ok, c.ok) << c.value;
        EXPECT_EQ(Raw(message), c.message) << c.value;
    }
}

// A stored step the criterion gives no text (criterion 9 of a garage,
// "Právní vztahy", has texts for I and V only) is shown and counted as
// step I; showing the frame leaves the stored step and description as
// they are.
TEST_F(DecreeComparison, StoredOptionWithoutTextCountsAsTheFirst)
{
    NewMethod("PorovAdminGaraz 640", 10);
    Open();
    // Rows are counted from 0, so criterion 9 is row 8.
    const int row = 8;
    ASSERT_EQ(Raw(AnsiString(ComparisonCriterionOption(method, row, 0))), "pozemek cizí");
    ASSERT_EQ(Raw(AnsiString(ComparisonCriterionOption(method, row, 2))), "");
    Row(row)->SetByte("Hodnota", 2);
    Row(row)->SetString("Popis", "z jiné verze");
    frame->RefreshCriteria();
    EXPECT_EQ(Row(row)->GetByte("Hodnota"), 2);
    EXPECT_EQ(Raw(Row(row)->GetString("Popis")), "z jiné verze");
    AnsiString text;
    // Column 2 holds the class. The sheet derives it on the fly from the step that counts, so it
    // reads "I" although the row still stores 2.
    frame->KaGrid1->OnCellSetText(frame->KaGrid1, row, 2, "", text);
    EXPECT_EQ(Raw(text), "I");
    // The calculation counts it as I.
    EXPECT_EQ(ComparisonCriterionStep(method, row, 2), 0u);
    // Calculating records the step that was counted in "Znak" and leaves the chosen step in
    // "Hodnota", so a fallback can be told from a real choice of step I.
    MethodPriceResult record;
    method->Calculate(record);
    EXPECT_EQ(Raw(Row(row)->GetString("Znak")), "I");
    EXPECT_EQ(Row(row)->GetByte("Hodnota"), 2);
}

// The municipality class is listed for the decree of the method shown
// (640/2004 words its population bands anew) and shown with its region,
// whether the valuer chose it or it is taken automatically; neither writes.
TEST_F(DecreeComparison, TheClassIsShownWithItsRegionInTheDecreesWording)
{
    // The first and third cases store the same class, 28, and differ in decree. They show that the
    // wording follows the method's decree: "nad 50 000 obyvatel" for decree 10, "50 000 a více
    // obyvatel" for decree 9.
    struct Case {
        const char* variant;
        unsigned char decree;
        bool automatic;
        unsigned short stored;
        const char* shown;
    } cases[] = {
        {"PorovAdminChata 640", 10, false, 28, "Středočeský kraj - nad 50 000 obyvatel"},
        {"PorovAdminGaraz 640", 10, false, 33, "Jihočeský kraj - nad 10 000 do 50 000 obyvatel"},
        {"PorovAdminGaraz 452", 9, false, 28, "Středočeský kraj - 50 000 a více obyvatel"},
        // No municipality in the review: the class taken is Praha's first.
        {"PorovAdminChata 640", 10, true, 28, "Hlavní město Praha - Praha1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        delete form;
        form = nullptr;
        NewMethod(c.variant, c.decree);
        // Both values are stored before Open, because the frame reads them while it is being
        // shown. The stored class 28 in the automatic case differs from the class taken, so a
        // label showing the stored one would be noticed.
        method->GetInputData()->SetBool("Take zatrideni", c.automatic);
        method->GetInputData()->SetWord("Zatrideni", c.stored);
        Open();
        // An automatically taken class is shown in the label, a chosen one in the selection, so
        // the place to read depends on the case.
        EXPECT_EQ(Raw(c.automatic ? frame->PorZatrideniLabel->Caption() : frame->KaSelection7->Text()), c.shown);
        EXPECT_EQ(method->GetInputData()->GetWord("Zatrideni"), c.stored) << "showing writes nothing";
        if (c.decree == 10 && !c.automatic)
            Shot(form, "porov_admin_class_640");
        if (c.automatic) {
            // The valuer takes the class over: the selection starts from the
            // class that was shown (Praha 1).
            Byte off = 0;
            // Writing through the control with sopWrite goes the way of the user's own click, so
            // the frame reacts to it. The stored class changes from 28 to 0, the entry of Praha 1.
            frame->KaCheckBox1->SetData(&off, sopWrite);
            EXPECT_EQ(method->GetInputData()->GetWord("Zatrideni"), 0);
            EXPECT_TRUE(frame->KaSelection7->Visible());
            EXPECT_EQ(Raw(frame->KaSelection7->Text()), "Hlavní město Praha - Praha1");
        }
    }
}

TEST_F(DecreeComparison, CriterionDialogCorrectionsAndStepping)
{
    NewMethod("PorovAdminByt 640", 10);
    Open();
    const int c = FirstCorrectable();
    ASSERT_GE(c, 0);
    // Set inside the runner. Without it the test would pass with no check made if the dialog did
    // not open at all.
    bool checked = false;
    // The runner takes the place of the modal loop: OpenCriterion passes it the prepared dialog,
    // the checks run on it, and the returned mrOk closes it as OK would.
    modalRunner = vestora_test::ScopedHook(TFPorovAdminItem::ModalRunner, [&](TFPorovAdminItem* d) {
        checked = true;
        EXPECT_EQ(d->Index(), c);
        EXPECT_EQ(std::string(d->Caption().c_str()), ComparisonCriterionName(method, c));
        // A step whose text is not transcribed is offered by its numeral;
        // one the annex gives no text is not offered.
        static const char* const numerals[5] = {"I", "II", "III", "IV", "V"};
        for (int k = 0; k < 5; ++k) {
            // Null and empty mean different things here. Null is a text that is not transcribed,
            // so the numeral is offered; an empty string is a step the annex leaves out, so its
            // button is disabled.
            const char* t = ComparisonCriterionOption(method, c, k);
            EXPECT_EQ(d->KaRadioButton[k]->Enabled(), !t || *t) << k;
            EXPECT_EQ(std::string(d->KaRadioButton[k]->Caption().c_str()), t ? t : numerals[k]) << k;
        }
        TKaDataObject* row = Row(c);
        // Option 0: a correction down to -10 %; a stored +5 becomes 0.
        row->SetInt8("Korekce", 5);
        std::int32_t option = 0;
        // The choice is passed by address as a 32-bit value and written with sopWrite, so the
        // dialog adjusts the correction range and the description as for a click.
        d->KaGroupBox1->SetData(&option, sopWrite);
        EXPECT_TRUE(d->CorrectionShown());
        EXPECT_EQ(d->KaIntEdit1->MinValue(), -10);
        EXPECT_EQ(d->KaIntEdit1->MaxValue(), 0);
        EXPECT_EQ(row->GetInt8("Korekce"), 0);
        EXPECT_EQ(std::string(d->KaLabel1->Caption().c_str()), "Úprava hodnocení znaku až -10 %:");
        const char* low = ComparisonCriterionOption(method, c, 0);
        EXPECT_EQ(Raw(row->GetString("Popis")), low ? low : "");
        Shot(d, "porov_admin_item");
        // Option 4: up to +10 %; a negative correction becomes 0.
        row->SetInt8("Korekce", -7);
        option = 4;
        // The allowed range is now 0 to 10, so the stored -7 lies below it and is raised to the
        // nearest limit, 0.
        d->KaGroupBox1->SetData(&option, sopWrite);
        EXPECT_TRUE(d->CorrectionShown());
        EXPECT_EQ(d->KaIntEdit1->MinValue(), 0);
        EXPECT_EQ(d->KaIntEdit1->MaxValue(), 10);
        EXPECT_EQ(row->GetInt8("Korekce"), 0);
        // A correction out of range read from a document is brought into it.
        row->SetInt8("Korekce", 90);
        // The same option is written again: the range is applied even when the choice does not
        // change, which cuts 90 down to the upper limit 10.
        d->KaGroupBox1->SetData(&option, sopWrite);
        EXPECT_EQ(row->GetInt8("Korekce"), 10);
        // Option 2: no correction.
        option = 2;
        d->KaGroupBox1->SetData(&option, sopWrite);
        EXPECT_FALSE(d->CorrectionShown());
        // The user's own description stays when the option changes.
        char own[] = "vlastn\xED popis";  // typed in the field (code page 1250)
        // Typing a text clears "Default popis". That flag decides whether a later change of option
        // may replace the description with the option's text.
        d->KaStringEdit1->SetData(own, sopWrite);
        EXPECT_FALSE(row->GetBool("Default popis"));
        option = 1;
        d->KaGroupBox1->SetData(&option, sopWrite);
        EXPECT_EQ(Raw(row->GetString("Popis")), "vlastní popis");
        // Stepping.
        d->Previous();
        // From row 0 there is no earlier row, so the dialog stays where it is; the expected index
        // allows for that, since c depends on the criteria of the variant.
        EXPECT_EQ(d->Index(), c > 0 ? c - 1 : 0);
        while (d->Index() + 1 < Rows()->GetSize())
            d->Next();
        const int last = d->Index();
        EXPECT_EQ(last, Rows()->GetSize() - 1);
        d->Next();
        EXPECT_EQ(d->Index(), last) << "nothing after the last";
        // After stepping, the dialog must also edit the row it has reached, not the one it was
        // opened on.
        EXPECT_EQ(d->DataObject(), Row(last));
        return mrOk;
    });
    // The runner is called before OpenCriterion returns, so its references to c and checked are
    // still valid.
    frame->OpenCriterion(c);
    EXPECT_TRUE(checked);
    // The runner is still installed: if a dialog opened for row 99, its check of the index against
    // c would fail.
    frame->OpenCriterion(99);  // no such row: nothing
}

TEST_F(DecreeComparison, NoCorrectionForACriterionThatTakesNone)
{
    NewMethod("PorovAdminByt 640", 10);
    Open();
    int plain = -1;
    for (unsigned short i = 0; i < Rows()->GetSize(); ++i)
        if (!ComparisonCriterionCorrectable(method, i)) {
            plain = i;
            break;
        }
    ASSERT_GE(plain, 0);
    // Option 0 would bring up the correction field for a correctable criterion, so its absence
    // here is due to the criterion and not to the choice.
    modalRunner = vestora_test::ScopedHook(TFPorovAdminItem::ModalRunner, [&](TFPorovAdminItem* d) {
        std::int32_t option = 0;
        d->KaGroupBox1->SetData(&option, sopWrite);
        EXPECT_FALSE(d->CorrectionShown());
        return mrOk;
    });
    frame->OpenCriterion(plain);
}

TEST_F(DecreeComparison, CriterionWithoutOptionTextsKeepsItsChoice)
{
    NewMethod("PorovAdminByt 640", 10);
    Open();
    // Looks for the first criterion whose first option has no text, whether null or empty; the
    // loop stops as soon as one is found.
    int bare = -1;
    for (unsigned short i = 0; i < Rows()->GetSize() && bare < 0; ++i) {
        const char* first = ComparisonCriterionOption(method, i, 0);
        if (!first || !*first)
            bare = i;
    }
    if (bare < 0)
        GTEST_SKIP() << "every flat criterion has its option texts";
    Row(bare)->SetByte("Hodnota", 3);
    // Refreshing with no option text to match must not move the stored choice back to a default
    // step.
    frame->RefreshCriteria();
    EXPECT_EQ(Row(bare)->GetByte("Hodnota"), 3);
}

TEST_F(DecreeComparison, MethodFoundInTheOpenReviewWindow)
{
    NewMethod("PorovAdminGaraz 640", 10);
    // The review is announced before the window is created, because the bare window has no other
    // way to be told which review it holds.
    SetPendingReview(review.get());
    auto* window = CreateComponent<TBareReviewWindow>(static_cast<TComponent*>(nullptr));
    Open(false);
    EXPECT_EQ(frame->Method(), method);
    EXPECT_EQ(Rows()->GetSize(), 10);
    // The sheet names the method's criteria; showing writes no name.
    AnsiString name;
    // The name with its number is composed for display from the method's criteria. The row's own
    // "Text znak" stays empty, which shows that the sheet does not depend on stored names.
    frame->KaGrid1->OnCellSetText(frame->KaGrid1, 0, 0, "", name);
    EXPECT_EQ(Raw(name), "  1. Trh s nemovitostmi") << "criteria of the method";
    EXPECT_EQ(Raw(Row(0)->GetString("Text znak")), "");
    // The form is deleted before the window through which its frame found the method, and both go
    // before TearDown resets the globals.
    delete form;
    form = nullptr;
    delete window;
}

// The built-up volume parts read as sentences: the name, the formula and
// its value in m3; the last line appends a part.
TEST_F(DecreeComparison, VolumePartsReadAsSentences)
{
    NewMethod("PorovAdminGaraz 452", 9);
    TKaList* parts = method->GetInputData()->GetList("OP");
    // Cleared so that the row count below comes from the two parts added here and from nothing a
    // new method may already hold.
    parts->Clear();
    struct Part {
        const char* name;
        const char* formula;
    };
    // The second part has a name but no formula, which covers a volume that cannot be computed.
    for (const Part& p : {Part{"garáž", "6*3*2,5"}, Part{"sklep", ""}}) {
        auto* row = new TKaDataClassObject(method->GetInputData()->GetListClass("OP"));
        row->SetString("Nazev", TKaString(p.name));
        row->SetExpression("OP", TKaExpression(p.formula));
        parts->Insert(row);
    }
    // A valuer's Czech number format.
    vestora_test::ScopedHook hook(SetNumberFormatSettings, TNumberFormatSettings{',', AnsiString("\xA0")});
    // The number format has to be in force from before the frame opens until the grid has read its
    // data, because the values are turned into text there. It is restored before the checks, which
    // compare finished text.
    Open();
    TKaGrid* grid = frame->KaGrid3;
    grid->GetData();
    hook.Restore();
    // Two parts plus the empty line for appending make three rows.
    ASSERT_EQ(grid->RowCount(), 3);
    ASSERT_EQ(grid->ColCount(), 4);
    const char* expected[3][4] = {{"název:", "garáž", "výměra:", "6*3*2,5;= 45,00 m3"},
                                  {"název:", "sklep", "výměra:", ";= ??? m3"},
                                  {"název:", "", "výměra:", ";= ??? m3"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(std::string(grid->Cells(c, r).c_str()), expected[r][c]) << r << "," << c;
    // Only the name and the formula are edited.
    for (int c = 0; c < 4; ++c) {
        // Starts from a state that is not expected for any column, so a handler that leaves it
        // unset fails the check. The texts "název:" and "výměra:" stand in the even columns and
        // the entries in the odd ones.
        eEnableCell e = ecHidden;
        grid->OnEnableCell(grid, c, 0, e);
        EXPECT_EQ(e, c % 2 ? ecEditable : ecReadOnly) << c;
    }
    // The panel holds every line.
    EXPECT_GE(frame->KaPanel3->Height(), grid->Top() + grid->Height());
    Shot(form, "porov_admin_frame_volume");
}
