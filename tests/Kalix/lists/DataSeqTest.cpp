// The data sequence: numbering and the add line, inserting, deleting,
// moving, the clipboard format (including blocks that other programs may
// have put there) and dragging between sequences.
#include <string>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "Kalix/lists/KaDataSeq.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streams.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

namespace {

// Fixture with a sequence over three objects, in which the test plays the owner through the
// handlers. The list holds three objects but the sequence shows four lines, the last being the add
// line. Object lines and list entries start with the same indexes, and index 3 is the add line.
// Tests swap single handlers to change the owner's behaviour.
class DataSeqTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        for (const char* n : {"Dům", "Garáž", "Kůlna"}) AddRow(n, 1, false);
        seq = new TKaDataSeq(form);
        seq->SetParent(form);
        seq->SetBounds(10, 10, 300, 200);
        seq->OnSetColumns = [this](TObject*, void*) {
            seq->AddColumn("Č.", 40, false);
            seq->AddColumn("Název", 200, true);
        };
        // The sub-items are cleared first because a line can be updated again. Without that the
        // old name would stay at Strings(0), where LineText reads it.
        seq->OnUpdateItem = [](TObject*, TListItem* line, void*) {
            auto* o = static_cast<TKaDataClassObject*>(line->Data);
            line->SubItems()->Clear();
            line->SubItems()->Add(o->GetString("Nazev").c_str());
        };
        // The handler makes lines for the objects only; numbering them and adding the prompt line
        // is left to the sequence. Data has to be set before OnUpdateItem is called, which takes
        // the object from it.
        seq->OnFillItems = [this](TObject*, TListItems* items, TKaList* objects, void*) {
            for (int i = 0; i < objects->GetSize(); ++i) {
                TListItem* line = items->Add();
                line->Data = objects->GetItem(static_cast<unsigned short>(i));
                seq->OnUpdateItem(seq, line, nullptr);
            }
        };
        // With a source the new object is a copy of it, without one a blank row. The handler does
        // not put it in the list; the sequence does that.
        seq->OnCreateItem = [this](TObject*, TKaList*, TKaBasic* src, TKaBasic*& dest) {
            ++created;
            dest = src ? new TKaDataClassObject(static_cast<TKaDataClassObject*>(src))
                       : new TKaDataClassObject(&DC_GR_ROW);
        };
        // Pasting copies the content into an object that already exists, so the pointer held by
        // the list and the line stays the same.
        seq->OnPasteItem = [](TObject*, TKaBasic* data, TKaBasic* source) {
            static_cast<TKaDataObject*>(data)->Assign(static_cast<TKaDataObject*>(source));
        };
        // Attached only after the handlers are set, because this call uses them to build the
        // columns and the lines.
        seq->AttachedData(List(), this, nullptr);
        VclTest::ShowAndActivate(form);
        seq->SetFocus();
        VclTest::ProcessMessages();
    }
    // NameAt reads the object in the list and LineText what the line shows. Tests compare both, so
    // the list and the display cannot drift apart unnoticed.
    AnsiString NameAt(int i) { return Element(i)->GetString("Nazev").c_str(); }
    AnsiString LineText(int i) { return seq->Items()->Item(i)->SubItems()->Strings(0); }
    // Focus and selection are separate states of a line. Both are set, as a user's click would do,
    // since commands go by the focused line while the arrow tests read the selected one.
    void FocusLine(int i)
    {
        seq->SetItemFocused(seq->Items()->Item(i));
        seq->SetSelected(seq->Items()->Item(i));
    }
    void Press(Word key, TShiftState shift = TShiftState())
    {
        VclTest::PressKey(key, shift);
        VclTest::ProcessMessages();
    }
    TKaDataSeq* seq = nullptr;
    int created = 0;
};

