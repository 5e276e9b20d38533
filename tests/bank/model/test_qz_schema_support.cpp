/*
 * Turns the schema's element arrays into two XSD documents and builds matching data classes, so
 * that a test can fill an estimate and have xmllint check what was exported. The schema writer
 * walks the arrays recursively from the root. Elements of the other namespace are written as
 * references and remembered, and the second document is made from that memory, so the first has to
 * be written before it. A separate walk over the same arrays collects their data keys into fixture
 * classes. The path setters then fill objects of those classes from plain text.
 */
#include "test_qz_schema_support.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "Kalix/core/Kalist.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XmlExporter.h"
#include "bank/model/XsdFacets.h"
#include "platform/win/Codepage.h"

namespace qzschema {

namespace {

using XSD::Element;

// The text becomes UTF-8 before escaping because the documents declare that encoding. Going byte
// by byte still works afterwards: the bytes of a multi-byte character are all 0x80 or higher, so
// none of them can match one of the four escaped characters.
std::string xmlEscape(const std::string& cp1250)
{
    std::string out;
    for (char c : Cp1250ToUtf8(cp1250)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Formats a bound for a facet value. Whole numbers below 1e18 go through an integer, because the
// stream would print 1e17 as "1e+17", and neither xs:long nor xs:decimal accepts an exponent.
// Fractions get 17 significant digits, enough to read the same double back.
std::string numberText(double v)
{
    // The largest 64-bit integer has no exact double; the literal rounds up to 2^63. Casting that
    // to long long would overflow, so the limit is written as text.
    if (v >= 9223372036854775807.0)
        return "9223372036854775807";
    if (v == std::trunc(v) && std::fabs(v) < 1e18) {
        std::ostringstream s;
        s << static_cast<long long>(v);
        return s.str();
    }
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// The facets of a chain, gathered for one simple type.
struct Facets {
    std::optional<int> maxLength, minLength, length, fractionDigits;
    std::optional<double> lower, upper;
    bool lowerInclusive = true, upperInclusive = true;
    std::vector<std::string> enumeration;
    std::vector<std::string> patterns;
};

// Folds a restriction chain into one set of facets, since the writer puts them into a single
// xs:restriction. For bounds and maximum lengths the tightest one wins; for the other single
// values the last one in the chain wins, while enumerations and patterns add up. A null chain
// gives no facets, and a restriction of another kind is passed over.
Facets gather(const XSD::Restriction* chain)
{
    Facets f;
    // At equal values the exclusive bound is the tighter one: "at least 0" followed by "more than
    // 0" leaves 0 exclusive, in whichever order the two come.
    auto lowerBound = [&f](double v, bool incl) {
        if (!f.lower || v > *f.lower || (v == *f.lower && !incl)) {
            f.lower = v;
            f.lowerInclusive = incl;
        }
    };
    // The mirror of the lower bound: the smaller value wins, and on a tie the exclusive one. A
    // maximum of 100 inclusive and then 99 inclusive gives 99.
    auto upperBound = [&f](double v, bool incl) {
        if (!f.upper || v < *f.upper || (v == *f.upper && !incl)) {
            f.upper = v;
            f.upperInclusive = incl;
        }
    };
    for (const XSD::Restriction* r = chain; r; r = r->Next()) {
        if (auto* p = dynamic_cast<const XSD::TEMPMaxLen*>(r))
            f.maxLength = f.maxLength ? std::min(*f.maxLength, p->GetValue()) : p->GetValue();
        else if (auto* p = dynamic_cast<const XSD::TEMPMaxTextLen*>(r))
            f.maxLength = f.maxLength ? std::min(*f.maxLength, p->GetValue()) : p->GetValue();
        else if (auto* p = dynamic_cast<const XSD::TEMPMinLen*>(r))
            f.minLength = p->GetValue();
        else if (auto* p = dynamic_cast<const XSD::TEMPLength*>(r))
            f.length = p->GetValue();
        else if (auto* p = dynamic_cast<const XSD::TEMPFracDigits*>(r))
            f.fractionDigits = p->GetValue();
        else if (auto* p = dynamic_cast<const XSD::TEMPMinIncl*>(r))
            lowerBound(p->GetValue(), true);
        else if (auto* p = dynamic_cast<const XSD::TEMPMinExcl*>(r))
            lowerBound(p->GetValue(), false);
        else if (auto* p = dynamic_cast<const XSD::TEMPMaxIncl*>(r))
            upperBound(p->GetValue(), true);
        else if (auto* p = dynamic_cast<const XSD::TEMPMaxExcl*>(r))
            upperBound(p->GetValue(), false);
        else if (auto* p = dynamic_cast<const XSD::TEMPEnum*>(r)) {
            std::string s = p->GetSymbols() ? p->GetSymbols() : "";
            std::string::size_type start = 0;
            // Splits the symbols at the bars and keeps empty pieces, so "A||B" gives "A", "" and
            // "B". The piece after the last bar is added before the loop ends, and a null or empty
            // text therefore still gives one empty value.
            while (true) {
                const auto bar = s.find('|', start);
                f.enumeration.push_back(s.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos)
                    break;
                start = bar + 1;
            }
        } else if (auto* p = dynamic_cast<const XSD::TEMPPattern*>(r)) {
            // A schema pattern is anchored and takes "^" and "$" literally.
            std::string s = p->GetSymbols() ? p->GetSymbols() : "";
            if (!s.empty() && s.front() == '^')
                s.erase(0, 1);
            if (!s.empty() && s.back() == '$')
                s.pop_back();
            f.patterns.push_back(s);
        }
        // totalDgts is left to our own check: it counts the sign and
        // trailing zeros, which the schema's totalDigits does not.
    }
    return f;
}

// Writes the declarations of one document into `out`. The methods call each other recursively: an
// element writes its content, the content its particles, and a particle is again an element, a
// reference or a nested group. The prefix given at construction decides which elements belong to
// this document.
class Writer {
public:
    explicit Writer(const char* prefix) : m_prefix(prefix) {}
    std::ostringstream out;
    // Borrowed pointers into the schema's arrays, in the order of the references. An element
    // referenced twice stands here twice; WriteSchemaDocuments drops the repeats.
    std::vector<const Element*> foreign;  // elements of the other document referenced here

    void indent(int n) { out << std::string(static_cast<std::size_t>(n) * 2, ' '); }

    // A declaration takes the name without its prefix, as the document's target namespace supplies
    // the rest: "qz:X" becomes "X". References keep the full name.
    std::string local(const Element* e) const
    {
        const char* colon = std::strchr(e->Name, ':');
        return colon ? colon + 1 : e->Name;
    }
    // Compares the whole prefix with its colon. A name without a prefix is therefore not ours and
    // is written as a reference.
    bool ours(const Element* e) const { return std::strncmp(e->Name, m_prefix, std::strlen(m_prefix)) == 0; }

    // Anything that is not required becomes optional. The upper limit stays at the XSD default of
    // 1, since repetition is expressed by the sequence around the particles.
    static std::string occurs(std::uint8_t occ) { return occ == XSD::occRequired ? "" : " minOccurs=\"0\""; }

    // Writes an anonymous simple type for an element or an attribute. The kind picks the base
    // type, and the base decides which of the gathered facets may appear, as XSD rejects for
    // instance a length on a number.
    void simpleType(const Element* e, int ind)
    {
        const Facets f = gather(e->Restr);
        std::string base;
        bool numeric = true;
        switch (e->ElementKind) {
        case XSD::kInteger: base = "xs:long"; break;
        case XSD::kYear: base = "xs:long"; break;
        case XSD::kNumber:
        case XSD::kDecimal: base = "xs:decimal"; break;
        case XSD::kDate: base = "xs:date"; numeric = false; break;
        default: base = "xs:string"; numeric = false; break;
        }
        indent(ind); out << "<xs:simpleType>\n";
        indent(ind + 1); out << "<xs:restriction base=\"" << base << "\">\n";
        auto facet = [&](const char* name, const std::string& value) {
            indent(ind + 2);
            out << "<xs:" << name << " value=\"" << value << "\"/>\n";
        };
        if (base == "xs:string") {
            // An exact length already fixes both limits, so the minimum and the maximum are left
            // out beside it.
            if (f.length)
                facet("length", std::to_string(*f.length));
            else {
                if (f.minLength)
                    facet("minLength", std::to_string(*f.minLength));
                if (f.maxLength)
                    facet("maxLength", std::to_string(*f.maxLength));
            }
        }
        if (numeric) {
            if (f.lower)
                facet(f.lowerInclusive ? "minInclusive" : "minExclusive", numberText(*f.lower));
            if (f.upper)
                facet(f.upperInclusive ? "maxInclusive" : "maxExclusive", numberText(*f.upper));
            // xs:long has no fraction, so the digits matter for decimals alone. A kDecimal has two
            // places whatever its chain says; a kNumber takes them from the chain and is limited
            // to whole numbers when the chain names none.
            if (base == "xs:decimal")
                facet("fractionDigits", std::to_string(e->ElementKind == XSD::kDecimal ? 2 : f.fractionDigits.value_or(0)));
        }
        // xs:long would accept a short year. The pattern asks for at least four digits after an
        // optional minus: 2024 passes and 24 does not.
        if (e->ElementKind == XSD::kYear)
            facet("pattern", "-?\\d{4,}");
        for (const auto& p : f.patterns)
            facet("pattern", xmlEscape(p));
        if (e->ElementKind != XSD::kDate)
            for (const auto& v : f.enumeration)
                facet("enumeration", xmlEscape(v));
        indent(ind + 1); out << "</xs:restriction>\n";
        indent(ind); out << "</xs:simpleType>\n";
    }

    // Runs until the entry with a null name; a null array writes nothing. Namespace declarations
    // and "xsi:" attributes are skipped, because a validator handles them itself and a schema does
    // not declare them.
    void attributes(const Element* attrs, int ind)
    {
        for (const Element* a = attrs; a && a->Name; ++a) {
            if (std::strncmp(a->Name, "xmlns", 5) == 0 || std::strncmp(a->Name, "xsi:", 4) == 0)
                continue;
            indent(ind);
            out << "<xs:attribute name=\"" << a->Name << "\" use=\""
                << (a->Occurs == XSD::occRequired ? "required" : "optional") << "\">\n";
            simpleType(a, ind + 1);
            indent(ind); out << "</xs:attribute>\n";
        }
    }

    // A code-book element gets these two attributes from here and not from its own attribute
    // array, which is also why the walk over data keys passes that array by.
    void codeBookAttributes(int ind)
    {
        indent(ind); out << "<xs:attribute name=\"key\" use=\"required\"><xs:simpleType><xs:restriction base=\"xs:long\"><xs:minInclusive value=\"1\"/></xs:restriction></xs:simpleType></xs:attribute>\n";
        indent(ind); out << "<xs:attribute name=\"cis_p1\" use=\"required\" type=\"xs:string\"/>\n";
    }

    // Content of a complex type: a sequence of the array's particles,
    // repeated when `repeated`.
    void content(const Element* children, bool repeated, int ind)
    {
        indent(ind); out << "<xs:sequence>\n";
        // The repetition sits on an inner sequence, so its particles repeat together as a group:
        // children A and B allow A B A B, but not A A B B when both are required.
        if (repeated) {
            indent(ind + 1); out << "<xs:sequence minOccurs=\"0\" maxOccurs=\"unbounded\">\n";
            particles(children, ind + 2);
            indent(ind + 1); out << "</xs:sequence>\n";
        } else {
            particles(children, ind + 1);
        }
        indent(ind); out << "</xs:sequence>\n";
    }

    // Each alternative is wrapped in a sequence of its own, since one branch may hold several
    // elements that belong together. The caller passes the occurrence as finished attribute text,
    // or an empty text for a required choice.
    void choiceGroups(const Element* e, const char* minOccurs, int ind)
    {
        indent(ind); out << "<xs:choice" << minOccurs << ">\n";
        for (const XSD::ElementArrayDefs* d = e->Choices; d && d->Elements; ++d) {
            indent(ind + 1); out << "<xs:sequence>\n";
            particles(d->Elements, ind + 2);
            indent(ind + 1); out << "</xs:sequence>\n";
        }
        indent(ind); out << "</xs:choice>\n";
    }

    void element(const Element* e, int ind, bool global)
    {
        indent(ind);
        // XSD forbids minOccurs on a global declaration, so the occurrence is written for nested
        // elements alone.
        out << "<xs:element name=\"" << local(e) << "\"" << (global ? "" : occurs(e->Occurs)) << ">\n";
        switch (e->ElementKind) {
        case XSD::kComplex:
        case XSD::kList:
        case XSD::kBitSet:
        case XSD::kSpecial:
        case XSD::kChoice:
        case XSD::kAttributesOnly:
        case XSD::kCodeBook:
            indent(ind + 1); out << "<xs:complexType>\n";
            if (e->ElementKind == XSD::kChoice) {
                indent(ind + 2); out << "<xs:sequence>\n";
                choiceGroups(e, "", ind + 3);
                indent(ind + 2); out << "</xs:sequence>\n";
            } else if (e->ElementKind != XSD::kAttributesOnly && e->ElementKind != XSD::kCodeBook) {
                // A kComplex holds its children once, while lists, bit sets and kSpecial elements
                // repeat them. The attributes come after this content because XSD requires that
                // order inside a complex type.
                content(e->Children, e->ElementKind != XSD::kComplex, ind + 2);
            }
            if (e->ElementKind == XSD::kCodeBook)
                codeBookAttributes(ind + 2);
            else
                attributes(e->Attributes, ind + 2);
            indent(ind + 1); out << "</xs:complexType>\n";
            break;
        default: simpleType(e, ind + 1); break;
        }
        indent(ind); out << "</xs:element>\n";
    }

    // Writes the entries of an array up to the one with a null name. An empty name is something
    // else: it marks a group without an element of its own, whose choice or repeated children go
    // straight into the surrounding sequence. Unnamed entries of other kinds write nothing.
    void particles(const Element* array, int ind)
    {
        for (const Element* e = array; e && e->Name; ++e) {
            const bool named = *e->Name != 0;
            if (!named) {
                if (e->ElementKind == XSD::kChoice) {
                    choiceGroups(e, e->Occurs == XSD::occRequired ? "" : " minOccurs=\"0\"", ind);
                } else if (e->ElementKind == XSD::kList) {
                    indent(ind); out << "<xs:sequence minOccurs=\"0\" maxOccurs=\"unbounded\">\n";
                    particles(e->Children, ind + 1);
                    indent(ind); out << "</xs:sequence>\n";
                }
                continue;
            }
            // An element of the other namespace cannot be declared in this document, so it is
            // referenced here and kept for the other document to declare globally.
            if (!ours(e)) {
                indent(ind);
                out << "<xs:element ref=\"" << e->Name << "\"" << occurs(e->Occurs) << "/>\n";
                foreign.push_back(e);
                continue;
            }
            element(e, ind, false);
        }
    }

private:
    const char* m_prefix;
};

// Opens a document and declares both prefixes in it, whichever namespace is its target. The import
// is written when another file is given, and it has to stand here because XSD wants imports ahead
// of the declarations.
std::string header(const char* ns, const char* otherNs, const char* otherPrefix, const char* otherFile)
{
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"" << ns << "\" xmlns:qz=\""
      << QZSchema::kNamespaceQZ << "\" xmlns:od=\"" << QZSchema::kNamespaceOD
      << "\" elementFormDefault=\"qualified\" attributeFormDefault=\"unqualified\">\n";
    if (otherFile)
        s << "  <xs:import namespace=\"" << otherNs << "\" schemaLocation=\"" << otherFile << "\"/>\n";
    (void)otherPrefix;
    return s.str();
}

}  // namespace

SchemaDocuments WriteSchemaDocuments()
{
    const Element* root = QZSchemaRoot();
    Writer qz("qz:");
    // Writing the first document fills `qz.foreign`, which the loop below reads; the order of the
    // two cannot be swapped.
    qz.element(root, 1, true);
    Writer od("od:");
    std::set<std::string> declared;
    for (const Element* e : qz.foreign) {
        // A schema may declare a global element once, so of several references with the same name
        // the first supplies the declaration.
        if (!declared.insert(e->Name).second)
            continue;
        od.element(e, 1, true);
    }
    SchemaDocuments docs;
    docs.qz = header(QZSchema::kNamespaceQZ, QZSchema::kNamespaceOD, "od", "Odhad.xsd") + qz.out.str() +
              "</xs:schema>\n";
    docs.od = header(QZSchema::kNamespaceOD, nullptr, nullptr, nullptr) + od.out.str() + "</xs:schema>\n";
    return docs;
}

// Both files have to lie in the same folder, because the first imports "Odhad.xsd" by its bare
// name. Each stream is a temporary that closes at the end of its statement, so the files are
// complete when the path is returned.
std::string WriteSchemaFiles(const std::string& folder)
{
    const SchemaDocuments docs = WriteSchemaDocuments();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Podani.xsd", std::ios::binary) << docs.qz;
    std::ofstream(folder + "/Odhad.xsd", std::ios::binary) << docs.od;
    return folder + "/Podani.xsd";
}

// The error output is merged into the pipe, so the report also holds the validation messages, and
// it is filled on success too. When the tool cannot be started at all the result is false and the
// report keeps its old text.
bool XmllintValidates(const std::string& xmlFile, const std::string& xsdFile, std::string* report)
{
    const std::string command = "xmllint --noout --schema '" + xsdFile + "' '" + xmlFile + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    std::string text;
    std::array<char, 4096> buffer{};
    // The pipe is read to its end before it is closed, so that the tool can finish writing and its
    // exit status reflects the validation. Lines longer than the buffer arrive in pieces and are
    // joined again.
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        text += buffer.data();
    const int status = pclose(pipe);
    if (report)
        *report = text;
    return status == 0;
}

// ---------------------------------------------------------------------------
// Fixture classes

namespace {

// Start values for objects of the fixture classes. Numbers get the highest value of their type, or
// NaN, so that an item the test has not set can be told from one set to 0. Sub-objects are
// created; texts, flags and lists are left as they are.
void initFixture(TKaDataClassObject* o)
{
    TKaDataClass* cls = o->GetDataClass();
    for (unsigned long i = 0; i < cls->GetCount(); ++i) {
        DataItem* item = cls->GetItem(i);
        if (!item || !item->name)
            continue;
        switch (item->type) {
        case DT_BYTE: o->SetByte(item->name, 255); break;
        case DT_WORD: o->SetWord(item->name, 65535); break;
        case DT_DWORD: o->SetDword(item->name, 0xFFFFFFFFu); break;
        case DT_DOUBLE: o->SetDouble(item->name, std::nan("")); break;
        case DT_DATA_OBJECT: o->CreateDataObject(item->name); break;
        default: break;
        }
    }
}

// Collects the data keys of an array into a class. A data object or list with a key opens a class
// of its own for its children; without one the children's keys land in the current class. The
// array has to end with a null name.
void walk(FixtureClasses& fc, const Element* array, TKaDataClass* cls, std::set<std::pair<const Element*, TKaDataClass*>>& seen,
          const std::function<TKaDataClass*(TKaDataClass*, const std::string&, unsigned char)>& ensure)
{
    // The pair is remembered, not the array alone: an array shared by two parents must be walked
    // once for each class. Meeting the same pair again adds nothing, and stopping there also ends
    // an array that contains itself under the same class.
    if (!array || !seen.insert({array, cls}).second)
        return;
    for (const Element* e = array; e->Name; ++e) {
        TKaDataClass* inner = cls;
        switch (e->ElementKind) {
        case XSD::kComplex:
            if (e->ItemType == DT_DATA_OBJECT && e->DataKey)
                inner = ensure(cls, e->DataKey, DT_DATA_OBJECT);
            walk(fc, e->Children, inner, seen, ensure);
            break;
        case XSD::kList:
            inner = e->DataKey ? ensure(cls, e->DataKey, DT_LIST) : cls;
            walk(fc, e->Children, inner, seen, ensure);
            break;
        case XSD::kChoice:
            if (e->DataKey && e->ItemType)
                ensure(cls, e->DataKey, e->ItemType);
            // All branches add their keys to the same class, since an estimate may use any of
            // them.
            for (const XSD::ElementArrayDefs* d = e->Choices; d && d->Elements; ++d)
                walk(fc, d->Elements, cls, seen, ensure);
            break;
        case XSD::kSpecial: break;
        default:
            if (e->DataKey && e->ItemType)
                ensure(cls, e->DataKey, e->ItemType);
            break;
        }
        // Attribute keys belong to the class around the element, `cls`, even when its children
        // went into `inner`.
        if (e->Attributes && e->ElementKind != XSD::kCodeBook)
            walk(fc, e->Attributes, cls, seen, ensure);
    }
}

}  // namespace

// Each name is a separate heap string, so the pointer given to the class stays the same while the
// vector of names grows. The number comes from the count of classes: the first is
// "DC_QZFIXTURE_0".
TKaDataClass* FixtureClasses::newClass()
{
    m_names.push_back(std::make_unique<std::string>("DC_QZFIXTURE_" + std::to_string(m_classes.size())));
    m_classes.push_back(
        std::make_unique<TKaDataClass>(m_names.back()->c_str(), 0, nullptr, 0, initFixture, nullptr, false));
    return m_classes.back().get();
}

// Makes the items along a dotted path. For "A.B" with DT_WORD, A becomes a data object with a new
// class and B a word inside it. An item that already exists keeps its type. Returns the class
// behind the last item, or null when that item is a plain value or the path runs through one.
TKaDataClass* FixtureClasses::ensure(TKaDataClass* cls, const std::string& path, unsigned char type)
{
    const auto dot = path.find('.');
    const std::string head = path.substr(0, dot);
    const bool last = dot == std::string::npos;
    const unsigned char here = last ? type : static_cast<unsigned char>(DT_DATA_OBJECT);
    DataItem* item = cls->GetItem(head.c_str());
    if (!item) {
        TKaDataClass* sub = (here == DT_DATA_OBJECT || here == DT_LIST) ? newClass() : nullptr;
        cls->InsertItem(head.c_str(), here, sub ? DataItemSub(sub) : DataItemSub(), 0);
        item = cls->GetItem(head.c_str());
    }
    TKaDataClass* sub = (item->type == DT_DATA_OBJECT || item->type == DT_LIST) ? item->sub.Class() : nullptr;
    if (last)
        return sub;
    return sub ? ensure(sub, path.substr(dot + 1), type) : nullptr;
}

FixtureClasses::FixtureClasses(const std::vector<std::pair<const char*, unsigned char>>& extra)
{
    m_root = newClass();
    std::set<std::pair<const Element*, TKaDataClass*>> seen;
    auto ens = [this](TKaDataClass* c, const std::string& p, unsigned char t) { return ensure(c, p, t); };
    // The schema's keys go in before the extra ones, so an extra path that the schema already has
    // leaves the schema's type in place.
    walk(*this, QZSchemaRoot(), m_root, seen, ens);
    for (const auto& [path, type] : extra)
        ensure(m_root, path, type);
}

FixtureClasses::~FixtureClasses() = default;

// The object is built on a class that this fixture owns, so the fixture has to outlive it.
std::unique_ptr<TKaDataClassObject> FixtureClasses::NewEstimate() const
{
    return std::make_unique<TKaDataClassObject>(m_root);
}

// Walks down one path segment per round and sets the value at the last one. "L.#2.X" reaches item
// X in the third entry of the list L. Unknown names and types without a case here give false,
// whereas text without a number for a numeric item makes the standard conversion throw.
bool SetPath(TKaDataObject* object, const std::string& path, const std::string& value)
{
    TKaDataObject* o = object;
    std::string rest = path;
    while (o) {
        auto* co = dynamic_cast<TKaDataClassObject*>(o);
        if (!co)
            return false;
        const auto dot = rest.find('.');
        const std::string head = rest.substr(0, dot);
        DataItem* item = co->GetDataClass()->GetItem(head.c_str());
        if (!item)
            return false;
        if (dot == std::string::npos) {
            const char* n = head.c_str();
            switch (item->type) {
            case DT_BOOL: o->SetBool(n, value == "1"); return true;
            case DT_BYTE: o->SetByte(n, static_cast<unsigned char>(std::stoul(value))); return true;
            case DT_WORD: o->SetWord(n, static_cast<unsigned short>(std::stoul(value))); return true;
            case DT_DWORD: o->SetDword(n, static_cast<std::uint32_t>(std::stoul(value))); return true;
            case DT_DOUBLE: o->SetDouble(n, std::stod(value)); return true;
            case DT_STRING: o->SetString(n, TKaString(value.c_str())); return true;
            case DT_BOOK_CODE: o->SetBookCode(n, TKaString(value.c_str())); return true;
            default: return false;
            }
        }
        rest = rest.substr(dot + 1);
        if (item->type == DT_DATA_OBJECT) {
            // An existing sub-object is reused, so several paths into it add up instead of
            // replacing each other.
            if (!o->GetDataObject(head.c_str()))
                o->CreateDataObject(head.c_str());
            o = o->GetDataObject(head.c_str());
        } else if (item->type == DT_LIST) {
            const auto dot2 = rest.find('.');
            const std::string index = rest.substr(0, dot2);
            // The index needs "#", at least one more character and a further segment after it,
            // because a list entry is an object and cannot take a value itself.
            if (index.size() < 2 || index[0] != '#' || dot2 == std::string::npos)
                return false;
            const unsigned long n = std::stoul(index.substr(1));
            TKaList* list = o->GetList(head.c_str());
            if (!list)
                return false;
            // Entries are added up to the index: "#2" on an empty list inserts three. Earlier
            // entries stay, so the indexes may come in any order.
            while (list->GetSize() <= n)
                list->Insert(new TKaDataClassObject(item->sub.Class()));
            o = dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(n)));
            rest = rest.substr(dot2 + 1);
        } else {
            return false;
        }
    }
    return false;
}

// A path that fails does not stop the rest. The missed ones come back in their order, so a test
// can expect an empty result and see the wrong paths when it fails.
std::vector<std::string> SetAll(TKaDataObject* object, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::vector<std::string> missed;
    for (const auto& [path, value] : values)
        if (!SetPath(object, path, value))
            missed.push_back(path);
    return missed;
}

}  // namespace qzschema
