// The market comparison frame on a real bank estimate: the coefficient sets
// by property group, the coefficient sheet's limits, the panels by
// comparison kind, the areas taken from the estimate and the results.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "BankEstimateStandIns.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "Kalix/core/Kaexpression.h"
#include "methods/BuildingElements.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Testing.h"
#include "Kalix/richtext/KaRichText.h"
#include "shell/MTextEditorFrame.h"
#include "shell/Options.h"
#include "platform/vcl/ComCtrls.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"
#include "support/RecordedBoxes.h"
#include "bank/model/QZReviewType.h"

using vestora_test::Raw;

namespace {

LexResult CreateEmptyLexikon(std::shared_ptr<ILexikon>& out)
{
    // A fresh lexicon with no entries added is given for each request, so reviews in these tests
    // do not depend on an installed one.
    out = std::make_shared<FixedLexikon>();
    return LEX_OK;
}

// Does the registrations once for the whole program, before the first test runs, since the tests
// create reviews of the registered type.
class FramesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The factory is set before the review types are registered, so it is in place for
        // whatever they or later reviews ask of the lexicon.
        SetReviewLexikonFactory(CreateEmptyLexikon);
        RegisterQuorviaReviewType();
        RegisterReviewTypes();
    }
};
// Registered during static initialization, before the tests are run. GoogleTest takes ownership of
// the environment, so it must not be deleted here; the variable exists merely to run the
// registration.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new FramesEnvironment);

using vestora_test::ScreensDir;
using bankstandins::AddObject;

// The estimate an edit in the test's window belongs to.
TKaReview* g_editedEstimate = nullptr;

// What the program does after an edit: the estimate computes itself and
// the windows show what it computed.
void ComputeAfterEdit(TWinControl*)
{
    // The pointer is null until Open sets it and again after TearDown. Edits outside that span
    // compute nothing, but the shown figures are still refreshed.
    if (g_editedEstimate)
        ComputeEstimate(g_editedEstimate);
    ShowComputedFigures();
}

