// The message buffer of the value checks and the error and warning log of an
// XML export.
//
// XSD::Log holds the messages of the one value being checked: every facet
// that rejects the value appends its Czech explanation, and the facets whose
// failure cannot be put right by an adjusted value raise the terminate flag.
// The exporter frames the text, shows it and re-initialises the buffer.
//
// XSD::VobrinLog collects the problems of one export (entries of a path, in
// the form caption "|" page, and a detail) and prints them grouped by page.
// Texts are code page 1250 bytes throughout.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace XSD {

class Log {
public:
    // How a new text is combined with the present one; any other value acts
    // as set.
    enum Maintainance { insert = 0, set = 1, append = 2 };

    Log() = delete;

    static void SetMessage(const std::string& text) { _SetMessage(text, set); }
    static void AppendMessage(const std::string& text) { _SetMessage(text, append); }
    static void InsertMessage(const std::string& text) { _SetMessage(text, insert); }
    static void _SetMessage(const std::string& text, int how);
    // Empties the text; the terminate flag stays.
    static void ClearMessage();
    static bool IsEmpty();
    // Valid until the next change.
    static const std::string& GetMessage();
    static void SetTerminate(bool terminate);
    static bool IsTerminate();
    // Empties the text and clears the terminate flag.
    static void ReInit();
};

// Splits a description "caption|page" at its last "|". Without a "|" the
// caption is the whole text, the page stays as the caller set it and the
// result is false; a null text gives false and touches nothing.
bool ExtractHlaska(const char* text, std::string& caption, std::string& page);

class VobrinLog {
public:
    struct VobrinElement {
        std::string Path;    // caption "|" page, or a caption only
        std::string Detail;  // what is wrong; may be empty
    };
    // Page name -> printable line, pages in byte order, equal pages in the
    // order of insertion.
    using HlaskyKontajner = std::multimap<std::string, std::string>;

    VobrinLog() = default;
    VobrinLog(const VobrinLog& other);
    VobrinLog& operator=(const VobrinLog& other);
    ~VobrinLog() { ClearLog(); }

    void Add(const std::string& path, const std::string& detail);
    void Add(const std::string& path) { Add(path, std::string()); }
    // Keeps an independent copy of the log under the key.
    void Add(const std::string& key, const VobrinLog& log);
    // The entries (child logs not counted).
    int StorageSize() const { return static_cast<int>(m_entries.size()); }
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    const std::vector<VobrinElement>& Entries() const { return m_entries; }
    void ClearLog();

    // The printable text: the error form (entries grouped by page) for a log
    // without child logs, the warning form otherwise.
    void GenerateOutput(std::string& text) const;
    void CreateHlaskyKontajner(HlaskyKontajner& container) const;
    static void _ProceedHlaskyKontajner(const HlaskyKontajner& container, std::string& text);
    static int _RecopyHlaskyKontajner(HlaskyKontajner& target, const HlaskyKontajner& source);
    bool _HasWarningPath(const std::string& key) const;
    void _GenerateWarningsOutput(std::string& text) const;

private:
    std::vector<VobrinElement> m_entries;
    std::multimap<std::string, std::unique_ptr<VobrinLog>> m_children;
};

}  // namespace XSD
