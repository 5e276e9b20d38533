/*
 * Turns the text of an update description into a version, an installer digest and a list of
 * changes, and builds the server paths, size texts and download limit that go with it. The
 * functions keep no state, and malformed input gives empty or zero fields rather than an error.
 */
#include "starter/common/UpdateInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

std::string PrintableText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Bytes from 0x80 up are kept, so accented letters of an 8-bit code page survive; without the
    // unsigned cast they could compare as negative and be dropped.
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\t')
            out += ' ';
        else if (c >= 0x20 && c != 0x7f)
            out += ch;
    }
    return out;
}

std::int64_t InstallerDownloadCap(std::int64_t announcedLength)
{
    return announcedLength > 0 && announcedLength < kMaxInstallerBytes ? announcedLength : kMaxInstallerBytes;
}

TUpdateInfo ParseUpdateInfo(const std::string& whole)
{
    TUpdateInfo info;
    const std::string text = whole.substr(0, std::min(whole.size(), kMaxUpdateInfo));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Blank lines are kept because later steps go by line position: "a", CR LF, CR LF, "b" gives
    // "a", "" and "b". A line end at the very end adds no further line.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // One line end: CR LF, LF or CR.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    if (lines.size() >= 2) {
        const std::string v = PrintableText(lines[1]);
        info.Version.Parse(v.c_str());
        // A failed parse may leave other numbers behind with major 0, so everything is reset to
        // the zero version.
        if (info.Version.Major == 0)
            info.Version = TVestoraVersion();
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // If several such lines occur the last one decides, and a malformed last one leaves the
        // digest empty.
        if (line.rfind("SHA-512:", 0) == 0) {
            std::string hex;
            for (std::size_t k = 8; k < line.size(); ++k) {
                const char c = line[k];
                if (c == ' ' || c == '\t')
                    continue;
                if (!std::isxdigit(static_cast<unsigned char>(c))) {
                    hex.clear();
                    break;
                }
                hex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            // A line with other than 128 hex digits names no digest.
            info.InstallerSha512 = hex.size() == 128 ? hex : std::string();
            continue;
        }
        // Index 2 is the free third line: it may carry the digest but is never listed as a change.
        if (i >= 3)
            info.Changes.push_back(PrintableText(line));
    }
    return info;
}

std::string UpdateServerPath(const TVestoraVersion& v, const char* file)
{
    // Three numbers of at most ten digits make 42 characters with the fixed parts, so the buffer
    // cannot cut the path.
    char buf[96];
    std::snprintf(buf, sizeof buf, "/Vestora/%u.%u.%u/", v.Major, v.Minor, v.Release);
    return buf + std::string(file);
}

std::string FormatUpdateSize(long long bytes)
{
    if (bytes == -1)
        return "???";
    // Zero and negative values other than -1 also end as "< 1 kB".
    const long long k = bytes / 1024;
    if (k <= 0)
        return "< 1 kB";
    std::string digits = std::to_string(k), out;
    // A blank before every group of three digits counted from the units.
    const std::size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out = digits.substr(0, first) + " ";
    for (std::size_t i = first; i < digits.size(); i += 3)
        out += digits.substr(i, 3) + " ";
    return out + " kB";
}