TEST_F(DataSeqTest, AttachingNumbersTheLinesAndAddsThePromptLine)
{
    ASSERT_EQ(seq->Items()->Count(), 4);
    // The add line is numbered along with the others, so three objects give captions from "1." to
    // "4.".
    for (int i = 0; i < 4; ++i) EXPECT_EQ(seq->Items()->Item(i)->Caption, AnsiString::Format("%d.", i + 1));
    EXPECT_EQ(LineText(3), "Vložte další položku ...");
    EXPECT_TRUE(TKaDataSeq::IsAddLine(seq->Items()->Item(3)));
    TRecordingDC dc;
    seq->PaintTo(dc.Handle(), 0, 0);
    ASSERT_NE(dc.FindText("Vložte další položku ..."), nullptr);
    // The colour is checked on what is really painted, through a DC that records the texts. TColor
    // keeps blue in its high byte, so this value is blue and marks the prompt apart from the
    // object lines.
    EXPECT_EQ(dc.FindText("Vložte další položku ...")->TextColor, static_cast<TColor>(0xFF0000));
    ASSERT_NE(dc.FindText("Dům"), nullptr);
    EXPECT_NE(dc.FindText("Dům")->TextColor, static_cast<TColor>(0xFF0000));
}

TEST_F(DataSeqTest, EnterOnTheAddLineCreatesAndOpensANewObject)
{
    TKaBasic* opened = nullptr;
    seq->OnCreateInterface = [&](TObject*, TKaBasic* item) { opened = item; };
    FocusLine(3);
    Press(VK_RETURN);
    ASSERT_EQ(seq->Items()->Count(), 5);
    EXPECT_EQ(List()->GetSize(), 4);
    // The object handed over for opening must be the very one stored in the list. Editing a copy
    // would lose the changes.
    EXPECT_EQ(opened, List()->GetItem(3));
    EXPECT_EQ(seq->Items()->Item(3)->Data, List()->GetItem(3));
    EXPECT_EQ(seq->Items()->Item(4)->Caption, "5.");
    EXPECT_TRUE(TKaDataSeq::IsAddLine(seq->Items()->Item(4)));
}

// Come into by Tab, no line has the focus yet: Enter opens the first line,
// as a double click on it does.
TEST_F(DataSeqTest, EnterWithNoLineFocusedOpensTheFirstLine)
{
    TKaBasic* opened = nullptr;
    seq->OnCreateInterface = [&](TObject*, TKaBasic* item) { opened = item; };
    seq->SetItemFocused(nullptr);
    seq->SetFocus();
    VclTest::ProcessMessages();
    // Getting the focus must not pick a line by itself, or the test would no longer cover the case
    // of no focused line.
    ASSERT_EQ(seq->ItemFocused(), nullptr);
    Press(VK_RETURN);
    EXPECT_EQ(opened, List()->GetItem(0));
    // The size shows that Enter opened an existing object and did not create one.
    EXPECT_EQ(List()->GetSize(), 3);
}

TEST_F(DataSeqTest, InsertCopiesTheLineBelowItInListAndLineOrder)
{
    FocusLine(1);
    Press(VK_INSERT);
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(NameAt(2), "Garáž");
    EXPECT_EQ(NameAt(3), "Kůlna");
    EXPECT_EQ(LineText(2), "Garáž");
    EXPECT_EQ(seq->Items()->Item(2)->Caption, "3.");
    EXPECT_EQ(LineText(3), "Kůlna");
    EXPECT_EQ(seq->ItemFocused(), seq->Items()->Item(2));
}

