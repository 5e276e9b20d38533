// The family house, cottage, garage, secondary building and the flat in a
// family house.
#include "frames/buildings/FDomekFrame.h"

#include <cmath>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FNedostavbaFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FVynosAdminFrame.h"
#include "frames/buildings/DescriptionEditor.h"
#include "platform/vcl/ExtCtrls.h"
#include "frames/buildings/FrameControls.h"
#include "methods/RDTabulky.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::IntEdit;
using framebuild::Label;
using framebuild::Panel;
using framebuild::StringEdit;

namespace {

struct Modes {
    // Mode numbers for the sub-frames' UpdateFrame, one column per sub-frame; UpdateHouseKinds
    // reads them.
    int monument, correction, income, radon;
};
// Family house, cottage and the flat in a house, by decree index 1..10.
constexpr Modes kHouseModes[10] = {
    {2, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 2, 1}, {0, 0, 2, 1}, {0, 0, 2, 1},
    {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 2, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 1},
};
// Kp and Ki of the flat in a house.
constexpr int kFlatKp[10] = {0, 0, 1, 1, 2, 2, 2, 2, 2, 2};

struct SmallModes {
    // Garages and secondary buildings also have the unfinished-building frame and the kp frame in
    // each case, so their modes sit in the same row instead of in a separate array.
    int unfinished, monument, kp, correction, income, radon;
};
// Garage and secondary building.
constexpr SmallModes kSmallModes[10] = {
    {1, 2, 0, 0, 1, 0}, {1, 1, 0, 0, 1, 0}, {1, 1, 1, 0, 2, 1}, {1, 0, 1, 0, 2, 1}, {1, 0, 2, 0, 2, 1},
    {0, 0, 2, 1, 0, 1}, {0, 0, 2, 1, 0, 1}, {0, 0, 2, 2, 0, 1}, {0, 0, 2, 2, 0, 1}, {0, 0, 2, 3, 0, 1},
};

// The position is the element number given to GarageElementStandardText, so captions must keep the
// order of the standard tables. Entry 9, "Vrata:", exists for garages only.
const char* const kGarageElements[12] = {"Základy:",        "Obvodové stěny:",   "Stropy:", "Krov:",
                                         "Krytina:",        "Klempířské práce:", "Úprava povrchů:",
                                         "Dveře:",          "Okna:",             "Vrata:", "Podlahy:",
                                         "Elektroinstalace:"};
// Also twelve entries, numbered for SecondaryElementStandardText. The numbers do not carry over
// between the arrays: "Dveře:" is 7 for garages and 8 here, because the stairs come before it.
const char* const kSecondaryElements[12] = {"Základy:",  "Obvodové stěny:", "Stropy:",  "Krov:",
                                            "Krytina:",  "Klempířské práce:", "Úprava povrchů:",
                                            "Schodiště:", "Dveře:",          "Okna:",   "Podlahy:",
                                            "Elektroinstalace:"};

// The caption of an element whose standard description is not in the tables.
constexpr const char* kStandardNotHeld = "popis standardu není v tabulkách programu, viz příloha vyhlášky";

// Adds a sub-frame below what is already in the scroll box and moves top on by its height. Top has
// to be set before Align, since aligned siblings are ordered by it.
template <class T>
T* houseSubFrame(TFDomekKindFrame* owner, const char* name, const char* hint, int& top)
{
    auto* f = new T(owner);
    f->SetName(name);
    f->Hint = hint;
    f->SetParent(owner->KaScrollBox1);
    f->SetTop(top);
    f->SetAlign(alTop);
    top += f->Height();
    return f;
}

}  // namespace

