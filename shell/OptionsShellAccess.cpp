/*
 * Routes the shell's option reads and writes, addressed by group key and item key, into the
 * process-wide options object. Each call looks its group up again and keeps no pointer, so a
 * FreeOptions between two calls leaves nothing dangling here. Writes change only the object in
 * memory; "Options.dat" follows when SaveOptions or SaveOptionsChange runs.
 */
#include "shell/OptionsShellAccess.h"

#include <cstring>

#include "shell/Options.h"
#include "shell/ShellOptions.h"

namespace {

TKaDataObject* Group(const char* key)
{
    if (!key)
        return nullptr;
    // Starts at 1 because OptionGroupKey answers null for 0, which strcmp must not get; "Quorvia",
    // for example, matches at 9.
    for (unsigned char g = 1; g <= 11; ++g)
        if (std::strcmp(OptionGroupKey(g), key) == 0)
            return GetOptionGroup(g);
    return nullptr;
}

class TStoreShellOptions : public IShellOptions {
public:
    bool GetBool(const char* group, const char* item) override
    {
        TKaDataObject* g = Group(group);
        return g && g->TestData(item) == DT_BOOL ? g->GetBool(item) : false;
    }
    void SetBool(const char* group, const char* item, bool value) override
    {
        // An unknown group drops the write silently; unlike in the getter, the item's type is not
        // tested first.
        if (TKaDataObject* g = Group(group))
            g->SetBool(item, value);
    }
    std::uint8_t GetByte(const char* group, const char* item) override
    {
        TKaDataObject* g = Group(group);
        // Any nonzero type passes, not one exact type as in GetBool; an unknown group or a zero
        // from TestData gives 0.
        return g && g->TestData(item) ? g->GetByte(item) : 0;
    }
    void SetByte(const char* group, const char* item, std::uint8_t value) override
    {
        if (TKaDataObject* g = Group(group))
            g->SetByte(item, value);
    }
    std::uint32_t GetDword(const char* group, const char* item) override
    {
        TKaDataObject* g = Group(group);
        return g && g->TestData(item) ? g->GetDword(item) : 0;
    }
    void SetDword(const char* group, const char* item, std::uint32_t value) override
    {
        if (TKaDataObject* g = Group(group))
            g->SetDword(item, value);
    }
    double GetDouble(const char* group, const char* item) override
    {
        TKaDataObject* g = Group(group);
        return g && g->TestData(item) == DT_DOUBLE ? g->GetDouble(item) : 0.0;
    }
    void SetDouble(const char* group, const char* item, double value) override
    {
        if (TKaDataObject* g = Group(group))
            g->SetDouble(item, value);
    }
    TKaString GetString(const char* group, const char* item) override
    {
        TKaDataObject* g = Group(group);
        return g && g->TestData(item) == DT_STRING ? TKaString(g->GetString(item)) : TKaString();
    }
    void SetString(const char* group, const char* item, const TKaString& value) override
    {
        if (TKaDataObject* g = Group(group))
            g->SetString(item, value);
    }
    // The options root keeps ownership, so the pointer must not be held past FreeOptions.
    TKaDataObject* GetGroupObject(const char* group) override { return Group(group); }
};

}  // namespace

IShellOptions& OptionsStoreShellOptions()
{
    static TStoreShellOptions options;
    return options;
}

void InstallOptionsForShell() { SetShellOptions(&OptionsStoreShellOptions()); }
