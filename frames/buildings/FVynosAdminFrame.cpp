// The income sub-frame.
#include "frames/buildings/FVynosAdminFrame.h"

#include "Kalix/controls/KaSelection.h"
#include "frames/buildings/FrameControls.h"
#include "methods/IncomeAdminAdjustment.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::Panel;

// The capitalisation rate and the use purpose both get a row here, and ApplyLayout later shows
// just one of them. The two change handlers are attached at the end, when the panels and edits
// they touch exist.
TFVynosAdminFrame::TFVynosAdminFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FVynosAdminFrame1");
    Hint = "Vynos";
    SetBounds(0, 0, 560, 268);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 560, 26);
    KaPanel1->SetAlign(alTop);
    KaCheckBox1 = CheckBox(this, KaPanel1, "KaCheckBox1", "Výnosová metoda", "Is vynos", 4, 4, 200);
    KaPanel2 = Panel(this, this, "KaPanel2", 26, 560, 242);
    KaPanel2->SetAlign(alTop);
    struct Row {
        const char* caption;
        const char* item;
        TKaDoubleEdit** edit;
        const char* name;
    };
    // The table keeps the addresses of the member pointers, so the loop below fills the members
    // themselves through r.edit. A new cost row needs its own entry and 26 more pixels in
    // KaPanel2.
    const Row rows[] = {
        {"Roční nájemné:", "Rocni najemne", &KaDoubleEdit1, "KaDoubleEdit1"},
        {"Daň z nemovitosti:", "Dan z nemovitosti", &KaDoubleEdit2, "KaDoubleEdit2"},
        {"Pojistné nemovitosti:", "Pojistne nemovitosti", &KaDoubleEdit3, "KaDoubleEdit3"},
        {"Odpisy:", "Odpisy", &KaDoubleEdit4, "KaDoubleEdit4"},
        {"Náklady na údržbu:", "Udrzba", &KaDoubleEdit5, "KaDoubleEdit5"},
        {"Náklady na správu objektu:", "Sprava", &KaDoubleEdit6, "KaDoubleEdit6"},
        {"Nájemné z pozemku:", "Najemne z pozemku", &KaDoubleEdit8, "KaDoubleEdit8"},
    };
    int y = 2;
    int i = 0;
    // Rows start at 2 and step by 26, so these seven end at 158. The rate then lands at 184 and
    // the purpose at 210, inside the panel's 242.
    for (const Row& r : rows) {
        Label(this, KaPanel2, (AnsiString("KaLabelV") + AnsiString(i)).c_str(), r.caption, 24, y + 2, 190);
        *r.edit = DoubleEdit(this, KaPanel2, r.name, r.item, 2, 220, y, 120);
        Label(this, KaPanel2, (AnsiString("KaLabelK") + AnsiString(i)).c_str(), "Kč", 344, y + 2, 24);
        y += 26;
        ++i;
    }
    KapLabel = Label(this, KaPanel2, "KapLabel", "Kapitalizace:", 24, y + 2, 190);
    KaDoubleEdit9 = DoubleEdit(this, KaPanel2, "KaDoubleEdit9", "Kapitalizace", 2, 220, y, 80);
    KapUnitLabel = Label(this, KaPanel2, "KapUnitLabel", "%", 304, y + 2, 20);
    y += 26;
    DruhLabel = Label(this, KaPanel2, "DruhLabel", "Účel užití stavby:", 24, y + 2, 190);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(KaPanel2);
    KaSelection1->SetReference("Druh kap");
    KaSelection1->SetBounds(220, y, 320, 21);

    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
}

// Every mode but 1 counts as the purpose layout, so callers test for 1 or 2 first. Rows are not
// moved: in mode 2 the place of the rate at 184 stays blank.
void TFVynosAdminFrame::ApplyLayout(int mode)
{
    const bool rate = mode == 1;
    KapLabel->SetVisible(rate);
    KaDoubleEdit9->SetVisible(rate);
    KapUnitLabel->SetVisible(rate);
    DruhLabel->SetVisible(!rate);
    KaSelection1->SetVisible(!rate);
}

// The mode is stored before any branch because KaCheckBox1ChangeData reads it later. A mode above
// 2 changes nothing visible here, and the frame is hidden when that handler next runs.
void TFVynosAdminFrame::UpdateFrame(int Mode, int)
{
    FMode = Mode;
    if (Mode == 0) {
        SetVisible(false);
        return;
    }
    if (Mode == 1 || Mode == 2) {
        SetVisible(true);
        ApplyLayout(Mode);
    }
}

// Unticked, the frame shrinks to the 26 of its header; ticked, it is 26 + 242 = 268. In mode 0
// neither branch applies and the frame stays hidden.
void TFVynosAdminFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    if (FMode > 2)
        SetVisible(false);
    else if (FMode == 1 || FMode == 2)
        ApplyLayout(FMode);
    KaPanel2->SetVisible(Value);
    SetHeight(KaPanel1->Height() + (Value ? KaPanel2->Height() : 0));
}

void TFVynosAdminFrame::KaSelection1SetParams(TObject*)
{
    KaSelection1->SetParams(const_cast<SelItem*>(IncomeAdminKinds()));
}
