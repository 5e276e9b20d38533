/*
 * Keeps templates, their variants and the profiles that choose a variant per template, and
 * converts them to and from two byte strings, one with the records and one with the variant
 * bodies. The lists own the objects sorted by name; TSouborProfilu joins them and keeps the
 * counters that are written in front of the records. Reading goes through TProfileBytes, and the
 * system part has to be read before the user part, whose records refer to its templates. A profile
 * needs one choice per template, -1 for none, because its record stores no number of choices.
 */
#include "Kalix/richtext/KaProfile.h"

#include <algorithm>
#include <cstring>

#include "Kalix/core/Kastream.h"

namespace {

// Reader of little-endian numbers and length-prefixed strings from a byte
// buffer. Nothing is read beyond the buffer: a count or length larger than
// what is left throws TShortRead, which ends the part being read.
struct TShortRead {};

// Keeps a reference to the bytes, so the string must outlive the reader. m_pos starts at most at
// the end and moves only after a check against Left, so the subtraction in Left can't wrap around.
class TProfileBytes {
public:
    TProfileBytes(const std::string& bytes, std::size_t pos) : m_bytes(bytes), m_pos(std::min(pos, bytes.size())) {}

    std::size_t Left() const { return m_bytes.size() - m_pos; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // Puts the number together byte by byte, so the result does not depend on the byte order of
    // the machine: 01 02 00 00 gives 513 and four FF bytes give -1.
    std::int32_t Int()
    {
        if (Left() < 4)
            throw TShortRead();
        const unsigned char* p = reinterpret_cast<const unsigned char*>(m_bytes.data()) + m_pos;
        m_pos += 4;
        return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                         (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
    }
    // A count that must fit into the bytes left, each counted element taking
    // at least `minBytes`.
    std::int32_t Count(std::size_t minBytes)
    {
        // The check is a rough upper bound that allows one element more than fits: with 40 bytes
        // left and 16 per element, 3 passes and 4 throws. A count that passes can still be too
        // large, and then Int or String throws while the elements are read.
        std::int32_t n = Int();
        if (n < 0 || (minBytes && static_cast<std::size_t>(n) > Left() / minBytes + 1))
            throw TShortRead();
        return n;
    }
    TKaString String()
    {
        std::int32_t n = Int();
        if (n < 0 || static_cast<std::size_t>(n) > Left())
            throw TShortRead();
        const char* p = m_bytes.data() + m_pos;
        // The position moves by the full stored length even if the text ends earlier: length 5
        // with "ab", a zero byte and two more bytes gives "ab", and the next read starts after all
        // five.
        m_pos += static_cast<std::size_t>(n);
        // The text up to its first zero byte.
        std::size_t len = strnlen(p, static_cast<std::size_t>(n));
        TKaString s;
        if (len)
            s.Insert(0, p, static_cast<std::uint32_t>(len));
        return s;
    }

private:
    const std::string& m_bytes;
    std::size_t m_pos;
};

// Counterpart of TProfileBytes::Int. The shifts work on the unsigned value, so -1 is written as
// four FF bytes.
void PutInt(std::string& out, std::int32_t v)
{
    std::uint32_t u = static_cast<std::uint32_t>(v);
    char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
                 static_cast<char>((u >> 24) & 0xFF)};
    out.append(b, 4);
}

// Writes the length in bytes and then the text without a closing zero, as TProfileBytes::String
// expects it.
void PutString(std::string& out, const TKaString& s)
{
    PutInt(out, static_cast<std::int32_t>(s.Length()));
    out.append(s.c_str(), s.Length());
}

// The sort order of the template and profile lists. Their binary searches rely on it, so a name
// may not change in place without moving its entry, as Reorder does.
bool Before(const TKaString& a, const TKaString& b) { return str_cmp(a.c_str(), b.c_str()) < 0; }

// The body of a variant from a body file held in memory: a copy of the
// bytes when the record lies inside the file, an empty body when it does not
// (the record is damaged), none when the file could not be read.
std::unique_ptr<TMemoryStream> BodyFrom(const TProfileBodySource& src, std::int32_t offset, std::int32_t length)
{
    if (src.LeaveInFile || !src.Bytes)
        return nullptr;
    auto body = std::make_unique<TMemoryStream>();
    // The offset is compared with the size first, so that the subtraction after it can't wrap
    // around. With 100 bytes and offset 90, length 10 is copied and length 11 gives an empty body.
    if (offset >= 0 && length > 0 && static_cast<std::size_t>(offset) <= src.Bytes->size() &&
        static_cast<std::size_t>(length) <= src.Bytes->size() - static_cast<std::size_t>(offset)) {
        body->WriteBuffer(src.Bytes->data() + offset, length);
        // Writing leaves the position at the end, so it is set back for whoever reads the body
        // next.
        body->SetPosition(0);
    }
    return body;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records and sets

std::int32_t TProfil::Volba(std::int32_t idSablony) const
{
    // A missing entry and a stored -1 both mean that no variant is chosen.
    auto it = Volby.find(idSablony);
    return it == Volby.end() ? -1 : it->second;
}

// Searches one by one, since the list is sorted by name and not by id. The list keeps ownership;
// the pointer is good until the entry is removed.
TSablona* TSeznamSablon::operator[](std::int32_t id) const
{
    for (const auto& s : m_items)
        if (s->Id == id)
            return s.get();
    return nullptr;
}

bool TSeznamSablon::Existuje(const TKaString& name) const { return getIdForName(name) >= 0; }

// Templates added by pridejSablonu may share a name; the first in the list is then found. The
// result -1 means not found, so callers test for 0 or more.
std::int32_t TSeznamSablon::getIdForName(const TKaString& name) const
{
    for (const auto& s : m_items)
        if (s->Nazev == name)
            return s->Id;
    return -1;
}

// One above the largest id in use: ids 3 and 7 give 8, and an empty list gives 1. Gaps are not
// filled.
std::int32_t TSeznamSablon::getFreeId() const
{
    std::int32_t m = 0;
    for (const auto& s : m_items)
        m = std::max(m, s->Id);
    return m + 1;
}

// Refuses an id already in the list, and a name already in the list unless sameName is set. A
// refused template is destroyed, as the call has taken ownership of it.
bool TSeznamSablon::Insert(std::unique_ptr<TSablona> s, bool sameName)
{
    for (const auto& x : m_items)
        if ((!sameName && x->Nazev == s->Nazev) || x->Id == s->Id)
            return false;
    auto at = std::upper_bound(m_items.begin(), m_items.end(), s,
                               [](const auto& a, const auto& b) { return Before(a->Nazev, b->Nazev); });
    m_items.insert(at, std::move(s));
    return true;
}

std::unique_ptr<TSablona> TSeznamSablon::Remove(std::int32_t id)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->Id == id) {
            auto r = std::move(*it);
            m_items.erase(it);
            return r;
        }
    return nullptr;
}

TVariantaSablony* TSeznamVariantSablon::operator[](std::int32_t id) const
{
    for (const auto& v : m_items)
        if (v->Id == id)
            return v.get();
    return nullptr;
}

bool TSeznamVariantSablon::existuje(std::int32_t idSablony, const TKaString& name) const
{
    return getIdForName(name, idSablony) >= 0;
}

// A variant name is looked up within one template, so two templates may each have a variant of the
// same name.
std::int32_t TSeznamVariantSablon::getIdForName(const TKaString& name, std::int32_t idSablony) const
{
    for (const auto& v : m_items)
        if (v->IdSablony == idSablony && v->Nazev == name)
            return v->Id;
    return -1;
}

// The largest id is taken over system and user variants alike. For a user variant it is raised to
// at least KA_USER_ID_BASE, so the first one gets an id just above that base.
std::int32_t TSeznamVariantSablon::getFreeId(bool user) const
{
    std::int32_t m = 0;
    for (const auto& v : m_items)
        m = std::max(m, v->Id);
    if (user)
        m = std::max(m, KA_USER_ID_BASE);
    return m + 1;
}

// Does not check for duplicates; the readers test the id before they insert. Variants with the
// same name are ordered by id, which keeps their order fixed whatever the order of insertion.
void TSeznamVariantSablon::Insert(std::unique_ptr<TVariantaSablony> v)
{
    auto at = std::upper_bound(m_items.begin(), m_items.end(), v, [](const auto& a, const auto& b) {
        int c = str_cmp(a->Nazev.c_str(), b->Nazev.c_str());
        return c < 0 || (c == 0 && a->Id < b->Id);
    });
    m_items.insert(at, std::move(v));
}

std::unique_ptr<TVariantaSablony> TSeznamVariantSablon::Remove(std::int32_t id)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->Id == id) {
            auto r = std::move(*it);
            m_items.erase(it);
            return r;
        }
    return nullptr;
}

