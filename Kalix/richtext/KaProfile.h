// The store of output profiles: templates (šablony), their variants (RTF
// bodies) and profiles that choose one variant, or none, per template.
//
// The store is held by the report engine (TKaReporter) and read from and
// written to two pairs of files: a profile file with names and choices and a
// variant body file with the bodies back to back. Every reader here takes
// outside bytes: counts, lengths and offsets are bounded by what the file
// holds, and a damaged file ends the part being read without a crash.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Classes.h"

class TSeznamSablon;
class TSeznamVariantSablon;
class TSeznamProfilu;

// Version tag at the head of a profile file of the current layout.
constexpr std::uint32_t KA_PROFILE_VERSION_TAG = 0x01000000u;
// First id of the user variants and profiles, minus one.
constexpr std::int32_t KA_USER_ID_BASE = 1000000;

// Common base of a template and a variant.
struct TPredekSablonyAVarianty {
    std::uint8_t jeSablona = 0;   // 1 template, 0 variant
    TKaString Nazev;
    void* ViewLink = nullptr;     // the editing view's own item; copied, never read
    std::int32_t Id = 0;
    virtual ~TPredekSablonyAVarianty() = default;
};

struct TSablona : TPredekSablonyAVarianty {
    TSablona() { jeSablona = 1; }
};

struct TVariantaSablony : TPredekSablonyAVarianty {
    TVariantaSablony() { jeSablona = 0; }
    std::int32_t IdSablony = -1;
    std::int32_t Offset = 0;      // where the body lies in the body file it was read from
    std::int32_t Length = 0;
    std::unique_ptr<TMemoryStream> Body;   // none: the body was left in its file
    std::uint8_t Uzivatelska = 0;
};

struct TProfil {
    std::int32_t Id = 0;
    TKaString Nazev;
    std::uint8_t Uzivatelsky = 0;
    std::map<std::int32_t, std::int32_t> Volby;   // template id -> variant id, -1 none

    // The choice for a template; -1 when none (or no entry).
    std::int32_t Volba(std::int32_t idSablony) const;
};

// Templates, ordered by name (Czech collation), one per name.
class TSeznamSablon {
public:
    TSablona* operator[](std::int32_t id) const;
    bool Existuje(const TKaString& name) const;
    std::int32_t getIdForName(const TKaString& name) const;
    std::int32_t getFreeId() const;
    // Inserts in name order; false (and nothing changes) for a name held
    // already, unless `sameName` lets a second template of the name in (the
    // profile editor adds its new templates unnamed and names them later).
    bool Insert(std::unique_ptr<TSablona> s, bool sameName = false);
    // Removes and returns the template; none for an unknown id.
    std::unique_ptr<TSablona> Remove(std::int32_t id);
    std::size_t Count() const { return m_items.size(); }
    TSablona* At(std::size_t i) const { return m_items[i].get(); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TSablona>> m_items;
};

// Variants, ordered by name, then id; names repeat freely.
class TSeznamVariantSablon {
public:
    explicit TSeznamVariantSablon(TSeznamSablon* sablony) : m_sablony(sablony) {}
    TVariantaSablony* operator[](std::int32_t id) const;
    bool existuje(std::int32_t idSablony, const TKaString& name) const;
    std::int32_t getIdForName(const TKaString& name, std::int32_t idSablony) const;
    std::int32_t getFreeId(bool user) const;
    void Insert(std::unique_ptr<TVariantaSablony> v);
    std::unique_ptr<TVariantaSablony> Remove(std::int32_t id);
    std::size_t Count() const { return m_items.size(); }
    TVariantaSablony* At(std::size_t i) const { return m_items[i].get(); }
    void Clear() { m_items.clear(); }
    TSeznamSablon* Sablony() const { return m_sablony; }

private:
    TSeznamSablon* m_sablony;
    std::vector<std::unique_ptr<TVariantaSablony>> m_items;
};

// Profiles, ordered by name, one per name.
class TSeznamProfilu {
public:
    TSeznamProfilu(TSeznamSablon* sablony, TSeznamVariantSablon* varianty)
        : m_sablony(sablony), m_varianty(varianty) {}
    TProfil* operator[](std::int32_t id) const;
    TProfil* getProfilByName(const TKaString& name) const;
    std::int32_t getFreeId(bool user) const;
    bool Insert(std::unique_ptr<TProfil> p);
    std::unique_ptr<TProfil> Remove(std::int32_t id);
    std::size_t Count() const { return m_items.size(); }
    TProfil* At(std::size_t i) const { return m_items[i].get(); }
    void Clear() { m_items.clear(); }
    // Puts a record whose name was changed in place back into name order.
    void Reorder(std::int32_t id);

private:
    TSeznamSablon* m_sablony;
    TSeznamVariantSablon* m_varianty;
    std::vector<std::unique_ptr<TProfil>> m_items;
};

// The layout a profile file is written in.
enum class TProfileLayout {
    Current,     // version tag, profile ids stored, names in the pairs
    WithoutIds,  // no tag, names only
    Earliest,    // no tag, every record with its numeric id
};

// A body file as read into memory (null when it could not be opened).
struct TProfileBodySource {
    const std::string* Bytes = nullptr;
    bool LeaveInFile = false;
};

class TSouborProfilu {
public:
    TSouborProfilu();
    TSouborProfilu(const TSouborProfilu&) = delete;
    TSouborProfilu& operator=(const TSouborProfilu&) = delete;

