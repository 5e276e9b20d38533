// A town lexicon that answers the base-price properties from its fields and
// everything else with blanks; no database.
#pragma once

#include "platform/lexicon/Lexikon.h"

// Stands in for the town lexicon in tests, with its public fields as the whole state. A test sets
// the fields, hands the object to the code that expects an ILexikon, and the getters copy the
// current values out at the time of the call, so a change shows in the next read. Every method
// looks at Fail first: when it is set, the method returns LEX_E_DATABASE and leaves its output
// arguments untouched. Otherwise outputs without a backing field get zero, an empty string or an
// empty list, together with LEX_OK.
class FakeLexikon : public ILexikon {
public:
    // The fields are independent of each other: setting Code does not fill in a matching Region or
    // District, so a test sets all the values its case depends on.
    std::uint8_t Region = 0;
    std::uint8_t District = 0;
    std::uint32_t Code = 0;
    std::int8_t Status = 0;
    std::uint32_t Population = 0;
    std::int8_t PriceClass = 0;
    // Counts successful population reads and is not reset here. A test can compare it before and
    // after a step to see whether the lexicon was asked again or an earlier value was reused.
    int PopulationReads = 0;
    // May be switched in the middle of a test, for example to let the first read succeed and the
    // next one fail.
    bool Fail = false;

    LexResult get_Datum(double* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    // The date is accepted but not kept, so get_Datum still answers 0 after a successful call.
    LexResult put_Datum(double value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        return LEX_OK;
    }

    // Accepts any code and selects nothing. After SelectCode(5) with Code at 7, get_KodObce still
    // answers 7.
    LexResult SelectCode(std::uint32_t code) override
    {
        (void)code;
        if (Fail)
            return LEX_E_DATABASE;
        return LEX_OK;
    }

    // Answers 0 even while the other calls succeed, so code that tests this value before reading
    // on takes its zero branch.
    LexResult get_ValidData(std::uint8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    // Fails along with the rest: a caller that asks for the message after an error gets a second
    // error and keeps whatever its string held before.
    LexResult get_ErrorMessage(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_NazevKraje(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_NazevOkresu(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    // Stays blank whatever Code is; the names are not looked up from the codes.
    LexResult get_NazevObce(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_NazevKU(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    // Blank for any Status, so only the numeric getter tells one status from another.
    LexResult get_StatutText(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_TextPrirazkyZP(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_CMNazev(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_CMVyhlaska(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_CMVestnik(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_KPNazev(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_KPAdresa(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_KPTelefon(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_KPFax(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    LexResult get_KPEmail(AnsiString* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    // The municipality code comes from the field and not from the last SelectCode.
    LexResult get_KodObce(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = Code;
        return LEX_OK;
    }

    // Zero even when Code is set, so the municipality and its cadastral area do not belong
    // together here.
    LexResult get_KodKU(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    LexResult get_PSC(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    LexResult get_Vymera(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    LexResult get_PocetObyvatel(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        // Counted after the Fail check, so a failed read leaves the counter alone: two good reads
        // and one failed one give 2.
        ++PopulationReads; *value = Population;
        return LEX_OK;
    }

    // Not derived from Population: with 5000 inhabitants it still answers 0.
    LexResult get_PocetPracujicich(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    LexResult get_CMPlatnostOd(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    // Both ends of the validity period are 0, so the pair describes no real span of dates.
    LexResult get_CMPlatnostDo(std::uint32_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    LexResult get_KodKraje(std::uint8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = Region;
        return LEX_OK;
    }

    LexResult get_KodOkresu(std::uint8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = District;
        return LEX_OK;
    }

    LexResult get_Statut(std::int8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = Status;
        return LEX_OK;
    }

    // The field is signed and passed on unchecked, so a test can also supply negative or otherwise
    // unusual classes.
    LexResult get_KodCenySP(std::int8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = PriceClass;
        return LEX_OK;
    }

    LexResult get_IsSatelit(std::uint8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    LexResult get_Vybaveni(std::uint8_t* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    // A zero price comes with LEX_OK, so a caller can tell it from a failed read only by the
    // return code.
    LexResult get_PrumCenaZem(double* value) override
    {
        (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = 0;
        return LEX_OK;
    }

    // The list calls report a count of 0 and do not touch buffer or capacity. Entries already in
    // the caller's buffer stay there, so the count decides what may be read; count itself must be
    // a valid pointer unless Fail is set.
    LexResult GetRegions(TStrCode* buffer, int capacity, int* count) override
    {
        (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    // The region does not filter anything; an unknown one gives the same empty list and LEX_OK.
    LexResult GetDistricts(std::uint8_t region, TStrCode* buffer, int capacity, int* count) override
    {
        (void)region; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    LexResult GetMunicipalities(std::uint8_t region, std::uint8_t district, TStrCode* buffer, int capacity, int* count) override
    {
        (void)region; (void)district; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    LexResult GetCadastralAreas(std::uint32_t municipality, TStrCode* buffer, int capacity, int* count) override
    {
        (void)municipality; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    LexResult GetDistrictCadastralAreas(std::uint8_t region, std::uint8_t district, TStrCode* buffer, int capacity, int* count) override
    {
        (void)region; (void)district; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    LexResult GetNameList(TStrCode* buffer, int capacity, int* count) override
    {
        (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    LexResult GetMunicipalityParts(std::uint32_t municipality, TStrCode* buffer, int capacity, int* count) override
    {
        (void)municipality; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    // Same pattern with another element type: no change dates for any municipality.
    LexResult GetChangeDates(std::uint32_t municipality, TChangeDate* buffer, int capacity, int* count) override
    {
        (void)municipality; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    // Gives 0 for any pair, without reading the strings. A caller that takes 0 as equality, in the
    // manner of strcmp, sees two different names as the same, so sorting or searching by name
    // cannot be tested with this class.
    LexResult CompareNames(const char* a, const char* b, int* result) override
    {
        (void)a; (void)b; (void)result;
        if (Fail)
            return LEX_E_DATABASE;
        *result = 0;
        return LEX_OK;
    }

    // The class passed in is not compared with PriceClass, and every combination of class and
    // decree gives a blank text.
    LexResult GetBuildingLandPositionText(std::int8_t priceClass, std::uint8_t decreeIndex, AnsiString* value) override
    {
        (void)priceClass; (void)decreeIndex; (void)value;
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString();
        return LEX_OK;
    }

    // The text is not parsed, so a malformed postcode gives no error, just an empty result.
    LexResult FindObceByPSC(const char* text, TObceList* buffer, int capacity, int* count) override
    {
        (void)text; (void)buffer; (void)capacity; (void)count;
        if (Fail)
            return LEX_E_DATABASE;
        *count = 0;
        return LEX_OK;
    }

    // Here value is the input and code receives the answer, unlike the getters, where value is the
    // output. The answer is 0 for any municipality, the same as get_KodKU gives.
    LexResult GetKodKUForObec(std::uint32_t value, std::uint32_t* code) override
    {
        (void)value; (void)code;
        if (Fail)
            return LEX_E_DATABASE;
        *code = 0;
        return LEX_OK;
    }
};