// A test sets up the estimate with Estimate(type), adds comparables or cost objects, and then
// calls Open, which computes the estimate and shows the frame. Later edits go through
// ComputeAfterEdit, which computes it again, so the stored results follow the controls.
class ComparisonFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &boxes);
        stack = new TKaUndoStack(nullptr);
        Globals->SetDefaults();
        Globals->UndoStack = stack;
        // Installs the computation that follows an edit. Without it a changed control would alter
        // the input data and leave the comparison value as it was.
        Globals->OnControlDataChanged = &ComputeAfterEdit;
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    }
    void TearDown() override
    {
        // The form is deleted and its messages are processed while the edited estimate is still
        // known, in case closing the controls reports a last edit.
        delete form;
        VclTest::ProcessMessages();
        g_editedEstimate = nullptr;
        Globals->SetDefaults();
        delete stack;
        // The option hook is undone here as well, so that a test which ends before its own Restore
        // does not leave the external setting on for the next one.
        externalOption.Restore();
    }
    TKaDataClassObject* Estimate() { return review->GetReviewData(); }
    // An estimate of the property type; the comparison object is added
    // (before it, the cost objects the test wants).
    void Estimate(unsigned short type, unsigned typStavby = 1)
    {
        // The data class is switched first, so the fields below are written to the estimate in the
        // bank's class.
        UseBankClasses();
        Estimate()->SetWord("Typ nemovitosti", type);
        Estimate()->SetDword("Typ stavby", typStavby);
        // The page's group is the type divided by ten: 101 gives 10, 131 gives 13 and 21 gives 2.
        // The tests and the frame decide on the layout by the same group.
        review->SetPageParams(14, type / 10, 0);
    }
    TKaDataObject* Comparison()
    {
        // The comparison object is made on first use and then reused. A test that replaces the
        // review must set object to null, or this would return data of the review already
        // destroyed.
        if (!object) {
            object = AddObject(review.get(), "QZPorovnání");
            method = object->GetMethod(0);
        }
        return method->GetInputData();
    }
    // The frame on its window, the estimate computed first as the program
    // computes it when it reads or makes one.
    TFPorovTrhFrame* Open()
    {
        // The comparison object must exist before the estimate is computed, so that its areas and
        // its value are part of that computation.
        Comparison();
        // Adds cost objects just where the test has made none, so the totals a test has prepared
        // are not mixed with empty ones.
        bankstandins::AddBankCostObjects(review.get());
        // Set before the form exists, so the first edit reported by a control already finds its
        // estimate.
        g_editedEstimate = review.get();
        ComputeEstimate(review.get());
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 780, 820);
        TKaForm::PrepareFrame(form, form, method->GetInputData(), nullptr);
        frame = dynamic_cast<TFPorovTrhFrame*>(CreatePorovTrhFrame(method, form));
        EXPECT_NE(frame, nullptr);
        frame->SetAlign(alClient);
        frame->SetVisible(true);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
        return frame;
    }
    void Shot(const char* name)
    {
        VclTest::ProcessMessages();
        SaveControlImage(form, AnsiString((ScreensDir() + "/" + name + ".png").c_str()));
    }
    // Gives each coefficient as its Id, a space and its name. A coefficient without a name
    // therefore ends in a space, as in "K11 ".
    std::vector<std::string> Names(TKaDataObject* owner)
    {
        std::vector<std::string> out;
        TKaList* list = owner->GetList("Koeficienty");
        for (unsigned short i = 0; i < list->GetSize(); ++i) {
            auto* d = dynamic_cast<TKaDataObject*>(list->GetItem(i));
            out.push_back(Raw(d->GetString("Id")) + " " + Raw(d->GetString("Nazev")));
        }
        return out;
    }
    // This program also links the model's stand-ins, which take the bank's
    // class and variant names first: the estimate and its cost objects are
    // given the bank's own.
    void UseBankClasses() { bankstandins::UseBankEstimate(review.get()); }
    void UseBankVariant(TKaObject* cost) { bankstandins::UseBankVariant(cost); }
    // The values are formulas as the valuer types them, such as "10*7". They are grouped by
    // quantity: first the areas of both floors, then the usable areas of both floors.
    struct FloorRows {
        const char* area[2];
        const char* usable[2];
        const char* volume;
    };
    // A cost object of the bank with two above-ground floors and a volume
    // row. The cost method prices them; its totals go to "AdditionalQZ" as
    // the floor list of the cost frame keeps them.
    TKaObject* AddCostObject(bool future, const FloorRows& rows)
    {
        // The object goes to the bundle of the current or the future state, depending on future;
        // the state valued decides which of the two the comparison sums.
        TKaObject* cost = AddObject(review.get(), "ObjektyQZ", future);
        UseBankVariant(cost);
        TKaMethod* m = cost->GetMethod(0);
        TKaDataObject* in = m->GetInputData();
        for (int i = 0; i < 2; ++i) {
            auto* floor = new TKaDataClassObject(&DC_PODLAZI_VECNA);
            // Type 0 marks an above-ground floor, and "Idx" gives its order from 0.
            floor->SetByte("Typ", 0);
            floor->SetByte("Idx", static_cast<unsigned char>(i));
            floor->SetExpression("Plocha", TKaExpression(rows.area[i]));
            floor->SetExpression("Uzitna_plocha", TKaExpression(rows.usable[i]));
            in->GetList("Podlazi")->Insert(floor);
        }
        auto* volume = new TKaDataClassObject(&DC_OP);
        volume->SetExpression("OP", TKaExpression(rows.volume));
        in->GetList("OP")->Insert(volume);
        MethodPriceResult record;
        // The totals copied below exist only after this calculation, so it has to follow the
        // insertion of the floors and the volume row.
        m->Calculate(record);
        // The nested object is made just when it is absent or null; writing the dotted paths below
        // needs it to be there.
        if (in->TestData("AdditionalQZ") != DT_DATA_OBJECT || !in->GetDataObject("AdditionalQZ"))
            in->CreateDataObject("AdditionalQZ");
        // The usable area is read back from the method's input data, while the built-up area and
        // the volume come from its result data.
        in->SetDouble("AdditionalQZ.UP celkem", in->GetDouble("Plocha"));
        in->SetDouble("AdditionalQZ.ZP celkem", m->GetResultData()->GetDouble("LD_ZP"));
        in->SetDouble("AdditionalQZ.OP celkem", m->GetResultData()->GetDouble("LD_OP"));
        return cost;
    }
    // Adds a comparable with a price, an area and a total coefficient, 1.0 unless given. Added
    // before Open, the row has no coefficients of its own yet; it gets them when the estimate is
    // opened.
    TKaDataObject* AddComparable(double price, double area, double kc = 1.0)
    {
        auto* row = new TKaDataClassObject(&DC_POROV_TRH_ITEM);
        row->SetString("Nazev", "Byt 3+1");
        row->SetString("Lokalita", "Praha 4");
        row->SetDouble("Cena", price);
        row->SetDouble("Plocha", area);
        row->SetDouble("KC", kc);
        Comparison()->GetList("Seznam")->Insert(row);
        return row;
    }

    TRecordingMessageBoxUI boxes;
    // Declared after boxes so that the hooks are destroyed before the recorder that uiHook refers
    // to.
    vestora_test::ScopedHook uiHook, externalOption;
    TKaUndoStack* stack = nullptr;
    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TKaMethod* method = nullptr;
    TKaForm* form = nullptr;
    TFPorovTrhFrame* frame = nullptr;
};