TProfil* TSeznamProfilu::operator[](std::int32_t id) const
{
    for (const auto& p : m_items)
        if (p->Id == id)
            return p.get();
    return nullptr;
}

TProfil* TSeznamProfilu::getProfilByName(const TKaString& name) const
{
    for (const auto& p : m_items)
        if (p->Nazev == name)
            return p.get();
    return nullptr;
}

std::int32_t TSeznamProfilu::getFreeId(bool user) const
{
    std::int32_t m = 0;
    for (const auto& p : m_items)
        m = std::max(m, p->Id);
    if (user)
        m = std::max(m, KA_USER_ID_BASE);
    return m + 1;
}

// Both name and id must be new. On false the profile is destroyed, so callers count it only after
// a successful insertion.
bool TSeznamProfilu::Insert(std::unique_ptr<TProfil> p)
{
    for (const auto& x : m_items)
        if (x->Nazev == p->Nazev || x->Id == p->Id)
            return false;
    auto at = std::upper_bound(m_items.begin(), m_items.end(), p,
                               [](const auto& a, const auto& b) { return Before(a->Nazev, b->Nazev); });
    m_items.insert(at, std::move(p));
    return true;
}

std::unique_ptr<TProfil> TSeznamProfilu::Remove(std::int32_t id)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->Id == id) {
            auto r = std::move(*it);
            m_items.erase(it);
            return r;
        }
    return nullptr;
}

