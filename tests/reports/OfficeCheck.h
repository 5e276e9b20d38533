// What the checks of finished reports with LibreOffice and poppler share:
// the output of a shell command, and a text with its runs of blanks (no-break
// and typographic spaces included) squeezed to one blank.
#pragma once

#include <cstdio>
#include <string>

namespace officecheck {

inline std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

inline std::string Squeeze(const std::string& s)
{
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // UTF-8 no-break space counts as a blank.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xA0) {
            ++i;
            c = ' ';
        }
        // The typographic spaces U+2000 to U+200A as well.
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            static_cast<unsigned char>(s[i + 2]) <= 0x8A) {
            i += 2;
            c = ' ';
        }
        if (c <= ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace officecheck