// Lays out three variants: houses, small buildings and the flat in a house (kind 103). The same
// member can be bound to different data in each, and some members stay null, so code outside the
// constructor must check the kind or the pointer first.
TFDomekKindFrame::TFDomekKindFrame(TComponent* AOwner, unsigned char kind, unsigned char count)
    : TFKVAMainFrame(AOwner), FKind(kind), FStandard(count)
{
    const bool house = IsHouse();
    const bool flat = kind == 103;
    int top = 0;
    // The height is a first estimate; it is replaced when the number of lines is known.
    KaPanel4 = Panel(this, KaScrollBox1, "KaPanel4", top, 760, house ? 250 : 170);
    KaPanel4->SetAlign(alTop);
    top += KaPanel4->Height();
    int y = 4;
    // Adds one captioned selection and moves y down by 26. It takes the member pointer by
    // reference in order to fill it, and hands out the label only where the caller later has to
    // hide it together with the selection.
    auto row = [&](TKaSelection*& s, const char* name, const char* caption, const char* ref,
                   TKaLabel** label = nullptr) {
        TKaLabel* l = Label(this, KaPanel4, (AnsiString("L") + name).c_str(), caption, 8, y + 2, 200);
        if (label)
            *label = l;
        s = new TKaSelection(this);
        s->SetName(name);
        s->SetParent(KaPanel4);
        s->SetReference(ref);
        s->SetBounds(210, y, 420, 21);
        // The handler outlives this call, so it captures a copy of the pointer and not the
        // reference parameter s.
        TKaSelection* self = s;
        s->OnSetParams = [this, self](TObject*) { KaSelectionSetParams(self); };
        y += 26;
    };
    // KaSelection1 is the roof in this branch but the load-bearing construction in the other, and
    // KaSelection2 to KaSelection4 differ as well. Go by the data reference, not by the member's
    // name.
    if (house) {
        row(KaSelection2, "KaSelection2", "Svislá nosná konstrukce:", "D konstrukce");
        row(KaSelection3, "KaSelection3", "Dům:", "Radovy");
        row(KaSelection4, "KaSelection4", "Stavba:", "Patrovy");
        row(KaSelection5, "KaSelection5", "Stavba:", "Podsklepena");
        row(KaSelection1, "KaSelection1", "Stavba:", "Strecha");
        row(KaSelection6, "KaSelection6", "Stavba:", "Podkrovi", &KaLabel11);
        // The roof has its own handler, which just shows or hides the attic line and does not
        // recompute shares.
        KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection1ChangeData(s, v, l); };
        // Construction, storey count and cellar lead to new basic shares when the user changes
        // them. The row position and the attic get no change handler here.
        for (TKaSelection* s : {KaSelection2, KaSelection4, KaSelection5})
            s->OnChangeData = [this](TObject* o, std::int32_t v, bool l) { KaSelectionChangeData(o, v, l); };
    } else {
        row(KaSelection1, "KaSelection1", "Svislá nosná konstrukce:", "D konstrukce");
        row(KaSelection2, "KaSelection2", "Stavba:", "Podsklepena");
        row(KaSelection3, "KaSelection3", "Stavba:", "Podkrovi");
        row(KaSelection4, "KaSelection4", "Krov:", "Krov", &KaLabel9);
        // The attic decides whether the roof-frame line below it applies, so it gets a handler of
        // its own. Construction and "Krov" share the one that renews descriptions or shares.
        KaSelection3->OnChangeData = [this](TObject* s, std::int32_t v, bool l) { KaSelection3ChangeData(s, v, l); };
        for (TKaSelection* s : {KaSelection1, KaSelection4})
            s->OnChangeData = [this](TObject* o, std::int32_t v, bool l) { KaSelectionChangeData(o, v, l); };
    }
    // y now depends on the branch taken: 4 + 6 * 26 = 160 for a house, 4 + 4 * 26 = 108 otherwise.
    KaCheckBox2 = CheckBox(this, KaPanel4, "KaCheckBox2", "Stavba bez základů", "Stavba movita", 4, y, 300);
    y += 24;
    // Only a separate building can be merged with the next object. The flat has a co-ownership
    // share in its place, again as numerator and denominator.
    if (!flat) {
        KaCheckBox3 = CheckBox(this, KaPanel4, "KaCheckBox3", "Sloučit s následujícím objektem", "Keep next", 4, y, 300);
    } else {
        Label(this, KaPanel4, "KaLabel3", "Spoluvlastnický podíl na společných částech stavby a příslušenství:", 8,
              y + 2, 520);
        KaIntEdit2 = IntEdit(this, KaPanel4, "KaIntEdit2", "SPodil 1", itDWord, 530, y, 80);
        Label(this, KaPanel4, "KaLabel4", "/", 614, y + 2, 10);
        KaIntEdit3 = IntEdit(this, KaPanel4, "KaIntEdit3", "SPodil 2", itDWord, 626, y, 80);
        KaIntEdit2->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit2Validate(s, v, m, r); };
        KaIntEdit3->OnValidate = [this](TObject* s, int v, TKaString& m, bool& r) { KaIntEdit3Validate(s, v, m, r); };
    }
    // The panel ends below its last line.
    KaPanel4->SetHeight(y + 30);
    // top had been advanced by the estimated height and is worked out anew here. A house ends at y
    // = 184 and its panel is 214 high, not 250; without this line the next Top values would start
    // too low.
    top = KaPanel4->Top() + KaPanel4->Height();

    // The equipment panel and the manual K4 panel are both created and later shown by decree.
    // Twelve lines of 26 plus 60 give 372 pixels, with the coefficient line at y = 340 under the
    // last element.
    if (IsSmall()) {
        VybaveniPanel = Panel(this, KaScrollBox1, "VybaveniPanel", top, 760, 26 * 12 + 60);
        VybaveniPanel->SetAlign(alTop);
        top += VybaveniPanel->Height();
        Label(this, VybaveniPanel, "KaLabel20",
              kind == 4 ? "Standardní vybavení garáží:" : "Standardní vybavení vedlejších staveb:", 8, 4, 400);
        const char* const* captions = kind == 4 ? kGarageElements : kSecondaryElements;
        for (int i = 0; i < 12; ++i) {
            Label(this, VybaveniPanel, (AnsiString("KaLabelE") + AnsiString(i + 1)).c_str(), captions[i], 8,
                  28 + 26 * i, 150);
            // These captions start blank; FillEquipmentLabels writes them once the decree,
            // construction and roof are known.
            VybaveniLabel[i] = Label(this, VybaveniPanel, (AnsiString("VybaveniLabel") + AnsiString(i + 1)).c_str(),
                                     "", 160, 28 + 26 * i, 580);
        }
        Label(this, VybaveniPanel, "KaLabel21", "Koeficient vybavení stavby:", 8, 30 + 26 * 12, 200);
        // This edit and KaDoubleEdit1 below are bound to the same field, "G vybaveni". Up to index
        // 5 the manual panel is hidden, so the value is then entered here.
        KaDoubleEdit2 = DoubleEdit(this, VybaveniPanel, "KaDoubleEdit2", "G vybaveni", 2, 210, 28 + 26 * 12, 80);
        K4ManualPanel = Panel(this, KaScrollBox1, "K4ManualPanel", top, 760, 54);
        K4ManualPanel->SetAlign(alTop);
        top += K4ManualPanel->Height();
        KaCheckBox4 = CheckBox(this, K4ManualPanel, "KaCheckBox4", "Zadat koeficient vybavení K4 manuálně",
                               "Is G vybaveni", 4, 2, 320);
        KaLabel14 = Label(this, K4ManualPanel, "KaLabel14", "Koeficient vybavení stavby:", 24, 28, 200);
        KaDoubleEdit1 = DoubleEdit(this, K4ManualPanel, "KaDoubleEdit1", "G vybaveni", 2, 230, 26, 80);
        KaCheckBox4->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox4ChangeData(s, v, l); };
        FNedostavbaFrame1 = houseSubFrame<TFNedostavbaFrame>(this, "FNedostavbaFrame1", "Nedostavba", top);
    }
    FPristavbyFrame1 = houseSubFrame<TFPristavbyFrame>(this, "FPristavbyFrame1", "", top);
    FKPamatkaFrame1 = houseSubFrame<TFKPamatkaFrame>(this, "FKPamatkaFrame1", "Pamatka", top);
    FOpotrebeniFrame1 = houseSubFrame<TFOpotrebeniFrame>(this, "FOpotrebeniFrame1", "Opotrebeni", top);
    // FKPFrame1 stays null for the other kinds, which is why UpdateHouseKinds tests it. It shares
    // the "KP" hint with FKorekceKPFrame1, so both are pointed at the same part of the data.
    if (IsSmall() || flat)
        FKPFrame1 = houseSubFrame<TFKPFrame>(this, "FKPFrame1", "KP", top);
    FVynosAdminFrame1 = houseSubFrame<TFVynosAdminFrame>(this, "FVynosAdminFrame1", "Vynos", top);
    FRadonFrame1 = houseSubFrame<TFRadonFrame>(this, "FRadonFrame1", "Radon", top);
    FVPodilFrame1 = houseSubFrame<TFVPodilFrame>(this, "FVPodilFrame1", "VPodil", top);
    if (flat) {
        VymeryPanel = Panel(this, KaScrollBox1, "VymeryPanel", top, 760, 20);
        VymeryPanel->SetAlign(alTop);
        top += 20;
    }
    FPodlaziFrame1 = houseSubFrame<TFPodlaziFrame>(this, "FPodlaziFrame1", "", top);
    if (flat) {
        auto* areas = Panel(this, KaScrollBox1, "KaPanel7", top, 760, 130);
        areas->SetAlign(alTop);
        top += areas->Height();
        Label(this, areas, "KaLabel12", "Podlahové plochy bytu nebo nebytových prostor:", 8, 2, 400);
        // The name and area editors are hidden patterns: the grid uses them to edit its cells,
        // each bound to a field of the row.
        KaStringEdit1 = StringEdit(this, areas, "KaStringEdit1", "Nazev", 0, 0, 200);
        KaStringEdit1->SetControlFunction(cfGridPattern);
        KaStringEdit1->SetVisible(false);
        KaExpEdit1 = new TKaExpEdit(this);
        KaExpEdit1->SetName("KaExpEdit1");
        KaExpEdit1->SetParent(areas);
        KaExpEdit1->SetReference("Plocha");
        KaExpEdit1->SetResultText("= % m2");
        KaExpEdit1->SetDecimalPlaces(2);
        KaExpEdit1->SetEditWidth(250);
        KaExpEdit1->SetControlFunction(cfGridPattern);
        KaExpEdit1->SetVisible(false);
        KaGrid1 = new TKaGrid(this);
        KaGrid1->SetName("KaGrid1");
        KaGrid1->SetParent(areas);
        KaGrid1->SetBounds(4, 22, 720, 70);
        KaGrid1->SetGridLineWidth(0);
        KaGrid1->SetColCount(4);
        KaGrid1->SetColWidths(0, 60);
        KaGrid1->SetColWidths(1, 220);
        KaGrid1->SetColWidths(2, 60);
        KaGrid1->SetColWidths(3, 340);
        KaGrid1->SetDefaultRowHeight(22);
        KaGrid1->AutoHeight = true;
        KaGrid1->SetReference("P plocha");
        KaGrid1->SetReferenceType(rtSeqEditor);
        // The entries follow the four columns. The editors are named by literal strings here, so
        // renaming one above means changing it here as well.
        for (const char* s : {"*Název:", "KaStringEdit1", "*plocha:", "KaExpEdit1"})
            KaGrid1->ColControls()->Add(s);
        KaGrid1->OnGetData = [this](TObject* s, bool& c) { KaGrid1GetData(s, c); };
        KaGrid1->OnEnableCell = [this](TObject* s, int c, int r, eEnableCell& e) { KaGrid1EnableCell(s, c, r, e); };
        Label(this, areas, "KaLabel13", "Součet podlahových ploch všech bytů a nebytových prostor v domě:", 8, 100,
              440);
        // The total covers all units in the house and is typed in; it cannot be summed from the
        // grid, which lists the areas of this flat alone.
        PlochaCelkemEdit = DoubleEdit(this, areas, "KaDoubleEdit3", "Plocha celkem", 2, 450, 97, 100);
        Label(this, areas, "KaLabel15", "m2", 554, 100, 30);
    }
    FKorekceKPFrame1 = houseSubFrame<TFKorekceKPFrame>(this, "FKorekceKPFrame1", "KP", top);

    // This handler replaces the one on the sub-frame's selection and so has to forward the event,
    // or the sub-frame would no longer react to its own control.
    FOpotrebeniFrame1->KaSelection1->OnChangeData = [this](TObject* s, std::int32_t v, bool l) {
        FOpotrebeniFrame1KaSelection1ChangeData(s, v, l);
    };
    FTextEditorFrame1 = PlaceDescriptionEditor(this, DescriptionHost,
                                               [this] { return FTextEditorFrame1KaRichText1GetContext(); });
}