// Moves one profile to the place its current name belongs to. It is taken out first because the
// binary search needs the remaining entries sorted. An unknown id changes nothing.
void TSeznamProfilu::Reorder(std::int32_t id)
{
    auto p = Remove(id);
    if (!p)
        return;
    auto at = std::upper_bound(m_items.begin(), m_items.end(), p,
                               [](const auto& a, const auto& b) { return Before(a->Nazev, b->Nazev); });
    m_items.insert(at, std::move(p));
}

// ---------------------------------------------------------------------------
// Store operations

TSouborProfilu::TSouborProfilu() : Varianty(&Sablony), Profily(&Sablony, &Varianty) {}

// The name may already exist, as sameName is true, and the id is fresh, so the insertion can't be
// refused and the counter may go up without a test.
std::int32_t TSouborProfilu::pridejSablonu(const TKaString& name)
{
    std::int32_t id = Sablony.getFreeId();
    auto s = std::make_unique<TSablona>();
    s->Nazev = name;
    s->Id = id;
    Sablony.Insert(std::move(s), true);
    ++PocetSablon;
    // Keeps the rule of one choice per template in a profile. Without the new entry WriteProfiles
    // would write one pair too few, and the reader would take the next bytes for it.
    for (std::size_t i = 0; i < Profily.Count(); ++i)
        Profily.At(i)->Volby[id] = -1;
    return id;
}

// Creates the variant with the content of emptyvar.rtf from EmptyVariantDir, or from the program's
// directory if that is not set. A file that can't be loaded is no error. The template id is taken
// as given and not looked up.
std::int32_t TSouborProfilu::pridejVariantu(const TKaString& name, std::int32_t idSablony, bool user)
{
    std::int32_t id = Varianty.getFreeId(user);
    auto v = std::make_unique<TVariantaSablony>();
    v->Nazev = name;
    v->Id = id;
    v->IdSablony = idSablony;
    v->Uzivatelska = user ? 1 : 0;
    v->Body = std::make_unique<TMemoryStream>();
    TKaString dir = EmptyVariantDir.IsEmpty() ? GetExeDir() : EmptyVariantDir;
    AddBackslash(dir);
    try {
        v->Body->LoadFromFile(AnsiString((dir + "emptyvar.rtf").c_str()));
    } catch (...) {
        v->Body->Clear();  // no empty variant: the body stays empty
    }
    v->Body->SetPosition(0);
    Varianty.Insert(std::move(v));
    if (user)
        ++PocetUzivVariant;
    else
        ++PocetVariant;
    return id;
}

// A variant can be chosen only for its own template, so one lookup per profile is enough. An
// unknown id counts as not used.
bool TSouborProfilu::jeVariantaPouzita(std::int32_t idVarianty) const
{
    TVariantaSablony* v = Varianty[idVarianty];
    if (!v)
        return false;
    for (std::size_t i = 0; i < Profily.Count(); ++i)
        if (Profily.At(i)->Volba(v->IdSablony) == idVarianty)
            return true;
    return false;
}

