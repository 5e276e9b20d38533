// The sheet over a list of rooms: lines follow the list's elements, cells and
// editors reach their items through cell paths, numbers are formatted by the
// columns' settings, the size follows columns and lines, and the commands
// insert, delete, move, copy, cut and paste elements.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <string>
#include <limits>
#include <memory>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMultiLineEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/QtBridge.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/Testing.h"

#include "../controls/FakeCodeBookProvider.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

namespace {

// Each item table here ends with an entry whose name is null. A column binds to one of these items
// by its name, so the strings used in SetReference and in data paths must match them letter for
// letter; "Neni" is used elsewhere as a name that no table has.
DataItem roomItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Pocet", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Vytapeni", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_SHEET_ROOM("DC_SHEET_ROOM", 0, roomItems);

// An element class that shares no item with the rooms. It serves only to put an object of a
// foreign class on the clipboard, so the paste test can tell a wrong class from broken bytes.
DataItem otherItems[] = {
    {"Kod", DT_WORD, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_SHEET_OTHER("DC_SHEET_OTHER", 0, otherItems);

// A single expression item is enough here, because several columns may point at the same item: one
// shows the formula and others show its result.
DataItem partItems[] = {
    {"Vzorec", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_SHEET_PART("DC_SHEET_PART", 0, partItems);

// An element with an item of every kind a column may show.
DataItem kindItems[] = {
    {"Jo", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Bajt", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Slovo", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Cislo", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vzorec", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Kod", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
// The editor choice test binds one column at a time to an item of this class and varies the column
// type, so an item type added here needs its own cases in that test's table.
TKaDataClass DC_SHEET_KINDS("DC_SHEET_KINDS", 0, kindItems);

// The root object of each test. The third field names the class of a list's elements, so those
// classes have to be declared above. The list names form the first part of a cell path: element 3
// of the first list has its area at "Mistnosti.#3.Plocha".
DataItem flatItems[] = {
    {"Mistnosti", DT_LIST, &DC_SHEET_ROOM, 0, 0, 1, nullptr},
    {"Vymery", DT_LIST, &DC_SHEET_PART, 0, 0, 1, nullptr},
    {"Druhy", DT_LIST, &DC_SHEET_KINDS, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_SHEET_FLAT("DC_SHEET_FLAT", 0, flatItems);

// Each test gets its own document, undo stack and form, and puts its sheet on that form. The
// helpers below change and read the document directly, which lets a test compare what the sheet
// shows with what is really stored.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The message boxes are hooked first, so a question or refusal raised later goes to the
        // recorder and does not stop the run waiting for a user.
        uiHook = vestora_test::ScopedHook(SetMessageBoxUI, &boxes);
        stack = new TKaUndoStack(nullptr);
        Globals->SetDefaults();
        // The stack belongs to the fixture, while Globals only points at it. TearDown therefore
        // deletes the form and resets Globals before it frees the stack.
        Globals->UndoStack = stack;
        // The number texts expected in the tests depend on this format and not on the machine's
        // settings: a decimal comma and the single byte A0 between thousands, so 1234.5 with two
        // decimals reads "1", A0, "234,50".
        TNumberFormatSettings czech;
        czech.DecimalSeparator = ',';
        czech.ThousandSeparator = AnsiString("\xA0");
        formatHook = vestora_test::ScopedHook(SetNumberFormatSettings, czech);
        data = std::make_unique<TKaDataClassObject>(&DC_SHEET_FLAT);
        // The data is set as pending before the form is created, since CreateComponent is given
        // only the owner. With the two calls swapped the form would be built with no document
        // waiting for it.
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(nullptr);
        form->SetBounds(100, 100, 600, 400);
    }
    void TearDown() override
    {
        // The form goes first and takes the sheets and fields it owns with it, while the document,
        // the undo stack and the hooks are still there. The messages left in the queue are then
        // run before the globals are reset and the stack is freed.
        delete form;
        VclTest::ProcessMessages();
        Globals->SetDefaults();
        delete stack;
    }

    // The list is looked up again at each call and no pointer is kept, so the helpers work on
    // whatever list the document holds at that moment.
    TKaList* List() { return data->GetList("Mistnosti"); }
    // Adds rooms with the given names and areas.
    void AddRooms(const std::vector<std::pair<const char*, double>>& rooms)
    {
        // Insert without a position appends, so the rooms take the indexes 0, 1, 2 in the order
        // written in the test. The new elements are handed to the list and are not deleted here.
        // The items not set, such as Pocet, keep their defaults.
        for (const auto& [name, area] : rooms) {
            auto* r = new TKaDataClassObject(&DC_SHEET_ROOM);
            r->SetString("Nazev", name);
            r->SetDouble("Plocha", area);
            List()->Insert(r);
        }
    }
    // Reads the name through the data path and not from a cell, so it reports what the document
    // holds even while an editor shows a value not stored yet. The index counts list elements; the
    // extra line has none.
    AnsiString NameAt(int i) { return AnsiString(data->GetString(("Mistnosti.#" + std::to_string(i) + ".Nazev").c_str()).c_str()); }

    // Shows the sheet and puts the given cell into editing.
    void ShowEditing(TKaSheet* s, int col, int row)
    {
        // The sheet gets the focus before the cell is chosen, and messages are run after each step
        // so that queued focus changes are done before the next step relies on them. The cell is
        // given as column, then row.
        Show(s);
        s->SetFocus();
        VclTest::ProcessMessages();
        s->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
    }

    // Shows a sheet over one room and moves down from it onto the extra
    // line, where the sheet itself has the focus.
    void ShowOnTheExtraLine(TKaSheet* s)
    {
        // With one room, row 0 is the only data line, so a single step down lands on row 1, the
        // extra line. With more rooms the same step would only reach the next data line.
        Show(s);
        s->SetFocus();
        VclTest::ProcessMessages();
        s->FocusOnColRow(0, 0);
        EXPECT_TRUE(s->GoDown());
        VclTest::ProcessMessages();
    }

    // A plain text field of the form (somewhere to move the focus to).
    TKaStringEdit* Field(int left, int top)
    {
        // The form is both owner and parent: the field is freed with the form, so no test deletes
        // it.
        auto* e = new TKaStringEdit(form);
        e->SetParent(form);
        e->SetBounds(left, top, 100, 20);
        return e;
    }

    // Whether the line of the row is edited with the focus in its first
    // cell's editor (where a line just added puts it).
    static ::testing::AssertionResult EditsFirstCellOf(TKaSheet* s, int row)
    {
        // The checks run from the outside in, and each relies on the one before: without an active
        // line there is no index to compare, and without an editor no column to ask for. The first
        // that fails names the cause in the test's output.
        if (!s->ActiveLine()) return ::testing::AssertionFailure() << "no line is edited";
        if (s->ActiveLine()->Index() != row)
            return ::testing::AssertionFailure() << "line " << s->ActiveLine()->Index() << " is edited, not " << row;
        TKaWinControl* e = s->FocusedEditor();
        if (!e) return ::testing::AssertionFailure() << "the line's editor has no focus";
        if (VclTest::FocusedControl() != e) return ::testing::AssertionFailure() << "the focus is off the line's editor";
        if (e->SheetColumn() != 0) return ::testing::AssertionFailure() << "the focus is in column " << e->SheetColumn();
        return ::testing::AssertionSuccess();
    }

    // A sheet on Mistnosti with a name column and an area column.
    template <class TSheet = TKaSheet>
    TSheet* NewSheet()
    {
        // The sheet type is a parameter so a test can pass a subclass that watches painting and
        // still get the same two columns. The widths matter to tests that compute positions: the
        // columns are 120 and 80 pixels wide, and the sheet stands at 10, 10 on the form.
        auto* s = new TSheet(form);
        s->SetParent(form);
        s->SetBounds(10, 10, 200, 50);
        s->SetReference("Mistnosti");
        TGridColumn* name = s->Columns()->Add();
        name->SetReference("Nazev");
        // Name is separate from Reference. The cell events pass this Name to their handlers, while
        // data paths are built from the reference "Nazev".
        name->Name = "name";
        name->SetWidth(120);
        TGridColumn* area = s->Columns()->Add();
        area->SetReference("Plocha");
        area->Name = "area";
        // Two decimals here are the reason that a stored 12.5 is expected as "12,50" in the cell
        // texts. A column without this setting shows a 1 as plain "1".
        area->DblDecimalPlaces = 2;
        area->SetWidth(80);
        return s;
    }
    void Show(TKaSheet* s)
    {
        // The form is shown before the data is read, and the messages are run last. Tests that
        // look at column types, editors, line positions or painted texts go through here first.
        VclTest::ShowAndActivate(form);
        s->GetData();
        VclTest::ProcessMessages();
    }

    // Members are destroyed in reverse order, so the recorder, declared before the hook that holds
    // its address, outlives the hook. The data is likewise released only after TearDown has
    // deleted the form that uses it.
    TRecordingMessageBoxUI boxes;
    vestora_test::ScopedHook uiHook;
    TKaUndoStack* stack = nullptr;
    vestora_test::ScopedHook formatHook;
    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
};

// ---------------------------------------------------------------------------
// Binding, lines and cell paths

TEST_F(SheetTest, LinesFollowTheListWithTheExtraLineLast)
{
    AddRooms({{"Kuchyně", 12.5}, {"Pokoj", 20}, {"Koupelna", 5}});
    TKaSheet* s = NewSheet();
    s->GetData();
    // Three elements and the extra line make four lines with the indexes 0 to 3. GetLine answers
    // null on either side of that range, so callers may probe with an index that is out of bounds.
    EXPECT_EQ(s->GetLineCnt(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->GetLine(i)->Index(), i);
    EXPECT_TRUE(s->GetLine(3)->IsExtraLine());
    EXPECT_FALSE(s->GetLine(2)->IsExtraLine());
    EXPECT_EQ(s->GetLine(4), nullptr);
    EXPECT_EQ(s->GetLine(-1), nullptr);

    // The list shrinks outside the sheet: GetData makes n + 1 lines again.
    delete List()->Extract(static_cast<unsigned short>(0));
    // The sheet is not told that the element was taken out; reading the data again is what brings
    // the lines into step. Two elements are left, so the extra line moves from index 3 to index 2.
    s->GetData();
    EXPECT_EQ(s->GetLineCnt(), 3);
    EXPECT_EQ(s->GetLine(2)->Index(), 2);

    // Hiding the extra line takes effect on the count at once, with no further GetData: 3 lines
    // become 2.
    s->SetShowExtraLine(false);
    EXPECT_EQ(s->GetLineCnt(), 2);
}

TEST_F(SheetTest, AnEmptyListShowsOnlyTheExtraLine)
{
    TKaSheet* s = NewSheet();
    s->GetData();
    EXPECT_EQ(s->GetLineCnt(), 1);
    // A sheet is enabled while it has a line to stand on. The extra line alone is enough; once it
    // is hidden over an empty list there is no line left and the sheet turns itself off.
    EXPECT_TRUE(s->Enabled());
    s->SetShowExtraLine(false);
    EXPECT_EQ(s->GetLineCnt(), 0);
    EXPECT_FALSE(s->Enabled());
}

TEST_F(SheetTest, CellPathsNameTheListElementAndItem)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}});
    TKaSheet* s = NewSheet();
    s->GetData();
    TGridCell* cell = s->GetLine(3)->Cell(1);
    // The path is joined from the sheet's reference, the row as ".#3" and the column's reference.
    // The row is passed in, although the cell belongs to a line that knows its index.
    EXPECT_EQ(cell->FullReference(3), "Mistnosti.#3.Plocha");
    AnsiString path;
    // One call gives both the item type and, through the second argument, the path it was found
    // under.
    EXPECT_EQ(s->GetLine(3)->GetDataTypeOfCell(1, path), DT_DOUBLE);
    EXPECT_EQ(path, "Mistnosti.#3.Plocha");
    // A column without Reference has no path.
    TGridColumn* blank = s->Columns()->Add();
    (void)blank;
    // The column was added after the lines were made. The sheet is painted before the line is
    // asked for cell 2.
    s->Paint();
    EXPECT_EQ(s->GetLine(0)->Cell(2)->FullReference(0), "");
    // A row gives the very object in the list and not a copy. Row 4 is the extra line, which has
    // no element, so it gives null and callers have to check for that.
    EXPECT_EQ(s->GetRowDataObject(2), dynamic_cast<TKaDataObject*>(List()->GetItem(2)));
    EXPECT_EQ(s->GetRowDataObject(4), nullptr);
}

TEST_F(SheetTest, ColumnsFindTheirItemTypesAndEditors)
{
    TKaSheet* s = NewSheet();
    TGridColumn* count = s->Columns()->Add();
    count->SetReference("Pocet");
    TGridColumn* heating = s->Columns()->Add();
    heating->SetReference("Vytapeni");
    TGridColumn* unknown = s->Columns()->Add();
    unknown->SetReference("Neni");
    // No room is added in this test, yet the columns find their types: these come from the list's
    // element class and not from an element. A reference that the class does not know gives type 0
    // and no editor, and this is no error.
    Show(s);
    EXPECT_EQ(s->Columns()->GetItem(0)->DataType(), DT_STRING);
    EXPECT_EQ(s->Columns()->GetItem(1)->DataType(), DT_DOUBLE);
    EXPECT_EQ(count->DataType(), DT_WORD);
    EXPECT_EQ(heating->DataType(), DT_BOOL);
    EXPECT_EQ(unknown->DataType(), 0);
    ASSERT_TRUE(s->EditorsBuilt());
    EXPECT_NE(dynamic_cast<TKaStringEdit*>(s->Columns()->GetItem(0)->EditControl()), nullptr);
    EXPECT_NE(dynamic_cast<TKaDoubleEdit*>(s->Columns()->GetItem(1)->EditControl()), nullptr);
    EXPECT_EQ(heating->EditControl()->Width(), 13);
    EXPECT_EQ(unknown->EditControl(), nullptr);
}

TEST_F(SheetTest, EditModeLendsTheEditorsWithCellPaths)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4.25}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->GetLine(3)->SetMode(glmEdit);
    // Each column has one editor that the lines share. Switching a line to edit mode lends it
    // these editors and writes the line's paths into them, which is why the editor's reference and
    // the line's index have to change together.
    EXPECT_EQ(s->ActiveLine(), s->GetLine(3));
    EXPECT_EQ(s->CurrentLineIndex(), 3);
    TKaWinControl* areaEditor = s->Columns()->GetItem(1)->EditControl();
    ASSERT_NE(areaEditor, nullptr);
    EXPECT_EQ(areaEditor->Reference(), "Mistnosti.#3.Plocha");
    EXPECT_EQ(s->GetLine(3)->Cell(1)->Editor(), areaEditor);
    EXPECT_EQ(s->FocusedEditor(), s->Columns()->GetItem(0)->EditControl());

    // Only one line is edited: switching to line 1 gives line 3 back.
    s->GetLine(1)->SetMode(glmEdit);
    EXPECT_EQ(s->GetLine(3)->Mode(), glmView);
    EXPECT_EQ(s->GetLine(3)->Cell(1)->Editor(), nullptr);
    EXPECT_EQ(areaEditor->Reference(), "Mistnosti.#1.Plocha");
    EXPECT_EQ(s->FindCellByControl(areaEditor), s->GetLine(1)->Cell(1));
}

TEST_F(SheetTest, DataChangedReportsTheEditorsCellPath)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    AnsiString reported;
    int row = -1, col = -1;
    // The handler gets the row before the column, whereas FocusOnColRow and the other cell calls
    // of the sheet take the column first. Both are 1 in this test, so it would not notice the two
    // being swapped.
    s->OnDataChanged = [&](TObject*, int r, int c, const AnsiString& name) {
        row = r;
        col = c;
        reported = name;
    };
    s->FocusOnColRow(1, 1);
    // The sheet is handed only the control. It finds the cell that holds this editor at the moment
    // and takes row, column and path from there.
    s->DataChanged(s->FocusedEditor());
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(reported, "Mistnosti.#1.Plocha");
}

// ---------------------------------------------------------------------------
// Cell texts and number formats

struct IntCase {
    // The type decides which value stands for "no number": the table below uses 65535 for a word,
    // 255 for a byte and -2147483648 for a 32-bit integer. Such a value gives an empty text only
    // if allowedNaN is set; otherwise it is printed like any other number.
    long long value;
    unsigned char type;
    bool allowedNaN;
    bool separators;
    // The least number of digits. Shorter numbers are filled with zeros on the left and longer
    // ones are left whole: with 4, the value 7 gives "0007" and 12345 stays "12345". 0 means no
    // filling.
    int fixedDigits;
    const char* text;
};

class SheetIntFormatTest : public SheetTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(SheetIntFormatTest, FormatsIntegers)
{
    const IntCase& c = GetParam();
    TKaSheet* s = NewSheet();
    TGridColumn* col = s->Columns()->GetItem(0);
    col->IntFixedDigits = c.fixedDigits;
    // Separators appear only if both the column and Globals ask for them. The column's switch is
    // fixed to on here, so the case's own flag, set in Globals, decides.
    col->UseNrSeparator = true;
    Globals->UseNumberSeparators = c.separators;
    // Column 0 is bound to a string item, but that does not matter: the integer type is passed to
    // the call, so one cell serves all the cases.
    EXPECT_EQ(s->GetLine(0)->Cell(0)->FormatIntValue(c.value, c.type, c.allowedNaN), c.text);
}

// A number filled up with zeros has a plain space between its thousands, as in "0 007", while one
// long enough by itself has the format's byte A0. Literals with \xA0 are split before the next
// digit, because a hex escape takes in every hex digit that follows it and "\xA0535" would be read
// as one oversized character.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetIntFormatTest,
    ::testing::Values(IntCase{65535, DT_WORD, true, true, 0, ""}, IntCase{65535, DT_WORD, false, true, 0, "65\xA0" "535"},
                      IntCase{65535, DT_WORD, false, false, 0, "65535"}, IntCase{255, DT_BYTE, true, false, 0, ""},
                      IntCase{-2147483648LL, DT_INT32, true, true, 0, ""}, IntCase{7, DT_WORD, false, false, 4, "0007"},
                      IntCase{7, DT_WORD, false, true, 4, "0 007"}, IntCase{5, DT_WORD, false, true, 4, "0 005"},
                      IntCase{12345, DT_INT32, false, false, 4, "12345"},
                      IntCase{12345, DT_INT32, false, true, 4, "12\xA0" "345"},
                      IntCase{-5, DT_INT16, true, false, 0, "-5"}));

