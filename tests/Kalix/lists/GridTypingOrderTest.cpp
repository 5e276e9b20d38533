// Quick typing into the grid: the key that makes the grid hand the typing
// over to its editor (on a cell the grid itself had the focus on, or on the
// trailing row, where the first character appends the element) lands before
// the keys typed after it, however soon they come.
#include "GridFixture.h"

#include <functional>
#include <string>

#include "platform/vcl/Clipbrd.h"

namespace {

// Runs an action when a message posted to it comes up: a key typed then
// waits as input while messages posted before it are handled, and reaches
// the window with the focus before anything those messages post in turn.
class InputLater : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    static constexpr UINT WM_RUN = WM_USER + 1;
    std::function<void()> Action;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_RUN) {
            auto action = std::move(Action);
            Action = nullptr;
            if (action) action();
            return;
        }
        TCustomControl::WndProc(m);
    }
};

class GridTypingOrderTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        AddRow("", 0, false);
        g = MakeGrid(rtSeqEditor);
        g->OnGetDecimalPlaces = [](TObject*, int, int, Byte& places) { places = 1; };
        later = new InputLater(form);
        later->SetParent(form);
        later->SetBounds(560, 360, 4, 4);
        VclTest::ShowAndActivate(form);
        g->SetFocus();
        VclTest::ProcessMessages();
    }
    static void TypeChar(char ch) { VclTest::TypeText(AnsiString(std::string(1, ch).c_str())); }
    // Every key comes before anything the keys post is handled.
    static void TypeAtOnce(const char* text)
    {
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
    }
    // The first character is typed; the second one waits as input behind
    // what the first one left queued and comes before anything that posts
    // in turn; the rest follow once all is handled.
    void TypeQuickly(const char* text)
    {
        TypeChar(text[0]);
        later->Action = [text] { TypeChar(text[1]); };
        ASSERT_TRUE(PostMessage(later->Handle(), InputLater::WM_RUN, 0, 0));
        VclTest::ProcessMessages();
        ASSERT_EQ(later->Action, nullptr);
        VclTest::TypeText(text + 2);
        VclTest::ProcessMessages();
    }
    TKaGrid* g = nullptr;
    InputLater* later = nullptr;
};

struct TypingCase {
    int col;
    const char* typed;
};
const TypingCase kCases[] = {{1, "1.NP"}, {2, "12,5"}};

// The grid holds the focus over its editor's empty cell (as when the cell
// came back into view): the first key goes on to the editor.
TEST_F(GridTypingOrderTest, KeysTypedOnTheGridLandInTheEditorInTheOrderTyped)
{
    for (const TypingCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(g->NewSelection(c.col, 0));
        VclTest::ProcessMessages();
        ASSERT_NE(g->Editor(), nullptr);
        g->Editor()->SetText("");
        g->SetFocus();
        VclTest::ProcessMessages();
        ASSERT_EQ(VclTest::FocusedControl(), g);
        ASSERT_NE(g->Editor(), nullptr);
        TypeAtOnce(c.typed);
        ASSERT_NE(g->Editor(), nullptr);
        EXPECT_EQ(VclTest::FocusedControl(), g->Editor());
        EXPECT_EQ(g->Editor()->Text(), AnsiString(c.typed));
        // Leaving the row stores what was typed.
        SendMessage(g->Handle(), WM_GRID_COMMAND, GC_DOWN, 0);
        VclTest::ProcessMessages();
        EXPECT_EQ(g->Cells(c.col, 0), AnsiString(c.typed));
    }
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "1.NP");
    EXPECT_DOUBLE_EQ(Element(0)->GetDouble("Plocha"), 12.5);
}

// The trailing row: the first character appends the element and goes on to
// the new row's editor.
TEST_F(GridTypingOrderTest, KeysTypedOnTheTrailingRowLandInTheNewRowInTheOrderTyped)
{
    int elements = List()->GetSize();
    for (const TypingCase& c : kCases) {
        SCOPED_TRACE(c.typed);
        const int trailing = g->RowCount() - 1;
        ASSERT_EQ(trailing, elements);
        ASSERT_TRUE(g->NewSelection(c.col, trailing));
        VclTest::ProcessMessages();
        ASSERT_NE(g->Editor(), nullptr);
        ASSERT_EQ(g->Editor()->ControlFunction(), cfGridPattern);
        TypeQuickly(c.typed);
        ASSERT_EQ(List()->GetSize(), elements + 1);
        EXPECT_EQ(g->Row(), elements);
        ASSERT_NE(g->Editor(), nullptr);
        EXPECT_EQ(g->Editor()->ControlFunction(), cfGridControl);
        EXPECT_EQ(g->Editor()->Text(), AnsiString(c.typed));
        SendMessage(g->Handle(), WM_GRID_COMMAND, GC_UP, 0);
        VclTest::ProcessMessages();
        EXPECT_EQ(g->Cells(c.col, elements), AnsiString(c.typed));
        ++elements;
    }
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "1.NP");
    EXPECT_DOUBLE_EQ(Element(2)->GetDouble("Plocha"), 12.5);
}

// Shift+Insert on the trailing row pastes into a new row: a key typed right
// after it follows the pasted text.
TEST_F(GridTypingOrderTest, AKeyTypedAfterAPasteOnTheTrailingRowFollowsThePastedText)
{
    Clipboard()->SetAsText("1.NP");
    const int trailing = g->RowCount() - 1;
    ASSERT_TRUE(g->NewSelection(1, trailing));
    VclTest::ProcessMessages();
    ASSERT_NE(g->Editor(), nullptr);
    ASSERT_EQ(g->Editor()->ControlFunction(), cfGridPattern);
    VclTest::PressKey(VK_INSERT, TShiftState() << ssShift);
    later->Action = [] { TypeChar('x'); };
    ASSERT_TRUE(PostMessage(later->Handle(), InputLater::WM_RUN, 0, 0));
    VclTest::ProcessMessages();
    ASSERT_EQ(later->Action, nullptr);
    ASSERT_EQ(List()->GetSize(), trailing + 1);
    EXPECT_EQ(g->Row(), trailing);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->ControlFunction(), cfGridControl);
    EXPECT_EQ(g->Editor()->Text(), AnsiString("1.NPx"));
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_UP, 0);
    VclTest::ProcessMessages();
    EXPECT_EQ(AnsiString(Element(trailing)->GetString("Nazev").c_str()), "1.NPx");
}

}  // namespace
