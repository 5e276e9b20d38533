// The library string, its collation, tables and conversions.
#include "Kalix/core/Kastring.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

#include "platform/vcl/Classes.h"
#include "platform/win/CFormat.h"
#include "platform/win/Codepage.h"

// ---------------------------------------------------------------------------
// Tables

namespace {

// Indexed by the byte as unsigned char, one entry for each of the 256 values, so a lookup needs no
// range check.
typedef std::array<unsigned char, 256> ByteTable;

// Pairs of (lower case, upper case) letters of code page 1250 beyond a..z.
constexpr char kCasePairs[][2] = {
    {'š', 'Š'}, {'ś', 'Ś'}, {'ť', 'Ť'}, {'ž', 'Ž'}, {'ź', 'Ź'}, {'ł', 'Ł'}, {'ą', 'Ą'},
    {'ş', 'Ş'}, {'ľ', 'Ľ'}, {'ż', 'Ż'}, {'ŕ', 'Ŕ'}, {'á', 'Á'}, {'â', 'Â'}, {'ă', 'Ă'},
    {'ä', 'Ä'}, {'ĺ', 'Ĺ'}, {'ć', 'Ć'}, {'ç', 'Ç'}, {'č', 'Č'}, {'é', 'É'}, {'ę', 'Ę'},
    {'ë', 'Ë'}, {'ě', 'Ě'}, {'í', 'Í'}, {'î', 'Î'}, {'ď', 'Ď'}, {'đ', 'Đ'}, {'ń', 'Ń'},
    {'ň', 'Ň'}, {'ó', 'Ó'}, {'ô', 'Ô'}, {'ő', 'Ő'}, {'ö', 'Ö'}, {'ř', 'Ř'}, {'ů', 'Ů'},
    {'ú', 'Ú'}, {'ű', 'Ű'}, {'ü', 'Ü'}, {'ý', 'Ý'}, {'ţ', 'Ţ'},
};

// Starting point of the case and diacritics tables: their builders overwrite just the letters that
// change.
constexpr ByteTable identityTable()
{
    ByteTable t{};
    for (int i = 0; i < 256; ++i)
        t[i] = static_cast<unsigned char>(i);
    return t;
}

// Every byte without a case pair maps to itself (the euro sign and the bytes
// the code page leaves undefined included, so that case mapping never puts a
// NUL into a text).
constexpr ByteTable makeCaseTable(bool upper)
{
    ByteTable t = identityTable();
    for (int c = 'a'; c <= 'z'; ++c) {
        if (upper)
            t[c] = static_cast<unsigned char>(c - 'a' + 'A');
        else
            t[c - 'a' + 'A'] = static_cast<unsigned char>(c);
    }
    // The literals are single chars, so the table relies on an execution character set in which
    // each of these letters is one byte. When building the upper-case table only the lower-case
    // entry moves; the capital keeps its identity entry, and the other way round.
    for (const auto& p : kCasePairs) {
        const unsigned char lo = static_cast<unsigned char>(p[0]);
        const unsigned char up = static_cast<unsigned char>(p[1]);
        if (upper)
            t[lo] = up;
        else
            t[up] = lo;
    }
    return t;
}

// Letters with a diacritic and their base letters (Ą and ą stay).
constexpr ByteTable makeAnsiTable()
{
    ByteTable t = identityTable();
    const char* from = "ŠŚŤŽŹšśťžźŁłŞşĽľŻż"
                       "ŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ"
                       "ŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ";
    const char* to = "SSTZZsstzzLlSsLlZz"
                     "RAAAALCCCEEEEIIDDNNOOOORUUUUYT"
                     "raaaalccceeeeiiddnnooooruuuuyt";
    // Repeats both lists, so a letter added above has to be added here too. The sizes can match
    // only while each accented letter takes exactly one byte, so a build with a multi-byte
    // execution character set stops here.
    static_assert(sizeof("ŠŚŤŽŹšśťžźŁłŞşĽľŻżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ") ==
                  sizeof("SSTZZsstzzLlSsLlZzRAAAALCCCEEEEIIDDNNOOOORUUUUYTraaaalccceeeeiiddnnooooruuuuyt"),
                  "one base letter for every letter");
    for (size_t i = 0; from[i] && to[i]; ++i)
        t[static_cast<unsigned char>(from[i])] = static_cast<unsigned char>(to[i]);
    return t;
}

// Collation weights; bytes not listed weigh 255.
constexpr ByteTable makeWeights()
{
    ByteTable w{};
    // The first pass of str_cmp sees unlisted bytes as equal to each other and greater than the
    // listed ones; its later tie-break separates them.
    w.fill(255);
    // The position in the array is the weight, so inserting or removing a group shifts all that
    // follow. Letters in one group are equal in the first pass ("a", "á", "Á" all weigh 1), while
    // č, ř, š and ž have groups of their own and sort after c, r, s and z.
    const char* groups[32] = {
        " ",    "aáäAÁÄ", "bB", "cC", "čČ", "dďDĎ", "eéěëEÉĚË", "fF",   "gG", "hH", nullptr,
        "iíIÍ", "jJ",     "kK", "lĺLĹ", "mM", "nňNŇ", "oóöOÓÖ", "pP",   "qQ", "rR", "řŘ",
        "sS",   "šŠ",     "tťTŤ", "uůúüUŮÚÜ", "vV", "wW", "xX",   "yýYÝ", "zZ", "žŽ",
    };
    for (int weight = 0; weight < 32; ++weight) {
        if (!groups[weight])
            continue;  // 10 is the digraph ch
        for (const char* p = groups[weight]; *p; ++p)
            w[static_cast<unsigned char>(*p)] = static_cast<unsigned char>(weight);
    }
    // Digits weigh 32 to 41 and so sort after the letters: "z1" comes before "1z".
    for (int d = 0; d < 10; ++d)
        w['0' + d] = static_cast<unsigned char>(32 + d);
    w['-'] = 42;
    w['.'] = 43;
    return w;
}

// Built at compile time, so that they are ready for code that runs during
// static initialisation (class and data-class registrations).
constexpr ByteTable kUpper = makeCaseTable(true);
constexpr ByteTable kLower = makeCaseTable(false);
constexpr ByteTable kAnsi = makeAnsiTable();
constexpr ByteTable kWeights = makeWeights();

// Plain char may be signed, and a letter above 0x7F would then give a negative table index.
inline unsigned char ub(char c) { return static_cast<unsigned char>(c); }

inline std::uint32_t cstrLen(const char* text)
{
    if (!text)
        return 0;
    const size_t n = std::strlen(text);
    // npos is reserved to mean "up to the end", so a real length has to stay below it.
    if (n >= TKaString::npos)
        throw std::bad_alloc();
    return static_cast<std::uint32_t>(n);
}

}  // namespace