// Removes a variant that no profile has chosen. False means that it is in use or does not exist,
// and nothing has changed then.
bool TSouborProfilu::odeberVariantu(std::int32_t idVarianty)
{
    if (jeVariantaPouzita(idVarianty))
        return false;
    auto v = Varianty.Remove(idVarianty);
    if (!v)
        return false;
    // Remove hands over the object, so its kind can still be read to lower the right counter.
    if (v->Uzivatelska)
        --PocetUzivVariant;
    else
        --PocetVariant;
    return true;
}

// Removes the template with everything that depends on it: the choices in the profiles and its
// variants, used or not. The result is true for an unknown id as well.
bool TSouborProfilu::odeberSablonu(std::int32_t idSablony)
{
    if (Sablony.Remove(idSablony))
        --PocetSablon;
    for (std::size_t i = 0; i < Profily.Count(); ++i)
        Profily.At(i)->Volby.erase(idSablony);
    // Runs from the end, because Remove shifts the entries behind the removed one: for three
    // variants i takes 2, 1 and 0, and none is skipped. The counter is changed before Remove,
    // after which v points to a destroyed object.
    for (std::size_t i = Varianty.Count(); i-- > 0;) {
        TVariantaSablony* v = Varianty.At(i);
        if (v->IdSablony != idSablony)
            continue;
        if (v->Uzivatelska)
            --PocetUzivVariant;
        else
            --PocetVariant;
        Varianty.Remove(v->Id);
    }
    return true;
}

// A new profile starts with the choices of the first system profile in name order. If there is
// none, each template gets its first variant in the list, or -1 when it has no variant. A name in
// use gives false.
bool TSouborProfilu::pridejProfil(const TKaString& name, bool user)
{
    if (Profily.getProfilByName(name))
        return false;
    auto p = std::make_unique<TProfil>();
    p->Id = Profily.getFreeId(user);
    p->Nazev = name;
    p->Uzivatelsky = user ? 1 : 0;
    const TProfil* model = nullptr;
    for (std::size_t i = 0; i < Profily.Count() && !model; ++i)
        if (!Profily.At(i)->Uzivatelsky)
            model = Profily.At(i);
    for (std::size_t i = 0; i < Sablony.Count(); ++i) {
        std::int32_t tid = Sablony.At(i)->Id;
        std::int32_t choice = -1;
        if (model) {
            choice = model->Volba(tid);
        } else {
            for (std::size_t k = 0; k < Varianty.Count(); ++k)
                if (Varianty.At(k)->IdSablony == tid) {
                    choice = Varianty.At(k)->Id;
                    break;
                }
        }
        p->Volby[tid] = choice;
    }
    if (!Profily.Insert(std::move(p)))
        return false;
    if (user)
        ++PocetUzivProfilu;
    else
        ++PocetProfilu;
    return true;
}

// Copies the choices under a new id and name. The kind of the copy comes from the parameter, so a
// system profile can be copied into a user profile.
bool TSouborProfilu::kopirujProfil(std::int32_t idZdroje, const TKaString& name, bool user)
{
    TProfil* src = Profily[idZdroje];
    if (!src || Profily.getProfilByName(name))
        return false;
    auto p = std::make_unique<TProfil>();
    p->Id = Profily.getFreeId(user);
    p->Nazev = name;
    p->Uzivatelsky = user ? 1 : 0;
    p->Volby = src->Volby;
    if (!Profily.Insert(std::move(p)))
        return false;
    if (user)
        ++PocetUzivProfilu;
    else
        ++PocetProfilu;
    return true;
}

bool TSouborProfilu::smazProfil(std::int32_t id)
{
    auto p = Profily.Remove(id);
    if (!p)
        return false;
    if (p->Uzivatelsky)
        --PocetUzivProfilu;
    else
        --PocetProfilu;
    return true;
}

// A name held by another profile is refused, while the profile's own name is accepted. Reorder has
// to follow the change of the name to keep the list sorted.
bool TSouborProfilu::prejmenujProfil(std::int32_t id, const TKaString& name)
{
    TProfil* p = Profily[id];
    if (!p)
        return false;
    TProfil* other = Profily.getProfilByName(name);
    if (other && other != p)
        return false;
    p->Nazev = name;
    Profily.Reorder(id);
    return true;
}

