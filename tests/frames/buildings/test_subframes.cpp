// The depreciation and adjustment sub-frames on a building's data: method
// lists by mode, the completion of age and lives, the validators, and the
// check-box arrangements of the adjustments.
#include <cmath>

#include "support/CaptionCheck.h"
#include "FramesFixture.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FNedostavbaFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPristavbaItem.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "methods/BuildingElements.h"
#include "methods/MonumentAdjustment.h"
#include "methods/UnfinishedConstruction.h"
#include "platform/vcl/NumberFormat.h"
#include "support/CaptionCheck.h"
#include "support/ScopedHook.h"

using framestest::FramesFixture;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

class SubFrameTest : public FramesFixture {
protected:
    template <class T>
    T* Make()
    {
        T* f = CreateComponent<T>(form);
        f->SetParent(form);
        f->SetVisible(true);
        VclTest::ProcessMessages();
        return f;
    }
    std::vector<std::uint32_t> Keys(TKaSelection* s)
    {
        std::vector<std::uint32_t> keys;
        s->UpdateParams();
        for (SelItem* i = s->Params(); i && i->key != SEL_END; ++i)
            keys.push_back(i->key);
        return keys;
    }
};

TEST_F(SubFrameTest, DepreciationOffersEachModesMethods)
{
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>();
    const std::vector<std::uint32_t> expected[5] = {{}, {0, 1}, {0, 2, 1}, {0, 3, 4, 5, 1}, {0, 3, 4, 5, 1, 2}};
    for (int mode = 1; mode <= 4; ++mode) {
        f->UpdateFrame(mode, 10);
        EXPECT_EQ(Keys(f->KaSelection1), expected[mode]) << mode;
    }
    f->UpdateFrame(2, 10);
    Screenshot(f, "opotrebeni_mode2");
}

// The linear choice gets the method its context counts: a decree's price
// the plain linear method, the bank's pages (no decree) the linear method
// capped at 85 %.
TEST_F(SubFrameTest, DepreciationLinearCodeByContext)
{
    TKaDataObject* d = Sub("Opotrebeni");
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>();
    auto choose = [&](std::int32_t key) { f->KaSelection1->SetData(&key, sopWrite); };
    struct Case { int mode, decree, code; };
    for (const Case& c : {Case{2, 1, 0}, Case{2, 2, 0}, Case{1, 2, 0}, Case{1, 3, 0}, Case{2, 10, 0},
                          Case{3, -1, 2}, Case{4, -1, 2}}) {
        d->SetByte("Opotrebeni typ", 0);
        d->SetByte("Opotrebeni met", 9);
        // Setting the frame up shows the stored choice and writes nothing.
        f->UpdateFrame(c.mode, c.decree);
        EXPECT_EQ(d->GetByte("Opotrebeni met"), 9) << c.mode << "/" << c.decree;
        // Chosen by the valuer, the linear key gets its method's code.
        choose(0);
        EXPECT_EQ(d->GetByte("Opotrebeni met"), c.code) << c.mode << "/" << c.decree;
    }
    // The analytic key in mode 4 leaves only the method row; in mode 2 the result stays.
    f->UpdateFrame(4, 10);
    choose(2);
    EXPECT_EQ(d->GetByte("Opotrebeni met"), 4);
    EXPECT_FALSE(f->KaPanel2->Visible());
    EXPECT_FALSE(f->KaPanel6->Visible());
    f->UpdateFrame(2, 10);
    EXPECT_TRUE(f->KaPanel6->Visible());
    // The result shows the constructions' percentage; with no construction
    // to weigh there is none.
    EXPECT_EQ(Raw(f->ResultLabel->Caption()), "??? %");
    // Cubic: the further life and the estimate hidden, the basic life shown.
    f->UpdateFrame(4, 10);
    choose(5);
    EXPECT_EQ(d->GetByte("Opotrebeni met"), 7);
    EXPECT_FALSE(f->KaPanel3->Visible());
    EXPECT_TRUE(f->KaPanel5->Visible());
}

