// Rooms and counted areas: the flat's rooms frame (area types, coefficients,
// the 20 % allowance of balconies and terraces, the front garden, the
// totals), the floor's rooms dialog and its close check, and the help on
// counted areas.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/EstimateComputation.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/RoomAreas.h"
#include "bank/model/VecnaTHU.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FMistnostiFrame.h"
#include "methods/BuildingElements.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/BarControls.h"
#include "platform/win/Codepage.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Pictures.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/vcl/Testing.h"
#include "platform/vcl/Threads.h"
#include "shell/ToolCommands.h"
#include "support/RecordedBoxes.h"
#include "EditedEstimate.h"
#include "TypeInto.h"
#include "support/ScopedHook.h"

using vestora_test::Boxes;
using vestora_test::Raw;
using vestora_test::Screenshot;
using vestora_test::TypeIntoCell;

namespace {

// Drives the room lists of a flat and of a building's floor through their real controls and checks
// the areas stored behind them. Rows live in the owner's "Jednotky" list: AddRoom fills them
// before a window opens, and typing or choosing in the sheet changes them afterwards, which
// recomputes the row's counted area and then the owner's totals. FlatRooms shows the frame in a
// plain form, and its tests must add their rows before calling Open. FloorRooms puts the floor
// into an estimate in Create and runs the dialog either shown directly or modally, with the steps
// queued beforehand. Message boxes are recorded, so refusals are compared by their text.
TKaDataObject* AddRoom(TKaDataObject* owner, int type, const char* area, double coefficient = NAN)
{
    auto* row = new TKaDataClassObject(&DC_JEDNOTKA);
    owner->GetList("Jednotky")->Insert(row);
    row->SetByte("Typ_vymery", static_cast<unsigned char>(type));
    row->SetExpression("Plocha", TKaExpression(area));
    row->SetDouble("Koeficient", std::isnan(coefficient) ? roomareas::Coefficient(type) : coefficient);
    roomareas::ComputeRowCountedArea(row);
    return row;
}

using qzpagestest::EditedEstimate;

// Reads the stored value without recomputing it, so it shows what the last edit left. The index
// starts at 0.
double Counted(TKaDataObject* owner, unsigned short i)
{
    return owner->GetList("Jednotky")->GetItem(i)->GetInternalData()->GetDouble("Prepoctena_plocha");
}

// Key 100 has coefficient 0 here although it names a kind of premises: the kinds 100 to 106 have
// no default of their own, so rows of those kinds are given their coefficient explicitly in the
// tests below. 107 is the first key past the kinds and gives a null name and no suggestions.
TEST(RoomAreaTables, CoefficientsByKeyAndTheKindsOfPremises)
{
    const struct { int key; double coefficient; } cases[] = {
        {0, 0.0}, {4, 1.0}, {11, 1.0}, {12, 0.0}, {2, 0.5}, {6, 1.0}, {7, 0.0}, {9, 1.0}, {8, 0.5}, {1, 0.5},
        {10, 1.0}, {5, 0.0}, {13, 0.0}, {3, 0.0}, {17, 1.0}, {15, 0.5}, {21, 0.5}, {14, 0.5}, {26, 0.0}, {27, 0.0},
        {100, 0.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(roomareas::Coefficient(c.key), c.coefficient) << c.key;
    EXPECT_STREQ(roomareas::PremisesKindName(100), "Obytné prostory");
    EXPECT_STREQ(roomareas::PremisesKindName(106), "Nepronajatelné prostory");
    EXPECT_EQ(roomareas::PremisesKindName(107), nullptr);
    EXPECT_EQ(roomareas::NameSuggestions(7).size(), 20u);
    EXPECT_STREQ(roomareas::NameSuggestions(100).front(), "obývací pokoj");
    EXPECT_STREQ(roomareas::NameSuggestions(104).back(), "sklad nebezpečných látek");
    EXPECT_STREQ(roomareas::NameSuggestions(106)[1], "výtahové šachty");
    EXPECT_TRUE(roomareas::NameSuggestions(12).empty());
    EXPECT_TRUE(roomareas::NameSuggestions(107).empty());
}

// The flat's frame on a unit of the units overview of a block of flats'
// estimate, in a window.
class FlatRooms : public ::testing::Test {
protected:
    void SetUp() override
    {
        unit = new TKaDataClassObject(&DC_QZ_JEDNOTKY_ITEM);
        // The unit belongs to the estimate's list from here on, which is why TearDown deletes only
        // the form. Being in the list also lets ComputeEstimate reach it.
        estimate.review.GetReviewData()->GetList("Tabulka jednotek.Jednotky")->Insert(unit);
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 840, 480);
        TKaForm::SetDataObjects(form, unit, nullptr);
    }
    void TearDown() override
    {
        // The form goes while the estimate, a member, is still alive, so its controls never
        // outlast the data they show. The frame is owned by the form and goes with it.
        delete form;
        VclTest::ProcessMessages();
    }
    void Open()
    {
        // The estimate computed as reading or an edit leaves it.
        ComputeEstimate(&estimate.review);
        // The unit is handed to the form before the frame is created on it. Mode 1 is the one with
        // the allowance; a test that wants another mode sets it after Open.
        TKaForm::PrepareFrame(form, form, unit, nullptr);
        frame = CreateComponent<TFJednotkyFrame>(static_cast<TComponent*>(form));
        frame->SetParent(form);
        frame->SetMode(1);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
    }
    // Tab leaves the cell and so commits the text. The ASSERT ends only this helper, not the
    // calling test, which would go on and fail at its own checks.
    void Type(int col, int row, const char* text)
    {
        frame->JednotkySheet->FocusOnColRow(col, row);
        VclTest::ProcessMessages();
        ASSERT_NE(frame->JednotkySheet->FocusedEditor(), nullptr);
        VclTest::TypeText(text);
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    // Chooses an area type in a row's choice field, as a click in its menu.
    void Choose(int row, std::int32_t type)
    {
        frame->JednotkySheet->FocusOnColRow(TFRoomListFrame::colType, row);
        VclTest::ProcessMessages();
        auto* sel = dynamic_cast<TKaSelection*>(frame->JednotkySheet->FocusedEditor());
        ASSERT_NE(sel, nullptr);
        // The tracker stands in for the popup: instead of showing the menu it returns the item to
        // be chosen, or null for no choice. It is restored before messages are processed, so no
        // later menu is answered by it.
        vestora_test::ScopedHook popups(SetPopupTracker, [type](TPopupMenu* menu, int, int) -> TMenuItem* {
            for (int i = 0; i < menu->Items()->Count(); ++i)
                if (TMenuItem* found = FindByTag(menu->Items()->Items(i), type))
                    return found;
            return nullptr;
        });
        sel->Launch();
        popups.Restore();
        VclTest::ProcessMessages();
    }
    // Searches depth first and compares captions: a leaf matches when its caption equals the name
    // the kinds table gives for the type. Submenus are only walked through and never match
    // themselves.
    static TMenuItem* FindByTag(TMenuItem* item, std::int32_t type)
    {
        if (item->Count() == 0)
            return item->Caption == TypeText(type) ? item : nullptr;
        for (int i = 0; i < item->Count(); ++i)
            if (TMenuItem* found = FindByTag(item->Items(i), type))
                return found;
        return nullptr;
    }
    static AnsiString TypeText(std::int32_t type)
    {
        // The table ends at the entry whose P1 is null.
        for (const BookCodeItem* b = RoomKindsTable(); b->P1; ++b)
            if (b->Value == type)
                return b->Name;
        return "";
    }
    EditedEstimate estimate{21};
    TKaDataObject* unit = nullptr;
    TKaForm* form = nullptr;
    TFJednotkyFrame* frame = nullptr;
    Boxes boxes;
};

TEST_F(FlatRooms, TheAllowanceIsSharedByATerraceThenASecondBalconyAndAGalleryStaysOutsideItsBase)
{
    // The area is a formula, so the base of 60 also shows that expressions are evaluated. The two
    // totals part from here on: "Podlahova plocha" adds the plain areas (80, 90, 100),
    // "Zapocitatelna plocha" the counted ones (70, 72, 77).
    AddRoom(unit, 4, "35+25");  // main rooms, 60 m2 counted in full
    AddRoom(unit, 4, "");
    unit->SetDouble("JC jednotka", 50000);
    Open();
    Screenshot(form, "qz_jednotky_frame");
    EXPECT_EQ(Raw(frame->JednotkySheet->Columns()->GetItem(6)->Caption()), "Započit. plocha  [m2]");
    EXPECT_TRUE(frame->KaPanel2->Visible());
    EXPECT_TRUE(frame->Image1->Visible());

    // The second row becomes a 20 m2 terrace: A1 = 20, the allowance is
    // min(20, 0.2 x 60) = 12 and the terrace counts half its area, 10.
    Choose(1, 1);
    // The row was added with type 4 and coefficient 1, so 0.5 proves that choosing a type also
    // replaces the coefficient.
    EXPECT_DOUBLE_EQ(unit->GetList("Jednotky")->GetItem(1)->GetInternalData()->GetDouble("Koeficient"), 0.5);
    Type(TFRoomListFrame::colArea, 1, "20");
    EXPECT_DOUBLE_EQ(Counted(unit, 1), 10.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Podlahova plocha"), 80.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Zapocitatelna plocha"), 70.0);

    // A second balcony of 10 m2 (half: 5) gets what is left, 12 - 10 = 2.
    frame->JednotkySheet->InsertLine(2);
    VclTest::ProcessMessages();
    ASSERT_EQ(unit->GetList("Jednotky")->GetSize(), 3u);
    Choose(2, 1);
    Type(TFRoomListFrame::colArea, 2, "10");
    // Balconies and terraces now total 30 m2, but the allowance stays min(30, 12) = 12. Rows are
    // served in list order, so the terrace keeps its 10 and the newcomer gets the rest.
    EXPECT_DOUBLE_EQ(Counted(unit, 1), 10.0);
    EXPECT_DOUBLE_EQ(Counted(unit, 2), 2.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Podlahova plocha"), 90.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Zapocitatelna plocha"), 72.0);

    // A gallery of 10 m2 at 0.5 counts 5 and leaves the allowance's base at
    // 60: 60 + 10 + 2 + 5 = 77 m2, priced 77 x 50 000.
    frame->JednotkySheet->InsertLine(3);
    VclTest::ProcessMessages();
    Choose(3, 2);
    Type(TFRoomListFrame::colArea, 3, "10");
    EXPECT_DOUBLE_EQ(Counted(unit, 3), 5.0);
    // If the gallery's 5 m2 joined the base, the allowance would be 0.2 x 65 = 13 and this row
    // would rise to 3.
    EXPECT_DOUBLE_EQ(Counted(unit, 2), 2.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Podlahova plocha"), 100.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Zapocitatelna plocha"), 77.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Cena plochy jednotky"), 3850000.0);
    EXPECT_EQ(Raw(frame->KaDoubleEdit2->Text()), "77,00");
    Screenshot(form, "qz_jednotky_frame_allowance");
    EXPECT_TRUE(boxes.texts.empty());
}

// A room's area that is negative, also as the value of a formula, or above
// the list's largest area is refused like any number out of its bounds: the
// row keeps what it had and the totals stay.
TEST_F(FlatRooms, ANegativeOrTooLargeAreaIsRefusedAndTheTotalsStay)
{
    AddRoom(unit, 4, "50");
    AddRoom(unit, 4, "12");
    Open();
    // Typing the same 12 again makes the totals come from an edit, 50 + 12 = 62, before any
    // refusal is tried.
    Type(TFRoomListFrame::colArea, 1, "12");
    ASSERT_DOUBLE_EQ(unit->GetDouble("Podlahova plocha"), 62.0);
    ASSERT_DOUBLE_EQ(unit->GetDouble("Zapocitatelna plocha"), 62.0);
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI shown(&refusals);
    const struct {
        const char* area;
        const char* refusal;
    } cases[] = {
        {"-20", "Zadaná hodnota musí být kladná."},
        {"30-50", "Zadaná hodnota musí být kladná."},
        {"1000001", "Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n0"},
    };
    TKaDataObject* row = unit->GetList("Jednotky")->GetItem(1)->GetInternalData();
    for (const auto& c : cases) {
        const std::size_t before = refusals.Boxes.size();
        TypeIntoCell(frame->JednotkySheet, TFRoomListFrame::colArea, 1, c.area);
        ASSERT_EQ(refusals.Boxes.size(), before + 1) << c.area;
        // Only the start of the text is compared, so the upper bound printed after the 0 is not
        // pinned down here.
        EXPECT_EQ(Raw(refusals.Boxes.back().Text).rfind(c.refusal, 0), 0u) << Raw(refusals.Boxes.back().Text);
        // The stored formula text is compared as well as the number, since a refused entry must
        // replace neither.
        EXPECT_EQ(Raw(row->GetExpression("Plocha")), "12") << c.area;
        EXPECT_DOUBLE_EQ(Counted(unit, 1), 12.0) << c.area;
        EXPECT_DOUBLE_EQ(unit->GetDouble("Podlahova plocha"), 62.0) << c.area;
        EXPECT_DOUBLE_EQ(unit->GetDouble("Zapocitatelna plocha"), 62.0) << c.area;
    }
    // Zero and a formula of a positive value are areas.
    TypeIntoCell(frame->JednotkySheet, TFRoomListFrame::colArea, 1, "30-22");
    // 30 - 22 = 8 replaces the 12, so the sum is 50 + 8 = 58, and the count of boxes stays at the
    // three refusals.
    EXPECT_DOUBLE_EQ(unit->GetDouble("Podlahova plocha"), 58.0);
    EXPECT_EQ(refusals.Boxes.size(), 3u);
}

TEST_F(FlatRooms, AFrontGardenOfHalfASquareMillimetreGivesNoUnitPrice)
{
    // Dividing 1 000 Kč by this area would give a unit price of 2 000 000. The typed price is kept
    // and the unit price is stored as 0 instead.
    unit->SetDouble("Predzahradka vymera", 0.0005);
    Open();
    frame->KaDoubleEdit6->SetFocus();
    VclTest::TypeText("1000");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(unit->GetDouble("Predzahradka cena"), 1000.0);
    EXPECT_DOUBLE_EQ(unit->GetDouble("Predzahradka jcena"), 0.0);

    // 12.5 m2 at 400 Kč/m2 gives 5 000 Kč, and 5 000 Kč back 400 Kč/m2.
    unit->SetDouble("Predzahradka vymera", 12.5);
    frame->KaDoubleEdit5->SetFocus();
    VclTest::TypeText("400");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(unit->GetDouble("Predzahradka cena"), 5000.0);
    frame->KaDoubleEdit6->SetFocus();
    // The reverse direction: a typed price sets the unit price, 5 125 / 12.5 = 410. It differs
    // from the 400 typed before, so a stale value would be noticed.
    VclTest::TypeText("5125");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(unit->GetDouble("Predzahradka jcena"), 410.0);
}

TEST_F(FlatRooms, ModesSetTheTypesCaptionsAndPanels)
{
    // Open leaves the frame in mode 1, so the checks below also show that switching modes on a
    // live frame hides what mode 1 had shown.
    Open();
    frame->SetMode(0);
    VclTest::ProcessMessages();
    EXPECT_FALSE(frame->Counted());
    EXPECT_FALSE(frame->KaPanel2->Visible());
    EXPECT_FALSE(frame->KaPanel3->Visible());
    EXPECT_FALSE(frame->Image1->Visible());
    EXPECT_EQ(Raw(frame->KaLabel3->Caption()), "       Užitná plocha:");
    EXPECT_EQ(Raw(frame->JednotkySheet->Columns()->GetItem(6)->Caption()), "Užitná plocha  [m2]");
    Screenshot(form, "qz_jednotky_frame_mode0");
    frame->SetMode(2);
    // Mode 2 counts areas as mode 1 does but has no allowance panel, so Counted() and the panel's
    // visibility must not be taken for the same thing.
    EXPECT_TRUE(frame->Counted());
    EXPECT_FALSE(frame->KaPanel2->Visible());
    EXPECT_EQ(Raw(frame->KaLabel3->Caption()), "Započitatelná plocha:");
}

TEST_F(FlatRooms, ManyRoomsPushThePanelsBelowTheLastRow)
{
    // Every fourth row is a balcony or terrace, which makes 5 of the 20, so the list is long and
    // the allowance is at work too.
    for (int i = 0; i < 20; ++i)
        AddRoom(unit, i % 4 == 3 ? 1 : 4, "12");
    Open();
    // The sheet's position is relative to KaPanel1, so the panel's top is added to compare it with
    // the other panels in the frame's coordinates.
    const int sheetBottom = frame->KaPanel1->Top() + frame->JednotkySheet->Top() + frame->JednotkySheet->Height();
    // More than 400 pixels for 20 rows means that the sheet has grown to hold them.
    EXPECT_GT(frame->JednotkySheet->Height(), 20 * 20);
    EXPECT_GE(frame->KaPanel2->Top(), sheetBottom);
    EXPECT_GE(frame->KaPanel4->Top(), frame->KaPanel3->Top() + frame->KaPanel3->Height());
    // The frame must end exactly at its last panel; a smaller height would cut the panel off, a
    // larger one leave a gap.
    EXPECT_EQ(frame->Height(), frame->KaPanel4->Top() + frame->KaPanel4->Height());
}

// A click on the trailing line adds a room; one more click on the new
// row's type drops its list down at once.
TEST_F(FlatRooms, TheNewRowsTypeListDropsDownAtTheFirstClick)
{
    AddRoom(unit, 4, "20");
    Open();
    TKaSheet* sheet = frame->JednotkySheet;
    // One room and the trailing empty line. The trailing line is not a row of the list until it is
    // clicked, when the list grows from 1 to 2.
    ASSERT_EQ(sheet->GetLineCnt(), 2);
    const TGridLine* extra = sheet->GetLine(1);
    VclTest::Click(sheet, 30, extra->Top() + extra->Height() / 2);
    VclTest::ProcessMessages();
    ASSERT_EQ(unit->GetList("Jednotky")->GetSize(), 2);
    auto* type = dynamic_cast<TKaSelection*>(sheet->FocusedEditor());
    ASSERT_NE(type, nullptr);
    // Declared before the hook, so the counter outlives the lambda that refers to it.
    int menus = 0;
    vestora_test::ScopedHook popups(SetPopupTracker, [&menus](TPopupMenu*, int, int) -> TMenuItem* {
        ++menus;
        return nullptr;
    });
    VclTest::Click(type, 10, type->Height() / 2);
    VclTest::ProcessMessages();
    // 0 would mean that the click only moved the focus; 2 that the list dropped down twice.
    EXPECT_EQ(menus, 1);
}

TEST_F(FlatRooms, TheNameButtonOffersTheNamesOfTheRowsType)
{
    AddRoom(unit, 4, "20");
    Open();
    // The menu is built for a given row, counted from 0, and its items come from that row's type.
    frame->BuildNameMenu(0);
    TMenuItem* items = frame->PopupMenu1->Items();
    ASSERT_EQ(items->Count(), 20);
    EXPECT_EQ(Raw(items->Items(3)->Caption), "ložnice");
    // Choosing an item writes its caption into the row's "Nazev" in the data itself.
    items->Items(3)->Click();
    EXPECT_EQ(Raw(unit->GetList("Jednotky")->GetItem(0)->GetInternalData()->GetString("Nazev")), "ložnice");
}

// The help on counted areas: opened through the desktop, or the box.
TEST_F(FlatRooms, TheHelpIconOpensThePdfOrSaysItCannot)
{
    // The test goes through four states in turn: no file, a file in a temporary folder, the
    // program's own file, and a desktop that cannot open it. The recorded boxes and opened paths
    // add up across them, so the expected counts depend on this order.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vestora_room_help";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The folder ends with a slash, and the expected message below therefore has the slash before
    // its full stop.
    vestora_test::ScopedHook folder(ToolProgramFolder, SetToolProgramFolder, TKaString((dir.string() + "/").c_str()));
    std::vector<std::string> opened;
    // Returning true reports that the desktop opened the file, so nothing really starts during the
    // test.
    vestora_test::ScopedHook shellOpen(SetShellOpenHandler, [&](const AnsiString& a) {
        opened.push_back(a.c_str());
        return true;
    });
    Open();
    VclTest::Click(frame->Image1, 5, 5);
    ASSERT_EQ(boxes.texts.size(), 1u);
    // No file: which one, and where it was looked for.
    EXPECT_EQ(boxes.texts[0], "Nápovědu nelze zobrazit: soubor „Započitatelné plochy.pdf“ není ve složce programu " +
                                  Utf8ToCp1250(dir.string()) + "/.");
    EXPECT_EQ(boxes.captions[0], "Chyba");
    EXPECT_TRUE(opened.empty());

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next click.
    std::ofstream(dir / u8"Započitatelné plochy.pdf") << "%PDF-1.4\n";
    VclTest::Click(frame->Image1, 5, 5);
    EXPECT_EQ(boxes.texts.size(), 1u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("Započitatelné plochy.pdf"), std::string::npos);

    // The program folder holds the help.
    SetToolProgramFolder(TKaString((std::string(VESTORA_PROGRAM_DIR) + "/").c_str()));
    VclTest::Click(frame->Image1, 5, 5);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(boxes.texts.size(), 1u);

    // No program shows a PDF: the box says so and where the file lies.
    shellOpen = vestora_test::ScopedHook(SetShellOpenHandler, [&](const AnsiString& a) {
        opened.push_back(a.c_str());
        return false;
    });
    VclTest::Click(frame->Image1, 5, 5);
    ASSERT_EQ(opened.size(), 3u);
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Acrobat Reader.\n\n"
                              "Soubor nápovědy je uložen v: " +
                                  Utf8ToCp1250(VESTORA_PROGRAM_DIR) + "/Započitatelné plochy.pdf");
    // The path named in the box must be that of a real file in the program folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(VESTORA_PROGRAM_DIR) / u8"Započitatelné plochy.pdf"));
    // Both hooks are put back before the folder is removed.
    shellOpen.Restore();
    folder.Restore();
    std::filesystem::remove_all(dir);
}

