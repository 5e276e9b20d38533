// A town lexicon of a few places for the title-deed page's tests: two
// regions, their districts, municipalities, cadastral areas (one of them
// "Heřmanice v Lužických horách") and municipality parts; SelectCode knows
// the cadastral areas' codes and refuses others with its own text.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/lexicon/FixedLexikon.h"

namespace placelex {

// Answers place queries from a small fixed table. SelectCode looks a code up in Areas and copies
// the row into the lexicon's result fields, while the list queries pass their entries through List
// into the caller's array. Areas also feeds the cadastral-area list, but the other lists spell out
// their codes, which must be kept in step with it. Factory hands out one shared instance, so the
// last selection stays visible to whoever asks next.
struct Area {
    std::uint8_t Region, District;
    std::uint32_t Municipality;
    const char* Name;
    const char* DistrictName;
    std::uint32_t Population;
};

inline const std::map<std::uint32_t, Area>& Areas()
{
    static const std::map<std::uint32_t, Area> a = {
        {640000, {51, 5, 564001, "Heřmanice v Lužických horách", "Liberec", 520}},
        {640001, {51, 5, 564001, "Horní Heřmanice", "Liberec", 520}},
        {682080, {51, 5, 563889, "Liberec", "Liberec", 104000}},
        {666000, {21, 10, 533165, "Kolín", "Kolín", 31000}},
        {727181, {21, 10, 533165, "Kolín-Zálabí", "Kolín", 31000}},
    };
    return a;
}

class PlaceLexikon : public FixedLexikon {
public:
    LexResult SelectCode(std::uint32_t code) override
    {
        // The base call comes first, because the validity, the message and the place fields are
        // set over whatever it leaves.
        FixedLexikon::SelectCode(code);
        auto it = Areas().find(code);
        ValidData = it != Areas().end();
        ErrorMessage = ValidData ? "" : "Zadaný kód katastrálního území neexistuje.";
        // An unknown code skips the place fields, so they stay as the base call left them and
        // ValidData must be checked before they are read.
        if (ValidData) {
            KodKraje = it->second.Region;
            KodOkresu = it->second.District;
            KodObce = it->second.Municipality;
            KodKU = code;
            NazevKU = it->second.Name;
            NazevOkresu = it->second.DistrictName;
            PocetObyvatel = it->second.Population;
        }
        // An unknown code is LEX_OK too; the refusal is told only by ValidData and ErrorMessage.
        return LEX_OK;
    }
    LexResult GetRegions(TStrCode* b, int c, int* n) override
    {
        return List({{"Liberecký kraj", 51}, {"Středočeský kraj", 21}}, b, c, n);
    }
    LexResult GetDistricts(std::uint8_t region, TStrCode* b, int c, int* n) override
    {
        if (region == 51)
            return List({{"Liberec", 5}, {"Česká Lípa", 2}}, b, c, n);
        if (region == 21)
            return List({{"Kolín", 10}}, b, c, n);
        return List({}, b, c, n);
    }
    LexResult GetMunicipalities(std::uint8_t region, std::uint8_t district, TStrCode* b, int c, int* n) override
    {
        // District numbers count only together with their region: 5 is known in region 51, and in
        // region 21 it gives an empty list.
        if (region == 51 && district == 5)
            return List({{"Heřmanice", 564001}, {"Liberec", 563889}}, b, c, n);
        if (region == 21 && district == 10)
            return List({{"Kolín", 533165}}, b, c, n);
        return List({}, b, c, n);
    }
    LexResult GetCadastralAreas(std::uint32_t municipality, TStrCode* b, int c, int* n) override
    {
        std::vector<TStrCode> v;
        // The map runs in code order, so municipality 564001 lists 640000 before 640001.
        for (const auto& [code, area] : Areas())
            if (area.Municipality == municipality)
                v.push_back({area.Name, code});
        return List(v, b, c, n);
    }
    LexResult GetMunicipalityParts(std::uint32_t municipality, TStrCode* b, int c, int* n) override
    {
        if (municipality == 564001)
            return List({{"Horní Heřmanice", 1002}, {"Heřmanice v Lužických horách", 1001}}, b, c, n);
        return List({}, b, c, n);
    }

private:
    // The count includes a closing entry with a null name: two regions give 3, and an empty list
    // gives 1. With a null array only the count is set, so a caller can ask for the size first.
    static LexResult List(const std::vector<TStrCode>& v, TStrCode* b, int c, int* n)
    {
        *n = static_cast<int>(v.size()) + 1;
        // Writes at most c entries. With two regions and room for 2, both are written without the
        // closing entry, and the count of 3 shows that the array was too short.
        for (int i = 0; b && i < c && i < *n; ++i)
            b[i] = i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : TStrCode{nullptr, 0};
        return LEX_OK;
    }
};

// The review factory's lexicon: one shared instance.
inline std::shared_ptr<PlaceLexikon>& Instance()
{
    // Made on first use and kept to the end of the program, so a selection made in one test is
    // still there in the next.
    static std::shared_ptr<PlaceLexikon> l = std::make_shared<PlaceLexikon>();
    return l;
}
inline LexResult Factory(std::shared_ptr<ILexikon>& out)
{
    out = Instance();
    return LEX_OK;
}

}  // namespace placelex