bool TSouborProfilu::SablonaExistuje(const TKaString& name) const
{
    for (std::size_t i = 0; i < Sablony.Count(); ++i)
        if (Sablony.At(i)->Nazev == name)
            return true;
    return false;
}

void TSouborProfilu::insertVariant(std::unique_ptr<TVariantaSablony> v)
{
    // The kind is read before std::move, which leaves v empty.
    if (v->Uzivatelska)
        ++PocetUzivVariant;
    else
        ++PocetVariant;
    Varianty.Insert(std::move(v));
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Every profile gets a choice for every template, and every choice names a
// variant of its own template or -1.
void CompleteChoices(TProfil& p, const TSeznamSablon& sablony, const TSeznamVariantSablon& varianty)
{
    // The map is built anew from the templates, so choices for unknown templates vanish and
    // missing ones become -1. If template 3 has the choice 12 but variant 12 belongs to template
    // 4, the choice becomes -1 too.
    std::map<std::int32_t, std::int32_t> v;
    for (std::size_t i = 0; i < sablony.Count(); ++i) {
        std::int32_t tid = sablony.At(i)->Id;
        std::int32_t c = p.Volba(tid);
        const TVariantaSablony* var = c >= 0 ? varianty[c] : nullptr;
        v[tid] = var && var->IdSablony == tid ? c : -1;
    }
    p.Volby = std::move(v);
}

// One variant record of either part: its id (read, or the next free one of
// its part), name, template (by id or by name) and the place of its body.
std::unique_ptr<TVariantaSablony> ReadVariantRecord(TProfileBytes& in, bool earliest, bool user,
                                                     const TSeznamSablon& sablony,
                                                     const TSeznamVariantSablon& varianty)
{
    auto v = std::make_unique<TVariantaSablony>();
    // All fields are read even if the caller then drops the record, so that the next record starts
    // at the right byte.
    v->Id = earliest ? in.Int() : varianty.getFreeId(user);
    v->Nazev = in.String();
    if (earliest) {
        v->IdSablony = in.Int();
    } else {
        TKaString sablona = in.String();
        // An unknown template name gives -1 here, which the callers look up in Sablony before they
        // keep the variant.
        v->IdSablony = sablony.getIdForName(sablona);
    }
    v->Offset = in.Int();
    v->Length = in.Int();
    if (user)
        v->Uzivatelska = 1;
    return v;
}

// One profile record of either part: its id and name (or the next free id of
// its part for the layout without ids) and its choice for each of the
// `templates` templates, completed to a choice for every template.
std::unique_ptr<TProfil> ReadProfileRecord(TProfileBytes& in, TProfileLayout layout, bool user,
                                           std::int32_t templates, const TSeznamSablon& sablony,
                                           const TSeznamVariantSablon& varianty,
                                           const TSeznamProfilu& profily)
{
    const bool earliest = layout == TProfileLayout::Earliest;
    auto p = std::make_unique<TProfil>();
    if (user)
        p->Uzivatelsky = 1;
    // WithoutIds starts with the name and gets a new id; the other layouts store the id first.
    // Separately from that, Earliest gives the choices as pairs of ids, the others as pairs of
    // template and variant names.
    if (layout == TProfileLayout::WithoutIds) {
        p->Nazev = in.String();
        p->Id = profily.getFreeId(user);
    } else {
        p->Id = in.Int();
        p->Nazev = in.String();
    }
    for (std::int32_t k = 0; k < templates; ++k) {
        if (earliest) {
            std::int32_t tid = in.Int();
            std::int32_t vid = in.Int();
            if (sablony[tid])
                p->Volby[tid] = vid;
        } else {
            TKaString sablona = in.String();
            TKaString varianta = in.String();
            std::int32_t tid = sablony.getIdForName(sablona);
            // An empty variant name stands for no choice, as WriteProfiles writes it; a name the
            // template does not have gives -1 as well.
            if (tid >= 0)
                p->Volby[tid] = varianta.IsEmpty() ? -1 : varianty.getIdForName(varianta, tid);
        }
        if (in.AtEnd())
            break;
    }
    CompleteChoices(*p, sablony, varianty);
    return p;
}

}  // namespace

