// XML export of data objects.
#include "Kalix/core/Kaxmlinterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"

namespace {

const char* const kCRLF = "\r\n";

// The seventeen type names, the enumeration of the simple type "DCTypes".
const char* const kDCTypes[] = {"DT_BOOL",      "DT_BYTE",        "DT_WORD",      "DT_DWORD",      "DT_INT8",
                                "DT_INT16",     "DT_INT32",       "DT_DOUBLE",    "DT_STRING",     "DT_TEXT",
                                "DT_RICH_STRING", "DT_RICH_TEXT", "DT_EXPRESSION", "DT_FILE",      "DT_LIST",
                                "DT_DATA_OBJECT", "DT_BINARY",    nullptr};

// A null result means the character can stand as it is, so callers use the returned pointer both
// as the test and as the text to append.
const char* escapeOf(char c)
{
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

// Control characters other than tab, CR and LF cannot stand in an XML
// document, escaped or not.
bool isForbidden(unsigned char c) { return c < 0x20 && c != '\t' && c != '\r' && c != '\n'; }

// Works byte by byte and drops the forbidden control characters without a trace: a, "<", byte
// 0x01, b becomes "a&lt;b". XMLString calls it before the UTF-8 conversion.
TKaString escape(const TKaString& text)
{
    TKaString out;
    for (std::uint32_t i = 0; i < text.Length(); ++i) {
        const char c = text[i];
        if (const char* e = escapeOf(c))
            out += e;
        else if (!isForbidden(static_cast<unsigned char>(c)))
            out += c;
    }
    return out;
}

TKaString decimal(long long v)
{
    // A 64-bit value needs at most 20 characters with its sign, plus the ending null, so 32 cannot
    // be cut short.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return TKaString(buf);
}

TKaString isNaNText(bool nan) { return TKaString(nan ? "true" : "false"); }

// The writers print entries 0 to AttrCount - 1, so indexes must be filled from 0 without gaps and
// stay below 4. Setting a lower index again replaces that entry and leaves the count alone.
void setAttr(XMLItem& item, int i, const char* name, const TKaString& value)
{
    item.Attr[i].Name = name;
    item.Attr[i].Value = value;
    item.AttrCount = std::max(item.AttrCount, i + 1);
}

void setAttr(XSDItem& item, int i, const char* name, const char* type)
{
    item.Attr[i].Name = name;
    item.Attr[i].Type = type;
    item.AttrCount = std::max(item.AttrCount, i + 1);
}

// The SHA-1 digest in five groups of eight digits.
TKaString groupedDigest(const TKaFile& file)
{
    // An empty file yields an empty text before any digest is asked for.
    if (file.GetSize() == 0)
        return TKaString();
    const TKaString hex = file.GetSHA1Hash();
    TKaString out;
    for (std::uint32_t i = 0; i < hex.Length(); ++i) {
        // The test on i keeps a blank from leading the text. For 40 digits the blanks go in before
        // digits 8, 16, 24 and 32, giving 44 characters.
        if (i && i % 8 == 0)
            out += ' ';
        out += hex[i];
    }
    return out;
}

}  // namespace

TKaXMLExport::TKaXMLExport(TComponent* owner) : TComponent(owner) {}

TKaXMLExport::~TKaXMLExport() = default;

// ---------------------------------------------------------------------------
// Encodings

TKaString TKaXMLExport::XMLElement(const char* name) const { return XMLElement(TKaString(name)); }

TKaString TKaXMLExport::XMLElement(const TKaString& name) const
{
    TKaString out;
    // In the Olin format blanks vanish and the character after one is capitalised, as is the
    // first: "unit price" becomes "UnitPrice". The other formats keep the case and give
    // "unit_price".
    if (XMLFormat == xmlFormatOlin) {
        TKaString plain(name);
        plain.ToANSI();
        bool upper = true;
        for (std::uint32_t i = 0; i < plain.Length(); ++i) {
            const char c = plain[i];
            if (c == ' ') {
                upper = true;
                continue;
            }
            // Because the flag stays pending, "a &b" gives "A&amp;B": the blank sets it, the
            // escape passes it on and the "b" uses it up.
            if (const char* e = escapeOf(c)) {
                out += e;  // neither uses nor clears the pending upper case
                continue;
            }
            if (isForbidden(static_cast<unsigned char>(c)))
                continue;
            out += upper ? ToUpper(c) : c;
            upper = false;
        }
    } else {
        for (std::uint32_t i = 0; i < name.Length(); ++i) {
            const char c = name[i];
            if (c == ' ')
                out += '_';
            else if (const char* e = escapeOf(c))
                out += e;
            else if (!isForbidden(static_cast<unsigned char>(c)))
                out += c;
        }
    }
    // A UTF-8 document gets UTF-8 names too.
    if (UTF8())
        out.ToUTF8();
    return out;
}

TKaString TKaXMLExport::XMLString(const char* text) const { return XMLString(TKaString(text)); }

TKaString TKaXMLExport::XMLString(const TKaString& text) const
{
    // Escaping comes first, on the text as it was passed in; the conversion then runs over the
    // finished result, entities included.
    TKaString out = escape(text);
    if (UTF8())
        out.ToUTF8();
    return out;
}

// The text encoding also serves inside attributes because it replaces both kinds of quote, so a
// value cannot end the double quotes the writers put around it.
TKaString TKaXMLExport::AttributeValue(const TKaString& value) const { return XMLString(value); }

void TKaXMLExport::ReformatValue(AnsiString& text)
{
    // Pos counts from 1, as does the index of an AnsiString, and returns 0 when there is no comma.
    // For "3,50" it returns 2 and the text becomes "3.50"; a second comma would stay.
    const int p = text.Pos(",");
    if (p > 0)
        text[p] = '.';
}

TKaString TKaXMLExport::FormatNumber(double value)
{
    // NaN and the infinities are handled before any formatting, with the spellings that xs:double
    // accepts; printf would write them differently.
    if (std::isnan(value))
        return TKaString("NaN");
    if (std::isinf(value))
        return TKaString(value < 0 ? "-INF" : "INF");
    // Fifteen significant digits, then two decimals; beyond fifteen integer
    // digits the exponent form.
    char buf[64];
    // One digit before the point and 14 after it make the fifteen significant digits. The text is
    // read back by strtod under the same locale that wrote it, so a decimal comma does no harm
    // here.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    const double rounded = std::strtod(buf, nullptr);
    // The limit is tested on the rounded value. 999999999999999.9 rounds up to 1e15 and is
    // therefore written as "1.00000000000000E+15", not as a sixteen-digit number. Below the limit
    // 2.5 gives "2.50" and 0.004 gives "0.00".
    if (std::fabs(rounded) >= 1e15)
        std::snprintf(buf, sizeof buf, "%.14E", rounded);
    else
        std::snprintf(buf, sizeof buf, "%.2f", rounded);
    // snprintf uses the decimal mark of the current locale, which may be a comma, so the mark is
    // put right before the text leaves.
    AnsiString text(buf);
    ReformatValue(text);
    return TKaString(text);
}

// ---------------------------------------------------------------------------
// Output

void TKaXMLExport::Out(TStream* stream, const char* text)
{
    // A null stream turns the write into a no-op. ExportToXML relies on this when it has no file
    // name: the whole walk still runs and calls the handlers, but nothing is written.
    if (stream && text) {
        const std::size_t n = std::strlen(text);
        if (n)
            stream->WriteBuffer(text, static_cast<int>(n));
    }
}

void TKaXMLExport::Out(TStream* stream, const TKaString& text)
{
    if (stream && text.Length())
        stream->WriteBuffer(text.c_str(), static_cast<int>(text.Length()));
}

void TKaXMLExport::Out(const char* text) { Out(m_stream, text); }

void TKaXMLExport::Out(const TKaString& text) { Out(m_stream, text); }

void TKaXMLExport::WritePreliminarySpace(TStream* stream, int count)
{
    // A count of zero or less writes nothing; the test also keeps a negative count from turning
    // into a huge size in the cast.
    if (stream && count > 0) {
        const std::string blanks(static_cast<std::size_t>(count), ' ');
        stream->WriteBuffer(blanks.data(), count);
    }
}

void TKaXMLExport::Line(TStream* stream, const TKaString& text)
{
    // The indent is one blank per level, so whoever raises m_level for nested lines must lower it
    // again before the closing line.
    WritePreliminarySpace(stream, m_level);
    Out(stream, text);
    Out(stream, kCRLF);
}

void TKaXMLExport::Declaration(TStream* stream)
{
    // The declared encoding depends on the same UTF8() test that decides whether names and texts
    // are converted. The two must stay in step, or readers would decode the bytes wrongly.
    Out(stream, UTF8() ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>" : "<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
}

// ---------------------------------------------------------------------------
// XML

bool TKaXMLExport::ExportToXML(TKaDataClassObject* data)
{
    // A file is built in memory and then written whole (WriteOutputFile).
    std::unique_ptr<TMemoryStream> file;
    bool ok = true;
    try {
        // The level is reset here because an export that ended in an exception leaves it at
        // whatever depth it had reached.
        m_level = 0;
        m_stream = nullptr;
        if (XMLOutput == xmlOutputStream) {
            // A new stream replaces the pointer on each export with stream output, and the former
            // one is not freed here, so the caller must have taken it over by then. After a
            // failure the pointer still holds the partly written stream.
            OutputStream = new TMemoryStream();
            m_stream = OutputStream;
        } else if (!XMLFileName.IsEmpty()) {
            file.reset(new TMemoryStream());
            m_stream = file.get();
        }
        Declaration(m_stream);
        Out(kCRLF);
        if (!ExternalDTD.IsEmpty()) {
            // The document type names the root element as it is written.
            Out("<!DOCTYPE ");
            Out(XMLElement(RootElement));
            Out(" SYSTEM \"");
            Out(ExternalDTD);
            Out("\" >");
            Out(kCRLF);
        }
        WriteDataObject(data, RootElement, false);
        // Writing leaves the position at the end; it is moved back so that the caller can read the
        // document from its start.
        if (XMLOutput == xmlOutputStream && OutputStream)
            OutputStream->SetPosition(0);
        m_stream = nullptr;
        // The target is touched only after the whole document has been built, so an exception
        // during the walk never reaches WriteOutputFile.
        if (file)
            WriteOutputFile(XMLFileName, *file);
    } catch (...) {
        // Exceptions end here, including those thrown by handlers; the caller learns of them only
        // through the false result.
        ok = false;
    }
    // Also needed after an exception: the memory stream behind m_stream is destroyed on return,
    // and the pointer must not outlive it.
    m_stream = nullptr;
    return ok;
}

// Stands in for a nested object that is not there, so that its element still appears, empty and on
// one line. The class attribute comes from the item's declared class, or is empty without one.
void TKaXMLExport::writeMissingObject(const TKaString& name, TKaDataClass* subClass)
{
    XMLItem e;
    e.Element = XMLElement(name);
    e.ItemName = name;
    setAttr(e, 0, "type", TKaString("DT_DATA_OBJECT"));
    setAttr(e, 1, "class", TKaString(subClass && subClass->GetName() ? subClass->GetName() : ""));
    bool saved = true;
    // The handler gets null as its data, since there is no object to pass. It runs before the tag
    // is built, so changes to the name and attributes take effect.
    if (OnExportItem)
        OnExportItem(this, e, nullptr, saved);
    if (!saved)
        return;
    TKaString tag("<");
    tag += e.Element;
    for (int i = 0; i < e.AttrCount && i < 4; ++i)
        tag += TKaString(" ") + e.Attr[i].Name + "=\"" + AttributeValue(e.Attr[i].Value) + "\"";
    tag += "></";
    tag += e.Element;
    tag += ">";
    Line(m_stream, tag);
}

void TKaXMLExport::WriteDataObject(TKaDataClassObject* object, const TKaString& name, bool withoutAttributes)
{
    // Without an object or a class nothing is written and the handler is not asked.
    if (!object || !object->GetDataClass())
        return;
    TKaDataClass* cls = object->GetDataClass();
    XMLItem e;
    e.Element = XMLElement(name);
    e.ItemName = name;
    // WriteList passes true for its entries, which leaves their tags without type and class; the
    // element name already tells the class there.
    if (!withoutAttributes) {
        setAttr(e, 0, "type", TKaString("DT_DATA_OBJECT"));
        setAttr(e, 1, "class", TKaString(cls->GetName() ? cls->GetName() : ""));
    }
    bool saved = true;
    // Clearing saved drops the element with everything below it. The handler may change the
    // element name and attributes, but a Value set here is not written, because the content comes
    // from the items.
    if (OnExportItem)
        OnExportItem(this, e, object, saved);
    if (!saved)
        return;
    TKaString tag("<");
    tag += e.Element;
    // The second bound protects the four-entry array in case a handler has raised AttrCount beyond
    // it.
    for (int i = 0; i < e.AttrCount && i < 4; ++i)
        tag += TKaString(" ") + e.Attr[i].Name + "=\"" + AttributeValue(e.Attr[i].Value) + "\"";
    tag += ">";
    Line(m_stream, tag);
    ++m_level;
    // Items go out in the order of the class definition. WriteXSDElement walks the class in the
    // same order and with the same stored/SaveAll test; both must change together, since a schema
    // sequence fixes the order.
    for (unsigned long n = 0; n < cls->GetCount(); ++n) {
        const DataItem* item = cls->GetItem(n);
        if (!item->stored && !SaveAll)
            continue;
        XMLItem x;
        // A false result means that the item was a list or object and has already written itself,
        // calling the handler on its own. Asking again here would report it twice.
        if (InitializeXMLItem(x, *item, object)) {
            bool keep = true;
            if (OnExportItem)
                OnExportItem(this, x, object, keep);
            if (keep)
                WriteXMLItem(x);
        }
    }
    --m_level;
    // The closing tag takes its name from the item rather than from the parameter, so it still
    // matches when a handler has renamed the element.
    Line(m_stream, TKaString("</") + e.Element + ">");
}

void TKaXMLExport::WriteList(TKaList* list, const TKaString& name, TKaDataClass* elementClass)
{
    XMLItem e;
    e.Element = XMLElement(name);
    e.ItemName = name;
    setAttr(e, 0, "type", TKaString("DT_LIST"));
    // The class attribute names the declared class of the entries, or is empty without one. The
    // entries themselves are named after their own class further down.
    setAttr(e, 1, "class", TKaString(elementClass && elementClass->GetName() ? elementClass->GetName() : ""));
    bool saved = true;
    if (OnExportItem)
        OnExportItem(this, e, nullptr, saved);
    if (!saved)
        return;
    TKaString tag("<");
    tag += e.Element;
    for (int i = 0; i < e.AttrCount && i < 4; ++i)
        tag += TKaString(" ") + e.Attr[i].Name + "=\"" + AttributeValue(e.Attr[i].Value) + "\"";
    tag += ">";
    Line(m_stream, tag);
    ++m_level;
    // A null list still gets its opening and closing tags, with nothing between them.
    if (list) {
        for (unsigned short i = 0; i < list->GetSize(); ++i) {
            TKaBasic* el = list->GetItem(i);
            // Entries that are null, hold no data class object or have no class are skipped
            // without an element.
            auto* d = el ? dynamic_cast<TKaDataClassObject*>(el->GetInternalData()) : nullptr;
            if (d && d->GetDataClass())
                WriteDataObject(d, TKaString(d->GetDataClass()->GetName() ? d->GetDataClass()->GetName() : ""), true);
        }
    }
    --m_level;
    Line(m_stream, TKaString("</") + e.Element + ">");
}

// Fills the item for the caller to write and returns true, or, for lists and nested objects,
// writes the whole element at once and returns false. An override must keep this meaning, as
// WriteDataObject writes the item only after true.
bool TKaXMLExport::InitializeXMLItem(XMLItem& item, const DataItem& dataItem, TKaDataClassObject* object)
{
    const TKaString name(dataItem.name);
    item.Element = XMLElement(name);
    item.ItemName = name;
    // Attribute 0 is reserved for the type now, so that the typed cases can number theirs from 1.
    // It stays empty when there is no value to read or the type is not handled below.
    setAttr(item, 0, "type", TKaString());
    const TKaItemSlot* slot = object->GetDataClass()->FindSlot(dataItem.name, std::strlen(dataItem.name));
    const unsigned char* v = slot ? object->SlotValue(*slot) : nullptr;
    if (!v)
        return true;
    auto typeName = [&](const char* t) { item.Attr[0].Value = t; };
    // Whole numbers: the type, whether the value is the type's no-value, the digits.
    auto integral = [&](const char* t, auto value) {
        typeName(t);
        // The value keeps its exact type up to this call, so the check is made against the
        // no-value of that width. The digits are written even for a no-value; readers must look at
        // the flag first.
        setAttr(item, 1, "is_NaN", isNaNText(is_NaN(value)));
        item.Value = decimal(value);
    };
    // v points into the object's raw storage and is reinterpreted by the item's type, so each case
    // must match the stored width. For strings, texts, expressions, files, lists and objects the
    // storage holds a pointer, hence the extra dereference and the null tests.
    switch (dataItem.type) {
    case DT_BOOL:
        typeName("DT_BOOL");
        // Any nonzero byte counts as true. Both digits are valid xs:boolean values, which is the
        // base InitializeXSDItem gives this type.
        item.Value = *v ? "1" : "0";
        break;
    case DT_BYTE: integral("DT_BYTE", *v); break;
    case DT_WORD: integral("DT_WORD", *reinterpret_cast<const std::uint16_t*>(v)); break;
    case DT_DWORD: integral("DT_DWORD", *reinterpret_cast<const std::uint32_t*>(v)); break;
    case DT_INT8: integral("DT_INT8", *reinterpret_cast<const std::int8_t*>(v)); break;
    case DT_INT16: integral("DT_INT16", *reinterpret_cast<const std::int16_t*>(v)); break;
    case DT_INT32: integral("DT_INT32", *reinterpret_cast<const std::int32_t*>(v)); break;
    case DT_DOUBLE: {
        const double d = *reinterpret_cast<const double*>(v);
        typeName("DT_DOUBLE");
        // Goes with the two decimals of the fixed form in FormatNumber; a change there must be
        // repeated here.
        setAttr(item, 1, "dec_places", TKaString("2"));
        setAttr(item, 2, "is_NaN", isNaNText(is_NaN(d)));
        item.Value = FormatNumber(d);
        break;
    }
    case DT_STRING: {
        const TKaString* s = *reinterpret_cast<TKaString* const*>(v);
        typeName("DT_STRING");
        item.Value = s ? XMLString(*s) : TKaString();
        break;
    }
    case DT_RICH_STRING: {
        const TKaRichTextStorage* t = *reinterpret_cast<TKaRichTextStorage* const*>(v);
        // Rich strings are reduced to their plain text and go out under the type name of ordinary
        // strings. Rich texts are likewise exported as DT_TEXT.
        typeName("DT_STRING");
        item.Value = t ? XMLString(t->GetPlainText()) : TKaString();
        break;
    }
    case DT_RICH_TEXT: {
        const TKaRichTextStorage* t = *reinterpret_cast<TKaRichTextStorage* const*>(v);
        typeName("DT_TEXT");
        // The text starts on a line of its own, and the blanks added after it indent the closing
        // tag if the text ends with a line break. At level 2 the content is CRLF, the text, then
        // two blanks; all of it belongs to the element's content.
        item.Value = kCRLF;
        if (t)
            item.Value += XMLString(t->GetPlainText());
        item.Value += TKaString(std::string(static_cast<std::size_t>(std::max(m_level, 0)), ' ').c_str());
        break;
    }
    case DT_EXPRESSION: {
        const TKaExpression* e = *reinterpret_cast<TKaExpression* const*>(v);
        typeName("DT_EXPRESSION");
        // The attribute carries the result of evaluating the expression at export time, while the
        // element's content carries the expression as text. A null expression gives KaNaN() and an
        // empty text.
        setAttr(item, 1, "value", FormatNumber(e ? e->Evaluate() : KaNaN()));
        item.Value = e ? XMLString(*e) : TKaString();
        break;
    }
    case DT_LIST:
        // The list is written between the sibling items at the current level, under the item's own
        // name.
        WriteList(*reinterpret_cast<TKaList* const*>(v), name, dataItem.sub.Class());
        return false;
    case DT_DATA_OBJECT: {
        TKaDataObject* d = *reinterpret_cast<TKaDataObject* const*>(v);
        // The cast gives null both for a null pointer and for an object of another kind, so both
        // end in the empty element of writeMissingObject.
        auto* dc = dynamic_cast<TKaDataClassObject*>(d);
        if (dc && dc->GetDataClass())
            WriteDataObject(dc, name, false);
        else
            writeMissingObject(name, dataItem.sub.Class());
        return false;
    }
    case DT_FILE: {
        const TKaFile* f = *reinterpret_cast<TKaFile* const*>(v);
        typeName("DT_FILE");
        // The digest is empty for a null file as well as for one of size zero.
        setAttr(item, 1, "sha1", f ? groupedDigest(*f) : TKaString());
        setAttr(item, 2, "encode", TKaString("Base64"));
        item.Value = f ? XMLString(TKaString(f->GetFileName())) : TKaString();
        break;
    }
    default:
        break;
    }
    return true;
}

void TKaXMLExport::WriteXMLItem(const XMLItem& item)
{
    TKaString text("<");
    text += item.Element;
    for (int i = 0; i < item.AttrCount && i < 4; ++i)
        text += TKaString(" ") + item.Attr[i].Name + "=\"" + AttributeValue(item.Attr[i].Value) + "\"";
    text += ">";
    // Value goes out untouched because it is already encoded, while attribute values are encoded
    // in the loop above. A handler that replaces Value must therefore run it through XMLString,
    // but must leave attributes plain.
    text += item.Value;
    text += "</";
    text += item.Element;
    text += ">";
    Line(m_stream, text);
}

// ---------------------------------------------------------------------------
// XSD

void TKaXMLExport::AddXSDType(const XSDType& type)
{
    // The first type of a name wins; a later one is ignored even if its base or choices differ.
    for (const XSDType& t : m_types) {
        if (t.Name == type.Name)
            return;
    }
    // The copy still points to the caller's enumeration or choice table, which must stay alive
    // until WriteTypes has run.
    m_types.push_back(type);
}

TKaString TKaXMLExport::AddXSDTypeAlt(const TKaString& name, const TKaString& base, const SelItem* choices)
{
    XSDType t;
    // The name "unit" gives "DT_unit", returned also when such a type was already listed, so it
    // can be used directly as a base or attribute type. WriteXSDObject empties the list at its
    // start, so types for ExportToXSD have to be added during the walk, for instance from
    // OnExportXSDElement.
    t.Name = TKaString("DT_") + name;
    t.Base = base;
    t.Choices = choices;
    AddXSDType(t);
    return t.Name;
}

bool TKaXMLExport::ExportToXSD(TKaDataClass* dataClass)
{
    try {
        // Level 1 indents everything inside the schema element, whose own tags are written without
        // indentation.
        m_level = 1;
        // The elements go to a stream of their own first, because walking them may add types, and
        // the types are to stand before them in the file.
        TMemoryStream elements;
        WriteXSDObject(&elements, dataClass, RootElement);
        Out(&elements, "</xs:schema>");
        Out(&elements, kCRLF);
        TMemoryStream file;
        Declaration(&file);
        Out(&file, kCRLF);
        Out(&file, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">");
        Out(&file, kCRLF);
        Out(&file, kCRLF);
        // WriteTypes writes to the current stream, unlike the element writers, which are handed
        // theirs.
        m_stream = &file;
        WriteTypes();
        m_stream = nullptr;
        if (elements.Size() > 0)
            file.WriteBuffer(elements.Memory(), static_cast<int>(elements.Size()));
        WriteOutputFile(XSDFileName, file);
        return true;
    } catch (...) {
        // The local streams are gone by now, so the pointer to one must be cleared. The path may
        // still hold the classes that were open when the exception came.
        m_stream = nullptr;
        m_path.clear();
        return false;
    }
}

void TKaXMLExport::WriteXSDObject(TStream* stream, TKaDataClass* dataClass, const TKaString& rootName)
{
    m_types.clear();
    XSDType dc;
    dc.Name = "DCTypes";
    dc.Base = "xs:string";
    dc.Enumeration = kDCTypes;
    AddXSDType(dc);
    XSDItem root;
    root.Element = XMLElement(rootName);
    root.Item.type = DT_DATA_OBJECT;
    root.Item.sub = dataClass;
    // The path must start empty, or a class left in it would be taken for one already being
    // expanded and get an empty sequence.
    m_path.clear();
    WriteXSDElement(stream, root);
}

void TKaXMLExport::WriteXSDElement(TStream* stream, const XSDItem& item)
{
    TKaString open = TKaString("<xs:element name=\"") + AttributeValue(item.Element) + "\"";
    if (!item.MinOccurs.IsEmpty())
        open += TKaString(" minOccurs=\"") + AttributeValue(item.MinOccurs) + "\"";
    if (!item.MaxOccurs.IsEmpty())
        open += TKaString(" maxOccurs=\"") + AttributeValue(item.MaxOccurs) + "\"";
    open += ">";
    Line(stream, open);
    ++m_level;
    Line(stream, TKaString("<xs:complexType>"));
    ++m_level;
    TKaDataClass* sub = item.Item.sub.Class();
    // Lists and objects become a sequence of child elements; other types become text content,
    // which needs an extension in order to carry attributes.
    if (item.Item.type == DT_LIST || item.Item.type == DT_DATA_OBJECT) {
        Line(stream, TKaString("<xs:sequence>"));
        ++m_level;
        if (item.Item.type == DT_LIST) {
            if (sub) {
                // List entries may occur any number of times, including none. They get no
                // attributes, matching what WriteList asks for, and OnExportXSDElement is not
                // called for them.
                XSDItem el;
                el.Element = XMLElement(sub->GetName() ? sub->GetName() : "");
                el.MinOccurs = "0";
                el.MaxOccurs = "unbounded";
                el.Item.type = DT_DATA_OBJECT;
                el.Item.sub = sub;
                WriteXSDElement(stream, el);
            }
        } else if (sub && std::find(m_path.begin(), m_path.end(), sub) == m_path.end()) {
            // A class inside itself is not expanded again: its inner element
            // keeps an empty sequence.
            m_path.push_back(sub);
            // The path holds only the classes open above this element. Two sibling items of class
            // B are both expanded, since B is taken off after the first; an item of class A
            // somewhere inside A is not.
            for (unsigned long n = 0; n < sub->GetCount(); ++n) {
                const DataItem* di = sub->GetItem(n);
                if (!di->stored && !SaveAll)
                    continue;
                XSDItem x;
                InitializeXSDItem(x, *di);
                bool saved = true;
                if (OnExportXSDElement)
                    OnExportXSDElement(this, x, saved);
                if (saved)
                    WriteXSDElement(stream, x);
            }
            m_path.pop_back();
        }
        --m_level;
        Line(stream, TKaString("</xs:sequence>"));
        // XML Schema wants the attributes after the sequence, so they cannot be written earlier.
        WriteAttribute(stream, item);
    } else {
        Line(stream, TKaString("<xs:simpleContent>"));
        ++m_level;
        // An item without a base type still gets a valid extension.
        const TKaString base = item.Base.IsEmpty() ? TKaString("xs:string") : item.Base;
        Line(stream, TKaString("<xs:extension base=\"") + AttributeValue(base) + "\">");
        ++m_level;
        WriteAttribute(stream, item);
        --m_level;
        Line(stream, TKaString("</xs:extension>"));
        --m_level;
        Line(stream, TKaString("</xs:simpleContent>"));
    }
    --m_level;
    Line(stream, TKaString("</xs:complexType>"));
    --m_level;
    Line(stream, TKaString("</xs:element>"));
}

void TKaXMLExport::WriteAttribute(TStream* stream, const XSDItem& item)
{
    for (int i = 0; i < item.AttrCount && i < 4; ++i) {
        Line(stream, TKaString("<xs:attribute name=\"") + AttributeValue(item.Attr[i].Name) +
                         "\" use=\"required\" type=\"" + AttributeValue(item.Attr[i].Type) + "\"/>");
    }
}

// The counterpart of InitializeXMLItem: attribute names and the form of the content must agree
// case by case, or exported documents would not match the schema.
void TKaXMLExport::InitializeXSDItem(XSDItem& item, const DataItem& dataItem)
{
    item.Element = XMLElement(dataItem.name);
    item.Item = dataItem;
    setAttr(item, 0, "type", "DCTypes");
    switch (dataItem.type) {
    case DT_BOOL:
        item.Base = "xs:boolean";
        break;
    case DT_BYTE:
        item.Base = "xs:unsignedByte";
        // The flag is separate because a no-value is still written as digits, which lie within the
        // range of the base type like any other value of that width.
        setAttr(item, 1, "is_NaN", "xs:boolean");
        break;
    case DT_WORD:
        item.Base = "xs:unsignedShort";
        setAttr(item, 1, "is_NaN", "xs:boolean");
        break;
    case DT_DWORD:
        item.Base = "xs:unsignedInt";
        setAttr(item, 1, "is_NaN", "xs:boolean");
        break;
    case DT_INT8:
        item.Base = "xs:byte";
        setAttr(item, 1, "is_NaN", "xs:boolean");
        break;
    case DT_INT16:
        item.Base = "xs:short";
        setAttr(item, 1, "is_NaN", "xs:boolean");
        break;
    case DT_INT32:
        item.Base = "xs:int";
        setAttr(item, 1, "is_NaN", "xs:boolean");
        break;
    case DT_DOUBLE:
        // xs:double accepts the forms FormatNumber can produce: fixed, exponent, "NaN", "INF" and
        // "-INF".
        item.Base = "xs:double";
        setAttr(item, 1, "dec_places", "xs:byte");
        setAttr(item, 2, "is_NaN", "xs:boolean");
        break;
    case DT_STRING:
    case DT_RICH_STRING:
    case DT_RICH_TEXT:
        item.Base = "xs:string";
        break;
    case DT_EXPRESSION:
        item.Base = "xs:string";
        setAttr(item, 1, "value", "xs:double");
        break;
    case DT_LIST:
    case DT_DATA_OBJECT:
    case DT_BUNDLE:
        // No base is set here. Lists and objects do not need one; a DT_BUNDLE goes to the text
        // branch of WriteXSDElement and falls back to xs:string there.
        setAttr(item, 1, "class", "xs:string");
        break;
    case DT_FILE:
        item.Base = "xs:string";
        setAttr(item, 1, "sha1", "xs:string");
        setAttr(item, 2, "encode", "xs:string");
        break;
    default:
        break;
    }
}

void TKaXMLExport::WriteTypes()
{
    for (const XSDType& t : m_types) {
        Line(m_stream, TKaString("<xs:simpleType name=\"") + AttributeValue(t.Name) + "\">");
        ++m_level;
        Line(m_stream, TKaString("<xs:restriction base=\"") + AttributeValue(t.Base) + "\">");
        ++m_level;
        // If a type has both tables, the enumeration is used and the choices are ignored.
        if (t.Enumeration) {
            for (const char* const* e = t.Enumeration; *e; ++e)
                Line(m_stream, TKaString("<xs:enumeration value=\"") + AttributeValue(TKaString(*e)) + "\"/>");
        } else if (t.Choices) {
            for (const SelItem* s = t.Choices; s->key != SEL_END; ++s) {
                // Group marks only structure the choice table and are no values; SEL_END must
                // close the table, as nothing else stops the loop.
                if (s->key == SEL_GROUP || s->key == SEL_GROUP_END)
                    continue;
                char key[16];
                std::snprintf(key, sizeof key, "%u", s->key);
                Line(m_stream, TKaString("<xs:enumeration value=\"") + key + "\">");
                ++m_level;
                // The key is what a document contains; the text only documents it. The second text
                // is preferred when there is one.
                const char* text = s->text2 ? s->text2 : s->text;
                Line(m_stream, TKaString("<xs:annotation><xs:documentation>") + XMLString(TKaString(text)) +
                                   "</xs:documentation></xs:annotation>");
                --m_level;
                Line(m_stream, TKaString("</xs:enumeration>"));
            }
        }
        --m_level;
        Line(m_stream, TKaString("</xs:restriction>"));
        --m_level;
        Line(m_stream, TKaString("</xs:simpleType>"));
        Out(m_stream, kCRLF);
    }
}

// ---------------------------------------------------------------------------
// DTD

bool TKaXMLExport::CreateDTD(const TKaString& fileName, TKaDataClass* dataClass)
{
    try {
        TMemoryStream file;
        m_stream = &file;
        m_level = 0;
        // Element names seen in an earlier DTD must be forgotten, otherwise their definitions
        // would be missing from this one.
        m_defined.clear();
        CreateOneElementDefinition(dataClass, RootElement);
        m_stream = nullptr;
        WriteOutputFile(fileName, file);
        return true;
    } catch (...) {
        m_stream = nullptr;
        return false;
    }
}

void TKaXMLExport::CreateOneElementDefinition(TKaDataClass* dataClass, const TKaString& name)
{
    if (!dataClass)
        return;
    const TKaString element = XMLElement(name);
    // Every element is defined once (a DTD allows no more), which also ends
    // the definitions of a class that contains itself.
    const std::string key(element.c_str(), element.Length());
    if (std::find(m_defined.begin(), m_defined.end(), key) != m_defined.end())
        return;
    // Recorded before the items are visited, so that a recursion back to this name stops at the
    // test above. The key is the encoded element name, not the class: items of the same name share
    // the first definition.
    m_defined.push_back(key);
    TKaString line = TKaString("<!ELEMENT ") + element + " (";
    bool first = true;
    for (unsigned long n = 0; n < dataClass->GetCount(); ++n) {
        const DataItem* di = dataClass->GetItem(n);
        if (!di->stored && !SaveAll)
            continue;
        if (!first)
            line += ", ";
        line += XMLElement(di->name);
        first = false;
    }
    line += ")>";
    Out(m_stream, line);
    Out(m_stream, kCRLF);
    // Nested definitions need a second pass, because the line for this element has to be complete
    // before others are written.
    for (unsigned long n = 0; n < dataClass->GetCount(); ++n) {
        const DataItem* di = dataClass->GetItem(n);
        if (!di->stored && !SaveAll)
            continue;
        TKaDataClass* sub = di->sub.Class();
        if (di->type == DT_DATA_OBJECT) {
            // An item without a class is handled by the null test at the start of the called
            // method.
            CreateOneElementDefinition(sub, TKaString(di->name));
        } else if (di->type == DT_LIST && sub) {
            const TKaString listElement = XMLElement(di->name);
            const std::string listKey(listElement.c_str(), listElement.Length());
            if (std::find(m_defined.begin(), m_defined.end(), listKey) == m_defined.end()) {
                m_defined.push_back(listKey);
                // A list takes two definitions: a list item "lines" of class "Line" gives ELEMENT
                // lines (Line*) and then the definition of Line itself. The star allows an empty
                // list.
                Out(m_stream, TKaString("<!ELEMENT ") + listElement + " (" +
                                  XMLElement(sub->GetName() ? sub->GetName() : "") + "*)>");
                Out(m_stream, kCRLF);
            }
            // Called even when the list element was already defined, since the class of this list
            // may be another one; a repeated class name ends at once.
            CreateOneElementDefinition(sub, TKaString(sub->GetName() ? sub->GetName() : ""));
        }
    }
}
