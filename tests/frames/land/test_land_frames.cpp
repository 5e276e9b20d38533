// The land frames in real object windows of reviews of every decree: tabs,
// classification buttons, grids read as sentences, the BPEJ and SLT
// look-ups, the adjustment limits and the decree-dependent changes.
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaUiServices.h"
#include "Kalix/richtext/KaRichText.h"
#include "shell/MTextEditorFrame.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/land/GridNumbers.h"
#include "frames/land/FPozemky1Frame.h"
#include "frames/land/FPozemky2Frame.h"
#include "frames/land/FPozemky3Frame.h"
#include "frames/land/FPozemky4Frame.h"
#include "frames/land/FPozemky5Frame.h"
#include "frames/land/FPozemky6Frame.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "methods/BPEJTables.h"
#include "methods/Pozemky.h"
#include "Kalix/core/Kaconsistlist.h"
#include "model/MethodPriceResult.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/Streams.h"
#include "platform/win/Codepage.h"
#include "LandFixture.h"

using landtest::LandFixture;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// Adds nothing to the fixture. It gives these tests their own suite name, while opening windows,
// typing into cells and reading stored rows come from LandFixture.
class LandFrameTest : public LandFixture {};

// Whether the focused control is the grid or its cell editor.
bool FocusIn(TWinControl* grid)
{
    // The cell editor is a child of its grid, so the walk goes up through the parents from the
    // focused control. With no focused control the loop does not start and the answer is false.
    for (TWinControl* c = Screen->ActiveControl(); c; c = c->Parent())
        if (c == grid)
            return true;
    return false;
}

// The frame class of each decree index.
const std::type_info& frameOf(unsigned char d)
{
    // Neighbouring decrees share a frame class: 1 and 2, 5 to 7, 8 and 9. Whatever the cases do
    // not name, 10 among them, falls to the last class.
    switch (d) {
    case 1:
    case 2: return typeid(TFPozemky1Frame);
    case 3: return typeid(TFPozemky2Frame);
    case 4: return typeid(TFPozemky3Frame);
    case 5:
    case 6:
    case 7: return typeid(TFPozemky4Frame);
    case 8:
    case 9: return typeid(TFPozemky5Frame);
    default: return typeid(TFPozemky6Frame);
    }
}

TEST_F(LandFrameTest, EveryDecreeOpensItsFrameWithTheTabsAndButtonsThatOpenThem)
{
    const char* const captions[8] = {"&Zatřídění",      "Stavební poz. I.", "Stavební poz. II.", "Ostatní st. poz.",
                                     "Zemědělské poz.", "Lesní poz.",       "Ostatní poz.",      "&Popis"};
    for (unsigned char d = 1; d <= 10; ++d) {
        SCOPED_TRACE(int(d));
        TFPozemkyFrameBase* f = Open(d);
        ASSERT_NE(f, nullptr);
        // typeid on the dereferenced pointer gives the class really created, not the base class
        // the pointer is declared with.
        EXPECT_EQ(typeid(*f), frameOf(d));
        ASSERT_EQ(f->KaPageControl1->PageCount(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Raw(f->TabSheet[i]->Caption()), captions[i]);
        EXPECT_EQ(f->KaPageControl1->TopControlsNames()->Count(), 9);
        const std::string shot = "land_frame_decree_" + std::to_string(d);
        Screenshot(window, shot.c_str());

        // Every empty list shows exactly one row holding only the labels.
        for (TKaGrid* g : {f->KaGrid2, f->KaGrid4, f->KaGrid3, f->KaGrid1, f->KaGrid15, f->KaGrid5, f->KaGrid6}) {
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->RowCount(), 1) << Raw(g->Name());
        }
        EXPECT_EQ(Raw(f->KaGrid2->Cells(0, 0)), "Typ:");
        EXPECT_EQ(Raw(f->KaGrid2->Cells(1, 0)), "");
        EXPECT_EQ(Raw(f->KaGrid2->Cells(11, 0)), "Kč/m2");
        EXPECT_EQ(Raw(f->KaGrid1->Cells(7, 0)), "BPEJ:");
        EXPECT_EQ(Raw(f->KaGrid15->Cells(7, 0)), "SLT:");
        // The one row the grid shows is only on display. The list behind it is still empty, and a
        // row is stored once something is typed.
        EXPECT_EQ(Count("Stav1"), 0);

        // The classification buttons show their tab and focus its grid.
        struct Target {
            // A button by its component name, the index of the tab it must open and the grid that
            // must have the focus afterwards.
            const char* button;
            int tab;
            TKaGrid* grid;
        };
        for (const Target& t : {Target{"KaB1", 1, f->KaGrid2}, Target{"KaB7", 2, f->KaGrid4},
                                Target{"KaB11", 3, f->KaGrid3}, Target{"KaB14", 4, f->KaGrid1},
                                Target{"KaB15", 5, f->KaGrid15}, Target{"KaB16", 6, f->KaGrid5},
                                Target{"KaButton1", 6, f->KaGrid5}, Target{"KaB13", 3, f->KaGrid3}}) {
            // The buttons are looked up by name, so the same table serves all the frame classes
            // through their base pointer.
            auto* b = dynamic_cast<TKaButton*>(f->FindComponent(t.button));
            ASSERT_NE(b, nullptr) << t.button;
            // Back to the first tab before each click. KaB16 and KaButton1 both lead to tab 6, so
            // without this the second would pass even if it did nothing.
            f->KaPageControl1->SetActivePage(f->TabSheet[0]);
            VclTest::ProcessMessages();
            b->Click();
            VclTest::ProcessMessages();
            EXPECT_EQ(f->KaPageControl1->ActivePage(), f->TabSheet[t.tab]) << t.button;
            EXPECT_TRUE(FocusIn(t.grid)) << t.button;
        }
        // The location coefficient from 279/1997 on, with Kp and Ki.
        if (d >= 3) {
            ASSERT_NE(f->FKPFrame1, nullptr);
            EXPECT_EQ(Raw(f->FKPFrame1->KaCheckBox1->Caption()), "Nestanovovat koeficient Kp a Ki automaticky");
        } else {
            EXPECT_EQ(f->FKPFrame1, nullptr);
        }
        // The correction frame comes two decrees after the coefficient frame: decrees 3 and 4 have
        // only the latter, from 5 on both are there.
        EXPECT_EQ(f->FKorekceKPFrame1 != nullptr, d >= 5);
        if (d == 1 || d == 3 || d == 5 || d == 8 || d == 10)
            for (int tab : {1, 2, 4, 5, 6}) {
                // The pictures count tabs from one: index 1 is saved with the ending "_tab2".
                f->KaPageControl1->SetActivePage(f->TabSheet[tab]);
                Screenshot(window, (shot + "_tab" + std::to_string(tab + 1)).c_str());
            }
    }
}

