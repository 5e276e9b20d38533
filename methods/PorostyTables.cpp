/*
 * Holds the price, coefficient, text and limit tables for fruit trees, orchards, vineyards,
 * ornamental plantings, hop gardens and forest deductions, and answers lookups in them. For
 * plantings, a query picks the table that fits the decree number, finds the row by its key and
 * then reads a value by age, either from a yearly curve or from an age band. The same tables also
 * supply the choice lists, so a key taken from a list must be looked up in the table that the list
 * came from. All tables are constant and no call changes any state, so the functions can be called
 * in any order.
 */
#include "methods/PorostyTables.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// G opens a group and carries its heading, and E closes it. Both share the key column with the
// real kinds, so code that walks a table meets them between ordinary rows. Kinds outside such a
// pair, like key 51 in the fruit tables, stand at the top level.
constexpr std::uint32_t G = SEL_GROUP;
constexpr std::uint32_t E = SEL_GROUP_END;
// A row with this key must end every table that is copied or searched here. The loops in
// CopyChoices and in the two row finders have no other bound, so without it they would read past
// the array.
constexpr std::uint32_t END = SEL_END;

// ---------------------------------------------------------------------------
// Curves. Values not transcribed yet are 0.

// "jabloň vysokokmen": N = 42, 43 values; the years 6 to 13 are still to be
// transcribed from the annex.
const std::uint16_t kCurveOldApple[43] = {
    284, 365, 484, 628, 788,                     // 1-5
    0, 0, 0, 0, 0, 0, 0, 0,                      // 6-13
    1536, 1536, 1536, 1536, 1536, 1536, 1536,    // 14-20
    1477, 1418, 1359, 1300, 1241, 1182, 1123,    // 21-27
    1064, 1005, 946, 887, 828, 769, 710, 651,    // 28-35
    592, 533, 474, 415, 356, 297, 238, 179,      // 36-43
};

// "jabloň - vysokokmen nebo polokmen": N = 39, 40 coefficients.
const std::uint16_t kCurveApple[40] = {
    863, 1079, 1165, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 109, 100,
};

// "Intenzivní výsadba - evropská odrůda - střední": N = 24, 25 values.
const std::uint16_t kCurveVineEuropeanMedium[25] = {
    46, 53, 82, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 13,
};

