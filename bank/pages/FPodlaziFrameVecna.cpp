/*
 * Lets the floors and volume rows of a building be edited in two sheets, above panels for garages,
 * totals and the unit price. The button handlers change the bound lists directly, re-read the
 * sheet and call NotifyEdit; results come back through ShowComputed, so totals are displayed here
 * but not summed. The mode set by SetMode decides captions, the visibility of one panel and
 * whether usable areas can be typed. Stack must run after a sheet changes size or a panel its
 * visibility, because it places the panels below each other and reports a new height.
 */
#include "bank/pages/FPodlaziFrameVecna.h"

#include <algorithm>

#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaCellEnable.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/VecnaEdits.h"
#include "bank/pages/QZPageControls.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FMistnostiFrame.h"

using kacontrols::Make;

namespace {

// Least width of the frame; a sheet starts 16 narrower, at 804, which leaves 8 on both sides. The
// column indexes below must follow the order of the column lists in the constructor, or clicks and
// read-only rules land on the wrong column.
constexpr int kWidth = 820;
// Columns of the floors sheet.
constexpr int kFloorType = 0, kFloorName = 1, kFloorUsable = 5, kFloorRooms = 6, kFloorSplit = 7;
// Columns of the volume sheet.
constexpr int kVolumeType = 0, kVolumeName = 1, kVolumeSplit = 4;

// One sheet column. A null text leaves StaticText unset, as for the type buttons, whose text is
// supplied per row by OnButtonTextChanged.
struct Column {
    const char* caption;
    const char* item;
    TGridColumnType type;
    int width;
    const char* text;
};

// Makes a sheet bound to the named list and adds its columns in the order given, so a column's
// position in the initializer is the index the handlers receive.
TKaSheet* floorSheet(TComponent* owner, TWinControl* parent, const char* name, const char* list,
                std::initializer_list<Column> columns)
{
    auto* s = Make<TKaSheet>(owner, parent, name, 8, 26, kWidth - 16, 130);
    s->SetReference(list);
    for (const Column& col : columns) {
        TGridColumn* c = s->Columns()->Add();
        c->SetCaption(col.caption);
        c->SetReference(col.item);
        c->SetColumnType(col.type);
        c->SetWidth(col.width);
        if (col.text)
            c->StaticText = col.text;
    }
    return s;
}

// Any value other than 1 and 2 reads as "NP", so 0, the start of the cycle in cycleType, needs no
// case of its own.
const char* typeText(unsigned char type)
{
    switch (type) {
    case 1: return "podkroví";
    case 2: return "PP";
    default: return "NP";
    }
}

// Makes a disabled edit bound to a computed item: the value can be read in the frame but not
// typed.
TKaDoubleEdit* total(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y)
{
    auto* e = Make<TKaDoubleEdit>(owner, parent, name, x, y, 100, 21);
    e->SetReference(item);
    // Areas, volumes and shares with their two decimals, as every other page
    // shows them.
    e->SetDecimalPlaces(2);
    e->SetEnabled(false);
    return e;
}

// Steps the type 0, 1, 2 and back to 0, shown as NP, podkroví, PP, NP; an unexpected value also
// returns to 0. It writes only the row, so the caller has to re-read the sheet and announce the
// edit.
void cycleType(TKaDataObject* row)
{
    if (!row)
        return;
    const unsigned char t = row->GetByte("Typ");
    row->SetByte("Typ", t == 0 ? 1 : t == 1 ? 2 : 0);
}

}  // namespace

// Returns a reference to a static made on the first call, so assigning to the result replaces the
// runner for every frame from then on.
std::function<int(TFMistnostiForm*)>& TFPodlaziFrameVecna::RunRoomsDialog()
{
    static std::function<int(TFMistnostiForm*)> run = [](TFMistnostiForm* d) { return d->ShowModal(); };
    return run;
}