// Call this before reading FCount: the count is copied from FStandard here, together with
// returning the kind.
unsigned char TFDomekKindFrame::GetBuildingKind()
{
    FCount = FStandard;
    return FKind;
}

// One handler supplies the choices of all selections made by row(). It decides by data reference
// because the control names mean different things for different kinds.
void TFDomekKindFrame::KaSelectionSetParams(TKaSelection* s)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    const AnsiString& ref = s->Reference();
    // Stays null for a reference not handled below; the seven references that row() is called with
    // are all covered.
    const SelItem* table = nullptr;
    if (ref == "Strecha")
        table = RoofKinds(d);
    else if (ref == "Radovy")
        table = RowPositionKinds(d);
    else if (ref == "Patrovy")
        table = StoreyCountKinds(d);
    else if (ref == "Podsklepena")
        table = CellarKinds(d);
    else if (ref == "Podkrovi")
        table = AtticKinds(d);
    else if (ref == "Krov")
        table = RoofAtticKinds(d);
    else if (ref == "D konstrukce")
        table = IsHouse() ? HouseConstructionKinds(d)
                : FKind == 3 ? ChaletConstructionKinds(d)
                : FKind == 4 ? GarageConstructionKinds(d)
                             : SecondaryStructureKinds(d);
    // The tables are const while SetParams wants a non-const pointer, hence the cast.
    s->SetParams(const_cast<SelItem*>(table));
}

