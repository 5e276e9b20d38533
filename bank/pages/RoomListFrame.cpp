/*
 * Builds and runs the sheet of rooms that a derived frame places on its page. BuildSheet lays out
 * the columns and hooks the sheet's events; SetTypes supplies the choice table and the mode, which
 * the handlers read when an event comes, so it may run before or after BuildSheet. A change in a
 * cell goes to SheetDataChanged, which updates the row's data through roomareas and repaints what
 * depends on it. ShowComputed just draws figures computed elsewhere. BuildSheet has to come before
 * any repainting, because that needs JednotkySheet.
 */
#include "bank/pages/RoomListFrame.h"

#include <vector>

#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Validate.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/RoomAreas.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/Pictures.h"
#include "shell/ToolCommands.h"

const char* const kRoomAreasHelpFile = "Započitatelné plochy.pdf";
const char* const kRoomAreasHelpError = "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Acrobat Reader.";

namespace {

struct RoomColumn {
    const char* Caption;
    const char* Item;
    TGridColumnType Type;
    int Width;
    TAlignment Align;
};

// The help icon: a question mark in a blue disc.
void drawHelpIcon(TBitmap* b)
{
    b->SetSize(20, 20);
    TCanvas* c = b->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 20, 20));
    // TColor keeps blue in its high byte, so 0xC07020 means blue C0, green 70 and red 20.
    c->Brush()->SetColor(static_cast<TColor>(0xC07020));
    c->Pen()->SetColor(static_cast<TColor>(0x803000));
    c->Ellipse(1, 1, 19, 19);
    c->Font()->SetColor(clWhite);
    c->Font()->SetStyle(TFontStyles() << fsBold);
    c->Font()->SetSize(10);
    // A clear brush keeps the text from painting its own filled box over the disc.
    c->Brush()->SetStyle(bsClear);
    c->TextOut(6, 2, "?");
}

}  // namespace

TFRoomListFrame::TFRoomListFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    PopupMenu1 = new TPopupMenu(this);
}

TFRoomListFrame::~TFRoomListFrame() = default;

TKaDataObject* TFRoomListFrame::Row(int r) const
{
    // The range is checked before the cast, which would wrap: 65536 would otherwise address row 0.
    // Callers get null for a bad index and also before the sheet is built.
    return r >= 0 && r < 0xFFFF && JednotkySheet ? JednotkySheet->GetRowDataObject(static_cast<unsigned short>(r))
                                                 : nullptr;
}

void TFRoomListFrame::BuildSheet(TWinControl* Parent, const char* Caption, int X, int Y, int W, int H, double MaxArea)
{
    using kacontrols::Make;
    JednotkySheet = Make<TKaSheet>(this, Parent, "JednotkySheet", X, Y, W, H);
    JednotkySheet->SetReference("Jednotky");
    JednotkySheet->ExtraLineText = Caption;
    JednotkySheet->LineName = "místnost";
    // The order has to match the column enum of the class, because the settings and handlers below
    // address columns by those indexes. Plocha is bound twice, once as the formula and once as its
    // result.
    const RoomColumn columns[] = {
        {"Typ plochy", "Typ_vymery", gctSelection, 230, taLeftJustify},
        {"Název", "Nazev", gctEdit, 150, taLeftJustify},
        {"", "", gctButton, 24, taCenter},
        {"Plocha [m2]", "Plocha", gctExpression, 110, taLeftJustify},
        {"=", "Plocha", gctExprResult, 80, taRightJustify},
        {"Koeficient", "Koeficient", gctEdit, 70, taRightJustify},
        {"Započit. plocha  [m2]", "Prepoctena_plocha", gctEdit, 130, taRightJustify},
    };
    for (const RoomColumn& col : columns) {
        TGridColumn* c = JednotkySheet->Columns()->Add();
        c->SetCaption(col.Caption);
        c->SetReference(col.Item);
        c->SetColumnType(col.Type);
        c->SetWidth(col.Width);
        c->SetContentAlignment(col.Align);
    }
    TGridColumns* cols = JednotkySheet->Columns();
    cols->GetItem(colNames)->StaticText = "...";
    cols->GetItem(colResult)->StaticText = "= %";
    cols->GetItem(colCoefficient)->DblDecimalPlaces = 1;
    cols->GetItem(colCoefficient)->SetMaxValue(1);
    cols->GetItem(colCounted)->DblDecimalPlaces = 2;
    cols->GetItem(colCounted)->DblDecimalPlacesFixed = true;
    cols->GetItem(colCounted)->SetMaxValue(1000000);
    // The area is a formula: its value is refused when negative (it would
    // lower the totals) or above the list's largest area.
    JednotkySheet->OnValidateField = [MaxArea](TObject*, int col, int, void* value, const AnsiString&,
                                               TKaString& message, bool& result) {
        // Other columns and a missing value leave the result as the sheet passed it in.
        if (col != colArea || !value)
            return;
        const double area = *static_cast<double*>(value);
        result = KaValidate::ValidatePositiveDouble(area, message);
        // A MaxArea of 0 sets no upper limit. With 500, an area of 500 passes and 500.01 is
        // refused.
        if (result && MaxArea > 0.0 && area > MaxArea) {
            message = (AnsiString("Hodnota je mimo povolené meze !\nSprávná hodnota musí být v rozsahu\n") +
                       FormatNumber(0, 2, 15, true) + " - " + FormatNumber(MaxArea, 2, 15, true))
                          .c_str();
            result = false;
        }
    };

    // The table is looked up at each request, so a later SetTypes takes effect without rebuilding
    // the sheet.
    JednotkySheet->OnSelectionSetParams = [this](TObject*, int, int col, const AnsiString&, SelItem*& table) {
        if (col == colType)
            table = FTypes;
    };
    JednotkySheet->OnEditControlEnable = [this](TObject*, int, int col, const AnsiString&, int& enabled) {
        // The counted area is a computed figure and read-only in both modes; the coefficient is
        // read-only just where it follows from the type.
        if (col == colCounted || (col == colCoefficient && FCounted))
            enabled = ecReadOnly;
    };
    JednotkySheet->OnDataChanged = [this](TObject*, int r, int col, const AnsiString&) { SheetDataChanged(r, col); };
    JednotkySheet->OnButtonClick = [this](TObject*, int r, int col, const AnsiString&) {
        if (col != colNames)
            return;
        // Rebuilt at every click, since the names depend on the type the row has at that moment.
        BuildNameMenu(r);
        if (PopupMenu1->Items()->Count() == 0)
            return;
        // The menu opens under the header at the button column's left edge, whichever row was
        // clicked.
        const TPoint at = JednotkySheet->ClientToScreen(
            TPoint(JednotkySheet->Columns()->GetItem(colNames)->Left(), JednotkySheet->HeaderHeight()));
        PopupMenu1->Popup(at.x, at.y);
    };
    JednotkySheet->OnLineInserted = [this](TObject*, TKaDataObject* row, TKaDataObject* source, int) {
        // A new row has no type in the usable-area modes, so that the
        // rooms dialog asks for one.
        if (row && !source && !FCounted)
            row->SetByte("Typ_vymery", roomareas::kNoType);
        NotifyEdit(JednotkySheet);
    };
    JednotkySheet->OnLineDeleted = [this](TObject*, int, TKaDataObject*) { NotifyEdit(JednotkySheet); };
}

