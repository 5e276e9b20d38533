// The XML exporter: the walk over the schema tables.
#include "bank/model/XmlExporter.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Kalix/core/Base64.h"
#include "Kalix/core/KaItemMiss.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/CodeBooks.h"
#include "platform/vcl/Streams.h"

using XSD::BasicType;
using XSD::BasicTypeEx;
using XSD::CodeBookAttributes;
using XSD::Element;
using XSD::ElementArrayDefs;
using XSD::EmptyLeaf;
using XSD::ExtractHlaska;
using XSD::FailedValueFixIt;
using XSD::FailedValueIntro;
using XSD::File;
using XSD::GetOutputEncoding;
using XSD::kAttributesOnly;
using XSD::kBitSet;
using XSD::kChoice;
using XSD::kCodeBook;
using XSD::kComplex;
using XSD::kDate;
using XSD::kDecimal;
using XSD::kEventChoice;
using XSD::kFile;
using XSD::kInteger;
using XSD::kList;
using XSD::kNumber;
using XSD::kSpecial;
using XSD::kText;
using XSD::kYear;
using XSD::Leaf;
using XSD::Log;
using XSD::Node;
using XSD::NumberText;
using XSD::occEvent;
using XSD::occOmitted;
using XSD::occRequired;
using XSD::ParseDate;
using XSD::ParseNumberText;
using XSD::SetOutputEncoding;
using XSD::Tree;
using XSD::VobrinLog;
using XSD::WCP1250;

namespace {

// Row layout of the scratch object the kBitSet branch hands to its child table: Value carries the
// number of one set bit.
DataItem DC_BOOKCODE_items[] = {
    {"Value", DT_DWORD, 0, 0, 0, 0, nullptr},
    {nullptr},
};

// For errors in the schema tables or the wiring, such as a missing handler or child table: the
// exception ends the whole walk. Errors in the valuer's data go through ThrowException instead,
// which marks a node and lets the walk go on.
[[noreturn]] void raise(const std::string& text) { throw EKaException(TKaString(text.c_str())); }

std::string elementName(const Element* e) { return e && e->Name ? e->Name : ""; }

// Drops spaces and the byte 0xA0, the no-break space of Windows-1250, so a number grouped as "1
// 234" reads as 1234 with either blank.
std::string withoutBlanks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\xA0')
            out += c;
    return out;
}

// The empty data object that a missing sub-object reads as.
TKaDataObject* emptyData()
{
    // One shared instance that lives to the end of the program, so callers neither free it nor
    // keep data in it.
    static TKaDataEmptyObject empty;
    return &empty;
}

}  // namespace

TKaDataClass DC_BOOKCODE("DC_BOOKCODE", 0, DC_BOOKCODE_items);

// ---------------------------------------------------------------------------
// Helpers of the value readers