// Boxes that tell the test when one was shown.
class HookedBoxes : public Boxes {
public:
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override
    {
        // The box is recorded before the hook runs, but the answer is returned only afterwards.
        // The code that asked is still waiting inside this call, so a hook that wants to use the
        // dialog has to queue its steps instead of doing them here.
        const int answer = Boxes::ShowMessageBox(text, caption, flags);
        if (onBox)
            onBox();
        return answer;
    }
    std::function<void()> onBox;
};

// The rooms of a floor of a building's cost data in their dialog: the
// dialog's mode is the floors' of the building (0 for a block of flats, 1
// for another building, 2 for a family house).
class FloorRooms : public ::testing::Test {
protected:
    // The floor starts without an owner, so tests can fill in rooms before the dialog exists.
    void SetUp() override { floor = new TKaDataClassObject(&DC_PODLAZI_VECNA); }
    void TearDown() override
    {
        // Once Create has put the floor into the estimate, it goes with the estimate; deleting it
        // here too would free it twice. Tests that never call Create, and a Create that failed and
        // dropped the estimate, leave it to this line.
        if (!estimate)
            delete floor;
        estimate.reset();
    }
    TFMistnostiForm* Create(int mode)
    {
        // The estimate's type must fit the dialog's mode: 0 goes with 21, 1 with 31, 2 with 11.
        estimate = std::make_unique<EditedEstimate>(mode == 0 ? 21 : mode == 1 ? 31 : 11);
        TKaDataObject* in = estimate->review.FindObjectMethodData("SG_OBJEKTY", false);
        if (!in) {
            ADD_FAILURE() << "the estimate has no building";
            estimate.reset();
            return nullptr;
        }
        in->GetList("Podlazi")->Insert(floor);
        ComputeEstimate(&estimate->review);
        // The pending data has to be set before the dialog is created, as nothing else here passes
        // the floor to it.
        SetPendingFormData(floor, nullptr);
        // The dialog has no owner, so each test deletes it, and does so before TearDown frees the
        // floor it shows.
        auto* d = CreateComponent<TFMistnostiForm>(static_cast<TComponent*>(nullptr));
        d->SetMode(mode);
        return d;
    }
    std::unique_ptr<EditedEstimate> estimate;
    TKaDataClassObject* floor = nullptr;
    HookedBoxes boxes;
};

