// Text tables of the code books.
#include "bank/model/CodeBookText.h"

#include <cstdint>

#include "platform/win/Codepage.h"

const char* const kCodeBookTextHeader = "Key\tP1\tName\tText3\tText4";

namespace {

// UTF-8 to code page 1250; false when a character has no place in it or the
// bytes are no UTF-8.
bool toCp1250(std::string_view utf8, std::string& out)
{
    // The zero byte is handed over as the mark for a character without a place, so finding one in
    // the result means the text cannot be stored.
    out = Utf8ToCp1250(utf8, '\0');
    if (out.find('\0') != std::string::npos)
        return false;
    // Characters the conversion could not read come back as replacement
    // marks; compare the way back.
    return Cp1250ToUtf8(out) == utf8;
}

// Accepts just the form std::to_string writes, so a key read here and written by
// FormatCodeBookText gives the same text: "007", "+5" and "-0" are refused.
bool parseKey(std::string_view text, std::int32_t& key)
{
    // The longest valid key, "-2147483648", has 11 characters; the limit also keeps v far inside
    // the int64 range, so it cannot overflow before the range check.
    if (text.empty() || text.size() > 11)
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    if (i >= text.size())
        return false;
    // No leading zeros: the text form is the one the table writes.
    if (text[i] == '0' && text.size() > i + 1)
        return false;
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX || (negative && v == 0))
        return false;
    key = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

// Stops at the first fault and describes it in error; the records of earlier lines then stay in
// records, so they count only when the result is true.
bool ParseCodeBookText(std::string_view utf8, std::vector<BookCodeRecord>& records, std::string& error)
{
    records.clear();
    if (utf8.empty() || utf8.back() != '\n') {
        error = "the table must end with a line feed";
        return false;
    }
    std::size_t line = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The final line feed checked above guarantees that find succeeds for each line, so end is
        // never npos.
        const std::size_t end = utf8.find('\n', pos);
        std::string_view text = utf8.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        const std::string where = "line " + std::to_string(line) + ": ";
        if (text.find('\r') != std::string_view::npos) {
            error = where + "carriage return (lines end with LF only)";
            return false;
        }
        if (line == 1) {
            if (text != kCodeBookTextHeader) {
                error = where + "the header must read Key, P1, Name, Text3, Text4 separated by tabs";
                return false;
            }
            continue;
        }
        std::vector<std::string_view> fields;
        std::size_t start = 0;
        // Cuts at each tab and keeps empty fields, also the last one: "5\tA1\t\t\t" gives five
        // fields, "5", "A1" and three empty ones.
        for (;;) {
            const std::size_t tab = text.find('\t', start);
            fields.push_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() != 5) {
            error = where + "a record has five fields separated by tabs";
            return false;
        }
        BookCodeRecord r;
        if (!parseKey(fields[0], r.Key)) {
            error = where + "the key is no decimal number";
            return false;
        }
        if (fields[1].empty()) {
            error = where + "a record needs its code text (P1)";
            return false;
        }
        // The order follows the header's columns after Key, so texts[i] takes fields[i + 1]; for
        // an empty field the optional stays without a value.
        std::optional<std::string>* texts[4] = {&r.P1, &r.Name, &r.Text3, &r.Text4};
        for (int i = 0; i < 4; ++i) {
            if (fields[i + 1].empty())
                continue;
            std::string converted;
            if (!toCp1250(fields[i + 1], converted)) {
                error = where + "a character that code page 1250 does not have";
                return false;
            }
            *texts[i] = std::move(converted);
        }
        records.push_back(std::move(r));
    }
    return true;
}

std::string FormatCodeBookText(const std::vector<BookCodeRecord>& records)
{
    std::string out = kCodeBookTextHeader;
    out += '\n';
    for (const BookCodeRecord& r : records) {
        out += std::to_string(r.Key);
        // The tab is written even for an absent text, so each line has the four tabs that
        // ParseCodeBookText needs to find five fields. An empty Name, Text3 or Text4 therefore
        // reads back as absent.
        for (const std::optional<std::string>* t : {&r.P1, &r.Name, &r.Text3, &r.Text4}) {
            out += '\t';
            if (*t)
                out += Cp1250ToUtf8(**t);
        }
        out += '\n';
    }
    return out;
}