char ToUpper(char c) { return static_cast<char>(kUpper[ub(c)]); }
char ToLower(char c) { return static_cast<char>(kLower[ub(c)]); }
char ToANSI(char c) { return static_cast<char>(kAnsi[ub(c)]); }

// ---------------------------------------------------------------------------
// Collation

namespace {
// Needs i to be below the length of s: s[i + 1] is then at worst the closing NUL, which matches
// neither h nor H.
inline bool digraphAt(const char* s, size_t i)
{
    return (s[i] == 'c' || s[i] == 'C') && (s[i + 1] == 'h' || s[i + 1] == 'H');
}
}  // namespace

// Works in three steps: collation weights over the common length, then byte length, then
// upper-cased bytes. "ch" against "h" gives 10 against 9, so 1; "a" against "á" ties on weight and
// length and is settled by the bytes 'A' and 'Á', giving -1. Texts that differ only in case give
// 0, so neither operator< nor operator> holds for them although operator== says they differ.
int str_cmp(const char* left, const char* right)
{
    if (!left)
        left = "";
    if (!right)
        right = "";
    const size_t ll = std::strlen(left);
    const size_t rl = std::strlen(right);
    const size_t n = ll < rl ? ll : rl;
    for (size_t i = 0; i < n; ++i) {
        const bool ld = digraphAt(left, i);
        const bool rd = digraphAt(right, i);
        // Identical bytes can be skipped only when neither starts a digraph: in "cz" against "ch"
        // both have c here, yet the weights are 3 and 10.
        if (left[i] == right[i] && !ld && !rd)
            continue;
        const int lw = ld ? 10 : kWeights[ub(left[i])];
        const int rw = rd ? 10 : kWeights[ub(right[i])];
        // One index serves both sides. No single byte weighs 10, so the loop goes on after a
        // digraph only if both sides have one, and this single step then passes the h of both. In
        // the other cases the weights differ and the function returns below.
        if (rd)
            ++i;  // past the h of the right digraph
        if (lw > rw)
            return 1;
        if (lw < rw)
            return -1;
    }
    // Length decides before case and diacritics do: "á" sorts before "ab" because their first
    // letters weigh the same and the second text is longer.
    if (ll != rl)
        return ll > rl ? 1 : -1;
    // Tie-break: both upper-cased (the code page's own case pairs, as the
    // system's conversion does), byte by byte.
    for (size_t i = 0; i < ll; ++i) {
        const unsigned char a = kUpper[ub(left[i])];
        const unsigned char b = kUpper[ub(right[i])];
        if (a != b)
            return a > b ? 1 : -1;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Buffer

namespace {
// Rounds up to whole blocks and leaves at least one byte beyond the length for the NUL. With block
// 16, length 15 gives 16 bytes and length 16 gives 32. The product is 64-bit so that _resize can
// see a size that no longer fits 32 bits.
inline std::uint64_t capacityFor(std::uint32_t length, std::uint16_t block)
{
    return static_cast<std::uint64_t>(block) * (length / block + 1);
}
// A block of 0 would make capacityFor divide by zero.
inline std::uint16_t validBlock(std::uint16_t block) { return block ? block : 16; }
}  // namespace

// The capacity is not stored but recomputed from length and block. This works because _resize,
// which sets the length, keeps the buffer at exactly this size.
std::uint32_t TKaString::Capacity() const
{
    return static_cast<std::uint32_t>(capacityFor(m_length, m_block));
}

// Characters up to the smaller of the two lengths survive; added ones are unset until the caller
// fills them. Pointers into the buffer may be invalid afterwards. On failure it throws before any
// member changes, so the old text stays intact.
void TKaString::_resize(std::uint32_t length)
{
    const std::uint64_t oldCap = capacityFor(m_length, m_block);
    const std::uint64_t newCap = capacityFor(length, m_block);
    if (newCap > 0xFFFFFFFFull)
        throw std::bad_alloc();
    // Changes within the same block count need no reallocation. The null test is for the
    // constructors: they start at length 0, where old and new capacity are already equal although
    // nothing has been allocated.
    if (newCap != oldCap || !m_data) {
        char* p = static_cast<char*>(std::realloc(m_data, static_cast<size_t>(newCap)));
        if (!p)
            throw std::bad_alloc();
        m_data = p;
    }
    m_length = length;
    m_data[length] = 0;
}

// Both ranges must lie within the buffer as it is sized now, so a growing caller resizes first and
// a shrinking caller resizes last. The ranges may overlap, hence memmove.
void TKaString::_move(std::uint32_t to, std::uint32_t from, std::uint32_t count)
{
    if (count)
        std::memmove(m_data + to, m_data + from, count);
}

void TKaString::_copy(std::uint32_t to, const char* from, std::uint32_t count)
{
    // With count 0 the source may be a null pointer, which must not reach memmove.
    if (count)
        std::memmove(m_data + to, from, count);
}

// Replaces the contents with count bytes, embedded NULs included. A null text is accepted as long
// as count is 0, which is what cstrLen yields for it.
void TKaString::_assign(const char* text, std::uint32_t count)
{
    // Covers sources such as s = s.c_str() + 3. _resize may shrink or move the buffer before the
    // bytes are read, so they are saved first.
    if (text && text >= m_data && text < m_data + Capacity()) {
        const std::string copy(text, count);  // the source lives in this buffer
        _resize(count);
        _copy(0, copy.data(), count);
        return;
    }
    _resize(count);
    _copy(0, text, count);
}

// ---------------------------------------------------------------------------
// Construction and assignment

TKaString::TKaString() : m_data(nullptr), m_length(0), m_block(16) { _resize(0); }

TKaString::TKaString(std::uint32_t length, std::uint16_t block)
    : m_data(nullptr), m_length(0), m_block(validBlock(block))
{
    _resize(length);
}

TKaString::TKaString(const char* text, std::uint16_t block)
    : m_data(nullptr), m_length(0), m_block(validBlock(block))
{
    // Allocates a buffer first, so that the overlap test in _assign compares against real memory.
    _resize(0);
    _assign(text, cstrLen(text));
}

TKaString::TKaString(const TKaString& other, std::uint16_t block)
    : m_data(nullptr), m_length(0), m_block(validBlock(block))
{
    _resize(0);
    // Copies by stored length, not up to a NUL, so embedded NULs are kept.
    _assign(other.m_data, other.m_length);
}

TKaString::TKaString(const AnsiString& text, std::uint16_t block)
    : m_data(nullptr), m_length(0), m_block(validBlock(block))
{
    _resize(0);
    _assign(text.data(), static_cast<std::uint32_t>(text.Length()));
}

// The buffer comes from realloc in _resize and therefore has to go back through free.
TKaString::~TKaString() { std::free(m_data); }

TKaString& TKaString::operator=(char c)
{
    // The length becomes 1 even for a NUL character; such a string is not IsEmpty, yet it compares
    // equal to "".
    _resize(1);
    m_data[0] = c;
    return *this;
}

TKaString& TKaString::operator=(const char* text)
{
    _assign(text, cstrLen(text));
    return *this;
}

TKaString& TKaString::operator=(const TKaString& other)
{
    if (this != &other)
        _assign(other.m_data, other.m_length);
    return *this;
}

TKaString& TKaString::operator=(const AnsiString& text)
{
    _assign(text.data(), static_cast<std::uint32_t>(text.Length()));
    return *this;
}

TKaString::operator AnsiString() const { return AnsiString(std::string(m_data, m_length)); }

TKaString& TKaString::SetLength(std::uint32_t length)
{
    _resize(length);
    return *this;
}

// ---------------------------------------------------------------------------
// Concatenation and comparison

TKaString TKaString::operator+(const char* text) const
{
    TKaString r(*this, 16);
    r += text;
    return r;
}

TKaString TKaString::operator+(const TKaString& other) const
{
    TKaString r(*this, 16);
    r += other;
    return r;
}

TKaString TKaString::operator+(char c) const
{
    TKaString r(*this, 16);
    r += c;
    return r;
}

TKaString operator+(const char* left, const TKaString& right)
{
    TKaString r(left, 16);
    r += right;
    return r;
}

// The += operators are insertions at the end, so the handling of overflow and of a source inside
// the same string (s += s) lives in Insert alone.
TKaString& TKaString::operator+=(char c) { return Insert(m_length, c); }
TKaString& TKaString::operator+=(const char* text) { return Insert(m_length, text, npos); }
TKaString& TKaString::operator+=(const TKaString& other) { return Insert(m_length, other); }
TKaString& TKaString::operator+=(const AnsiString& text) { return Insert(m_length, text); }

bool TKaString::operator==(const char* text) const { return text && std::strcmp(m_data, text) == 0; }
bool TKaString::operator==(const TKaString& other) const { return std::strcmp(m_data, other.m_data) == 0; }
bool TKaString::operator==(const AnsiString& text) const { return std::strcmp(m_data, text.c_str()) == 0; }
bool TKaString::operator!=(const char* text) const { return !(*this == text); }
bool TKaString::operator!=(const TKaString& other) const { return !(*this == other); }
bool TKaString::operator!=(const AnsiString& text) const { return !(*this == text); }

bool TKaString::operator<(const char* text) const { return text && str_cmp(m_data, text) < 0; }
bool TKaString::operator<(const TKaString& other) const { return str_cmp(m_data, other.m_data) < 0; }
bool TKaString::operator<(const AnsiString& text) const { return str_cmp(m_data, text.c_str()) < 0; }
bool TKaString::operator>(const char* text) const { return text && str_cmp(m_data, text) > 0; }
bool TKaString::operator>(const TKaString& other) const { return str_cmp(m_data, other.m_data) > 0; }
bool TKaString::operator>(const AnsiString& text) const { return str_cmp(m_data, text.c_str()) > 0; }

// ---------------------------------------------------------------------------
// Editing

TKaString& TKaString::Insert(std::uint32_t pos, char c)
{
    // A position beyond the end means append, so no gap of unset characters can arise.
    if (pos > m_length)
        pos = m_length;
    const std::uint32_t old = m_length;
    // One more character would make the length npos, which is reserved.
    if (old == npos - 1)
        throw std::bad_alloc();
    // Grow first, then shift the tail, then fill the gap. For "ac" with 'b' at 1 the length
    // becomes 3, the c moves from 1 to 2 and b lands at 1. The NUL is not moved, as _resize has
    // already written it at the new end.
    _resize(old + 1);
    _move(pos + 1, pos, old - pos);
    m_data[pos] = c;
    return *this;
}

// The other text overloads end up here. With an explicit count, text must have that many readable
// bytes, since no NUL is looked for and embedded ones are inserted as they are.
TKaString& TKaString::Insert(std::uint32_t pos, const char* text, std::uint32_t count)
{
    if (!text)
        return *this;
    if (count == npos)
        count = cstrLen(text);
    if (!count)
        return *this;
    if (pos > m_length)
        pos = m_length;
    // Summed in 64 bits, because a 32-bit sum could wrap to a small length and pass the test.
    if (static_cast<std::uint64_t>(m_length) + count >= npos)
        throw std::bad_alloc();
    std::string copy;
    // The resize and shift below would move or overwrite a source in this buffer. Saved first,
    // inserting "ab" into itself at 1 gives "aabb".
    if (text >= m_data && text < m_data + Capacity()) {
        copy.assign(text, count);  // inserting (part of) itself
        text = copy.data();
    }
    const std::uint32_t old = m_length;
    _resize(old + count);
    _move(pos + count, pos, old - pos);
    _copy(pos, text, count);
    return *this;
}

TKaString& TKaString::Insert(std::uint32_t pos, const TKaString& text)
{
    return Insert(pos, text.m_data, text.m_length);
}

TKaString& TKaString::Insert(std::uint32_t pos, const AnsiString& text)
{
    return Insert(pos, text.data(), static_cast<std::uint32_t>(text.Length()));
}

TKaString& TKaString::Remove(std::uint32_t pos, std::uint32_t count)
{
    if (pos >= m_length || !count)
        return *this;
    // Comparing with what is left avoids computing pos + count, which could wrap; npos therefore
    // works as a count and removes to the end.
    if (count > m_length - pos)
        count = m_length - pos;
    // The tail moves down before the shrink, because _resize may give up the memory it still
    // occupies. For "abcdef" with pos 1 and count 2, "def" moves from 3 to 1 and the length
    // becomes 4: "adef".
    _move(pos, pos + count, m_length - pos - count);
    _resize(m_length - count);
    return *this;
}

TKaString& TKaString::Replace(std::uint32_t pos, const char* source, std::uint32_t count)
{
    if (!source)
        return *this;
    // Never reads past the end of the source.
    const std::uint32_t avail = static_cast<std::uint32_t>(strnlen(source, count));
    // The constructor sets the NUL but leaves the characters unset; the memcpy fills exactly
    // those.
    TKaString copy(avail, 16);
    std::memcpy(copy.m_data, source, avail);
    return Replace(pos, copy, avail);
}

TKaString& TKaString::Replace(std::uint32_t pos, const TKaString& source, std::uint32_t count)
{
    if (count > source.m_length)
        count = source.m_length;
    // Overwriting starts at the end at the latest, so no unset characters are left between the old
    // text and the new.
    if (pos > m_length)
        pos = m_length;
    if (!count)
        return *this;
    if (static_cast<std::uint64_t>(pos) + count >= npos)
        throw std::bad_alloc();
    const std::string copy(source.m_data, count);  // the source may be this string
    // Only ever lengthens: "hello" with "XYZ" at 3 becomes "helXYZ", while "X" at 0 gives "Xello"
    // with the length unchanged.
    if (pos + count > m_length)
        _resize(pos + count);
    _copy(pos, copy.data(), count);
    return *this;
}

TKaString& TKaString::Replace(std::uint32_t pos, const AnsiString& source, std::uint32_t count)
{
    return Replace(pos, TKaString(source), count);
}

TKaString& TKaString::Clear()
{
    // Keeps one block allocated, so c_str() still points to a valid empty text.
    _resize(0);
    return *this;
}

TKaString& TKaString::Cut(std::uint32_t n)
{
    if (n < m_length)
        _resize(n);
    return *this;
}

TKaString& TKaString::Trim()
{
    // The end is found first and bounds the search for the start, so a text of blanks only ends
    // with both at 0 and becomes empty. For "  ab " end is 4 and start 2, so two characters move
    // to the front before the length is cut.
    std::uint32_t end = m_length;
    while (end > 0 && m_data[end - 1] == ' ')
        --end;
    std::uint32_t start = 0;
    while (start < end && m_data[start] == ' ')
        ++start;
    _move(0, start, end - start);
    _resize(end - start);
    return *this;
}

// Made for repeated calls that split a list: "a;b;c" returns "a" and leaves "b;c", then "b", then
// "c" with nothing left. "a;" leaves the same empty string as "a", so a caller that loops until
// IsEmpty does not see an empty last field. The search spans the stored length and passes over
// embedded NULs.
TKaString TKaString::RemoveSubStringSep(char sep)
{
    const void* hit = std::memchr(m_data, sep, m_length);
    if (!hit) {
        // Has to be copied before Clear discards the text.
        TKaString all(*this, 16);
        Clear();
        return all;
    }
    const std::uint32_t at = static_cast<std::uint32_t>(static_cast<const char*>(hit) - m_data);
    TKaString head(at, 16);
    std::memcpy(head.m_data, m_data, at);
    Remove(0, at + 1);
    return head;
}

// ---------------------------------------------------------------------------
// Formatting

TKaString& TKaString::VPrintF(std::uint32_t pos, const char* format, va_list args)
{
    if (!format)
        format = "";
    char local[1024];
    std::string big;
    const char* text = local;
    va_list again;
    // The first formatting pass uses up args, so a second pass over a long result needs its own
    // copy, taken beforehand.
    va_copy(again, args);
    // The C locale, so that "%f" always writes a decimal point whatever the
    // process locale says.
    int n = platform::VFormatC(local, sizeof local, format, args);
    // A result of sizeof local or more did not fit together with its NUL: 1023 characters fit,
    // 1024 need the second pass with a buffer of 1025 bytes.
    if (n >= static_cast<int>(sizeof local)) {
        big.resize(static_cast<size_t>(n) + 1);
        n = platform::VFormatC(big.data(), big.size(), format, again);
        text = big.data();
    }
    va_end(again);
    if (n < 0)
        n = 0;  // an encoding error formats nothing
    // Formatted first and only then cut: an argument may point into this string.
    std::string formatted(text, static_cast<size_t>(n));
    // A position beyond the end cuts nothing, and the text is then appended at the end. Position 0
    // replaces everything.
    Cut(pos);
    return Insert(m_length, formatted.data(), static_cast<std::uint32_t>(formatted.size()));
}

TKaString& TKaString::PrintF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPrintF(0, format, args);
    va_end(args);
    return *this;
}

TKaString& TKaString::PrintF(std::uint32_t pos, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    VPrintF(pos, format, args);
    va_end(args);
    return *this;
}

TKaString& TKaString::PrintF(int pos, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // A negative position counts as 0; converted directly it would become a huge one and turn the
    // call into an append.
    VPrintF(pos < 0 ? 0u : static_cast<std::uint32_t>(pos), format, args);
    va_end(args);
    return *this;
}

// ---------------------------------------------------------------------------
// Tables over the string

TKaString& TKaString::ToUpper()
{
    // The leading :: is needed, as the member of the same name hides the free function. The
    // mapping is byte for byte, so length and buffer stay as they are.
    for (std::uint32_t i = 0; i < m_length; ++i)
        m_data[i] = ::ToUpper(m_data[i]);
    return *this;
}

TKaString& TKaString::ToLower()
{
    for (std::uint32_t i = 0; i < m_length; ++i)
        m_data[i] = ::ToLower(m_data[i]);
    return *this;
}

TKaString& TKaString::ToANSI()
{
    for (std::uint32_t i = 0; i < m_length; ++i)
        m_data[i] = ::ToANSI(m_data[i]);
    return *this;
}

TKaString& TKaString::ToUpper(std::uint32_t pos)
{
    // Positions at or past the length are ignored, so the closing NUL is not touched.
    if (pos < m_length)
        m_data[pos] = ::ToUpper(m_data[pos]);
    return *this;
}

TKaString& TKaString::ToLower(std::uint32_t pos)
{
    if (pos < m_length)
        m_data[pos] = ::ToLower(m_data[pos]);
    return *this;
}

TKaString& TKaString::ToANSI(std::uint32_t pos)
{
    if (pos < m_length)
        m_data[pos] = ::ToANSI(m_data[pos]);
    return *this;
}

// ---------------------------------------------------------------------------
// Numbers in words, letters and Roman numerals

namespace {

// Indexed by value. writeGroup uses it for 4 to 19, for the unit after a tens word and for
// hundreds digits from 4 up; 1 to 3 standing alone come from GroupForms instead.
const char* const kUnitWords[20] = {
    "",         "jedna",    "dva",     "tři",      "čtyři",     "pět",      "šest",
    "sedm",     "osm",      "devět",   "deset",    "jedenáct",  "dvanáct",  "třináct",
    "čtrnáct",  "patnáct",  "šestnáct", "sedmnáct", "osmnáct",  "devatenáct",
};

// Indexed by the tens digit. The first two entries are placeholders, since values below 20 do not
// get here.
const char* const kTensWords[10] = {
    "", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát", "osmdesát", "devadesát",
};

// Word forms that depend on the group: the gender of 1 to 3 and the ending of the group's name by
// count.
struct GroupForms {
    const char* ones[3];    // forms of 1, 2, 3
    const char* suffix[5];  // for n = 1, 2, 3, 4, 5 and more
};

// Ordered from the highest group to the lowest, matching the groups array in InWord. The last row
// has empty names because units carry none.
const GroupForms kGroups[4] = {
    {{"jedna", "dvě", "tři"}, {"miliarda", "miliardy", "miliardy", "miliardy", "miliard"}},
    {{"jeden", "dva", "tři"}, {"milion", "miliony", "miliony", "miliony", "milionů"}},
    {{"jeden", "dva", "tři"}, {"tisíc", "tisíce", "tisíce", "tisíce", "tisíc"}},
    {{"jedna", "dvě", "tři"}, {"", "", "", "", ""}},
};

// Appends one three-digit group, n from 0 to 999, as hundreds, remainder and group name without
// spaces. 345 in the units row gives "tři" + "sta", then "čtyřicet" + "pět".
void writeGroup(TKaString& out, unsigned n, const GroupForms& forms)
{
    // A zero group is silent, name included, so 1000000 is just "jedenmilion". It also keeps n - 1
    // below from wrapping.
    if (n == 0)
        return;
    const unsigned h = n / 100;
    if (h > 0) {
        // Digits 1 to 3 take special forms before the hundred: "jednosto", "dvěstě", "třista".
        // From 4 up the plain unit word is used: "čtyřista", "pětset".
        static const char* const numeral[4] = {"", "jedno", "dvě", "tři"};
        out += h <= 3 ? numeral[h] : kUnitWords[h];
        out += h == 1 ? "sto" : h == 2 ? "stě" : h <= 4 ? "sta" : "set";
    }
    const unsigned r = n % 100;
    if (r >= 20) {
        out += kTensWords[r / 10];
        if (r % 10)
            out += kUnitWords[r % 10];
    } else if (r >= 4) {
        out += kUnitWords[r];
    } else if (r >= 1) {
        out += forms.ones[r - 1];
    }
    // The whole group value picks the name, not its last digit: 2 gives "tisíce", 22 gives
    // "tisíc".
    out += forms.suffix[n >= 5 ? 4 : n - 1];
}

void appendLetters(TKaString& out, double value, char first)
{
    // Keeps the conversion to an integer within range and the result within the letters buffer:
    // below 9.0e18 at most 14 letters arise.
    if (std::isnan(value) || value < 0 || value >= 9.0e18)
        return;  // outside the domain
    // The fraction is cut off, so 0.5 counts as 0 and appends a blank.
    unsigned long long k = static_cast<unsigned long long>(value);
    if (k == 0) {
        out += ' ';
        return;
    }
    char letters[16];
    int n = 0;
    // Numbering without a zero digit, hence the k - 1 in both steps: 26 is "z", 27 is "aa", 28 is
    // "ab". Letters arise last one first and are written out in reverse below.
    while (k > 0) {
        letters[n++] = static_cast<char>(first + (k - 1) % 26);
        k = (k - 1) / 26;
    }
    while (n > 0)
        out += letters[--n];
}

}  // namespace

TKaString& TKaString::InWord(double value)
{
    // Done before the test, so that NaN and infinities leave an empty string rather than the old
    // text.
    Clear();
    if (!std::isfinite(value))
        return *this;  // no number, no words
    // Sign and fraction are dropped: -3.7 reads as "tři".
    double v = std::trunc(std::fabs(value));
    v = std::fmod(v, 1e12);  // digits above 10^12 are dropped
    const unsigned long long whole = static_cast<unsigned long long>(v);
    // Reached for fractions below 1 and also for multiples of 10^12, whose remaining digits are
    // all zero.
    if (whole == 0) {
        *this = "nula";
        return *this;
    }
    // Splits into groups of three digits: 2345 becomes 0, 0, 2, 345 and reads
    // "dvatisícetřistačtyřicetpět".
    const unsigned groups[4] = {
        static_cast<unsigned>(whole / 1000000000ull % 1000),
        static_cast<unsigned>(whole / 1000000ull % 1000),
        static_cast<unsigned>(whole / 1000ull % 1000),
        static_cast<unsigned>(whole % 1000),
    };
    for (int g = 0; g < 4; ++g)
        writeGroup(*this, groups[g], kGroups[g]);
    return *this;
}

TKaString& TKaString::InCharacter(double value)
{
    appendLetters(*this, value, 'a');
    return *this;
}

TKaString& TKaString::InCharacterC(double value)
{
    appendLetters(*this, value, 'A');
    return *this;
}

TKaString& TKaString::InRoman(int value)
{
    // With M as the largest symbol, 4000 would need four of them in a row.
    if (value < 1 || value > 3999)
        return *this;
    // Must stay in descending order with the subtractive pairs listed, because the loop below
    // takes the largest value that fits. 1994 gives M, CM, XC, IV: "MCMXCIV".
    static const struct {
        int value;
        const char* text;
    } kPairs[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"},
    };
    for (const auto& p : kPairs) {
        while (value >= p.value) {
            *this += p.text;
            value -= p.value;
        }
    }
    return *this;
}

// ---------------------------------------------------------------------------
// UTF-8

namespace {
// The code page's undefined bytes travel as the code points of the same
// value, so that they survive a round trip.
inline bool undefinedByte(unsigned c)
{
    // ToUTF8 passes a code page byte, FromUTF8 a decoded code unit; both have to use the same set
    // for the round trip to hold.
    return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
}
}  // namespace

TKaString& TKaString::ToUTF8()
{
    // Converts up to the first NUL; anything after an embedded one is dropped, and the length is
    // set anew at the end.
    const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(m_data));
    std::string out;
    out.reserve(n * 2);
    for (std::uint32_t i = 0; i < n; ++i) {
        const unsigned char c = ub(m_data[i]);
        unsigned unit = c < 0x80 ? c : static_cast<unsigned>(Cp1250ToUnicode(c));
        // Such a byte keeps its own value as code point: 0x81 is written as C2 81, which FromUTF8
        // turns back into 0x81.
        if (c >= 0x80 && (unit == 0xFFFD || undefinedByte(c)))
            unit = c;
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            // Two-byte form: š is U+0161 and becomes C5 A1.
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            // Three-byte form: the euro sign is U+20AC and becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    _assign(out.data(), static_cast<std::uint32_t>(out.size()));
    return *this;
}

TKaString& TKaString::FromUTF8()
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(m_data);
    const size_t n = std::strlen(m_data);
    // Output is collected apart from the source, since s still points into this string's buffer
    // until _assign replaces it.
    std::string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned c = s[i];
        unsigned unit;
        size_t follow = 0;
        unsigned payload = 0;
        // The lead byte tells how many bytes follow and which of its low bits belong to the value.
        // ASCII and bytes outside these ranges leave follow at 0.
        if (c >= 0xC0 && c <= 0xDF) {
            follow = 1;
            payload = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            payload = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF7) {
            follow = 3;
            payload = c & 0x07;
        } else if (c >= 0xF8 && c <= 0xFB) {
            follow = 4;
            payload = c & 0x03;
        }
        if (c < 0x80) {
            unit = c;
            i += 1;
        } else if (follow && n - i - 1 >= follow) {
            std::uint32_t cp = payload;
            for (size_t k = 1; k <= follow; ++k)
                cp = (cp << 6) | (s[i + k] & 0x3F);
            unit = cp & 0xFFFF;
            i += follow + 1;
        } else {
            // A lead byte cut off by the end of the text, or a byte that cannot lead, becomes a
            // unit with no place in code page 1250. Only this one byte is consumed, so decoding
            // resumes at the next.
            unit = 0xFF00 + c;  // stands alone
            i += 1;
        }
        // The loop stops short of the real NUL, so a zero here comes from an encoded one such as
        // C0 80.
        if (unit == 0)
            break;  // a NUL ends the text
        if (unit < 0x80)
            out += static_cast<char>(unit);
        else if (undefinedByte(unit))
            out += static_cast<char>(unit);
        else
            out += UnicodeToCp1250(static_cast<char32_t>(unit), '?');
    }
    _assign(out.data(), static_cast<std::uint32_t>(out.size()));
    return *this;
}