TFPodlaziFrameVecna::TFPodlaziFrameVecna(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FPodlaziFrameVecna");
    SetBounds(0, 0, kWidth, 560);

    KaPanel1 = Make<TKaPanel>(this, this, "KaPanel1", 0, 0, kWidth, 164);
    KaPanel1->SetBevelOuter(bvNone);
    qzpage::Label(this, KaPanel1, "KaLabel1", "Seznam podlaží", 8, 4, 300);
    // The built-up area takes two columns on the same item: one for the expression typed and one
    // for its result. The last two columns have no item and serve only as buttons.
    KaSheet1 = floorSheet(this, KaPanel1, "KaSheet1", "Podlazi",
                     {{"Typ", "Typ", gctButton, 70, nullptr},
                      {"Název podlaží", "Nazev", gctEdit, 150, nullptr},
                      {"Výška", "Vyska", gctEdit, 60, nullptr},
                      {"Zastavěná plocha", "Plocha", gctExpression, 130, nullptr},
                      {"m2", "Plocha", gctExprResult, 70, nullptr},
                      {"Užitná plocha", "UPlocha", gctEdit, 90, nullptr},
                      {"", "", gctButton, 110, "Výčet místností"},
                      {"", "", gctButton, 110, "Rozdělit podlaží"}});
    KaSheet1->LineName = "podlaží";
    // A floor's place and what its prices compute are no entries of the
    // valuer's: a floor nothing was typed into goes without a question.
    KaSheet1->NotEntries = {"Idx", "JCena", "Cena", "PPlocha"};
    // Column 2 is the height and column 3 the expression of the built-up area; these indexes have
    // no named constants, so they must be changed by hand if a column is inserted before them.
    KaSheet1->Columns()->GetItem(2)->DblDecimalPlaces = 2;
    KaSheet1->Columns()->GetItem(2)->SetMaxValue(65534);
    KaSheet1->Columns()->GetItem(3)->SetMaxValue(1000000);
    KaSheet1->Columns()->GetItem(kFloorUsable)->DblDecimalPlaces = 2;
    KaSheet1->Columns()->GetItem(kFloorUsable)->SetMaxValue(1000000);

    KaPanel2 = Make<TKaPanel>(this, this, "KaPanel2", 0, 164, kWidth, 196);
    KaPanel2->SetBevelOuter(bvNone);
    qzpage::Label(this, KaPanel2, "KaLabel2", "Obestavěný prostor", 8, 4, 300);
    KaSheet2 = floorSheet(this, KaPanel2, "KaSheet2", "OP",
                     {{"Typ", "Typ", gctButton, 70, nullptr},
                      {"Název", "Nazev", gctEdit, 220, nullptr},
                      {"Obestavěný prostor", "OP", gctExpression, 230, nullptr},
                      {"m3", "OP", gctExprResult, 100, nullptr},
                      {"", "", gctButton, 110, "Rozdělit podlaží"}});
    KaButton3 = Make<TKaButton>(this, KaPanel2, "KaButton3", 8, 162, 420, 26);
    KaButton3->SetCaption("(zastavěná plocha) X (výška) => (obestavěný prostor)");
    KaButton3->OnClick = [this](TObject*) { VolumeFromFloorsClick(); };

    KaPanel3 = Make<TKaPanel>(this, this, "KaPanel3", 0, 360, kWidth, 32);
    KaPanel3->SetBevelOuter(bvNone);
    qzpage::Label(this, KaPanel3, "KaLabel3", "Garáže v objektu:", 8, 8, 120);
    KaCheckBox1 = Make<TKaCheckBox>(this, KaPanel3, "KaCheckBox1", 130, 6, 50, 20);
    KaCheckBox1->SetCaption("ano");
    KaCheckBox1->SetReference("IsGStani");
    qzpage::Label(this, KaPanel3, "KaLabel4", "Počet stání:", 200, 8, 80);
    KaIntEdit1 = Make<TKaIntEdit>(this, KaPanel3, "KaIntEdit1", 284, 6, 50, 21);
    KaIntEdit1->SetReference("Počet stání");
    KaIntEdit1->SetMaxValue(20);
    qzpage::Label(this, KaPanel3, "KaLabel5", "Cena celkem:", 350, 8, 90);
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel3, "KaDoubleEdit1", 444, 6, 110, 21);
    KaDoubleEdit1->SetReference("Cena garáže");
    qzpage::Label(this, KaPanel3, "KaLabel6", "Kč", 558, 8, 30);

    KaPanel4 = Make<TKaPanel>(this, this, "KaPanel4", 0, 392, kWidth, 84);
    KaPanel4->SetBevelOuter(bvNone);
    qzpage::Label(this, KaPanel4, "KaLabel7", "Obestavěný prostor:", 8, 8, 150);
    KaDoubleEditOP = total(this, KaPanel4, "KaDoubleEditOP", "AdditionalQZ.OP celkem", 160, 6);
    qzpage::Label(this, KaPanel4, "KaLabel8", "m3", 264, 8, 24);
    qzpage::Label(this, KaPanel4, "KaLabel9", "Zastavěná plocha:", 300, 8, 130);
    KaDoubleEditZP = total(this, KaPanel4, "KaDoubleEditZP", "AdditionalQZ.ZP celkem", 432, 6);
    qzpage::Label(this, KaPanel4, "KaLabel10", "m2", 536, 8, 24);
    KaLabelUP = qzpage::Label(this, KaPanel4, "KaLabelUP", "Užitná plocha:", 8, 34, 150);
    KaDoubleEditUP = total(this, KaPanel4, "KaDoubleEditUP", "AdditionalQZ.UP celkem", 160, 32);
    qzpage::Label(this, KaPanel4, "KaLabel11", "m2", 264, 34, 24);
    qzpage::Label(this, KaPanel4, "KaLabel12", "Počet podzemních podlaží / nadzemních podlaží:", 8, 60, 330);
    KaIntEditPP = Make<TKaIntEdit>(this, KaPanel4, "KaIntEditPP", 340, 58, 50, 21);
    KaIntEditPP->SetReference("AdditionalQZ.Počet PP podlaží");
    KaIntEditPP->SetEnabled(false);
    qzpage::Label(this, KaPanel4, "KaLabel13", "/", 394, 60, 10);
    KaIntEditNP = Make<TKaIntEdit>(this, KaPanel4, "KaIntEditNP", 408, 58, 50, 21);
    KaIntEditNP->SetReference("AdditionalQZ.Počet NP podlaží");
    KaIntEditNP->SetEnabled(false);

    KaPanel6 = Make<TKaPanel>(this, this, "KaPanel6", 0, 476, kWidth, 58);
    KaPanel6->SetBevelOuter(bvNone);
    qzpage::Label(this, KaPanel6, "KaLabel14", "Podlahová plocha obytná / nebytová:", 8, 8, 300);
    KaDoubleEditByt = total(this, KaPanel6, "KaDoubleEditByt", "AdditionalQZ.Plocha bytových jednotek", 310, 6);
    qzpage::Label(this, KaPanel6, "KaLabel15", "/", 414, 8, 10);
    KaDoubleEditNebyt = total(this, KaPanel6, "KaDoubleEditNebyt", "AdditionalQZ.Plocha nebytových jednotek", 428, 6);
    qzpage::Label(this, KaPanel6, "KaLabel16", "Podíl bytových/nebytových podl. ploch [%]:", 8, 34, 300);
    KaDoubleEditPodilByt = total(this, KaPanel6, "KaDoubleEditPodilByt", "AdditionalQZ.Podíl bytových jednotek", 310, 32);
    qzpage::Label(this, KaPanel6, "KaLabel17", "/", 414, 34, 10);
    KaDoubleEditPodilNebyt =
        total(this, KaPanel6, "KaDoubleEditPodilNebyt", "AdditionalQZ.Podíl nebytových jednotek", 428, 32);
    KaButton2 = Make<TKaButton>(this, KaPanel6, "KaButton2", 540, 4, 270, 26);
    KaButton2->SetCaption("Převzít užitnou plochu ze seznamu podlaží");
    KaButton2->SetVisible(false);

    KaPanel5 = Make<TKaPanel>(this, this, "KaPanel5", 0, 534, kWidth, 34);
    KaPanel5->SetBevelOuter(bvNone);
    qzpage::Label(this, KaPanel5, "KaLabel18", "Jednotková cena:", 8, 8, 130);
    KaDoubleEdit2 = Make<TKaDoubleEdit>(this, KaPanel5, "KaDoubleEdit2", 140, 6, 110, 21);
    KaDoubleEdit2->SetReference("Jedn_cena");
    qzpage::Label(this, KaPanel5, "KaLabel19", "Kč/", 254, 8, 24);
    KaLabelJednotka = qzpage::Label(this, KaPanel5, "KaLabelJednotka", "m3", 278, 8, 60);
    KaButton1 = Make<TKaButton>(this, KaPanel5, "KaButton1", 500, 4, 300, 26);
    KaButton1->SetCaption("Převzít data ze stávajícího stavu");
    KaButton1->SetVisible(false);

    // Floors: the type button cycles, the first line's name goes to the
    // floor's other lines, the rooms and the split.
    KaSheet1->OnButtonTextChanged = [this](TObject*, int col, int row, AnsiString& text) {
        if (col != kFloorType)
            return;
        // The range is tested before the cast because unsigned short would wrap: row 65536 would
        // become 0 and show the first line's type.
        if (TKaDataObject* r = row >= 0 && row < 0xFFFF ? KaSheet1->GetRowDataObject(static_cast<unsigned short>(row)) : nullptr)
            text = typeText(r->GetByte("Typ"));
    };
    KaSheet2->OnButtonTextChanged = [this](TObject*, int col, int row, AnsiString& text) {
        if (col != kVolumeType)
            return;
        if (TKaDataObject* r = row >= 0 && row < 0xFFFF ? KaSheet2->GetRowDataObject(static_cast<unsigned short>(row)) : nullptr)
            text = typeText(r->GetByte("Typ"));
    };
    KaSheet1->OnButtonClick = [this](TObject*, int row, int col, const AnsiString&) {
        TKaList* lines = KaSheet1->BoundList();
        if (!lines || row < 0 || row >= lines->GetSize())
            return;
        if (col == kFloorType) {
            // A continuation line does not carry a type of its own to change, so the click ends
            // here, before anything is re-read or announced.
            if (vecnaedits::IsContinuationLine(lines, row))
                return;
            cycleType(KaSheet1->GetRowDataObject(static_cast<unsigned short>(row)));
        } else if (col == kFloorRooms) {
            // Returns without the common ending below, because RoomsClick re-reads the sheet
            // itself and the edits of the rooms have already been announced.
            RoomsClick(row);
            return;
        } else if (col == kFloorSplit) {
            vecnaedits::SplitLine(lines, row);
        } else {
            return;
        }
        // The type or the split was written to the list behind the sheet's back, so the sheet
        // reads it again before the edit is announced.
        KaSheet1->GetData();
        NotifyEdit(KaSheet1);
    };
    KaSheet2->OnButtonClick = [this](TObject*, int row, int col, const AnsiString&) {
        TKaList* lines = KaSheet2->BoundList();
        if (!lines || row < 0 || row >= lines->GetSize())
            return;
        // A type click on a continuation line fails this test and the split test too, so it falls
        // to the return and announces no edit.
        if (col == kVolumeType && !vecnaedits::IsContinuationLine(lines, row))
            cycleType(KaSheet2->GetRowDataObject(static_cast<unsigned short>(row)));
        else if (col == kVolumeSplit)
            vecnaedits::SplitLine(lines, row);
        else
            return;
        KaSheet2->GetData();
        NotifyEdit(KaSheet2);
    };
    // A typed cell: the sheet tells the edit, then the estimate computes the
    // totals and the frame shows them.
    KaSheet1->OnDataChanged = [this](TObject*, int row, int col, const AnsiString&) {
        // RenameFloor can change other lines than the one typed into, which is why the whole sheet
        // is repainted below. No NotifyEdit is needed, since the sheet announces typed cells
        // itself.
        if (col == kFloorName)
            vecnaedits::RenameFloor(KaSheet1->BoundList(), row);
        KaSheet1->Invalidate();
    };
    // Only ever narrows access: enabled is set to read-only or left as the sheet passed it.
    KaSheet1->OnEditControlEnable = [this](TObject*, int row, int col, const AnsiString&, int& enabled) {
        TKaList* lines = KaSheet1->BoundList();
        if ((col == kFloorType || col == kFloorName) && vecnaedits::IsContinuationLine(lines, row))
            enabled = ecReadOnly;
        if (col == kFloorUsable) {
            TKaDataObject* r = lines && row >= 0 && row < lines->GetSize()
                                   ? KaSheet1->GetRowDataObject(static_cast<unsigned short>(row))
                                   : nullptr;
            // Once a floor has rooms its usable area comes from them, so the cell is locked. In
            // mode 1 a floor with three entries in "Jednotky" is read-only, while one with an
            // absent or empty list can be typed into; from mode 2 up the cell is locked either
            // way.
            const bool hasRooms = r && r->GetList("Jednotky") && r->GetList("Jednotky")->GetSize() > 0;
            if (FMode >= 2 || hasRooms)
                enabled = ecReadOnly;
        }
    };
    KaSheet2->OnEditControlEnable = [this](TObject*, int row, int col, const AnsiString&, int& enabled) {
        if ((col == kVolumeType || col == kVolumeName) && vecnaedits::IsContinuationLine(KaSheet2->BoundList(), row))
            enabled = ecReadOnly;
    };
    for (TKaSheet* s : {KaSheet1, KaSheet2}) {
        // The sheet pointer is captured by value because the handler outlives the loop variable.
        s->OnLineInserted = [this, s](TObject*, TKaDataObject* line, TKaDataObject* source, int position) {
            // A new line is a floor of its own; a copy below its source keeps the floor.
            TKaList* lines = s->BoundList();
            // The index is the list's size less one, so a list of three lines gives 2. A line that
            // has a source is left alone, as a new index would part it from its floor.
            if (line && lines && !source)
                line->SetByte("Idx", static_cast<unsigned char>(lines->GetSize() - 1));
            (void)position;
            NotifyEdit(s);
        };
        s->OnLineDeleted = [this, s](TObject*, int, TKaDataObject*) { NotifyEdit(s); };
    }
    for (TKaSheet* sh : {KaSheet1, KaSheet2})
        sh->OnResize = [this](TObject*) { Stack(); };
    // A sheet wider than its panel (its columns) widens the panel.
    for (TKaPanel* p : {KaPanel1, KaPanel2})
        p->GrowToContent = true;
    // The positions and heights given above are only starting values; this call puts the real ones
    // in place.
    Stack();
}

