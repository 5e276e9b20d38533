// TKaXSDExporter: writes a data object as an XML document along schema tables.
//
// It walks an element array over the data object, reads every value through
// the element's data key and item type, checks it against the element's
// facet chain, builds the output tree with one node per element, attribute
// and value, decides completeness, and writes the tree with an XML
// declaration in UTF-8 or Windows-1250. What only the application knows is
// asked through five events. Wrong or missing data never raise: the node
// concerned is marked invalid with its message and reported by GetErrors and
// GetWarnings; exceptions are kept for errors of the tables or missing
// handlers and end the export with a box captioned "Chyba!!".
//
// The question on a value that failed its facets, the error boxes and the
// wait window go through one interface (IXsdExportUI), so the exporter runs
// without a display; by default boxes go to the core's message sink.
//
// There is one exporter at a time: the output encoding flag and the value
// slots of the schema tables are module-wide.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Kalix/core/Kastring.h"
#include "bank/model/XmlOutputTree.h"
#include "bank/model/XsdElement.h"
#include "bank/model/XsdFacets.h"
#include "bank/model/XsdLog.h"
#include "bank/model/XsdValues.h"
#include "platform/vcl/Component.h"

class TKaDataObject;
class TKaDataClass;
class TMemoryStream;
struct BookCodeItem;

// What the exporter needs of the user interface.
class IXsdExportUI {
public:
    virtual ~IXsdExportUI() = default;
    // The Yes/No question on a value the facets adjusted; true for Yes.
    virtual bool AskKeepAdjustedValue(const TKaString& text, const TKaString& caption) = 0;
    // An error box.
    virtual void ShowError(const TKaString& text, const TKaString& caption) = 0;
    // The wait window while an export runs.
    virtual void ShowWait(const TKaString& text) = 0;
    virtual void HideWait() = 0;
};

// Boxes through the core's message sink (KaMessageBox); no wait window.
class TXsdMessageBoxUI : public IXsdExportUI {
public:
    bool AskKeepAdjustedValue(const TKaString& text, const TKaString& caption) override;
    void ShowError(const TKaString& text, const TKaString& caption) override;
    void ShowWait(const TKaString&) override {}
    void HideWait() override {}
};

// The one-item data class of a bit set's repetitions: "Value" (Dword).
extern TKaDataClass DC_BOOKCODE;

class TKaXSDExporter;

typedef std::function<int(TKaXSDExporter* Sender, char choice, XSD::Element* element, TKaDataObject* data)>
    TProcessChoicesEvent;
typedef std::function<bool(TKaXSDExporter* Sender, XSD::Element* pelement, const BookCodeItem* tabulka,
                           std::uint32_t index, TKaString& key, TKaString& cis_p1)>
    TProcessBookCodeEvent;
typedef std::function<int(TKaXSDExporter* Sender, XSD::Element* pelement, TKaDataObject* data)>
    TProcessSpecialTypeEvent;
typedef std::function<int(TKaXSDExporter* Sender, XSD::Element* pelement, TKaDataObject* data)>
    TEditOccuranceEvent;
typedef std::function<bool(TKaXSDExporter* Sender, XSD::Element* pelement, TKaString& strValue, double& hod,
                           TKaDataObject* data)>
    TEditValueEvent;
// The caption and page ("caption|page") that the messages about an element
// name, given the schema's text: the page and control the valuer sees for the
// data being exported may differ from the schema's general ones.
typedef std::function<std::string(TKaXSDExporter* Sender, const XSD::Element* element, const std::string& message)>
    TDescribeElementEvent;

class TKaXSDExporter : public TComponent {
public:
    explicit TKaXSDExporter(TComponent* AOwner);
    ~TKaXSDExporter() override;

    // The output file.
    TKaString XMLFileName;
    // When set, ExportToXml writes its file beside XMLFileName, which keeps
    // what it held (an output the bank already has, say) until
    // KeepWrittenFile puts the new file in its place; DiscardWrittenFile
    // removes the new file alone. Unset, the file is written over
    // XMLFileName at once.
    bool WriteAside = false;
    // Encoding of the written file and its declaration.
    XSD::Encoding_t XMLFormat = XSD::UTF8;
    // When set, the wait window shows this text while ExportToXml runs.
    TKaString WaitText;

    TProcessChoicesEvent OnProcessChoices;
    TProcessBookCodeEvent OnProcessBookCode;
    TProcessSpecialTypeEvent OnProcessSpecialType;
    TEditOccuranceEvent OnEditOccurance;
    TEditValueEvent OnEditValue;
    TDescribeElementEvent OnDescribeElement;

    // The user interface (not owned); null restores the message-box one.
    void SetUI(IXsdExportUI* ui) { m_ui = ui; }
    IXsdExportUI& UI() { return m_ui ? *m_ui : m_defaultUI; }