using V = std::vector<std::string>;

}  // namespace

TEST_F(ComparisonFrame, EachPropertyGroupGetsItsDefaultCoefficients)
{
    // A null label means that the text of KaLabel4 is not compared; this is so for land, type 131.
    struct Case {
        unsigned short type;
        V expected;
        const char* label;
        bool landRow, volumeRow;
    } cases[] = {
        {101, {"K1 Zdroj nabídky", "K2 Velikost", "K3 Lokalita", "K4 Typ stavby", "K5 Stáří", "K6 Garáž",
               "K7 Vybavení"},
         "Započitatelná plocha:", false, false},
        {131, {"K1 Lokalita", "K2 Velikost", "K3 Tvar pozemku", "K4 Inženýrské sítě", "K5 Zdroj nabídky"}, nullptr,
         true, false},
        {21, {"K1 Zdroj ceny", "K2 Velikosti objektu", "K3 Poloha", "K4 Provedení a vybavení", "K5 Celkový stav",
              "K6 Vliv pozemku", "K7 Úvaha zpracovatele ocenění"},
         "Užitná plocha stavby:", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The form is deleted before its review is replaced, and object is cleared so that
        // Comparison makes a new one in the new review.
        delete form;
        form = nullptr;
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        object = nullptr;
        Estimate(c.type);
        AddComparable(1000000, 50);
        Open();
        EXPECT_EQ(Names(Comparison()), c.expected);
        // The comparable was inserted without coefficients, so equal names show that the default
        // set was given to the rows as well as to the method.
        EXPECT_EQ(Names(Comparison()), Names(dynamic_cast<TKaDataObject*>(Comparison()->GetList("Seznam")->GetItem(0))));
        EXPECT_EQ(frame->CoefficientCount(), c.expected.size());
        if (c.label)
            EXPECT_EQ(std::string(frame->KaLabel4->Caption().c_str()), c.label);
        EXPECT_EQ(frame->KaDoubleEdit2->Visible(), c.landRow);
        EXPECT_EQ(frame->KaDoubleEdit4->Visible(), c.volumeRow);
        // Type 131 belongs to group 13, the one case here in which KaPanel9 is hidden.
        EXPECT_EQ(frame->KaPanel9->Visible(), c.type / 10 != 13);
        EXPECT_EQ(frame->KaRichText2->GetContext(), 504);
        Shot(c.type == 101 ? "porov_trh_frame_flat" : c.type == 131 ? "porov_trh_frame_land" : "porov_trh_frame_house");
    }
}

TEST_F(ComparisonFrame, UserCoefficientsAreKept)
{
    Estimate(101);
    // One coefficient of the user's own is enough to keep the default set of seven from being
    // added on opening.
    AddComparisonCoefficient(Comparison(), "Výhled");
    Open();
    EXPECT_EQ(Names(Comparison()), V{"K1 Výhled"});
}

TEST_F(ComparisonFrame, AtMostTwelveCoefficientsRenumberedOnDelete)
{
    Estimate(21);
    TKaDataObject* row = AddComparable(1000000, 50);
    Open();
    // The group of type 21 starts with seven coefficients, so five more reach the limit of twelve.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(frame->InsertCoefficient());
    EXPECT_FALSE(frame->InsertCoefficient()) << "the thirteenth";
    bool can = true;
    // The sheet asks this handler before it adds a line, so the limit holds for the sheet's own
    // command as well as for InsertCoefficient.
    frame->KaSheet1->OnCanInsertLine(frame->KaSheet1, 0, can);
    EXPECT_FALSE(can);
    EXPECT_EQ(frame->CoefficientCount(), 12);

    // The values of K1, K3 … stay with them when K2 goes.
    TKaList* values = row->GetList("Koeficienty");
    // Index 2 is K3. Once K2 is deleted, its value 0.8 must be found at index 1, under the new Id
    // K2.
    dynamic_cast<TKaDataObject*>(values->GetItem(2))->SetDouble("Hodnota", 0.8);
    EXPECT_TRUE(frame->DeleteCoefficient(1));
    // Eleven coefficients are left after the deletion, so the last valid index is 10.
    EXPECT_FALSE(frame->DeleteCoefficient(11)) << "out of range";
    EXPECT_FALSE(frame->DeleteCoefficient(-1));
    V names = Names(Comparison());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[1], "K2 Poloha");
    EXPECT_EQ(names[10], "K11 ");
    EXPECT_EQ(Names(row), names);
    EXPECT_EQ(dynamic_cast<TKaDataObject*>(values->GetItem(1))->GetDouble("Hodnota"), 0.8);
    Shot("porov_trh_frame_coefficients");
}