TEST_F(DataSeqTest, DeleteAsksAndTheHandlerStillSeesTheObject)
{
    bool allow = false;
    // The answer is read from the variable on each call, so the same handler refuses first and
    // agrees later.
    seq->OnCanDeleteItem = [&](TObject*, TKaBasic*, bool& can) { can = allow; };
    AnsiString seen;
    // The name is read inside the handler, which works only if the object is still alive and
    // attached to the line at that moment. Freeing it before the call would break owners that look
    // at it.
    seq->OnDeleteItem = [&](TObject*, TListItem* line) {
        seen = static_cast<TKaDataClassObject*>(line->Data)->GetString("Nazev").c_str();
    };
    FocusLine(3);
    Press(VK_DELETE);  // the add line
    FocusLine(1);
    Press(VK_DELETE);  // refused
    EXPECT_EQ(List()->GetSize(), 3);
    allow = true;
    FocusLine(1);
    Press(VK_DELETE);
    EXPECT_EQ(seen, "Garáž");
    ASSERT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(NameAt(1), "Kůlna");
    // Two objects and the add line remain, and the lines after the removed one are numbered again.
    EXPECT_EQ(seq->Items()->Count(), 3);
    EXPECT_EQ(seq->Items()->Item(1)->Caption, "2.");
}

TEST_F(DataSeqTest, CutAsksLikeDeleteAndPasteBringsTheObjectBack)
{
    // Emptied first, so that the format can be on the clipboard below only because of the cut.
    Clipboard()->Clear();
    bool allow = false;
    seq->OnCanDeleteItem = [&](TObject*, TKaBasic*, bool& can) { can = allow; };
    FocusLine(0);
    seq->CutObject();
    EXPECT_EQ(List()->GetSize(), 3);
    // A refused cut must not touch the clipboard either, or a later paste would duplicate an
    // object that was never removed.
    EXPECT_FALSE(Clipboard()->HasFormat(DataSeqClipboardFormat()));
    allow = true;
    seq->CutObject();
    ASSERT_EQ(List()->GetSize(), 2);
    ASSERT_TRUE(Clipboard()->HasFormat(DataSeqClipboardFormat()));
    FocusLine(1);  // paste goes below the focused line
    seq->PasteObject();
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(NameAt(2), "Dům");
    EXPECT_EQ(LineText(2), "Dům");
    EXPECT_EQ(seq->Items()->Item(3)->Caption, "4.");
}

// Without an owner's question an object line goes ("Odstranit objekt",
// Delete, a cut) only after the list's own question naming it; "Ne" keeps
// it and puts nothing on the clipboard.
TEST_F(DataSeqTest, WithoutTheOwnersQuestionALineGoesOnlyAfterOneNamingIt)
{
    Clipboard()->Clear();
    vestora_test::Boxes boxes;
    const std::string question = "Odstranit 2. položku „Garáž“ se vším, co obsahuje?";
    // One "no" for each of the three commands below. The fixture sets no OnCanDeleteItem, so the
    // list asks by itself.
    boxes.answers = {KaBox::IdNo, KaBox::IdNo, KaBox::IdNo};
    FocusLine(1);
    Press(VK_DELETE);
    seq->DeleteObject();
    seq->CutObject();
    ASSERT_EQ(boxes.texts.size(), 3u);
    EXPECT_EQ(boxes.texts[0], question);
    EXPECT_EQ(boxes.texts[1], question);
    // A cut says where the line goes.
    EXPECT_EQ(boxes.texts[2], "Vyjmout 2. položku „Garáž“ se vším, co obsahuje? Řádek přejde do schránky a lze ho "
                              "vložit zpět (Vložit objekt).");
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_FALSE(Clipboard()->HasFormat(DataSeqClipboardFormat()));
    // The add line is no object: nothing is asked.
    FocusLine(3);
    Press(VK_DELETE);
    EXPECT_EQ(boxes.texts.size(), 3u);

    seq->ItemName = "stavbu";
    boxes.answers = {KaBox::IdYes};
    FocusLine(1);
    Press(VK_DELETE);
    ASSERT_EQ(boxes.texts.size(), 4u);
    EXPECT_EQ(boxes.texts[3], "Odstranit 2. stavbu „Garáž“ se vším, co obsahuje?");
    ASSERT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(NameAt(1), "Kůlna");
}

