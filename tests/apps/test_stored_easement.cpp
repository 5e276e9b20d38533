// A decree review stored by an earlier version of the program, opened with
// "Otevřít" as a valuer opens it: its window lists the valued objects, from
// which the right of way opens in its own window. The easement left at
// "Věcné břemeno ocenit samostatně" was then counted into the total: it is
// read as added (so the review keeps the total it was stored with), shown so,
// and the valuer is told once; set back to "samostatně" and saved, it stays
// there and stands beside the total.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/lists/KaTreeView.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FBremenaFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "methods/Studny.h"
#include "methods/VecnaBremena.h"
#include "platform/lexicon/Lexikon.h"
#include "shell/FObjektyPosudku.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using valuetest::U;

namespace {

namespace fs = std::filesystem;

class StoredEasementTest : public valuetest::ValueWalkTest {
protected:
    void SetUp() override
    {
        ValueWalkTest::SetUp();
        // The program's own town lexicon, as the program reads it.
        lexikonHook = vestora_test::ScopedHook();
        SetLexikonDatabasePath(VESTORA_PROGRAM_DIR "/Lexikon.db");
        main->SetBounds(0, 0, 1200, 900);
    }
    void TearDown() override
    {
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            if (auto* form = dynamic_cast<TForm*>(d->Window))
                VclTest::CloseWindow(form);
        VclTest::ProcessMessages();
        window = nullptr;
        ValueWalkTest::TearDown();
    }
    // "Otevřít" of the file (a copy of the test document the first time).
    TKaReview* OpenStored(const char* name, bool copy = true)
    {
        const fs::path file = fs::path(folder->Native(name));
        if (copy)
            fs::copy_file(fs::path(VESTORA_TEST_DATA_DIR "/pos") / name, file, fs::copy_options::overwrite_existing);
        AnswerFileDialog(TKaString(Utf8ToCp1250(file.string()).c_str()), 1);
        main->BOpen->Click();
        Settle();
        return dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    }
    // The page the review window shows, and the side bar's captions.
    static TFObjektyPosudku* Page(TKaReview* review)
    {
        auto* form = dynamic_cast<TFPosudekBar*>(review->Window);
        return form ? dynamic_cast<TFObjektyPosudku*>(form->CurrentPage()) : nullptr;
    }
    static std::vector<std::string> SideBarCaptions(TKaReview* review)
    {
        std::vector<std::string> captions;
        auto* form = dynamic_cast<TFPosudekBar*>(review->Window);
        if (form && form->dxSideBar1->GroupCount() > 0)
            for (int i = 0; i < form->dxSideBar1->Groups(0)->ItemCount(); ++i)
                captions.push_back(Raw(form->dxSideBar1->Groups(0)->Items(i)->Caption));
        return captions;
    }
    // The node of the tree whose text is `text`, at any depth.
    static TTreeNode* Node(TFObjektyPosudku* page, const std::string& text)
    {
        std::function<TTreeNode*(TTreeNode*)> find = [&](TTreeNode* node) -> TTreeNode* {
            if (Raw(node->Text) == text)
                return node;
            for (int i = 0; i < node->Count(); ++i)
                if (TTreeNode* found = find(node->Item(i)))
                    return found;
            return nullptr;
        };
        TTreeNodes* nodes = page->KaTreeView1->Items();
        for (int i = 0; i < nodes->RootCount(); ++i)
            if (TTreeNode* found = find(nodes->Root(i)))
                return found;
        return nullptr;
    }
    static int ObjectWindows()
    {
        int n = 0;
        for (int i = 0; i < Screen->FormCount(); ++i)
            n += dynamic_cast<TFObjekt*>(Screen->Forms(i)) != nullptr;
        return n;
    }
    // The right of way opened from the page: its node clicked and Enter.
    TFBremenaFrame* OpenRightOfWay(TKaReview* review)
    {
        TFObjektyPosudku* page = Page(review);
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        TTreeNode* node = Node(page, "Právo cesty – Věcná břemena");
        EXPECT_NE(node, nullptr);
        if (!node)
            return nullptr;
        const TRect r = page->KaTreeView1->Tree()->NodeRect(node, true);
        VclTest::Click(page->KaTreeView1->Tree(), r.left + 4, (r.top + r.bottom) / 2);
        Settle();
        VclTest::PressKey(VK_RETURN);
        Settle();
        window = dynamic_cast<TFObjekt*>(KalixBasedApplication->GetActiveWindow());
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        object = window->Object();
        window->SetBounds(0, 0, 1000, 700);
        Settle();
        return dynamic_cast<TFBremenaFrame*>(window->MethodFrame());
    }
    // The boxes captioned "Informace" that named the right of way.
    int ToldOfRightOfWay() const
    {
        int n = 0;
        for (std::size_t i = 0; i < boxes.texts.size(); ++i)
            n += boxes.captions[i] == "Informace" && boxes.texts[i].find("„Právo cesty“") != std::string::npos;
        return n;
    }
    static TKaDataObject* Easement(TKaReview* review)
    {
        TKaAlternative* alternative = review->GetAlternative(0);
        for (unsigned short o = 0; o < alternative->GetObjectCount(); ++o) {
            TKaDataClassObject* in = alternative->GetObject(o)->GetMethod(0)->GetInputData();
            if (in->GetDataClass() == &DC_VECNA_BREMENA)
                return in;
        }
        return nullptr;
    }
};

// The window of a decree review shows its valued objects by section; the
// right of way opens in its window from there (Enter, a double click), the
// second time its open window comes to the front.
TEST_F(StoredEasementTest, TheReviewWindowListsTheObjectsAndOpensThem)
{
    boxes.Clear();
    TKaReview* review = OpenStored("report640.pos");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(SideBarCaptions(review), std::vector<std::string>{"Oceňované objekty"});
    TFObjektyPosudku* page = Page(review);
    ASSERT_NE(page, nullptr);
    TTreeNodes* nodes = page->KaTreeView1->Items();
    ASSERT_EQ(nodes->RootCount(), 5);
    const char* sections[5] = {"Stavby oceněné nákladovým a výnosovým oceněním", "Ocenění pozemků",
                               "Ocenění rybníků a vodních nádrží", "Ocenění trvalých porostů",
                               "Ocenění věcných břemen"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Raw(nodes->Root(i)->Text), sections[i]);
    ASSERT_EQ(nodes->Root(4)->Count(), 1);
    EXPECT_EQ(Raw(nodes->Root(4)->Item(0)->Text), "Právo cesty – Věcná břemena");
    EXPECT_EQ(Raw(nodes->Root(0)->Item(0)->Text), "Rodinný dům");
    Settle();
    Screenshot(dynamic_cast<TForm*>(review->Window), "decree_review_objects_page");

    TFBremenaFrame* frame = OpenRightOfWay(review);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ObjectWindows(), 1);
    // Read as it counted when stored, and shown so.
    EXPECT_EQ(Input()->GetByte("Typ"), 1);
    EXPECT_TRUE(frame->KaSelection3->Showing());
    EXPECT_EQ(Raw(frame->KaSelection3->Text()), "Věcné břemeno přičíst k ocenění");
    Screenshot(window, "stored_easement_read_as_added");