void TFDomekKindFrame::UpdateHouseKinds(unsigned char d)
{
    // Indexes outside the tables leave the sub-frames unchanged. Index 3 reads kHouseModes[2] =
    // {1, 0, 2, 1} and, for a flat, kFlatKp[2] = 1.
    if (d >= 1 && d <= DECREE_COUNT) {
        const Modes& m = kHouseModes[d - 1];
        FKPamatkaFrame1->UpdateFrame(m.monument, d);
        if (FKPFrame1)
            FKPFrame1->UpdateFrame(kFlatKp[d - 1], d);
        FKorekceKPFrame1->UpdateFrame(m.correction, d);
        FVynosAdminFrame1->UpdateFrame(m.income, d);
        FRadonFrame1->UpdateFrame(m.radon, d);
        FVPodilFrame1->UpdateFrame(-1, d);
        framebuild::ShowPanelLine(KaPanel4, KaCheckBox2, d < 9, 24);
    }
    // Kept outside the guard because the mode is the same for every decree.
    FOpotrebeniFrame1->UpdateFrame(2, d);
}

// Sets up garages and secondary buildings. Indexes 1 to 5 work with described standard equipment,
// later ones do not, and most choices below turn on that border.
void TFDomekKindFrame::UpdateSmallKinds(unsigned char d)
{
    // Leaves everything as it was when no valid decree is found, the depreciation frame included,
    // since its mode depends on the decree here.
    if (d < 1 || d > DECREE_COUNT)
        return;
    const SmallModes& m = kSmallModes[d - 1];
    // The texts differ by decree, so they are written again before the panel is shown.
    if (d <= 5)
        FillEquipmentLabels();
    VybaveniPanel->SetVisible(d <= 5);
    FNedostavbaFrame1->UpdateFrame(m.unfinished, d);
    // Under index 1 the unfinished-building frame moves up. A Top 10 pixels below that of KaPanel4
    // sorts it after that panel but ahead of the equipment panel, as aligned siblings are ordered
    // by Top.
    if (d == 1)
        FNedostavbaFrame1->SetTop(KaPanel4->Top() + 10);
    FKPamatkaFrame1->UpdateFrame(m.monument, d);
    // No null test is needed: the constructor creates this frame for each small kind.
    FKPFrame1->UpdateFrame(m.kp, d);
    FKorekceKPFrame1->UpdateFrame(m.correction, d);
    FVynosAdminFrame1->UpdateFrame(m.income, d);
    FRadonFrame1->UpdateFrame(m.radon, d);
    FVPodilFrame1->UpdateFrame(-1, d);
    // Depreciation runs in mode 1 up to index 5 and in mode 2 after it, where houses always use 2.
    FOpotrebeniFrame1->UpdateFrame(d <= 5 ? 1 : 2, d);
    // Up to index 5 these tabs and the manual K4 panel are hidden. UpdateFrame skips its own
    // setting of TabSheet4 for the same range, so that it does not bring the tab back.
    if (d <= 5) {
        TabSheet3->SetTabVisible(false);
        TabSheet4->SetTabVisible(false);
        K4ManualPanel->SetVisible(false);
    }
}