// Reads templates, then variants, then profiles, since each step looks up what the earlier ones
// stored. Records are added to what the store already holds. On false the entries read before the
// data ran out stay in the store and are counted.
bool TSouborProfilu::ReadSystemPart(const std::string& bytes, std::size_t pos, TProfileLayout layout,
                                    const TProfileBodySource& bodies)
{
    TProfileBytes in(bytes, pos);
    const bool earliest = layout == TProfileLayout::Earliest;
    try {
        // The sizes are the smallest records of the layouts: a template is at least the 4 bytes of
        // a name length, a variant without ids has two name lengths, offset and length, so 16
        // bytes.
        std::int32_t T = in.Count(4);
        std::int32_t V = in.Count(16);
        std::int32_t P = in.Count(4);
        for (std::int32_t i = 0; i < T; ++i) {
            auto s = std::make_unique<TSablona>();
            // Without stored ids the templates are numbered by getFreeId: in an empty store they
            // get 1, 2, 3 in the order of the file.
            s->Id = earliest ? in.Int() : Sablony.getFreeId();
            s->Nazev = in.String();
            // A repeated id or name is read past and not counted, so PocetSablon matches the list.
            if (!Sablony[s->Id] && Sablony.Insert(std::move(s)))
                ++PocetSablon;
            if (in.AtEnd())
                break;
        }
        for (std::int32_t i = 0; i < V; ++i) {
            auto v = ReadVariantRecord(in, earliest, false, Sablony, Varianty);
            if (!Sablony[v->IdSablony] || Varianty[v->Id])
                continue;  // read past: no such template (or a repeated id)
            v->Body = BodyFrom(bodies, v->Offset, v->Length);
            insertVariant(std::move(v));
        }
        for (std::int32_t i = 0; i < P; ++i) {
            // T is the count from the data, not the size of the list: a record has a pair for each
            // template written, including one that was refused above.
            auto p = ReadProfileRecord(in, layout, false, T, Sablony, Varianty, Profily);
            if (Profily.Insert(std::move(p)))
                ++PocetProfilu;
        }
    } catch (const TShortRead&) {
        return false;
    }
    return true;
}

bool TSouborProfilu::ReadUserPart(const std::string& bytes, std::size_t pos, TProfileLayout layout,
                                  const TProfileBodySource& bodies)
{
    TProfileBytes in(bytes, pos);
    const bool earliest = layout == TProfileLayout::Earliest;
    // The user part stores no template count, so the number of pairs in a profile comes from the
    // templates already loaded. ReadSystemPart must have run before.
    const std::int32_t T = static_cast<std::int32_t>(Sablony.Count());
    try {
        std::int32_t UV = in.Count(16);
        std::int32_t UP = in.Count(4);
        for (std::int32_t i = 0; i < UV; ++i) {
            auto v = ReadVariantRecord(in, earliest, true, Sablony, Varianty);
            if (!Sablony[v->IdSablony] || Varianty[v->Id])
                continue;
            v->Body = BodyFrom(bodies, v->Offset, v->Length);
            insertVariant(std::move(v));
        }
        for (std::int32_t i = 0; i < UP; ++i) {
            auto p = ReadProfileRecord(in, layout, true, T, Sablony, Varianty, Profily);
            if (Profily.Insert(std::move(p)))
                ++PocetUzivProfilu;
        }
    } catch (const TShortRead&) {
        return false;
    }
    return true;
}

