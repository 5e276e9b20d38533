// The unfinished-construction sub-frame.
#include "frames/buildings/FNedostavbaFrame.h"

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FrameControls.h"
#include "platform/vcl/NumberFormat.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Panel;
using framebuild::StackUnder;
using framebuild::StringEdit;

// Shows a check box for an unfinished building and, below it, a grid of constructions with name,
// share and completion. The constructor puts the check box in one panel and the grid in another,
// so the handler can fold the lower one away and set the frame's height. The grid is bound to the
// record's "Konstrukce" list, but KaGrid1GetData fills its cells itself, and KaGrid1EnableCell
// decides by column which of them can be edited.
TFNedostavbaFrame::TFNedostavbaFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FNedostavbaFrame1");
    Hint = "Nedostavba";
    SetBounds(0, 0, 640, 150);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 640, 26);
    KaCheckBox1 = CheckBox(this, KaPanel1, "KaCheckBox1", "Nedokončená stavba", "Is nedostavba", 4, 4, 200);
    KaPanel2 = Panel(this, this, "KaPanel2", 26, 640, 124);
    KaStringEdit1 = StringEdit(this, KaPanel2, "KaStringEdit1", "Jmeno konstrukce", 0, 0, 200);
    KaDoubleEdit1 = DoubleEdit(this, KaPanel2, "KaDoubleEdit1", "Obj podil konstrukce", 1, 0, 0, 60);
    KaDoubleEdit2 = DoubleEdit(this, KaPanel2, "KaDoubleEdit2", "Rozestavenost konstrukce", 1, 0, 0, 60);
    // The three editors are patterns for the grid's columns, which name them in ColControls. They
    // are hidden because they are not fields of the panel in their own right.
    for (TKaWinControl* p : {static_cast<TKaWinControl*>(KaStringEdit1), static_cast<TKaWinControl*>(KaDoubleEdit1),
                             static_cast<TKaWinControl*>(KaDoubleEdit2)}) {
        p->SetControlFunction(cfGridPattern);
        p->SetVisible(false);
    }
    KaGrid1 = new TKaGrid(this);
    KaGrid1->SetName("KaGrid1");
    KaGrid1->SetParent(KaPanel2);
    KaGrid1->SetBounds(24, 2, 610, 118);
    KaGrid1->SetGridLineWidth(0);
    KaGrid1->SetColCount(8);
    const int widths[8] = {50, 200, 44, 64, 20, 100, 64, 20};
    for (int i = 0; i < 8; ++i)
        KaGrid1->SetColWidths(i, widths[i]);
    KaGrid1->SetDefaultRowHeight(22);
    KaGrid1->SetReference("Konstrukce");
    KaGrid1->SetReferenceType(rtSeqEditor);
    // One entry for each of the eight columns, in the order of the widths above. A plain entry is
    // the name of an editor and one with an asterisk is a caption. A changed order must also be
    // changed in KaGrid1GetData and KaGrid1EnableCell, which use fixed column numbers.
    for (const char* s : {"*Název:", "KaStringEdit1", "*Podíl:", "KaDoubleEdit1", "*%", "*Rozestavěnost:",
                          "KaDoubleEdit2", "*%"})
        KaGrid1->ColControls()->Add(s);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
    KaGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGrid1EnableCell(s, c, r, e); };
}

void TFNedostavbaFrame::UpdateFrame(int Mode, int)
{
    FMode = Mode;
    if (Mode == 0)
        SetVisible(false);
}

void TFNedostavbaFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    if (!Value) {
        KaPanel2->SetVisible(false);
        SetHeight(KaPanel1->Height());
        return;
    }
    // The panel is stacked first because the height is worked out from its Top.
    StackUnder(KaPanel2, KaPanel1);
    SetHeight(KaPanel2->Top() + KaPanel2->Height());
}

void TFNedostavbaFrame::KaGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    TKaDataObject* data = DataObject();
    TKaList* list = data ? data->GetList("Konstrukce") : nullptr;
    const int count = list ? list->GetSize() : 0;
    // One row more than the list holds: three constructions give four rows, the last with captions
    // and empty values. Without a data object or a list, that blank row is the only one.
    KaGrid1->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        // The row past the end has no item behind it, so the list is not asked for one and the
        // null row selects the empty texts below.
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        KaGrid1->SetCell(0, r, "Název:");
        KaGrid1->SetCell(1, r, row ? AnsiString(row->GetString("Jmeno konstrukce").c_str()) : AnsiString());
        KaGrid1->SetCell(2, r, "Podíl:");
        KaGrid1->SetCell(3, r, row ? FormatNumber(row->GetDouble("Obj podil konstrukce"), 2, 5, false) : AnsiString());
        KaGrid1->SetCell(4, r, "%");
        KaGrid1->SetCell(5, r, "Rozestavěnost:");
        KaGrid1->SetCell(6, r,
                         row ? FormatNumber(row->GetDouble("Rozestavenost konstrukce"), 2, 5, false) : AnsiString());
        KaGrid1->SetCell(7, r, "%");
    }
}

void TFNedostavbaFrame::KaGrid1EnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    // Columns 1, 3 and 6 hold the name, share and completion. The row does not matter, so the
    // blank last row can be edited too.
    Enabled = Col == 0 || Col == 2 || Col == 4 || Col == 5 || Col == 7 ? ecReadOnly : ecEditable;
}