// Works from the sheets outwards: panel heights first, then panel positions, then the frame's own
// size. The order matters, since each step reads what the one before has set. Values are mostly
// written only when they differ, which avoids needless resize events.
void TFPodlaziFrameVecna::Stack()
{
    // The sheets grow with their rows; their panels follow them.
    const int floorsHeight = KaSheet1->Top() + KaSheet1->Height() + 8;
    if (KaPanel1->Height() != floorsHeight)
        KaPanel1->SetHeight(floorsHeight);
    // The button sits 8 below the sheet and the panel ends 8 below the button. A sheet at 26 that
    // is 130 high puts the button at 164 and, with its height of 26, makes the panel 198 high.
    const int buttonTop = KaSheet2->Top() + KaSheet2->Height() + 8;
    if (KaButton3->Top() != buttonTop)
        KaButton3->SetTop(buttonTop);
    const int volumesHeight = buttonTop + KaButton3->Height() + 8;
    if (KaPanel2->Height() != volumesHeight)
        KaPanel2->SetHeight(volumesHeight);
    int top = 0;
    // This order is the order on screen, with KaPanel6 above KaPanel5. A hidden panel takes no
    // room, so without KaPanel6 the unit price moves up by its height of 58.
    for (TKaPanel* p : {KaPanel1, KaPanel2, KaPanel3, KaPanel4, KaPanel6, KaPanel5})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    if (Height() != top) {
        // The new height is set before the callback runs, so a holder that stacks its panels again
        // reads the current value. An unchanged height calls nobody.
        SetHeight(top);
        if (OnHeightChanged)
            OnHeightChanged();
    }
    // The frame is as wide as its widest sheet with the room on its left
    // kept on its right, so that its holder scrolls to the sheet's end.
    int width = kWidth;
    // A sheet 1000 wide at left 8 asks for 8 + 1000 + 8 = 1016, while one of the starting 804
    // gives exactly kWidth.
    for (TKaSheet* sh : {KaSheet1, KaSheet2})
        if (sh->Visible())
            width = std::max(width, sh->Left() + sh->Width() + sh->Left());
    if (Width() != width)
        SetWidth(width);
}

