// What a service's own answer says of itself, as a message shows it.
#include "bank/services/ServiceAnswerText.h"

#include <cctype>
#include <cstring>

namespace serviceanswer {

namespace {

// Reduces a service's reply to one short line of plain text. HtmlPageText recognises an HTML page
// and takes its title, or its body if the title yields nothing, with PageText removing the markup.
// ShortText folds blanks and caps the length of any text. Search words must be given in lower
// case, because only the searched text is lowered.
bool StartsWithAt(const std::string& s, std::size_t at, const char* lower)
{
    for (std::size_t i = 0; lower[i]; ++i)
        if (at + i >= s.size() || std::tolower(static_cast<unsigned char>(s[at + i])) != lower[i])
            return false;
    return true;
}

std::size_t FindNoCase(const std::string& s, const char* lower, std::size_t from = 0)
{
    for (std::size_t at = from; at < s.size(); ++at)
        if (StartsWithAt(s, at, lower))
            return at;
    return std::string::npos;
}

}  // namespace

std::string PageText(const std::string& html)
{
    std::string text;
    bool blank = false;
    // The size limit ends the work early on a long page.
    for (std::size_t i = 0; i < html.size() && text.size() < 4 * kMaxAnswerText;) {
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            // An unclosed tag ends the text: "abc <b" gives "abc".
            if (end == std::string::npos)
                break;
            // A line break or a block ends a word.
            blank = true;
            i = end + 1;
            continue;
        }
        static const struct {
            const char* entity;
            char c;
        } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
        char c = html[i];
        std::size_t step = 1;
        for (const auto& e : entities)
            if (StartsWithAt(html, i, e.entity)) {
                c = e.c;
                step = std::strlen(e.entity);
                break;
            }
        // Skips the whole entity, so nothing is decoded twice: "&amp;lt;" becomes "&lt;", not "<".
        i += step;
        if (static_cast<unsigned char>(c) <= ' ') {
            blank = true;
            continue;
        }
        // A blank is written only before a following character, so runs shrink to one and none
        // stands at either end.
        if (blank && !text.empty())
            text += ' ';
        blank = false;
        text += c;
    }
    return text;
}

bool HtmlPageText(const std::string& body, std::string& text)
{
    text.clear();
    if (FindNoCase(body, "<html") == std::string::npos && FindNoCase(body, "<!doctype html") == std::string::npos)
        return false;
    const std::size_t title = FindNoCase(body, "<title");
    const std::size_t titleEnd = title == std::string::npos ? title : FindNoCase(body, "</title", title);
    if (titleEnd != std::string::npos)
        text = PageText(body.substr(title, titleEnd - title));
    if (text.empty()) {
        // Used when the title is missing, unclosed or blank; without a body tag the whole reply is
        // taken.
        const std::size_t start = FindNoCase(body, "<body");
        text = PageText(body.substr(start == std::string::npos ? 0 : start));
    }
    return true;
}

std::string ShortText(const std::string& text)
{
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7F') {
            blank = true;
            continue;
        }
        if (out.size() >= kMaxAnswerText) {
            out += "…";
            return out;
        }
        if (blank && !out.empty()) {
            out += ' ';
            if (out.size() >= kMaxAnswerText) {
                // Drops the blank just added so that none precedes the ellipsis: with a limit of
                // 5, "abcd ef" gives "abcd…".
                out.pop_back();
                out += "…";
                return out;
            }
        }
        blank = false;
        out += c;
    }
    return out;
}

}  // namespace serviceanswer
