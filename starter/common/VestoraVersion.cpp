#include "starter/common/VestoraVersion.h"

#include <cstring>

TVestoraVersion::TVestoraVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t release,
                                 const char* label, std::uint32_t build)
    : Major(major), Minor(minor), Release(release), Build(build), Label(label ? label : "")
{
}

namespace {

// Adds one character as a decimal digit; false for a non-digit or when the
// number would leave 32 bits.
bool AddDigit(std::uint32_t& value, char c)
{
    if (c < '0' || c > '9')
        return false;
    std::uint64_t v = std::uint64_t(value) * 10u + std::uint64_t(c - '0');
    if (v > 0xFFFFFFFFull)
        return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

}  // namespace

void TVestoraVersion::Parse(const TKaString& text) { Parse(text, 1, text.Length()); }

void TVestoraVersion::Parse(const char* text)
{
    TKaString t(text);
    Parse(t, 1, t.Length());
}

void TVestoraVersion::Parse(const TKaString& text, std::uint32_t first, std::uint32_t last)
{
    Major = Minor = Release = Build = 0;
    Label.Clear();
    if (first < 1 || last < first || last - first < 4 || last > text.Length())
        return;
    // 0-based cursor over [first-1, last-1].
    std::uint32_t i = first - 1;
    const std::uint32_t end = last;  // one past the range
    auto fail = [this] { Major = 0; };

    // Major: digits up to the first '.'.
    while (i < end && text[i] != '.') {
        if (!AddDigit(Major, text[i])) {
            Major = 0;
            return;
        }
        ++i;
    }
    if (i >= end) {
        fail();
        return;
    }
    ++i;  // past the first '.'
    if (i >= end) {
        fail();
        return;
    }
    // Minor: digits up to the second '.'.
    while (i < end && text[i] != '.') {
        if (!AddDigit(Minor, text[i])) {
            fail();
            return;
        }
        ++i;
    }
    if (i >= end) {
        fail();
        return;
    }
    ++i;
    if (i >= end) {
        fail();
        return;
    }
    // Release: digits up to '/' or '.', or the end of the range.
    while (i < end && text[i] != '/' && text[i] != '.') {
        if (!AddDigit(Release, text[i])) {
            fail();
            return;
        }
        ++i;
    }
    if (i >= end || i + 1 >= end)
        return;  // ran to the end, or the terminator is the last character
    ++i;  // past the terminator
    if (text[i] != '"') {
        fail();
        return;
    }
    ++i;
    std::uint32_t labelStart = i;
    while (i < end && text[i] != '"')
        ++i;
    if (i >= end) {
        fail();
        return;
    }
    Label = TKaString();
    Label.Insert(0, text.c_str() + labelStart, i - labelStart);
    ++i;  // past the closing quote
    if (i >= end || text[i] != ':' || i + 1 >= end) {
        Label.Clear();
        fail();
        return;
    }
    ++i;
    while (i < end) {
        if (!AddDigit(Build, text[i])) {
            fail();
            return;
        }
        ++i;
    }
}

TKaString TVestoraVersion::ToText() const
{
    TKaString s;
    s.PrintF("%u.%u.%u", Major, Minor, Release);
    if (!Label.IsEmpty()) {
        s += ' ';
        s += Label;
    }
    return s;
}

bool TVestoraVersion::operator==(const TVestoraVersion& o) const
{
    return Major == o.Major && Minor == o.Minor && Release == o.Release && Build == o.Build;
}

bool TVestoraVersion::operator<(const TVestoraVersion& o) const
{
    if (Major != o.Major)
        return Major < o.Major;
    if (Minor != o.Minor)
        return Minor < o.Minor;
    if (Release != o.Release)
        return Release < o.Release;
    return Build < o.Build;
}

bool TVestoraVersion::operator>(const TVestoraVersion& o) const { return !(*this < o) && !(*this == o); }

const TVestoraVersion& RunningVersion()
{
    static const TVestoraVersion version(1, 5, 76, "", 0);
    return version;
}
