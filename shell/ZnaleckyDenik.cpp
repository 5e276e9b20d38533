// The expert's journal's data classes.
#include "shell/ZnaleckyDenik.h"

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"

namespace {

// Each member row gives a name, a DT_ type and, for nested data, the class it holds. DenikDefaults
// reaches members by these exact names, accents included, so renaming a row needs the same change
// there. The row with the null name ends the table and must stay last.
DataItem denikItems[] = {
    {"Id", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Objednatel", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Nemovitost", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Předmět úkonu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Metodika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Telefon", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum zadání", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum dokončení", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum provedení", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum proplacení", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Předmět ocenění", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Účtované hodiny", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Účtovaná odměna", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Účtované náklady", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Přiznaná odměna", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Přiznané náklady", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Vytisknuto", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Odesláno", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Potvrzeno", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Zálohováno", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Objednatel string", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Nemovitost string", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Stav", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};

// Laid out like denikItems. "Typ operace" is a single byte, so its codes must fit 0 to 255;
// EvidenceDefaults starts it at 0.
DataItem evidenceItems[] = {
    {"Typ operace", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Popis operace", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Adresa", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Částka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};

// Only the addresses of DC_DENIK and DC_EVIDENCE are taken here, so the table may name them before
// they are constructed further down. The four totals carry 0 in the sixth column where the stored
// members carry 1.
DataItem znaleckyDenikItems[] = {
    {"Deník", DT_LIST, &DC_DENIK, 0, 0, 1, nullptr},
    {"Databáze objednatelů", DT_LIST, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Daňová evidence", DT_LIST, &DC_EVIDENCE, 0, 0, 1, nullptr},
    // The tax record's totals, worked out, never stored.
    {"Pokladna", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Banka", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Příjem", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Výdej", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};

// Creates the two nested addresses, so that a new entry has them before anything is filled in, and
// zeroes three numbers. Members not named here, such as "Datum" or the fees, keep whatever the
// class itself gives them.
void DenikDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("Objednatel");
    o->CreateDataObject("Nemovitost");
    o->SetWord("Účtované hodiny", 0);
    o->SetDword("Id", 0);
    o->SetDword("Metodika", 0);
}

void EvidenceDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("Adresa");
    o->SetByte("Typ operace", 0);
}

}  // namespace

// Defined in this order: built and registered in it, destroyed in reverse.
TKaDataClass DC_DENIK("DC_DENIK", 0, denikItems, 0, DenikDefaults, nullptr, true);
TKaDataClass DC_EVIDENCE("DC_EVIDENCE", 0, evidenceItems, 0, EvidenceDefaults, nullptr, true);
// Comes last because its lists hold the two classes above. It passes no defaults function, so
// nothing is preset for a new journal here.
TKaDataClass DC_ZNALECKY_DENIK("DC_ZNALECKY_DENIK", 0, znaleckyDenikItems, 0, nullptr, nullptr, true);
