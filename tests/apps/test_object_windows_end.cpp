// Object windows of a decree review as a valuer leaves them open: the review
// opened with "Otevřít" from the test data, its objects' windows opened the
// way its lists open them, with the program's frames. "Konec" asks about
// what can be mended in them once, naming the windows, and nothing about
// what cannot be mended there (a gap of the decree's tables); F9 tells such
// a gap once per window.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "ValueSupport.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/FPorovAdminFrame.h"
#include "frames/buildings/FPorovAdminItem.h"
#include "frames/buildings/FStudnaFrame.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/Threads.h"
#include "frames/land/GrowthFrames.h"
#include "frames/land/LandFrames.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/FPozemkyBase.h"
#include "methods/BudovyAHaly.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/Pozemky.h"
#include "methods/PorovnavaciMetoda.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/MenuBar.h"
#include "shell/FObjekt.h"
#include "platform/vcl/MDI.h"
#include "shell/FPosudek.h"
#include "shell/ShellFixture.h"
#include "shell/SideBar.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RtfReader.h"
#include "support/ScopedHook.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;
using vestora_test::Raw;

namespace {

namespace fs = std::filesystem;

class ObjectWindowsAtEnd : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        RegisterReviewTypes();
        RegisterBuildingMethodUnits();
        TKaDataClass::RegisterDataClass(&DC_POZEMKY);
        InstallObjectWindow();
        InstallBuildingFrames(nullptr);
        InstallLandFrames();
        InstallGrowthFrames();
        // The program's own town lexicon, as the program reads it.
        SetLexikonDatabasePath(VESTORA_PROGRAM_DIR "/Lexikon.db");
        FreeOptions();
        valuetest::SetUpReporter(main);
        main->SetBounds(0, 0, 1200, 900);
    }
    void TearDown() override
    {
        ShellFixture::TearDown();
        FreeOptions();
    }
    // "Otevřít" of a copy of the test document.
    TKaReview* Open(const char* name)
    {
        const fs::path file = fs::path(folder->Native(name));
        fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / name, file, fs::copy_options::overwrite_existing);
        AnswerFileDialog(TKaString(Utf8ToCp1250(file.string()).c_str()), 1);
        main->BOpen->Click();
        VclTest::ProcessMessages();
        return dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    }
    static std::vector<TKaObject*> Objects(TKaReview* review)
    {
        std::vector<TKaObject*> objects;
        for (unsigned short a = 0; a < review->GetAlternativeCount(); ++a)
            if (TKaAlternative* alternative = review->GetAlternative(a))
                for (unsigned short o = 0; o < alternative->GetObjectCount(); ++o)
                    if (TKaObject* object = alternative->GetObject(o))
                        objects.push_back(object);
        return objects;
    }
    static int ObjectWindows()
    {
        int n = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            n += dynamic_cast<TFObjekt*>(Screen->Forms(i)) != nullptr && Screen->Forms(i)->Visible();
        return n;
    }
    // The review's objects, each in its window opened as its list opens it.
    std::vector<TFObjekt*> OpenObjectWindows(TKaReview* review)
    {
        std::vector<TFObjekt*> windows;
        auto* reviewWindow = dynamic_cast<TKaForm*>(review->Window);
        for (TKaObject* object : Objects(review)) {
            TFObjekt* window = OpenObjectWindow(object, reviewWindow, nullptr);
            VclTest::ProcessMessages();
            if (window)
                windows.push_back(window);
        }
        return windows;
    }
    static TKaObject* Named(TKaReview* review, const char* name)
    {
        for (TKaObject* object : Objects(review))
            if (Raw(object->GetData()->GetString("Name")) == name)
                return object;
        return nullptr;
    }
    // A flat of 60 m² in a building of kind J (a multi-flat house), which
    // the decree values by comparison only, added to the review's objects
    // with everything else its check asks for: masonry, the co-ownership
    // share 1/3 and the expert's wear of 0 %.
    static TKaObject* AddFlatOfKindJ(TKaReview* review)
    {
        const std::string id = "Byt v budově 640";
        for (TKaMSection* section : review->GetReviewType()->Sections)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants) {
                    if (!v || id != v->Id)
                        continue;
                    TKaObject* flat = review->GetAlternative(0)->AddObject(section);
                    flat->GetData()->SetString("Name", "Byt 2+1");
                    flat->GetMethod(0)->SetDescriptor(desc);
                    flat->GetMethod(0)->SetVariant(v);
                    TKaDataObject* in = flat->GetMethod(0)->GetInputData();
                    in->SetDword("Typ", 9);
                    in->SetByte("Konstrukce", 0);
                    auto* area = new TKaDataClassObject(&DC_PLOCHA);
                    area->SetExpression("Plocha", TKaExpression("60"));
                    in->GetList("Plocha")->Insert(area);
                    in->SetDword("SPodil 1", 1);
                    in->SetDword("SPodil 2", 3);
                    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
                    in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
                    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
                    return flat;
                }
        return nullptr;
    }
    // A building of kind J (a multi-flat house) under 640/2004 added to the
    // review's objects with everything its check asks for: masonry, one
    // storey of 10 × 10 m, 3 m high, 300 m³, the expert's wear of 0 %. The
    // decree's table of the elements' shares holds no row of kind J.
    static TKaObject* AddBuildingOfKindJ(TKaReview* review, const char* name)
    {
        for (TKaMSection* section : review->GetReviewType()->Sections)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants) {
                    if (!v || std::string(v->Id) != "Budova 640")
                        continue;
                    TKaObject* building = review->GetAlternative(0)->AddObject(section);
                    building->GetData()->SetString("Name", name);
                    building->GetMethod(0)->SetDescriptor(desc);
                    building->GetMethod(0)->SetVariant(v);
                    TKaDataObject* in = building->GetMethod(0)->GetInputData();
                    in->SetDword("Typ", 9);
                    in->SetByte("Konstrukce", 0);
                    auto* space = new TKaDataClassObject(&DC_OP);
                    space->SetString("Nazev", "1.NP");
                    space->SetExpression("OP", TKaExpression("10*10*3"));
                    in->GetList("OP")->Insert(space);
                    auto* storey = new TKaDataClassObject(&DC_PODLAZI);
                    storey->SetString("Nazev", "1.NP");
                    storey->SetExpression("Plocha", TKaExpression("10*10"));
                    storey->SetDouble("Vyska", 3.0);
                    in->GetList("Podlazi")->Insert(storey);
                    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
                    in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
                    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
                    return building;
                }
        return nullptr;
    }
    // "Prohlédnout odhad" with the review's window active: the text of the
    // box shown before the report ("" when none showed) and the report's.
    std::pair<std::string, std::string> Preview(TKaReview* review)
    {
        KalixBasedApplication->ChangeActiveWnd(dynamic_cast<TKaForm*>(review->Window));
        VclTest::ProcessMessages();
        boxes.Clear();
        main->MPreview->Click();
        VclTest::ProcessMessages();
        const std::string box = boxes.texts.empty() ? std::string() : boxes.texts[0];
        auto* preview = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return {box, std::string()};
        const std::string text =
            richedit::DocumentToPlainText(preview->FTextEditorFrame1->KaRichText1->Document(), false);
        VclTest::CloseWindow(preview);
        VclTest::ProcessMessages();
        return {box, text};
    }
    // A new object of the review valued by the variant (named unless `name`
    // is null), its window opened as its list opens it and brought up.
    static TFObjekt* AddObjectWindow(TKaReview* review, const char* variantId, const char* name)
    {
        TKaObject* object = nullptr;
        for (TKaMSection* section : review->GetReviewType()->Sections)
            for (TKaMethodDesc* desc : section->Descriptors)
                for (TKaMVariant* v : desc->Variants)
                    if (!object && v && std::string(v->Id) == variantId) {
                        object = review->GetAlternative(0)->AddObject(section);
                        if (name)
                            object->GetData()->SetString("Name", name);
                        object->GetMethod(0)->SetDescriptor(desc);
                        object->GetMethod(0)->SetVariant(v);
                    }
        if (!object)
            return nullptr;
        TFObjekt* window = OpenObjectWindow(object, dynamic_cast<TKaForm*>(review->Window), nullptr);
        if (window) {
            VclTest::ShowAndActivate(window);
            VclTest::ProcessMessages();
        }
        return window;
    }
    // A fish pond of 540/2002 added to the review's objects (named unless
    // `name` is null), its window opened as its list opens it, and what the
    // valuer measured typed into its frame: 5 000 m², its age (unless null),
    // a dam of 100 m with a crown of 4 m, 2 m of water, 1 m above it,
    // 20 000 m³ of water a year (but the field `leftOut`).
    TFObjekt* AddPond(TKaReview* review, const char* name, const char* age = "30", const char* leftOut = nullptr)
    {
        TFObjekt* window = AddObjectWindow(review, "Rybnik 540", name);
        if (!window)
            return nullptr;
        if (age)
            TypeInto(window, "KaIntEdit1", age);
        for (const auto& field : std::vector<std::pair<const char*, const char*>>{{"KaExpEdit1", "5000"},
                                                                                 {"KaDoubleEdit1", "100"},
                                                                                 {"KaDoubleEdit2", "4"},
                                                                                 {"KaDoubleEdit3", "2"},
                                                                                 {"KaDoubleEdit4", "1"},
                                                                                 {"KaDoubleEdit8", "20000"}})
            if (!leftOut || std::string(leftOut) != field.first)
                TypeInto(window, field.first, field.second);
        return window;
    }
    // A field of the window's frame entered with the mouse, the text typed,
    // Tab.
    static void TypeInto(TFObjekt* window, const char* field, const char* text)
    {
        auto* frame = dynamic_cast<TFStructureFrameBase*>(window->MethodFrame());
        auto* edit = frame ? dynamic_cast<TWinControl*>(frame->FindComponent(field)) : nullptr;
        ASSERT_NE(edit, nullptr) << field;
        // A formula is typed into the edit part of its field.
        if (auto* formula = dynamic_cast<TKaExpEdit*>(edit))
            edit = formula->Edit();
        frame->KaScrollBox1->ScrollInView(edit);
        VclTest::ProcessMessages();
        VclTest::Click(edit, 5, 5);
        VclTest::ProcessMessages();
        ASSERT_EQ(VclTest::FocusedControl(), edit) << field;
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    // "OK-Zavřít" of the window's side bar.
    static void CloseBySideBar(TFObjekt* window)
    {
        TSideBarItem* close = window->dxSideBar1->Groups(0)->Items(0);
        ASSERT_EQ(Raw(AnsiString(close->Caption)), "OK-Zavřít");
        window->dxSideBar1->ScrollIntoView(close);
        const TRect r = window->dxSideBar1->ItemRect(close);
        VclTest::Click(window->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
    }
    // "Konec" of the menu "Soubor".
    void End()
    {
        VclTest::ShowAndActivate(main);
        main->MenuBar1->OpenMenu(main->BSoubor);
        ASSERT_TRUE(main->KOnec1->Visible && main->KOnec1->Enabled);
        main->KOnec1->Click();
        VclTest::ProcessMessages();
    }
};

// The six object windows of a 640/2004 review; two of them hold what the
// valuer can mend there (an age left out), one of them beside a gap of the
// decree's table (an age the fruit trees' table lacks): "Konec" asks about
// both in one box that names the two windows, and leaves the gap out. No
// closes everything without another question; Yes keeps the program with
// the first window named in front.
TEST_F(ObjectWindowsAtEnd, KonecAsksOnceAboutWhatCanBeMendedNamingTheWindows)
{
    const std::string question =
        "Okno „Rodinný dům“:\r\n"
        "Chyba: Chybí uvedeno stáří objektu\r\n\r\n"
        "Okno „Ovocné stromy“:\r\n"
        "Chyba: Chybí zadat stáří porostu\r\n\r\n"
        "Chcete chybu hned napravit?";
    struct Case {
        const char* answer;
        int id;
        int windowsLeft;
    } cases[] = {{"No", KaBox::IdNo, 0}, {"Yes", KaBox::IdYes, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ShellMemoryOptions().SetBool("Program", "Auto save", true);
        TKaReview* review = Open("report640.pos");
        ASSERT_NE(review, nullptr);
        // The ages the valuer left out, in the house and in the fruit trees.
        TKaObject* house = Named(review, "Rodinný dům");
        TKaObject* trees = Named(review, "Ovocné stromy");
        ASSERT_TRUE(house && trees);
        house->GetMethod(0)->GetInputData()->GetDataObject("Opotrebeni")->SetWord("Stari", 0xFFFF);
        TKaList* rows = trees->GetMethod(0)->GetInputData()->GetList("Ovocne");
        ASSERT_GT(rows->GetSize(), 0);
        rows->GetItem(0)->GetInternalData()->SetWord("Stari", 0xFFFF);
        const std::vector<TFObjekt*> windows = OpenObjectWindows(review);
        ASSERT_EQ(windows.size(), 6u);
        TFObjekt* houseWindow = nullptr;
        for (TFObjekt* w : windows)
            if (w->Object() == house)
                houseWindow = w;
        ASSERT_NE(houseWindow, nullptr);

        boxes.Clear();
        boxes.answers = {KaBox::IdYes, c.id};
        End();
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[0].rfind("Chcete opravdu zavřít aplikaci Vestora", 0), 0u);
        EXPECT_EQ(boxes.texts[1], question) << vestora_test::Utf8(TKaString(boxes.texts[1].c_str()));
        EXPECT_EQ(boxes.captions[1], "Chyba");
        EXPECT_EQ(boxes.flags[1] & 0xF, unsigned(KaBox::YesNo));
        EXPECT_EQ(ObjectWindows(), c.windowsLeft);
        if (c.id == KaBox::IdYes) {
            EXPECT_EQ(DocumentCount(), 1);
            EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), houseWindow);
            EXPECT_EQ(main->MDIClient->TopChild(), houseWindow);
            Screenshot(main, "konec_mend_first_window");
            // Everything closed for the next case, without questions.
            boxes.answers = {KaBox::IdYes, KaBox::IdNo};
            End();
        }
        EXPECT_EQ(DocumentCount(), 0);
        Application->ClearTerminated();
    }
}

