/*
 * Files documents with a SOAP service and keeps a local register of what was filed. A filing
 * creates the submission, sends its documents, fetches the bytes to sign, signs them and sends the
 * signature, in that order. The Add functions compose body lines between BeginSoapEnvelope and
 * EndSoapEnvelope, SendSoapRequest carries them one exchange at a time, and small parsers read the
 * replies. The register lives in Podatelna.dat, with a backup beside it, and is loaded at start
 * before entries are added, updated or removed. A submission enters the register before its
 * signature is sent, and the answer then decides what becomes of the entry.
 */
#include "bank/services/Podatelna.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <thread>
#include <atomic>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastring.h"

#include "Kalix/controls/MessageWindow.h"
#include "bank/services/ServiceAnswerText.h"
#include "platform/crypto/CmsSigner.h"
#include "platform/net/Connectivity.h"
#include "platform/net/NetClient.h"
#include "platform/net/SoapXml.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Threads.h"
#include "platform/vcl/Streams.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Codepage.h"
#include "platform/win/PrivateFile.h"

namespace efiling {

const char* const kServiceNamespace = "http://www.dorvena.cz/soap/";

// Label written into each request's log entry. The entry is composed inside the exchange, so the
// label must be set before the request starts; it stays in force until the next assignment, and
// later steps that set none are logged under the last one.
std::string FilingLogStep;

namespace {

// A list reply is capped by its length (MaxReply); this bounds it again.
constexpr std::size_t kMaxRecords = 1000000;
// A refusal reason longer than this many UTF-16 units is left out whole by ParseFilterPodani, not
// cut.
constexpr std::size_t kMaxReasonUnits = 1023;

// Converts first and escapes second: the program's texts are in code page 1250, while the envelope
// declares UTF-8. Escaping touches ASCII characters only, so the multi-byte sequences pass through
// it intact.
std::string Value(const std::string& text) { return XmlEscape(::Cp1250ToUtf8(text)); }

// Inserts the value as it stands, so text must be escaped by the caller, through Value or
// XmlEscape; plain numbers need neither.
std::string Element(const std::string& name, const std::string& value)
{
    return "      <" + name + ">" + value + "</" + name + ">";
}

// The number of UTF-16 units of valid UTF-8, or none.
std::optional<std::size_t> Utf16Length(const std::string& s)
{
    // Decodes every character fully instead of counting bytes. The two bytes C4 8D give 0x10D and
    // count as one unit; a code point from 0x10000 up needs a surrogate pair and counts as two.
    // Empty text is valid and gives 0.
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n;
        char32_t cp;
        if (c < 0x80) {
            n = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4;
            cp = c & 0x07;
        } else {
            // Bytes 0x80 to 0xBF can only continue a character, and 0xF8 and above do not occur in
            // UTF-8, so neither may start one.
            return std::nullopt;
        }
        // A character cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + n > s.size())
            return std::nullopt;
        for (std::size_t k = 1; k < n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The smallest code point each length may encode, indexed by that length; index 0 is not
        // used. C0 80 decodes to 0, which is below 0x80, so this overlong form is refused.
        // Surrogates and values past 0x10FFFF are refused as well.
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        units += cp >= 0x10000 ? 2 : 1;
        i += n;
    }
    return units;
}

// The most of a fault's code or description that is shown.
constexpr std::size_t kMaxFaultBytes = 64 * 1024;

// Changes the letters a to z only, byte for byte and regardless of the locale. The length stays
// the same, so a position found in the result is valid in the original text too; SoapFaultText
// depends on that.
std::string AsciiUpper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// A fault's code or description as the box shows it: in the service's own
// letters, printable, on one line and cut to a readable length (the whole
// reply goes to the error log).
std::string FaultPartText(const std::string& value)
{
    // Only valid UTF-8 is converted; anything else is kept as being in the program's code page
    // already. Control characters are replaced before the text is shortened.
    return serviceanswer::ShortText(PrintableText(Utf16Length(value) ? ::Utf8ToCp1250(value) : value));
}

// The common opening of the messages about unreadable replies; each user of it appends the
// particular cause.
const char* const kBadReply = "Odpověď služby Dorvena nelze přečíst: ";

// The first element of that local name at or below e, within a few levels
// (a reply's element lies three or four deep in its envelope).
net::XmlElement FirstElementNamed(const net::XmlElement& e, const std::string& localName, int depth)
{
    // Depth 0 still tests the element itself; its children then arrive with a depth of -1 and end
    // the search.
    if (!e || depth < 0)
        return net::XmlElement();
    if (e.LocalName() == localName)
        return e;
    // Goes depth first in document order, so a match deep in an earlier branch wins over a
    // shallower one in a later branch.
    for (const net::XmlElement& child : e.Children(256))
        if (const net::XmlElement found = FirstElementNamed(child, localName, depth - 1))
            return found;
    return net::XmlElement();
}

// The submission's state as the service names it, as the register keeps it:
// the element's text read once (its entities and character references
// decoded by the reader, never a second time), in the program's letters,
// printable, on one line and cut as a fault's text is. Empty when the reply
// is no readable document or names no state.
std::string StateInReply(const std::string& reply)
{
    net::XmlReply xml;
    std::string parseError;
    if (!xml.Parse(reply, parseError))
        return std::string();
    // The local name alone is compared, so the state is found whatever namespace prefix the reply
    // uses.
    const net::XmlElement state = FirstElementNamed(xml.Root(), "ID_PodaniStav", 8);
    return state ? FaultPartText(state.Text(kMaxFaultBytes)) : std::string();
}

}  // namespace

// -------------------------------------------------------------- messages

static void AppendBase64Lines(std::string& out, const std::string& bytes, std::size_t reserveAfter);

// Not idempotent: "&lt;" would come out as "&amp;lt;", so a text must pass through here exactly
// once. Both kinds of quotes are escaped too, which makes the result usable in attributes as well
// as in elements.
std::string XmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Starts both line lists afresh. The operation named here must be the one whose element is added
// next, and EndSoapEnvelope must follow to close what is opened here.
void BeginSoapEnvelope(TLines& body, TLines& header, const std::string& operation)
{
    body.clear();
    header.clear();
    header.push_back(std::string("SOAPAction: \"") + kServiceNamespace + operation + "\"");
    // SendSoapRequest recognises this line by its exact "Content-Type: " prefix and passes the
    // value separately from the other headers.
    header.push_back("Content-Type: text/xml; charset=utf-8");
    body.push_back("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    body.push_back("<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                   "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">");
    body.push_back("  <soap:Body>");
}

void EndSoapEnvelope(TLines& body)
{
    body.push_back("  </soap:Body>");
    body.push_back("</soap:Envelope>");
}

std::string JoinLines(TLines&& lines)
{
    // A request carrying a document is one long line among short ones: the
    // text is built in that line's own buffer, so that the document is not
    // copied once more.
    std::size_t size = 0, longest = 0;
    // Each line is counted with its CR LF, so size is the exact length of the result. Of equally
    // long lines the first is taken as the longest.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        size += lines[i].size() + 2;
        if (lines[i].size() > lines[longest].size())
            longest = i;
    }
    // The in-place way pays only for a line of at least 65536 bytes whose buffer already has room
    // for everything. Otherwise the lines are copied by the other overload, with the same result.
    if (lines.empty() || lines[longest].capacity() < size || lines[longest].size() < (1u << 16))
        return JoinLines(static_cast<const TLines&>(lines));
    std::string out = std::move(lines[longest]);
    std::size_t before = 0;
    for (std::size_t i = 0; i < longest; ++i)
        before += lines[i].size() + 2;
    const std::size_t length = out.size();
    // The capacity was checked above, so this grows the text within its buffer and the document is
    // not moved to a new one.
    out.resize(size);
    char* o = out.data();
    // The long line must move before the earlier lines are written, since they go where its start
    // lies now. With "ab", a line of 100000 bytes and "c", it moves to offset 4 and the total is 4
    // + 100002 + 3 = 100009. Source and target overlap, hence memmove and not memcpy.
    std::memmove(o + before, o, length);
    for (std::size_t i = 0; i < longest; ++i) {
        std::memcpy(o, lines[i].data(), lines[i].size());
        o += lines[i].size();
        *o++ = '\r';
        *o++ = '\n';
    }
    // The long line already stands in its place; only its line end is still to be written.
    o += length;
    *o++ = '\r';
    *o++ = '\n';
    for (std::size_t i = longest + 1; i < lines.size(); ++i) {
        std::memcpy(o, lines[i].data(), lines[i].size());
        o += lines[i].size();
        *o++ = '\r';
        *o++ = '\n';
    }
    // One of the lines has been moved from, so the caller gets an empty list back and not one with
    // a gap.
    lines.clear();
    return out;
}

// Every line ends with CR LF, the last one included. The overload above must give exactly the same
// bytes.
std::string JoinLines(const TLines& lines)
{
    std::size_t size = 0;
    for (const std::string& l : lines)
        size += l.size() + 2;
    std::string out;
    out.reserve(size);
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// Declares the service's namespace as the default on the operation's element, so the elements
// nested in it, written without a prefix, belong to it too.
static std::string Open(const char* operation)
{
    return std::string("    <") + operation + " xmlns=\"" + kServiceNamespace + "\">";
}

static std::string Close(const char* operation) { return std::string("    </") + operation + ">"; }

void AddPodaniTypFilter(TLines& body)
{
    body.push_back(std::string("    <PodaniTyp_Filter xmlns=\"") + kServiceNamespace + "\" />");
}

void AddPodaniNew(TLines& body, const std::string& predmet, int typeId)
{
    body.push_back(Open("Podani_New"));
    body.push_back(Element("Predmet", Value(predmet)));
    body.push_back(Element("ID_PodaniTyp", std::to_string(typeId)));
    body.push_back(Close("Podani_New"));
}

// Writes one document as an element of the request. The two names and the type are program texts
// and go through Value; the content becomes Base64, whose characters need no escaping.
void AddDokumentNewPodani(TLines& body, int podaniId, const std::string& displayName, const std::string& obsah,
                          const std::string& bytes, const std::string& documentType)
{
    body.push_back(Open("Dokument_New_Podani"));
    body.push_back(Element("ID_Podani", std::to_string(podaniId)));
    body.push_back(Element("DisplayName", Value(displayName)));
    body.push_back(Element("Obsah", Value(obsah)));
    // The first Base64 line follows the opening tag directly, and each ends with CR LF, so the
    // closing tag stands on a line of its own. The spare 4096 bytes let JoinLines build the
    // request in this buffer; if the rest needs more, it copies instead.
    std::string content = "      <ObsahBase64>";
    // Room for the rest of the request, joined in this buffer.
    AppendBase64Lines(content, bytes, 4096);
    content += "</ObsahBase64>";
    // Moved so that the spare capacity goes along; a copy need not keep it, and JoinLines would
    // then have to copy the document again.
    body.push_back(std::move(content));
    body.push_back(Element("ID_DokumentTyp", Value(documentType)));
    body.push_back(Close("Dokument_New_Podani"));
}

void AddPodaniViewStav(TLines& body, int podaniId)
{
    body.push_back(Open("Podani_View_Stav"));
    body.push_back(Element("ID", std::to_string(podaniId)));
    body.push_back(Close("Podani_View_Stav"));
}

void AddPodaniEditOdeslano(TLines& body, int podaniId)
{
    body.push_back(Open("Podani_Edit_Odeslano"));
    body.push_back(Element("ID", std::to_string(podaniId)));
    body.push_back(Close("Podani_Edit_Odeslano"));
}

// Only the submission's number narrows this query: the state and the type are sent empty, and both
// ends of the date range carry the same fixed value.
void AddPodaniFilterPodatelna(TLines& body, int podaniId)
{
    body.push_back(Open("Podani_Filter_Podatelna"));
    body.push_back("      <ID_PodaniStav></ID_PodaniStav>");
    body.push_back("      <Key_PodaniTyp></Key_PodaniTyp>");
    body.push_back("      <From_DatumPoriz>0001-01-01T00:00:00</From_DatumPoriz>");
    body.push_back("      <To_DatumPoriz>0001-01-01T00:00:00</To_DatumPoriz>");
    body.push_back(Element("ID", std::to_string(podaniId)));
    body.push_back(Close("Podani_Filter_Podatelna"));
}

// The signature is escaped but not converted from code page 1250, unlike the texts that go through
// Value.
void AddPodaniEditPodepsano(TLines& body, int podaniId, const std::string& signPart)
{
    body.push_back(Open("Podani_Edit_Podepsano"));
    body.push_back(Element("ID", std::to_string(podaniId)));
    body.push_back(Element("SignPart", XmlEscape(signPart)));
    body.push_back(Close("Podani_Edit_Podepsano"));
}

// Appends the Base64 lines of bytes to out.
static void AppendBase64Lines(std::string& out, const std::string& bytes, std::size_t reserveAfter)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Every started group of three bytes gives four characters and every started run of 80
    // characters one line. For 61 bytes that is 84 characters on 2 lines, 88 bytes with the line
    // ends. Empty input gives no line at all.
    const std::size_t chars = 4 * ((bytes.size() + 2) / 3);
    const std::size_t lines = (chars + 79) / 80;
    const std::size_t start = out.size();
    // The reservation comes before the resize so that the buffer, with its spare room, is
    // allocated at most once.
    out.reserve(start + chars + 2 * lines + reserveAfter);
    out.resize(start + chars + 2 * lines);
    char* o = out.data() + start;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    // 60 bytes make one full line of 80 characters.
    std::size_t i = 0;
    while (i < n) {
        // As 60 is divisible by 3, an incomplete group can occur only at the very end of the
        // input, and padding never lands inside the text.
        const std::size_t end = std::min(n, i + 60);
        for (; i + 3 <= end; i += 3) {
            const unsigned v = (p[i] << 16) | (p[i + 1] << 8) | p[i + 2];
            o[0] = alphabet[v >> 18];
            o[1] = alphabet[(v >> 12) & 63];
            o[2] = alphabet[(v >> 6) & 63];
            o[3] = alphabet[v & 63];
            o += 4;
        }
        if (i < end) {
            // One or two bytes are left. The single byte "M" (0x4D) gives "TQ==", and "Ma" gives
            // "TWE=": bits that are not there count as zero, and whole missing characters become
            // "=".
            const bool two = i + 1 < end;
            const unsigned v = (p[i] << 16) | (two ? p[i + 1] << 8 : 0);
            o[0] = alphabet[v >> 18];
            o[1] = alphabet[(v >> 12) & 63];
            o[2] = two ? alphabet[(v >> 6) & 63] : '=';
            o[3] = '=';
            o += 4;
            i = end;
        }
        *o++ = '\r';
        *o++ = '\n';
    }
}

std::string Base64Lines(const std::string& bytes)
{
    std::string out;
    AppendBase64Lines(out, bytes, 0);
    return out;
}

// -------------------------------------------------------------- replies

std::optional<int> NumberAfterTag(std::string_view reply, std::string_view tag)
{
    // A missing tag gives 0, and so does a tag with no digit right after it; "<ID>42</ID>" gives
    // 42. Only a number beyond the range of int gives no value, so the callers have to tell 0 from
    // success themselves.
    const std::size_t at = reply.find(tag);
    if (at == std::string_view::npos)
        return 0;
    long long n = 0;
    for (std::size_t i = at + tag.size(); i < reply.size() && reply[i] >= '0' && reply[i] <= '9'; ++i) {
        n = n * 10 + (reply[i] - '0');
        // Tested after every digit, so n is at most INT_MAX before the next multiplication and
        // cannot overflow, however many digits follow.
        if (n > INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(n);
}

// Returns the raw text up to the first closing tag after the opening one, with entities left
// undecoded. A missing tag and an empty element both give an empty string and cannot be told apart
// here.
std::string TextBetween(std::string_view reply, std::string_view open, std::string_view close)
{
    const std::size_t at = reply.find(open);
    if (at == std::string_view::npos)
        return std::string();
    const std::size_t from = at + open.size();
    const std::size_t to = reply.find(close, from);
    if (to == std::string_view::npos)
        return std::string();
    return std::string(reply.substr(from, to - from));
}

// Reads the list by its tags and not through the XML reader. It either returns the complete list
// or leaves the list empty with an error set; a partial list is never handed on.
bool ParseTypyPodani(const std::string& reply, TSeznamTypuPodani& list, std::string& error)
{
    list.clear();
    error.clear();
    static const std::string_view kEnd = "</DisplayName>";
    const std::string_view all(reply);
    std::size_t pos = 0;
    // Each record runs from pos to its "</DisplayName>", so that element has to be the last of
    // those read from a record. The search goes on behind it and ends when no further "<ID>"
    // follows.
    while (all.find("<ID>", pos) != std::string_view::npos) {
        const std::size_t end = all.find(kEnd, pos);
        // The record: from where the former ended to its own end.
        const std::string_view record =
            end == std::string_view::npos ? std::string_view() : all.substr(pos, end + kEnd.size() - pos);
        // Without a closing tag the record is empty and the number comes out as 0; the test of end
        // below is what catches that case.
        const std::optional<int> id = NumberAfterTag(record, "<ID>");
        if (end == std::string_view::npos || !id || list.size() >= kMaxRecords) {
            list.clear();
            error = std::string(kBadReply) + "seznam typů podání je neúplný.";
            return false;
        }
        TTypPodani t;
        t.ID = *id;
        t.Key = TextBetween(record, "<Key>", "</Key>");
        t.DisplayName = TextBetween(record, "<DisplayName>", kEnd);
        list.push_back(std::move(t));
        pos = end + kEnd.size();
    }
    return true;
}

static bool ParseInt(const std::string& text, int& value)
{
    // The longest int, "-2147483648", has 11 characters, so a longer text is refused at once and
    // the sum cannot overflow long long. A plus sign, spaces, leading zeros beyond that length or
    // a lone minus are refused too, and value is then left as it was.
    if (text.empty() || text.size() > 11)
        return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    long long n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        n = n * 10 + (text[i] - '0');
    }
    if (text[0] == '-')
        n = -n;
    if (n < INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

// Works like ParseTypyPodani, with "</DuvodOdmitnuti>" as the end of a record. One unusable record
// empties the whole list.
bool ParseFilterPodani(const std::string& reply, TSeznamFilterPodani& list, std::string& error)
{
    list.clear();
    error.clear();
    static const std::string_view kEnd = "</DuvodOdmitnuti>";
    const std::string_view all(reply);
    std::size_t pos = 0;
    while (all.find("<ID>", pos) != std::string_view::npos) {
        const std::size_t end = all.find(kEnd, pos);
        TFilterPodani f;
        if (end == std::string_view::npos || list.size() >= kMaxRecords) {
            list.clear();
            error = std::string(kBadReply) + "seznam podání je neúplný.";
            return false;
        }
        const std::string_view record = all.substr(pos, end + kEnd.size() - pos);
        // Stricter than the reading of the type list: an empty, partly numeric or overflowing
        // number is an error here, while NumberAfterTag would take a missing or non-numeric one
        // for 0.
        if (!ParseInt(TextBetween(record, "<ID>", "</ID>"), f.ID)) {
            list.clear();
            error = std::string(kBadReply) + "číslo podání \"<ID>\" není celé číslo.";
            return false;
        }
        f.CP = TextBetween(record, "<CP>", "</CP>");
        f.Predmet = TextBetween(record, "<Predmet>", "</Predmet>");
        f.ID_PodaniStav = TextBetween(record, "<ID_PodaniStav>", "</ID_PodaniStav>");
        f.DatumPrevzeti = TextBetween(record, "<DatumPrevzeti>", "</DatumPrevzeti>");
        const std::string reason = TextBetween(record, "<DuvodOdmitnuti>", kEnd);
        // The reason is meant for display and the record is useful without it. One that is not
        // valid UTF-8 or is too long therefore just stays empty, and the record is still added.
        const std::optional<std::size_t> units = Utf16Length(reason);
        if (!reason.empty() && units && *units <= kMaxReasonUnits)
            f.DuvodOdmitnuti = PrintableText(::Utf8ToCp1250(reason));
        list.push_back(std::move(f));
        pos = end + kEnd.size();
    }
    return true;
}

// Replaces control characters by question marks one for one, so the length is kept. Tab, CR and LF
// stay, and so do bytes from 0x80 up, which are letters in code page 1250.
std::string PrintableText(std::string text)
{
    for (char& c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F)
            c = '?';
    }
    return text;
}

// A plain text search that needs neither well-formed XML nor a status, but does need the "soap:"
// prefix and tags without attributes. ServiceFaultText is the strict counterpart, which reads the
// document properly.
bool SoapFaultText(const std::string& reply, std::string& text)
{
    text.clear();
    const std::string upper = AsciiUpper(reply);
    if (upper.find("<SOAP:FAULT>") == std::string::npos)
        return false;
    // The tags are found in any case; the texts are the reply's own.
    auto between = [&](std::string_view open, std::string_view close) {
        const std::size_t from = upper.find(open);
        if (from == std::string::npos)
            return std::string();
        const std::size_t to = upper.find(close, from + open.size());
        if (to == std::string::npos)
            return std::string();
        // Positions found in the upper-case copy are applied to the reply itself, which works
        // because both have the same length. A part longer than 64 KiB is cut.
        return reply.substr(from + open.size(), std::min(to - from - open.size(), kMaxFaultBytes));
    };
    const std::string code = FaultPartText(between("<FAULTCODE>", "</FAULTCODE>"));
    const std::string description = FaultPartText(between("<FAULTSTRING>", "</FAULTSTRING>"));
    text = "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: " + code + "\r\n\r\nPopis chyby:\r\n" +
           description;
    return true;
}

bool ServiceFaultText(int status, const std::string& reply, std::string& text)
{
    text.clear();
    // A SOAP 1.1 service answers a refusal with HTTP 500 and a fault in its
    // envelope's body; a gateway's error page, or any page that merely
    // carries such text, is no answer of the service.
    if (status != 500)
        return false;
    // The reply must be readable as a document before its root is asked for; a reply that merely
    // contains fault-like text does not get past this test.
    net::XmlReply xml;
    std::string parseError;
    if (!xml.Parse(reply, parseError) || xml.Root().LocalName() != "Envelope")
        return false;
    // The envelope, its body and the fault in the namespace of SOAP 1.1,
    // which the service speaks; the same names in no namespace, in another
    // one or in SOAP 1.2 are no answer of the service's own.
    static const std::string kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
    const net::XmlElement envelope = xml.Root();
    const net::XmlElement body = envelope.Child("Body");
    // An envelope without a body yields an empty element here, so one test of fault below covers
    // both a missing body and a missing fault.
    const net::XmlElement fault = body ? body.Child("Fault") : net::XmlElement();
    if (!fault || envelope.NamespaceUri() != kSoap11 || body.NamespaceUri() != kSoap11 ||
        fault.NamespaceUri() != kSoap11)
        return false;
    // A fault without this child gives an empty text, and the message is still shown with that
    // part blank.
    auto item = [&](const char* name) {
        const net::XmlElement e = fault.Child(name);
        const std::string value = e ? e.Text(kMaxFaultBytes) : std::string();
        return FaultPartText(value);
    };
    text = "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: " + item("faultcode") +
           "\r\n\r\nPopis chyby:\r\n" + item("faultstring");
    return true;
}

std::string WinInetErrorText(int code) { return net::InternetErrorText(code); }

// -------------------------------------------------------------- logs

static const std::string kStars(50, '*');

// Replaces the content of the three elements by its length and hash, so the log stays small and an
// entry can still be compared with a file. "<SignPart>abc</SignPart>" keeps its tags and gets "[3
// B, SHA-256 ...]" between them. Each name is handled in a pass of its own over the result of the
// previous one.
std::string MaskSecrets(const std::string& text)
{
    // The search includes the opening bracket, so looking for "SignPart" does not also match
    // inside "<ToSignPart>".
    static const char* const names[] = {"ObsahBase64", "ToSignPart", "SignPart"};
    std::string in = text;
    for (const char* name : names) {
        const std::string open = std::string("<") + name + ">";
        const std::string close = std::string("</") + name + ">";
        if (in.find(open) == std::string::npos)
            continue;
        std::string out;
        out.reserve(in.size());
        std::size_t done = 0, pos;
        while ((pos = in.find(open, done)) != std::string::npos) {
            const std::size_t from = pos + open.size();
            const std::size_t to = in.find(close, from);
            if (to == std::string::npos)
                break;
            // Copies up to and including the opening tag. Setting done to the start of the closing
            // tag makes the next copy bring that tag along.
            out.append(in, done, from - done);
            out += "[" + std::to_string(to - from) + " B, SHA-256 " + cms::Sha256Hex(in.data() + from, to - from) + "]";
            done = to;
        }
        out.append(in, done, std::string::npos);
        in = std::move(out);
    }
    return in;
}

std::string RequestLogEntry(const std::string& header, const std::string& body)
{
    // The header text comes from JoinLines and ends with its own line end, so the body can follow
    // it directly.
    return kStars + "\r\n" + FilingLogStep + "\r\nRequest\r\nHead\r\n" + header + MaskSecrets(body) + "\r\n";
}

std::string ResponseLogEntry(const std::string& reply)
{
    return kStars + "\r\nResponse\r\n" + MaskSecrets(reply) + "\r\n";
}

std::string ErrorLogEntry(const std::string& reply)
{
    return kStars + "\r\nError Response\r\n" + MaskSecrets(reply) + "\r\n";
}

// An empty file name means no log. The name is in the program's code page and is converted for the
// platform calls; the entry is written with the bytes it has.
void AppendLog(const std::string& file, const std::string& entry, std::uint64_t limit)
{
    if (file.empty())
        return;
    const std::string path = ::Cp1250ToUtf8(file);
    // A limit of 0 lets the file grow without bound. Otherwise the file is renamed to ".1" before
    // an entry would push it over: with a limit of 1000, a file of 900 bytes and an entry of 200,
    // the entry starts a new file. One former part is kept.
    if (limit > 0) {
        const platform::FileInfo info = platform::Examine(path, true);
        // An empty file is not set aside, so an entry that alone exceeds the limit is still
        // written.
        if (info.exists && !info.isLink && info.size > 0 && info.size + entry.size() > limit) {
            // The former part goes; a link in its place is removed, not followed.
            platform::DeleteFileAt(path + ".1");
            platform::MovePath(path, path + ".1");
        }
    }
    platform::AppendPrivateFile(path, entry);
}

// The request and response log passes its configured limit; the error log leaves it at the default
// of 0 and is not divided.
static void Log(bool enabled, const std::string& file, const std::string& entry, std::uint64_t limit = 0)
{
    if (enabled)
        AppendLog(file, entry, limit);
}

// -------------------------------------------------------------- client

static bool SafeHost(const std::string& host)
{
    // Letters, digits, dots and hyphens only, up to 253 characters, the longest a DNS name can be.
    // A port, a path or a user name written into the host setting is therefore refused and cannot
    // change the meaning of the address built from it.
    if (host.empty() || host.size() > 253)
        return false;
    for (unsigned char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
            return false;
    return true;
}

static bool SafeService(const std::string& service)
{
    // The path must start with a slash, because it is put right behind the host or the port.
    // Spaces, control and non-ASCII characters, backslashes and the marks that start a query or a
    // fragment are refused.
    if (service.empty() || service[0] != '/' || service.size() > 1000)
        return false;
    for (unsigned char c : service)
        if (c <= 0x20 || c >= 0x7F || c == '#' || c == '?' || c == '\\')
            return false;
    return true;
}

// Tells the user itself when there is no connection, so a caller that gets false has no message of
// its own to add.
bool TPodatelna::CheckConnection()
{
    if (net::IsOnline())
        return true;
    ShowMessageBox("Připojení k internetu se nezdařilo. Zkontrolujte své připojení k síti internet.\r\n",
                   "Upozornění programu Vestora", MB_OK | MB_ICONWARNING);
    return false;
}

const char* const kCancelledText = "Komunikace se službou Dorvena byla přerušena uživatelem.";

// Sends one request and returns the service's reply; on failure the reply is empty and error holds
// the message. The body is taken by value so that it can be moved into the request. The optional
// read runs inside the exchange, on the worker if there is one, so it must not touch windows; an
// error it sets fails the whole request.
std::string TPodatelna::SendSoapRequest(TLines body, const TLines& header, std::string& error,
                                        const std::function<void(const std::string&, std::string&)>& read)
{
    error.clear();
    // Both flags describe the latest request only. A caller that needs them must ask before it
    // starts another one.
    cancelled_ = false;
    unanswered_ = false;
    // A second request while one is running is refused, not queued. This comes before the guard
    // below exists, so a refused call does not clear the flag of the running one.
    if (busy_) {
        error = "Na Vuvivir se právě odesílá jiné podání. Počkejte, až skončí.";
        return std::string();
    }
    if (!SafeHost(settings_.Host) || !SafeService(settings_.Service)) {
        error = "Adresa služby Vuvivir (\"Host\" a \"Service\" ve skupině Quorvia nastavení) není platná.";
        return std::string();
    }
    busy_ = true;
    // Clears the flag on each way out, including the early returns for a bad proxy and an
    // exception; otherwise every later request would be refused as busy.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy_};

    net::HttpPostRequest request;
    // The default port 443 is left out of the address; another one, such as 8443, is added as
    // ":8443".
    request.url = "https://" + settings_.Host + (settings_.Port != 443 ? ":" + std::to_string(settings_.Port) : "") +
                  settings_.Service;
    // The content type has a field of its own in the request and is taken out of the list, so it
    // is not passed twice.
    for (const std::string& line : header) {
        static const std::string kType = "Content-Type: ";
        if (line.compare(0, kType.size(), kType) == 0)
            request.contentType = line.substr(kType.size());
        else
            request.headers.push_back(line);
    }
    // Kept for the log. The body is joined by moving its lines, so from the next line on
    // request.body holds the only copy of it.
    const std::string headerText = JoinLines(header);
    request.body = JoinLines(std::move(body));
    request.maxReply = settings_.MaxReply;
    request.timeoutSeconds = settings_.TimeoutSeconds;
    request.caFile = settings_.CaFile;
    // The certificate is presented to the server during the connection. It is the same file
    // SignToSignPart signs with, so both uses share one passphrase setting. Without a file none is
    // presented.
    if (!settings_.Certificate.empty()) {
        request.clientP12 = ::Cp1250ToUtf8(settings_.Certificate);
        request.clientP12Passphrase = ::Cp1250ToUtf8(settings_.Passphrase);
    }
    // A proxy that is switched on but has no server name is ignored, and the request goes out
    // directly; one with an unusable name or port stops the request with a message.
    if (settings_.UsedProxy && !settings_.ProxyServer.empty()) {
        if (!SafeHost(settings_.ProxyServer) || settings_.ProxyPort <= 0 || settings_.ProxyPort > 65535) {
            error = "Proxy server v nastavení skupiny Quorvia není platný.";
            return std::string();
        }
        request.proxy = settings_.ProxyServer + ":" + std::to_string(settings_.ProxyPort);
    }

    // The exchange and the reading of its reply: no window is touched here.
    const TEFilingSettings settings = settings_;
    // The exchange below fills reply, unanswered and error through references, possibly on another
    // thread, and they are evaluated only once it is done.
    std::string reply;
    bool unanswered = false;
    auto exchange = [&](const std::atomic<bool>* cancel, const std::function<void(int)>& progress) {
        // Logged before sending, so a request that never gets an answer is in the log too.
        Log(settings.ZLogEnabled, settings.ZLogFile, RequestLogEntry(headerText, request.body), settings.ZLogLimit);
        net::TransferEvents events;
        events.cancel = cancel;
        events.progress = progress;
        const net::TransferResult result = net::HttpPost(request, reply, events);
        // Whatever timer ended the transfer, past the deadline it is the
        // deadline the user is told of.
        const bool overdue = result.deadlinePassed;
        // The request may have reached the service, and the service's own
        // answer was not read (no whole reply, a gateway's error page, a
        // reply that is no SOAP message): the service may have acted on it.
        // Only its own fault, or a request that never left, says it did not.
        unanswered = net::DeliveryOf(result) != net::Delivery::NotSent;
        // Sets the message and drops whatever was received, but leaves unanswered as the delivery
        // determined it: a failure here does not tell whether the service has acted.
        auto fail = [&](std::string text) {
            error = std::move(text);
            reply.clear();
        };
        // The particular causes are tested before the general error code, so a cancelled,
        // oversized or overdue transfer is not reported as a mere connection failure.
        if (result.cancelled)
            return fail(kCancelledText);
        // The shift by 20 bits turns bytes into MiB: 8388608 is shown as 8.
        if (result.tooLong)
            return fail("Odpověď služby Dorvena je delší než " + std::to_string(settings.MaxReply >> 20) +
                        " MiB, a proto nebyla přečtena.");
        // The address tried, in the program's own words.
        if (overdue)
            return fail("Služba Dorvena na adrese " + request.url + " neodpověděla do " +
                        std::to_string(settings.TimeoutSeconds) + " s; spojení bylo ukončeno.");
        if (result.code != 0) {
            // Two codes get an explanation of their own. Code 12044 is reported as a certificate
            // file the passphrase did not open, but only if a file is set; otherwise it falls
            // through to the general message.
            const int code = net::InternetErrorCode(result);
            if (code == 12044 && !settings.Certificate.empty())
                return fail("Certifikát " + settings.Certificate +
                            " se nepodařilo otevřít zadaným heslem. Zkontrolujte heslo k certifikátu a soubor s "
                            "certifikátem.");
            const std::string tried = "Spojení se službou Dorvena na adrese " + request.url + " se nezdařilo: " +
                                      net::TransferFailureText(result) + ".";
            // The server's certificate was issued for another name. The names in it are shown when
            // they are known, which helps to recognise a mistyped host.
            if (code == 12038)
                return fail(tried + "\n\nServer " + settings.Host +
                            " poslal certifikát vydaný pro jméno " +
                            (result.certificateNames.empty() ? std::string("jiného serveru")
                                                             : ::Utf8ToCp1250(result.certificateNames)) +
                            ". Spojení nebylo navázáno; zkontrolujte adresu služby (\"Host\" ve skupině Quorvia "
                            "nastavení).");
            return fail(tried);
        }
        // Neither an error code nor an HTTP status: no exchange took place at all.
        if (!result.ok && result.status == 0)
            return fail("Požadavek na Vuvivir nelze sestavit.");
        Log(settings.ZLogEnabled, settings.ZLogFile, ResponseLogEntry(reply), settings.ZLogLimit);
        // The service's own fault is looked for before the status is judged, because it arrives
        // with status 500 and would otherwise be reported as a bare HTTP error. As it is a
        // definite refusal, unanswered is cleared. Of all the failures only this one goes to the
        // error log.
        if (ServiceFaultText(result.status, reply, error)) {
            unanswered = false;
            Log(settings.ELogEnabled, settings.ELogFile, ErrorLogEntry(reply));
            reply.clear();
            return;
        }
        net::XmlReply xml;
        std::string parseError;
        const bool envelope = xml.Parse(reply, parseError) && xml.Root().LocalName() == "Envelope";
        // An error page (a gateway's, or one a proxy sends with 200) says
        // what it is by its title, as the cadastre's search tells it.
        std::string page;
        // A page is looked for only when the reply is no envelope, so a proper answer is not
        // mistaken for one because of a text it carries.
        const bool isPage = !envelope && serviceanswer::HtmlPageText(reply, page);
        const std::string pageText = isPage ? serviceanswer::ShortText(::Utf8ToCp1250(page)) : std::string();
        // Judged before isPage, so a page that came with status 502 is reported with both its
        // number and its text; the branch after this one is left with pages sent under a success
        // status.
        if (result.status < 200 || result.status > 299)
            return fail("Služba Dorvena odpověděla chybou HTTP " + std::to_string(result.status) +
                        (pageText.empty() ? std::string(".") : ": " + pageText));
        if (isPage)
            return fail("Služba Dorvena odpověděla chybou: " +
                        (pageText.empty() ? std::string("stránka bez textu") : pageText));
        if (!envelope)
            return fail(std::string(kBadReply) + "není to zpráva SOAP.");
        // Reached only by an envelope with a success status, so read need not deal with error
        // pages or faults.
        if (read)
            read(reply, error);
        // An error from read empties the reply and leaves unanswered set: the service did
        // something, but its answer could not be understood.
        if (!error.empty())
            reply.clear();
        else
            unanswered = false;
    };
    // Off the main thread, or without an application, the exchange simply
    // runs here; on the main thread it runs on a worker under the wait
    // window.
    if (!Application || !TThread::IsMainThread()) {
        // No cancel flag and no progress are given here, so a request made this way ends only by
        // itself or by its deadline.
        exchange(nullptr, nullptr);
        unanswered_ = unanswered;
        return reply;
    }
    // A wait window set beforehand is used as it is, which lets one window span several requests.
    // Only when there is none is one made for this request, and it goes away on return.
    std::unique_ptr<MessageWindow> own;
    MessageWindow* wait = wait_;
    if (!wait) {
        own = std::make_unique<MessageWindow>("Probíhá komunikace se službou Dorvena ...", crHourGlass, false);
        wait = own.get();
    }
    const bool finished = wait->RunWork([&](TWaitWork& work) {
        exchange(&work.Cancel(), [&work](int percent) { work.Progress(percent); });
    });
    // A wait that was stopped counts as unanswered whatever the worker noted, because the request
    // may already have left.
    unanswered_ = unanswered || !finished;
    // The user's stop takes precedence over any message the exchange produced, and a reply that
    // came in the meantime is discarded.
    if (!finished) {
        cancelled_ = true;
        error = kCancelledText;
        reply.clear();
    }
    return reply;
}

// Fetches the types of submissions. The list is filled by the reader inside the exchange; the
// returned reply itself is not needed.
bool TPodatelna::PodaniTypFilter(TSeznamTypuPodani& list, std::string& error)
{
    list.clear();
    TLines body, header;
    BeginSoapEnvelope(body, header, "PodaniTyp_Filter");
    AddPodaniTypFilter(body);
    EndSoapEnvelope(body);
    // The list is read on the exchange's worker: a long one keeps no window
    // waiting.
    SendSoapRequest(std::move(body), header, error,
                    [&list](const std::string& reply, std::string& e) { ParseTypyPodani(reply, list, e); });
    // Covers a wait that was stopped after the reader had already filled the list: a failed call
    // hands no entries on.
    if (!error.empty())
        list.clear();
    return error.empty();
}

// Takes the new number out of a reply that creates something. An earlier error is left as it is; a
// reply without a number gives 0 with no error set, so callers treat 0 as failure even when the
// message is empty.
static int IdOf(const std::string& reply, std::string& error)
{
    if (!error.empty())
        return 0;
    const std::optional<int> id = NumberAfterTag(reply, "<ID>");
    if (!id) {
        error = std::string(kBadReply) + "číslo \"<ID>\" je mimo rozsah.";
        return 0;
    }
    return *id;
}

// Takes two exchanges: the types are fetched first to turn the key into the number the service
// expects. A failure of the first prevents the second.
int TPodatelna::PodaniNew(const std::string& predmet, const std::string& typeKey, std::string& error)
{
    TSeznamTypuPodani types;
    if (!PodaniTypFilter(types, error))
        return 0;
    // Stays 0 if no type has the key, and is then sent as 0. If several have it, the last one
    // counts.
    int typeId = 0;
    for (const TTypPodani& t : types)
        if (t.Key == typeKey)
            typeId = t.ID;
    TLines body, header;
    BeginSoapEnvelope(body, header, "Podani_New");
    AddPodaniNew(body, predmet, typeId);
    EndSoapEnvelope(body);
    const std::string reply = SendSoapRequest(std::move(body), header, error);
    return IdOf(reply, error);
}

// Returns the number of the stored document, or 0 on failure. The submission must exist already,
// as podaniId comes from PodaniNew.
int TPodatelna::DokumentNewPodani(int podaniId, const std::string& displayName, const std::string& obsah,
                                  const std::string& bytes, const std::string& documentType, std::string& error)
{
    TLines body, header;
    BeginSoapEnvelope(body, header, "Dokument_New_Podani");
    AddDokumentNewPodani(body, podaniId, displayName, obsah, bytes, documentType);
    EndSoapEnvelope(body);
    const std::string reply = SendSoapRequest(std::move(body), header, error);
    return IdOf(reply, error);
}

std::string TPodatelna::PodaniViewStav(int podaniId, std::string& error)
{
    TLines body, header;
    BeginSoapEnvelope(body, header, "Podani_View_Stav");
    AddPodaniViewStav(body, podaniId);
    EndSoapEnvelope(body);
    const std::string reply = SendSoapRequest(std::move(body), header, error);
    // An empty result with an empty error means that the service answered without naming a state;
    // with an error set, the question itself failed.
    return error.empty() ? StateInReply(reply) : std::string();
}

// Asks the service to close the submission's contents and returns what is to be signed, still as
// the text of comma-separated numbers that DecodeToSignPart understands.
std::string TPodatelna::PodaniEditOdeslano(int podaniId, std::string& error)
{
    TLines body, header;
    BeginSoapEnvelope(body, header, "Podani_Edit_Odeslano");
    AddPodaniEditOdeslano(body, podaniId);
    EndSoapEnvelope(body);
    const std::string reply = SendSoapRequest(std::move(body), header, error);
    return error.empty() ? TextBetween(reply, "<ToSignPart>", "</ToSignPart>") : std::string();
}

// An empty list with a true result means that the service has no record; the result is false only
// when the request or the reading of its reply failed.
bool TPodatelna::PodaniFilterPodatelna(int podaniId, TSeznamFilterPodani& list, std::string& error)
{
    list.clear();
    TLines body, header;
    BeginSoapEnvelope(body, header, "Podani_Filter_Podatelna");
    AddPodaniFilterPodatelna(body, podaniId);
    EndSoapEnvelope(body);
    SendSoapRequest(std::move(body), header, error,
                    [&list](const std::string& reply, std::string& e) { ParseFilterPodani(reply, list, e); });
    if (!error.empty())
        list.clear();
    return error.empty();
}

// Success means that the service answered with an envelope that is no fault; what else the answer
// says is not looked at.
bool TPodatelna::PodaniEditPodepsano(int podaniId, const std::string& signPart, std::string& error)
{
    TLines body, header;
    BeginSoapEnvelope(body, header, "Podani_Edit_Podepsano");
    AddPodaniEditPodepsano(body, podaniId, signPart);
    EndSoapEnvelope(body);
    SendSoapRequest(std::move(body), header, error);
    return error.empty();
}

// -------------------------------------------------------------- signature

bool DecodeToSignPart(const std::string& toSignPart, std::string& bytes)
{
    // The data come as decimal byte values separated by commas: "72,105" is the text "Hi".
    // Anything else, such as a space, an empty item or a trailing comma, refuses the whole text
    // and leaves bytes empty, so a partly decoded text is never signed.
    bytes.clear();
    if (toSignPart.empty())
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = toSignPart.find(',', start);
        const std::string part = toSignPart.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // At most three digits keep the value below 1000, so it cannot overflow before its range
        // is tested.
        if (part.empty() || part.size() > 3)
            return bytes.clear(), false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9')
                return bytes.clear(), false;
            value = value * 10 + (c - '0');
        }
        // The range starts at 1: a zero byte is refused just as a value above 255.
        if (value < 1 || value > 255)
            return bytes.clear(), false;
        bytes += static_cast<char>(value);
        // The only successful way out; without a further comma the item just added was the last.
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Decodes the service's text, signs the bytes and returns the signature in signPart, which stays
// empty if the data are invalid or no certificate is set. The passphrase is taken from the
// settings passed in, so the caller can supply one that is stored nowhere.
bool SignToSignPart(const TEFilingSettings& settings, const std::string& toSignPart, std::string& signPart,
                    std::string& error)
{
    signPart.clear();
    error.clear();
    std::string bytes;
    if (!DecodeToSignPart(toSignPart, bytes)) {
        error = "Služba Dorvena poslala k podpisu neplatná data; podání nebylo podepsáno.";
        return false;
    }
    if (settings.Certificate.empty()) {
        error = "V nastavení skupiny Quorvia není zadán soubor s certifikátem (\"Certificate\").";
        return false;
    }
    std::string detail;
    // The signature covers the decoded bytes, not the list of numbers. The technical detail of a
    // failure is not passed on; the user gets the two things that can be put right, the file and
    // its passphrase.
    if (!cms::SignDetached(::Cp1250ToUtf8(settings.Certificate), ::Cp1250ToUtf8(settings.Passphrase), bytes, signPart,
                           detail)) {
        error = "Podání se nepodařilo podepsat certifikátem " + settings.Certificate +
                ". Zkontrolujte soubor s certifikátem a heslo k němu.";
        return false;
    }
    return true;
}

}  // namespace efiling

// ===================================================================== register


namespace {

// The names are the keys by which the code below reads and writes an entry, so a changed name must
// be changed at each use, and the declared type must match the accessor, such as SetDword for
// DT_DWORD. The empty last row ends the table.
DataItem DC_QZ_PODANI_ITEM_items[] = {
    {"Ikona", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Pořadové číslo", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Číslo posudku", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Objednatel", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Id podání", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Stav podání", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum podání", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// "Podání" holds the entries themselves. "FPodání" is the filtered view, which only refers to
// entries of the first list and is filled by RebuildFilteredView.
DataItem DC_QZ_PODANI_items[] = {
    {"Podání", DT_LIST, &DC_QZ_PODANI_ITEM, 0, 0, 1, nullptr},
    {"FPodání", DT_LIST, &DC_QZ_PODANI_ITEM, 0, 0, 0, nullptr},
    {"Filtr", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// A new register shows the last seven days: filter 1 in InFilterPeriod.
void PodaniInit(TKaDataClassObject* o) { o->SetByte("Filtr", 1); }

// "Podatelna.dat" holds a few hundred entries; far more is no register.
constexpr std::size_t kMaxRegisterFile = 64u << 20;

std::string NativeName(const std::string& path) { return platform::NativePath(path); }
bool Exists(const std::string& path) { return platform::Examine(NativeName(path), true).exists; }

// Turns a platform error code into an exception, so a series of file steps stops at the first one
// that fails.
void Check(int err)
{
    if (err != 0)
        throw EKaException(TKaString(platform::SystemErrorText(err).c_str()));
}

void DeleteIfPresent(const std::string& path)
{
    if (Exists(path))
        Check(platform::DeleteFileAt(NativeName(path)));
}

void Move(const std::string& from, const std::string& to) { Check(platform::MovePath(NativeName(from), NativeName(to))); }

// A damaged register is said so as a sentence of its own (the read error's
// text names the program's items).
std::string MessageOf(const std::exception& e)
{
    TKaString text = FailureTextForUser(e);
    if (dynamic_cast<const EReadError*>(&e)) {
        text.ToUpper(0);
        text += ".";
    }
    return std::string(text.c_str());
}

}  // namespace

// SalvageRegisterEntries looks for this very class name in the bytes of a damaged file, so the two
// spellings must stay equal.
TKaDataClass DC_QZ_PODANI_ITEM("DC_QZ_PODANI_ITEM", 0, DC_QZ_PODANI_ITEM_items, 0, nullptr, nullptr);
TKaDataClass DC_QZ_PODANI("DC_QZ_PODANI", 0, DC_QZ_PODANI_items, 0, PodaniInit, nullptr);

void RegisterPodatelnaDataClasses()
{
    // Can be called repeatedly, and both loading functions do so: a class that is found or
    // registered already is skipped.
    for (TKaDataClass* c : {&DC_QZ_PODANI_ITEM, &DC_QZ_PODANI})
        if (TKaDataClass::FindDataClass(c->GetName()) != c && !TKaDataClass::IsRegistredDC(c))
            TKaDataClass::RegisterDataClass(c);
}

namespace efiling {

int Today()
{
    // The local calendar date counts, not UTC, so the day changes at the user's midnight. The
    // result is a number of days with the first day of 1970 as 0, which lets periods be computed
    // by plain subtraction.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    // localtime_r counts years from 1900 and months from 0, hence the two corrections.
    const year_month_day ymd{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                             day{static_cast<unsigned>(local.tm_mday)}};
    return sys_days(ymd).time_since_epoch().count();
}

// Turns a day number back into the form stored in the register, which ParseRegisterDate can read
// again. Day and month always have two digits, so day 0 starts with "01.01.".
std::string FormatRegisterDate(int dayNumber)
{
    using namespace std::chrono;
    const year_month_day ymd{sys_days(days(dayNumber))};
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()));
    return text;
}

std::optional<int> ParseRegisterDate(const std::string& text)
{
    // Three numbers: day, month, year separated by dots, or year-month-day;
    // spaces around them and a time after them are allowed.
    std::size_t i = 0;
    auto spaces = [&] {
        while (i < text.size() && text[i] == ' ')
            ++i;
    };
    // Skips leading spaces, then takes up to maxDigits digits and leaves i behind them. It fails
    // if there is no digit; a longer number is not refused here, but its remaining digits then
    // meet the test for the separator.
    auto number = [&](int maxDigits, int& value) {
        spaces();
        const std::size_t start = i;
        value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && static_cast<int>(i - start) < maxDigits)
            value = value * 10 + (text[i++] - '0');
        return i > start;
    };
    int a, b, c;
    if (!number(4, a))
        return std::nullopt;
    int d, m, y;
    spaces();
    // No day is above 31, so a first number such as 1999 followed by a hyphen must be a year and
    // selects the year-first order. A smaller first number must be a day followed by a dot.
    if (i < text.size() && text[i] == '-' && a > 31) {
        ++i;
        if (!number(2, b) || i >= text.size() || text[i] != '-')
            return std::nullopt;
        ++i;
        if (!number(2, c))
            return std::nullopt;
        y = a, m = b, d = c;
    } else {
        if (a > 31 || i >= text.size() || text[i] != '.')
            return std::nullopt;
        ++i;
        if (!number(2, b))
            return std::nullopt;
        spaces();
        if (i >= text.size() || text[i] != '.')
            return std::nullopt;
        ++i;
        if (!number(4, c))
            return std::nullopt;
        d = a, m = b, y = c;
    }
    // What follows is a time or nothing.
    if (i < text.size() && text[i] != ' ' && text[i] != 'T')
        return std::nullopt;
    using namespace std::chrono;
    // Numbers in the right places are not yet a date: ok() refuses a thirtieth of February or
    // month 13, and the lower limit refuses years written with two digits.
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (y < 1900 || !ymd.ok())
        return std::nullopt;
    return sys_days(ymd).time_since_epoch().count();
}

// Filter 0 shows everything, 1 the last 7 days and any other value the last 31. With today as day
// 20000 and filter 1, an entry of day 19994 gives 20001 and is shown, while one of 19993 gives
// 20000 and is not.
bool InFilterPeriod(const std::string& date, unsigned char filter, int today)
{
    if (filter == 0)
        return true;
    const std::optional<int> day = ParseRegisterDate(date);
    // Far enough in the past to fail every period, yet far enough from INT_MIN to add the period
    // without overflow.
    const int filed = day ? *day : INT_MIN / 2;  // unreadable: day zero
    return filed + (filter == 1 ? 7 : 31) > today;
}

// An unreadable date counts as recent here, the opposite of InFilterPeriod, where it counts as
// old. A date in the future gives a negative difference and is recent as well.
bool FiledRecently(const std::string& date, int today)
{
    const std::optional<int> day = ParseRegisterDate(date);
    return !day || today - *day < 7;
}

// One more than the largest number in use, so gaps left by removed entries are not filled. An
// empty or absent list gives 1.
std::uint32_t NextRegisterNumber(TKaList* list)
{
    std::uint32_t largest = 0;
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* o = list->GetItem(i)->GetInternalData();
        if (o && o->GetDword("Pořadové číslo") > largest)
            largest = o->GetDword("Pořadové číslo");
    }
    return largest + 1;
}

// One client for the whole program, made on first use. Its register, settings and busy flag are
// thus shared by everyone who calls this.
TPodatelna& Podatelna()
{
    static TPodatelna client;
    return client;
}

// 1 stands for taken over and 0 for refused. Every other state gets 2, including an empty one and
// the unverified one set during a filing.
unsigned char TPodatelna::StateIcon(const std::string& state)
{
    if (state == "Prevzato")
        return 1;
    if (state == "Odmitnuto")
        return 0;
    return 2;
}

// For display only: the register keeps the service's own words, which the comparisons elsewhere
// rely on, so this text must not be stored. A state it does not know is returned unchanged.
std::string TPodatelna::StateText(const std::string& state)
{
    if (state == "Prevzato")
        return "Převzato";
    if (state == "Odmitnuto")
        return "Odmítnuto";
    // Received, not yet taken over: still in progress (the clock).
    if (state == "Prijato")
        return "Přijato, zpracovává se";
    return state;
}

// File names are appended to these texts directly, so each folder must end with its separator.
// They have to be set before the register is loaded or saved.
void TPodatelna::SetFolders(const std::string& dataDir, const std::string& programDir)
{
    dataDir_ = dataDir;
    programDir_ = programDir;
}

static std::string StateOf(TKaDataObject* o) { return std::string(o->GetString("Stav podání").c_str()); }

// Only the two final states count as finished. An entry with an empty, unverified or unknown state
// is therefore reported as open.
bool TPodatelna::HasUnfinishedSubmissions() const
{
    TKaList* list = register_ ? register_->GetList("Podání") : nullptr;
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* o = list->GetItem(i)->GetInternalData();
        const std::string state = StateOf(o);
        if (state != "Odmitnuto" && state != "Prevzato")
            return true;
    }
    return false;
}

void TPodatelna::AddRegisterEntry(int podaniId, const std::string& number, const std::string& orderer)
{
    AddRegisterEntry(podaniId, number, orderer, true, "");
}

// Adds an entry dated today and returns the state it ended up with. Without a register nothing is
// stored and the given state is returned, so a filing can go on.
std::string TPodatelna::AddRegisterEntry(int podaniId, const std::string& number, const std::string& orderer,
                                         bool askState, const std::string& unknownState)
{
    if (!register_)
        return unknownState;
    TKaList* list = register_->GetList("Podání");
    auto* entry = new TKaDataClassObject(&DC_QZ_PODANI_ITEM);
    entry->SetDword("Pořadové číslo", NextRegisterNumber(list));
    entry->SetDword("Id podání", static_cast<std::uint32_t>(podaniId));
    entry->SetString("Číslo posudku", TKaString(number.c_str()));
    entry->SetString("Objednatel", TKaString(orderer.c_str()));
    entry->SetString("Datum podání", TKaString(FormatRegisterDate(Today()).c_str()));
    // The list takes the entry over. It must be inserted before the update, which finds it by its
    // submission number.
    list->Insert(entry);
    // Its state, and the register written.
    return UpdateRegisterEntry(podaniId, askState, unknownState);
}

// Sets the state and the icon of a submission and saves the register. With askState the service is
// asked first; if that fails or names no state, unknownState is used and the error text is
// dropped.
std::string TPodatelna::UpdateRegisterEntry(int podaniId, bool askState, const std::string& unknownState)
{
    if (!register_)
        return unknownState;
    std::string error;
    std::string state = askState ? PodaniViewStav(podaniId, error) : std::string();
    if (state.empty())
        state = unknownState;
    TKaList* list = register_->GetList("Podání");
    // Does not stop at the first match: every entry with this submission number gets the state.
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* o = list->GetItem(i)->GetInternalData();
        if (o->GetDword("Id podání") != static_cast<std::uint32_t>(podaniId))
            continue;
        o->SetString("Stav podání", TKaString(state.c_str()));
        o->SetDword("Ikona", StateIcon(state));
    }
    SaveRegister();
    return state;
}

// Takes the submission out of both lists. The file is written only if something was removed.
void TPodatelna::RemoveRegisterEntry(int podaniId)
{
    if (!register_)
        return;
    TKaList* list = register_->GetList("Podání");
    TKaList* shown = register_->GetList("FPodání");
    bool removed = false;
    // Runs backwards so that a removal does not shift the entries still to be visited. The view
    // has to give up its references first, or it would be left with references to a removed entry;
    // 0xFFFF means that it holds none.
    for (unsigned short i = list->GetSize(); i-- > 0;) {
        TKaBasic* item = list->GetItem(i);
        if (item->GetInternalData()->GetDword("Id podání") != static_cast<std::uint32_t>(podaniId))
            continue;
        // The window's view holds the entry by reference only.
        while (shown->IndexOf(item) != 0xFFFF)
            shown->Extract(item);
        list->Remove(item);
        removed = true;
    }
    if (removed)
        SaveRegister();
}

// Has to be called again after the filter or the entries change, since the view is a snapshot. The
// day is passed in, so one call judges all entries by the same date.
void TPodatelna::RebuildFilteredView(int today)
{
    if (!register_)
        return;
    TKaList* all = register_->GetList("Podání");
    TKaList* shown = register_->GetList("FPodání");
    // The entries belong to the full list, so the view may only let go of them and must not delete
    // them.
    shown->Clear(false);
    const unsigned char filter = register_->GetByte("Filtr");
    for (unsigned short i = 0; i < all->GetSize(); ++i) {
        TKaBasic* item = all->GetItem(i);
        if (InFilterPeriod(std::string(item->GetInternalData()->GetString("Datum podání").c_str()), filter, today))
            shown->InsertRef(item);
    }
}

// If the file cannot be read at all, a register that is already loaded stays in use, and an empty
// one is made only if there was none. That differs from LoadRegisterBytes, which replaces the
// register when the contents turn out to be damaged.
bool TPodatelna::LoadRegisterFile(const std::string& fileName, std::string& error)
{
    std::vector<unsigned char> bytes;
    const int err = platform::ReadWholeFile(NativeName(fileName), bytes, kMaxRegisterFile);
    if (err != 0) {
        if (!register_)
            register_ = std::make_shared<TKaDataClassObject>(&DC_QZ_PODANI);
        error = "Soubor s daty Dorveny (o odeslaných odhadech) se nepodařilo načíst. Nastala chyba:\r\n" +
                platform::SystemErrorText(err) + "\r\n";
        return false;
    }
    return LoadRegisterBytes(bytes, error);
}

bool TPodatelna::LoadRegisterBytes(const std::vector<unsigned char>& bytes, std::string& error)
{
    error.clear();
    RegisterPodatelnaDataClasses();
    if (!register_)
        register_ = std::make_shared<TKaDataClassObject>(&DC_QZ_PODANI);
    try {
        TMemoryStream ms;
        if (!bytes.empty())
            ms.Write(bytes.data(), static_cast<int>(bytes.size()));
        // Writing left the position at the end; reading has to start at the first byte.
        ms.SetPosition(0);
        register_->Read(&ms);
        // A stream of another object is no register.
        bool ok = register_->GetDataClass() == &DC_QZ_PODANI;
        TKaList* list = ok ? register_->GetList("Podání") : nullptr;
        // A stream can be readable and still hold something else, so each item must be an entry of
        // the expected class. The rest of the code casts and reads the items relying on this.
        for (unsigned short i = 0; ok && list && i < list->GetSize(); ++i) {
            auto* o = dynamic_cast<TKaDataClassObject*>(list->GetItem(i));
            ok = o && o->GetDataClass() == &DC_QZ_PODANI_ITEM;
        }
        // Thrown to reach the same handling as a failed read: the message is composed and an empty
        // register is put in place.
        if (!ok || !list)
            throw EKaException("Soubor neobsahuje data podatelny.");
        return true;
    } catch (const std::exception& e) {
        error = "Soubor s daty Dorveny (o odeslaných odhadech) se nepodařilo načíst. Nastala chyba:\r\n" +
                MessageOf(e) + "\r\n";
    }
    // What a failed read left is not trusted.
    register_ = std::make_shared<TKaDataClassObject>(&DC_QZ_PODANI);
    return false;
}

namespace {

// What could be read of a damaged register: every entry record that reads
// whole on its own (found by its class name), and the number of records that
// did not.
struct TRegisterSalvage {
    std::vector<std::unique_ptr<TKaDataClassObject>> entries;
    int unreadable = 0;
};

// Searches the raw bytes for the entry class's name instead of following the list's structure, so
// damage in one place does not hide the entries behind it.
TRegisterSalvage SalvageRegisterEntries(const std::vector<unsigned char>& bytes)
{
    TRegisterSalvage out;
    static const char kName[] = "DC_QZ_PODANI_ITEM";
    const std::size_t n = sizeof kName - 1;
    if (bytes.size() < n + 4)
        return out;
    TMemoryStream ms;
    ms.Write(bytes.data(), static_cast<int>(bytes.size()));
    // Starts at offset 4, because the four length bytes in front of a name are read below.
    auto at = bytes.begin() + 4;
    while ((at = std::search(at, bytes.end(), kName, kName + n)) != bytes.end()) {
        const std::size_t pos = static_cast<std::size_t>(at - bytes.begin());
        // Advanced before anything can skip or fail, so each round makes progress and a bad record
        // cannot hold the loop in place.
        ++at;
        // A record starts with the name's length.
        const std::uint32_t length = std::uint32_t(bytes[pos - 4]) | (std::uint32_t(bytes[pos - 3]) << 8) |
                                     (std::uint32_t(bytes[pos - 2]) << 16) | (std::uint32_t(bytes[pos - 1]) << 24);
        // The name has 17 characters, so a record's start has the bytes 11 00 00 00 before it,
        // lowest byte first. A name with another length in front is no start of an entry and is
        // not counted as unreadable.
        if (length != n)
            continue;
        try {
            // Back to the length field, where the record begins.
            ms.SetPosition(static_cast<Int64>(pos - 4));
            auto entry = std::make_unique<TKaDataClassObject>(&DC_QZ_PODANI_ITEM);
            entry->Read(&ms);
            // Reading can yield an object of another class; such a one is counted among the
            // unreadable.
            if (entry->GetDataClass() != &DC_QZ_PODANI_ITEM)
                throw EKaException("jiný záznam");
            out.entries.push_back(std::move(entry));
        } catch (const std::exception&) {
            ++out.unreadable;
        }
    }
    return out;
}

// How the message names a submission: its number in the register and the
// estimate's number.
std::string NameOfSubmission(TKaDataClassObject& e)
{
    std::string text = "č. " + std::to_string(e.GetDword("Pořadové číslo"));
    const std::string estimate = e.GetString("Číslo posudku").c_str();
    if (!estimate.empty())
        text += " (posudek " + estimate + ")";
    return text;
}

// Adds to the register the entries read from the damaged file that it does
// not hold; returns the lines that tell the user what was added and what
// could not be read.
std::string MergeSalvagedEntries(TKaDataClassObject& reg, const std::vector<unsigned char>& damaged,
                                        bool& added)
{
    added = false;
    TRegisterSalvage salvage = SalvageRegisterEntries(damaged);
    TKaList* list = reg.GetList("Podání");
    std::string names;
    for (auto& e : salvage.entries) {
        // An entry counts as held only if both its register number and its submission number
        // agree. Entries added in earlier rounds are compared too, so a record found twice in the
        // damaged file is added once.
        bool held = false;
        for (unsigned short i = 0; !held && i < list->GetSize(); ++i) {
            auto* o = dynamic_cast<TKaDataClassObject*>(list->GetItem(i));
            held = o && o->GetDword("Pořadové číslo") == e->GetDword("Pořadové číslo") &&
                   o->GetDword("Id podání") == e->GetDword("Id podání");
        }
        if (held)
            continue;
        // The name is taken before release() hands the entry over to the list.
        names += (names.empty() ? "" : ", ") + NameOfSubmission(*e);
        list->Insert(e.release());
        added = true;
    }
    std::string text;
    if (!names.empty())
        text += "\r\nZ poškozeného souboru se podařilo doplnit podání: " + names + ".";
    if (salvage.unreadable > 0)
        text += "\r\nPočet záznamů o podáních, které se z poškozeného souboru nepodařilo přečíst: " +
                std::to_string(salvage.unreadable) + ". Tato podání v seznamu chybí; jejich stav ověřte na Vuvivir.";
    return text;
}

}  // namespace

// Loads the register when the program starts: moves files over from the program's folder, reads
// the main file and, if that fails, combines the backup with what can be saved from the damaged
// file. A failure is shown in a box and never thrown further, so the program starts with at least
// an empty register.
void TPodatelna::LoadRegisterAtStart()
{
    RegisterPodatelnaDataClasses();
    register_ = std::make_shared<TKaDataClassObject>(&DC_QZ_PODANI);
    try {
        const std::string oldDat = programDir_ + "Podatelna.dat", oldBak = programDir_ + "Podatelna.bak";
        const std::string dat = dataDir_ + "Podatelna.dat", bak = dataDir_ + "Podatelna.bak",
                          err = dataDir_ + "Podatelna.err";
        // Files in the program's folder are moved only if the data folder has no register yet;
        // otherwise the register in the data folder counts and those files are deleted.
        if (!programDir_.empty() && programDir_ != dataDir_ && Exists(oldDat)) {
            if (Exists(dat)) {
                DeleteIfPresent(oldDat);
                DeleteIfPresent(oldBak);
            } else {
                Move(oldDat, dat);
                // A backup already lying in the data folder belongs to another register and must
                // not stay beside the one just moved.
                DeleteIfPresent(bak);
                if (Exists(oldBak))
                    Move(oldBak, bak);
            }
        }
        // No file is the normal case of a first start: the register stays empty and nothing is
        // reported.
        if (!Exists(dat))
            return;
        std::string t1;
        if (LoadRegisterFile(dat, t1))
            return;
        // What can be read of the damaged file is merged with the backup.
        std::vector<unsigned char> damaged;
        // Read into memory before the file is renamed, as the entries are salvaged from these
        // bytes later, once the backup stands in its place.
        platform::ReadWholeFile(NativeName(dat), damaged, kMaxRegisterFile);
        // The damaged file is kept under the name Podatelna.err. An older one is deleted first to
        // free that name.
        DeleteIfPresent(err);
        Move(dat, err);
        // The backup becomes the main file by renaming, so none is left until a later save makes
        // one.
        if (Exists(bak))
            Move(bak, dat);
        std::string t2;
        if (Exists(dat) && LoadRegisterFile(dat, t2)) {
            bool added = false;
            // The backup may be older than the damaged file, so entries filed since then are added
            // from it and the result is saved right away.
            const std::string merged = MergeSalvagedEntries(*register_, damaged, added);
            if (added)
                SaveRegister();
            ShowMessageBox(AnsiString((t1 + "Data Dorveny (o odeslaných odhadech) se podařilo obnovit, ze záložního "
                                            "souboru." + merged).c_str()),
                           "Upozornění", MB_OK | MB_ICONWARNING);
        } else {
            // Still empty means that nothing was loaded, because there was no backup to rename.
            if (t2.empty()) {
                t2 = "Záložní soubor Podatelna.bak neexistuje.";
            } else {
                // The backup was read under the file's own name: its failure
                // is said by its cause, not by the file's sentence again.
                const std::size_t cause = t1.find("\r\n");
                if (cause != std::string::npos && t2.compare(0, cause + 2, t1, 0, cause + 2) == 0)
                    t2.erase(0, cause + 2);
            }
            // Even without a usable backup the register is not necessarily empty: the salvaged
            // entries go into the fresh one that the failed load left behind.
            bool added = false;
            const std::string merged = MergeSalvagedEntries(*register_, damaged, added);
            if (added)
                SaveRegister();
            ShowMessageBox(AnsiString((t1 + "Data Dorveny (o odeslaných odhadech) se nepodařilo obnovit, ze záložního "
                                            "souboru. Chyba:\r\n" + t2 + "\r\n" + merged).c_str()),
                           "Chyba", MB_OK | MB_ICONERROR);
        }
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString(("Při načítání dat Dorveny (o odeslaných odhadech) došlo k neočekávané chybě. "
                                   "Chyba:\r\n" + MessageOf(e) + "\r\n").c_str()),
                       "Chyba", MB_OK | MB_ICONERROR);
    }
}

// Shows its own message on failure, so callers may ignore the result. The entries in memory stay
// as they are, and the next change tries to save them again.
bool TPodatelna::SaveRegister()
{
    if (!register_)
        return false;
    try {
        const std::string dat = dataDir_ + "Podatelna.dat", bak = dataDir_ + "Podatelna.bak";
        // The register is composed in memory first, so a failure while composing it does not touch
        // the file.
        TMemoryStream ms;
        register_->Write(&ms);
        // A register that holds these bytes already is not written, and its
        // backup stays; the backup keeps the register as it was before this
        // run's first change. Written beside and renamed in: a failed save
        // never leaves a half-written register.
        bool written = false;
        Check(platform::WriteFileKeepingRunBackup(NativeName(dat), NativeName(bak), ms.Memory(),
                                                  static_cast<std::size_t>(ms.Size()), registerBackedUp_, written));
        return true;
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString(("Při ukládání dat podatelny (odeslané odhady) došlo k následující chybě:\r\n" +
                                   MessageOf(e) +
                                   "\r\nRestartujte počítač a postup opakujte. Pokud chyba přetrvává kontaktujte "
                                   "prosím firmu TARNEL-KVD.")
                                      .c_str()),
                       "Upozornění", MB_OK | MB_ICONWARNING);
        return false;
    }
}