TEST_F(SheetTest, FormatsDoublesWithTheColumnsDecimals)
{
    TKaSheet* s = NewSheet();
    TGridCell* cell = s->GetLine(0)->Cell(1);
    // The switch in Globals is read at each call, so the same cell gives a different text as soon
    // as it is changed. With it on, the column's own switch can still turn the separators off for
    // that column.
    Globals->UseNumberSeparators = false;
    EXPECT_EQ(cell->FormatDblValue(1234.5), "1234,50");
    Globals->UseNumberSeparators = true;
    EXPECT_EQ(cell->FormatDblValue(1234.5), "1\xA0" "234,50");
    s->Columns()->GetItem(1)->UseNrSeparator = false;
    EXPECT_EQ(cell->FormatDblValue(1234.5), "1234,50");
    // NaN is the double's "no value" and gives an empty text. AllowedNaN is not set on this
    // column, so unlike the integers a double needs no permission for this.
    EXPECT_EQ(cell->FormatDblValue(std::numeric_limits<double>::quiet_NaN()), "");
    // Fixed decimals add no zeros beyond the column's decimals.
    s->Columns()->GetItem(1)->DblDecimalPlacesFixed = true;
    EXPECT_EQ(cell->FormatDblValue(1234.5), "1234,50");
    EXPECT_EQ(cell->FormatDblValue(2), "2,00");
}

TEST_F(SheetTest, ViewCellsShowFormattedItemsAndOwnTexts)
{
    AddRooms({{"Kuchyně", 1234.5}});
    TKaSheet* s = NewSheet();
    // This column has no Reference, so there is no item to read and its StaticText is the whole
    // text of the cell.
    TGridColumn* fixed = s->Columns()->Add();
    fixed->StaticText = "m2";
    Show(s);
    TGridLine* line = s->GetLine(0);
    // The text of a view cell is worked out by this call, which also gives the height it needs.
    // Text() afterwards only returns the result, so a test that changes data or settings has to
    // call it again before looking.
    line->Cell(1)->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(line->Cell(1)->Text(), "1\xA0" "234,50");
    line->Cell(0)->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(line->Cell(0)->Text(), "Kuchyně");
    EXPECT_TRUE(line->Cell(0)->SingleLine());
    line->Cell(2)->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(line->Cell(2)->Text(), "m2");

    // OnCellSetText may change every text.
    s->OnCellSetText = [](TObject*, int row, int col, const AnsiString& name, AnsiString& text) {
        // The comparison is with the column's Name as set in NewSheet. The handler gets the
        // finished text by reference and changes it in place, so "Kuchyně" comes out as "Kuchyně!"
        // and the other columns are left alone.
        if (name == "name") text = text + "!";
    };
    line->Cell(0)->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(line->Cell(0)->Text(), "Kuchyně!");

    // A cell's own text takes the place of StaticText, also on the extra line.
    s->SetCellText(2, 1, "vlastní");
    EXPECT_TRUE(s->GetLine(1)->Cell(2)->OwnText());
    EXPECT_EQ(s->GetLine(1)->Cell(2)->Text(), "vlastní");
    s->SetCellText(7, 0, "nic");  // no such column: nothing happens
}

// ---------------------------------------------------------------------------
// Layout

TEST_F(SheetTest, MetricsFollowThePixelsPerInch)
{
    // Both heights scale with the pixels per inch from their values at 96, and fractions are
    // dropped: 20 * 120 / 96 = 25, while 22 * 120 / 96 = 27.5 gives 27.
    EXPECT_EQ(SheetControlHeight(96), 20);
    EXPECT_EQ(SheetButtonHeight(96), 22);
    EXPECT_EQ(SheetControlHeight(120), 25);
    EXPECT_EQ(SheetButtonHeight(120), 27);
    EXPECT_EQ(SheetControlHeight(144), 30);
}

TEST_F(SheetTest, AutoSizeFollowsColumnsAndLines)
{
    auto* s = new TKaSheet(form);
    s->SetParent(form);
    s->SetPixelsPerInch(96);
    s->SetReference("Mistnosti");
    s->SetShowHeader(false);
    AddRooms({{"A", 1}});
    s->GetData();
    // No visible column: the minimum width.
    s->RecalcSize();
    // A sheet without a visible column does not shrink to nothing but keeps a width of 50.
    EXPECT_EQ(s->Width(), 50);
    // Each visible column counts with its width and one pixel of grid line, and the sheet adds 3
    // pixels: 3 * (50 + 1) + 3 = 156. With two columns hidden it is 51 + 3 = 54.
    for (int i = 0; i < 3; ++i) s->Columns()->Add()->SetWidth(50);
    // The heights are set by hand, so the result does not depend on fonts. One room and the extra
    // line make two lines, and lines add up as columns do: 2 * (20 + 1) + 3 = 45.
    for (int i = 0; i < s->GetLineCnt(); ++i) s->GetLine(i)->SetHeight(20);
    s->RecalcSize();
    EXPECT_EQ(s->Width(), 156);
    EXPECT_EQ(s->Height(), 45);  // two 20-pixel lines, no header
    s->Columns()->GetItem(1)->SetVisible(false);
    s->Columns()->GetItem(2)->SetVisible(false);
    s->RecalcSize();
    EXPECT_EQ(s->Width(), 54);
}

TEST_F(SheetTest, AutoHeightWithHeader)
{
    auto* s = new TKaSheet(form);
    s->SetParent(form);
    s->SetReference("Mistnosti");
    AddRooms({{"A", 1}});
    s->GetData();
    ASSERT_EQ(s->HeaderHeight(), 16);
    for (int i = 0; i < s->GetLineCnt(); ++i) s->GetLine(i)->SetHeight(20);
    // The counter and its handler are set up just before the size is computed, so the resizes made
    // while building the sheet are not counted and exactly one is expected.
    int resized = 0;
    s->OnResize = [&](TObject*) { ++resized; };
    s->RecalcSize();
    // The header adds its own 16 pixels and a grid line to the 45 that two lines of 20 pixels
    // take: 45 + 16 + 1 = 62.
    EXPECT_EQ(s->Height(), 62);
    EXPECT_EQ(resized, 1);
}

TEST_F(SheetTest, VisualStyleFollowsTheLooks)
{
    TKaSheet* s = NewSheet();
    // The style is derived from the single looks. A fresh sheet matches the table; without its
    // header it fits no named style, which gives svsNone and not the nearest match. The grid style
    // needs the header, grid lines and border off and the extra line drawn as a grid.
    EXPECT_EQ(s->VisualStyle(), svsTable);
    s->SetShowHeader(false);
    EXPECT_EQ(s->VisualStyle(), svsNone);
    EXPECT_EQ(s->HeaderHeight(), 0);
    s->SetShowGridLines(false);
    s->SetShowBorder(false);
    s->SetExtraLineStyle(elsGrid);
    EXPECT_EQ(s->VisualStyle(), svsGrid);
    s->SetVisualStyle(svsTable);
    // Setting a style works the other way round: it writes the single looks, so what was switched
    // off by hand before is overwritten.
    EXPECT_TRUE(s->ShowHeader());
    EXPECT_TRUE(s->ShowBorder());
    EXPECT_EQ(s->ExtraLineStyle(), elsTable);
}

TEST_F(SheetTest, HitTestFindsColumnsAndLines)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    int col, row;
    // Columns start at x = 2; the first is 120 wide plus its grid line.
    s->xyToColRow(2, s->GetLine(0)->Top(), col, row);
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 0);
    // The first column covers x 2 to 121 and its grid line is at 122, so 123 is the first pixel of
    // the second column.
    s->xyToColRow(123, s->GetLine(1)->Top() + 1, col, row);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 1);
    // The second column starts at 123, is 80 wide and has its grid line at 203, so 204 lies to the
    // right of all columns. The y value is below the last line. Each result is -1 on its own
    // account.
    s->xyToColRow(2 + 121 + 81, s->GetLine(2)->Top() + s->GetLine(2)->Height() + 5, col, row);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(row, -1);
}

TEST_F(SheetTest, PaintsTheExtraLineTextAndCellTexts)
{
    AddRooms({{"Kuchyně", 12.5}});
    TKaSheet* s = NewSheet();
    s->Columns()->GetItem(0)->SetCaption("Místnost");
    Show(s);
    // The recording context keeps the texts drawn into it, so they can be searched without
    // comparing pixels. FindText gives null for a text that was not drawn.
    TRecordingDC dc;
    form->PaintTo(dc.Handle(), 0, 0);
    EXPECT_NE(dc.FindText("Poklepáním přidáte další položky..."), nullptr);
    EXPECT_NE(dc.FindText("Kuchyně"), nullptr);
    EXPECT_NE(dc.FindText("12,50"), nullptr);
    EXPECT_NE(dc.FindText("Místnost"), nullptr);
}

TEST_F(SheetTest, SelectionCellsShowTheChoiceTextOrAFallback)
{
    AddRooms({{"A", 1}, {"B", 2}});
    data->SetWord("Mistnosti.#0.Pocet", 2);
    data->SetWord("Mistnosti.#1.Pocet", 7);
    TKaSheet* s = NewSheet();
    TGridColumn* count = s->Columns()->Add();
    count->SetReference("Pocet");
    count->SetColumnType(gctSelection);
    // An entry holds the value, the full text and an optional short text, and SEL_END closes the
    // table. It is static because the handler gives the sheet only a pointer to it, which has to
    // stay good after the handler returns.
    static SelItem table[] = {{1, "Jedna", nullptr, 0}, {2, "Dva pokoje", "Dva", 0}, {SEL_END, nullptr, nullptr, 0}};
    s->OnSelectionSetParams = [](TObject*, int, int, const AnsiString&, SelItem*& t) { t = table; };
    Show(s);
    TGridCell* known = s->GetLine(0)->Cell(2);
    known->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(known->Text(), "Dva");  // the short text wins
    TGridCell* unknown = s->GetLine(1)->Cell(2);
    unknown->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(unknown->Text(), "Neuvedeno");
    count->StaticText = "-";
    unknown->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(unknown->Text(), "-");
}