// A flat of kind J has no cost price under 640/2004: the check says so,
// and nothing in the window can change it. Closing its window with "OK-Zavřít"
// asks nothing, and "Konec" names only the window whose error can be mended
// (the house's missing age), not the flat's.
TEST_F(ObjectWindowsAtEnd, AFlatOfKindJIsNotOfferedForMending)
{
    TKaReview* review = Open("report640.pos");
    ASSERT_NE(review, nullptr);
    TKaObject* flat = AddFlatOfKindJ(review);
    ASSERT_NE(flat, nullptr);
    auto* reviewWindow = dynamic_cast<TKaForm*>(review->Window);
    // The flat's window (its frame fills in the standard equipment), and
    // what the check then says of the flat: the sentence, beyond mending.
    TFObjekt* window = OpenObjectWindow(flat, reviewWindow, nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    TKaConsistList findings;
    flat->GetMethod(0)->CheckConsistency(findings);
    ASSERT_FALSE(findings.IsError()) << vestora_test::Utf8(findings.AsText());
    ASSERT_TRUE(findings.IsWarning());
    EXPECT_FALSE(findings.IsWarningToCorrect()) << vestora_test::Utf8(findings.AsText());

    // The window closed by its side bar's "OK-Zavřít".
    Screenshot(window, "flat_kind_j_window");
    std::weak_ptr<int> alive = window->AliveToken();
    boxes.Clear();
    TSideBarGroup* group = window->dxSideBar1->Groups(0);
    TSideBarItem* close = group->Items(0);
    ASSERT_EQ(Raw(AnsiString(close->Caption)), "OK-Zavřít");
    window->dxSideBar1->ScrollIntoView(close);
    const TRect r = window->dxSideBar1->ItemRect(close);
    VclTest::Click(window->dxSideBar1, r.left + 20, r.top + 10);
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    EXPECT_TRUE(alive.expired());

    // "Konec" with every window open, the house's age left out.
    TKaObject* house = Named(review, "Rodinný dům");
    ASSERT_NE(house, nullptr);
    house->GetMethod(0)->GetInputData()->GetDataObject("Opotrebeni")->SetWord("Stari", 0xFFFF);
    ASSERT_EQ(OpenObjectWindows(review).size(), 7u);
    boxes.Clear();
    boxes.answers = {KaBox::IdYes, KaBox::IdNo};
    End();
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1],
              "Okno „Rodinný dům“:\r\n"
              "Chyba: Chybí uvedeno stáří objektu\r\n\r\n"
              "Chcete chybu hned napravit?")
        << vestora_test::Utf8(TKaString(boxes.texts[1].c_str()));
    EXPECT_EQ(ObjectWindows(), 0);
    EXPECT_EQ(DocumentCount(), 0);
    Application->ClearTerminated();
}

