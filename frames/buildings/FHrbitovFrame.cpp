// The cemetery-structure frame.
#include "frames/buildings/FHrbitovFrame.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "methods/HrbitovniStavby.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::StringEdit;

namespace {

// One row per decree index 1 to 10, read as kGraveModes[d - 1]; the columns are the modes
// UpdateFrame hands to the monument, saleability, Kp correction and radon sub-frames, in that
// order. Index 3, for example, gives 1, 1, 0 and 1.
constexpr int kGraveModes[10][4] = {{2, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1},
                               {0, 2, 1, 1}, {0, 2, 1, 1}, {0, 2, 2, 1}, {0, 2, 2, 1}, {0, 2, 3, 1}};

// The quantity's result pattern and the price unit of a construction kind;
// a kind outside the table has none.
const char* resultPattern(unsigned kind)
{
    // The "%" marks where quantityCell puts the evaluated number. The results are string literals,
    // so KaGrid1GetExprLabelText can hand the pointer on without anyone having to free it.
    switch (CemeteryKindUnit(kind)) {
    case cuMetres: return "= % m";
    case cuArea: return "= % m2";
    case cuPieces: return "= % ks";
    case cuVolume: return "= % m3";
    default: return "";
    }
}

const char* priceUnit(unsigned kind)
{
    // Has the same cases as resultPattern. A unit added to one switch must be added to the other,
    // or a row would show its quantity and its price in units that do not match.
    switch (CemeteryKindUnit(kind)) {
    case cuMetres: return "Kč/m";
    case cuArea: return "Kč/m2";
    case cuPieces: return "Kč/ks";
    case cuVolume: return "Kč/m3";
    default: return "";
    }
}

AnsiString tableText(const SelItem* table, unsigned key)
{
    // The table test comes first so that FindSelItem is not called with a null table. A missing
    // table, a key from SEL_GROUP up, an unknown key and an item without text give an empty cell
    // alike.
    const SelItem* s = table && key < SEL_GROUP ? FindSelItem(key, table) : nullptr;
    return s && s->text ? AnsiString(s->text) : AnsiString();
}

// The quantity cell: the formula, then its result in the kind's pattern
// with the value (one decimal) or "???" in place of "%".
AnsiString quantityCell(TKaDataObject* row, unsigned kind)
{
    const TKaExpression& e = row->GetExpression("Mnozstvi");
    const double v = e.Evaluate();
    const AnsiString value = std::isfinite(v) ? FormatNumber(v, 1, 0, true) : AnsiString("???");
    std::string pattern = resultPattern(kind);
    const std::size_t at = pattern.find('%');
    // A kind without a unit has an empty pattern and so no "%"; std::string::replace would throw
    // at npos. Such a cell ends right after the semicolon.
    if (at != std::string::npos)
        pattern.replace(at, 1, value.c_str());
    return AnsiString(e.c_str()) + ";" + pattern.c_str();
}

// Grouped by thousands as every other figure of the window.
AnsiString priceText(double v) { return std::isnan(v) ? AnsiString() : FormatNumber(v, 2, 0, true); }

}  // namespace