// Works in a fixed order: decree and tables, then the modes for the kind, then the visibility that
// depends on stored values. The last part comes at the end so that it has the final say over the
// lines it governs.
void TFDomekKindFrame::UpdateFrame(Byte)
{
    // The decree comes from the control and not from the parameter, which is unused.
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    InitTables();
    if (IsSmall())
        UpdateSmallKinds(d);
    else
        UpdateHouseKinds(d);
    KaGroupBox1->GetData();
    // The analytic tab follows the depreciation method (not where the
    // equipment tabs are hidden).
    if (!(IsSmall() && d <= 5))
        TabSheet4->SetTabVisible(FOpotrebeniFrame1->DataObject() &&
                                 FOpotrebeniFrame1->DataObject()->GetByte("Opotrebeni typ") == 2);
    // The change handlers are called by hand with the stored values, marked as loaded, so the
    // lines match the data even if no change event has come. KaCheckBox4 exists for small kinds
    // only.
    if (KaCheckBox4 && DataObject())
        KaCheckBox4ChangeData(KaCheckBox4, DataObject()->GetBool("Is G vybaveni"), true);
    // The pointer to the attic selection tells houses from the rest; KaSelection1 is bound to
    // "Strecha" only there.
    if (KaSelection6 && DataObject())
        KaSelection1ChangeData(KaSelection1, DataObject()->GetByte("Strecha"), true);
    // KaSelection3ChangeData ignores loaded values, so for small kinds the "Krov" line is shown or
    // hidden here from the stored attic.
    if (!IsHouse() && KaSelection4 && DataObject()) {
        const bool attic = DataObject()->GetByte("Podkrovi") != 0;
        KaLabel9->SetVisible(!attic);
        KaSelection4->SetVisible(!attic);
    }
}

