/*
 * Gathers the warnings that arise while a price is calculated and hands them to a check list or a
 * report. The collectors form a chain along the call stack: a new one becomes the innermost, its
 * destructor brings back the one before, and Note adds to the innermost or drops the text when
 * there is none. CalculateNested and AddTableFallbackWarnings each put a collector of their own
 * around a calculation and then read what it caught.
 */
#include "methods/TableNotes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "model/MethodPriceResult.h"
#include "model/Posudek.h"

namespace {

// The innermost collector; all run on the main thread.
TTableNotes* g_innermost = nullptr;

}  // namespace

TTableNotes::TTableNotes(bool passOn) : m_outer(g_innermost), m_passOn(passOn)
{
    g_innermost = this;
}

TTableNotes::~TTableNotes()
{
    // Collectors must end in the reverse order of their creation, as local objects do; otherwise
    // this would bring back the wrong one.
    g_innermost = m_outer;
    if (m_passOn && m_outer)
        for (const TTableNote& note : m_notes)
            m_outer->Add(note);
}

bool TTableNotes::Active()
{
    return g_innermost != nullptr;
}

void TTableNotes::Note(const TKaString& text, EKaConsistItemKind kind)
{
    if (g_innermost)
        g_innermost->Add(TTableNote{text, kind});
}

void TTableNotes::Add(const TTableNote& note)
{
    // Notes are compared by text alone, so the same text with another kind is dropped and the
    // first kind stays.
    for (const TTableNote& n : m_notes)
        if (n.Text == note.Text)
            return;
    m_notes.push_back(note);
}

void TTableNotes::AddWarnings(TKaConsistList& list) const
{
    for (const TTableNote& note : m_notes) {
        // A finding the check made already (an accessory's, say) stays single.
        bool present = false;
        for (const TKaConsistItem& item : list.Items)
            present = present || (item.Type == ciWarning && item.Message == list.PrefixM + note.Text);
        if (!present)
            list.AddWarning(note.Text, TKaString(), note.Kind);
    }
}

TKaString TTableNotes::ReportText() const
{
    TKaString text;
    for (const TTableNote& note : m_notes) {
        if (!text.IsEmpty())
            text += "\n";
        text += TKaString("Upozornění: ") + note.Text;
    }
    return text;
}

void TTableNotes::WriteTo(TKaDataObject* result) const
{
    if (result && result->TestData("Upozorneni") == DT_STRING)
        result->SetString("Upozorneni", ReportText());
}

unsigned CountErrors(const TKaConsistList& list)
{
    unsigned n = 0;
    for (const TKaConsistItem& item : list.Items)
        if (item.Type == ciError)
            ++n;
    return n;
}

double CalculateNested(TKaMethod* method, MethodPriceResult& record, const TKaString& prefix)
{
    if (!method)
        return 0.0;
    if (!TTableNotes::Active())
        return method->Calculate(record);
    std::vector<TTableNote> held;
    double price = 0.0;
    {
        // This collector does not pass its notes on, because they would arrive without the prefix.
        // They are raised again after the block, when the outer collector is innermost once more.
        TTableNotes notes(false);
        price = method->Calculate(record);
        held = notes.Notes();
    }
    for (const TTableNote& note : held)
        TTableNotes::Note(prefix + note.Text, note.Kind);
    return price;
}

void AddTableFallbackWarnings(TKaMethod* method, TKaConsistList& list, unsigned errorsBefore)
{
    // The trial calculation runs only if the check has added no error since errorsBefore was
    // counted.
    if (!method || CountErrors(list) > errorsBefore)
        return;
    TKaMVariant* variant = method->GetVariant();
    if (!variant || !variant->Calculation)
        return;
    TTableNotes notes(false);
    MethodPriceResult scratch;
    variant->Calculation(method, scratch, nullptr);
    notes.AddWarnings(list);
}

TKaString NoteText(const char* tableText)
{
    std::string shown;
    // A space is kept only after another character, so "  a   b " becomes "a b" once the end is
    // trimmed.
    for (const char* p = tableText; p && *p; ++p)
        if (*p != ' ' || (!shown.empty() && shown.back() != ' '))
            shown += *p;
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    return TKaString(shown.c_str());
}

TKaString NoteNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return TKaString("-");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    for (char* p = buffer; *p; ++p)
        if (*p == '.')
            *p = ',';
    return TKaString(buffer);
}