TEST_F(LandFrameTest, DescriptionTabEditsTheObjectsDescriptionInItsContext)
{
    // One decree for each of the six frame classes.
    for (unsigned char d : {1, 3, 4, 5, 8, 10}) {
        SCOPED_TRACE(int(d));
        TFPozemkyFrameBase* f = Open(d);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->FTextEditorFrame1, nullptr);
        TKaRichText* rt = f->FTextEditorFrame1->KaRichText1;
        EXPECT_EQ(Raw(rt->Reference()), "Description");
        EXPECT_EQ(rt->DataObjectType, dotExtra);
        // The description belongs to the object and the grids to the method, so the frame works
        // with two data objects. The text is bound to the extra one, through dotExtra above.
        EXPECT_EQ(f->ExtraDataObject(), window->Object()->GetData());
        EXPECT_EQ(f->DataObject(), Input());
        // Land descriptions (17) on the frames up to 325/2002; the global
        // texts later, where no handler answers.
        unsigned short context = 0;
        // The handler is tested before the call because the later frames leave it unset. The
        // context then keeps its starting 0, which is the value expected for them.
        if (rt->OnGetContext)
            rt->OnGetContext(rt, context);
        EXPECT_EQ(context, d <= 7 ? 17 : 0);
        EXPECT_EQ(static_cast<bool>(rt->OnGetContext), d <= 7);
    }
}

// ---------------------------------------------------------------------------
// Grids

// Thousands are grouped by a non-breaking space, as everywhere else.
TEST_F(LandFrameTest, NumbersShowFiveSignificantDigitsWithTwoDecimals)
{
    // Five significant digits come before the decimals: 1234.567 is rounded to 1234,6 and then
    // filled up to "234,60", not cut to "234,57".
    EXPECT_EQ(Raw(GridNumberText(1234.567, 2)), "1\xA0" "234,60");
    EXPECT_EQ(Raw(GridNumberText(3000.0, 2)), "3\xA0" "000,00");
    EXPECT_EQ(Raw(GridNumberText(12.5, 2)), "12,50");
    EXPECT_EQ(Raw(GridNumberText(0.123456, 2)), "0,12");
    EXPECT_EQ(Raw(GridNumberText(99999.4, 2)), "99\xA0" "999,00");
    EXPECT_EQ(Raw(GridNumberText(125000.0, 2)), "1,2500E+05");
    // Rounding to five digits gives 100000, one digit too many for the plain form, while 99999.4
    // two lines up stays at 99999.
    EXPECT_EQ(Raw(GridNumberText(99999.9, 2)), "1,0000E+05");
    EXPECT_EQ(Raw(GridNumberText(NAN, 2)), "");
}

TEST_F(LandFrameTest, TypedRowsReadAsSentencesAndLargeAreasUseTheExponentOnlyInTheGrid)
{
    TFPozemkyFrameBase* f = Open(10);
    ASSERT_NE(f, nullptr);
    f->ShowTab(1);
    TKaGrid* g = f->KaGrid2;
    // Typing into the row of labels creates the stored row. The grid then has two rows, the filled
    // one and a new row of labels below it.
    TypeIntoCell(g, 3, 0, "Zahrada");
    ASSERT_EQ(Count("Stav1"), 1);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_EQ(Raw(Row("Stav1", 0)->GetString("Jmeno").c_str()), "Zahrada");
    TypeIntoCell(g, 7, 0, "125000");
    EXPECT_DOUBLE_EQ(Row("Stav1", 0)->GetDouble("Rozloha"), 125000.0);
    EXPECT_EQ(Raw(g->Cells(7, 0)), "1,2500E+05");
    // No kind has been chosen yet, but the new row already shows the text of its starting kind.
    EXPECT_EQ(Raw(g->Cells(1, 0)), "§ 28 odst. 1 a 2");
    EXPECT_EQ(Raw(g->Cells(6, 0)), "Výměra:");
    // The edit on the cell shows the number itself.
    ASSERT_TRUE(g->NewSelection(7, 0));
    VclTest::ProcessMessages();
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(Raw(g->Editor()->Text()).find('E'), std::string::npos) << Raw(g->Editor()->Text());
    EXPECT_NE(Raw(g->Editor()->Text()).find("125"), std::string::npos);
    // Leaves the cell without typing. The area must come through the visit unchanged, and the cell
    // goes back to the exponent form.
    g->NewSelection(3, 0);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(g->Cells(7, 0)), "1,2500E+05");
    EXPECT_DOUBLE_EQ(Row("Stav1", 0)->GetDouble("Rozloha"), 125000.0);
    // The empty row keeps only the labels.
    EXPECT_EQ(Raw(g->Cells(0, 1)), "Typ:");
    EXPECT_EQ(Raw(g->Cells(3, 1)), "");
    Screenshot(window, "land_frame_stav1_rows");
}

TEST_F(LandFrameTest, AKindMissingFromTheTableShowsAnEmptyCellAndStaysStored)
{
    TFPozemkyFrameBase* f = Open(3);
    ASSERT_NE(f, nullptr);
    f->ShowTab(1);
    TKaGrid* g = f->KaGrid2;
    TypeIntoCell(g, 3, 0, "A");
    ASSERT_EQ(Count("Stav1"), 1);
    // The key is put straight into the data, past the grid, because the choice list cannot offer a
    // kind it does not have. GetData then makes the grid read the row again.
    Row("Stav1", 0)->SetByte("Typ", 9);
    g->GetData();
    EXPECT_EQ(Raw(g->Cells(1, 0)), "");
    // Opening and leaving the choice cell keeps the stored key.
    ASSERT_TRUE(g->NewSelection(1, 0));
    VclTest::ProcessMessages();
    g->NewSelection(3, 0);
    VclTest::ProcessMessages();
    EXPECT_EQ(Row("Stav1", 0)->GetByte("Typ"), 9);
    // A kind of the table shows its short text.
    ChooseKind(g, 0, 2);
    EXPECT_EQ(Row("Stav1", 0)->GetByte("Typ"), 2);
    EXPECT_EQ(Raw(g->Cells(1, 0)), "§ 23 odstavec 3");
}