TEST_F(FloorRooms, ClosingWithAnEmptyAreaOnRow3NamesRow3AndStaysOpen)
{
    AddRoom(floor, 4, "18.5");
    AddRoom(floor, 9, "4");
    AddRoom(floor, 1, "");
    TFMistnostiForm* d = Create(2);
    bool stayedOpen = false;
    // ShowModal does not return until the dialog closes, so the click on its button is queued
    // first and runs inside the modal loop.
    TThread::Queue([&] {
        VclTest::ProcessMessages();
        Screenshot(d, "qz_mistnosti_form");
        VclTest::Click(d->KaButton1, 10, 10);
    });
    // The close check's box: the dialog is still open at row 3; filled in,
    // it closes.
    boxes.onBox = [&] {
        // Queued so that it runs after the box has been answered and the refused close is over;
        // only then can the dialog be seen to have stayed open.
        TThread::Queue([&] {
            stayedOpen = d->Visible() && d->ModalResult() == mrNone;
            EXPECT_EQ(d->FMistnostiFrame1->JednotkySheet->CurrentLineIndex(), 2);
            // The missing area goes straight into the data, so the second close passes the check
            // without any typing.
            floor->GetList("Jednotky")->GetItem(2)->GetInternalData()->SetExpression("Plocha", TKaExpression("6"));
            VclTest::Click(d->KaButton1, 10, 10);
            // If the second click did not close the dialog, this ends it with mrAbort, so the test
            // fails at the mrOk check instead of hanging.
            TThread::Queue([d] {
                if (d->Visible() && d->ModalResult() == mrNone)
                    d->SetModalResult(mrAbort);  // never left waiting
            });
        });
    };
    EXPECT_EQ(d->ShowModal(), mrOk);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Na řádku 3 musí být vyplněna položka Plocha.");
    EXPECT_EQ(boxes.captions[0], "Upozornění");
    delete d;
    VclTest::ProcessMessages();
}