TEST_F(ComparisonFrame, KindChoiceLaysOutThePanels)
{
    Estimate(21);
    AddComparable(3000000, 60);
    // With the automatic areas off, the 55.5 entered below is kept; otherwise the estimate would
    // put its own area in its place.
    Comparison()->SetBool("Plochy automaticky", false);
    Comparison()->SetDouble("Plocha", 55.5);
    Open();
    EXPECT_TRUE(frame->KaPanel6->Visible());
    EXPECT_FALSE(frame->KaPanel10->Visible());
    EXPECT_FALSE(frame->KaPanel11->Visible());
    // The unit price is 3,000,000 / 60 = 50,000, and 50,000 * 55.5 gives 2,775,000.
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Porovnavaci hodnota"), 2775000.0);

    // The list flag covers three panels that appear together. The column is the field the
    // comparables' sheet reads its quantity from: "Plocha" for the comparison by floor area and
    // "OP" for the other kinds.
    struct Case {
        unsigned char kind;
        bool list, unitPrice, justification, value;
        const char* column;
    } cases[] = {
        {POROV_SLOVNE, false, false, true, true, "OP"},
        {POROV_SLOVNE_JC, false, true, true, false, "OP"},
        {POROV_OP, true, false, false, false, "OP"},
        {POROV_PLOCHA, true, false, false, false, "Plocha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // The choice reaches the frame through the selection, as a choice
        // in its list does.
        std::int32_t choice = c.kind;
        frame->KaSelection1->SetData(&choice, sopWrite);
        EXPECT_EQ(Comparison()->GetByte("Typ srovnani"), c.kind);
        EXPECT_EQ(frame->KaPanel5->Visible(), c.list);
        EXPECT_EQ(frame->KaPanel6->Visible(), c.list);
        EXPECT_EQ(frame->KaPanel12->Visible(), c.list);
        EXPECT_EQ(frame->KaPanel1->Visible(), c.unitPrice);
        EXPECT_EQ(frame->KaPanel10->Visible(), c.justification);
        EXPECT_EQ(frame->KaPanel11->Visible(), c.value);
        // Column 3 is rebound to another field when the kind changes, so the same sheet shows
        // either the area or the volume of a comparable.
        EXPECT_EQ(std::string(frame->KaSheet2->Columns()->GetItem(3)->Reference().c_str()), c.column);
        if (c.kind == POROV_SLOVNE)
            Shot("porov_trh_frame_by_word");
    }
}

TEST_F(ComparisonFrame, StoredKindByWordOpensWithItsValueEntry)
{
    Estimate(21);
    // The kind and the value are stored before opening, so the panels must follow from the stored
    // data without a choice being made in the list.
    Comparison()->SetByte("Typ srovnani", POROV_SLOVNE);
    Comparison()->SetDouble("Porovnavaci hodnota", 1500000.0);
    Open();
    EXPECT_FALSE(frame->KaPanel6->Visible());
    EXPECT_TRUE(frame->KaPanel10->Visible());
    EXPECT_TRUE(frame->KaPanel11->Visible());
    EXPECT_FALSE(frame->KaPanel12->Visible());
}

TEST_F(ComparisonFrame, JustificationIsSpellChecked)
{
    Estimate(21);
    Comparison()->SetByte("Typ srovnani", POROV_SLOVNE);
    Open();
    EXPECT_EQ(frame->KaRichText1->GetContext(), 504);
    // A small checker in place of the real one: 1 reports a misspelled word and 0 a correct one,
    // which makes the result independent of any dictionary.
    vestora_test::ScopedHook spellCheckWord(TFPorovTrhFrame::SpellCheckWord(), [](const std::string& word) { return word == "cnea" ? 1 : 0; });
    frame->KaRichText2->Editor()->InsertTextAtCP("obvykla cnea bytu");
    frame->KaRichText2->Editor()->SpellCheckAll();
    spellCheckWord.Restore();
    EXPECT_TRUE(frame->KaRichText2->Editor()->IsMisspelled("cnea"));
    EXPECT_FALSE(frame->KaRichText2->Editor()->IsMisspelled("bytu"));
}

TEST_F(ComparisonFrame, ExternalOffersOnlyTheUsableArea)
{
    Estimate(21);
    Open();
    int rows = 0;
    // The list of choices has no stored length; it ends with an entry whose key is SEL_END.
    for (const SelItem* s = frame->KindChoices(); s->key != SEL_END; ++s)
        ++rows;
    EXPECT_EQ(rows, 4);
    // The option is shared by the whole program, so it is switched back at once, before a check
    // can fail. One choice is left, hence the end mark at index 1.
    GetOptionGroup(OG_QUORVIA)->SetBool("External", true);
    const SelItem* fromOptions = frame->KindChoices();
    GetOptionGroup(OG_QUORVIA)->SetBool("External", false);
    EXPECT_EQ(fromOptions[1].key, SEL_END) << "the shell's option";
    // The second way to turn the restriction on is the frame's own hook, tried here with the
    // shell's option off again.
    externalOption = vestora_test::ScopedHook(TFPorovTrhFrame::ExternalOption(), [] { return true; });
    const SelItem* only = frame->KindChoices();
    EXPECT_EQ(only[0].key, 0u);
    EXPECT_STREQ(only[0].text, "na základě užitné plochy");
    EXPECT_EQ(only[1].key, SEL_END);
}

// The comparison by floor area is named by the area the frame shows beside
// it: "Započitatelná plocha:" for a flat and a family house, "Užitná plocha
// stavby:" for another building; for the bank's outside valuers as well.
TEST_F(ComparisonFrame, TheAreaKindIsNamedAsTheAreaField)
{
    const struct {
        unsigned short type;
        const char* label;
        const char* kind;
    } cases[] = {{101, "Započitatelná plocha:", "na základě započitatelné plochy"},
                 {11, "Započitatelná plocha:", "na základě započitatelné plochy"},
                 {21, "Užitná plocha stavby:", "na základě užitné plochy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        delete form;
        form = nullptr;
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        object = nullptr;
        Estimate(c.type);
        // Stored before opening, so that the selection's text is the one built for this property
        // type and not the result of a later choice.
        Comparison()->SetByte("Typ srovnani", POROV_PLOCHA);
        Open();
        EXPECT_EQ(Raw(frame->KaLabel4->Caption()), c.label);
        EXPECT_STREQ(frame->KindChoices()[0].text, c.kind);
        EXPECT_EQ(Raw(frame->KaSelection1->Text()), c.kind);
        externalOption = vestora_test::ScopedHook(TFPorovTrhFrame::ExternalOption(), [] { return true; });
        EXPECT_STREQ(frame->KindChoices()[0].text, c.kind);
        EXPECT_EQ(frame->KindChoices()[1].key, SEL_END);
        // Restored within the loop, so that the next case opens its frame with the full list of
        // choices again.
        externalOption.Restore();
        if (c.type == 101)
            Shot("porov_trh_frame_counted_area");
    }
}

TEST_F(ComparisonFrame, AreasComeFromTheObjectsOfTheValuedState)
{
    // Floors as the valuer enters them in the cost objects: the built-up and
    // usable areas of two above-ground floors, and the built-up volume.
    const FloorRows now{{"80", "10*7"}, {"60", "60"}, "600"};
    // The inner braces hold areas and then usable areas, not floors. Usable area: 75 + 70+5 = 150.
    // Built-up area: 90, the first floor's and larger value, not the sum 175. Volume: 350*2 = 700.
    // The current state gives 120, 80 and 600 in the same way.
    const FloorRows future{{"90", "85"}, {"75", "70+5"}, "350*2"};
    // Kind 2 values the current state and kind 5 the future one. 0x0105 has 5 in its low byte and
    // a further bit set above it; it is expected to give the same areas as 5.
    struct Case {
        unsigned typStavby;
        double floor, built, volume;
    } cases[] = {{2, 120.0, 80.0, 600.0}, {5, 150.0, 90.0, 700.0}, {0x0105, 150.0, 90.0, 700.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typStavby);
        delete form;
        form = nullptr;
        review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        object = nullptr;
        Estimate(21, c.typStavby);
        // Made before the cost objects, so the comparison object stands first in its bundle and
        // summing has to pass over it.
        Comparison();
        AddCostObject(false, now);
        AddCostObject(true, future);
        // Not a cost object: contributes nothing.
        AddObject(review.get(), "QZPorovnání", c.typStavby != 2);
        // The land area comes from the estimate's own land valuation and not from the cost
        // objects; it is the same for both states.
        Estimate()->SetDouble("Ocenění pozemku.Výměra celkem", 812.0);
        Open();
        TKaDataObject* in = Comparison();
        EXPECT_TRUE(in->GetBool("Plochy automaticky"));
        EXPECT_DOUBLE_EQ(in->GetDouble("Plocha"), c.floor);
        EXPECT_DOUBLE_EQ(in->GetDouble("Zastavena plocha"), c.built);
        EXPECT_DOUBLE_EQ(in->GetDouble("OP"), c.volume);
        EXPECT_DOUBLE_EQ(in->GetDouble("Vymera"), 812.0);
        // The taken areas must also reach the edits, which are locked as long as the areas are
        // automatic.
        EXPECT_DOUBLE_EQ(frame->KaDoubleEdit1->ReadItem(), c.floor);
        EXPECT_FALSE(frame->KaDoubleEdit1->Enabled());
        EXPECT_FALSE(frame->KaDoubleEdit4->Enabled());
    }
    Shot("porov_trh_frame_areas");

    // Unticked, the areas are the valuer's own and the edits take input.
    VclTest::Click(frame->KaCheckBox2, 5, 5);
    VclTest::ProcessMessages();
    EXPECT_FALSE(Comparison()->GetBool("Plochy automaticky"));
    EXPECT_TRUE(frame->KaDoubleEdit1->Enabled());
    // Switching to the valuer's own areas starts from the last automatic value, 150, instead of
    // clearing it.
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Plocha"), 150.0);
}

TEST_F(ComparisonFrame, ObjectsWithoutOneCostMethodAddNoArea)
{
    UseBankClasses();
    Estimate(21, 2);
    // The second floor counts 0 in both areas, so the expected figures are those of the first
    // floor: 100 built up, 90 usable, and the volume 500.
    TKaObject* cost = AddCostObject(false, {{"100", "0"}, {"90", "0"}, "500"});
    // A cost object whose method data has no totals contributes nothing.
    TKaObject* empty = AddObject(review.get(), "ObjektyQZ");
    UseBankVariant(empty);
    Open();
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Plocha"), 90.0);
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Zastavena plocha"), 100.0);
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("OP"), 500.0);

    // An object with a second method is not one cost object: it is left out.
    auto* second = new TKaMethod(cost);
    second->SetDescriptor(cost->GetMethod(0)->GetDescriptor());
    second->SetVariant(VecnaTHUVariant());
    // The object now holds two methods. The list keeps the new one; the test does not delete it.
    cost->Methods.Insert(second);
    // Called directly on the current state's bundle, without computing the estimate again. The
    // other object has no totals, so nothing is left to sum and the earlier 90 and 500 must be
    // overwritten with 0.
    TakeComparisonAreas(review.get(), Estimate()->GetBundle("Objects"), Comparison());
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Plocha"), 0.0);
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("OP"), 0.0);
}