// The kind's choice fills its own cell: on a filled row it does not cover
// "Název:" beside it, on the new row it is no tiny box.
TEST_F(LandFrameTest, TheKindsChoiceKeepsToItsCell)
{
    TFPozemkyFrameBase* f = Open(3);
    ASSERT_NE(f, nullptr);
    f->ShowTab(1);
    TKaGrid* g = f->KaGrid2;
    TypeIntoCell(g, 3, 0, "A");
    ASSERT_EQ(Count("Stav1"), 1);
    ChooseKind(g, 0, 2);
    // Row 0 is the filled one, row 1 the empty row below it.
    for (int row : {0, 1}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(g->NewSelection(1, row));
        VclTest::ProcessMessages();
        TWinControl* editor = g->Editor();
        ASSERT_NE(editor, nullptr);
        const TRect cell = g->CellRect(1, row);
        const TRect name = g->CellRect(2, row);
        // The editor must end before column 2, which holds the label "Název:". The next check sets
        // the lower bound: it may be at most 4 narrower than its own cell.
        EXPECT_LE(editor->Left() + editor->Width(), name.left);
        EXPECT_GE(editor->Width(), (cell.right - cell.left) - 4);
        Screenshot(window, row == 0 ? "land_frame_kind_editor_filled" : "land_frame_kind_editor_new");
    }
}

TEST_F(LandFrameTest, BpejPriceFollowsTheCodeAndAClearedCodeKeepsThePrice)
{
    for (unsigned char d : {1, 5, 10}) {
        SCOPED_TRACE(int(d));
        TFPozemkyFrameBase* f = Open(d, 100.0, 3.0);
        ASSERT_NE(f, nullptr);
        f->ShowTab(4);
        TKaGrid* g = f->KaGrid1;
        TypeIntoCell(g, 8, 0, "00100");
        ASSERT_EQ(Count("Zem"), 1);
        TKaDataObject* row = Row("Zem", 0);
        // The code is stored as a number, so the leading zeros are lost here and have to be put
        // back for display.
        EXPECT_EQ(row->GetDword("Kod BPEJ"), 100u);
        double expected = 0.0;
        // The look-up returns null when it finds the code and gives the price through its last
        // argument. The expected price comes from that same look-up, so the fixed 12.52 for decree
        // 10 ties at least one price to a known value.
        ASSERT_EQ(BpejPrice(d, 100, expected), nullptr);
        EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), expected);
        if (d == 10) {
            EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 12.52);
        }
        EXPECT_EQ(Raw(g->Cells(8, 0)), "00100");
        EXPECT_EQ(Raw(g->Cells(10, 0)), Raw(GridNumberText(expected, 2)));

        // Cleared: the look-up's message, the price stays.
        boxes.boxes.clear();
        ClearCell(g, 8, 0);
        // All bits set mark a missing code. 0 would not do, since it is a number a typed code
        // could give.
        EXPECT_EQ(row->GetDword("Kod BPEJ"), 0xFFFFFFFFu);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(Raw(boxes.boxes[0].Text), "BPEJ nenalezena.");
        EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
        // The mask keeps the icon bits of the message box flags and leaves out the bits for the
        // buttons.
        EXPECT_EQ(boxes.boxes[0].Flags & 0xF0u, unsigned(KaBox::IconWarning));
        EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), expected);
        EXPECT_EQ(Raw(g->Cells(8, 0)), "");

        // The code shows its five digits, as its editor does.
        TypeIntoCell(g, 8, 0, "01234");
        // Four digits remain of "01234" in the data. The cell fills them up to five again.
        EXPECT_EQ(row->GetDword("Kod BPEJ"), 1234u);
        EXPECT_EQ(Raw(g->Cells(8, 0)), "01234");
    }
    Screenshot(window, "land_frame_bpej");
}

TEST_F(LandFrameTest, SltCodeIsPricedByItsFirstTwoCharacters)
{
    TFPozemkyFrameBase* f = Open(5);
    ASSERT_NE(f, nullptr);
    f->ShowTab(5);
    TKaGrid* g = f->KaGrid15;
    // The price is found from "8S", yet all four characters are stored.
    TypeIntoCell(g, 8, 0, "8S12");
    ASSERT_EQ(Count("Les"), 1);
    TKaDataObject* row = Row("Les", 0);
    EXPECT_EQ(Raw(row->GetString("Kod SLT").c_str()), "8S12");
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 1.93);
    EXPECT_EQ(Raw(g->Cells(10, 0)), "1,93");
    // An unknown code: the message, the code stored, and no price left of
    // the code before it.
    boxes.boxes.clear();
    TypeIntoCell(g, 8, 0, "QQ");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "kód SLT nenalezen");
    EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
    // A forest code that is not found empties the price, unlike a cleared BPEJ code, which keeps
    // the old one. The row would otherwise carry a price that belongs to another code.
    EXPECT_TRUE(std::isnan(row->GetDouble("Jedn cena")));
    EXPECT_EQ(Raw(g->Cells(10, 0)), "");
    EXPECT_EQ(Raw(row->GetString("Kod SLT").c_str()), "QQ");
    // The forest price can be typed over.
    EXPECT_EQ(Rule(g, 10, 0), ecEditable);
    TypeIntoCell(g, 10, 0, "2,5");
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 2.5);
}

