/*
 * Supplies the Czech texts and row tables from which the land frames build their classification
 * tab and their adjustment rows. Each function assembles a fresh vector and returns it by value,
 * often by extending a list that other functions share. The rows hold pointers to string literals,
 * so copying a list copies no text and the pointers stay valid for the whole run. Nothing is
 * calculated here: an item path such as "Stav1 srazky.#0" ties a row to the method's input, while
 * its place in the vector gives only its order on the tab.
 */
#include "frames/land/LandTexts.h"

namespace landframe {

namespace {

// Texts several frames share.
const char* const kT231 = "Ocenění stavebních pozemků dle § 23 odst. 1 se provádí na kartě Stavební pozemky 1.";
// The "\n" marks are fixed line breaks chosen for the width of the label, so a reworded text needs
// its breaks set again by hand.
const char* const kT232 =
    "Ocenění nezastavěných pozemků určených k zastavění rozhodnutím o umístění stavby\n"
    "nebo stavebním povolením nebo pozemků uvedených v katastru nemovitostí jako\n"
    "ostatní plocha - staveniště se provádí na kartě Stavební pozemky 1.";
// This wording names no paragraph of the decree. That is what lets several lists share a text: the
// paragraph stands in the button's caption, which each list gives for itself.
const char* const kT233 =
    "Ocenění nezastavěných pozemků určených rozhodnutím o využití území pro skládky, hřiště\n"
    "skladové, odstavné a manipulační plochy nebo pozemku takto již používaného se provádí\n"
    "na kartě Stavební pozemky 1.";
const char* const kTGarden1 =
    "Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavbou a\n"
    "stavebními pozemky oceněnými dle 1. odstavce se provádí na kartě Stavební pozemky 1.";
const char* const kTNotBuilding =
    "Ocenění pozemků, které nejsou stavebními, ale jsou zahrnuty do platného územního nebo\n"
    "regulačního plánu obce se provádí na kartě Stavební pozemky 1.";
// This text does cite § 23 odst. 1, so it suits only lists whose decree numbers that paragraph the
// same way. ClassRows6 needs § 28 there and spells out its own wording.
const char* const kTGardenOther1 =
    "Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavbou a\n"
    "stavebními pozemky oceněných dle § 23 odst. 1, nejde-li  o pozemky ve vlastnictví stejného\n"
    "subjektu se provádí na kartě Stavební pozemky 1.";
const char* const kTMap =
    "Ocenění stavebních pozemků dle cenové mapy se provádi na kartě Ostatní stavební\n"
    "pozemky.";
// The number at the end of this name and the next is the paragraph cited in the text. ClassRows1
// cites § 25 and § 26 for the same two kinds of land, and ClassRows6 § 29 and § 30, so neither can
// use these constants.
const char* const kTZem24 = "Ocenění zemědělských pozemků dle § 24 se provádí na kartě Zemědělské pozemky.";
const char* const kTLes25 =
    "Ocenění lesních pozemků a pozemků nelesních s lesním porostem dle § 25 se provádí\n"
    "na kartě Lesní pozemky.";
const char* const kTUseless =
    "Ocenění hospodářsky nevyužitelných pozemků a neplodné půdy, jako např. roklin, mezí s\n"
    "kamením, ochranných hrází, skal, močálů nebo bažin se provádí na kartě Ostatní pozemky.";
const char* const kTOther =
    "Ocenění ostatních, nikde jinde neuvedených pozemků dle § 26 odst. 2 se provádí na kartě\n"
    "Ostatní pozemky.";
// Differs from kTOther only in citing odst. 3 instead of odst. 2. ClassRows2 uses the other one
// and the nineteen-row lists use this one, so the two must not be merged.
const char* const kTOther3 =
    "Ocenění ostatních, nikde jinde neuvedených pozemků dle § 26 odst. 3 se provádí na kartě\n"
    "Ostatní pozemky.";
const char* const kTPond =
    "Ocenění pozemků rybníků a malých vodních nádrží dle § 27 odstavce 6 se provádí na kartě\n"
    "Ostatní pozemky.";
const char* const kTReservoir =
    "Ocenění pozemků velkých vodních nádrží, ostatních vodních nádrží a ostatních vodních\n"
    "ploch dle § 27 odst. 7 se provádí na kartě Ostatní pozemky.";
// Shared by all the classification lists, ClassRows6 included, because it cites no paragraph. The
// caption beside it varies: § 23 odst. 2 in ClassRows1, § 23 odst. 4 in the next lists and § 28
// odst. 6 in ClassRows6.
const char* const kTCottage =
    "Ocenění stavebních pozemků pro rekreační a zahrádkářské chaty se provádí na kartě\n"
    "Stavební Pozemky 2.";
const char* const kTCottageUnbuilt =
    "Ocenění nezastavěných pozemků určených k zastavění  rekreační nebo zahrádkářskou\n"
    "chatou se provádí na kartě Stavební Pozemky 2.";
const char* const kTRoads =
    "Ocenění ostatních ploch, které jsou v katastru nemovitostí pod označením dráhy a jejich\n"
    "provozní plochy, dálnice a silnice včetně parkovacích ploch, veřejných prostranství,\n"
    "ploch letišť a přístavů se provádí na kartě Ostatní stavební pozemky.";
const char* const kTMining =
    "Ocenění stavebních pozemků, na které bylo vydáno rozhodnutí o využití území, týkající se\n"
    "těžebních a jim podobných prací, zejména pro zřizování lomů, pískovišť, odval a výsypek\n"
    "se provádí na kartě Ostarní stavební pozemky.";
const char* const kTGarden2 =
    "Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavebnimi\n"
    "pozemky zastavěnými rekreační nebo zahrádkářskou chatou se provádí na kartě\n"
    "Stavební Pozemky 2.";
const char* const kTGardenOther2 =
    "Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavebními\n"
    "pozemky zastavěnými rekreační nebo zahrádkářskou chatou, nejde-li  o pozemky\n"
    "ve vlastnictví stejného subjektu se provádí na kartě Stavební pozemky 2.";

// Serves item #16 in Stav1RowsEarly, except for frame 2, and in Stav1Rows4. The percentage in the
// text is only for the reader; the limit of the edit is the maximum in the row, so a change to one
// needs a change to the other.
const char* const kCommercialEarly =
    "Pozemek určený pro stavbu s komerční využitelností a dálnic, rychlostních\n"
    "komunikací nebo takovou stavbou již zastavěný, např hotely, administrativní\n"
    "budovy, obchodní domy, parkoviště apod.: až do +100%";
const char* const kMainStreetsEarly =
    "Pozemek na hlavních třídách, hlavních náměstích nebo v jiné výhodně položených\n"
    "částech obce s ohledem na účel užití staveb na nich postavených nebo k jejich\n"
    "výstavbě určených: až do +200%";
// Used on both building land tabs, for "Stav1 srazky.#20" and "Stav2 srazky.#6". The 5 % in the
// text matches the maximum of 5 that each of those rows gives, so a new limit has to be entered in
// the text and in every row that uses it.
const char* const kBan = "Stavební uzávěra: až do -5%";
// This heading and the next are shown in 'h' rows, which carry no item path and a maximum of 0
// because nothing is entered in them.
const char* const kFoundations = "Ztížené základové podmínky:";
const char* const kRestrictions = "Omezení užívání pozemku:";

// Rows #0 to #13 of building land I, with their headings.
std::vector<AdjRow> stav1Common(const char* foundations)
{
    // The maximum is written without a sign: '-' with 10 stands for a deduction of up to 10 %. The
    // `foundations` pointer is stored in the heading row and not copied, so it must point to text
    // that outlives the returned list, as a string literal does. The result has sixteen rows,
    // fourteen edits and two headings, so row position and item number part company after #6.
    return {
        {"Stav1 srazky.#0", '-', 10, "Přístup po nezpevněné komunikaci: až do -10%"},
        {"Stav1 srazky.#1", '-', 5, "Není možnost napojení na veřejný vodovod: až do -5%"},
        {"Stav1 srazky.#2", '-', 7, "Není možnost napojení na veřejnou kanalizaci: až do -7%"},
        {"Stav1 srazky.#3", '-', 8,
         "Není možnost napojení na rozvod elektřiny nebo vzdálenost ke zdroji je více než\n200m: až do -8%"},
        {"Stav1 srazky.#4", '-', 5,
         "Nepříznivé docházkové vzdálenosti do zastávky veřejné dopravy - více než 1,5 km\n"
         "(neuvažuje se, je-li v místě městská doprava): až do -5%"},
        {"Stav1 srazky.#5", '-', 10,
         "Nepříznivé účinky okolí (škodlivé exhalace, hluk, otřesy, prach, radon aj.): až do -10%"},
        {"Stav1 srazky.#6", '-', 4, "Svažitý pozemek orientovaný na SV, S a SZ: až do -4%"},
        {nullptr, 'h', 0, foundations},
        {"Stav1 srazky.#7", '-', 4, "Svažitost terénu přes 15% v převažující části pozemku: až do -4%"},
        {"Stav1 srazky.#8", '-', 5, "Hladina spodní vody méně než 1 m pod úrovní výchozího terénu: až do -5%"},
        {"Stav1 srazky.#9", '-', 5,
         "Únosnost základové půdy při odvozeném normovém namáhání základové půdy do\n"
         "0,20 MPa a nad 0,61 MPa při výpočtové metodě mezních stavů v úrovni základové\n"
         "spáry: až do -5%"},
        {nullptr, 'h', 0, kRestrictions},
        {"Stav1 srazky.#10", '-', 5, "Ochranné pásmo: až do -5%"},
        {"Stav1 srazky.#11", '-', 3, "Chráněná krajinná oblast: až do -3%"},
        {"Stav1 srazky.#12", '-', 3, "Národní park: až do -3%"},
        {"Stav1 srazky.#13", '-', 5, "Stavba pod povrchem pozemku: až do -5%"},
    };
}

// The two arguments must be different vectors, since inserting a vector's own range into itself is
// not allowed. An empty `rows` leaves `to` as it was.
void append(std::vector<AdjRow>& to, const std::vector<AdjRow>& rows) { to.insert(to.end(), rows.begin(), rows.end()); }

// Rows #0 to #3 of building land II; early texts on two lines in frame 1.
std::vector<AdjRow> stav2First(bool twoLines)
{
    // Two lists of the input are mixed here: "Stav2 srazky" holds percentages and "Stav2 srazky B"
    // holds check boxes. Their numbers overlap, so "Stav2 srazky.#0" and "Stav2 srazky B.#0" are
    // different items and the " B" must not be dropped. `twoLines` changes only where two of the
    // texts break, never the items or limits. The result has twelve rows: four edits, six check
    // boxes and two headings.
    return {
        {"Stav2 srazky.#0", '-', 7, "Přístup po nezpevněné komunikaci: až do -7%"},
        {"Stav2 srazky.#1", '-', 5,
         twoLines ? "Není možnost napojení na rozvod elektřiny nebo vzdálenost ke zdroji je více než\n200m: až do -5%"
                  : "Není možnost napojení na rozvod elektřiny nebo vzdálenost ke zdroji je více než 200m: až do -5%"},
        {"Stav2 srazky.#2", '-', 4,
         "Nepříznivé účinky okolí (škodlivé exhalace, hluk, otřesy, prach, radon aj.): až do -4%"},
        {"Stav2 srazky.#3", '-', 3,
         twoLines ? "Svažitý pozemek přez 15% v převažující části pozemku orientovaný na SV, S, SZ:\naž do -3%"
                  : "Svažitý pozemek přez 15% v převažující části pozemku orientovaný na SV, S, SZ: až do -3%"},
        {nullptr, 'h', 0, kFoundations},
        {"Stav2 srazky B.#0", 'c', 0, "Svažitost terénu přez 15% v převažující části pozemku:"},
        {"Stav2 srazky B.#1", 'c', 0, "Hladina spodní vody méně než 1 m pod úrovní výchozího terénu:"},
        {nullptr, 'h', 0, kRestrictions},
        {"Stav2 srazky B.#2", 'c', 0, "Ochranné pásmo:"},
        {"Stav2 srazky B.#3", 'c', 0, "Chráněnná krajinná oblast:"},
        {"Stav2 srazky B.#4", 'c', 0, "Stavba pod povrchem pozemku:"},
        {"Stav2 srazky B.#5", 'c', 0, "Národní park:"},
    };
}

// Kept outside stav2First because its place varies: Stav2RowsEarly adds it straight after the
// other check boxes, while stav2Later puts the building ban before it.
const AdjRow kStop = {"Stav2 srazky B.#6", 'c', 0, "Vzdálenost k zastávce veřejné dopravy je více než 2.5 km:"};

// Building land II from 173/2000: rows #0 to #3, the check boxes, the ban
// and the stop distance.
std::vector<AdjRow> stav2Later(const char* banPanel)
{
    // Passing false picks the unbroken form of the two long texts. With the two rows added below,
    // callers get fourteen rows and append their own after them.
    std::vector<AdjRow> rows = stav2First(false);
    // This is item #6 of the percentages, while kStop on the next line is item #6 of the check
    // boxes. `banPanel` may be null, which leaves the row's panel without a name of its own.
    rows.push_back({"Stav2 srazky.#6", '-', 5, kBan, banPanel});
    rows.push_back(kStop);
    return rows;
}

// A row has room for a single maximum, so it takes the largest limit the text lists, 50. The lower
// limits of 40, 30 and 20 % for other towns are told to the user in the text and are not applied
// by this row.
const AdjRow kOutskirts5 = {
    "Stav1 srazky.#19", '-', 50,
    "Pozemek v okrajovém území obce nebo v jiných nevýhodně položených částech obce s\n"
    "ohledem na účel užití staveb na nich postavených nebo k jejich výstavbě určených:\n"
    "   - v Praze: až do - 50 %\n"
    "   - v ostatních krajských městech, Františkových a Mariánských Lázních a Opavě: až do - 40%\n"
    "   - v Českém Krumlově, Jáchymově, Jeseníku, Karviné, Luhačovicích, Poděbradech, Teplicích\n"
    "        a v ostatních okresních městech a Havířově: až do - 30 %\n"
    "   - v ostatních obcích srážka až do 20 %"};

}  // namespace

// Stav1Rows5 places this heading in its list as an 'h' row. Stav1RowsEarly and Stav1Rows4 return
// no such row, so a frame using those has to show the heading by other means if it wants it.
const char* const kStav1Heading = "Úprava základních cen stavebních pozemků:";

// One array entry is one line, unlike the row texts, which join their lines with "\n". This is the
// form AddMemoAdjustment takes, as a pointer and a count. The count is not carried by the pointer,
// so adding or removing a line means changing the size here and any count passed along with it.
const char* const kOutskirts[7] = {
    "Pozemek v okrajovém území obce nebo v jiných nevýhodně položených částech obce s",
    "ohledem na účel užití staveb na nich postavených nebo k jejich výstavbě určených:",
    "   - v Praze: až do - 50 %",
    "   - ve statutárních městech, Františkových Lázních a Mariánských Lázních: až do - 40 %",
    "   - V Českém Krumlově, Jáchymově, Karviné, Luhačovicích, Poděbradech",
    "     a Teplicích: až do - 30 %",
    "   - v ostatních obcích srážka až do 20 %"};
// Words for the 40 % and 30 % groups only, which kOutskirts gives in its entries 3 to 5. It has no
// lines for Prague or for the remaining municipalities, so it is not a complete text by itself.
const char* const kOutskirtsLater[3] = {
    "   - V ostatních krajských městech, Františkových a Mariánských Lázních a Opavě: až do - 40%",
    "   - V Českém Krumlově, Jáchymově, Jeseníku, Karviné, Luhačovicích, Poděbradech, Teplicích",
    "     a v ostatních okresních městech a Havířově: až do - 30 %"};

// ---------------------------------------------------------------------------
// Classification rows

std::vector<ClassRow> ClassRows1()
{
    // Eleven rows, ordered by the tab they open. Captions may repeat: "Zobrazit § 23 odst. 3"
    // appears on KaB4 for tab 1 and on KaB9 for tab 2, so only the button name and the target tell
    // such rows apart.
    return {
        {kT231, "KaB1", "Zobrazit § 23 odst. 1", 1},
        {kTGarden1, "KaB4", "Zobrazit § 23 odst. 3", 1},
        {kTCottage, "KaB7", "Zobrazit § 23 odst. 2", 2},
        {"Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavbou a\n"
         "stavebními pozemky oceněnými dle 2. odstavce se provádí na kartě Stavební pozemky 2.",
         "KaB9", "Zobrazit § 23 odst. 3", 2},
        {kTRoads, "KaB11", "Zobrazit § 23 odst. 4", 3},
        {"Ocenění stavebních pozemků dle cennové mapy § 23 odst. 5 se provádi na kartě Ostatní\n"
         "stavební pozemky.",
         "KaB13", " Zobrazit § 23 odst. 5", 3},
        {"Ocenění zemědělských pozemků dle § 25 se provádí na kartě Zemědělské pozemky.", "KaB14", "Zobrazit § 25",
         4},
        {"Ocenění lesních pozemků a pozemků nelesních s lesním porostem dle § 26 se provádí\n"
         "na kartě Lesní pozemky.",
         "KaB15", "Zobrazit § 26", 5},
        {kTUseless, "KaB16", "Zobrazit § 27 odst. 1", 6},
        {"Ocenění ostatních, nikde jinde neuvedených pozemků dle § 27 odst. 2 se provádí na kartě\n"
         "Ostatní pozemky.",
         "KaB17", "Zobrazit § 27 odst. 2", 6},
        {"Ocenění pozemků rybníků a malých vodních vodních nádrží dle § 28 odst. 4 se provádí na\n"
         "kartě Ostatní pozemky.",
         "KaButton1", "Zobrazit § 28 odst. 4", 6},
    };
}

// Sixteen rows. They are not grouped by tab: the rows for tab 2 come near the end, after those for
// tab 6, so the target has to be read from each row and cannot be worked out from its position.
std::vector<ClassRow> ClassRows2()
{
    // A button name does not stand for the same subject in every list. KaButton1 belongs to ponds
    // in ClassRows1 but to large reservoirs here, where ponds have KaButton2. Code that looks up a
    // button by name must know which list built it.
    return {
        {kT231, "KaB1", "Zobrazit § 23 odst. 1", 1},
        {kT232, "KaB2", "Zobrazit § 23 odst. 2", 1},
        {kT233, "KaB3", "Zobrazit § 23 odst. 3", 1},
        {kTGarden1, "KaB4", "Zobrazit § 23 odst. 6", 1},
        {kTMap, "KaB13", "Zobrazit", 3},
        {kTZem24, "KaB14", "Zobrazit § 24", 4},
        {kTLes25, "KaB15", "Zobrazit § 25", 5},
        {kTUseless, "KaB16", "Zobrazit § 26 odst. 1", 6},
        {kTOther, "KaB17", "Zobrazit § 26 odst. 2", 6},
        {kTPond, "KaButton2", "Zobrazit § 27 odst. 6", 6},
        {kTReservoir, "KaButton1", "Zobrazit § 27 odst. 7", 6},
        {kTCottage, "KaB7", "Zobrazit § 23 odst. 4", 2},
        {kTCottageUnbuilt, "KaB8", "Zobrazit § 23 odst. 5", 2},
        {kTRoads, "KaB11", "Zobrazit § 23 odst. 8", 3},
        {kTMining, "KaB12", "Zobrazit § 23 odst. 9", 3},
        {kTGarden2, "KaB9", "Zobrazit § 23 odst. 6", 2},
    };
}

namespace {
// The nineteen rows of 127/1999 and of 173/2000 to 452/2003; they differ
// in six captions.
std::vector<ClassRow> nineteen(const char* c5, const char* c6, const char* c10, const char* c11, const char* c19)
{
    // Each parameter is named after the position of its row, counted from 1: c5 is the caption of
    // the fifth row and c19 that of the last. Inserting or moving a row would make these names
    // misleading. Compared with ClassRows2, the list gains KaB5, KaB6 and KaB10. The caption
    // pointers are stored as they are, so callers must pass string literals or other lasting text.
    return {
        {kT231, "KaB1", "Zobrazit § 23 odst. 1", 1},
        {kT232, "KaB2", "Zobrazit § 23 odst. 2", 1},
        {kT233, "KaB3", "Zobrazit § 23 odst. 3", 1},
        {kTGarden1, "KaB4", "Zobrazit § 23 odst. 6", 1},
        {kTNotBuilding, "KaB5", c5, 1},
        {kTGardenOther1, "KaB6", c6, 1},
        {kTMap, "KaB13", "Zobrazit", 3},
        {kTZem24, "KaB14", "Zobrazit § 24", 4},
        {kTLes25, "KaB15", "Zobrazit § 25", 5},
        {kTUseless, "KaB16", c10, 6},
        {kTOther3, "KaB17", c11, 6},
        {kTPond, "KaButton2", "Zobrazit § 27 odst. 6", 6},
        {kTReservoir, "KaButton1", "Zobrazit § 27 odst. 7", 6},
        {kTCottage, "KaB7", "Zobrazit § 23 odst. 4", 2},
        {kTCottageUnbuilt, "KaB8", "Zobrazit § 23 odst. 5", 2},
        {kTRoads, "KaB11", "Zobrazit § 23 odst. 8", 3},
        {kTMining, "KaB12", "Zobrazit § 23 odst. 9", 3},
        {kTGarden2, "KaB9", "Zobrazit § 23 odst. 6", 2},
        {kTGardenOther2, "KaB10", c19, 2},
    };
}
}  // namespace

std::vector<ClassRow> ClassRows3()
{
    // The arguments are all plain strings, so the compiler cannot catch two in the wrong order.
    // Here they give KaB5 § 23 odst. 12 and KaB6 § 26 odst. 1; the last argument, for KaB10,
    // repeats the caption of KaB6 because both rows concern gardens of another owner, one beside
    // houses and one beside cottages.
    return nineteen("Zobrazit § 23 odst. 12", "Zobrazit § 26 odst. 1", "Zobrazit § 26 odst. 2", "Zobrazit § 26 odst. 3",
                    "Zobrazit § 26 odst. 1");
}

std::vector<ClassRow> ClassRows4()
{
    // The same nineteen rows as ClassRows3 under other paragraph numbers. KaB5 goes from § 23
    // odst. 12 to § 26 odst. 1, and KaB6 and KaB10 go together from § 26 odst. 1 to odst. 2.
    // Texts, buttons and target tabs stay equal, because `nineteen` fixes them.
    return nineteen("Zobrazit § 26 odst. 1", "Zobrazit § 26 odst. 2", "Zobrazit § 26 odst. 3", "Zobrazit § 26 odst. 4",
                    "Zobrazit § 26 odst. 2");
}

std::vector<ClassRow> ClassRows6()
{
    // Twenty-three rows in the order of the tabs: eight for tab 1, five for tab 2, four for tab 3,
    // one each for tabs 4 and 5, and four for tab 6. The texts written out here contain no "\n"
    // and leave line breaking to the label that shows them, while the two shared cottage texts
    // keep their fixed breaks. A row height worked out by counting "\n" would therefore be too
    // small for the long ones.
    return {
        {"Ocenění stavebních pozemků dle § 28 odst. 1 a 2 se provádí na kartě Stavební pozemky I.", "KaB1",
         "Zobrazit § 28 odst. 1 a 2", 1},
        {"Ocenění nezastavěných pozemků určených k zastavění rozhodnutím o umístění stavby nebo stavebním povolením nebo pozemků uvedených v katastru nemovitostí jako ostatní plocha - staveniště se provádí na kartě Stavební pozemky I.",
         "KaB2", "Zobrazit § 28 odst. 3", 1},
        {"Ocenění nezastavěných pozemků určených rozhodnutím o využití území pro skládky, skladové, odstavné a manipulační plochy nebo pozemku takto již používaného se provádí na kartě Stavební pozemky I.",
         "KaB3", "Zobrazit § 28 odst. 4", 1},
        {"Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavbou a stavebními pozemky oceněnými dle 1. odstavce se provádí na kartě Stavební pozemky I.",
         "KaB4", "Zobrazit § 28 odst. 5", 1},
        {"Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavbou a stavebními pozemky oceněných dle § 28 odst. 1 a 2 se provádí na kartě Stavební pozemky I.",
         "KaB6", "Zobrazit § 28 odst. 8", 1},
        {"Ocenění pozemků, které nejsou stavebními, ale jsou zahrnuty do platného územního nebo regulačního plánu obce v návaznosti na § 28 odst. 1 a 2 se provádí na kartě Stavební pozemky I.",
         "KaB5", "Zobrazit § 31 odst. 1", 1},
        {"Ocenění pozemků, které nejsou stavebními, ale jsou zahrnuty do platného územního nebo regulačního plánu obce v návaznosti na § 28 odst. 5 se provádí na kartě Stavební pozemky I.",
         "KaButton3", "Zobrazit § 31 odst. 1", 1},
        {"Ocenění zahrad nebo ostatních ploch, které sousedí se stavbou a stavebními pozemky oceňovaných podle cenové mapy nebo dle § 28 odst. 1 a 2, nejde-li o pozemky v vlastnictví stejného subjektu se provádí na kartě Stavební pozemky I.",
         "KaButton4", "Zobrazit § 31 odst. 2", 1},
        {kTCottage, "KaB7", "Zobrazit § 28 odst. 6", 2},
        {kTCottageUnbuilt, "KaB8", "Zobrazit § 28 odst. 7", 2},
        {"Ocenění zahrad nebo ostatních ploch, které tvoří jednotný funkční celek se stavebními pozemky zastavěnými rekreační nebo zahrádkářskou chatou se provádí na kartě Stavební Pozemky II.",
         "KaB9", "Zobrazit § 28 odst. 8", 2},
        {"Ocenění pozemků, které nejsou stavebními, ale jsou zahrnuty do platného územního nebo regulačního plánu obce jako pozemky zastavené rekreační nebo zahrádkářskou chatou se provádí na kartě Stavební pozemky II.",
         "KaButton5", "Zobrazit § 31 odst. 1", 2},
        {"Ocenění zahrad nebo ostatních ploch, které sousedí se stavebními pozemky zastavěnými rekreační nebo zahrádkářskou chatou, nejde-li o pozemky ve vlastnictví stejného subjektu se provádí na kartě Stavební pozemky II.",
         "KaButton6", "Zobrazit § 31 odst. 2", 2},
        {"Ocenění ostatních ploch, které jsou v katastru nemovitostí pod označením dráhy a jejich provozní plochy, dálnice a silnice včetně parkovacích ploch, veřejných prostranství, ploch letišť a přístavů se provádí na kartě Ostatní stavební pozemky.",
         "KaB11", "Zobrazit § 28 odst. 10", 3},
        {"Ocenění stavebních pozemků, na které bylo vydáno rozhodnutí o využití území, týkající se těžebních a jim podobných prací, zejména pro zřizování lomů, pískovišť, odval a výsypek se provádí na kartě Ostarní stavební pozemky.",
         "KaB12", "Zobrazit § 28 odst. 11", 3},
        {"Ocenění pozemků, které nejsou stavebními, ale jsou zahrnuty do platného územního nebo regulačního plánu obce jako pozemky zastavěné dráhami, dálnicemi, silnicemi, letišti a přístavy se provádí kartě Ostarní stavební pozemky.",
         "KaButton7", "Zobrazit § 31 odst. 1", 3},
        {"Ocenění stavebních pozemků dle cenové mapy se provádi na kartě Ostatní stavební pozemky.", "KaB13",
         "Zobrazit", 3},
        {"Ocenění zemědělských pozemků dle § 29 se provádí na kartě Zemědělské pozemky.", "KaB14", "Zobrazit § 29",
         4},
        {"Ocenění lesních pozemků a pozemků nelesních s lesním porostem dle § 30 se provádí na kartě Lesní pozemky.",
         "KaB15", "Zobrazit § 30", 5},
        {"Ocenění hospodářsky nevyužitelných pozemků a neplodné půdy, jako např. roklin, mezí s kamením, ochranných hrází, skal, močálů nebo bažin se provádí na kartě Ostatní pozemky.",
         "KaB16", "Zobrazit § 31 odst. 3", 6},
        {"Ocenění ostatních, nikde jinde neuvedených pozemků dle § 31 odst. 4 se provádí na kartě Ostatní pozemky.",
         "KaB17", "Zobrazit § 31 odst. 4", 6},
        {"Ocenění pozemků rybníků a malých vodních nádrží dle § 32 odstavce 6 se provádí na kartě Ostatní pozemky.",
         "KaButton2", "Zobrazit § 32 odst. 6", 6},
        {"Ocenění pozemků velkých vodních nádrží, ostatních vodních nádrží a ostatních vodních ploch dle § 32 odst. 7 se provádí na kartě Ostatní pozemky.",
         "KaButton1", "Zobrazit § 32 odst. 7", 6},
    };
}

// ---------------------------------------------------------------------------
// Building land I

std::vector<AdjRow> Stav1RowsEarly(int frame)
{
    // `frame` is the number of the land frame and is not checked. Only the heading over #7 to #9
    // depends on it at this point; frames other than 1 share kFoundations with the later lists.
    std::vector<AdjRow> rows = stav1Common(frame == 1 ? "Stížené základové podmínky:" : kFoundations);
    // Frame 1 gets no row for item #14, so its list goes from #13 straight to #15. The items keep
    // their numbers all the same, because the number selects the stored element: giving #15 the
    // free number would bind the gas connection to another deduction.
    if (frame >= 2)
        rows.push_back({"Stav1 srazky.#14", '-', 10, "Inundační pásmo: až do -8%"});
    rows.push_back({"Stav1 srazky.#15", '+', 10, "Možnost napojení na plynovod: až do +10%"});
    // The branches differ only in wording; the items, signs and maxima are equal. In total, frame
    // 1 gets nineteen rows and frames 2 and 3 get twenty.
    if (frame == 2) {
        rows.push_back({"Stav1 srazky.#16", '+', 100,
                        "Pozemek určený pro stavbu s urychlenou návratností investic a dálnic, rychlostních\n"
                        "komunikací, nebo takovou stavbou již zastavěný, např hotely, administrativní\n"
                        "budovy, obchodní domy, parkoviště apod.: až do +100%"});
        // The largest maximum in these tables is 200. The edits work on Byte elements, which end
        // at 255, so a limit above that could not be stored.
        rows.push_back({"Stav1 srazky.#17", '+', 200,
                        "Pozemek na hlavních třídách, hlavních náměstích nebo ve výhodně položených\n"
                        "částach obce: až do +200%"});
    } else {
        rows.push_back({"Stav1 srazky.#16", '+', 100, kCommercialEarly});
        rows.push_back({"Stav1 srazky.#17", '+', 200, kMainStreetsEarly});
    }
    return rows;
}

std::vector<AdjRow> Stav1Rows4()
{
    // Starts from the same sixteen rows as the early frames and adds five, giving twenty-one. The
    // additions follow the order on the tab, with the deductions #14 and #20 before the surcharges
    // #15 to #17, and not the order of their numbers.
    std::vector<AdjRow> rows = stav1Common(kFoundations);
    rows.push_back({"Stav1 srazky.#14", '-', 10, "Zátopové území obce stanovené vodohospodářským orgánem: až do -10%"});
    // The panel name is given only in this list; Stav1Rows5 has the same item without one. Code
    // that finds the row by "Panel32" therefore works only in a frame built from this list.
    rows.push_back({"Stav1 srazky.#20", '-', 5, kBan, "Panel32"});
    rows.push_back({"Stav1 srazky.#15", '+', 10, "Možnost napojení na plynovod: až do +10%"});
    rows.push_back({"Stav1 srazky.#16", '+', 100, kCommercialEarly});
    rows.push_back({"Stav1 srazky.#17", '+', 200, kMainStreetsEarly});
    return rows;
}

std::vector<AdjRow> Stav1Rows5()
{
    // These three rows must come before the common ones, so the list cannot simply start from
    // stav1Common. Item #19 is an ordinary row here. A frame that takes this list should not also
    // add the memo for "Stav1 srazky.#19" with AddMemoAdjustment, or two edits would be bound to
    // the same element.
    std::vector<AdjRow> rows = {
        {nullptr, 'h', 0, kStav1Heading},
        {"Stav1 srazky.#21", '-', 20,
         "Pozemek v obci uvedené v odstavci 1 písmeno b), d), f), h), j), vzhledem k její\n"
         "nevýznamnosti z hlediska geografického, hospodářského či kulturního: až do 20 %"},
        kOutskirts5,
    };
    // After this call the list has nineteen rows and item #0 stands fourth. The six rows added
    // below bring it to twenty-five.
    append(rows, stav1Common(kFoundations));
    rows.push_back({"Stav1 srazky.#14", '-', 10, "Zátopové území obce stanovené vodohospodářským orgánem: až do -10%"});
    rows.push_back({"Stav1 srazky.#20", '-', 5, kBan});
    rows.push_back({"Stav1 srazky.#22", '+', 10,
                    "Pozemek v obci uvedené v odstavci 1 písmeno b), d), f), h), j), vzhledem k jejímu\n"
                    "významu z hlediska geografického, hospodářského či kulturního: až do  + 80 %"});
    rows.push_back({"Stav1 srazky.#15", '+', 10, "Možnost napojení na plynovod: až do +10%"});
    // Item #16 has its own text here because this wording leaves out the motorways and expressways
    // that kCommercialEarly mentions. The maximum stays at 100.
    rows.push_back({"Stav1 srazky.#16", '+', 100,
                    "Pozemek určený pro stavbu s komerční využitelností nebo takovou stavbou již zastavěný,\n"
                    "např hotely, administrativní budovy, obchodní domy, parkoviště apod.: až do +100%"});
    // As with the outskirts row, one maximum has to cover every group of towns, so it is the
    // Prague limit of 200. The limits of 150, 100 and 80 % appear in the text alone and the user
    // has to keep to them.
    rows.push_back(
        {"Stav1 srazky.#17", '+', 200,
         "Pozemek ve výhodně položených částech obce s ohledem na účel užití staveb na nich\n"
         "postavených nebo k jejich výstavbě určenýchna hlavních třídách, hlavních náměstích nebo\n"
         "v jiné výhodně položených:\n"
         "  - v hl. m. Praze: až do + 200 %\n"
         "  - v Brně, Českých budějovicích, Františkových Lázních, Hradci Králové, Jihlavě, Karlových\n"
         "    Varech, Liberci, Mariánských Lázních, Olomouci, Opavě, Ostravě, Pardubicích, Plzni, Ústí\n"
         "    nad Labem, Zlíně: až  do + 150 %\n"
         "  - v Českém Krumlově, Havířově, Jáchymově, Karviné, Kladně, Luhačovicích, Mostě,\n"
         "    Poděbradech, Teplicích a v ostatních bývalých okresních městech: až do + 100 %\n"
         "  - v ostatních obcích:  až do + 80 %"});
    return rows;
}

std::vector<AdjRow> Stav1Rows6()
{
    // Works on its own copy, so the rows added below do not reach callers of Stav1Rows5. In the
    // other direction, any change made in Stav1Rows5 appears in this list too.
    std::vector<AdjRow> rows = Stav1Rows5();
    // The braces build a temporary vector that append copies from. Its eight rows, a heading and
    // items #23 to #29, are for sports and recreation grounds and go last so that they stand under
    // their own heading; a general row added after them would seem to belong to that group. The
    // full list has thirty-three rows.
    append(rows, {
                     {nullptr, 'h', 0, "Sportoviště a rekreační plocha:"},
                     {"Stav1 srazky.#23", '+', 40,
                      "Velmi dobré přírodní podmínky (kvalita terénu pro konkrétní účel užití): až do + 40 %"},
                     {"Stav1 srazky.#24", '+', 30,
                      "Velmi dobré klimatické podmínky zejména sohledem na sezóní provoz: až do + 30 %"},
                     {"Stav1 srazky.#25", '+', 30,
                      "Kvalita poskytovaných služeb souvisejících s využitím pozemku: až do + 30 %"},
                     {"Stav1 srazky.#26", '+', 40, "Vhodná dostupnost (příjezd, přístup): až do + 40%"},
                     {"Stav1 srazky.#27", '+', 20, "Kvalitní servis sportovních potřeb: až do + 20 %"},
                     {"Stav1 srazky.#28", '+', 40, "Bezpečnost provozu: až do + 40 %"},
                     {"Stav1 srazky.#29", '+', 100,
                      "Pozemek určený pro sportoviště nebo takto již užívaný vzhledem k jeho významu z hlediska\n"
                      "mezinárodního a celostátního využití: až do  + 80 %"},
                 });
    return rows;
}

// ---------------------------------------------------------------------------
// Building land II

std::vector<AdjRow> Stav2RowsEarly(int frame)
{
    // Only frame 1 asks for the texts with line breaks; any other number gives the unbroken ones.
    // Apart from that, the result is the same for every frame: fifteen rows, with no row for item
    // #6 of "Stav2 srazky", the building ban.
    std::vector<AdjRow> rows = stav2First(frame == 1);
    rows.push_back(kStop);
    rows.push_back({"Stav2 srazky.#4", '-', 15, "Rekreační chaty v osadách: až do -15%"});
    rows.push_back({"Stav2 srazky.#5", '-', 10,
                    "Úhrná výměra pozemku náležejícího k rekreačnímu objektu je menší než 400 m\n"
                    "(chatové osady): až do -10%"});
    return rows;
}

std::vector<AdjRow> Stav2Rows4()
{
    // Names the panel of the ban row "Panel31", just as Stav1Rows4 names its own "Panel32". The
    // two names differ because both rows end up in the same frame.
    std::vector<AdjRow> rows = stav2Later("Panel31");
    rows.push_back({"Stav2 srazky.#4", '-', 15, "Rekreační chaty v osadách mimo zahrádkových chat: až do -15%"});
    rows.push_back({"Stav2 srazky.#5", '-', 10,
                    "Úhrná výměra pozemku náležejícího k rekreačnímu objektu je menší než 400 m\n"
                    "(chatové osady),mimo zahrádkových chat: až do -10%"});
    return rows;
}

std::vector<AdjRow> Stav2Rows6()
{
    // Passes null, so the ban row has no named panel in the frames that use this list or
    // Stav2Rows5. Items #4 and #5 keep the maxima of Stav2Rows4, 15 and 10, and only their wording
    // is new.
    std::vector<AdjRow> rows = stav2Later(nullptr);
    rows.push_back({"Stav2 srazky.#4", '-', 15,
                    "Pozemek zastavěný i příslušející k rekreační chatě v osadě, kromě zahrádkářských\n"
                    "osad: až do - 15 %"});
    rows.push_back({"Stav2 srazky.#5", '-', 10,
                    "Pozemek zastavěný i příslušející k rekreační chatě s výměrou menší než 400 m2 v\n"
                    "osadě, kromě: zahrádkářských osad: až do -10%"});
    return rows;
}

std::vector<AdjRow> Stav2Rows5()
{
    // Here the higher-numbered function is the base, the reverse of building land I, where
    // Stav1Rows6 extends Stav1Rows5. An edit to Stav2Rows6 changes this list as well, so a row
    // meant for Stav2Rows6 alone cannot just be added there. One more item, #7, makes seventeen
    // rows against its sixteen.
    std::vector<AdjRow> rows = Stav2Rows6();
    rows.push_back({"Stav2 srazky.#7", '-', 10,
                    "Pozemek zastavěný i příslušející k zahrádkářské chatě v osadě, kromě chatových\n"
                    "osad: až do -35 %"});
    return rows;
}

// ---------------------------------------------------------------------------
// Agricultural and forest land

std::vector<AdjRow> ZemRows(int frame)
{
    // All frames share the heading and items #0 to #3. The two wordings of #1 say the same and
    // break the line at different places.
    std::vector<AdjRow> rows = {
        {nullptr, 'h', 0, "Pozemky, jejichž zemědělské využití je prokazatelně sníženo:"},
        {"Zem srazky.#0", '-', 15,
         "zvýšenou balvanitostí (např 6 a více výčnělků mateční horniny nad povrch pozemku\n"
         "na 1 ha z. p.) nebo jinými pevnými překážkami (např. šachet kanalizačních sběračů\n"
         "apod.): až do -15%"},
        {"Zem srazky.#1", '-', 25,
         frame == 1 ? "zvýšeným výskytem stožárů elektrovodných zařízení (6 a více sloupů nebo stožárů\n"
                      "na 1 ha z. p.): až do -25%"
                    : "zvýšeným výskytem stožárů elektrovodných zařízení\n"
                      "(6 a více sloupů nebo stožárů na 1 ha z. p.): až do -25%"},
        {"Zem srazky.#2", '-', 35, "potřebou odvodnění: až do -35%"},
        {"Zem srazky.#3", '-', frame == 1 ? 30 : 31,
         "lokalizací ve zvláště chráněných územích se zvýšenou ochranou životního\nprostředí: až do -30%"},
    };
    // Frame 1 stops at five rows; frames 2 and up get seven. The two rows are for medium and heavy
    // pollution and are separate edits, so nothing in the table keeps a user from filling in both.
    if (frame >= 2) {
        rows.push_back({"Zem srazky.#4", '-', 15, "vlivem imisního zatížení při středním znečištění: až do -15%"});
        rows.push_back({"Zem srazky.#5", '-', 20, "vlivem imisního zatížení při silném znečištění: až do -20%"});
    }
    return rows;
}

std::vector<AdjRow> LesRows(int frame)
{
    // Items #0 to #8 are common to every frame and make eleven rows with the two headings. The
    // headings cut the list into groups by position alone, so an item moved across one would
    // appear under the wrong kind of forest.
    std::vector<AdjRow> rows = {
        {nullptr, 'h', 0, "Imisní lesy:"},
        {"Les srazky.#0", '-', 60, "Pásmo ohrožení A: až do -60%"},
        {"Les srazky.#1", '-', 40, "Pásmo ohrožení B: až do -40%"},
        {"Les srazky.#2", '-', 20, "Pásmo ohrožení C: až do -20%"},
        {nullptr, 'h', 0, "Lesy zvláštního určení:"},
        {"Les srazky.#3", '-', 30, "Lesy v pásmu ochrany vodních zdrojů 1. stupně: až do -30%"},
        {"Les srazky.#4", '-', 30, "Lesy v ochranném pasmu zdrojů léčivých vod: až do -30%"},
        {"Les srazky.#5", '-', 40, "Lesy národních parků - 1. zóna: až do -40%"},
        {"Les srazky.#6", '-', 20, "Lesy národních parků - 2.zóna: až do -20%"},
        {"Les srazky.#7", '-', 20, "Lesy ve zvláštně cháněných územích: až do -20%"},
        {"Les srazky.#8", '-', 30, "Lesy v systému ekologické stability krajiny: až do -30%"},
    };
    // The conditions on `frame` add up and are not alternatives: frame 3 gets eleven rows, frame 4
    // gets thirteen, and frames 5 and 6 pass both tests and get sixteen. A row added inside this
    // block therefore reaches frames 5 and 6 too.
    if (frame >= 4) {
        rows.push_back(
            {"Les srazky.#9", '-', 20, "Tvar lesních pozemků (např. v závislosti na šíři řemenových parcel): až do -20%"});
        rows.push_back({"Les srazky.#10", '-', 50,
                        "Omezené hospodaření na lesních pozemcích stanovené zvláštním předpisem\n"
                        "nebo správním rozhodnutím ( např. průseky produktovodů, ochranná pásma\n"
                        "apod.): až do - 50%"});
    }
    // This block must stay after the one for frame 4, since its heading covers everything that
    // follows. Placed earlier, it would take in items #9 and #10, which have nothing to do with
    // man-made soils.
    if (frame >= 5) {
        rows.push_back({nullptr, 'h', 0, "Lesy pozemky na antropogeních půdách:"});
        rows.push_back({"Les srazky.#11", '-', 20, "V pískovnách, hlinících: až do -20%"});
        rows.push_back({"Les srazky.#12", '-', 50, "Na haldách, výsypkách apod.: až do -50%"});
    }
    return rows;
}

}  // namespace landframe