TEST_F(FloorRooms, ARowWithoutATypeIsRefusedInEveryMode)
{
    struct Case { int mode; int type; const char* message; };
    // The accepted types depend on the mode: 0 is refused in mode 2 but accepted in mode 1. In
    // mode 2, 28 passes and 29 does not. An empty message marks a row that is accepted.
    const Case cases[] = {
        {2, 0, "Na řádku 2 musí být vyplněna položka Typ plochy."},
        {2, 29, "Na řádku 2 musí být vyplněna položka Typ plochy."},
        {1, 255, "Na řádku 2 musí být vyplněna položka Typ plochy."},
        {1, 0, ""},
        {2, 28, ""},
    };
    for (const Case& c : cases) {
        floor->GetList("Jednotky")->Clear();
        // The first row is complete in either mode, so a finding can only concern the second.
        AddRoom(floor, c.mode == 2 ? 4 : 100, "10");
        AddRoom(floor, c.type, "5");
        TKaString message;
        const int row = roomareas::FirstIncompleteRow(floor->GetList("Jednotky"), c.mode == 2, message);
        // The function counts rows from 0 while its message counts from 1: index 1 goes with
        // "řádku 2", and -1 means nothing is missing.
        EXPECT_EQ(row, *c.message ? 1 : -1) << c.mode << " " << c.type;
        EXPECT_EQ(Raw(message), c.message) << c.mode << " " << c.type;
    }
}

