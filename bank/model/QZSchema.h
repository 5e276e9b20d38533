// The bank's submission schema: the root of its element arrays, the start-up
// that gives every record its facet chain and every code-book element its
// table, and the texts of the document frame (namespaces, schema version,
// brand codes) kept in one place.
#pragma once

#include <cstdint>
#include <string>

#include "bank/model/QZSchemaRows.h"
#include "bank/model/XsdElement.h"

// Loads the code books (once per run) and makes the technical-state code
// book the table of the technical-state choice fields; true.
bool InitQZSchema();
// The root array of the schema (one record "qz:Podani" and the terminator).
// The first call builds the arrays and chains; every call binds the
// code-book elements to the tables currently loaded (a missing code book to
// an empty table, so its elements report a wrong choice).
XSD::Element* QZSchemaRoot();

namespace QZSchema {

// The frame of the document. The bank's own addresses and brand list are
// not known to us; these placeholders are the one place to set them.
extern const char* const kNamespaceQZ;       // the bank's namespace URI
extern const char* const kNamespaceOD;       // the estimate namespace: kNamespaceQZ + "/odhad/"
extern const char* const kNamespaceXsi;      // the XML Schema instance namespace
extern const char* const kSchemaLocation;    // kNamespaceQZ + " Podani.xsd"
extern const char* const kSchemaVersion;     // "2.0.2"
extern const char* const kProductName;       // "Vestora"
// The bank group's brand codes joined by "|", the bank's own first.
extern const char* const kBrandCodes;
// The brand code of a methodology (1025 to 1033), or null.
const char* BrandCode(std::uint32_t methodology);

// The text of a named pattern ("CadastralArea", "Email", ...), or null.
const char* NamedPattern(const std::string& name);

// The rows of array number n (1 to 129), or null.
const SchemaTable* Table(int number);
// The built element array of number n (after the first QZSchemaRoot), or
// null; kRootAttributes gives the root's attribute array.
XSD::Element* ElementArray(int number);
// The shared chain of a notation ("maxTextLen 255; minLen 1"); the same
// notation always gives the same object. Null for a notation it cannot read.
const XSD::Restriction* Chain(const std::string& notation);
// The table a code-book row binds to now (an empty table for a code book
// that is not loaded).
const BookCodeItem* BookTable(int book);
// Binds every code-book element to BookTable again (after the code books
// were reloaded).
void BindCodeBooks();

}  // namespace QZSchema
