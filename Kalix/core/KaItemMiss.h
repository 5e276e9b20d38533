// Diagnostic of item misses of the data objects' typed accessors.
//
// A typed accessor that misses answers with its shared value (a setter does
// nothing) and reports nothing: that is how the program runs. A handler set
// here is told of every such miss as well, which turns a misspelt item name
// into a visible fault; the test programs set one that fails the running
// test. A miss is a typed get or set on a data-class object whose path
//   - names no item of the class it reaches ("Plocha" where the class says
//     "Výměra"), names an array without an index, or has an index component
//     that is neither "%" nor "#N";
//   - reaches an item the accessor cannot use (GetString on a Double item,
//     GetDouble on a Word item, SetDouble on a list element), or reads the
//     bytes of a Double item as an integer or of an integer item as a Double.
// A narrower integer accessor on a wider integer item (GetByte of a Word) is
// the documented low-order access and no miss. Neither is what depends on the
// object's state rather than on the path: an index beyond the list's end, a
// nested object not created, an object without class, the empty object.
//
// Code that reads an item an object may lack on purpose (an item older files
// do not have) asks TestData first, or goes through MayBeAbsent:
//
//   double old = MayBeAbsent(data)->GetDouble("Stará cena");
//
// which answers exactly as data->GetDouble("Stará cena") does, without a report.
#pragma once

class TKaDataObject;

struct TKaItemMiss {
    const char* className;  // the class of the object the accessor was called on ("" for a nameless one)
    const char* path;       // the item path as given
    const char* accessor;   // "GetDouble", "SetString" ...
    const char* reason;     // what went wrong, for the developer
};
typedef void (*TKaItemMissHandler)(const TKaItemMiss& miss);

// Sets the handler (none switches the diagnostic off, as the program runs);
// returns the previous one.
TKaItemMissHandler KaSetItemMissHandler(TKaItemMissHandler handler);
TKaItemMissHandler KaGetItemMissHandler();

// The object, with its misses left unreported until the end of the full
// expression that made this.
class TKaMayBeAbsent {
public:
    // With absentExpected false the object's misses are reported as usual.
    explicit TKaMayBeAbsent(TKaDataObject* object, bool absentExpected = true);
    ~TKaMayBeAbsent();
    TKaMayBeAbsent(const TKaMayBeAbsent&) = delete;
    TKaMayBeAbsent& operator=(const TKaMayBeAbsent&) = delete;
    TKaDataObject* operator->() const { return m_object; }

private:
    TKaDataObject* m_object;
    bool m_muted;
};

// The typed accessors of an object for an item it may lack on purpose.
inline TKaMayBeAbsent MayBeAbsent(TKaDataObject* object) { return TKaMayBeAbsent(object); }