// ===================================================================== filing

std::string ConfirmationText(const TFilingRequest& request, const std::string& toSignBytes)
{
    // Shows what is about to be signed: the main document, the attachments and the hash of the
    // data. Sizes are those of the documents before their Base64 encoding.
    std::string text = std::string("Na Vuvivir bude podepsáno a odesláno podání \"") +
                       (request.Protocol ? "Protokol programu Vestora" : "Posudek programu Vestora") + "\" číslo " +
                       request.Number + " s dokumenty:\n";
    auto line = [&](const TFilingDocument& d) {
        text += "   " + d.Name + " (" + std::to_string(d.Bytes.size()) + " B)\n";
    };
    line(request.Main);
    // Empty attachments are skipped, as FileSubmission skips them, so the list matches what was
    // really sent.
    for (const TFilingDocument& d : request.Attachments)
        if (!d.Bytes.empty())
            line(d);
    // Computed from the decoded bytes, the same ones the signature covers.
    text += "\nPodepisovaná data (" + std::to_string(toSignBytes.size()) + " B) mají otisk SHA-256:\n" +
            cms::Sha256Hex(toSignBytes) + "\n\nPodepsat podání a dokončit odeslání?";
    return text;
}

static void Box(const std::string& text)
{
    ShowMessageBox(AnsiString(text.c_str()), "Dorvena", MB_OK | MB_ICONINFORMATION);
}

