/*
 * Builds a frame of stacked panels whose controls are tied by item name to the data object, and
 * shows some of them according to a mode. The constructor creates every panel once and ends with
 * SetMode, which sets the visibility and lets Stack close the gaps. Change handlers on the
 * selections then show or hide the controls that depend on the chosen value. They receive a flag
 * that tells loading from an edit, and the data are changed only in the second case.
 */
#include "bank/pages/FQZAdditional1Stavba.h"

#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZUnitTables.h"
#include "bank/pages/QZControls.h"

using kacontrols::Make;
using qzcontrols::BookChoice;
using qzcontrols::Check;
using qzcontrols::Choice;
using qzcontrols::HouseKinds;
using qzpage::Label;
using qzcontrols::Panel;
using qzcontrols::WriteFlatLayout;

namespace {

constexpr int kAdditional1StavbaWidth = 820;
// The entry of the construction code book that asks for a description.
constexpr std::int32_t kDescribedConstruction = 5;

// The stored values are the counts themselves, because FlatCountChanged compares them with the
// flat index. SEL_END closes the list and must stay last.
SelItem g_flatCount[] = {{1, "1 byt", nullptr, 0xFFFF}, {2, "2 byty", nullptr, 0xFFFF},
                         {3, "3 byty", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF}};

// Makes an edit for a number of units. It sets no range, and allowedNaN is switched on here, while
// the room and kitchen edits below leave it at its default.
TKaIntEdit* count(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y)
{
    auto* e = Make<TKaIntEdit>(owner, parent, name, x, y, 60, 21);
    e->SetReference(item);
    e->SetIntType(itDWord);
    e->allowedNaN = true;
    return e;
}

}  // namespace

