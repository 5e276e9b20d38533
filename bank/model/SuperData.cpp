// The import exchange classes and the estimate built from an exchange record.
#include "bank/model/SuperData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/RoomAreas.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/VecnaEdits.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/TableNotes.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Classes.h"

namespace {

// Gives a new object its nested "Admin data" at once; the other items of the class are left to
// their own initial state.
void superObjectDefaults(TKaDataClassObject* o) { o->CreateDataObject("Admin data"); }

// Creates the three nested records of the root, so code filling a new record can reach into them
// without creating them first.
void superDataDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("Objednatel");
    o->CreateDataObject("Nemovitost");
    o->CreateDataObject("Podklady");
}

}  // namespace

// ---------------------------------------------------------------------------
// Item tables

DataItem DC_SUPER_ADRESA_items[] = {
    {"Osloveni", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Spolecnost", DT_STRING, {}, 0, 0, 1, nullptr},
    {"ICO", DT_STRING, {}, 0, 0, 1, nullptr},
    {"DIC", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Titul pred", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Titul za", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Prijmeni", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Ulice", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CP", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CO", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Mesto", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PSC", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Telefon", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Fax", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Email", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Forma VP", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Vlastnictvi", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// Files and their descriptions are paired by number: "Popis3" belongs to "Soubor3". The class has
// eight fixed pairs and no list, so a record with more files needs further elements of this class.
DataItem DC_SUPER_SOUBOR_items[] = {
    {"Titulek", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Druh podkladu", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Počet stran", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Počet souboru", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Soubor1", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor2", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor3", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor4", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor5", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor6", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor7", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Soubor8", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Popis1", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis2", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis3", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis4", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis5", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis6", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis7", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis8", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto1", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto2", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto3", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto32", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto33", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto4", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto5", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto6", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsDruhFoto8", DT_BOOL, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// One supporting document with its page counts; its files hang below it as a list of
// DC_SUPER_SOUBOR elements.
DataItem DC_SUPER_PODKLAD_items[] = {
    {"Podklad", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Příloha", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Podatelna", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Text", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Počet stran", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Počet stran foto", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Počet souboru", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Soubory", DT_LIST, &DC_SUPER_SOUBOR, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// A record around a single list. The root holds it under the same name, so the documents lie two
// levels down: the record "Podklady", and in it the list "Podklady".
DataItem DC_SUPER_PODKLADY_items[] = {
    {"Podklady", DT_LIST, &DC_SUPER_PODKLAD, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// An owner line of a deed. It can carry two nested addresses, "Vlastnik" and "Vlastnik 2", next to
// the plain texts. The share is held both as two numbers and as a text.
DataItem DC_SUPER_LV_VLASTNIK_items[] = {
    {"Index", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SJMIdx1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SJMIdx2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Id", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Id Vlastnik 1", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Id Vlastnik 2", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdSJM", DT_STRING, {}, 0, 0, 1, nullptr},
    {"TypVlastnictvi", DT_STRING, {}, 0, 0, 1, nullptr},
    {"TypVlastnictviCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"NazevSJM", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Adresa", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Adresa 2", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Vlastnik", DT_DATA_OBJECT, &DC_SUPER_ADRESA, 0, 0, 1, nullptr},
    {"Vlastnik 2", DT_DATA_OBJECT, &DC_SUPER_ADRESA, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Podil", DT_STRING, {}, 0, 0, 1, nullptr},
    {"AutoSJM", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// Shared by buildings and units, which both list such elements under "CastiBudovy".
DataItem DC_SUPER_LV_CAST_STAVBY_items[] = {
    {"Název", DT_STRING, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// Code items stand beside the text of the same code, as "TypStavbyCode" beside "TypStavby". The
// two are separate items, and nothing in the class keeps them in step.
DataItem DC_SUPER_LV_STAVBA_items[] = {
    {"Index", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"IdxLV", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Id", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"CastObce", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CastObceCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"TypStavby", DT_STRING, {}, 0, 0, 1, nullptr},
    {"TypStavbyCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"ZpusobVyuziti", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CP", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CPAll", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"CastiBudovy", DT_LIST, &DC_SUPER_LV_CAST_STAVBY, 0, 0, 1, nullptr},
    {"IdLV", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdParcela", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// The parcel number is kept in text parts, "PCKmen" and "PCPoddeleni", while "Vymera" is a whole
// number. Names and types are matched exactly when records are copied, so an accent or a changed
// type makes a different item.
DataItem DC_SUPER_LV_POZEMEK_items[] = {
    {"Index", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"IdxLV", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Id", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PCKmen", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PCPoddeleni", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PCDil", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Vymera", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"CislovaniCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Cislovani", DT_STRING, {}, 0, 0, 1, nullptr},
    {"TypParcelyCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"TypParcely", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PuvodParcelyCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"PuvodParcely", DT_STRING, {}, 0, 0, 1, nullptr},
    {"DruhPozemkuCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"DruhPozemku", DT_STRING, {}, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"ZpusobVyuziti", DT_STRING, {}, 0, 0, 1, nullptr},
    {"UrceniVymeryCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"UrceniVymery", DT_STRING, {}, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Původ", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"IdLV", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdStavba", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Stavba", DT_STRING, {}, 0, 0, 1, nullptr},
    {"StavbaIdx", DT_DWORD, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// Holds two pairs of share numbers, "SPodil 1" with "SPodil 2" and "SPodil P1" with "SPodil P2".
// "StavbaIdx" is a number and "IdStavba" a text, so they cannot stand in for each other.
DataItem DC_SUPER_LV_JEDNOTKA_items[] = {
    {"Index", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"IdxLV", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Id", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"CastObce", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CastObceCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"TypStavby", DT_STRING, {}, 0, 0, 1, nullptr},
    {"TypStavbyCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"TypJednotky", DT_STRING, {}, 0, 0, 1, nullptr},
    {"TypJednotkyCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"ZpusobVyuziti", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CP", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CPAll", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CisloStavby", DT_STRING, {}, 0, 0, 1, nullptr},
    {"CisloJednotky", DT_STRING, {}, 0, 0, 1, nullptr},
    {"SPodil 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodil 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodil P1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodil P2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodil dtto", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Podil", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"CastiBudovy", DT_LIST, &DC_SUPER_LV_CAST_STAVBY, 0, 0, 1, nullptr},
    {"IdLV", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdParcela", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdStavba", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Stavba", DT_STRING, {}, 0, 0, 1, nullptr},
    {"StavbaIdx", DT_DWORD, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// A title deed with its location and its four lists of owners, buildings, parcels and units. For
// each deed element BuildImportedEstimate adds one part to the estimate and copies the items whose
// names and types agree with the part's data; "Id" is checked there for duplicates.
DataItem DC_SUPER_LV_items[] = {
    {"Id", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"IdKN", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Název", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Část obce", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Koeficient K5", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Index K5", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Stat", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Region", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Obec pn", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Statut obce", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"LV", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Kód obce", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Kód okres", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Kód region", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Korekce KP", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Počet obyvatel", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Kraj TXT", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Okres TXT", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Obec TXT", DT_STRING, {}, 0, 0, 1, nullptr},
    {"KU TXT", DT_STRING, {}, 0, 0, 1, nullptr},
    {"LVStavba", DT_STRING, {}, 0, 0, 1, nullptr},
    {"LVPozemek", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdLVStavba", DT_STRING, {}, 0, 0, 1, nullptr},
    {"IdLVPozemek", DT_STRING, {}, 0, 0, 1, nullptr},
    {"LVIdxStavba", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"LVIdxPozemek", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodilS 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodilS 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodilP 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodilP 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"DttoLV", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"DttoPodil", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Vlastnici", DT_LIST, &DC_SUPER_LV_VLASTNIK, 0, 0, 1, nullptr},
    {"Stavby", DT_LIST, &DC_SUPER_LV_STAVBA, 0, 0, 1, nullptr},
    {"Pozemky", DT_LIST, &DC_SUPER_LV_POZEMEK, 0, 0, 1, nullptr},
    {"Jednotky", DT_LIST, &DC_SUPER_LV_JEDNOTKA, 0, 0, 1, nullptr},
    {"Ulice", DT_STRING, {}, 0, 0, 1, nullptr},
    {"ČO", DT_STRING, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// One line of built-up volume, with its amount as a formula. takeBuilding copies such lines by
// item name into DC_OP elements, so a renamed item here would silently stop arriving.
DataItem DC_SUPER_OP_items[] = {
    {"Idx", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"OP", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// Used in two places: as a room in a floor's "Jednotky", where "Typ" is the area type, and as a
// line of a building's "Plocha jednotky", where "Druh" decides which area list of the valuation it
// goes to.
DataItem DC_SUPER_JEDNOTKA_items[] = {
    {"Typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Druh", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Plocha", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// A floor with its rooms. "Uzitna_plocha" is a formula here, whereas the cost page also keeps the
// usable area as a number, so takeFloors evaluates it; the other items go over by name and type.
DataItem DC_SUPER_PODLAZI_items[] = {
    {"Typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Idx", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Plocha", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {"Uzitna_plocha", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {"Vyska", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Jednotky", DT_LIST, &DC_SUPER_JEDNOTKA, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// A comparable property. "Popis" and "Zduvodneni KC" are rich texts; takeComparison also needs
// them as plain text and converts them there.
DataItem DC_SUPER_POROV_TRH_ITEM_items[] = {
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Main foto", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Lokalita", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Podlazi", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Typ stavby", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Dispozice", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Zduvodneni KC", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Zastavena plocha", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"OP", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"KC", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// An income line, used for an object's "Seznam vynos" and for "Vynosy VA" of the admin data. From
// the former, takeIncome reads "Najem" as the monthly rent, "JCena" as the yearly rent per square
// metre and "Hodnota" as the yearly rent.
DataItem DC_SUPER_VYNOS_ITEM_items[] = {
    {"Typ", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Hodnota", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Najem", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Urok", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// The element of "Items HR" in the admin data. Its quantity is a formula, its unit price a number.
DataItem DC_SUPER_HRBITOV_ITEM_items[] = {
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Material", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {"Jed cena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// One class for three lists of the admin data: "Porovnani vyb PA", "Porovnani trh PA" and
// "Porovnani pol PA". "Korekce" is a signed byte, so it can lower a value as well as raise it.
DataItem DC_SUPER_POROV_ADMIN_ITEM_items[] = {
    {"Text znak", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Hodnota", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"KCP", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Korekce", DT_INT8, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// A land line in the admin data's "Pozemky"; it is a different class from the deed parcels of
// DC_SUPER_LV_POZEMEK and shares few item names with them. "Uprava" is signed.
DataItem DC_SUPER_POZEMEK_items[] = {
    {"Typ", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Parcela", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Jedn cena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Rozloha", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Rozloha 2", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Switch", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Uprava", DT_INT16, {}, 0, 0, 1, nullptr},
    {"Ext data", DT_STRING, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// An element of the admin data's "Porosty". One class serves different kinds of growth, so a given
// line need not fill every item.
DataItem DC_SUPER_POROST_items[] = {
    {"Druh", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Mnozstvi", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Obmyti", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Srazka", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Prirazka", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Podil", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Bonita", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Zakmeneni", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"SLT", DT_STRING, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// One flat record for many kinds of object: the endings of the names, such as "RD", "ING" or "ST",
// keep the groups apart, and "Druh" is a single byte. As the items lie side by side, a new one
// needs a name that no other group uses.
DataItem DC_SUPER_AC_items[] = {
    {"Druh", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Is VPodil", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"VPodil 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"VPodil 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Is nedstavba", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Is radon", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Popis radon", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Is movita stavba", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"SPodil 1", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"SPodil 2", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Typ BH", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Konstrukce BH", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Konstrukce RD", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Sklep RD", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Krov RD", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Strecha RD", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Patrovy RD", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Radovy RD", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Objekt ING", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Konstrukce ING", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Typ ING", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Mnozstvi ING", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {"Hloubka ING", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Cena JINA", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"KI JINA", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"KP JINA", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Druh VU", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Mnozstvi VU", DT_EXPRESSION, {}, 0, 0, 1, nullptr},
    {"Procento VU", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Items HR", DT_LIST, &DC_SUPER_HRBITOV_ITEM, 0, 0, 1, nullptr},
    {"Is montaz HR", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Zarizeni HR", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Typ ST", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Prumer ST", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Hloubka ST", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Hloubka kop ST", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"El pumpa ST", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Man pumpa ST", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Material DEM", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Naklady DEM", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Typ PA", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Is rekonstrukce PA", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Rok rekonstrukce PA", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Porovnani vyb PA", DT_LIST, &DC_SUPER_POROV_ADMIN_ITEM, 0, 0, 1, nullptr},
    {"Porovnani trh PA", DT_LIST, &DC_SUPER_POROV_ADMIN_ITEM, 0, 0, 1, nullptr},
    {"Porovnani pol PA", DT_LIST, &DC_SUPER_POROV_ADMIN_ITEM, 0, 0, 1, nullptr},
    {"Vynosy VA", DT_LIST, &DC_SUPER_VYNOS_ITEM, 0, 0, 1, nullptr},
    {"Druh kap VA", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Oceneni VA", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Poz same owner VA", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Najem poz VA", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Skupina VA", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Zduvodneni skupiny VA", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Korekce multistavba VA", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Obvykle najemne VB", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Sjednane najemne VB", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Pausalni castka VB", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Doba trvani VB", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Pocet let VB", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Omezeni", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Pozemky", DT_LIST, &DC_SUPER_POZEMEK, 0, 0, 1, nullptr},
    {"Porosty", DT_LIST, &DC_SUPER_POROST, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// One class for all kinds of valued object, told apart by "Typ". The import reads the first object
// of type 0 as the building, of type 4 as the income valuation and of type 5 as the comparison,
// and each step reads just the items of its kind.
DataItem DC_SUPER_OBJECT_items[] = {
    {"Typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Name", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Description", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Part index", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"UID", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Podlazi", DT_LIST, &DC_SUPER_PODLAZI, 0, 0, 1, nullptr},
    {"OP", DT_LIST, &DC_SUPER_OP, 0, 0, 1, nullptr},
    {"Plocha jednotky", DT_LIST, &DC_SUPER_JEDNOTKA, 0, 0, 1, nullptr},
    {"Opotrebeni typ", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Rok v", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Dalsi zivotnost", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Celkova zivotnost", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Konstr dlouhe ziv", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Jednotkova cena", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Admin data", DT_DATA_OBJECT, &DC_SUPER_AC, 0, 0, 1, nullptr},
    {"Seznam porov", DT_LIST, &DC_SUPER_POROV_TRH_ITEM, 0, 0, 1, nullptr},
    {"Seznam vynos", DT_LIST, &DC_SUPER_VYNOS_ITEM, 0, 0, 1, nullptr},
    {"Procento pronajmuti", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Urok", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Udrzba H", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Udrzba P", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Odpisy P", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Odpisy H", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Provoz H", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Provoz P", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Pojisteni H", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Pojisteni P", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Dan H", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {"Ostatni H", DT_DOUBLE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// The root of an exchange record. Items that share name and type with the estimate's own data are
// copied as they are; coded ones such as "Poloha v obci", "Druh dopravy" and "Typ stavby" are
// translated by separate steps. The "Check" flags and the rich texts are tied together by
// kSuperRiskRows, not by this table.
DataItem DC_SUPER_DATA_items[] = {
    {"Metodika", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Predmet oceneni", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Typ stavby", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Datum zaměření", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Za přítomnosti", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Datum vyhotovení", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Datum započtení", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Datum objednavky", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Objednatel", DT_DATA_OBJECT, &DC_SUPER_ADRESA, 0, 0, 1, nullptr},
    {"Nemovitost", DT_DATA_OBJECT, &DC_SUPER_ADRESA, 0, 0, 1, nullptr},
    {"Nález", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Závěrečný text", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Rekonstrukce", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Technicky stav", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Konstrukce", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Vytapeni", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Poloha v obci", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Druh dopravy", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Check negativni vlivy", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check zaplavova oblast", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check zanik stavby", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check riziko pristupu", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check vecna bremena", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check predkupni pravo", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check evidence KN", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check socialni riziko", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check ostatni", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check ostatni FP", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check hluk", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check znecisteni", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check priroda", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Check cizi pozemek", DT_BOOL, {}, 0, 0, 1, nullptr},
    {"Negativni vlivy", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Zaplavova oblast", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Zanik stavby", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Riziko pristupu", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Vecna bremena", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Predkupni pravo", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Evidence KN", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Ostatni omezeni", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Ostatni FP omezeni", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Socialni riziko", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Hluk vibrace", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Znecisteni", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Prirodni rizika", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Cizi pozemek", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Rating rizika", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Název", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Region", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Kód obce", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, {}, 0, 0, 1, nullptr},
    {"Část obce", DT_STRING, {}, 0, 0, 1, nullptr},
    {"LV", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Druh casti", DT_BYTE, {}, 0, 0, 1, nullptr},
    {"Objects", DT_LIST, &DC_SUPER_OBJECT, 0, 0, 1, nullptr},
    {"ObjectsF", DT_LIST, &DC_SUPER_OBJECT, 0, 0, 1, nullptr},
    {"Podklady", DT_DATA_OBJECT, &DC_SUPER_PODKLADY, 0, 0, 1, nullptr},
    {"Listy vlastnictvi", DT_LIST, &DC_SUPER_LV, 0, 0, 1, nullptr},
    {"Titulní obrázek", DT_FILE, {}, 0, 0, 1, nullptr},
    {"Titulní obrázek 2", DT_FILE, {}, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, {}, 0, 0, 0, nullptr},
};

// ---------------------------------------------------------------------------
// The classes, in registration order

TKaDataClass DC_SUPER_ADRESA("DC_SUPER_ADRESA", 0, DC_SUPER_ADRESA_items);
// The item tables above hold just the addresses of these classes, which is why they can refer to
// classes that are defined after them.
TKaDataClass DC_SUPER_SOUBOR("DC_SUPER_SOUBOR", 0, DC_SUPER_SOUBOR_items);
TKaDataClass DC_SUPER_PODKLAD("DC_SUPER_PODKLAD", 0, DC_SUPER_PODKLAD_items);
TKaDataClass DC_SUPER_PODKLADY("DC_SUPER_PODKLADY", 0, DC_SUPER_PODKLADY_items);
TKaDataClass DC_SUPER_LV_VLASTNIK("DC_SUPER_LV_VLASTNIK", 0, DC_SUPER_LV_VLASTNIK_items);
TKaDataClass DC_SUPER_LV_CAST_STAVBY("DC_SUPER_LV_CAST_STAVBY", 0, DC_SUPER_LV_CAST_STAVBY_items);
TKaDataClass DC_SUPER_LV_STAVBA("DC_SUPER_LV_STAVBA", 0, DC_SUPER_LV_STAVBA_items);
TKaDataClass DC_SUPER_LV_POZEMEK("DC_SUPER_LV_POZEMEK", 0, DC_SUPER_LV_POZEMEK_items);
TKaDataClass DC_SUPER_LV_JEDNOTKA("DC_SUPER_LV_JEDNOTKA", 0, DC_SUPER_LV_JEDNOTKA_items);
TKaDataClass DC_SUPER_LV("DC_SUPER_LV", 0, DC_SUPER_LV_items);
TKaDataClass DC_SUPER_OP("DC_SUPER_OP", 0, DC_SUPER_OP_items);
TKaDataClass DC_SUPER_JEDNOTKA("DC_SUPER_JEDNOTKA", 0, DC_SUPER_JEDNOTKA_items);
TKaDataClass DC_SUPER_PODLAZI("DC_SUPER_PODLAZI", 0, DC_SUPER_PODLAZI_items);
TKaDataClass DC_SUPER_POROV_TRH_ITEM("DC_SUPER_POROV_TRH_ITEM", 0, DC_SUPER_POROV_TRH_ITEM_items);
TKaDataClass DC_SUPER_VYNOS_ITEM("DC_SUPER_VYNOS_ITEM", 0, DC_SUPER_VYNOS_ITEM_items);
TKaDataClass DC_SUPER_HRBITOV_ITEM("DC_SUPER_HRBITOV_ITEM", 0, DC_SUPER_HRBITOV_ITEM_items);
TKaDataClass DC_SUPER_POROV_ADMIN_ITEM("DC_SUPER_POROV_ADMIN_ITEM", 0, DC_SUPER_POROV_ADMIN_ITEM_items);
TKaDataClass DC_SUPER_POZEMEK("DC_SUPER_POZEMEK", 0, DC_SUPER_POZEMEK_items);
TKaDataClass DC_SUPER_POROST("DC_SUPER_POROST", 0, DC_SUPER_POROST_items);
TKaDataClass DC_SUPER_AC("DC_SUPER_AC", 0, DC_SUPER_AC_items);
// This class and DC_SUPER_DATA also pass a function that creates their nested records; the others
// start without any.
TKaDataClass DC_SUPER_OBJECT("DC_SUPER_OBJECT", 0, DC_SUPER_OBJECT_items, 0, superObjectDefaults);
TKaDataClass DC_SUPER_DATA("DC_SUPER_DATA", 0, DC_SUPER_DATA_items, 0, superDataDefaults);

// The list is built at the first call and shared afterwards. Nested classes come before those that
// use them, for example DC_SUPER_JEDNOTKA before DC_SUPER_PODLAZI and DC_SUPER_AC before
// DC_SUPER_OBJECT; a new class belongs ahead of its first user.
const std::vector<TKaDataClass*>& SuperDataClasses()
{
    static const std::vector<TKaDataClass*> classes = {
        &DC_SUPER_ADRESA,
        &DC_SUPER_SOUBOR,
        &DC_SUPER_PODKLAD,
        &DC_SUPER_PODKLADY,
        &DC_SUPER_LV_VLASTNIK,
        &DC_SUPER_LV_CAST_STAVBY,
        &DC_SUPER_LV_STAVBA,
        &DC_SUPER_LV_POZEMEK,
        &DC_SUPER_LV_JEDNOTKA,
        &DC_SUPER_LV,
        &DC_SUPER_OP,
        &DC_SUPER_JEDNOTKA,
        &DC_SUPER_PODLAZI,
        &DC_SUPER_POROV_TRH_ITEM,
        &DC_SUPER_VYNOS_ITEM,
        &DC_SUPER_HRBITOV_ITEM,
        &DC_SUPER_POROV_ADMIN_ITEM,
        &DC_SUPER_POZEMEK,
        &DC_SUPER_POROST,
        &DC_SUPER_AC,
        &DC_SUPER_OBJECT,
        &DC_SUPER_DATA,
    };
    return classes;
}

void RegisterSuperDataClasses()
{
    // Two checks keep a class from being registered twice: one by name, one by the object itself.
    // The function can therefore be called again, for instance before each import.
    for (TKaDataClass* c : SuperDataClasses())
        if (TKaDataClass::FindDataClass(c->GetName()) != c && !TKaDataClass::IsRegistredDC(c))
            TKaDataClass::RegisterDataClass(c);
}

// ---------------------------------------------------------------------------
// Reading

std::unique_ptr<TKaDataClassObject> ReadSuperData(TStream* stream)
{
    auto record = std::make_unique<TKaDataClassObject>(&DC_SUPER_DATA);
    // Reads from the beginning wherever the caller left the stream, such as at its end after
    // filling it. If reading throws, the unique_ptr frees the record.
    stream->SetPosition(0);
    record->Read(stream);
    return record;
}

// ---------------------------------------------------------------------------
// The estimate

namespace {

// The element i of a list item; none for a missing list or element.
TKaDataObject* superElement(TKaDataObject* owner, const char* list, int i)
{
    // The type is tested first, because the item may be missing from the class or be something
    // other than a list.
    if (!owner || owner->TestData(list) != DT_LIST)
        return nullptr;
    TKaList* l = owner->GetList(list);
    // The bounds are checked on the int, before the cast to unsigned short, which would turn -1
    // into 65535.
    if (!l || i < 0 || i >= l->GetSize())
        return nullptr;
    return dynamic_cast<TKaDataObject*>(l->GetItem(static_cast<unsigned short>(i)));
}

// Agrees with superElement on what is missing: a null owner, another item type and a null list all
// count 0, so loops over them simply do not run.
int count(TKaDataObject* owner, const char* list)
{
    if (!owner || owner->TestData(list) != DT_LIST)
        return 0;
    TKaList* l = owner->GetList(list);
    return l ? l->GetSize() : 0;
}

// Creates the nested record on first use, so writing steps can rely on it. Null means a null owner
// or a class without such an item; the steps given that null return without writing.
TKaDataObject* sub(TKaDataObject* owner, const char* path)
{
    if (!owner || owner->TestData(path) != DT_DATA_OBJECT)
        return nullptr;
    if (!owner->GetDataObject(path))
        owner->CreateDataObject(path);
    return owner->GetDataObject(path);
}

// The first object of the kind among "Objects" ("ObjectsF" is not read).
TKaDataObject* firstObject(TKaDataObject* super, unsigned char kind)
{
    // Further objects of the same kind are left aside, because the estimate takes one building,
    // one comparison and one income valuation. Null when there is none.
    for (int i = 0, n = count(super, "Objects"); i < n; ++i)
        if (TKaDataObject* o = superElement(super, "Objects", i); o && o->GetByte("Typ") == kind)
            return o;
    return nullptr;
}

// A rich text copied as stored (the same bytes, hence the same RTF).
void superCopyRichText(TKaDataObject* target, const char* targetPath, TKaDataObject* source, const char* sourcePath)
{
    // Both sides must be rich texts; with a plain string on either side nothing is copied and the
    // target keeps its value.
    if (!target || !source || target->TestData(targetPath) != DT_RICH_TEXT ||
        source->TestData(sourcePath) != DT_RICH_TEXT)
        return;
    if (TKaRichTextStorage* text = source->GetRichText(sourcePath))
        target->SetRichText(targetPath, text);
}

// For targets that are plain strings: formatting is dropped, and a missing text gives an empty
// string.
TKaString superPlainText(TKaDataObject* source, const char* path)
{
    if (!source || source->TestData(path) != DT_RICH_TEXT)
        return TKaString();
    TKaRichTextStorage* text = source->GetRichText(path);
    return text ? text->GetPlainText() : TKaString();
}

// Every set item of the source that the target has with the same name and
// type, whether the target's item was set or not (the engine's Assign fills
// only items the target already holds); nested records likewise. Lists are
// taken over by the steps that know their elements.
void copySameItems(TKaDataClassObject* target, TKaDataClassObject* source, int depth = 0)
{
    TKaDataClass* sc = source ? source->GetDataClass() : nullptr;
    // The depth limit ends the recursion for records nested unusually deep; it starts at 0, so
    // levels 0 to 8 are copied.
    if (!target || !sc || depth > 8)
        return;
    for (unsigned long n = 0; n < sc->GetCount(); ++n) {
        const TKaItemSlot& slot = sc->Slot(n);
        // The slot gives its name with a length; the string makes from it the null-terminated path
        // that the accessors take.
        const std::string name(slot.name, slot.nameLength);
        const char* path = name.c_str();
        unsigned char type = DT_NONE;
        const unsigned char* state = source->GetFlagData(path, type);
        // An item not set in the source is skipped, so it cannot wipe a value or default of the
        // target. The types must agree as well: a rich text "Popis" does not go into a string
        // "Popis", and callers that want that convert it themselves.
        if (!state || !(*state & DS_VALID) || target->TestData(path) != slot.type)
            continue;
        switch (slot.type) {
        case DT_BOOL: target->SetBool(path, source->GetBool(path)); break;
        case DT_BYTE: target->SetByte(path, source->GetByte(path)); break;
        case DT_WORD: target->SetWord(path, source->GetWord(path)); break;
        case DT_DWORD: target->SetDword(path, source->GetDword(path)); break;
        case DT_INT8: target->SetInt8(path, source->GetInt8(path)); break;
        case DT_INT16: target->SetInt16(path, source->GetInt16(path)); break;
        case DT_INT32: target->SetInt32(path, source->GetInt32(path)); break;
        case DT_DOUBLE: target->SetDouble(path, source->GetDouble(path)); break;
        case DT_STRING: target->SetString(path, source->GetString(path)); break;
        case DT_BOOK_CODE: target->SetBookCode(path, source->GetBookCode(path)); break;
        case DT_EXPRESSION: target->SetExpression(path, source->GetExpression(path)); break;
        case DT_RICH_TEXT:
            if (TKaRichTextStorage* text = source->GetRichText(path))
                target->SetRichText(path, text);
            break;
        case DT_FILE:
            if (TKaFile* from = source->GetFile(path)) {
                // GetFile gives a reference to the target's own pointer, so the new file object
                // lands in the record. Copying the contents instead of the pointer leaves each
                // record with its own file.
                TKaFile*& to = target->GetFile(path);
                if (!to)
                    to = new TKaFile();
                *to = *from;
            }
            break;
        case DT_DATA_OBJECT: {
            auto* from = dynamic_cast<TKaDataClassObject*>(source->GetDataObject(path));
            if (!from)
                break;
            // The nested record may not exist yet in a new target; it is created before the
            // recursion, which would return at once on null.
            if (!target->GetDataObject(path))
                target->CreateDataObject(path);
            copySameItems(dynamic_cast<TKaDataClassObject*>(target->GetDataObject(path)), from, depth + 1);
            break;
        }
        // Lists end up here and are left alone, as are bundles and other types without a case
        // above. A new item type needs its own case to be copied.
        default:
            break;
        }
    }
}

// A new element of the target list's class with the source's items of the
// same name and type, appended.
TKaDataObject* superAppendAssigned(TKaDataObject* owner, const char* list, TKaDataClass* elementClass,
                              TKaDataObject* source)
{
    // Checked before anything is made, so a missing source leaves no empty line behind in the
    // target list.
    if (!owner || owner->TestData(list) != DT_LIST || !source)
        return nullptr;
    auto* made = new TKaDataClassObject(elementClass);
    owner->GetList(list)->Insert(made);
    copySameItems(made, dynamic_cast<TKaDataClassObject*>(source));
    return made;
}

// "00" to "10"; larger values the empty code.
TKaString twoDigitCode(unsigned value)
{
    // 7 gives "07" and 10 gives "10", while 11 or 255 gives an empty code. The limit also ensures
    // that the text fits into the buffer.
    if (value > 10)
        return TKaString();
    char text[4];
    std::snprintf(text, sizeof text, "%02u", value);
    return TKaString(text);
}

// The values are not consecutive, so they go through a table: 21 gives "03", 36 gives "13", and a
// value between the groups, such as 26, gives an empty code.
TKaString locationCode(std::uint32_t value)
{
    static const struct {
        std::uint32_t value;
        const char* code;
    } codes[] = {{11, "01"}, {12, "02"}, {21, "03"}, {22, "04"}, {23, "05"}, {24, "06"}, {25, "07"},
                 {31, "08"}, {32, "09"}, {33, "10"}, {34, "11"}, {35, "12"}, {36, "13"}};
    for (const auto& c : codes)
        if (c.value == value)
            return TKaString(c.code);
    return TKaString();
}

// Each row ties a flag of the record to its bit in "Druhy rizik", to the rich text that explains
// it and to the item of the estimate that receives that text. Each row has its own bit, which a
// new row must keep to, since the bits are combined into one number.
const struct SuperRiskRow {
    const char* check;
    std::uint32_t bit;
    const char* text;
    const char* target;
} kSuperRiskRows[] = {
    {"Check zaplavova oblast", 0x1, "Zaplavova oblast", "Záplavová oblast popis"},
    {"Check zanik stavby", 0x2, "Zanik stavby", "Zánik stavby popis"},
    {"Check riziko pristupu", 0x4, "Riziko pristupu", "Nedořešený přístup popis"},
    {"Check vecna bremena", 0x8, "Vecna bremena", "Věcné břemeno popis"},
    {"Check evidence KN", 0x10, "Evidence KN", "Evidence KN popis"},
    {"Check hluk", 0x20, "Hluk vibrace", "Hluk popis"},
    {"Check znecisteni", 0x40, "Znecisteni", "Znecisteni popis"},
    {"Check priroda", 0x80, "Prirodni rizika", "Prirodni rizika popis"},
    {"Check socialni riziko", 0x100, "Socialni riziko", "Socialni riziko popis"},
    {"Check cizi pozemek", 0x200, "Cizi pozemek", "Cizi pozemek popis"},
    {"Check ostatni", 0x400, "Ostatni omezeni", "Ostatní omezení popis"},
    {"Check predkupni pravo", 0x800, "Predkupni pravo", "Předkupní právo popis"},
    {"Check ostatni FP", 0x1000, "Ostatni FP omezeni", "Ostatní FP omezení popis"},
};

// Writes into the nested record "Místopis a rizika", handed over by the caller; null means the
// estimate has no such item.
void takeLocationAndRisks(TKaDataObject* super, TKaDataObject* nalez)
{
    if (!nalez)
        return;
    nalez->SetBookCode("Poloha v obci kód", locationCode(super->GetDword("Poloha v obci")));
    // One byte packs two answers: the low three bits are a number, and bits 0x08 and 0x10 are
    // flags that become 1 and 2. For 0x1D the first item gets 5 and the second 1 + 2 = 3.
    const unsigned transport = super->GetByte("Druh dopravy");
    nalez->SetDword("DostupnostPesky", transport & 7u);
    nalez->SetDword("DostupnostAutem", ((transport & 0x08u) ? 1u : 0u) + ((transport & 0x10u) ? 2u : 0u));
    nalez->SetDword("Rating rizika", super->GetByte("Rating rizika"));
    std::uint32_t kinds = 0;
    for (const SuperRiskRow& row : kSuperRiskRows) {
        // The text is copied only with its flag set, so an explanation left under an unticked risk
        // does not reach the estimate. With the flood and noise flags set, the bits 0x1 and 0x20
        // make 0x21, stored as 33.
        if (!super->GetBool(row.check))
            continue;
        kinds |= row.bit;
        superCopyRichText(nalez, row.target, super, row.text);
    }
    nalez->SetDword("Druhy rizik", kinds);
}

// A building whose wear kind the bank's cost page does not offer has no
// wear the estimate could count as the page would: the record is refused,
// and the valuer told why. The page offers the linear method, the curves
// and the expert's estimate; a record naming none (the byte left empty) or
// the analytic method (which counts the wear of each construction, which
// no record brings) is said in words.
void refuseUnknownWearKind(TKaDataObject* building)
{
    const unsigned char kind = building->GetByte("Opotrebeni typ");
    // Takes the choices from the same list and mode as the wear frame of the cost page, so a
    // method added there is accepted here without a change.
    const SelItem* offered = DepreciationListOfMode(vecnaedits::kWearFrameMode);
    if (DepreciationListOffers(offered, kind))
        return;
    // What the page offers, by the names it shows them with.
    std::string choices;
    // The names are joined with commas for the end of the message; the null check covers a mode
    // that has no list.
    for (const SelItem* item = offered; item && item->key != SEL_END; ++item)
        choices += std::string(choices.empty() ? "" : ", ") + (item->text ? item->text : "");
    const std::string name = building->GetString("Name").c_str();
    std::string text = "Import se nezdařil: stavba „" + name + "“ ";
    // 255 is what an empty byte reads as, so it is reported as "not stated" and not as a code. The
    // analytic method, 2, gets a sentence of its own, and other values are shown by number.
    if (kind == 255) {
        text += "neuvádí způsob výpočtu opotřebení.";
    } else if (kind == 2) {
        text += "uvádí analytický způsob výpočtu opotřebení, který stránka Stavba odhadu nenabízí "
                "(opotřebení stavby by se nezapočetlo).";
    } else {
        char code[16];
        std::snprintf(code, sizeof code, "%u", static_cast<unsigned>(kind));
        text += std::string("uvádí způsob výpočtu opotřebení s kódem ") + code + ", který program nenabízí.";
    }
    text += " Stránka Stavba nabízí: " + choices + ". Zvolte jeden z nich v programu, ze kterého odhad importujete, "
            "a import opakujte.";
    // The message is complete and in Czech, meant to be shown as it is. BuildImportedEstimate
    // calls this before it makes the estimate, so a refused record leaves nothing half built.
    throw ESuperDataRefused(TKaString(text.c_str()));
}

// Fills the record "Ocenění", which is an intermediate stop: takeBuildingIntoObject later moves it
// into a cost-value object. It reads the building from `object`, but the codes of heating, state
// and construction from the root record.
void takeBuilding(TKaDataObject* super, TKaDataObject* object, TKaDataObject* oceneni)
{
    if (!oceneni)
        return;
    oceneni->SetString("Název", object->GetString("Name"));
    superCopyRichText(oceneni, "Popis", object, "Description");
    oceneni->SetDouble("Jednotková cena", object->GetDouble("Jednotkova cena"));
    for (int i = 0, n = count(object, "OP"); i < n; ++i)
        superAppendAssigned(oceneni, "Obestavěný prostor", &DC_OP, superElement(object, "OP", i));
    for (int i = 0, n = count(object, "Plocha jednotky"); i < n; ++i) {
        TKaDataObject* area = superElement(object, "Plocha jednotky", i);
        if (!area)
            continue;
        const unsigned char kind = area->GetByte("Druh");
        // "Druh" 0 goes to "Plocha", 2 to "Plocha B" and other values, 1 included, to "Plocha T".
        // The lists have the same element class, so one copying call serves all three.
        superAppendAssigned(oceneni, kind == 0 ? "Plocha" : kind == 2 ? "Plocha B" : "Plocha T", &DC_PODLAZI, area);
    }
    oceneni->SetBookCode("Vytápění kód", twoDigitCode(super->GetByte("Vytapeni")));
    oceneni->SetBookCode("Stav stavby", twoDigitCode(super->GetByte("Technicky stav")));
    oceneni->SetBookCode("Typ konstrukce kód", twoDigitCode(super->GetByte("Konstrukce")));
    // The wear items are written one by one because the record has them directly on the building,
    // while the estimate keeps them in the nested record "Opotrebeni". The kind has already passed
    // refuseUnknownWearKind by now.
    if (TKaDataObject* wear = sub(oceneni, "Opotrebeni")) {
        wear->SetByte("Opotrebeni typ", object->GetByte("Opotrebeni typ"));
        wear->SetDouble("Opotrebeni", object->GetDouble("Opotrebeni"));
        for (const char* item : {"Stari", "Rok v", "Dalsi zivotnost", "Celkova zivotnost"})
            wear->SetWord(item, object->GetWord(item));
    }
}

void takeComparison(TKaDataObject* object, TKaDataObject* recap)
{
    if (!recap)
        return;
    // Set as soon as the record has a comparison object, even when that object lists no
    // comparables.
    recap->SetBool("Is porovnávací hodnota", true);
    for (int i = 0, n = count(object, "Seznam porov"); i < n; ++i) {
        TKaDataObject* source = superElement(object, "Seznam porov", i);
        TKaDataObject* made = superAppendAssigned(recap, "Srovnatelné nemovitosti", &DC_QZ_SN, source);
        if (!made)
            continue;
        // These three need their own lines: "Název" differs from "Nazev" by its accents, and the
        // descriptions change from rich text to plain text, so copying by name and type would miss
        // them.
        made->SetString("Název", source->GetString("Nazev"));
        made->SetString("Popis", superPlainText(source, "Popis"));
        made->SetString("Poznámka", superPlainText(source, "Zduvodneni KC"));
    }
    superCopyRichText(recap, "Popis srovnatelných nemovitostí", object, "Description");
}

// Whether the rooms list of a floor on the cost page offers the area type:
// the counted-area types of the bank's table where the floors count the
// counted area (a family house), else the kinds of premises (only "Obytné
// prostory" for an apartment building), as the rooms dialog offers them.
bool floorRoomTypeOffered(unsigned propertyType, int type)
{
    // Mode 0 accepts type 100 alone, and mode 1 accepts 100 to 106. Higher modes ask the code
    // book, where the type must be above 0 and have a code that is not empty, so type 101 is good
    // for mode 1 but depends on the table in mode 2.
    const int mode = vecnaedits::FloorTotalsMode(propertyType);
    if (mode == 0)
        return type == roomareas::kPremisesFirst;
    if (mode == 1)
        return type >= roomareas::kPremisesFirst && type <= roomareas::kPremisesLast;
    const char* code = CodeTextOfValue(type, RoomKindsTable());
    return type > 0 && code && *code;
}

// A name of the record as the note quotes it: a long one cut short.
std::string importedNameShown(const TKaString& name)
{
    // The limit keeps one long name from filling the note: a text of 75 characters is shown as its
    // first 60 followed by three dots.
    constexpr std::size_t kShown = 60;
    std::string text(name.c_str(), name.Length());
    if (text.size() > kShown)
        text = text.substr(0, kShown) + "...";
    return text;
}

// How a room of the record is named in the note: by its name, or by its
// place in its floor's list.
std::string importedRoomName(TKaDataObject* room, int index)
{
    const TKaString name = room ? room->GetString("Nazev") : TKaString();
    // The position counts from 0 and the note from 1, so the first unnamed room appears as "č. 1".
    if (name.IsEmpty())
        return "č. " + std::to_string(index + 1);
    return "„" + importedNameShown(name) + "“";
}

// The rooms a floor of the record lists, as rows of the floor on the cost
// page: its name, area type, area formula and, as the rooms dialog sets
// them, the type's coefficient (or the kind's name) and the counted area.
// A floor's rooms are taken all or none: a room the floor's room list would
// refuse typed (a type the page does not offer, no area, an area of zero
// or below), or rooms whose areas add up to more than the floor's built-up
// area, leave every room out (the floor keeps the usable area the record
// gives); the reason, naming the room, is answered (empty when taken).
std::string takeFloorRooms(TKaDataObject* source, TKaDataObject* floor, unsigned propertyType)
{
    const int n = count(source, "Jednotky");
    // A floor without rooms in the record is no failure and answers an empty reason. Rooms that
    // have nowhere to go are one, and are reported.
    if (n == 0 || !floor || floor->TestData("Jednotky") != DT_LIST)
        return n == 0 ? std::string() : std::string("podlaží nemá výčet místností");
    double sum = 0.0;
    // This pass only checks and adds up; rows are created further down, after the total is
    // accepted as well. That is what makes the rooms go over all or none, with nothing to take
    // back on a refusal.
    for (int i = 0; i < n; ++i) {
        TKaDataObject* room = superElement(source, "Jednotky", i);
        if (!room || !floorRoomTypeOffered(propertyType, room->GetByte("Typ")))
            return "místnost " + importedRoomName(room, i) + " má typ plochy, který výčet místností podlaží nenabízí";
        const TKaExpression& formula = room->GetExpression("Plocha");
        // An empty formula becomes NaN without being evaluated, so a room with no area is reported
        // as having none and not as having an area of zero.
        const double area = formula.IsEmpty() ? std::nan("") : formula.Evaluate();
        if (!std::isfinite(area))
            return "místnost " + importedRoomName(room, i) + " nemá plochu";
        if (!(area > 0.0)) {
            const TKaString shown = NoteNumber(area, 2);
            return "místnost " + importedRoomName(room, i) + " má plochu " + std::string(shown.c_str(), shown.Length()) +
                   " m2, plocha místnosti musí být větší než nula";
        }
        sum += area;
    }
    const TKaExpression& floorArea = source->GetExpression("Plocha");
    const double built = floorArea.IsEmpty() ? std::nan("") : floorArea.Evaluate();
    // The margin of 0.005 absorbs rounding: on a floor of 80, rooms adding up to 80.004 pass and
    // 80.01 is refused. A floor without a positive built-up area has nothing to compare with, so
    // its rooms skip this check.
    if (std::isfinite(built) && built > 0.0 && sum > built + 0.005) {
        const TKaString rooms = NoteNumber(sum, 2), whole = NoteNumber(built, 2);
        return "součet ploch " + std::to_string(n) + " místností, " + std::string(rooms.c_str(), rooms.Length()) +
               " m2, je větší než plocha podlaží " + std::string(whole.c_str(), whole.Length()) + " m2";
    }
    // Modes from 2 up are those where floorRoomTypeOffered used the code book, so a type accepted
    // as a counted-area type also gets its coefficient here.
    const bool counted = vecnaedits::FloorTotalsMode(propertyType) >= 2;
    TKaList* rows = floor->GetList("Jednotky");
    TKaDataClass* rowClass = floor->GetListClass("Jednotky");
    for (int i = 0; i < n && rowClass; ++i) {
        TKaDataObject* room = superElement(source, "Jednotky", i);
        auto* row = new TKaDataClassObject(rowClass);
        rows->Insert(row);
        row->SetString("Nazev", room->GetString("Nazev"));
        row->SetByte("Typ_vymery", room->GetByte("Typ"));
        row->SetExpression("Plocha", room->GetExpression("Plocha"));
        // The order matters: ApplyRowType reads the type set above and, in a counted mode, writes
        // the coefficient that ComputeRowCountedArea then multiplies by the area.
        roomareas::ApplyRowType(row, counted);
        roomareas::ComputeRowCountedArea(row);
    }
    return std::string();
}

// The record's floors, ahead of the floor lines the unit areas made: each
// with its kind, index, name, built-up and usable area, height and price as
// the cost page keeps them (the usable area also as the number the page
// shows), and its rooms where the floor's room list would take them. The
// floors whose rooms were not taken are added to `notTaken`, each named
// with its reason.
void takeFloors(TKaDataObject* building, TKaDataClassObject* input, unsigned propertyType,
                std::vector<std::pair<std::string, std::string>>& notTaken)
{
    // Without input data or a floor list there is nowhere to put floors, so none are read and no
    // reason is noted.
    if (!input || input->TestData("Podlazi") != DT_LIST)
        return;
    TKaList* floors = input->GetList("Podlazi");
    TKaDataClass* floorClass = input->GetListClass("Podlazi");
    // Counts the floors inserted, apart from `i`, which counts the record's elements. Inserting at
    // this position keeps the record's order and pushes the lines already in the list behind them;
    // a skipped element leaves no gap.
    unsigned short at = 0;
    for (int i = 0, n = count(building, "Podlazi"); i < n && floorClass; ++i) {
        auto* source = dynamic_cast<TKaDataClassObject*>(superElement(building, "Podlazi", i));
        if (!source)
            continue;
        auto* floor = new TKaDataClassObject(floorClass);
        copySameItems(floor, source);
        // Reads the usable area only where the page keeps it as a number and the record gives a
        // formula. An empty formula, or one without a finite result, leaves "UPlocha" as it is
        // instead of storing 0 or NaN.
        if (floor->TestData("UPlocha") == DT_DOUBLE && source->TestData("Uzitna_plocha") == DT_EXPRESSION &&
            !source->GetExpression("Uzitna_plocha").IsEmpty()) {
            const double usable = source->GetExpression("Uzitna_plocha").Evaluate();
            if (std::isfinite(usable))
                floor->SetDouble("UPlocha", usable);
        }
        floors->Insert(floor, at++);
        // The floor is in the list by now and stays there even when its rooms are refused; only
        // the rooms are left out, and the reason goes into the note.
        const std::string reason = takeFloorRooms(source, floor, propertyType);
        if (!reason.empty()) {
            const TKaString name = source->GetString("Nazev");
            // A floor without a name is called by its place in the record, so the third one
            // becomes "3. podlaží".
            notTaken.emplace_back(name.IsEmpty() ? std::to_string(i + 1) + ". podlaží" : importedNameShown(name),
                                  reason);
        }
    }
}

// The pages and outputs read the building from the cost-value object of the
// current state, not from the record "Ocenění": the building taken over goes
// into a new object of the estimate, as a stored estimate's valuation does
// when it is read (floors, built-up volumes, wear, the codes of heating,
// state and construction), with its name, the unit price and the floors the
// record gives.
void takeBuildingIntoObject(TKaReview* review, TKaDataObject* data, TKaDataObject* building,
                            std::vector<std::pair<std::string, std::string>>& roomsNotTaken)
{
    // Relies on takeBuilding having filled "Ocenění" before. When no object comes out of the move,
    // nothing more is done, and the floors of the record are not read.
    TKaDataObject* valuation = sub(data, "Ocenění");
    TKaObject* object = valuation ? MoveValuationIntoObject(valuation, data, "Objects") : nullptr;
    if (!object)
        return;
    object->AttachToReview(review);
    object->GetData()->SetString("Name", valuation->GetString("Název"));
    // The unit price is written to the method's input data, where the name of the item differs
    // from that in "Ocenění". An object without a cost method keeps its name but gets neither
    // price nor floors.
    if (TKaMethod* method = MethodOfVariantKind(object, kCostKind)) {
        method->GetInputData()->SetDouble("Jedn_cena", valuation->GetDouble("Jednotková cena"));
        // The property type decides which room types a floor accepts, so BuildImportedEstimate
        // must have set "Typ nemovitosti" before this runs.
        takeFloors(building, method->GetInputData(), data->GetWord("Typ nemovitosti"), roomsNotTaken);
    }
}

// The comparables taken over on the page "Porovnávací metoda" too: a new
// comparison object whose method lists them with every item they bring
// (name, location, areas, price, description, justification), and the
// object's description as the method's reasoning. Its list is what the
// outputs send from then on.
void takeComparisonIntoObject(TKaReview* review, TKaDataObject* data, TKaDataObject* imported)
{
    TKaList* objects = data->TestData("Objects") == DT_BUNDLE ? data->GetBundle("Objects") : nullptr;
    // Held by a unique_ptr until everything it needs is found, so each early return below frees
    // the object and leaves the estimate without an empty comparison.
    std::unique_ptr<TKaObject> object = NewQZSectionObject("SG_POROVNANI");
    if (!objects || !object || object->GetMethodCount() == 0)
        return;
    TKaMethod* method = object->GetMethod(0);
    TKaDataClassObject* input = method ? method->GetInputData() : nullptr;
    if (!input || input->TestData("Seznam") != DT_LIST)
        return;
    TKaDataClass* rowClass = input->GetListClass("Seznam");
    for (int i = 0, n = count(imported, "Seznam porov"); i < n && rowClass; ++i) {
        auto* source = dynamic_cast<TKaDataClassObject*>(superElement(imported, "Seznam porov", i));
        if (!source)
            continue;
        // The rows are made of the class the method's list asks for, so the copy fills exactly the
        // items that class shares with the record's comparables.
        auto* row = new TKaDataClassObject(rowClass);
        input->GetList("Seznam")->Insert(row);
        copySameItems(row, source);
    }
    superCopyRichText(input, "Zduvodneni", imported, "Description");
    // The comparison counts with the comparables the record brings; one
    // without any is there for the valuer to fill.
    if (input->GetList("Seznam")->GetSize() == 0) {
        // Both the object and its method are switched off: a comparison without comparables would
        // otherwise take part in the valuation with no value to offer.
        object->GetData()->SetBool("Is used", false);
        method->Used = 0;
    }
    // Released only at the moment of insertion, since from here on the bundle holds the object. It
    // is attached to the estimate after it has its place and its data.
    TKaObject* made = object.release();
    objects->Insert(made);
    made->AttachToReview(review);
}

// False for a missing value, which makes "not entered" and "practically zero" lead to the same
// choice in takeIncome.
bool isNumberAbove(double value, double limit) { return !std::isnan(value) && value > limit; }

// An area as the valuer types its formula: to hundredths, with the decimal
// comma and without trailing zeros ("234", "54,26"); empty without a value.
std::string areaFormulaText(double area)
{
    if (!std::isfinite(area))
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", area);
    std::string s = text;
    const std::size_t point = s.find('.');
    if (point != std::string::npos) {
        // 234 is first "234,00", loses its zeros and then the comma, and ends as "234"; 54.26
        // stays "54,26". The comma stops the removal, so 200 keeps the zeros of its whole part,
        // and 0 ends as "0".
        s[point] = ',';
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == ',')
            s.pop_back();
    }
    return s;
}

// Writes into the nested record "Výnosová metoda". Lines and expenses are set one by one, because
// the names differ between the two sides and some values change their meaning on the way.
void takeIncome(TKaDataObject* object, TKaDataObject* income)
{
    if (!income)
        return;
    for (int i = 0, n = count(object, "Seznam vynos"); i < n; ++i) {
        TKaDataObject* source = superElement(object, "Seznam vynos", i);
        if (!source || income->TestData("Výnosy") != DT_LIST)
            continue;
        auto* made = new TKaDataClassObject(&DC_QZ_VYNOS_ITEM);
        income->GetList("Výnosy")->Insert(made);
        made->SetString("Název", source->GetString("Nazev"));
        // The record has the area as a number, the estimate as a formula, so it is written out as
        // text. A missing area gives an empty formula.
        made->SetExpression("Plocha", TKaExpression(areaFormulaText(source->GetDouble("Vymera")).c_str()));
        made->SetDouble("Měsíční nájem", source->GetDouble("Najem"));
        made->SetDouble("Roční nájem m2", source->GetDouble("JCena"));
        made->SetDouble("Roční nájem", source->GetDouble("Hodnota"));
    }
    superCopyRichText(income, "Popis", object, "Description");
    // The record states how much is let and the estimate how much rent is lost, so 95 percent let
    // becomes a loss of 5.
    income->SetDouble("Ztráta nájemného", 100.0 - object->GetDouble("Procento pronajmuti"));
    income->SetDouble("Kapitalizace", object->GetDouble("Urok"));
    income->SetDouble("Údržba", object->GetDouble("Udrzba H"));
    const double insuranceShare = object->GetDouble("Pojisteni P");
    // A share wins over an amount when both are given. A share of 0.3 gives type 1 and the value
    // 0.3; with no share, or one of 0.0005 or less, the type is 0 and the value is the amount in
    // "Pojisteni H".
    const bool byShare = isNumberAbove(insuranceShare, 0.0005);
    income->SetByte("Pojištění typ", byShare ? 1 : 0);
    income->SetDouble("Pojištění", byShare ? insuranceShare : object->GetDouble("Pojisteni H"));
    const double depreciationShare = object->GetDouble("Odpisy P");
    // Depreciation follows the same rule as insurance. The type and the value must come from the
    // same decision, or an amount would be read as a share.
    const bool depreciationByShare = isNumberAbove(depreciationShare, 0.0005);
    income->SetByte("Odpisy typ", depreciationByShare ? 1 : 0);
    income->SetDouble("Odpisy", depreciationByShare ? depreciationShare : object->GetDouble("Odpisy H"));
    income->SetDouble("Daň", object->GetDouble("Dan H"));
    income->SetDouble("Ostatní výdaje", object->GetDouble("Ostatni H"));
}

// The note on the floors whose rooms were not taken, each with its reason;
// empty when none.
TKaString roomsNotTakenNote(const std::vector<std::pair<std::string, std::string>>& floors)
{
    if (floors.empty())
        return TKaString();
    // At most ten floors are named with their reasons. With twelve, the last two appear as a
    // number in one sentence, so the message stays readable.
    constexpr std::size_t kNamed = 10;
    std::string text;
    for (std::size_t i = 0; i < floors.size() && i < kNamed; ++i)
        text += "Místnosti podlaží „" + floors[i].first + "“ nebyly z importu převzaty: " + floors[i].second + ". ";
    if (floors.size() > kNamed)
        text += "Ani místnosti dalších " + std::to_string(floors.size() - kNamed) + " podlaží nebyly převzaty. ";
    // Czech needs another verb form for more than one floor; the rest of the sentence is the same
    // for both.
    text += floors.size() == 1 ? "Podlaží má" : "Podlaží mají";
    text += " užitnou plochu z importu; místnosti doplňte v seznamu podlaží tlačítkem Výčet místností.";
    return TKaString(text.c_str());
}

}  // namespace

// For callers that do not want the note on rooms left out; a refused building still throws from
// here.
std::unique_ptr<TKaReview> BuildImportedEstimate(TKaDataObject* super) { return BuildImportedEstimate(super, nullptr); }

std::unique_ptr<TKaReview> BuildImportedEstimate(TKaDataObject* super, TKaString* note)
{
    TKaMReview* type = GetReviewTypeQuorvia();
    // Null means there was no record, or the review type could not be had. A record whose wear
    // kind is refused ends in an exception instead, so callers have two kinds of failure to
    // handle.
    if (!super || !type)
        return nullptr;
    // Checked before the estimate is made, so the refusal costs nothing and leaves no partial
    // result.
    if (TKaDataObject* building = firstObject(super, 0))
        refuseUnknownWearKind(building);
    auto review = std::make_unique<TKaReview>(type);
    TKaDataClassObject* data = review->GetReviewData();
    // The general copy comes first and the special steps after it, because some of them correct
    // what it brought: "Typ stavby" has the same name on both sides but other codes, and is
    // overwritten below.
    copySameItems(data, dynamic_cast<TKaDataClassObject*>(super));
    data->SetByte("Multi LV", super->GetByte("Druh casti"));
    std::vector<std::uint32_t> ids;
    for (int i = 0, n = count(super, "Listy vlastnictvi"); i < n; ++i) {
        auto* deed = dynamic_cast<TKaDataClassObject*>(superElement(super, "Listy vlastnictvi", i));
        TKaPart* part = review->AddPart();
        if (!part || !deed)
            continue;
        // Remembered before the copy, which may replace "Id" by the one in the record.
        const std::uint32_t own = part->GetData()->GetDword("Id");
        copySameItems(part->GetData(), deed);
        // The parts are told apart by their ids: an imported id that is
        // missing or taken already gives way to the one the part was given.
        const std::uint32_t id = part->GetData()->GetDword("Id");
        // With two deeds that both bring id 5, the first keeps 5 and the second goes back to the
        // id its part was created with. Zero counts as missing.
        if (id == 0 || std::find(ids.begin(), ids.end(), id) != ids.end())
            part->GetData()->SetDword("Id", own);
        // Reads the id back from the part, so the list holds the one in force and not a duplicate
        // that was just replaced.
        ids.push_back(part->GetData()->GetDword("Id"));
    }
    // The estimate keeps this item as a word, so just the low 16 bits of the record's number are
    // used: 0x10003 would give 3. Must be set before the floors are taken.
    data->SetWord("Typ nemovitosti", static_cast<unsigned short>(super->GetDword("Predmet oceneni") & 0xFFFFu));
    const std::uint32_t building = super->GetDword("Typ stavby");
    // Translates the record's code: 1 becomes 2, 2 becomes 4, and other values, an unset item
    // among them, become 1.
    data->SetDword("Typ stavby", building == 1 ? 2u : building == 2 ? 4u : 1u);

    takeLocationAndRisks(super, sub(data, "Místopis a rizika"));
    std::vector<std::pair<std::string, std::string>> roomsNotTaken;
    if (TKaDataObject* object = firstObject(super, 0)) {
        // Two steps in a fixed order: the first fills "Ocenění" from the record, the second moves
        // it into an object and adds the floors, noting those whose rooms were refused.
        takeBuilding(super, object, sub(data, "Ocenění"));
        takeBuildingIntoObject(review.get(), data, object, roomsNotTaken);
    }
    if (TKaDataObject* object = firstObject(super, 5)) {
        // The comparison is stored twice on purpose: in the recapitulation with its texts made
        // plain, and in a comparison object with the items as they came.
        takeComparison(object, sub(data, "Rekapitulace"));
        takeComparisonIntoObject(review.get(), data, object);
    }
    // Without an object of type 4 the income method is neither switched on nor filled.
    if (TKaDataObject* object = firstObject(super, 4)) {
        data->SetBool("Is Výnosová metoda", true);
        takeIncome(object, sub(data, "Výnosová metoda"));
    }
    // Every derived item (the building's totals from what it brought, the
    // land from the deeds, the comparison's value, the recapitulation), as
    // after an edit, before any page or output reads them.
    review->ComputeDerived();
    // Written on success even when there is nothing to tell, so an old text in the caller's
    // variable is replaced by an empty one. On a null answer or a refusal it is left untouched.
    if (note)
        *note = roomsNotTakenNote(roomsNotTaken);
    return review;
}