    // One whole export. True only when the walk ended without an exception
    // and the root is complete. With writeFile the file is written even when
    // the tree is incomplete (without the invalid parts); the caller decides
    // whether to keep it.
    bool ExportToXml(XSD::Element* root, TKaDataObject* data, bool writeFile);
    // The missing or wrong required items of the last export.
    TKaString GetErrors() const;
    // The optional parts dropped although something in them was filled.
    TKaString GetWarnings() const;
    // The XML declaration of the output encoding, with CR LF.
    TKaString GetXmlHeader() const;
    // The file the last ExportToXml wrote: written aside, it takes the
    // place of the file it was written for (raises EFCreateError when it
    // cannot; the new file is then gone); written over it, it stays.
    void KeepWrittenFile();
    // Removes the file the last ExportToXml wrote, never one it did not
    // write (a former output beside which the new one was written, or one a
    // failed write left as it was). Raises the system's error.
    void DiscardWrittenFile();
    // The two above for a command: a failure is said in the system's box
    // (KeepWrittenFileTold then answers false) instead of being raised.
    bool KeepWrittenFileTold();
    void DiscardWrittenFileTold();
    // The file the last ExportToXml wrote, while it is neither kept nor
    // discarded (beside XMLFileName when written aside); empty when none.
    const TKaString& WrittenFileName() const { return m_written; }
    // Writes the last tree into XMLFileName as ExportToXml with writeFile
    // does (aside when WriteAside is set), for an export made without a
    // file; a failure is shown in an error box and answers false.
    bool WriteTree();
    // Write the last tree again into XMLFileName, or into a new memory stream
    // handed to the caller (null on failure).
    bool GenerateFile();
    bool GenerateMemoryStream(TMemoryStream*& stream);
    // The bytes of the last tree with the declaration, as GenerateFile writes them.
    std::string GenerateBytes() const;

    // Exports one element array in place; event handlers call it to write
    // content of their own. Always true.
    bool ExportXMLElement(XSD::Element* parent, XSD::Element* elements, TKaDataObject* data);
    static bool IsBitSet(std::uint32_t value, int bit, int limit);

    // Steps of the walk.
    void PreExportXMLElement(XSD::Element* elements, TKaDataObject* data);
    std::string ProcessSimpleType(XSD::Element* element, TKaDataObject* data);
    bool GetIntegerData(XSD::Element* element, TKaDataObject* data, double& value, int& bits);
    bool GetStringData(XSD::Element* element, TKaDataObject* data, std::string& text);
    std::int64_t GetBookCodeData(XSD::Element* element, TKaDataObject* data, std::string& code);
    bool ProcessAttributes(XSD::Element* attributes, TKaDataObject* data);
    bool ProcessRestrException(XSD::Element* element);
    static const XSD::ElementArrayDefs* SelectChoice(std::int32_t value, const XSD::ElementArrayDefs* table);
    XSD::Node* AddNode(XSD::Element* element, TKaDataObject* data);
    XSD::Leaf* AddLeaf(XSD::Element* element, const std::string& value, TKaDataObject* data);
    XSD::EmptyLeaf* AddEmptyLeaf(XSD::Element* element, TKaDataObject* data);
    XSD::Leaf* AddAttribute(const std::string& value, XSD::Element* element, TKaDataObject* data);
    void ReturnToParent();
    // Marks the current node invalid with the message; nothing is thrown.
    void ThrowException(const std::string& message, XSD::Element* element = nullptr);
    void SetConstraint(XSD::Element*, const std::string&) {}

    // The last tree (null before the first export).
    XSD::Tree* Root() const { return m_root.get(); }
    XSD::Tree* Current() const { return m_current; }

private:
    std::uint8_t resolveOccurrence(XSD::Element* element, TKaDataObject* data);
    void attach(XSD::Tree* node, bool becomesContainer);
    void describe(XSD::Tree* node);
    void exportDate(XSD::Element* element, TKaDataObject* data);
    void exportYear(XSD::Element* element, TKaDataObject* data);
    void exportCodeBook(XSD::Element* element, TKaDataObject* data, bool& found);
    void writeToFile(const std::string& bytes);
    void writeExport(const std::string& bytes);
    void dropAside();

    std::unique_ptr<XSD::Tree> m_root;
    // The file the last export wrote and the one it was written for (the
    // same unless it was written aside).
    TKaString m_written;
    TKaString m_writtenFor;
    XSD::Tree* m_current = nullptr;
    XSD::Tree* m_container = nullptr;
    IXsdExportUI* m_ui = nullptr;
    TXsdMessageBoxUI m_defaultUI;
};

namespace XSD {

// A date in the form day.month.year (blanks allowed around the numbers, a
// year of one to four digits); false when the text is not one or names no
// calendar day.
bool ParseDate(const std::string& text, int& year, int& month, int& day);
// A whole text as a number: blanks removed, "." or "," as the decimal point.
bool ParseNumberText(const std::string& text, double& value);
// A number as a text element shows it: whole numbers in full, others with up
// to 15 significant digits.
std::string NumberText(double value);

}  // namespace XSD