TEST_F(ComparisonFrame, ComparablesAddDeleteAndRecalculate)
{
    Estimate(101);
    AddComparable(3000000, 60);
    Comparison()->SetBool("Plochy automaticky", false);
    Comparison()->SetDouble("Plocha", 55.5);
    Open();
    TKaDataObject* opened = nullptr;
    // Takes the place of the comparable's dialog: it receives the new row and fills it as the
    // valuer would. The group is 101 / 10 = 10, and kind 0 is the first choice in the list.
    vestora_test::ScopedHook comparableDialogOpener(TFPorovTrhFrame::ComparableDialogOpener(), [&](TKaDataObject* row, unsigned char group, unsigned char kind,
                                                     TFPorovTrhFrame*) {
        opened = row;
        EXPECT_EQ(group, 10);
        EXPECT_EQ(kind, 0);
        row->SetDouble("Cena", 2500000);
        row->SetDouble("Plocha", 50);
        row->SetDouble("KC", 0.9);
    });
    VclTest::Click(frame->AddButton, 5, 5);
    VclTest::ProcessMessages();
    comparableDialogOpener.Restore();
    TKaList* rows = Comparison()->GetList("Seznam");
    ASSERT_EQ(rows->GetSize(), 2);
    EXPECT_EQ(opened, rows->GetItem(1));
    // The row added by the button gets the seven coefficients of the method, although it was made
    // after the set was created.
    EXPECT_EQ(Names(dynamic_cast<TKaDataObject*>(rows->GetItem(1))).size(), 7u);
    // The unit prices are 3,000,000 / 60 * 1.0 = 50,000 and 2,500,000 / 50 * 0.9 = 45,000. Their
    // mean 47,500 times 55.5 gives 2,636,250.
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Porovnavaci hodnota"), 2636250.0);
    // Both unit prices lie 2,500 from the mean of 47,500, which is 5.26 %.
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("VK2"), 5.26);
    EXPECT_DOUBLE_EQ(frame->KaDoubleEdit9->ReadItem(), 5.26);
    EXPECT_FALSE(frame->AddDBButton->Enabled());
    EXPECT_FALSE(frame->Add2DBButton->Visible());
    Shot("porov_trh_frame_comparables");

    frame->DeleteComparable(0);
    frame->DeleteComparable(7);  // no such line: nothing
    EXPECT_EQ(rows->GetSize(), 1);
    // With the first comparable gone, the mean is the remaining unit price of 45,000, so deleting
    // a row must also compute the value again.
    EXPECT_DOUBLE_EQ(Comparison()->GetDouble("Porovnavaci hodnota"), 45000.0 * 55.5);
}

