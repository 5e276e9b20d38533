// The growth frame of the decrees 173/2000 to 325/2002.
#include "frames/land/FPorosty2Frame.h"

#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/buildings/FrameControls.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"

using framebuild::Label;

// Builds the tabs for fruit, ornamental, hop, vine and forest growth, and picks between two
// variants of the vine grid and of the planting kinds by decree. The constructor makes both
// variants of each, every one in its own panel. UpdateFrame then hides the variant that does not
// belong to the number from FindDecree and has the tabs restacked. The class rows are added after
// the grids, because each takes the grid pointers as they stand at that call.
TFPorosty2Frame::TFPorosty2Frame(TComponent* AOwner) : TFPorostyBaseFrame(AOwner)
{
    SetName("FPorosty2Frame");
    TabSheet2 = AddTab("TabSheet2", "Ovocné dřeviny");
    TabSheet5 = AddTab("TabSheet5", "Okrasné dřeviny");
    TabSheet6 = AddTab("TabSheet6", "Chmelnice");
    TabSheet7 = AddTab("TabSheet7", "Vinice");
    TabSheet3 = AddTab("TabSheet3", "Lesní porosty");
    TabSheet8 = AddTab("TabSheet8", "Malé lesní porosty");

    AddTitle(TabSheet2, "KaLabel1", "Ovocné dřeviny - intenzivní plantážové ovocné sady:");
    KaGrid1 = AddGrid(TabSheet2, nullptr, "KaGrid1", "Ovocne", FruitColumns(true), "KaSelection1", ktMenu, grFruit,
                      [] { return OwnedChoices(FruitKindChoiceList()); })
                  .Grid;
    AddTitle(TabSheet2, "KaLabel9", "Ovocné dřeviny - extenzivní výsadba:");
    // The tab holds two fruit grids with separate lists: "Ovocne" for intensive orchards and
    // "Ovocne2" for extensive planting. Each has its own choice list as well.
    KaGrid7 = AddGrid(TabSheet2, nullptr, "KaGrid7", "Ovocne2", FruitColumns(true), "KaSelection7", ktGridOrMenu,
                      grFruit, [] { return OwnedChoices(OrchardKindChoiceList()); })
                  .Grid;

    AddTitle(TabSheet5, "KaLabel2", "Okrasné dřeviny:");
    KaGrid4 = AddGrid(TabSheet5, nullptr, "KaGrid4", "Okrasne", PlantColumns(), "KaSelection4", ktMenu,
                      grOrnamental, [this] { return OwnedChoices(OrnamentalKindChoiceList(FindDecree())); })
                  .Grid;
    KaPanel11 = AddOrnamentalGuidance(TabSheet5, "KaPanel11");
    // The three texts named here appear in both planting panels, so a change to one of them shows
    // in both.
    static const char* const kHistoric =
        "Historické, botanické a dendr. zahrady, zeleň památkově chráněných objektů a jiná obdobně významná zeleň";
    static const char* const kFamily =
        "Zeleň u rodinných domů, v sídelních útvarech venkovského typu a u objektů pro individuální rekreaci";
    static const char* const kNatural = "Porosty vzniklé přirozeným způsobem, pokud nebyly lesnicky upraveny  ";
    KaPanel12 = AddPlantingKinds(TabSheet5, "KaPanel12", "KaGroupBox1",
                                 {{0, kHistoric},
                                  {1, "Městské parky, stromořadí, zeleň ve zpevněných polohách"},
                                  {2, "Ostatní veřejná zeleň v zastavěném území měst a ostatních obcích"},
                                  {3, kFamily},
                                  {4, "Rozptýlená zeleň v zemědělské krajině"},
                                  {5, kNatural}},
                                 &KaGroupBox1);
    // The number belongs to the kind, not to its place: 6 stands fifth, ahead of 4 and 5, which
    // keep the numbers they have in KaPanel12. Renumbering by position would make one number mean
    // different kinds in the two panels.
    KaPanel13 = AddPlantingKinds(
        TabSheet5, "KaPanel13", "KaGroupBox2",
        {{0, kHistoric},
         {1, "Městské parky, stromořadí, zeleň ve zpevněných polohách v zastavěných částech obce"},
         {2, "Ostatní veřejná zeleň v zastavěných částech měst a ostatních obcí"},
         {3, kFamily},
         {6, "Stromořadí a doprovodná zeleň vodních toků, komunikací apod. ve volné krajině"},
         {4, "Rozptýlená zeleň v zemědělské krajině"},
         {5, kNatural}},
        &KaGroupBox2);

    AddTitle(TabSheet6, "KaLabel4", "Chmelnice:");
    // Only one age is entered here; unlike the hop grid of TFPorosty1Frame, this one has no "Stari
    // konstrukce" field.
    KaGrid3 = AddGrid(TabSheet6, nullptr, "KaGrid3", "Chmelnice",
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
                      "KaSelection3", ktMenu, grOther,
                      [this] { return SharedChoices(HopKindChoiceList(FindDecree())); })
                  .Grid;

    // KaPanel8 and KaPanel2 each hold a vine grid on the same list, "Vinice", but with different
    // columns. Title and grid share a panel, so UpdateFrame hides both with one call.
    KaPanel8 = AddPanel(TabSheet7, "KaPanel8", 60);
    Label(this, KaPanel8, "KaLabel3", "Vinice:", 8, 2, 300);
    KaGrid8 = AddGrid(TabSheet7, KaPanel8, "KaGrid8", "Vinice", PlantColumns(), "KaSelection2", ktMenu, grOther,
                      [this] { return OwnedChoices(VineKindChoiceList(FindDecree())); })
                  .Grid;
    // The title starts at 2 and Label makes it 18 high, so it ends at 20; the grid at 22 leaves a
    // gap of 2.
    KaGrid8->SetTop(22);
    KaPanel2 = AddPanel(TabSheet7, "KaPanel2", 60);
    Label(this, KaPanel2, "KaLabel5", "Vinice:", 8, 2, 300);
    // Both vine grids draw on the same VineKindChoiceList; the lambda asks for the decree each
    // time it runs instead of storing it.
    KaGrid2 = AddGrid(TabSheet7, KaPanel2, "KaGrid2", "Vinice", FruitColumns(false), "KaSelection8", ktMenu,
                      grOther, [this] { return OwnedChoices(VineKindChoiceList(FindDecree())); })
                  .Grid;
    KaGrid2->SetTop(22);

    AddTitle(TabSheet3, "KaLabel11", "Lesní porosty dle § 29 - § 32:");
    KaGrid5 = AddGrid(TabSheet3, nullptr, "KaGrid5", "Lesni", ForestColumns(false), "KaSelection5", ktMenu, grOther,
                      [] { return SharedChoices(TreeSpeciesTable()); })
                  .Grid;
    AddNewerForestPanels(TabSheet3, KaPanel21, KaPanel23);
    AddTitle(TabSheet8, "KaLabel12", "Lesní porosty dle § 33:");
    KaGrid6 = AddGrid(TabSheet8, nullptr, "KaGrid6", "Male lesni", ForestColumns(true), "KaSelection6", ktMenu,
                      grOther, [] { return SharedChoices(TreeSpeciesTable()); })
                  .Grid;

    AddPodilFrame();
    // Both fruit rows name the same tab, TabSheet2, and differ in the grid they are given: KaGrid1
    // here, KaGrid7 in the next.
    KaButton1 = AddClassRow(
        "KaButton1", "Ocenění ovocných dřevin plantážového typu se provádí na kartě:  Ovocné dřeviny", TabSheet2,
        {KaGrid1});
    KaButton7 = AddClassRow(
        "KaButton7", "Ocenění ovocných dřevin zahrádkového typu se provádí na kartě:  Ovocné dřeviny", TabSheet2,
        {KaGrid7});
    KaButton2 = AddClassRow("KaButton2", "Ocenění okrasných dřevin se provádí na kartě:  Okrasné dřeviny", TabSheet5,
                            {KaGrid4});
    // The vine row gets both grids, because the choice between them is made only in UpdateFrame.
    KaButton3 = AddClassRow("KaButton3", "Ocenění vinic se provádí na kartě:  Vinice", TabSheet7, {KaGrid2, KaGrid8});
    KaButton4 = AddClassRow("KaButton4", "Ocenění chmelnic se provádí na kartě:  Chmelnice", TabSheet6, {KaGrid3});
    KaButton5 = AddClassRow("KaButton5",
                            "Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty", TabSheet3,
                            {KaGrid5});
    KaButton6 = AddClassRow("KaButton6",
                            "Ocenění lesních porostů dle § 33 se provádí na kartě:  Malé lesní porosty", TabSheet8,
                            {KaGrid6});
    AddDescriptionTab();
}

// The decree is looked up with FindDecree and kept in FDecree; the unnamed argument plays no part.
void TFPorosty2Frame::UpdateFrame(Byte)
{
    const unsigned char d = FindDecree();
    FDecree = d;
    FVPodilFrame1->UpdateFrame(-1, -1);
    // Number 5 goes with KaPanel8 and KaPanel12, numbers 6 and 7 with KaPanel2 and KaPanel13. For
    // another number neither branch runs, and the four panels stay as they were.
    if (d == 5) {
        KaPanel2->SetVisible(false);
        KaPanel13->SetVisible(false);
    } else if (d == 6 || d == 7) {
        KaPanel8->SetVisible(false);
        KaPanel12->SetVisible(false);
    }
    RestackAll();
}