TFQZAdditional1Stavba::TFQZAdditional1Stavba(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FQZAdditional1Stavba");
    Hint = "AdditionalQZ";
    // The height is provisional: Stack replaces it with the sum of the visible panels.
    SetBounds(0, 0, kAdditional1StavbaWidth, 400);

    KaPanel2 = Panel(this, this, "KaPanel2", kAdditional1StavbaWidth, 118);
    Label(this, KaPanel2, "KaLabel1", "Počet bytových jednotek:", 8, 8, 180);
    KaSelection1 = Choice(this, KaPanel2, "KaSelection1", "Počet bytových jednotek RD", g_flatCount, 190, 6, 90);
    KaSelection1->IntType = TKaSelection::itDWord;
    KaSelection1->OnChangeData = [this](TObject*, std::int32_t v, bool l) { FlatCountChanged(v, l); };
    // The index f runs from 0, while captions, control names and item names count from 1: f = 1
    // gives "byt č.2", the item "Typ bytu2 kód" and y = 62. The third row starts at 88 and its
    // edits end at 109, inside the panel's 118.
    for (int f = 0; f < 3; ++f) {
        const std::string n = std::to_string(f + 1);
        const int y = 36 + f * 26;
        FlatLabel[f] = Label(this, KaPanel2, ("KaLabelByt" + n).c_str(), ("byt č." + n).c_str(), 8, y + 2, 60);
        FlatType[f] = Choice(this, KaPanel2, ("KaSelectionTyp" + n).c_str(), ("Typ bytu" + n + " kód").c_str(),
                             qzunits::FlatTypes(), 70, y, 80);
        FlatType[f]->IntType = TKaSelection::itDWord;
        // f is captured by value because the loop variable is gone by the time the handler runs.
        FlatType[f]->OnChangeData = [this, f](TObject*, std::int32_t v, bool l) { FlatTypeChanged(f, v, l); };
        RoomsLabel[f] = Label(this, KaPanel2, ("KaLabelMist" + n).c_str(), "Počet místností:", 170, y + 2, 110);
        Rooms[f] = Make<TKaIntEdit>(this, KaPanel2, ("KaIntEditMist" + n).c_str(), 282, y, 50, 21);
        Rooms[f]->SetReference(("Počet místností bytu" + n).c_str());
        Rooms[f]->SetIntType(itWord);
        Rooms[f]->SetMinValue(1);
        Rooms[f]->SetMaxValue(1000);
        KitchensLabel[f] = Label(this, KaPanel2, ("KaLabelKuch" + n).c_str(), "Počet kuchyní:", 350, y + 2, 100);
        Kitchens[f] = Make<TKaIntEdit>(this, KaPanel2, ("KaIntEditKuch" + n).c_str(), 452, y, 50, 21);
        Kitchens[f]->SetReference(("Počet kuchyní bytu" + n).c_str());
        Kitchens[f]->SetIntType(itWord);
        Kitchens[f]->SetMaxValue(20);
        Kitchenette[f] = Check(this, KaPanel2, ("KaCheckBoxKout" + n).c_str(), "Kuchyňský kout",
                               ("Kuchyňský kout bytu" + n).c_str(), -1, 520, y + 1, 150);
    }

    KaPanel3 = Panel(this, this, "KaPanel3", kAdditional1StavbaWidth, 32);
    Label(this, KaPanel3, "KaLabel2", "Popis netradičního typu bytu:", 8, 8, 210);
    Make<TKaStringEdit>(this, KaPanel3, "KaStringEdit1", 220, 6, 590, 21)->SetReference("Dispozice jednotek");

    KaPanel4 = Panel(this, this, "KaPanel4", kAdditional1StavbaWidth, 120);
    Label(this, KaPanel4, "KaLabel3", "Vytápění:", 8, 8, 180);
    BookChoice(this, KaPanel4, "KaSelection4", "Vytápění kód", cbVytapeniNem, 190, 6, 300);
    Label(this, KaPanel4, "KaLabel4", "Technický stav stavby:", 8, 36, 180);
    BookChoice(this, KaPanel4, "KaSelection5", "Stav stavby", cbTechStavN, 190, 34, 300);
    Label(this, KaPanel4, "KaLabel5", "Typ konstrukce domu:", 8, 64, 180);
    KaSelection6 = BookChoice(this, KaPanel4, "KaSelection6", "Typ konstrukce kód", cbKonstrukceN, 190, 62, 300);
    KaSelection6->OnChangeData = [this](TObject*, std::int32_t v, bool l) { ConstructionChanged(v, l); };
    KaLabel20 = Label(this, KaPanel4, "KaLabel20", "Popis konstrukce:", 500, 64, 120);
    KaStringEdit2 = Make<TKaStringEdit>(this, KaPanel4, "KaStringEdit2", 622, 62, 190, 21);
    KaStringEdit2->SetReference("Popis konstrukce");
    Label(this, KaPanel4, "KaLabel6", "Forma užívání:", 8, 92, 180);
    BookChoice(this, KaPanel4, "KaSelection7", "Forma užívání", cbFormUziv, 190, 90, 300);
    // The description starts hidden and appears once ConstructionChanged receives the entry that
    // asks for it.
    KaLabel20->SetVisible(false);
    KaStringEdit2->SetVisible(false);

    // The next three panels offer the same two items in different combinations, so two edits can
    // share one item. SetMode shows at most one of these panels at a time.
    KaPanel6 = Panel(this, this, "KaPanel6", kAdditional1StavbaWidth, 32);
    Label(this, KaPanel6, "KaLabel7", "Počet bytových/nebytových jednotek:", 8, 8, 250);
    count(this, KaPanel6, "KaIntEdit1", "Počet bytových jednotek", 260, 6);
    Label(this, KaPanel6, "KaLabel8", "/", 326, 8, 10);
    count(this, KaPanel6, "KaIntEdit2", "Počet nebytových jednotek", 340, 6);
    KaPanel5 = Panel(this, this, "KaPanel5", kAdditional1StavbaWidth, 32);
    Label(this, KaPanel5, "KaLabel9", "Počet nebytových jednotek:", 8, 8, 250);
    count(this, KaPanel5, "KaIntEdit3", "Počet nebytových jednotek", 260, 6);
    KaPanel7 = Panel(this, this, "KaPanel7", kAdditional1StavbaWidth, 32);
    Label(this, KaPanel7, "KaLabel10", "Počet bytových jednotek:", 8, 8, 250);
    count(this, KaPanel7, "KaIntEdit4", "Počet bytových jednotek", 260, 6);

    KaPanel1 = Panel(this, this, "KaPanel1", kAdditional1StavbaWidth, 32);
    Label(this, KaPanel1, "KaLabel11", "Druh stavby:", 8, 8, 180);
    Choice(this, KaPanel1, "KaSelection8", "Typ budovy", HouseKinds(), 190, 6, 160);
    // All panels must exist by now, since SetMode and Stack use their pointers without a null
    // check.
    SetMode(1);
}