TEST_F(FloorRooms, ANegativeAreaOfARoomIsRefusedAndTheFloorsSumsStay)
{
    AddRoom(floor, 101, "19.5", 1.0);
    AddRoom(floor, 102, "10", 0.6);
    TFMistnostiForm* d = Create(1);
    d->SetBounds(0, 0, 860, 460);
    VclTest::ShowAndActivate(d);
    VclTest::ProcessMessages();
    TKaSheet* sheet = d->FMistnostiFrame1->JednotkySheet;
    TypeIntoCell(sheet, TFRoomListFrame::colArea, 1, "10");
    // 19.5 + 10 = 29.5 for the plain areas; with the coefficient 0.6 the second room counts 6,
    // giving 25.5.
    ASSERT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 29.5);
    ASSERT_DOUBLE_EQ(floor->GetDouble("UPlocha"), 25.5);
    TRecordingMessageBoxUI refusals;
    TScopedMessageBoxUI shown(&refusals);
    TypeIntoCell(sheet, TFRoomListFrame::colArea, 1, "-50");
    ASSERT_EQ(refusals.Boxes.size(), 1u);
    EXPECT_EQ(Raw(refusals.Boxes[0].Text), "Zadaná hodnota musí být kladná.");
    EXPECT_EQ(Raw(floor->GetList("Jednotky")->GetItem(1)->GetInternalData()->GetExpression("Plocha")), "10");
    EXPECT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 29.5);
    EXPECT_DOUBLE_EQ(floor->GetDouble("UPlocha"), 25.5);
    // A floor has no largest area.
    TypeIntoCell(sheet, TFRoomListFrame::colArea, 1, "2000000");
    // The count stays at the one refusal, although a flat's room list refuses as little as 1 000
    // 001.
    EXPECT_EQ(refusals.Boxes.size(), 1u);
    EXPECT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 2000019.5);
    delete d;
    VclTest::ProcessMessages();
}

