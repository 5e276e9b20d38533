// The output tree: completeness, errors and warnings, writing.
#include "bank/model/XmlOutputTree.h"

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastring.h"

namespace XSD {

namespace {
// Checks a tree of elements and attributes, gathers its problems and writes it out as XML. Nodes
// enter through Add and AddAttribute, which take ownership; IsComplete then walks down from the
// root and stores a status on what it visits. That pass must come first: WriteTo throws on an
// unknown status, and a leaf counts as an error unless it is valid. CollectErrors skips optional
// subtrees, CollectWarnings reports on them, and both name places by climbing the parent pointers.
int g_encoding = UTF8;
const char* const kMissing = " Chybí vyplněna povinná položka";
}  // namespace

void SetOutputEncoding(int encoding) { g_encoding = encoding; }
int GetOutputEncoding() { return g_encoding; }

std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        // Code page 1250 letters lie above 0x7F and are negative in a signed char; without the
        // cast the control character test would drop them.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\n' && c != '\r')
            continue;
        switch (c) {
        case '"': out += "&quot;"; break;
        case '&': out += "&amp;"; break;
        case '\'': out += "&apos;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += ch; break;
        }
    }
    return out;
}

std::string TrimValue(const std::string& text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
        --e;
    return text.substr(b, e - b);
}

// ---------------------------------------------------------------------------
// Writer

void File::Write(const std::string& text)
{
    // ASCII bytes are the same in both encodings and need no conversion. Converting call by call
    // works because a code page 1250 character is one byte and cannot be split.
    if (m_encoding == UTF8) {
        bool ascii = true;
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (!ascii) {
            TKaString converted(text.c_str());
            converted.ToUTF8();
            m_bytes.append(converted.c_str(), converted.Length());
            return;
        }
    }
    m_bytes += text;
}

void File::NewLine()
{
    m_bytes += "\r\n";
    if (m_indent > 0)
        m_bytes.append(static_cast<std::size_t>(m_indent), ' ');
}

void File::StepBack()
{
    m_bytes.resize(m_bytes.size() >= 2 ? m_bytes.size() - 2 : 0);
}

// ---------------------------------------------------------------------------
// Tree

Tree::Tree(const Element* element)
    : m_element(element),
      m_occurs(element ? element->Occurs : static_cast<std::uint8_t>(occEvent)),
      m_message(element && element->Message ? element->Message : "")
{
}

Leaf* Tree::AddAttribute(Leaf* attribute)
{
    attribute->SetParent(this);
    m_attributes.emplace_back(attribute);
    return attribute;
}

void Tree::WriteTo(File& file) const
{
    if (m_status == stInvalid || m_occurs == occOmitted)
        return;
    // Must follow the omitted test, since IsComplete leaves the status of an omitted node unknown.
    if (m_status == stUnknown)
        throw EKaException(TKaString((Name() + ":Export error:Unknown status.").c_str()));
    if (IsEmpty())
        return;
    file.StartTag(Name());
    for (const auto& a : m_attributes) {
        file.Write(" " + a->Name() + "=\"");
        file.Write(Escape(a->Value()));
        file.Write("\"");
    }
    WriteContent(file);
}

bool Tree::IsComplete()
{
    if (m_occurs == occEvent)
        throw EKaException(TKaString((Name() + ":neznama occurance(occur == NotSet)").c_str()));
    if (m_occurs == occOmitted)
        return true;
    // A node marked wrong during the walk stays invalid, also when its value
    // was emptied, so that the problem is reported (as a warning when the
    // node is optional) instead of vanishing.
    const bool marked = m_status == stInvalid;
    bool valid = IsEmpty() ? (m_occurs == occOptional && !marked) : ContentComplete();
    for (const auto& a : m_attributes)
        if (!a->IsComplete())
            valid = false;
    m_status = valid ? stValid : stInvalid;
    // An invalid optional node does not fail its parent; its status keeps it out of the output and
    // lets CollectWarnings find it.
    return valid || m_occurs != occRequired;
}

void Tree::CollectErrors(VobrinLog& log) const
{
    if (m_occurs == occOptional || m_occurs == occOmitted)
        return;
    for (const auto& a : m_attributes)
        a->CollectErrors(log);
    ErrorsOfSelf(log);
}