TEST_F(SheetTest, CodeBookCellsShowTheEntrysNameThroughTheProvider)
{
    TFakeCodeBookProvider provider;
    TKaList* kinds = data->GetList("Druhy");
    for (const char* code : {"CP", "XX"}) {
        auto* e = new TKaDataClassObject(&DC_SHEET_KINDS);
        e->SetBookCode("Kod", code);
        kinds->Insert(e);
    }
    auto* s = new TKaSheet(form);
    s->SetParent(form);
    s->SetBounds(10, 10, 200, 50);
    s->SetReference("Druhy");
    TGridColumn* col = s->Columns()->Add();
    col->SetReference("Kod");
    col->SetColumnType(gctSelection);
    // Codes are strings here, so the table ends with a null code and not with SEL_END. It is
    // static for the same reason as a selection table: the handler hands out a pointer.
    static BookCodeItem book[] = {{"01", "vlastní"}, {"CP", "číslo popisné"}, {nullptr, nullptr}};
    s->OnSelectionSetSpecParams = [](TObject*, int, int, const AnsiString&, BookCodeItem*& t) { t = book; };
    Show(s);
    TGridCell* known = s->GetLine(0)->Cell(0);
    known->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(known->Text(), "číslo popisné");
    TGridCell* unknown = s->GetLine(1)->Cell(0);
    unknown->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(unknown->Text(), "Neuvedeno");
}

TEST_F(SheetTest, AWrappingMemoCellMakesItsLineTaller)
{
    AddRooms({{"Velmi dlouhý název místnosti, který se do úzkého sloupce nevejde na jeden řádek", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    // The resolution is fixed because the test compares with 20, the height of a one-line row at
    // 96 pixels per inch.
    s->SetPixelsPerInch(96);
    s->Columns()->GetItem(0)->SetColumnType(gctMemo);
    s->Columns()->GetItem(0)->SetWidth(60);
    Show(s);
    s->Paint();
    EXPECT_GT(s->GetLine(0)->Height(), 20);
    EXPECT_FALSE(s->GetLine(0)->Cell(0)->SingleLine());
    EXPECT_EQ(s->GetLine(1)->Height(), 20);
}

// The lines of a multi-line edit joined as a view cell shows them.
AnsiString JoinedLines(TKaMultiLineEdit* Edit)
{
    std::string out;
    for (int i = 0; i < Edit->Lines()->Count(); ++i) {
        // The break goes between lines only, so an edit with one line gives its plain text and an
        // empty one gives an empty string. The result can then be compared with a cell's text
        // character by character.
        if (i > 0) out += "\r\n";
        out += Edit->Lines()->Get(i).str();
    }
    return AnsiString(out);
}

TEST_F(SheetTest, ExpressionCellsShowTheLinesTheirEditorShows)
{
    const char* formula = "12,5*4+3,2*2+1,5*7+2*3";
    data->GetList("Vymery")->Insert(new TKaDataClassObject(&DC_SHEET_PART));
    TKaExpression e;
    e = formula;
    data->SetExpression("Vymery.#0.Vzorec", e);
    auto* s = new TKaSheet(form);
    s->SetParent(form);
    s->SetBounds(10, 10, 200, 50);
    s->SetPixelsPerInch(96);
    s->SetReference("Vymery");
    TGridColumn* column = s->Columns()->Add();
    column->SetReference("Vzorec");
    // The width is chosen so narrow that the formula cannot fit on one line. The test relies on at
    // least one break, which is checked before anything is said about the characters around it.
    column->SetWidth(70);
    Show(s);
    // A view cell has no editor of its own while it is drawn. The sheet keeps a hidden multi-line
    // edit with the same settings as the real one to find the line breaks, and this is how view
    // and edit mode come to the same lines.
    TKaMultiLineEdit* measuring = s->MeasuringEditor();
    ASSERT_NE(measuring, nullptr);
    EXPECT_FALSE(measuring->Visible());
    EXPECT_TRUE(measuring->ExprAutoDivide());
    EXPECT_TRUE(measuring->AutoHeight());

    // View mode: the formula wrapped after operators, the operator that
    // ends a line repeated at the start of the next.
    s->Paint();
    TGridCell* cell = s->GetLine(0)->Cell(0);
    const AnsiString view = cell->Text();
    // Pos counts from 1 and gives 0 when nothing is found, so greater than 0 means that the text
    // has a break.
    ASSERT_GT(view.Pos("\r\n"), 0) << view.c_str();
    EXPECT_NE(view, formula);
    const std::string text = view.str();
    const size_t br = text.find("\r\n");
    ASSERT_NE(br, std::string::npos);
    // The break is two characters long: br - 1 is the last character of the first line and br + 2
    // the first of the next. Both have to be the same operator.
    EXPECT_EQ(text[br - 1], text[br + 2]);  // the repeated operator
    EXPECT_FALSE(cell->SingleLine());
    EXPECT_GT(s->GetLine(0)->Height(), 20);

    // The cell's editor shows the same lines; the stored formula keeps one
    // operator at each break.
    s->GetLine(0)->SetMode(glmEdit);
    VclTest::ProcessMessages();
    auto* editor = dynamic_cast<TKaMultiLineEdit*>(column->EditControl());
    ASSERT_NE(editor, nullptr);
    // The editor is two pixels narrower than the column of 70. As the breaks depend on the width,
    // the hidden edit has to measure with a matching one or the next comparison fails.
    EXPECT_EQ(editor->Width(), 68);
    EXPECT_EQ(JoinedLines(editor), view);
    // The repeated operator exists only on the screen. If it got into the stored formula, the
    // expression would change merely by being shown or edited.
    EXPECT_STREQ(data->GetExpression("Vymery.#0.Vzorec").c_str(), formula);
}

// A sheet that counts the paints it makes into a window and keeps the text
// of the third cell of line 0 as painted last.
struct TPaintCountingSheet : TKaSheet {
    using TKaSheet::TKaSheet;
    int paints = 0;
    AnsiString painted;
    void Paint() override
    {
        TKaSheet::Paint();
        if (!Canvas()->Locked()) return;  // a measuring pass, not a window paint
        ++paints;
        if (GetLine(0) && GetLine(0)->CellCount() > 2) painted = GetLine(0)->Cell(2)->Text();
    }
};

// Two rooms in a shown paint-counting sheet whose third column shows the
// area with two decimals.
class SheetPaintTest : public SheetTest {
protected:
    TPaintCountingSheet* ShownPaintCountingSheet()
    {
        AddRooms({{"A", 1}, {"B", 2}});
        auto* s = NewSheet<TPaintCountingSheet>();
        TGridColumn* shown = s->Columns()->Add();
        shown->SetReference("Plocha");
        shown->SetColumnType(gctStatic);
        shown->DblDecimalPlaces = 2;
        Show(s);
        return s;
    }
};

TEST_F(SheetPaintTest, RefreshedCellsAreDrawnAtOnceOutsideAPaint)
{
    TPaintCountingSheet* s = ShownPaintCountingSheet();

    // A cell repainted from outside is on the screen before the caller goes on.
    data->SetDouble("Mistnosti.#0.Plocha", 7.5);
    // Writing to the document does not by itself repaint the sheet. The counter is reset after the
    // write, so the paints found below come from the repaint call, and no messages are run in
    // between: the paint has to be done when the call returns.
    s->paints = 0;
    s->ClearAndRepaintCell(2, 0);
    EXPECT_GE(s->paints, 1);
    EXPECT_EQ(s->painted, "7,50");
    EXPECT_EQ(s->GetLine(0)->Cell(2)->Text(), "7,50");

    // The cells of the active line that show an item changed elsewhere.
    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    ASSERT_EQ(s->ActiveLine(), s->GetLine(0));
    data->SetDouble("Mistnosti.#0.Plocha", 9.25);
    s->paints = 0;
    // The item is named relative to the element, without list and row, because the call is about
    // the active line. The cells of other lines are not its concern.
    s->UpdateCells("Plocha");
    EXPECT_GE(s->paints, 1);
    EXPECT_EQ(s->painted, "9,25");
    auto* areaEditor = dynamic_cast<TKaDoubleEdit*>(s->Columns()->GetItem(1)->EditControl());
    ASSERT_NE(areaEditor, nullptr);
    EXPECT_EQ(areaEditor->Text(), "9,25");  // the borrowed editor read again

    // A path no cell shows draws nothing.
    s->paints = 0;
    s->UpdateCells("Pocet");
    EXPECT_EQ(s->paints, 0);
}

// A sheet taller than its form: the window paints only the lines the paint
// event reaches. What reaches the screen must still be every line's current
// value, also for a line changed while it lay outside the form and then
// scrolled into view, and for a line edited where it shows.
class SheetTallTest : public SheetTest {
protected:
    // 40 rooms "M0".."M39" of area i + 0.5 in a sheet of auto height.
    TKaSheet* TallSheet()
    {
        // All the names are built before the first c_str() is taken. If both were done in one
        // loop, a growing vector could move the strings and leave the earlier pointers dangling.
        std::vector<std::string> names;
        for (int i = 0; i < 40; ++i) names.push_back("M" + std::to_string(i));
        std::vector<std::pair<const char*, double>> rooms;
        for (int i = 0; i < 40; ++i) rooms.emplace_back(names[static_cast<size_t>(i)].c_str(), i + 0.5);
        AddRooms(rooms);
        TKaSheet* s = NewSheet();
        s->SetPixelsPerInch(96);
        Show(s);
        return s;
    }
    // The form's window as it is shown now (under screens/).
    QImage Shown(const char* name)
    {
        // Pending paints are run first so that the picture shows the settled window. The file goes
        // to a folder under the current directory and is read back. Both kinds of picture are
        // converted to one pixel format, so that comparing them compares colours.
        VclTest::ProcessMessages();
        std::filesystem::create_directories("screens");
        const std::string path = std::string("screens/") + name + ".png";
        EXPECT_TRUE(SaveControlImage(form, AnsiString(path.c_str())));
        return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    }
    // The sheet drawn whole (every line, no paint area) into a picture.
    QImage Whole(TKaSheet* s)
    {
        // The reference picture: the sheet is drawn directly into a bitmap of its full size, so
        // the form's edge cuts nothing off. The canvas is released before the image is taken from
        // the bitmap.
        TBitmap picture;
        picture.SetSize(s->Width(), s->Height());
        s->PaintTo(picture.Canvas()->Handle(), 0, 0);
        picture.FreeCanvas();
        return picture.Image().convertToFormat(QImage::Format_RGB32);
    }
    // The pixels of line row as the form shows them and as the whole sheet
    // draws them, compared.
    void ExpectLineShownAsDrawn(TKaSheet* s, const QImage& shown, int row)
    {
        const TGridLine* l = s->GetLine(row);
        // The line's rectangle is known in sheet coordinates, while the picture is of the form.
        // This point is the sheet's corner inside the form and shifts one into the other; it turns
        // negative once the sheet is scrolled up.
        const QPoint at = PeerWidget(s)->mapTo(PeerWidget(form), QPoint(0, 0));
        const QImage whole = Whole(s);
        // Two pixels are left out on either side, where the sheet has its border, so that only the
        // line itself is compared.
        const QRect inSheet(2, l->Top(), s->Width() - 4, l->Height());
        // The whole line has to lie inside the form's picture. A copy taken beyond the edge of an
        // image is filled with empty pixels, and the comparison would then fail for a reason that
        // has nothing to do with painting.
        ASSERT_GE(at.y() + inSheet.top(), 0);
        ASSERT_LE(at.y() + inSheet.bottom(), shown.height());
        const QImage a = shown.copy(inSheet.translated(at));
        const QImage b = whole.copy(inSheet);
        EXPECT_EQ(a, b) << "line " << row;
        // The line is not blank: its text stands out of the background.
        int dark = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) dark += qGray(a.pixel(x, y)) < 96;
        // Two blank pictures would be equal too. Asking for more than 10 pixels darker than a grey
        // of 96 makes sure that there is text in what was compared.
        EXPECT_GT(dark, 10) << "line " << row;
    }
};

TEST_F(SheetTallTest, ALineChangedOutOfViewShowsItsValueWhenScrolledIn)
{
    TKaSheet* s = TallSheet();
    // Guards the set-up: if the sheet fitted into the form, every line would be painted each time
    // and the test would prove nothing.
    ASSERT_GT(s->Height(), form->ClientHeight() + 200);  // far below the form
    const QImage before = Shown("sheet_tall_top");
    ExpectLineShownAsDrawn(s, before, 3);

    // Line 30 lies below the form when it changes; the sheet is repainted.
    ASSERT_GT(s->Top() + s->GetLine(30)->Top(), form->ClientHeight());
    data->SetDouble("Mistnosti.#30.Plocha", 777.25);
    data->SetString("Mistnosti.#30.Nazev", "Spíž");
    s->Invalidate();
    VclTest::ProcessMessages();

    // Scrolled up so that line 30 shows near the top of the form.
    s->SetTop(10 - s->GetLine(30)->Top());
    const QImage scrolled = Shown("sheet_tall_scrolled");
    ExpectLineShownAsDrawn(s, scrolled, 30);
    ExpectLineShownAsDrawn(s, scrolled, 35);
    EXPECT_EQ(s->GetLine(30)->Cell(1)->Text(), "777,25");
    EXPECT_EQ(s->GetLine(30)->Cell(0)->Text(), "Spíž");

    // A line edited where it shows, repainted through its cell.
    data->SetDouble("Mistnosti.#33.Plocha", 1234.5);
    // The arguments are column 1, then row 33. The stored value is changed directly in the
    // document, so this call is what makes the cell read it again.
    s->ClearAndRepaintCell(1, 33);
    const QImage edited = Shown("sheet_tall_edited");
    ExpectLineShownAsDrawn(s, edited, 33);
    EXPECT_EQ(s->GetLine(33)->Cell(1)->Text(), "1\xA0" "234,50");
    // The edit changed what the line shows.
    const QPoint at = PeerWidget(s)->mapTo(PeerWidget(form), QPoint(0, 0));
    const QRect line33(2, s->GetLine(33)->Top(), s->Width() - 4, s->GetLine(33)->Height());
    // Picture and reference could agree and both still show the old value. Comparing the same
    // strip before and after the edit rules that out.
    EXPECT_NE(edited.copy(line33.translated(at)), scrolled.copy(line33.translated(at)));
}

TEST_F(SheetTest, AStoredFormulaRefreshesTheOtherCellsOfItsItem)
{
    data->GetList("Vymery")->Insert(new TKaDataClassObject(&DC_SHEET_PART));
    TKaExpression e;
    e = "2*3";
    data->SetExpression("Vymery.#0.Vzorec", e);
    auto* s = new TPaintCountingSheet(form);
    s->SetParent(form);
    s->SetBounds(10, 10, 200, 50);
    s->SetReference("Vymery");
    TGridColumn* formula = s->Columns()->Add();
    formula->SetReference("Vzorec");
    formula->SetWidth(120);
    TGridColumn* result = s->Columns()->Add();
    result->SetReference("Vzorec");
    result->SetColumnType(gctExprResult);
    // In the StaticText of a result column the percent sign marks the place of the number and the
    // rest is kept: with the formula 2*3 the cell reads "= 6,00 m2". The next column has the sign
    // alone, so it shows just the number.
    result->StaticText = "= % m2";
    TGridColumn* again = s->Columns()->Add();
    again->SetReference("Vzorec");
    again->SetColumnType(gctExprResult);
    again->StaticText = "%";
    ShowEditing(s, 0, 0);
    auto* editor = dynamic_cast<TKaMultiLineEdit*>(formula->EditControl());
    ASSERT_NE(editor, nullptr);
    // The formula's editor has to be the focused one, since the test then stores through it as a
    // user would. The two result columns have no editors and have to be refreshed by the sheet.
    ASSERT_EQ(s->FocusedEditor(), editor);
    EXPECT_EQ(s->GetLine(0)->Cell(1)->Text(), "= 6,00 m2");

    // The editor stores a new formula: the result cells follow at once.
    s->paints = 0;
    // SetData takes a non-const char pointer, hence the cast on the literal. The call with
    // sopWrite stores into the document and reports to the sheet. No messages are run before the
    // checks, so the other cells have to follow within the call.
    ASSERT_TRUE(editor->SetData(const_cast<char*>("4*5"), sopWrite));
    EXPECT_EQ(s->GetLine(0)->Cell(1)->Text(), "= 20,00 m2");
    EXPECT_EQ(s->GetLine(0)->Cell(2)->Text(), "20,00");
    EXPECT_GE(s->paints, 1);
    EXPECT_EQ(s->painted, "20,00");
}

TEST_F(SheetTest, TabAndShiftTabMoveBetweenTheEditorsAndLeaveTheSheet)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    auto* before = Field(300, 10);
    auto* after = Field(300, 100);
    s->SetaaLeft(before);
    s->SetaaRight(after);
    // With this setting the keys that leave the sheet go to the neighbours set by hand just above,
    // so the result does not depend on where the fields stand on the form.
    s->SetSkipOrder(soAlwaysManual);
    Show(s);
    TKaWinControl* nameEditor = nullptr;
    TKaWinControl* areaEditor = nullptr;
    auto enter = [&](int col) {
        s->SetFocus();
        VclTest::ProcessMessages();
        s->FocusOnColRow(col, 1);
        VclTest::ProcessMessages();
        nameEditor = s->Columns()->GetItem(0)->EditControl();
        areaEditor = s->Columns()->GetItem(1)->EditControl();
    };

    // Tab goes right through the line's editors, then out to the right.
    enter(0);
    ASSERT_TRUE(nameEditor && nameEditor->Focused());
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_TRUE(areaEditor->Focused());
    EXPECT_EQ(s->ActiveLine(), s->GetLine(1));
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_TRUE(after->Focused());
    // Leaving the sheet ends editing, so there is no active line, but the current index stays at
    // 1. The two are not the same: one says what is being edited, the other where the user was
    // last.
    EXPECT_EQ(s->ActiveLine(), nullptr);
    EXPECT_FALSE(s->InternalFocused());
    EXPECT_EQ(s->CurrentLineIndex(), 1);

    // Shift+Tab goes left, then out to the left.
    enter(1);
    ASSERT_TRUE(areaEditor->Focused());
    VclTest::PressKey(VK_TAB, TShiftState() << ssShift);
    VclTest::ProcessMessages();
    EXPECT_TRUE(nameEditor->Focused());
    VclTest::PressKey(VK_TAB, TShiftState() << ssShift);
    VclTest::ProcessMessages();
    EXPECT_TRUE(before->Focused());
    EXPECT_EQ(s->ActiveLine(), nullptr);
    EXPECT_EQ(List()->GetSize(), 2);  // nothing was inserted or moved
    EXPECT_EQ(NameAt(1), "B");
}

TEST_F(SheetTest, ClicksEditACellAndTheExtraLineAddsAnElement)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    TGridLine* second = s->GetLine(1);
    VclTest::Click(s, 2 + 121 + 10, second->Top() + second->Height() / 2);
    VclTest::ProcessMessages();
    ASSERT_NE(s->ActiveLine(), nullptr);
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    EXPECT_EQ(s->FocusedEditor(), s->Columns()->GetItem(1)->EditControl());
    EXPECT_TRUE(s->FocusedEditor()->Focused());

    TGridLine* extra = s->GetLine(2);
    ASSERT_TRUE(extra->IsExtraLine());
    VclTest::Click(s, 10, extra->Top() + 3);
    VclTest::ProcessMessages();
    // A single click on the extra line adds the element. The list grows to 3, and with a new extra
    // line below it the sheet has 4 lines.
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(s->GetLineCnt(), 4);
}

