// The rows of the bank's submission schema as they are written down
// (QZSchemaTables.cpp): one record per element, attribute or container, the
// arrays referring to each other by number. The start-up (QZSchema.cpp)
// turns them into the XSD::Element arrays the exporter walks; the schema
// documents for outside validators are written from the same rows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bank/model/CodeBooks.h"
#include "bank/model/XsdElement.h"

namespace QZSchema {

// The code book of a code-book row: an eCodeBook, or one of these.
enum : int { kBookNone = -1, kBookBranches = -2, kBookRoomKinds = -3 };

// The attribute array of the root: its five fixed attributes.
constexpr int kRootAttributes = -1;

// One entry of a choice: the selector value and the number of the array
// exported in its place; a list ends with the entry (-1, 0).
struct SchemaChoice {
    std::int32_t Value;
    int Table;
};

struct SchemaRow {
    const char* Name;          // with its prefix; "" for an unnamed list or choice
    std::uint8_t Kind;         // XSD::Kind
    const char* DataKey;       // item path, or null
    std::uint8_t ItemType;     // DT_... of the key, 0 for none
    std::uint8_t Occurs;       // XSD::Occurrence
    const char* Facets;        // chain notation; "" for the accept-all chain
    const char* Message;       // "text|section", or null
    const char* Value;         // a fixed value, or null
    int Children;              // number of the content array, 0 for none
    int Attributes;            // number of the attribute array, 0 for none
    const SchemaChoice* Choices;  // the choice of a choice row, or null
    int Book;                  // the code book of a code-book row
};

struct SchemaTable {
    int Number;
    const SchemaRow* Rows;
    std::size_t Count;
};

// Every array, in number order (1 to 129).
extern const SchemaTable kSchemaTables[];
extern const std::size_t kSchemaTableCount;

}  // namespace QZSchema
