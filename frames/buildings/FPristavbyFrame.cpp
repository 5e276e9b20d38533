// The annexes sub-frame.
#include "frames/buildings/FPristavbyFrame.h"

#include <memory>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FPristavbaItem.h"
#include "frames/buildings/FrameControls.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/Menus.h"

using framebuild::CheckBox;
using framebuild::Panel;

// Lists the annexes of a building in a grid under a check box, opens the dialog of one from its
// row button and removes one from the popup menu. Rows come from the "Pristavba" list of the data
// object, with one empty row after the last annex. Before a removal the user is told which storey,
// volume and depreciation rows refer to the annex; once it goes ahead, the depreciation shares are
// merged here and the owner form's frames are notified. Edits notify them too, with a different
// code.
std::function<int(TFPristavbaItem*)>& TFPristavbyFrame::RunDialog()
{
    // One runner shared by all instances; it is returned by reference, so a caller can assign
    // another in place of ShowModal.
    static std::function<int(TFPristavbaItem*)> run = [](TFPristavbaItem* d) { return d->ShowModal(); };
    return run;
}

TFPristavbyFrame::TFPristavbyFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FPristavbyFrame1");
    SetBounds(0, 0, 520, 140);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 520, 140);
    KaCheckBox1 = CheckBox(this, KaPanel1, "KaCheckBox1", "Přístavby a nástavby", "Is pristavba", 4, 4, 220);
    KaButton1 = new TKaButton(this);
    KaButton1->SetName("KaButton1");
    KaButton1->SetParent(KaPanel1);
    KaButton1->SetCaption("Příst. a nást");
    KaButton1->SetControlFunction(cfGridPattern);
    // The button itself stays hidden: it is the pattern for the grid's third column, which finds
    // it by the name "KaButton1" in the list below, so the two names must agree.
    KaButton1->SetVisible(false);
    KaGrid1 = new TKaGrid(this);
    KaGrid1->SetName("KaGrid1");
    KaGrid1->SetParent(KaPanel1);
    KaGrid1->SetBounds(24, 28, 480, 108);
    KaGrid1->SetGridLineWidth(0);
    KaGrid1->SetColCount(3);
    KaGrid1->SetColWidths(0, 50);
    KaGrid1->SetColWidths(1, 300);
    KaGrid1->SetColWidths(2, 100);
    KaGrid1->SetDefaultRowHeight(22);
    KaGrid1->SetReference("Pristavba");
    KaGrid1->SetReferenceType(rtSeqEditor);
    for (const char* s : {"*název:", "*", "KaButton1"})
        KaGrid1->ColControls()->Add(s);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
    KaGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGrid1EnableCell(s, c, r, e); };
    KaGrid1->OnDataChanged = [this](TObject* s, int c, int r) { KaGrid1DataChanged(s, c, r); };
    KaGrid1->OnDeleteLine = [this](TObject* s, TKaDataObject* i, int r) { KaGrid1DeleteLine(s, i, r); };
    KaGrid1->OnCanDelete = [this](TObject* s, TKaDataObject* i, int r, bool& ok) { KaGrid1CanDelete(s, i, r, ok); };
    KaPopupMenu1 = new TKaPopupMenu(this);
    KaPopupMenu1->SetName("KaPopupMenu1");
    OdstranitItem = new TMenuItem(KaPopupMenu1);
    OdstranitItem->Caption = "Odstranit přístavbu";
    OdstranitItem->OnClick = [this](TObject* s) { OdstranitClick(s); };
    KaPopupMenu1->Items()->Add(OdstranitItem);
    // Offered on an annex's row, not on the empty last row.
    KaPopupMenu1->OnPopup = [this](TObject*) {
        TKaDataObject* data = DataObject();
        TKaList* list = data ? data->GetList("Pristavba") : nullptr;
        OdstranitItem->Enabled = list && KaGrid1->Row() >= 0 && KaGrid1->Row() < list->GetSize();
    };
    KaGrid1->SetPopupMenu(KaPopupMenu1);
    KaGrid1->OnButtonClicked = [this](TObject* s, int c, int r) { KaGrid1ButtonClicked(s, c, r); };
    // The frame takes its height from the grid, so a grid that changes size has to refit it.
    KaGrid1->OnResize = [this](TObject*) { Fit(); };
}

void TFPristavbyFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    // Unticking hides the grid but leaves the annexes in the list. Fit comes second because it
    // reads the grid's visibility.
    KaGrid1->SetVisible(Value);
    Fit();
}

void TFPristavbyFrame::Fit()
{
    // Only the check box while there are no annexes to list.
    const int height = KaGrid1->Visible() ? KaGrid1->Top() + KaGrid1->Height() + 4 : 28;
    // With the grid at its initial bounds this gives 28 + 108 + 4 = 140, the height the frame is
    // constructed with.
    KaPanel1->SetHeight(height);
    SetHeight(height);
}

void TFPristavbyFrame::KaGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList("Pristavba") : nullptr;
    const int count = list ? list->GetSize() : 0;
    // Without data the count is 0 and the grid still has its one empty row.
    KaGrid1->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        // The loop runs up to and including count; that last row has no list item, so row stays
        // null and its name cell is blank.
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        KaGrid1->SetCell(0, r, "název:");
        KaGrid1->SetCell(1, r, row ? AnsiString(row->GetString("Nazev").c_str()) : AnsiString());
    }
}

void TFPristavbyFrame::KaGrid1EnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    // Only the button column reacts; the name is read-only here and is edited in the annex dialog.
    Enabled = Col == 2 ? ecEditable : ecReadOnly;
}

void TFPristavbyFrame::KaGrid1DataChanged(TObject*, int, int)
{
    if (TComponent* form = GetOwnerForm(this))
        NotifyFrames(form, this, 2, 0);
}

namespace {

// The analytic part rows of an annex: the rows of "Opotrebeni.Items" that a
// division by volume or area named after the annex, each beside the row of
// its construction named "Původní část" (the part of the original
// building). With `merge` each such row goes, its share joining the
// original part's row, as the storey and volume rows of the annex go to the
// original part. Returns the number of such rows.
int AnnexAnalyticRows(TKaDataObject* building, TKaDataObject* annex, bool merge)
{
    TKaList* rows = building && annex ? building->GetList("Opotrebeni.Items") : nullptr;
    if (!rows)
        return 0;
    const TKaString name = annex->GetString("Nazev");
    // An unnamed annex matches nothing; otherwise every row with an empty construction name would
    // count as its part.
    if (name.IsEmpty())
        return 0;
    auto rowAt = [rows](int i) { return rows->GetItem(static_cast<unsigned short>(i))->GetInternalData(); };
    // Two rows belong to the same construction when all three bytes agree; the name only tells the
    // parts apart.
    auto sameConstruction = [](TKaDataObject* a, TKaDataObject* b) {
        return a->GetByte("Konstrukce") == b->GetByte("Konstrukce") && a->GetByte("Typ") == b->GetByte("Typ") &&
               a->GetByte("Index") == b->GetByte("Index");
    };
    int count = 0;
    // No increment in the header: after a merge the next row slides into position i and must be
    // looked at there, so only the paths that keep the row advance.
    for (int i = 0; i < rows->GetSize();) {
        TKaDataObject* r = rowAt(i);
        TKaDataObject* original = nullptr;
        if (r && r->GetString("Nazev konstrukce") == name)
            for (int j = 0; j < rows->GetSize() && !original; ++j) {
                // The original part may stand before or after the annex's row, so the whole list
                // is searched; j != i keeps a row from being paired with itself.
                TKaDataObject* o = j != i ? rowAt(j) : nullptr;
                if (o && sameConstruction(o, r) && o->GetString("Nazev konstrukce") == TKaString("Původní část"))
                    original = o;
            }
        // A row without an original part beside it is neither counted nor removed, as there is
        // nothing to take over its share.
        if (!original) {
            ++i;
            continue;
        }
        ++count;
        if (!merge) {
            ++i;
            continue;
        }
        // Shares of 70 and 30 leave the original part with 100, so the construction's total is
        // unchanged. The sum must come before the delete, which ends the life of r.
        original->SetDouble("Podil", original->GetDouble("Podil") + r->GetDouble("Podil"));
        delete rows->Extract(static_cast<unsigned short>(i));
    }
    return count;
}

}  // namespace

