// The growth frame of the decrees 178/1994 to 127/1999.
#include "frames/land/FPorosty1Frame.h"

#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "frames/buildings/FVPodilFrame.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"


// Builds the tabs on which fruit, ornamental, vine, hop and forest growth is entered, and adapts
// the forest part to the decree. The constructor creates the tabs first, then fills them with
// titles, grids and deduction panels, and adds the class rows after the grids, because each row
// takes the grid pointers as they stand at that call. UpdateFrame works on the panels, labels and
// edit that the constructor left in members: by decree number it hides panels, changes a limit or
// rewrites captions, and then has the tabs restacked.
TFPorosty1Frame::TFPorosty1Frame(TComponent* AOwner) : TFPorostyBaseFrame(AOwner)
{
    SetName("FPorosty1Frame");
    TabSheet2 = AddTab("TabSheet2", "Ovocné dřeviny");
    TabSheet5 = AddTab("TabSheet5", "Okrasné dřeviny");
    TabSheet6 = AddTab("TabSheet6", "Vinice");
    TabSheet7 = AddTab("TabSheet7", "Chmelnice");
    TabSheet3 = AddTab("TabSheet3", "Lesní porosty");
    TabSheet8 = AddTab("TabSheet8", "Malé lesní porosty");

    AddTitle(TabSheet2, "KaLabel1", "Ovocné dřeviny:");
    // The fruit kinds do not depend on the decree, so this lambda captures nothing. Those for
    // ornamentals, vines and hops call FindDecree each time they run, so their choices follow the
    // decree found at that moment.
    KaGrid1 = AddGrid(TabSheet2, nullptr, "KaGrid1", "Ovocne", FruitColumns(true), "KaSelection1", ktMenu, grFruit,
                      [] { return OwnedChoices(FruitKindChoiceListOld()); })
                  .Grid;
    AddTitle(TabSheet5, "KaLabel2", "Okrasné dřeviny:");
    KaGrid4 = AddGrid(TabSheet5, nullptr, "KaGrid4", "Okrasne", PlantColumns(), "KaSelection4", ktMenu,
                      grOrnamental, [this] { return OwnedChoices(OrnamentalKindChoiceList(FindDecree())); })
                  .Grid;
    AddTitle(TabSheet6, "KaLabel3", "Vinice:");
    KaGrid2 = AddGrid(TabSheet6, nullptr, "KaGrid2", "Vinice", PlantColumns("Ssrážka:"), "KaSelection2", ktMenu,
                      grOther, [this] { return OwnedChoices(VineKindChoiceList(FindDecree())); })
                  .Grid;
    AddTitle(TabSheet7, "KaLabel4", "Chmelnice:");
    // Label cells hold the text to show, while the other cells name a field of the row. Two ages
    // are entered here: "Stari" for the growth and "Stari konstrukce" for its structure.
    KaGrid3 = AddGrid(TabSheet7, nullptr, "KaGrid3", "Chmelnice",
                      {{ckKind, "Typ"},
                       {ckText, "Jiny popis"},
                       {ckLabel, "Výměra:"},
                       {ckQuantity, "Mnozstvi", 2},
                       {ckLabel, "m2"},
                       {ckLabel, "Stáří porostu:"},
                       {ckWord, "Stari"},
                       {ckLabel, "Stáří konstrukce:"},
                       {ckWord, "Stari konstrukce"},
                       {ckLabel, "Srážka:"},
                       {ckByte, "Srazka"},
                       {ckLabel, "%"}},
                      "KaSelection3", ktMenu, grOther, [this] { return SharedChoices(HopKindChoiceList(FindDecree())); })
                  .Grid;

    // This title is kept in a member, as KaLabel12 is, because UpdateFrame rewrites its section
    // numbers for decree numbers 3 and 4.
    KaLabel11 = AddTitle(TabSheet3, "KaLabel11", "Lesní porosty dle § 29 - § 32:");
    KaGrid5 = AddGrid(TabSheet3, nullptr, "KaGrid5", "Lesni", ForestColumns(false), "KaSelection5", ktMenu, grOther,
                      [] { return SharedChoices(TreeSpeciesTable()); })
                  .Grid;
    KaPanel8 = AddForestDeductions(TabSheet3, "KaPanel8");
    int y = 2;
    KaPanel7 = AddPanel(TabSheet3, "KaPanel7", 10);
    AddByteRow(KaPanel7, y, "KaIntEdit46", "Srazky.#22", 50, "-",
               "Porosty borovice černé a ceru s mimořádně nekvalitními výřezy:");
    y = 2;
    KaPanel9 = AddPanel(TabSheet3, "KaPanel9", 10);
    // The edit is kept because UpdateFrame sets its maximum to 20 for decree number 2.
    KaIntEdit47 = AddByteRow(KaPanel9, y, "KaIntEdit47", "Srazky.#24", 50, "-",
                             "Ostatní vlivy, např škody způsobené střelbou, poddolováním lesa apod:");
    y = 2;
    KaPanel10 = AddPanel(TabSheet3, "KaPanel10", 10);
    AddHeading(KaPanel10, y, "Vliv polohy:");
    // The index ties text to value: entry 4, the slope above 70 %, labels the edit of "D
    // srazky.#4". Reordering the texts alone would put them beside the edits of other deductions.
    static const char* const kPosition[9] = {
        "Prodloužení přibližovací vzdálenosti [srážky za každých 100m nad 600m až do 1.5, 3.3 nebo 3.2%]",
        "Přibližování na svahu od 21 do 33% [srážky až do 2.3, 3.0 nebo 6.8%]",
        "Přibližování na svahu od 34 do 50% [srážky až do 5.8, 9.6 nebo 14.1%]",
        "Přibližování na svahu od 51 do 70% [srážky až do 9.7, 17.2 nebo 22.3%]",
        "Přibližování na svahu nad 70% [srážky až do 26.4, 49.1 nebo 57.1%]",
        "Přibližování na trvale neůnosném podlaží [srážky až do 9.2, 16.2 nebo 21.3%]",
        "Přibližování na podmíněně neúnosném podlaží [srážky až do  4.6, 8.1 nebo10.6%]",
        "Přibližování v terénu s význačnými překážkami [srážky až do 2.47, 0.45 nebo 4.1%]",
        "Přibližování v prostorech do 60 let na svazích nad 70% [srážky až do 43.4, 81.9 nebo 92.6%]",
    };
    // The name and the reference are temporaries that live until the end of the call, so their
    // c_str() pointers hold only that long.
    for (int i = 0; i < 9; ++i)
        AddDoubleRow(KaPanel10, y, ("KaDoubleEditD" + AnsiString(i)).c_str(),
                     ("D srazky.#" + AnsiString(i)).c_str(), i == 0 ? 100.0 : 0.0, kPosition[i]);
    Restack(TabSheet3);

    KaLabel12 = AddTitle(TabSheet8, "KaLabel12", "Lesní porosty dle § 33:");
    KaGrid6 = AddGrid(TabSheet8, nullptr, "KaGrid6", "Male lesni", ForestColumns(true), "KaSelection6", ktMenu,
                      grOther, [] { return SharedChoices(TreeSpeciesTable()); })
                  .Grid;

    KaButton1 = AddClassRow("KaButton1", "Ocenění ovocných dřevin se provádí na kartě:  Ovocné dřeviny", TabSheet2,
                            {KaGrid1});
    KaButton2 = AddClassRow("KaButton2", "Ocenění okrasných dřevin se provádí na kartě:  Okrasné dřeviny", TabSheet5,
                            {KaGrid4});
    KaButton3 = AddClassRow("KaButton3", "Ocenění vinic se provádí na kartě:  Vinice", TabSheet6, {KaGrid2});
    KaButton4 = AddClassRow("KaButton4", "Ocenění chmelnic se provádí na kartě:  Chmelnice", TabSheet7, {KaGrid3});
    // KaLabel7 is passed by address so that the member can receive the row's label, which
    // UpdateFrame recaptions later; KaLabel8 works the same way in the next row.
    KaButton5 = AddClassRow("KaButton5",
                            "Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty", TabSheet3,
                            {KaGrid5}, &KaLabel7);
    KaButton6 = AddClassRow("KaButton6",
                            "Ocenění lesních porostů dle § 33 se provádí na kartě:  Malé lesní porosty", TabSheet8,
                            {KaGrid6}, &KaLabel8);
    AddPodilFrame();
    AddDescriptionTab();
}