// 452/2003: a code retyped after one that was not found is looked up like
// any other, and the stored row keeps the price of the code it holds.
TEST_F(LandFrameTest, ForestCodeRetypedAfterACodeNotFoundTakesItsOwnPrice)
{
    TFPozemkyFrameBase* f = Open(9);
    ASSERT_NE(f, nullptr);
    f->ShowTab(5);
    TKaGrid* g = f->KaGrid15;
    // The area goes in first and creates the row. The code typed afterwards must join that row,
    // hence the count of one.
    TypeIntoCell(g, 5, 0, "1000");
    TypeIntoCell(g, 8, 0, "0G");
    ASSERT_EQ(Count("Les"), 1);
    TKaDataObject* row = Row("Les", 0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Rozloha"), 1000.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 2.56);
    EXPECT_EQ(Raw(g->Cells(10, 0)), "2,56");

    boxes.boxes.clear();
    TypeIntoCell(g, 8, 0, "3K");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(Raw(boxes.boxes[0].Text), "kód SLT nenalezen");
    // Not 2.56 any more: the price of "0G" must not stay beside the code "3K".
    EXPECT_TRUE(std::isnan(row->GetDouble("Jedn cena")));
    // The check asks for the price the code did not give.
    TKaConsistList list;
    // The same state seen from the check: a row without a price is reported by its list and its
    // number, counted from one.
    CheckLand(method, list);
    bool asked = false;
    for (unsigned i = 0; i < list.Count(); ++i)
        asked = asked ||
                Raw(list.GetItem(i).Message.c_str()) == "Chybí zadat jedn. cenu pozemku (lesní pozemky, řádek 1)";
    EXPECT_TRUE(asked);

    boxes.boxes.clear();
    TypeIntoCell(g, 8, 0, "9Z");
    // No box this time, so the failed look-up has left nothing behind that would refuse the next
    // code.
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(Raw(row->GetString("Kod SLT").c_str()), "9Z");
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 0.78);
    EXPECT_EQ(Raw(g->Cells(10, 0)), "0,78");
    // Priced: 1 000 m2 x 0,78 (KP 1,000 under 452/2003).
    MethodPriceResult record;
    EXPECT_DOUBLE_EQ(method->Calculate(record), 780.0);
    Screenshot(window, "land_frame_slt_retyped");
    // Kept in the build folder to be walked in the program.
    std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/les452.pos"));
}

// The box a refused code shows, answered as the valuer answers it: the box
// comes up on the screen and waits; once it shows, Enter presses its OK.
// Its text goes to `seen`.
void AnswerTheNextBoxWithEnter(std::string& seen)
{
    // Enter is pressed again while the box stays: on a busy machine the
    // first press can come before the box has the keyboard.
    auto tries = std::make_shared<int>(0);
    auto pressed = std::make_shared<bool>(false);
    // A QPointer turns null when its box is destroyed, so a closed box is not mistaken for one
    // still standing.
    auto answered = std::make_shared<QPointer<QMessageBox>>();
    // The function holds a pointer to itself so that it can start its own next round. This is a
    // circle of ownership, and setting *poll to null at the end breaks it. The timer runs a copy,
    // so the code being executed is not destroyed by that.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, tries, pressed, answered, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool standing = box && (!*pressed || answered->data() == box);
        // Before the first press any message box counts, afterwards only the one that was
        // answered. A second box coming up behind it is left alone.
        if (standing) {
            // Qt gives the text in Unicode. In code page 1250 it can be compared with the expected
            // texts of the tests.
            seen = Utf8ToCp1250(box->text().toStdString());
            *answered = box;
            *pressed = true;
            VclTest::PressKey(VK_RETURN);
        }
        // Goes on while no box has come yet or the answered one still stands, at most 250 rounds
        // of 20 ms, about five seconds. If no box comes at all, the polling ends by itself.
        if ((standing || !*pressed) && ++*tries < 250)
            QTimer::singleShot(20, *poll);
        else
            *poll = nullptr;
    };
    // Only starts the polling and returns. The caller then presses the key that opens the box, and
    // the timer fires inside the box's own event loop while the caller is blocked.
    QTimer::singleShot(20, *poll);
}