static std::string Extension(const std::string& utf8Name)
{
    // Takes what follows the last dot, with ASCII letters in upper case: "plan.pdf" gives "PDF". A
    // name without a dot gives an empty text.
    const std::size_t dot = utf8Name.rfind('.');
    return dot == std::string::npos ? std::string() : AsciiUpper(utf8Name.substr(dot + 1));
}

// The reason the service gives for refusing the submission, as a line of
// the outcome's box; what could not be learnt is said so.
static std::string RefusalReason(TPodatelna& client, int id)
{
    // Starts an exchange of its own, which replaces the client's flags about the previous one. It
    // returns a line in every case and never fails the filing.
    std::string error;
    TSeznamFilterPodani list;
    client.PodaniFilterPodatelna(id, list, error);
    const std::string later = "\nDůvod zjistíte v podatelně (Nástroje > Dorvena, \"Zjistit důvod odmítnutí\").";
    if (!error.empty())
        return "Důvod odmítnutí se nepodařilo zjistit:\n" + error + later;
    // A record with the submission's number is used; if the reply has just one record, it is
    // accepted whatever its number.
    for (const TFilterPodani& f : list)
        if (f.ID == id || list.size() == 1)
            return f.DuvodOdmitnuti.empty() ? std::string("Služba Dorvena důvod odmítnutí neuvedla.")
                                            : "Důvod odmítnutí: " + f.DuvodOdmitnuti;
    return "Služba Dorvena o podání nevrátila žádný záznam." + later;
}

