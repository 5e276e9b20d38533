// The growth frame of the decrees 540/2002 to 640/2004.
#include "frames/land/FPorosty3Frame.h"

#include <memory>

#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOkrasne.h"
#include "frames/buildings/FVPodilFrame.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"

namespace {

// Shared by the five orchard, ornamental, vineyard and hop rows below; the two forest rows spell
// out their own text.
const char* const kTabName = "Ovocné a okrasné dřeviny, vinice a chmelnice";

// Returns a temporary, so the c_str() taken from it in the constructor holds just until the
// AddClassRow statement ends.
AnsiString classText(const char* start)
{
    return AnsiString(start) + " se provádí na kartě:  " + kTabName;
}

}  // namespace

// Answers a reference to one function-local static, so assigning to the result replaces the picker
// call for every frame in the process until it is assigned again.
std::function<int(TFOkrasne*)>& TFPorosty3Frame::RunPlantPicker()
{
    static std::function<int(TFOkrasne*)> run = [](TFOkrasne* d) { return d->ShowModal(); };
    return run;
}

// Tabs come first because grids, titles and panels look up their tab's scroll box. Grids come
// before the class rows, which capture the grid pointers by value: a row added earlier would keep
// a null grid. Within a tab, the order of the calls is the order from top to bottom.
TFPorosty3Frame::TFPorosty3Frame(TComponent* AOwner) : TFPorostyBaseFrame(AOwner)
{
    SetName("FPorosty3Frame");
    TabSheet2 = AddTab("TabSheet2", "Ovocné dřeviny");
    TabSheet5 = AddTab("TabSheet5", "Okrasné dřeviny");
    // Here TabSheet6 holds the vineyards and TabSheet7 the hop gardens, the reverse of
    // TFPorosty2Frame, so code can't be carried over between the two frames by name.
    TabSheet6 = AddTab("TabSheet6", "Vinice");
    TabSheet7 = AddTab("TabSheet7", "Chmelnice");
    TabSheet3 = AddTab("TabSheet3", "Lesní porosty");
    TabSheet8 = AddTab("TabSheet8", "Malé lesní porosty");

    AddTitle(TabSheet2, "KaLabel1", "Ovocné dřeviny - intenzivní plantážové ovocné sady:");
    // The reference stays valid while further grids are added, because FGrids holds pointers to
    // separately allocated GrowthGrid objects.
    GrowthGrid& fruit = AddGrid(TabSheet2, nullptr, "KaGrid1", "Ovocne", FruitColumns(false), "KaSelection1",
                                ktGridOrMenu, grFruit, [] { return OwnedChoices(FruitKindChoiceList()); });
    KaGrid1 = fruit.Grid;
    AddTitle(TabSheet2, "KaLabel9", "Ovocné dřeviny - extenzivní výsadba:");
    GrowthGrid& orchard = AddGrid(TabSheet2, nullptr, "KaGrid7", "Ovocne2", FruitColumns(false), "KaSelection7",
                                  ktGridOrMenu, grOrchard3, [] { return OwnedChoices(OrchardKindChoiceList()); });
    KaGrid7 = orchard.Grid;

    AddTitle(TabSheet5, "KaLabel2", "Okrasné dřeviny:");
    std::vector<Column> plants = PlantColumns();
    // The button in front moves "Typ" to column 1 and "Jiny popis" to column 2. AddGrid works out
    // its column indices from this order, but KaGrid4ButtonClicked writes to column 2 by number.
    plants.insert(plants.begin(), Column{ckButton, "Název"});
    // The choices are built on each call with the decree of that moment, so a change of decree
    // needs no new grid.
    GrowthGrid& ornamental =
        AddGrid(TabSheet5, nullptr, "KaGrid4", "Okrasne", plants, "KaSelection4", ktGrid, grOrnamental,
                [this] { return OwnedChoices(OrnamentalKindChoiceList(FindDecree())); });
    KaGrid4 = ornamental.Grid;
    KaGrid4->OnButtonClicked = [this](TObject* s, int c, int r) { KaGrid4ButtonClicked(s, c, r); };
    KaPanel11 = AddOrnamentalGuidance(TabSheet5, "KaPanel11");
    // The number is the value the radio button stands for, the position just the order on screen.
    // Rows may be moved, but a changed number would give a stored planting kind another meaning.
    KaPanel13 = AddPlantingKinds(
        TabSheet5, "KaPanel13", "KaGroupBox2",
        {{0, "Historické, botanické a dendr. zahrady, zeleň památkově chráněných objektů a jiná obdobně významná "
             "zeleň"},
         {1, "Městské parky, stromořadí, zeleň ve zpevněných polohách v zastavěných částech obce a areálech "
             "komerčního charakteru"},
         {2, "Ostatní veřejná zeleň v zastavěných částech měst a v ostatních obcí"},
         {3, "Zeleň u rodinných domů, v sídelních útvarech venkovského typu a u objektů pro individuální rekreaci"},
         {7, "Zeleň v průmyslových, výrobních, skladových a jiných obdobných areálech hospodářského charakteru"},
         {8, "Zeleň ve školských, zdravotnických, sociálních a jiných obdobných areálech nevýrobního a "
             "nekomerčního charakteru"},
         {6, "Stromořadí a doprovodná zeleň vodních toků, komunikací apod. ve volné krajině"},
         {4, "Rozptýlená zeleň v zemědělské krajině"},
         {5, "Porosty vzniklé přirozeným způsobem, pokud nebyly lesnicky upraveny  "}},
        &KaGroupBox2);

    AddTitle(TabSheet6, "KaLabel3", "Vinice:");
    GrowthGrid& vine = AddGrid(TabSheet6, nullptr, "KaGrid2", "Vinice", FruitColumns(false), "KaSelection2", ktGrid,
                               grOther, [this] { return OwnedChoices(VineKindChoiceList(FindDecree())); });
    KaGrid2 = vine.Grid;
    AddTitle(TabSheet7, "KaLabel4", "Chmelnice:");
    // Hop gardens are measured by area and have no surcharge, hence their own columns. The role
    // grOther keeps the labels "Výměra:" and "m2" whatever the kind.
    GrowthGrid& hop = AddGrid(TabSheet7, nullptr, "KaGrid3", "Chmelnice",
                              {{ckKind, "Typ"},
                               {ckText, "Jiny popis"},
                               {ckLabel, "Výměra:"},
                               {ckQuantity, "Mnozstvi", 2},
                               {ckLabel, "m2"},
                               {ckLabel, "Stáří:"},
                               {ckWord, "Stari"},
                               {ckLabel, "Srážka:"},
                               {ckByte, "Srazka"},
                               {ckLabel, "%"}},
                              "KaSelection3", ktGrid, grOther,
                              [this] { return SharedChoices(HopKindChoiceList(FindDecree())); });
    KaGrid3 = hop.Grid;

    AddTitle(TabSheet3, "KaLabel11", "Lesní porosty dle § 33 - § 36:");
    KaGrid5 = AddGrid(TabSheet3, nullptr, "KaGrid5", "Lesni", ForestColumns(false), "KaSelection5", ktMenu, grForest,
                      [] { return SharedChoices(TreeSpeciesTable()); })
                  .Grid;
    AddNewerForestPanels(TabSheet3, KaPanel21, KaPanel23);
    AddTitle(TabSheet8, "KaLabel12", "Lesní porosty dle § 37:");
    KaGrid6 = AddGrid(TabSheet8, nullptr, "KaGrid6", "Male lesni", ForestColumns(true), "KaSelection6", ktMenu,
                      grForest, [] { return SharedChoices(TreeSpeciesTable()); })
                  .Grid;

    // Ages of at least one year; deductions and surcharges may be cleared.
    for (GrowthGrid* g : {&fruit, &orchard, &ornamental, &vine, &hop}) {
        if (auto* age = dynamic_cast<TKaIntEdit*>(Pattern(*g, "Stari"))) {
            age->SetMinValue(1);
            age->SetMaxValue(0xFFFF);
        }
        // The cast also skips missing columns: the ornamental and hop grids have no "Prirazka", so
        // Pattern answers null for them.
        for (const char* item : {"Srazka", "Prirazka"})
            if (auto* e = dynamic_cast<TKaIntEdit*>(Pattern(*g, item)))
                e->allowedNaN = true;
    }

    // Added before the first AddClassRow, which creates the class panel, so this frame stands
    // above the panel and the KP frame below it.
    AddPodilFrame();
    KaButton1 = AddClassRow("KaButton1", classText("Ocenění ovocných dřevin plantážového typu").c_str(), TabSheet2,
                            {KaGrid1});
    KaButton7 = AddClassRow("KaButton7", classText("Ocenění ovocných dřevin zahrádkového typu").c_str(), TabSheet2,
                            {KaGrid7});
    KaButton2 = AddClassRow("KaButton2", classText("Ocenění okrasných dřevin").c_str(), TabSheet5, {KaGrid4});
    KaButton3 = AddClassRow("KaButton3", classText("Ocenění vinic").c_str(), TabSheet6, {KaGrid2});
    KaButton4 = AddClassRow("KaButton4", classText("Ocenění chmelnic").c_str(), TabSheet7, {KaGrid3});
    KaButton5 = AddClassRow("KaButton5",
                            "Ocenění lesních porostů dle § 33 až 36 se provádí na kartě:  Lesní porosty", TabSheet3,
                            {KaGrid5});
    KaButton6 = AddClassRow("KaButton6", "Ocenění lesních porostů dle § 37 se provádí na kartě:  Lesní porosty",
                            TabSheet8, {KaGrid6});
    // The Kp correction the growths calculation reads ("KP").
    FKorekceKPFrame1 = new TFKorekceKPFrame(this);
    FKorekceKPFrame1->SetParent(Box(TabSheet1));
    FKorekceKPFrame1->SetLeft(0);
    AddBlock(TabSheet1, FKorekceKPFrame1);
    AddDescriptionTab();
    for (const char* name : {"KaCheckBox1", "KaGrid1", "KaGrid5", "KaRichText1"})
        KaPageControl1->TopControlsNames()->Add(name);
}