// Looks up the standard description of each of the twelve elements. The texts depend on decree,
// construction and roof frame, so this runs again when one of them changes under indexes 1 to 5.
void TFDomekKindFrame::FillEquipmentLabels()
{
    TKaDataObject* data = DataObject();
    // Houses have no VybaveniLabel controls, and without data there is no construction to look up;
    // the captions then stay as they are.
    if (!data || !IsSmall())
        return;
    const unsigned char d = GetDecreeIndexOfControl(this);
    const unsigned construction = data->GetByte("D konstrukce");
    const unsigned roof = data->GetByte("Krov");
    for (unsigned i = 0; i < 12; ++i) {
        // Declared inside the loop so that each element starts with an empty text; otherwise one
        // without a description could keep that of the element before it.
        TKaString text;
        if (FKind == 4)
            GarageElementStandardText(text, d, i, construction, roof);
        else
            SecondaryElementStandardText(text, d, i, construction, roof);
        // An element whose standard the tables do not describe says so
        // instead of standing empty.
        if (text.IsEmpty())
            text = kStandardNotHeld;
        VybaveniLabel[i]->SetCaption(AnsiString(text.c_str()));
    }
}

// The loaded flag is ignored because the attic line has to match the roof in both cases. Small
// kinds have no KaSelection6 and nothing happens.
void TFDomekKindFrame::KaSelection1ChangeData(TObject*, int Value, bool)
{
    // Houses: a flat roof has no attic.
    if (KaSelection6) {
        // Value 0 shows the attic line and any other roof hides it. Only visibility changes; the
        // stored "Podkrovi" is not cleared.
        KaLabel11->SetVisible(Value == 0);
        KaSelection6->SetVisible(Value == 0);
    }
}

void TFDomekKindFrame::KaSelectionChangeData(TObject*, int, bool FromLoaded)
{
    // Loading shows the stored shares: only a changed attribute gives the
    // constructions new ones.
    if (!IsSmall()) {
        if (!FromLoaded)
            UpdateBasicShares(false);
        return;
    }
    // Small kinds split by decree. Indexes 1 to 5 refresh the descriptions on loading too, since
    // those are only displayed. From 6 on the shares are stored data, so they are renewed only for
    // a change by the user.
    const unsigned char d = GetDecreeIndexOfControl(this);
    if (d >= 1 && d <= 5)
        FillEquipmentLabels();
    else if (d >= 6 && d <= DECREE_COUNT && !FromLoaded)
        UpdateBasicShares(false);
}