// Whether the form paints the sheet's extra line as the prototype row (its
// static text "nová") rather than as the table-style prompt.
class SheetExtraLineTest : public SheetTest {
protected:
    TKaSheet* SheetWithStyle(TSheetExtraLineStyle style)
    {
        TKaSheet* s = NewSheet();
        // The first column is bound to an item, so its StaticText does not show on data lines.
        // Finding "nová" therefore means that the extra line was drawn as a prototype row.
        s->Columns()->GetItem(0)->StaticText = "nová";
        s->SetExtraLineStyle(style);
        Show(s);
        return s;
    }
    bool DrawsPrototype()
    {
        TRecordingDC dc;
        form->PaintTo(dc.Handle(), 0, 0);
        const bool prompt = dc.FindText("Poklepáním přidáte další položky...") != nullptr;
        const bool prototype = dc.FindText("nová") != nullptr;
        // Exactly one of the two forms has to be drawn. Both at once or neither fails here, so the
        // returned value can be trusted to tell which one it was.
        EXPECT_NE(prompt, prototype);
        return prototype;
    }
};

TEST_F(SheetExtraLineTest, FirstGridDrawsThePrototypeRowOnlyWhileTheListIsEmpty)
{
    TKaSheet* s = SheetWithStyle(elsFirstGrid);
    // The list is empty at first, so the grid form is used. With one room present the same setting
    // falls back to the prompt.
    EXPECT_TRUE(DrawsPrototype());
    AddRooms({{"A", 1}});
    s->GetData();
    EXPECT_FALSE(DrawsPrototype());
}

TEST_F(SheetExtraLineTest, AutomaticTakesTheConfiguredStyle)
{
    SheetWithStyle(elsAutomatic);
    EXPECT_FALSE(DrawsPrototype());
    // Only Globals changes, and the sheet is not told. Each check paints anew, so the style has to
    // be worked out at paint time and must not be remembered from an earlier paint. TearDown puts
    // the defaults back.
    Globals->GridLineMode = elsGrid;
    EXPECT_TRUE(DrawsPrototype());
    Globals->GridLineMode = elsAutomatic;  // automatic again: the table
    EXPECT_FALSE(DrawsPrototype());
    Globals->GridLineMode = 77;  // no style at all: the table
    EXPECT_FALSE(DrawsPrototype());
}

TEST_F(SheetTest, FocusOnAnotherControlOfTheFormEndsEditing)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    auto* other = Field(10, 300);
    ShowEditing(s, 1, 1);
    ASSERT_EQ(s->ActiveLine(), s->GetLine(1));
    // The focus goes to a field outside the sheet. The messages have to run before the checks,
    // because the sheet learns of the loss of focus through them.
    other->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(s->ActiveLine(), nullptr);
    EXPECT_EQ(s->GetLine(1)->Mode(), glmView);
    EXPECT_FALSE(s->InternalFocused());
    EXPECT_EQ(s->CurrentLineIndex(), 1);  // remembered for the next entry
}

TEST_F(SheetTest, DeletingTheOnlyLineFocusesTheSurrogate)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    // Without the extra line, deleting the only room leaves no line at all and a sheet that is
    // disabled and cannot hold the focus. The surrogate is the control that takes it over in that
    // case.
    s->SetShowExtraLine(false);
    auto* surrogate = Field(10, 300);
    s->Surrogate = surrogate;
    ShowEditing(s, 0, 0);
    s->DeleteLine(0);
    VclTest::ProcessMessages();
    EXPECT_EQ(s->GetLineCnt(), 0);
    EXPECT_EQ(s->ActiveLine(), nullptr);
    EXPECT_TRUE(surrogate->Focused());
}

// ---------------------------------------------------------------------------
// Commands

TEST_F(SheetTest, InsertLineAddsADefaultElementAndFiresTheEvent)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    int position = -1;
    TKaDataObject* inserted = nullptr;
    // The handler gets the new element, the element it was copied from and its position. The
    // source is null here because a plain insert makes an element with default values.
    s->OnLineInserted = [&](TObject*, TKaDataObject* e, TKaDataObject* src, int p) {
        inserted = e;
        position = p;
        EXPECT_EQ(src, nullptr);
    };
    // The new line is placed before row 1, so B moves from 1 to 2 and the event reports position
    // 1.
    ASSERT_NE(s->InsertLine(1), nullptr);
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(s->GetLineCnt(), 4);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(inserted, s->GetRowDataObject(1));
    EXPECT_EQ(NameAt(2), "B");

    // A refusal changes nothing.
    s->OnCanInsertLine = [](TObject*, int, bool& can) { can = false; };
    // AddLine asks the same permission as InsertLine. A refused insert gives null, so callers have
    // to check the result before they use the line.
    EXPECT_EQ(s->AddLine(), nullptr);
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(s->GetLineCnt(), 4);
}

TEST_F(SheetTest, InsertCopyCopiesTheSourceElement)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    // The first argument is the position of the copy and the second the element to copy. Position
    // 2 equals the list's size and appends. The copy has to be an object of its own, or an edit in
    // one line would change the other.
    EXPECT_TRUE(s->InsertCopyOfDataLine(2, 0));
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(NameAt(2), "A");
    EXPECT_NE(s->GetRowDataObject(2), s->GetRowDataObject(0));
    EXPECT_FALSE(s->InsertCopyOfDataLine(0, 9));  // no such element
    EXPECT_EQ(List()->GetSize(), 3);
}

TEST_F(SheetTest, DeleteLineRemovesTheElementAndKeepsTheExtraLine)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    Show(s);
    int deletedRow = -1;
    AnsiString deletedName;
    // The handler runs while the element can still be read, and it gets the row that the element
    // had before. The name is copied into a string of the test, because the pointer is of no use
    // after the deletion.
    s->OnLineDeleted = [&](TObject*, int row, TKaDataObject* e) {
        deletedRow = row;
        deletedName = AnsiString(e->GetString("Nazev").c_str());
    };
    s->DeleteLine(1);
    EXPECT_EQ(deletedRow, 1);
    EXPECT_EQ(deletedName, "B");
    EXPECT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(s->GetLineCnt(), 3);
    EXPECT_EQ(NameAt(1), "C");
    EXPECT_EQ(s->GetLine(1)->Index(), 1);
    // The extra line cannot be deleted; a refusal changes nothing.
    s->DeleteLine(2);
    // Row 2 is the extra line after the deletion, as two rooms are left. Trying to delete it is
    // ignored without an error.
    EXPECT_EQ(s->GetLineCnt(), 3);
    s->OnCanDeleteLine = [](TObject*, int, bool& can) { can = false; };
    s->DeleteLine(0);
    EXPECT_EQ(List()->GetSize(), 2);
}

TEST_F(SheetTest, DeletingTheEditedLineLeavesNoEditorOnTheNextElement)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(0, 1);
    ASSERT_EQ(s->ActiveLine(), s->GetLine(1));
    s->DeleteLine(1);
    // The line that now shows C is edited, with paths renumbered.
    ASSERT_NE(s->ActiveLine(), nullptr);
    // The index and the path text are the same as before the deletion, only the element behind
    // them is another. So the editor cannot be judged by its path alone, and the name stored at
    // index 1 is checked as well.
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    EXPECT_EQ(s->Columns()->GetItem(0)->EditControl()->Reference(), "Mistnosti.#1.Nazev");
    EXPECT_EQ(NameAt(1), "C");
}

TEST_F(SheetTest, MoveUpAndDownMoveTheElementWithItsLine)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->FocusOnColRow(0, 1);
    // Element and line move together and the edited line stays the active one. Its editor
    // therefore has to get a new path, from "#1" to "#0", or the next store would go to the
    // element that took its old place.
    EXPECT_TRUE(s->MoveUp());
    EXPECT_EQ(NameAt(0), "B");
    EXPECT_EQ(NameAt(1), "A");
    EXPECT_EQ(s->ActiveLine()->Index(), 0);
    EXPECT_EQ(s->Columns()->GetItem(0)->EditControl()->Reference(), "Mistnosti.#0.Nazev");
    EXPECT_FALSE(s->MoveUp());  // already first

    s->FocusOnColRow(0, 1);
    EXPECT_TRUE(s->MoveDown());
    EXPECT_EQ(NameAt(1), "C");
    EXPECT_EQ(NameAt(2), "A");
    EXPECT_EQ(s->ActiveLine()->Index(), 2);
    // False means that nothing could be moved. A data line never changes places with the extra
    // line, which has no element and has to stay last.
    EXPECT_FALSE(s->MoveDown());  // the last data line does not move down
    s->FocusOnColRow(0, 3);       // the extra line
    EXPECT_FALSE(s->MoveDown());
}

