// Fixture of the report function tests: a review type of the tests with
// sections of the groups the functions look for, one descriptor whose
// variant prices a method from its "Cena", a town lexicon made here, a
// report engine with the functions registered and in-memory templates.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "methods/FakeLexikon.h"
#include "methods/HrbitovniStavby.h"
#include "model/Posudek.h"
#include "platform/richedit/RtfReader.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "support/ScopedHook.h"

namespace reptests {

// --- A town lexicon answering for the municipalities put into it -----------

struct TownEntry {
    std::string Region, District, Municipality, Area;
    std::uint32_t Code = 0;
    std::uint32_t Population = 0;
    std::int8_t PriceClass = 0;
    bool HasPopulation = true;  // false: the lexicon holds no population
};

class TownLexikon : public FakeLexikon {
public:
    std::map<std::uint32_t, TownEntry> Towns;
    const TownEntry* Selected = nullptr;

    LexResult SelectCode(std::uint32_t code) override
    {
        if (Fail)
            return LEX_E_DATABASE;
        auto it = Towns.find(code);
        Selected = it == Towns.end() ? nullptr : &it->second;
        return LEX_OK;
    }
    LexResult get_ValidData(std::uint8_t* value) override
    {
        *value = Selected ? 1 : 0;
        return LEX_OK;
    }
    LexResult text(AnsiString* value, std::string TownEntry::*field)
    {
        if (Fail)
            return LEX_E_DATABASE;
        *value = AnsiString(Selected ? (Selected->*field).c_str() : "");
        return LEX_OK;
    }
    LexResult get_NazevKraje(AnsiString* value) override { return text(value, &TownEntry::Region); }
    LexResult get_NazevOkresu(AnsiString* value) override { return text(value, &TownEntry::District); }
    LexResult get_NazevObce(AnsiString* value) override { return text(value, &TownEntry::Municipality); }
    LexResult get_NazevKU(AnsiString* value) override { return text(value, &TownEntry::Area); }
    LexResult get_KodObce(std::uint32_t* value) override
    {
        *value = Selected ? Selected->Code : 0;
        return Fail ? LEX_E_DATABASE : LEX_OK;
    }
    LexResult get_PocetObyvatel(std::uint32_t* value) override
    {
        *value = Selected ? Selected->Population : 0;
        return Fail ? LEX_E_DATABASE : LEX_OK;
    }
    LexResult get_KodCenySP(std::int8_t* value) override
    {
        *value = Selected ? Selected->PriceClass : 0;
        return Fail ? LEX_E_DATABASE : LEX_OK;
    }
    LexResult get_MaPocetObyvatel(std::uint8_t* value) override
    {
        *value = Selected && !Selected->HasPopulation ? 0 : 1;
        return Fail ? LEX_E_DATABASE : LEX_OK;
    }
};

inline std::shared_ptr<TownLexikon>& CurrentLexikon()
{
    static std::shared_ptr<TownLexikon> lexikon;
    return lexikon;
}

inline LexResult MakeTownLexikon(std::shared_ptr<ILexikon>& out)
{
    if (!CurrentLexikon())
        CurrentLexikon() = std::make_shared<TownLexikon>();
    out = CurrentLexikon();
    return LEX_OK;
}

// --- Data classes of the tests ------------------------------------------------

extern TKaDataClass DC_REP_REVIEW;   // review data with the bundles "Objects" and "ObjectsF"
extern TKaDataClass DC_REP_INPUT;    // a method's input: "Cena", "H konstrukce"
extern TKaDataClass DC_REP_RESULT;   // a method's result: "Vysledek"
extern TKaDataClass DC_REP_POSUDEK;  // what the report set-up puts on the stack: "Posudek"
extern TKaDataClass DC_REP_VALUES;   // values for the conditions

extern TKaDataClass DC_REP_USER;     // options group 5 of the tests
extern TKaDataClass DC_REP_COUNT;    // options group 7 of the tests: "Zaokr R"

// The options store of the tests: groups 5 and 7.
struct FakeOptions {
    std::unique_ptr<TKaDataClassObject> User, Count;
    static FakeOptions& Get();
    static TKaDataObject* Group(unsigned char group);
    // Fresh groups ("Zaokr R" 10), installed as the options source.
    void Install();
};

// The prices the test variant gives: stage k (MethodPriceStage) is
// (k + 1) * "Cena"; the resulting price (stage 4) is 5 * "Cena".
double RepCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

struct Catalogue {
    TKaMReview* Type;
    TKaMSection* Objects;   // SG_OBJEKTY, caption "Stavby"
    TKaMSection* Other;     // SG_JINE, no descriptors
    TKaMSection* Land;      // SG_POZEMKY, caption "Pozemky"
    TKaMSection* Porov;     // SG_POROVNANI
    TKaMSection* Flats;     // SG_OBJEKTY as well, caption "Byty"; the last
    TKaMethodDesc* Descriptor;
    TKaMVariant* Variant;

    static Catalogue& Get();
};

// --- The engine -------------------------------------------------------------------

inline std::string Rtf(const std::string& body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
           "{\\stylesheet{\\s0\\fs20 Normal;}}\r\n\\pard\\plain " +
           body + "}";
}
// A hidden command.
inline std::string H(const std::string& cmd) { return "{\\v " + cmd + "}"; }

std::string Plain(const std::string& rtf);

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a template chosen by every profile.
    void AddTemplate(const char* name, const std::string& rtf);
    // Runs a template (through RunReport, "Posudek" on the stack) and gives its plain text,
    // paragraphs joined by "|"; "<null>" when the engine gives nothing.
    std::string Run(const char* name);
    std::string RunBody(const std::string& body);

    // A new object of the first alternative (or of `alt`) in the section.
    TKaObject* AddObject(TKaMSection* section, const char* name, double price = 0.0, TKaAlternative* alt = nullptr);
    // A new object of the review data's bundle.
    TKaObject* AddBundleObject(const char* bundle, TKaMSection* section, const char* name, bool used);

    std::shared_ptr<TownLexikon> lexikon;
    std::unique_ptr<TKaReview> review;
    std::unique_ptr<TKaDataClassObject> posudek;
    TKaReporter reporter{nullptr};
    vestora_test::ScopedHook lexikonFactory, optionGroups;
    int templateCount = 0;
    // Run puts "Posudek" on the stack while set.
    bool withReview = true;
};

}  // namespace reptests