// 452/2003, through the window as the valuer goes: row 1 "0G" priced; row 2
// "LesA", 500 m², its code "3K" typed and left with Tab, refused by the box
// "kód SLT nenalezen" on the screen, OK pressed; back in the code's cell the
// code typed over with "9Z" is looked up (0,78 Kč/m²) like every code
// typed, however the one before it ended. Until then the check names the
// row.
TEST_F(LandFrameTest, ACodeTypedAfterTheRefusalBoxIsLookedUp)
{
    TFPozemkyFrameBase* f = Open(9);
    ASSERT_NE(f, nullptr);
    // The keys below go to whatever has the keyboard, so the window must be active first.
    VclTest::ShowAndActivate(window);
    f->ShowTab(5);
    TKaGrid* g = f->KaGrid15;
    TypeIntoCell(g, 5, 0, "1000");
    TypeIntoCell(g, 8, 0, "0G");
    ASSERT_EQ(Count("Les"), 1);
    ASSERT_DOUBLE_EQ(Row("Les", 0)->GetDouble("Jedn cena"), 2.56);

    // Row 2: its name, its area, then its code typed and Tab pressed.
    TypeIntoCell(g, 1, 1, "LesA");
    TypeIntoCell(g, 5, 1, "500");
    g->SetFocus();
    // Done step by step and not with TypeIntoCell, so that the cell is left by a real Tab and the
    // test decides when that happens.
    ASSERT_TRUE(g->NewSelection(8, 1));
    VclTest::ProcessMessages();
    VclTest::TypeText("3K");
    VclTest::ProcessMessages();
    ASSERT_EQ(Count("Les"), 2);
    TKaDataObject* row = Row("Les", 1);
    EXPECT_EQ(Raw(row->GetString("Jmeno").c_str()), "LesA");
    EXPECT_DOUBLE_EQ(row->GetDouble("Rozloha"), 500.0);
    // The real box, on the screen, answered with Enter.
    TMessageBoxUI* recording = SetMessageBoxUI(nullptr);
    IKaMessageSink* sink = SetKaMessageSink(nullptr);
    InstallKalixUiServices();
    std::string seen;
    // Must come before the Tab. The box holds up the program until it is answered, so nothing
    // after the key press could answer it.
    AnswerTheNextBoxWithEnter(seen);
    VclTest::PressKey(VK_TAB);
    // Several rounds, because handling one message can post further ones, such as those that move
    // the focus.
    for (int i = 0; i < 5; ++i)
        VclTest::ProcessMessages();
    EXPECT_EQ(seen, "kód SLT nenalezen");
    EXPECT_EQ(Raw(row->GetString("Kod SLT").c_str()), "3K");
    EXPECT_TRUE(std::isnan(row->GetDouble("Jedn cena")));
    TKaConsistList list;
    CheckLand(method, list);
    // The message is searched for among all the items, since the check may report other things
    // about this short review as well.
    bool named = false;
    for (const TKaConsistItem& i : list.Items)
        named = named || Raw(i.Message.c_str()) == "Chybí zadat jedn. cenu pozemku (lesní pozemky, řádek 2, „LesA“)";
    EXPECT_TRUE(named) << Raw(list.AsText().c_str());
    Screenshot(window, "land_frame_slt_after_box");

    // The window active again, as the window system makes it: the valuer is
    // back in the refused code's cell and types the code over.
    VclTest::ShowAndActivate(window);
    VclTest::ProcessMessages();
    // The focus is in the cell editor itself, not just in the grid, and the column is still 8
    // although Tab was pressed: the refusal holds the valuer at the code.
    EXPECT_EQ(VclTest::FocusedControl(), g->Editor());
    EXPECT_EQ(g->Col(), 8);
    // The refused code is selected: the code typed at once replaces it.
    DWORD selStart = 99, selEnd = 99;
    SendMessage(g->Editor()->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 2u);
    seen.clear();
    // No box is expected now. If one came, this would answer it, so the test would fail on its
    // text below instead of hanging.
    AnswerTheNextBoxWithEnter(seen);
    VclTest::TypeText("9Z");
    VclTest::PressKey(VK_TAB);
    for (int i = 0; i < 5; ++i)
        VclTest::ProcessMessages();
    // The recording receivers go back before the last checks, so later steps and tests do not meet
    // real boxes.
    SetKaMessageSink(sink);
    SetMessageBoxUI(recording);
    EXPECT_EQ(seen, "");
    EXPECT_EQ(Raw(row->GetString("Kod SLT").c_str()), "9Z");
    EXPECT_DOUBLE_EQ(row->GetDouble("Jedn cena"), 0.78);
    // 1 000 m2 x 2,56 + 500 m2 x 0,78 (KP 1,000 under 452/2003).
    MethodPriceResult record;
    // The first row gives 2560, the second 390, 2950 together. The second counts only because its
    // new code has brought a price.
    EXPECT_DOUBLE_EQ(method->Calculate(record), 2560.0 + 390.0);
    Screenshot(window, "land_frame_slt_looked_up_after_box");
}

TEST_F(LandFrameTest, WaterPlotsGoToTheirOwnList)
{
    TFPozemkyFrameBase* f = Open(1);
    ASSERT_NE(f, nullptr);
    f->ShowTab(6);
    TypeIntoCell(f->KaGrid6, 3, 0, "Rybník");
    // Grids 5 and 6 share this tab but write to different lists. The row appears in "Vodni", and
    // the neighbour keeps only its row of labels.
    EXPECT_EQ(Count("Vodni"), 1);
    EXPECT_EQ(Count("Jine"), 0);
    EXPECT_EQ(f->KaGrid5->RowCount(), 1);
    EXPECT_EQ(Raw(f->KaGrid6->Cells(1, 0)), "§ 28 odstavec 4");
    // The typed grids' price is never typed on this frame, not even on a
    // price-map plot.
    EXPECT_EQ(Rule(f->KaGrid6, 10, 0), ecReadOnly);
    EXPECT_EQ(Rule(f->KaGrid6, 7, 0), ecEditable);
    f->ShowTab(3);
    TypeIntoCell(f->KaGrid3, 3, 0, "Mapa");
    // Kind 3 is the price map, the one case where a typed price could be expected. The column
    // stays closed on this frame all the same.
    ChooseKind(f->KaGrid3, 0, 3);
    EXPECT_EQ(Raw(f->KaGrid3->Cells(1, 0)), "Cenová mapa");
    EXPECT_EQ(Rule(f->KaGrid3, 10, 0), ecReadOnly);
}

TEST_F(LandFrameTest, WhatTheFrameStoredIsSavedAndShownAgain)
{
    TFPozemkyFrameBase* f = Open(8);
    ASSERT_NE(f, nullptr);
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 3, 0, "Zahrada");
    TypeIntoCell(f->KaGrid2, 7, 0, "321,5");
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#21", "15"));
    f->ShowTab(4);
    TypeIntoCell(f->KaGrid1, 8, 0, "100");
    // The window goes first, while the review it shows still exists. The pointer is cleared
    // because a new window takes its place below.
    delete window;
    window = nullptr;
    VclTest::ProcessMessages();

    TMemoryStream stream;
    review->Write(&stream);
    // Writing leaves the position at the end, so it has to go back to the start before reading.
    stream.SetPosition(0);
    auto reread = std::make_unique<TKaReview>();
    reread->Read(&stream);
    // Replaces the old review, which destroys it. Pointers to its object and method would be left
    // hanging, so both are fetched again from the new one.
    review = std::move(reread);
    TKaObject* object = review->GetAlternative(0)->GetObject(0);
    ASSERT_NE(object, nullptr);
    method = object->GetMethod(0);
    window = OpenObjectWindow(object, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    f = dynamic_cast<TFPozemkyFrameBase*>(window->MethodFrame());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->KaGrid2->RowCount(), 2);
    EXPECT_EQ(Raw(f->KaGrid2->Cells(3, 0)), "Zahrada");
    // Shown with the two decimals of the grid although "321,5" was typed. The BPEJ code below
    // likewise comes back with five digits after "100" was typed.
    EXPECT_EQ(Raw(f->KaGrid2->Cells(7, 0)), "321,50");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 0)), "00100");
    EXPECT_EQ(Raw(f->AdjustmentEdit("Stav1 srazky.#21")->Text()), "15");
}

// ---------------------------------------------------------------------------
// Adjustments