// The argument is ignored; the decree is looked up from the control itself, as the grids' choice
// callbacks do.
void TFPorosty3Frame::UpdateFrame(Byte)
{
    const unsigned char d = FindDecree();
    FDecree = d;
    FVPodilFrame1->UpdateFrame(-1, -1);
    // The growths' KP is corrected by the valuer up to 540/2002 only: the
    // later decrees' growths take their KP as it stands.
    if (d == 8)
        FKorekceKPFrame1->UpdateFrame(2, -1);
    else
        FKorekceKPFrame1->UpdateFrame(0, -1);
    // Last, because stacking uses the current visibility and height of the sub-frames updated
    // above.
    RestackAll();
}

// Fills an ornamental row from the picked plant: description, kind, then the quantity label and
// unit. It writes both the data object and the cells, since setting the data here does not pass
// through GridDataChanged.
void TFPorosty3Frame::KaGrid4ButtonClicked(TObject* Sender, int, int Row)
{
    const GrowthGrid* g = FindGrid(Sender);
    if (!g || g->Grid != KaGrid4)
        return;
    // Null for the empty row at the end of the grid, which has no data object yet, so its button
    // does nothing.
    TKaDataObject* row = RowOf(*g, Row);
    if (!row)
        return;
    // Created without an owner component, so the unique_ptr alone deletes it, on the early returns
    // too.
    std::unique_ptr<TFOkrasne> picker(CreateComponent<TFOkrasne>(static_cast<TComponent*>(nullptr)));
    picker->FillList();
    const int result = RunPlantPicker()(picker.get());
    if (result < TFOkrasne::ChoiceBase)
        return;
    // Results from ChoiceBase up carry the plant's index: ChoiceBase + 3 means plant 3. Lower
    // results leave the row as it was.
    const OrnamentalPlant* plant = OrnamentalPlantAt(result - TFOkrasne::ChoiceBase);
    if (!plant)
        return;
    const char* name = TFOkrasne::SortMode() == 1 ? plant->Latin : plant->Czech;
    // The picker writes the row directly; the row may have moved away while
    // the picker was open.
    row = RowOf(*g, Row);
    // The row pointer fetched before the dialog may be stale by now, so it is looked up again and
    // a missing row ends the call.
    if (!row)
        return;
    row->SetString("Jiny popis", TKaString(name));
    KaGrid4->SetCell(2, Row, name);
    // The remembered kind in Kinds is not updated here; GridDataChanged compares it for the fruit,
    // orchard and forest roles only.
    row->SetByte("Typ", plant->Group);
    // Held until the end of the method, because KindCellText reads the texts out of this list.
    std::unique_ptr<SelItem[]> kinds = OrnamentalKindChoiceList(FindDecree());
    KaGrid4->SetCell(g->KindCol, Row, KindCellText(kinds.get(), plant->Group, ktGrid));
    const char* label = nullptr;
    const char* unit = nullptr;
    // For example, group 13 gives "Délka:" and "m", group 14 "Výměra:" and "m2", and group 1
    // "Počet:" and "ks".
    OrnamentalUnits(plant->Group, label, unit);
    KaGrid4->SetCell(g->QtyLabelCol, Row, label);
    KaGrid4->SetCell(g->UnitCol, Row, unit);
    // The document is modified now, not at the next edit.
    if (Globals && Globals->OnControlDataChanged)
        Globals->OnControlDataChanged(KaGrid4);
}
