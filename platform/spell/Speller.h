// Spelling over hunspell. Words come and go in code page 1250; the
// conversion to the dictionary's encoding happens here. Besides the main
// dictionary a speller knows plain word lists (one word a line, CP1250),
// such as the maker's list and the user's own dictionary.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace spell {

class TSpeller {
public:
    TSpeller();
    ~TSpeller();
    TSpeller(const TSpeller&) = delete;
    TSpeller& operator=(const TSpeller&) = delete;

    // Opens the dictionary of the language ("cs_CZ") from hunspell's
    // standard folders; false when it is not installed.
    bool Open(const std::string& language);
    // Whether the dictionary of the language is installed, without loading
    // it (loading the Czech dictionary takes a noticeable while).
    static bool Available(const std::string& language);
    bool IsOpen() const { return m_impl != nullptr; }
    // Whether the main dictionary knows the word.
    bool CheckMain(const std::string& word) const;
    // Whether a word list or the words skipped in this run hold the word.
    bool InWordLists(const std::string& word) const;
    // Main dictionary or word lists.
    bool Check(const std::string& word) const { return CheckMain(word) || InWordLists(word); }
    // At most `max` suggestions of the main dictionary.
    std::vector<std::string> Suggest(const std::string& word, size_t max = 12) const;
    // Reads a word list file; a missing file adds nothing. False when absent.
    bool AddWordList(const std::string& path);
    // Knows the word for the rest of the run.
    void Skip(const std::string& word);
    // Appends the word to a word list file (created when missing) and knows
    // it from now on; false when the file cannot be written.
    bool AddToWordList(const std::string& path, const std::string& word);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::set<std::string> m_words;
};

}  // namespace spell
