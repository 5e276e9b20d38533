// "Jiná stavba" (a structure priced in another way) in its object window
// under the decrees that do not apply all of its entries: the window says
// which of them count for nothing, and F9 names each one the valuer gave,
// in its box and its report, instead of passing over it. And a national
// monument under 178/1994, which is valued without wear: its window and its
// report say so.
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "support/CaptionCheck.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class ValueOtherStructureTest : public ValueWalkTest {
protected:
    // A number field: its text selected with the mouse, the value typed,
    // Tab.
    void Retype(TKaDoubleEdit* edit, const char* text)
    {
        edit->SetFocus();
        Settle();
        edit->SelectAll();
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        Settle();
    }
    // 100 000 Kč, a new structure without wear (age 0, 80 years to go).
    TFJinaStavbaFrame* OpenStructure(unsigned char decree)
    {
        auto* f = Open<TFJinaStavbaFrame>("Jina stavba ", decree);
        if (!f)
            return nullptr;
        VclTest::ShowAndActivate(window);
        Settle();
        TypeInto(f->KaDoubleEdit1, "100000");
        TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
        TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "80");
        return f;
    }
};

// 178/1994 and 295/1995 take the structure at its price: Ki and Kp typed
// in the window change nothing (100 000 Kč stays 100 000 Kč). The window
// says so beside them, and F9 names the values typed.
TEST_F(ValueOtherStructureTest, KiAndKpOfTheOlderDecreesAreSaidToCountForNothing)
{
    struct Case {
        unsigned char decree;
        const char* ki;
        const char* kp;
        const char* label;
        const char* note;
    } const cases[] = {
        {1, "1,5", nullptr,
         "Vyhláška č. 178/1994 Sb. koeficienty Ki a Kp u jiné stavby neuplatňuje: cena stavby se jimi nemění.",
         "Vyhláška č. 178/1994 Sb. koeficienty Ki a Kp u jiné stavby neuplatňuje: zadané Ki 1,500 a Kp 1,000 "
         "cenu stavby nemění."},
        {2, "1,2", "1,5",
         "Vyhláška č. 295/1995 Sb. koeficienty Ki a Kp u jiné stavby neuplatňuje: cena stavby se jimi nemění.",
         "Vyhláška č. 295/1995 Sb. koeficienty Ki a Kp u jiné stavby neuplatňuje: zadané Ki 1,200 a Kp 1,500 "
         "cenu stavby nemění."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.decree));
        TFJinaStavbaFrame* f = OpenStructure(c.decree);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->UnappliedLabel->Visible());
        EXPECT_EQ(Raw(f->UnappliedLabel->Caption()), c.label);
        EXPECT_EQ(captiontest::CutCaptions(f->UnappliedLabel), "");
        Retype(f->KaDoubleEdit2, c.ki);
        if (c.kp)
            Retype(f->KaDoubleEdit3, c.kp);
        Screenshot(window, c.decree == 1 ? "other_structure_unapplied_178" : "other_structure_unapplied_295");

        const Printed report = Value(true);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.note), std::string::npos) << U(boxes.texts[0]);
        EXPECT_TRUE(report.Has(std::string("Upozornění: ") + c.note)) << U(report.text);
        EXPECT_TRUE(report.Has("Cena upravená:\t100 000")) << U(report.text);
        EXPECT_TRUE(report.Has("Cena zjištěná:\t100 000")) << U(report.text);
        CloseWindow();
    }
}

