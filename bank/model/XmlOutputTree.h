// The output tree of an XML export: one node per element, attribute and
// value. The exporter builds it while it walks the schema, marks wrong values
// on their nodes, and afterwards IsComplete decides node by node what is
// valid; the tree then gives the errors and warnings of the export and
// writes itself with its indentation and escaping.
//
// Texts stay code page 1250 inside the tree; the writer converts them to
// UTF-8 when the output encoding asks for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bank/model/XsdElement.h"
#include "bank/model/XsdLog.h"

namespace XSD {

// Output encodings: 0 UTF-8, anything else the code page 1250 bytes as they are.
enum Encoding_t { UTF8 = 0, WCP1250 = 1 };

// The module-wide output flag, set by the exporter at the start of every export.
void SetOutputEncoding(int encoding);
int GetOutputEncoding();

// Escapes a text for element content and attribute values: control
// characters other than LF and CR are dropped, " & ' < > become entities.
std::string Escape(const std::string& text);

// The writer: a byte buffer with an indentation.
class File {
public:
    explicit File(int encoding) : m_encoding(encoding) {}

    void Write(const std::string& text);
    // CR LF and the indentation.
    void NewLine();
    void Indent() { m_indent += 2; }
    void Unindent() { m_indent -= 2; }
    // Moves back over the last two bytes (the blanks of the last new line).
    void StepBack();
    void StartTag(const std::string& name) { Write("<" + name); }
    void EndTag(const std::string& name) { Write("</" + name + ">"); }

    const std::string& Bytes() const { return m_bytes; }
    std::string& Bytes() { return m_bytes; }

private:
    int m_encoding;
    int m_indent = 0;
    std::string m_bytes;
};

class Leaf;

class Tree {
public:
    enum Status : std::uint8_t { stUnknown = 0, stValid = 1, stInvalid = 2 };

    explicit Tree(const Element* element);
    virtual ~Tree() = default;
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    virtual Tree* Add(Tree* child) = 0;
    virtual bool IsLeaf() const = 0;
    virtual bool IsBlank() const = 0;
    virtual void WriteContent(File& file) const = 0;
    virtual bool ContentComplete() = 0;
    virtual void WarningsOfChildren(VobrinLog& log) = 0;
    virtual void ErrorsOfSelf(VobrinLog& log) const = 0;
    virtual bool IsEmpty() const = 0;

    void WriteTo(File& file) const;
    bool IsComplete();
    void CollectErrors(VobrinLog& log) const;
    void CollectWarnings(VobrinLog& log);
    static std::string ElementPath(const Tree* node);
    static bool IsOmitted(const Tree* node);

    Leaf* AddAttribute(Leaf* attribute);
    const std::vector<std::unique_ptr<Leaf>>& Attributes() const { return m_attributes; }

    std::uint8_t GetStatus() const { return m_status; }
    void SetStatus(std::uint8_t status) { m_status = status; }
    Tree* Parent() const { return m_parent; }
    void SetParent(Tree* parent) { m_parent = parent; }
    const std::string& ErrorText() const { return m_error; }
    // Marks the node invalid with the message.
    void MarkInvalid(const std::string& message)
    {
        m_status = stInvalid;
        m_error = message;
    }
    const Element* GetElement() const { return m_element; }
    std::string Name() const { return m_element && m_element->Name ? m_element->Name : ""; }
    std::uint8_t Occurs() const { return m_occurs; }
    void SetOccurs(std::uint8_t occurs) { m_occurs = occurs; }
    const std::string& ElementMessage() const { return m_message; }
    // The caption and page the messages about the node name ("caption|page").
    void SetElementMessage(const std::string& message) { m_message = message; }

protected:
    std::uint8_t m_status = stUnknown;
    Tree* m_parent = nullptr;
    std::vector<std::unique_ptr<Leaf>> m_attributes;
    std::string m_error;
    const Element* m_element;
    std::uint8_t m_occurs;
    std::string m_message;
    // Whether the node was marked invalid before the completeness pass.
    bool MarkedInvalid() const { return !m_error.empty(); }
};

class Node : public Tree {
public:
    using Tree::Tree;
    Tree* Add(Tree* child) override;
    bool IsLeaf() const override { return false; }
    bool IsBlank() const override;
    void WriteContent(File& file) const override;
    bool ContentComplete() override;
    void WarningsOfChildren(VobrinLog& log) override;
    void ErrorsOfSelf(VobrinLog& log) const override;
    bool IsEmpty() const override { return m_children.empty(); }

    const std::vector<std::unique_ptr<Tree>>& Children() const { return m_children; }

private:
    std::vector<std::unique_ptr<Tree>> m_children;
};

class Leaf : public Tree {
public:
    Leaf(const Element* element, const std::string& value);
    Tree* Add(Tree* child) override;
    bool IsLeaf() const override { return true; }
    bool IsBlank() const override;
    void WriteContent(File& file) const override;
    bool ContentComplete() override { return m_status != stInvalid && !m_value.empty(); }
    void WarningsOfChildren(VobrinLog&) override {}
    void ErrorsOfSelf(VobrinLog& log) const override;
    bool IsEmpty() const override { return m_value.empty(); }

    const std::string& Value() const { return m_value; }
    // Trimmed: bytes up to the blank, control characters included, are
    // removed at both ends.
    void SetValue(const std::string& value);

private:
    std::string m_value;
};

class EmptyLeaf : public Leaf {
public:
    explicit EmptyLeaf(const Element* element) : Leaf(element, std::string()) {}
    bool IsBlank() const override { return m_attributes.empty(); }
    void WriteContent(File& file) const override;
    bool ContentComplete() override { return m_status != stInvalid && !m_attributes.empty(); }
    bool IsEmpty() const override { return m_attributes.empty(); }
};

// Bytes up to the blank removed at both ends.
std::string TrimValue(const std::string& text);

}  // namespace XSD