namespace XSD {

// Accepts a decimal point or one decimal comma, but not both: "1 234,5" becomes "1234.5", while
// "1.234,5" and "1,234,5" are refused because the separator would be ambiguous. On false the
// caller's value stays untouched.
bool ParseNumberText(const std::string& text, double& value)
{
    std::string t = withoutBlanks(text);
    if (t.empty())
        return false;
    const std::size_t comma = t.find(',');
    if (comma != std::string::npos) {
        if (t.find('.') != std::string::npos || t.find(',', comma + 1) != std::string::npos)
            return false;
        t[comma] = '.';
    }
    std::size_t used = 0;
    double v = 0;
    // The number must use up the whole text, so "12 m2" is refused instead of being read as 12.
    // Infinities and NaN are refused too.
    if (!ReadNumberPrefix(t, v, &used) || used != t.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

std::string NumberText(double value)
{
    char buf[64];
    std::to_chars_result r;
    // Whole numbers below 1e15 are written out in full without an exponent; the rest get 15
    // significant digits, which hides binary rounding: 0.1 + 0.2 comes out as "0.3". to_chars
    // ignores the locale, so the separator is a point.
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    else
        r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (r.ec != std::errc())
        return std::string();
    std::string s(buf, r.ptr);
    // A negative zero would otherwise reach the output as "-0".
    return s == "-0" ? "0" : s;
}

// Reads day.month.year with optional spaces around each number, so " 5. 3. 2021" gives 5, 3 and
// 2021. The result must be checked before the three numbers are used: they are already overwritten
// when the calendar check at the end fails.
bool ParseDate(const std::string& text, int& year, int& month, int& day)
{
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    std::size_t i = 0;
    const std::size_t n = text.size();
    for (int k = 0; k < 3; ++k) {
        while (i < n && text[i] == ' ')
            ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            // The limit of four digits also keeps parts[k] from overflowing on a long run of
            // digits.
            if (++digits[k] > 4)
                return false;
            parts[k] = parts[k] * 10 + (text[i] - '0');
            ++i;
        }
        if (digits[k] == 0)
            return false;
        while (i < n && text[i] == ' ')
            ++i;
        // A point must follow the day and the month but not the year; "1.2.2020." fails below
        // because text is left over.
        if (k < 2) {
            if (i >= n || text[i] != '.')
                return false;
            ++i;
        }
    }
    if (i != n || digits[0] > 2 || digits[1] > 2)
        return false;
    day = parts[0];
    month = parts[1];
    year = parts[2];
    if (month < 1 || month > 12 || day < 1 || year < 1)
        return false;
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[month - 1];
    // Gregorian leap years: 2000 has a 29 February, 1900 has not.
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        last = 29;
    return day <= last;
}

}  // namespace XSD

// ---------------------------------------------------------------------------
// The default user interface

bool TXsdMessageBoxUI::AskKeepAdjustedValue(const TKaString& text, const TKaString& caption)
{
    // Any answer other than Yes, closing the box included, counts as a refusal of the adjusted
    // value.
    return KaMessageBox(text, caption, KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

void TXsdMessageBoxUI::ShowError(const TKaString& text, const TKaString& caption)
{
    KaMessageBox(text, caption, KaBox::Ok | KaBox::IconError);
}

// ---------------------------------------------------------------------------

TKaXSDExporter::TKaXSDExporter(TComponent* AOwner) : TComponent(AOwner) {}

// A file still waiting beside its target is deleted with the exporter, so KeepWrittenFile has to
// be called before the exporter goes.
TKaXSDExporter::~TKaXSDExporter() { dropAside(); }

TKaString TKaXSDExporter::GetXmlHeader() const
{
    // The declared encoding follows XMLFormat, while the body is written in the shared encoding
    // that ExportToXml set from it. XMLFormat must therefore not change between ExportToXml and a
    // later GenerateBytes, or header and body disagree.
    if (XMLFormat == WCP1250)
        return "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
}

bool TKaXSDExporter::IsBitSet(std::uint32_t value, int bit, int limit)
{
    // The limit is the width of the data item, so bit 8 of an 8-bit item answers false. For value
    // 5 the bits 0 and 2 are set.
    if (bit >= limit || bit < 0)
        return false;
    return ((value >> (bit % 32)) & 1u) != 0;
}

// The file is written whole or not at all: beside the target, flushed and
// renamed over it, so that an export cut short (a full disk, the process
// ended) leaves the earlier file as it was.
void TKaXSDExporter::writeToFile(const std::string& bytes)
{
    WriteOutputFile(XMLFileName, bytes.data(), bytes.size());
}

// An export's file: over XMLFileName, or beside it while WriteAside is set.
void TKaXSDExporter::writeExport(const std::string& bytes)
{
    // m_written and m_writtenFor together tell the state of the last export: equal names mean the
    // file is already in place, different names mean it waits beside the target for
    // KeepWrittenFile or DiscardWrittenFile.
    if (WriteAside) {
        m_written = WriteOutputFileAside(XMLFileName, bytes.data(), bytes.size());
    } else {
        writeToFile(bytes);
        m_written = XMLFileName;
    }
    // The target is remembered here because XMLFileName may be changed before the file is kept.
    m_writtenFor = XMLFileName;
}

// A file written aside that was neither kept nor discarded goes.
void TKaXSDExporter::dropAside()
{
    const TKaString written = m_written;
    // A file written straight to its target is not "aside" and stays on the disk.
    const bool aside = !written.IsEmpty() && !(written == m_writtenFor);
    m_written = TKaString();
    m_writtenFor = TKaString();
    if (!aside)
        return;
    // The destructor runs this code, so a failed removal must not let an exception out.
    try {
        RemoveFile(written);
    } catch (...) {
    }
}

void TKaXSDExporter::KeepWrittenFile()
{
    // Both names are cleared before the file is touched, so whatever happens below, a second call
    // finds nothing pending.
    const TKaString written = m_written, target = m_writtenFor;
    m_written = TKaString();
    m_writtenFor = TKaString();
    // Nothing to do when there was no export or when the file went straight to its target.
    if (written.IsEmpty() || written == target)
        return;
    try {
        PlaceOutputFile(written, target);
    } catch (...) {
        // If the file cannot be put in place it is removed, and a failure of that removal is
        // swallowed. The inner handler has ended by the time of the rethrow, so the caller gets
        // the error of the placing, which is the one that matters.
        try {
            RemoveFile(written);
        } catch (...) {
        }
        throw;
    }
}

void TKaXSDExporter::DiscardWrittenFile()
{
    const TKaString written = m_written;
    m_written = TKaString();
    m_writtenFor = TKaString();
    // Unlike dropAside, there is no comparison with the target here: an export written straight
    // over XMLFileName is deleted as well, and a failed removal is passed on to the caller.
    if (!written.IsEmpty())
        RemoveFile(written);
}

// Wraps KeepWrittenFile for callers that want an answer: the failure is shown to the user and
// reported as false.
bool TKaXSDExporter::KeepWrittenFileTold()
{
    try {
        KeepWrittenFile();
        return true;
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
}

void TKaXSDExporter::DiscardWrittenFileTold()
{
    // A leftover file does no harm to the result, so its failed removal is shown as a warning and
    // not returned.
    try {
        DiscardWrittenFile();
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Upozornění", KaBox::Ok | KaBox::IconWarning);
    }
}

// Builds the tree from the schema table, then optionally writes it. The answer is true only when
// nothing failed and the tree is complete; an incomplete tree is still written and kept, so that
// GetErrors and GetWarnings can tell what is missing.
bool TKaXSDExporter::ExportToXml(Element* root, TKaDataObject* data, bool writeFile)
{
    // The encoding is shared state outside the exporter and has to be set before the tree is built
    // and written.
    SetOutputEncoding(XMLFormat);
    const bool wait = !WaitText.IsEmpty();
    if (wait)
        UI().ShowWait(WaitText);
    // m_current and m_container point into the tree that m_root owns, so they are cleared together
    // with it; attach takes an empty m_root as the sign that the next node is the root.
    m_root.reset();
    m_current = nullptr;
    m_container = nullptr;

    bool failed = false;
    bool complete = false;
    // The wait window is closed before the message appears. That is why the end of the method
    // hides it only when nothing failed.
    auto report = [&](const TKaString& text) {
        failed = true;
        if (wait)
            UI().HideWait();
        UI().ShowError(text, "Chyba!!");
    };
    try {
        ExportXMLElement(nullptr, root, data);
        complete = m_root && m_root->IsComplete();
    } catch (const Exception& e) {
        report(TKaString(e.Message));
    } catch (const std::exception& e) {
        report(TKaString(e.what()));
    } catch (...) {
        report("Neznáma chyba.");
    }
    // An exception can leave messages of a half-finished value check in the shared log; they must
    // not turn up in the next one.
    Log::ReInit();

    if (writeFile) {
        // A file still waiting from an earlier export is removed first, since writeExport
        // overwrites the only record of its name.
        dropAside();
        try {
            std::string bytes = GetXmlHeader().c_str();
            // After a failed walk the tree may be cut off in the middle, so its nodes are left out
            // and the file holds just the header.
            if (!failed && m_root) {
                File out(GetOutputEncoding());
                m_root->WriteTo(out);
                bytes += out.Bytes();
            }
            writeExport(bytes);
        } catch (const Exception& e) {
            // When the walk has already shown an error, a failure to write adds no second message.
            if (!failed)
                report(TKaString(e.Message));
            failed = true;
        } catch (const std::exception& e) {
            if (!failed)
                report(TKaString(e.what()));
            failed = true;
        }
    }
    if (wait && !failed)
        UI().HideWait();
    return !failed && complete;
}

TKaString TKaXSDExporter::GetErrors() const
{
    // The text is collected afresh from the marks in the current tree at each call; without an
    // export it is empty.
    if (!m_root)
        return TKaString();
    VobrinLog log;
    m_root->CollectErrors(log);
    std::string text;
    log.GenerateOutput(text);
    return TKaString(text.c_str());
}

TKaString TKaXSDExporter::GetWarnings() const
{
    // Works as GetErrors does, over the warnings of the same tree.
    if (!m_root)
        return TKaString();
    VobrinLog log;
    m_root->CollectWarnings(log);
    std::string text;
    log.GenerateOutput(text);
    return TKaString(text.c_str());
}

std::string TKaXSDExporter::GenerateBytes() const
{
    // Needs the tree of an earlier ExportToXml. The public methods that call this one turn the
    // exception into a message and answer false.
    if (!m_root)
        raise("m_root == NULL");
    std::string bytes = GetXmlHeader().c_str();
    File out(GetOutputEncoding());
    m_root->WriteTo(out);
    return bytes + out.Bytes();
}

// Writes the existing tree again without a new walk. It follows WriteAside and updates the pending
// names, so KeepWrittenFile or DiscardWrittenFile applies to its file just as after ExportToXml.
bool TKaXSDExporter::WriteTree()
{
    try {
        dropAside();
        writeExport(GenerateBytes());
        return true;
    } catch (const Exception& e) {
        UI().ShowError(TKaString(e.Message), "Chyba při ukládání do souboru!!");
    } catch (const std::exception& e) {
        UI().ShowError(TKaString(e.what()), "Chyba při ukládání do souboru!!");
    }
    return false;
}

// Writes over XMLFileName even when WriteAside is set, and leaves a file pending from an earlier
// export alone.
bool TKaXSDExporter::GenerateFile()
{
    try {
        writeToFile(GenerateBytes());
        return true;
    } catch (const Exception& e) {
        UI().ShowError(TKaString(e.Message), "Chyba při ukládání do souboru!!");
    } catch (...) {
        UI().ShowError("Neznáma  chyba při ukládání do souboru", "Chyba!!");
    }
    return false;
}

// On success the caller owns the stream and must delete it; on failure the pointer is null and the
// error has been shown.
bool TKaXSDExporter::GenerateMemoryStream(TMemoryStream*& stream)
{
    stream = nullptr;
    auto* out = new TMemoryStream();
    try {
        const std::string bytes = GenerateBytes();
        if (!bytes.empty())
            out->Write(bytes.data(), static_cast<int>(bytes.size()));
        // The stream is handed over only once it is filled, so the delete at the end cannot hit an
        // object the caller already holds.
        stream = out;
        return true;
    } catch (const Exception& e) {
        UI().ShowError(TKaString(e.Message), "Chyba při ukládání do souboru!!");
    } catch (...) {
        UI().ShowError("Neznáma  chyba při ukládání do souboru", "Chyba!!");
    }
    delete out;
    return false;
}

// True means only that the walk came to its end: faults in the tables arrive as exceptions, faults
// in the data as marks on the nodes.
bool TKaXSDExporter::ExportXMLElement(Element*, Element* elements, TKaDataObject* data)
{
    PreExportXMLElement(elements, data);
    return true;
}

// ---------------------------------------------------------------------------
// The walk

void TKaXSDExporter::PreExportXMLElement(Element* elements, TKaDataObject* data)
{
    // The caller must supply an object even where the data has none; emptyData serves for that, so
    // that the items below are still visited and reported as missing.
    if (!data)
        raise(elementName(elements) + "TKaXSDExporter::ExportXMLElement - data = NULL");
    if (!elements)
        return;
    // A null Name ends the table. An empty Name is a valid row of a list or choice that adds no
    // element of its own, so what it produces lands directly in the surrounding element.
    for (Element* e = elements; e->Name; ++e) {
        bool attributes = true;
        const bool named = *e->Name != 0;
        switch (e->ElementKind) {
        case kComplex: {
            AddNode(e, data);
            if (!e->Children)
                raise(elementName(e) + "-ComplexType Error - nextElement neexistuje");
            TKaDataObject* d = data;
            if (e->ItemType == DT_DATA_OBJECT && e->DataKey) {
                // The children read from the sub-object, while the attributes of the element
                // itself, handled after the switch, still read from the outer data.
                d = data->GetDataObject(e->DataKey);
                if (!d)
                    d = emptyData();  // a missing sub-object: its items are reported missing
            }
            // The children are added inside the node while it is the container. ReturnToParent
            // closes it but leaves it current, which lets the attributes after the switch attach
            // to it.
            PreExportXMLElement(e->Children, d);
            ReturnToParent();
            break;
        }
        case kList: {
            if (!e->Children)
                raise(elementName(e) + "-ComplexType Error - nextElement neexistuje");
            if (named)
                AddNode(e, data);
            // An absent list gives a named element without content, or nothing at all for an
            // unnamed row.
            TKaList* list = e->DataKey ? data->GetList(e->DataKey) : nullptr;
            if (list) {
                const unsigned short size = list->GetSize();
                for (unsigned short i = 0; i < size; ++i) {
                    // The child table is walked once for each data object of the list; items of
                    // other kinds are skipped.
                    auto* item = dynamic_cast<TKaDataObject*>(list->GetItem(i));
                    if (item)
                        PreExportXMLElement(e->Children, item);
                }
            }
            if (named)
                ReturnToParent();
            break;
        }
        case kChoice: {
            if (named) {
                AddNode(e, data);
            } else if (e->Occurs == occEvent) {
                // An unnamed choice has no node that could carry "omitted", so the handler is
                // asked here and an omitted choice is skipped with its attributes.
                if (resolveOccurrence(e, data) == occOmitted) {
                    attributes = false;
                    break;
                }
            }
            double v = 0;
            int bits = 0;
            // The range is tested before the cast because converting a double outside the int32
            // range is undefined. A missing or unusable value selects 0, which the table may use
            // as an entry; 3.9 would select 3.
            const std::int32_t selector =
                GetIntegerData(e, data, v, bits) && std::isfinite(v) && std::fabs(v) < 2147483648.0
                    ? static_cast<std::int32_t>(std::trunc(v))
                    : 0;
            const ElementArrayDefs* entry = SelectChoice(selector, e->Choices);
            if (!entry) {
                // Without a matching entry a named choice just stays empty. An unnamed required
                // one has no node to mark, so one is added to carry the error.
                if (!named && e->Occurs == occRequired) {
                    AddNode(e, data);
                    ThrowException(" neni vybrana hodnota hodnota", e);
                    ReturnToParent();
                }
            } else {
                PreExportXMLElement(entry->Elements, data);
            }
            if (named)
                ReturnToParent();
            break;
        }
        case kBitSet: {
            AddNode(e, data);
            if (!e->Children)
                raise(elementName(e) + "-ComplexType Error - nextElement neexistuje");
            double v = 0;
            int bits = 0;
            TKaDataClassObject bitObject(&DC_BOOKCODE);
            if (GetIntegerData(e, data, v, bits) && std::isfinite(v)) {
                // The step through a 64-bit integer keeps unsigned values above 2^31 and turns a
                // negative item into its bit pattern: -1 in a 32-bit item sets all 32 bits.
                const auto value = static_cast<std::uint32_t>(static_cast<std::int64_t>(v));
                // The value is 32 bits wide: a wider item repeats no bit.
                const int width = bits > 32 ? 32 : bits;
                for (int k = 0; k < width; ++k) {
                    if (!IsBitSet(value, k, width))
                        continue;
                    // The same object is refilled for each set bit. A byte item with value 5 walks
                    // the children twice, with Value 0 and then 2.
                    bitObject.SetDword("Value", static_cast<std::uint32_t>(k));
                    PreExportXMLElement(e->Children, &bitObject);
                }
            }
            ReturnToParent();
            break;
        }
        case kCodeBook: {
            // The leaf has to be current before exportCodeBook runs, because the key and code
            // attributes, or the error, are attached to the current node.
            AddEmptyLeaf(e, data);
            bool found = false;
            exportCodeBook(e, data, found);
            attributes = false;
            break;
        }
        case kDate: exportDate(e, data); break;
        case kYear: exportYear(e, data); break;
        case kFile: {
            // Without a file the element is still added, with empty text.
            TKaFile* file = e->DataKey ? data->GetFile(e->DataKey) : nullptr;
            std::string text;
            if (file)
                text = EncodeBase64(*file, 80).c_str();
            AddLeaf(e, text, data);
            break;
        }
        case kSpecial: {
            AddNode(e, data);
            if (!OnProcessSpecialType)
                raise(elementName(e) + ":Neni definovan handler OnProcessSpecialType");
            // The handler adds its content while this node is open. It must close every node it
            // opens itself, or the ReturnToParent below closes the wrong one.
            OnProcessSpecialType(this, e, data);
            ReturnToParent();
            break;
        }
        case kEventChoice: {
            if (!OnProcessChoices)
                raise(elementName(e) + "- ComplexType Error: neni definovana OnProcessChoices");
            // The handler answers the index of a row in the child table; a negative answer leaves
            // the choice out altogether.
            const int pick = OnProcessChoices(this, e->Name[0], e->Children, data);
            if (pick < 0) {
                attributes = false;
                break;
            }
            // The rows are counted up to the end mark so that an index beyond the table raises an
            // error instead of reading past it.
            int count = 0;
            if (e->Children)
                while (e->Children[count].Name)
                    ++count;
            if (pick >= count)
                raise(elementName(e) + "- ComplexType Error: neexistujici volba");
            Element* chosen = e->Children[pick].Children;
            if (chosen && chosen->Name) {
                // The choice adds no node of its own, so the first element of the chosen table
                // takes over its occurrence. The value is stored in the schema table itself and
                // set again at each pass.
                chosen[0].Occurs = e->Occurs;
                PreExportXMLElement(chosen, data);
            }
            break;
        }
        case kAttributesOnly: AddEmptyLeaf(e, data); break;
        default: {
            // The leaf is added before its value is read, because a failed restriction looks up
            // the path of the current node and marks that node.
            Leaf* leaf = AddLeaf(e, std::string(), data);
            leaf->SetValue(ProcessSimpleType(e, data));
            break;
        }
        }
        // Attributes belong to m_current, which is the element just finished. Code books are left
        // out because exportCodeBook writes their attributes.
        if (attributes && e->Attributes && e->ElementKind != kCodeBook)
            ProcessAttributes(e->Attributes, data);
    }
}

void TKaXSDExporter::exportCodeBook(Element* e, TKaDataObject* data, bool& found)
{
    if (!OnProcessBookCode)
        raise("TKaXSDExporter::ExportXMLElement neni definovan OnProcessBookCode handler");
    std::string codeText;
    // The item yields either a position in the table or, for a code item, the code text; the two
    // branches below follow that split.
    const std::int64_t index = GetBookCodeData(e, data, codeText);
    const BookCodeItem* table = e->CodeBook;
    if (!table)
        raise("TKaXSDExporter::ExportXMLElement neni definován číselník pro BookCodeItem");
    TKaString key;
    TKaString code(codeText.c_str());
    found = false;
    if (codeText.empty()) {
        // Position 2 picks the third row of the table. With neither a code nor a position the
        // handler is not asked, and the element is marked as wrongly chosen.
        if (index != -1) {
            std::int64_t position = 0;
            for (const BookCodeItem* it = table; it->P1; ++it, ++position) {
                if (position == index) {
                    key = std::to_string(it->Key).c_str();
                    code = it->P1;
                    found = true;
                    break;
                }
            }
            // The search only prepares key and code; the handler's answer decides whether the
            // choice is valid, even when the table had a match.
            found = OnProcessBookCode(this, e, table, static_cast<std::uint32_t>(index), key, code);
        }
    } else {
        for (const BookCodeItem* it = table; it->P1; ++it) {
            if (codeText == it->P1) {
                key = std::to_string(it->Key).c_str();
                found = true;
                break;
            }
        }
        // With a code text there is no position, so the handler gets 0xFFFFFFFF in its place.
        found = OnProcessBookCode(this, e, table, 0xFFFFFFFFu, key, code);
    }
    Element* attrs = CodeBookAttributes();
    if (found) {
        // AddAttribute does not move the cursor, so both attributes end up on the same leaf. Their
        // values are not run through a restriction as in ProcessAttributes.
        AddAttribute(key.c_str(), &attrs[0], data);
        AddAttribute(code.c_str(), &attrs[1], data);
    } else {
        // The element's name goes into the message only when the node has no path that would
        // identify it.
        const bool ownPath = m_current && !Tree::ElementPath(m_current).empty();
        ThrowException((ownPath ? std::string() : elementName(e)) + " chybně vybraná položka", e);
    }
}

void TKaXSDExporter::exportDate(Element* e, TKaDataObject* data)
{
    Leaf* leaf = AddLeaf(e, std::string(), data);
    const std::string text = ProcessSimpleType(e, data);
    int y = 0, m = 0, d = 0;
    std::string error;
    // ParseDate accepts any year from 1 to 9999, so the narrower range is tested separately and
    // gets its own message.
    if (!ParseDate(text, y, m, d))
        error = "- Chybně zadaný formát datumu. formát = den.mesíc.rok";
    else if (y < 1900 || y > 2099)
        error = "- Datum není zadán v povoleném rozsahu: 1.1.1900 - 31.12.2099";
    if (!error.empty()) {
        // An empty text fails ParseDate too, but it means "not filled in" and not a wrong format:
        // the leaf stays empty without an error here.
        if (!text.empty())
            ThrowException(error, e);
        return;
    }
    char buf[16];
    // XML dates run year-month-day, so "5.3.2021" becomes "2021-03-05". The year range checked
    // above keeps the text at ten characters, well inside the buffer.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    leaf->SetValue(buf);
}

void TKaXSDExporter::exportYear(Element* e, TKaDataObject* data)
{
    Leaf* leaf = AddLeaf(e, std::string(), data);
    const std::string text = ProcessSimpleType(e, data);
    if (text.empty())
        return;
    const std::string t = withoutBlanks(text);
    // The number is needed only for the checks; the output is built from the text without blanks.
    double v = 0;
    if (!ParseNumberText(t, v)) {
        ThrowException("Rok musí být číslo", e);
        return;
    }
    // The XML Schema 1.0 year type has no year 0.
    if (v == 0) {
        ThrowException("Rok nesmí být 0", e);
        return;
    }
    std::string out;
    // XML years need at least four digits, with the sign kept in front of the padding: "850"
    // becomes "0850" and "-50" becomes "-0050".
    if (!t.empty() && t[0] == '-') {
        const std::string digits = t.substr(1);
        out = "-" + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
    } else {
        out = std::string(t.size() < 4 ? 4 - t.size() : 0, '0') + t;
    }
    leaf->SetValue(out);
}

bool TKaXSDExporter::ProcessAttributes(Element* attributes, TKaDataObject* data)
{
    if (!data)
        raise(elementName(attributes) + ":TKaXSDExporter::ProcessAttributes - data = NULL");
    Tree* owner = m_current;
    for (Element* a = attributes; a && a->Name; ++a) {
        // AddAttribute attaches to m_current, so the cursor goes back to the owner before each
        // attribute; otherwise the second would hang on the first.
        m_current = owner;
        Leaf* attribute = AddAttribute(std::string(), a, data);
        // While its value is read the attribute is current, so an error message names and marks
        // the attribute and not its element.
        m_current = attribute;
        const std::string text = ProcessSimpleType(a, data);
        if (!text.empty())
            attribute->SetValue(text);
    }
    // The walk continues from the owning element, so the cursor must end where it began.
    m_current = owner;
    return true;
}

std::string TKaXSDExporter::ProcessSimpleType(Element* e, TKaDataObject* data)
{
    if (!data)
        raise(elementName(e) + "TKaXSDExporter::ProcessSimpleType - data = NULL");
    std::unique_ptr<BasicType> value;
    bool has = false;
    // A fixed Value in the schema row takes precedence: the data item is not read and OnEditValue
    // is not asked.
    switch (e->ElementKind) {
    case kInteger:
    case kYear:
    case kNumber:
    case kDecimal: {
        auto number = std::make_unique<BasicTypeEx<double>>();
        if (e->Value) {
            number->SetString(e->Value, false);
            has = true;
        } else {
            double v = 0;
            int bits = 0;
            has = GetIntegerData(e, data, v, bits);
            number = std::make_unique<BasicTypeEx<double>>(v);
        }
        if (e->ElementKind == kDecimal)
            number->SetPrecision(2);
        value = std::move(number);
        break;
    }
    case kText:
    case kDate: {
        std::string text;
        if (e->Value) {
            text = e->Value;
            has = true;
        } else {
            has = GetStringData(e, data, text);
        }
        value = std::make_unique<BasicTypeEx<std::string>>(text);
        break;
    }
    default: raise(elementName(e) + ":TKaXSDExporter::ProcessSimpleType Error:Neni definovan typ hodnoty");
    }
    // A missing value leaves before the restriction is evaluated, so no restriction message arises
    // for an item the valuer has not filled in.
    if (!has)
        return std::string();
    if (!e->Restr)
        raise(elementName(e) + ":TKaXSDExporter::ProcessSimpleType Error:Neni definovana restrikce");
    // The log is emptied so that ProcessRestrException finds the messages of this evaluation
    // alone.
    Log::ReInit();
    if (e->Restr->Evaluate(*value))
        return value->GetString();
    // Evaluate may have adjusted the value it refused; that adjusted text is returned if the
    // valuer agrees to keep it, otherwise the element stays empty and is marked.
    return ProcessRestrException(e) ? value->GetString() : std::string();
}

bool TKaXSDExporter::ProcessRestrException(Element* e)
{
    // An element that is left out of the output is not worth a question: its value is dropped
    // without an error.
    if (Tree::IsOmitted(m_current)) {
        Log::ReInit();
        return false;
    }
    const std::string path = Tree::ElementPath(m_current);
    std::string text;
    std::string section;
    ExtractHlaska(path.c_str(), text, section);
    if (path.empty()) {
        Log::ReInit();
        return false;
    }
    // The bare reason is saved before the wording of the question is added around it; it becomes
    // the error on the node if the value is not kept.
    const std::string first = Log::GetMessage();
    // The value named as the valuer finds it: the page, then the item.
    Log::InsertMessage(FailedValueIntro);
    // Inserted parts go in front of the text, so they are added in reverse: the message reads
    // page, item, intro, reason.
    Log::InsertMessage("položka \"" + text + "\": ");
    if (!section.empty())
        Log::InsertMessage("Stránka \"" + section + "\", ");
    // A terminating failure has no adjusted value to offer: the valuer is not asked, the reason is
    // recorded as an error and the element stays empty.
    const bool terminate = Log::IsTerminate();
    if (terminate)
        Log::AppendMessage(FailedValueFixIt);
    else
        Log::AppendMessage("\nChcete do výstupu zařadit takto upravenou hodnotu?");
    bool yes = false;
    if (!terminate) {
        const bool wait = !WaitText.IsEmpty();
        // The wait window gives way to the question and comes back after it.
        if (wait)
            UI().HideWait();
        yes = UI().AskKeepAdjustedValue(TKaString(Log::GetMessage().c_str()), "Chybné data");
        if (wait)
            UI().ShowWait(WaitText);
    }
    Log::ReInit();
    if (!yes) {
        ThrowException(first, e);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reading values

bool TKaXSDExporter::GetIntegerData(Element* e, TKaDataObject* data, double& value, int& bits)
{
    if (!data)
        raise(elementName(e) + "TKaXSDExporter::GetIntegerData - data = NULL");
    // Reads an item of any supported type as a double and reports its width in bits, which the
    // kBitSet branch needs. On false the caller's value is unchanged.
    if (!OnEditValue)
        raise("Neni definovan handler TKaXSDExporter::OnEditValue");
    const char* key = e->DataKey ? e->DataKey : "";
    const TKaMayBeAbsent keyless(data, !e->DataKey);  // an element without a data item reads the no-value
    bool none = false;
    bool textItem = false;
    std::string text;
    double v = 0;
    bits = 0;
    // Each integer type has one value that stands for "none": the highest one for unsigned types
    // (255 for a byte), the lowest one for signed types (-128 for an int8). A bool is never
    // missing.
    switch (e->ItemType) {
    case DT_BOOL: v = data->GetBool(key) ? 1 : 0; bits = 8; break;
    case DT_BYTE: { const unsigned char b = data->GetByte(key); none = b == 255; v = b; bits = 8; break; }
    case DT_WORD: { const unsigned short w = data->GetWord(key); none = w == 65535; v = w; bits = 16; break; }
    case DT_DWORD: { const std::uint32_t d = data->GetDword(key); none = d == 0xFFFFFFFFu; v = d; bits = 32; break; }
    case DT_INT8: { const signed char i = data->GetInt8(key); none = i == -128; v = i; bits = 8; break; }
    case DT_INT16: { const short i = data->GetInt16(key); none = i == -32768; v = i; bits = 16; break; }
    case DT_INT32: {
        const std::int32_t i = data->GetInt32(key);
        none = i == std::numeric_limits<std::int32_t>::min();
        v = i;
        bits = 32;
        break;
    }
    case DT_DOUBLE: v = data->GetDouble(key); none = std::isnan(v); bits = 64; break;
    case DT_STRING: text = data->GetString(key).c_str(); textItem = true; break;
    case DT_EXPRESSION: text = data->GetExpression(key).c_str(); textItem = true; break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT: {
        TKaRichTextStorage* rich = e->ItemType == DT_RICH_TEXT ? data->GetRichText(key) : data->GetRichString(key);
        if (rich)
            text = rich->GetPlainText().c_str();
        textItem = true;
        break;
    }
    default:
        // A row with neither a data item nor a numeric type simply has no value; with a data item
        // an unsupported type is a fault of the table.
        if (!e->DataKey)
            return false;
        raise(elementName(e) + ":TKaXSDExporter::GetIntegerData: Neznamy typ reference");
    }
    bool converted = true;
    if (textItem) {
        // Blank text counts as missing, unreadable text as 0 with converted false. The two are
        // kept apart because only the second is an error.
        none = withoutBlanks(text).empty();
        converted = !none && ParseNumberText(text, v);
        if (!converted)
            v = 0;
    }
    const double before = v;
    TKaString t(textItem ? text.c_str() : "");
    // The handler sees missing values as well and can refuse any value, but it cannot supply one
    // here: the test of none follows regardless of what it put into v.
    if (!OnEditValue(this, e, t, v, data))
        return false;
    if (none)
        return false;
    // Unreadable text is an error unless the handler put a number in its place. For "abc" v is 0
    // before the call: still 0 afterwards marks the node, 12 is taken as the value.
    if (textItem && !converted && std::fabs(v - before) < 0.0005) {
        ThrowException("Chybně zadané číslo. Hodnota=" + text, e);
        return false;
    }
    value = v;
    return true;
}

bool TKaXSDExporter::GetStringData(Element* e, TKaDataObject* data, std::string& text)
{
    if (!data)
        raise(elementName(e) + "TKaXSDExporter::GetStringData - data = NULL");
    if (!OnEditValue)
        raise("Neni definovan handler TKaXSDExporter::OnEditValue");
    const char* key = e->DataKey ? e->DataKey : "";
    const TKaMayBeAbsent keyless(data, !e->DataKey);  // an element without a data item reads the no-value
    double v = 0;
    text.clear();
    // For a missing number the handler still gets the raw code in v, for example 255 for a byte,
    // together with an empty text.
    auto whole = [&](double x, bool missing) {
        v = x;
        if (!missing)
            text = NumberText(x);
    };
    switch (e->ItemType) {
    case DT_BOOL: text = data->GetBool(key) ? "1" : "0"; v = text == "1"; break;
    case DT_BYTE: { const unsigned char b = data->GetByte(key); whole(b, b == 255); break; }
    case DT_WORD: { const unsigned short w = data->GetWord(key); whole(w, w == 65535); break; }
    case DT_DWORD: { const std::uint32_t d = data->GetDword(key); whole(d, d == 0xFFFFFFFFu); break; }
    case DT_INT8: { const signed char i = data->GetInt8(key); whole(i, i == -128); break; }
    case DT_INT16: { const short i = data->GetInt16(key); whole(i, i == -32768); break; }
    case DT_INT32: {
        const std::int32_t i = data->GetInt32(key);
        whole(i, i == std::numeric_limits<std::int32_t>::min());
        break;
    }
    // Infinity is treated as missing too, since it has no usable text.
    case DT_DOUBLE: { const double d = data->GetDouble(key); whole(d, std::isnan(d) || std::isinf(d)); break; }
    case DT_STRING: text = data->GetString(key).c_str(); break;
    case DT_EXPRESSION: text = data->GetExpression(key).c_str(); break;
    case DT_RICH_STRING:
    case DT_RICH_TEXT: {
        TKaRichTextStorage* rich = e->ItemType == DT_RICH_TEXT ? data->GetRichText(key) : data->GetRichString(key);
        if (rich)
            text = rich->GetPlainText().c_str();
        break;
    }
    default:
        if (!e->DataKey)
            return false;
        raise(elementName(e) + ":TKaXSDExporter::GetStringData: Neznamy typ reference");
    }
    TKaString t(text.c_str());
    // Only the text counts after this call: a change the handler makes to v is dropped. In
    // contrast to GetIntegerData, the handler can fill in a missing value by setting the text.
    if (!OnEditValue(this, e, t, v, data))
        return false;
    text = t.c_str();
    return !text.empty();
}

std::int64_t TKaXSDExporter::GetBookCodeData(Element* e, TKaDataObject* data, std::string& code)
{
    if (!data)
        raise(elementName(e) + "TKaXSDExporter::GetIntegerData - data = NULL");
    const char* key = e->DataKey ? e->DataKey : "";
    const TKaMayBeAbsent keyless(data, !e->DataKey);  // an element without a data item reads the no-value
    code.clear();
    // Answers the position in the code table, or -1 for none. A code item answers -1 as well but
    // fills in the code text, so callers must look at the text first. The 64-bit result holds the
    // whole dword range beside -1.
    switch (e->ItemType) {
    case DT_BYTE: { const unsigned char b = data->GetByte(key); return b == 255 ? std::int64_t(-1) : std::int64_t(b); }
    case DT_WORD: { const unsigned short w = data->GetWord(key); return w == 65535 ? std::int64_t(-1) : std::int64_t(w); }
    case DT_DWORD: { const std::uint32_t d = data->GetDword(key); return d == 0xFFFFFFFFu ? std::int64_t(-1) : std::int64_t(d); }
    // For signed items any negative number means none, not just the lowest one.
    case DT_INT8: { const signed char i = data->GetInt8(key); return i < 0 ? -1 : i; }
    case DT_INT16: { const short i = data->GetInt16(key); return i < 0 ? -1 : i; }
    case DT_INT32: { const std::int32_t i = data->GetInt32(key); return i < 0 ? -1 : i; }
    case DT_BOOK_CODE: code = data->GetBookCode(key).c_str(); return -1;
    default:
        if (!e->DataKey)
            return -1;
        raise(elementName(e) + ":TKaXSDExporter::GetIntegerData: Neznamy typ reference");
    }
}

// ---------------------------------------------------------------------------
// The tree cursor

const ElementArrayDefs* TKaXSDExporter::SelectChoice(std::int32_t value, const ElementArrayDefs* table)
{
    if (!table)
        return nullptr;
    // The first entry with the value wins. A null Elements ends the table, so an entry that is to
    // write nothing still needs an element table consisting of its end row.
    for (const ElementArrayDefs* d = table; d->Elements; ++d)
        if (d->Value == value)
            return d;
    return nullptr;
}

std::uint8_t TKaXSDExporter::resolveOccurrence(Element* e, TKaDataObject* data)
{
    // The handler is required even for rows with a fixed occurrence, so an exporter without it
    // stops at the first element it adds.
    if (!OnEditOccurance)
        raise("OnEditOccurance neni definovan");
    if (e->Occurs != occEvent)
        return e->Occurs;
    const int answer = OnEditOccurance(this, e, data);
    // The answer must be a definite occurrence; a handler may not pass the question back with
    // occEvent or an unknown number.
    if (answer < occRequired || answer > occOmitted)
        raise(elementName(e) + ":neznama occurance(occur == NotSet)");
    return static_cast<std::uint8_t>(answer);
}

void TKaXSDExporter::attach(Tree* node, bool becomesContainer)
{
    describe(node);
    // The first node becomes the root and is owned by m_root. As a leaf it leaves m_container
    // null, so nothing can follow it.
    if (!m_root) {
        m_root.reset(node);
        m_current = node;
        m_container = becomesContainer ? node : nullptr;
        return;
    }
    // The container is null once the root has been closed: an XML document has a single root. The
    // node belongs to nobody yet, so it is freed before the exception.
    if (!m_container) {
        delete node;
        raise("TKaXSDExporter: koren dokumentu nemuze mit dalsi prvky");
    }
    m_container->Add(node);
    // m_current is the node last added, the target of attributes and errors; m_container is the
    // open element that receives the next child. They differ as soon as a leaf is added.
    m_current = node;
    if (becomesContainer)
        m_container = node;
}

void TKaXSDExporter::describe(Tree* node)
{
    // The handler may reword an existing message but is not asked to invent one for a node without
    // it.
    if (OnDescribeElement && node && !node->ElementMessage().empty())
        node->SetElementMessage(OnDescribeElement(this, node->GetElement(), node->ElementMessage()));
}

Node* TKaXSDExporter::AddNode(Element* e, TKaDataObject* data)
{
    // The occurrence is settled before the node is created, as in the other Add methods: the
    // handler or the check of its answer may throw, and a node made earlier would be lost.
    const std::uint8_t occurs = resolveOccurrence(e, data);
    auto* node = new Node(e);
    node->SetOccurs(occurs);
    attach(node, true);
    return node;
}

Leaf* TKaXSDExporter::AddLeaf(Element* e, const std::string& value, TKaDataObject* data)
{
    const std::uint8_t occurs = resolveOccurrence(e, data);
    auto* leaf = new Leaf(e, value);
    leaf->SetOccurs(occurs);
    // The leaf becomes current but does not open: the next element is added beside it.
    attach(leaf, false);
    return leaf;
}

EmptyLeaf* TKaXSDExporter::AddEmptyLeaf(Element* e, TKaDataObject* data)
{
    const std::uint8_t occurs = resolveOccurrence(e, data);
    auto* leaf = new EmptyLeaf(e);
    leaf->SetOccurs(occurs);
    attach(leaf, false);
    return leaf;
}

Leaf* TKaXSDExporter::AddAttribute(const std::string& value, Element* e, TKaDataObject* data)
{
    const std::uint8_t occurs = resolveOccurrence(e, data);
    // An attribute needs an element to hang on, so it cannot be the first thing added to a tree.
    if (!m_current)
        raise(elementName(e) + ": atribut bez prvku");
    auto* attribute = new Leaf(e, value);
    attribute->SetOccurs(occurs);
    describe(attribute);
    // The attribute skips attach, so m_current stays on the element; ProcessAttributes moves it by
    // itself when it needs to.
    return m_current->AddAttribute(attribute);
}

void TKaXSDExporter::ReturnToParent()
{
    if (!m_current || !m_current->Parent())
        return;
    // Closes the open element so that it ends up as m_current, with its parent as m_container. An
    // element without children is already current, so only the container moves up. After children,
    // m_current is the last child: for A with leaf B it moves from B to A, and the container from
    // A to A's parent.
    if (m_current == m_container) {
        m_container = m_container->Parent();
    } else {
        m_current = m_current->Parent();
        m_container = m_current->Parent();
    }
}

void TKaXSDExporter::ThrowException(const std::string& message, Element*)
{
    // Nothing is thrown: the message is recorded on the current node and the walk goes on. The
    // element passed in is not looked at, so m_current must already be the node at fault.
    if (m_current)
        m_current->MarkInvalid(message);
}