// Without OnPasteItem the paste is the owner's copy of the pasted object
// (as the Insert key copies a line), so it keeps everything the object held.
TEST_F(DataSeqTest, APasteWithoutTheOwnersCopyingIsTheOwnersCopyOfThePastedObject)
{
    Clipboard()->Clear();
    seq->OnPasteItem = nullptr;
    // Records what the handler was given on each call, with "(nový)" standing for a call without a
    // source.
    std::vector<AnsiString> sources;
    seq->OnCreateItem = [&](TObject*, TKaList*, TKaBasic* src, TKaBasic*& dest) {
        auto* from = static_cast<TKaDataClassObject*>(src);
        sources.push_back(from ? AnsiString(from->GetString("Nazev").c_str()) : AnsiString("(nový)"));
        dest = from ? new TKaDataClassObject(from) : new TKaDataClassObject(&DC_GR_ROW);
    };
    // These two fields are not shown in any column, so the line's text alone would not reveal that
    // a paste had lost them.
    Element(1)->SetDouble("Plocha", 36.5);
    Element(1)->SetBool("Hotovo", true);
    FocusLine(1);
    seq->CopyObject();
    // With the add line focused, the object goes in before it, at the end of the list.
    FocusLine(3);
    seq->PasteObject();
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(NameAt(3), "Garáž");
    EXPECT_EQ(Element(3)->GetDouble("Plocha"), 36.5);
    EXPECT_TRUE(Element(3)->GetBool("Hotovo"));
    EXPECT_EQ(LineText(3), "Garáž");
    // A blank to read the block into, then the copy of what was read.
    EXPECT_EQ(sources, (std::vector<AnsiString>{"(nový)", "Garáž"}));
}

// A line added, pasted or removed is an edit of the document: the
// application hears of it as of an edited field.
TEST_F(DataSeqTest, AnAddedPastedOrRemovedLineIsAnEdit)
{
    // Static so that the hook can count without capturing anything. It is reset because its value
    // outlives a single run of the test.
    static int edits;
    edits = 0;
    vestora_test::ScopedHook hook(Globals->OnControlDataChanged, [](TWinControl*) { ++edits; });
    // The owner agrees at once, so the Delete below does not stop at the list's own question.
    seq->OnCanDeleteItem = [](TObject*, TKaBasic*, bool& can) { can = true; };
    FocusLine(1);
    seq->CopyObject();
    // Copying changes nothing in the document and must not be counted.
    EXPECT_EQ(edits, 0);
    seq->PasteObject();
    EXPECT_EQ(edits, 1);
    FocusLine(0);
    Press(VK_INSERT);
    EXPECT_EQ(edits, 2);
    // The focus is on the line just inserted, so that is the one removed. Three objects, plus one
    // pasted, plus one inserted, minus one, leave four.
    Press(VK_DELETE);
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(List()->GetSize(), 4);
}

TEST_F(DataSeqTest, ForeignClipboardBlocksLeaveTheListUnchanged)
{
    // A block of another data class, a cut-off block and plain junk.
    TKaDataClassObject other(&DC_GR_MAIN);
    TMemoryStream s;
    other.Write(&s);
    std::string otherBytes(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
    TKaDataClassObject mine(&DC_GR_ROW);
    mine.SetString("Nazev", "Sklep");
    TMemoryStream m;
    mine.Write(&m);
    std::string mineBytes(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size()));
    // The half block is of the right class, so recognising the class is not enough: an object that
    // cannot be read whole must not reach the list. The last block is a single zero byte, made
    // with the count constructor because a literal would end at that byte.
    const std::string blocks[] = {otherBytes, mineBytes.substr(0, mineBytes.size() / 2), std::string("\xFF\xFF\xFF\x7F junk", 9),
                                  std::string(1, '\0')};
    // Each is refused with a word of what the clipboard holds and where it
    // can go.
    vestora_test::Boxes boxes;
    for (const std::string& b : blocks) {
        Clipboard()->SetBuffer(DataSeqClipboardFormat(), b.data(), static_cast<int>(b.size()));
        // Cleared for each block, so that the count below stands for this paste alone and one
        // refusal gives exactly one box.
        boxes.texts.clear();
        seq->PasteObject();
        EXPECT_EQ(List()->GetSize(), 3);
        EXPECT_EQ(seq->Items()->Count(), 4);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "Objekt ze schránky sem vložit nelze: schránka obsahuje objekt jiného seznamu, sem "
                                  "lze vložit jen položku.\n\nObjekt ze schránky lze vložit jen do seznamu, ze kterého "
                                  "byl vyjmut nebo zkopírován, nebo do seznamu téhož druhu (i v jiném posudku).");
    }
    boxes.texts.clear();
    // The whole block of the right class pastes.
    Clipboard()->SetBuffer(DataSeqClipboardFormat(), mineBytes.data(), static_cast<int>(mineBytes.size()));
    seq->PasteObject();
    ASSERT_EQ(List()->GetSize(), 4);
    // The test focuses no line, and the object goes to the end of the list.
    EXPECT_EQ(NameAt(3), "Sklep");
    EXPECT_TRUE(boxes.texts.empty());
}