// A stored age and lives are shown with their percentage; the stored record
// keeps what the file holds until the valuer edits it.
TEST_F(SubFrameTest, DepreciationShownFromTheStoredLivesWritesNothing)
{
    TKaDataObject* d = Sub("Opotrebeni");
    d->SetByte("Opotrebeni typ", 0);
    d->SetByte("Opotrebeni met", 2);
    d->SetWord("Stari", 30);
    d->SetWord("Dalsi zivotnost", 50);
    d->SetWord("Celkova zivotnost", 80);
    d->SetDouble("Opotrebeni", 0.0);
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>();
    f->UpdateFrame(2, 10);
    EXPECT_EQ(Raw(f->ResultLabel->Caption()), "37,50 %");
    EXPECT_EQ(d->GetDouble("Opotrebeni"), 0.0);
    // Chosen again by the valuer, the percentage is stored.
    std::int32_t linear = 0;
    f->KaSelection1->SetData(&linear, sopWrite);
    EXPECT_EQ(d->GetDouble("Opotrebeni"), 37.5);
}

// Above the bank's cap the label shows what the estimate stores after
// every edit: 85 % on the bank's pages, what the decree's price counts
// (the plain linear method) under a decree.
TEST_F(SubFrameTest, DepreciationLabelAboveTheCapFollowsTheContext)
{
    TKaDataObject* d = Sub("Opotrebeni");
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>();
    struct Case { int mode, decree; const char* shown; double stored; };
    for (const Case& c : {Case{3, -1, "85,00 %", 12.0}, Case{2, 10, "90,00 %", 90.0}, Case{1, 3, "90,00 %", 90.0}}) {
        d->SetByte("Opotrebeni typ", 0);
        d->SetWord("Stari", 0xFFFF);
        d->SetWord("Dalsi zivotnost", 0xFFFF);
        d->SetWord("Celkova zivotnost", 0xFFFF);
        d->SetDouble("Opotrebeni", 12.0);
        f->UpdateFrame(c.mode, c.decree);
        // The total life, then the age, typed as the valuer types them.
        f->KaIntEdit3->SetText("100");
        f->KaIntEdit3->SetData(nullptr, sopWrite);
        f->KaIntEdit1->SetText("90");
        f->KaIntEdit1->SetData(nullptr, sopWrite);
        EXPECT_EQ(Raw(f->ResultLabel->Caption()), c.shown) << c.mode << "/" << c.decree;
        // Under a decree the method writes its figure; on the bank's pages
        // the estimate's computation keeps the wear (the frame leaves it).
        EXPECT_DOUBLE_EQ(d->GetDouble("Opotrebeni"), c.stored) << c.mode << "/" << c.decree;
        // The remaining life typed: the same figure.
        f->KaIntEdit2->SetText("5");
        f->KaIntEdit2->SetData(nullptr, sopWrite);
        EXPECT_EQ(d->GetWord("Celkova zivotnost"), 95);
        // Under a decree the figure the price counts and the report prints
        // (94,737 %), not a rounded 94,74 %.
        EXPECT_EQ(Raw(f->ResultLabel->Caption()), c.mode == 3 ? "85,00 %" : "94,737 %") << c.mode << "/" << c.decree;
    }
}

TEST_F(SubFrameTest, DepreciationKeepsAgeAndLivesConsistent)
{
    TKaDataObject* d = Sub("Opotrebeni");
    d->SetByte("Opotrebeni typ", 0);
    d->SetWord("Celkova zivotnost", 25);
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>();
    f->UpdateFrame(2, 10);
    f->KaIntEdit1->SetText("30");
    f->KaIntEdit1->SetData(nullptr, sopWrite);
    EXPECT_EQ(d->GetWord("Stari"), 30);
    EXPECT_EQ(d->GetWord("Celkova zivotnost"), 30);
    EXPECT_EQ(d->GetWord("Dalsi zivotnost"), 0);
    EXPECT_EQ(Raw(f->KaIntEdit3->Text()), "30");
    EXPECT_EQ(Raw(f->KaIntEdit2->Text()), "0");
    EXPECT_EQ(d->GetByte("Opotrebeni met"), 2) << "the edit previews without changing the method";
    // Emptied: no percentage.
    f->KaIntEdit1->SetText("");
    f->KaIntEdit1->SetData(nullptr, sopWrite);
    EXPECT_TRUE(std::isnan(d->GetDouble("Opotrebeni")));
    EXPECT_EQ(Raw(f->ResultLabel->Caption()), "??? %");
}