TEST_F(FloorRooms, TheNoteStaysBelowManyRows)
{
    for (int i = 0; i < 25; ++i)
        AddRoom(floor, 101, "10", 1.0);
    TFMistnostiForm* d = Create(1);
    VclTest::ShowAndActivate(d);
    VclTest::ProcessMessages();
    TKaSheet* sheet = d->FMistnostiFrame1->JednotkySheet;
    // Over 500 pixels for 25 rows: the sheet has grown, and the note has to move down with it.
    EXPECT_GT(sheet->Height(), 25 * 20);
    EXPECT_GE(d->FMistnostiFrame1->KaLabel2->Top(), sheet->Top() + sheet->Height());
    Screenshot(d, "qz_mistnosti_form_many");
    delete d;
    VclTest::ProcessMessages();
}

TEST_F(FloorRooms, SumsWithoutAllowanceInTheStatusBarAndTheTotals)
{
    AddRoom(floor, 101, "19.5", 1.0);
    AddRoom(floor, 102, "10", 0.6);
    // The counted areas are set to their expected values, 10 x 0.6 = 6 and 19.5, so the floor
    // starts from known rows and only the edited one should change.
    floor->GetList("Jednotky")->GetItem(1)->GetInternalData()->SetDouble("Prepoctena_plocha", 6.0);
    floor->GetList("Jednotky")->GetItem(0)->GetInternalData()->SetDouble("Prepoctena_plocha", 19.5);
    TFMistnostiForm* d = Create(1);
    d->SetBounds(0, 0, 860, 460);
    VclTest::ShowAndActivate(d);
    VclTest::ProcessMessages();
    EXPECT_FALSE(d->FMistnostiFrame1->Image1->Visible());
    // A typed area recomputes the row and the floor.
    d->FMistnostiFrame1->JednotkySheet->FocusOnColRow(TFRoomListFrame::colArea, 1);
    VclTest::ProcessMessages();
    VclTest::TypeText("15");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    // 15 x 0.6 = 9 for the row; the floor then has 19.5 + 15 = 34.5 plain and 19.5 + 9 = 28.5
    // counted, with no allowance cutting either.
    EXPECT_DOUBLE_EQ(floor->GetList("Jednotky")->GetItem(1)->GetInternalData()->GetDouble("Prepoctena_plocha"), 9.0);
    EXPECT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 34.5);
    EXPECT_DOUBLE_EQ(floor->GetDouble("UPlocha"), 28.5);
    // Square metres to hundredths, as the sheet shows the areas.
    EXPECT_EQ(Raw(d->StatusBar1->Panels()->Items(0)->Text()), "Součet ploch: 34,50");
    EXPECT_EQ(Raw(d->StatusBar1->Panels()->Items(1)->Text()), "Součet upravených ploch: 28,50");
    Screenshot(d, "qz_mistnosti_form_usable");
    delete d;
    VclTest::ProcessMessages();
}