// Lines of the same sequence are accepted by default, provided the pointer is over a line. Lines
// of another sequence are refused until OnDragOver allows them.
TEST_F(DataSeqTest, LinesDragWithinASequenceAndOthersDecide)
{
    auto* other = new TKaDataSeq(form);
    other->SetParent(form);
    TRect r = seq->ItemRect(0);
    int y = r.top + 2;
    EXPECT_TRUE(seq->AcceptsDrag(seq, 5, y));
    // 190 is still inside the control, which is 200 high, so it is the missing line and not the
    // control's edge that refuses the drop.
    EXPECT_FALSE(seq->AcceptsDrag(seq, 5, 190));  // below the lines
    EXPECT_FALSE(seq->AcceptsDrag(other, 5, y));
    seq->OnDragOver = [](TObject*, TKaDataSeq*, bool& accept) { accept = true; };
    EXPECT_TRUE(seq->AcceptsDrag(other, 5, y));
    FocusLine(2);
    seq->DropDrag(seq, 5, y);
    // The dropped line is added to the four already there and none is taken away. From here on
    // line and list indexes differ: the new line is 0 while its object is at 3.
    ASSERT_EQ(seq->Items()->Count(), 5);
    EXPECT_EQ(LineText(0), "Kůlna");  // above the line under the pointer
    EXPECT_EQ(NameAt(3), "Kůlna");    // and after the dragged object in the list
}

TEST_F(DataSeqTest, CtrlArrowsAskTheOwnerToMoveWithinTheObjects)
{
    int up = 0, down = 0;
    seq->OnMoveLineUp = [&](TObject*, TKaList*, TListItem*) { ++up; };
    seq->OnMoveLineDown = [&](TObject*, TKaList*, TListItem*) { ++down; };
    FocusLine(0);
    // The call answers true even on the first line, where there is nowhere to go and the owner is
    // not asked.
    EXPECT_TRUE(seq->MoveLineUp());
    EXPECT_EQ(up, 0);
    EXPECT_TRUE(seq->MoveLineDown());
    EXPECT_EQ(down, 1);
    // Below the last object there is only the add line, which no object may pass, so the owner is
    // not asked to move it down.
    FocusLine(2);  // the last object
    seq->MoveLineDown();
    EXPECT_EQ(down, 1);
    seq->MoveLineUp();
    EXPECT_EQ(up, 1);
}

