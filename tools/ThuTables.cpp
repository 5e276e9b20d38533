/*
 * Translates the numeric codes of building-cost records into Czech names and units. The texts sit
 * in constant arrays, and each lookup function checks its code before it indexes or searches them.
 * Groups, construction parts and units are found by position, so the order of those arrays is part
 * of the data; subgroups are found by the group number stored in their row. Results point to
 * static storage: callers neither free them nor need to copy them, but must be ready for null
 * where a code is unknown.
 */
#include "tools/ThuTables.h"

namespace {

// Indexed by group number minus 801, so the empty strings are placeholders that keep later names
// in position. Removing one would shift every group after it: "Mosty" stands at index 20 and thus
// answers for 821.
const char* const kGroups[] = {
    "Budovy", "Haly", "Budovy pro bydlení", "", "", "", "", "", "", "",
    "Haly pro výrobu a služby", "Budovy pro výrobu a služby", "Věže, stožáry, komíny",
    "Nádrže a jímky čistíren vod a ostatní pozemní nádrže, jímky, zásobníky, jámy", "Objekty pozemní zvláštní", "",
    "Objekty jaderných zařízení", "", "", "", "Mosty", "Komunikace pozemní a letiště", "Plochy a úpravy území",
    "Dráhy kolejové", "Objekty podzemní (mimo důlní)", "Objekty podzemní důlní", "Vedení trubní dálková a přípojná",
    "Vedení elektrická a dráhy visuté", "", "", "Hydromeliorace", "Hráze a objekty na tocích",
    "Nádrže na tocích, úpravy toků a kanály", "", "", "", "", "Práce stavební při budování technologických zařízení",
    "Práce výrobní povahy ve stavebnictví",
};
// Stops the build when a name is added or dropped, since JksoGroupName relies on exactly 839 - 801
// + 1 = 39 entries. It cannot notice two names that have changed places.
static_assert(sizeof kGroups / sizeof kGroups[0] == 39);

// One row of the subgroup table: a group and the names for its digits 1 to 9.
struct TSubgroups {
    // The full three-digit group number, compared as it is, not an offset from 801.
    unsigned Group;
    // Digit d is stored at index d - 1. An empty string marks a digit without a name; a row
    // written with fewer than nine texts would leave null pointers instead.
    const char* Names[9];
};

// Holds rows just for the groups that have a name in kGroups, so the row order carries no meaning
// for the lookup. Within a row the position does matter: in 815 the first text is empty, so
// "oplocení" belongs to digit 2.
const TSubgroups kSubgroups[] = {
    {801, {"pro zdravotní péči a služby", "pro komunální služby a osobní hygienu", "pro výuku a výchovu",
           "pro vědu, kulturu a osvětu", "pro tělovýchovu", "pro řízení, správu a administrativu",
           "pro společné ubytování a rekreaci", "pro obchod a společné stravování", "pro sociální péči"}},
    {802, {"pro vědu, kulturu a osvětu", "pro tělovýchovu", "pro obchod a společné stravování",
           "občanské výstavby ostatní", "", "", "", "", ""}},
    {803, {"domy bytové typové s celostátně neunifikovanými konstrukčními soustavami",
           "domy bytové typové s konstrukčními soustavami TO",
           "domy bytové typové s celostátně unifikovanými konstrukčními soustavami panelovými",
           "domy bytové typové s celostátně unifikovanými konstrukčními soustavami jinými než panelovými",
           "domy bytové netypové", "domky rodinné jednobytové", "domky rodinné dvoubytové",
           "chaty pro individuální rekreaci", "domky bytové se služebním vybavením"}},
    {811, {"haly výrobní pro průmysl, bez jeřábových drah", "haly výrobní pro průmysl, s jeřábovými drahami",
           "haly výrobní pro energetiku", "haly pro dopravu a spoje",
           "haly pro garážování, opravy a údržbu vozidel strojů a zařízení",
           "haly pro skladování a úpravu produktů (mimmo zemědělských produktů)",
           "haly pro skladování a úpravu zemědělských produktů", "haly pro zemědělskou výrobu a chov živočichů",
           "haly vodního hospodářství, čistíren a úpraven vod"}},
    {812, {"budovy výrobní pro průmysl, speciální", "budovy výrobní pro energetiku",
           "budovy vodního hospodářství, čistíren a úpraven vod", "budovy pro zemědělskou výrobu a chov živočichů",
           "budovy pro dopravu a spoje", "budovy pro garážování, opravy a údržbu vozidel, strojů a zařízení",
           "budovy pro skladování a úpravu produktů", "budovy pro skladování zemědělských produktů", ""}},
    {813, {"věže chladící a odplynovače", "věže ostatní", "stožáry", "zásobníky věžové (sila)", "", "", "",
           "komíny vysoké a kanály kouřové", ""}},
    {814, {"nádrže a jímky pozemní čistíren odpadních vod", "nádrže pozemní (mimo nádrží a jímek odpadních vod)",
           "zásobníky a jámy pozemní (mimo zemědělství)", "zásobníky a jámy pozemní pro zemědělství", "", "", "", "",
           ""}},
    {815, {"", "oplocení", "objekty pro chov živočichů", "zdi a valy samostatné", "", "", "", "",
           "objekty pozemní různé"}},
    {817, {"objekty energetických reaktorů", "objekty neenergetických jaderných reaktorů",
           "objekty pomocných jaderných provozů a objekty speciální pro jaderná zařízení",
           "objekty provozů jaderných elektráren", "objekty pro zpracování a skladování radioaktivních látek",
           "objekty podzemní a vedení v zóně jaderných provozů", "", "", ""}},
    {821, {"pozemních komunikací", "drážních komunikací", "sdružené", "průmyslové, mosty a lávky pro chodce",
           "mosty vodohospodářské", "", "", "", ""}},
    {822, {"", "komunikace pozemní", "plochy letišť", "dráhy lanové pozemní bezkolejové a svážnice",
           "plochy charakteru pozemních komunikací", "", "", "", ""}},
    {823, {"", "úpravy území a samostatné zemní práce", "plochy pro tělovýchovu nekryté", "", "nástupiště a rampy", "",
           "", "", ""}},
    {824, {"spodek drah kolejových", "svršek železniční kolejí na drahách celostátních",
           "svršek železničních kolejí staničních na drahách celostátních",
           "svršek železniční výhybky na drahách celostátních", "", "", "",
           "svršek vleček železničních, městské podzemní dráhy, tramvaje", "svršek drah kolejových ostatních"}},
    {825, {"tunely", "štoly", "objekty podzemní halové", "objekty podzemní plošné", "šachty (svislé, úklonné)", "vrty",
           "studny a jímání vody", "tunely, plošné a halové objekty městské podzemní dráhy", ""}},
    {826, {"vrty", "jámy", "šibíky (slepé jámy) a komíny", "překopy", "chodby", "díla prostorová", "štoly důlní",
           "zásobníky důlní", "díla důlní doplňková"}},
    {827, {"vodovody trubní", "kanalizace trubní", "", "parovody a teplovody trubní",
           "plynovody a vzduchovody trubní",
           "ropovody a produktovody trubní včetně trubních vedení pro jiné látky", "", "", ""}},
    {828, {"rozvody nadzemní elektrického proudu (včetně kabelových)", "vedení trolejová celostátních drah (ČSD)",
           "vedení trolejová vleček a drah zvláštního určení", "vedení trolejová městských drah", "dráhy visuté", "",
           "vedení podzemní silnoproudá kabelová", "vedení podzemní slaboproudá kabelová", ""}},
    {831, {"odvodnění (včetně regulačních drenáží)", "závlahy", "sanace území", "", "", "", "", "", ""}},
    {832, {"hráze, jezy a stupně", "",
           "objekty budované převážně v souvislosti se zemními a kamenitými hrázemi",
           "elektrárny vodní (spodní stavba)", "objekty plavební", "", "", "", ""}},
    {833, {"nádrže na tocích", "úpravy vodních toků", "kanály (mimo pro odvodnění a závlahy)", "", "", "", "", "", ""}},
    {838, {"vyzdívky hutních a ocelářských pecí", "vyzdívky strojírenských pecí",
           "vyzdívky průmyslových kotlů a spalovacích zařízení", "vyzdívky sklářských pecí",
           "vyzdívky pecí na výrobu stavebních hmot a keramiky", "vyzdívky chemických pecí a zařízení",
           "vyzdívky zařízení na výrobu a úpravu plynu", "",
           "práce stavební při budování technologických zařízení ostatní"}},
    {839, {"práce výrobní povahy ve stavebnictví v oboru 80X", "práce výrobní povahy ve stavebnictví v oboru 81X",
           "práce výrobní povahy ve stavebnictví v oboru 82X", "práce výrobní povahy ve stavebnictví v oboru 83X", "",
           "", "", "", ""}},
};

// The position is the part number used for the rows of the shares grid and for the OP and PC
// items, so the order must match the stored records. The declared size rejects a surplus text at
// compile time, but a missing one would leave a null pointer at the end.
const char* const kParts[kConstructionParts] = {
    "Zemní práce", "Základy", "Svislé a kompletní konstrukce", "Vodorovné konstrukce", "Komunikace",
    "Úpravy povrchu", "Trubní vedení", "Ostatní konstrukce a práce", "Přesun hmot HSV", "Žárotechnické práce",
    "Izolace proti vodě", "Povlakové krytiny", "Izolace tepelné", "Izolace akustické a protiotřes.",
    "Izolace chemické", "Vnitřní kanalizace", "Vnitřní vodovod", "Vnitřní plynovod", "Strojní vybavení",
    "Zařizovací předměty", "Instalační pefabrikáty", "Kotelny", "Strojovny", "Rozvod potrubí", "Armatury",
    "Otopná tělěsa", "Konstrukce sklobetonové", "Konstrukce tesařské", "Dřevostavby", "Konstrukce klempířské",
    "Krytiny tvrdé", "Konstrukce truhlářské", "Konstrukce zámečnické", "Podlahy z dlaždic a obklady",
    "Kamenné dlažby", "Podlahy teracové", "Podlahy vlysové a parketové", "Podlahy povlakové",
    "Podlahy ze syntetických hmot", "Obklady keramické", "Konstrukce z přírodního kamene", "Nátěry", "Malby",
    "Čalounické úpravy", "Zasklívání", "Montáž zařízení velkokuchyní, prádelen", "Montáž zařízení prádelen a čistíren",
    "Lokální vytápění", "Ostatní", "Silnoproud", "Slaboproud", "Potrubí", "Vzduchotechnika", "Dopravní zařízení",
    "Čerpadla a kompresory", "Regulační zařízení", "Ocelové konstrukce", "Zemní práce pro M",
    "Ostatní práce dle ceníku M",
};

// Labels of codes 0 to 57, sorted by kind of measure: UrsUnitCode derives the unit from the
// position alone. Entries 0 to 16 are measured in m3, 17 to 43 in m2 and 44 to 57 in m, so a label
// inserted in the middle would move others into the wrong unit.
const char* const kUnitLabels[58] = {
    "Prostor:", "Obestavěný prostor:", "Obestavěný prostor UP:", "Objem vnitřku van:", "Objem vodojemu:",
    "Objem nádrže:", "Objem hráze:", "Užitný prostor:", "Užitný objem:", "Objem zdiva:",
    "Objem aktivační a dosazovací části:", "Kapacita nádrží:", "Kapacita seníku:", "Kapacita jímky:",
    "Kapacita žlabu:", "Kapacita hnojiště:", "Bezpečnostní rezerva:", "Plocha", "Zastavěná plocha:",
    "Zpevněná plocha:", "Podlahová plocha:", "Prodejní plocha:", "Půdorysná plocha:", "Provozní plocha:",
    "Plocha mostovky:", "Užitková plocha:", "Užitková plocha bytu:", "Hrací plocha:", "Účelová plocha:",
    "Plocha kal. polí:", "Upravená plocha:", "Čistá užitná plocha:", "Plocha hlavních místností:", "Obytná plocha:",
    "Plocha tělocvičen:", "Plocha restaurace:", "Plocha stěny:", "Skladová plocha:", "Plocha území:",
    "Ozvučená hrací plocha:", "Plocha komunikace:", "Komunikace, plocha:", "plocha chodníků", "Osvětlovací zařízení",
    "Délka oplocení:", "Délka trasy:", "Délka komunikace:", "Délka chodníku:", "Délka hráze:", "Délka protlaku:",
    "Délka mostu:", "Délka dráhy:", "Délka kabelu:", "Délka úpravy:", "Délka objektu:", "Délka:", "Hloubka studny:",
    "Výška komínu:",
};

// Codes 58 to 78, each carrying its own unit texts because they follow no common pattern. Where
// the unit is empty, the price text is plain "Kč". Entry 0 answers for code 58 and entry 18, the
// drain length in m, for code 76.
const TUrsUnitCode kCounts[21] = {
    {"Počet ekvivalentních obyvatel:", "obyv.", "Kč/obyv."},
    {"Počet bytových jednotek:", "bytů", "Kč/byt"},
    {"Počet žáků:", "žáků", "Kč/žáka"},
    {"Počet strávníků:", "", "Kč"},
    {"Počet zaměstnanců:", "", "Kč"},
    {"Počet lůžek:", "lůžek", "Kč/lůžko"},
    {"Počet lékařských pracovišť:", "", "Kč"},
    {"Počet míst v sále:", "míst", "Kč/místo"},
    {"Počet míst u stolu:", "míst", "Kč/místo"},
    {"Počet garáží:", "garáží", "Kč/garáž"},
    {"Počet stání:", "stání", "Kč/stání"},
    {"Počet pracovních míst:", "míst", "Kč/místo"},
    {"Počet jídel:", "jídel", "Kč/jídlo"},
    {"Počet ustajených míst:", "míst", "Kč/místo"},
    {"Počet stožárů:", "", "Kč"},
    {"Denní frekvence osob:", "osob", "Kč/osobu"},
    {"Denní kapacita návštěvníků:", "", "Kč"},
    {"Kapacita skladu:", "l", "Kč/l"},
    {"Délka drenáží:", "m", "Kč/m"},
    {"Odvodněné plochy:", "ha", "Kč/ha"},
    {"Kapacita školy v žácích:", "", "Kč"},
};

// The last entry has no unit, so its price is a plain amount in "Kč".
const TRtsUnit kRtsUnits[4] = {{"m3", "Kč/m3"}, {"m2", "Kč/m2"}, {"m", "Kč/m"}, {"", "Kč"}};

}  // namespace