TEST_F(FloorRooms, ModeZeroOffersOnlyDwellingAndSumsTheUsableArea)
{
    // The coefficient 1.0 is passed because the default for key 100 is 0, which would make the
    // usable area 0.
    AddRoom(floor, 100, "20.4", 1.0);
    AddRoom(floor, 100, "", 1.0);
    TFMistnostiForm* d = Create(0);
    d->SetBounds(0, 0, 860, 460);
    TFMistnostiFrame* frame = d->FMistnostiFrame1;
    std::vector<std::string> offered;
    TThread::Queue([&] {
        VclTest::ProcessMessages();
        EXPECT_FALSE(frame->Counted());
        EXPECT_FALSE(frame->Image1->Visible());
        EXPECT_EQ(Raw(frame->KaLabel4->Caption()), "       Užitná plocha:");
        EXPECT_EQ(Raw(frame->JednotkySheet->Columns()->GetItem(TFRoomListFrame::colCounted)->Caption()),
                  "Užitná plocha  [m2]");
        // The type's menu holds "Obytné prostory" alone.
        frame->JednotkySheet->FocusOnColRow(TFRoomListFrame::colType, 0);
        VclTest::ProcessMessages();
        // The choices are an array closed by the key SEL_END. They are collected here and compared
        // only after the dialog has ended.
        if (auto* sel = dynamic_cast<TKaSelection*>(frame->JednotkySheet->FocusedEditor()))
            for (const SelItem* i = sel->Params(); i && i->key != SEL_END; ++i)
                offered.push_back(i->text ? i->text : "");
        VclTest::Click(d->KaButton1, 10, 10);
    });
    // Closing with row 2 without an area names row 2 and stays open; the
    // area typed there, it closes.
    bool stayedOpen = false;
    // Unlike the mode 2 test, the area is typed into the sheet, so this also covers the
    // recomputation of the floor's sums before the second close.
    boxes.onBox = [&] {
        TThread::Queue([&] {
            stayedOpen = d->Visible() && d->ModalResult() == mrNone;
            // The check moves to the incomplete row, index 1 for the "řádku 2" of the message.
            EXPECT_EQ(frame->JednotkySheet->CurrentLineIndex(), 1);
            frame->JednotkySheet->FocusOnColRow(TFRoomListFrame::colArea, 1);
            VclTest::ProcessMessages();
            VclTest::TypeText("9.6");
            VclTest::PressKey(VK_TAB);
            VclTest::ProcessMessages();
            Screenshot(d, "qz_mistnosti_form_mode0");
            VclTest::Click(d->KaButton1, 10, 10);
            TThread::Queue([d] {
                if (d->Visible() && d->ModalResult() == mrNone)
                    d->SetModalResult(mrAbort);
            });
        });
    };
    EXPECT_EQ(d->ShowModal(), mrOk);
    EXPECT_EQ(offered, std::vector<std::string>{"Obytné prostory"});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Na řádku 2 musí být vyplněna položka Plocha.");
    // 20.4 + 9.6 m2 of dwelling, counted in full.
    EXPECT_DOUBLE_EQ(floor->GetDouble("PPlocha"), 30.0);
    EXPECT_DOUBLE_EQ(floor->GetDouble("UPlocha"), 30.0);
    EXPECT_EQ(Raw(d->StatusBar1->Panels()->Items(0)->Text()), "Součet ploch: 30,00");
    EXPECT_EQ(Raw(d->StatusBar1->Panels()->Items(1)->Text()), "Součet upravených ploch: 30,00");
    delete d;
    VclTest::ProcessMessages();
}

}  // namespace