// Plain arrows leave the sequence at its ends; with Ctrl the owner moves the
// object and the selection follows the moved line.
TEST_F(DataSeqTest, ArrowsLeaveAtTheEndsAndCtrlArrowsMoveTheLine)
{
    // Moved down to make room for the edit above it. The two edits are the neighbours that get the
    // focus when an arrow leaves the sequence.
    seq->SetBounds(10, 60, 300, 150);
    auto* above = new TKaStringEdit(form);
    above->SetParent(form);
    above->SetBounds(10, 10, 100, 20);
    auto* below = new TKaStringEdit(form);
    below->SetParent(form);
    below->SetBounds(10, 300, 100, 20);
    seq->aaUp = above;
    seq->aaDown = below;
    // Extract hands the object back without destroying it, so it can be inserted one place
    // further. "Dům" at 0 gives the order "Garáž", "Dům", "Kůlna".
    seq->OnMoveLineDown = [this](TObject*, TKaList* objects, TListItem* line) {
        unsigned short at = objects->IndexOf(static_cast<TKaBasic*>(line->Data));
        TKaBasic* o = objects->Extract(at);
        objects->Insert(o, static_cast<unsigned short>(at + 1));
        // The lines stay where they are and only their objects are dealt out again in list order,
        // after which the texts are refreshed. The loop runs over the objects, so it stops before
        // the add line.
        for (int i = 0; i < objects->GetSize(); ++i) seq->Items()->Item(i)->Data = objects->GetItem(static_cast<unsigned short>(i));
        seq->UpdateAllLines();
    };
    struct Step { int line; Word key; bool ctrl; TWinControl* focus; int selected; };
    // The steps share one sequence and build on each other: only the second changes the order, and
    // the names after the loop check its result.
    const Step steps[] = {
        {0, VK_DOWN, false, seq, 1},    // within the lines
        {0, VK_DOWN, true, seq, 1},     // the object moves and the selection with it
        {3, VK_DOWN, false, below, 3},  // the add line hands the focus down
        {0, VK_UP, false, above, 0},    // the first line hands it up
    };
    for (const Step& st : steps) {
        // The focus is taken back before each step, because the step before may have handed it to
        // a neighbouring edit.
        seq->SetFocus();
        VclTest::ProcessMessages();
        FocusLine(st.line);
        Press(st.key, st.ctrl ? TShiftState() << ssCtrl : TShiftState());
        EXPECT_EQ(VclTest::FocusedControl(), st.focus) << st.line << " " << st.key;
        ASSERT_NE(seq->Selected(), nullptr);
        EXPECT_EQ(seq->Selected()->Index(), st.selected) << st.line << " " << st.key;
    }
    EXPECT_EQ(NameAt(0), "Garáž");
    EXPECT_EQ(NameAt(1), "Dům");
    EXPECT_EQ(LineText(1), "Dům");
}

TEST_F(DataSeqTest, TheContextMenuOffersWhatTheFocusedLineAllowsAndRunsIt)
{
    Clipboard()->Clear();
    FocusLine(0);
    std::vector<std::pair<AnsiString, bool>> shown;
    AnsiString pick = "Kopírovat objekt";
    // Stands in for showing the menu. It records each caption with its enabled state and returns
    // the entry named in pick as the user's choice.
    vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
        shown.clear();
        TMenuItem* chosen = nullptr;
        for (int i = 0; i < m->Items()->Count(); ++i) {
            TMenuItem* item = m->Items()->Items(i);
            shown.emplace_back(item->Caption, item->Enabled);
            if (item->Caption == pick) chosen = item;
        }
        return chosen;
    });
    VclTest::ContextMenu(seq, 20, 20);
    VclTest::ProcessMessages();
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown[0].first, "Zpět");
    EXPECT_EQ(shown[1].first, "-");
    EXPECT_TRUE(shown[2].second);   // cut
    EXPECT_TRUE(shown[3].second);   // copy
    // The states were recorded before the chosen copy ran, so paste is still disabled here
    // although the clipboard is filled by now.
    EXPECT_FALSE(shown[4].second);  // paste: the clipboard was empty
    EXPECT_TRUE(shown[5].second);   // delete
    EXPECT_FALSE(shown[7].second);  // up: the first line
    EXPECT_TRUE(shown[8].second);   // down
    // Asked for by its registered name and not through DataSeqClipboardFormat(), so a change of
    // that name would be noticed here.
    EXPECT_TRUE(Clipboard()->HasFormat(RegisterClipboardFormat("TarnelObject")));
    // On the add line nothing acts on an object, but the copy can be pasted.
    FocusLine(3);
    pick = "Vložit objekt";
    VclTest::ContextMenu(seq, 20, 20);
    VclTest::ProcessMessages();
    hook.Restore();
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_FALSE(shown[2].second);
    EXPECT_FALSE(shown[5].second);
    EXPECT_TRUE(shown[4].second);
    EXPECT_FALSE(shown[8].second);
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(NameAt(3), "Dům");
}

