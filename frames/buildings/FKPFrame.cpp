// The saleability sub-frame.
#include "frames/buildings/FKPFrame.h"

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "frames/buildings/FrameControls.h"
#include "methods/KITables.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::Panel;
using framebuild::StackUnder;

namespace {
// The position in this array fixes both the control and the stored bit: entry i labels
// KaCheckBox(i + 2) and bit i + 1 of "Map KP". "Garáže" at index 9 is KaCheckBox11 on bit 10, so
// reordering the names would give the bits in stored documents another meaning.
const char* const kTypeNames[13] = {"Výroba",       "Obchod",          "Doprava a spoje", "Školy a kultura",
                                    "Zdavotnictví", "Zemědělství",     "Bytové domy",     "Sklady",
                                    "Inženýrské stavby", "Garáže",     "Rodinné domy",    "Chaty",
                                    "Byty"};
}

TFKPFrame::TFKPFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FKPFrame1");
    Hint = "KP";
    SetBounds(0, 0, 640, 236);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 640, 26);
    KaCheckBox1 = CheckBox(this, KaPanel1, "KaCheckBox1", "Nestanovovat koeficient Kp automaticky",
                           "No automaticky KP", 4, 4, 330);
    KaPanel3 = Panel(this, this, "KaPanel3", 26, 640, 150);
    KaLabel2 = Label(this, KaPanel3, "KaLabel2",
                     "Pro zjištění koeficientu Kp je nutné zadat typy objektů stojících na stejném pozemku.", 24, 2,
                     610);
    KaLabel3 = Label(this, KaPanel3, "KaLabel3", "Porgram sám zajistí výběr správného koeficientu Kp pro danou obec.",
                     24, 20, 610);
    // Three boxes to a row, filled from the left: i = 4 lands in column 1 of row 1, at x = 194 and
    // y = 64. The thirteenth box starts row 4 at y = 130, still inside the 150-high panel.
    for (int i = 0; i < 13; ++i) {
        const AnsiString name = AnsiString("KaCheckBox") + AnsiString(std::to_string(i + 2).c_str());
        TKaCheckBox* box = CheckBox(this, KaPanel3, name.c_str(), kTypeNames[i], "Map KP", 24 + (i % 3) * 170,
                                    42 + (i / 3) * 22, 165);
        // The thirteen boxes share one stored number, each owning one bit, and bit 13 does not fit
        // into a byte.
        box->IntType = TKaCheckBox::itDword;
        box->BitNr = i + 1;
        TypeBoxes[i] = box;
    }
    // A second name for the last box of the array, because "Byty" is offered only in modes 2 and
    // 6.
    KaCheckBox14 = TypeBoxes[12];
    KiPanel = Panel(this, this, "KiPanel", 176, 640, 58);
    KaLabel4 = Label(this, KiPanel, "KaLabel4", "Zatřídění objektu dle SKP:", 24, 6, 180);
    KaSelection1 = new TKaSelection(this);
    KaSelection1->SetName("KaSelection1");
    KaSelection1->SetParent(KiPanel);
    KaSelection1->SetReference("Sel Ki");
    KaSelection1->IntType = TKaSelection::itDWord;
    KaSelection1->SetBounds(208, 3, 360, 21);
    KaLabel5 = Label(this, KiPanel, "KaLabel5", "Hodnota koeficientu Ki:", 24, 34, 180);
    KaDoubleEdit2 = DoubleEdit(this, KiPanel, "KaDoubleEdit2", "Val Ki", 3, 208, 31, 70);
    // Ki is never typed here: KaSelection1ChangeData works it out from the classification and
    // writes it to the data.
    KaDoubleEdit2->SetEnabled(false);
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    KaSelection1->OnSetParams = [this](TObject* s) { KaSelection1SetParams(s); };
    KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
}

void TFKPFrame::UpdateFrame(int Mode, int)
{
    FMode = Mode;
    KaCheckBox1->SetCaption(Mode == 5 || Mode == 6 ? "Nestanovovat koeficient Kp a Ki automaticky"
                                                   : "Nestanovovat koeficient Kp automaticky");
    // Runs KaCheckBox1ChangeData again with the box's value. FMode must already hold the new mode,
    // as the handler lays out the panels by it.
    KaCheckBox1->ChangeData(true);
}

// Mode 0 hides the whole frame, and a clear box leaves just the first panel. Otherwise the frame's
// height is the bottom edge of the lowest panel in use, so a container stacking sub-frames gets
// the true size.
void TFKPFrame::KaCheckBox1ChangeData(TObject*, bool Value, bool)
{
    if (FMode == 0) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    if (!Value) {
        KaPanel3->SetVisible(false);
        KiPanel->SetVisible(false);
        SetHeight(KaPanel1->Height());
        return;
    }
    switch (FMode) {
    case 1:
    case 2:
    case 5:
    case 6:
        StackUnder(KaPanel3, KaPanel1);
        KaCheckBox14->SetVisible(FMode == 2 || FMode == 6);
        // Modes 5 and 6 are modes 1 and 2 with the Ki panel added below the type boxes.
        if (FMode >= 5) {
            StackUnder(KiPanel, KaPanel3);
            SetHeight(KiPanel->Top() + KiPanel->Height());
        } else {
            KiPanel->SetVisible(false);
            SetHeight(KaPanel3->Top() + KaPanel3->Height());
        }
        break;
    default:
        break;
    }
}

unsigned char TFKPFrame::DecreeCode() const
{
    auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(const_cast<TFKPFrame*>(this)));
    return form ? form->NextFrameDecree : 0;
}

void TFKPFrame::KaSelection1SetParams(TObject*)
{
    KaSelection1->AutoEraseData = false;
    // The list depends on the decree, so it is fetched each time the control asks. The mask drops
    // the top bit of the code: 0x8A and 0x0A both ask for list 10.
    KaSelection1->SetParams(const_cast<SelItem*>(ClassificationChoiceList(DecreeCode() & 0x7F)));
}

void TFKPFrame::KaSelection1ChangeData(TObject*, int Value, bool FromLoaded)
{
    // While a document loads, the stored Ki stays; working it out again would change the document
    // merely by opening it.
    if (FromLoaded)
        return;
    if (TKaDataObject* data = DataObject())
        data->SetDouble("Val Ki", PriceIndexForCode(DecreeCode() & 0x7F, static_cast<std::uint32_t>(Value)));
    // The value went into the data past the edit, so the edit has to read it back to show it.
    KaDoubleEdit2->GetData();
}