TEST_F(LandFrameTest, RadioGroupsStoreTheirButtonAndCanBeCleared)
{
    TFPozemkyFrameBase* f = Open(4);
    ASSERT_NE(f, nullptr);
    f->ShowTab(1);
    auto* group = dynamic_cast<TKaGroupBox*>(f->FindComponent("KaGroupBox1"));
    // The buttons count from one in their names and in the stored byte: R2 stores 2, and 0 is left
    // to mean that nothing is chosen.
    auto* second = dynamic_cast<TKaRadioButton*>(f->FindComponent("KaGroupBox1R2"));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(second, nullptr);
    second->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Stav1 srazky B"), 2);
    // The second click on the same button takes the choice back, which an ordinary radio button
    // does not do.
    second->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Stav1 srazky B"), 0);

    f->ShowTab(4);
    auto* far = dynamic_cast<TKaRadioButton*>(f->FindComponent("KaGroupBox2R4"));
    ASSERT_NE(far, nullptr);
    far->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Zem srazky B2"), 4);
    far->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Zem srazky B2"), 0);
}

TEST_F(LandFrameTest, DeductionsAboveTheirMaximumAreRefused)
{
    // A decree, the reference of one deduction and the highest percentage its edit accepts.
    struct Case {
        unsigned char decree;
        const char* ref;
        int max;
    };
    const Case cases[] = {
        {3, "Stav1 srazky.#14", 10}, {3, "Zem srazky.#3", 31},  {1, "Zem srazky.#3", 30},
        {1, "Stav1 srazky.#17", 200}, {5, "Stav1 srazky.#19", 50}, {5, "Les srazky.#10", 50},
        {8, "Stav1 srazky.#22", 10}, {9, "Stav2 srazky.#7", 10},  {10, "Stav1 srazky.#29", 100},
        {10, "Stav1 srazky.#23", 40}, {10, "Les srazky.#12", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref + std::string(" decree ") + std::to_string(c.decree));
        TFPozemkyFrameBase* f = Open(c.decree);
        ASSERT_NE(f, nullptr);
        // Tries the limit from both sides. For "Zem srazky.#3" under decree 1, 30 is stored, 31 is
        // refused and 30 stays. Under decree 3 the same 31 is still allowed.
        EXPECT_TRUE(Enter(f, c.ref, std::to_string(c.max).c_str()));
        EXPECT_EQ(Input()->GetByte(c.ref), c.max);
        // Cleared after the accepted value, so the single box counted below belongs to the refused
        // one.
        refusals.Boxes.clear();
        EXPECT_FALSE(Enter(f, c.ref, std::to_string(c.max + 1).c_str()));
        EXPECT_EQ(Input()->GetByte(c.ref), c.max);
        ASSERT_EQ(refusals.Boxes.size(), 1u);
        EXPECT_NE(Raw(refusals.Boxes[0].Text).find("mimo povolené meze"), std::string::npos);
    }
    // Rows the decree does not show have no edit.
    TFPozemkyFrameBase* f = Open(10);
    // The stored item exists for every decree, but a frame creates edits only for the rows it
    // shows. Callers must be ready for null.
    EXPECT_EQ(f->AdjustmentEdit("Stav2 srazky.#7"), nullptr);
    EXPECT_EQ(f->AdjustmentEdit("Stav1 srazky.#18"), nullptr);
    f = Open(2);
    EXPECT_EQ(f->AdjustmentEdit("Stav1 srazky.#14"), nullptr);
    EXPECT_EQ(f->AdjustmentEdit("Zem srazky.#4"), nullptr);
}

TEST_F(LandFrameTest, CheckBoxesOfBuildingLandTwoStoreTheirElement)
{
    TFPozemkyFrameBase* f = Open(6);
    ASSERT_NE(f, nullptr);
    f->ShowTab(2);
    TKaCheckBox* c = f->AdjustmentCheck("Stav2 srazky B.#6");
    ASSERT_NE(c, nullptr);
    // A real mouse click inside the box, so the whole way from the mouse to the stored element is
    // tested.
    VclTest::Click(c, 8, 8);
    VclTest::ProcessMessages();
    // The check box is named by "#6", the stored element by "%" and the index 6. Element 5 is read
    // as well to catch an index that is off by one.
    EXPECT_TRUE(Input()->GetBool("Stav2 srazky B.%", 6));
    EXPECT_FALSE(Input()->GetBool("Stav2 srazky B.%", 5));
}

// ---------------------------------------------------------------------------
// Decree-dependent changes

TEST_F(LandFrameTest, BuildingBanAndCorrectionFollowTheDecreesOf173To325)
{
    for (unsigned char d : {5, 6, 7}) {
        SCOPED_TRACE(int(d));
        // The panels and the memo read below are reached through this frame class, so the base
        // pointer from Open has to be cast.
        auto* f = dynamic_cast<TFPozemky4Frame*>(Open(d));
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->Panel32, nullptr);
        ASSERT_NE(f->Panel31, nullptr);
        // Decree 5 hides both panels and the correction, the two later decrees on the same frame
        // show them. One class serves all three, so this has to be decided when it opens.
        EXPECT_EQ(f->Panel32->Visible(), d != 5);
        EXPECT_EQ(f->Panel31->Visible(), d != 5);
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), d == 5 ? 0 : 1);
        if (d != 5) {
            EXPECT_DOUBLE_EQ(f->FKorekceKPFrame1->KaDoubleEdit1->MinValue(), -10.0);
            EXPECT_DOUBLE_EQ(f->FKorekceKPFrame1->KaDoubleEdit1->MaxValue(), 10.0);
        }
        EXPECT_EQ(f->FKorekceKPFrame1->Visible(), d != 5);
        EXPECT_EQ(f->FKPFrame1->Mode(), 6);
        TStringList* lines = f->KaMemo34->Lines();
        ASSERT_EQ(lines->Count(), 7);
        EXPECT_EQ(Raw(lines->Strings(0)), "Pozemek v okrajovém území obce nebo v jiných nevýhodně položených částech obce s");
        EXPECT_EQ(Raw(lines->Strings(3)),
                  d == 5 ? "   - ve statutárních městech, Františkových Lázních a Mariánských Lázních: až do - 40 %"
                         : "   - V ostatních krajských městech, Františkových a Mariánských Lázních a Opavě: až do - 40%");
        EXPECT_EQ(Raw(lines->Strings(5)), d == 5 ? "     a Teplicích: až do - 30 %"
                                                  : "     a v ostatních okresních městech a Havířově: až do - 30 %");
        EXPECT_EQ(Raw(lines->Strings(6)), "   - v ostatních obcích srážka až do 20 %");
        if (d == 5)
            Screenshot(window, "land_frame_173_first_tab");
    }
}