TEST_F(DataSeqTest, ALineDragsOnlyAfterFivePixelsAndDropsAboveTheTarget)
{
    // The rectangles are taken before any drag, while the lines are still in their first order.
    TRect first = seq->ItemRect(0), third = seq->ItemRect(2);
    int x = 60, y = third.top + 3;
    // A small wobble is still a click.
    VclTest::MouseDown(seq, x, y);
    // Three pixels in each direction stay under the threshold, so releasing the button only
    // focuses the line.
    VclTest::MouseMove(seq, x + 3, y + 3, true);
    EXPECT_FALSE(seq->Dragging());
    VclTest::MouseUp(seq, x + 3, y + 3);
    VclTest::ProcessMessages();
    EXPECT_FALSE(seq->Dragging());
    EXPECT_EQ(seq->ItemFocused(), seq->Items()->Item(2));
    EXPECT_EQ(seq->Items()->Count(), 4);
    // Six pixels start the drag; the cursor follows the Ctrl key.
    VclTest::MouseDown(seq, x, y);
    // Only the vertical distance changes here, so six pixels along one axis are enough to start a
    // drag.
    VclTest::MouseMove(seq, x, y - 6, true);
    EXPECT_TRUE(seq->Dragging());
    VclTest::MouseMove(seq, x, first.top + 3, true);
    EXPECT_EQ(seq->DragCursor, crKaDragMove);
    VclTest::MouseUp(seq, x, first.top + 3);
    VclTest::ProcessMessages();
    EXPECT_FALSE(seq->Dragging());
    ASSERT_EQ(seq->Items()->Count(), 5);
    EXPECT_EQ(LineText(0), "Kůlna");
    // The add line does not drag.
    TRect add = seq->ItemRect(4);
    VclTest::MouseDown(seq, x, add.top + 3);
    // Twenty pixels are far over the threshold, so it is the kind of line that prevents the drag
    // and not the distance.
    VclTest::MouseMove(seq, x, add.top - 20, true);
    EXPECT_FALSE(seq->Dragging());
    VclTest::MouseUp(seq, x, add.top - 20);
}

TEST_F(DataSeqTest, DoubleClicksOpenTheLineUnderThePointerOnly)
{
    std::vector<TKaBasic*> opened;
    seq->OnCreateInterface = [&](TObject*, TKaBasic* item) { opened.push_back(item); };
    // The focus is put on another line on purpose. If the click went by focus, it would add an
    // object instead of opening the second one.
    FocusLine(3);  // the add line has the focus, the click goes elsewhere
    TRect second = seq->ItemRect(1);
    VclTest::DoubleClick(seq, 60, second.top + 3);
    VclTest::ProcessMessages();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], List()->GetItem(1));
    // Below the lines: nothing, though the add line may have the focus.
    FocusLine(3);
    // This point is inside the control but under the last line, so the click hits no line at all.
    VclTest::DoubleClick(seq, 60, seq->Height() - 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(List()->GetSize(), 3);
    // On the add line: a new object, opened.
    TRect add = seq->ItemRect(3);
    VclTest::DoubleClick(seq, 60, add.top + 3);
    VclTest::ProcessMessages();
    ASSERT_EQ(List()->GetSize(), 4);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], List()->GetItem(3));
}