TEST_F(SheetTest, AMoveHandlerReplacesTheOwnMove)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    int asked = -1;
    // With a handler set, the sheet only asks the owner and reports the key as handled. It does
    // not touch the list itself, so an owner who sets this handler has to do the move.
    s->OnMoveLineUp = [&](TObject*, int cur) { asked = cur; };
    s->FocusOnColRow(0, 1);
    EXPECT_TRUE(s->MoveUp());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(NameAt(0), "A");
}

TEST_F(SheetTest, AValueTheEditorCannotStoreBlocksAMove)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    // The handler refuses every value, so an edited field can never be stored. It has no effect
    // until something is typed, since an unchanged editor has nothing to store.
    s->OnValidateField = [](TObject*, int, int, void*, const AnsiString&, TKaString& msg, bool& result) {
        msg = "Chybná hodnota";
        result = false;
    };
    Show(s);
    s->FocusOnColRow(0, 1);
    VclTest::ProcessMessages();
    TKaWinControl* editor = s->FocusedEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Focused());
    VclTest::TypeText("X");
    ASSERT_EQ(editor->Status(), msEdited);
    // True means that the command was dealt with, not that the line moved. A caller that took it
    // for success would be wrong here: order, active line and stored names are all as before.
    EXPECT_TRUE(s->MoveUp());  // the user stays in the editor
    EXPECT_EQ(NameAt(0), "A");
    EXPECT_EQ(NameAt(1), "B");
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    EXPECT_TRUE(s->GoUp());
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
}

TEST_F(SheetTest, CopyAndPasteInsertAFilledElementAboveTheActiveLine)
{
    AddRooms({{"A", 1}, {"B", 2.5}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->FocusOnColRow(0, 1);
    ASSERT_TRUE(s->CopyLine());
    EXPECT_TRUE(Clipboard()->HasFormat(ObjectClipboardFormat()));
    s->FocusOnColRow(0, 0);
    EXPECT_TRUE(s->PasteLine());
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(NameAt(0), "B");
    EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#0.Plocha"), 2.5);
    EXPECT_EQ(NameAt(1), "A");
    EXPECT_EQ(s->ActiveLine()->Index(), 1);  // the line that was active, now below

    // Paste with the extra line active appends.
    s->FocusOnColRow(0, 3);
    EXPECT_TRUE(s->PasteLine());
    EXPECT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(NameAt(3), "B");
}

TEST_F(SheetTest, CutRemovesTheLineSoNoEditorPointsAtTheNextElement)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(0, 1);
    ASSERT_TRUE(s->CutLine());
    EXPECT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(s->GetLineCnt(), 3);  // n + 1 at once
    EXPECT_EQ(NameAt(1), "C");
    for (int i = 0; i < s->GetLineCnt(); ++i) EXPECT_EQ(s->GetLine(i)->Index(), i);
    // The test leaves open whether a line is edited after the cut. If one is, its editor must
    // carry that line's own index, because a path left from the cut line would now store into C.
    if (s->ActiveLine()) {
        EXPECT_EQ(s->Columns()->GetItem(0)->EditControl()->Reference(),
                  "Mistnosti.#" + AnsiString(s->ActiveLine()->Index()) + ".Nazev");
    }
    // The cut element is on the clipboard.
    s->FocusOnColRow(0, 0);
    // The list was A, C after the cut, and pasting at row 0 gives B, A, C. Row 2 is then the last
    // data line, and cutting it leaves two elements again.
    ASSERT_TRUE(s->PasteLine());
    EXPECT_EQ(NameAt(0), "B");

    // Cutting the last data line is possible.
    s->FocusOnColRow(0, 2);
    EXPECT_TRUE(s->CutLine());
    EXPECT_EQ(List()->GetSize(), 2);
}

// "Odstranit objekt" (Ctrl+Delete) and "Vyjmout objekt" on a line that
// holds entries ask first, naming the line; "Ne" keeps it (and the
// clipboard as it was). A line that holds nothing a new one has not goes
// without a word.
TEST_F(SheetTest, ALineWithEntriesGoesOnlyAfterAQuestionNamingIt)
{
    // The clipboard is shared by all tests. It is emptied first because the test later expects to
    // find no object on it after a refused cut.
    Clipboard()->Clear();
    AddRooms({{"Kuchyně", 12.5}, {"Pokoj", 20}});
    TKaSheet* s = NewSheet();
    s->LineName = "místnost";
    ShowEditing(s, 1, 1);
    vestora_test::Boxes asked;
    // One answer for each question to come: the first for Ctrl+Delete, the second for the cut.
    asked.answers = {KaBox::IdNo, KaBox::IdNo};
    VclTest::PressKey(VK_DELETE, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_FALSE(s->CutLine());
    ASSERT_EQ(asked.texts.size(), 2u);
    // The question counts lines from 1, so row 1 is "2."; after it come the sheet's LineName and
    // the name of the room. The texts of all questions stay in the recorder, so the later checks
    // count them from the start of the test.
    EXPECT_EQ(asked.texts[0], "Odstranit 2. místnost „Pokoj“ se vším, co obsahuje?");
    // A cut says where the line goes.
    EXPECT_EQ(asked.texts[1], "Vyjmout 2. místnost „Pokoj“ se vším, co obsahuje? Řádek přejde do schránky a lze ho "
                              "vložit zpět (Vložit objekt).");
    EXPECT_EQ(List()->GetSize(), 2);
    EXPECT_FALSE(Clipboard()->HasFormat(ObjectClipboardFormat()));

    asked.answers = {KaBox::IdYes};
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_DELETE, 0);
    ASSERT_EQ(asked.texts.size(), 3u);
    ASSERT_EQ(List()->GetSize(), 1);
    EXPECT_EQ(NameAt(0), "Kuchyně");

    // A line added and left empty.
    s->AddLine();
    ASSERT_EQ(List()->GetSize(), 2);
    s->FocusOnColRow(0, 1);
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_DELETE, 0);
    // The count is still 3: the line added and left alone holds only default values, so it was
    // deleted with no question asked.
    EXPECT_EQ(asked.texts.size(), 3u);
    EXPECT_EQ(List()->GetSize(), 1);
}

// The only line cut leaves an empty list: its insertion line takes the paste
// back through the sheet's own menu ("Vložit objekt", offered only with a
// line on the clipboard) and through "Vložit" (WM_PASTE) while the sheet
// itself has the focus; no line is added for it.
TEST_F(SheetTest, AnEmptyListTakesAPasteOnItsInsertionLine)
{
    Clipboard()->Clear();
    AddRooms({{"Kuchyně", 12.5}});
    TKaSheet* s = NewSheet();
    s->SetBounds(10, 10, 200, 120);
    Show(s);
    // Opens the menu on the last line and returns whether the paste item was enabled. The hook
    // stands in for the real menu: it gets the filled menu, looks for the caption and either
    // returns the item, as if it were clicked, or null for a menu closed without a choice. It is
    // in force only during this call.
    const auto menuOnTheInsertionLine = [&](bool choose) {
        bool offered = false, shown = false;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            shown = true;
            for (int i = 0; i < m->Items()->Count(); ++i)
                if (m->Items()->Items(i)->Caption == AnsiString("Vložit objekt")) {
                    offered = m->Items()->Items(i)->Enabled;
                    return offered && choose ? m->Items()->Items(i) : nullptr;
                }
            return nullptr;
        });
        TGridLine* extra = s->GetLine(s->GetLineCnt() - 1);
        EXPECT_TRUE(extra && extra->IsExtraLine());
        VclTest::ContextMenu(s, 30, extra->Top() + extra->Height() / 2);
        VclTest::ProcessMessages();
        EXPECT_TRUE(shown) << "the insertion line has a menu";
        return offered;
    };
    EXPECT_FALSE(menuOnTheInsertionLine(false)) << "nothing to paste";

    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    ASSERT_TRUE(s->CutLine());
    VclTest::ProcessMessages();
    ASSERT_EQ(List()->GetSize(), 0);
    // The one line left is the extra line, so the paste has neither an active data line nor an
    // element to go by.
    ASSERT_EQ(s->GetLineCnt(), 1);
    EXPECT_TRUE(menuOnTheInsertionLine(true));
    ASSERT_EQ(List()->GetSize(), 1) << "pasted back without a line added for it";
    EXPECT_EQ(NameAt(0), "Kuchyně");
    EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#0.Plocha"), 12.5);
    EXPECT_EQ(s->GetLineCnt(), 2);

    // Cut again; "Vložit" while the sheet itself has the focus.
    s->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    ASSERT_TRUE(s->CutLine());
    VclTest::ProcessMessages();
    ASSERT_EQ(List()->GetSize(), 0);
    s->SetFocus();
    VclTest::ProcessMessages();
    // The message goes to the sheet's own window, not to an editor. In an editor the same message
    // would concern the text in the field.
    SendMessage(s->Handle(), WM_PASTE, 0, 0);
    VclTest::ProcessMessages();
    ASSERT_EQ(List()->GetSize(), 1);
    EXPECT_EQ(NameAt(0), "Kuchyně");
}

// A paste is inserted as a copy of the pasted element: the element holds
// the pasted values when the owner hears of it, with the pasted element as
// its source (an owner that gives a new line a number of its own leaves a
// copy's alone).
TEST_F(SheetTest, APasteIsInsertedAsACopyOfThePastedElement)
{
    AddRooms({{"Kuchyně", 12.5}, {"Pokoj", 20}});
    TKaSheet* s = NewSheet();
    ShowEditing(s, 0, 0);
    ASSERT_TRUE(s->CopyLine());
    std::vector<std::string> heard;
    // Each event is noted as added name, source name and position. The values are read inside the
    // handler, which proves that the new element was filled before the owner heard of it and not
    // afterwards.
    s->OnLineInserted = [&](TObject*, TKaDataObject* added, TKaDataObject* source, int position) {
        heard.push_back(std::string(added->GetString("Nazev").c_str()) + "/" +
                        (source ? std::string(source->GetString("Nazev").c_str()) : std::string("-")) + "/" +
                        std::to_string(position));
        EXPECT_NE(added, source);
    };
    s->FocusOnColRow(0, 1);
    ASSERT_TRUE(s->PasteLine());
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(NameAt(1), "Kuchyně");
    EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#1.Plocha"), 12.5);
    // Comparing the whole list also checks the number of events: one paste gives exactly one, and
    // not an insert followed by a separate fill.
    EXPECT_EQ(heard, (std::vector<std::string>{"Kuchyně/Kuchyně/1"}));
}

// A pasted or removed line is an edit of the document, also where the owner
// does not say so itself.
TEST_F(SheetTest, APastedOrRemovedLineIsAnEdit)
{
    AddRooms({{"Kuchyně", 12.5}, {"Pokoj", 20}});
    TKaSheet* s = NewSheet();
    ShowEditing(s, 0, 0);
    static int edits;
    // The handler captures nothing, so the counter is static. It is reset in a statement of its
    // own because the initial value of a static is set only once, even if the test is repeated in
    // the same run.
    edits = 0;
    vestora_test::ScopedHook hook(Globals->OnControlDataChanged, [](TWinControl*) { ++edits; });
    ASSERT_TRUE(s->CopyLine());
    // Copying reads the line and leaves the document as it was, so it must not count as an edit.
    // The paste and the removal count once each.
    EXPECT_EQ(edits, 0);
    ASSERT_TRUE(s->PasteLine());
    EXPECT_EQ(edits, 1);
    s->FocusOnColRow(0, 0);
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_DELETE, 0);
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(List()->GetSize(), 2);
}

TEST_F(SheetTest, AForeignOrTruncatedClipboardBlockChangesNothing)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->FocusOnColRow(0, 0);
    int inserted = 0;
    s->OnLineInserted = [&](TObject*, TKaDataObject*, TKaDataObject*, int) { ++inserted; };

    // An element of another class.
    TKaDataClassObject other(&DC_SHEET_OTHER);
    TMemoryStream foreign;
    other.Write(&foreign);
    Clipboard()->SetBuffer(ObjectClipboardFormat(), foreign.Memory(), static_cast<int>(foreign.Size()));
    // Earlier messages are dropped so that the one expected box is the refusal of this paste.
    boxes.Boxes.clear();
    EXPECT_FALSE(s->PasteLine());
    EXPECT_EQ(List()->GetSize(), 1);
    EXPECT_EQ(s->GetLineCnt(), 2);
    // The refusal says what the clipboard holds and where it can go.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Objekt ze schránky sem vložit nelze: schránka obsahuje objekt jiného seznamu, "
                                   "sem lze vložit jen řádek.\n\nObjekt ze schránky lze vložit jen do seznamu, ze "
                                   "kterého byl vyjmut nebo zkopírován, nebo do seznamu téhož druhu (i v jiném "
                                   "posudku).");

    // A room cut short.
    TMemoryStream whole;
    List()->GetItem(0)->Write(&whole);
    // The block ends within the first bytes and then just one byte short of complete. The last
    // case is the hard one: almost everything can be read, and still no half-filled element may
    // get into the list.
    for (int cut : {1, 5, static_cast<int>(whole.Size()) - 1}) {
        Clipboard()->SetBuffer(ObjectClipboardFormat(), whole.Memory(), cut);
        EXPECT_FALSE(s->PasteLine()) << cut;
    }
    // Garbage after a whole room.
    std::string padded(static_cast<const char*>(whole.Memory()), static_cast<size_t>(whole.Size()));
    padded += "xyz";
    Clipboard()->SetBuffer(ObjectClipboardFormat(), padded.data(), static_cast<int>(padded.size()));
    // A complete room is not enough if bytes follow it. The block has to be used up exactly, or it
    // is refused.
    EXPECT_FALSE(s->PasteLine());

    EXPECT_EQ(List()->GetSize(), 1);
    EXPECT_EQ(s->GetLineCnt(), 2);
    // The counter covers all the refused pastes above. An element inserted and then taken out
    // again would leave the list right but still be seen here.
    EXPECT_EQ(inserted, 0);
}

