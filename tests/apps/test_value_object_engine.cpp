// The value-object command's use of the report engine, on a variant made in
// the test with a small template: what the template finds on the data stack
// (options, object and method record, object record, input, a result record
// of its own), the warning that lets the command go on, and a template the
// engine cannot run.
#include <memory>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "model/MethodPriceResult.h"
#include "platform/richedit/RtfReader.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "shell/FHeaderFrame.h"
#include "platform/vcl/MenuBar.h"
#include "shell/FObjekt.h"
#include "shell/OutputCommands.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ObjectValuation.h"
#include "shell/Options.h"
#include "shell/ShellFixture.h"
#include "shell/StatusPanels.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using shelltest::ShellFixture;

namespace {
// State shared between the tests and the free functions check and calculate, which the variants
// hold as plain function pointers and which so have no fixture to reach. SetUp resets it, so a
// test sets a flag after SetUp has run.
struct Flags {
    bool warning = false;
    int calculations = 0;
    // Kept for comparing addresses; the tests don't read through it, so it doesn't matter whether
    // the record outlives the command.
    TKaDataObject* lastResult = nullptr;
};
Flags g;

// The row with the null name closes the table, so a new item goes before it.
DataItem inputItems[] = {
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
DataItem resultItems[] = {
    {"Cena celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
// The item names of these two classes are what the template's fields refer to: "Plocha" comes from
// the input, "Cena celkem" from the result. Renaming an item means changing the template in SetUp
// too.
TKaDataClass DC_TEST_VO_INPUT("DC_TEST_VO_INPUT", 0, inputItems, 0, nullptr, nullptr, true);
TKaDataClass DC_TEST_VO_RESULT("DC_TEST_VO_RESULT", 0, resultItems, 0, nullptr, nullptr, true);

// Returns 1 when it has added the warning and 0 when the list is left alone.
int check(TKaMethod*, TKaConsistList& list)
{
    if (g.warning)
        list.AddWarning("Plocha je neobvykle velká.", "Plocha");
    return g.warning;
}

// Prices the area at 1250 a unit, so the fixture's 1000 gives 1 250 000. The price goes out three
// ways: into the result record for the template, into the price record for the status bar, and as
// the return value. The result may be null and is then skipped.
double calculate(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    ++g.calculations;
    g.lastResult = result;
    const double price = method->GetInputData()->GetDouble("Plocha") * 1250.0;
    if (result)
        result->SetDouble("Cena celkem", price);
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = price;
    return price;
}

// The review type, section and two variants the tests run on, built on first use and kept between
// tests. Get() builds a new set when the registry's generation has moved on, so pointers from an
// earlier set shouldn't be held across such a change.
struct Catalogue {
    TKaMReview* type;
    TKaMSection* section;
    TKaMVariant* variant;
    TKaMVariant* missing;
    static Catalogue& Get()
    {
        static std::unique_ptr<Catalogue> c;
        if (!c || c->generation != TKaRegReviewHierarchy::Generation())
            c.reset(new Catalogue);
        return *c;
    }

private:
    // Initialized before the constructor body runs, so it holds the generation as it was before
    // the types below are created.
    unsigned generation = TKaRegReviewHierarchy::Generation();
    Catalogue()
    {
        type = new TKaMReview(139, "REV_TEST_VO", "Test", "Test", nullptr);
        type->ReviewDataClass = &DC_REVIEW_DATA;
        type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
        section = new TKaMSection("TestVoSection", "SG_OBJEKTY", "Objekty", "Objekty");
        variant = new TKaMVariant("TestVoVariant", 0, 0, "Pozemek", "Pozemek", "Ocenění pozemku", 10,
                                  &DC_TEST_VO_INPUT, &DC_TEST_VO_RESULT, check, nullptr, calculate);
        // Differs from the first variant in its names and its report title, for which SetUp makes
        // no template. Check and calculation are shared, so a run with it fails at the template
        // and not earlier.
        missing = new TKaMVariant("TestVoMissing", 0, 0, "Jiný", "Jiný", "Neexistující šablona", 10,
                                  &DC_TEST_VO_INPUT, &DC_TEST_VO_RESULT, check, nullptr, calculate);
        auto* descriptor = new TKaMethodDesc("TestVoMethod", "Metoda");
        // The order counts: a new object's method starts with the first variant, and a test picks
        // the second by its position, 1.
        descriptor->Variants.push_back(variant);
        descriptor->Variants.push_back(missing);
        section->Descriptors.push_back(descriptor);
        type->Sections.push_back(section);
    }
};

// Wraps a report command in an RTF group with the hidden-text property, the form in which the
// template below carries its fields and its end mark.
inline std::string H(const std::string& cmd) { return "{\\v " + cmd + "}"; }

class ValueObjectEngineTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        FreeOptions();
        InstallObjectWindow();
        g = Flags();
        // An in-memory profile whose template shows one item of each
        // record the command pushes.
        TKaReporter* r = main->KaReporter1;
        r->ProgramDir = "/nonexistent-vestora-program/";
        r->InitProfiles(true, false);
        r->Profiles()->pridejProfil("Základní", false);
        // The option holds the profile's Id, not its index. The template prints it through
        // [Profil], and the first test expects 1 there.
        GetOptionGroup(OG_PRINT)->SetInt32("Profil", r->Profiles()->Profily.At(0)->Id);
        GetOptionGroup(OG_PRINT)->SetByte("Symbol tis", 2);
        // The number after the bar is the count of decimals: 1000 with |2 prints as 1.000,00 and
        // 1250000 with |0 as 1.250.000.
        const std::string rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain "
                                "Objekt " + H("[Name]") + " plocha " + H("[Plocha|2]") + " cena " +
                                H("[Cena celkem|0]") + " profil " + H("[Profil]") + "\\par " + H("endtemplate") +
                                "}";
        TSouborProfilu* st = r->Profiles();
        // This name has to equal the report title of the first variant, since the title is what
        // ties a variant to its template.
        std::int32_t tid = st->pridejSablonu("Ocenění pozemku");
        std::int32_t vid = st->pridejVariantu("v", tid, false);
        TVariantaSablony* v = st->Varianty[vid];
        v->Body->Clear();
        v->Body->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
        // Volby maps a template's id to the chosen variant of it; each profile gets the choice,
        // whichever one the options name.
        for (std::size_t i = 0; i < st->Profily.Count(); ++i)
            st->Profily.At(i)->Volby[tid] = vid;
        r->Clear();

        review = std::make_unique<TKaReview>(Catalogue::Get().type);
        object = review->GetAlternative(0)->AddObject(Catalogue::Get().section);
        object->GetData()->SetString("Name", "Zahrada");
        object->GetMethod(0)->GetInputData()->SetDouble("Plocha", 1000.0);
        window = OpenObjectWindow(object, nullptr, nullptr);
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        // The window works on an object that belongs to the review, so it is taken off the
        // application and deleted before the review goes.
        if (window && KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        delete window;
        VclTest::ProcessMessages();
        review.reset();
        ShellFixture::TearDown();
        FreeOptions();
    }
    // Plain text of the active text window. With another window active it gives a marker instead,
    // so a failed search prints a readable reason.
    std::string Shown()
    {
        auto* w = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
        return w ? richedit::DocumentToPlainText(w->FTextEditorFrame1->KaRichText1->Document(), false)
                 : std::string("<no text window>");
    }

    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TFObjekt* window = nullptr;
};

TEST_F(ValueObjectEngineTest, TheTemplateFindsEveryRecordAndTheStackIsLeftAsItWas)
{
    TKaReporter* r = main->KaReporter1;
    // Depth and result record are noted before the command runs, to show afterwards that what it
    // pushed was popped and that it calculated into a different record.
    const std::size_t depth = r->DataStack().Depth();
    TKaDataObject* methodResult = object->GetMethod(0)->GetResultData();
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.boxes.empty());
    const std::string text = Shown();
    // Object record, input, the result (thousands with the options' "."),
    // and the "Print" options themselves.
    EXPECT_NE(text.find("Objekt Zahrada plocha 1.000,00 cena 1.250.000 profil 1"), std::string::npos) << text;
    EXPECT_EQ(g.calculations, 1);
    EXPECT_NE(g.lastResult, nullptr);
    EXPECT_NE(g.lastResult, methodResult) << "a result record of its own";
    EXPECT_EQ(r->DataStack().Depth(), depth);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 1250000.0);
    EXPECT_EQ(r->NumberChars.Thousands, '.');
}

TEST_F(ValueObjectEngineTest, AWarningIsShownAndTheReportFollows)
{
    g.warning = true;
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(Raw(boxes.boxes[0].Text).find("Plocha je neobvykle velká."), std::string::npos);
    // This phrase opens the box of a check that failed; a warning must come without it.
    EXPECT_EQ(Raw(boxes.boxes[0].Text).find("Nelze zobrazit"), std::string::npos);
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
    // The mask keeps the icon bits of the flags, so the buttons of the box don't affect the
    // comparison.
    EXPECT_EQ(boxes.boxes[0].Flags & 0xF0, unsigned(KaBox::IconInformation));
    EXPECT_NE(Shown().find("Objekt Zahrada"), std::string::npos);
}

TEST_F(ValueObjectEngineTest, ATemplateTheEngineCannotRunShowsNothingAndKeepsTheLastReport)
{
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    // The first run succeeds and leaves a report to compare with; the assert below makes sure that
    // the later comparison isn't between two empty texts.
    const std::string last = richedit::DocumentToPlainText(main->KaRichText1->Document(), false);
    ASSERT_NE(last.find("Zahrada"), std::string::npos);
    const int documents = DocumentCount();

    // The user brings the object window forward again (the report's window
    // came up over it).
    VclTest::ShowAndActivate(window);
    VclTest::ProcessMessages();
    KalixBasedApplication->ChangeActiveWnd(window);
    // Zero-based position in the variant list, so 1 is the variant without a template. It goes
    // through the header's selection, as a user's choice would, and the assert below confirms that
    // it reached the method.
    std::int32_t position = 1;
    window->FHeaderFrame1->VarSelection->SetData(&position, sopWrite);
    VclTest::ProcessMessages();
    ASSERT_EQ(object->GetMethod(0)->GetVariant(), Catalogue::Get().missing);
    main->MObject->OnClick(main->MObject);
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), documents);
    EXPECT_EQ(richedit::DocumentToPlainText(main->KaRichText1->Document(), false), last);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
    // One calculation from the first run and one from the run that found no template.
    EXPECT_EQ(g.calculations, 2) << "the calculation runs before the template is looked for";
}