// Creates the hidden cell editors first, then the grid that refers to them by name, then the
// sub-frames, and wires the handlers last, when the controls they use exist.
TFHrbitovFrame::TFHrbitovFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FHrbitovFrame");
    TabSheet1->SetCaption("Zatřídění");
    TabSheet2->SetCaption("Popis");
    TKaPanel* p = Row("KaPanel1", 100);
    Label(this, p, "KaLabel1", "Seznam hřbitovních staveb:", 8, 2, 300);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(p);
    KaSelection1->SetReference("Typ");
    KaSelection1->SetControlFunction(cfGridPattern);
    // The choices keep to their cells (a text fitted width would cover the
    // caption beside).
    KaSelection1->SetAutoWidth(false);
    KaSelection1->SetVisible(false);
    KaSelection2 = new TKaSelection(this);
    KaSelection2->SetName("KaSelection2");
    KaSelection2->SetParent(p);
    KaSelection2->SetReference("Material");
    KaSelection2->SetControlFunction(cfGridPattern);
    KaSelection2->SetAutoWidth(false);
    KaSelection2->SetVisible(false);
    KaStringEdit1 = StringEdit(this, p, "KaStringEdit1", "Nazev", 0, 0, 96);
    KaStringEdit1->SetControlFunction(cfGridPattern);
    KaStringEdit1->SetVisible(false);
    KaExpEdit1 = new TKaExpEdit(this);
    KaExpEdit1->SetName("KaExpEdit1");
    KaExpEdit1->SetParent(p);
    KaExpEdit1->SetReference("Mnozstvi");
    KaExpEdit1->SetEditWidth(40);
    KaExpEdit1->SetDecimalPlaces(1);
    // A fixed starting text; the unit of an actual row is supplied by KaGrid1GetExprLabelText.
    KaExpEdit1->SetResultText("= % bm");
    KaExpEdit1->SetControlFunction(cfGridPattern);
    KaExpEdit1->SetVisible(false);
    KaDoubleEdit1 = DoubleEdit(this, p, "KaDoubleEdit1", "Jed cena", 2, 0, 0, 64);
    KaDoubleEdit1->SetControlFunction(cfGridPattern);
    KaDoubleEdit1->SetVisible(false);

    KaGrid1 = new TKaGrid(this);
    KaGrid1->SetName("KaGrid1");
    KaGrid1->SetParent(p);
    KaGrid1->SetBounds(4, 22, 880, 70);
    KaGrid1->SetGridLineWidth(0);
    KaGrid1->SetColCount(11);
    // Captions stand in the even columns and values in the odd ones. The widths add up to 870
    // within a grid 880 wide, so widening a column by more than 10 needs a wider grid or a
    // narrower neighbour.
    const int widths[11] = {74, 120, 58, 150, 40, 90, 62, 120, 52, 64, 40};
    for (int i = 0; i < 11; ++i)
        KaGrid1->SetColWidths(i, widths[i]);
    KaGrid1->SetDefaultRowHeight(22);
    KaGrid1->AutoHeight = true;
    // This must stay the list that RowData and KaGrid1GetData read, because grid row r is taken as
    // item r of it.
    KaGrid1->SetReference("H konstrukce");
    KaGrid1->SetReferenceType(rtSeqEditor);
    // One entry per column, in column order: a starred entry is a caption, the others are the
    // names given to the editors above. Renaming an editor or shifting an entry breaks the
    // pairing, and KaGrid1EnableCell relies on the same even and odd order.
    for (const char* s : {"*konstrukce:", "KaSelection1", "*materiál:", "KaSelection2", "*popis:", "KaStringEdit1",
                          "*množství:", "KaExpEdit1", "*j. cena:", "KaDoubleEdit1", "*Kč/m"})
        KaGrid1->ColControls()->Add(s);

    TKaPanel* q = Row("KaPanel2", 54);
    KaCheckBox1 = CheckBox(this, q, "KaCheckBox1", "Připočíst cenu za montáž", "Pripocist montaz", 4, 2, 260);
    Label(this, q, "KaLabel2", "Cena hřbitovního zařízení:", 8, 30, 200);
    KaDoubleEdit2 = DoubleEdit(this, q, "KaDoubleEdit2", "Cena zarizeni", 2, 210, 28, 120);
    Label(this, q, "KaLabel3", "Kč", 334, 30, 20);

    FKPamatkaFrame1 = SubFrame<TFKPamatkaFrame>("FKPamatkaFrame1", "Pamatka");
    // The saleability frame and the Kp correction frame are bound to the same "KP" data.
    FKPFrame1 = SubFrame<TFKPFrame>("FKPFrame1", "KP");
    FKorekceKPFrame1 = SubFrame<TFKorekceKPFrame>("FKorekceKPFrame1", "KP");
    FOpotrebeniFrame1 = SubFrame<TFOpotrebeniFrame>("FOpotrebeniFrame1", "Opotrebeni");
    FRadonFrame1 = SubFrame<TFRadonFrame>("FRadonFrame1", "Radon");
    FVPodilFrame1 = SubFrame<TFVPodilFrame>("FVPodilFrame1", "VPodil");

    GrowWithGrid(p, KaGrid1);
    KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
    KaGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGrid1EnableCell(s, c, r, e); };
    KaGrid1->OnDataChanged = [this](TObject* s, int c, int r) { KaGrid1DataChanged(s, c, r); };
    KaGrid1->OnGetExprLabelText = [this](TObject* s, int c, int r, const char*& t) {
        KaGrid1GetExprLabelText(s, c, r, t);
    };
    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection2->OnSetParams = [this](TObject* s) { KaSelection2SetParams(s); };
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
}

