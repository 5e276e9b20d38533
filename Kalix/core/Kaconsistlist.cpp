// The consistency list.
#include "Kalix/core/Kaconsistlist.h"

// Collects findings in the order they are made and answers questions about them. AddError() and
// AddWarning() without a kind go through AddItem(); those that take a kind append to Items
// themselves. PrefixM and Prefixr are joined to the texts at the moment of adding, so a prefix set
// later leaves earlier findings as they are. The queries and the two text forms only read Items.
TKaConsistItem::TKaConsistItem(EKaConsistItemType type, const TKaString& message, const TKaString& reference,
                               std::uint32_t number, EKaConsistItemKind kind)
    : Type(type), Message(message), Reference(reference), Number(number), Kind(kind)
{
}

TKaConsistItem::TKaConsistItem(EKaConsistItemType type, const char* message, const char* reference,
                               std::uint32_t number, EKaConsistItemKind kind)
    : Type(type), Message(message), Reference(reference), Number(number), Kind(kind)
{
}

void TKaConsistList::AddItem(EKaConsistItemType type, const TKaString& message, const TKaString& reference)
{
    // No kind is passed, so the constructor's default cikOrdinary applies and the finding counts
    // as one to correct.
    Items.emplace_back(type, PrefixM + message, Prefixr + reference, 0);
}

void TKaConsistList::AddItem(EKaConsistItemType type, const char* message, const char* reference)
{
    Items.emplace_back(type, PrefixM + message, Prefixr + reference, 0);
}

void TKaConsistList::AddError(const TKaString& message, const TKaString& reference)
{
    AddItem(ciError, message, reference);
}

void TKaConsistList::AddError(const char* message, const char* reference) { AddItem(ciError, message, reference); }

void TKaConsistList::AddWarning(const TKaString& message, const TKaString& reference)
{
    AddItem(ciWarning, message, reference);
}

void TKaConsistList::AddWarning(const char* message, const char* reference)
{
    AddItem(ciWarning, message, reference);
}

bool TKaConsistList::IsError() const
{
    for (const TKaConsistItem& i : Items) {
        if (i.Type == ciError)
            return true;
    }
    return false;
}

void TKaConsistList::AddTableGapWarning(const TKaString& message, const TKaString& reference)
{
    AddWarning(message, reference, cikTableGap);
}

void TKaConsistList::AddWarning(const TKaString& message, const TKaString& reference, EKaConsistItemKind kind)
{
    // Appended here and not through AddItem(), which has no way to pass the kind on.
    Items.emplace_back(ciWarning, PrefixM + message, Prefixr + reference, 0, kind);
}

void TKaConsistList::AddError(const TKaString& message, const TKaString& reference, EKaConsistItemKind kind)
{
    Items.emplace_back(ciError, PrefixM + message, Prefixr + reference, 0, kind);
}

bool TKaConsistList::IsErrorToCorrect() const
{
    for (const TKaConsistItem& i : Items) {
        // An error of another kind, a cikNotMendable one say, makes IsError() true and leaves this
        // false.
        if (i.Type == ciError && i.Kind == cikOrdinary)
            return true;
    }
    return false;
}

bool TKaConsistList::IsWarningToCorrect() const
{
    for (const TKaConsistItem& i : Items) {
        if (i.Type == ciWarning && i.Kind == cikOrdinary)
            return true;
    }
    return false;
}

bool TKaConsistList::IsWarning() const
{
    for (const TKaConsistItem& i : Items) {
        if (i.Type == ciWarning)
            return true;
    }
    return false;
}

TKaString TKaConsistList::AsText() const
{
    TKaString text;
    unsigned n = 0;
    for (const TKaConsistItem& i : Items) {
        // The test comes before the 17th finding is written: 16 findings give 16 lines and no
        // dots, 17 give 16 lines and the dots.
        if (n == 16) {
            text += "\n   ...   \n";
            break;
        }
        if (!text.IsEmpty())
            text += '\n';
        switch (i.Type) {
        case ciError:
            text += "Chyba: ";
            break;
        case ciWarning:
            text += "Upozornění: ";
            break;
        default:
            text += "Info: ";
            break;
        }
        text += i.Message;
        ++n;
    }
    return text;
}

TKaString TKaConsistList::AsTextFull() const
{
    TKaString text;
    for (const TKaConsistItem& i : Items) {
        // Information gets no label here, so a first finding of that type with an empty message
        // leaves the text empty and the next one starts without a line break.
        if (!text.IsEmpty())
            text += '\n';
        if (i.Type == ciError)
            text += "Chyba> ";
        else if (i.Type == ciWarning)
            text += "Upozornění> ";
        text += i.Message;
    }
    return text;
}