void TFDomekKindFrame::KaSelection3ChangeData(TObject*, int Value, bool FromLoaded)
{
    // While loading, the stored "Krov" must not be overwritten; UpdateFrame sets the visibility in
    // that case.
    if (FromLoaded)
        return;
    const bool attic = Value != 0;
    KaLabel9->SetVisible(!attic);
    KaSelection4->SetVisible(!attic);
    // With an attic the roof frame is no longer a choice, so "Krov" is fixed at 1. The control
    // then rereads the value and reports it as a change, not a load, so that what depends on it
    // follows. Going back to no attic shows the line again with 1 still stored.
    if (attic && DataObject()) {
        DataObject()->SetByte("Krov", 1);
        KaSelection4->GetData();
        KaSelection4->ChangeData(false);
    }
}

// Shows the manual coefficient only while the box is ticked. The number itself is kept, so ticking
// the box again brings it back.
void TFDomekKindFrame::KaCheckBox4ChangeData(TObject*, bool Value, bool)
{
    KaLabel14->SetVisible(Value);
    KaDoubleEdit1->SetVisible(Value);
}

void TFDomekKindFrame::FOpotrebeniFrame1KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded)
{
    // The sub-frame handles its own selection first; the analytic tab is then shown for method 2
    // alone.
    FOpotrebeniFrame1->KaSelection1ChangeData(Sender, Value, FromLoaded);
    TabSheet4->SetTabVisible(Value == 2);
}

// A numerator of 0 is accepted, a negative one refused. The message is written only on refusal.
void TFDomekKindFrame::KaIntEdit2Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    Result = Value >= 0;
    if (!Result)
        Message = "Podíl nemůže být záporný";
}

// The denominator has to be at least 1, as the share is divided by it.
void TFDomekKindFrame::KaIntEdit3Validate(TObject*, int Value, TKaString& Message, bool& Result)
{
    Result = Value > 0;
    if (!Result)
        Message = "Podíl musí být větší než 0";
}

// Fills the flat's area grid by hand from "P plocha". There is one such grid in this frame, so it
// is addressed directly and Sender is not used.
void TFDomekKindFrame::KaGrid1GetData(TObject*, bool& Custom)
{
    Custom = true;
    TKaList* list = DataObject() ? DataObject()->GetList("P plocha") : nullptr;
    const int count = list ? list->GetSize() : 0;
    // The additional row is the blank one for a new area: two areas give three rows, and a missing
    // list gives one.
    KaGrid1->SetRowCount(count + 1);
    for (int r = 0; r <= count; ++r) {
        // For the last row r equals count, so row becomes null without a look into the list.
        TKaDataObject* row = r < count ? list->GetItem(static_cast<unsigned short>(r))->GetInternalData() : nullptr;
        KaGrid1->SetCell(0, r, "Název:");
        KaGrid1->SetCell(1, r, row ? AnsiString(row->GetString("Nazev").c_str()) : AnsiString());
        KaGrid1->SetCell(2, r, "plocha:");
        if (row) {
            const TKaExpression& e = row->GetExpression("Plocha");
            KaGrid1->SetCell(3, r, FormulaCellText(AnsiString(e.c_str()), e.Evaluate(), "m2", 8));
        } else {
            // The blank row has no area to evaluate, and NAN keeps it from being shown as zero.
            KaGrid1->SetCell(3, r, FormulaCellText(AnsiString(), NAN, "m2"));
        }
    }
}

// Captions in columns 0 and 2 are read-only; name and area can be edited in each row, the blank
// one included.
void TFDomekKindFrame::KaGrid1EnableCell(TObject*, int Col, int, eEnableCell& Enabled)
{
    Enabled = Col == 0 || Col == 2 ? ecReadOnly : ecEditable;
}

// Kinds 2, 3, 4 and 9 have their own description texts. The flat in a house, kind 103, takes the
// default 6, the same number the building frames fall back to.
int TFDomekKindFrame::FTextEditorFrame1KaRichText1GetContext() const
{
    switch (FKind) {
    case 2: return 5;
    case 3: return 8;
    case 4: return 9;
    case 9: return 14;
    default: return 6;
    }
}