// Tells two layouts apart by a trial read that stores nothing. templateCount matters for the user
// part, which does not hold that number itself.
TProfileLayout TSouborProfilu::DetectOlderLayout(const std::string& bytes, bool system, std::int32_t templateCount)
{
    auto parses = [&](bool earliest) {
        TProfileBytes in(bytes, 0);
        try {
            std::int32_t T = templateCount, V, P;
            if (system) {
                T = in.Count(4);
                V = in.Count(16);
                P = in.Count(4);
                for (std::int32_t i = 0; i < T; ++i) {
                    if (earliest)
                        in.Int();
                    in.String();
                }
            } else {
                V = in.Count(16);
                P = in.Count(4);
            }
            for (std::int32_t i = 0; i < V; ++i) {
                if (earliest) {
                    in.Int();
                    in.String();
                    in.Int();
                } else {
                    in.String();
                    in.String();
                }
                in.Int();
                in.Int();
            }
            for (std::int32_t i = 0; i < P; ++i) {
                if (earliest)
                    in.Int();
                in.String();
                for (std::int32_t k = 0; k < T; ++k) {
                    if (earliest) {
                        in.Int();
                        in.Int();
                    } else {
                        in.String();
                        in.String();
                    }
                }
            }
            // A layout fits only if the records end exactly at the end of the data; bytes left
            // over count against it just like a short read.
            return in.AtEnd();
        } catch (const TShortRead&) {
            return false;
        }
    };
    // Earliest is chosen only when the data fits it and not the other layout. If both fit or
    // neither does, the result is WithoutIds.
    if (!parses(false) && parses(true))
        return TProfileLayout::Earliest;
    return TProfileLayout::WithoutIds;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Writes the variants of one kind and appends their bodies. A variant without a loaded body, such
// as one read with LeaveInFile, gives false; the strings then already hold the records before it
// and should be discarded.
bool WriteVariants(const TSouborProfilu& st, bool user, std::string& profile, std::string& bodies,
                   TProfileLayout layout)
{
    for (std::size_t i = 0; i < st.Varianty.Count(); ++i) {
        const TVariantaSablony* v = st.Varianty.At(i);
        if ((v->Uzivatelska != 0) != user)
            continue;
        if (!v->Body)
            return false;
        const TSablona* s = st.Sablony[v->IdSablony];
        std::int32_t size = static_cast<std::int32_t>(v->Body->Size());
        if (layout == TProfileLayout::Earliest) {
            PutInt(profile, v->Id);
            PutString(profile, v->Nazev);
            PutInt(profile, v->IdSablony);
        } else {
            PutString(profile, v->Nazev);
            PutString(profile, s ? s->Nazev : TKaString());
        }
        // The offset is the size of bodies before this body is added: after a first body of 100
        // bytes the second one starts at 100. Offsets therefore count from the start of the string
        // passed in.
        PutInt(profile, static_cast<std::int32_t>(bodies.size()));
        PutInt(profile, size);
        const auto& b = v->Body->Bytes();
        bodies.append(b.data(), b.size());
    }
    return true;
}

void WriteProfiles(const TSouborProfilu& st, bool user, std::string& profile, TProfileLayout layout)
{
    for (std::size_t i = 0; i < st.Profily.Count(); ++i) {
        const TProfil* p = st.Profily.At(i);
        if ((p->Uzivatelsky != 0) != user)
            continue;
        if (layout != TProfileLayout::WithoutIds)
            PutInt(profile, p->Id);
        PutString(profile, p->Nazev);
        // No count is written in front of the pairs, because the reader expects one per template.
        // The map gives them in order of template id.
        for (const auto& [tid, vid] : p->Volby) {
            if (layout == TProfileLayout::Earliest) {
                PutInt(profile, tid);
                PutInt(profile, vid);
                continue;
            }
            const TSablona* s = st.Sablony[tid];
            const TVariantaSablony* v = vid >= 0 ? st.Varianty[vid] : nullptr;
            PutString(profile, s ? s->Nazev : TKaString());
            PutString(profile, v ? v->Nazev : TKaString());
        }
    }
}

}  // namespace

bool TSouborProfilu::WriteSystemPart(std::string& profile, std::string& bodies, TProfileLayout layout) const
{
    // The counters go out before the records, so each must equal the number of entries of its kind
    // in the lists; otherwise the reader would stop at the wrong record.
    PutInt(profile, PocetSablon);
    PutInt(profile, PocetVariant);
    PutInt(profile, PocetProfilu);
    for (std::size_t i = 0; i < Sablony.Count(); ++i) {
        if (layout == TProfileLayout::Earliest)
            PutInt(profile, Sablony.At(i)->Id);
        PutString(profile, Sablony.At(i)->Nazev);
    }
    if (!WriteVariants(*this, false, profile, bodies, layout))
        return false;
    WriteProfiles(*this, false, profile, layout);
    return true;
}

// Has the form of the system part without templates and their count, so it can be read back only
// together with the templates it was written with.
bool TSouborProfilu::WriteUserPart(std::string& profile, std::string& bodies, TProfileLayout layout) const
{
    PutInt(profile, PocetUzivVariant);
    PutInt(profile, PocetUzivProfilu);
    if (!WriteVariants(*this, true, profile, bodies, layout))
        return false;
    WriteProfiles(*this, true, profile, layout);
    return true;
}