TEST_F(SheetTest, SheetCommandsArriveThroughTheMessage)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->FocusOnColRow(0, 0);
    // Insert copy (6) copies the active line below it.
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_INSERT_COPY, 0);
    // The copy of A takes index 1, which gives A, A, B. Row 2 in the next step is therefore B, and
    // deleting it leaves the two equal rooms.
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(NameAt(1), "A");
    // Delete (7) deletes the active line.
    s->FocusOnColRow(0, 2);
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_DELETE, 0);
    EXPECT_EQ(List()->GetSize(), 2);
    // Move down (14).
    s->FocusOnColRow(0, 0);
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_MOVE_DOWN, 0);
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    // Home, End and the page keys do nothing.
    for (WPARAM code : {8, 9, 10, 11}) SendMessage(s->Handle(), WM_SHEET_COMMAND, code, 0);
    // These codes are accepted and ignored: the active line stays at 1 and the list keeps its two
    // rooms.
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    EXPECT_EQ(List()->GetSize(), 2);
    // Leave (12) ends editing.
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_LEAVE_EDITING, 0);
    EXPECT_EQ(s->ActiveLine(), nullptr);
    EXPECT_EQ(s->CurrentLineIndex(), 1);
}

TEST_F(SheetTest, KeysInTheEditorsPostTheCommands)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    ShowEditing(s, 0, 1);
    ASSERT_TRUE(s->FocusedEditor() && s->FocusedEditor()->Focused());
    VclTest::PressKey(VK_UP, TShiftState() << ssCtrl);
    // The editors do not act on the keys themselves but post a command to the sheet, so nothing
    // has happened before the messages are run. B goes up to 0 and back to 1, is copied by Insert,
    // and Ctrl+Delete removes one line again.
    VclTest::ProcessMessages();
    EXPECT_EQ(NameAt(0), "B");
    EXPECT_EQ(s->ActiveLine()->Index(), 0);
    VclTest::PressKey(VK_DOWN, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(NameAt(1), "B");
    VclTest::PressKey(VK_INSERT);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 3);
    VclTest::PressKey(VK_DELETE, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 2);
}

// Down reaches the extra line; Enter there adds one element and puts the
// focus into its first editor; Insert on the extra line adds one too.
TEST_F(SheetTest, DownOntoTheExtraLineAndEnterThereAddsAnElement)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(0, 0);
    EXPECT_TRUE(s->GoDown());
    VclTest::ProcessMessages();
    ASSERT_NE(s->ActiveLine(), nullptr);
    EXPECT_TRUE(s->ActiveLine()->IsExtraLine());
    // The extra line has no editors, so the sheet's own window holds the focus there and gets the
    // Enter key.
    EXPECT_TRUE(s->Focused());
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(s->GetLineCnt(), 3);
    EXPECT_TRUE(EditsFirstCellOf(s, 1));
    // Down onto the extra line again, then Insert: one more element.
    s->FocusOnColRow(0, 1);
    EXPECT_TRUE(s->GoDown());
    VclTest::ProcessMessages();
    ASSERT_NE(s->ActiveLine(), nullptr);
    ASSERT_TRUE(s->ActiveLine()->IsExtraLine());
    VclTest::PressKey(VK_INSERT);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(s->GetLineCnt(), 4);
    EXPECT_TRUE(EditsFirstCellOf(s, 2));
}

// Tab goes along a line's cells and past its last cell on to the next field
// of the window (Shift+Tab past its first cell back to the previous one),
// never onto the sheet's own window, where the focus would show nowhere;
// Tab (Shift+Tab) into the sheet lands in the first (last) cell of the first
// (last) line, so that the focus shows and typing goes into a cell.
TEST_F(SheetTest, TabWalksTheCellsLeavesAtTheEndsAndComesInOnACell)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaStringEdit* before = Field(10, 10);
    // Both fields are marked for keyboard navigation, and the sheet is placed between them from
    // top to bottom. No neighbours are set by hand in this test, so Tab has to find its way from
    // the positions.
    before->SetWindowUserData(NAV_BOTH);
    TKaSheet* s = NewSheet();
    s->SetTop(40);
    TKaStringEdit* after = Field(10, 200);
    after->SetWindowUserData(NAV_BOTH);
    Show(s);
    // A step starts either in a field or in a cell, and ends in one or the other. A null pointer
    // says that the cell numbers count; with a field given, the numbers beside it are not used.
    struct Step {
        const char* what;
        TControl* from;  // the field the keys start in (null: the cell below)
        int fromCol, fromRow;
        bool shift;
        TControl* to;  // the field the focus goes to (null: the cell below)
        int col, row;
    };
    const Step steps[] = {
        {"Tab into the sheet", before, 0, 0, false, nullptr, 0, 0},
        {"Tab along the line", nullptr, 0, 0, false, nullptr, 1, 0},
        {"Tab past the line's last cell", nullptr, 1, 0, false, after, 0, 0},
        {"Shift+Tab into the sheet", after, 0, 0, true, nullptr, 1, 1},
        {"Shift+Tab along the line", nullptr, 1, 1, true, nullptr, 0, 1},
        {"Shift+Tab past the first cell", nullptr, 0, 1, true, before, 0, 0},
        {"Shift+Tab on the first line's first cell", nullptr, 0, 0, true, before, 0, 0},
    };
    // Only the first of a chain depends on the focus left by the step before: each round sets its
    // own start, so a failing step does not drag the following ones along. The trace puts the
    // step's name into the message.
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.from) {
            static_cast<TWinControl*>(st.from)->SetFocus();
            VclTest::ProcessMessages();
        } else {
            s->FocusOnColRow(st.fromCol, st.fromRow);
            VclTest::ProcessMessages();
            ASSERT_NE(s->FocusedEditor(), nullptr);
        }
        VclTest::PressKey(VK_TAB, st.shift ? TShiftState() << ssShift : TShiftState());
        VclTest::ProcessMessages();
        if (st.to) {
            EXPECT_EQ(VclTest::FocusedControl(), st.to);
            continue;
        }
        ASSERT_NE(s->ActiveLine(), nullptr);
        EXPECT_EQ(s->ActiveLine()->Index(), st.row);
        // An active line alone is not enough. The focus could still be on the sheet's window,
        // where typed text would go nowhere, so the editor has to exist and really hold the focus.
        ASSERT_NE(s->FocusedEditor(), nullptr) << "the focus rests on the sheet's window, on no cell";
        EXPECT_EQ(VclTest::FocusedControl(), s->FocusedEditor());
        EXPECT_EQ(s->FocusedEditor()->SheetColumn(), st.col);
    }
    // An empty list: Tab comes onto the extra line, which shows the focus;
    // Enter there adds one element and puts the focus into its first editor.
    List()->Clear();
    // The list was emptied behind the sheet's back, so the sheet has to read it again before its
    // line count is right and the extra line is the only one left.
    s->GetData();
    before->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_TRUE(s->Focused());
    ASSERT_NE(s->ActiveLine(), nullptr);
    EXPECT_TRUE(s->ActiveLine()->IsExtraLine());
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 1);
    EXPECT_EQ(s->GetLineCnt(), 2);
    EXPECT_TRUE(EditsFirstCellOf(s, 0));
}

// ---------------------------------------------------------------------------
// Editors follow their lines; nothing keeps a path to another element

TEST_F(SheetTest, InsertingAboveAnEditedLineKeepsItsPendingValueOnItsElement)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    ShowEditing(s, 0, 1);
    TKaWinControl* nameEditor = s->FocusedEditor();
    ASSERT_TRUE(nameEditor && nameEditor->Focused());
    VclTest::TypeText("X");
    ASSERT_EQ(nameEditor->Status(), msEdited);

    // The new element takes index 0; B's line moves to 1 ... 2 and its
    // editor with it, so the value typed for B is stored into B.
    ASSERT_NE(s->InsertLine(0), nullptr);
    VclTest::ProcessMessages();
    EXPECT_EQ(NameAt(0), "");
    EXPECT_EQ(NameAt(1), "A");
    // The typed X replaced the whole name and did not follow the B. It has to arrive at index 2,
    // where B stands after the insert; at index 1 it would have overwritten A.
    EXPECT_EQ(NameAt(2), "X");
    EXPECT_EQ(NameAt(3), "C");
    ASSERT_NE(s->ActiveLine(), nullptr);
    EXPECT_EQ(nameEditor->Reference(), "Mistnosti.#" + AnsiString(s->ActiveLine()->Index()) + ".Nazev");
}

TEST_F(SheetTest, AnEditedLineFollowsItsElementWhenALineAboveIsDeleted)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->FocusOnColRow(0, 2);
    TKaWinControl* nameEditor = s->Columns()->GetItem(0)->EditControl();
    ASSERT_EQ(nameEditor->Reference(), "Mistnosti.#2.Nazev");
    // Not focused: the edited line of C stays edited and now stands at 1.
    s->DeleteLine(0);
    // C was at 2 and moves to 1 when A goes. The same line stays in edit mode, and its editor only
    // gets the new number in its path.
    ASSERT_EQ(s->ActiveLine(), s->GetLine(1));
    EXPECT_EQ(nameEditor->Reference(), "Mistnosti.#1.Nazev");
    EXPECT_EQ(NameAt(1), "C");
}

TEST_F(SheetTest, AListChangedUnderTheSheetTakesTheEditorsBackUnstored)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    auto* other = Field(10, 300);
    ShowEditing(s, 0, 1);
    TKaWinControl* nameEditor = s->FocusedEditor();
    ASSERT_TRUE(nameEditor && nameEditor->Focused());
    VclTest::TypeText("X");

    // A leaves the list elsewhere; the typed text belonged to B, and the
    // path of line 1 now names C.
    delete List()->Extract(static_cast<unsigned short>(0));
    s->GetData();
    VclTest::ProcessMessages();
    EXPECT_EQ(s->GetLineCnt(), 3);
    // The test does not fix whether a line is still edited. It demands only that an editor lent to
    // a cell belongs to the active line and carries the path of exactly that cell.
    for (int i = 0; i < s->GetLineCnt(); ++i) {
        TGridLine* l = s->GetLine(i);
        for (int c = 0; c < l->CellCount(); ++c)
            if (TKaWinControl* e = l->Cell(c)->Editor()) {
                EXPECT_EQ(l, s->ActiveLine());
                EXPECT_EQ(e->Reference(), l->Cell(c)->FullReference(i));
            }
    }
    if (!s->ActiveLine()) {
        EXPECT_FALSE(nameEditor->Visible());
    }
    // Taking the focus away is the moment at which an editor stores what was typed. If the old
    // text were still pending, the X would now land in one of the two rooms left.
    other->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(NameAt(0), "B");
    EXPECT_EQ(NameAt(1), "C");
    EXPECT_EQ(List()->GetSize(), 2);
}

TEST_F(SheetTest, HidingAColumnStoresAndTakesBackItsEditor)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    ShowEditing(s, 1, 0);
    TKaWinControl* areaEditor = s->FocusedEditor();
    ASSERT_TRUE(areaEditor && areaEditor->Focused());
    ASSERT_EQ(areaEditor, s->Columns()->GetItem(1)->EditControl());
    VclTest::TypeText("7");
    ASSERT_EQ(areaEditor->Status(), msEdited);
    s->Columns()->GetItem(1)->SetVisible(false);
    VclTest::ProcessMessages();
    // The typed 7 is stored before the editor is taken back. Hiding a column during editing
    // therefore counts as leaving its field and does not throw the value away.
    EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#0.Plocha"), 7);
    EXPECT_EQ(s->GetLine(0)->Cell(1)->Editor(), nullptr);
    EXPECT_FALSE(areaEditor->Visible());
    EXPECT_NE(s->FocusedEditor(), areaEditor);
    // Switching lines does not bring it back while the column is hidden.
    s->FocusOnColRow(0, 1);
    EXPECT_FALSE(areaEditor->Visible());
}

TEST_F(SheetTest, TheExtraLineShowsNoEditorsEvenWithAnEnableHandler)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    int asked = 0;
    // The handler only counts and leaves the enable value as it got it. The point is that being
    // asked must not make the editors of the extra line visible.
    s->OnEditControlEnable = [&](TObject*, int, int, const AnsiString&, int&) { ++asked; };
    Show(s);
    s->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    TKaWinControl* nameEditor = s->Columns()->GetItem(0)->EditControl();
    EXPECT_TRUE(nameEditor->Visible());
    // The count from showing the first line is dropped, so the check below proves that the handler
    // was asked for the extra line too.
    asked = 0;
    s->FocusOnColRow(0, 1);
    VclTest::ProcessMessages();
    ASSERT_TRUE(s->ActiveLine()->IsExtraLine());
    EXPECT_GT(asked, 0);
    EXPECT_FALSE(nameEditor->Visible());
    EXPECT_FALSE(s->Columns()->GetItem(1)->EditControl()->Visible());
}

TEST_F(SheetTest, ADeletionFromOutsideGivesTheSheetTheFocus)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    auto* other = Field(10, 300);
    Show(s);
    other->SetFocus();
    VclTest::ProcessMessages();
    s->DeleteLine(0);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 1);
    // Both outcomes are allowed: the sheet's own window may have the focus or an editor in it. It
    // just may not stay in the field outside.
    EXPECT_TRUE(s->Focused() || (s->FocusedEditor() && s->FocusedEditor()->Focused()));
    EXPECT_NE(s->ActiveLine(), nullptr);
}

// ---------------------------------------------------------------------------
// Column editors take the column's settings