TEST_F(DataSeqTest, ACheckableHeaderHandsBackTheWholeOwnerPointer)
{
    // A pointer whose high bits a 32-bit tag would lose.
    static int marker;
    void* data = &marker;
    std::vector<std::pair<bool, void*>> changes;
    seq->OnSetColumns = [&](TObject*, void*) {
        seq->AddColumn("Č.", 40, false);
        seq->AddColumn("Plocha", "", false, data);
    };
    seq->OnColumnStatusChanged = [&](TObject*, bool checked, void* d) { changes.emplace_back(checked, d); };
    // Attaching again runs the new column handler. Two columns afterwards show that the earlier
    // ones were replaced and not added to.
    seq->AttachedData(List(), this, nullptr);
    ASSERT_EQ(seq->ColumnCount(), 2);
    EXPECT_EQ(seq->Column(1)->ImageIndex, 0);
    // Five pixels into the second column; the small vertical position of the clicks keeps them in
    // the header.
    int x = seq->Column(0)->Width + 5;
    VclTest::Click(seq, x, 3);
    VclTest::Click(seq, x, 3);
    VclTest::ProcessMessages();
    // The first click checks the header and the second unchecks it, so the image ends at 0 as it
    // began. The owner's pointer comes back unchanged both times.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_TRUE(changes[0].first);
    EXPECT_EQ(changes[0].second, data);
    EXPECT_FALSE(changes[1].first);
    EXPECT_EQ(changes[1].second, data);
    EXPECT_EQ(seq->Column(1)->ImageIndex, 0);
}

TEST(DataSeqDrag, TheDragCursorShowsCopyWithCtrlAndNoDropWhenRefused)
{
    TKaDragControlObject drag(nullptr);
    EXPECT_EQ(drag.GetDragCursor(false, 0, 0), crNoDrop);
    // The expected cursor depends on the Ctrl key at the time of the run. GetKeyState is negative
    // while the key is down, so the test holds either way.
    EXPECT_EQ(drag.GetDragCursor(true, 0, 0), GetKeyState(VK_CONTROL) < 0 ? crKaDragCopy : crKaDragMove);
}

TEST_F(DataSeqTest, TheProgramsDragCursorsAreInTheCursorTable)
{
    for (TCursor c : {crKaDragMove, crKaDragCopy}) {
        HCURSOR cursor = Screen->Cursors(c);
        // A missing handle ends the test here, before its size is asked for.
        ASSERT_NE(cursor, nullptr);
        int w = 0, h = 0;
        EXPECT_TRUE(GetIconSize(cursor, w, h));
        EXPECT_EQ(w, 32);
        EXPECT_EQ(h, 32);
    }
    // Comparing handles ties each cursor number to its own resource, so swapped entries would fail
    // even though both have the right size.
    EXPECT_EQ(Screen->Cursors(crKaDragMove), LoadCursorResource("DRAGMOVE"));
    EXPECT_EQ(Screen->Cursors(crKaDragCopy), LoadCursorResource("DRAGCOPY"));
    EXPECT_NE(Screen->Cursors(crKaDragMove), Screen->Cursors(crKaDragCopy));
}

// A parent that counts wheel messages and keeps them, so they go no further. The others reach the
// base class, which the control needs in order to work as a parent.
class DataSeqWheelSink : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int wheels = 0;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_MOUSEWHEEL) {
            ++wheels;
            return;
        }
        TCustomControl::WndProc(m);
    }
};

TEST_F(DataSeqTest, TheWheelGoesToTheParent)
{
    auto* sink = new DataSeqWheelSink(form);
    sink->SetParent(form);
    sink->SetBounds(0, 0, 500, 300);
    // The sequence is moved from the form into the sink, which becomes the parent that should
    // receive the wheel.
    seq->SetParent(sink);
    VclTest::ProcessMessages();
    VclTest::Wheel(seq, 10, 10, 120);
    VclTest::ProcessMessages();
    // Exactly one: a turn over the sequence must reach the parent, and must not reach it twice.
    EXPECT_EQ(sink->wheels, 1);
}

}  // namespace