void TFPristavbyFrame::KaGrid1DeleteLine(TObject*, TKaDataObject* Item, int Row)
{
    // Merged before the notification, so frames that respond to it find the depreciation rows
    // already joined. Item must still exist here, because its name selects the rows.
    AnnexAnalyticRows(DataObject(), Item, true);
    if (TComponent* form = GetOwnerForm(this))
        NotifyFrames(form, this, 3, Row);
}

void TFPristavbyFrame::KaGrid1ButtonClicked(TObject*, int, int Row)
{
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList("Pristavba") : nullptr;
    // Row equal to the list size is the empty last row, which has no annex to open.
    if (!list || Row < 0 || Row >= list->GetSize())
        return;
    TKaDataObject* annex = list->GetItem(static_cast<unsigned short>(Row))->GetInternalData();
    if (!annex)
        return;
    // The annex has to be pending before the dialog is constructed, as the form picks up its data
    // on creation.
    SetPendingFormData(annex, nullptr);
    // The dialog is released as soon as it is closed.
    std::unique_ptr<TFPristavbaItem> dialog(CreateComponent<TFPristavbaItem>(static_cast<TComponent*>(nullptr)));
    dialog->SetDecree(GetDecreeIndexOfControl(this));
    RunDialog()(dialog.get());
    dialog.reset();
    // The dialog's result is not consulted: the names are read again and the other frames notified
    // however it was closed.
    KaGrid1->GetData();
    if (TComponent* form = GetOwnerForm(this))
        NotifyFrames(form, this, 2, 0);
}

void TFPristavbyFrame::KaGrid1CanDelete(TObject*, TKaDataObject* Item, int, bool& Result)
{
    // Refusal is the default, so each early return below leaves the annex in place.
    Result = false;
    TKaDataObject* data = DataObject();
    TKaList* annexes = data ? data->GetList("Pristavba") : nullptr;
    if (!Item || !annexes)
        return;
    int index = -1;
    // The annex is found by object identity, not by name, because the storey and volume rows refer
    // to it by its zero-based position: the third annex is 2 in their "Pristavba" byte.
    for (int i = 0; i < annexes->GetSize() && index < 0; ++i)
        if (annexes->GetItem(static_cast<unsigned short>(i))->GetInternalData() == Item)
            index = i;
    if (index < 0)
        return;
    // The storey and volume rows that name this annex.
    int counts[2] = {0, 0};
    const char* lists[2] = {"Podlazi", "OP"};
    for (int k = 0; k < 2; ++k) {
        TKaList* rows = data->GetList(lists[k]);
        for (int i = 0; rows && i < rows->GetSize(); ++i) {
            TKaDataObject* r = rows->GetItem(static_cast<unsigned short>(i))->GetInternalData();
            if (r && r->GetByte("Pristavba") == index)
                ++counts[k];
        }
    }
    std::string text = "Odstranit přístavbu „";
    text += Item->GetString("Nazev").c_str();
    text += "“?";
    if (counts[0] + counts[1] > 0) {
        text += "\nPřístavbu uvádějí řádky podlaží: " + std::to_string(counts[0]) +
                ", řádky obestavěného prostoru: " + std::to_string(counts[1]) +
                ". Budou uvedeny jako „Původní část“.";
    }
    // With merge false this only counts; the rows stay untouched in case the user declines.
    const int parts = AnnexAnalyticRows(data, Item, false);
    if (parts > 0)
        text += "\nPřístavbu uvádějí části konstrukcí analytického opotřebení: " + std::to_string(parts) +
                ". Jejich podíl připadne původní části konstrukce.";
    // Any answer other than Yes keeps the annex.
    Result = KaMessageBox(text.c_str(), "Potvrzení", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

// The storeys and volume rows hear of the removal from KaGrid1DeleteLine.
void TFPristavbyFrame::OdstranitClick(TObject*) { KaGrid1->DeleteLine(KaGrid1->Row()); }
