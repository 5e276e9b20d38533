/*
 * Turns the static tables of the XML schema into linked XSD::Element arrays that describe a
 * document from its root down. The build happens once, on first use: code books are loaded, every
 * array gets its final size, and then the rows are filled in and pointed at their children,
 * attributes and choices. Facet notations become restriction chains, which are cached by their
 * text and shared between elements. Code books are bound separately each time QZSchemaRoot is
 * called, so that is the entry point for a tree ready to use.
 */
#include "bank/model/QZSchema.h"

#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/XsdFacets.h"

namespace QZSchema {

const char* const kNamespaceQZ = "http://qz.example.org";
const char* const kNamespaceOD = "http://qz.example.org/odhad/";
const char* const kNamespaceXsi = "http://www.w3.org/2001/XMLSchema-instance";
const char* const kSchemaLocation = "http://qz.example.org Podani.xsd";
const char* const kSchemaVersion = "2.0.2";
const char* const kProductName = "Vestora";
// The list behind the notation "enum @Brand". It repeats the codes of the array in BrandCode, so
// both must change together.
const char* const kBrandCodes = "QZ|QZB1026|QZB1027|QZB1028|QZB1029|QZB1030|QZB1031|QZB1032|QZB1033";

// The methodology number is an offset from 1025: 1025 gives "QZ" and 1030 gives "QZB1030". Numbers
// outside 1025 to 1033 give nullptr, which also guards the array index.
const char* BrandCode(std::uint32_t methodology)
{
    static const char* const codes[] = {"QZ",       "QZB1026", "QZB1027", "QZB1028", "QZB1029",
                                        "QZB1030", "QZB1031", "QZB1032", "QZB1033"};
    if (methodology < 1025 || methodology > 1033)
        return nullptr;
    return codes[methodology - 1025];
}

namespace {

// Accepts for example 123/45/2024 and 123/45/2024-D1; the closing .* allows further text after the
// number.
const char* const kExternalEstimateNumber = R"QZ(\d{2,3}/\d{2}/\d{2,4}(-D\d{1,2})?.*)QZ";
const char* const kInternalEstimateNumber = R"QZ(\d{2}/\d{2}/\d{2,4}.*)QZ";
// Differs from the estimate number in that the part with -P and one or two digits is required.
const char* const kExternalProtocolNumber = R"QZ(\d{2,3}/\d{2}/\d{2,4}-P\d{1,2}.*)QZ";
const char* const kInternalProtocolNumber = R"QZ(\d{2}/\d{2}/\d{2,4}-P\d{1,2}.*)QZ";
// The groups marked {0} match zero times, so they work as notes inside the pattern and do not
// affect what is accepted. The last part of the domain has two to six letters.
const char* const kEmail = R"QZ([A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+(# prvni){0}(\.[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+)*(# tecka, dalsi casti na emailove adrese){0}@(# zavinac, oddelenei jmena a domeny){0}[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+(# domena){0}(\.[A-Za-z0-9!#-'\*\+\-/=\?\^_`\{-~]+)*(# tecka domena){0}\.[A-Za-z]{2,6}$)QZ";
// One to three digits and at most one letter: 12a matches, 1234 does not.
const char* const kOrientationNumber = R"QZ(^\d{1,3}[A-Za-z]?$)QZ";
const char* const kHexDigits = R"QZ([A-Fa-f0-9]+)QZ";
// Six digits. The first five are 70000 to 79999, or start with 6 or 9 and are not followed by four
// zeros: 600011 matches, 600001 does not. For the sixth, the check digit, any digit is accepted;
// its arithmetic is not tested.
const char* const kCadastralArea = R"QZ(^(([69]([0-9][0-9][0-9][1-9](                # rozsahy 6---1, 9---1                ){0}|[0-9][0-9][1-9][0-9](                # rozsahy 6--1-, 9--1-                ){0}|[0-9][1-9][0-9][0-9](                # rozsahy 6-1--, 9-1--                ){0}|[1-9][0-9][0-9][0-9])(                # rozsahy 61---, 91---                ){0}|7[0-9]{4})(                # rozsahy 70000-79999                ){0}[0-9](                # kontrolní císlice MODULO 11-ADDO                ){0})$)QZ";
// Built like the pattern above with other ranges: a leading 1 or 4 takes any four digits, a
// leading 0 or 3 needs one of them to be nonzero. So 100000 matches and 300000 does not.
const char* const kMunicipalityPart = R"QZ(^(([03]([0-9][0-9][0-9][1-9](                # rozsahy 0---1, 3---1                ){0}|[0-9][0-9][1-9][0-9](                # rozsahy 0--1-, 3--1-                ){0}|[0-9][1-9][0-9][0-9](                # rozsahy 0-1--, 3-1--                ){0}|[1-9][0-9][0-9][0-9])(                # rozsahy 01---, 31---                ){0}|[14][0-9]{4})(                # rozsahy 10000-19999, 40000-49999                ){0}[0-9](                # kontrolní císlice MODULO 11-ADDO                ){0})$)QZ";
// A lone 0 does not match; 1, 12 and -2 do.
const char* const kFloorNumber = R"QZ((-)?([1-9]|\d{2,3}))QZ";

// Stands in for a missing book, so BookTable can hand out an empty table instead of a null
// pointer.
const BookCodeItem kEmptyBook[] = {{0, nullptr, nullptr, nullptr, nullptr, 0}};

// Owns the storage the elements point into. After the arrays are linked they must not be resized,
// or the pointers to children, attributes and book elements would dangle.
struct Built {
    std::map<int, std::vector<XSD::Element>> arrays;
    std::vector<std::vector<XSD::ElementArrayDefs>> choices;
    std::vector<std::pair<XSD::Element*, int>> bookElements;
};

std::map<std::string, const XSD::Restriction*>& chains()
{
    static std::map<std::string, const XSD::Restriction*> cache;
    return cache;
}

// Splits a notation such as "minLen 1; maxLen 35" at "; " and joins one restriction per part. Any
// part that cannot be read makes the whole result nullptr.
const XSD::Restriction* buildChain(const std::string& notation)
{
    XSD::Restriction* head = nullptr;
    // The first link becomes the head and later ones are attached to it; the operator is used for
    // this effect and its result is ignored.
    auto append = [&head](XSD::Restriction& link) {
        if (!head)
            head = &link;
        else
            *head | link;
    };
    std::vector<std::string> links;
    std::string::size_type start = 0;
    // The loop ends at the last part, the one with no separator after it. In "a; b" the separator
    // is found at 1, so the next part starts at 3.
    while (start <= notation.size()) {
        const auto end = notation.find("; ", start);
        links.push_back(notation.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    if (links.size() == 1 && links[0] == "PosInt()")
        return XSD::pPosInt();
    if (links.size() == 1 && links[0] == "PosLong()")
        return XSD::pPosLong();
    for (const std::string& link : links) {
        if (link == "PosInt()") {
            append(XSD::PosInt());
            continue;
        }
        if (link == "PosLong()") {
            append(XSD::PosLong());
            continue;
        }
        // Apart from PosInt() and PosLong(), a facet is a name, one blank and an argument.
        const auto blank = link.find(' ');
        if (blank == std::string::npos)
            return nullptr;
        const std::string facet = link.substr(0, blank);
        const std::string arg = link.substr(blank + 1);
        if (facet == "enum") {
            append(XSD::tEnum(arg == "@Brand" ? kBrandCodes : arg.c_str()));
            continue;
        }
        if (facet == "pattern") {
            // Patterns are given by name, as in "pattern @Email"; a pattern written out in the
            // notation is refused.
            const char* text = arg.size() > 1 && arg[0] == '@' ? NamedPattern(arg.substr(1)) : nullptr;
            if (!text)
                return nullptr;
            append(XSD::tPattern(text));
            continue;
        }
        char* after = nullptr;
        const double number = std::strtod(arg.c_str(), &after);
        // The number must fill the whole argument: "12x" and an empty argument are both refused.
        if (after == arg.c_str() || *after)
            return nullptr;
        // Lengths and digit counts use the truncated whole number, while the four limits keep the
        // double, so "minIncl 0.5" stays 0.5.
        const auto whole = static_cast<std::int32_t>(number);
        if (facet == "maxLen") append(XSD::maxLen(whole));
        else if (facet == "maxTextLen") append(XSD::maxTextLen(whole));
        else if (facet == "minLen") append(XSD::minLen(whole));
        else if (facet == "length") append(XSD::length(whole));
        else if (facet == "fracDigits") append(XSD::fracDigits(whole));
        else if (facet == "totalDgts") append(XSD::totalDgts(whole));
        else if (facet == "minIncl") append(XSD::minIncl(number));
        else if (facet == "minExcl") append(XSD::minExcl(number));
        else if (facet == "maxIncl") append(XSD::maxIncl(number));
        else if (facet == "maxExcl") append(XSD::maxExcl(number));
        else return nullptr;
    }
    return head;
}

XSD::Element rootAttribute(const char* name, const char* value)
{
    XSD::Element e;
    e.Name = name;
    e.ElementKind = XSD::kText;
    e.Occurs = XSD::occRequired;
    e.Value = value;
    return e;
}

// Works in two passes because a row may refer to a table that comes later. The first pass gives
// each array its final size and address; the second fills the rows and can then link to any of
// them.
Built* build()
{
    InitQZSchema();
    auto* b = new Built;
    for (std::size_t t = 0; t < kSchemaTableCount; ++t) {
        const SchemaTable& table = kSchemaTables[t];
        std::vector<XSD::Element>& array = b->arrays[table.Number];
        // The extra record stays at its defaults and ends the array for whoever walks it.
        array.resize(table.Count + 1);
    }
    std::vector<XSD::Element>& rootAttrs = b->arrays[kRootAttributes];
    // Assigned before the second pass, since giving the vector new content can move its storage
    // and rows may point to it.
    rootAttrs = {rootAttribute("xmlns:qz", kNamespaceQZ), rootAttribute("xmlns:od", kNamespaceOD),
                 rootAttribute("xmlns:xsi", kNamespaceXsi), rootAttribute("xsi:schemaLocation", kSchemaLocation),
                 rootAttribute("schemaVersion", kSchemaVersion), XSD::EndElement()};
    auto arrayOf = [b](int number) -> XSD::Element* {
        auto it = b->arrays.find(number);
        return it == b->arrays.end() ? nullptr : it->second.data();
    };
    b->choices.reserve(64);
    for (std::size_t t = 0; t < kSchemaTableCount; ++t) {
        const SchemaTable& table = kSchemaTables[t];
        XSD::Element* array = arrayOf(table.Number);
        for (std::size_t i = 0; i < table.Count; ++i) {
            const SchemaRow& row = table.Rows[i];
            XSD::Element& e = array[i];
            e.Name = row.Name;
            e.ElementKind = row.Kind;
            e.DataKey = row.DataKey;
            e.ItemType = row.ItemType;
            e.Occurs = row.Occurs;
            e.Message = row.Message;
            e.Value = row.Value;
            e.Restr = Chain(row.Facets);
            // Chain answers nullptr for a notation it cannot read; the element then accepts
            // everything, and its Restr is not null.
            if (!e.Restr)
                e.Restr = &XSD::noRestr;
            if (row.Children)
                e.Children = arrayOf(row.Children);
            if (row.Attributes)
                e.Attributes = arrayOf(row.Attributes);
            if (row.Choices) {
                std::vector<XSD::ElementArrayDefs> defs;
                // The source list ends at Table 0, the built one at the pair of -1 and nullptr.
                for (const SchemaChoice* c = row.Choices; c->Table; ++c)
                    defs.push_back({c->Value, arrayOf(c->Table)});
                defs.push_back({-1, nullptr});
                b->choices.push_back(std::move(defs));
                // Points into the inner vector's own storage, which stays in place when the outer
                // vector grows and moves its items.
                e.Choices = b->choices.back().data();
            }
            // Only the book number is noted here; BindCodeBooks fills in the table later.
            if (row.Kind == XSD::kCodeBook)
                b->bookElements.emplace_back(&e, row.Book);
        }
        // The terminator keeps the accept-all chain of a default record.
    }
    return b;
}

Built& built()
{
    // Built on the first call and not deleted, so pointers handed out stay valid until the program
    // ends.
    static Built* b = build();
    return *b;
}

}  // namespace

// The names are those written after "@" in a facet notation; an unknown one gives nullptr, which
// makes buildChain fail.
const char* NamedPattern(const std::string& name)
{
    static const std::map<std::string, const char*> patterns = {
        {"ExternalEstimateNumber", kExternalEstimateNumber},
        {"InternalEstimateNumber", kInternalEstimateNumber},
        {"ExternalProtocolNumber", kExternalProtocolNumber},
        {"InternalProtocolNumber", kInternalProtocolNumber},
        {"Email", kEmail},
        {"OrientationNumber", kOrientationNumber},
        {"HexDigits", kHexDigits},
        {"CadastralArea", kCadastralArea},
        {"MunicipalityPart", kMunicipalityPart},
        {"FloorNumber", kFloorNumber},
    };
    auto it = patterns.find(name);
    return it == patterns.end() ? nullptr : it->second;
}

const SchemaTable* Table(int number)
{
    for (std::size_t t = 0; t < kSchemaTableCount; ++t)
        if (kSchemaTables[t].Number == number)
            return &kSchemaTables[t];
    return nullptr;
}

// Answers the linked, modifiable elements, where Table answers the raw rows. The first call
// triggers the whole build.
XSD::Element* ElementArray(int number)
{
    auto& arrays = built().arrays;
    auto it = arrays.find(number);
    return it == arrays.end() ? nullptr : it->second.data();
}

// Equal notations share one chain, so a change to a returned chain would reach every element using
// it. Failures are not cached and are parsed again when asked for.
const XSD::Restriction* Chain(const std::string& notation)
{
    if (notation.empty())
        return &XSD::noRestr;
    auto& cache = chains();
    auto it = cache.find(notation);
    if (it != cache.end())
        return it->second;
    const XSD::Restriction* chain = buildChain(notation);
    if (chain)
        cache.emplace(notation, chain);
    return chain;
}

// The two special books are tested before the range of ordinary ones. A number that fits neither,
// or a book that is not loaded, gives the empty table.
const BookCodeItem* BookTable(int book)
{
    const BookCodeItem* table = nullptr;
    if (book == kBookBranches)
        table = BranchTable();
    else if (book == kBookRoomKinds)
        table = RoomKindsTable();
    else if (book >= 0 && book < CODE_BOOK_COUNT)
        table = CodeBookTable(static_cast<eCodeBook>(book));
    return table ? table : kEmptyBook;
}

// Can be repeated: each call replaces the table pointers, so books loaded after the build are
// picked up.
void BindCodeBooks()
{
    for (auto& [element, book] : built().bookElements)
        element->CodeBook = BookTable(book);
}

}  // namespace QZSchema

// The static initialiser runs once however often this is called, and the answer is true each time.
bool InitQZSchema()
{
    static const bool loaded = [] {
        // Code books a test or an earlier start-up loaded stay as they are.
        bool any = false;
        // One loaded book is enough to skip loading, so a caller that sets up books beforehand has
        // to provide all it needs.
        for (int b = 0; b < CODE_BOOK_COUNT; ++b)
            any = any || CodeBookTable(static_cast<eCodeBook>(b)) != nullptr;
        if (!any)
            LoadCodeBooks();
        // Comes after the loading, because before it the book could still be null.
        TechStateChoiceTable() = CodeBookTable(cbTechStavN);
        return true;
    }();
    return loaded;
}

// The root is table 1. Its array is fetched first, which builds the tree if needed, and the books
// are bound anew on each call.
XSD::Element* QZSchemaRoot()
{
    XSD::Element* root = QZSchema::ElementArray(1);
    QZSchema::BindCodeBooks();
    return root;
}
