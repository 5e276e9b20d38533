// SOAP messages over libxml2: a request envelope written with its prefixes
// and escaped values, and a reply read by the local names of its elements.
// The reader never reaches the network, refuses a document type declaration
// (so no entity is ever expanded) and caps every text it hands out.
//
// Every text here is UTF-8.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace net {

// A SOAP 1.1 request: the envelope and body with the prefix "soapenv", in
// the body the element prefix:operation declaring prefix for namespaceUri,
// and in it one unprefixed element per parameter, in order, with its text.
std::string BuildSoapRequest(const std::string& prefix, const std::string& namespaceUri,
                             const std::string& operation,
                             const std::vector<std::pair<std::string, std::string>>& parameters);

// An element of a parsed reply (valid while its XmlReply lives).
class XmlElement {
public:
    XmlElement() = default;
    explicit operator bool() const { return node_ != nullptr; }
    // The first child element of that local name; none.
    XmlElement Child(const std::string& localName) const;
    // The child elements in order, at most max of them.
    std::vector<XmlElement> Children(std::size_t max) const;
    // The element's own text (its text and CDATA children), at most maxBytes.
    std::string Text(std::size_t maxBytes) const;
    std::string LocalName() const;
    // The namespace the element is in; empty for none.
    std::string NamespaceUri() const;

private:
    friend class XmlReply;
    explicit XmlElement(void* node) : node_(node) {}
    void* node_ = nullptr;
};

class XmlReply {
public:
    XmlReply();
    ~XmlReply();
    XmlReply(const XmlReply&) = delete;
    XmlReply& operator=(const XmlReply&) = delete;
    // False with an error text for bytes that are no well-formed document or
    // carry a document type declaration.
    bool Parse(const std::string& bytes, std::string& error);
    XmlElement Root() const;
    // The element reached from the root by local names, the first being the
    // root's own; none when a step is missing.
    XmlElement Path(const std::vector<std::string>& localNames) const;

private:
    void* doc_ = nullptr;
};

}  // namespace net