    // A double click on it again brings its window to the front.
    KalixBasedApplication->ChangeActiveWnd(dynamic_cast<TKaForm*>(review->Window));
    Settle();
    TTreeNode* node = Node(page, "Právo cesty – Věcná břemena");
    ASSERT_NE(node, nullptr);
    const TRect r = page->KaTreeView1->Tree()->NodeRect(node, true);
    VclTest::DoubleClick(page->KaTreeView1->Tree(), r.left + 4, (r.top + r.bottom) / 2);
    Settle();
    EXPECT_EQ(ObjectWindows(), 1);
    EXPECT_EQ(KalixBasedApplication->GetActiveWindow(), window);
    // Renamed in its window, it is listed under its new name once the
    // review's window is active again.
    object->GetData()->SetString("Name", "Právo chůze");
    VclTest::ShowAndActivate(window);
    Settle();
    VclTest::ShowAndActivate(dynamic_cast<TForm*>(review->Window));
    Settle();
    EXPECT_NE(Node(page, "Právo chůze – Věcná břemena"), nullptr);
    EXPECT_EQ(Node(page, "Právo cesty – Věcná břemena"), nullptr);
    // A section's node opens nothing.
    KalixBasedApplication->ChangeActiveWnd(dynamic_cast<TKaForm*>(review->Window));
    page->KaTreeView1->SetSelected(nodes->Root(2));
    page->KaButton1->Click();
    Settle();
    EXPECT_EQ(ObjectWindows(), 1);
}

// The stored right of way, 12 345 Kč at "ocenit samostatně", counted into
// the stored total: read as added, the total is the one stored, and the
// valuer is told once. Set back to "samostatně" in its window and saved,
// the review opens again without a word with the easement beside the total,
// 12 345 Kč less.
TEST_F(StoredEasementTest, SetBackToStandAloneItStaysSoWhenSavedAndReopened)
{
    boxes.Clear();
    TKaReview* review = OpenStored("report640.pos");
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(ToldOfRightOfWay(), 1) << U(BoxTexts());
    EXPECT_TRUE(boxes.Has("Věcné břemeno přičíst k ocenění")) << U(BoxTexts());
    const double stored = review->GetAlternative(0)->GetPrice();

    TFBremenaFrame* frame = OpenRightOfWay(review);
    ASSERT_NE(frame, nullptr);
    Choose(frame, frame->KaSelection3, "Věcné břemeno ocenit samostatně");
    EXPECT_EQ(Input()->GetByte("Typ"), 0);
    EXPECT_DOUBLE_EQ(review->GetAlternative(0)->GetPrice(), stored - 12345.0);
    CloseWindow();

    KalixBasedApplication->ChangeActiveWnd(dynamic_cast<TKaForm*>(review->Window));
    Settle();
    boxes.Clear();
    main->BSave->Click();
    Settle();
    VclTest::CloseWindow(dynamic_cast<TForm*>(review->Window));
    Settle();
    EXPECT_TRUE(boxes.texts.empty()) << U(BoxTexts());

    review = OpenStored("report640.pos", false);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(boxes.texts.empty()) << U(BoxTexts());
    ASSERT_NE(Easement(review), nullptr);
    EXPECT_EQ(Easement(review)->GetByte("Typ"), 0);
    EXPECT_DOUBLE_EQ(review->GetAlternative(0)->GetPrice(), stored - 12345.0);
}

}  // namespace