TEST_F(ComparisonFrame, CoefficientSheetCommandsKeepTheComparablesInStep)
{
    Estimate(101);
    TKaDataObject* row = AddComparable(1000000, 50);
    Open();
    ASSERT_EQ(frame->CoefficientCount(), 7);
    // A new line in the sheet: the next Id, and a value in every comparable.
    ASSERT_NE(frame->KaSheet1->AddLine(), nullptr);
    EXPECT_EQ(frame->CoefficientCount(), 8);
    V names = Names(Comparison());
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[7], "K8 ");
    EXPECT_EQ(Names(row).size(), 8u);
    // Up to twelve; the sheet refuses the thirteenth.
    for (int i = 0; i < 4; ++i)
        frame->KaSheet1->AddLine();
    EXPECT_EQ(Comparison()->GetList("Koeficienty")->GetSize(), 12);
    // A refused line returns null, and the list must keep its size, so no half-made coefficient is
    // left behind.
    EXPECT_EQ(frame->KaSheet1->AddLine(), nullptr);
    EXPECT_EQ(Comparison()->GetList("Koeficienty")->GetSize(), 12);
    // Deleting K2 in the sheet renumbers the rest in the method and the
    // comparable, whose values move with their coefficients.
    dynamic_cast<TKaDataObject*>(row->GetList("Koeficienty")->GetItem(2))->SetDouble("Hodnota", 0.85);
    // Deleting through the sheet has to do the same as DeleteCoefficient: K3 "Lokalita" becomes
    // K2, and its value 0.85 moves from index 2 to index 1 in the comparable.
    frame->KaSheet1->DeleteLine(1);
    names = Names(Comparison());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[1], "K2 Lokalita");
    EXPECT_EQ(Names(row), names);
    EXPECT_EQ(dynamic_cast<TKaDataObject*>(row->GetList("Koeficienty")->GetItem(1))->GetDouble("Hodnota"), 0.85);
}