TEST_F(LandFrameTest, WaterKindsOf338AndPriceMapRowsOfOtherBuildingLand)
{
    auto* f = dynamic_cast<TFPozemky4Frame*>(Open(6));
    ASSERT_NE(f, nullptr);
    f->ShowTab(6);
    TypeIntoCell(f->KaGrid6, 3, 0, "Rybník");
    ChooseKind(f->KaGrid6, 0, 1);
    EXPECT_EQ(Row("Vodni", 0)->GetByte("Typ"), 1);
    EXPECT_EQ(Raw(f->KaGrid6->Cells(1, 0)), "§ 27 odst. 6 (nad 200 m)");

    // Other building land: the price and the 40 Kč box depend on the kind.
    f->ShowTab(3);
    TKaGrid* g = f->KaGrid3;
    TypeIntoCell(g, 3, 0, "Mapa");
    ChooseKind(g, 0, 3);
    EXPECT_EQ(Raw(g->Cells(1, 0)), "Cenová mapa");
    // On this frame a price-map plot takes a typed price and hides the box in column 12. For kind
    // 0 it is the other way round.
    EXPECT_EQ(Rule(g, 10, 0), ecEditable);
    EXPECT_EQ(Rule(g, 12, 0), ecHidden);
    ChooseKind(g, 0, 0);
    EXPECT_EQ(Rule(g, 10, 0), ecReadOnly);
    EXPECT_EQ(Rule(g, 12, 0), ecEditable);
    // The box is a cell with the text "0" or "1".
    EXPECT_EQ(Raw(g->Cells(12, 0)), "0");
    EXPECT_EQ(Raw(g->Cells(11, 0)), "Kč/m2");
    // Set in the data before the kind changes. The new kind hides the box but must not clear it,
    // so going back to the former kind finds the old choice.
    Row("Stav3", 0)->SetBool("Min", true);
    ChooseKind(g, 0, 1);
    EXPECT_EQ(Rule(g, 12, 0), ecHidden);
    EXPECT_TRUE(Row("Stav3", 0)->GetBool("Min"));
    EXPECT_EQ(Raw(g->Cells(12, 0)), "1");
    // Row 1 is the empty row below. It has no kind yet, so its box is hidden too.
    EXPECT_EQ(Rule(g, 12, 1), ecHidden);
    EXPECT_EQ(Raw(g->Cells(12, 1)), "0");
}

TEST_F(LandFrameTest, OtherLandDeductionOnlyOnParagraph31Subsection4KindsUnder540)
{
    for (unsigned char d : {8, 9}) {
        SCOPED_TRACE(int(d));
        auto* f = dynamic_cast<TFPozemky5Frame*>(Open(d));
        ASSERT_NE(f, nullptr);
        // Each frame class gives the correction its own mode: 2 here, 3 for decree 10, and 0 or 1
        // on the frame for decrees 5 to 7.
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), 2);
        f->ShowTab(6);
        TKaGrid* g = f->KaGrid5;
        TypeIntoCell(g, 3, 0, "Mez");
        ASSERT_EQ(Count("Jine"), 1);
        EXPECT_EQ(Row("Jine", 0)->GetByte("Typ"), 0);
        // The starting kind 0 carries the deduction only under decree 9. Under decree 8 it appears
        // first with kind 2, chosen below.
        EXPECT_EQ(Rule(g, 13, 0), d == 8 ? ecHidden : ecEditable);
        EXPECT_EQ(Rule(g, 13, 1), ecHidden);
        ChooseKind(g, 0, 2);
        EXPECT_EQ(Raw(g->Cells(1, 0)), "§ 31 odst. 4 (nad 200 m)");
        // Column 12 holds only the label "Srážka:", hence read-only. The value stands beside it in
        // column 13.
        EXPECT_EQ(Rule(g, 12, 0), ecReadOnly);
        EXPECT_EQ(Rule(g, 13, 0), ecEditable);
        EXPECT_EQ(Raw(g->Cells(12, 0)), "Srážka:");
        // The deduction: up to 50, refused above, empty when cleared.
        TypeIntoCell(g, 13, 0, "50");
        EXPECT_EQ(Row("Jine", 0)->GetByte("Srazka"), 50);
        EXPECT_EQ(Raw(g->Cells(13, 0)), "50");
        refusals.Boxes.clear();
        // One above the limit: the old 50 stays stored and a box appears.
        TypeIntoCell(g, 13, 0, "51");
        EXPECT_EQ(Row("Jine", 0)->GetByte("Srazka"), 50);
        EXPECT_FALSE(refusals.Boxes.empty());
        ClearCell(g, 13, 0);
        // 255 marks an empty deduction in the byte. It cannot be confused with a real one, which
        // ends at 50, and the cell shows it as empty text.
        EXPECT_EQ(Row("Jine", 0)->GetByte("Srazka"), 255);
        EXPECT_EQ(Raw(g->Cells(13, 0)), "");

        // Building land I: built-up area and actual coverage on kind 1 only.
        f->ShowTab(1);
        TKaGrid* s1 = f->KaGrid2;
        TypeIntoCell(s1, 3, 0, "Dům");
        EXPECT_EQ(Rule(s1, 13, 0), ecHidden);
        ChooseKind(s1, 0, 1);
        EXPECT_EQ(Rule(s1, 12, 0), ecReadOnly);
        EXPECT_EQ(Rule(s1, 13, 0), ecEditable);
        EXPECT_EQ(Rule(s1, 15, 0), ecEditable);
        TypeIntoCell(s1, 13, 0, "120");
        EXPECT_DOUBLE_EQ(Row("Stav1", 0)->GetDouble("Zastavenost"), 120.0);
        EXPECT_EQ(Raw(s1->Cells(13, 0)), "120,00");
        // Back to kind 0, the fields of kind 1 must close again although the area has just been
        // filled in.
        ChooseKind(s1, 0, 0);
        EXPECT_EQ(Rule(s1, 13, 0), ecHidden);
        if (d == 9)
            Screenshot(window, "land_frame_452_other_land");
    }
}

