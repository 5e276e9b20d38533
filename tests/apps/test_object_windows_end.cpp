// Object windows of a decree review as a valuer leaves them open: the review
// opened with "Otevřít" from the test data, its objects' windows opened the
// way its lists open them, with the program's frames. "Konec" asks about
// what can be mended in them once, naming the windows, and nothing about
// what cannot be mended there (a gap of the decree's tables); F9 tells such
// a gap once per window.
#include <filesystem>
#include <string>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "ValueSupport.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/land/GrowthFrames.h"
#include "frames/land/LandFrames.h"
#include "methods/BudovyAHaly.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/Pozemky.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/MenuBar.h"
#include "shell/FObjekt.h"
#include "platform/vcl/MDI.h"
#include "shell/FPosudek.h"
#include "shell/ShellFixture.h"
#include "shell/SideBar.h"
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

}  // namespace
