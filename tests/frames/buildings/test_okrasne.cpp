// The ornamental-plant picker: the list sorted by the column clicked (and
// kept so for the next opening), the result of a choice, Enter, the "Ok"
// button and closing without a choice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "FramesFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kastring.h"
#include "Kalix/lists/KaListView.h"
#include "frames/buildings/FOkrasne.h"
#include "methods/PorostyTables.h"
#include "platform/vcl/Threads.h"

namespace {

using framestest::Raw;

class OkrasneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFOkrasne::SetSortMode(0);
        dialog = CreateComponent<TFOkrasne>(static_cast<TComponent*>(nullptr));
        dialog->SetBounds(0, 0, 640, 300);
        dialog->FillList();
        VclTest::ShowAndActivate(dialog);
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        delete dialog;
        VclTest::ProcessMessages();
        TFOkrasne::SetSortMode(0);
    }
    std::vector<std::string> Column(int sub)
    {
        std::vector<std::string> v;
        TListItems* items = dialog->KaListView1->Items();
        for (int i = 0; i < items->Count(); ++i)
            v.push_back(sub < 0 ? Raw(items->Item(i)->Caption) : Raw(items->Item(i)->SubItems()->Strings(sub)));
        return v;
    }
    void ClickHeader(int column) { VclTest::Click(dialog->KaListView1, 200 * column + 20, 5); }
    void ClickLine(int line)
    {
        const TRect r = dialog->KaListView1->ItemRect(line);
        VclTest::Click(dialog->KaListView1, 30, r.top + 3);
        VclTest::ProcessMessages();
    }
    TFOkrasne* dialog = nullptr;
};

TEST_F(OkrasneTest, ListShowsEveryPlantWithNamesAndGroup)
{
    EXPECT_EQ(Raw(dialog->Caption()), "Specifikace druhů a kultivarů okrasných dřevin");
    ASSERT_EQ(dialog->KaListView1->ColumnCount(), 3);
    EXPECT_EQ(Raw(dialog->KaListView1->Column(0)->Caption), "Český název");
    EXPECT_EQ(Raw(dialog->KaListView1->Column(1)->Caption), "Latinský název");
    EXPECT_EQ(Raw(dialog->KaListView1->Column(2)->Caption), "Kategorie");
    ASSERT_EQ(dialog->KaListView1->Items()->Count(), static_cast<int>(OrnamentalPlantCount()));
    // Sorted by the Czech names at start.
    EXPECT_EQ(Column(-1),
              (std::vector<std::string>{"javor jasanolistý", "pajasan žláznatý", "zeravinec japonský kultivary"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Listnaté stromy 1.", "Listnaté stromy 1.", "Jehličnaté keře 2."}));
    // Every group is a key of the newer ornamental kinds; ids are unique.
    auto kinds = OrnamentalKindChoiceList(10);
    std::set<unsigned> ids;
    for (std::size_t i = 0; i < OrnamentalPlantCount(); ++i) {
        EXPECT_NE(FindSelItem(OrnamentalPlantTable()[i].Group, kinds.get()), nullptr);
        EXPECT_TRUE(ids.insert(OrnamentalPlantTable()[i].Id).second);
    }
    framestest::Screenshot(dialog, "okrasne_dialog");
}

TEST_F(OkrasneTest, HeaderClicksSortTheTableForTheWholeRun)
{
    ClickHeader(1);
    VclTest::ProcessMessages();
    EXPECT_EQ(TFOkrasne::SortMode(), 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Acer negundo", "Ailanthus altissima", "Thujopsis dolabrata cv."}));
    EXPECT_EQ(OrnamentalPlantTable()[2].Id, 495);
    ClickHeader(2);
    VclTest::ProcessMessages();
    EXPECT_EQ(TFOkrasne::SortMode(), 2);
    // Equal groups keep their order.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Acer negundo", "Ailanthus altissima", "Thujopsis dolabrata cv."}));
    ClickHeader(0);
    VclTest::ProcessMessages();
    EXPECT_EQ(Column(-1)[0], "javor jasanolistý");
    // The next picker starts sorted by the last column clicked.
    ClickHeader(1);
    VclTest::ProcessMessages();
    TFOkrasne* next = CreateComponent<TFOkrasne>(static_cast<TComponent*>(nullptr));
    next->FillList();
    EXPECT_EQ(Raw(next->KaListView1->Items()->Item(0)->SubItems()->Strings(0)), "Acer negundo");
    delete next;
}

TEST_F(OkrasneTest, SortingIsStableBothWays)
{
    // A reversed table sorted by group: the two rows of group 0 keep the
    // order they had.
    OrnamentalPlant* t = OrnamentalPlantTable();
    std::swap(t[0], t[2]);
    TFOkrasne::SortTable(2);
    EXPECT_EQ(t[0].Group, 0);
    EXPECT_EQ(t[1].Group, 0);
    EXPECT_EQ(t[2].Group, 21);
    EXPECT_EQ(t[0].Id, 2);
    EXPECT_EQ(t[1].Id, 1);
    TFOkrasne::SortTable(0);
    EXPECT_EQ(t[0].Id, 1);
    EXPECT_EQ(t[2].Id, 495);
}

TEST_F(OkrasneTest, ChoiceGivesEightPlusThePositionAndNothingCancels)
{
    // Nothing selected: the cancel result.
    VclTest::Click(dialog->KaButton1, 10, 10);
    VclTest::ProcessMessages();
    EXPECT_EQ(dialog->ModalResult(), mrCancel);
    dialog->SetModalResult(mrNone);
    ClickLine(1);
    VclTest::Click(dialog->KaButton1, 10, 10);
    VclTest::ProcessMessages();
    EXPECT_EQ(dialog->ModalResult(), TFOkrasne::ChoiceBase + 1);
    dialog->SetModalResult(mrNone);
    // Enter takes the selected line.
    ClickLine(2);
    dialog->KaListView1->SetFocus();
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(dialog->ModalResult(), TFOkrasne::ChoiceBase + 2);
    dialog->SetModalResult(mrNone);
    // A double click takes the line under the pointer.
    const TRect r = dialog->KaListView1->ItemRect(0);
    VclTest::DoubleClick(dialog->KaListView1, 30, r.top + 3);
    VclTest::ProcessMessages();
    EXPECT_EQ(dialog->ModalResult(), TFOkrasne::ChoiceBase + 0);
    EXPECT_EQ(OrnamentalPlantAt(0)->Id, 1);
    EXPECT_EQ(OrnamentalPlantAt(-1), nullptr);
    EXPECT_EQ(OrnamentalPlantAt(static_cast<int>(OrnamentalPlantCount())), nullptr);
}

}  // namespace

namespace {

// Shown modally as the growth frame shows it: a click on a line and "Ok".
TEST(OkrasneModal, ShowModalAnswersTheChosenLine)
{
    TFOkrasne::SetSortMode(0);
    TFOkrasne* d = CreateComponent<TFOkrasne>(static_cast<TComponent*>(nullptr));
    d->FillList();
    TThread::Queue([d] {
        VclTest::ProcessMessages();
        const TRect r = d->KaListView1->ItemRect(1);
        VclTest::Click(d->KaListView1, 30, r.top + 3);
        VclTest::Click(d->KaButton1, 10, 10);
        // Never left waiting: a click that did not land cancels.
        if (d->ModalResult() == mrNone)
            d->SetModalResult(mrAbort);
    });
    EXPECT_EQ(d->ShowModal(), TFOkrasne::ChoiceBase + 1);
    EXPECT_FALSE(d->Visible());
    delete d;
    VclTest::ProcessMessages();
}

}  // namespace