void TFRoomListFrame::BuildHelpIcon(TWinControl* Parent, int X, int Y)
{
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(Parent);
    Image1->SetBounds(X, Y, 20, 20);
    Image1->Hint = "Metodika stanovení započitatelné plochy";
    Image1->ShowHint = true;
    Image1->SetCursor(crHandPoint);
    TBitmap icon;
    drawHelpIcon(&icon);
    Image1->Picture()->Assign(&icon);
    Image1->OnClick = [this](TObject* s) { Image1Click(s); };
}

void TFRoomListFrame::Image1Click(TObject*) { ShowHelpFile(kRoomAreasHelpFile, kRoomAreasHelpError); }

// Keeps the pointer and not the table, so Types has to stay valid until the next call or the
// frame's end.
void TFRoomListFrame::SetTypes(bool Counted, SelItem* Types)
{
    FCounted = Counted;
    FTypes = Types;
    if (JednotkySheet)
        JednotkySheet->Refresh();
}

void TFRoomListFrame::BuildNameMenu(int r)
{
    // Set before the row is checked. A bad row leaves an empty menu, which the button handler
    // takes as nothing to show.
    FMenuRow = r;
    PopupMenu1->Items()->Clear();
    TKaDataObject* row = Row(r);
    if (!row)
        return;
    // FTypeChosen belongs to the whole frame: once a type has been changed in one row, the default
    // names are no longer offered in any of them.
    const std::vector<const char*>& names = FDefaultNames && !FTypeChosen
                                                ? *FDefaultNames
                                                : roomareas::NameSuggestions(row->GetByte("Typ_vymery"));
    for (const char* name : names) {
        auto* item = new TMenuItem(PopupMenu1);
        item->Caption = name;
        // The item holds the name's pointer, so the suggestion strings must outlive the menu. The
        // row is looked up again at the click, because it may be gone by then.
        item->OnClick = [this, name](TObject*) {
            TKaDataObject* target = Row(FMenuRow);
            if (!target)
                return;
            target->SetString("Nazev", TKaString(name));
            JednotkySheet->ClearAndRepaintCell(colName, FMenuRow);
            if (JednotkySheet->CurrentLineIndex() == FMenuRow)
                JednotkySheet->UpdateCells(JednotkySheet->Columns()->GetItem(colName)->Reference());
        };
        PopupMenu1->Items()->Add(item);
    }
}

void TFRoomListFrame::RepaintCounted(int r)
{
    // The line being edited shows the value in its editor; the others are
    // drawn from the data by the next paint (one paint for many rows).
    if (r == JednotkySheet->CurrentLineIndex())
        JednotkySheet->ClearAndRepaintCell(colCounted, r);
    else
        JednotkySheet->Invalidate();
}

void TFRoomListFrame::SheetDataChanged(int r, int col)
{
    TKaDataObject* row = Row(r);
    if (!row)
        return;
    // The type comes first, because ApplyRowType can set the coefficient from which the counted
    // area is then computed.
    if (col == colType) {
        FTypeChosen = true;
        roomareas::ApplyRowType(row, FCounted);
        JednotkySheet->ClearAndRepaintCell(colCoefficient, r);
    }
    // Outside the counted mode a new type alone does not recompute the counted area; a changed
    // area or coefficient does so in both modes.
    if ((col == colType && FCounted) || col == colArea || col == colCoefficient) {
        roomareas::ComputeRowCountedArea(row);
        RepaintCounted(r);
    }
}

void TFRoomListFrame::ShowComputed()
{
    // Rows are repainted and not recomputed, since ComputeRowCountedArea would overwrite an area
    // that the estimate has lowered. Without a bound list the totals are still shown.
    TKaList* rows = JednotkySheet->BoundList();
    for (int r = 0; rows && r < rows->GetSize(); ++r)
        RepaintCounted(r);
    ShowTotals();
    ShowComputedFields(this);
}