// Besides changing the captions, this stores the mode that the usable-area cell and RoomsClick
// read later, so it has to be called before the frame is used in another mode than 1.
void TFPodlaziFrameVecna::SetMode(int Mode)
{
    FMode = Mode;
    // Mode 4 keeps the usable-area wording, although its cells are read-only like those of modes 2
    // and 3.
    const bool counted = Mode == 2 || Mode == 3;
    KaLabelUP->SetCaption(counted ? "Započitatelná plocha:" : "Užitná plocha:");
    KaSheet1->Columns()->GetItem(kFloorUsable)->SetCaption(counted ? "Započ. plocha" : "Užitná plocha");
    KaPanel6->SetVisible(Mode != 2);
    if (Mode != 4) {
        KaDoubleEditNebyt->SetColor(clBtnFace);
        KaDoubleEditNebyt->SetReadOnly(true);
        KaDoubleEditNebyt->SetEnabled(false);
    }
    // KaPanel6 may just have appeared or gone, so the panels below it must be placed again.
    Stack();
}

void TFPodlaziFrameVecna::ShowTotals()
{
    // The element type is spelled out because the list mixes two edit classes, from which no
    // common type would be deduced.
    for (TKaWinControl* e : std::initializer_list<TKaWinControl*>{KaDoubleEditOP, KaDoubleEditZP, KaDoubleEditUP, KaIntEditPP,
                                                               KaIntEditNP, KaDoubleEditByt, KaDoubleEditNebyt,
                                                               KaDoubleEditPodilByt, KaDoubleEditPodilNebyt})
        ShowComputedItem(e);
}

