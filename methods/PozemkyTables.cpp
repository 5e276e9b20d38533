/*
 * Supplies the fixed texts, percentages and forest prices for valuing land under the successive
 * decrees. A caller passes the decree byte and a key; the byte picks one constant table, and the
 * key is looked up in it, so the same key can mean another paragraph under another decree.
 * Surcharges and deductions are reached by a class, number or position instead, through accessors
 * that check the range first. Everything returned points into constant data that lives as long as
 * the program, so nothing is to be freed or changed. A miss comes back as an empty text or a null
 * pointer, and in the forest lookup as a message.
 */
#include "methods/PozemkyTables.h"

#include <cstring>

// This is the failure result of the forest lookups, which return a null pointer on success.
const char* const kForestSiteNotFound = "kód SLT nenalezen";
const char* const kStav1FloodAreaText = "Omezení užívání pozemku - záplavové území:";
const char* const kBuildingBanText = "Stavební uzávěra:";

namespace {

// ---------------------------------------------------------------------------
// Land types by list and decree group.

const SelItem kStav1_1_2[] = {
    {0, "Stavební pozemek dle § 23 odstavec 1", "§ 23 odstavec 1", 0xFFFF},
    {3, "Stavební pozemek dle § 23 odstavec 3", "§ 23 odstavec 3", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Key 3 stands for odstavec 6 here but for odstavec 3 in kStav1_1_2, where odstavec 3 has no key
// 2. A key therefore has to stay paired with the decree it was chosen under.
const SelItem kStav1_3[] = {
    {0, "Stavební pozemek dle § 23 odstavec 1", "§ 23 odstavec 1", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 2", "§ 23 odstavec 2", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 3", "§ 23 odstavec 3", 0xFFFF},
    {3, "Stavební pozemek dle § 23 odstavec 6", "§ 23 odstavec 6", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Keys 0 to 3 agree with kStav1_3; keys 4 and 5 are added behind them.
const SelItem kStav1_4[] = {
    {0, "Stavební pozemek dle § 23 odstavec 1", "§ 23 odstavec 1", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 2", "§ 23 odstavec 2", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 3", "§ 23 odstavec 3", 0xFFFF},
    {3, "Stavební pozemek dle § 23 odstavec 6", "§ 23 odstavec 6", 0xFFFF},
    {4, "Stavební pozemek dle § 23 odstavec 12", "§ 23 odstavec 12", 0xFFFF},
    {5, "Stavební pozemek dle § 26 odstavec 1", "§ 26 odstavec 1", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Keys 4 and 5 differ from kStav1_4: § 26 odstavec 1 moves from key 5 to key 4, and key 5 becomes
// § 26 odstavec 2. Carrying key 5 over from decree 4 to decree 5 would change the paragraph.
const SelItem kStav1_5_7[] = {
    {0, "Stavební pozemek dle § 23 odstavec 1", "§ 23 odstavec 1", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 2", "§ 23 odstavec 2", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 3", "§ 23 odstavec 3", 0xFFFF},
    {3, "Stavební pozemek dle § 23 odstavec 6", "§ 23 odstavec 6", 0xFFFF},
    {4, "Stavební pozemek dle § 26 odstavec 1", "§ 26 odstavec 1", 0xFFFF},
    {5, "Stavební pozemek dle § 26 odstavec 2", "§ 26 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// From decree 8 the building land paragraphs are § 28 and § 31 instead of § 23 and § 26, while the
// keys still run from 0 to 5.
const SelItem kStav1_8_9[] = {
    {0, "Stavební pozemek dle § 28 odstavec 1 a 2", "§ 28 odst. 1 a 2", 0xFFFF},
    {1, "Stavební pozemek dle § 28 odstavec 3", "§ 28 odstavec 3", 0xFFFF},
    {2, "Stavební pozemek dle § 28 odstavec 4", "§ 28 odstavec 4", 0xFFFF},
    {3, "Stavební pozemek dle § 28 odstavec 7", "§ 28 odstavec 7", 0xFFFF},
    {4, "Stavební pozemek dle § 31 odstavec 1", "§ 31 odstavec 1", 0xFFFF},
    {5, "Stavební pozemek dle § 31 odstavec 2", "§ 31 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Row order is the display order of the paragraphs, not the order of the keys: 6 stands between 2
// and 3, and 7 between 4 and 5. The added choices took new keys, so 0, 1, 2 and 5 keep the meaning
// they have in kStav1_8_9. § 31 odstavec 1 is split by its § 28 basis into keys 4 and 7, and the
// short texts must keep telling the two apart.
const SelItem kStav1_10[] = {
    {0, "Stavební pozemek dle § 28 odstavec 1 a 2", "§ 28 odst. 1 a 2", 0xFFFF},
    {1, "Stavební pozemek dle § 28 odstavec 3", "§ 28 odstavec 3", 0xFFFF},
    {2, "Stavební pozemek dle § 28 odstavec 4", "§ 28 odstavec 4", 0xFFFF},
    {6, "Stavební pozemek dle § 28 odstavec 5", "§ 28 odstavec 5", 0xFFFF},
    {3, "Stavební pozemek dle § 28 odstavec 8", "§ 28 odstavec 8", 0xFFFF},
    {4, "Stavební pozemek dle § 31 odstavec 1(dle § 28 odst. 1 a 2)", "§ 31 odst. 1 (dle §28 o. 1)", 0xFFFF},
    {7, "Stavební pozemek dle § 31 odstavec 1(dle § 28 odst. 5)", "§ 31 odst. 1 (dle §28 o. 5)", 0xFFFF},
    {5, "Stavební pozemek dle § 31 odstavec 2", "§ 31 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav2_1_2[] = {
    {0, "Stavební pozemek dle § 23 odstavec 2", "§ 23 odstavec 2", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 3", "§ 23 odstavec 3", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav2_3[] = {
    {0, "Stavební pozemek dle § 23 odstavec 4", "§ 23 odstavec 4", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 5", "§ 23 odstavec 5", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 6", "§ 23 odstavec 6", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Key 3 is left out, so asking Stav2TypeText for it under decree 4 gives an empty text. The same
// gap is in kStav2_5_7, where key 4 names odstavec 2 of § 26 instead of odstavec 1.
const SelItem kStav2_4[] = {
    {0, "Stavební pozemek dle § 23 odstavec 4", "§ 23 odstavec 4", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 5", "§ 23 odstavec 5", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 6", "§ 23 odstavec 6", 0xFFFF},
    {4, "Stavební pozemek dle § 26 odstavec 1", "§ 26 odstavec 1", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav2_5_7[] = {
    {0, "Stavební pozemek dle § 23 odstavec 4", "§ 23 odstavec 4", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 5", "§ 23 odstavec 5", 0xFFFF},
    {2, "Stavební pozemek dle § 23 odstavec 6", "§ 23 odstavec 6", 0xFFFF},
    {4, "Stavební pozemek dle § 26 odstavec 2", "§ 26 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav2_8_9[] = {
    {0, "Stavební pozemek dle § 28 odstavec 5", "§ 28 odstavec 5", 0xFFFF},
    {1, "Stavební pozemek dle § 28 odstavec 6", "§ 28 odstavec 6", 0xFFFF},
    {2, "Stavební pozemek dle § 28 odstavec 7", "§ 28 odstavec 7", 0xFFFF},
    {3, "Stavební pozemek dle § 31 odstavec 1", "§ 31 odstavec 1", 0xFFFF},
    {4, "Stavební pozemek dle § 31 odstavec 2", "§ 31 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Keys 0 to 2 each name a paragraph one higher than in kStav2_8_9: key 0 is odstavec 6 here and
// odstavec 5 there. Keys 3 and 4 are the same in both.
const SelItem kStav2_10[] = {
    {0, "Stavební pozemek dle § 28 odstavec 6", "§ 28 odstavec 6", 0xFFFF},
    {1, "Stavební pozemek dle § 28 odstavec 7", "§ 28 odstavec 7", 0xFFFF},
    {2, "Stavební pozemek dle § 28 odstavec 8", "§ 28 odstavec 8", 0xFFFF},
    {3, "Stavební pozemek dle § 31 odstavec 1", "§ 31 odstavec 1", 0xFFFF},
    {4, "Stavební pozemek dle § 31 odstavec 2", "§ 31 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Key 3 is the price map in every one of the kStav3 tables, whatever other rows the decree has.
// That is why it stands after a gap here and in the tables up to decree 7; a new paragraph must
// not take it.
const SelItem kStav3_1_2[] = {
    {0, "Stavební pozemek dle § 23 odstavec 4", "§ 23 odstavec 4", 0xFFFF},
    {3, "Stavební pozemek dle cenové mapy", "Cenová mapa", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav3_3[] = {
    {0, "Stavební pozemek dle § 23 odstavec 8", "§ 23 odstavec 8", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 9", "§ 23 odstavec 9", 0xFFFF},
    {3, "Stavební pozemek dle cenové mapy", "Cenová mapa", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// The rows equal those of kStav3_3 and kStav3_5_7, but each decree group has its own table, so one
// can be changed without touching the others.
const SelItem kStav3_4[] = {
    {0, "Stavební pozemek dle § 23 odstavec 8", "§ 23 odstavec 8", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 9", "§ 23 odstavec 9", 0xFFFF},
    {3, "Stavební pozemek dle cenové mapy", "Cenová mapa", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav3_5_7[] = {
    {0, "Stavební pozemek dle § 23 odstavec 8", "§ 23 odstavec 8", 0xFFFF},
    {1, "Stavební pozemek dle § 23 odstavec 9", "§ 23 odstavec 9", 0xFFFF},
    {3, "Stavební pozemek dle cenové mapy", "Cenová mapa", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Key 2, free in the earlier kStav3 tables, is used from decree 8 on for § 31 odstavec 1.
const SelItem kStav3_8_9[] = {
    {0, "Stavební pozemek dle § 28 odstavec 9", "§ 28 odstavec 9", 0xFFFF},
    {1, "Stavební pozemek dle § 28 odstavec 10", "§ 28 odstavec 10", 0xFFFF},
    {2, "Stavební pozemek dle § 31 odstavec 1", "§ 31 odstavec 1", 0xFFFF},
    {3, "Stavební pozemek dle cenové mapy", "Cenová mapa", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kStav3_10[] = {
    {0, "Stavební pozemek dle § 28 odstavec 10", "§ 28 odstavec 10", 0xFFFF},
    {1, "Stavební pozemek dle § 28 odstavec 11", "§ 28 odstavec 11", 0xFFFF},
    {2, "Stavební pozemek dle § 31 odstavec 1", "§ 31 odstavec 1", 0xFFFF},
    {3, "Stavební pozemek dle cenové mapy", "Cenová mapa", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kJine_1_2[] = {
    {0, "Jiné pozemky dle § 27 odstavec 1", "§ 27 odstavec 1", 0xFFFF},
    {1, "Jiné pozemky dle § 27 odstavec 2", "§ 27 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kJine_3[] = {
    {0, "Jiné pozemky dle § 26 odstavec 1", "§ 26 odstavec 1", 0xFFFF},
    {1, "Jiné pozemky dle § 26 odstavec 2", "§ 26 odstavec 2", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kJine_4[] = {
    {0, "Ostatní pozemky dle § 26 odstavec 2", "§ 26 odstavec 2", 0xFFFF},
    {1, "Ostatní pozemky dle § 26 odstavec 3", "§ 26 odstavec 3", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kJine_5_7[] = {
    {0, "Jiné pozemky dle § 26 odstavec 3", "§ 26 odstavec 3", 0xFFFF},
    {1, "Jiné pozemky dle § 26 odstavec 4", "§ 26 odstavec 4", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Odstavec 4 is split by distance, with its two choices placed between a group heading and a group
// end. The heading has no short text, so each choice must name the paragraph in its own short text
// to be understood alone.
const SelItem kJine_8_10[] = {
    {0, "Jiné pozemky dle § 31 odstavec 3", "§ 31 odstavec 3", 0xFFFF},
    {SEL_GROUP, "Jiné pozemky dle § 31 odstavec 4", nullptr, 0xFFFF},
    {1, "Do vzdálenosti 200 m od souvisle zastavěné části obce", "§ 31 odst. 4 (do 200 m)", 0xFFFF},
    {2, "Nad vzdálenost 200 m od souvisle zastavěné části obce", "§ 31 odst. 4 (nad 200 m)", 0xFFFF},
    {SEL_GROUP_END, nullptr, nullptr, 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kVodni_1_2[] = {
    {0, "Pozemky rybníků a malých vodních nádrží dle § 28 odstavec 4", "§ 28 odstavec 4", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Key 2 means large reservoirs and other water areas in every kVodni table from decree 3 on. Key 1
// stays unused until kVodni_6_7 splits the ponds by distance into 0 and 1, so the gap should not
// be closed.
const SelItem kVodni_3[] = {
    {0, "Pozemky rybníků a malých vodních nádrží dle § 27 odstavec 6", "§ 27 odstavec 6", 0xFFFF},
    {2, "Pozemky velkých vodních nádrží a ostatních vodních ploch § 27 odstavec 7", "§ 27 odstavec 7", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kVodni_4[] = {
    {0, "Pozemky rybníků a malých vodních nádrží dle § 27 odstavec 6", "§ 27 odstavec 6", 0xFFFF},
    {2, "Pozemky velkých vodních nádrží a ostatních vodních ploch § 27 odstavec 7", "§ 27 odstavec 7", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

const SelItem kVodni_5[] = {
    {0, "Pozemky rybníků a malých vodnich nádrží dle § 27 odst. 6", "§ 27 odstavec 6", 0xFFFF},
    {2, "Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 27 odst. 7", "§ 27 odstavec 7", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Key 0 narrows here from all ponds, as in kVodni_5, to those within 200 m, and key 1 takes those
// beyond. Key 3, the marshes, occurs in no other kVodni table. The leading spaces in its long text
// are part of the text and set it in under the row above.
const SelItem kVodni_6_7[] = {
    {SEL_GROUP, "Pozemky rybníků a malých vodnich nádrží dle § 27 odst. 6", nullptr, 0xFFFF},
    {0, "Do vzdálenosti 200 m od souvisle zastavěné části obce", "§ 27 odst. 6 (do 200 m)", 0xFFFF},
    {1, "Nad vzdálenost 200 m od souvisle zastavěné části obce", "§ 27 odst. 6 (nad 200 m)", 0xFFFF},
    {SEL_GROUP_END, nullptr, nullptr, 0xFFFF},
    {2, "Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 27 odst. 7", "§ 27 odstavec 7", 0xFFFF},
    {3, "       Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 27 odst. 7 (močály)", "§ 27 odst. 7 (močály)", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Same distance split as in kVodni_6_7, now under § 32 and without a key 3, so key 3 gives an
// empty short text from decree 8 on.
const SelItem kVodni_8_10[] = {
    {SEL_GROUP, "Pozemky rybníků a malých vodnich nádrží dle § 32 odst. 6", nullptr, 0xFFFF},
    {0, "Do vzdálenosti 200 m od souvisle zastavěné části obce", "§ 32 odst. 6 (do 200 m)", 0xFFFF},
    {1, "Nad vzdálenost 200 m od souvisle zastavěné části obce", "§ 32 odst. 6 (nad 200 m)", 0xFFFF},
    {SEL_GROUP_END, nullptr, nullptr, 0xFFFF},
    {2, "Pozemky velkých vodních nádrží a ostatních vodních ploch dle § 32 odst. 7", "§ 32 odstavec 7", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};


// ---------------------------------------------------------------------------
// Forest land by forest site type, in hundredths of a Kč per m². Each
// statutory table holds one price for every forest site type of its decree
// (169 rows under 178/1994, 177 under 295/1995 to 338/2001, 182 from
// 325/2002); the rows below are transcribed, the others are added as data.

const ForestSiteRow kForestSite178[] = {
    {{'8', 'S'}, 565},
    {{'9', 'Z'}, 39},
    {{'0', 'G'}, 359},
    {{0, 0}, 0},
};

// One table serves the decree values 2, 3 and 4, so a changed price here applies to all three.
const ForestSiteRow kForestSite295[] = {
    {{'8', 'S'}, 193},
    {{'9', 'Z'}, 39},
    {{'0', 'G'}, 359},
    {{0, 0}, 0},
};

const ForestSiteRow kForestSite173[] = {
    {{'8', 'S'}, 193},
    {{'9', 'Z'}, 70},
    {{'0', 'G'}, 359},
    {{0, 0}, 0},
};

const ForestSiteRow kForestSite338[] = {
    {{'8', 'S'}, 193},
    {{'9', 'Z'}, 70},
    {{'0', 'G'}, 359},
    {{0, 0}, 0},
};

// This is also the fallback of ForestSiteTable, used for value 7 and above and for 0.
const ForestSiteRow kForestSite325[] = {
    {{'9', 'Z'}, 78},
    {{'0', 'G'}, 256},
    {{0, 0}, 0},
};

// ---------------------------------------------------------------------------
// Surcharges and deductions.

const LandFirstAdjustment kFirstAdjustments[] = {
    {23, 10, 10, true, "Velmi dobré přírodní podmínky:"},
    {24, 10, 10, true, "Dobré klimatické podmínky s ohledem na sezónní provoz:"},
    {25, 10, 10, true, "Kvalita poskytovaných služeb souvisejících s využitím pozemku:"},
    {26, 10, 10, true, "Vhodná dostupnost:"},
    {27, 10, 10, true, "Kvalitní servis sportovních potřeb:"},
    {28, 10, 10, true, "Bezpečnost provozu:"},
    {29, 10, 10, true, "Významný pozemek z hlediska mezinárodního a celostátního využití:"},
    {21, 8, 10, false, "Srážka vzhledem k nevýznamnosti obce:"},
    {19, 5, 10, false, "Pozemek v okrajovém území obce"},
    {17, 8, 10, true, "Pozemek ve výhodně položených částech obce"},
    {22, 8, 10, true, "Přirážka vzhledem k významnosti obce"},
    {0, 0, 0, false, nullptr},
};
// Classes count from 1, so class 1 is row 0 with 60 percent. The size 4 is repeated as a bound in
// Stav1ClassDeduction, and the two must change together.
const LandPercentText kStav1Classes[4] = {
    {60, "v hlavním městě Praze"},
    {55, "ve st. městech, Františkových nebo Mariánských Lázních"},
    {40, "v Českém Krumlově, Jáchymově, Jeseníku, Luhačovicích, Poděbradech, Teplicích nebo Karviné"},
    {30, "v ostatních městech a obcích"},
};
// Numbers count from 1: number 16 is row 15, the gas connection. A text inserted in the middle
// would shift all later numbers, and the 18 is repeated in Stav1NumberedText.
const char* const kStav1Numbered[18] = {
    "Přístup po nezpevněné komunikaci:",
    "Není možnost připojení na vodovod:",
    "Není možnost připojení na kanalizaci:",
    "Není možnost připojení na rozvod elektřiny:",
    "Nepříznivé docházkové vzdálenosti:",
    "Negativní účinky okolí:",
    "Svažitý pozemek orientovaný na SV, S a SZ:",
    "Ztížené základové podmínky - svažitost terénu:",
    "Ztížené základové podmínky - hladina spodní vody:",
    "Ztížené základové podmínky - únosnost základové půdy:",
    "Omezení užívání pozemku - ochranné pásmo:",
    "Omezení užívání pozemku - chráněná krajinná oblast:",
    "Omezení užívání pozemku - národní park:",
    "Omezení užívání pozemku - stavba pod povrchem:",
    "Omezení užívání pozemku - inundační pásmo:",
    "Možnost napojení na plynovod:",
    "Pozemek pro stavbu s urychlenou návratností:",
    "Pozemek na hlavní třídě nebo náměstí:",
};
// Rows are addressed by position from 0, unlike the classes that count from 1, so their order is
// fixed. Each row has a long and a mostly shorter wording, and the last row has no second one, so
// a reader must test that pointer for null. The {\super 2} groups are RTF markup for a raised 2;
// their braces have to stay balanced. If the declared count exceeded the rows given, the remaining
// entries would be zeroed with null texts.
const Stav2Position kStav2Positions[STAV2_POSITION_COUNT] = {
    {0, "Přístup po nezpevněné komunikaci:", "Přístup po nezpevněné komunikaci:"},
    {0, "Není možnost připojení na rozvod elektřiny:", "Není možnost připojení na rozvod elektřiny:"},
    {0, "Negativní účinky okolí:", "Negativní účinky okolí:"},
    {0, "Svažitý pozemek orientovaný na SV, S a SZ:", "Svažitý pozemek orientovaný na SV, S a SZ:"},
    {5, "Ztížené základové podmínky - svažitost terénu:", "Ztížené základové podmínky - svažitost terénu:"},
    {3, "Ztížené základové podmínky - hladina spodní vody:", "Ztížené základové podmínky - hladina spodní vody:"},
    {5, "Omezení užívání pozemku - ochranné pásmo:", "Omezení užívání poz. - ochranné pásmo:"},
    {3, "Omezení užívání pozemku - chráněná krajinná oblast:", "Omezení užívání poz. - chráněná krajinná oblast:"},
    {3, "Omezení užívání pozemku - stavba pod povrchem:", "Omezení užívání poz. - stavba pod povrchem:"},
    {3, "Omezení užívání pozemku - národní park:", "Omezení užívání poz. - národní park:"},
    {5, "Vzdálenost k zastávce dopravy nad 2,5 km:", "Vzdálenost k zastávce dopravy nad 2,5 km:"},
    {0, "Pozemek zastavěný i příslušející k rekreační chatě v osadě, kromě zahrádkářských osad:", "Rekreační chaty v osadách:"},
    {0, "Pozemek zastavěný i příslušející k rekreační chatě s výměrou menší než 400 m{\\super 2} v osadě, kromě zahrádkářských osad:", "Výměra pozemku je menší než 400 m{\\super 2}:"},
    {0, "Stavební uzávěra:", "Stavební uzávěra:"},
    {0, "Pozemek zastavěný i příslušející k zahrádkářské chatě v osadě, kromě chatových osad:", nullptr},
};
// Classes 1 to 20 are rows 0 to 19. They do not match the classes of kZemOlder: class 3 is the
// surroundings of Prague with 140 percent here, but the towns above 250 thousand with 310 percent
// there. Larger settlements have a third row for the surroundings; from 25-50 thousand down there
// are only two.
const LandPercentText kZemNewer[20] = {
    {560, "Hlavní město Praha - vlastní území"},
    {280, "Hlavní město Praha - území sousedních obcí"},
    {140, "Hlavní město Praha - okolí do 7 km"},
    {320, "Obce nad 250 tisíc obyv. - vlastní území"},
    {160, "Obce nad 250 tisíc obyv. - území sousedních obcí"},
    {80, "Obce nad 250 tisíc obyv. - okolí do 5 km"},
    {240, "Obce s 100-250 tisíci obyv. - vlastní území"},
    {120, "Obce s 100-250 tisíci obyv. - území sousedních obcí"},
    {60, "Obce s 100-250 tisíci obyv. - okolí do 4 km"},
    {200, "Obce s 50-100 tisíci obyv. - vlastní území"},
    {100, "Obce s 50-100 tisíci obyv. - území sousedních obcí"},
    {50, "Obce s 50-100 tisíci obyv. - okolí do 3 km"},
    {160, "Obce s 25-50 tisíci obyv. - vlastní území"},
    {80, "Obce s 25-50 tisíci obyv. - území sousedních obcí"},
    {120, "Obce s 10-25 tisíci obyv. - vlastní území"},
    {60, "Obce s 10-25 tisíci obyv. - území sousedních obcí"},
    {80, "Obce s 5-10 tisíci obyv. - vlastní území"},
    {40, "Obce s 5-10 tisíci obyv. - území sousedních obcí"},
    {40, "Obce s 2-5 tisíci obyv. - vlastní území"},
    {20, "Obce s 2-5 tisíci obyv. - sousední k.ú."},
};
// Two rows for each size of town, the own territory first and then the surroundings at half its
// percentage, as 310 and 155. An odd class is thus always the town itself.
const LandPercentText kZemOlder[14] = {
    {560, "Hlavní město Praha - vlastní území"},
    {280, "Hlavní město Praha - okolí do 7 km"},
    {310, "Města nad 250 tisíc obyv. - vlastní území"},
    {155, "Města nad 250 tisíc obyv. - okolí do 5 km"},
    {250, "Města se 100-250 tisíci obyv. - vlastní území"},
    {125, "Města se 100-250 tisíci obyv. - okolí do 4 km"},
    {200, "Města s 50-100 tisíci obyv. - vlastní území"},
    {100, "Města s 50-100 tisíci obyv. - okolí do 3 km"},
    {160, "Města s 20-50 tisíci obyv. - vlastní území"},
    {80, "Města s 20-50 tisíci obyv. - okolí do 2 km"},
    {130, "Města s 5-20 tisíci obyv. - vlastní území"},
    {65, "Města s 5-20 tisíci obyv. - okolí do 1 km"},
    {110, "Města/obce se 2-5 tisíci obyv. - vlastní území"},
    {55, "Města/obce se 2-5 tisíci obyv. - sousední k.ú."},
};
// The percentages are stored as positive numbers although they are deductions, so the sign is up
// to the caller.
const LandPercentText kZemDistance[4] = {
    {3, "Vzdálenost od souvisle zastavěné části obce 2 - 3 km"},
    {6, "Vzdálenost od souvisle zastavěné části obce 3 - 4 km"},
    {10, "Vzdálenost od souvisle zastavěné části obce 4 - 5 km"},
    {15, "Vzdálenost od souvisle zastavěné části obce nad 5 km"},
};
// Only the wording is kept here, addressed by an element counted from 0; these deductions have no
// percentage in the table.
const char* const kZemDeductions[ZEM_DEDUCTION_COUNT] = {
    "zemědělské využití je sníženo zvýšenou balvanovitostí",
    "zemědělské využití je sníženo zvýšeným výskytem stožárů",
    "zemědělské využití je sníženo potřebou odvodnění",
    "zemědělské využití je sníženo lokalizací v chráněných územích",
    "vlivem imisního zatížení - při středním znečištění",
    "vlivem imisního zatížení - při silném znečištění",
};
// The order is tied to LesDeductionCounts, which tests elements 9 to 12 by number: 9 and 10 are
// the unsuitable shape and the restricted management, 11 and 12 the sand pits and the spoil heaps.
// Moving a row means changing those tests too.
const char* const kLesDeductions[LES_DEDUCTION_COUNT] = {
    "Pásmo ohrožení A",
    "Pásmo ohrožení B",
    "Pásmo ohrožení C",
    "Lesy v pásmu ochrany vod. zdrojů 1.st.",
    "Lesy v ochr. pásmu zdrojů léčivých vod",
    "Lesy národních parků - 1.zóna:",
    "Lesy národních parků - 2.zóna:",
    "Lesy ve zvláště chráněných územích:",
    "Lesy v systému ekol. stability krajiny",
    "Nevhodný tvar lesního pozemku",
    "Omezené hospodaření na lesních pozemcích",
    "Lesní pozemky - na pískovnách, hlinicích",
    "Lesní pozemky - na haldách výsypkách apod.",
};

// Turns the decree byte into a value from 1 to 10. The top bit is dropped, so 0x83 gives 3 just as
// 0x03 does. Zero and anything above 10 become 10, so an unknown value gets the tables of decree
// 10 instead of none.
unsigned DecreeOf(unsigned char d)
{
    const unsigned index = d & 0x7F;
    return (index == 0 || index > 10) ? 10 : index;
}

// Gives an empty text, not a null pointer, both for a key that is not found and for a row without
// a short text, such as a group heading. For example, key 1 in kStav1_3 gives "§ 23 odstavec 2".
const char* ShortText(const SelItem* table, unsigned key)
{
    const SelItem* item = FindSelItem(key, table);
    return item && item->text2 ? item->text2 : "";
}

}  // namespace

// The result is never null, because DecreeOf limits the value and the default takes what is left,
// here decree 10 alone. A new decree needs both a case here and a higher limit in DecreeOf, or it
// would keep falling back to 10.
const SelItem* Stav1TypeTable(unsigned char d)
{
    switch (DecreeOf(d)) {
    case 1:
    case 2: return kStav1_1_2;
    case 3: return kStav1_3;
    case 4: return kStav1_4;
    case 5:
    case 6:
    case 7: return kStav1_5_7;
    case 8:
    case 9: return kStav1_8_9;
    default: return kStav1_10;
    }
}

const SelItem* Stav2TypeTable(unsigned char d)
{
    switch (DecreeOf(d)) {
    case 1:
    case 2: return kStav2_1_2;
    case 3: return kStav2_3;
    case 4: return kStav2_4;
    case 5:
    case 6:
    case 7: return kStav2_5_7;
    case 8:
    case 9: return kStav2_8_9;
    default: return kStav2_10;
    }
}

const SelItem* Stav3TypeTable(unsigned char d)
{
    switch (DecreeOf(d)) {
    case 1:
    case 2: return kStav3_1_2;
    case 3: return kStav3_3;
    case 4: return kStav3_4;
    case 5:
    case 6:
    case 7: return kStav3_5_7;
    case 8:
    case 9: return kStav3_8_9;
    default: return kStav3_10;
    }
}

// Decrees 8, 9 and 10 share one table here, so they all reach the default, unlike in the three
// building land selectors.
const SelItem* JineTypeTable(unsigned char d)
{
    switch (DecreeOf(d)) {
    case 1:
    case 2: return kJine_1_2;
    case 3: return kJine_3;
    case 4: return kJine_4;
    case 5:
    case 6:
    case 7: return kJine_5_7;
    default: return kJine_8_10;
    }
}

// Decree 5 is separated from 6 and 7 here, because only the latter split the ponds by distance.
const SelItem* VodniTypeTable(unsigned char d)
{
    switch (DecreeOf(d)) {
    case 1:
    case 2: return kVodni_1_2;
    case 3: return kVodni_3;
    case 4: return kVodni_4;
    case 5: return kVodni_5;
    case 6:
    case 7: return kVodni_6_7;
    default: return kVodni_8_10;
    }
}

// The decree must be the one the key was chosen under: key 4 gives "§ 23 odstavec 12" for decree 4
// but "§ 26 odstavec 1" for decree 5.
const char* Stav1TypeText(unsigned char d, unsigned key)
{
    return ShortText(Stav1TypeTable(d), key);
}

const char* Stav2TypeText(unsigned char d, unsigned key)
{
    return ShortText(Stav2TypeTable(d), key);
}

const char* Stav3TypeText(unsigned char d, unsigned key)
{
    return ShortText(Stav3TypeTable(d), key);
}

const char* JineTypeText(unsigned char d, unsigned key)
{
    return ShortText(JineTypeTable(d), key);
}

const char* VodniTypeText(unsigned char d, unsigned key)
{
    return ShortText(VodniTypeTable(d), key);
}

// Works on the masked byte without DecreeOf, as its default already covers 0 and everything from 7
// up. The decrees are grouped differently from the land types: 1 stands alone and 2 to 4 go
// together.
const ForestSiteRow* ForestSiteTable(unsigned char d)
{
    switch (d & 0x7F) {
    case 1: return kForestSite178;
    case 2:
    case 3:
    case 4: return kForestSite295;
    case 5: return kForestSite173;
    case 6: return kForestSite338;
    default: return kForestSite325;
    }
}

// Success is a null pointer and failure is the message, so the result must not be read as a plain
// true value. The price is written only on success; after a failure the caller's variable keeps
// its old content. Only the first two characters of the code are compared, with case, so a longer
// code beginning with 8S matches the row 8S, while 8s does not.
const char* ForestSiteCoefficientIn(const ForestSiteRow* table, const char* code, double& price)
{
    // The first character is tested before the second is read, so an empty code is never read past
    // its end.
    if (!table || !code || code[0] == 0 || code[1] == 0)
        return kForestSiteNotFound;
    // The zero price of the closing row is the only thing that stops this loop, so each table
    // passed in must end with one.
    for (const ForestSiteRow* row = table; row->price != 0; ++row) {
        if (row->code[0] == code[0] && row->code[1] == code[1]) {
            // Hundredths become Kč per m²: 359 gives 3.59.
            price = row->price * 0.01;
            return nullptr;
        }
    }
    return kForestSiteNotFound;
}

// Same result convention as ForestSiteCoefficientIn, with the table chosen by the decree byte.
const char* ForestSiteCoefficient(const char* code, double& price, unsigned char d)
{
    return ForestSiteCoefficientIn(ForestSiteTable(d), code, price);
}

// Returns the start of the whole list; the caller walks it up to the row with the null text.
const LandFirstAdjustment* Stav1FirstAdjustments()
{
    return kFirstAdjustments;
}

// Class 0 and classes above 4 give a null pointer, so the caller has to test before reading a
// percentage. The lower bound also keeps cls - 1 from wrapping round for 0.
const LandPercentText* Stav1ClassDeduction(unsigned cls)
{
    return (cls >= 1 && cls <= 4) ? &kStav1Classes[cls - 1] : nullptr;
}

const char* Stav1NumberedText(unsigned number)
{
    return (number >= 1 && number <= 18) ? kStav1Numbered[number - 1] : "";
}

// One comparison is enough, since the position is unsigned and a negative number passed in turns
// into a very large one.
const Stav2Position* Stav2PositionAt(unsigned position)
{
    return position < STAV2_POSITION_COUNT ? &kStav2Positions[position] : nullptr;
}

// The choice between this and ZemSurchargeOlder is the caller's, as neither takes a decree.
// Classes 15 to 20 exist only here and give a null pointer there.
const LandPercentText* ZemSurchargeNewer(unsigned cls)
{
    return (cls >= 1 && cls <= 20) ? &kZemNewer[cls - 1] : nullptr;
}

const LandPercentText* ZemSurchargeOlder(unsigned cls)
{
    return (cls >= 1 && cls <= 14) ? &kZemOlder[cls - 1] : nullptr;
}

const LandPercentText* ZemDistanceDeduction(unsigned cls)
{
    return (cls >= 1 && cls <= 4) ? &kZemDistance[cls - 1] : nullptr;
}

// Counts from 0 and answers an element out of range with an empty text, so the result can be used
// without a null test.
const char* ZemDeductionText(unsigned element)
{
    return element < ZEM_DEDUCTION_COUNT ? kZemDeductions[element] : "";
}

const char* LesDeductionText(unsigned element)
{
    return element < LES_DEDUCTION_COUNT ? kLesDeductions[element] : "";
}

// Tells whether a forest deduction applies under the given decree. An element outside the list
// never counts, and elements 0 to 8 count under every decree.
bool LesDeductionCounts(unsigned element, unsigned char d)
{
    const unsigned index = d & 0x7F;
    if (element >= LES_DEDUCTION_COUNT)
        return false;
    // Unsuitable shape and restricted management count from decree 5 on: element 9 is refused for
    // 4 and accepted for 5.
    if (element == 9 || element == 10)
        return index >= 5;
    // Land on sand pits and on spoil heaps counts from decree 8 on, so for decree 7 element 10
    // counts but element 11 does not.
    if (element == 11 || element == 12)
        return index >= 8;
    return true;
}