TEST_F(ValueObjectEngineTest, OnlyTheObjectWindowIsValued)
{
    TObjectValuation& v = ObjectValuation();
    // IsObjectWindow is a hook that can be unset, so it is checked before the calls below go
    // through it.
    ASSERT_TRUE(v.IsObjectWindow);
    EXPECT_TRUE(v.IsObjectWindow(window));
    EXPECT_FALSE(v.IsObjectWindow(main));
    EXPECT_EQ(ObjectWindowMethod(main), nullptr);
    // The main window is no object window: there is no method to value, the build reports false
    // and the calculation isn't reached.
    EXPECT_FALSE(BuildObjectWindowReport(main, main));
    EXPECT_EQ(g.calculations, 0);
    // The side bar's item is wired to the command.
    ASSERT_NE(ObjectWindowHooks().ValueObject, nullptr);
}

}  // namespace

namespace {

// F9 reaches the command from the keyboard; also when the menu item is
// hidden (a review window was active before) and the menu bar has been
// rebuilt without it.
TEST_F(ValueObjectEngineTest, F9FromTheKeyboardAlsoWithTheMenuItemHidden)
{
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        main->MObject->Visible = !hidden;
        main->MenuBar1->Rebuild();
        VclTest::ShowAndActivate(main);
        // The command values the application's active window. On the second pass that would be the
        // report opened by the first, so the object window is put back each time.
        KalixBasedApplication->ChangeActiveWnd(window);
        window->FHeaderFrame1->KaStringEdit1->SetFocus();
        VclTest::ProcessMessages();
        // The counter runs on over both passes, so each pass checks for a rise of one.
        const int before = g.calculations;
        VclTest::PressKey(VK_F9);
        VclTest::ProcessMessages();
        EXPECT_EQ(g.calculations, before + 1);
        // The object window was active before the key, so finding the text here means that this
        // pass brought up a report window.
        EXPECT_NE(Shown().find("Objekt Zahrada"), std::string::npos);
    }
}

}  // namespace
