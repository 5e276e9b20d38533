// The value-check message buffer and the export's error and warning log.
#include "bank/model/XsdLog.h"

#include <cstring>

namespace XSD {

namespace {

// Keeps one process-wide message text with a terminate flag, and separately turns a tree of log
// entries into a printable report. Changes to the text go through _SetMessage, apart from the
// clearing calls. A VobrinLog holds its own entries and owned copies of child logs, and
// GenerateOutput picks the report's form by whether there are children. Both forms sort entries by
// page in CreateHlaskyKontajner and print them in _ProceedHlaskyKontajner.
struct LogState {
    std::string text;
    bool terminate = false;
};

LogState& state()
{
    // Built on first use, so a caller that runs during the static initialisation of another file
    // still finds it constructed.
    static LogState s;
    return s;
}

}  // namespace

void Log::_SetMessage(const std::string& text, int how)
{
    std::string& t = state().text;
    switch (how) {
    case insert: t.insert(0, text); break;
    case append: t += text; break;
    default: t = text; break;
    }
}

void Log::ClearMessage() { state().text.clear(); }
bool Log::IsEmpty() { return state().text.empty(); }
const std::string& Log::GetMessage() { return state().text; }
void Log::SetTerminate(bool terminate) { state().terminate = terminate; }
bool Log::IsTerminate() { return state().terminate; }

void Log::ReInit()
{
    if (!state().text.empty())
        state().text.clear();
    state().terminate = false;
}

bool ExtractHlaska(const char* text, std::string& caption, std::string& page)
{
    if (!text)
        return false;
    // The last bar counts, so "a|b|Page 2" gives the caption "a|b" and the page "Page 2".
    const char* bar = std::strrchr(text, '|');
    if (!bar) {
        caption = text;
        return false;
    }
    caption.assign(text, static_cast<std::size_t>(bar - text));
    page = bar + 1;
    return true;
}

// ---------------------------------------------------------------------------

VobrinLog::VobrinLog(const VobrinLog& other) : m_entries(other.m_entries)
{
    // The children are held by unique_ptr and cannot be shared, so this constructor calls itself
    // for each child and clones the whole tree.
    for (const auto& [key, child] : other.m_children)
        m_children.emplace(key, std::make_unique<VobrinLog>(*child));
}

VobrinLog& VobrinLog::operator=(const VobrinLog& other)
{
    if (this != &other) {
        // The copy comes before the clearing because other may be a log inside this one, which
        // ClearLog would destroy. It also leaves this log unchanged if copying throws.
        VobrinLog copy(other);
        ClearLog();
        m_entries = std::move(copy.m_entries);
        m_children = std::move(copy.m_children);
    }
    return *this;
}

void VobrinLog::Add(const std::string& path, const std::string& detail)
{
    m_entries.push_back({path, detail});
}

void VobrinLog::Add(const std::string& key, const VobrinLog& log)
{
    m_children.emplace(key, std::make_unique<VobrinLog>(log));
}

void VobrinLog::ClearLog()
{
    m_entries.clear();
    m_children.clear();
}

void VobrinLog::CreateHlaskyKontajner(HlaskyKontajner& container) const
{
    container.clear();
    for (const VobrinElement& e : m_entries) {
        // Both strings must start empty for each entry: ExtractHlaska leaves the page alone when
        // there is no bar, so a page declared outside the loop would carry over from the entry
        // before.
        std::string caption;
        std::string page;
        ExtractHlaska(e.Path.c_str(), caption, page);
        if (!e.Detail.empty()) {
            caption += " - ";
            caption += e.Detail;
        }
        container.emplace(page, caption);
    }
}

void VobrinLog::_ProceedHlaskyKontajner(const HlaskyKontajner& container, std::string& text)
{
    // Starting empty means that lines without a page, which sort first, get no heading. Pages "",
    // "A", "A", "B" print headings only before the first "A" line and the "B" line.
    std::string previous;
    for (const auto& [page, line] : container) {
        if (page != previous)
            text += "***" + page + "***\n";
        previous = page;
        text += "  #" + line + "\n";
    }
}

int VobrinLog::_RecopyHlaskyKontajner(HlaskyKontajner& target, const HlaskyKontajner& source)
{
    for (const auto& pair : source)
        target.insert(pair);
    // The number of lines copied, not the new size of the target.
    return static_cast<int>(source.size());
}

bool VobrinLog::_HasWarningPath(const std::string& key) const
{
    // The comparison takes the whole path with its page part, so an entry holding only the caption
    // of a key "caption|page" does not match.
    return m_entries.size() == 1 && m_entries.front().Path == key;
}

void VobrinLog::GenerateOutput(std::string& text) const
{
    text.clear();
    if (m_children.empty()) {
        HlaskyKontajner container;
        CreateHlaskyKontajner(container);
        _ProceedHlaskyKontajner(container, text);
    } else {
        _GenerateWarningsOutput(text);
    }
}

void VobrinLog::_GenerateWarningsOutput(std::string& text) const
{
    // Gathers the children that merely repeat their own key, so that they share page headings and
    // are printed together after the other elements.
    HlaskyKontajner collected;
    for (const auto& [key, child] : m_children) {
        if (child->_HasWarningPath(key)) {
            HlaskyKontajner own;
            child->CreateHlaskyKontajner(own);
            _RecopyHlaskyKontajner(collected, own);
        } else if (child->StorageSize() == 0) {
            std::string caption;
            std::string page;
            ExtractHlaska(key.c_str(), caption, page);
            if (page.empty())
                text += "#Element " + caption + "\n";
            else
                text += "***" + page + "***\n" + "  #Element " + caption + "\n";
        } else {
            std::string caption;
            std::string page;
            ExtractHlaska(key.c_str(), caption, page);
            text += " \n----Element " + caption + " ------\n";
            HlaskyKontajner own;
            child->CreateHlaskyKontajner(own);
            _ProceedHlaskyKontajner(own, text);
            text += "----------------\n \n";
        }
    }
    _ProceedHlaskyKontajner(collected, text);
}

}  // namespace XSD