TEST_F(LandFrameTest, Decree640StoresKey7AndAllowsACorrectionOfTwenty)
{
    auto* f = dynamic_cast<TFPozemky6Frame*>(Open(10));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->FKorekceKPFrame1->Mode(), 3);
    EXPECT_DOUBLE_EQ(f->FKorekceKPFrame1->KaDoubleEdit1->MinValue(), -20.0);
    EXPECT_DOUBLE_EQ(f->FKorekceKPFrame1->KaDoubleEdit1->MaxValue(), 20.0);
    EXPECT_EQ(f->FKPFrame1->Mode(), 6);
    f->ShowTab(1);
    TKaGrid* g = f->KaGrid2;
    // The two building land grids differ by one column, so column numbers cannot be carried from
    // one to the other unchecked.
    EXPECT_EQ(g->ColCount(), 15);
    EXPECT_EQ(f->KaGrid4->ColCount(), 16);
    TypeIntoCell(g, 3, 0, "Parcela");
    // The key stored is 7 itself, not the position of the entry in the choice list.
    ChooseKind(g, 0, 7);
    EXPECT_EQ(Row("Stav1", 0)->GetByte("Typ"), 7);
    EXPECT_EQ(Raw(g->Cells(1, 0)), "§ 31 odst. 1 (dle §28 o. 5)");
    // Kind 1 shows the built-up area but no coverage box.
    ChooseKind(g, 0, 1);
    EXPECT_EQ(Rule(g, 13, 0), ecEditable);
    // Column 14 is the unit behind the built-up area.
    EXPECT_EQ(Raw(g->Cells(14, 0)), "m2");
    // Every other-land row carries the deduction under 640/2004.
    f->ShowTab(6);
    TypeIntoCell(f->KaGrid5, 3, 0, "Mez");
    EXPECT_EQ(Rule(f->KaGrid5, 13, 0), ecEditable);
    EXPECT_EQ(Rule(f->KaGrid5, 13, 1), ecHidden);
    // The position of the plot: a new object starts near the town.
    ASSERT_NE(f->KaSelection6, nullptr);
    // SetData takes the address of a 32-bit number, while the item behind the control is read as a
    // byte. Hence the type of this variable.
    std::int32_t far = 0;
    f->KaSelection6->SetData(&far, sopWrite);
    EXPECT_EQ(Input()->GetByte("Near pozemek"), 0);
    Screenshot(window, "land_frame_640_stav1");
}

TEST_F(LandFrameTest, OutsideAReviewWindowTheFramesChangeNothing)
{
    // A frame on a plain form: decree 16.
    auto data = std::make_unique<TKaDataClassObject>(&DC_POZEMKY);
    // Has to come before the form is created, which takes the waiting data as its own.
    SetPendingFormData(data.get(), nullptr);
    auto* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    form->SetBounds(0, 0, 1000, 640);
    auto* f4 = CreateComponent<TFPozemky4Frame>(form);
    // Only this frame gets a parent and is laid out. The others just belong to the form and are
    // asked for their modes.
    f4->SetParent(form);
    f4->SetAlign(alClient);
    auto* f6 = CreateComponent<TFPozemky6Frame>(form);
    auto* f2 = CreateComponent<TFPozemky2Frame>(form);
    auto* f3 = CreateComponent<TFPozemky3Frame>(form);
    auto* f5 = CreateComponent<TFPozemky5Frame>(form);
    VclTest::ShowAndActivate(form);
    // The casts give the list one common type, without which the loop could not be deduced from
    // four different pointers.
    for (TFPozemkyFrameBase* f : {static_cast<TFPozemkyFrameBase*>(f2), static_cast<TFPozemkyFrameBase*>(f3),
                                  static_cast<TFPozemkyFrameBase*>(f5), static_cast<TFPozemkyFrameBase*>(f6)})
        EXPECT_EQ(f->FKPFrame1->Mode(), 0) << Raw(f->Name());
    // Without a review the frame reports 16, which the choices of land frame treat as the newest
    // state: the panels hidden under decree 5 are visible.
    EXPECT_EQ(f4->Decree(), 16);
    EXPECT_TRUE(f4->Panel32->Visible());
    EXPECT_EQ(f4->FKorekceKPFrame1->Mode(), 0);
    EXPECT_EQ(f4->FKPFrame1->Mode(), 0);
    EXPECT_EQ(f6->FKorekceKPFrame1->Mode(), 0);
    // No water kinds without a decree: stored kinds show empty cells.
    EXPECT_EQ(f4->TypeTable(f4->KaGrid6), nullptr);
    TKaDataObject* row = new TKaDataClassObject(data->GetListClass("Vodni"));
    data->GetList("Vodni")->Insert(row);
    row->SetByte("Typ", 2);
    // The row was put into the list past the grid, so the grid has to read it again. It then shows
    // the row and the empty one below.
    f4->KaGrid6->GetData();
    EXPECT_EQ(f4->KaGrid6->RowCount(), 2);
    EXPECT_EQ(Raw(f4->KaGrid6->Cells(1, 0)), "");
    EXPECT_EQ(row->GetByte("Typ"), 2);
    // An agricultural code looked up without a decree: the newest table.
    TKaDataObject* zem = new TKaDataClassObject(data->GetListClass("Zem"));
    data->GetList("Zem")->Insert(zem);
    zem->SetDword("Kod BPEJ", 100);
    f4->KaGrid1->GetData();
    // Called by hand, as the grid would do after typing, because the code was written straight
    // into the data. The look-up hangs on this call and not on the stored value.
    f4->GridDataChanged(f4->KaGrid1, 8, 0);
    // The same price that code 100 has under decree 10 in the BPEJ test above.
    EXPECT_DOUBLE_EQ(zem->GetDouble("Jedn cena"), 12.52);
    EXPECT_EQ(Raw(f4->KaGrid1->Cells(10, 0)), "12,52");
    // Takes the frames it owns with it. The messages are then handled while the data still exists.
    delete form;
    VclTest::ProcessMessages();
}

}  // namespace