// ---------------------------------------------------------------------------
// Stream forms

namespace {

void writeAll(TStream* stream, const char* data, std::uint32_t count)
{
    while (count > 0) {
        // The stream takes its count as an int, while a length may reach almost 2^32, so large
        // texts go out in pieces of at most 2^30 bytes.
        const int chunk = count > (1u << 30) ? (1 << 30) : static_cast<int>(count);
        stream->WriteBuffer(data, chunk);
        data += chunk;
        count -= static_cast<std::uint32_t>(chunk);
    }
}

void readAll(TStream* stream, char* data, std::uint32_t count)
{
    while (count > 0) {
        const int chunk = count > (1u << 30) ? (1 << 30) : static_cast<int>(count);
        stream->ReadBuffer(data, chunk);
        data += chunk;
        count -= static_cast<std::uint32_t>(chunk);
    }
}

}  // namespace

void TKaString::Write(TStream* stream) const
{
    // Taken apart by shifts, so the stored order does not depend on the machine: length 300 is
    // written as 2C 01 00 00.
    const unsigned char len[4] = {
        static_cast<unsigned char>(m_length), static_cast<unsigned char>(m_length >> 8),
        static_cast<unsigned char>(m_length >> 16), static_cast<unsigned char>(m_length >> 24)};
    stream->WriteBuffer(len, 4);
    writeAll(stream, m_data, m_length);
}