void Tree::CollectWarnings(VobrinLog& log)
{
    if (m_occurs == occOmitted)
        return;
    for (const auto& a : m_attributes)
        a->CollectWarnings(log);
    if (m_occurs == occOptional && !m_message.empty() && m_status == stInvalid) {
        // The path is taken while the node still has its parent and message. Both are then removed
        // so that ElementPath stops below this node: messages in fresh get paths relative to it
        // and are nested under the full path.
        const std::string path = ElementPath(this);
        Tree* parent = m_parent;
        std::string message;
        message.swap(m_message);
        m_parent = nullptr;
        VobrinLog fresh;
        for (const auto& a : m_attributes)
            a->CollectErrors(fresh);
        ErrorsOfSelf(fresh);
        // Without message and parent, the leaf's ErrorsOfSelf finds an empty path and adds
        // nothing, so its error text is added here.
        if (IsLeaf()) {
            if (fresh.StorageSize() == 0 && !m_error.empty()) {
                fresh.Add(path, m_error);
                log.Add(path, fresh);
            }
        } else if (fresh.StorageSize() != 0 && !IsBlank()) {
            // An optional container in which nothing was filled in gives no warning, even if
            // required children are missing.
            log.Add(path, fresh);
        }
        // Restored before the children are visited, because their paths climb through this node.
        m_parent = parent;
        m_message.swap(message);
    }
    WarningsOfChildren(log);
}

std::string Tree::ElementPath(const Tree* node)
{
    const Tree* start = node;
    while (start && start->m_message.empty())
        start = start->m_parent;
    if (!start)
        return std::string();
    std::string text;
    std::string section;
    ExtractHlaska(start->m_message.c_str(), text, section);
    // Stops at the first ancestor without a message; the outermost section wins. "Amount|Payment"
    // below "Order|Header" gives "Order:Amount|Header".
    for (const Tree* p = start->m_parent; p && !p->m_message.empty(); p = p->m_parent) {
        std::string t;
        std::string s;
        ExtractHlaska(p->m_message.c_str(), t, s);
        if (!t.empty())
            text = t + ":" + text;
        if (!s.empty())
            section = s;
    }
    if (!section.empty())
        text += "|" + section;
    return text;
}

bool Tree::IsOmitted(const Tree* node)
{
    for (const Tree* p = node; p; p = p->m_parent)
        if (p->m_occurs == occOmitted)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Node

Tree* Node::Add(Tree* child)
{
    child->SetParent(this);
    m_children.emplace_back(child);
    return child;
}

bool Node::IsBlank() const
{
    for (const auto& c : m_children)
        if (!c->IsBlank())
            return false;
    return true;
}

void Node::WriteContent(File& file) const
{
    file.Write(">");
    file.Indent();
    file.NewLine();
    for (const auto& c : m_children)
        c->WriteTo(file);
    // A child that writes anything ends with a new line at the inner indentation, so two blanks
    // are there for StepBack to remove. From an outer indentation of 0 the children stand at 2 and
    // the end tag at 0.
    file.Unindent();
    file.StepBack();
    file.EndTag(Name());
    file.NewLine();
}

bool Node::ContentComplete()
{
    bool complete = true;
    // No early exit: a child left out would keep an unknown status, and even a filled leaf would
    // then be reported as an error.
    for (const auto& c : m_children)
        if (!c->IsComplete())
            complete = false;
    return complete;
}

void Node::WarningsOfChildren(VobrinLog& log)
{
    for (const auto& c : m_children)
        c->CollectWarnings(log);
}

void Node::ErrorsOfSelf(VobrinLog& log) const
{
    if (!IsEmpty() || m_occurs != occRequired) {
        for (const auto& c : m_children)
            c->CollectErrors(log);
        return;
    }
    log.Add(ElementPath(this), m_error.empty() ? kMissing : m_error);
}

// ---------------------------------------------------------------------------
// Leaf

Leaf::Leaf(const Element* element, const std::string& value) : Tree(element), m_value(TrimValue(value)) {}

Tree* Leaf::Add(Tree* child)
{
    // A leaf holds no children, so the child becomes its sibling. Ownership came with the call,
    // hence the delete before the throw.
    if (!m_parent) {
        const std::string name = Name();
        delete child;
        throw EKaException(TKaString((name + " Chyba :EmptyLeaf::Add - m_parent == NULL  ").c_str()));
    }
    return m_parent->Add(child);
}

bool Leaf::IsBlank() const
{
    if (!m_value.empty())
        return false;
    // A required leaf that was emptied but has an error text is not blank, so an optional
    // container around it still warns.
    return m_occurs != occRequired || m_error.empty();
}

void Leaf::SetValue(const std::string& value) { m_value = TrimValue(value); }

void Leaf::WriteContent(File& file) const
{
    file.Write(">");
    file.Write(Escape(m_value));
    file.EndTag(Name());
    file.NewLine();
}

void Leaf::ErrorsOfSelf(VobrinLog& log) const
{
    if (m_status == stValid)
        return;
    const std::string path = ElementPath(this);
    if (!path.empty())
        log.Add(path, m_error.empty() ? kMissing : m_error);
}

void EmptyLeaf::WriteContent(File& file) const
{
    file.Write(" />");
    file.NewLine();
}

}  // namespace XSD