// Modes 3 and 4 show the family-house panels, and mode 4 adds KaPanel5. A value above 5 hides all
// the panels switched here and leaves just KaPanel4 and KaPanel1.
void TFQZAdditional1Stavba::SetMode(Byte Mode)
{
    FMode = Mode;
    const bool house = Mode == 3 || Mode == 4;
    KaPanel2->SetVisible(house);
    KaPanel3->SetVisible(house);
    KaPanel5->SetVisible(Mode == 2 || Mode == 4);
    KaPanel6->SetVisible(Mode == 1 || Mode == 5);
    KaPanel7->SetVisible(Mode == 0);
    Stack();
}

void TFQZAdditional1Stavba::Stack()
{
    int top = 0;
    // The list gives the order on screen, which differs from the order of creation. In mode 4 the
    // tops are 0, 118, 150, 182 and 302, and the frame becomes 334 high. A hidden panel takes no
    // space and keeps its old top.
    for (TKaPanel* p : {KaPanel2, KaPanel3, KaPanel6, KaPanel5, KaPanel7, KaPanel4, KaPanel1})
        if (p->Visible()) {
            p->SetTop(top);
            top += p->Height();
        }
    SetHeight(top);
}

void TFQZAdditional1Stavba::FlatTypeChanged(int f, std::int32_t Value, bool FromLoaded)
{
    if (f < 0 || f > 2)
        return;
    // The first flat's row is not hidden by the count, so its visibility is not asked for. For the
    // other two, a hidden row keeps its rooms and kitchens hidden whatever its type is.
    const bool show = Value == static_cast<std::int32_t>(qzunits::kOtherFlatType) && (f == 0 || FlatType[f]->Visible());
    for (TControl* c : std::initializer_list<TControl*>{RoomsLabel[f], Rooms[f], KitchensLabel[f], Kitchens[f],
                                                        Kitchenette[f]})
        c->SetVisible(show);
    // While loading, only the visibility is adjusted, so the layout is not written over the stored
    // rooms and kitchens.
    if (!FromLoaded && DataObject())
        WriteFlatLayout(static_cast<std::uint32_t>(Value), Rooms[f], Kitchens[f], Kitchenette[f]);
}

// Works the same for loading and editing. The rows are switched first, because FlatTypeChanged
// reads their visibility; it is then called with FromLoaded set to true, which keeps it from
// writing a layout.
void TFQZAdditional1Stavba::FlatCountChanged(std::int32_t Value, bool)
{
    for (int f = 1; f < 3; ++f) {
        // With a count of 2, flat index 1 is shown and index 2 hidden. A count of 0 or 1 hides
        // both, and the first flat stays.
        const bool shown = Value > f;
        FlatLabel[f]->SetVisible(shown);
        FlatType[f]->SetVisible(shown);
    }
    // Only what is shown follows the count: the flats' types, rooms and
    // kitchens stay as they were entered.
    for (int f = 1; f < 3; ++f)
        FlatTypeChanged(f, static_cast<std::int32_t>(DataObject() ? DataObject()->GetDword(
                                                                        ("Typ bytu" + std::to_string(f + 1) + " kód").c_str())
                                                                  : 0),
                        true);
}

void TFQZAdditional1Stavba::ConstructionChanged(std::int32_t Index, bool FromLoaded)
{
    const bool described = Index == kDescribedConstruction;
    KaLabel20->SetVisible(described);
    KaStringEdit2->SetVisible(described);
    // Leaving the described entry by an edit, say from 5 to 2, drops a text that could no longer
    // be seen. Loading leaves the stored text alone, and an empty text causes no write.
    if (!described && !FromLoaded && DataObject() && !DataObject()->GetString("Popis konstrukce").IsEmpty()) {
        DataObject()->SetString("Popis konstrukce", TKaString(""));
        // The edit is refreshed after the item is cleared; in the reverse order it would take up
        // the old text again.
        KaStringEdit2->GetData();
    }
}
