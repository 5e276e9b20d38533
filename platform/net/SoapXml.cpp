// SOAP envelopes and replies over libxml2.
#include "platform/net/SoapXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <cstring>

#include "platform/win/LateLibrary.h"

namespace net {

namespace {

// The XML library, loaded when the first envelope is written or the first
// reply read (the cadastre and e-filing services) rather than by every
// start. When it cannot be loaded, no envelope is written and no reply
// read: a request fails as one the library could not build ("libxml2").
struct TXmlLibrary {
// Each function the envelopes and the replies call.
#define VESTORA_XML_FUNCTIONS(F) \
    F(xmlBufferContent) F(xmlBufferCreate) F(xmlBufferFree) F(xmlBufferLength) F(xmlCtxtGetLastError)      \
    F(xmlCtxtReadMemory) F(xmlDocGetRootElement) F(xmlFreeDoc) F(xmlFreeParserCtxt) F(xmlFreeTextWriter)   \
    F(xmlNewParserCtxt) F(xmlNewTextWriterMemory) F(xmlTextWriterEndDocument)                              \
    F(xmlTextWriterStartDocument) F(xmlTextWriterStartElementNS) F(xmlTextWriterWriteAttribute)            \
    F(xmlTextWriterWriteElement)
    VESTORA_LATE_TABLE(VESTORA_XML_FUNCTIONS)
};

const TXmlLibrary& Xml()
{
    // The load is tried once, on the first call, and its outcome is kept for the rest of the run:
    // after a failed try loaded stays false and later calls do not try again.
    static const TXmlLibrary library = VESTORA_LATE_LOAD(TXmlLibrary, VESTORA_XML_FUNCTIONS, "libxml2.so.2");
    return library;
}
#undef VESTORA_XML_FUNCTIONS

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
const xmlChar* X(const std::string& s) { return X(s.c_str()); }

// A null pointer comes back as null, which NamespaceUri relies on.
xmlNode* N(void* p) { return static_cast<xmlNode*>(p); }

}  // namespace

// Writes through one writer into a memory buffer; a failure at any step gives an empty string,
// which is how the caller can tell. Prefix "q", operation "Get" and the parameter Id = 7 give an
// element q:Get that declares xmlns:q and holds an element Id with the text 7.
std::string BuildSoapRequest(const std::string& prefix, const std::string& namespaceUri,
                             const std::string& operation,
                             const std::vector<std::pair<std::string, std::string>>& parameters)
{
    if (!Xml().loaded)
        return {};
    xmlBufferPtr buffer = Xml().xmlBufferCreate();
    if (!buffer)
        return {};
    xmlTextWriterPtr w = Xml().xmlNewTextWriterMemory(buffer, 0);
    if (!w) {
        Xml().xmlBufferFree(buffer);
        return {};
    }
    // The chain stops at the first call with a negative result. Body passes a null URI because
    // Envelope has already declared soapenv; a URI here would declare it again.
    bool ok = Xml().xmlTextWriterStartDocument(w, nullptr, "UTF-8", nullptr) >= 0 &&
              Xml().xmlTextWriterStartElementNS(w, X("soapenv"), X("Envelope"),
                                          X("http://schemas.xmlsoap.org/soap/envelope/")) >= 0 &&
              Xml().xmlTextWriterWriteAttribute(w, X("xmlns:xsd"), X("http://www.w3.org/2001/XMLSchema")) >= 0 &&
              Xml().xmlTextWriterWriteAttribute(w, X("xmlns:xsi"), X("http://www.w3.org/2001/XMLSchema-instance")) >= 0 &&
              Xml().xmlTextWriterStartElementNS(w, X("soapenv"), X("Body"), nullptr) >= 0 &&
              Xml().xmlTextWriterStartElementNS(w, X(prefix), X(operation), X(namespaceUri)) >= 0;
    for (const auto& [name, value] : parameters)
        ok = ok && Xml().xmlTextWriterWriteElement(w, X(name), X(value)) >= 0;
    // Closes the elements still open (the operation, Body and Envelope), which nothing above has
    // closed.
    ok = ok && Xml().xmlTextWriterEndDocument(w) >= 0;
    // The writer goes first: it writes into the buffer without owning it, and the buffer must last
    // until its bytes are copied into out.
    Xml().xmlFreeTextWriter(w);
    std::string out = ok ? std::string(reinterpret_cast<const char*>(Xml().xmlBufferContent(buffer)),
                                       static_cast<std::size_t>(Xml().xmlBufferLength(buffer)))
                         : std::string();
    Xml().xmlBufferFree(buffer);
    return out;
}

XmlElement XmlElement::Child(const std::string& localName) const
{
    // libxml2 keeps the local name apart from the prefix, so soapenv:Body is found as "Body",
    // whatever its namespace.
    for (xmlNode* c = node_ ? N(node_)->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && c->name && localName == reinterpret_cast<const char*>(c->name))
            return XmlElement(c);
    return XmlElement();
}

std::vector<XmlElement> XmlElement::Children(std::size_t max) const
{
    std::vector<XmlElement> out;
    for (xmlNode* c = node_ ? N(node_)->children : nullptr; c && out.size() < max; c = c->next)
        if (c->type == XML_ELEMENT_NODE)
            out.push_back(XmlElement(c));
    return out;
}

std::string XmlElement::Text(std::size_t maxBytes) const
{
    std::string out;
    // Text inside nested elements is left out. The size is tested between nodes, so the last node
    // appended may overshoot maxBytes and is cut below.
    for (xmlNode* c = node_ ? N(node_)->children : nullptr; c && out.size() < maxBytes; c = c->next)
        if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
            out.append(reinterpret_cast<const char*>(c->content));
    if (out.size() > maxBytes) {
        // Cut on a character boundary.
        std::size_t n = maxBytes;
        // out[n] is the first byte to be dropped; while it is a UTF-8 continuation byte the cut
        // moves back. For the bytes 61 C3 A9 and maxBytes 2, out[2] is A9, so n becomes 1 and the
        // two-byte letter goes whole.
        while (n > 0 && (static_cast<unsigned char>(out[n]) & 0xC0) == 0x80)
            --n;
        out.resize(n);
    }
    return out;
}

std::string XmlElement::LocalName() const
{
    return node_ && N(node_)->name ? reinterpret_cast<const char*>(N(node_)->name) : "";
}

std::string XmlElement::NamespaceUri() const
{
    const xmlNode* n = N(node_);
    return n && n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : "";
}

XmlReply::XmlReply() = default;

XmlReply::~XmlReply()
{
    if (doc_)
        Xml().xmlFreeDoc(static_cast<xmlDoc*>(doc_));
}

bool XmlReply::Parse(const std::string& bytes, std::string& error)
{
    // The old tree goes before anything can fail, so elements taken from it are invalid even after
    // a failed Parse, and Root then gives none.
    if (doc_) {
        Xml().xmlFreeDoc(static_cast<xmlDoc*>(doc_));
        doc_ = nullptr;
    }
    // libxml2 takes the size as an int, so a longer reply would not survive the cast below.
    if (bytes.size() > 0x7FFFFFFF) {
        error = "reply too long";
        return false;
    }
    xmlParserCtxtPtr ctxt = Xml().loaded ? Xml().xmlNewParserCtxt() : nullptr;
    if (!ctxt) {
        error = "libxml2";
        return false;
    }
    // No network, no entity substitution, no external subset, quiet.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    xmlDoc* doc = Xml().xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "reply.xml", nullptr, options);
    if (!doc) {
        // The error belongs to the context, so its message is copied before the context is freed.
        const xmlError* e = Xml().xmlCtxtGetLastError(ctxt);
        error = e && e->message ? e->message : "malformed reply";
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r'))
            error.pop_back();
        Xml().xmlFreeParserCtxt(ctxt);
        return false;
    }
    Xml().xmlFreeParserCtxt(ctxt);
    // A DOCTYPE leaves a subset on the parsed document, hence the test after the parse. doc_ is
    // not set yet, so the tree has to be freed here.
    if (doc->intSubset || doc->extSubset) {
        Xml().xmlFreeDoc(doc);
        error = "document type declarations are not accepted";
        return false;
    }
    doc_ = doc;
    return true;
}

XmlElement XmlReply::Root() const
{
    return doc_ ? XmlElement(Xml().xmlDocGetRootElement(static_cast<xmlDoc*>(doc_))) : XmlElement();
}

XmlElement XmlReply::Path(const std::vector<std::string>& localNames) const
{
    // The first name is tested against the root itself, so an empty list has nothing to match and
    // gives none.
    XmlElement e = Root();
    if (!e || localNames.empty() || e.LocalName() != localNames[0])
        return XmlElement();
    for (std::size_t i = 1; i < localNames.size() && e; ++i)
        e = e.Child(localNames[i]);
    return e;
}

}  // namespace net
