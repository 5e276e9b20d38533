// Comparable properties picked from the ÚRS catalogue on the bank cost page,
// as the user reaches them from the main window: the stored house estimate
// opened with "Otevřít", its cost page priced by the ÚRS catalogue, a JKSO
// chosen, "Přidat z databáze" opening the catalogue's browser on that record,
// the record added, and the browser closed in each of its three ways
// ("Ne" after adding, "Uzavřít databázi", the window's close box) with the
// program and the estimate going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaTreeView.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/TreeView.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "tools/CatalogueFixtures.h"
#include "tools/FURS.h"
#include "tools/URS.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {

using catalogue_fixture::UrsFile;
using catalogue_fixture::UrsRecord;
using catalogue_fixture::WriteUrs;

// The program's text as it stands (code page 1250, as the literals here).
void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
}

// Three records in two groups: "Budova A" (801, subgroup 1) at 1 000 000 Kč
// for 500 m3, "Dům B" (803, subgroup 6) at 3 000 000 Kč for 600 m3 and
// "Dům C" (803, subgroup 7) at 2 400 000 Kč for 400 m3.
UrsFile ThreeRecords()
{
    UrsFile f;
    f.name = "Katalog ÚRS 2004";
    const struct {
        unsigned jkso1, jkso2;
        const char* name;
        std::uint32_t zrn, quantity;
    } rows[] = {{801, 11, "Budova A", 1000, 500}, {803, 61, "Dům B", 3000, 600}, {803, 71, "Dům C", 2400, 400}};
    for (const auto& r : rows) {
        UrsRecord rec;
        rec.jkso1 = r.jkso1;
        rec.jkso2 = r.jkso2;
        rec.name = r.name;
        rec.zrn = r.zrn;
        rec.quantities = {r.quantity, 0, 0, 0, 0, 0};
        rec.parts[0] = r.zrn;
        f.records.push_back(rec);
    }
    return f;
}

class UrsComparablesWalk : public bankwalk::MainWindowWalk {
protected:
    UrsComparablesWalk() : MainWindowWalk("vestora_urs_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallReviewWindowServices();
        ResetURSDatabase();
        folder = dir / "urs";
        std::filesystem::create_directories(folder);
        ShellMemoryOptions().SetString("Adresar", "Adresar URS", Utf8ToCp1250(folder.string()).c_str());
        // As the program starts: the cost page's catalogues.
        InstallVecnaUrsCatalogue();
    }
    void TearDown() override
    {
        if (act)
            act->SetEnabled(false);
        act.reset();
        MainWindowWalk::TearDown();
        SetVecnaCatalogueLookup(nullptr, nullptr);
        ResetURSDatabase();
    }
    TFPosudekBar* Window(TKaReview* review) { return dynamic_cast<TFPosudekBar*>(review->Window); }
    // The page of the id chosen on the side bar; its cost frame.
    TFQZVecnaFrame* ShowCostPage(TKaReview* review)
    {
        TFPosudekBar* w = Window(review);
        const TKaReviewInterfaceItem* item = review->FindPage(QZ_PAGE_VECNA);
        TSideBarGroup* g = w ? w->dxSideBar1->Groups(0) : nullptr;
        for (int i = 0; item && g && i < g->ItemCount(); ++i)
            if (g->Items(i)->Tag == item) {
                KalixBasedApplication->ChangeActiveWnd(w);
                const TRect r = w->dxSideBar1->ItemRect(g->Items(i));
                VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
                VclTest::ProcessMessages();
                auto* page = dynamic_cast<TFVecnaTrh*>(w->CurrentPage());
                return page ? dynamic_cast<TFQZVecnaFrame*>(page->MethodFrame()) : nullptr;
            }
        ADD_FAILURE() << "no cost page";
        return nullptr;
    }
    // The first page and back: the cost page is shown anew.
    TFQZVecnaFrame* ShowCostPageAgain(TKaReview* review)
    {
        TFPosudekBar* w = Window(review);
        const TRect r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(0));
        VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
        return ShowCostPage(review);
    }
    // "Přidat z databáze" clicked; `inBrowser` runs once in the shown modal
    // browser and closes it.
    void AddFromDatabase(TFQZVecnaFrame* frame, std::function<void(TFURS*)> inBrowser)
    {
        ASSERT_TRUE(frame->KaButton1->Visible());
        ASSERT_TRUE(frame->KaButton1->Enabled());
        shown = false;
        act = std::make_unique<TTimer>(nullptr);
        act->SetInterval(20);
        act->OnTimer = [this, inBrowser](TObject*) {
            TFURS* w = WURS;
            if (shown || !w || !w->Visible())
                return;
            shown = true;
            act->SetEnabled(false);
            inBrowser(w);
        };
        act->SetEnabled(true);
        VclTest::Click(frame->KaButton1, 8, 8);
        VclTest::ProcessMessages();
        act->SetEnabled(false);
        EXPECT_TRUE(shown);
        EXPECT_EQ(WURS, nullptr) << "the browser is gone";
    }

    std::filesystem::path folder;
    std::unique_ptr<TTimer> act;
    bool shown = false;
};

}  // namespace

