// Spelling over hunspell.
#include "platform/spell/Speller.h"

#include <hunspell/hunspell.hxx>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/win/Codepage.h"

namespace spell {

// Keeps hunspell out of the header. Words are converted in both directions only for a UTF-8
// dictionary; for another encoding the bytes pass unchanged.
struct TSpeller::Impl {
    std::unique_ptr<Hunspell> h;
    bool utf8 = true;
    std::string toDict(const std::string& w) const { return utf8 ? Cp1250ToUtf8(w) : w; }
    std::string fromDict(const std::string& w) const { return utf8 ? Utf8ToCp1250(w) : w; }
};

TSpeller::TSpeller() = default;
// Defined here, where Impl is complete, as unique_ptr needs that to delete it.
TSpeller::~TSpeller() = default;

namespace {

// The .aff and .dic files of the language in hunspell's standard folders.
bool FindDictionary(const std::string& language, std::string& aff, std::string& dic)
{
    // Only a plain language tag names a dictionary file.
    if (language.empty() || language.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_-") !=
                                std::string::npos)
        return false;
    // Tried in this order; the first folder holding both files wins.
    static const char* folders[] = {"/usr/share/hunspell/", "/usr/share/myspell/", "/usr/share/myspell/dicts/"};
    for (const char* folder : folders) {
        aff = std::string(folder) + language + ".aff";
        dic = std::string(folder) + language + ".dic";
        // With an error code, a folder that cannot be read counts as not found instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(aff, ec) && std::filesystem::is_regular_file(dic, ec))
            return true;
    }
    // The output paths now hold the last attempt, so callers use them only after true.
    return false;
}

}  // namespace

bool TSpeller::Available(const std::string& language)
{
    std::string aff, dic;
    return FindDictionary(language, aff, dic);
}

bool TSpeller::Open(const std::string& language)
{
    // The old dictionary goes first, so a failed Open leaves the speller closed. The word lists in
    // m_words stay.
    m_impl.reset();
    std::string aff, dic;
    if (!FindDictionary(language, aff, dic))
        return false;
    auto impl = std::make_unique<Impl>();
    impl->h = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    const std::string enc = impl->h->get_dict_encoding();
    impl->utf8 = enc == "UTF-8" || enc == "utf-8";
    // Stored only when fully set up; an exception before this leaves the speller closed.
    m_impl = std::move(impl);
    return true;
}

// Without a dictionary each word counts as unknown here, so Check then rests on the word lists
// alone.
bool TSpeller::CheckMain(const std::string& word) const
{
    if (!m_impl || word.empty())
        return false;
    return m_impl->h->spell(m_impl->toDict(word));
}

// Compares exact bytes, so case matters: "Praha" does not match "praha".
bool TSpeller::InWordLists(const std::string& word) const { return m_words.count(word) != 0; }

std::vector<std::string> TSpeller::Suggest(const std::string& word, size_t max) const
{
    std::vector<std::string> out;
    if (!m_impl || word.empty())
        return out;
    // Keeps hunspell's order and stops at max; a max of 0 gives an empty list.
    for (const std::string& s : m_impl->h->suggest(m_impl->toDict(word))) {
        if (out.size() >= max)
            break;
        out.push_back(m_impl->fromDict(s));
    }
    return out;
}

bool TSpeller::AddWordList(const std::string& path)
{
    // The path arrives in code page 1250, but the file system is given UTF-8.
    std::ifstream in(Cp1250ToUtf8(path), std::ios::binary);
    if (!in)
        return false;
    std::string line;
    size_t n = 0;
    // A word list is small; a damaged file is read only so far.
    while (n < 1000000 && std::getline(in, line)) {
        // Strips the CR of a CRLF line end and trailing blanks, so "slovo \r" is stored as
        // "slovo". Leading blanks stay.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (!line.empty() && line.size() <= 255) {
            m_words.insert(line);
            ++n;
        }
    }
    return true;
}

void TSpeller::Skip(const std::string& word)
{
    if (!word.empty())
        m_words.insert(word);
}

bool TSpeller::AddToWordList(const std::string& path, const std::string& word)
{
    // A line break would split the word into two entries, and AddWordList skips lines over 255
    // bytes.
    if (word.empty() || word.size() > 255 || word.find_first_of("\r\n") != std::string::npos)
        return false;
    // Comes before the file is opened: the word is known for this run even if writing fails.
    m_words.insert(word);
    std::ofstream out(Cp1250ToUtf8(path), std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out << word << "\r\n";
    // Flushing here lets a write error reach the result.
    return static_cast<bool>(out.flush());
}

}  // namespace spell
