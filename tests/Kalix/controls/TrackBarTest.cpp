// The track bar: binding to integer items, moves by the user, the coupling
// of orientation and style, and the settings sent to a new window.
#include "ControlsFixture.h"

#include "Kalix/controls/KaTrackBar.h"

namespace {

// Moves a track bar by key press or by code and checks the position, the bound item and the
// notifications. The fixture attaches a data object with three integer items of different ranges
// to the form, and NewBar binds a bar to one of them. Each change announced by a bar is logged in
// moves, while a global hook counts separately, so a test can tell a user's move from a load or a
// restore. Tests that press keys show the form first, because the bar needs the focus.
DataItem trackItems[] = {
    {"Maly", DT_INT8, 0, 0, 0, 1, nullptr},
    {"Bajt", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Cely", DT_INT32, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// The item table is passed without an explicit count, and its last row has a null name.
TKaDataClass DC_TRACK_TEST("DC_TRACK_TEST", 0, trackItems);

int g_trackHooks = 0;
void CountTrackHook(TWinControl* c)
{
    // The hook receives any window control, so the cast keeps other controls out of the count.
    if (dynamic_cast<TKaTrackBar*>(c)) ++g_trackHooks;
}

class TrackBarTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_TRACK_TEST);
        form = NewForm();
        // The form gets a raw pointer, while the fixture keeps ownership of the data object.
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        g_trackHooks = 0;
        Globals->OnControlDataChanged = CountTrackHook;
    }
    TKaTrackBar* NewBar(const char* reference, int min, int max)
    {
        auto* t = Place<TKaTrackBar>(form, form, 10, 10, 200, 24);
        t->SetRangeMin(min);
        t->SetRangeMax(max);
        t->SetReference(reference);
        // The handler is attached last, so nothing announced while the range and the reference are
        // set gets into moves.
        t->OnChangeData = [this](TObject*, std::int32_t v, bool loaded) { moves.emplace_back(v, loaded); };
        return t;
    }
    // The user moves the thumb one line to the right.
    void StepRight(TKaTrackBar* t)
    {
        t->SetFocus();
        VclTest::PressKey(VK_RIGHT);
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    std::vector<std::pair<std::int32_t, bool>> moves;
};

TEST_F(TrackBarTest, ASignedItemIsShownAndAMoveStoresItOnce)
{
    data->SetInt8("Maly", -5);
    TKaTrackBar* t = NewBar("Maly", -10, 10);
    VclTest::ShowAndActivate(form);
    t->GetData();
    EXPECT_EQ(t->Position(), -5);
    EXPECT_EQ(t->Perform(TBM_GETPOS, 0, 0), -5);
    std::int32_t three = 2;
    // The thumb starts at 2 so that one step ends at 3. The single entry expected in moves shows
    // that neither GetData nor setting the position from code announces anything.
    t->SetPosition(three);
    StepRight(t);
    EXPECT_EQ(t->Position(), 3);
    EXPECT_EQ(data->GetInt8("Maly"), 3);
    EXPECT_EQ(moves, (std::vector<std::pair<std::int32_t, bool>>{{3, false}}));
    EXPECT_EQ(g_trackHooks, 1);
    // No undo is recorded.
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(TrackBarTest, AByteItemTakesTheNearestValueItHolds)
{
    TKaTrackBar* t = NewBar("Bajt", 0, 400);
    VclTest::ShowAndActivate(form);
    // The range reaches 400 but a byte holds at most 255. The step gives 300, the item stores 255,
    // and the thumb is pulled back to the stored value.
    t->SetPosition(299);
    StepRight(t);
    EXPECT_EQ(data->GetByte("Bajt"), 255);
    EXPECT_EQ(t->Position(), 255);
    EXPECT_EQ(moves, (std::vector<std::pair<std::int32_t, bool>>{{255, false}}));
    EXPECT_EQ(g_trackHooks, 1);
    std::int32_t minus = -20;
    // The range is widened so that -20 is a valid position. The 0 stored below therefore comes
    // from the limit of the byte, not from the range.
    t->SetRangeMin(-50);
    t->SetData(&minus, sopRestore);
    EXPECT_EQ(data->GetByte("Bajt"), 0);
    EXPECT_EQ(moves.size(), 1u);  // a restore announces nothing
}

TEST_F(TrackBarTest, AnUnboundBarAnnouncesEachMoveOnce)
{
    TKaTrackBar* t = NewBar("", 0, 10);
    VclTest::ShowAndActivate(form);
    StepRight(t);
    StepRight(t);
    EXPECT_EQ(moves, (std::vector<std::pair<std::int32_t, bool>>{{1, false}, {2, false}}));
    EXPECT_EQ(g_trackHooks, 2);
    std::int32_t v = 7;
    // False means that no item was written, yet the thumb still moves to 7.
    EXPECT_FALSE(t->SetData(&v, sopWrite));
    EXPECT_EQ(t->Position(), 7);
}

TEST_F(TrackBarTest, LoadingAnnouncesTheItemWithoutTheHook)
{
    data->SetInt32("Cely", 42);
    TKaTrackBar* t = NewBar("Cely", 0, 100);
    // The announcement carries the item's 42 with the loaded flag set, and the hook is skipped
    // because the user changed nothing.
    t->ChangeData(true);
    EXPECT_EQ(moves, (std::vector<std::pair<std::int32_t, bool>>{{42, true}}));
    EXPECT_EQ(g_trackHooks, 0);
}

TEST_F(TrackBarTest, StyleAndOrientationFollowEachOther)
{
    TKaTrackBar* t = NewBar("", 0, 10);
    VclTest::ShowAndActivate(form);
    t->SetStyle(tbsLeft);
    EXPECT_EQ(t->Orientation(), tboVertical);
    EXPECT_EQ(t->Style(), tbsLeft);
    EXPECT_TRUE(t->WindowStyle() & TBS_VERT);
    // Windows gives TBS_TOP and TBS_LEFT the same bit, so this checks the left side of a vertical
    // bar.
    EXPECT_TRUE(t->WindowStyle() & TBS_TOP);
    // Turning the bar keeps the matching side: left becomes top here, and right becomes bottom
    // further down.
    t->SetOrientation(tboHorizontal);
    EXPECT_EQ(t->Style(), tbsTop);
    EXPECT_FALSE(t->WindowStyle() & TBS_VERT);
    t->SetStyle(tbsRight);
    EXPECT_EQ(t->Orientation(), tboVertical);
    t->SetOrientation(tboHorizontal);
    EXPECT_EQ(t->Style(), tbsBottom);
}

TEST_F(TrackBarTest, ANewWindowGetsEverySettingAndTheThumbReadsBack)
{
    TKaTrackBar* t = NewBar("", 0, 50);
    // These values are set before the form is shown, so the new window has to receive them when it
    // is created.
    t->SetLineSize(5);
    t->SetPageSize(10);
    t->SetPosition(20);
    VclTest::ShowAndActivate(form);
    EXPECT_EQ(t->Perform(TBM_GETPOS, 0, 0), 20);
    // Window recreated: the settings come back.
    t->SetSelEnabled(true);
    EXPECT_EQ(t->Perform(TBM_GETPOS, 0, 0), 20);
    EXPECT_EQ(t->Tag, KIND_TRACK_BAR);
    EXPECT_EQ(t->WindowUserData(), NAV_BOTH);
    // A step from 20 to 25 proves that the line size of 5 also survived the new window.
    StepRight(t);
    EXPECT_EQ(t->Position(), 25);
    // The thumb can be no thicker than the bar: the accepted length is kept.
    t->SetThumbLength(10);
    EXPECT_EQ(t->ThumbLength(), 10);
    t->SetThumbLength(500);
    // The bar is 24 pixels high, so a request for 500 is kept as 24.
    EXPECT_EQ(t->ThumbLength(), 24);
    t->SetSelStart(0);
    t->SetSelEnd(0);
    EXPECT_EQ(t->SelStart(), 0);
}

}  // namespace