namespace {

// The record of the well's input in a stored review set to `version`, as
// a version of the program before that one wrote it (its items are those
// of today).
void StoreWellAtVersion(const fs::path& file, unsigned short version)
{
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string name = std::string("\x09\x00\x00\x00", 4) + "DC_STUDNA";
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    bytes[at + name.size()] = static_cast<char>(version & 0xFF);
    bytes[at + name.size() + 1] = static_cast<char>(version >> 8);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

// A drilled well of 30 m under 452/2003 whose pumps were to wear on their
// own ("Stanovit opotřebení čerpadel samostatně" ticked), their age and
// life never typed, stored by the version that priced such pumps unworn
// (49 740 Kč: the bored part 30 × 1 640 = 49 200 less 25 %, the pump
// 12 840 whole). Opened now, its pumps wear with the well (46 530 Kč) and
// the valuer is told once which well, its price then and now and why;
// saved and opened again, it says nothing more and keeps 46 530 Kč.
TEST_F(StoredEasementTest, AStoredWellWhosePumpsWereUnwornIsToldOnceAtOpening)
{
    auto* w = Open<TFStudnaFrame>("Studna ", 9);
    ASSERT_NE(w, nullptr);
    VclTest::ShowAndActivate(window);
    int kind = wkBored;
    w->KaSelection1->SetData(&kind, sopWrite);
    Settle();
    TypeInto(w->KaDoubleEdit1, "30");
    TypeInto(w->KaIntEdit3, "150");
    TypeInto(w->KaIntEdit5, "1");
    TKaDataObject* in = Input();
    in->GetDataObject("Opotrebeni")->SetByte("Opotrebeni typ", 1);
    in->GetDataObject("Opotrebeni")->SetDouble("Opotrebeni", 25.0);
    in->SetBool("Is opotrebeni pumpy", true);
    object->GetData()->SetString("Name", "Studna u domu");
    const fs::path file = fs::path(folder->Native("studna.pos"));
    review->WriteToFile(TKaString(Utf8ToCp1250(file.string()).c_str()));
    review->CloseStream();
    CloseWindow();
    review.reset();
    StoreWellAtVersion(file, 0);
    // Kept in the build folder to be walked in the program.
    fs::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    fs::copy_file(file, VESTORA_PROGRAM_DIR "/../walks/studna452_v0.pos", fs::copy_options::overwrite_existing);

    boxes.Clear();
    AnswerFileDialog(TKaString(Utf8ToCp1250(file.string()).c_str()), 1);
    main->BOpen->Click();
    Settle();
    auto* opened = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(opened, nullptr);
    EXPECT_DOUBLE_EQ(opened->GetAlternative(0)->GetPrice(), 46530.0);
    int told = 0;
    for (std::size_t i = 0; i < boxes.texts.size(); ++i)
        if (boxes.texts[i].find("„Studna u domu“") != std::string::npos) {
            ++told;
            EXPECT_EQ(boxes.captions[i], "Informace");
            EXPECT_EQ(boxes.texts[i],
                      "Studna „Studna u domu“ byla uložena s cenou 49 740 Kč, nyní je oceněna na 46 530 Kč.\r\n\r\n"
                      "Posudek byl uložen dřívější verzí programu, která čerpadla se zaškrtnutým "
                      "„Stanovit opotřebení čerpadel samostatně“ bez zadaného stáří a životnosti oceňovala "
                      "bez opotřebení; nyní se čerpadla opotřebují spolu se studnou.\r\n\r\n"
                      "Má-li se opotřebení čerpadel stanovit samostatně, zadejte v okně studny (stránka "
                      "„Oceňované objekty“) stáří a životnost čerpadel.")
                << U(boxes.texts[i]);
        }
    EXPECT_EQ(told, 1) << U(BoxTexts());

    KalixBasedApplication->ChangeActiveWnd(dynamic_cast<TKaForm*>(opened->Window));
    Settle();
    boxes.Clear();
    main->BSave->Click();
    Settle();
    VclTest::CloseWindow(dynamic_cast<TForm*>(opened->Window));
    Settle();
    AnswerFileDialog(TKaString(Utf8ToCp1250(file.string()).c_str()), 1);
    main->BOpen->Click();
    Settle();
    opened = dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(boxes.texts.empty()) << U(BoxTexts());
    EXPECT_DOUBLE_EQ(opened->GetAlternative(0)->GetPrice(), 46530.0);
}