TEST_F(ComparisonFrame, ClassificationPageAndTheHiddenDescriptionPage)
{
    Estimate(101);
    Open();
    ASSERT_EQ(frame->PageControl1->PageCount(), 2);
    EXPECT_EQ(Raw(TKaString(frame->TabSheet1->Caption().c_str())), "Zatřídění");
    EXPECT_TRUE(frame->TabSheet1->TabVisible());
    EXPECT_EQ(frame->PageControl1->ActivePage(), frame->TabSheet1);
    EXPECT_EQ(Raw(TKaString(frame->TabSheet2->Caption().c_str())), "Popis");
    EXPECT_FALSE(frame->TabSheet2->TabVisible()) << "the description is not offered";
    // The panels scroll on the classification page.
    for (TKaPanel* p : {frame->KaPanel9, frame->KaPanel2, frame->KaPanel5, frame->KaPanel6, frame->KaPanel12})
        EXPECT_EQ(p->Parent(), frame->KaScrollBox1);
    // The description's rich text is the text editor's, on the input's text.
    EXPECT_EQ(frame->KaRichText1, frame->FTextEditorFrame1->KaRichText1);
    EXPECT_EQ(std::string(frame->KaRichText1->Reference().c_str()), "RTFPopis");
    EXPECT_EQ(frame->FTextEditorFrame1->DataObject(), Comparison());
}
