/*
 * Builds a frame of four stacked panels: use, the unit's state, the building, and the building's
 * state. The constructor creates the controls, ties them by item name to the data object and hangs
 * the change handlers on them as lambdas. Those handlers enable or show dependent controls, and
 * the reconstruction ones pass the work to helpers shared with the building frame. SetMode hides
 * the first two panels for mode 1, and Stack then places the visible ones below each other.
 */
#include "bank/pages/FQZAdditional2Jednotka.h"

#include <algorithm>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/CodeBooks.h"
#include "bank/pages/QZControls.h"

using kacontrols::Make;
using qzcontrols::BookChoice;
using qzcontrols::Check;
using qzcontrols::Choice;
using qzcontrols::CompleteReconstructionChanged;
using qzcontrols::HouseKinds;
using qzpage::Label;
using qzcontrols::Panel;
using qzcontrols::PartialReconstructionChanged;
using qzcontrols::RadioRow;
using qzcontrols::UseChoices;
using qzcontrols::Year;
using qzcontrols::YesNo;

namespace {

// Shared by the frame, its panels and, less 16 for the margins, the rich texts.
constexpr int kAdditional2JednotkaWidth = 820;
// The entry of the construction code book that asks for a description.
constexpr std::int32_t kUnitDescribedConstruction = 6;

// The position in each of these lists is also the bit number in the stored item, so reordering the
// captions would change the meaning of saved data. A new caption also needs a larger array, a left
// and a width in the constructor.
const char* const kUnitParts[5] = {"sociální zařízení", "kuchyňská linka", "podlahy", "okna", "ostatní"};
const char* const kBuildingParts[4] = {"střecha", "fasáda, zateplení", "okna, dveře", "rekonstrukce v interiéru domu"};

// Makes a number edit with a range given by the caller. The integer type must be able to hold max.
TKaIntEdit* intNumber(TComponent* owner, TWinControl* parent, const char* name, const char* item, eIntType type, int min,
                   int max, int x, int y)
{
    auto* e = Make<TKaIntEdit>(owner, parent, name, x, y, 60, 21);
    e->SetReference(item);
    e->SetIntType(type);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->allowedNaN = true;
    return e;
}

// Makes a rich text across the panel and leaves it hidden; the defects checkbox beside it decides
// when it is shown. The context number is handed back through the reference parameter.
TKaRichText* richText(TComponent* owner, TWinControl* parent, const char* name, const char* item, int y)
{
    auto* r = Make<TKaRichText>(owner, parent, name, 8, y, kAdditional2JednotkaWidth - 16, 70);
    r->SetReference(item);
    r->OnGetContext = [](TObject*, unsigned short& context) { context = 501; };
    r->SetVisible(false);
    return r;
}

}  // namespace

