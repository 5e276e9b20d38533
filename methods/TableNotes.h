// Fall-backs of the statutory tables. Where a look-up finds no row for its
// key (a municipality in the KP table, a class in the KI table, an age in a
// growth curve ...) and a neutral value is used instead, the look-up notes
// it here; the valuer must never get such a price without a word.
//
// A calculation collects the notes of its look-ups with a TTableNotes on its
// stack and hands them to its report data ("Upozorneni"); the method's check
// runs the calculation under a collector of its own and adds one warning per
// note (AddTableFallbackWarnings). Without a collector a look-up notes
// nothing.
#pragma once

#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

class TKaMethod;
struct MethodPriceResult;

// One note and its kind: a table gap (a row the decree's annex has and the
// program's tables lack) or an ordinary warning the valuer can mend (an
// input not given).
struct TTableNote {
    TKaString Text;
    EKaConsistItemKind Kind;
    bool operator==(const TTableNote&) const = default;
};

class TTableNotes {
public:
    // `passOn`: when this collector ends, its notes go on to the enclosing
    // one too (a calculation run by a check, a part run by a whole).
    explicit TTableNotes(bool passOn = true);
    ~TTableNotes();
    TTableNotes(const TTableNotes&) = delete;
    TTableNotes& operator=(const TTableNotes&) = delete;

    // Whether any collector is listening (look-ups skip their texts otherwise).
    static bool Active();
    // Notes the text to the innermost collector; a text already noted there
    // is not repeated. The kind is chosen where the note is made.
    static void Note(const TKaString& text, EKaConsistItemKind kind);
    static void Note(const TTableNote& note) { Note(note.Text, note.Kind); }

    void Add(const TTableNote& note);
    const std::vector<TTableNote>& Notes() const { return m_notes; }
    bool IsEmpty() const { return m_notes.empty(); }
    void Clear() { m_notes.clear(); }
    // One warning per note, of the note's kind.
    void AddWarnings(TKaConsistList& list) const;
    // The remark a report prints: "Upozornění: " and the note, one per line.
    TKaString ReportText() const;
    // Writes ReportText into the String item "Upozorneni" of the result data
    // when its class has one (also when empty, so an earlier remark goes).
    void WriteTo(TKaDataObject* result) const;

private:
    std::vector<TTableNote> m_notes;
    TTableNotes* m_outer;
    bool m_passOn;
};

// Holds back what the look-ups made in its lifetime note, for the
// calculation to pass on only when the value looked up prices something (a
// KP no row of the method is priced with is no gap of the valuation).
// Notes nothing and costs nothing while no collector listens.
class TTableNotesHeld {
public:
    TTableNotesHeld() : m_held(TTableNotes::Active() ? new TTableNotes(false) : nullptr) {}
    ~TTableNotesHeld() { delete m_held; }
    TTableNotesHeld(const TTableNotesHeld&) = delete;
    TTableNotesHeld& operator=(const TTableNotesHeld&) = delete;
    // Ends the holding; what was held goes on to the enclosing collector
    // when `used`, else it is dropped.
    void Release(bool used)
    {
        if (!m_held)
            return;
        const std::vector<TTableNote> notes = m_held->Notes();
        delete m_held;
        m_held = nullptr;
        if (used)
            for (const TTableNote& note : notes)
                TTableNotes::Note(note);
    }

private:
    TTableNotes* m_held;
};

// Collects what the calculation of the method notes and writes it into the
// result data when it ends: declared first in a calculation callback.
class TCalculationNotes {
public:
    explicit TCalculationNotes(TKaDataObject* result) : m_result(result) {}
    ~TCalculationNotes() { m_notes.WriteTo(m_result); }
    TCalculationNotes(const TCalculationNotes&) = delete;
    TCalculationNotes& operator=(const TCalculationNotes&) = delete;
    const TTableNotes& Notes() const { return m_notes; }

private:
    TTableNotes m_notes;
    TKaDataObject* m_result;
};

// Prices the method of a nested object (a structure the costs of an income
// rest on, an accessory of a flat) for the method that holds it: what its
// look-ups note goes on to the enclosing collector, each note led by
// `prefix` (the words the holder's check puts before the nested object's
// findings), so that the holder's report prints what the nested price rests
// on as the nested object's own report would.
double CalculateNested(TKaMethod* method, MethodPriceResult& record, const TKaString& prefix);

// Runs the method's calculation (without result data) under a collector and
// adds a warning for every table fall-back it used. The checks call it last,
// and only while they found no error (an erroneous input is not priced).
void AddTableFallbackWarnings(TKaMethod* method, TKaConsistList& list, unsigned errorsBefore);
// The number of errors in the list (for the argument above).
unsigned CountErrors(const TKaConsistList& list);

// A value as the notes print it: three decimals, a decimal comma ("1,000").
TKaString NoteNumber(double value, int decimals = 3);
// A text of the statutory tables as the notes print it: without its
// leading, trailing and doubled blanks ("11.  Vodovody trubní" reads "11.
// Vodovody trubní"); empty for none.
TKaString NoteText(const char* tableText);