// From 279/1997 the Ki and Kp typed price the structure; its Kp is never
// determined automatically nor corrected: under 640/2004 a correction of
// +10 % with its justification changes nothing (100 000 × 1,0 × 1,0). The
// window says so, and F9 names the correction.
TEST_F(ValueOtherStructureTest, AKpCorrectionIsSaidToCountForNothing)
{
    TFJinaStavbaFrame* f = OpenStructure(10);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->UnappliedLabel->Visible());
    EXPECT_EQ(Raw(f->UnappliedLabel->Caption()),
              "U jiné stavby se uplatní koeficient Kp zadaný výše; automatické stanovení Kp ani jeho korekce se "
              "neuplatňují.");
    EXPECT_EQ(captiontest::CutCaptions(f->UnappliedLabel), "");
    TFKorekceKPFrame* correction = f->FKorekceKPFrame1;
    ASSERT_TRUE(correction->Visible());
    f->KaScrollBox1->ScrollInView(correction->KaCheckBox1);
    Settle();
    VclTest::Click(correction->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("KP.Is korekce KP"));
    Retype(correction->KaDoubleEdit1, "10");
    ASSERT_DOUBLE_EQ(Input()->GetDouble("KP.Korekce KP"), 10.0);
    Screenshot(window, "other_structure_kp_correction_unapplied");

    const Printed report = Value(true);
    const std::string note =
        "Korekce koeficientu Kp (10,0 %) se u jiné stavby neuplatňuje a cenu nemění: koeficient Kp se zadává přímo.";
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find(note), std::string::npos) << U(boxes.texts[0]);
    EXPECT_TRUE(report.Has("Upozornění: " + note)) << U(report.text);
    EXPECT_TRUE(report.Has("Cena zjištěná:\t100 000")) << U(report.text);
}

// Nothing typed that counts for nothing: nothing is said at F9.
TEST_F(ValueOtherStructureTest, UntouchedCoefficientsAreNotNamed)
{
    for (unsigned char decree : {1, 10}) {
        SCOPED_TRACE(int(decree));
        ASSERT_NE(OpenStructure(decree), nullptr);
        const Printed report = Value();
        EXPECT_FALSE(report.Has("Upozornění")) << U(report.text);
        CloseWindow();
    }
}

// A national monument under 178/1994: its window says, where the category
// is chosen, that it is valued without wear (the wear of 40 % typed below
// stays unused), with the caption of its renewal costs whole; the report
// says it too and prints no wear.
TEST_F(ValueOtherStructureTest, ANationalMonumentUnder178SaysItHasNoWear)
{
    auto* f = Open<TFJinaStavbaFrame>("Jina stavba ", 1);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    Settle();
    TypeInto(f->KaDoubleEdit1, "100000");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "40");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "60");
    TFKPamatkaFrame* monument = f->FKPamatkaFrame1;
    f->KaScrollBox1->ScrollInView(monument->KaCheckBox1);
    Settle();
    VclTest::Click(monument->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Pamatka.Is pamatka"));
    EXPECT_FALSE(monument->NoWearLabel->Visible());
    Choose(f, monument->KaSelection1, "Stavba je národní kulturní památka");
    Settle();
    ASSERT_EQ(Input()->GetByte("Pamatka.Kategorie pamatky"), 1);
    ASSERT_TRUE(monument->NoWearLabel->Visible());
    EXPECT_EQ(Raw(monument->NoWearLabel->Caption()),
              "Národní kulturní památka se podle této vyhlášky oceňuje bez odpočtu opotřebení.");
    ASSERT_TRUE(monument->KaLabel1->Visible());
    EXPECT_EQ(Raw(monument->KaLabel1->Caption()), "Náklady na nutné obnovení kulturní památky:");
    EXPECT_EQ(captiontest::CutCaptions(monument), "");
    f->KaScrollBox1->ScrollInView(monument->NoWearLabel);
    Settle();
    Screenshot(window, "other_structure_national_monument_178");

    const Printed report = Value(true);
    EXPECT_TRUE(report.Has("Národní kulturní památka se oceňuje bez odpočtu opotřebení.")) << U(report.text);
    EXPECT_FALSE(report.Has("Odpočet opotřebení")) << U(report.text);

    // An ordinary monument keeps its wear, and nothing is said.
    Choose(f, monument->KaSelection1, "Stavba je kulturní památka");
    Settle();
    EXPECT_FALSE(monument->NoWearLabel->Visible());
}

}  // namespace
