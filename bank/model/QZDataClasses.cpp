// The bank estimate's data classes: item tables, create hooks and the
// registration.
#include "bank/model/QZDataClasses.h"

#include <cmath>
#include <limits>

#include "Kalix/core/Kadate.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZOdhad.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/OwnershipShare.h"
#include "model/Posudek.h"

namespace {

constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

const QZConstructionRow kConstructionRows[24] = {
    {"Bourací práce", 2.00},
    {"Základy", 6.50},
    {"Svislé nosné konstrukce", 21.50},
    {"Vodorovné nosné konstrukce", 8.00},
    {"Schodiště", 2.50},
    {"Střešní konstrukce", 5.50},
    {"Střešní krytina", 3.00},
    {"Kanalizace", 3.00},
    {"Rozvod vody", 3.00},
    {"Rozvod elektro", 4.50},
    {"Rozvod plynu", 1.00},
    {"Ústřední topení", 5.00},
    {"Okna", 6.00},
    {"Dveře a vrata", 3.00},
    {"Vnitřní omítky a obklady", 8.50},
    {"Dlažby a podlahy", 3.00},
    {"Vybavení hygienických zařízení", 4.00},
    {"Vybavení kuchyní", 2.00},
    {"Ostatní vnitř. vybav.", 5.00},
    {"Venkovní omítky a obklady", 3.00},
    // The inspection protocol's further rows.
    {"Venkovní přípojky", 0.0},
    {"Venkovní úpravy", 0.0},
    {"Zpevněná přístupová komunikace", 0.0},
    {"Ostatní", 0.0},
};

// ---------------------------------------------------------------------------
// Item tables (in stream order)

// DC_QZ_ODHAD: 125 items
DataItem DC_QZ_ODHAD_items[] = {
    // methodology code (1025 = the bank's own; see the methodology choice table)
    {"Metodika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Last LV ID", DT_DWORD, 0, 0, 0, 1, nullptr},  // last identifier given to a title deed of the estimate
    {"Titulní obrázek", DT_FILE, 0, 0, 0, 1, nullptr},  // title-page picture
    {"Typ odhadu", DT_BYTE, 0, 0, 0, 1, nullptr},  // estimate kind (from the options, see defaults)
    {"Typ nemovitosti", DT_WORD, 0, 0, 0, 1, nullptr},  // property type code, group × 10 + subtype (property-type table)
    {"Typ nemovitosti NemzKey", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of the property type (pledged property)
    // code-book code text (P1) of the property type (pledged property)
    {"Typ nemovitosti NemzP1", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ nemovitosti NemdKey", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of the property type (kind of property)
    // code-book code text (P1) of the property type (kind of property)
    {"Typ nemovitosti NemdP1", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vestora version", DT_STRING, 0, 0, 0, 1, nullptr},  // program version text
    {"Typ stavby", DT_DWORD, 0, 0, 0, 1, nullptr},  // construction kind; 2, 4 and 5 value a future state
    {"Typ stavby Key", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of "Typ stavby"
    {"Typ stavby P1", DT_STRING, 0, 0, 0, 1, nullptr},  // code-book code text of "Typ stavby"
    {"Typ pozemku", DT_BYTE, 0, 0, 0, 1, nullptr},  // land kind
    {"Typ budovy", DT_DWORD, 0, 0, 0, 1, nullptr},  // building kind as a code-book code value
    {"Typ budovy Key", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of "Typ budovy"
    {"Typ budovy P1", DT_STRING, 0, 0, 0, 1, nullptr},  // code-book code text of "Typ budovy"
    {"Vypracovat jako", DT_BYTE, 0, 0, 0, 1, nullptr},  // prepare as (report variant)
    {"ID Workflow", DT_STRING, 0, 0, 0, 1, nullptr},  // workflow identifier of the bank's order
    {"ID Obchod akce", DT_STRING, 0, 0, 0, 1, nullptr},  // identifier of the business transaction
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},  // estimate number
    {"Číslo služby", DT_STRING, 0, 0, 0, 1, nullptr},  // service number
    {"Pobočka", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // branch (code-book code)
    {"Pobočka P1", DT_STRING, 0, 0, 0, 1, nullptr},  // branch code text
    {"SmerovaniWF", DT_DWORD, 0, 0, 0, 1, nullptr},  // workflow routing code
    {"Email", DT_STRING, 0, 0, 0, 1, nullptr},  // e-mail address of the estimate's contact
    {"Id odhadce", DT_DWORD, 0, 0, 0, 1, nullptr},  // estimator identifier
    {"Jméno odhadce", DT_STRING, 0, 0, 0, 1, nullptr},  // estimator's first name
    {"Příjmení odhadce", DT_STRING, 0, 0, 0, 1, nullptr},  // estimator's surname
    {"Datum započtení", DT_STRING, 0, 0, 0, 1, nullptr},  // date of inclusion (text d.m.yyyy)
    {"Datum započtení dtto", DT_BOOL, 0, 0, 0, 1, nullptr},  // date of inclusion "ditto" flag
    {"Datum prohlídky", DT_STRING, 0, 0, 0, 1, nullptr},  // inspection date (text)
    {"Datum vyhotovení", DT_STRING, 0, 0, 0, 1, nullptr},  // date of preparation (text d.m.yyyy)
    {"Datum vyhotovení dtto", DT_BOOL, 0, 0, 0, 1, nullptr},  // date of preparation "ditto" flag
    {"Dotaznik byt", DT_BOOL, 0, 0, 0, 1, nullptr},  // flat questionnaire present
    {"Počet vyhotovení", DT_WORD, 0, 0, 0, 1, nullptr},  // number of copies
    {"Číslo jednotky", DT_STRING, 0, 0, 0, 1, nullptr},  // unit number
    {"Parcelní číslo", DT_DATA_OBJECT, &DC_PC, 0, 0, 1, nullptr},  // parcel number, split into its parts
    {"Zastavěné pozemky", DT_STRING, 0, 0, 0, 1, nullptr},  // built-up parcels (text)
    {"Nezastavěné pozemky", DT_STRING, 0, 0, 0, 1, nullptr},  // unbuilt parcels (text)
    {"Pozemky PČ", DT_STRING, 0, 0, 0, 1, nullptr},  // parcel numbers (text)
    {"Vlastník pozemku dtto", DT_BOOL, 0, 0, 0, 1, nullptr},  // land owner same as building owner
    {"Podíl na budově", DT_BOOL, 0, 0, 0, 1, nullptr},  // share in the building
    {"Podíl na pozemku", DT_BOOL, 0, 0, 0, 1, nullptr},  // share in the land
    {"Stavby na pozemku", DT_BYTE, 0, 0, 0, 1, nullptr},  // buildings on the land: kind code
    {"Stavby na pozemku popis", DT_STRING, 0, 0, 0, 1, nullptr},  // buildings on the land: description
    {"Část obce", DT_STRING, 0, 0, 0, 1, nullptr},  // part of the municipality
    {"LV", DT_STRING, 0, 0, 0, 1, nullptr},  // title deed number (text)
    {"Multi LV", DT_BYTE, 0, 0, 0, 1, nullptr},  // several title deeds: 0 only the first title deed counts, non-zero all
    {"Vlastníci stavby", DT_LIST, &DC_QZ_VLASTNIK, 0, 0, 1, nullptr},  // building owners (text lines)
    {"Vlastníci pozemku", DT_LIST, &DC_QZ_VLASTNIK, 0, 0, 1, nullptr},  // land owners (text lines)
    {"Kraj", DT_BYTE, 0, 0, 0, 1, nullptr},  // region (kraj) index
    {"Region", DT_BYTE, 0, 0, 0, 1, nullptr},  // region index (second field)
    {"Okres", DT_BYTE, 0, 0, 0, 1, nullptr},  // district index
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},  // municipality code
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},  // cadastral-area index
    {"Kód KU", DT_DWORD, 0, 0, 0, 1, nullptr},  // cadastral-area code
    {"Kód obce", DT_DWORD, 0, 0, 0, 1, nullptr},  // municipality code
    {"Kód okres", DT_STRING, 0, 0, 0, 1, nullptr},  // district code text (LAU/NUTS form, e.g. "CZ0110")
    {"Kód region", DT_STRING, 0, 0, 0, 1, nullptr},  // region code text (e.g. "CZ011")
    {"Katastrální úřad", DT_DWORD, 0, 0, 0, 1, nullptr},  // cadastral office code
    {"Katastrální pracoviště", DT_DWORD, 0, 0, 0, 1, nullptr},  // cadastral workplace code
    {"Kraj txt", DT_STRING, 0, 0, 0, 1, nullptr},  // region name
    {"Okres txt", DT_STRING, 0, 0, 0, 1, nullptr},  // district name
    {"Obec txt", DT_STRING, 0, 0, 0, 1, nullptr},  // municipality name
    {"Katastrální území txt", DT_STRING, 0, 0, 0, 1, nullptr},  // cadastral-area name
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},  // street
    {"ČP", DT_STRING, 0, 0, 0, 1, nullptr},  // house number (číslo popisné)
    {"ČP nepřiděleno", DT_BOOL, 0, 0, 0, 1, nullptr},  // house number not assigned
    {"Typ ČPČE", DT_BYTE, 0, 0, 0, 1, nullptr},  // house number kind: 0 číslo popisné, 1 číslo evidenční
    {"ČO", DT_STRING, 0, 0, 0, 1, nullptr},  // orientation number (číslo orientační)
    {"Katastrální území", DT_DWORD, 0, 0, 0, 1, nullptr},  // cadastral area code (statistical)
    {"Počet obyvatel", DT_DWORD, 0, 0, 0, 1, nullptr},  // population of the municipality
    {"Nález", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // finding (formatted text)
    {"Budoucí stav", DT_BOOL, 0, 0, 0, 1, nullptr},  // a future state is valued
    {"Přístup ze silnice", DT_STRING, 0, 0, 0, 1, nullptr},  // access from the road
    {"Protokoly", DT_LIST, &DC_QZ_PROTOKOLY_ITEM, 0, 0, 1, nullptr},  // inspection protocols
    {"Místopis a rizika", DT_DATA_OBJECT, &DC_QZ_NALEZ, 0, 0, 1, nullptr},  // location and risks
    {"IngSite", DT_DWORD, 0, 0, 0, 1, nullptr},  // site code
    {"Ocenění", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},  // valuation of the building, current state
    // valuation of the building, future state
    {"Ocenění - budoucí stav", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},
    {"Ocenění pozemku", DT_DATA_OBJECT, &DC_QZ_OCENENI_POZEMEK, 0, 0, 1, nullptr},  // valuation of land and accessories
    {"Objekty", DT_LIST, &DC_QZ_AREAL_ITEM, 0, 0, 1, nullptr},  // objects of a compound (areál)
    // cost-approach objects, current state (bundle of review objects)
    {"Objects", DT_BUNDLE, "TKaObject", 0, 0, 1, nullptr},
    {"ObjectsF", DT_BUNDLE, "TKaObject", 0, 0, 1, nullptr},  // cost-approach objects, future state
    {"Supervize", DT_DATA_OBJECT, &DC_QZ_SUPERVIZE, 0, 0, 1, nullptr},  // supervision
    {"Is Výnosová metoda", DT_BOOL, 0, 0, 0, 1, nullptr},  // income method used
    {"Výnosová metoda", DT_DATA_OBJECT, &DC_QZ_VYNOS, 0, 0, 1, nullptr},  // income method, current state
    {"Výnosová metoda F", DT_DATA_OBJECT, &DC_QZ_VYNOS, 0, 0, 1, nullptr},  // income method, future state
    {"Is Přehled jednotek", DT_BOOL, 0, 0, 0, 1, nullptr},  // units overview used
    {"Tabulka jednotek", DT_DATA_OBJECT, &DC_QZ_JEDNOTKY, 0, 0, 1, nullptr},  // units overview
    {"Podklady", DT_DATA_OBJECT, &DC_QZ_PODKLADY, 0, 0, 1, nullptr},  // documents and attachments
    {"Rekapitulace", DT_DATA_OBJECT, &DC_QZ_REKAPITULACE, 0, 0, 1, nullptr},  // recapitulation and usual price
    {"Podklady seznam", DT_STRING, 0, 0, 0, 1, nullptr},  // list of documents (text)
    {"Klient neni objednatel", DT_BOOL, 0, 0, 0, 1, nullptr},  // client is not the orderer
    {"Klient", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},  // client (address record)
    {"Jmeno klienta", DT_STRING, 0, 0, 0, 1, nullptr},  // client's name (text)
    {"Obchodní zástupce", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},  // sales representative (address record)
    {"Objednatel", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},  // orderer (address record)
    {"Znalec", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},  // expert/estimator (address record)
    // share (ownership share record) of the estimate
    {"SPodíl", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},  // ownership share of the valued property
    {"PDF Odhad", DT_FILE, 0, 0, 0, 1, nullptr},  // PDF of the estimate
    {"Odhad filename", DT_STRING, 0, 0, 0, 1, nullptr},  // file name of the estimate PDF
    {"Odhad filetype", DT_STRING, 0, 0, 0, 1, nullptr},  // file type of the estimate PDF
    {"Odhad hash", DT_STRING, 0, 0, 0, 1, nullptr},  // SHA-1 of the estimate PDF, 40 hexadecimal digits
    {"PDF Supervize", DT_FILE, 0, 0, 0, 1, nullptr},  // PDF of the supervision
    {"Supervize filename", DT_STRING, 0, 0, 0, 1, nullptr},  // file name of the supervision PDF
    {"Supervize filetype", DT_STRING, 0, 0, 0, 1, nullptr},  // file type of the supervision PDF
    {"Supervize hash", DT_STRING, 0, 0, 0, 1, nullptr},  // SHA-1 of the supervision PDF
    {"Vazby", DT_LIST, &DC_QZ_LV_VAZBA, 0, 0, 1, nullptr},  // parcel-building links
    {"Typ jednotky txt", DT_STRING, 0, 0, 0, 1, nullptr},  // unit kind text
    {"Listy vlastnictví", DT_LIST, &DC_PART, 0, 0, 0, nullptr},  // title deeds (output only)
    {"IsValidated", DT_BOOL, 0, 0, 0, 0, nullptr},  // title deeds verified against the cadastre (output only)
    {"Osoby", DT_LIST, &DC_LV_VLASTNIK, 0, 0, 0, nullptr},  // persons (output only)
    {"ListyVlastnictvi", DT_LIST, &DC_PART, 0, 0, 0, nullptr},  // title deeds (output only, XML form)
    {"Pozemky", DT_LIST, &DC_LV_POZEMEK, 0, 0, 0, nullptr},  // parcels (output only)
    {"Budovy", DT_LIST, &DC_LV_STAVBA, 0, 0, 0, nullptr},  // buildings (output only)
    {"OstatniStavby", DT_LIST, &DC_LV_STAVBA, 0, 0, 0, nullptr},  // other structures (output only)
    {"Emaily", DT_LIST, &DC_QZ_EMAIL, 0, 0, 0, nullptr},  // e-mail addresses (output only)
    {"Version", DT_DATA_OBJECT, &DC_QZ_VERSION, 0, 0, 0, nullptr},  // program version record (output only)
    {"SmerovaniChoice", DT_DWORD, 0, 0, 0, 0, nullptr},  // routing choice (output only)
    {"TypDokladu", DT_DWORD, 0, 0, 0, 0, nullptr},  // document kind (output only)
    // output kind: 0 external estimate, 1 internal estimate, 3 external protocol, 4 internal protocol (output only)
    {"TypVystupu", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"INEX", DT_BOOL, 0, 0, 0, 1, nullptr},  // INEX flag
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_PC: 5 items
DataItem DC_PC_items[] = {
    {"Kmen", DT_STRING, 0, 0, 0, 1, nullptr},  // parcel stem number
    {"PozDíl", DT_STRING, 0, 0, 0, 1, nullptr},  // parcel subdivision and part, written subdivision.part
    {"Poz", DT_STRING, 0, 0, 0, 1, nullptr},  // parcel subdivision (before the dot)
    {"Díl", DT_STRING, 0, 0, 0, 1, nullptr},  // parcel part (after the dot)
    {"PC", DT_STRING, 0, 0, 0, 1, nullptr},  // composed parcel number
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_POZEMEK: 13 items
DataItem DC_QZ_POZEMEK_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},  // index within the list
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name
    {"Parcelní číslo", DT_DATA_OBJECT, &DC_PC, 0, 0, 1, nullptr},  // parcel number
    {"Katastrální území", DT_DWORD, 0, 0, 0, 1, nullptr},  // cadastral-area code
    {"Název kú", DT_STRING, 0, 0, 0, 1, nullptr},  // cadastral-area name
    {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // area of the parcel
    {"Jednotková cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price
    {"Jednotková cena B", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price, second variant
    {"Zastavěno", DT_BOOL, 0, 0, 0, 1, nullptr},  // built up
    {"IsValid", DT_BOOL, 0, 0, 0, 1, nullptr},  // valid
    {"CislovaniCode", DT_DWORD, 0, 0, 0, 1, nullptr},  // parcel numbering code (land register or simplified)
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},  // share numerator
    {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},  // share denominator
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_OCENENI_POZEMEK: 39 items
DataItem DC_QZ_OCENENI_POZEMEK_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name
    {"Popis pozemku", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the land
    {"Separator", DT_STRING, 0, 0, 0, 1, nullptr},  // separator text
    {"Pozemky ruzne KU", DT_BOOL, 0, 0, 0, 1, nullptr},  // parcels in different cadastral areas
    {"IsPozemkyPrehled", DT_BOOL, 0, 0, 0, 1, nullptr},  // parcels overview
    {"Pozemky", DT_LIST, &DC_QZ_POZEMEK, 0, 0, 1, nullptr},  // parcels valued
    {"Pozemky ostatní", DT_LIST, &DC_QZ_POZEMEK, 0, 0, 1, nullptr},  // other parcels
    {"Příslušenství", DT_LIST, &DC_QZ_PRISLUSENSTVI_ITEM, 0, 0, 1, nullptr},  // accessories and other structures
    {"Příslušenství txt", DT_STRING, 0, 0, 0, 0, nullptr},  // accessories, text
    {"Ostatní stavby", DT_DWORD, 0, 0, 0, 1, nullptr},  // other structures
    {"Jednotková cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price
    {"Jednotková cena B", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price, second variant
    {"Celková cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total price (result)
    {"Celková cena B", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total price, second variant (result)
    {"Výměra celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total area of the land
    {"Užívání pozemku", DT_STRING, 0, 0, 0, 1, nullptr},  // use of the land
    {"Elektřina", DT_BOOL, 0, 0, 0, 1, nullptr},  // electricity connected
    {"Vodovod", DT_BOOL, 0, 0, 0, 1, nullptr},  // water main connected
    {"Vodovod vlastní", DT_BOOL, 0, 0, 0, 1, nullptr},  // own water supply
    {"Kanalizace", DT_BOOL, 0, 0, 0, 1, nullptr},  // sewer connected
    {"Kanalizace vlastní", DT_BOOL, 0, 0, 0, 1, nullptr},  // own sewage
    {"Plynovod", DT_BOOL, 0, 0, 0, 1, nullptr},  // gas connected
    {"Plynovod vlastní", DT_BOOL, 0, 0, 0, 1, nullptr},  // own gas supply
    {"Přístup", DT_BOOL, 0, 0, 0, 1, nullptr},  // access
    {"Kabel", DT_BOOL, 0, 0, 0, 1, nullptr},  // cable connection
    {"Elektřina BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // electricity connected (flat building)
    {"Vodovod BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // water main connected (flat building)
    {"Vodovod vlastní BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // own water supply (flat building)
    {"Kanalizace BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // sewer connected (flat building)
    {"Kanalizace vlastní BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // own sewage (flat building)
    {"Plynovod BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // gas connected (flat building)
    {"Plynovod vlastní BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // own gas supply (flat building)
    {"Přístup BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // access (flat building)
    {"Kabel BS", DT_BOOL, 0, 0, 0, 1, nullptr},  // cable connection (flat building)
    {"Stavebně právní vztah", DT_STRING, 0, 0, 0, 1, nullptr},  // building-law relation
    {"Územní plán", DT_BYTE, 0, 0, 0, 1, nullptr},  // zoning plan state
    {"Regulační plán", DT_BYTE, 0, 0, 0, 1, nullptr},  // regulation plan state
    {"Územní rozhodnutí", DT_BYTE, 0, 0, 0, 1, nullptr},  // zoning decision state
    {"Stavební povolení", DT_BYTE, 0, 0, 0, 1, nullptr},  // building permit state
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_PRISLUSENSTVI_ITEM: 40 items
DataItem DC_QZ_PRISLUSENSTVI_ITEM_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},  // index within the list
    {"DruhOstatniStavby", DT_DWORD, 0, 0, 0, 1, nullptr},  // kind of other structure
    {"Typ", DT_DWORD, 0, 0, 0, 1, nullptr},  // kind
    {"Identifikace", DT_STRING, 0, 0, 0, 1, nullptr},  // identification text
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name
    {"NázevCode", DT_DWORD, 0, 0, 0, 1, nullptr},  // name code
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description
    {"Parcelní číslo", DT_STRING, 0, 0, 0, 1, nullptr},  // parcel number
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // note
    {"IsUsed", DT_BOOL, 0, 0, 0, 1, nullptr},  // used in the valuation
    {"IsKN", DT_BOOL, 0, 0, 0, 1, nullptr},  // recorded in the land register
    {"StavbaIdx", DT_DWORD, 0, 0, 0, 1, nullptr},  // index of the building
    {"Množství", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // quantity
    {"Jednotka", DT_STRING, 0, 0, 0, 1, nullptr},  // unit of measure
    {"Jednotková cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price
    {"Reprodukční cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // reproduction price
    {"Opotřebení", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // wear in %
    {"Věcná hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value
    {"IdJedKN", DT_STRING, 0, 0, 0, 1, nullptr},  // unit identifier in the land register
    {"CisloStavby", DT_STRING, 0, 0, 0, 1, nullptr},  // building number
    {"CisloJednotky", DT_STRING, 0, 0, 0, 1, nullptr},  // unit number
    {"PomocnaIdent", DT_STRING, 0, 0, 0, 1, nullptr},  // auxiliary identification text
    {"PomocnaIdentBudova", DT_STRING, 0, 0, 0, 1, nullptr},  // auxiliary identification of the building
    {"IsPomocnaIdent", DT_BYTE, 0, 0, 0, 1, nullptr},  // identification flag of the parcel
    {"IsPomocnaIdentBudova", DT_BYTE, 0, 0, 0, 1, nullptr},  // identification flag of the building
    {"CP", DT_STRING, 0, 0, 0, 0, nullptr},  // house number text
    {"TypRadBudovy", DT_BYTE, 0, 0, 0, 0, nullptr},  // building row kind
    {"TypStavbyCode", DT_DWORD, 0, 0, 0, 0, nullptr},  // building type code
    {"CastObceCode", DT_DWORD, 0, 0, 0, 0, nullptr},  // part-of-municipality code
    {"ZpusobVyuzitiCode", DT_DWORD, 0, 0, 0, 0, nullptr},  // use code
    {"ZpusobVyuzitiCodeJedn", DT_DWORD, 0, 0, 0, 0, nullptr},  // use code of the unit
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},  // share numerator
    {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},  // share denominator
    {"Podil P1", DT_DWORD, 0, 0, 0, 1, nullptr},  // land share numerator
    {"Podil P2", DT_DWORD, 0, 0, 0, 1, nullptr},  // land share denominator
    {"IdxLV2Budova", DT_DWORD, 0, 0, 0, 0, nullptr},  // index of the title deed of the building
    {"IdxLV", DT_DWORD, 0, 0, 0, 0, nullptr},  // index of the title deed
    {"Id", DT_STRING, 0, 0, 0, 0, nullptr},  // identifier
    {"IdParcela", DT_STRING, 0, 0, 0, 0, nullptr},  // parcel identifier
    {"Pozemky", DT_LIST, &DC_QZ_KREF, 0, 0, 0, nullptr},  // parcels
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The flat-type group, stored alike by the valuation of a property and its
// bank form.
#define QZ_FLAT_TYPE_ITEMS \
    {"Typ bytu kód", DT_DWORD, 0, 0, 0, 1, nullptr}, /* flat type code */                    \
    {"Typ bytu1 kód", DT_DWORD, 0, 0, 0, 1, nullptr}, /* flat type 1 code */                 \
    {"Typ bytu2 kód", DT_DWORD, 0, 0, 0, 1, nullptr}, /* flat type 2 code */                 \
    {"Typ bytu3 kód", DT_DWORD, 0, 0, 0, 1, nullptr}, /* flat type 3 code */                 \
    {"Počet místností bytu1", DT_WORD, 0, 0, 0, 1, nullptr}, /* rooms of flat type 1 */      \
    {"Počet místností bytu2", DT_WORD, 0, 0, 0, 1, nullptr}, /* rooms of flat type 2 */      \
    {"Počet místností bytu3", DT_WORD, 0, 0, 0, 1, nullptr}, /* rooms of flat type 3 */      \
    {"Počet kuchyní bytu1", DT_WORD, 0, 0, 0, 1, nullptr}, /* kitchens of flat type 1 */     \
    {"Počet kuchyní bytu2", DT_WORD, 0, 0, 0, 1, nullptr}, /* kitchens of flat type 2 */     \
    {"Počet kuchyní bytu3", DT_WORD, 0, 0, 0, 1, nullptr}, /* kitchens of flat type 3 */     \
    {"Kuchyňský kout bytu1", DT_BOOL, 0, 0, 0, 1, nullptr}, /* kitchenette in flat type 1 */ \
    {"Kuchyňský kout bytu2", DT_BOOL, 0, 0, 0, 1, nullptr}, /* kitchenette in flat type 2 */ \
    {"Kuchyňský kout bytu3", DT_BOOL, 0, 0, 0, 1, nullptr}, /* kitchenette in flat type 3 */

// DC_QZ_OCENENI: 116 items
DataItem DC_QZ_OCENENI_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description
    {"Počet PP podlaží", DT_WORD, 0, 0, 0, 1, nullptr},  // number of underground floors
    {"Počet NP podlaží", DT_WORD, 0, 0, 0, 1, nullptr},  // number of floors above ground
    {"Počet bytových jednotek", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of flats
    {"Počet nebytových jednotek", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of non-residential units
    {"Podíl bytových jednotek", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // share of flats in %
    {"Podíl nebytových jednotek", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // share of non-residential units in %
    {"Typy bytových jednotek", DT_STRING, 0, 0, 0, 1, nullptr},  // flat types, text
    {"Zastavěná plocha 1NP", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // built-up area of the first floor (formula)
    {"Celková užitná plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // total usable area (formula)
    {"Celková nebytová plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // total non-residential area (formula)
    {"Garáže", DT_BOOL, 0, 0, 0, 1, nullptr},  // garages present
    {"Počet stání", DT_WORD, 0, 0, 0, 1, nullptr},  // number of parking places
    {"Cena garáže", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price of the garage
    {"IsGStani", DT_BOOL, 0, 0, 0, 1, nullptr},  // garage places
    {"IsGUzamcena", DT_BOOL, 0, 0, 0, 1, nullptr},  // lockable garage
    {"IsGSamostatna", DT_BOOL, 0, 0, 0, 1, nullptr},  // detached garage
    {"Rekonstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // reconstruction text
    {"Rekonstrukce rok", DT_STRING, 0, 0, 0, 1, nullptr},  // reconstruction year, text
    {"Rekolaudace", DT_STRING, 0, 0, 0, 1, nullptr},  // re-approval text
    {"Rekolaudace rok", DT_WORD, 0, 0, 0, 1, nullptr},  // year of re-approval
    {"Užívání nemovitosti", DT_BYTE, 0, 0, 0, 1, nullptr},  // use of the property
    {"Procento užívání nemovitosti", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // percentage of use of the property
    {"Is procento užívání", DT_BOOL, 0, 0, 0, 0, nullptr},  // percentage of use given
    {"Druh konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},  // construction kind
    {"Jiný druh konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // other construction kind, text
    {"Is jiný druh konstrukce", DT_BOOL, 0, 0, 0, 0, nullptr},  // another construction kind
    {"Vhodnost k trvalému bydlení", DT_BYTE, 0, 0, 0, 1, nullptr},  // suitability for permanent living
    {"IsNebyty", DT_BOOL, 0, 0, 0, 0, nullptr},  // non-residential spaces present
    // floor area of non-residential spaces (formula)
    {"Podlahová plocha nebytových prostor", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    QZ_FLAT_TYPE_ITEMS
    {"Typ jednotky", DT_BYTE, 0, 0, 0, 1, nullptr},  // unit kind
    {"Typ jednotky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // unit kind, text
    {"Dispozice jednotek", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units
    {"Dispozice jednotek txt", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units, text
    {"Podlaží", DT_BYTE, 0, 0, 0, 1, nullptr},  // floor
    {"Podlaží txt", DT_STRING, 0, 0, 0, 0, nullptr},  // floor text
    {"Orientace", DT_STRING, 0, 0, 0, 1, nullptr},  // orientation text
    {"Orientace kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // orientation code
    {"Vytápění", DT_STRING, 0, 0, 0, 1, nullptr},  // heating text
    {"Vytápění kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // heating, code-book code
    {"Typ konstrukce kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // construction type, code-book code
    {"Popis konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the construction
    {"Typ konstrukce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // construction type, text
    {"Převažující užívání", DT_STRING, 0, 0, 0, 1, nullptr},  // prevailing use
    {"Popis jednotky", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the unit
    {"Jednotková cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price
    {"Jednotková cena balkonů", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price of balconies
    {"Jednotková cena příslušenství", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price of accessories
    {"Jednotková cena celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total unit price
    {"Popis budovy", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the building
    {"Typ budovy", DT_BYTE, 0, 0, 0, 1, nullptr},  // building kind
    {"Typ budovy txt", DT_STRING, 0, 0, 0, 0, nullptr},  // building kind, text
    {"Počet sekcí", DT_WORD, 0, 0, 0, 1, nullptr},  // number of sections
    {"Výtah", DT_BYTE, 0, 0, 0, 1, nullptr},  // lift
    {"Stáří budovy", DT_WORD, 0, 0, 0, 1, nullptr},  // age of the building in years
    {"Další životnost", DT_WORD, 0, 0, 0, 1, nullptr},  // remaining service life in years
    {"Rok kolaudace budovy", DT_WORD, 0, 0, 0, 1, nullptr},  // year of the building's approval for use
    {"Opotřebení", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // wear in %
    {"Opotřebení budovy", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // wear of the building in %
    {"Závady", DT_STRING, 0, 0, 0, 1, nullptr},  // defects
    {"Forma užívání", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // form of use, code-book code
    {"Forma užívání txt", DT_STRING, 0, 0, 0, 0, nullptr},  // form of use, text
    {"Plocha", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},  // floor areas of the building or unit
    {"Plocha B", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},  // balcony areas
    {"Plocha T", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},  // terrace areas
    {"Plocha celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total area
    {"Plocha J celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total unit area
    {"Plocha B celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total balcony area
    {"Plocha T celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total terrace area
    {"Obestavěný prostor", DT_LIST, &DC_OP, 0, 0, 1, nullptr},  // built-up volume parts
    {"Konstrukce", DT_LIST, &DC_QZ_KONSTRUKCE, 0, 0, 1, nullptr},  // construction elements with weights
    // construction elements in pairs for printing (filled for output)
    {"Konstrukce tisk", DT_LIST, &DC_QZ_KONSTRUKCE_TISK, 0, 0, 0, nullptr},
    {"Popis konstrukcí", DT_STRING, 0, 0, 0, 0, nullptr},  // description of the construction elements
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},  // wear (analytical method)
    {"Stav stavby", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // state of the building, code-book code
    {"Stav stavby txt", DT_STRING, 0, 0, 0, 0, nullptr},  // state of the building, text
    // reconstruction kinds of the building, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce", DT_DWORD, 0, 0, 0, 1, nullptr},
    // reconstruction kinds of the unit, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce J", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rekonstrukce stavby", DT_DWORD, 0, 0, 0, 1, nullptr},  // partial reconstruction kind of the building
    // year of the last complete reconstruction of the building (0xFFFFFFFF none)
    {"Rekonstrukce stavby rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    // year of the last partial reconstruction of the building (0xFFFFFFFF none)
    {"Dílčí rekonstrukce rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Dílčí rekonstrukce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // partial reconstruction of the building, text
    {"Stav jednotky", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // state of the unit, code-book code
    {"Stav jednotky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // state of the unit, text
    {"Rekonstrukce jednotky", DT_DWORD, 0, 0, 0, 1, nullptr},  // partial reconstruction kind of the unit
    // year of the last complete reconstruction of the unit (0xFFFFFFFF none)
    {"Rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    // year of the last partial reconstruction of the unit (0xFFFFFFFF none)
    {"Dílčí rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Dílčí rekonstrukce jednotky txt", DT_STRING, 0, 0, 0, 1, nullptr},  // partial reconstruction of the unit, text
    {"Popis dílčí rekonstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the partial reconstruction
    {"Cena jednotky", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price of the unit
    {"IsZávady", DT_BOOL, 0, 0, 0, 1, nullptr},  // building defects present
    {"IsZávadyJednotky", DT_BOOL, 0, 0, 0, 1, nullptr},  // unit defects present
    {"Závady stavby", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // defects of the building
    {"Závady jednotky", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // defects of the unit
    {"Ocenění nedokončené stavby", DT_BOOL, 0, 0, 0, 1, nullptr},  // valuation of an unfinished building
    {"Rozestavěnost typ", DT_BYTE, 0, 0, 0, 1, nullptr},  // kind of progress entry
    {"Rozestavěnost", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // construction progress in %
    {"Popis nedokončené stavby", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the unfinished building
    {"Obestavěný prostor celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total built-up volume (result)
    {"Reprodukční hodnota", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // reproduction value (result)
    {"Věcná hodnota", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // cost value (result)
    {"IdStavbaLV", DT_DWORD, 0, 0, 0, 1, nullptr},  // building identifier on the title deed
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_KONSTRUKCE: 8 items
DataItem DC_QZ_KONSTRUKCE_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name of the construction element
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description
    {"Podíl", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // weight of the element in %
    {"Rozestavěnost", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // progress of the element in %
    {"Stáří", DT_WORD, 0, 0, 0, 1, nullptr},  // age in years
    {"Životnost", DT_WORD, 0, 0, 0, 1, nullptr},  // service life in years
    {"Celková životnost", DT_WORD, 0, 0, 0, 1, nullptr},  // total service life in years
    {"Opotřebení", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // wear in %
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_KONSTRUKCE_TISK: 4 items
DataItem DC_QZ_KONSTRUKCE_TISK_items[] = {
    {"Název1", DT_STRING, 0, 0, 0, 0, nullptr},  // first name of a pair
    {"Popis1", DT_STRING, 0, 0, 0, 0, nullptr},  // description of file 1
    {"Název2", DT_STRING, 0, 0, 0, 0, nullptr},  // second name of a pair
    {"Popis2", DT_STRING, 0, 0, 0, 0, nullptr},  // description of file 2
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_ADDITIONAL: 75 items
DataItem DC_QZ_ADDITIONAL_items[] = {
    {"OP celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total built-up volume
    {"ZP celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total built-up area
    {"UP celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total usable area
    {"Počet PP podlaží", DT_WORD, 0, 0, 0, 1, nullptr},  // number of underground floors
    {"Počet NP podlaží", DT_WORD, 0, 0, 0, 1, nullptr},  // number of floors above ground
    {"Počet bytových jednotek", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of flats
    {"Počet nebytových jednotek", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of non-residential units
    {"Plocha bytových jednotek", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // area of the flats
    {"Plocha nebytových jednotek", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // area of the non-residential units
    {"Podíl bytových jednotek", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // share of flats in %
    {"Podíl nebytových jednotek", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // share of non-residential units in %
    {"Počet bytových jednotek RD", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of flats in the family house
    {"Typ bytu kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // flat type code
    {"Typ bytu1 kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // flat type 1 code
    {"Typ bytu2 kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // flat type 2 code
    {"Typ bytu3 kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // flat type 3 code
    {"Typy bytových jednotek", DT_STRING, 0, 0, 0, 1, nullptr},  // flat types, text
    {"Počet místností bytu1", DT_WORD, 0, 0, 0, 1, nullptr},  // rooms of flat type 1
    {"Počet místností bytu2", DT_WORD, 0, 0, 0, 1, nullptr},  // rooms of flat type 2
    {"Počet místností bytu3", DT_WORD, 0, 0, 0, 1, nullptr},  // rooms of flat type 3
    {"Počet kuchyní bytu1", DT_WORD, 0, 0, 0, 1, nullptr},  // kitchens of flat type 1
    {"Počet kuchyní bytu2", DT_WORD, 0, 0, 0, 1, nullptr},  // kitchens of flat type 2
    {"Počet kuchyní bytu3", DT_WORD, 0, 0, 0, 1, nullptr},  // kitchens of flat type 3
    {"Kuchyňský kout bytu1", DT_BOOL, 0, 0, 0, 1, nullptr},  // kitchenette in flat type 1
    {"Kuchyňský kout bytu2", DT_BOOL, 0, 0, 0, 1, nullptr},  // kitchenette in flat type 2
    {"Kuchyňský kout bytu3", DT_BOOL, 0, 0, 0, 1, nullptr},  // kitchenette in flat type 3
    {"Dispozice jednotek", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units
    {"Dispozice jednotek txt", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units, text
    {"Garáže", DT_BOOL, 0, 0, 0, 1, nullptr},  // garages present
    {"Počet stání", DT_WORD, 0, 0, 0, 1, nullptr},  // number of parking places
    {"Forma užívání", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // form of use, code-book code
    {"Forma užívání txt", DT_STRING, 0, 0, 0, 0, nullptr},  // form of use, text
    {"Vytápění", DT_STRING, 0, 0, 0, 1, nullptr},  // heating text
    {"Vytápění kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // heating, code-book code
    {"Stav stavby", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // state of the building, code-book code
    {"Stav stavby txt", DT_STRING, 0, 0, 0, 0, nullptr},  // state of the building, text
    {"Typ konstrukce kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // construction type, code-book code
    {"Typ konstrukce txt", DT_STRING, 0, 0, 0, 1, nullptr},  // construction type, text
    {"Popis konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the construction
    // floor area of non-residential spaces (formula)
    {"Podlahová plocha nebytových prostor", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Podlaží", DT_BYTE, 0, 0, 0, 1, nullptr},  // floor
    {"Podlaží txt", DT_STRING, 0, 0, 0, 1, nullptr},  // floor text
    {"Orientace", DT_STRING, 0, 0, 0, 1, nullptr},  // orientation text
    {"Orientace kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // orientation code
    // reconstruction kinds of the building, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce", DT_DWORD, 0, 0, 0, 1, nullptr},
    // reconstruction kinds of the unit, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce J", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rekonstrukce stavby", DT_DWORD, 0, 0, 0, 1, nullptr},  // partial reconstruction kind of the building
    // year of the last complete reconstruction of the building (0xFFFFFFFF none)
    {"Rekonstrukce stavby rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    // year of the last partial reconstruction of the building (0xFFFFFFFF none)
    {"Dílčí rekonstrukce rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Dílčí rekonstrukce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // partial reconstruction of the building, text
    {"Rekolaudace", DT_STRING, 0, 0, 0, 1, nullptr},  // re-approval text
    {"Rekolaudace rok", DT_WORD, 0, 0, 0, 1, nullptr},  // year of re-approval
    {"Užívání nemovitosti", DT_BYTE, 0, 0, 0, 1, nullptr},  // use of the property
    {"Procento užívání nemovitosti", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // percentage of use of the property
    {"Is procento užívání", DT_BOOL, 0, 0, 0, 0, nullptr},  // percentage of use given
    {"Vhodnost k trvalému bydlení", DT_BYTE, 0, 0, 0, 1, nullptr},  // suitability for permanent living
    {"IsZávady", DT_BOOL, 0, 0, 0, 1, nullptr},  // building defects present
    {"Závady", DT_STRING, 0, 0, 0, 1, nullptr},  // defects
    {"IsZávadyJednotky", DT_BOOL, 0, 0, 0, 1, nullptr},  // unit defects present
    {"Závady jednotky", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // defects of the unit
    {"Závady stavby", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // defects of the building
    {"Stav jednotky", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // state of the unit, code-book code
    {"Stav jednotky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // state of the unit, text
    {"Rekonstrukce jednotky", DT_DWORD, 0, 0, 0, 1, nullptr},  // partial reconstruction kind of the unit
    // year of the last complete reconstruction of the unit (0xFFFFFFFF none)
    {"Rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    // year of the last partial reconstruction of the unit (0xFFFFFFFF none)
    {"Dílčí rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Dílčí rekonstrukce jednotky txt", DT_STRING, 0, 0, 0, 1, nullptr},  // partial reconstruction of the unit, text
    {"Popis dílčí rekonstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the partial reconstruction
    {"Typ budovy", DT_BYTE, 0, 0, 0, 1, nullptr},  // building kind
    {"Typ budovy txt", DT_STRING, 0, 0, 0, 0, nullptr},  // building kind, text
    {"Počet sekcí", DT_WORD, 0, 0, 0, 1, nullptr},  // number of sections
    {"Výtah", DT_BYTE, 0, 0, 0, 1, nullptr},  // lift
    {"Popis budovy", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the building
    {"Opotřebení budovy", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // wear of the building in %
    {"Rok kolaudace budovy", DT_WORD, 0, 0, 0, 1, nullptr},  // year of the building's approval for use
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_AREAL_ITEM: 4 items
DataItem DC_QZ_AREAL_ITEM_items[] = {
    {"Stavba číslo", DT_WORD, 0, 0, 0, 0, nullptr},  // number of the building in the compound
    {"Stavba na pozemku", DT_STRING, 0, 0, 0, 1, nullptr},  // building on the parcel, text
    {"Ocenění", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},  // valuation, current state
    {"Ocenění - budoucí stav", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},  // valuation, future state
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_NALEZ: 59 items
DataItem DC_QZ_NALEZ_items[] = {
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the location
    {"Počet obyvatel", DT_DWORD, 0, 0, 0, 1, nullptr},  // population
    // class of the municipality in the supervision's table (1 to 3; 255 none)
    {"Kategorie obce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Poloha vzhledem k užívání", DT_BYTE, 0, 0, 0, 1, nullptr},  // location with respect to use
    {"Nemovitost v KN", DT_BYTE, 0, 0, 0, 1, nullptr},  // property recorded in the land register
    {"Vznikla věc", DT_BYTE, 0, 0, 0, 1, nullptr},  // a separate thing has come into being
    {"Poznámka vztah ke KN", DT_STRING, 0, 0, 0, 1, nullptr},  // note on the land-register relation
    {"DostupnostAutem", DT_DWORD, 0, 0, 0, 1, nullptr},  // accessibility by car, code
    {"DostupnostPesky", DT_DWORD, 0, 0, 0, 1, nullptr},  // accessibility on foot, code
    {"Okolí nemovitosti kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // surroundings of the property, code
    {"Poloha v obci kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // location in the municipality, code
    {"Nezohledněná rizika", DT_BOOL, 0, 0, 0, 1, nullptr},  // risks not considered
    {"Nezohledněná rizika v OC", DT_STRING, 0, 0, 0, 1, nullptr},  // risks not considered in the usual price
    {"Záplavové území", DT_BYTE, 0, 0, 0, 1, nullptr},  // flood zone
    {"Pojištění proti povodni", DT_BYTE, 0, 0, 0, 1, nullptr},  // flood insurance
    {"Rok poškození", DT_STRING, 0, 0, 0, 1, nullptr},  // year of damage
    {"RPZ", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // RPZ code (code-book code)
    {"RPZ Key", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of RPZ
    {"RPZ P1", DT_STRING, 0, 0, 0, 1, nullptr},  // code text of RPZ
    {"Poznámka povodně a záplavy", DT_STRING, 0, 0, 0, 1, nullptr},  // note on floods
    {"Nedořešený přístup", DT_BOOL, 0, 0, 0, 1, nullptr},  // unresolved access
    {"Věcné břemeno", DT_BOOL, 0, 0, 0, 1, nullptr},  // easement
    {"Předkupní právo", DT_BOOL, 0, 0, 0, 1, nullptr},  // pre-emption right
    {"Ostatní omezení", DT_BOOL, 0, 0, 0, 1, nullptr},  // other restrictions
    {"Omezení zahrnutá v ceně", DT_BYTE, 0, 0, 0, 1, nullptr},  // restrictions included in the price
    {"Poznámka omezení zahrnutá v ceně", DT_STRING, 0, 0, 0, 1, nullptr},  // note on restrictions included in the price
    {"Is Majetkoprávní vztah", DT_BOOL, 0, 0, 0, 1, nullptr},  // property-law relation present
    {"Majetkoprávní vztah", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // property-law relation, text
    {"Druhy rizik", DT_DWORD, 0, 0, 0, 1, nullptr},  // risk kinds, bit set
    {"Druhy rizik ano", DT_DWORD, 0, 0, 0, 1, nullptr},  // risk kinds answered yes, bit set
    {"Rating rizika", DT_DWORD, 0, 0, 0, 1, nullptr},  // risk rating
    // list of restrictions (filled for output)
    {"Seznam omezení", DT_LIST, &DC_QZ_SEZNAM_OMEZENI_ITEM, 0, 0, 0, nullptr},
    {"Nedořešený přístup popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the unresolved access
    {"Věcné břemeno popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the easement
    {"Předkupní právo popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the pre-emption right
    {"Zánik stavby popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the building's end
    {"Záplavová oblast popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the flood area
    {"Ostatní omezení popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of other restrictions
    {"Cizi pozemek popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of land owned by others
    {"Socialni riziko popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of social risk
    {"Prirodni rizika popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of natural risks
    {"Znecisteni popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of contamination
    {"Hluk popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of noise
    {"Evidence KN popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of the land-register record
    {"Ostatní FP omezení popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of other restrictions (second form)
    {"Ostatní FP omezení", DT_BOOL, 0, 0, 0, 1, nullptr},  // other restrictions (second form)
    {"RPZ txt", DT_STRING, 0, 0, 0, 1, nullptr},  // RPZ text
    {"Rating rizika txt", DT_STRING, 0, 0, 0, 0, nullptr},  // risk rating text
    {"Is Omezení práv", DT_BOOL, 0, 0, 0, 0, nullptr},  // restriction of rights present
    {"Is titul rizika", DT_BOOL, 0, 0, 0, 0, nullptr},  // risk title present
    {"Omezení vlastnických práv txt", DT_STRING, 0, 0, 0, 0, nullptr},  // restrictions of ownership, text
    {"Pojištění proti povodni txt", DT_STRING, 0, 0, 0, 0, nullptr},  // flood insurance text
    {"Poloha vzhledem k užívání txt", DT_STRING, 0, 0, 0, 0, nullptr},  // location with respect to use, text
    {"Poloha v obci txt", DT_STRING, 0, 0, 0, 0, nullptr},  // location in the municipality, text
    {"Dostupnost autem txt", DT_STRING, 0, 0, 0, 0, nullptr},  // accessibility by car, text
    {"Dostupnost pesky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // accessibility on foot, text
    {"Nemovitost pronajata", DT_BYTE, 0, 0, 0, 1, nullptr},  // property let
    {"Typ smlouvy", DT_STRING, 0, 0, 0, 1, nullptr},  // contract kind
    {"Doba nájmu", DT_STRING, 0, 0, 0, 1, nullptr},  // lease term
    {"Výše nájmu", DT_STRING, 0, 0, 0, 1, nullptr},  // rent amount
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_SEZNAM_OMEZENI_ITEM: 3 items
DataItem DC_QZ_SEZNAM_OMEZENI_ITEM_items[] = {
    {"Název omezení", DT_STRING, 0, 0, 0, 1, nullptr},  // name of the restriction
    {"Zahrnuto v ceně", DT_BOOL, 0, 0, 0, 1, nullptr},  // included in the price
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_JEDNOTKY: 7 items
DataItem DC_QZ_JEDNOTKY_items[] = {
    {"Jednotky", DT_LIST, &DC_QZ_JEDNOTKY_ITEM, 0, 0, 1, nullptr},  // units, current state
    {"Jednotky B", DT_LIST, &DC_QZ_JEDNOTKY_ITEM, 0, 0, 1, nullptr},  // units, future state
    {"Jednotky tisk", DT_LIST, &DC_QZ_JEDNOTKY_ITEM, 0, 0, 0, nullptr},  // units for printing (filled for output)
    // units of the future state for printing (filled for output)
    {"Jednotky B tisk", DT_LIST, &DC_QZ_JEDNOTKY_ITEM, 0, 0, 0, nullptr},
    {"Jednotky manuálně", DT_BOOL, 0, 0, 0, 1, nullptr},  // units entered by hand
    {"Cena celkem stávající", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total price, current state
    {"Cena celkem budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total price, future state
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_JEDNOTKY_ITEM: 66 items
DataItem DC_QZ_JEDNOTKY_ITEM_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},  // index within the list
    {"CisloStavby", DT_STRING, 0, 0, 0, 1, nullptr},  // building number
    {"CisloJednotky", DT_STRING, 0, 0, 0, 1, nullptr},  // unit number
    {"IsPomocnaIdent", DT_BYTE, 0, 0, 0, 1, nullptr},  // identification flag of the parcel
    {"PomocnaIdent", DT_STRING, 0, 0, 0, 1, nullptr},  // auxiliary identification text
    {"Číslo", DT_STRING, 0, 0, 0, 1, nullptr},  // unit number (text)
    {"Typ", DT_STRING, 0, 0, 0, 1, nullptr},  // unit kind text
    {"Podlaží", DT_STRING, 0, 0, 0, 1, nullptr},  // floor text
    {"Materiál", DT_STRING, 0, 0, 0, 1, nullptr},  // material
    {"PP jednotka", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // unit area (formula)
    {"PP balkony", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // balcony area (formula)
    {"PP příslušenství", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // accessory area (formula)
    {"PPJ", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit area (value)
    {"PPB", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // balcony area (value)
    {"PPP", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // accessory area (value)
    {"Cena plochy jednotky", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price of the unit's area
    {"JC jednotka", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price of the unit's area
    {"JC balkony", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price of balconies
    {"JC příslušenství", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price of accessories
    {"Obvyklá cena stávající", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price, current state
    {"Obvyklá cena budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price, future state
    {"Nabídková cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // offer price
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // note
    {"Spočítat stávající", DT_BOOL, 0, 0, 0, 1, nullptr},  // compute the current state
    {"Spočítat budoucí", DT_BOOL, 0, 0, 0, 1, nullptr},  // compute the future state
    {"Rozestavěnost", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // construction progress in %
    {"Užívání nemovitosti", DT_BYTE, 0, 0, 0, 1, nullptr},  // use of the property
    {"Procento užívání nemovitosti", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // percentage of use of the property
    {"Typ bytu kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // flat type code
    {"Počet místností", DT_WORD, 0, 0, 0, 1, nullptr},  // number of rooms
    {"Počet kuchyní", DT_WORD, 0, 0, 0, 1, nullptr},  // number of kitchens
    {"Kuchyňský kout", DT_BOOL, 0, 0, 0, 1, nullptr},  // kitchenette
    {"Dispozice jednotek", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units
    {"Dispozice jednotek txt", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units, text
    {"Podlaží kód", DT_BYTE, 0, 0, 0, 1, nullptr},  // floor code
    {"Orientace kód", DT_DWORD, 0, 0, 0, 1, nullptr},  // orientation code
    {"Vytápění kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // heating, code-book code
    {"Převažující užívání", DT_STRING, 0, 0, 0, 1, nullptr},  // prevailing use
    {"IsZávadyJednotky", DT_BOOL, 0, 0, 0, 1, nullptr},  // unit defects present
    {"Závady jednotky", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // defects of the unit
    {"Plocha", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},  // areas by floor
    {"Plocha B", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},  // balcony areas by floor
    {"Plocha T", DT_LIST, &DC_PODLAZI, 0, 0, 1, nullptr},  // terrace areas by floor
    {"Plocha celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total area
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},  // wear record
    {"Stav jednotky", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // state of the unit, code-book code
    // reconstruction kinds of the building, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rekonstrukce jednotky", DT_DWORD, 0, 0, 0, 1, nullptr},  // partial reconstruction kind of the unit
    // year of the last complete reconstruction of the unit (0xFFFFFFFF none)
    {"Rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    // year of the last partial reconstruction of the unit (0xFFFFFFFF none)
    {"Dílčí rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Popis dílčí rekonstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the partial reconstruction
    {"Počet stání", DT_WORD, 0, 0, 0, 1, nullptr},  // number of parking places
    {"Cena jednotky", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price of the unit
    {"IsCenaJednotkyMan", DT_BOOL, 0, 0, 0, 1, nullptr},  // price of the unit typed by hand
    {"Cena garáže", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price of the garage
    {"IsGStani", DT_BOOL, 0, 0, 0, 1, nullptr},  // garage places
    {"IsGUzamcena", DT_BOOL, 0, 0, 0, 1, nullptr},  // lockable garage
    {"IsGSamostatna", DT_BOOL, 0, 0, 0, 1, nullptr},  // detached garage
    {"IsGVenkStani", DT_BOOL, 0, 0, 0, 1, nullptr},  // outdoor parking places
    {"Predzahradka nazev", DT_STRING, 0, 0, 0, 1, nullptr},  // front-garden name
    {"Predzahradka vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // front-garden area
    {"Predzahradka jcena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // front-garden unit price
    {"Predzahradka cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // front-garden price
    // what the valuer typed of the front garden: 1 its area or unit price, 2 its price
    {"Predzahradka zadani", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podlahova plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // floor area
    {"Zapocitatelna plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // countable area
    {"Jednotky", DT_LIST, &DC_JEDNOTKA, 0, 0, 1, nullptr},  // rooms of the unit
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_VYNOS: 25 items
DataItem DC_QZ_VYNOS_items[] = {
    {"Výnosy", DT_LIST, &DC_QZ_VYNOS_ITEM, 0, 0, 1, nullptr},  // rented spaces
    {"Výnosy tisk", DT_LIST, &DC_QZ_VYNOS_ITEM, 0, 0, 0, nullptr},  // rented spaces for printing (filled for output)
    {"Hrubý výnos", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // gross yield
    {"Hrubý výnos celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total gross yield
    {"Výnos celkem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // total yield
    {"Výnos", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // yield
    {"Ztráta nájemného", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // rent loss in %
    {"Ztráta nájemného Kč", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // rent loss in CZK
    {"Daň", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // property tax
    {"Pojištění typ", DT_BYTE, 0, 0, 0, 1, nullptr},  // insurance kind
    {"Pojištění", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // insurance
    {"Pojištění cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // insurance amount
    {"Odpisy typ", DT_BYTE, 0, 0, 0, 1, nullptr},  // depreciation kind
    {"Odpisy", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // depreciation
    {"Odpisy cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // depreciation amount
    {"Výdaje základ", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // reproduction value the percentages are of (result)
    {"Údržba", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // maintenance
    {"Ostatní výdaje", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // other expenses
    {"Ostatní výdaje popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description of other expenses
    {"Kapitalizace", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // capitalisation rate in %
    {"Výdaje celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total expenses (result)
    {"Hodnota", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // value (result)
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description
    {"Výnosová hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // income value
    {"Stav", DT_BYTE, 0, 0, 0, 1, nullptr},  // state: current or future
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_VYNOS_ITEM: 7 items
DataItem DC_QZ_VYNOS_ITEM_items[] = {
    {"Index", DT_WORD, 0, 0, 0, 0, nullptr},  // index within the list
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name of the rented space
    {"Podlaží", DT_STRING, 0, 0, 0, 1, nullptr},  // floor of the rented space
    {"Plocha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},  // area (formula)
    {"Měsíční nájem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // monthly rent
    {"Roční nájem m2", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // annual rent per m2
    {"Roční nájem", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // annual rent
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_PROTOKOLY_ITEM: 42 items
DataItem DC_QZ_PROTOKOLY_ITEM_items[] = {
    {"Pobočka", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // branch, code-book code
    {"Pobočka P1", DT_STRING, 0, 0, 0, 1, nullptr},  // branch code text
    {"SmerovaniWF", DT_DWORD, 0, 0, 0, 1, nullptr},  // workflow routing code
    {"SmerovaniChoice", DT_DWORD, 0, 0, 0, 1, nullptr},  // routing choice
    {"Obchodní zástupce", DT_STRING, 0, 0, 0, 1, nullptr},  // sales representative
    {"Email", DT_STRING, 0, 0, 0, 1, nullptr},  // e-mail address
    {"INEX", DT_BOOL, 0, 0, 0, 1, nullptr},  // INEX flag
    {"ID Workflow", DT_STRING, 0, 0, 0, 1, nullptr},  // workflow identifier of the bank's order
    {"Datum vyhotovení", DT_STRING, 0, 0, 0, 1, nullptr},  // date of preparation (text)
    {"Datum prohlídky", DT_STRING, 0, 0, 0, 1, nullptr},  // inspection date (text)
    {"Datum zahájení", DT_STRING, 0, 0, 0, 1, nullptr},  // start date (text)
    {"Datum dokončení", DT_STRING, 0, 0, 0, 1, nullptr},  // completion date (text)
    {"Datum foto", DT_STRING, 0, 0, 0, 1, nullptr},  // date of the photographs (text)
    {"Stavební povolení", DT_BYTE, 0, 0, 0, 1, nullptr},  // building permit state
    {"Stavba pokračuje", DT_BYTE, 0, 0, 0, 1, nullptr},  // construction continues
    {"Stavba zkolaudována", DT_BYTE, 0, 0, 0, 1, nullptr},  // building approved for use
    {"Stavba zapsána v KN", DT_BYTE, 0, 0, 0, 1, nullptr},  // building entered in the land register
    {"Stavba umožňuje zápis do KN", DT_BYTE, 0, 0, 0, 1, nullptr},  // building allows entry into the land register
    {"Rozdíly od projektu", DT_STRING, 0, 0, 0, 1, nullptr},  // differences from the project
    {"Náklady", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // costs
    {"Obvyklá cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price
    {"Prostavěno", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // amount built so far
    {"Rozestavěnost", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // overall construction progress in %
    {"Rozestavěnost typ", DT_BYTE, 0, 0, 0, 1, nullptr},  // kind of progress entry
    {"Vyhotovil", DT_BYTE, 0, 0, 0, 1, nullptr},  // prepared by (kind)
    {"Konstrukce", DT_LIST, &DC_QZ_KONSTRUKCE, 0, 0, 1, nullptr},  // construction elements
    {"Foto 1", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 1
    {"Foto 2", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 2
    {"Foto 3", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 3
    {"Foto 4", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 4
    {"PPopis1", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 1 caption
    {"PPopis2", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 2 caption
    {"PPopis3", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 3 caption
    {"PPopis4", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 4 caption
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // note
    {"Číslo protokolu", DT_STRING, 0, 0, 0, 1, nullptr},  // protocol number
    {"Klientské číslo", DT_STRING, 0, 0, 0, 1, nullptr},  // client number
    {"Parcelní číslo", DT_DATA_OBJECT, &DC_PC, 0, 0, 1, nullptr},  // parcel number
    {"Zastavěné pozemky", DT_STRING, 0, 0, 0, 1, nullptr},  // built-up parcels, text
    {"Stavba na vlastním pozemku", DT_BYTE, 0, 0, 0, 1, nullptr},  // building on own land
    {"Stav odpovídá nákladům", DT_BYTE, 0, 0, 0, 1, nullptr},  // state corresponds to the costs
    {"Stav odpovídá nákladům popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the correspondence to the costs
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_PODKLADY: 3 items
DataItem DC_QZ_PODKLADY_items[] = {
    {"Podklady", DT_LIST, &DC_QZ_PODKLAD, 0, 0, 1, nullptr},  // document entries
    {"Podklady size", DT_DWORD, 0, 0, 0, 1, nullptr},  // total size of the documents in bytes
    {"ToXML", DT_LIST, &DC_QZ_PODKLAD, 0, 0, 0, nullptr},  // documents for the XML output
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_PODKLAD: 8 items
DataItem DC_QZ_PODKLAD_items[] = {
    {"Podklad", DT_BOOL, 0, 0, 0, 1, nullptr},  // listed as a document
    {"Příloha", DT_BOOL, 0, 0, 0, 1, nullptr},  // listed as an attachment
    {"Podatelna", DT_BOOL, 0, 0, 0, 1, nullptr},  // sent by e-filing
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},  // text of the document entry
    {"Počet stran", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of pages
    {"Počet stran foto", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of photograph pages
    {"Počet souboru", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of files
    {"Soubory", DT_LIST, &DC_QZ_SOUBOR, 0, 0, 1, nullptr},  // attachment files
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_SOUBOR: 31 items
DataItem DC_QZ_SOUBOR_items[] = {
    {"Titulek", DT_STRING, 0, 0, 0, 1, nullptr},  // caption of the attachment
    // attachment kind (1-3, 5-9 photo layouts, 20 Word, 21 Excel, 22 PDF, 23 any file, 24 HTML, 30 multi-page TIFF, 255 none)
    {"Druh podkladu", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Počet stran", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of pages
    {"Počet stran foto", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of photograph pages
    {"Počet souboru", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of files
    {"Soubor1", DT_FILE, 0, 0, 0, 1, nullptr},  // file 1
    {"Soubor2", DT_FILE, 0, 0, 0, 1, nullptr},  // file 2
    {"Soubor3", DT_FILE, 0, 0, 0, 1, nullptr},  // file 3
    {"Soubor4", DT_FILE, 0, 0, 0, 1, nullptr},  // file 4
    {"Soubor5", DT_FILE, 0, 0, 0, 1, nullptr},  // file 5
    {"Soubor6", DT_FILE, 0, 0, 0, 1, nullptr},  // file 6
    {"Soubor7", DT_FILE, 0, 0, 0, 1, nullptr},  // file 7
    {"Soubor8", DT_FILE, 0, 0, 0, 1, nullptr},  // file 8
    {"Popis1", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 1
    {"Popis2", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 2
    {"Popis3", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 3
    {"Popis4", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 4
    {"Popis5", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 5
    {"Popis6", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 6
    {"Popis7", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 7
    {"Popis8", DT_STRING, 0, 0, 0, 1, nullptr},  // description of file 8
    {"IsDruhFoto1", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 1 present
    {"IsDruhFoto2", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 2 present
    {"IsDruhFoto3", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 3 present
    {"IsDruhFoto32", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 3 (second form) present
    {"IsDruhFoto33", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 3 (third form) present
    {"IsDruhFoto4", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 4 present
    {"IsDruhFoto5", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 5 present
    {"IsDruhFoto6", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 6 present
    {"IsDruhFoto8", DT_BOOL, 0, 0, 0, 0, nullptr},  // photo layout 8 present
    {"Soubory", DT_LIST, &DC_QZ_XMLSOUBOR, 0, 0, 0, nullptr},  // files for the XML output
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_XMLSOUBOR: 2 items
DataItem DC_QZ_XMLSOUBOR_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},  // name
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_REKAPITULACE: 61 items
DataItem DC_QZ_REKAPITULACE_items[] = {
    {"Věcná hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value, current state
    {"VH stavby", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value of the building
    {"VH ostatní", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value of other structures
    {"VH pozemku", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value of the land
    {"Reprodukční hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // reproduction value
    {"Reprodukční hodnota ostatní", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // reproduction value of other structures
    {"Věcná hodnota budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value, future state
    {"VH stavby budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value of the building, future state
    {"VH ostatní budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value of other structures, future state
    {"VH pozemku budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // cost value of the land, future state
    {"Reprodukční hodnota budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // reproduction value, future state
    // reproduction value of other structures, future state
    {"Reprodukční hodnota ostatní budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Výnosová hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // income value
    {"Výnosová hodnota budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // income value, future state
    {"Porovnávací hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // comparison value
    {"Porovnávací hodnota budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // comparison value, future state
    {"Srovnávací hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // comparison value
    {"Is porovnávací hodnota", DT_BOOL, 0, 0, 0, 1, nullptr},  // comparison value used
    {"Popis srovnatelných nemovitostí", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // description of comparable properties
    {"Srovnatelné nemovitosti", DT_LIST, &DC_QZ_SN, 0, 0, 1, nullptr},  // comparable properties
    {"Is Porovnávací hodnota auto", DT_BOOL, 0, 0, 0, 1, nullptr},  // comparison value computed automatically
    {"Zdůvodnění obvyklé ceny", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // justification of the usual price
    {"Obchodovatelnost", DT_BYTE, 0, 0, 0, 1, nullptr},  // marketability
    {"Obchodovatelnost txt", DT_STRING, 0, 0, 0, 0, nullptr},  // marketability text
    {"Obchodovatelnost popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description of marketability
    {"Is varianta stávající", DT_BOOL, 0, 0, 0, 1, nullptr},  // variant price for the current state
    {"Is varianta budoucí", DT_BOOL, 0, 0, 0, 1, nullptr},  // variant price for the future state
    {"Is varianta minimální", DT_BOOL, 0, 0, 0, 1, nullptr},  // variant minimal price
    {"Obvyklá cena stávající", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price, current state
    {"Varianta cena stávající", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // variant price, current state
    {"Obvyklá cena budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price, future state
    {"Varianta cena budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // variant price, future state
    {"Minimální cena budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // minimal price, future state
    {"Poznámka stávající", DT_STRING, 0, 0, 0, 1, nullptr},  // note, current state
    {"Poznámka stávající varianta", DT_STRING, 0, 0, 0, 1, nullptr},  // note, current variant
    {"Poznámka budoucí", DT_STRING, 0, 0, 0, 1, nullptr},  // note, future state
    {"Poznámka budoucí varianta", DT_STRING, 0, 0, 0, 1, nullptr},  // note, future variant
    {"Poznámka budoucí minimální", DT_STRING, 0, 0, 0, 1, nullptr},  // note, minimal future price
    {"Posouzení nákladů", DT_BOOL, 0, 0, 0, 1, nullptr},  // assessment of the costs
    {"Typ nákladů", DT_BYTE, 0, 0, 0, 1, nullptr},  // cost kind
    {"Typ nákladů txt", DT_STRING, 0, 0, 0, 0, nullptr},  // cost kind, text
    {"Typ provádění stavby", DT_BYTE, 0, 0, 0, 1, nullptr},  // kind of construction execution
    {"Doklad ze dne", DT_STRING, 0, 0, 0, 1, nullptr},  // date of the document
    {"Doklad ve výši", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // amount of the document
    {"Reálnost nákladů", DT_BYTE, 0, 0, 0, 1, nullptr},  // realism of the costs
    {"Poznámky k nákladům", DT_STRING, 0, 0, 0, 1, nullptr},  // notes on the costs
    {"Nabývací ceny", DT_BOOL, 0, 0, 0, 1, nullptr},  // acquisition prices
    {"Nabývací doklady", DT_LIST, &DC_QZ_NAKLAD_ITEM, 0, 0, 1, nullptr},  // acquisition documents
    {"IsKupniCenaMan", DT_BOOL, 0, 0, 0, 1, nullptr},  // purchase price entered by hand
    {"KCCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // purchase price
    {"KCDruhDokladu", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // kind of the purchase document
    {"KCDatum", DT_STRING, 0, 0, 0, 1, nullptr},  // purchase date
    {"JCZP Obvykla cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price (usual-price comparison)
    {"JCZP Garaze", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // garages (usual-price comparison)
    {"JCZP Venkovni upravy", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // outdoor improvements (usual-price comparison)
    // rate of outdoor improvements (usual-price comparison)
    {"JCZP Venkovni upravy sazba", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCZP Pozemky", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // land (usual-price comparison)
    {"JCZP Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price (usual-price comparison)
    {"JCZP Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // area (usual-price comparison)
    {"JCZP Jednotkova cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // unit price (usual-price comparison)
    // the acquisition documents the sent purchase values were last settled
    // from (this session only, not stored)
    {"KCDoklady stav", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_SN: 5 items
DataItem DC_QZ_SN_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},  // name
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price
    {"Váha", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // weight
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // note
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_NAKLAD_ITEM: 6 items
DataItem DC_QZ_NAKLAD_ITEM_items[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price
    {"Převodce", DT_STRING, 0, 0, 0, 1, nullptr},  // transferor
    {"Druh dokladu", DT_STRING, 0, 0, 0, 1, nullptr},  // document kind, text
    {"Druh dokladu code", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // document kind, code-book code
    {"Datum", DT_STRING, 0, 0, 0, 1, nullptr},  // date (text)
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // note
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_SUPERVIZE: 49 items
DataItem DC_QZ_SUPERVIZE_items[] = {
    {"Klientské číslo", DT_STRING, 0, 0, 0, 1, nullptr},  // client number
    {"Klient telefon", DT_STRING, 0, 0, 0, 1, nullptr},  // client's telephone
    {"Klient", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},  // client
    {"Klient je objednatel", DT_BOOL, 0, 0, 0, 1, nullptr},  // client is the orderer
    {"Výše úvěru", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // loan amount
    {"Účel úvěru code", DT_DWORD, 0, 0, 0, 1, nullptr},  // loan purpose code
    {"Účel úvěru", DT_LIST, &DC_OLIN_KEY, 0, 0, 1, nullptr},  // loan purposes (code-book key records)
    {"Forma užívání", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // form of use, code-book code
    {"Účel výstavba", DT_BOOL, 0, 0, 0, 1, nullptr},  // purpose: construction
    {"Účel koupě", DT_BOOL, 0, 0, 0, 1, nullptr},  // purpose: purchase
    {"Účel koupě bytu", DT_BOOL, 0, 0, 0, 1, nullptr},  // purpose: purchase of a flat
    {"Účel rekonstrukce", DT_BOOL, 0, 0, 0, 1, nullptr},  // purpose: reconstruction
    {"Účel vypořádání", DT_BOOL, 0, 0, 0, 1, nullptr},  // purpose: settlement
    {"Účel txt", DT_STRING, 0, 0, 0, 0, nullptr},  // purpose text
    {"Bez účelu", DT_BOOL, 0, 0, 0, 1, nullptr},  // no stated purpose
    {"Typ nemovitosti", DT_BYTE, 0, 0, 0, 0, nullptr},  // property type (filled for output)
    {"Typ úvěru", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // loan kind
    {"Typ úvěru txt", DT_STRING, 0, 0, 0, 0, nullptr},  // loan kind, text
    {"SP útvar", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // supervisor's department, code-book code
    {"SP útvar val", DT_DWORD, 0, 0, 0, 1, nullptr},  // department value
    {"SP útvar P1", DT_STRING, 0, 0, 0, 1, nullptr},  // department code text
    {"SP útvar txt", DT_STRING, 0, 0, 0, 1, nullptr},  // department text
    {"SP titul", DT_STRING, 0, 0, 0, 1, nullptr},  // supervisor's title
    {"SP jméno", DT_STRING, 0, 0, 0, 1, nullptr},  // supervisor's first name
    {"SP příjmení", DT_STRING, 0, 0, 0, 1, nullptr},  // supervisor's surname
    {"SP poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // supervision note
    {"SP datum", DT_STRING, 0, 0, 0, 1, nullptr},  // supervision date
    {"Koeficient nemovitosti", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // property coefficient
    {"Koeficient automaticky", DT_BOOL, 0, 0, 0, 1, nullptr},  // coefficient computed automatically
    {"Zdůvodnění koeficientu", DT_STRING, 0, 0, 0, 1, nullptr},  // justification of the coefficient
    {"Číslo supervize", DT_STRING, 0, 0, 0, 1, nullptr},  // supervision number
    {"Zástavní hodnota alt", DT_BYTE, 0, 0, 0, 1, nullptr},  // pledge value, alternative
    {"Zástavní hodnota stávající", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // pledge value, current state
    {"Zástavní hodnota stávající varianta", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // pledge value, current variant
    {"Zástavní hodnota budoucí", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // pledge value, future state
    {"Zástavní hodnota budoucí varianta", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // pledge value, future variant
    {"Zástavní hodnota minimální", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // pledge value, minimal
    {"Forma užívání txt", DT_STRING, 0, 0, 0, 0, nullptr},  // form of use, text
    {"Využitelnost", DT_BYTE, 0, 0, 0, 1, nullptr},  // usability
    {"Využitelnost txt", DT_STRING, 0, 0, 0, 0, nullptr},  // usability text
    {"Poznámky", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // notes
    {"Přílohy", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},  // attachments
    {"Prohlídku provedl ID", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // inspector's identifier
    {"Prohlídku provedl datum", DT_STRING, 0, 0, 0, 1, nullptr},  // inspection date
    {"Supervizi provedl ID", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // identifier of who performed the supervision
    {"Supervizi provedl datum", DT_STRING, 0, 0, 0, 1, nullptr},  // date of the supervision
    {"Supervizi schválí", DT_BYTE, 0, 0, 0, 1, nullptr},  // approval of the supervision
    {"Supervizi schválí ID", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // identifier of the approver
    {"Supervizi schválí VAL", DT_DWORD, 0, 0, 0, 1, nullptr},  // value of the approver
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_OLIN_KEY: 2 items
DataItem DC_OLIN_KEY_items[] = {
    {"Key", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key
    {"P1", DT_STRING, 0, 0, 0, 1, nullptr},  // code text
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_EMAIL: 1 items
DataItem DC_QZ_EMAIL_items[] = {
    {"Email", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_VERSION: 4 items
DataItem DC_QZ_VERSION_items[] = {
    {"Major", DT_DWORD, 0, 0, 0, 1, nullptr},  // major version
    {"Minor", DT_DWORD, 0, 0, 0, 1, nullptr},  // minor version
    {"Revision", DT_DWORD, 0, 0, 0, 1, nullptr},  // revision number
    {"Build", DT_DWORD, 0, 0, 0, 1, nullptr},  // build number
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_ODHAD_V: 76 items
DataItem DC_QZ_ODHAD_V_items[] = {
    {"Předmět ocenění txt", DT_STRING, 0, 0, 0, 0, nullptr},  // subject of the valuation, text
    {"Pobočka txt", DT_STRING, 0, 0, 0, 0, nullptr},  // branch name
    {"Typ ocenění txt", DT_STRING, 0, 0, 0, 0, nullptr},  // valuation kind, text
    {"Typ pozemku txt", DT_STRING, 0, 0, 0, 0, nullptr},  // land kind, text
    {"Katastrální úřad txt", DT_STRING, 0, 0, 0, 0, nullptr},  // cadastral office name
    {"Typ obce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // municipality kind, text
    {"Ulice txt", DT_STRING, 0, 0, 0, 0, nullptr},  // street text
    {"Obchodovatelnost txt", DT_STRING, 0, 0, 0, 0, nullptr},  // marketability text
    {"Typ budovy txt", DT_STRING, 0, 0, 0, 0, nullptr},  // building kind, text
    {"Objednatel jmeno1", DT_STRING, 0, 0, 0, 0, nullptr},  // orderer's first name line
    {"Objednatel jmeno2", DT_STRING, 0, 0, 0, 0, nullptr},  // orderer's second name line
    {"Objednatel spolecnost", DT_STRING, 0, 0, 0, 0, nullptr},  // orderer's company
    {"Objednatel ulice", DT_STRING, 0, 0, 0, 0, nullptr},  // orderer's street
    {"Objednatel mesto", DT_STRING, 0, 0, 0, 0, nullptr},  // orderer's town
    {"Klient jmeno1", DT_STRING, 0, 0, 0, 0, nullptr},  // client's first name line
    {"Klient jmeno2", DT_STRING, 0, 0, 0, 0, nullptr},  // client's second name line
    {"Klient spolecnost", DT_STRING, 0, 0, 0, 0, nullptr},  // client's company
    {"Klient ulice", DT_STRING, 0, 0, 0, 0, nullptr},  // client's street
    {"Klient mesto", DT_STRING, 0, 0, 0, 0, nullptr},  // client's town
    {"Jmeno znalce", DT_STRING, 0, 0, 0, 0, nullptr},  // name of the expert's organisation
    {"Ulice znalce", DT_STRING, 0, 0, 0, 0, nullptr},  // its street
    {"Mesto znalce", DT_STRING, 0, 0, 0, 0, nullptr},  // its post code and town
    {"Telefon", DT_STRING, 0, 0, 0, 0, nullptr},  // its telephone
    {"Fax", DT_STRING, 0, 0, 0, 0, nullptr},  // its fax
    {"E-mail", DT_STRING, 0, 0, 0, 0, nullptr},  // its e-mail address
    {"Spodil1txt", DT_STRING, 0, 0, 0, 0, nullptr},  // share numerator, text
    {"Spodil2txt", DT_STRING, 0, 0, 0, 0, nullptr},  // share denominator, text
    {"SpodilP1txt", DT_STRING, 0, 0, 0, 0, nullptr},  // land share numerator, text
    {"SpodilP2txt", DT_STRING, 0, 0, 0, 0, nullptr},  // land share denominator, text
    {"Seznam pozemků", DT_STRING, 0, 0, 0, 0, nullptr},  // list of parcels, text
    {"Technik", DT_STRING, 0, 0, 0, 0, nullptr},  // technician
    {"Technik ičo", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},  // technician's company number (code-book code)
    {"Schvalovatel", DT_STRING, 0, 0, 0, 0, nullptr},  // approver
    {"Koncese doložka typ text", DT_STRING, 0, 0, 0, 0, nullptr},  // licence clause kind text
    {"Koncese doložka txt", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // licence clause text
    {"Dispozice", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // layout text
    {"Dispozice BS", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // layout text of the flat building
    {"Závady", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // defects
    // construction elements in pairs for printing
    {"Konstrukce tisk", DT_LIST, &DC_QZ_KONSTRUKCE_TISK, 0, 0, 0, nullptr},
    // construction elements of the flat building in pairs
    {"Konstrukce tisk BS", DT_LIST, &DC_QZ_KONSTRUKCE_TISK, 0, 0, 0, nullptr},
    {"Počet stran příloh", DT_WORD, 0, 0, 0, 0, nullptr},  // number of attachment pages
    {"Počet souboru", DT_WORD, 0, 0, 0, 0, nullptr},  // number of files
    {"IsBudova", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a building
    {"IsPozemek", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is land
    {"IsJednotka", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a unit
    {"IsSouborJednotek", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a set of units
    {"IsAreál", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a compound
    {"IsSupervize", DT_BOOL, 0, 0, 0, 0, nullptr},  // supervision present
    {"IsBudovaAreál", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a building or compound
    {"IsTypBudovy", DT_BOOL, 0, 0, 0, 0, nullptr},  // building kind given
    {"IsBS", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a flat building
    {"IsFullBS", DT_BOOL, 0, 0, 0, 0, nullptr},  // full flat-building output
    {"IsNovostavba", DT_BOOL, 0, 0, 0, 0, nullptr},  // new building
    {"Is věcná hodnota", DT_BOOL, 0, 0, 0, 0, nullptr},  // the current state's cost value is printed
    {"Is věcná hodnota budoucí", DT_BOOL, 0, 0, 0, 0, nullptr},  // the future state's cost value is printed
    {"Is výnosová hodnota", DT_BOOL, 0, 0, 0, 0, nullptr},  // the yield of the page "Výnosová metoda" is printed
    {"Is výnosová hodnota budoucí", DT_BOOL, 0, 0, 0, 0, nullptr},  // the future state's own yield is printed
    {"Is porovnávací hodnota", DT_BOOL, 0, 0, 0, 0, nullptr},  // the comparison gave a value to print
    {"IsPlochyPrehled", DT_BOOL, 0, 0, 0, 0, nullptr},  // areas overview
    {"IsDum", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a family house
    {"IsDomek", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a recreation house
    {"IsChata", DT_BOOL, 0, 0, 0, 0, nullptr},  // subject is a cottage
    {"IsFullLVReport", DT_BOOL, 0, 0, 0, 0, nullptr},  // full title-deed report
    {"IsLVSimpleJednotka", DT_BOOL, 0, 0, 0, 0, nullptr},  // simple title-deed output of a unit
    {"Is ceny pozemků", DT_BOOL, 0, 0, 0, 0, nullptr},  // a land item has a unit price (the land table prints)
    {"IsTovra", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of the bank under its former short name
    {"IsLNDR", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of a building-savings bank of the group
    {"IsBelmar", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of the bank group
    {"IsBanka1", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of a bank of the group
    {"IsBanka2", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of a bank of the group
    {"IsBanka3", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of a bank of the group
    {"IsBanka4", DT_BOOL, 0, 0, 0, 0, nullptr},  // recipient flag of a bank of the group
    {"TypOdhaduTxt", DT_STRING, 0, 0, 0, 0, nullptr},  // estimate kind, text
    {"IsNemovitostPronajata", DT_BOOL, 0, 0, 0, 0, nullptr},  // property is let
    {"Verze", DT_STRING, 0, 0, 0, 0, nullptr},  // version text of the output
    {"BS", DT_DATA_OBJECT, &DC_QZ_OCENENI_BS, 0, 0, 0, nullptr},  // flat-building summary
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_OCENENI_BS: 127 items
DataItem DC_QZ_OCENENI_BS_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 0, nullptr},  // name
    {"Počet PP podlaží", DT_WORD, 0, 0, 0, 0, nullptr},  // number of underground floors
    {"Počet NP podlaží", DT_WORD, 0, 0, 0, 0, nullptr},  // number of floors above ground
    {"Počet bytových jednotek", DT_DWORD, 0, 0, 0, 0, nullptr},  // number of flats
    {"Počet nebytových jednotek", DT_DWORD, 0, 0, 0, 0, nullptr},  // number of non-residential units
    {"Podíl bytových jednotek", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // share of flats in %
    {"Podíl nebytových jednotek", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // share of non-residential units in %
    {"Typy bytových jednotek", DT_STRING, 0, 0, 0, 0, nullptr},  // flat types, text
    {"Zastavěná plocha 1NP", DT_EXPRESSION, 0, 0, 0, 0, nullptr},  // built-up area of the first floor (formula)
    {"Celková užitná plocha", DT_EXPRESSION, 0, 0, 0, 0, nullptr},  // total usable area (formula)
    {"Celková nebytová plocha", DT_EXPRESSION, 0, 0, 0, 0, nullptr},  // total non-residential area (formula)
    {"Garáže", DT_BOOL, 0, 0, 0, 0, nullptr},  // garages present
    {"Počet stání", DT_WORD, 0, 0, 0, 1, nullptr},  // number of parking places
    {"Cena garáže", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // price of the garage
    // reconstruction kinds of the building, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce", DT_DWORD, 0, 0, 0, 1, nullptr},
    // reconstruction kinds of the unit, bit set (bit 0 partial, bit 1 complete)
    {"Druh rekonstrukce J", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Rekonstrukce", DT_STRING, 0, 0, 0, 0, nullptr},  // reconstruction text
    {"Rekonstrukce rok", DT_STRING, 0, 0, 0, 0, nullptr},  // reconstruction year, text
    {"Rekolaudace", DT_STRING, 0, 0, 0, 0, nullptr},  // re-approval text
    {"Rekolaudace rok", DT_WORD, 0, 0, 0, 0, nullptr},  // year of re-approval
    // year of the last complete reconstruction of the building (0xFFFFFFFF none)
    {"Rekonstrukce stavby rok", DT_DWORD, 0, 0, 0, 0, nullptr},
    // year of the last partial reconstruction of the building (0xFFFFFFFF none)
    {"Dílčí rekonstrukce rok", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"Dílčí rekonstrukce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // partial reconstruction of the building, text
    // year of the last complete reconstruction of the unit (0xFFFFFFFF none)
    {"Rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 0, nullptr},
    // year of the last partial reconstruction of the unit (0xFFFFFFFF none)
    {"Dílčí rekonstrukce jednotky rok", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"Dílčí rekonstrukce jednotky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // partial reconstruction of the unit, text
    {"Užívání nemovitosti", DT_BYTE, 0, 0, 0, 0, nullptr},  // use of the property
    {"Procento užívání nemovitosti", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // percentage of use of the property
    {"Is procento užívání", DT_BOOL, 0, 0, 0, 0, nullptr},  // percentage of use given
    {"Druh konstrukce", DT_BYTE, 0, 0, 0, 0, nullptr},  // construction kind
    {"Jiný druh konstrukce", DT_STRING, 0, 0, 0, 0, nullptr},  // other construction kind, text
    {"Is jiný druh konstrukce", DT_BOOL, 0, 0, 0, 0, nullptr},  // another construction kind
    {"Vhodnost k trvalému bydlení", DT_BYTE, 0, 0, 0, 0, nullptr},  // suitability for permanent living
    {"IsNebyty", DT_BOOL, 0, 0, 0, 0, nullptr},  // non-residential spaces present
    // floor area of non-residential spaces (formula)
    {"Podlahová plocha nebytových prostor", DT_EXPRESSION, 0, 0, 0, 0, nullptr},
    QZ_FLAT_TYPE_ITEMS
    {"Typ jednotky", DT_BYTE, 0, 0, 0, 0, nullptr},  // unit kind
    {"Typ jednotky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // unit kind, text
    {"Dispozice jednotek", DT_STRING, 0, 0, 0, 0, nullptr},  // layout of the units
    {"Dispozice jednotek txt", DT_STRING, 0, 0, 0, 1, nullptr},  // layout of the units, text
    {"Podlaží", DT_BYTE, 0, 0, 0, 0, nullptr},  // floor
    {"Podlaží txt", DT_STRING, 0, 0, 0, 0, nullptr},  // floor text
    {"Orientace", DT_STRING, 0, 0, 0, 0, nullptr},  // orientation text
    {"Vytápění", DT_STRING, 0, 0, 0, 0, nullptr},  // heating text
    {"Vytápění kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // heating, code-book code
    {"Typ konstrukce kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // construction type, code-book code
    {"Popis konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the construction
    {"Typ konstrukce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // construction type, text
    {"Převažující užívání", DT_STRING, 0, 0, 0, 0, nullptr},  // prevailing use
    {"Popis jednotky", DT_STRING, 0, 0, 0, 0, nullptr},  // description of the unit
    {"Jednotková cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // unit price
    {"Jednotková cena balkonů", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // unit price of balconies
    {"Jednotková cena příslušenství", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // unit price of accessories
    {"Jednotková cena celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total unit price
    {"Popis budovy", DT_STRING, 0, 0, 0, 0, nullptr},  // description of the building
    {"Typ budovy", DT_BYTE, 0, 0, 0, 0, nullptr},  // building kind
    {"Typ budovy txt", DT_STRING, 0, 0, 0, 0, nullptr},  // building kind, text
    {"Počet sekcí", DT_WORD, 0, 0, 0, 0, nullptr},  // number of sections
    {"Výtah", DT_BYTE, 0, 0, 0, 0, nullptr},  // lift
    {"Stáří budovy", DT_WORD, 0, 0, 0, 0, nullptr},  // age of the building in years
    {"Další životnost", DT_WORD, 0, 0, 0, 0, nullptr},  // remaining service life in years
    {"Rok kolaudace budovy", DT_WORD, 0, 0, 0, 1, nullptr},  // year of the building's approval for use
    {"Opotřebení", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // wear in %
    {"Opotřebení budovy", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // wear of the building in %
    {"Závady", DT_STRING, 0, 0, 0, 0, nullptr},  // defects
    {"Forma užívání", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // form of use, code-book code
    {"Plocha", DT_LIST, &DC_PODLAZI, 0, 0, 0, nullptr},  // areas by floor
    {"Plocha B", DT_LIST, &DC_PODLAZI, 0, 0, 0, nullptr},  // balcony areas by floor
    {"Plocha T", DT_LIST, &DC_PODLAZI, 0, 0, 0, nullptr},  // terrace areas by floor
    {"Plocha celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total area
    {"Plocha J celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total unit area
    {"Plocha B celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total balcony area
    {"Plocha T celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total terrace area
    {"Obestavěný prostor", DT_LIST, &DC_OP, 0, 0, 0, nullptr},  // built-up volume parts
    {"Konstrukce", DT_LIST, &DC_QZ_KONSTRUKCE, 0, 0, 0, nullptr},  // construction elements
    {"Popis konstrukcí", DT_STRING, 0, 0, 0, 0, nullptr},  // description of the construction elements
    {"Rozestavěnost", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // construction progress in %
    {"Rozestavěnost typ", DT_BYTE, 0, 0, 0, 0, nullptr},  // kind of progress entry
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 0, nullptr},  // wear record
    {"Stav stavby", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},  // state of the building, code-book code
    {"Stav stavby txt", DT_STRING, 0, 0, 0, 0, nullptr},  // state of the building, text
    {"Stav jednotky", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},  // state of the unit, code-book code
    {"Stav jednotky txt", DT_STRING, 0, 0, 0, 0, nullptr},  // state of the unit, text
    {"Cena jednotky", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // price of the unit
    {"IsZávady", DT_BOOL, 0, 0, 0, 0, nullptr},  // building defects present
    {"IsZávadyJednotky", DT_BOOL, 0, 0, 0, 0, nullptr},  // unit defects present
    {"Závady stavby", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // defects of the building
    {"Závady jednotky", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // defects of the unit
    {"Obestavěný prostor celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total built-up volume
    {"Popis nedokončené stavby", DT_RICH_TEXT, 0, 0, 0, 0, nullptr},  // description of the unfinished building
    {"Název BS", DT_STRING, 0, 0, 0, 0, nullptr},  // name of the flat building
    {"Jednotková cena pozemku", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // unit price of the land
    {"Výměra celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // total area of the land
    {"Výměra hlavní", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // area of the main parcels
    {"Výměra ostatní", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // area of the other parcels
    {"Elektřina", DT_BOOL, 0, 0, 0, 0, nullptr},  // electricity connected
    {"Vodovod", DT_BOOL, 0, 0, 0, 0, nullptr},  // water main connected
    {"Vodovod vlastní", DT_BOOL, 0, 0, 0, 0, nullptr},  // own water supply
    {"Kanalizace", DT_BOOL, 0, 0, 0, 0, nullptr},  // sewer connected
    {"Kanalizace vlastní", DT_BOOL, 0, 0, 0, 0, nullptr},  // own sewage
    {"Plynovod", DT_BOOL, 0, 0, 0, 0, nullptr},  // gas connected
    {"Plynovod vlastní", DT_BOOL, 0, 0, 0, 0, nullptr},  // own gas supply
    {"Přístup", DT_BOOL, 0, 0, 0, 0, nullptr},  // access
    {"Užívání pozemku", DT_STRING, 0, 0, 0, 0, nullptr},  // use of the land
    {"Územní plán", DT_BYTE, 0, 0, 0, 0, nullptr},  // zoning plan state
    {"Regulační plán", DT_BYTE, 0, 0, 0, 0, nullptr},  // regulation plan state
    {"Územní rozhodnutí", DT_BYTE, 0, 0, 0, 0, nullptr},  // zoning decision state
    {"Stavební povolení", DT_BYTE, 0, 0, 0, 0, nullptr},  // building permit state
    {"Is Omezení práv", DT_BYTE, 0, 0, 0, 0, nullptr},  // restriction of rights present
    {"Rating rizika txt", DT_STRING, 0, 0, 0, 0, nullptr},  // risk rating text
    {"Záplavové území", DT_BYTE, 0, 0, 0, 0, nullptr},  // flood zone
    {"Rok poškození", DT_STRING, 0, 0, 0, 0, nullptr},  // year of damage
    {"Pojištění proti povodni", DT_BYTE, 0, 0, 0, 0, nullptr},  // flood insurance
    {"Omezení zahrnutá v ceně", DT_BYTE, 0, 0, 0, 0, nullptr},  // restrictions included in the price
    {"Poznámka omezení zahrnutá v ceně", DT_STRING, 0, 0, 0, 0, nullptr},  // note on restrictions included in the price
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
#undef QZ_FLAT_TYPE_ITEMS
// DC_QZ_PROTOKOL_V: 14 items
DataItem DC_QZ_PROTOKOL_V_items[] = {
    {"Is Jednotka", DT_BOOL, 0, 0, 0, 0, nullptr},  // the subject is a unit
    {"Klient", DT_STRING, 0, 0, 0, 0, nullptr},  // client, text
    {"Odhadce", DT_STRING, 0, 0, 0, 0, nullptr},  // estimator, text
    {"Předmět ocenění txt", DT_STRING, 0, 0, 0, 0, nullptr},  // subject of the valuation, text
    {"Typ ocenění txt", DT_STRING, 0, 0, 0, 0, nullptr},  // valuation kind, text
    {"Obec txt", DT_STRING, 0, 0, 0, 0, nullptr},  // municipality name
    {"Okres txt", DT_STRING, 0, 0, 0, 0, nullptr},  // district name
    {"Kraj txt", DT_STRING, 0, 0, 0, 0, nullptr},  // region name
    {"Katastrální území txt", DT_STRING, 0, 0, 0, 0, nullptr},  // cadastral-area name
    {"ČO", DT_STRING, 0, 0, 0, 0, nullptr},  // orientation number
    {"Ulice", DT_STRING, 0, 0, 0, 0, nullptr},  // street
    {"Typ obce txt", DT_STRING, 0, 0, 0, 0, nullptr},  // municipality kind, text
    {"Celková rozestavěnost", DT_DOUBLE, 0, 0, 0, 0, nullptr},  // overall construction progress in %
    {"Vyhotovil txt", DT_STRING, 0, 0, 0, 0, nullptr},  // prepared by, text
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_PROTOKOL_ITEM_EXPORT: 72 items
DataItem DC_QZ_PROTOKOL_ITEM_EXPORT_items[] = {
    {"Metodika", DT_DWORD, 0, 0, 0, 1, nullptr},  // methodology code
    {"Typ odhadu", DT_BYTE, 0, 0, 0, 1, nullptr},  // estimate kind
    {"Typ nemovitosti", DT_WORD, 0, 0, 0, 1, nullptr},  // property type code
    {"Typ nemovitosti NemzKey", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of the pledged property kind
    {"Typ nemovitosti NemzP1", DT_STRING, 0, 0, 0, 1, nullptr},  // code text of the pledged property kind
    {"Typ nemovitosti NemdKey", DT_DWORD, 0, 0, 0, 1, nullptr},  // code-book Key of the property kind
    {"Typ nemovitosti NemdP1", DT_STRING, 0, 0, 0, 1, nullptr},  // code text of the property kind
    {"Vestora version", DT_STRING, 0, 0, 0, 1, nullptr},  // program version text
    {"Autor", DT_DWORD, 0, 0, 0, 1, nullptr},  // author code
    {"Pobočka", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},  // branch, code-book code
    {"Pobočka P1", DT_STRING, 0, 0, 0, 1, nullptr},  // branch code text
    {"Email", DT_STRING, 0, 0, 0, 1, nullptr},  // e-mail address
    {"ID Workflow", DT_STRING, 0, 0, 0, 1, nullptr},  // workflow identifier of the bank's order
    {"Obchodní zástupce", DT_STRING, 0, 0, 0, 1, nullptr},  // sales representative
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},  // estimate number
    {"Číslo protokolu", DT_STRING, 0, 0, 0, 1, nullptr},  // protocol number
    {"Číslo služby", DT_STRING, 0, 0, 0, 1, nullptr},  // service number
    {"Klientské číslo", DT_STRING, 0, 0, 0, 1, nullptr},  // client number
    {"Objednatel", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},  // orderer
    {"Předmět ocenění txt", DT_STRING, 0, 0, 0, 1, nullptr},  // subject of the valuation, text
    {"Typ ocenění txt", DT_STRING, 0, 0, 0, 1, nullptr},  // valuation kind, text
    {"Obec txt", DT_STRING, 0, 0, 0, 1, nullptr},  // municipality name
    {"Okres txt", DT_STRING, 0, 0, 0, 1, nullptr},  // district name
    {"Kraj txt", DT_STRING, 0, 0, 0, 1, nullptr},  // region name
    {"Katastrální území txt", DT_STRING, 0, 0, 0, 1, nullptr},  // cadastral-area name
    {"Celková rozestavěnost", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // overall construction progress in %
    {"Datum vyhotovení", DT_STRING, 0, 0, 0, 1, nullptr},  // date of preparation (text)
    {"Datum prohlídky", DT_STRING, 0, 0, 0, 1, nullptr},  // inspection date (text)
    {"Datum foto", DT_STRING, 0, 0, 0, 1, nullptr},  // date of the photographs (text)
    {"Foto 1", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 1
    {"Foto 2", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 2
    {"Foto 3", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 3
    {"Foto 4", DT_FILE, 0, 0, 0, 1, nullptr},  // photograph 4
    {"PPopis1", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 1 caption
    {"PPopis2", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 2 caption
    {"PPopis3", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 3 caption
    {"PPopis4", DT_STRING, 0, 0, 0, 1, nullptr},  // photograph 4 caption
    {"Obvyklá cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // usual price
    {"Náklady", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // costs
    {"Stav odpovídá nákladům", DT_BYTE, 0, 0, 0, 1, nullptr},  // state corresponds to the costs
    {"Stav odpovídá nákladům popis", DT_STRING, 0, 0, 0, 1, nullptr},  // description of the correspondence to the costs
    {"Prostavěno", DT_DOUBLE, 0, 0, 0, 1, nullptr},  // amount built so far
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},  // note
    {"Stavba pokračuje", DT_BYTE, 0, 0, 0, 1, nullptr},  // construction continues
    {"Stavba zkolaudována", DT_BYTE, 0, 0, 0, 1, nullptr},  // building approved for use
    {"Stavba zapsána v KN", DT_BYTE, 0, 0, 0, 1, nullptr},  // building entered in the land register
    {"Stavba umožňuje zápis do KN", DT_BYTE, 0, 0, 0, 1, nullptr},  // building allows entry into the land register
    {"Stavební povolení", DT_BYTE, 0, 0, 0, 1, nullptr},  // building permit state
    {"Rozdíly od projektu", DT_STRING, 0, 0, 0, 1, nullptr},  // differences from the project
    {"Stavba na vlastním pozemku", DT_BYTE, 0, 0, 0, 1, nullptr},  // building on own land
    {"Konstrukce", DT_LIST, &DC_QZ_KONSTRUKCE, 0, 0, 1, nullptr},  // construction elements
    {"Datum zahájení", DT_STRING, 0, 0, 0, 1, nullptr},  // start date (text)
    {"Datum dokončení", DT_STRING, 0, 0, 0, 1, nullptr},  // completion date (text)
    {"Vyhotovil", DT_BYTE, 0, 0, 0, 1, nullptr},  // prepared by (kind)
    {"LV", DT_STRING, 0, 0, 0, 1, nullptr},  // title deed number
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},  // street
    {"ČP", DT_STRING, 0, 0, 0, 1, nullptr},  // house number
    {"Počet PP podlaží", DT_WORD, 0, 0, 0, 1, nullptr},  // number of underground floors
    {"Počet NP podlaží", DT_WORD, 0, 0, 0, 1, nullptr},  // number of floors above ground
    {"Parcelní číslo", DT_DATA_OBJECT, &DC_PC, 0, 0, 1, nullptr},  // parcel number
    {"Počet bytových jednotek", DT_DWORD, 0, 0, 0, 1, nullptr},  // number of flats
    {"PDF Protokol", DT_FILE, 0, 0, 0, 1, nullptr},  // PDF of the protocol
    {"Protokol filename", DT_STRING, 0, 0, 0, 1, nullptr},  // file name of the protocol PDF
    {"Protokol filetype", DT_STRING, 0, 0, 0, 1, nullptr},  // file type of the protocol PDF
    {"Protokol hash", DT_STRING, 0, 0, 0, 1, nullptr},  // SHA-1 of the protocol PDF
    {"Version", DT_DATA_OBJECT, &DC_QZ_VERSION, 0, 0, 0, nullptr},  // version record
    {"TypDokladu", DT_DWORD, 0, 0, 0, 0, nullptr},  // document kind
    {"SmerovaniWF", DT_DWORD, 0, 0, 0, 1, nullptr},  // workflow routing code
    {"SmerovaniChoice", DT_DWORD, 0, 0, 0, 1, nullptr},  // routing choice
    {"Emaily", DT_LIST, &DC_QZ_EMAIL, 0, 0, 0, nullptr},  // e-mail addresses
    {"TypVystupu", DT_BYTE, 0, 0, 0, 0, nullptr},  // output kind
    {"Zastavěné pozemky", DT_STRING, 0, 0, 0, 1, nullptr},  // built-up parcels, text
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_LV_VAZBA: 2 items
DataItem DC_QZ_LV_VAZBA_items[] = {
    {"IdxStavba", DT_DWORD, 0, 0, 0, 1, nullptr},  // `Index` of the building (an element of a title deed's `Stavby`)
    {"IdxParcela", DT_DWORD, 0, 0, 0, 1, nullptr},  // `Index` of the parcel (an element of a title deed's `Pozemky`)
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_VLASTNIK: 1 items
DataItem DC_QZ_VLASTNIK_items[] = {
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// ---------------------------------------------------------------------------
// Create hooks

void Init_DC_QZ_POZEMEK(TKaDataClassObject* o)
{
    o->CreateDataObject("Parcelní číslo");
    o->SetDouble("Jednotková cena", kNoValue);
    o->SetDouble("Jednotková cena B", kNoValue);
}

void Init_DC_QZ_OCENENI_POZEMEK(TKaDataClassObject* o)
{
    o->SetDword("Ostatní stavby", 0);
}

void Init_DC_QZ_PRISLUSENSTVI_ITEM(TKaDataClassObject* o)
{
    o->SetDword("DruhOstatniStavby", 0);
}

void Init_DC_QZ_OCENENI(TKaDataClassObject* o)
{
    o->SetDword("Počet bytových jednotek", 1);
    o->SetWord("Počet stání", 0);
    o->SetByte("Typ jednotky", 0);
    o->SetDword("Orientace kód", 0);
    o->SetString("Převažující užívání", TKaString("bydlení"));
    o->SetByte("Typ budovy", 0);
    FillDefaultConstructions(o, "Konstrukce", false);
    o->CreateDataObject("Opotrebeni");
    o->SetDword("Druh rekonstrukce", 0);
    o->SetDword("Druh rekonstrukce J", 0);
    o->SetDword("Rekonstrukce stavby", 0);
    o->SetDword("Rekonstrukce jednotky", 0);
    o->SetByte("Rozestavěnost typ", 0);
    o->SetDouble("Rozestavěnost", 100.0);
}

void Init_DC_QZ_KONSTRUKCE(TKaDataClassObject* o)
{
    o->SetDouble("Rozestavěnost", 100.0);
    o->SetDouble("Opotřebení", 0.0);
}

void Init_DC_QZ_ADDITIONAL(TKaDataClassObject* o)
{
    o->SetWord("Počet PP podlaží", 0);
    o->SetWord("Počet NP podlaží", 0);
    o->SetDword("Počet bytových jednotek", 0);
    o->SetDword("Počet nebytových jednotek", 0);
    o->SetDword("Počet bytových jednotek RD", 1);
    o->SetWord("Počet stání", 0);
    o->SetDword("Orientace kód", 0);
    o->SetDword("Druh rekonstrukce", 0);
    o->SetDword("Druh rekonstrukce J", 0);
    o->SetDword("Rekonstrukce stavby", 0);
    o->SetDword("Rekonstrukce jednotky", 0);
}

void Init_DC_QZ_AREAL_ITEM(TKaDataClassObject* o)
{
    o->CreateDataObject("Ocenění");
    o->CreateDataObject("Ocenění - budoucí stav");
}

void Init_DC_QZ_NALEZ(TKaDataClassObject* o)
{
    o->SetByte("Poloha vzhledem k užívání", 2);
    o->SetByte("Nemovitost v KN", 0);
    o->SetByte("Vznikla věc", 0);
    o->SetDword("DostupnostAutem", 0);
    o->SetDword("DostupnostPesky", 0);
    o->SetByte("Záplavové území", 0);
    o->SetByte("Pojištění proti povodni", 0);
    o->SetByte("Omezení zahrnutá v ceně", 0);
    o->SetDword("Druhy rizik", 0);
    o->SetDword("Druhy rizik ano", 0);
    o->SetByte("Nemovitost pronajata", 0);
    o->SetByte("Kategorie obce", 255);
}

void Init_DC_QZ_JEDNOTKY_ITEM(TKaDataClassObject* o)
{
    o->SetBool("Spočítat stávající", true);
    o->SetBool("Spočítat budoucí", true);
    o->SetDouble("Rozestavěnost", 100.0);
    o->SetDword("Typ bytu kód", 0xFFFFFFFF);
    o->SetByte("Podlaží kód", 0);
    o->SetDword("Orientace kód", 0);
    o->SetString("Převažující užívání", TKaString("bydlení"));
    o->SetDouble("Plocha celkem", kNoValue);
    o->CreateDataObject("Opotrebeni");
    o->SetBookCode("Stav jednotky", TKaString("02"));
    o->SetDword("Druh rekonstrukce", 0);
    o->SetDword("Rekonstrukce jednotky", 0);
    o->SetWord("Počet stání", 0);
}

void Init_DC_QZ_VYNOS(TKaDataClassObject* o)
{
    o->SetDouble("Ztráta nájemného", 10.0);
    o->SetByte("Pojištění typ", 0);
    o->SetByte("Odpisy typ", 0);
    o->SetDouble("Kapitalizace", 7.0);
    o->SetByte("Stav", 0);
}

void Init_DC_QZ_VYNOS_ITEM(TKaDataClassObject* o)
{
    o->SetDouble("Měsíční nájem", kNoValue);
    o->SetDouble("Roční nájem m2", kNoValue);
}

void Init_DC_QZ_PROTOKOLY_ITEM(TKaDataClassObject* o)
{
    o->SetBool("INEX", false);
    o->SetString("Datum vyhotovení", QZTodayText());
    o->SetByte("Stavební povolení", 0);
    o->SetByte("Stavba pokračuje", 0);
    o->SetByte("Stavba zkolaudována", 0);
    o->SetByte("Stavba zapsána v KN", 0);
    o->SetByte("Stavba umožňuje zápis do KN", 0);
    o->SetByte("Rozestavěnost typ", 0);
    o->SetByte("Vyhotovil", 0);
    // The amount built so far starts unset: the protocol's XML leaves its
    // optional element out until a value is entered, never sends a zero
    // nobody entered.
    o->SetDouble("Prostavěno", kNoValue);
    FillDefaultConstructions(o, "Konstrukce", true);
    o->CreateDataObject("Parcelní číslo");
    o->SetByte("Stavba na vlastním pozemku", 0);
}

void Init_DC_QZ_PODKLADY(TKaDataClassObject* o)
{
    o->SetDword("Podklady size", 0);
}

void Init_DC_QZ_PODKLAD(TKaDataClassObject* o)
{
    o->SetBool("Podklad", true);
    o->SetDword("Počet stran", 1);
    o->SetDword("Počet stran foto", 0);
}

void Init_DC_QZ_SOUBOR(TKaDataClassObject* o)
{
    o->SetDword("Počet stran", 1);
    o->SetDword("Počet stran foto", 1);
}

void Init_DC_QZ_REKAPITULACE(TKaDataClassObject* o)
{
    o->SetBool("Is Porovnávací hodnota auto", true);
    o->SetDouble("Obvyklá cena stávající", kNoValue);
    o->SetDouble("Varianta cena stávající", kNoValue);
    o->SetDouble("Obvyklá cena budoucí", kNoValue);
    o->SetDouble("Varianta cena budoucí", kNoValue);
    o->SetDouble("Minimální cena budoucí", kNoValue);
    o->SetByte("Typ nákladů", 0);
    o->SetByte("Typ provádění stavby", 0);
    o->SetByte("Reálnost nákladů", 0);
}

void Init_DC_QZ_SN(TKaDataClassObject* o)
{
    o->SetDouble("Váha", 1.0);
}

void Init_DC_QZ_SUPERVIZE(TKaDataClassObject* o)
{
    o->CreateDataObject("Klient");
    o->SetDword("Účel úvěru code", 0);
    o->SetBookCode("Forma užívání", TKaString("02"));
    o->SetBookCode("SP útvar", TKaString(""));
    o->SetDouble("Koeficient nemovitosti", 1.0);
    o->SetByte("Zástavní hodnota alt", 0);
    o->SetByte("Supervizi schválí", 0);
}

void Init_DC_QZ_ODHAD_V(TKaDataClassObject* o)
{
    QZOutputViewContactDefaults(o);
    o->SetString("Jmeno znalce", TKaString("Quorvia a.s."));
    o->SetString("Verze", TKaString("1.5.76.0"));
    o->CreateDataObject("BS");
}

void Init_DC_QZ_OCENENI_BS(TKaDataClassObject* o)
{
    o->SetDouble("Podíl bytových jednotek", kNoValue);
    o->SetDouble("Podíl nebytových jednotek", kNoValue);
    o->SetWord("Počet stání", 0);
    o->SetDword("Druh rekonstrukce", 0);
    o->SetDword("Druh rekonstrukce J", 0);
    o->SetDouble("Procento užívání nemovitosti", kNoValue);
    o->SetByte("Podlaží", 0);
    o->SetDouble("Jednotková cena", kNoValue);
    o->SetDouble("Jednotková cena balkonů", kNoValue);
    o->SetDouble("Jednotková cena příslušenství", kNoValue);
    o->SetDouble("Jednotková cena celkem", kNoValue);
    o->SetDouble("Opotřebení", kNoValue);
    o->SetDouble("Plocha celkem", kNoValue);
    o->SetDouble("Plocha J celkem", kNoValue);
    o->SetDouble("Plocha B celkem", kNoValue);
    o->SetDouble("Plocha T celkem", kNoValue);
    o->SetDouble("Rozestavěnost", kNoValue);
    o->CreateDataObject("Opotrebeni");
    o->SetDouble("Obestavěný prostor celkem", kNoValue);
    o->SetDouble("Jednotková cena pozemku", kNoValue);
    o->SetDouble("Výměra celkem", kNoValue);
}

void Init_DC_QZ_PROTOKOL_ITEM_EXPORT(TKaDataClassObject* o)
{
    o->CreateDataObject("Objednatel");
    o->CreateDataObject("Parcelní číslo");
    o->CreateDataObject("Version");
}

void Init_DC_QZ_OCENENI_EMPTY(TKaDataClassObject* o)
{
    o->CreateDataObject("Opotrebeni");
}

}  // namespace

// ---------------------------------------------------------------------------
// The classes, registered in this order

TKaDataClass DC_QZ_ADDITIONAL("DC_QZ_ADDITIONAL", 0, DC_QZ_ADDITIONAL_items, 0, Init_DC_QZ_ADDITIONAL, nullptr);
TKaDataClass DC_QZ_KONSTRUKCE("DC_QZ_KONSTRUKCE", 0, DC_QZ_KONSTRUKCE_items, 0, Init_DC_QZ_KONSTRUKCE, nullptr);
TKaDataClass DC_QZ_VERSION("DC_QZ_VERSION", 0, DC_QZ_VERSION_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_KONSTRUKCE_TISK("DC_QZ_KONSTRUKCE_TISK", 0, DC_QZ_KONSTRUKCE_TISK_items, 0, nullptr, nullptr);
TKaDataClass DC_PC("DC_PC", 0, DC_PC_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_POZEMEK("DC_QZ_POZEMEK", 1, DC_QZ_POZEMEK_items, 0, Init_DC_QZ_POZEMEK, DC_QZ_POZEMEK_Upgrade);
TKaDataClass DC_QZ_OCENENI("DC_QZ_OCENENI", 1, DC_QZ_OCENENI_items, 0, Init_DC_QZ_OCENENI, nullptr);
TKaDataClass DC_QZ_OCENENI_EMPTY("DC_QZ_OCENENI_EMPTY", 0, DC_QZ_OCENENI_items, 0, Init_DC_QZ_OCENENI_EMPTY, nullptr);
TKaDataClass DC_QZ_OCENENI_BS("DC_QZ_OCENENI_BS", 0, DC_QZ_OCENENI_BS_items, 0, Init_DC_QZ_OCENENI_BS, nullptr);
TKaDataClass DC_QZ_PRISLUSENSTVI_ITEM("DC_QZ_PRISLUSENSTVI_ITEM", 0, DC_QZ_PRISLUSENSTVI_ITEM_items, 0,
                                      Init_DC_QZ_PRISLUSENSTVI_ITEM, nullptr);
TKaDataClass DC_QZ_OCENENI_POZEMEK("DC_QZ_OCENENI_POZEMEK", 0, DC_QZ_OCENENI_POZEMEK_items, 0,
                                   Init_DC_QZ_OCENENI_POZEMEK, nullptr);
TKaDataClass DC_QZ_VYNOS_ITEM("DC_QZ_VYNOS_ITEM", 0, DC_QZ_VYNOS_ITEM_items, 0, Init_DC_QZ_VYNOS_ITEM, nullptr);
TKaDataClass DC_QZ_VYNOS("DC_QZ_VYNOS", 0, DC_QZ_VYNOS_items, 0, Init_DC_QZ_VYNOS, nullptr);
TKaDataClass DC_QZ_PROTOKOLY_ITEM("DC_QZ_PROTOKOLY_ITEM", 1, DC_QZ_PROTOKOLY_ITEM_items, 0,
                                  Init_DC_QZ_PROTOKOLY_ITEM, DC_QZ_PROTOKOLY_ITEM_Upgrade);
TKaDataClass DC_QZ_JEDNOTKY_ITEM("DC_QZ_JEDNOTKY_ITEM", 0, DC_QZ_JEDNOTKY_ITEM_items, 0, Init_DC_QZ_JEDNOTKY_ITEM,
                                 nullptr);
TKaDataClass DC_QZ_JEDNOTKY("DC_QZ_JEDNOTKY", 0, DC_QZ_JEDNOTKY_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_SEZNAM_OMEZENI_ITEM("DC_QZ_SEZNAM_OMEZENI_ITEM", 0, DC_QZ_SEZNAM_OMEZENI_ITEM_items, 0, nullptr,
                                       nullptr);
TKaDataClass DC_QZ_NALEZ("DC_QZ_NALEZ", 1, DC_QZ_NALEZ_items, 0, Init_DC_QZ_NALEZ, DC_QZ_NALEZ_Upgrade);
TKaDataClass DC_QZ_XMLSOUBOR("DC_QZ_XMLSOUBOR", 0, DC_QZ_XMLSOUBOR_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_SOUBOR("DC_QZ_SOUBOR", 1, DC_QZ_SOUBOR_items, 0, Init_DC_QZ_SOUBOR, DC_QZ_SOUBOR_Upgrade);
TKaDataClass DC_QZ_PODKLAD("DC_QZ_PODKLAD", 0, DC_QZ_PODKLAD_items, 0, Init_DC_QZ_PODKLAD, nullptr);
TKaDataClass DC_QZ_PODKLADY("DC_QZ_PODKLADY", 0, DC_QZ_PODKLADY_items, 0, Init_DC_QZ_PODKLADY, nullptr);
TKaDataClass DC_QZ_NAKLAD_ITEM("DC_QZ_NAKLAD_ITEM", 0, DC_QZ_NAKLAD_ITEM_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_SN("DC_QZ_SN", 0, DC_QZ_SN_items, 0, Init_DC_QZ_SN, nullptr);
TKaDataClass DC_QZ_REKAPITULACE("DC_QZ_REKAPITULACE", 0, DC_QZ_REKAPITULACE_items, 0, Init_DC_QZ_REKAPITULACE,
                                nullptr);
TKaDataClass DC_OLIN_KEY("DC_OLIN_KEY", 0, DC_OLIN_KEY_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_SUPERVIZE("DC_QZ_SUPERVIZE", 0, DC_QZ_SUPERVIZE_items, 0, Init_DC_QZ_SUPERVIZE, nullptr);
TKaDataClass DC_QZ_AREAL_ITEM("DC_QZ_AREAL_ITEM", 0, DC_QZ_AREAL_ITEM_items, 0, Init_DC_QZ_AREAL_ITEM, nullptr);
TKaDataClass DC_QZ_EMAIL("DC_QZ_EMAIL", 1, DC_QZ_EMAIL_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_VLASTNIK("DC_QZ_VLASTNIK", 1, DC_QZ_VLASTNIK_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_LV_VAZBA("DC_QZ_LV_VAZBA", 1, DC_QZ_LV_VAZBA_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_ODHAD("DC_QZ_ODHAD", 4, DC_QZ_ODHAD_items, 0, DC_QZ_ODHAD_Defaults, DC_QZ_ODHAD_Upgrade);
TKaDataClass DC_QZ_ODHAD_V("DC_QZ_ODHAD_V", 0, DC_QZ_ODHAD_V_items, 0, Init_DC_QZ_ODHAD_V, nullptr);
TKaDataClass DC_QZ_PROTOKOL_V("DC_QZ_PROTOKOL_V", 0, DC_QZ_PROTOKOL_V_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_PROTOKOL_ITEM_EXPORT("DC_QZ_PROTOKOL_ITEM_EXPORT", 1, DC_QZ_PROTOKOL_ITEM_EXPORT_items, 0,
                                        Init_DC_QZ_PROTOKOL_ITEM_EXPORT, nullptr);

const std::vector<TKaDataClass*>& QZDataClasses()
{
    static const std::vector<TKaDataClass*> classes = {
        &DC_QZ_ADDITIONAL, &DC_QZ_KONSTRUKCE, &DC_QZ_VERSION, &DC_QZ_KONSTRUKCE_TISK, &DC_PC,
        &DC_QZ_POZEMEK, &DC_QZ_OCENENI, &DC_QZ_OCENENI_EMPTY, &DC_QZ_OCENENI_BS, &DC_QZ_PRISLUSENSTVI_ITEM,
        &DC_QZ_OCENENI_POZEMEK, &DC_QZ_VYNOS_ITEM, &DC_QZ_VYNOS, &DC_QZ_PROTOKOLY_ITEM, &DC_QZ_JEDNOTKY_ITEM,
        &DC_QZ_JEDNOTKY, &DC_QZ_SEZNAM_OMEZENI_ITEM, &DC_QZ_NALEZ, &DC_QZ_XMLSOUBOR, &DC_QZ_SOUBOR,
        &DC_QZ_PODKLAD, &DC_QZ_PODKLADY, &DC_QZ_NAKLAD_ITEM, &DC_QZ_SN, &DC_QZ_REKAPITULACE,
        &DC_OLIN_KEY, &DC_QZ_SUPERVIZE, &DC_QZ_AREAL_ITEM, &DC_QZ_EMAIL, &DC_QZ_VLASTNIK,
        &DC_QZ_LV_VAZBA, &DC_QZ_ODHAD, &DC_QZ_ODHAD_V, &DC_QZ_PROTOKOL_V, &DC_QZ_PROTOKOL_ITEM_EXPORT,
    };
    return classes;
}

void RegisterQZDataClasses()
{
    for (TKaDataClass* c : QZDataClasses())
        if (TKaDataClass::FindDataClass(c->GetName()) != c && !TKaDataClass::IsRegistredDC(c))
            TKaDataClass::RegisterDataClass(c);
}

void ReleaseQZDataClasses()
{
    const std::vector<TKaDataClass*>& classes = QZDataClasses();
    for (auto it = classes.rbegin(); it != classes.rend(); ++it)
        if (TKaDataClass::IsRegistredDC(*it))
            TKaDataClass::UnRegisterDataClass(*it);
}

TKaString QZTodayText()
{
    return TKaDateTime::Today().DateToString(dfDot);
}

const QZConstructionRow* DefaultConstructionRows(std::size_t& count, bool protocol)
{
    count = protocol ? 24 : 20;
    return kConstructionRows;
}

void FillDefaultConstructions(TKaDataObject* data, const char* listPath, bool protocol)
{
    TKaList* list = data ? data->GetList(listPath) : nullptr;
    if (!list)
        return;
    list->Clear();
    std::size_t count = 0;
    const QZConstructionRow* rows = DefaultConstructionRows(count, protocol);
    for (std::size_t i = 0; i < count; ++i) {
        auto* row = new TKaDataClassObject(&DC_QZ_KONSTRUKCE);
        row->SetString("Název", TKaString(rows[i].Name));
        row->SetDouble("Podíl", rows[i].Weight);
        list->Insert(row);
    }
}