// "Ocenit objekt" (F9) in the window of the fruit trees, whose age the
// decree's table lacks: the first F9 tells the gap, the second in the same
// window values without telling it again; a window opened anew tells it
// once more. Every F9 shows its report.
TEST_F(ObjectWindowsAtEnd, F9TellsAGapOfTheTablesOncePerWindow)
{
    TKaReview* review = Open("report640.pos");
    ASSERT_NE(review, nullptr);
    TKaObject* trees = Named(review, "Ovocné stromy");
    ASSERT_NE(trees, nullptr);
    auto* reviewWindow = dynamic_cast<TKaForm*>(review->Window);
    const std::string gap =
        "Upozornění: Porosty: v tabulce ovocných stromů chybí koeficient stáří druhu „jabloň - vysokokmen nebo "
        "polokmen“ pro stáří 10 let, použita základní cena 200,00 Kč.";
    struct Step {
        const char* what;
        bool newWindow;
        bool told;
    } steps[] = {{"first F9", true, true}, {"second F9 in the same window", false, false},
                 {"third F9 in the same window", false, false}, {"F9 in a window opened anew", true, true}};
    TFObjekt* window = nullptr;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.newWindow) {
            if (window) {
                VclTest::CloseWindow(window);
                VclTest::ProcessMessages();
                ASSERT_EQ(ObjectWindows(), 0);
            }
            window = OpenObjectWindow(trees, reviewWindow, nullptr);
            ASSERT_NE(window, nullptr);
            VclTest::ProcessMessages();
        }
        boxes.Clear();
        valuetest::PressF9(window);
        if (step.told) {
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], gap) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
            EXPECT_EQ(boxes.captions[0], "Upozornění");
        } else {
            EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
        }
        // The report of the trees is shown all the same, the gap noted in it.
        TFTextEditor* report = valuetest::ActiveTextWindow();
        ASSERT_NE(report, nullptr);
        const std::string text = valuetest::TextOf(report);
        EXPECT_NE(text.find("Cena porostů celkem"), std::string::npos) << vestora_test::Utf8(TKaString(text.c_str()));
        EXPECT_NE(text.find(gap), std::string::npos);
        VclTest::CloseWindow(report);
        VclTest::ProcessMessages();
    }
}

