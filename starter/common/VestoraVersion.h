// The program's version number: four unsigned numbers and an optional label,
// with the parser for version texts, comparisons and the text form.  The
// starter reads "version.ini" and its update files with the same record.
#pragma once

#include <cstdint>

#include "Kalix/core/Kastring.h"

class TVestoraVersion {
public:
    TVestoraVersion() = default;
    // The label comes before the build, as the record has always taken them.
    TVestoraVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t release, const char* label,
                    std::uint32_t build);

    // Parses the whole text, or the 1-based inclusive range first..last of
    // it.  Every field is overwritten; a text that is no version leaves
    // major 0.  Accepted: "major.minor.release", the same followed by "/" or
    // ".", or followed by "/" or ".", a label in double quotes, ":" and the
    // build digits.  A number that does not fit 32 bits is no version.
    void Parse(const TKaString& text);
    void Parse(const TKaString& text, std::uint32_t first, std::uint32_t last);
    void Parse(const char* text);

    // "major.minor.release", then a blank and the label when there is one.
    TKaString ToText() const;

    // Major 0 means no version.
    bool IsValid() const { return Major != 0; }

    // Equality ignores the label; order is major, minor, release, build.
    bool operator==(const TVestoraVersion& other) const;
    bool operator<(const TVestoraVersion& other) const;
    bool operator>(const TVestoraVersion& other) const;

    std::uint32_t Major = 0;
    std::uint32_t Minor = 0;
    std::uint32_t Release = 0;
    std::uint32_t Build = 0;
    TKaString Label;
};

// The running version: 1.5.76, build 0, no label.
const TVestoraVersion& RunningVersion();