// Callers have to tell two cases apart: 804 lies in the range and gives an empty string, while 800
// or 840 gives null.
const char* JksoGroupName(unsigned group)
{
    // The lower bound has to be tested before the subtraction, which would wrap to a huge index
    // for an unsigned group below 801.
    if (group < 801 || group > 839)
        return nullptr;
    // For example, 813 gives index 12, "Věže, stožáry, komíny".
    return kGroups[group - 801];
}

// Group 802 with digit 4 reads index 3, "občanské výstavby ostatní"; digit 5 of the same group
// gives an empty string. Group 804 has no row and gives null for any digit.
const char* JksoSubgroupName(unsigned group, unsigned digit)
{
    // Digit 0 is refused here, since digit - 1 would wrap around.
    if (digit < 1 || digit > 9)
        return nullptr;
    // A linear search is enough for a table this short, and it needs no sorted rows. If a group
    // were listed twice, the first row would win.
    for (const TSubgroups& s : kSubgroups)
        if (s.Group == group)
            return s.Names[digit - 1];
    return nullptr;
}

// Unlike the other lookups it never answers null for a part outside the range but an empty string,
// so the grid can pass the result straight to a cell.
const char* ConstructionPartName(int part)
{
    return part >= 0 && part < kConstructionParts ? kParts[part] : "";
}