TEST_F(SheetTest, NumberEditorsTakeTheColumnsSettings)
{
    TKaSheet* s = NewSheet();
    TGridColumn* count = s->Columns()->Add();
    count->SetReference("Pocet");
    count->UseNrSeparator = false;
    count->AllowedNaN = true;
    count->IntFixedDigits = 3;
    // The column keeps its limits as doubles, while an integer editor needs whole numbers. The
    // fraction is cut off toward zero, so 2.9 gives 2, 99.9 gives 99 and -2.9 gives -2, not -3.
    count->SetMinValue(2.9);
    count->SetMaxValue(99.9);
    TGridColumn* area = s->Columns()->GetItem(1);
    area->UseNrSeparator = false;
    area->AllowedNaN = true;
    area->SetMinValue(0.5);
    Show(s);
    auto* ie = dynamic_cast<TKaIntEdit*>(count->EditControl());
    ASSERT_NE(ie, nullptr);
    EXPECT_EQ(ie->MinValue(), 2);
    EXPECT_EQ(ie->MaxValue(), 99);
    EXPECT_FALSE(ie->UseNrSeparator);
    EXPECT_TRUE(ie->allowedNaN);
    EXPECT_EQ(ie->FixedDigits, 3);
    // The editor exists by now, so a limit changed on the column has to be passed on to it at once
    // and not only when editors are built.
    count->SetMinValue(-2.9);
    EXPECT_EQ(ie->MinValue(), -2);
    // Limits beyond an int take its ends.
    count->SetMaxValue(1e12);
    // 1e12 does not fit into an int. It is held to the largest one, since a plain conversion of
    // such a value has no defined result.
    EXPECT_EQ(ie->MaxValue(), 2147483647);
    auto* de = dynamic_cast<TKaDoubleEdit*>(area->EditControl());
    ASSERT_NE(de, nullptr);
    EXPECT_FALSE(de->UseNrSeparator);
    EXPECT_TRUE(de->allowedNaN);
    EXPECT_DOUBLE_EQ(de->MinValue(), 0.5);
    EXPECT_EQ(de->DecimalPlaces(), 2);
}

// ---------------------------------------------------------------------------
// Pictures and buttons

// A solid square bitmap.
void Square(TBitmap& b, int side, TColor color)
{
    b.SetSize(side, side);
    b.Canvas()->Brush()->SetColor(color);
    b.Canvas()->FillRect(TRect(0, 0, side, side));
    // The canvas is released after drawing, before the bitmap is handed on to its user.
    b.FreeCanvas();
}

class SheetPictureTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        // The image list belongs to the form and is freed with it. It holds one red square of 16
        // pixels at index 0, and the tests tell it from a handler's picture by its size.
        images = new TImageList(form);
        images->SetWidth(16);
        images->SetHeight(16);
        TBitmap icon;
        Square(icon, 16, clRed);
        images->Add(&icon, nullptr);
    }
    // The bitmaps the sheet draws, in sheet coordinates.
    std::vector<TRect> Bitmaps(TKaSheet* s)
    {
        // The sheet is painted by itself and not through the form, so the rectangles start from
        // the sheet's corner and can be compared with column and line positions.
        TRecordingDC dc;
        s->PaintTo(dc.Handle(), 0, 0);
        std::vector<TRect> out;
        for (const auto& op : dc.Ops())
            if (op.Kind == TRecordingDC::opBitmap) out.push_back(op.Rect);
        return out;
    }
    TImageList* images = nullptr;
};

TEST_F(SheetPictureTest, AnImageCellTakesItsPictureFromTheImagesWhenTheHandlerDrawsNone)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    s->Images = images;
    TGridColumn* picture = s->Columns()->Add();
    picture->SetColumnType(gctImage);
    picture->ImageIndex = 0;
    Show(s);
    TGridCell* cell = s->GetLine(0)->Cell(2);
    // The height asked for is the picture's plus one pixel above and below: 16 + 2 = 18, and for
    // the handler's 10-pixel square 12.
    EXPECT_EQ(cell->SetTextComputeMinHeight(glmView), 18);
    ASSERT_NE(cell->Picture(), nullptr);
    EXPECT_EQ(cell->Picture()->Width(), 16);

    // What the handler draws wins.
    s->OnCellSetImage = [](TObject*, int, int, const AnsiString&, TBitmap* p) { Square(*p, 10, clBlue); };
    EXPECT_EQ(cell->SetTextComputeMinHeight(glmView), 12);
    EXPECT_EQ(cell->Picture()->Width(), 10);
}

TEST_F(SheetPictureTest, AButtonCellPlacesItsIconAtAQuarterOfTheFreeSpace)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    s->SetPixelsPerInch(96);
    s->Images = images;
    TGridColumn* button = s->Columns()->Add();
    button->SetColumnType(gctButton);
    button->StaticText = "Foto";
    button->ImageIndex = 0;
    button->SetWidth(100);
    Show(s);
    s->Canvas()->SetFont(s->Font());
    // The width of the caption depends on the font, so it is measured with the sheet's own font
    // and not written down as a number. The expected place of the icon is then computed from it.
    const int tw = s->Canvas()->TextWidth("Foto");
    TGridLine* line = s->GetLine(0);
    ASSERT_EQ(line->Mode(), glmView);

    std::vector<TRect> drawn = Bitmaps(s);
    ASSERT_EQ(drawn.size(), 1u);
    const int left = button->Left() + 3;  // the cell's rectangle
    const int boxWidth = 100 - 2, boxHeight = 22;
    // Icon and caption share the button's 98 pixels, and a quarter of what they leave free goes to
    // the left of the icon, but at least 2. If the caption were 22 wide, that would be (98 - 16 -
    // 22) / 4 = 15.
    EXPECT_EQ(drawn[0].left, left + std::max(2, (boxWidth - 16 - tw) / 4));
    EXPECT_EQ(drawn[0].Width(), 16);
    const int cellTop = line->Top() + 1, cellHeight = line->Height() - 2;
    const int boxTop = cellTop + (cellHeight - boxHeight) / 2;
    // In height the icon is simply centred: (22 - 16) / 2 = 3 pixels below the top of the button,
    // which is itself centred in the line.
    EXPECT_EQ(drawn[0].top, boxTop + std::max(2, (boxHeight - 16) / 2));

    // The owner's icon replaces the list's; the rule uses its size.
    s->OnCellSetImage = [](TObject*, int, int, const AnsiString&, TBitmap* p) { Square(*p, 10, clBlue); };
    drawn = Bitmaps(s);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Width(), 10);
    EXPECT_EQ(drawn[0].left, left + std::max(2, (boxWidth - 10 - tw) / 4));
}

TEST_F(SheetPictureTest, ThePrototypeRowDrawsAButtonWithIconAndCaption)
{
    TKaSheet* s = NewSheet();
    s->Images = images;
    s->SetExtraLineStyle(elsGrid);
    TGridColumn* button = s->Columns()->Add();
    button->SetColumnType(gctButton);
    button->StaticText = "Foto";
    button->ImageIndex = 0;
    button->SetWidth(100);
    TObject* sender = nullptr;
    // The handler is called but draws nothing into the bitmap. That counts as no picture, so the
    // icon from the image list has to be used.
    s->OnCellSetImage = [&](TObject* Sender, int, int, const AnsiString&, TBitmap*) { sender = Sender; };
    Show(s);
    TRecordingDC dc;
    s->PaintTo(dc.Handle(), 0, 0);
    EXPECT_EQ(dc.Count(TRecordingDC::opBitmap), 1);
    int captions = 0;
    for (const AnsiString& t : dc.Texts()) captions += t == "Foto";
    EXPECT_EQ(captions, 1);
    EXPECT_EQ(sender, s->GetLine(0));
}

// ---------------------------------------------------------------------------
// Lines are painted at once

TEST_F(SheetPaintTest, RepaintLineAndModeSwitchesPaintBeforeReturning)
{
    TPaintCountingSheet* s = ShownPaintCountingSheet();

    data->SetDouble("Mistnosti.#0.Plocha", 3.5);
    s->paints = 0;
    // Repaints the whole line and returns with the new text on the screen, without messages being
    // run. Switching a line to edit mode makes the same promise.
    s->RepaintLine(0);
    EXPECT_GE(s->paints, 1);
    EXPECT_EQ(s->painted, "3,50");

    s->paints = 0;
    s->GetLine(1)->SetMode(glmEdit);
    EXPECT_GE(s->paints, 1);
    // Out of range: nothing.
    s->paints = 0;
    s->RepaintLine(7);
    s->RepaintLine(-1);
    EXPECT_EQ(s->paints, 0);
}

TEST_F(SheetTest, InsertInAnEditorCopiesTheLineBelowAndKeepsTheColumn)
{
    AddRooms({{"A", 1.5}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    TKaDataObject* source = nullptr;
    TKaDataObject* copy = nullptr;
    int position = -1;
    // All three values are kept, because together they show where the copy came from: source is
    // the object of row 0, and the new one stands right below it at 1.
    s->OnLineInserted = [&](TObject*, TKaDataObject* e, TKaDataObject* src, int p) {
        copy = e;
        source = src;
        position = p;
    };
    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(1, 0);
    VclTest::ProcessMessages();
    ASSERT_TRUE(s->FocusedEditor() && s->FocusedEditor()->Focused());
    VclTest::PressKey(VK_INSERT);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(NameAt(1), "A");
    EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#1.Plocha"), 1.5);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(source, s->GetRowDataObject(0));
    EXPECT_EQ(copy, s->GetRowDataObject(1));
    ASSERT_NE(s->ActiveLine(), nullptr);
    // The new line becomes the active one and the focus stays in the area column, where the key
    // was pressed, not in the first cell as for a line added on the extra line.
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    EXPECT_EQ(s->FocusedEditor(), s->Columns()->GetItem(1)->EditControl());
    EXPECT_EQ(s->FocusedEditor()->Reference(), "Mistnosti.#1.Plocha");
}

TEST_F(SheetTest, InsertOnTheExtraLineAppendsADefaultElement)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    ShowOnTheExtraLine(s);
    ASSERT_TRUE(s->Focused());
    VclTest::PressKey(VK_INSERT);
    VclTest::ProcessMessages();
    EXPECT_EQ(List()->GetSize(), 2);
    // An empty name shows that a default element was made. Were the line above copied, as Insert
    // does in a data line, the name would be "A".
    EXPECT_EQ(NameAt(1), "");
    ASSERT_NE(s->ActiveLine(), nullptr);
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
}

// ---------------------------------------------------------------------------
// The editor each column gets

struct EditorCase {
    const char* reference;
    TGridColumnType type;
    // Names the expected control class in words, so that a failing case prints something readable.
    const char* editor;  // "none", "check", "int", "selection", "button", "double", "string", "multiline"
};

class SheetEditorChoiceTest : public SheetTest, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(SheetEditorChoiceTest, TheItemTypeAndColumnTypeChooseTheEditor)
{
    const EditorCase& c = GetParam();
    auto* s = new TKaSheet(form);
    s->SetParent(form);
    s->SetReference("Druhy");
    TGridColumn* col = s->Columns()->Add();
    col->SetReference(c.reference);
    col->SetColumnType(c.type);
    // Set for every case, also for columns that get no selection. The check further down shows
    // that only one item type passes it on.
    col->SelEraseData = true;
    Show(s);
    TKaWinControl* e = col->EditControl();
    const std::string want = c.editor;
    if (want == "none") {
        EXPECT_EQ(e, nullptr);
        return;
    }
    ASSERT_NE(e, nullptr);
    if (want == "check") {
        EXPECT_NE(dynamic_cast<TKaCheckBox*>(e), nullptr);
        EXPECT_EQ(e->Width(), 13);
    } else if (want == "int") {
        EXPECT_NE(dynamic_cast<TKaIntEdit*>(e), nullptr);
    } else if (want == "selection") {
        auto* sel = dynamic_cast<TKaSelection*>(e);
        ASSERT_NE(sel, nullptr);
        // Only a byte selection owns its tables.
        EXPECT_EQ(sel->AutoEraseData, std::string(c.reference) == "Bajt");
        EXPECT_EQ(sel->MenuBreakCount, 20);
        EXPECT_EQ(sel->IntType == TKaSelection::itBookCode, std::string(c.reference) == "Kod");
    } else if (want == "button") {
        EXPECT_NE(dynamic_cast<TKaButton*>(e), nullptr);
        EXPECT_EQ(e->Height(), s->ButtonHeight());
    } else if (want == "double") {
        EXPECT_NE(dynamic_cast<TKaDoubleEdit*>(e), nullptr);
    } else if (want == "string") {
        EXPECT_NE(dynamic_cast<TKaStringEdit*>(e), nullptr);
    } else if (want == "multiline") {
        EXPECT_NE(dynamic_cast<TKaMultiLineEdit*>(e), nullptr);
    }
    // Holds for each kind of editor: it is built as a child of the sheet, knows its column, and
    // stays hidden until a line borrows it.
    EXPECT_FALSE(e->Visible());
    EXPECT_EQ(e->Parent(), s);
    EXPECT_EQ(e->SheetColumn(), 0);
}

// The item type and the column type have to fit together. A byte takes a button, a word does not,
// and an unsuitable pair gives no editor at all. A button also works over "Neni", an item that
// does not exist, because it needs no data.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetEditorChoiceTest,
    ::testing::Values(EditorCase{"Jo", gctAuto, "check"}, EditorCase{"Jo", gctCheck, "check"},
                      EditorCase{"Jo", gctEdit, "none"}, EditorCase{"Bajt", gctAuto, "int"},
                      EditorCase{"Bajt", gctSelection, "selection"}, EditorCase{"Bajt", gctButton, "button"},
                      EditorCase{"Slovo", gctSelection, "selection"}, EditorCase{"Slovo", gctButton, "none"},
                      EditorCase{"Cislo", gctAuto, "double"}, EditorCase{"Text", gctAuto, "string"},
                      EditorCase{"Text", gctMemo, "multiline"}, EditorCase{"Text", gctCheck, "none"},
                      EditorCase{"Vzorec", gctAuto, "multiline"}, EditorCase{"Vzorec", gctExprResult, "none"},
                      EditorCase{"Kod", gctAuto, "none"}, EditorCase{"Kod", gctSelection, "selection"},
                      EditorCase{"Neni", gctButton, "button"}, EditorCase{"Neni", gctAuto, "none"}));

