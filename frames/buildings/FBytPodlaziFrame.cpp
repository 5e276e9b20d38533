// The floor areas of a flat.
#include "frames/buildings/FBytPodlaziFrame.h"

#include <utility>

#include <cmath>

#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FrameControls.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::Label;
using framebuild::Panel;
using framebuild::StringEdit;

namespace {

// Builds one list of named areas: two hidden editors and the grid that borrows them. The three
// lists differ just in the number n and the data list, so a change here reaches them all.
TKaGrid* areaGrid(TFBytPodlaziFrame* f, TKaPanel* panel, int n, const char* list)
{
    // The suffix keeps component names unique within the frame, as the VCL demands: n = 2 gives
    // KaStringEdit2, KaExpEdit2 and KaGrid2.
    const AnsiString suffix = AnsiString(n);
    auto* name = StringEdit(f, panel, ("KaStringEdit" + suffix).c_str(), "Nazev", 0, 0, 200);
    // The editors are patterns for the grid's cells and are never shown in their own place. Their
    // references, "Nazev" and "Plocha", are fields of a list row, not of the flat.
    name->SetControlFunction(cfGridPattern);
    name->SetVisible(false);
    auto* area = new TKaExpEdit(f);
    area->SetName(("KaExpEdit" + suffix).c_str());
    area->SetParent(panel);
    area->SetReference("Plocha");
    area->SetEditWidth(250);
    area->SetResultText("= % m2");
    area->SetDecimalPlaces(2);
    area->SetControlFunction(cfGridPattern);
    area->SetVisible(false);
    auto* g = new TKaGrid(f);
    g->SetName(("KaGrid" + suffix).c_str());
    g->SetParent(panel);
    g->SetBounds(4, 22, 700, 70);
    g->SetGridLineWidth(0);
    // The four columns take 60 + 220 + 60 + 340 = 680 of the 700 pixels set above.
    g->SetColCount(4);
    g->SetColWidths(0, 60);
    g->SetColWidths(1, 220);
    g->SetColWidths(2, 60);
    g->SetColWidths(3, 340);
    g->SetDefaultRowHeight(22);
    g->AutoHeight = true;
    g->SetReference(list);
    g->SetReferenceType(rtSeqEditor);
    // One entry per column, in column order: caption, name editor, caption, area editor. Editors
    // are found by name, so they must be named before this point.
    g->ColControls()->Add("*název:");
    g->ColControls()->Add(name->Name());
    g->ColControls()->Add("*plocha:");
    g->ColControls()->Add(area->Name());
    g->OnGetData = [f](TObject* s, bool& c) { f->KaGridGetData(s, c); };
    g->OnEnableCell = [f](TObject* s, int c, int r, eEnableCell& e) { f->KaGridEnableCell(s, c, r, e); };
    return g;
}

}  // namespace

// The positions given to the panels are provisional; FitPanels replaces them once the three grids
// exist.
TFBytPodlaziFrame::TFBytPodlaziFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FBytPodlaziFrame1");
    SetBounds(0, 0, 720, 300);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 720, 100);
    KaLabel1 = Label(this, KaPanel1, "KaLabel1", "Podlahové plochy bytů:", 4, 2, 300);
    KaGrid1 = areaGrid(this, KaPanel1, 1, "Plocha");
    KaPanel2 = Panel(this, this, "KaPanel2", 100, 720, 100);
    KaLabel2 = Label(this, KaPanel2, "KaLabel2", "Podlahové plochy balkonů:", 4, 2, 300);
    KaGrid2 = areaGrid(this, KaPanel2, 2, "Plocha B");
    KaPanel3 = Panel(this, this, "KaPanel3", 200, 720, 100);
    KaLabel3 = Label(this, KaPanel3, "KaLabel3", "Podlahové plochy teras a sklepů:", 4, 2, 300);
    KaGrid3 = areaGrid(this, KaPanel3, 3, "Plocha T");
    // The three lists grow and shrink with their rows; the frame follows.
    for (TKaGrid* g : {KaGrid1, KaGrid2, KaGrid3})
        g->OnResize = [this](TObject*) { FitPanels(); };
    FitPanels();
}

// Stacks the panels from the grids' real heights. With each grid at top 22 and 70 high, a panel is
// 22 + 70 + 6 = 98, the panels start at 0, 98 and 196, and the frame becomes 294 high.
void TFBytPodlaziFrame::FitPanels()
{
    int top = 0;
    for (auto [panel, grid] : {std::pair<TKaPanel*, TKaGrid*>{KaPanel1, KaGrid1}, {KaPanel2, KaGrid2},
                               {KaPanel3, KaGrid3}}) {
        if (!panel || !grid)
            return;  // still being built
        panel->SetTop(top);
        panel->SetHeight(grid->Top() + grid->Height() + 6);
        top += panel->Height();
    }
    SetHeight(top);
}

// Index 8 still gives the caption without cellars, 9 the one with them. Just the caption changes;
// the rows stay in the same list, "Plocha T".
void TFBytPodlaziFrame::UpdateFrame(int Decree, int)
{
    KaLabel3->SetCaption(IsDecreeAtMost(static_cast<unsigned char>(Decree), 8) ? "Podlahové plochy teras:"
                                                                               : "Podlahové plochy teras a sklepů:");
}

// Fills whichever of the three grids asks, finding its data list through the grid's own reference.
void TFBytPodlaziFrame::KaGridGetData(TObject* Sender, bool& Custom)
{
    auto* grid = dynamic_cast<TKaGrid*>(Sender);
    if (!grid)
        return;
    // Tells the grid that its cells are supplied here. A sender that is no grid has already
    // returned and leaves the flag as it was.
    Custom = true;
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList(grid->Reference().c_str()) : nullptr;
    const int count = list ? list->GetSize() : 0;
    // One row more than the list has items: three areas give four rows, the last one blank for a
    // new entry. With no data or no list the blank row stands alone.
    grid->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        // The test r < count comes first, so the list is not touched for the blank row, nor when
        // it is null.
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        grid->SetCell(0, r, "název:");
        grid->SetCell(1, r, row ? AnsiString(row->GetString("Nazev").c_str()) : AnsiString());
        grid->SetCell(2, r, "plocha:");
        if (row) {
            // The cell shows both the formula as typed and its value, so the expression is
            // evaluated each time the grid is filled.
            const TKaExpression& e = row->GetExpression("Plocha");
            grid->SetCell(3, r, FormulaCellText(AnsiString(e.c_str()), e.Evaluate(), "m2", 8));
        } else {
            // NAN marks that there is no value yet, which a 0 would not tell apart from a real
            // area of zero.
            grid->SetCell(3, r, FormulaCellText(AnsiString(), NAN, "m2"));
        }
    }
}

// Columns 0 and 2 hold the captions and stay locked. The row is not looked at, so the blank last
// row can be typed into.
void TFBytPodlaziFrame::KaGridEnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    Enabled = Col == 0 || Col == 2 ? ecReadOnly : ecEditable;
}