void TFHrbitovFrame::UpdateFrame(Byte)
{
    // The decree comes from the control itself; the argument is not used.
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    // Keeps d - 1 inside the ten-row table. With an index out of range the mode-driven sub-frames
    // stay as they were, while the wear frame below still receives d.
    if (d >= 1 && d <= DECREE_COUNT) {
        const int* m = kGraveModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m[0], -1);
        FKPFrame1->UpdateFrame(m[1], -1);
        FKorekceKPFrame1->UpdateFrame(m[2], -1);
        FRadonFrame1->UpdateFrame(m[3], -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
    }
    FOpotrebeniFrame1->UpdateFrame(1, d);
    Restack();
}

// Gives null without a data object or list and for a row outside the list, which covers both the
// blank last row and the -1 of RowOfPath. Callers must test the result.
TKaDataObject* TFHrbitovFrame::RowData(int row)
{
    TKaList* list = DataObject() ? DataObject()->GetList("H konstrukce") : nullptr;
    if (!list || row < 0 || row >= list->GetSize())
        return nullptr;
    TKaBasic* b = list->GetItem(static_cast<unsigned short>(row));
    return b ? b->GetInternalData() : nullptr;
}

void TFHrbitovFrame::KaGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    TKaList* list = DataObject() ? DataObject()->GetList("H konstrukce") : nullptr;
    const int count = list ? list->GetSize() : 0;
    // One row more than the list holds, for a new construction: three items give rows 0 to 3, and
    // row 3 has no data behind it.
    KaGrid1->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        TKaDataObject* row = r < count ? RowData(r) : nullptr;
        KaGrid1->SetCell(0, r, "konstrukce:");
        KaGrid1->SetCell(2, r, "materiál:");
        KaGrid1->SetCell(4, r, "popis:");
        KaGrid1->SetCell(6, r, "množství:");
        KaGrid1->SetCell(8, r, "j. cena:");
        // The blank row reads in metres until it has a kind, in step with KaGrid1GetExprLabelText.
        // Its quantity starts with the semicolon because there is no formula yet.
        if (!row) {
            for (int c : {1, 3, 5, 9})
                KaGrid1->SetCell(c, r, AnsiString());
            KaGrid1->SetCell(7, r, ";= ??? m");
            KaGrid1->SetCell(10, r, "Kč/m");
            continue;
        }
        // The kind is needed before the other cells: it selects the table in which the material
        // key is looked up, and the units of quantity and price.
        const unsigned kind = row->GetByte("Typ");
        KaGrid1->SetCell(1, r, tableText(CemeteryKinds(), kind));
        KaGrid1->SetCell(3, r, tableText(CemeteryMaterialsOfKind(kind), row->GetByte("Material")));
        KaGrid1->SetCell(5, r, AnsiString(row->GetString("Nazev").c_str()));
        KaGrid1->SetCell(7, r, quantityCell(row, kind));
        KaGrid1->SetCell(9, r, priceText(row->GetDouble("Jed cena")));
        KaGrid1->SetCell(10, r, priceUnit(kind));
    }
}

void TFHrbitovFrame::KaGrid1EnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    // Columns 0, 2, 4, 6 and 8 are captions and 10 is the price unit, which follows from the kind;
    // 1, 3, 5, 7 and 9 take input.
    Enabled = Col % 2 == 0 ? ecReadOnly : ecEditable;
}

void TFHrbitovFrame::KaGrid1GetExprLabelText(TObject*, int, int Row, const char*& Result)
{
    TKaDataObject* row = RowData(Row);
    // The new row's quantity reads in metres, as its cell does.
    Result = row ? resultPattern(row->GetByte("Typ")) : "= % m";
}