TEST_F(UrsComparablesWalk, TheBrowserShowsThePreselectedRecordAddsItAndClosesThreeWays)
{
    Save(folder / "URS.dat", WriteUrs(ThreeRecords()));
    const std::filesystem::path pos = dir / "dum.pos";
    std::filesystem::copy_file(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos", pos);
    TKaReview* review = Open(pos.string());
    ASSERT_NE(review, nullptr);
    TFQZVecnaFrame* frame = ShowCostPage(review);
    ASSERT_NE(frame, nullptr);
    // The building priced by the ÚRS catalogue.
    TKaDataObject* input = frame->DataObject();
    ASSERT_NE(input, nullptr);
    input->SetByte("Zpusob", 1);
    frame = ShowCostPageAgain(review);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->KaPanel3->Visible());
    vestora_test::Choose(frame->KaSelection4, "domky rodinné dvoubytové");
    input = frame->DataObject();
    EXPECT_EQ(input->GetDword("ursJKSOidx"), 2u);
    TKaList* comparables = input->GetList("Urs_objekty");
    ASSERT_NE(comparables, nullptr);
    const unsigned short before = comparables->GetSize();

    // The browser opens on the chosen record, "Dům C": 2 400 000 Kč for
    // 400 m3 is 6 000 Kč/m3. "Přidat", then "Ne": the record is added and
    // the browser ends.
    boxes.answers = {KaBox::IdNo};
    AddFromDatabase(frame, [&](TFURS* w) {
        shelltest::Screenshot(w, "urs_browser_from_cost_page");
        EXPECT_EQ(Raw(w->DataObject()->GetString("NAZEV").c_str()), "Dům C");
        EXPECT_EQ(Raw(w->KaStringEditNazev->Text().c_str()), "Dům C");
        ASSERT_NE(w->KaTreeViewObjekty->Selected(), nullptr);
        EXPECT_EQ(Raw(w->KaTreeViewObjekty->Selected()->Text.c_str()), "Dům C");
        EXPECT_DOUBLE_EQ(w->DataObject()->GetDouble("U CENA"), 6000.0);
        ASSERT_TRUE(w->KaButton1->Visible());
        w->KaButton1->Click();
    });
    ASSERT_TRUE(boxes.Has("Chcete přidat další nemovitost ze seznamu URS Praha?"));
    ASSERT_EQ(comparables->GetSize(), before + 1);
    auto* added = dynamic_cast<TKaDataObject*>(comparables->GetItem(before));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Raw(added->GetString("NAZEV").c_str()), "Dům C");
    EXPECT_DOUBLE_EQ(added->GetDouble("U CENA"), 6000.0);
    if (before == 0) {
        EXPECT_DOUBLE_EQ(input->GetDouble("Prum_jcena"), 6000.0);
        EXPECT_DOUBLE_EQ(input->GetDouble("Min_jcena"), 6000.0);
        EXPECT_DOUBLE_EQ(input->GetDouble("Max_jcena"), 6000.0);
    }

    // "Uzavřít databázi" and the close box: nothing more is added.
    AddFromDatabase(frame, [](TFURS* w) { w->KaButton2->Click(); });
    AddFromDatabase(frame, [](TFURS* w) { VclTest::CloseWindow(w); });
    VclTest::ProcessMessages();
    EXPECT_EQ(comparables->GetSize(), before + 1);
    // The program and the estimate go on.
    const std::vector<TKaDocument*>& docs = KalixBasedApplication->GetDocuments();
    EXPECT_NE(std::find(docs.begin(), docs.end(), review), docs.end());
    EXPECT_NE(Window(review), nullptr);
}