TEST_F(SubFrameTest, DepreciationValidators)
{
    TFOpotrebeniFrame* f = Make<TFOpotrebeniFrame>();
    struct Case { int which; double value; const char* message; };
    const Case cases[] = {
        {1, -1, "Hodnota Stáří musí být kladné číslo."},
        {1, 10000, "Hodnota Stáří musí být menší než 10 000 roků."},
        {2, -1, "Hodnota Další životnost musí být kladné číslo."},
        {3, 10000, "Hodnota Celková životnost musí být menší než 10 000 roků."},
        {4, 100.01, "Hodnota Opotřebení musí být zadána v rozsahu 0 - 100 %"},
        {4, -1, "Hodnota Opotřebení musí být zadána v rozsahu 0 - 100 %."},
    };
    for (const Case& c : cases) {
        TKaString message;
        bool ok = true;
        switch (c.which) {
        case 1: f->KaIntEdit1Validate(f, static_cast<int>(c.value), message, ok); break;
        case 2: f->KaIntEdit2Validate(f, static_cast<int>(c.value), message, ok); break;
        case 3: f->KaIntEdit3Validate(f, static_cast<int>(c.value), message, ok); break;
        default: f->KaDoubleEdit1Validate(f, c.value, message, ok); break;
        }
        EXPECT_FALSE(ok) << c.message;
        EXPECT_EQ(Raw(message), c.message);
    }
    TKaString message;
    bool ok = true;
    f->KaIntEdit1Validate(f, 9999, message, ok);
    EXPECT_TRUE(ok);
    f->KaStringEdit1Validate(f, "abc", message, ok);
    EXPECT_FALSE(ok);
    ok = true;
    f->KaStringEdit1Validate(f, "", message, ok);
    EXPECT_TRUE(ok);
}

TEST_F(SubFrameTest, OwnershipShareValidatorsAndPanel)
{
    TFVPodilFrame* f = Make<TFVPodilFrame>();
    TKaString message;
    bool ok = true;
    f->KaIntEdit1Validate(f, -1, message, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Raw(message), "Podíl nemůže být záporný");
    ok = true;
    f->KaIntEdit1Validate(f, 0, message, ok);
    EXPECT_TRUE(ok) << "0/5 is accepted";
    f->KaIntEdit2Validate(f, 0, message, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Raw(message), "Podíl musí být větší než 0");
    f->KaCheckBox1->SetChecked(true);
    EXPECT_TRUE(Sub("VPodil")->GetBool("Is vpodil"));
    EXPECT_TRUE(f->KaPanel2->Visible());
    f->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(f->KaPanel2->Visible());
}

TEST_F(SubFrameTest, KpAndKiFollowModeAndCheckBox)
{
    TFKPFrame* f = Make<TFKPFrame>();
    f->UpdateFrame(0, 0);
    EXPECT_FALSE(f->Visible());
    f->KaCheckBox1->SetChecked(true);
    f->UpdateFrame(6, 0);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(Raw(f->KaCheckBox1->Caption()), "Nestanovovat koeficient Kp a Ki automaticky");
    EXPECT_TRUE(f->KaPanel3->Visible());
    EXPECT_TRUE(f->KiPanel->Visible());
    EXPECT_TRUE(f->KaCheckBox14->Visible());
    Screenshot(f, "kp_mode6");
    // "Zatřídění objektu dle SKP:" and the other captions whole.
    EXPECT_EQ(captiontest::CutCaptions(f), "");
    f->UpdateFrame(1, 0);
    EXPECT_EQ(Raw(f->KaCheckBox1->Caption()), "Nestanovovat koeficient Kp automaticky");
    EXPECT_FALSE(f->KiPanel->Visible());
    EXPECT_FALSE(f->KaCheckBox14->Visible());
    f->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(f->KaPanel3->Visible());
    // The type boxes write their bits of "Map KP".
    f->KaCheckBox1->SetChecked(true);
    f->TypeBoxes[2]->SetChecked(true);
    EXPECT_EQ(Sub("KP")->GetDword("Map KP") & (1u << 3), 1u << 3);
    // Ki: the decree's classification list (the form holds no decree: code 0).
    f->KaSelection1->UpdateParams();
    EXPECT_NE(f->KaSelection1->Params(), nullptr);
}