    // The five counts.
    std::int32_t PocetSablon = 0;
    std::int32_t PocetVariant = 0;
    std::int32_t PocetUzivVariant = 0;
    std::int32_t PocetProfilu = 0;
    std::int32_t PocetUzivProfilu = 0;

    TSeznamSablon Sablony;
    TSeznamVariantSablon Varianty;
    TSeznamProfilu Profily;

    // Folder of "emptyvar.rtf" (the program folder unless a test sets it).
    TKaString EmptyVariantDir;

    std::int32_t pridejSablonu(const TKaString& name);
    std::int32_t pridejVariantu(const TKaString& name, std::int32_t idSablony, bool user);
    bool jeVariantaPouzita(std::int32_t idVarianty) const;
    bool odeberVariantu(std::int32_t idVarianty);
    bool odeberSablonu(std::int32_t idSablony);
    bool pridejProfil(const TKaString& name, bool user);
    bool kopirujProfil(std::int32_t idZdroje, const TKaString& name, bool user);
    bool smazProfil(std::int32_t id);
    bool prejmenujProfil(std::int32_t id, const TKaString& name);
    bool SablonaExistuje(const TKaString& name) const;

    // --- Files ---------------------------------------------------------
    // Readers of one part from the bytes of a profile file, starting at
    // `pos` (after the version tag, or 0 for the older layouts). They read
    // what they can: a short or damaged record ends the part and false is
    // returned; the store keeps what was read before it.
    bool ReadSystemPart(const std::string& bytes, std::size_t pos, TProfileLayout layout,
                        const TProfileBodySource& bodies);
    bool ReadUserPart(const std::string& bytes, std::size_t pos, TProfileLayout layout,
                      const TProfileBodySource& bodies);
    // Writers of one part: the profile file's bytes after the version tag
    // (or the whole file for the older layouts) and the body file's bytes.
    // False when a variant has no body in memory.
    bool WriteSystemPart(std::string& profile, std::string& bodies, TProfileLayout layout) const;
    bool WriteUserPart(std::string& profile, std::string& bodies, TProfileLayout layout) const;

    // Which of the two layouts without tag the bytes are in: the one they
    // parse in from end to end (the layout without ids when both or
    // neither do).
    static TProfileLayout DetectOlderLayout(const std::string& bytes, bool system,
                                            std::int32_t templateCount);

private:
    void insertVariant(std::unique_ptr<TVariantaSablony> v);
};
