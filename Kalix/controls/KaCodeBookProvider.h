// The code-book look-up of the class library. Choice fields and sheet cells
// bound to code-book items show and store the entries of a code-book table
// (an array of BookCodeItem entries). The library does not know how such a
// table is laid out or freed: the program that owns the code books installs
// a provider at start-up, and the library asks it for the entries' texts.
// Without a provider every table reads as empty (nothing is found, nothing
// is freed).
#pragma once

#include <cstddef>

// An entry of a code-book table; defined by the program's code books.
struct BookCodeItem;

class TKaCodeBookProvider {
public:
    virtual ~TKaCodeBookProvider() = default;
    // The number of entries before the table's end (the first entry without
    // a code text); 0 for none.
    virtual std::size_t Count(const BookCodeItem* Table) const = 0;
    // The code text (the value a code-book item stores) and the display name
    // of the entry at a 0-based index below Count; none for an absent text.
    virtual const char* CodeText(const BookCodeItem* Table, std::size_t Index) const = 0;
    virtual const char* Name(const BookCodeItem* Table, std::size_t Index) const = 0;
    // Frees a table that a field was given to own; none is allowed.
    virtual void Free(BookCodeItem* Table) const = 0;
};

// The installed provider, or none. Kept in the header, so that the program
// part that installs a provider needs nothing of the library but this file.
inline TKaCodeBookProvider*& CodeBookProviderSlot()
{
    static TKaCodeBookProvider* provider = nullptr;
    return provider;
}
inline TKaCodeBookProvider* CodeBookProvider() { return CodeBookProviderSlot(); }
// Installs the provider (none removes it) and answers the one installed
// before. The provider is not owned and must outlive its installation.
inline TKaCodeBookProvider* SetCodeBookProvider(TKaCodeBookProvider* Provider)
{
    TKaCodeBookProvider* previous = CodeBookProviderSlot();
    CodeBookProviderSlot() = Provider;
    return previous;
}

// The library's look-ups through the installed provider.
std::size_t KaCodeBookCount(const BookCodeItem* Table);
// The code text and the name of the entry at an index below
// KaCodeBookCount; the empty text for an absent one (or without a table or
// a provider).
const char* KaCodeBookCodeText(const BookCodeItem* Table, std::size_t Index);
const char* KaCodeBookName(const BookCodeItem* Table, std::size_t Index);
// The 0-based index of the first entry whose code text equals the text byte
// for byte; -1 when there is none (or no table, or no provider).
int KaFindCodeBookIndex(const char* CodeText, const BookCodeItem* Table);
// Frees a table through the provider; nothing without one.
void KaFreeCodeBook(BookCodeItem* Table);