// Joins kUnitLabels and kCounts into one table at the first call and answers later calls from it.
// The returned pointer refers to that static table and stays valid for the rest of the run.
const TUrsUnitCode* UrsUnitCode(unsigned code)
{
    // 58 measured codes and 21 codes with their own units make 79; the loops, the offset and the
    // final check all depend on these numbers and have to change together.
    static TUrsUnitCode table[79];
    static bool built = false;
    if (!built) {
        for (unsigned i = 0; i < 58; ++i) {
            // What is neither volume nor area falls through to length: code 16 gives m3, 17 and 43
            // give m2, 44 gives m.
            const bool volume = i <= 16, area = i >= 17 && i <= 43;
            table[i] = {kUnitLabels[i], volume ? "m3" : area ? "m2" : "m", volume ? "Kč/m3" : area ? "Kč/m2" : "Kč/m"};
        }
        // Copies three pointers an entry; the texts themselves are literals and are shared.
        for (unsigned i = 0; i < 21; ++i)
            table[58 + i] = kCounts[i];
        built = true;
    }
    // The code is unsigned, so a single upper bound covers every bad value, including a negative
    // number converted by the caller.
    return code < 79 ? &table[code] : nullptr;
}

// Returns the address of a constant entry; a code of 4 or more gives null, which has to be tested
// before the unit texts are read.
const TRtsUnit* RtsUnit(unsigned code) { return code < 4 ? &kRtsUnits[code] : nullptr; }
