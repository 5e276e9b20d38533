// The bank's submission schema as data: every element array of the document,
// row by row in document order, with the facet chain of each value in the
// chain notation that the start-up reads (QZSchema.cpp). The arrays refer to
// each other by number; shared arrays appear once.
//
// Chain notation: links separated by "; ", each a facet name and its
// parameter ("maxTextLen 255; minLen 1"); "enum A|N" lists the symbols;
// "pattern @Name" and "enum @Brand" name the shared texts of QZSchema.cpp;
// "PosInt()" and "PosLong()" the predefined chains; an empty text the
// accept-all chain.
#include <iterator>

#include "Kalix/core/Kadataobject.h"
#include "bank/model/QZSchemaRows.h"

namespace QZSchema {

namespace {

// 1: document root
const SchemaRow kT1[] = {
    {"qz:Podani", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 2, -1, nullptr, kBookNone},
};

// 2: content of `qz:Podani`
const SchemaRow kT2[] = {
    {"qz:Zahlavi", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 3, 0, nullptr, kBookNone},
    {"qz:Data", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 5, 0, nullptr, kBookNone},
};

// 3: content of `qz:Zahlavi` (in `qz:Podani`)
const SchemaRow kT3[] = {
    {"qz:TypDokladu", XSD::kInteger, "TypDokladu", DT_DWORD, XSD::occRequired, "", "Typ Dokladu", nullptr, 0, 0, nullptr, kBookNone},
    {"qz:Aplikace", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Aplikace", nullptr, 4, 0, nullptr, kBookNone},
    {"qz:Brand", XSD::kText, "Metodika", DT_DWORD, XSD::occRequired, "enum @Brand", "Metodika |Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
};

// 4: content of `qz:Aplikace` (in `qz:Zahlavi`)
const SchemaRow kT4[] = {
    {"qz:NazevAplikace", XSD::kText, nullptr, 0, XSD::occRequired, "", nullptr, "Vestora", 0, 0, nullptr, kBookNone},
    {"qz:VerzeAplikaceMajor", XSD::kText, "Version.Major", DT_DWORD, XSD::occRequired, "maxLen 30; minLen 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"qz:VerzeAplikaceMinor", XSD::kText, "Version.Minor", DT_DWORD, XSD::occOptional, "maxLen 30; minLen 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"qz:VerzeAplikaceRevision", XSD::kText, "Version.Revision", DT_DWORD, XSD::occOptional, "maxLen 30; minLen 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"qz:VerzeAplikaceBuild", XSD::kText, "Version.Build", DT_DWORD, XSD::occOptional, "maxLen 30; minLen 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 5: content of `qz:Data` (in `qz:Podani`)
const SchemaChoice kC5_0[] = {{0, 6}, {1, 116}, {3, 123}, {4, 127}, {-1, 0}};
// The unnamed choice writes no element of its own: the array picked by TypVystupu stands directly
// in the content of qz:Data. A value of 0 leads to array 6 (od:ExterniOdhad), 1 to 116
// (od:InterniOdhad), 3 to 123 (od:ExterniProtokol) and 4 to 127 (od:InterniProtokol). Selector
// values are matched by the first number of an entry and not by its position, so the fourth entry
// belongs to 4, and 2 has no entry at all. A new output kind needs its entry before the closing
// (-1, 0), because the list ends there.
const SchemaRow kT5[] = {
    {"", XSD::kChoice, "TypVystupu", DT_BYTE, XSD::occRequired, "", nullptr, nullptr, 0, 0, kC5_0, kBookNone},
};

// 6: choice when "TypVystupu" = 0 (in `qz:Data`)
const SchemaRow kT6[] = {
    {"od:ExterniOdhad", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 7, 0, nullptr, kBookNone},
};

// 7: content of `od:ExterniOdhad` (in `qz:Data`)
const SchemaChoice kC7_5[] = {{0, 12}, {1, 15}, {-1, 0}};
// The name kC7_5 says where the choice is used: array 7, row 5 counted from 0; inserting a row
// above it shifts that index. SmerovaniChoice 0 puts od:SmerovaniWF (array 12) at this place, 1
// puts od:HashIdWorkflow (array 15). Array 117, the internal estimate, repeats most of these rows
// and refers to the same content arrays 8, 16, 17, 20, 23, 24, 28, 32 and 40, so an edit in one of
// those changes both estimates. The two differ in the number pattern, the routing and the array
// behind od:DokladyOdhadu (38 here, 118 there).
const SchemaRow kT7[] = {
    {"od:CisloOdhadu", XSD::kText, "Číslo odhadu", DT_STRING, XSD::occRequired, "pattern @ExternalEstimateNumber; maxLen 30", "Odhad č.|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:KeDni", XSD::kDate, "Datum započtení", DT_STRING, XSD::occRequired, "", "Podle stavu ke dni|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:DatumVyhotoveni", XSD::kDate, "Datum vyhotovení", DT_STRING, XSD::occRequired, "", "Datum vyhotovení|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:DatumMistSetreni", XSD::kDate, "Datum prohlídky", DT_STRING, XSD::occRequired, "", "Datum místního šetření|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:OsobniUdaje", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 8, 0, nullptr, kBookNone},
    {"", XSD::kChoice, "SmerovaniChoice", DT_DWORD, XSD::occEvent, "", "volba smerovani", nullptr, 0, 0, kC7_5, kBookNone},
    {"od:Adresa", XSD::kComplex, nullptr, 0, XSD::occOptional, "", "Adresa nemovitosti", nullptr, 16, 0, nullptr, kBookNone},
    {"od:TypNemovitosti", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Předmět ocenění|Titulní strana", nullptr, 17, 0, nullptr, kBookNone},
    {"od:Poloha", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 20, 0, nullptr, kBookNone},
    {"od:NapojeniSite", XSD::kBitSet, "IngSite", DT_DWORD, XSD::occOptional, "", "Napojení na sítě|Pozemky, příslušenství", nullptr, 23, 0, nullptr, kBookNone},
    {"od:Rizika", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 24, 0, nullptr, kBookNone},
    {"od:Ceny", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 28, 0, nullptr, kBookNone},
    {"od:TypOceneni", XSD::kCodeBook, "Typ stavby", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbTypOceneni},
    {"od:PopisPozemky", XSD::kText, "Ocenění pozemku.Popis pozemku", DT_RICH_TEXT, XSD::occOptional, "maxTextLen 1000; minLen 1", "Popis pozemku|Pozemky, příslušenství", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Prilohy", XSD::kList, "Podklady.ToXML", DT_LIST, XSD::occEvent, "", "Přílohy", nullptr, 32, 0, nullptr, kBookNone},
    {"od:DokladyOdhadu", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Doklady Odhadu", nullptr, 38, 0, nullptr, kBookNone},
    {"od:VlastnictviNemovitosti", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 40, 0, nullptr, kBookNone},
};

// 8: content of `od:OsobniUdaje` (in `od:ExterniOdhad`)
const SchemaRow kT8[] = {
    {"od:IdOdhadce", XSD::kInteger, "Id odhadce", DT_DWORD, XSD::occRequired, "PosInt()", "Číslo odhadce|Volby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Objednavatel", XSD::kComplex, "Objednatel", DT_DATA_OBJECT, XSD::occRequired, "", "Objednatel", nullptr, 9, 0, nullptr, kBookNone},
    {"od:Klient", XSD::kComplex, "Klient", DT_DATA_OBJECT, XSD::occRequired, "", "Klient", nullptr, 9, 0, nullptr, kBookNone},
    {"od:KontaktniEmaily", XSD::kList, "Emaily", DT_LIST, XSD::occOptional, "", "Kontaktní emaily", nullptr, 11, 0, nullptr, kBookNone},
    {"od:ObchZastupce", XSD::kComplex, "Obchodní zástupce", DT_DATA_OBJECT, XSD::occOptional, "", "Obchodní zástupce", nullptr, 10, 0, nullptr, kBookNone},
};

// 9: content of `od:Objednavatel` (in `od:OsobniUdaje`)
const SchemaRow kT9[] = {
    {"od:JmenoOsoby", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Klient|Titulní strana", nullptr, 10, 0, nullptr, kBookNone},
    {"od:Spolecnost", XSD::kText, "Spolecnost", DT_STRING, XSD::occOptional, "maxLen 80", "Společnost|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Ident", XSD::kInteger, "ICO", DT_STRING, XSD::occOptional, "minIncl 1; totalDgts 8", "IČ|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
};

// 10: content of `od:JmenoOsoby` (in `od:Objednavatel`)
const SchemaRow kT10[] = {
    {"od:Titul", XSD::kText, "Titul pred", DT_STRING, XSD::occOptional, "maxLen 10; minLen 1", "Titul|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Jmeno", XSD::kText, "Jmeno", DT_STRING, XSD::occRequired, "maxLen 30; minLen 1", "Jméno|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Prijmeni", XSD::kText, "Prijmeni", DT_STRING, XSD::occRequired, "maxLen 80; minLen 1", "Príjmení|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
};

// 11: content of `od:KontaktniEmaily` (in `od:OsobniUdaje`)
const SchemaRow kT11[] = {
    {"od:Email", XSD::kText, "Email", DT_STRING, XSD::occRequired, "pattern @Email; maxLen 255", "Email pro příjem kopie ocenění|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
};

// 12: choice when "SmerovaniChoice" = 0 (in `od:ExterniOdhad`)
const SchemaChoice kC12_0[] = {{0, 13}, {1, 14}, {-1, 0}};
// Unlike the choice that leads here, this one has a name, so od:SmerovaniWF is written as an
// element and the chosen array becomes its content. The routing is thus decided in two steps:
// SmerovaniChoice 0 opens this array, then SmerovaniWF 0 gives od:Pobocka, a text of at most 10
// characters, and 1 gives od:JinePracoviste, a code checked against a code book. That book is
// kBookBranches, a negative number outside eCodeBook, so it has to be bound separately from the
// ordinary books. Arrays 7 and 125 both lead here, so a change reaches the external estimate and
// the external protocol.
const SchemaRow kT12[] = {
    {"od:SmerovaniWF", XSD::kChoice, "SmerovaniWF", DT_DWORD, XSD::occRequired, "", "volba smerování", nullptr, 0, 0, kC12_0, kBookNone},
};

// 13: `od:SmerovaniWF` when "SmerovaniWF" = 0 (in `od:SmerovaniWF`)
const SchemaRow kT13[] = {
    {"od:Pobocka", XSD::kText, "Pobočka P1", DT_STRING, XSD::occRequired, "maxLen 10", "Pobočka Quorvia", nullptr, 0, 0, nullptr, kBookNone},
};

// 14: `od:SmerovaniWF` when "SmerovaniWF" = 1 (in `od:SmerovaniWF`)
const SchemaRow kT14[] = {
    {"od:JinePracoviste", XSD::kCodeBook, "Pobočka", DT_BOOK_CODE, XSD::occRequired, "", "Jiné pracovište(pobočka)", nullptr, 0, 0, nullptr, kBookBranches},
};

// 15: choice when "SmerovaniChoice" = 1 (in `od:ExterniOdhad`)
const SchemaRow kT15[] = {
    {"od:HashIdWorkflow", XSD::kText, "ID Workflow", DT_STRING, XSD::occRequired, "maxLen 15", "HashIdWorkflow", nullptr, 0, 0, nullptr, kBookNone},
};

// 16: content of `od:Adresa` (in `od:ExterniOdhad`)
const SchemaRow kT16[] = {
    {"od:Ulice", XSD::kText, "Ulice", DT_STRING, XSD::occRequired, "maxLen 50; minLen 1", "Ulice|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CisloOrientacni", XSD::kText, "ČO", DT_STRING, XSD::occOptional, "maxLen 4; minLen 1; pattern @OrientationNumber", "číslo orientační(č.o.)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
};

// 17: content of `od:TypNemovitosti` (in `od:ExterniOdhad`)
const SchemaRow kT17[] = {
    {"od:ZakladniTyp", XSD::kAttributesOnly, nullptr, 0, XSD::occRequired, "", "Typ nemovitosti|Titulní strana", nullptr, 0, 18, nullptr, kBookNone},
    {"od:DoplnkovyTyp", XSD::kAttributesOnly, nullptr, 0, XSD::occRequired, "", "Typ nemovitosti|Titulní strana", nullptr, 0, 19, nullptr, kBookNone},
};

// 18: attributes of `od:ZakladniTyp` (in `od:TypNemovitosti`)
const SchemaRow kT18[] = {
    {"key", XSD::kInteger, "Typ nemovitosti NemzKey", DT_DWORD, XSD::occRequired, "PosInt()", "Typ nemovitosti|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"cis_p1", XSD::kText, "Typ nemovitosti NemzP1", DT_STRING, XSD::occRequired, "maxLen 10", "Typ nemovitosti|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
};

// 19: attributes of `od:DoplnkovyTyp` (in `od:TypNemovitosti`)
const SchemaRow kT19[] = {
    {"key", XSD::kInteger, "Typ nemovitosti NemdKey", DT_DWORD, XSD::occRequired, "PosInt()", "Typ nemovitosti|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"cis_p1", XSD::kText, "Typ nemovitosti NemdP1", DT_STRING, XSD::occRequired, "maxLen 10", "Typ nemovitosti|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
};

// 20: content of `od:Poloha` (in `od:ExterniOdhad`)
const SchemaRow kT20[] = {
    {"od:PolohaVObci", XSD::kCodeBook, "Místopis a rizika.Poloha v obci kód", DT_BOOK_CODE, XSD::occRequired, "", "Poloha v obci|Místopis a rizika", nullptr, 0, 0, nullptr, cbPolohaNem},
    {"od:Okoli", XSD::kCodeBook, "Místopis a rizika.Okolí nemovitosti kód", DT_DWORD, XSD::occRequired, "", "Okolí nemovitosti|Místopis a rizika", nullptr, 0, 0, nullptr, cbOkoliNem},
    {"od:DostupnostPesky", XSD::kBitSet, "Místopis a rizika.DostupnostPesky", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 21, 0, nullptr, kBookNone},
    {"od:DostupnostAuto", XSD::kBitSet, "Místopis a rizika.DostupnostAutem", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 22, 0, nullptr, kBookNone},
};

// 21: content of `od:DostupnostPesky` (in `od:Poloha`)
const SchemaRow kT21[] = {
    {"od:Dostupnost", XSD::kCodeBook, "Value", DT_DWORD, XSD::occRequired, "", nullptr, nullptr, 0, 0, nullptr, cbDostupNemP},
};

// 22: content of `od:DostupnostAuto` (in `od:Poloha`)
const SchemaRow kT22[] = {
    {"od:Dostupnost", XSD::kCodeBook, "Value", DT_DWORD, XSD::occRequired, "", nullptr, nullptr, 0, 0, nullptr, cbDostupNemA},
};

// 23: content of `od:NapojeniSite` (in `od:ExterniOdhad`)
const SchemaRow kT23[] = {
    {"od:Sit", XSD::kCodeBook, "Value", DT_DWORD, XSD::occRequired, "", nullptr, nullptr, 0, 0, nullptr, cbSiteNem},
};

// 24: content of `od:Rizika` (in `od:ExterniOdhad`)
const SchemaRow kT24[] = {
    {"od:RizikaOdhadu", XSD::kSpecial, nullptr, 0, XSD::occOptional, "", nullptr, nullptr, 25, 0, nullptr, kBookNone},
    {"od:PojPovodni", XSD::kText, "Místopis a rizika.Pojištění proti povodni", DT_BYTE, XSD::occEvent, "length 1; enum d|n", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:RPZ", XSD::kCodeBook, "Místopis a rizika.RPZ", DT_BOOK_CODE, XSD::occEvent, "", "RPZ|Místopis a rizika", nullptr, 0, 0, nullptr, cbRpz},
    {"od:PoznRPZ", XSD::kText, "Místopis a rizika.RPZ txt", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "RPZ poznamka|Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastavniSmlouva", XSD::kText, "Místopis a rizika.Vznikla věc", DT_BYTE, XSD::occRequired, "length 1; enum 1|0", "Vztah nemovitosti ke KN - Vznikla věc |Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PredkupPravo", XSD::kText, "Místopis a rizika.Předkupní právo", DT_BOOL, XSD::occOptional, "length 1; enum 1|0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznPredkupPravo", XSD::kText, "Místopis a rizika.Předkupní právo popis", DT_RICH_TEXT, XSD::occEvent, "maxTextLen 255; minLen 1", "Předkupní právo popis|Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:FinPravOmezeni", XSD::kText, "Místopis a rizika.Ostatní FP omezení", DT_BOOL, XSD::occOptional, "length 1; enum 1|0", "Ostatní finanční/právní omezení|Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznFinPravOmezeni", XSD::kText, "Místopis a rizika.Ostatní FP omezení popis", DT_RICH_TEXT, XSD::occEvent, "maxTextLen 255; minLen 1", "Ostatní finanční/právní omezení popis|Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:OstatniRizika", XSD::kText, "Místopis a rizika.Ostatní omezení", DT_BOOL, XSD::occOptional, "length 1; enum 1|0", "Ostatní omezení|Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznOstatniRizika", XSD::kText, "Místopis a rizika.Ostatní omezení popis", DT_RICH_TEXT, XSD::occEvent, "maxTextLen 255; minLen 1", "Ostatní omezení popis|Místopis a rizika", nullptr, 0, 0, nullptr, kBookNone},
};

// 25: content of `od:RizikaOdhadu` (in `od:Rizika`)
const SchemaRow kT25[] = {
    {"od:Riziko", XSD::kComplex, nullptr, 0, XSD::occOptional, "", nullptr, nullptr, 26, 0, nullptr, kBookNone},
};

// 26: content of `od:Riziko` (in `od:RizikaOdhadu`)
const SchemaRow kT26[] = {
    {"od:Typ", XSD::kAttributesOnly, nullptr, DT_DWORD, XSD::occRequired, "", nullptr, nullptr, 0, 27, nullptr, kBookNone},
    {"od:Poznamka", XSD::kText, nullptr, DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:VCene", XSD::kText, nullptr, DT_STRING, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 27: attributes of `od:Typ` (in `od:Riziko`)
const SchemaRow kT27[] = {
    {"key", XSD::kInteger, nullptr, DT_DWORD, XSD::occRequired, "PosInt()", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"cis_p1", XSD::kText, nullptr, DT_STRING, XSD::occRequired, "maxLen 10", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 28: content of `od:Ceny` (in `od:ExterniOdhad`)
const SchemaRow kT28[] = {
    {"od:PorovNemovitosti", XSD::kList, "Rekapitulace.Srovnatelné nemovitosti", DT_LIST, XSD::occEvent, "", "Přehled porovnatelných nemovitostí", nullptr, 29, 0, nullptr, kBookNone},
    {"od:KupniCena", XSD::kComplex, nullptr, 0, XSD::occEvent, "", nullptr, nullptr, 31, 0, nullptr, kBookNone},
    {"od:ReprHodnotaHSStav", XSD::kNumber, "Rekapitulace.Reprodukční hodnota", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Reprodukční hodnota stávající stav|Obvyklá cena ", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ReprHodnotaHSBud", XSD::kNumber, "Rekapitulace.Reprodukční hodnota budoucí", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Reprodukční hodnota budoucí stav|Obvyklá cena ", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VecnaHodnotaHSStav", XSD::kNumber, "Rekapitulace.VH stavby", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Věcná hodnota hlavní stavby stávající stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VecnaHodnotaHSBud", XSD::kNumber, "Rekapitulace.VH stavby budoucí", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Věcná hodnota hlavní stavby budoucí stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VecnaHodnotaOSStav", XSD::kNumber, "Rekapitulace.VH ostatní", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Věcná hodnota ostatních staveb stávající stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VecnaHodnotaOSBud", XSD::kNumber, "Rekapitulace.VH ostatní budoucí", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Věcná hodnota ostatních staveb budoucí stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VecnaHodnotaPozStav", XSD::kNumber, "Rekapitulace.VH pozemku", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Věcná hodnota pozemků stávající stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VecnaHodnotaPozBud", XSD::kNumber, "Rekapitulace.VH pozemku budoucí", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Věcná hodnota pozemků budoucí stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VynosovaHodnotaStav", XSD::kNumber, "Rekapitulace.Výnosová hodnota", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", "Výnosová hodnota stávající stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VynosovaHodnotaBud", XSD::kNumber, "Rekapitulace.Výnosová hodnota budoucí", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", "Výnosová hodnota budoucí stav|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PredpKapitalizace", XSD::kNumber, "Výnosová metoda.Kapitalizace", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 5; minIncl 0; maxIncl 100", "Uvažovaná míra kapitalizace|Výnosová metoda", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TypNakladu", XSD::kText, "Rekapitulace.Typ nákladů", DT_BYTE, XSD::occOptional, "length 1; enum d|c|0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:StavbaProvadena", XSD::kText, "Rekapitulace.Typ provádění stavby", DT_BYTE, XSD::occEvent, "length 1; enum d|k|p", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:DleDokladu", XSD::kText, "Rekapitulace.Doklad ze dne", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Posouzení nákladu stavby dle dokladu ze dne|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VeVysi", XSD::kNumber, "Rekapitulace.Doklad ve výši", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", "doklad ve výši|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:HodnoceniNakladu", XSD::kText, "Rekapitulace.Reálnost nákladů", DT_BYTE, XSD::occEvent, "length 1; enum r|n|p", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaStav", XSD::kNumber, "Rekapitulace.Obvyklá cena stávající", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Obvyklá cena stávající|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznObvCenaStav", XSD::kText, "Rekapitulace.Poznámka stávající", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Obvyklá cena stávající - poznámka|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaStavVar", XSD::kNumber, "Rekapitulace.Varianta cena stávající", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", "Obvyklá cena stávající - varianta|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznObvCenaStavVar", XSD::kText, "Rekapitulace.Poznámka stávající varianta", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Obvyklá cena stávající - varianta - poznámka|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaBud", XSD::kNumber, "Rekapitulace.Obvyklá cena budoucí", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Obvyklá cena budoucí|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznObvCenaBud", XSD::kText, "Rekapitulace.Poznámka budoucí", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Obvyklá cena budoucí - poznámka|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaBudVar", XSD::kNumber, "Rekapitulace.Varianta cena budoucí", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", "Obvyklá cena budoucí - varianta|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznObvCenaBudVar", XSD::kText, "Rekapitulace.Poznámka budoucí varianta", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Obvyklá cena budoucí - varianta - poznámka|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaBudMin", XSD::kNumber, "Rekapitulace.Minimální cena budoucí", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaBudMinVar", XSD::kNumber, nullptr, 0, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznObvCenaBudMin", XSD::kText, "Rekapitulace.Poznámka budoucí minimální", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Poznámka k obvyklá ceně budoucí - minimalní|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznNakladStavby", XSD::kText, "Rekapitulace.Poznámky k nákladům", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Posouzení nákladů stavby - poznámka|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
};

// 29: content of `od:PorovNemovitosti` (in `od:Ceny`)
const SchemaRow kT29[] = {
    {"od:PorovNemovitost", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Přehled porovnatelných nemovitostí", nullptr, 30, 0, nullptr, kBookNone},
};

// 30: content of `od:PorovNemovitost` (in `od:PorovNemovitosti`)
const SchemaRow kT30[] = {
    {"od:Nazev", XSD::kText, "Název", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "název|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Popis", XSD::kText, "Popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "popis (místo)|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Cena", XSD::kNumber, "Cena", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Cena|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZdrojCeny", XSD::kText, "Poznámka", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "zdroj ceny / poznámka|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
};

// 31: content of `od:KupniCena` (in `od:Ceny`)
const SchemaRow kT31[] = {
    {"od:ZeDne", XSD::kDate, "Rekapitulace.KCDatum", DT_STRING, XSD::occOptional, "", "ze dne|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TypDokladu", XSD::kCodeBook, "Rekapitulace.KCDruhDokladu", DT_BOOK_CODE, XSD::occRequired, "", "Druh dokladu|Obvyklá cena", nullptr, 0, 0, nullptr, cbKupniCenaN},
    {"od:Vyse", XSD::kNumber, "Rekapitulace.KCCena", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 15; minIncl 0", "kupní cena|Obvyklá cena", nullptr, 0, 0, nullptr, kBookNone},
};

// 32: content of `od:Prilohy` (in `od:ExterniOdhad`)
const SchemaRow kT32[] = {
    {"od:Priloha", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 33, 0, nullptr, kBookNone},
};

// 33: content of `od:Priloha` (in `od:Prilohy`)
const SchemaRow kT33[] = {
    {"od:Nazev", XSD::kText, "Text", DT_STRING, XSD::occRequired, "maxTextLen 255; minLen 1", "Název |Podklady a přílohy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Tisknutelna", XSD::kText, "Příloha", DT_BOOL, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetStran", XSD::kInteger, "Počet stran", DT_DWORD, XSD::occRequired, "PosInt()", "Počet stránek|Podklady a přílohy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Listy", XSD::kList, "Soubory", DT_LIST, XSD::occRequired, "", "Listy přílohy|Podklady a přílohy", nullptr, 34, 0, nullptr, kBookNone},
};

// 34: content of `od:Listy` (in `od:Priloha`)
const SchemaRow kT34[] = {
    {"od:List", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 35, 0, nullptr, kBookNone},
};

// 35: content of `od:List` (in `od:Listy`)
const SchemaRow kT35[] = {
    {"od:Titulek", XSD::kText, "Titulek", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Titulek listu|Podklady a přílohy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Typ", XSD::kText, "Druh podkladu", DT_BYTE, XSD::occRequired, "enum 1|2|3|4|5|6|7|8|9|20|21|22|23|30", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetStran", XSD::kInteger, "Počet stran", DT_DWORD, XSD::occRequired, "PosInt()", "Počet stran listu()|Podklady a přílohy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Soubory", XSD::kList, "Soubory", DT_LIST, XSD::occRequired, "", "Soubory listu|Podklady a přílohy", nullptr, 36, 0, nullptr, kBookNone},
};

// 36: content of `od:Soubory` (in `od:List`)
const SchemaRow kT36[] = {
    {"od:Soubor", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 37, 0, nullptr, kBookNone},
};

// 37: content of `od:Soubor` (in `od:Soubory`)
const SchemaRow kT37[] = {
    {"od:Nazev", XSD::kText, "Nazev", DT_STRING, XSD::occRequired, "maxTextLen 255; minLen 1", "Název souboru|Podklady a přílohy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Popis", XSD::kText, "Popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis souboru|Podklady a přílohy", nullptr, 0, 0, nullptr, kBookNone},
};

// 38: content of `od:DokladyOdhadu` (in `od:ExterniOdhad`)
const SchemaRow kT38[] = {
    {"od:Odhad", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Soubor", nullptr, 39, 0, nullptr, kBookNone},
};

// 39: content of `od:Odhad` (in `od:DokladyOdhadu`)
const SchemaRow kT39[] = {
    {"od:Jmeno", XSD::kText, "Odhad filename", DT_STRING, XSD::occRequired, "maxTextLen 255; minLen 1", "Jméno souboru", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Typ", XSD::kText, "Odhad filetype", DT_STRING, XSD::occRequired, "enum DOC|PDF", "Typ souboru", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Hash", XSD::kText, "Odhad hash", DT_STRING, XSD::occRequired, "pattern @HexDigits; length 40", "hash obsahu dokumentu", nullptr, 0, 0, nullptr, kBookNone},
};

// 40: content of `od:VlastnictviNemovitosti` (in `od:ExterniOdhad`)
const SchemaRow kT40[] = {
    {"od:Vlastnictvi", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 41, 0, nullptr, kBookNone},
    {"od:Nemovitosti", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 59, 0, nullptr, kBookNone},
};

// 41: content of `od:Vlastnictvi` (in `od:VlastnictviNemovitosti`)
const SchemaRow kT41[] = {
    {"od:Osoby", XSD::kList, "Osoby", DT_LIST, XSD::occRequired, "", "Vlastníci|Identifikace nemovitostí", nullptr, 42, 0, nullptr, kBookNone},
    {"od:ListyVlastnictvi", XSD::kList, "ListyVlastnictvi", DT_LIST, XSD::occRequired, "", "Listy vlastnictví|Identifikace nemovitostí", nullptr, 52, 0, nullptr, kBookNone},
};

// 42: content of `od:Osoby` (in `od:Vlastnictvi`)
const SchemaChoice kC42_0[] = {{0, 43}, {1, 46}, {2, 48}, {-1, 0}};
// Each owner in the list is an od:Osoba whose content depends on TypVlastnictviCode: 0 gives
// od:OFO (array 43), 1 gives od:OPO (46) and 2 gives od:SJM (48). The attribute array 51 sits on
// the choice row itself, so IdOs is declared once for the three branches. Array 57 writes an IdOs
// from an item of the same name, Idx, on od:Vlastnik under a title deed, with the same facets;
// keep the two alike, as both carry a person's number. od:SJM adds its own attributes IdOs1 and
// IdOs2 from SJMIdx1 and SJMIdx2.
const SchemaRow kT42[] = {
    {"od:Osoba", XSD::kChoice, "TypVlastnictviCode", DT_DWORD, XSD::occRequired, "", " ", nullptr, 0, 51, kC42_0, kBookNone},
};

// 43: `od:Osoba` when "TypVlastnictviCode" = 0 (in `od:Osoba`)
const SchemaRow kT43[] = {
    {"od:OFO", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 44, 0, nullptr, kBookNone},
};

// 44: content of `od:OFO` (in `od:Osoba`)
const SchemaRow kT44[] = {
    {"od:JmenoOsoby", XSD::kComplex, "Vlastnik", DT_DATA_OBJECT, XSD::occRequired, "", "Vlastník(FO)|Identifikace nemovitostí", nullptr, 10, 0, nullptr, kBookNone},
    {"od:Ident", XSD::kText, "Vlastnik.ICO", DT_STRING, XSD::occRequired, "minLen 6; maxLen 10", "Identifikace vlastníka (IČO/RČ)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKN", XSD::kInteger, "Id", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "IdKN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Adresa", XSD::kComplex, "Vlastnik", DT_DATA_OBJECT, XSD::occOptional, "", "Adresa Vlastníka(FO)", nullptr, 45, 0, nullptr, kBookNone},
};

// 45: content of `od:Adresa` (in `od:OFO`)
const SchemaRow kT45[] = {
    {"od:Ulice", XSD::kText, "Ulice", DT_STRING, XSD::occOptional, "maxLen 50; minLen 1", "Ulice", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CisloDomovni", XSD::kInteger, "CP", DT_STRING, XSD::occOptional, "PosInt(); maxIncl 99999; minIncl 1; totalDgts 5", "cislo popisny", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TypCisla", XSD::kCodeBook, "TypBudovy", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbTypBudov},
    {"od:CisloOrientacni", XSD::kText, "CO", DT_STRING, XSD::occOptional, "maxLen 4; minLen 1", "cislo orientacni", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CastObce", XSD::kText, "CastObce", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Část obce", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Obec", XSD::kText, "Mesto", DT_STRING, XSD::occRequired, "maxLen 40; minLen 1", "obec", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Okres", XSD::kText, "Okres", DT_STRING, XSD::occOptional, "maxLen 30; minLen 1", "okres", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PSC", XSD::kInteger, "PSC", DT_STRING, XSD::occOptional, "PosInt(); maxIncl 99999; minIncl 1; totalDgts 5", "PSČ", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Stat", XSD::kText, "Stat", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Stát", nullptr, 0, 0, nullptr, kBookNone},
};

// 46: `od:Osoba` when "TypVlastnictviCode" = 1 (in `od:Osoba`)
const SchemaRow kT46[] = {
    {"od:OPO", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Vlastník(PO)- Společnost|Identifikace nemovitostí", nullptr, 47, 0, nullptr, kBookNone},
};

// 47: content of `od:OPO` (in `od:Osoba`)
const SchemaRow kT47[] = {
    {"od:Spolecnost", XSD::kText, "Vlastnik.Spolecnost", DT_STRING, XSD::occRequired, "maxLen 80", "Vlastník(PO)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IC", XSD::kInteger, "Vlastnik.ICO", DT_STRING, XSD::occRequired, "minIncl 1; totalDgts 8", "IČO Vlastníka(PO)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKN", XSD::kInteger, "Id", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "Identifikace vlastníka v KN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Adresa", XSD::kComplex, "Vlastnik", DT_DATA_OBJECT, XSD::occOptional, "", "Adresa Vlastníka(PO)", nullptr, 45, 0, nullptr, kBookNone},
};

// 48: `od:Osoba` when "TypVlastnictviCode" = 2 (in `od:Osoba`)
const SchemaRow kT48[] = {
    {"od:SJM", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Název SJM|Identifikace nemovitostí", nullptr, 49, 50, nullptr, kBookNone},
};

// 49: content of `od:SJM` (in `od:Osoba`)
const SchemaRow kT49[] = {
    {"od:NazevSJM", XSD::kText, "Nazev", DT_STRING, XSD::occRequired, "maxTextLen 255; minLen 1", "Název SJM|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKN", XSD::kInteger, "Id", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 50: attributes of `od:SJM` (in `od:Osoba`)
const SchemaRow kT50[] = {
    {"IdOs1", XSD::kInteger, "SJMIdx1", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"IdOs2", XSD::kInteger, "SJMIdx2", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 51: attributes of `od:Osoba` (in `od:Osoby`)
const SchemaRow kT51[] = {
    {"IdOs", XSD::kInteger, "Idx", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 52: content of `od:ListyVlastnictvi` (in `od:Vlastnictvi`)
const SchemaRow kT52[] = {
    {"od:LV", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 53, 58, nullptr, kBookNone},
};

// 53: content of `od:LV` (in `od:ListyVlastnictvi`)
const SchemaRow kT53[] = {
    {"od:CisloLV", XSD::kInteger, "Název", DT_STRING, XSD::occOptional, "PosInt()", "Číslo LV|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdLVKN", XSD::kInteger, "IdKN", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "List vlastnictví nebyl oveřen v katastru nemovitostí|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKatUzemi", XSD::kText, "Kód KU", DT_DWORD, XSD::occRequired, "pattern @CadastralArea", "Kód kú|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:VlastnickaPrava", XSD::kList, "Vlastnici", DT_LIST, XSD::occOptional, "", "Vlastnická práva (Identifikace nemovitosti)", nullptr, 54, 0, nullptr, kBookNone},
};

// 54: content of `od:VlastnickaPrava` (in `od:LV`)
const SchemaRow kT54[] = {
    {"od:Vlastnictvi", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 55, 0, nullptr, kBookNone},
};

// 55: content of `od:Vlastnictvi` (in `od:VlastnickaPrava`)
const SchemaRow kT55[] = {
    {"od:Podil", XSD::kAttributesOnly, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 0, 56, nullptr, kBookNone},
    {"od:Vlastnik", XSD::kAttributesOnly, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 0, 57, nullptr, kBookNone},
};

// 56: attributes of `od:Podil` (in `od:Vlastnictvi`)
const SchemaRow kT56[] = {
    {"citatel", XSD::kInteger, "Podil 1", DT_DWORD, XSD::occRequired, "PosInt()", "VP čitatel|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"jmenovatel", XSD::kInteger, "Podil 2", DT_DWORD, XSD::occRequired, "PosInt()", "VP jmenovatel|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
};

// 57: attributes of `od:Vlastnik` (in `od:Vlastnictvi`)
const SchemaRow kT57[] = {
    {"IdOs", XSD::kInteger, "Idx", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 58: attributes of `od:LV` (in `od:ListyVlastnictvi`)
const SchemaRow kT58[] = {
    {"IdLV", XSD::kInteger, "Idx", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Identifikátor LV", nullptr, 0, 0, nullptr, kBookNone},
};

// 59: content of `od:Nemovitosti` (in `od:VlastnictviNemovitosti`)
const SchemaRow kT59[] = {
    {"od:Pozemky", XSD::kList, "Pozemky", DT_LIST, XSD::occRequired, "", "Pozemky|Identifikace nemovitostí", nullptr, 60, 0, nullptr, kBookNone},
    {"od:Budovy", XSD::kList, "Budovy", DT_LIST, XSD::occEvent, "", "Budovy", nullptr, 66, 0, nullptr, kBookNone},
    {"od:OstatniStavby", XSD::kList, "OstatniStavby", DT_LIST, XSD::occEvent, "", "OstatniStavby", nullptr, 101, 0, nullptr, kBookNone},
};

// 60: content of `od:Pozemky` (in `od:Nemovitosti`)
const SchemaRow kT60[] = {
    {"od:Pozemek", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 61, 65, nullptr, kBookNone},
};

// 61: content of `od:Pozemek` (in `od:Pozemky`)
const SchemaChoice kC61_0[] = {{1, 62}, {0, 64}, {-1, 0}};
// Mind the sense of IsPomocnaIdent: 1 selects the cadastral parcel number (array 62) and 0 the
// free text od:PomocIdent (array 64). The choices on the same key in arrays 67, 74, 105 and 110
// use the same sense. The entry for 1 comes first, which does no harm because entries are found by
// value. The choice row must stay first in the array, since row order is document order and the
// identification precedes od:IdParKN. The element od:PuvodniKU reads the item Původ and
// od:Ocenovano reads IsUsed, so search by data key as well as by element name.
const SchemaRow kT61[] = {
    {"", XSD::kChoice, "IsPomocnaIdent", DT_BYTE, XSD::occRequired, "", "Typ identifikace pozemku volba(katastrální údaje,pomocná identifikace)|Identifikace nemovitostí", nullptr, 0, 0, kC61_0, kBookNone},
    {"od:IdParKN", XSD::kInteger, "Id", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "Identifikátor parcely z KN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdBudKN", XSD::kInteger, "IdStavba", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "Identifikátor budovy z KN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKatUzemi", XSD::kText, "Kód KU", DT_DWORD, XSD::occRequired, "pattern @CadastralArea", "Kód kú|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Typ", XSD::kCodeBook, "TypParcelyCode", DT_DWORD, XSD::occRequired, "", "Typ parcely (KN/ZE)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, cbTypParc1},
    {"od:Vymera", XSD::kNumber, "Vymera", DT_DWORD, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Výměra pozemku|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Cena", XSD::kNumber, "CenaS", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Stávající jednotková cena za m2(SJC)|Pozemky, příslušenství", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CenaBud", XSD::kNumber, "CenaB", DT_DOUBLE, XSD::occEvent, "fracDigits 2; totalDgts 15; minIncl 0", "Budoucí jednotková cena za m2|Pozemky, příslušenství", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Druh", XSD::kCodeBook, "DruhPozemkuCode", DT_DWORD, XSD::occOptional, "", "Druh pozemku|Identifikace nemovitostí", nullptr, 0, 0, nullptr, cbLvdrPozemku},
    {"od:Vyuziti", XSD::kCodeBook, "ZpusobVyuzitiCode", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbLvzpVyuziti},
    {"od:ZpusobUrceniVymery", XSD::kCodeBook, "UrceniVymeryCode", DT_DWORD, XSD::occOptional, "", "Způsob určení výměry(Identifikace nemovitosti-pozemek)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, cbZpUrcVymer},
    {"od:PuvodniKU", XSD::kText, "Původ", DT_DWORD, XSD::occOptional, "pattern @CadastralArea", "Původní katastrální území(Identifikace nemovitosti-pozemek)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZdrojPZE", XSD::kCodeBook, "PuvodParcelyCode", DT_DWORD, XSD::occEvent, "", "Původ parcely ZE(Identifikace nemovitosti-pozemek)|Identifikace nemovitostí", nullptr, 0, 0, nullptr, cbTypParc2},
    {"od:DruhCislovani", XSD::kCodeBook, "CislovaniCode", DT_DWORD, XSD::occRequired, "", "Druh číslování pozemku|Identifikace nemovitostí", nullptr, 0, 0, nullptr, cbPozVeden},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", "Ocenovano", nullptr, 0, 0, nullptr, kBookNone},
};

// 62: choice when "IsPomocnaIdent" = 1 (in `od:Pozemek`)
const SchemaRow kT62[] = {
    {"od:ParcelniCislo", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Parcelní číslo pozemku", nullptr, 63, 0, nullptr, kBookNone},
};

// 63: content of `od:ParcelniCislo` (in `od:Pozemek`)
const SchemaRow kT63[] = {
    {"od:Cislo", XSD::kInteger, "PCKmen", DT_STRING, XSD::occRequired, "PosInt(); minIncl 1; maxIncl 99999", "PČ kmen|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Poddeleni", XSD::kInteger, "PCPoddeleni", DT_STRING, XSD::occOptional, "minIncl 0; maxIncl 999", "PČ Poddělení|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Dil", XSD::kInteger, "PCDil", DT_STRING, XSD::occOptional, "minIncl 0; maxIncl 9", "PČ díl|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
};

// 64: choice when "IsPomocnaIdent" = 0 (in `od:Pozemek`)
const SchemaRow kT64[] = {
    {"od:PomocIdent", XSD::kText, "PomocnaIdent", DT_STRING, XSD::occRequired, "maxLen 255", "Pomocná identifikace pozemku", nullptr, 0, 0, nullptr, kBookNone},
};

// 65: attributes of `od:Pozemek` (in `od:Pozemky`)
const SchemaRow kT65[] = {
    {"IdPar", XSD::kInteger, "Idx", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Neexistující identifikátor parcely pozemku", nullptr, 0, 0, nullptr, kBookNone},
    {"IdLVRef", XSD::kInteger, "IdxLV", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Neexistující identifikátor LV pozemku", nullptr, 0, 0, nullptr, kBookNone},
};

// 66: content of `od:Budovy` (in `od:Nemovitosti`)
const SchemaRow kT66[] = {
    {"od:Budova", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 67, 100, nullptr, kBookNone},
};

// 67: content of `od:Budova` (in `od:Budovy`)
const SchemaChoice kC67_0[] = {{1, 68}, {0, 70}, {-1, 0}};
// This list serves row 17 of array 67, counted from 0, and is selected by the item TypBudovy: 0
// gives od:Jednotky (array 72), 1 gives od:RodinnyDum (88) and 2 gives od:Ostatni (91). Do not
// confuse that item with the element od:TypBudovy in row 1, which is filled from another item,
// TypRadBudovy, and accepts 1, 2 or 3. A building with TypBudovy 1 and TypRadBudovy 3 therefore
// writes the element od:TypBudovy with 3 and, further down, an od:RodinnyDum.
const SchemaChoice kC67_17[] = {{0, 72}, {1, 88}, {2, 91}, {-1, 0}};
// Several limits here are exclusive, so the bound itself is refused: od:RokKolaudace takes 1001 to
// 2099, the two reconstruction years 1901 to 2099, the unit counts go up to 999 and od:PocetSekci
// only up to 998. The storey counts use inclusive limits, 0 to 10 below ground and 1 to 99 above.
// The list od:DilciRekonstrukce leads through array 96 to the code book cbTypRekon2N, while the
// list of the same name on a unit leads through 85 to cbTypRekon3N; the arrays look alike but
// cannot be merged.
const SchemaRow kT67[] = {
    {"", XSD::kChoice, "IsPomocnaIdent", DT_BYTE, XSD::occRequired, "", "Typ identifikace budovy volba(katastrální údaje,pomocná identifikace)|Identifikace nemovitostí", nullptr, 0, 0, kC67_0, kBookNone},
    {"od:TypBudovy", XSD::kText, "TypRadBudovy", DT_BYTE, XSD::occRequired, "length 1; enum 1|2|3", "Druh stavby|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TypStavu", XSD::kText, "TypStavu", DT_STRING, XSD::occRequired, "length 1; enum s|b", "Budoucí/Stávající stav|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RokKolaudace", XSD::kYear, "RokKolaudace", DT_DWORD, XSD::occOptional, "minExcl 1000; maxExcl 2100", "Rok kolaudace budovy|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TechnickyStav", XSD::kCodeBook, "TechnickyStav", DT_BOOK_CODE, XSD::occRequired, "", "Stav stavby|Stavba/Jednotka", nullptr, 0, 0, nullptr, cbTechStavN},
    {"od:Opotrebeni", XSD::kNumber, "Opotrebeni", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 5; minIncl 0; maxIncl 100", "Opotřebení|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Rozestavenost", XSD::kNumber, "Rozestavenost", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 5; minIncl 0; maxIncl 100", "Rozestavěnost|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PodlaziPP", XSD::kInteger, "PodlaziPP", DT_WORD, XSD::occRequired, "minIncl 0; maxIncl 10", "Pocet podlaží PP|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PodlaziNP", XSD::kInteger, "PodlaziNP", DT_WORD, XSD::occRequired, "minIncl 1; maxIncl 99", "Pocet podlaží NP|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetBytJed", XSD::kInteger, "PocetBytJed", DT_DWORD, XSD::occOptional, "PosInt(); maxExcl 1000", "Počet jednotek bytů|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetNebytJed", XSD::kInteger, "PocetNebytJed", DT_DWORD, XSD::occOptional, "PosInt(); maxExcl 1000", "Počet jednotek nebytů|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetSekci", XSD::kInteger, "PocetSekci", DT_WORD, XSD::occOptional, "PosInt(); maxExcl 999", "Počet sekcí", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Zavady", XSD::kText, "Zavady", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Popis závad", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Konstrukce", XSD::kCodeBook, "Konstrukce", DT_BOOK_CODE, XSD::occRequired, "", "Typ konstrukce|Stavba", nullptr, 0, 0, nullptr, cbKonstrukceN},
    {"od:PopisKonstrukce", XSD::kText, "PopisKonstrukce", DT_STRING, XSD::occEvent, "maxTextLen 255; minLen 1", "Popis jiné konstrukce", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RokDilciRekon", XSD::kYear, "RokDilciRekon", DT_DWORD, XSD::occOptional, "minExcl 1900; maxExcl 2100", "Rok dílčí rekonstrukce budovy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RokCelkRekon", XSD::kYear, "RokCelkRekon", DT_DWORD, XSD::occOptional, "minExcl 1900; maxExcl 2100", "Rok celkové rekonstrukce budovy", nullptr, 0, 0, nullptr, kBookNone},
    {"", XSD::kChoice, "TypBudovy", DT_DWORD, XSD::occRequired, "", "TypBudovy volba(jednotka,rodinný dům,ostatní) |Stavba", nullptr, 0, 0, kC67_17, kBookNone},
    {"od:CastiBudovy", XSD::kList, "CastiBudovy", DT_LIST, XSD::occOptional, "", nullptr, nullptr, 94, 0, nullptr, kBookNone},
    {"od:DilciRekonstrukce", XSD::kList, "DilciRekonstrukce", DT_LIST, XSD::occOptional, "", nullptr, nullptr, 96, 0, nullptr, kBookNone},
    {"od:Pozemky", XSD::kList, "Pozemky", DT_LIST, XSD::occRequired, "", "Identifikátory pozemku budovy", nullptr, 98, 0, nullptr, kBookNone},
};

// 68: choice when "IsPomocnaIdent" = 1 (in `od:Budova`)
const SchemaRow kT68[] = {
    {"od:KatUdaje", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Katastrální údaje|Identifikace nemovitostí", nullptr, 69, 0, nullptr, kBookNone},
};

// 69: content of `od:KatUdaje` (in `od:Budova`)
const SchemaRow kT69[] = {
    {"od:Cislo", XSD::kInteger, "CP", DT_STRING, XSD::occOptional, "PosInt(); maxIncl 99999; minIncl 1; totalDgts 5", "Číslo evidenční (Identifikace nemovitosti-Stavba)", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TypCisla", XSD::kCodeBook, "TypStavbyCode", DT_DWORD, XSD::occRequired, "", "Typ budovy (Identifikace nemovitosti-Stavba) ", nullptr, 0, 0, nullptr, cbTypBudov},
    {"od:KodCObce", XSD::kText, "CastObceCode", DT_DWORD, XSD::occOptional, "pattern @MunicipalityPart", "Část obce (Identifikace nemovitosti-Stavba)", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdBudKN", XSD::kInteger, "Id", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "Identifikátor budovy z KN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdParKN", XSD::kInteger, "IdParcela", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "Identifikátor parcely z KN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Vyuziti", XSD::kCodeBook, "ZpusobVyuzitiCode", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbLvzpVyuziti},
};

// 70: choice when "IsPomocnaIdent" = 0 (in `od:Budova`)
const SchemaRow kT70[] = {
    {"od:PomocIdentBudova", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Pomocna identifikace budovy|Identifikace nemovitostí", nullptr, 71, 0, nullptr, kBookNone},
};

// 71: content of `od:PomocIdentBudova` (in `od:Budova`)
const SchemaRow kT71[] = {
    {"od:PomocIdent", XSD::kText, "PomocnaIdent", DT_STRING, XSD::occRequired, "maxLen 255", "Pomocná identifikace budovy", nullptr, 0, 0, nullptr, kBookNone},
    {"od:KodCObce", XSD::kText, "CastObceCode", DT_DWORD, XSD::occOptional, "pattern @MunicipalityPart", "Část obce ", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Vyuziti", XSD::kCodeBook, "ZpusobVyuzitiCode", DT_DWORD, XSD::occOptional, "", "Zpusob vyuziti", nullptr, 0, 0, nullptr, cbLvzpVyuziti},
};

// 72: choice when "TypBudovy" = 0 (in `od:Budova`)
const SchemaRow kT72[] = {
    {"od:Jednotky", XSD::kList, "Jednotky", DT_LIST, XSD::occRequired, "", "Jednotky u Budovy", nullptr, 73, 0, nullptr, kBookNone},
};

// 73: content of `od:Jednotky` (in `od:Budova`)
const SchemaRow kT73[] = {
    {"od:Jednotka", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 74, 87, nullptr, kBookNone},
};

// 74: content of `od:Jednotka` (in `od:Jednotky`)
const SchemaChoice kC74_1[] = {{1, 75}, {0, 77}, {-1, 0}};
// The identification arrays 75 and 77 and the share attributes 78 and 79 are also used by array
// 110, the floor areas (80) by the family house in 89 and the room counts (83) by od:Byt in 90, so
// check those users before changing them. od:Ocenovano is read here from an item called Ocenovano,
// whereas the other rows of that element name read IsUsed. The floor number has exclusive limits
// of -10 and 100, which leaves -9 to 99, and it must match the pattern FloorNumber too.
const SchemaRow kT74[] = {
    {"od:IdJedKN", XSD::kInteger, "IdJedKN", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "IdJedKN", nullptr, 0, 0, nullptr, kBookNone},
    {"", XSD::kChoice, "IsPomocnaIdent", DT_BYTE, XSD::occRequired, "", "Typ identifikace jednotky volba(katastrální údaje,pomocná identifikace)|Identifikace nemovitostí", nullptr, 0, 0, kC74_1, kBookNone},
    {"od:PodilBudova", XSD::kAttributesOnly, nullptr, 0, XSD::occOptional, "", "PodilBudova|Identifikace nemovitostí", nullptr, 0, 78, nullptr, kBookNone},
    {"od:PodilParcely", XSD::kAttributesOnly, nullptr, 0, XSD::occOptional, "", "PodilParcela|Identifikace nemovitostí", nullptr, 0, 79, nullptr, kBookNone},
    {"od:Vyuziti", XSD::kCodeBook, "ZpusobVyuzitiCode", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbLvzpVyuziti},
    {"od:Orientace", XSD::kCodeBook, "Orientace", DT_DWORD, XSD::occRequired, "", "Orientace hlavních místností|Jednotka", nullptr, 0, 0, nullptr, cbOrientaceB},
    {"od:ObvCenaStav", XSD::kNumber, "ObvCenaStav", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Obvykla cena stavajici stav jednotky", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObvCenaBud", XSD::kNumber, "ObvCenaBud", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Obvykla cena budouci stav jednotky", nullptr, 0, 0, nullptr, kBookNone},
    {"od:NabyvCena", XSD::kNumber, "NabyvCena", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Nabyvaci cena jednotky", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PodlahovePlochy", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Podlahová plocha jednotky|Jednotka", nullptr, 80, 0, nullptr, kBookNone},
    {"od:CisloPodlazi", XSD::kInteger, "CisloPodlazi", DT_DWORD, XSD::occOptional, "maxExcl 100; minExcl -10; pattern @FloorNumber", "Číslo podlaží|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PopisRekon", XSD::kText, "PopisRekon", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis rekonstrukce", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RokKolaudace", XSD::kYear, "RokKolaudace", DT_DWORD, XSD::occOptional, "minExcl 1000; maxExcl 2100", "Rok kolaudace jednotky|Stavba/Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RokDilciRekon", XSD::kYear, "RokDilciRekon", DT_DWORD, XSD::occOptional, "minExcl 1900; maxExcl 2100", "Rok dílčí rekonstrukce", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RokCelkRekon", XSD::kYear, "RokCelkRekon", DT_DWORD, XSD::occOptional, "minExcl 1900; maxExcl 2100", "Rok celkové rekonstrukce", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TechnickyStav", XSD::kCodeBook, "TechnickyStav", DT_BOOK_CODE, XSD::occRequired, "", "Stav jednotky|Jednotka", nullptr, 0, 0, nullptr, cbTechStavN},
    {"od:Vytapeni", XSD::kCodeBook, "Vytapeni", DT_BOOK_CODE, XSD::occOptional, "", "Vytápění|Jednotka", nullptr, 0, 0, nullptr, cbVytapeniNem},
    {"od:PopisTypJed", XSD::kText, "PopisTypJed", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis typ", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Dispozice", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 83, 0, nullptr, kBookNone},
    {"od:PopisDispozice", XSD::kText, "PopisDispozice", DT_STRING, XSD::occOptional, "maxTextLen 1000; minLen 1", "Popis dispozice jednotky|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Opotrebeni", XSD::kNumber, "Opotrebeni", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 5; minIncl 0; maxIncl 100", "Opotřebení|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetGarazi", XSD::kInteger, "PocetGarazi", DT_DWORD, XSD::occEvent, "PosInt(); maxIncl 20", "Počet garáží|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CenaGarazi", XSD::kNumber, "CenaGarazi", DT_DWORD, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Jednotková srovnatelná cena garáží|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Predzahradka", XSD::kComplex, nullptr, 0, XSD::occOptional, "", "Plocha předzahrádky|Jednotka", nullptr, 84, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "Ocenovano", DT_BOOL, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
    {"od:DilciRekonstrukce", XSD::kList, "DilciRekonstrukce", DT_LIST, XSD::occOptional, "", nullptr, nullptr, 85, 0, nullptr, kBookNone},
};

// 75: choice when "IsPomocnaIdent" = 1 (in `od:Jednotka`)
const SchemaRow kT75[] = {
    {"od:Cislo", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Katastrální údaje|Identifikace nemovitostí", nullptr, 76, 0, nullptr, kBookNone},
};

// 76: content of `od:Cislo` (in `od:Jednotka`)
const SchemaRow kT76[] = {
    {"od:CisloVchodu", XSD::kInteger, "CisloStavby", DT_STRING, XSD::occRequired, "PosInt(); maxIncl 99999; minIncl 1; totalDgts 5", "Číslo vchodu(stavby)|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CisloJednotky", XSD::kInteger, "CisloJednotky", DT_STRING, XSD::occRequired, "PosInt(); totalDgts 3; maxIncl 999; minIncl 1", "Číslo jednotky|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
};

// 77: choice when "IsPomocnaIdent" = 0 (in `od:Jednotka`)
const SchemaRow kT77[] = {
    {"od:PomocIdent", XSD::kText, "PomocnaIdent", DT_STRING, XSD::occRequired, "maxLen 255", "Pomocná identifikace jednotky", nullptr, 0, 0, nullptr, kBookNone},
};

// 78: attributes of `od:PodilBudova` (in `od:Jednotka`)
const SchemaRow kT78[] = {
    {"citatel", XSD::kInteger, "Podil 1", DT_DWORD, XSD::occRequired, "PosInt()", "PodilBudova 1|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"jmenovatel", XSD::kInteger, "Podil 2", DT_DWORD, XSD::occRequired, "PosInt()", "PodilBudova 2|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
};

// 79: attributes of `od:PodilParcely` (in `od:Jednotka`)
const SchemaRow kT79[] = {
    {"citatel", XSD::kInteger, "Podil P1", DT_DWORD, XSD::occRequired, "PosInt()", "Spoluvlastnický podíl na pozemku(Jednotka) čitatel|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
    {"jmenovatel", XSD::kInteger, "Podil P2", DT_DWORD, XSD::occRequired, "PosInt()", "Spoluvlastnický podíl na pozemku(Jednotka) jmenovatel|Identifikace nemovitostí", nullptr, 0, 0, nullptr, kBookNone},
};

// 80: content of `od:PodlahovePlochy` (in `od:Jednotka`)
const SchemaRow kT80[] = {
    {"", XSD::kList, "Mistnosti", DT_LIST, XSD::occRequired, "", "Započitatelná plocha místností|Jednotka", nullptr, 81, 0, nullptr, kBookNone},
    {"od:JednCena", XSD::kNumber, "JednCenaZP", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 15; minIncl 0", "Cena započitatelné plochy|Rekapitulace", nullptr, 0, 0, nullptr, kBookNone},
};

// 81: items of the unnamed list (in `od:Jednotka`)
const SchemaRow kT81[] = {
    {"od:PodlahovaPlocha", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Podlahová plocha jednotky|Jednotka", nullptr, 82, 0, nullptr, kBookNone},
};

// 82: content of `od:PodlahovaPlocha` (in `od:PodlahovePlochy`)
const SchemaRow kT82[] = {
    {"od:Nazev", XSD::kText, "Nazev", DT_STRING, XSD::occOptional, "maxLen 80", "Název místnosti|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Typ", XSD::kCodeBook, "Typ_vymery_code", DT_BOOK_CODE, XSD::occRequired, "", nullptr, nullptr, 0, 0, nullptr, kBookRoomKinds},
    {"od:Plocha", XSD::kNumber, "Plocha numeric", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Započitatelná plocha|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
};

// 83: content of `od:Dispozice` (in `od:Jednotka`)
const SchemaRow kT83[] = {
    {"od:PocetPokoju", XSD::kInteger, "PocetPokoju", DT_DWORD, XSD::occRequired, "PosInt(); maxIncl 20", "Typ(Počet pokojů)|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetKuchyni", XSD::kInteger, "PocetKuchyni", DT_DWORD, XSD::occRequired, "minIncl 0; maxIncl 20", "Typ(Počet kuchyní)|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:KuchynKout", XSD::kText, "KuchynKout", DT_DWORD, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 84: content of `od:Predzahradka` (in `od:Jednotka`)
const SchemaRow kT84[] = {
    {"od:Plocha", XSD::kNumber, "Predzahradka vymera", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Plocha předzahrádky|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Cena", XSD::kNumber, "Predzahradka cena", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 15; minIncl 0", "Cena předzahrádky|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
};

// 85: content of `od:DilciRekonstrukce` (in `od:Jednotka`)
const SchemaRow kT85[] = {
    {"od:Rekonstrukce", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Dílčí rekonstrukce|Jednotka", nullptr, 86, 0, nullptr, kBookNone},
};

// 86: content of `od:Rekonstrukce` (in `od:DilciRekonstrukce`)
const SchemaRow kT86[] = {
    {"od:Typ", XSD::kCodeBook, "Id", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbTypRekon3N},
};

// 87: attributes of `od:Jednotka` (in `od:Jednotky`)
const SchemaRow kT87[] = {
    {"IdLVRef", XSD::kInteger, "IdxLV", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Na záložce Jednotka musí být vyplněna položka Evidována na LV jako|Jednotka", nullptr, 0, 0, nullptr, kBookNone},
};

// 88: choice when "TypBudovy" = 1 (in `od:Budova`)
const SchemaRow kT88[] = {
    {"od:RodinnyDum", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Rodinný dům", nullptr, 89, 0, nullptr, kBookNone},
};

// 89: content of `od:RodinnyDum` (in `od:Budova`)
const SchemaRow kT89[] = {
    {"od:JednCena", XSD::kNumber, "JednCena", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 15; minIncl 0", "Jednotková cena|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObestProstor", XSD::kNumber, "ObestProstor", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Obestavěný prostor|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastPlocha1NP", XSD::kNumber, "ZastPlocha1NP", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Zastavěná plocha 1.NP|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PodlahovePlochy", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Podlahová plocha místností|Stavba", nullptr, 80, 0, nullptr, kBookNone},
    {"od:PlochaNebyt", XSD::kNumber, "PlochaNebyt", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 12; minIncl 0", "Podlahová plocha stavby - nebytová část|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Vytapeni", XSD::kCodeBook, "Vytapeni", DT_BOOK_CODE, XSD::occOptional, "", "Vytápění|Stavba", nullptr, 0, 0, nullptr, cbVytapeniNem},
    {"od:PopisTypJedn", XSD::kText, "PopisTypJed", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "popis netradičního typu bytu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PocetGarazi", XSD::kInteger, "PocetGarazi", DT_DWORD, XSD::occEvent, "PosInt(); maxIncl 20", "Garáže v objektu / počet stání|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:BytoveJednotky", XSD::kList, "Jednotky", DT_LIST, XSD::occRequired, "", "Bytové jednotky u rodinného domu", nullptr, 90, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 90: content of `od:BytoveJednotky` (in `od:RodinnyDum`)
const SchemaRow kT90[] = {
    {"od:Byt", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Bytová jednotka|Stavba", nullptr, 83, 0, nullptr, kBookNone},
};

// 91: choice when "TypBudovy" = 2 (in `od:Budova`)
const SchemaRow kT91[] = {
    {"od:Ostatni", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Ostatní typy nemovitostí", nullptr, 92, 0, nullptr, kBookNone},
};

// 92: content of `od:Ostatni` (in `od:Budova`)
const SchemaRow kT92[] = {
    {"od:JednCena", XSD::kNumber, "JednCena", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 15; minIncl 0", "Jednotková cena|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ObestProstor", XSD::kNumber, "ObestProstor", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Obestavěný prostor|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastPlocha1NP", XSD::kNumber, "ZastPlocha1NP", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 12; minIncl 0", "Zastavěná plocha 1.NP|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:UzitnaPlocha", XSD::kNumber, "UzitnaPlocha", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 12; minIncl 0", "Užitná plocha", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PodilBytNebyt", XSD::kComplex, nullptr, 0, XSD::occOptional, "", "Podíl bytových a nebytových jednotek", nullptr, 93, 0, nullptr, kBookNone},
    {"od:PocetGarazi", XSD::kInteger, "PocetGarazi", DT_DWORD, XSD::occEvent, "PosInt(); maxIncl 20", "Počet garáží|Stavba", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 93: content of `od:PodilBytNebyt` (in `od:Ostatni`)
const SchemaRow kT93[] = {
    {"od:Bytove", XSD::kNumber, "PodilByt", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 5; minIncl 0; maxIncl 100", "Podil bytovych jednotek", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Nebytove", XSD::kNumber, "PodilNebyt", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 5; minIncl 0; maxIncl 100", "Podil nebytovych jednotek", nullptr, 0, 0, nullptr, kBookNone},
};

// 94: content of `od:CastiBudovy` (in `od:Budova`)
const SchemaRow kT94[] = {
    {"od:CastBudovy", XSD::kComplex, nullptr, DT_LIST, XSD::occRequired, "", nullptr, nullptr, 95, 0, nullptr, kBookNone},
};

// 95: content of `od:CastBudovy` (in `od:CastiBudovy`)
const SchemaRow kT95[] = {
    {"od:Cislo", XSD::kInteger, "Název", DT_STRING, XSD::occRequired, "PosInt(); maxIncl 99999; minIncl 1; totalDgts 5", "Číslo cásti budovy|Stavba", nullptr, 0, 0, nullptr, kBookNone},
};

// 96: content of `od:DilciRekonstrukce` (in `od:Budova`)
const SchemaRow kT96[] = {
    {"od:Rekonstrukce", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Dílčí rekonstrukce|Stavba", nullptr, 97, 0, nullptr, kBookNone},
};

// 97: content of `od:Rekonstrukce` (in `od:DilciRekonstrukce`)
const SchemaRow kT97[] = {
    {"od:Typ", XSD::kCodeBook, "Id", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbTypRekon2N},
};

// 98: content of `od:Pozemky` (in `od:Budova`)
const SchemaRow kT98[] = {
    {"od:Pozemek", XSD::kAttributesOnly, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 0, 99, nullptr, kBookNone},
};

// 99: attributes of `od:Pozemek` (in `od:Pozemky`)
const SchemaRow kT99[] = {
    {"IdParRef", XSD::kInteger, "Id", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "IdParRef u  stavby(pozemkyref)", nullptr, 0, 0, nullptr, kBookNone},
};

// 100: attributes of `od:Budova` (in `od:Budovy`)
const SchemaRow kT100[] = {
    {"IdLVRef", XSD::kInteger, "IdxLV", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Na záložce Stavba musí být vyplněna položka Evidována na LV jako|Stavba", nullptr, 0, 0, nullptr, kBookNone},
};

// 101: content of `od:OstatniStavby` (in `od:Nemovitosti`)
const SchemaChoice kC101_0[] = {{0, 102}, {1, 104}, {2, 107}, {3, 109}, {-1, 0}};
// The items of this list have no common element name: because the choice is unnamed, every item
// appears as the element of its own branch. DruhOstatniStavby 0 gives od:Stavba (array 102), 1
// od:StavbaKN (104), 2 od:Jednotka (107) and 3 od:JednotkaKN (109), so items of different kinds
// can follow each other in one od:OstatniStavby. Branches 1 and 3 carry the IdLVRef attribute of
// array 106 and a required list of parcels; branches 0 and 2 have neither. The od:Jednotka of
// branch 2 has the short content of array 108 and shares only its name with the unit of array 74.
const SchemaRow kT101[] = {
    {"", XSD::kChoice, "DruhOstatniStavby", DT_DWORD, XSD::occRequired, "", "volba DruhOstatniStavby", nullptr, 0, 0, kC101_0, kBookNone},
};

// 102: choice when "DruhOstatniStavby" = 0 (in `od:OstatniStavby`)
const SchemaRow kT102[] = {
    {"od:Stavba", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Ostatní stavba|Pozemky, příslušenství", nullptr, 103, 0, nullptr, kBookNone},
};

// 103: content of `od:Stavba` (in `od:OstatniStavby`)
const SchemaRow kT103[] = {
    {"od:TypOstStavby", XSD::kCodeBook, "Typ", DT_DWORD, XSD::occRequired, "", "Typ ostatní stavby", nullptr, 0, 0, nullptr, cbOstStavNem},
    {"od:PopisOstStavby", XSD::kText, "Popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis ostatní stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 104: choice when "DruhOstatniStavby" = 1 (in `od:OstatniStavby`)
const SchemaRow kT104[] = {
    {"od:StavbaKN", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Ostatní stavbaKN|Pozemky, příslušenství", nullptr, 105, 106, nullptr, kBookNone},
};

// 105: content of `od:StavbaKN` (in `od:OstatniStavby`)
const SchemaChoice kC105_1[] = {{1, 68}, {0, 70}, {-1, 0}};
// The choice holds the same entries as kC67_0 of array 67: IsPomocnaIdent 1 gives od:KatUdaje
// (array 68) and 0 gives od:PomocIdentBudova (array 70). Since those arrays are shared, the record
// exported here has to offer the item names they read, such as CP, TypStavbyCode and PomocnaIdent,
// just as a building does. A new way of identifying a building needs an entry in both lists.
// od:Pozemky uses array 98, which writes only references: each od:Pozemek there carries IdParRef
// and no content.
const SchemaRow kT105[] = {
    {"od:TypOstStavby", XSD::kCodeBook, "Typ", DT_DWORD, XSD::occRequired, "", "Typ ostatní stavby|Pozemky, příslušenství", nullptr, 0, 0, nullptr, cbOstStavNem},
    {"", XSD::kChoice, "IsPomocnaIdent", DT_BYTE, XSD::occRequired, "", "Typ identifikace ostatni stavby kn volba(katastrální údaje,pomocná identifikace)|Identifikace nemovitostí", nullptr, 0, 0, kC105_1, kBookNone},
    {"od:PopisOstStavby", XSD::kText, "Popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis ostatní stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Pozemky", XSD::kList, "Pozemky", DT_LIST, XSD::occRequired, "", "Chybí zadán pozemek na kterém se nachází Ostatní stavba", nullptr, 98, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", "Ocenovano", nullptr, 0, 0, nullptr, kBookNone},
};

// 106: attributes of `od:StavbaKN` (in `od:OstatniStavby`)
const SchemaRow kT106[] = {
    {"IdLVRef", XSD::kInteger, "IdxLV", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Identifikátor stavbyKN", nullptr, 0, 0, nullptr, kBookNone},
};

// 107: choice when "DruhOstatniStavby" = 2 (in `od:OstatniStavby`)
const SchemaRow kT107[] = {
    {"od:Jednotka", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Ostatní jednotka", nullptr, 108, 0, nullptr, kBookNone},
};

// 108: content of `od:Jednotka` (in `od:OstatniStavby`)
const SchemaRow kT108[] = {
    {"od:TypOstStavby", XSD::kCodeBook, "Typ", DT_DWORD, XSD::occRequired, "", "Typ ostatní jednotky", nullptr, 0, 0, nullptr, cbOstStavNem},
    {"od:PopisOstStavby", XSD::kText, "Popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis ostatní jednotky", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 109: choice when "DruhOstatniStavby" = 3 (in `od:OstatniStavby`)
const SchemaRow kT109[] = {
    {"od:JednotkaKN", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Ostatní jednotka KN", nullptr, 110, 106, nullptr, kBookNone},
};

// 110: content of `od:JednotkaKN` (in `od:OstatniStavby`)
const SchemaChoice kC110_1[] = {{1, 111}, {0, 114}, {-1, 0}};
// Array 110 has two choices with separate selectors, one for the building (row 1) and this one for
// the unit (row 2). IsPomocnaIdent 1 gives od:Cislo with the entrance and unit numbers (array 75),
// 0 gives od:PomocIdent (array 77); the ordinary unit of array 74 uses the same two arrays. The
// selectors combine freely: IsPomocnaIdentBudova 1 with IsPomocnaIdent 0 writes od:Budova with its
// cadastral data, followed by the free text od:PomocIdent for the unit.
const SchemaChoice kC110_2[] = {{1, 75}, {0, 77}, {-1, 0}};
// One record describes both a unit and the building around it, so their items need different
// names. The building's free text comes from PomocnaIdentBudova through array 115; using the
// shared array 71 instead would read PomocnaIdent, which array 77 already uses for the unit. In
// the same way the use of the unit is read from ZpusobVyuzitiCodeJedn, while ZpusobVyuzitiCode
// belongs to the building (arrays 69 and 115), and the building's title deed comes from
// IdxLV2Budova instead of IdxLV. Keep these pairs apart when adding rows.
const SchemaRow kT110[] = {
    {"od:TypOstStavby", XSD::kCodeBook, "Typ", DT_DWORD, XSD::occRequired, "", "Typ ostatní jednotky KN|Pozemky, příslušenství", nullptr, 0, 0, nullptr, cbOstStavNem},
    {"", XSD::kChoice, "IsPomocnaIdentBudova", DT_BYTE, XSD::occRequired, "", "Identifikace budovy pro ostatni jednotku (pomocná nebo KN identifikace)|Identifikace nemovitostí", nullptr, 0, 0, kC110_1, kBookNone},
    {"", XSD::kChoice, "IsPomocnaIdent", DT_BYTE, XSD::occRequired, "", "Identifikace ostatni jednotky (pomocná nebo KN identifikace)|Identifikace nemovitostí", nullptr, 0, 0, kC110_2, kBookNone},
    {"od:IdJedKN", XSD::kInteger, "IdJedKN", DT_STRING, XSD::occOptional, "PosLong(); totalDgts 15", "IdJedKN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PodilBudova", XSD::kAttributesOnly, nullptr, 0, XSD::occOptional, "", "PodilBudova|Identifikace nemovitostí", nullptr, 0, 78, nullptr, kBookNone},
    {"od:PodilParcely", XSD::kAttributesOnly, nullptr, 0, XSD::occOptional, "", "PodilParcela|Identifikace nemovitostí", nullptr, 0, 79, nullptr, kBookNone},
    {"od:Vyuziti", XSD::kCodeBook, "ZpusobVyuzitiCodeJedn", DT_DWORD, XSD::occOptional, "", "Zpusob vyuziti jednotky", nullptr, 0, 0, nullptr, cbLvzpVyuziti},
    {"od:PopisOstStavby", XSD::kText, "Popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Popis ostatní jednotky KN", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Pozemky", XSD::kList, "Pozemky", DT_LIST, XSD::occRequired, "", "Identifikátory pozemku ostatní jednotky KN", nullptr, 98, 0, nullptr, kBookNone},
    {"od:Ocenovano", XSD::kText, "IsUsed", DT_BOOL, XSD::occRequired, "length 1; enum A|N", "Ocenovano", nullptr, 0, 0, nullptr, kBookNone},
};

// 111: choice when "IsPomocnaIdentBudova" = 1 (in `od:JednotkaKN`)
const SchemaRow kT111[] = {
    {"od:Budova", XSD::kComplex, nullptr, 0, XSD::occRequired, "", " budova u JednotkyKN", nullptr, 112, 113, nullptr, kBookNone},
};

// 112: content of `od:Budova` (in `od:JednotkaKN`)
const SchemaRow kT112[] = {
    {"od:KatUdaje", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Katastrální údaje|Identifikace nemovitostí", nullptr, 69, 0, nullptr, kBookNone},
};

// 113: attributes of `od:Budova` (in `od:JednotkaKN`)
const SchemaRow kT113[] = {
    {"IdLVRef", XSD::kInteger, "IdxLV2Budova", DT_DWORD, XSD::occRequired, "PosLong(); totalDgts 15", "Identifikátor budovy u jednotkyKN", nullptr, 0, 0, nullptr, kBookNone},
};

// 114: choice when "IsPomocnaIdentBudova" = 0 (in `od:JednotkaKN`)
const SchemaRow kT114[] = {
    {"od:PomocIdentBudova", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Pomocna identifikace budovy ostatni jednotky|Identifikace nemovitostí", nullptr, 115, 0, nullptr, kBookNone},
};

// 115: content of `od:PomocIdentBudova` (in `od:JednotkaKN`)
const SchemaRow kT115[] = {
    {"od:PomocIdent", XSD::kText, "PomocnaIdentBudova", DT_STRING, XSD::occRequired, "maxLen 255", "Pomocná identifikace budovy jednotky", nullptr, 0, 0, nullptr, kBookNone},
    {"od:KodCObce", XSD::kText, "CastObceCode", DT_DWORD, XSD::occOptional, "pattern @MunicipalityPart", "Část obce ", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Vyuziti", XSD::kCodeBook, "ZpusobVyuzitiCode", DT_DWORD, XSD::occOptional, "", "Zpusob vyuziti", nullptr, 0, 0, nullptr, cbLvzpVyuziti},
};

// 116: choice when "TypVystupu" = 1 (in `qz:Data`)
const SchemaRow kT116[] = {
    {"od:InterniOdhad", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 117, 0, nullptr, kBookNone},
};

// 117: content of `od:InterniOdhad` (in `qz:Data`)
const SchemaRow kT117[] = {
    {"od:CisloOdhadu", XSD::kText, "Číslo odhadu", DT_STRING, XSD::occRequired, "pattern @InternalEstimateNumber; maxLen 30", "Odhad č.|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:KeDni", XSD::kDate, "Datum započtení", DT_STRING, XSD::occRequired, "", "Podle stavu ke dni|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:DatumVyhotoveni", XSD::kDate, "Datum vyhotovení", DT_STRING, XSD::occRequired, "", "Datum vyhotovení|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:DatumMistSetreni", XSD::kDate, "Datum prohlídky", DT_STRING, XSD::occRequired, "", "Datum místního šetření|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:OsobniUdaje", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 8, 0, nullptr, kBookNone},
    {"od:Adresa", XSD::kComplex, nullptr, 0, XSD::occOptional, "", "Adresa nemovitosti", nullptr, 16, 0, nullptr, kBookNone},
    {"od:TypNemovitosti", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 17, 0, nullptr, kBookNone},
    {"od:Poloha", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Poloha a dopravní dostupnost|Místopis a rizika", nullptr, 20, 0, nullptr, kBookNone},
    {"od:NapojeniSite", XSD::kBitSet, "IngSite", DT_DWORD, XSD::occOptional, "", "Napojení na sítě|Pozemky, příslušenství", nullptr, 23, 0, nullptr, kBookNone},
    {"od:Rizika", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 24, 0, nullptr, kBookNone},
    {"od:Ceny", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Obvyklá cena|Obvyklá cena", nullptr, 28, 0, nullptr, kBookNone},
    {"od:TypOceneni", XSD::kCodeBook, "Typ stavby", DT_DWORD, XSD::occOptional, "", nullptr, nullptr, 0, 0, nullptr, cbTypOceneni},
    {"od:PopisPozemky", XSD::kText, "Ocenění pozemku.Popis pozemku", DT_RICH_TEXT, XSD::occOptional, "maxTextLen 1000; minLen 1", "Popis pozemku|Pozemky, příslušenství", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Prilohy", XSD::kList, "Podklady.ToXML", DT_LIST, XSD::occEvent, "", nullptr, nullptr, 32, 0, nullptr, kBookNone},
    {"od:DokladyOdhadu", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Doklady Odhadu", nullptr, 118, 0, nullptr, kBookNone},
    {"od:VlastnictviNemovitosti", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Vlastníctví a nemovitosti neuvedeno", nullptr, 40, 0, nullptr, kBookNone},
    {"od:HashIdWorkflow", XSD::kText, "ID Workflow", DT_STRING, XSD::occOptional, "maxLen 15", "Hash Id workflow|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Supervize", XSD::kComplex, "Supervize", DT_DATA_OBJECT, XSD::occRequired, "", nullptr, nullptr, 120, 0, nullptr, kBookNone},
};

// 118: content of `od:DokladyOdhadu` (in `od:InterniOdhad`)
const SchemaRow kT118[] = {
    {"od:Odhad", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Soubor odhadu", nullptr, 39, 0, nullptr, kBookNone},
    {"od:Supervize", XSD::kComplex, nullptr, 0, XSD::occRequired, "", "Soubor supervize", nullptr, 119, 0, nullptr, kBookNone},
};

// 119: content of `od:Supervize` (in `od:DokladyOdhadu`)
const SchemaRow kT119[] = {
    {"od:Jmeno", XSD::kText, "Supervize filename", DT_STRING, XSD::occRequired, "maxTextLen 255; minLen 1", "Jméno souboru", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Typ", XSD::kText, "Supervize filetype", DT_STRING, XSD::occRequired, "enum DOC|PDF", "Typ souboru", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Hash", XSD::kText, "Supervize hash", DT_STRING, XSD::occRequired, "pattern @HexDigits; length 40", "hash obsahu dokumentu", nullptr, 0, 0, nullptr, kBookNone},
};

// 120: content of `od:Supervize` (in `od:InterniOdhad`)
const SchemaRow kT120[] = {
    {"od:Cislo", XSD::kText, "Číslo supervize", DT_STRING, XSD::occRequired, "minLen 1; maxLen 30", "Číslo supervize|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:TypUveru", XSD::kCodeBook, "Typ úvěru", DT_BOOK_CODE, XSD::occOptional, "", "Typ úvěru|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, cbTypUverSup},
    {"od:KoefNemovitosti", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 121, 0, nullptr, kBookNone},
    {"od:Ceny", XSD::kComplex, nullptr, 0, XSD::occOptional, "", nullptr, nullptr, 122, 0, nullptr, kBookNone},
    {"od:Poznamky", XSD::kText, "Poznámky", DT_RICH_TEXT, XSD::occOptional, "maxTextLen 1000; minLen 1", "Poznámky - doporučení|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdSchvalovatele", XSD::kInteger, "Supervizi schválí VAL", DT_DWORD, XSD::occRequired, "PosInt()", "Schválení supervize|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
};

// 121: content of `od:KoefNemovitosti` (in `od:Supervize`)
const SchemaRow kT121[] = {
    {"od:Hodnota", XSD::kNumber, "Koeficient nemovitosti", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 3; minExcl 0; maxIncl 1", "Koeficient nemovitosti|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Zduvodneni", XSD::kText, "Zdůvodnění koeficientu", DT_STRING, XSD::occOptional, "maxTextLen 1000; minLen 1", "Zdůvodnění koeficientu nemovitosti|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
};

// 122: content of `od:Ceny` (in `od:Supervize`)
const SchemaRow kT122[] = {
    {"od:ZastHodnotaStav", XSD::kNumber, "Zástavní hodnota stávající", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Zástavní hodnota stávající|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastHodnotaStavVar", XSD::kNumber, "Zástavní hodnota stávající varianta", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Zástavní hodnota stávající varianta|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastHodnotaBud", XSD::kNumber, "Zástavní hodnota budoucí", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Zástavní hodnota budoucí|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastHodnotaBudVar", XSD::kNumber, "Zástavní hodnota budoucí varianta", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Zástavní hodnota budoucí varianta|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastHodnotaMin", XSD::kNumber, "Zástavní hodnota minimální", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Zástavní hodnota minimální|Supervize k internímu odhadu", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZastHodnotaMinVar", XSD::kNumber, nullptr, 0, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", nullptr, nullptr, 0, 0, nullptr, kBookNone},
};

// 123: choice when "TypVystupu" = 3 (in `qz:Data`)
const SchemaRow kT123[] = {
    {"od:ExterniProtokol", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 124, 0, nullptr, kBookNone},
};

// 124: content of `od:ExterniProtokol` (in `qz:Data`)
const SchemaRow kT124[] = {
    {"od:Zahlavi", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 125, 0, nullptr, kBookNone},
    {"od:Data", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 126, 0, nullptr, kBookNone},
};

// 125: content of `od:Zahlavi` (in `od:ExterniProtokol`)
const SchemaChoice kC125_4[] = {{0, 12}, {1, 15}, {-1, 0}};
// The routing choice in row 4 reuses arrays 12 and 15 of the external estimate, so both documents
// route alike: 0 gives od:SmerovaniWF, 1 a required od:HashIdWorkflow. The internal protocol in
// array 129 has no such choice, only an optional od:HashIdWorkflow of the same length limit, and
// its number patterns are the internal ones. od:IdOdhadce reads the item Autor here, but Id
// odhadce in the estimates (array 8). The protocol number is required while the estimate number
// may be left out. The body of both protocols is the single array 126.
const SchemaRow kT125[] = {
    {"od:CisloProtokolu", XSD::kText, "Číslo protokolu", DT_STRING, XSD::occRequired, "pattern @ExternalProtocolNumber; maxLen 30", "Číslo protokolu|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CisloOdhadu", XSD::kText, "Číslo odhadu", DT_STRING, XSD::occOptional, "pattern @ExternalEstimateNumber; maxLen 30", "Číslo odhadu|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdOdhadce", XSD::kInteger, "Autor", DT_DWORD, XSD::occRequired, "PosInt()", "Identifikace odhadce", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKlienta", XSD::kInteger, "Klientské číslo", DT_STRING, XSD::occRequired, "PosInt()", "Klientské číslo|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"", XSD::kChoice, "SmerovaniChoice", DT_DWORD, XSD::occEvent, "", "volba smerování|Protokol o stavu stavby", nullptr, 0, 0, kC125_4, kBookNone},
    {"od:KontaktniEmaily", XSD::kList, "Emaily", DT_LIST, XSD::occOptional, "", "Kontaktní emaily", nullptr, 11, 0, nullptr, kBookNone},
};

// 126: content of `od:Data` (in `od:ExterniProtokol`)
const SchemaRow kT126[] = {
    {"od:DatumVyhotoveni", XSD::kDate, "Datum vyhotovení", DT_STRING, XSD::occRequired, "", "Datum vyhotovení|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:DatumProhlidky", XSD::kDate, "Datum prohlídky", DT_STRING, XSD::occRequired, "", "Datum prohlídky|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZahajeniStavby", XSD::kText, "Datum zahájení", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Termín zahájení stavby|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:UkonceniStavby", XSD::kText, "Datum dokončení", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Termín dokončení stavby|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:StavbaNaPozemku", XSD::kText, "Stavba na vlastním pozemku", DT_BYTE, XSD::occRequired, "enum 1|2|3", "Stavba na vlastním pozemku|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PovoleniVydano", XSD::kText, "Stavební povolení", DT_BYTE, XSD::occOptional, "length 1; enum 1|0", "Stavební povolení vydáno|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PlynulePokracuje", XSD::kText, "Stavba pokračuje", DT_BYTE, XSD::occOptional, "length 1; enum 1|0", "Stavba plynule pokračuje|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Kolaudace", XSD::kText, "Stavba zkolaudována", DT_BYTE, XSD::occOptional, "length 1; enum 1|0", "Stavba / jednotka je zkolaudována|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:ZapsanaVKN", XSD::kText, "Stavba zapsána v KN", DT_BYTE, XSD::occRequired, "length 1; enum 1|0", "Stavba je již zapsána v KN|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:MoznoZapsatDoKN", XSD::kText, "Stavba umožňuje zápis do KN", DT_BYTE, XSD::occRequired, "length 1; enum 1|0", "Její stav umožňuje zápis do KN|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:RozdilyProjekt", XSD::kText, "Rozdíly od projektu", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Rozdíly proti schválenému projektu|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:StavNaklady", XSD::kText, "Stav odpovídá nákladům", DT_BYTE, XSD::occOptional, "length 1; enum 1|0", "Stav stavby odpovídá vynaloženým nákladum|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PoznStavNaklady", XSD::kText, "Stav odpovídá nákladům popis", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Stav stavby odpovídá vynaloženým nákladum popis|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:PredpNaklady", XSD::kNumber, "Náklady", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Předpokládané náklady stavby|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Prostaveno", XSD::kNumber, "Prostavěno", DT_DOUBLE, XSD::occOptional, "fracDigits 2; totalDgts 15; minIncl 0", "Prostavěno|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:OdhadObvCeny", XSD::kNumber, "Obvyklá cena", DT_DOUBLE, XSD::occRequired, "fracDigits 2; totalDgts 15; minIncl 0", "Odhad obvyklé ceny stávajícího stavu nemovitosti celkem|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:Parcely", XSD::kText, "Zastavěné pozemky", DT_STRING, XSD::occOptional, "maxTextLen 255; minLen 1", "Na pozemku parc. č.|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
};

// 127: choice when "TypVystupu" = 4 (in `qz:Data`)
const SchemaRow kT127[] = {
    {"od:InterniProtokol", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 128, 0, nullptr, kBookNone},
};

// 128: content of `od:InterniProtokol` (in `qz:Data`)
const SchemaRow kT128[] = {
    {"od:Zahlavi", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 129, 0, nullptr, kBookNone},
    {"od:Data", XSD::kComplex, nullptr, 0, XSD::occRequired, "", nullptr, nullptr, 126, 0, nullptr, kBookNone},
};

// 129: content of `od:Zahlavi` (in `od:InterniProtokol`)
const SchemaRow kT129[] = {
    {"od:CisloProtokolu", XSD::kText, "Číslo protokolu", DT_STRING, XSD::occRequired, "pattern @InternalProtocolNumber; maxLen 30", "Číslo protokolu|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:CisloOdhadu", XSD::kText, "Číslo odhadu", DT_STRING, XSD::occOptional, "pattern @InternalEstimateNumber; maxLen 30", "Číslo odhadu|Titulní strana", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdOdhadce", XSD::kInteger, "Autor", DT_DWORD, XSD::occRequired, "PosInt()", "Identifikace interního technika", nullptr, 0, 0, nullptr, kBookNone},
    {"od:IdKlienta", XSD::kInteger, "Klientské číslo", DT_STRING, XSD::occRequired, "PosInt()", "Klientské číslo|Protokol o stavu stavby", nullptr, 0, 0, nullptr, kBookNone},
    {"od:HashIdWorkflow", XSD::kText, "ID Workflow", DT_STRING, XSD::occOptional, "maxLen 15", "ID Workflow", nullptr, 0, 0, nullptr, kBookNone},
    {"od:KontaktniEmaily", XSD::kList, "Emaily", DT_LIST, XSD::occOptional, "", "Kontaktní emaily", nullptr, 11, 0, nullptr, kBookNone},
};

}  // namespace

// Entry n stands at index n - 1, and its number is the one that Children, Attributes and the
// choice entries use. A new array is best added at the end with the next free number: putting one
// in the middle would renumber those after it and every reference to them. The number 0 means no
// array and -1 the root's attributes, so neither can be given to an entry. The row arrays are
// local to this file and live as long as the program, so the pointers stay valid. The extern
// declaration in the included header gives this const array external linkage; without it other
// files could not link to it.
const SchemaTable kSchemaTables[] = {
    {1, kT1, std::size(kT1)},
    {2, kT2, std::size(kT2)},
    {3, kT3, std::size(kT3)},
    {4, kT4, std::size(kT4)},
    {5, kT5, std::size(kT5)},
    {6, kT6, std::size(kT6)},
    {7, kT7, std::size(kT7)},
    {8, kT8, std::size(kT8)},
    {9, kT9, std::size(kT9)},
    {10, kT10, std::size(kT10)},
    {11, kT11, std::size(kT11)},
    {12, kT12, std::size(kT12)},
    {13, kT13, std::size(kT13)},
    {14, kT14, std::size(kT14)},
    {15, kT15, std::size(kT15)},
    {16, kT16, std::size(kT16)},
    {17, kT17, std::size(kT17)},
    {18, kT18, std::size(kT18)},
    {19, kT19, std::size(kT19)},
    {20, kT20, std::size(kT20)},
    {21, kT21, std::size(kT21)},
    {22, kT22, std::size(kT22)},
    {23, kT23, std::size(kT23)},
    {24, kT24, std::size(kT24)},
    {25, kT25, std::size(kT25)},
    {26, kT26, std::size(kT26)},
    {27, kT27, std::size(kT27)},
    {28, kT28, std::size(kT28)},
    {29, kT29, std::size(kT29)},
    {30, kT30, std::size(kT30)},
    {31, kT31, std::size(kT31)},
    {32, kT32, std::size(kT32)},
    {33, kT33, std::size(kT33)},
    {34, kT34, std::size(kT34)},
    {35, kT35, std::size(kT35)},
    {36, kT36, std::size(kT36)},
    {37, kT37, std::size(kT37)},
    {38, kT38, std::size(kT38)},
    {39, kT39, std::size(kT39)},
    {40, kT40, std::size(kT40)},
    {41, kT41, std::size(kT41)},
    {42, kT42, std::size(kT42)},
    {43, kT43, std::size(kT43)},
    {44, kT44, std::size(kT44)},
    {45, kT45, std::size(kT45)},
    {46, kT46, std::size(kT46)},
    {47, kT47, std::size(kT47)},
    {48, kT48, std::size(kT48)},
    {49, kT49, std::size(kT49)},
    {50, kT50, std::size(kT50)},
    {51, kT51, std::size(kT51)},
    {52, kT52, std::size(kT52)},
    {53, kT53, std::size(kT53)},
    {54, kT54, std::size(kT54)},
    {55, kT55, std::size(kT55)},
    {56, kT56, std::size(kT56)},
    {57, kT57, std::size(kT57)},
    {58, kT58, std::size(kT58)},
    {59, kT59, std::size(kT59)},
    {60, kT60, std::size(kT60)},
    {61, kT61, std::size(kT61)},
    {62, kT62, std::size(kT62)},
    {63, kT63, std::size(kT63)},
    {64, kT64, std::size(kT64)},
    {65, kT65, std::size(kT65)},
    {66, kT66, std::size(kT66)},
    {67, kT67, std::size(kT67)},
    {68, kT68, std::size(kT68)},
    {69, kT69, std::size(kT69)},
    {70, kT70, std::size(kT70)},
    {71, kT71, std::size(kT71)},
    {72, kT72, std::size(kT72)},
    {73, kT73, std::size(kT73)},
    {74, kT74, std::size(kT74)},
    {75, kT75, std::size(kT75)},
    {76, kT76, std::size(kT76)},
    {77, kT77, std::size(kT77)},
    {78, kT78, std::size(kT78)},
    {79, kT79, std::size(kT79)},
    {80, kT80, std::size(kT80)},
    {81, kT81, std::size(kT81)},
    {82, kT82, std::size(kT82)},
    {83, kT83, std::size(kT83)},
    {84, kT84, std::size(kT84)},
    {85, kT85, std::size(kT85)},
    {86, kT86, std::size(kT86)},
    {87, kT87, std::size(kT87)},
    {88, kT88, std::size(kT88)},
    {89, kT89, std::size(kT89)},
    {90, kT90, std::size(kT90)},
    {91, kT91, std::size(kT91)},
    {92, kT92, std::size(kT92)},
    {93, kT93, std::size(kT93)},
    {94, kT94, std::size(kT94)},
    {95, kT95, std::size(kT95)},
    {96, kT96, std::size(kT96)},
    {97, kT97, std::size(kT97)},
    {98, kT98, std::size(kT98)},
    {99, kT99, std::size(kT99)},
    {100, kT100, std::size(kT100)},
    {101, kT101, std::size(kT101)},
    {102, kT102, std::size(kT102)},
    {103, kT103, std::size(kT103)},
    {104, kT104, std::size(kT104)},
    {105, kT105, std::size(kT105)},
    {106, kT106, std::size(kT106)},
    {107, kT107, std::size(kT107)},
    {108, kT108, std::size(kT108)},
    {109, kT109, std::size(kT109)},
    {110, kT110, std::size(kT110)},
    {111, kT111, std::size(kT111)},
    {112, kT112, std::size(kT112)},
    {113, kT113, std::size(kT113)},
    {114, kT114, std::size(kT114)},
    {115, kT115, std::size(kT115)},
    {116, kT116, std::size(kT116)},
    {117, kT117, std::size(kT117)},
    {118, kT118, std::size(kT118)},
    {119, kT119, std::size(kT119)},
    {120, kT120, std::size(kT120)},
    {121, kT121, std::size(kT121)},
    {122, kT122, std::size(kT122)},
    {123, kT123, std::size(kT123)},
    {124, kT124, std::size(kT124)},
    {125, kT125, std::size(kT125)},
    {126, kT126, std::size(kT126)},
    {127, kT127, std::size(kT127)},
    {128, kT128, std::size(kT128)},
    {129, kT129, std::size(kT129)},
};
// The count has to be computed here, after the full definition: the header declares the array
// without a bound, so std::size cannot be applied to it in other files. With the entries 1 to 129
// the value is 129, and it follows when an entry is added. It is a constant expression, so it is
// already set before any start-up code of other files runs.
const std::size_t kSchemaTableCount = std::size(kSchemaTables);

}  // namespace QZSchema
