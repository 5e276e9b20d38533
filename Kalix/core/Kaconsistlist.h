// The consistency list: the findings (errors, warnings, notes) that a check
// of a review, an object or a valuation method collects for its caller, who
// then decides what to show. Checks never throw; they append here.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kastring.h"

enum EKaConsistItemType : std::uint8_t {
    ciError = 0,
    ciWarning = 1,
    ciInfo = 2,
};

// What a finding is about, chosen where it is made. A table gap: a row the
// decree's annex has and the program's tables lack (the valuer cannot mend
// it in the window). Not mendable: a value no window of this edition lets
// the valuer enter (a review's stored coefficient, say); the finding says
// what to do instead. Everything else is ordinary.
enum EKaConsistItemKind : std::uint8_t {
    cikOrdinary = 0,
    cikTableGap = 1,
    cikNotMendable = 2,
};

// One finding; a plain value.
struct TKaConsistItem {
    TKaConsistItem(EKaConsistItemType type, const TKaString& message, const TKaString& reference,
                   std::uint32_t number = 0, EKaConsistItemKind kind = cikOrdinary);
    TKaConsistItem(EKaConsistItemType type, const char* message, const char* reference,
                   std::uint32_t number = 0, EKaConsistItemKind kind = cikOrdinary);

    EKaConsistItemType Type;
    TKaString Message;    // the Czech text shown to the user
    TKaString Reference;  // item path or name of the value concerned; may be empty
    std::uint32_t Number;
    EKaConsistItemKind Kind;
};

class TKaConsistList {
public:
    TKaConsistList() = default;

    // Append (error / warning / given type, PrefixM + message, Prefixr + reference, 0).
    void AddError(const TKaString& message, const TKaString& reference);
    void AddError(const char* message, const char* reference);
    void AddWarning(const TKaString& message, const TKaString& reference);
    void AddWarning(const char* message, const char* reference);
    void AddItem(EKaConsistItemType type, const TKaString& message, const TKaString& reference);
    void AddItem(EKaConsistItemType type, const char* message, const char* reference);

    bool IsError() const;
    bool IsWarning() const;
    // A warning that a statutory table lacks the row a value needs (the
    // valuer cannot mend it in the window): the check and the report carry
    // it, and closing a window does not offer to correct it.
    void AddTableGapWarning(const TKaString& message, const TKaString& reference);
    // A warning of the given kind.
    void AddWarning(const TKaString& message, const TKaString& reference, EKaConsistItemKind kind);
    // An error of the given kind: one no window of this edition can mend
    // (a value only an older file or another program holds) still stops the
    // valuation, but closing a window does not offer to correct it.
    void AddError(const TKaString& message, const TKaString& reference, EKaConsistItemKind kind);
    // Whether an error the valuer can mend in the window is listed.
    bool IsErrorToCorrect() const;
    // Whether a warning the valuer can mend in the window is listed (one
    // that is neither a table gap nor beyond the windows of this edition).
    bool IsWarningToCorrect() const;
    bool IsEmpty() const { return Items.empty(); }
    unsigned Count() const { return static_cast<unsigned>(Items.size()); }
    // A copy of the finding at index (below Count()).
    TKaConsistItem GetItem(unsigned index) const { return Items[index]; }
    // Removes all findings; the prefixes stay.
    void Clear() { Items.clear(); }

    // The short text for a message box: at most 16 findings, each line
    // "Chyba: ", "Upozornění: " or "Info: " and the message, lines joined by
    // "\n"; more findings end the text with "\n   ...   \n".
    TKaString AsText() const;
    // All findings, with "Chyba> " and "Upozornění> " (information bare).
    TKaString AsTextFull() const;

    void SetPrefixM(const TKaString& prefix) { PrefixM = prefix; }
    void SetPrefixr(const TKaString& prefix) { Prefixr = prefix; }
    TKaString GetPrefixM() const { return PrefixM; }
    TKaString GetPrefixr() const { return Prefixr; }

    TKaString PrefixM;
    TKaString Prefixr;
    std::vector<TKaConsistItem> Items;
};