TEST_F(SubFrameTest, KpCorrectionRangeByMode)
{
    TFKorekceKPFrame* f = Make<TFKorekceKPFrame>();
    struct Case { int mode; double limit; };
    for (const Case& c : {Case{1, 10}, Case{2, 15}, Case{3, 20}}) {
        f->UpdateFrame(c.mode, 0);
        EXPECT_DOUBLE_EQ(f->KaDoubleEdit1->MaxValue(), c.limit);
        EXPECT_DOUBLE_EQ(f->KaDoubleEdit1->MinValue(), -c.limit);
    }
    f->KaCheckBox1->SetChecked(true);
    EXPECT_TRUE(f->KaRichText1->Visible());
    f->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(f->KaDoubleEdit1->Visible());
    f->UpdateFrame(0, 0);
    EXPECT_FALSE(f->Visible());
}

// The correction ticked shows its caption, the label of the percentage and
// the percentage whole.
TEST_F(SubFrameTest, KpCorrectionShowsItsCaptionsWhole)
{
    TFKorekceKPFrame* f = Make<TFKorekceKPFrame>();
    f->UpdateFrame(3, 0);
    f->KaCheckBox1->SetChecked(true);
    ASSERT_TRUE(f->KaLabel1->Visible());
    EXPECT_EQ(captiontest::CutCaptions(f), "");
    EXPECT_LE(f->KaLabel1->Left() + f->KaLabel1->Width(), f->KaDoubleEdit1->Left());
    // The justification's box has its caption above it; unticked, neither
    // shows.
    ASSERT_TRUE(f->KaLabel2->Visible());
    EXPECT_EQ(Raw(f->KaLabel2->Caption()), "Zdůvodnění korekce:");
    EXPECT_LE(f->KaLabel2->Top() + f->KaLabel2->Height(), f->KaRichText1->Top());
    EXPECT_GE(f->KaLabel2->Top(), f->KaDoubleEdit1->Top() + f->KaDoubleEdit1->Height());
    EXPECT_LE(f->KaRichText1->Top() + f->KaRichText1->Height(), f->Height());
    Screenshot(f, "kp_correction_justification");
    f->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(f->KaLabel2->Visible());
}

TEST_F(SubFrameTest, RadonAndUnfinishedSwitchTheirDetails)
{
    TFRadonFrame* r = Make<TFRadonFrame>();
    r->KaCheckBox1->SetChecked(true);
    EXPECT_TRUE(r->KaRichText1->Visible());
    r->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(r->KaRichText1->Visible());
    r->UpdateFrame(0, 0);
    EXPECT_FALSE(r->Visible());

    auto* row = new TKaDataClassObject(&DC_NEDOKONCENA_ITEM);
    row->SetString("Jmeno konstrukce", "Střecha");
    row->SetDouble("Obj podil konstrukce", 12.5);
    row->SetDouble("Rozestavenost konstrukce", 40.0);
    Sub("Nedostavba")->GetList("Konstrukce")->Insert(row);
    TFNedostavbaFrame* n = Make<TFNedostavbaFrame>();
    n->KaCheckBox1->SetChecked(true);
    EXPECT_TRUE(n->KaPanel2->Visible());
    n->KaGrid1->GetData();
    ASSERT_EQ(n->KaGrid1->RowCount(), 2);
    EXPECT_EQ(Raw(n->KaGrid1->Cells(3, 0)), Raw(FormatNumber(12.5, 2, 5, false)));
    EXPECT_EQ(Raw(n->KaGrid1->Cells(4, 0)), "%");
    EXPECT_EQ(Raw(n->KaGrid1->Cells(6, 0)), Raw(FormatNumber(40.0, 2, 5, false)));
    EXPECT_EQ(Raw(n->KaGrid1->Cells(1, 1)), "");
    Screenshot(n, "nedostavba");
    n->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(n->KaPanel2->Visible());
}