// The argument has no name and is not used; the decree number comes from FindDecree.
void TFPorosty1Frame::UpdateFrame(Byte)
{
    const unsigned char d = FindDecree();
    FDecree = d;
    FVPodilFrame1->UpdateFrame(-1, -1);
    // Of KaPanel7, KaPanel9 and KaPanel10, number 1 hides all three, 2 and 3 hide only KaPanel10,
    // and 4 hides only KaPanel7. Any number outside 1 to 4 changes no panel, limit or caption
    // here.
    switch (d) {
    case 1:
        KaPanel7->SetVisible(false);
        KaPanel9->SetVisible(false);
        KaPanel10->SetVisible(false);
        break;
    case 2:
        KaPanel10->SetVisible(false);
        KaIntEdit47->SetMaxValue(20);
        break;
    case 3:
        KaPanel10->SetVisible(false);
        KaLabel7->SetCaption("Ocenění lesních porostů dle § 29 až 32 se provádí na kartě:  Lesní porosty");
        KaLabel8->SetCaption("Ocenění lesních porostů dle § 33 se provádí na kartě:  Lesní porosty");
        KaLabel11->SetCaption(" Lesní porosty dle § 28 -  § 31:");
        KaLabel12->SetCaption(" Lesní porosty dle § 32 :");
        break;
    case 4:
        KaPanel7->SetVisible(false);
        KaLabel7->SetCaption("Ocenění lesních porostů dle § 28 až 31 se provádí na kartě:  Lesní porosty");
        KaLabel8->SetCaption("Ocenění lesních porostů dle § 32 se provádí na kartě:  Lesní porosty");
        KaLabel11->SetCaption(" Lesní porosty dle § 28 -  § 31:");
        KaLabel12->SetCaption(" Lesní porosty dle § 32 :");
        break;
    default:
        break;
    }
    // This comes after the switch so that restacking starts from the visibility just set.
    RestackAll();
}