void TFHrbitovFrame::KaGrid1DataChanged(TObject*, int Col, int Row)
{
    TKaDataObject* row = RowData(Row);
    // Just the kind (column 1) and the material (column 3) determine the table price. Edits
    // elsewhere leave it alone, so a price typed in column 9 stays until one of those two changes.
    if (!row || (Col != 1 && Col != 3))
        return;
    const unsigned kind = row->GetByte("Typ");
    if (Col == 1) {
        row->SetDouble("Jed cena", CemeteryUnitPrice(kind, row->GetByte("Material")));
        KaGrid1->SetCell(10, Row, priceUnit(kind));
        // The material is brought into the kind's table.
        const unsigned material = row->GetByte("Material");
        // Kinds 4 and 5 accept materials 0 to 3, kinds 6 and 7 just 0. A row with material 2
        // switched to kind 6 therefore drops to material 0, while kind 4 would keep the 2.
        if (((kind == 4 || kind == 5) && material > 3) || ((kind == 6 || kind == 7) && material != 0))
            row->SetByte("Material", 0);
        KaGrid1->SetCell(3, Row, tableText(CemeteryMaterialsOfKind(kind), row->GetByte("Material")));
        KaGrid1->SetCell(7, Row, quantityCell(row, kind));
        for (int c : {3, 7, 10})
            KaGrid1->RepaintCell(c, Row);
    }
    // Runs for both columns. After a change of kind the price is looked up again here because the
    // material may just have been reset, and the price must belong to the material now stored.
    row->SetDouble("Jed cena", CemeteryUnitPrice(kind, row->GetByte("Material")));
    KaGrid1->SetCell(9, Row, priceText(row->GetDouble("Jed cena")));
    KaGrid1->RepaintCell(9, Row);
}

int TFHrbitovFrame::RowOfPath(const AnsiString& path)
{
    const std::string p(path.c_str());
    const std::size_t hash = p.find('#');
    if (hash == std::string::npos)
        return -1;
    const std::size_t dot = p.rfind('.');
    // Takes the text between "#" and the last dot, or up to the end when no dot follows the "#".
    // In "H konstrukce.#3.Material" these stand at 13 and 15, so one character, "3", is cut out;
    // "H konstrukce.#3" gives "3" as well.
    const std::string digits = p.substr(hash + 1, dot == std::string::npos || dot < hash ? std::string::npos
                                                                                            : dot - hash - 1);
    // The limit of five digits keeps atoi within the range of int. Anything but plain digits, such
    // as a deeper path that leaves "3.A", is refused.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(digits.c_str());
}

void TFHrbitovFrame::KaSelection1SetParams(TObject* Sender)
{
    // The sender may be an editor other than the pattern control, so the list goes to whichever
    // selection asked; a sender of another type falls back to KaSelection1.
    if (auto* s = dynamic_cast<TKaSelection*>(Sender))
        s->SetParams(const_cast<SelItem*>(CemeteryKinds()));
    else
        KaSelection1->SetParams(const_cast<SelItem*>(CemeteryKinds()));
}

void TFHrbitovFrame::KaSelection2SetParams(TObject* Sender)
{
    auto* s = dynamic_cast<TKaSelection*>(Sender);
    if (!s)
        s = KaSelection2;
    // The editor of a row names it in its item path; anything else (or a row
    // beyond the list) counts as kind 0.
    TKaDataObject* row = RowData(RowOfPath(s->Reference()));
    unsigned kind = row ? row->GetByte("Typ") : 0;
    const SelItem* table = CemeteryMaterialsOfKind(kind);
    // A kind without a material table of its own still gets a list to choose from, so the
    // selection is not given a null one.
    s->SetParams(const_cast<SelItem*>(table ? table : CemeteryMaterials5()));
}

// Refills the grid from the stored rows; neither the new value nor the loading flag matters here.
void TFHrbitovFrame::KaCheckBox1ChangeData(TObject*, bool, bool) { KaGrid1->GetData(); }