TEST_F(SubFrameTest, MonumentArrangementFollowsItsModeAfterUpdateFrame)
{
    Sub("Pamatka")->SetBool("Is pamatka", true);
    auto* art = new TKaDataClassObject(&DC_UMELECKE_PREDMETY);
    art->SetString("Nazev predmetu", "Oltář");
    art->SetDouble("Cena predmetu", 125000.0);
    Sub("Pamatka")->GetList("Umelecke predmety")->Insert(art);
    TFKPamatkaFrame* f = Make<TFKPamatkaFrame>();
    // Loading ran before the mode was known; the mode re-applies the arrangement.
    f->UpdateFrame(0, 0);
    EXPECT_FALSE(f->Visible());
    f->UpdateFrame(1, 0);
    EXPECT_TRUE(f->Visible());
    EXPECT_FALSE(f->NPPanel->Visible());
    EXPECT_TRUE(f->KaPanel3->Visible());
    f->UpdateFrame(2, 0);
    EXPECT_TRUE(f->NPPanel->Visible());
    EXPECT_GE(f->KaPanel3->Top(), f->NPPanel->Top() + f->NPPanel->Height());
    Sub("Pamatka")->SetByte("Kategorie pamatky", 1);
    f->KaSelection1->GetData();
    f->KaSelection1->ChangeData(false);
    EXPECT_TRUE(f->KaDoubleEdit1->Visible());
    f->KaGrid1->GetData();
    ASSERT_EQ(f->KaGrid1->RowCount(), 2);
    EXPECT_EQ(Raw(f->KaGrid1->Cells(0, 0)), "název:");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(1, 0)), "Oltář");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(4, 0)), "Kč");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(1, 1)), "");
    Screenshot(f, "pamatka_mode2");
}

TEST_F(SubFrameTest, AnnexesAreEditedThroughTheirDialog)
{
    struct Seen { int mode = -1; std::vector<std::uint32_t> keys; };
    static Seen seen;
    seen = Seen();
    vestora_test::ScopedHook runDialog(TFPristavbyFrame::RunDialog(), [](TFPristavbaItem* d) {
        seen.mode = d->FOpotrebeniFrame1->Mode();
        d->FOpotrebeniFrame1->KaSelection1->UpdateParams();
        for (SelItem* i = d->FOpotrebeniFrame1->KaSelection1->Params(); i && i->key != SEL_END; ++i)
            seen.keys.push_back(i->key);
        d->KaStringEdit1->SetText("Garáž");
        d->KaStringEdit1->SetData(nullptr, sopWrite);
        Screenshot(d, "pristavba_item");
        return static_cast<int>(mrOk);
    });
    data->SetBool("Is pristavba", true);
    TFPristavbyFrame* f = Make<TFPristavbyFrame>();
    EXPECT_TRUE(f->KaGrid1->Visible());
    // The button of the empty last row appends a new annex first.
    data->GetList("Pristavba")->Insert(new TKaDataClassObject(&DC_PRISTAVBA));
    f->KaGrid1ButtonClicked(f->KaGrid1, 2, 0);
    EXPECT_EQ(seen.mode, 1);
    EXPECT_EQ(seen.keys, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(Raw(data->GetList("Pristavba")->GetItem(0)->GetInternalData()->GetString("Nazev")), "Garáž");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(1, 0)), "Garáž");
    f->KaCheckBox1->SetChecked(false);
    EXPECT_FALSE(f->KaGrid1->Visible());
    runDialog.Restore();
}

}  // namespace