void TKaString::_readBody(TStream* stream, std::uint32_t length)
{
    // A length beyond the bytes the stream still holds is damaged data: it is
    // refused before anything is allocated.
    const Int64 remaining = stream->Size() - stream->Position();
    // The negative case is tested first, because cast to unsigned it would look like a huge
    // remainder and let any length pass.
    if (remaining < 0 || static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(remaining)) {
        Clear();
        throw EReadError("Špatná délka načítaných dat");
    }
    _resize(length);
    readAll(stream, m_data, length);
}

void TKaString::Read(TStream* stream)
{
    unsigned char len[4];
    stream->ReadBuffer(len, 4);
    // The top byte is widened before the shift, since a value of 128 or more shifted by 24 would
    // not fit a signed int.
    const std::uint32_t length = len[0] | (len[1] << 8) | (len[2] << 16) | (static_cast<std::uint32_t>(len[3]) << 24);
    _readBody(stream, length);
}

void TKaString::ReadOld(TStream* stream)
{
    unsigned char len[4];
    stream->ReadBuffer(len, 2);
    std::uint32_t length = len[0] | (len[1] << 8);
    // 0xFFFF is a marker and not a length, so the short form reaches 65534 at most; longer texts
    // carry their length in the four bytes that follow.
    if (length == 0xFFFF) {
        stream->ReadBuffer(len, 4);
        length = len[0] | (len[1] << 8) | (len[2] << 16) | (static_cast<std::uint32_t>(len[3]) << 24);
    }
    _readBody(stream, length);
}

std::ostream& operator<<(std::ostream& out, const TKaString& text)
{
    // Passes the stored length, so embedded NULs do not end the output.
    return out << Cp1250ToUtf8(std::string_view(text.c_str(), text.Length()));
}
