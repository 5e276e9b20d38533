// The record of a schema table: one element, attribute or container of the
// XML that the exporter writes, with its data binding, its checks and the
// message under which it is reported.
//
// A table is an array of records ended by a record of kind End (and a null
// name). Arrays are shared: the same content array may be referenced from
// several places.
#pragma once

#include <cstdint>

#include "bank/model/XsdRestriction.h"

struct BookCodeItem;

namespace XSD {

// What the exporter writes for a record.
enum Kind : std::uint8_t {
    kComplex = 0,         // an element with the children as content
    kInteger = 1,         // the numeric value, no decimals unless a facet sets them
    kYear = 2,            // as integer, zero-padded to four digits
    kText = 3,            // the value as text
    kNumber = 4,          // as integer; a fraction-digits facet sets the decimals
    kAttributesOnly = 5,  // an empty element carrying its attributes
    kList = 6,            // the content repeated for every item of the list at the key
    kChoice = 7,          // the integer at the key selects one array of the choice table
    kBitSet = 8,          // the content repeated for every set bit of the key's value
    kCodeBook = 9,        // an empty element with the attributes key and cis_p1
    kDate = 10,           // the key's date written as year-month-day
    kFile = 11,           // the Base64 form of the embedded file at the key
    kDecimal = 12,        // the numeric value with two decimals
    kSpecial = 13,        // content written by the OnProcessSpecialType event
    kEventChoice = 14,    // the OnProcessChoices event picks one of the alternatives
    kEnd = 15,            // terminator of an array
};

// Occurrence of a record.
enum Occurrence : std::uint8_t {
    occRequired = 0,
    occOptional = 1,
    occOmitted = 2,  // an answer of OnEditOccurance: dropped with its content
    occEvent = 3,    // decided at export time by OnEditOccurance
};

struct Element;

// One entry of a choice table: the selector value and the array exported in
// place of the choice. A table ends with the entry (-1, null).
struct ElementArrayDefs {
    std::int32_t Value;
    Element* Elements;
};

struct Element {
    // Name with its namespace prefix; empty for a list or choice that makes
    // no element of its own; null only in the terminator.
    const char* Name = nullptr;
    std::uint8_t ElementKind = kEnd;
    // The checks of the value; containers get the accept-all chain.
    const Restriction* Restr = &noRestr;
    // Item path of the value in the current data object, or null.
    const char* DataKey = nullptr;
    // Data item type code of the key (DT_...); on a complex element
    // DT_DATA_OBJECT means that the children read from the sub-object.
    std::uint8_t ItemType = 0;
    // Content array; for an event choice the alternatives.
    Element* Children = nullptr;
    // The choice table of a choice.
    const ElementArrayDefs* Choices = nullptr;
    // Attribute array.
    Element* Attributes = nullptr;
    // The code-book table of a code-book element.
    const BookCodeItem* CodeBook = nullptr;
    std::uint8_t Occurs = occRequired;
    // A fixed value written instead of data; also the value slot that an
    // event handler fills for one export and clears with ResetValues.
    const char* Value = nullptr;
    // "text|section" under which the element is reported; null when it
    // reports under its parent's message.
    const char* Message = nullptr;
};

// The terminator record.
constexpr Element EndElement() { return Element{}; }

// Clears the value slots of an element array and of its attribute and child
// arrays, up to the terminator. Choice and code-book tables are separate
// fields and never touched. A null array does nothing.
void ResetValues(Element* elements);

// The attributes of a code-book element: "key" (integer, positive) and
// "cis_p1" (text), then the terminator.
Element* CodeBookAttributes();

}  // namespace XSD