// Runs a whole filing and tells the user how it ended. True means that the service accepted the
// signature, even if it then refused the submission; false covers every other end, including an
// unclear one that stays in the register. The callbacks are optional, and each is tested before it
// is called.
bool FileSubmission(TPodatelna& client, const TFilingRequest& request, const TFilingEvents& events)
{
    const bool protocol = request.Protocol;
    const std::string what = protocol ? "Protokol" : "Odhad";
    auto line = [&](const std::string& text) {
        if (events.Line)
            events.Line(text);
    };
    std::string error;
    // "Přerušit" in the wait window ends the whole filing: nothing more is
    // sent, nothing is signed and no register entry is made.
    auto cancelled = [&] {
        // Tells about the request made last, so it has to be asked right after a failed step and
        // before another request starts.
        if (!client.Cancelled())
            return false;
        if (events.BeforeOutcome)
            events.BeforeOutcome();
        Box(what + " nebyl odeslán na Vuvivir: odesílání bylo přerušeno uživatelem. Podání nebylo dokončeno.");
        return true;
    };

    // The check runs for both kinds of filing if there is one, but a failed check ends only the
    // filing that is no protocol. No box is shown here.
    if (events.CheckConnection && !events.CheckConnection() && !protocol)
        return false;
    line("   zakládá se podání na Dorveně");
    if (!protocol)
        FilingLogStep = "Podani New";
    // Covers two requests, the list of types and the creation, so either of them can be behind a
    // 0.
    const int id = client.PodaniNew(protocol ? "Protokol programu Vestora" : "Posudek programu Vestora", "Obecne", error);
    if (id == 0) {
        if (cancelled())
            return false;
        Box(what + " se nepodařilo odeslat na Vuvivir, protože se nepodařilo založit podání.\n\n" +
            (protocol ? "" : "Prověřte vaše připojení k internetu a platnost vašeho digitálního certifikátu.\n\n") +
            error);
        return false;
    }

    line(protocol ? "   odesílá se hlavní dokument" : "   odesílá se odhad ve formátu XML");
    if (!protocol)
        FilingLogStep = "Send XML";
    // Unlike an attachment, the main document is essential: if it fails, the filing ends here,
    // still unsigned and not registered.
    if (client.DokumentNewPodani(id, request.Main.Name, "XML", request.Main.Bytes, "HlavniDokument", error) == 0) {
        if (cancelled())
            return false;
        Box(what + " se nepodařilo odeslat na Vuvivir, protože se nepodařilo odeslat hlavní dokument.\n\n" + error);
        return false;
    }

    // Only attachments with content are counted, so that the progress agrees with what is sent: of
    // three attachments with one empty, the lines read 1/2 and 2/2.
    std::size_t count = 0;
    for (const TFilingDocument& d : request.Attachments)
        count += d.Bytes.empty() ? 0 : 1;
    std::size_t k = 0;
    if (protocol)
        line("   odesílají se přílohy");
    for (const TFilingDocument& d : request.Attachments) {
        if (d.Bytes.empty())
            continue;
        ++k;
        if (!protocol)
            line("   odesílá se příloha " + std::to_string(k) + "/" + std::to_string(count));
        FilingLogStep = d.LogStep;
        // The extension is cut out of the UTF-8 form and converted back, as DokumentNewPodani
        // expects its texts in code page 1250.
        const std::string utf8Name = ::Cp1250ToUtf8(d.Name);
        // A failed attachment is reported and the filing goes on with the next one; only the
        // user's stop ends it here. The confirmation later gives the user another chance to
        // decline.
        if (client.DokumentNewPodani(id, d.Name, ::Utf8ToCp1250(Extension(utf8Name)), d.Bytes, "Priloha", error) == 0) {
            if (cancelled())
                return false;
            Box("Nepodařilo se odeslat přílohu č. [" + d.Name + "].\n\n" + error);
        }
    }

    line("   autorizuje se podání na Vuvivir");
    const std::string toSign = client.PodaniEditOdeslano(id, error);
    if (cancelled())
        return false;
    if (!error.empty() || toSign.empty()) {
        // The request succeeded but brought nothing to sign, so the box needs a cause of its own.
        if (error.empty())
            error = "Služba Dorvena neposlala data k podpisu.";
        Box(what + " se nepodařilo odeslat na Vuvivir, protože se nepodařilo získat řetězec pro elektronický "
                   "podpis.\n\n" +
            error);
        return false;
    }

    const std::string notSigned =
        protocol ? "Protokol se nepodařilo odeslat na Vuvivir kvůli problémům s elektronickým podpisem.\n\n"
                 : "Odhad číslo " + request.Number + " se nepodařilo odeslat na Vuvivir protože nebyl digitálně "
                                                    "podepsán.\n\n";
    std::string bytes;
    // Decoded before the user is asked, so that the confirmation shows the hash of the real data
    // and unusable data never get as far as the passphrase.
    if (!DecodeToSignPart(toSign, bytes)) {
        Box(notSigned + "Služba Dorvena poslala k podpisu neplatná data; podání nebylo podepsáno.");
        return false;
    }
    // The valuer's own "Ne" (or "Storno" at the passphrase) is no fault of
    // the signature: the filing simply stops unsigned.
    const std::string declined = (protocol ? std::string("Protokol") : "Odhad číslo " + request.Number) +
                                 " nebyl odeslán na Vuvivir: podepsání podání jste odmítli. Podání nebylo "
                                 "dokončeno a nic nebylo podepsáno.";
    if (events.Confirm && !events.Confirm(ConfirmationText(request, bytes))) {
        Box(declined);
        return false;
    }
    // A copy: the passphrase the user types in goes into it alone, and the client's own settings
    // stay unchanged.
    TEFilingSettings settings = client.Settings();
    if (events.Passphrase && !events.Passphrase(settings.Passphrase)) {
        Box(declined);
        return false;
    }
    std::string signPart;
    // Works on the service's text again and not on the bytes decoded above; as both use
    // DecodeToSignPart, what is signed is what was confirmed.
    if (!SignToSignPart(settings, toSign, signPart, error)) {
        if (events.BeforeOutcome)
            events.BeforeOutcome();
        Box(notSigned + error);
        return false;
    }
    line("   odesílá se elektronický podpis na Vuvivir");
    // The submission is entered (and the register written) as unverified
    // before its signature leaves: whatever ends the program while the
    // signature is on its way (a kill, a crash, the power), the next start
    // finds the submission, asks about it, and "Aktualizovat" asks the
    // service for its state. The answer then sets the entry's state.
    client.AddRegisterEntry(id, request.Number, request.Orderer, false, kUnverifiedState);
    // The answer decides the fate of the entry just made: accepted updates it, a clear refusal
    // removes it, and anything unclear keeps it as unverified.
    if (!client.PodaniEditPodepsano(id, signPart, error)) {
        if (client.LastExchangeUnanswered()) {
            // The signature left, but its answer never came (cancelled,
            // past the deadline, the connection broken): the service may
            // hold the signed submission. It stays registered as unverified,
            // its state asked for unless the user stopped the filing, and
            // the user is told not to file it again before checking.
            const bool stopped = client.Cancelled();
            if (!stopped)
                line("   zjišťuje se stav podání na Vuvivir");
            // If the user stopped the filing, no further request is sent and the entry keeps its
            // unverified state. Whether it was stopped had to be noted before this call, as a new
            // request resets the client's flag.
            const std::string state = client.UpdateRegisterEntry(id, !stopped, kUnverifiedState);
            if (events.BeforeOutcome)
                events.BeforeOutcome();
            const std::string subject = protocol ? std::string("Protokol") : "Odhad číslo " + request.Number;
            Box(subject + " možná byl odeslán na Vuvivir: elektronický podpis byl odeslán, ale služba Dorvena jeho "
                          "přijetí nepotvrdila.\n\n" +
                error + "\n\nPodání č. " + std::to_string(id) + " je zapsáno v podatelně se stavem \"" + state +
                "\". Než jej odešlete znovu, ověřte jeho stav v podatelně (Aktualizovat).");
            return false;
        }
        // The service answered and refused the signature: the submission
        // was not signed, and it leaves the register again.
        client.RemoveRegisterEntry(id);
        if (cancelled())
            return false;
        Box(what + " se nepodařilo odeslat na Vuvivir, protože se nepodařilo odeslat elektronický podpis.\n\n" +
            error);
        return false;
    }
    // The entry's state is asked for while the wait window still stands.
    line("   zjišťuje se stav podání na Vuvivir");
    // If the state cannot be learnt, the entry gets an empty one in place of the unverified mark,
    // since the signature has been accepted. HasUnfinishedSubmissions then still reports it as
    // open.
    const std::string state = client.UpdateRegisterEntry(id, true, "");
    if (state == "Odmitnuto") {
        // Refused as soon as it came: sent, and not taken; the reason as
        // the register's "Zjistit důvod odmítnutí" gives it.
        const std::string reason = RefusalReason(client, id);
        // Asked for before BeforeOutcome runs, as this is one more exchange with the service and
        // the outcome's box needs its result.
        if (events.BeforeOutcome)
            events.BeforeOutcome();
        Box((protocol ? std::string("Protokol byl odeslán") : "Odhad číslo " + request.Number + " byl odeslán") +
            " na Vuvivir, ale služba Dorvena podání odmítla.\n\n" + reason + "\n\nPodání č. " + std::to_string(id) +
            " je zapsáno v podatelně se stavem \"" + TPodatelna::StateText(state) + "\".");
        // Counts as filed: the submission was signed and received, and it stays in the register
        // with its refused state.
        return true;
    }
    if (events.BeforeOutcome)
        events.BeforeOutcome();
    Box(protocol ? std::string("Protokol byl úspěšně odeslán na Vuvivir.\n\n")
                 : "Odhad číslo " + request.Number + " byl úspěšně odeslán na Vuvivir.\n\n");
    return true;
}

}  // namespace efiling