// ---------------------------------------------------------------------------
// Fruit trees of 178/1994 to 127/1999 (58 kinds).
const GrowthCurveRow kFruitOld[] = {
    {G, "jabloň", nullptr, nullptr, 0, 0},
    {0, "jabloň vysokokmen", "jabloň VK", kCurveOldApple, 42, 120},
    {1, "jabloň polokmen", "jabloň PK", nullptr, 0, 0},
    {2, "jabloň čtvrtkmen", "jabloň ČK", nullptr, 0, 60},
    {3, "jabloň volný zákrsek", "jabloň zákrsek", nullptr, 0, 0},
    {4, "jabloň vřeteno", "jabloň V", nullptr, 0, 0},
    {5, "jabloň ovocná stěna", "jabloň OS", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "hrušeň", nullptr, nullptr, 0, 0},
    {6, "hrušeň vysokokmen", "hrušeň VK", nullptr, 0, 0},
    {7, "hrušeň polokmen", "hrušeň PK", nullptr, 0, 0},
    {8, "hrušeň čtvrtkmen", "hrušeň ČK", nullptr, 0, 0},
    {9, "hrušeň volný zákrsek", "hrušeň zákrsek", nullptr, 0, 0},
    {10, "hrušeň vřeteno", "hrušeň V", nullptr, 0, 0},
    {11, "hrušeň ovocná stěna", "hrušeň OS", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "třešeň", nullptr, nullptr, 0, 0},
    {12, "třešeň vysokokmen", "třešeň VK", nullptr, 0, 0},
    {13, "třešeň polokmen", "třešeň PK", nullptr, 0, 0},
    {14, "třešeň čtvrtkmen", "třešeň ČK", nullptr, 0, 0},
    {15, "třešeň zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "višeň", nullptr, nullptr, 0, 0},
    {16, "višeň vysokokmen", nullptr, nullptr, 0, 0},
    {17, "višeň polokmen", nullptr, nullptr, 0, 0},
    {18, "višeň čtvrtkmen", nullptr, nullptr, 0, 0},
    {19, "višeň zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "švestka", nullptr, nullptr, 0, 0},
    {20, "švestka vysokokmen", "švestka VK", nullptr, 0, 0},
    {21, "švestka polokmen", "švestka PK", nullptr, 0, 0},
    {22, "švestka čtvrtkmen", "švestka ČK", nullptr, 0, 0},
    {23, "švestka zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "pološvestka", nullptr, nullptr, 0, 0},
    {24, "pološvestka vysokokmen", "pološvestka VK", nullptr, 0, 0},
    {25, "pološvestka polokmen", "pološvestka PK", nullptr, 0, 0},
    {26, "pološvestka čtvrtkmen", "pološvestka ČK", nullptr, 0, 0},
    {27, "pološvestka zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "slíva", nullptr, nullptr, 0, 0},
    {28, "slíva vysokokmen", "slíva VK", nullptr, 0, 0},
    {29, "slíva polokmen", "slíva PK", nullptr, 0, 0},
    {30, "slíva čtvrtkmen", "slíva ČK", nullptr, 0, 0},
    {31, "slíva zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "mirabelka", nullptr, nullptr, 0, 0},
    {32, "mirabelka vysokokmen", "mirabelka VK", nullptr, 0, 0},
    {33, "mirabelka polokmen", "mirabelka PK", nullptr, 0, 0},
    {34, "mirabelka čtvrtkmen", "mirabelka ČK", nullptr, 0, 0},
    {35, "mirabelka zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "renkloda", nullptr, nullptr, 0, 0},
    {36, "renkloda vysokosmen", "renkloda VK", nullptr, 0, 0},
    {37, "renkloda polokmen", "renkloda PK", nullptr, 0, 0},
    {38, "renkloda čtvrtkmen", "renkloda ČK", nullptr, 0, 0},
    {39, "renkloda zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "meruňka", nullptr, nullptr, 0, 0},
    {40, "meruňka vysokokmen", "meruňka VK", nullptr, 0, 0},
    {41, "meruňka polokokmen", "meruňka PK", nullptr, 0, 0},
    {42, "meruňka čtvrtkmen", "meruňka ČK", nullptr, 0, 0},
    {43, "meruňka zákrsek", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "broskvoň", nullptr, nullptr, 0, 0},
    {44, "broskvoň vysokokmen", "broskvoň VK", nullptr, 0, 0},
    {45, "broskvoň polokmen", "broskvoň PK", nullptr, 0, 0},
    {46, "broskvoň čtvrtkmen", "broskvoň ČK", nullptr, 0, 0},
    {47, "broskvoň vysokokmen", nullptr, nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "vlašský ořešák", nullptr, nullptr, 0, 0},
    {48, "vlašský ořešák vysokokmen", "ořešák VK", nullptr, 0, 0},
    {49, "vlašský ořešák polokmen", "ořešák PK", nullptr, 0, 0},
    {50, "vlašský ořešák čtvrtkmen", "ořešák ČK", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {51, "angrešt", nullptr, nullptr, 0, 0},
    {52, "rybíz červený", nullptr, nullptr, 0, 0},
    {53, "rybíz bílý", nullptr, nullptr, 0, 0},
    {54, "rybíz černý", nullptr, nullptr, 0, 0},
    {55, "maliník", nullptr, nullptr, 0, 0},
    {56, "ostružiník", nullptr, nullptr, 0, 0},
    {57, "ostatní", nullptr, nullptr, 0, 0},
    {END, nullptr, nullptr, nullptr, 0, 0},
};

// Fruit trees from 173/2000 (26 kinds).
const GrowthCurveRow kFruit[] = {
    {G, "jabloň", nullptr, nullptr, 0, 0},
    {0, "jabloň - vysokokmen nebo polokmen", "jabloň - Vk nebo Pk", kCurveApple, 39, 200},
    {2, "jabloň - čtvrtkmen na silně vzrůstné podnoži", "jabloň - Čk", nullptr, 0, 0},
    {58, "jabloň - nízkokmen na středně vzrůst. podnoži", "jabloň - Nk", nullptr, 0, 0},
    {3, "jabloň - zákrsek na slabě vzrůstné podnoži", "jabloň - Zk", nullptr, 0, 0},
    {59, "jabloň - palmeta nebo vřeteno", "jabloň - P", nullptr, 0, 0},
    {4, "jabloň - vřeteno", "jabloň - V", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "hrušeň", nullptr, nullptr, 0, 0},
    {6, "hrušeň - vysokokmen nebo polokmen", "hrušeň - Vk nebo Pk", nullptr, 0, 0},
    {8, "hrušeň - čtvrtkmen na silně vzrůstné podnoži", "hrušeň - Čk", nullptr, 0, 0},
    {60, "hrušeň - nízkokmen na středně vzrůst. podnoži", "hrušeň - Nk", nullptr, 0, 0},
    {9, "hrušeň - zákrsek na slabě vzrůstné podnoži", "hrušeň - Zk", nullptr, 0, 0},
    {61, "hrušeň - palmeta nebo vřeteno", "hrušeň - P", nullptr, 0, 0},
    {10, "hrušeň - vřeteno", "hrušeň - V", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "třešeň", nullptr, nullptr, 0, 0},
    {12, "třešeň - vysokokmen nebo polokmen", "třešeň - Vk nebo Pk", nullptr, 0, 0},
    {62, "třešeň - čtvrtkmen na ptáčnici", "třešeň - Pt", nullptr, 0, 0},
    {14, "třešeň - čtvrtkmen na slaběji rostoucí podnoži", "třešeň - Sl", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {16, "višeň", "višeň", nullptr, 0, 0},
    {G, "slivoň", nullptr, nullptr, 0, 0},
    {28, "slivoň - čtvrtkmen na generativní podnoži", "slivoň - Čk", nullptr, 0, 0},
    {31, "slivoň - nízkokmen na vegetativní podnoži", "slivoň - Nk", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {41, "meruňka", nullptr, nullptr, 0, 0},
    {44, "broskvoň", nullptr, nullptr, 0, 0},
    {G, "ořešák", nullptr, nullptr, 0, 0},
    {48, "ořešák vlašský - semenáč", "ořešák vlašský - S", nullptr, 0, 0},
    {49, "ořešák vlašský - štěpovanec", "ořešák vlašský - Š", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {51, "angrešt", nullptr, nullptr, 0, 0},
    {G, "rybíz", nullptr, nullptr, 0, 0},
    {52, "rybíz - pás. výsadba keřů pro ruční slkizeň", "rybíz - R", nullptr, 0, 0},
    {53, "rybíz - pás. výsadba keřů pro mech. slkizeň", "rybíz - M", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {55, "maliník", nullptr, nullptr, 0, 0},
    {END, nullptr, nullptr, nullptr, 0, 0},
};

// Extensive orchards from 173/2000 (50 kinds).
const GrowthCurveRow kOrchard[] = {
    {G, "jabloň", nullptr, nullptr, 0, 0},
    {0, "jabloň - vysokokmen", "jabloň - Vk", nullptr, 0, 120},
    {1, "jabloň - polokmen", "jabloň - Pk", nullptr, 0, 0},
    {2, "jabloň - čtvrtkmen a nízkokmen na silně vzrůstné podnoži", "jabloň - Čk", nullptr, 0, 0},
    {3, "jabloň - nízkokmen na středně vzrůst. podnoži", "jabloň - Nk", nullptr, 0, 0},
    {4, "jabloň - zákrsek nebo vřeteno na slabě vzrůstné podnoži", "jabloň - Zk", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "hrušeň", nullptr, nullptr, 0, 0},
    {6, "hrušeň - vysokokmen", "hrušeň - Vk", nullptr, 0, 0},
    {7, "hrušeň - polokmen", "hrušeň - Pk", nullptr, 0, 0},
    {8, "hrušeň - čtvrtkmen a nízkokmen na silně vzrůstné podnoži", "hrušeň - Čk", nullptr, 0, 0},
    {9, "hrušeň - nízkokmen na středně vzrůst. podnoži", "hrušeň - Nk", nullptr, 0, 0},
    {10, "hrušeň - zákrsek nebo vřeteno na slabě vzrůstné podnoži", "hrušeň - Zk", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "kdouloň", nullptr, nullptr, 0, 0},
    {58, "kdouloň - vysokokmen", "kdouloň - Vk", nullptr, 0, 0},
    {59, "kdouloň - polokmen", "kdouloň - Pk", nullptr, 0, 0},
    {60, "kdouloň - čtvrtkmen a nízkokmen na silně vzrůstné podnoži", "kdouloň - Čk", nullptr, 0, 0},
    {61, "kdouloň - nízkokmen na středně vzrůst. podnoži", "kdouloň - Nk", nullptr, 0, 0},
    {62, "kdouloň - zákrsek nebo vřeteno na slabě vzrůstné podnoži", "kdouloň - Zk", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "mišpule", nullptr, nullptr, 0, 0},
    {63, "mišpule - vysokokmen", "mišpule - Vk", nullptr, 0, 0},
    {64, "mišpule - polokmen", "mišpule - Pk", nullptr, 0, 0},
    {65, "mišpule - čtvrtkmen a nízkokmen na silně vzrůstné podnoži", "mišpule - Čk", nullptr, 0, 0},
    {66, "mišpule - nízkokmen na středně vzrůst. podnoži", "mišpule - Nk", nullptr, 0, 0},
    {67, "mišpule - zákrsek nebo vřeteno na slabě vzrůstné podnoži", "mišpule - Zk", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {G, "třešeň", nullptr, nullptr, 0, 0},
    {12, "třešeň - vysokokmen", "třešeň - Vk", nullptr, 0, 0},
    {13, "třešeň - polokmen", "třešeň - Pk", nullptr, 0, 0},
    {14, "třešeň - nízkokmen", "třešeň - Pt", nullptr, 0, 0},
    {E, nullptr, nullptr, nullptr, 0, 0},
    {16, "višeň", nullptr, nullptr, 0, 0},
    {20, "švestka", nullptr, nullptr, 0, 0},
    {24, "pološvestka", nullptr, nullptr, 0, 0},
    {28, "slíva", nullptr, nullptr, 0, 0},
    {32, "mirabelka", nullptr, nullptr, 0, 0},
    {36, "renkloda", nullptr, nullptr, 0, 0},
    {40, "meruňka", nullptr, nullptr, 0, 0},
    {44, "broskvoň", nullptr, nullptr, 0, 0},
    {68, "mandloň", nullptr, nullptr, 0, 0},
    {48, "ořešák vlašský", nullptr, nullptr, 0, 0},
    {51, "angrešt", nullptr, nullptr, 0, 0},
    {53, "rybíz bílý", nullptr, nullptr, 0, 0},
    {52, "rybíz červený", nullptr, nullptr, 0, 0},
    {54, "rybíz černý", nullptr, nullptr, 0, 0},
    {69, "josta", nullptr, nullptr, 0, 0},
    {55, "maliník", nullptr, nullptr, 0, 0},
    {56, "ostružiník", nullptr, nullptr, 0, 0},
    {70, "jeřáb sladkoplodý", nullptr, nullptr, 0, 0},
    {71, "jeřáb černý", nullptr, nullptr, 0, 0},
    {72, "líska", nullptr, nullptr, 0, 0},
    {73, "rakytník", nullptr, nullptr, 0, 0},
    {74, "morušovník", nullptr, nullptr, 0, 0},
    {75, "dřín", nullptr, nullptr, 0, 0},
    {76, "bez černý", nullptr, nullptr, 0, 0},
    {77, "růže dužnoplodá", nullptr, nullptr, 0, 0},
    {78, "borůvka velkolepá", nullptr, nullptr, 0, 0},
    {57, "ostatní ovocné druhy", nullptr, nullptr, 0, 0},
    {END, nullptr, nullptr, nullptr, 0, 0},
};

// Vineyards before 338/2001.
const GrowthCurveRow kVineOlder[] = {
    {0, "Vinná réva štěpovaná - vedení nízké", "štěpovaná - vedení nízké", nullptr, 0, 20},
    {1, "Vinná réva štěpovaná - vedení vysoké a střední", "štěpovaná - vysoké a střední", nullptr, 0, 20},
    {2, "Vinná réva pravokořenná - vedení nízké", "pravokořenná - vedení nízké", nullptr, 0, 20},
    {3, "Vinná réva pravokořenná - vedení vysoké a střední", "pravokořenná - vysoké a střední", nullptr, 0, 20},
    {4, "Odrůdy mezidruhové - vedení nízké", "mezidruhové - vedení nízké", nullptr, 0, 20},
    {5, "Odrůdy mezidruhové - vedení vysoké a střední", "mezidruhové - vysoké a střední", nullptr, 0, 20},
    {6, "Vinná réva podnožová - vedení vysoké", "podnožová - vedení vysoké", nullptr, 0, 20},
    {END, nullptr, nullptr, nullptr, 0, 0},
};

// Vineyards from 338/2001.
const GrowthCurveRow kVineNewer[] = {
    {0, "Intenzivní výsadba - evropská odrůda - střední", "Intenzivní evropská střední", kCurveVineEuropeanMedium,
     24, 4},
    {1, "Intenzivní výsadba - evropská odrůda - vysoká", "Intenzivní evropská vysoká", nullptr, 0, 4},
    {2, "Intenzivní výsadba - mezidruhová odrůda - střední", "Intenzivní mezidruhová střední", nullptr, 0, 4},
    {3, "Intenzivní výsadba - mezidruhová odrůda - vysoká", "Intenzivní mezidruhová vysoká", nullptr, 0, 4},
    {4, "Intenzivní výsadba - podnožová odrůda", "Intenzivní podnožová", nullptr, 0, 4},
    {5, "Extensivní výsadba (do 1000 m2)", "Extensivní výsadba", nullptr, 0, 20},
    {END, nullptr, nullptr, nullptr, 0, 0},
};

// Ornamental plantings before 173/2000.
const OrnamentalRow kOrnamentalOlder[] = {
    {0, "Listnaté stromy - kmenné, keřové a pyramidální tvary", "Listnaté stromy - kmenné",
     {188, 1512, 5472, 11808, 11808, 11808}},
    {1, "Listnaté stromy - převislé a vzácnější štěpované", "Listnaté stromy - převislé", {}},
    {2, "Stálezelené a vzácnější opadavé listnáče", "Stálezelené listnáče", {}},
    {3, "Listnaté keře", nullptr, {}},
    {4, "Růže - běžné", nullptr, {}},
    {5, "Růže - pnoucí, sadové, botanické štěpované a semenáče", "Růže - pnoucí", {}},
    {6, "Popínavé dřeviny", nullptr, {}},
    {7, "Vřesovištní dřeviny - vzrůstnější stálezelené i opadavé pěnišníky a azalky",
     "Vřesovištní dřeviny - vzrůstnější", {}},
    {8, "Vřesovištní dřeviny - spoře rostoucí stálezelené pěnišníky a azalky", "Vřes. dřeviny - spoře rostoucí", {}},
    {9, "Vřesovištní dřeviny - vřesy a vřesovce", "Vřesovištní dřeviny - vřesy", {}},
    {10, "Jehličnaté stromy - stromy borovicového a jedlovitého i cypřiškovitého typu", "Jehličnaté stromy", {}},
    {11, "Jehličnaté keře - nepravidelně soudržné, rozložité a jiné tvary", "Jehličnaté keře - rozložité", {}},
    {12, "Jehličnaté keře - cypřiškovitého typu a ostatní rozložité a poléhavé tvary",
     "Jehličnaté keře - cypřiškovité", {}},
    {13, "Živé ploty", nullptr, {}},
    {14, "Trvalkové záhony", nullptr, {}},
    {15, "Skalky", nullptr, {}},
    {END, nullptr, nullptr, {}},
};

// Ornamental plantings from 173/2000.
const OrnamentalRow kOrnamentalNewer[] = {
    {0, "Listnaté stromy 1 - kmenné a pyramidální tvary", "Listnaté stromy 1.", {}},
    {1, "Listnaté stromy 2 - kmenné a pyramidální tvary", "Listnaté stromy 2.", {}},
    {16, "Listnaté stromy 3 - kmenné a pyramidální tvary", "Listnaté stromy 3.",
     {895, 2440, 22850, 32315, 32315, 32315}},
    {2, "Stálezelené a vzácnější opadavé listnáče 1", "Stález. opadavé list. 1.", {}},
    {17, "Stálezelené a vzácnější opadavé listnáče 2", "Stález. opadavé list. 2.", {}},
    {3, "Stálezelené a opadavé listnaté keře", "Listnaté keře", {}},
    {4, "Růže běžné", "Růže běžné", {}},
    {5, "Růže pnoucí, sadové, botanické, štěpované a bot. semenáče", "Růže pnoucí, sadové ...", {}},
    {18, "Růže stromkové", "Růže stromkové", {}},
    {6, "Ovíjivé a pnoucí dřeviny 1", "Popínavé dřeviny 1.", {}},
    {19, "Ovíjivé a pnoucí dřeviny 2", "Popínavé dřeviny 2.", {}},
    {7, "Vřesovištní dřeviny 1 - vzrůstlejší", "Vřesovištní dřeviny 1.", {}},
    {8, "Vřesovištní dřeviny 2 - spoře rost.", "Vřesovištní dřeviny 2.", {}},
    {9, "Vřesovištní dřeviny 3 - vřesy a vřesovce Kč/ks", "Vřesovištní dřeviny 3. (za kus)", {}},
    {20, "Vřesovištní dřeviny 3 - vřesy a vřesovce Kč/m2", "Vřesovištní dřeviny 3. (za m2)", {}},
    {10, "Jehličnaté stromy 1 - borovicového a jedlového typu", "Jehličnaté stromy 1.", {}},
    {11, "Jehličnaté stromy 2 - cypřiškovitého typu", "Jehličnaté stromy 2.", {}},
    {12, "Jehličnaté keře 1 - borovicového a jedlového typu", "Jehličnaté keře 1.", {}},
    {21, "Jehličnaté keře 2 - cypřiškovitého typu", "Jehličnaté keře 2.", {}},
    {13, "Živé ploty listnaté", "Živé ploty listnaté", {}},
    {22, "Živé ploty jehličnaté", "Živé ploty jehličnaté", {}},
    {14, "Trvalkové záhony", "Trvalkové záhony", {}},
    {15, "Skalky", "Skalky", {520, 520, 520, 520, 520, 520}},
    {END, nullptr, nullptr, {}},
};

// Hop-garden kinds.
const SelItem kHopOlder[] = {
    {0, "běžné", nullptr, 0xFFFF},
    {1, "meristémové - s kořenáči prostokořennými", "kořenáče prostokořenné", 0xFFFF},
    {3, "meristémové - s kořenáči baličkovanými", "kořenáče baličkované", 0xFFFF},
    {END, nullptr, nullptr, 0xFFFF},
};

// Keys here run 0 to 3 without a gap, while kHopOlder uses 0, 1 and 3. An item's position
// therefore does not always equal its key: the third entry has key 2 here but key 3 in the older
// list.
const SelItem kHopNewer[] = {
    {0, "Neozdravená sadba na tradiční konstrukci s tažným železným drátem", "Neozdravená s. na tradiční kon.",
     0xFFFF},
    {1, "Neozdravená sadba na netradiční konstrukci s vetknutými sloupy a ocel. lany",
     "Neozdravená s. na netradiční kon", 0xFFFF},
    {2, "Ozdravená, viruprostá sadba na tradiční konstrukci", "Ozdravená, viruprostá s. na tradiční kon.", 0xFFFF},
    {3, "Ozdravená, viruprostá sadba na netradiční konstrukci", "Ozdravená, viruprostá s. na netradiční kon.",
     0xFFFF},
    {END, nullptr, nullptr, 0xFFFF},
};

// Hop prices in hundredths of a Kč per m², kind by age 1 to 14.
const std::uint16_t kHopPrices[HOP_KIND_COUNT][HOP_AGE_COUNT] = {
    {5100, 4675, 4250, 3825, 3400, 2975, 2800, 2125, 1700, 1275, 850, 425, 425, 425},
    {5600, 5135, 4665, 4200, 3735, 3265, 2550, 2335, 1865, 1400, 935, 465, 465, 465},
    {5600, 5135, 4665, 4200, 3735, 3265, 2800, 2335, 1865, 1400, 935, 465, 465, 465},
    {6100, 5590, 5085, 4575, 4065, 3560, 3050, 2540, 2035, 1525, 1015, 510, 510, 510},
};

// The position in this array is the deduction number, counted from 0. Entries 13 to 18, the broken
// and rotten stems, are also the ones that have rows in kForestDeductionLimits, so inserting or
// moving a text before them would pair the limits with the wrong deductions.
const char* const kForestDeductionTexts[FOREST_DEDUCTION_COUNT] = {
    "Stupeň poškození I:",
    "Stupeň poškození II:",
    "Stupeň poškození IIIa:",
    "Stupeň poškození IIIb:",
    "Stupeň poškození IVa:",
    "Lesy na mimořádně nepříz. stanovištích:",
    "Lesy vysokohorské pod horní hranicí vegetace:",
    "Lesy v klečovém vegetačním stupni:",
    "Lesy v pásmu ochrany vod. zdrojů 1.st.:",
    "Lesy v ochr. pásmu zdrojů léčivých vod:%",
    "Lesy národních parků - 1.zóna:",
    "Lesy národních parků - 2.zóna:",
    "Lesy ve zvlášť chráněných oblastech:",
    "Kmeny postižené v horní části zlomem:",
    "Kmeny postižené v dolní části zlomem a hnilobou jádra do 2 m:",
    "Kmeny postižené v dolní části zlomem a hnilobou jádra do 3 m:",
    "Kmeny postižené v dolní části zlomem a hnilobou jádra do 4 m:",
    "Kmeny postižené v dolní části zlomem a hnilobou jádra do 5 m:",
    "Kmeny postižené zlomem a hnilobou jádra:",
    "Mimořádně kvalitní porosty s výřezy 1.třídy:",
    "Les nízký:",
    "Výskyt souší v porostu mimo imisní lesy:",
    "Ostatní vlivy např. škody způsobené střelbou, poddolováním lesa:",
    "Porosty dřevin s výrazně nižší produkční schopností:",
    "Porosty borovice černé a ceru s mimořádně nekvalitními výřezy:",
};

// Indexed directly by the deduction number from 0, so the order of the texts is part of their
// meaning.
const char* const kApproachDeductionTexts[APPROACH_DEDUCTION_COUNT] = {
    "Prodloužení přibližovací vzdálenosti",
    "Přibližování na svahu od 21 do 33 %",
    "Přibližování na svahu od 34 do 50 %",
    "Přibližování na svahu od 51 do 70 %",
    "Přibližování na svahu nad 70 %",
    "Přibližování na trvale neúnosném podloží",
    "Přibližování na podmíněně neúnosném podloží",
    "Přibližování v terénu s význačnými překážkami",
    "Přibližování v porostech do 60 let ve svazích přes 70 %",
};

// Limits of the deductions 13 to 18 by site class 0 to 8.
const std::uint8_t kForestDeductionLimits[6][9] = {
    {15, 15, 16, 17, 18, 20, 22, 24, 25},
    {11, 12, 13, 14, 15, 17, 19, 22, 26},
    {14, 14, 15, 17, 19, 21, 23, 26, 30},
    {19, 20, 21, 23, 24, 27, 30, 34, 38},
    {28, 29, 31, 33, 35, 39, 43, 47, 52},
    {22, 24, 27, 30, 32, 33, 34, 35, 36},
};

// Location coefficients of ornamental plantings by "Druh okr" 0 to 6.
const double kLocationBefore540[7] = {3.0, 2.0, 1.0, 0.75, 0.25, 0.1, 0.35};
// Differs from kLocationBefore540 only at index 4 (0.2 instead of 0.25) and index 6 (0.3 instead
// of 0.35).
const double kLocationFrom540[7] = {3.0, 2.0, 1.0, 0.75, 0.2, 0.1, 0.3};

// Reduces the byte to the decree number that the table choices below compare with their
// thresholds. Every comparison must go through this function, because a raw byte with the top bit
// set would pass any "at least" test.
unsigned growthDecree(unsigned char d)
{
    // Drops the top bit and keeps 0 to 127, so 0x85 and 0x05 both give 5.
    return d & 0x7F;
}

// Builds a selection list from any table whose rows have key, text and shortText, which lets
// growth and ornamental rows share the code. Group markers are copied as well, so the list keeps
// the grouping of the table. Each call allocates a new array that belongs to the caller; its
// length is not returned, and the reader has to stop at the END item.
template <typename Row>
std::unique_ptr<SelItem[]> CopyChoices(const Row* table)
{
    // Counts the rows before END, group markers included. For kVineNewer that is 6.
    std::size_t count = 0;
    while (table[count].key != END)
        ++count;
    // One extra item leaves room for the terminator, so 6 rows need 7 items.
    std::unique_ptr<SelItem[]> list(new SelItem[count + 1]);
    // The bound is inclusive on purpose: index count is the END row, and copying it terminates the
    // list. With "<" the last item would be left without its marker.
    for (std::size_t i = 0; i <= count; ++i)
        list[i] = SelItem{table[i].key, table[i].text, table[i].shortText, 0xFFFF};
    return list;
}

// Tells structural rows from real kinds. The finders need it because a search for G or E would
// otherwise succeed and return the first heading or closing row as if it were a kind.
bool IsMarker(std::uint32_t key)
{
    return key == G || key == E || key == END;
}

}  // namespace

// ---------------------------------------------------------------------------

const GrowthCurveRow* FruitTableOld()
{
    return kFruitOld;
}

const GrowthCurveRow* FruitTable()
{
    return kFruit;
}

const GrowthCurveRow* OrchardTable()
{
    return kOrchard;
}

// Vineyards change tables at decree number 6, one later than the ornamental and hop tables. For
// number 5 the older vineyard table therefore still applies while the ornamental table is already
// the newer one. The same key means different kinds in the two tables: 0 is a grafted vine in the
// older one and an intensive European planting in the newer.
const GrowthCurveRow* VineTable(unsigned char d)
{
    return growthDecree(d) >= 6 ? kVineNewer : kVineOlder;
}

// The change comes at decree number 5. Keys 16 to 22 exist only in the newer table, so looking
// them up with a lower number finds no row.
const OrnamentalRow* OrnamentalTable(unsigned char d)
{
    return growthDecree(d) >= 5 ? kOrnamentalNewer : kOrnamentalOlder;
}

// Searches linearly by key, since keys are neither sorted nor equal to row positions: in kFruit
// key 58 stands between 2 and 3. The first match wins if a key is repeated. The result points into
// the table itself and must not be freed; it is null for a null table, a marker key or an unknown
// key.
const GrowthCurveRow* FindGrowthRow(const GrowthCurveRow* table, std::uint32_t key)
{
    if (!table || IsMarker(key))
        return nullptr;
    // Stops at END only, so the search passes over group headings and closing rows and goes on
    // into the next group.
    for (const GrowthCurveRow* row = table; row->key != END; ++row)
        if (row->key == key)
            return row;
    return nullptr;
}

// Works like FindGrowthRow for ornamental rows. The newer table mixes its added keys among the old
// ones, for example 16 between 1 and 2, so a row must be found by key and not by index.
const OrnamentalRow* FindOrnamentalRow(const OrnamentalRow* table, std::uint32_t key)
{
    if (!table || IsMarker(key))
        return nullptr;
    for (const OrnamentalRow* row = table; row->key != END; ++row)
        if (row->key == key)
            return row;
    return nullptr;
}

// Reads a yearly curve whose first value belongs to age 1. The row's length is the last index and
// not the number of values, so a curve of length 42 covers ages 1 to 43. Later ages give the
// caller's beyond value, which may be a final price or a coefficient. A row without a curve gives
// 0.0 at any age and does not fall back to beyond.
double CurveValueAtAge(const GrowthCurveRow* row, unsigned age, double beyond)
{
    // Age 0 has to be turned away here, because age - 1 below is unsigned and would wrap to a huge
    // index.
    if (!row || !row->curve || age == 0)
        return 0.0;
    // The added 1 keeps the last stored value reachable. In kCurveOldApple, length 42, age 43
    // reads index 42 and gives 179, while age 44 gives beyond.
    if (age > static_cast<unsigned>(row->length) + 1)
        return beyond;
    return row->curve[age - 1];
}

// Tells whether CurveValueAtAge has a real figure for this age, since its 0.0 alone does not say
// why there is none. The checks and the age limit mirror that function and must change together
// with it.
bool CurveHasValueAtAge(const GrowthCurveRow* row, unsigned age, bool finalCounts)
{
    if (!row || !row->curve || age == 0)
        return false;
    // Past the end of the curve the answer depends on what the caller uses there. With finalCounts
    // the row's final figure is needed and must not be 0; without it the later ages count as
    // covered, which fits a caller with its own fixed value, such as the 100 in
    // FruitAgeCoefficient.
    if (age > static_cast<unsigned>(row->length) + 1)
        return !finalCounts || row->final != 0;
    // A stored 0 marks a missing value, so age 5 of kCurveOldApple (788) counts as present and age
    // 6 does not.
    return row->curve[age - 1] != 0;
}

// An unknown key and a stored price of 0 both give false. The comparison with exactly 0.0 is
// reliable because the price is returned from the table without any arithmetic.
bool OrnamentalHasPrice(std::uint32_t key, unsigned age, unsigned char d)
{
    return FindOrnamentalRow(OrnamentalTable(d), key) && OrnamentalPriceByAge(key, age, d) != 0.0;
}

std::unique_ptr<SelItem[]> FruitKindChoiceListOld()
{
    return CopyChoices(kFruitOld);
}

std::unique_ptr<SelItem[]> FruitKindChoiceList()
{
    return CopyChoices(kFruit);
}

std::unique_ptr<SelItem[]> OrchardKindChoiceList()
{
    return CopyChoices(kOrchard);
}

// The list depends on the decree number, so later price and text lookups for a chosen key need the
// same d; otherwise the key may name another kind.
std::unique_ptr<SelItem[]> VineKindChoiceList(unsigned char d)
{
    return CopyChoices(VineTable(d));
}

std::unique_ptr<SelItem[]> OrnamentalKindChoiceList(unsigned char d)
{
    return CopyChoices(OrnamentalTable(d));
}

// Unlike the other choice lists, this returns a static array. The caller does not own it and must
// not free it.
const SelItem* HopKindChoiceList(unsigned char d)
{
    return growthDecree(d) >= 5 ? kHopNewer : kHopOlder;
}

// Looks in the orchard table from decree number 5 on, not in kFruit, whose final column holds a
// base price instead of a minimum. Key 2 gives 60 for number 4 from the older table. The result 0
// can mean either an unknown key or a row with no minimum entered.
unsigned FruitKindMinimumPrice(unsigned char d, std::uint32_t key)
{
    const GrowthCurveRow* row = FindGrowthRow(growthDecree(d) >= 5 ? kOrchard : kFruitOld, key);
    return row ? row->final : 0;
}

// Follows the curve by age and then stays at the row's final price. For key 0, age 3 gives 484,
// age 43 gives 179, and every age from 44 on gives 120.
double FruitPriceByAgeOld(std::uint32_t key, unsigned age)
{
    const GrowthCurveRow* row = FindGrowthRow(kFruitOld, key);
    return row ? CurveValueAtAge(row, age, row->final) : 0.0;
}

// Keys must come from the orchard list. Several numbers are used for other kinds elsewhere: 58 is
// a quince here but an apple in kFruit.
double OrchardPriceByAge(std::uint32_t key, unsigned age)
{
    const GrowthCurveRow* row = FindGrowthRow(kOrchard, key);
    return row ? CurveValueAtAge(row, age, row->final) : 0.0;
}

// Picks the table by decree and goes to the final price once the curve ends. In the newer table
// key 0 has 25 values, so age 25 gives 13 and age 26 gives 4.
double VinePriceByAge(std::uint32_t key, unsigned age, unsigned char d)
{
    const GrowthCurveRow* row = FindGrowthRow(VineTable(d), key);
    return row ? CurveValueAtAge(row, age, row->final) : 0.0;
}

// Returns the final column, the same figure that VinePriceByAge uses after its curve ends. Key 0
// gives 20 before decree number 6 and 4 from it on; an unknown key gives 0.0.
double VineMinimumPrice(std::uint32_t key, unsigned char d)
{
    const GrowthCurveRow* row = FindGrowthRow(VineTable(d), key);
    return row ? row->final : 0.0;
}

// The curve stores hundredths, so for key 0 the first value 863 becomes 8.63 and the fortieth,
// 100, becomes 1.0.
double FruitAgeCoefficient(std::uint32_t key, unsigned age)
{
    const GrowthCurveRow* row = FindGrowthRow(kFruit, key);
    // Ages past the curve use 100, which the scaling turns into a coefficient of 1.0. The row's
    // final figure must not be passed here, because in kFruit it is the base price: 200 for key 0
    // would come out as 2.0.
    return row ? CurveValueAtAge(row, age, 100.0) * 0.01 : 0.0;
}

// In kFruit the final column is the price that belongs with the coefficient from
// FruitAgeCoefficient. For key 0 it is 200, which at age 1 makes 200 × 8.63 = 1726. An unknown key
// gives 0.0.
double FruitBasePrice(std::uint32_t key)
{
    const GrowthCurveRow* row = FindGrowthRow(kFruit, key);
    return row ? row->final : 0.0;
}

// Returns the full text, not the short one. An unknown or marker key gives null, so callers must
// check before using it, unlike the deduction texts below, which fall back to an empty string.
const char* VineKindText(std::uint32_t key, unsigned char d)
{
    const GrowthCurveRow* row = FindGrowthRow(VineTable(d), key);
    return row ? row->text : nullptr;
}

// Ornamental prices go by age band instead of by year. With a decree number of 5 or more, key 16
// at age 12 falls in band 2 and gives 22850. An unknown key gives 0.0.
double OrnamentalPriceByAge(std::uint32_t key, unsigned age, unsigned char d)
{
    const OrnamentalRow* row = FindOrnamentalRow(OrnamentalTable(d), key);
    if (!row)
        return 0.0;
    // Upper limits are inclusive: age 20 is still band 3, 21 to 30 is band 4, and anything above
    // is band 5. Age 0 falls into band 0, and since the last branch has no limit, the index always
    // stays within 0 to 5.
    unsigned band;
    if (age <= 5)
        band = 0;
    else if (age <= 10)
        band = 1;
    else if (age <= 15)
        band = 2;
    else if (age <= 20)
        band = 3;
    else if (age <= 30)
        band = 4;
    else
        band = 5;
    return row->prices[band];
}

// Kind is used directly as the row of kHopPrices, so it must be the item's key and not its place
// in the list. Kind 1 at age 3 reads 4665 and gives 46.65 Kč per m². An unknown kind gives 0.0.
double HopPriceByAge(unsigned kind, unsigned age)
{
    if (kind >= HOP_KIND_COUNT)
        return 0.0;
    // Age 0 is priced as the first year; without this, age - 1 below would wrap around.
    if (age == 0)
        age = 1;
    // Older plants keep the price of the last column instead of falling to 0.
    if (age > HOP_AGE_COUNT)
        age = HOP_AGE_COUNT;
    return kHopPrices[kind][age - 1] * 0.01;
}

// Prices in each row never rise with age, so the last column is also the lowest: 4.25 for kind 0
// and 5.10 for kind 3. An unknown kind gives 0.0, as in HopPriceByAge.
double HopMinimumPrice(unsigned kind)
{
    return HopPriceByAge(kind, HOP_AGE_COUNT);
}

// Numbers count from 0, and one past the end gives an empty string instead of null, so the result
// can be printed without a check.
const char* ForestDeductionText(unsigned number)
{
    return number < FOREST_DEDUCTION_COUNT ? kForestDeductionTexts[number] : "";
}

const char* ApproachDeductionText(unsigned number)
{
    return number < APPROACH_DEDUCTION_COUNT ? kApproachDeductionTexts[number] : "";
}

// Only deductions 13 to 18 have limits by site class. Number 15 with site class 4 reads row 2,
// column 4, and gives 19.
unsigned ForestDeductionLimit(unsigned number, unsigned siteClass)
{
    // The value 255 marks a number without a limit row. It lies above every stored limit, the
    // largest of which is 52. This test also keeps number - 13 from wrapping.
    if (number < 13 || number > 18)
        return 255;
    // Site classes above 8 share the last column.
    if (siteClass > 8)
        siteClass = 8;
    return kForestDeductionLimits[number - 13][siteClass];
}

// The coefficient is taken by kind from one of two sets, with the change at decree number 8. Kind
// 4 gives 0.25 for number 7 and 0.2 for number 8.
double OrnamentalLocationCoefficient(unsigned char d, unsigned kind)
{
    // An unknown kind gives NaN, not 0, so it carries through any multiplication instead of
    // looking like a price of nothing. NaN compares unequal even to itself, so callers must test
    // for it with std::isnan and not with ==.
    if (kind > 6)
        return std::numeric_limits<double>::quiet_NaN();
    return growthDecree(d) >= 8 ? kLocationFrom540[kind] : kLocationBefore540[kind];
}