TEST_F(SheetTest, TheMenuBreakCountIsAskedOnceAndDefaultsTo20)
{
    TKaSheet* s = NewSheet();
    EXPECT_EQ(s->GetSelMenuBreakCount(), 20);  // no handler: not cached
    int answer = 5, asked = 0;
    s->OnSelMenuBreakCount = [&](TObject*, int& count) {
        // The count comes in as 0, so a handler that does nothing gives the same as one that
        // answers 0.
        EXPECT_EQ(count, 0);
        ++asked;
        count = answer;
    };
    EXPECT_EQ(s->GetSelMenuBreakCount(), 5);
    answer = 7;
    // The changed answer is not seen any more: the first one is kept for the life of the sheet.
    // The value 20 given before a handler was set was not kept, or 5 could never have come
    // through.
    EXPECT_EQ(s->GetSelMenuBreakCount(), 5);
    EXPECT_EQ(asked, 1);
    // An answer below 1 gives 20, which is cached.
    TKaSheet* t = NewSheet();
    t->OnSelMenuBreakCount = [&](TObject*, int& count) {
        count = 0;
        ++asked;
    };
    EXPECT_EQ(t->GetSelMenuBreakCount(), 20);
    EXPECT_EQ(t->GetSelMenuBreakCount(), 20);
    // The counter is shared by both sheets: one question from the first and one from the second.
    // So the replacement value 20 is remembered like a real answer.
    EXPECT_EQ(asked, 2);
}

TEST_F(SheetTest, AWidthMovesTheLeftsOfItsColumnAndTheOnesAfter)
{
    TKaSheet* s = NewSheet();
    s->Columns()->Add();
    s->Columns()->GetItem(0)->SetLeft(7);
    s->Columns()->GetItem(1)->SetWidth(70);
    EXPECT_EQ(s->Columns()->GetItem(0)->Left(), 7);
    // The lefts follow from the widths before them: 7 + 120 = 127 and 127 + 70 = 197. The grid
    // lines are not part of these numbers, although they take a pixel each on the screen.
    EXPECT_EQ(s->Columns()->GetItem(1)->Left(), 7 + 120);
    EXPECT_EQ(s->Columns()->GetItem(2)->Left(), 7 + 120 + 70);
}

TEST_F(SheetTest, ANewlyEditedLineStartsAtTheColumnOfTheFocusedEditor)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}, {"F", 6}});
    TKaSheet* s = NewSheet();
    TGridColumn* count = s->Columns()->Add();
    count->SetReference("Pocet");
    Show(s);
    s->FocusOnColRow(2, 2);
    ASSERT_EQ(s->FocusedEditor(), count->EditControl());
    // The line is switched directly, with no column given. It takes over column 2 from the editor
    // that had the focus; with no editor in use it would start at the first column.
    s->GetLine(5)->SetMode(glmEdit);
    EXPECT_EQ(s->FocusedEditor(), count->EditControl());
    EXPECT_EQ(count->EditControl()->Reference(), "Mistnosti.#5.Pocet");
}

TEST_F(SheetTest, DownOnTheExtraLineLeavesTheSheetDownwards)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    auto* below = Field(10, 300);
    s->SetaaDown(below);
    s->SetSkipOrder(soAlwaysManual);
    ShowOnTheExtraLine(s);
    ASSERT_TRUE(s->Focused());
    VclTest::PressKey(VK_DOWN);
    VclTest::ProcessMessages();
    EXPECT_TRUE(below->Focused());
    // Going down from the last line ends editing and leaves the sheet. It must not add an element
    // on the way, which the unchanged size confirms.
    EXPECT_EQ(s->ActiveLine(), nullptr);
    EXPECT_EQ(List()->GetSize(), 1);
}

TEST_F(SheetTest, AValueTheEditorCannotStoreKeepsEveryMoveFromHappening)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    s->OnValidateField = [](TObject*, int, int, void*, const AnsiString&, TKaString& msg, bool& result) {
        msg = "Chybná hodnota";
        result = false;
    };
    Show(s);
    s->FocusOnColRow(0, 0);
    // A line is put on the clipboard beforehand. Otherwise the paste in the table below would have
    // nothing to insert, and the test could not tell this from a blocked one.
    ASSERT_TRUE(s->CopyLine());
    // Pointers to member functions let one loop check all the commands that would leave the cell.
    // A new command of this kind belongs in this table.
    const std::vector<std::pair<const char*, bool (TKaSheet::*)()>> moves = {
        {"down", &TKaSheet::GoDown},        {"left", &TKaSheet::GoLeft},       {"right", &TKaSheet::GoRight},
        {"move down", &TKaSheet::MoveDown}, {"paste", &TKaSheet::PasteLine}, {"up", &TKaSheet::GoUp}};
    for (const auto& [name, move] : moves) {
        s->FocusOnColRow(1, 1);
        VclTest::ProcessMessages();
        TKaWinControl* editor = s->FocusedEditor();
        ASSERT_TRUE(editor && editor->Focused()) << name;
        VclTest::TypeText("9");
        ASSERT_EQ(editor->Status(), msEdited) << name;
        EXPECT_TRUE((s->*move)()) << name;  // handled: the user stays in the editor
        EXPECT_EQ(s->ActiveLine(), s->GetLine(1)) << name;
        EXPECT_EQ(s->FocusedEditor(), editor) << name;
        EXPECT_EQ(List()->GetSize(), 3) << name;
        EXPECT_EQ(NameAt(1), "B") << name;
        EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#1.Plocha"), 2) << name;
        // Clears the way for the next round: the stored 2 is read back over the typed 9 and the
        // status returns to unedited. With the value still pending, the next FocusOnColRow would
        // itself be blocked.
        editor->GetData();
        editor->SetMStatus(msActive);
    }
}

TEST_F(SheetTest, DeletingTheLastDataLineWhileEditingEditsTheLineAbove)
{
    AddRooms({{"A", 1}, {"B", 2}, {"C", 3}});
    TKaSheet* s = NewSheet();
    ShowEditing(s, 1, 2);
    s->DeleteLine(2);
    VclTest::ProcessMessages();
    ASSERT_NE(s->ActiveLine(), nullptr);
    // Row 2 is the extra line after the deletion, and editing does not slip onto it but goes up to
    // B. The column is kept, so the focus is in the area editor again.
    EXPECT_EQ(s->ActiveLine()->Index(), 1);
    EXPECT_EQ(s->FocusedEditor(), s->Columns()->GetItem(1)->EditControl());
    EXPECT_TRUE(s->FocusedEditor()->Focused());
    EXPECT_EQ(s->FocusedEditor()->Reference(), "Mistnosti.#1.Plocha");
}

TEST_F(SheetTest, TheHiddenExtraLineIsNeverEdited)
{
    AddRooms({{"A", 1}});
    TKaSheet* s = NewSheet();
    Show(s);
    // Hidden while it is edited: it gives its editors back.
    s->FocusOnColRow(0, 1);
    ASSERT_TRUE(s->ActiveLine()->IsExtraLine());
    s->SetShowExtraLine(false);
    s->FocusOnColRow(0, 0);
    // The current index must not stay at the row of the line just hidden, or it would point past
    // the lines that are left.
    EXPECT_LT(s->CurrentLineIndex(), s->GetLineCnt());
    // A cell of the hidden line cannot be selected.
    EXPECT_FALSE(s->SelectCell(0, 1));
    EXPECT_EQ(s->ActiveLine(), s->GetLine(0));
    s->SetShowExtraLine(true);
    TGridLine* hidden = s->GetLine(1);
    EXPECT_EQ(hidden->Mode(), glmView);
    for (int c = 0; c < hidden->CellCount(); ++c) EXPECT_EQ(hidden->Cell(c)->Editor(), nullptr) << c;
    EXPECT_EQ(s->GetLine(0)->Cell(0)->Editor(), s->Columns()->GetItem(0)->EditControl());
}

TEST_F(SheetTest, HidingAColumnOutsideEditingWritesNothing)
{
    AddRooms({{"A", 1.234}, {"B", 2}});
    TKaSheet* s = NewSheet();
    auto* other = Field(10, 300);
    ShowEditing(s, 1, 0);
    other->SetFocus();
    VclTest::ProcessMessages();
    // There is no active line any more, but the current index still says 0. Hiding the column has
    // to go by the first and not the second, or it would store from an editor that nobody is
    // using.
    ASSERT_EQ(s->ActiveLine(), nullptr);
    ASSERT_EQ(s->CurrentLineIndex(), 0);
    // The area editor shows 1,23 (two decimals); hiding its column does not
    // write that back.
    s->Columns()->GetItem(1)->SetVisible(false);
    EXPECT_DOUBLE_EQ(data->GetDouble("Mistnosti.#0.Plocha"), 1.234);
}

TEST_F(SheetTest, ColumnsAssignedToAShownSheetGetCellsAndEditors)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    Show(s);
    s->FocusOnColRow(0, 1);
    // This set of columns belongs to no sheet. After the assignment the sheet's own set has to
    // name the sheet as its owner, or later changes to a column would not reach it.
    TGridColumns other(nullptr);
    TGridColumn* area = other.Add();
    area->SetReference("Plocha");
    area->SetWidth(90);
    s->SetGridColumns(&other);
    EXPECT_EQ(s->Columns()->Sheet(), s);
    EXPECT_EQ(s->ActiveLine(), nullptr);
    for (int i = 0; i < s->GetLineCnt(); ++i) {
        // The old sheet had two columns, so every line has to drop its cells and make one for the
        // new set. A cell that kept its old column would point at freed memory.
        ASSERT_EQ(s->GetLine(i)->CellCount(), 1);
        EXPECT_EQ(s->GetLine(i)->Cell(0)->Column(), s->Columns()->GetItem(0));
    }
    s->Paint();
    // The text is "1" and not "1,00" because the new column sets no number of decimals.
    EXPECT_EQ(s->GetLine(0)->Cell(0)->Text(), "1");
    EXPECT_NE(dynamic_cast<TKaDoubleEdit*>(s->Columns()->GetItem(0)->EditControl()), nullptr);
    // A column added later gets its editor at the next paint as well.
    s->Columns()->Add()->SetReference("Nazev");
    s->Paint();
    EXPECT_NE(dynamic_cast<TKaStringEdit*>(s->Columns()->GetItem(1)->EditControl()), nullptr);
    // Emptied from outside: no cell keeps a freed column.
    s->Columns()->Clear();
    s->Paint();
    EXPECT_EQ(s->GetLine(0)->CellCount(), 0);
}

TEST_F(SheetTest, AHeaderCaptionSpansTheFollowingColumn)
{
    TKaSheet* s = NewSheet();
    s->Columns()->GetItem(0)->SetCaption("Spolu");
    // The number counts the columns covered in addition to the own one, so 1 makes the caption run
    // over two columns. The caption of the covered column is not drawn.
    s->Columns()->GetItem(0)->HeaderColSpan = 1;
    s->Columns()->GetItem(1)->SetCaption("Skryto");
    Show(s);
    TRecordingDC dc;
    form->PaintTo(dc.Handle(), 0, 0);
    EXPECT_NE(dc.FindText("Spolu"), nullptr);
    EXPECT_EQ(dc.FindText("Skryto"), nullptr);
    // One header cell from x 2 over 120 + 1 + 80 pixels (the sheet at 10, 10).
    bool spanned = false;
    // The text alone would not show how wide the header cell is, so the filled rectangles are
    // searched for one at the form position 12, 12 with the joint width.
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opFillRect && op.Brush.Color == clBtnFace && op.Rect.top == 12)
            spanned = spanned || (op.Rect.left == 12 && op.Rect.Width() == 201);
    EXPECT_TRUE(spanned);
}

TEST_F(SheetTest, DisabledAndHighlightedCellsTakeTheirColours)
{
    AddRooms({{"A", 1}, {"B", 2}});
    TKaSheet* s = NewSheet();
    s->HideActiveLine = false;
    s->OnEditControlEnable = [](TObject*, int row, int col, const AnsiString&, int& enabled) {
        // The handler's answer of 1 makes this cell appear disabled. Despite its name the value is
        // not a yes or no, so a handler must not return 1 to mean enabled.
        if (row == 0 && col == 1) enabled = 1;
    };
    Globals->DisabledColor = clYellow;
    Show(s);
    TRecordingDC dc;
    form->PaintTo(dc.Handle(), 0, 0);
    const auto* disabled = dc.FindText("1,00");
    ASSERT_NE(disabled, nullptr);
    EXPECT_EQ(disabled->BkColor, clYellow);
    EXPECT_EQ(disabled->TextColor, clGrayText);
    // Line 1 was edited last: with HideActiveLine off it is highlighted.
    s->FocusOnColRow(0, 1);
    SendMessage(s->Handle(), WM_SHEET_COMMAND, SC_LEAVE_EDITING, 0);
    ASSERT_EQ(s->CurrentLineIndex(), 1);
    // The first painting is dropped, so the text found next comes from the second one and carries
    // its colours.
    dc.Clear();
    form->PaintTo(dc.Handle(), 0, 0);
    const auto* highlighted = dc.FindText("2,00");
    ASSERT_NE(highlighted, nullptr);
    // The line is no longer edited but is still the current one. Its cells get the inactive
    // colour, which shows the user where editing will go on.
    EXPECT_EQ(highlighted->BkColor, s->InactiveColor());
}

TEST_F(SheetTest, AnExpressionResultShowsQuestionMarksForAFailingFormula)
{
    data->GetList("Vymery")->Insert(new TKaDataClassObject(&DC_SHEET_PART));
    TKaExpression e;
    e = "12,5";
    data->SetExpression("Vymery.#0.Vzorec", e);
    auto* s = new TKaSheet(form);
    s->SetParent(form);
    s->SetReference("Vymery");
    TGridColumn* result = s->Columns()->Add();
    result->SetReference("Vzorec");
    result->SetColumnType(gctExprResult);
    result->StaticText = "= % m2";
    Show(s);
    TGridCell* cell = s->GetLine(0)->Cell(0);
    cell->SetTextComputeMinHeight(glmView);
    EXPECT_EQ(cell->Text(), "= 12,50 m2");
    e = "12,5*(";
    data->SetExpression("Vymery.#0.Vzorec", e);
    cell->SetTextComputeMinHeight(glmView);
    // The number alone is replaced by question marks and the text around it stays. The cell keeps
    // its layout, and a formula that cannot be computed is not mistaken for a result of zero.
    EXPECT_EQ(cell->Text(), "= ??? m2");
}

}  // namespace