void TFPodlaziFrameVecna::Refresh()
{
    KaSheet1->GetData();
    KaSheet2->GetData();
    KaDoubleEdit2->GetData();
    // The unit beside the price is a plain label, not a bound field, so it is copied by hand;
    // without a data object the old text stays.
    if (TKaDataObject* d = DataObject())
        KaLabelJednotka->SetCaption(d->GetString("Jednotka").c_str());
    // The totals as the estimate keeps them: they are summed when the floors
    // change and when the estimate is read, never by showing them.
    ShowTotals();
}

// Lighter than Refresh: the floors sheet is repainted without reading its list again, and the
// volume sheet is not reloaded.
void TFPodlaziFrameVecna::ShowComputed()
{
    // The floors' areas of floors with rooms, repainted from the data.
    KaSheet1->Invalidate();
    ShowComputedFields(this);
}

void TFPodlaziFrameVecna::VolumeFromFloorsClick()
{
    // The volume rows are written first, then read into the sheet, and only then announced, so
    // that the computation that follows finds the new volumes.
    vecnaedits::VolumeFromFloors(DataObject());
    KaSheet2->GetData();
    NotifyEdit(KaSheet2);
}

void TFPodlaziFrameVecna::RoomsClick(int Row)
{
    TKaList* lines = KaSheet1->BoundList();
    if (!lines || Row < 0 || Row >= lines->GetSize())
        return;
    TKaDataObject* floor = KaSheet1->GetRowDataObject(static_cast<unsigned short>(Row));
    if (!floor)
        return;
    // The floor has to be pending before the form is created, because CreateComponent is not given
    // it.
    SetPendingFormData(floor, nullptr);
    // The form has no owner component, so the unique_ptr is what destroys it.
    std::unique_ptr<TFMistnostiForm> dialog(CreateComponent<TFMistnostiForm>(static_cast<TComponent*>(nullptr)));
    // The dialog knows three modes: 0 and 1 pass unchanged, while 2, 3 and 4 all become 2.
    dialog->SetMode(FMode == 1 ? 1 : FMode == 0 ? 0 : 2);
    // Each edit of the rooms was told as it was made; the estimate computed
    // the floor's areas by the building's rule.
    RunRoomsDialog()(dialog.get());
    // The form is destroyed before the sheet is read again, so it no longer exists while the
    // floor's new areas and the totals are shown.
    dialog.reset();
    KaSheet1->GetData();
    KaSheet1->Invalidate();
    ShowTotals();
}