// A review of 540/2002 whose municipality has no building-land price (no
// window of this edition enters it), with a fish pond entered in full. F9
// refuses the pond as the check says; closing its window asks nothing about
// what no window can mend; the review's report ("Prohlédnout odhad") prints
// in the pond's place that it cannot be valued and why, no price of its
// land or of it, and no total counts a part of it. The garden, priced from
// the same price, is refused alike: the total is that of the houses, the
// fruit trees and the right of way (3 204 105,60 + 600 + 12 345; stored
// while an easement "ocenit samostatně" counted into the total, it is read
// as added).
TEST_F(ObjectWindowsAtEnd, APondWhoseLandCannotBePricedIsNotValued)
{
    TKaReview* review = Open("report540.pos");
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetDouble("Cena SPoz", std::nan(""));
    TFObjekt* window = AddPond(review, "Rybník");
    ASSERT_NE(window, nullptr);
    TKaDataObject* in = window->Object()->GetMethod(0)->GetInputData();
    EXPECT_EQ(in->GetExpression("Rozloha").Evaluate(), 5000.0);
    EXPECT_EQ(in->GetWord("Stari"), 30);
    EXPECT_EQ(in->GetDouble("Zasobeni vodou"), 20000.0);
    Screenshot(window, "pond_without_land_price");

    // F9: the check's error, no report.
    boxes.Clear();
    valuetest::PressF9(window);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // The message says why no entry of this edition mends it.
    EXPECT_EQ(boxes.texts[0], "Nelze zobrazit výpočet objektu. Chyba: Rybník nelze ocenit: od vyhlášky 338/2001 Sb. "
                              "se jeho pozemek oceňuje z ceny stavebního pozemku obce, kterou tato verze programu "
                              "nezadává")
        << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    EXPECT_EQ(boxes.captions[0], "Chyba");
    EXPECT_EQ(valuetest::ActiveTextWindow(), nullptr);

    // "OK-Zavřít": nothing asked, the window closes.
    std::weak_ptr<int> alive = window->AliveToken();
    boxes.Clear();
    CloseBySideBar(window);
    EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    EXPECT_TRUE(alive.expired());

    // "Prohlédnout odhad": the check's box first, then the report.
    KalixBasedApplication->ChangeActiveWnd(dynamic_cast<TKaForm*>(review->Window));
    VclTest::ProcessMessages();
    boxes.Clear();
    main->MPreview->Click();
    VclTest::ProcessMessages();
    ASSERT_GE(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Chyba: Chybí zadat cenu stavebního pozemku obce"), std::string::npos)
        << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    EXPECT_NE(boxes.texts[0].find("Chyba: Rybník nelze ocenit: od vyhlášky 338/2001 Sb."), std::string::npos);
    auto* preview = dynamic_cast<TFTextEditor*>(KalixBasedApplication->GetActiveWindow());
    ASSERT_NE(preview, nullptr);
    const std::string text =
        richedit::DocumentToPlainText(preview->FTextEditorFrame1->KaRichText1->Document(), false);
    // Paragraphs end with "\r\n" in the text.
    const std::string refusal = "Objekt nelze ocenit, jeho cena se do ocenění nezapočítává:\r\n"
                                "Chyba: Chybí zadat cenu stavebního pozemku obce\r\n";
    const std::string pondRefusal = "Objekt nelze ocenit, jeho cena se do ocenění nezapočítává:\r\n"
                                    "Chyba: Rybník nelze ocenit: od vyhlášky 338/2001 Sb. se jeho pozemek oceňuje "
                                    "z ceny stavebního pozemku obce, kterou tato verze programu nezadává\r\n";
    EXPECT_NE(text.find("a) Rybník\r\n" + pondRefusal + "D. Ocenění trvalých porostů"), std::string::npos)
        << vestora_test::Utf8(TKaString(text.c_str()));
    EXPECT_NE(text.find("a) Zahrada\r\n" + refusal + "C. Ocenění rybníků"), std::string::npos);
    for (const char* never : {"Cena pozemku pod vodní plochou", "Cena rybníka celkem", "Cena Rybník",
                              "Cena Zahrada", "Cena stavebních pozemků"})
        EXPECT_EQ(text.find(never), std::string::npos) << never;
    EXPECT_NE(text.find("Výsledná cena celkem\t3 217 050,60 Kč"), std::string::npos)
        << vestora_test::Utf8(TKaString(text.c_str()));
    EXPECT_NE(text.find("Objekty, které nelze ocenit, nejsou v ceně celkem započteny."), std::string::npos);
    Screenshot(preview, "pond_without_land_price_report");
    VclTest::CloseWindow(preview);
    VclTest::ProcessMessages();
    // The review, with a flat valued by comparison added, is kept in the
    // build folder to be walked in the program.
    TFObjekt* flat = AddObjectWindow(review, "PorovAdminByt 540", "Byt 3+1");
    ASSERT_NE(flat, nullptr);
    VclTest::CloseWindow(flat);
    VclTest::ProcessMessages();
    fs::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/rybnik540.pos"));
    boxes.answers = {KaBox::IdYes, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}

// "Konec" with two ponds' windows open: the named one lacks only the
// municipality's price, which no window mends, and is not named; the
// unnamed one lacks its age as well, which its window mends: the box names
// that window by what it values and lists only its age.
TEST_F(ObjectWindowsAtEnd, KonecOffersOnlyWhatAWindowCanMend)
{
    TKaReview* review = Open("report540.pos");
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetDouble("Cena SPoz", std::nan(""));
    ASSERT_NE(AddPond(review, "Rybník"), nullptr);
    TFObjekt* unnamed = AddPond(review, nullptr, nullptr);
    ASSERT_NE(unnamed, nullptr);
    // A new pond's age field is empty, not 65 535.
    auto* frame = dynamic_cast<TFStructureFrameBase*>(unnamed->MethodFrame());
    auto* age = dynamic_cast<TWinControl*>(frame->FindComponent("KaIntEdit1"));
    ASSERT_NE(age, nullptr);
    EXPECT_EQ(Raw(age->Text()), "");
    EXPECT_EQ(unnamed->Object()->GetMethod(0)->GetInputData()->GetWord("Stari"), 0xFFFF);
    frame->KaScrollBox1->ScrollInView(age);
    VclTest::ProcessMessages();
    Screenshot(unnamed, "pond_new_age_empty");
    boxes.Clear();
    boxes.answers = {KaBox::IdYes, KaBox::IdNo};
    End();
    ASSERT_EQ(boxes.texts.size(), 2u) << vestora_test::Utf8(TKaString(boxes.texts.back().c_str()));
    EXPECT_EQ(boxes.texts[1],
              "Okno objektu bez názvu (Rybníky a vodní plochy):\r\n"
              "Chyba: Chybí vyplněno stáří rybníka.\r\n\r\n"
              "Chcete chybu hned napravit?")
        << vestora_test::Utf8(TKaString(boxes.texts[1].c_str()));
    EXPECT_EQ(ObjectWindows(), 0);
    EXPECT_EQ(DocumentCount(), 0);
    Application->ClearTerminated();
}

// A flat of a 540/2002 review valued by comparison, in its window over the
// review's window: the criterion dialog opened by the first criterion's
// button ("Nastav") offers its five steps by their numerals I to V (the
// steps' texts of the decree's annex are not transcribed yet), each enabled;
// the valuer picks V and "Ok": the criterion takes step V and the flat's
// window, not the review's, is in front again.
TEST_F(ObjectWindowsAtEnd, TheCriterionDialogOffersEveryStepAndHandsBackToTheFlat)
{
    TKaReview* review = Open("report540.pos");
    ASSERT_NE(review, nullptr);
    TFObjekt* window = AddObjectWindow(review, "PorovAdminByt 540", "Byt 3+1");
    ASSERT_NE(window, nullptr);
    auto* frame = dynamic_cast<TFPorovAdminFrame*>(window->MethodFrame());
    ASSERT_NE(frame, nullptr);
    TKaList* criteria = window->Object()->GetMethod(0)->GetInputData()->GetList("Porovnani");
    ASSERT_EQ(criteria->GetSize(), 22);
    frame->PageControl1->SetActivePage(frame->TabSheet2);
    VclTest::ProcessMessages();

    std::vector<std::string> captions;
    std::vector<bool> enabled;
    vestora_test::ScopedHook runner(TFPorovAdminItem::ModalRunner, [&](TFPorovAdminItem* d) {
        TThread::Queue([&, d] {
            VclTest::ProcessMessages();
            for (TKaRadioButton* b : d->KaRadioButton) {
                captions.push_back(Raw(b->Caption()));
                enabled.push_back(b->Enabled());
            }
            Screenshot(d, "porov_admin_criterion_numerals");
            VclTest::Click(d->KaRadioButton[4], 5, 5);
            VclTest::ProcessMessages();
            VclTest::Click(d->KaButton1, 10, 10);
            // Never left waiting: a click that did not land cancels.
            if (d->ModalResult() == mrNone)
                d->SetModalResult(mrCancel);
        });
        return d->ShowModal();
    });
    // The button of the first criterion: a click on the criterion's line
    // puts the line's buttons there, then its button is clicked.
    TKaSheet* sheet = frame->KaGrid1;
    TGridLine* line = sheet->GetLine(0);
    ASSERT_NE(line, nullptr);
    VclTest::Click(sheet, sheet->Columns()->GetItem(0)->Left() + 5, line->Top() + 5);
    VclTest::ProcessMessages();
    auto* button = dynamic_cast<TKaButton*>(line->Cell(1) ? line->Cell(1)->Editor() : nullptr);
    ASSERT_NE(button, nullptr);
    VclTest::Click(button, 5, 5);
    VclTest::ProcessMessages();

    EXPECT_EQ(captions, (std::vector<std::string>{"I", "II", "III", "IV", "V"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, true, true}));
    EXPECT_EQ(criteria->GetItem(0)->GetInternalData()->GetByte("Hodnota"), 4);
    // The program active again, as the desktop makes it once the dialog is
    // gone: the keyboard focus is back on the criterion's button, in the
    // flat's window, which is in front (a focus left elsewhere would bring
    // that window up).
    VclTest::ShowAndActivate(main);
    VclTest::ProcessMessages();
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
    EXPECT_EQ(main->MDIClient->TopChild(), window);
    TWinControl* focused = VclTest::FocusedControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(GetParentForm(focused), window);
    TGridLine* again = sheet->GetLine(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(focused, again->Cell(1) ? again->Cell(1)->Editor() : nullptr);
    Screenshot(main, "porov_admin_after_ok");
    boxes.answers = {KaBox::IdYes, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}


// A review of 540/2002 whose municipality has no building-land price: the
// garden, the only land, and the pond, the only pond, are refused. Both
// recapitulations of the layout the valuer gets (one line a section) say
// "nelze ocenit" for the two sections, not 0 Kč, and total the houses, the
// fruit trees and the right of way alone:
//   before the wear  3 442 632 + 600 + 12 345    = 3 455 577
//   resulting        3 204 105,60 + 600 + 12 345 = 3 217 050,60
// (the right of way, stored while an easement "ocenit samostatně" counted
// into the total, is read as added).
// The box before the report names the object of each finding: the same
// error twice, once for the garden and once for the pond.
TEST_F(ObjectWindowsAtEnd, ASectionWhoseObjectsAreAllRefusedSaysSoInTheRecapitulations)
{
    TKaReview* review = Open("report540.pos");
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetDouble("Cena SPoz", std::nan(""));
    TFObjekt* window = AddPond(review, "Rybník");
    ASSERT_NE(window, nullptr);
    CloseBySideBar(window);
    ASSERT_EQ(ObjectWindows(), 0);

    const auto [box, text] = Preview(review);
    const std::string missing = "Chyba: Chybí zadat cenu stavebního pozemku obce";
    EXPECT_NE(box.find("Objekt „Zahrada“:\r\n" + missing), std::string::npos) << vestora_test::Utf8(box.c_str());
    EXPECT_NE(box.find("Objekt „Rybník“:\r\nChyba: Rybník nelze ocenit: od vyhlášky 338/2001 Sb."), std::string::npos)
        << vestora_test::Utf8(box.c_str());
    const std::string before = "Rekapitulace cen bez odpočtu opotřebení\r\n"
                               "A. Stavby oceněné nákladovým a výnosovým oceněním\t3 442 632,- Kč\r\n"
                               "B. Ocenění pozemků\tnelze ocenit\r\n"
                               "C. Ocenění rybníků a vodních nádrží\tnelze ocenit\r\n"
                               "D. Ocenění trvalých porostů\t600,- Kč\r\n"
                               "E. Ocenění věcných břemen\t12 345,- Kč\r\n"
                               "Cena celkem\t3 455 577,- Kč\r\n";
    const std::string resulting = "Rekapitulace výsledných cen\r\n"
                                  "A. Stavby oceněné nákladovým a výnosovým oceněním\t3 204 105,60 Kč\r\n"
                                  "B. Ocenění pozemků\tnelze ocenit\r\n"
                                  "C. Ocenění rybníků a vodních nádrží\tnelze ocenit\r\n"
                                  "D. Ocenění trvalých porostů\t600,- Kč\r\n"
                                  "E. Ocenění věcných břemen\t12 345,- Kč\r\n"
                                  "Cena celkem\t3 217 050,60 Kč\r\n";
    EXPECT_NE(text.find(before), std::string::npos) << vestora_test::Utf8(TKaString(text.c_str()));
    EXPECT_NE(text.find(resulting), std::string::npos) << vestora_test::Utf8(TKaString(text.c_str()));
    EXPECT_EQ(text.find("\t0,- Kč"), std::string::npos);
    boxes.answers = {KaBox::IdYes, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}

// A co-owner's half of the garden of the 640/2004 review: the valuer ticks
// "Vlastnický podíl" in the land's window and types 1 / 2. The garden is
// 100 m² at 301,90 Kč/m², 30 190 Kč whole; F9 values the half, 15 095 Kč,
// and prints the whole parcel's total, then the share. The review's
// recapitulations count the half:
//   before the wear  6 084 817 - 30 190 + 15 095 = 6 069 722
//   resulting        5 326 543 - 30 190 + 15 095 = 5 311 448, rounded 5 311 450
// (the review's right of way, 12 345, stored while an easement "ocenit
// samostatně" counted into the total, is read as added).
TEST_F(ObjectWindowsAtEnd, TheLandsOwnershipShareCountsInF9AndBothRecapitulations)
{
    TKaReview* review = Open("report640.pos");
    ASSERT_NE(review, nullptr);
    TKaObject* garden = Named(review, "Zahrada");
    ASSERT_NE(garden, nullptr);
    TFObjekt* window = OpenObjectWindow(garden, dynamic_cast<TKaForm*>(review->Window), nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ShowAndActivate(window);
    VclTest::ProcessMessages();
    auto* frame = dynamic_cast<TFPozemkyFrameBase*>(window->MethodFrame());
    ASSERT_NE(frame, nullptr);
    frame->KaPageControl1->SetActivePage(frame->TabSheet[0]);
    VclTest::ProcessMessages();
    TFVPodilFrame* share = frame->FVPodilFrame1;
    ASSERT_NE(share, nullptr);
    VclTest::Click(share->KaCheckBox1, 5, 5);
    VclTest::ProcessMessages();
    TKaDataObject* in = garden->GetMethod(0)->GetInputData();
    ASSERT_TRUE(in->GetBool("VPodil.Is vpodil"));
    for (TKaIntEdit* edit : {share->KaIntEdit1, share->KaIntEdit2}) {
        VclTest::Click(edit, 5, 5);
        VclTest::ProcessMessages();
        edit->SelectAll();
        VclTest::TypeText(edit == share->KaIntEdit1 ? "1" : "2");
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    ASSERT_EQ(in->GetDword("VPodil.Podil 1"), 1u);
    ASSERT_EQ(in->GetDword("VPodil.Podil 2"), 2u);

    boxes.Clear();
    valuetest::PressF9(window);
    TFTextEditor* report = valuetest::ActiveTextWindow();
    ASSERT_NE(report, nullptr);
    const std::string own = valuetest::TextOf(report);
    EXPECT_NE(own.find("Cena pozemků celkem\t\t30 190,- Kč\r\n"
                       "Spoluvlastnický podíl\r\n"
                       "\tCena celé věci:\t30 190,- Kč\r\n"
                       "\tSpoluvlastnický podíl:\t1/2\r\n"
                       "\tCena podílu:\t15 095,- Kč"),
              std::string::npos)
        << vestora_test::Utf8(TKaString(own.c_str()));
    EXPECT_EQ(valuetest::PricePanel(main), "CC = 15 095 Kč");
    Screenshot(report, "land_share_report");
    VclTest::CloseWindow(report);
    VclTest::ProcessMessages();
    CloseBySideBar(window);

    const auto [box, text] = Preview(review);
    EXPECT_NE(text.find("Rekapitulace cen bez odpočtu opotřebení\r\n"
                        "A. Stavby oceněné nákladovým a výnosovým oceněním\t6 041 370,- Kč\r\n"
                        "B. Ocenění pozemků\t15 095,- Kč\r\n"),
              std::string::npos)
        << vestora_test::Utf8(TKaString(text.c_str()));
    EXPECT_NE(text.find("Cena celkem\t6 069 722,- Kč"), std::string::npos);
    EXPECT_NE(text.find("Rekapitulace výsledných cen\r\n"
                        "A. Stavby oceněné nákladovým a výnosovým oceněním\t5 283 096,- Kč\r\n"
                        "B. Ocenění pozemků\t15 095,- Kč\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Cena celkem\t5 311 448,- Kč"), std::string::npos);
    EXPECT_NE(text.find("Výsledná cena po zaokrouhlení\t5 311 450,- Kč"), std::string::npos);
    boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}

// A building of kind J, whose element shares the decree's table lacks
// (kind A's stand in), entered in full: its check warns of the gap and of
// nothing the window can mend. Closing its window asks nothing, and
// "Konec" with its window open asks nothing about it either: the close box
// and "Konec" agree.
TEST_F(ObjectWindowsAtEnd, ABorrowedShareRowIsNotOfferedForMending)
{
    TKaReview* review = Open("report640.pos");
    ASSERT_NE(review, nullptr);
    TKaObject* building = AddBuildingOfKindJ(review, "Bytový dům");
    ASSERT_NE(building, nullptr);
    auto* reviewWindow = dynamic_cast<TKaForm*>(review->Window);
    TFObjekt* window = OpenObjectWindow(building, reviewWindow, nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    TKaConsistList findings;
    building->GetMethod(0)->CheckConsistency(findings);
    ASSERT_FALSE(findings.IsError()) << vestora_test::Utf8(findings.AsText());
    ASSERT_NE(std::string(findings.AsText().c_str()).find("Podíly konstrukcí a vybavení"), std::string::npos);
    EXPECT_FALSE(findings.IsWarningToCorrect()) << vestora_test::Utf8(findings.AsText());
    Screenshot(window, "building_kind_j_window");

    std::weak_ptr<int> alive = window->AliveToken();
    boxes.Clear();
    CloseBySideBar(window);
    EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    EXPECT_TRUE(alive.expired());

    ASSERT_NE(OpenObjectWindow(building, reviewWindow, nullptr), nullptr);
    VclTest::ProcessMessages();
    ASSERT_EQ(ObjectWindows(), 1);
    boxes.Clear();
    boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo};
    End();
    ASSERT_GE(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0].rfind("Chcete opravdu zavřít aplikaci Vestora", 0), 0u);
    for (const std::string& t : boxes.texts)
        EXPECT_EQ(t.find("Podíly konstrukcí"), std::string::npos) << vestora_test::Utf8(TKaString(t.c_str()));
    EXPECT_EQ(ObjectWindows(), 0);
    EXPECT_EQ(DocumentCount(), 0);
    Application->ClearTerminated();
}

// A flat of a review valued by comparison, entered as in the walks that
// price it by hand: Praha 1 (class 0, chosen by hand), depreciation class
// 1, every criterion at III, 60 m²: 49 083 Kč/m² × 60 m² = 2 944 980 Kč.
static TKaDataObject* PriceFlatInPraha1(TKaObject* flat)
{
    TKaMethod* m = flat->GetMethod(0);
    FillComparisonCriteria(m);
    TKaDataObject* in = m->GetInputData();
    in->SetBool("Take zatrideni", false);
    in->SetWord("Zatrideni", 0);
    auto* area = new TKaDataClassObject(&DC_PLOCHA);
    area->SetString("Nazev", "Pokoje");
    area->SetExpression("Plocha", TKaExpression("60"));
    in->GetList("Plocha")->Insert(area);
    return in;
}

// The flat's frame, its page "Zatřídění" shown.
static TFPorovAdminFrame* FlatFrame(TFObjekt* window)
{
    auto* frame = dynamic_cast<TFPorovAdminFrame*>(window ? window->MethodFrame() : nullptr);
    if (frame) {
        frame->PageControl1->SetActivePage(frame->TabSheet1);
        VclTest::ProcessMessages();
    }
    return frame;
}

// "Spoluvlastnický podíl na pozemku" ticked with the mouse and the share
// typed into its two fields.
static void TickLandShare(TFPorovAdminFrame* frame, const char* numerator, const char* denominator)
{
    frame->KaScrollBox1->ScrollInView(frame->KaCheckBox2);
    VclTest::ProcessMessages();
    VclTest::Click(frame->KaCheckBox2, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_TRUE(frame->KaIntEdit6->Visible());
    for (TKaIntEdit* edit : {frame->KaIntEdit6, frame->KaIntEdit7}) {
        VclTest::Click(edit, 5, 5);
        VclTest::ProcessMessages();
        edit->SelectAll();
        VclTest::TypeText(edit == frame->KaIntEdit6 ? numerator : denominator);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
}

// F9 in the window: the texts of the boxes it showed and the report.
static std::pair<std::vector<std::string>, std::string> ValueInWindow(shelltest::ScriptedBoxes& boxes,
                                                                      TFObjekt* window)
{
    boxes.Clear();
    valuetest::PressF9(window);
    std::string text;
    if (TFTextEditor* report = valuetest::ActiveTextWindow()) {
        text = valuetest::TextOf(report);
        Screenshot(report, "flat_land_share_report");
        VclTest::CloseWindow(report);
        VclTest::ProcessMessages();
    }
    return {boxes.texts, text};
}

// The flat of a 640/2004 review whose garden (100 m² at 301,90 Kč/m² =
// 30 190 Kč) the land valuation counts whole: the valuer ticks
// "Spoluvlastnický podíl na pozemku" in the flat's frame and types 45/1000.
// F9 adds 45/1000 of the garden, 1 358,55 Kč, to 2 944 980 Kč, prints the
// land's price, the share and its part under the flat, and says, in its box
// and its report, that the garden is counted twice (whole in the land and
// in the flat's share). With the garden valued as the co-owner's half (its
// own share 1/2 ticked) nothing is counted twice and nothing is said. The
// review's report prints the flat's share lines and counts the flat at
// 2 946 338,55 Kč: its buildings 5 283 096 + 2 946 338,55 = 8 229 434,55 Kč,
// in all 5 326 543 - 30 190 + 15 095 + 2 946 338,55 = 8 257 786,55 Kč (the
// right of way, 12 345, stored while an easement "ocenit samostatně"
// counted into the total, is read as added).
TEST_F(ObjectWindowsAtEnd, AFlatsLandShareTickedInItsWindowCountsInF9AndTheReport)
{
    TKaReview* review = Open("report640.pos");
    ASSERT_NE(review, nullptr);
    TFObjekt* window = AddObjectWindow(review, "PorovAdminByt 640", "Byt 3+1");
    ASSERT_NE(window, nullptr);
    TKaDataObject* in = PriceFlatInPraha1(window->Object());
    TFPorovAdminFrame* frame = FlatFrame(window);
    ASSERT_NE(frame, nullptr);
    TickLandShare(frame, "45", "1000");
    ASSERT_TRUE(in->GetBool("SPodil.Is vpodil"));
    ASSERT_EQ(in->GetDword("SPodil.Podil 1"), 45u);
    ASSERT_EQ(in->GetDword("SPodil.Podil 2"), 1000u);
    Screenshot(window, "flat_land_share_ticked");

    const std::string twice = "Pozemek „Zahrada“ se počítá dvakrát: v ocenění pozemků je započten celý a k cenám "
                              "bytů se připočítávají podíly na něm (45/1000). Upravte vlastnický podíl pozemku "
                              "nebo podíl bytu na pozemku.";
    const std::string shareLines = "\tCena pozemku („Zahrada“):\t30 190,- Kč\r\n"
                                   "\tSpoluvlastnický podíl na pozemku:\t45/1000\r\n"
                                   "\tPodíl na ceně pozemku:\t1 358,55 Kč\r\n";
    {
        const auto [shown, text] = ValueInWindow(boxes, window);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(twice), std::string::npos) << vestora_test::Utf8(TKaString(shown[0].c_str()));
        EXPECT_NE(text.find("Cena zjištěná porovnáním (49 083,00 Kč/m2 × 60,00 m2):\t2 944 980,- Kč\r\n" +
                            shareLines),
                  std::string::npos)
            << vestora_test::Utf8(TKaString(text.c_str()));
        EXPECT_NE(text.find("Upozornění: " + twice), std::string::npos);
        EXPECT_NE(text.find("Cena zjištěná porovnávacím způsobem\t\t2 946 338,55 Kč"), std::string::npos);
    }

    // The garden valued as the co-owner's half.
    TKaDataObject* garden = Named(review, "Zahrada")->GetMethod(0)->GetInputData();
    garden->SetBool("VPodil.Is vpodil", true);
    garden->SetDword("VPodil.Podil 1", 1);
    garden->SetDword("VPodil.Podil 2", 2);
    {
        const auto [shown, text] = ValueInWindow(boxes, window);
        EXPECT_TRUE(shown.empty()) << vestora_test::Utf8(TKaString(shown[0].c_str()));
        EXPECT_NE(text.find(shareLines), std::string::npos) << vestora_test::Utf8(TKaString(text.c_str()));
        EXPECT_EQ(text.find("dvakrát"), std::string::npos);
        EXPECT_NE(text.find("Cena zjištěná porovnávacím způsobem\t\t2 946 338,55 Kč"), std::string::npos);
    }
    boxes.Clear();
    CloseBySideBar(window);
    EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));

    const auto [box, text] = Preview(review);
    EXPECT_NE(text.find("c) Byt 3+1\r\n"), std::string::npos) << vestora_test::Utf8(TKaString(text.c_str()));
    EXPECT_NE(text.find(shareLines), std::string::npos);
    EXPECT_NE(text.find("Cena Byt 3+1\t2 946 338,55 Kč"), std::string::npos);
    EXPECT_NE(text.find("Rekapitulace výsledných cen\r\n"
                        "A. Stavby oceněné nákladovým a výnosovým oceněním\t8 229 434,55 Kč\r\n"
                        "B. Ocenění pozemků\t15 095,- Kč\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("Cena celkem\t8 257 786,55 Kč"), std::string::npos);
    boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}

// A flat whose file ticks the land share, under the name the window writes
// or under the data's other name, "Is SPodil", as no window of this edition
// wrote it: its window, opened on the stored flat, shows the box ticked and
// the share's fields, and F9 counts the share (45/1000 of the garden's
// 30 190 Kč); the valuer unticks the box and the share counts no more,
// under either name.
// A flat of a 540/2002 review whose only land cannot be priced (the
// municipality's price missing) takes its share of nothing: F9 says so in
// its box and its report and prices the flat alone, 2 944 980 Kč.
TEST_F(ObjectWindowsAtEnd, ALandShareStoredUnderEitherNameCountsAndALandShareOfNothingIsSaid)
{
    for (const char* stored : {"SPodil.Is vpodil", "Is SPodil"}) {
        SCOPED_TRACE(stored);
        TKaReview* review = Open("report640.pos");
        ASSERT_NE(review, nullptr);
        TFObjekt* added = AddObjectWindow(review, "PorovAdminByt 640", "Byt 3+1");
        ASSERT_NE(added, nullptr);
        TKaObject* flat = added->Object();
        TKaDataObject* in = PriceFlatInPraha1(flat);
        in->SetBool(stored, true);
        in->SetDword("SPodil.Podil 1", 45);
        in->SetDword("SPodil.Podil 2", 1000);
        // Closed and opened again, as the file is opened.
        boxes.answers = {KaBox::IdNo};
        CloseBySideBar(added);
        boxes.answers.clear();
        ASSERT_EQ(ObjectWindows(), 0);
        TFObjekt* window = OpenObjectWindow(flat, dynamic_cast<TKaForm*>(review->Window), nullptr);
        ASSERT_NE(window, nullptr);
        VclTest::ShowAndActivate(window);
        VclTest::ProcessMessages();
        auto* frame = dynamic_cast<TFPorovAdminFrame*>(window->MethodFrame());
        ASSERT_NE(frame, nullptr);
        // As it opens, on its first page.
        EXPECT_TRUE(frame->KaCheckBox2->GetChecked());
        EXPECT_TRUE(frame->KaIntEdit6->Visible());
        EXPECT_EQ(Raw(frame->KaIntEdit7->Text()), "1\xA0" "000");
        Screenshot(window, "flat_land_share_reopened");
        FlatFrame(window);
        const auto [shown, text] = ValueInWindow(boxes, window);
        EXPECT_NE(text.find("\tPodíl na ceně pozemku:\t1 358,55 Kč\r\n"), std::string::npos)
            << vestora_test::Utf8(TKaString(text.c_str()));

        frame->KaScrollBox1->ScrollInView(frame->KaCheckBox2);
        VclTest::ProcessMessages();
        VclTest::Click(frame->KaCheckBox2, 5, 5);
        VclTest::ProcessMessages();
        EXPECT_FALSE(frame->KaIntEdit6->Visible());
        EXPECT_FALSE(in->GetBool("Is SPodil"));
        EXPECT_FALSE(in->GetBool("SPodil.Is vpodil"));
        const auto [after, unticked] = ValueInWindow(boxes, window);
        EXPECT_TRUE(after.empty());
        EXPECT_EQ(unticked.find("Cena pozemku"), std::string::npos) << vestora_test::Utf8(TKaString(unticked.c_str()));
        EXPECT_NE(unticked.find("Cena zjištěná porovnávacím způsobem\t\t2 944 980,- Kč"), std::string::npos);
        boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo};
        End();
        Application->ClearTerminated();
        boxes.answers.clear();
    }
    {
        TKaReview* review = Open("report540.pos");
        ASSERT_NE(review, nullptr);
        review->GetReviewData()->SetDouble("Cena SPoz", std::nan(""));
        TFObjekt* window = AddObjectWindow(review, "PorovAdminByt 540", "Byt 3+1");
        ASSERT_NE(window, nullptr);
        PriceFlatInPraha1(window->Object());
        TFPorovAdminFrame* frame = FlatFrame(window);
        ASSERT_NE(frame, nullptr);
        TickLandShare(frame, "45", "1000");
        const std::string nothing = "Spoluvlastnický podíl na pozemku: v ocenění není oceněn žádný pozemek, z jehož "
                                    "ceny by se podíl počítal; k ceně bytu se nic nepřipočítává.";
        const auto [shown, text] = ValueInWindow(boxes, window);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(nothing), std::string::npos) << vestora_test::Utf8(TKaString(shown[0].c_str()));
        EXPECT_NE(text.find("Upozornění: " + nothing), std::string::npos)
            << vestora_test::Utf8(TKaString(text.c_str()));
        EXPECT_EQ(text.find("Cena pozemku"), std::string::npos);
        EXPECT_NE(text.find("Cena zjištěná porovnávacím způsobem\t\t2 944 980,- Kč"), std::string::npos);
        boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo, KaBox::IdNo};
        End();
        Application->ClearTerminated();
    }
}

// A pond of a 540/2002 review whose municipality has no building-land
// price (no window mends it) and whose age the valuer left out: its own
// close box ("OK-Zavřít") offers only the age for mending, as "Konec" does,
// without the municipality's price beside it; "Ne" closes the window.
TEST_F(ObjectWindowsAtEnd, APondsCloseBoxOffersOnlyWhatItsWindowCanMend)
{
    TKaReview* review = Open("report540.pos");
    ASSERT_NE(review, nullptr);
    review->GetReviewData()->SetDouble("Cena SPoz", std::nan(""));
    TFObjekt* window = AddPond(review, "Rybník", nullptr);
    ASSERT_NE(window, nullptr);
    std::weak_ptr<int> alive = window->AliveToken();
    boxes.Clear();
    boxes.answers = {KaBox::IdNo};
    CloseBySideBar(window);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Chyba: Chybí vyplněno stáří rybníka.\r\nChcete chybu hned napravit?")
        << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    EXPECT_EQ(boxes.captions[0], "Chyba");
    EXPECT_TRUE(alive.expired());
    boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}

// A pond's close box names a missing field by the label the window shows
// it under, and "Ano" puts the caret into that field.
TEST_F(ObjectWindowsAtEnd, APondsCloseBoxNamesAFieldByItsLabel)
{
    struct Case {
        const char* field;
        const char* label;
        const char* box;
    } cases[] = {
        {"KaDoubleEdit3", "KaLabelD2", "Chyba: Chybí vyplněna normální výška hladiny.\r\nChcete chybu hned napravit?"},
        {"KaDoubleEdit4", "KaLabelD3", "Chyba: Chybí vyplněno převýšení koruny hráze.\r\nChcete chybu hned napravit?"},
    };
    TKaReview* review = Open("report540.pos");
    ASSERT_NE(review, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TFObjekt* window = AddPond(review, "Rybník", "30", c.field);
        ASSERT_NE(window, nullptr);
        auto* frame = dynamic_cast<TFStructureFrameBase*>(window->MethodFrame());
        ASSERT_NE(frame, nullptr);
        auto* label = dynamic_cast<TKaLabel*>(frame->FindComponent(c.label));
        ASSERT_NE(label, nullptr);
        boxes.Clear();
        boxes.answers = {KaBox::IdYes};
        CloseBySideBar(window);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], c.box) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
        // The words of the box are the label's.
        std::string words = Raw(label->Caption());
        words = words.substr(0, words.size() - 1);
        words[0] = static_cast<char>(words[0] - 'A' + 'a');
        EXPECT_NE(boxes.texts[0].find(words + "."), std::string::npos) << vestora_test::Utf8(TKaString(words.c_str()));
        EXPECT_EQ(VclTest::FocusedControl(), frame->FindComponent(c.field));
        VclTest::TypeText("1");
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
        boxes.Clear();
        CloseBySideBar(window);
        EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
    }
    boxes.answers = {KaBox::IdYes, KaBox::IdNo, KaBox::IdNo};
    End();
    Application->ClearTerminated();
}

}  // namespace