TFQZAdditional2Jednotka::TFQZAdditional2Jednotka(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZAdditional2Jednotka");
    Hint = "AdditionalQZ";
    // The height is provisional, as Stack sets the real one at the end of the constructor.
    SetBounds(0, 0, kAdditional2JednotkaWidth, 700);

    // Use.
    KaPanel12 = Panel(this, this, "KaPanel12", kAdditional2JednotkaWidth, 30);
    Label(this, KaPanel12, "KaLabel1", "Nemovitost je běžně užívána:", 8, 8, 250);
    // The row has to be built before the share edit, whose position is worked out from its left
    // and width.
    KaGroupBox1 = RadioRow(this, KaPanel12, "KaGroupBox1", UseChoices(), 260, 3, 80);
    // Lets a chosen answer be taken back, so the question can return to unanswered.
    KaGroupBox1->AllowUncheck = true;
    KaGroupBox1->SetReference("Užívání nemovitosti");
    // The share follows the last choice ("pouze z"), however wide the row.
    const int share = std::max(520, KaGroupBox1->Left() + KaGroupBox1->Width() + 8);
    // A row 240 wide at 260 ends at 500, and with the gap of 8 that is 508, so 520 wins. A row 300
    // wide gives 568. The percent sign stands 4 past the edit, at 584 or 632.
    KaDoubleEdit1 = Make<TKaDoubleEdit>(this, KaPanel12, "KaDoubleEdit1", share, 6, 60, 21);
    KaDoubleEdit1->SetReference("Procento užívání nemovitosti");
    KaDoubleEdit1->SetMaxValue(100);
    KaLabel2 = Label(this, KaPanel12, "KaLabel2", "%", share + 64, 8, 20);
    // Choice 3 is the one that needs a share. The handler ignores the loading flag, so a loaded
    // choice enables the edit as well. Another choice merely disables it: the typed share is not
    // cleared here.
    KaGroupBox1->OnChangeData = [this](TObject*, std::int32_t v, bool) {
        KaDoubleEdit1->SetEnabled(v == 3);
        KaLabel2->SetEnabled(v == 3);
    };
    // "pouze z" reads with its share beside it, which is typed once it is
    // chosen.
    KaDoubleEdit1->SetEnabled(false);
    KaLabel2->SetEnabled(false);

    // The unit's state.
    KaPanel10 = Panel(this, this, "KaPanel10", kAdditional2JednotkaWidth, 190);
    // The checkbox has its own flag item, separate from the text below it.
    KaCheckBox1 = Check(this, KaPanel10, "KaCheckBox1", "Závady jednotky", "IsZávadyJednotky", -1, 8, 6, 200);
    KaRichText1 = richText(this, KaPanel10, "KaRichText1", "Závady jednotky", 30);
    // Unticking hides the text without erasing it. Its place, from 30 to 100, stays reserved, so
    // the rows from 108 down do not move and the panel keeps its height.
    KaCheckBox1->OnChangeData = [this](TObject*, bool v, bool) { KaRichText1->SetVisible(v); };
    Label(this, KaPanel10, "KaLabel3", "Rekonstrukce:", 8, 108, 100);
    // Lefts and widths belong together: each box ends 2 before the next begins, for example 110 +
    // 148 = 258 and then 260. A longer caption means shifting all that follow.
    const int unitLefts[5] = {110, 260, 400, 490, 570};
    const int unitWidths[5] = {148, 138, 88, 78, 100};
    for (int b = 0; b < 5; ++b) {
        UnitParts[b] = Check(this, KaPanel10, ("KaCheckBoxJ" + std::to_string(b)).c_str(), kUnitParts[b],
                             "Rekonstrukce jednotky", b, unitLefts[b], 106, unitWidths[b]);
        // The parts start disabled and are handed to PartialReconstructionChanged when "dílčí"
        // changes.
        UnitParts[b]->SetEnabled(false);
    }
    // This box and "dílčí" share one item as bits 1 and 0, so complete alone is 2, partial alone
    // is 1 and both together are 3.
    KaCheckBox7 = Check(this, KaPanel10, "KaCheckBox7", "celková", "Druh rekonstrukce J", 1, 8, 134, 90);
    KaLabel4 = Label(this, KaPanel10, "KaLabel4", "Poslední rekonstrukce v roce:", 110, 136, 220);
    KaIntEdit1 = Year(this, KaPanel10, "KaIntEdit1", "Rekonstrukce jednotky rok", 1901, 2099, 332, 134);
    // DataObject() is asked for inside the handler, so it gives the object attached at the time of
    // the change and not the one at construction.
    KaCheckBox7->OnChangeData = [this](TObject*, bool v, bool l) {
        CompleteReconstructionChanged(DataObject(), "Rekonstrukce jednotky rok", KaIntEdit1, KaLabel4, v, l);
    };
    KaCheckBox8 = Check(this, KaPanel10, "KaCheckBox8", "dílčí", "Druh rekonstrukce J", 0, 8, 162, 90);
    KaLabel5 = Label(this, KaPanel10, "KaLabel5", "Popis dílčí rekonstrukce:", 110, 164, 180);
    KaStringEdit1 = Make<TKaStringEdit>(this, KaPanel10, "KaStringEdit1", 282, 162, 200, 21);
    KaStringEdit1->SetReference("Popis dílčí rekonstrukce");
    KaLabel6 = Label(this, KaPanel10, "KaLabel6", "Poslední dílčí rekonstrukce v roce:", 490, 164, 252);
    KaIntEdit2 = Year(this, KaPanel10, "KaIntEdit2", "Dílčí rekonstrukce jednotky rok", 1901, 2099, 744, 162);
    // Besides the five parts and the year, the description and both labels are passed along as
    // controls that depend on this choice.
    KaCheckBox8->OnChangeData = [this](TObject*, bool v, bool l) {
        PartialReconstructionChanged(DataObject(), "Rekonstrukce jednotky", "Dílčí rekonstrukce jednotky rok",
                                     {UnitParts[0], UnitParts[1], UnitParts[2], UnitParts[3], UnitParts[4]},
                                     KaIntEdit2, {KaLabel5, KaStringEdit1, KaLabel6}, v, l);
    };

    // The building.
    KaPanel3 = Panel(this, this, "KaPanel3", kAdditional2JednotkaWidth, 150);
    Label(this, KaPanel3, "KaLabel7", "Budova", 8, 4, 100);
    // The kind of the building, captioned as on a house's page: the XML
    // check's messages name it so.
    Label(this, KaPanel3, "KaLabel23", "Druh stavby:", 8, 28, 90);
    Choice(this, KaPanel3, "KaSelection1", "Typ budovy", HouseKinds(), 100, 26, 150);
    Label(this, KaPanel3, "KaLabel8", "/ počet sekcí:", 258, 28, 96);
    intNumber(this, KaPanel3, "KaIntEdit3", "Počet sekcí", itWord, 0, 0, 356, 26);
    Label(this, KaPanel3, "KaLabel9", "Počet podlaží PP / NP:", 430, 28, 160);
    intNumber(this, KaPanel3, "KaIntEdit4", "Počet PP podlaží", itWord, 0, 10, 592, 26);
    // Lowest values differ: the PP count may be 0, while the NP count starts at 1.
    intNumber(this, KaPanel3, "KaIntEdit5", "Počet NP podlaží", itWord, 1, 99, 660, 26);
    Label(this, KaPanel3, "KaLabel10", "Počet jednotek (bytů/nebytů):", 8, 56, 210);
    intNumber(this, KaPanel3, "KaIntEdit6", "Počet bytových jednotek", itDWord, 0, 1000, 220, 54);
    intNumber(this, KaPanel3, "KaIntEdit7", "Počet nebytových jednotek", itDWord, 0, 1000, 290, 54);
    Label(this, KaPanel3, "KaLabel11", "Výtah:", 380, 56, 50);
    RadioRow(this, KaPanel3, "KaGroupBox2", YesNo(), 432, 51, 70)->SetReference("Výtah");
    Label(this, KaPanel3, "KaLabel12", "Stručný popis budovy:", 8, 84, 160);
    Make<TKaStringEdit>(this, KaPanel3, "KaStringEdit2", 170, 82, 640, 21)->SetReference("Popis budovy");
    Label(this, KaPanel3, "KaLabel13", "Rok kolaudace:", 8, 112, 110);
    // Starts at 1000, well before the reconstruction years, so that old buildings can be entered.
    // Year returns the edit, which lets the type be set in the same statement.
    Year(this, KaPanel3, "KaIntEdit10", "Rok kolaudace budovy", 1000, 2100, 120, 110)->SetIntType(itWord);
    Label(this, KaPanel3, "KaLabel14", "Opotřebení [%] / závady:", 200, 112, 170);
    // Kept in a local variable, since no handler needs this edit after construction; the same goes
    // for the other controls of this panel.
    auto* wear = Make<TKaDoubleEdit>(this, KaPanel3, "KaDoubleEdit2", 372, 110, 60, 21);
    wear->SetReference("Opotřebení budovy");
    wear->SetMaxValue(100);
    Make<TKaStringEdit>(this, KaPanel3, "KaStringEdit4", 440, 110, 370, 21)->SetReference("Závady");

    // The building's state.
    KaPanel14 = Panel(this, this, "KaPanel14", kAdditional2JednotkaWidth, 244);
    KaCheckBox9 = Check(this, KaPanel14, "KaCheckBox9", "Závady", "IsZávady", -1, 8, 6, 120);
    KaRichText2 = richText(this, KaPanel14, "KaRichText2", "Závady stavby", 30);
    KaCheckBox9->OnChangeData = [this](TObject*, bool v, bool) { KaRichText2->SetVisible(v); };
    Label(this, KaPanel14, "KaLabel15", "Stav stavby:", 8, 108, 170);
    BookChoice(this, KaPanel14, "KaSelection2", "Stav stavby", cbTechStavN, 180, 106, 300);
    Label(this, KaPanel14, "KaLabel16", "Typ konstrukce budovy:", 8, 136, 170);
    KaSelection3 = BookChoice(this, KaPanel14, "KaSelection3", "Typ konstrukce kód", cbKonstrukceN, 180, 134, 300);
    KaLabel20 = Label(this, KaPanel14, "KaLabel20", "Popis konstrukce:", 490, 136, 120);
    KaStringEdit3 = Make<TKaStringEdit>(this, KaPanel14, "KaStringEdit3", 612, 134, 198, 21);
    KaStringEdit3->SetReference("Popis konstrukce");
    KaLabel20->SetVisible(false);
    KaStringEdit3->SetVisible(false);
    // The description goes with entry 6. When an edit moves away from it, a text that is present
    // is cleared in the data first and then read back into the edit. Loading changes the
    // visibility alone, so a stored text survives.
    KaSelection3->OnChangeData = [this](TObject*, std::int32_t index, bool loading) {
        const bool described = index == kUnitDescribedConstruction;
        KaLabel20->SetVisible(described);
        KaStringEdit3->SetVisible(described);
        TKaDataObject* data = DataObject();
        if (!described && !loading && data && !data->GetString("Popis konstrukce").IsEmpty()) {
            data->SetString("Popis konstrukce", TKaString(""));
            KaStringEdit3->GetData();
        }
    };
    Label(this, KaPanel14, "KaLabel17", "Rekonstrukce:", 8, 164, 100);
    const int lefts[4] = {110, 200, 350, 470};
    const int widths[4] = {88, 148, 118, 260};
    // As with the unit, b is both the index and the bit, here of "Rekonstrukce stavby".
    for (int b = 0; b < 4; ++b) {
        BuildingParts[b] = Check(this, KaPanel14, ("KaCheckBoxS" + std::to_string(b)).c_str(), kBuildingParts[b],
                                 "Rekonstrukce stavby", b, lefts[b], 162, widths[b]);
        BuildingParts[b]->SetEnabled(false);
    }
    KaCheckBox14 = Check(this, KaPanel14, "KaCheckBox14", "celková rekonstrukce", "Druh rekonstrukce", 1, 8, 188, 180);
    KaLabel21 = Label(this, KaPanel14, "KaLabel21", "Poslední rekonstrukce v roce:", 200, 190, 252);
    KaIntEdit8 = Year(this, KaPanel14, "KaIntEdit8", "Rekonstrukce stavby rok", 1900, 2100, 454, 188);
    KaCheckBox14->OnChangeData = [this](TObject*, bool v, bool l) {
        CompleteReconstructionChanged(DataObject(), "Rekonstrukce stavby rok", KaIntEdit8, KaLabel21, v, l);
    };
    KaCheckBox15 = Check(this, KaPanel14, "KaCheckBox15", "dílčí", "Druh rekonstrukce", 0, 8, 214, 180);
    KaLabel22 = Label(this, KaPanel14, "KaLabel22", "Poslední dílčí rekonstrukce v roce:", 200, 216, 252);
    KaIntEdit9 = Year(this, KaPanel14, "KaIntEdit9", "Dílčí rekonstrukce rok", 1900, 2100, 454, 214);
    // Here the year's label is the one extra control, as the building has no description of a
    // partial reconstruction.
    KaCheckBox15->OnChangeData = [this](TObject*, bool v, bool l) {
        PartialReconstructionChanged(DataObject(), "Rekonstrukce stavby", "Dílčí rekonstrukce rok",
                                     {BuildingParts[0], BuildingParts[1], BuildingParts[2], BuildingParts[3]},
                                     KaIntEdit9, {KaLabel22}, v, l);
    };
    // Must stay last: SetMode and Stack reach through all four panel pointers.
    SetMode(0);
}

// Just the value 1 hides the use and unit-state panels; any other value shows all four.
void TFQZAdditional2Jednotka::SetMode(Byte Mode)
{
    FMode = Mode;
    KaPanel12->SetVisible(Mode != 1);
    KaPanel10->SetVisible(Mode != 1);
    Stack();
}

void TFQZAdditional2Jednotka::Stack()
{
    int top = 0;
    // The list fixes the order on screen. In mode 0 the tops are 0, 30, 220 and 370 and the frame
    // is 614 high; in mode 1 the building moves up to 0, its state to 150, and the height is 394.
    for (TKaPanel* p : {KaPanel12, KaPanel10, KaPanel3, KaPanel14})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    SetHeight(top);
}
