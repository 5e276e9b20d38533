// XML export of data objects: the contents of a data object as an XML
// document, and the schema of a data class as an XML Schema (XSD) or a DTD.
//
// Every item becomes an element named after the item; nested data objects
// and lists become nested elements; attributes carry the library's type
// names and no-value flags. Element names and texts are encoded by the
// chosen format; attribute values are encoded when they are written, so
// handlers of OnExportItem set them as plain texts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"
#include "platform/vcl/Classes.h"

class TKaXMLExport;

enum eXMLFormat {
    xmlFormatMerkat = 0,        // blanks in names become "_"; texts in code page 1250
    xmlFormatOlin = 1,          // names without diacritics and blanks, words capitalised; UTF-8
    xmlFormatNoChange1250 = 2,  // as Merkat
    xmlFormatNoChangeUTF8 = 3,  // names as Merkat; UTF-8
};

enum eXMLOutput {
    xmlOutputFile = 0,
    xmlOutputStream = 1,
};

struct XMLAttribute {
    TKaString Name;
    TKaString Value;  // plain text; encoded when written
};

// One element of the XML.
struct XMLItem {
    TKaString Element;   // the element name, already encoded for the format
    TKaString Value;     // written between the tags, already encoded
    TKaString ItemName;  // the raw name of the data item
    int AttrCount = 0;   // 0 to 4
    XMLAttribute Attr[4];
};

struct XSDAttribute {
    TKaString Name;
    TKaString Type;
};

// One element of the XSD.
struct XSDItem {
    TKaString Element;
    TKaString Base;
    TKaString MaxOccurs;  // empty: not written
    TKaString MinOccurs;  // empty: not written
    DataItem Item{};      // the data item it describes
    int AttrCount = 0;
    XSDAttribute Attr[4];
};

// One simple type of the XSD: an enumeration of texts (a list ended by a
// null entry) or of the keys of a choice table.
struct XSDType {
    TKaString Name;
    TKaString Base;
    const char* const* Enumeration = nullptr;
    const SelItem* Choices = nullptr;
};

typedef std::function<void(TKaXMLExport* Sender, XMLItem& Item, TKaDataObject* Data, bool& saved)>
    TKaExportItemEvent;
typedef std::function<void(TKaXMLExport* Sender, XSDItem& Item, bool& saved)> TKaExportXSDElementEvent;

class TKaXMLExport : public TComponent {
public:
    explicit TKaXMLExport(TComponent* owner);
    ~TKaXMLExport() override;

    // Writes the XML document of the object (file or new memory stream);
    // false when anything failed on the way.
    bool ExportToXML(TKaDataClassObject* data);
    // Writes the XML Schema of the class into XSDFileName.
    bool ExportToXSD(TKaDataClass* dataClass);
    // Writes the DTD of the class into the file.
    bool CreateDTD(const TKaString& fileName, TKaDataClass* dataClass);

    // Appends a copy of the type unless one of that name is in the list.
    void AddXSDType(const XSDType& type);
    // Adds the type "DT_" + name with that base and choice table; returns its name.
    TKaString AddXSDTypeAlt(const TKaString& name, const TKaString& base, const SelItem* choices);

    // Encodings of the format: element names and texts.
    TKaString XMLElement(const char* name) const;
    TKaString XMLElement(const TKaString& name) const;
    TKaString XMLString(const char* text) const;
    TKaString XMLString(const TKaString& text) const;
    // The first "," of the text becomes ".".
    static void ReformatValue(AnsiString& text);

    // Writers of the three exports, open to subclasses.
    virtual void WriteDataObject(TKaDataClassObject* object, const TKaString& name, bool withoutAttributes);
    virtual void WriteList(TKaList* list, const TKaString& name, TKaDataClass* elementClass);
    virtual bool InitializeXMLItem(XMLItem& item, const DataItem& dataItem, TKaDataClassObject* object);
    virtual void WriteXMLItem(const XMLItem& item);
    virtual void WriteXSDObject(TStream* stream, TKaDataClass* dataClass, const TKaString& rootName);
    virtual void InitializeXSDItem(XSDItem& item, const DataItem& dataItem);
    virtual void WriteXSDElement(TStream* stream, const XSDItem& item);
    virtual void WriteAttribute(TStream* stream, const XSDItem& item);
    virtual void WriteTypes();
    virtual void CreateOneElementDefinition(TKaDataClass* dataClass, const TKaString& name);
    virtual void WritePreliminarySpace(TStream* stream, int count);

    // Published properties.
    bool SaveAll = false;
    eXMLFormat XMLFormat = xmlFormatMerkat;
    eXMLOutput XMLOutput = xmlOutputFile;
    TKaString XMLFileName;
    TKaString XSDFileName;
    TKaString ExternalDTD;
    TKaString RootElement;
    TKaExportItemEvent OnExportItem;
    TKaExportXSDElementEvent OnExportXSDElement;

    // The memory stream of the last ExportToXML with stream output; the
    // caller takes it over.
    TMemoryStream* OutputStream = nullptr;

    // A number as the exports write it: fixed with two decimals (up to 15
    // significant digits), "." as the decimal point, "NaN" without value.
    static TKaString FormatNumber(double value);

protected:
    bool UTF8() const { return XMLFormat == xmlFormatOlin || XMLFormat == xmlFormatNoChangeUTF8; }
    // Encodes an attribute value for writing.
    TKaString AttributeValue(const TKaString& value) const;
    // Writes text to the current stream (nothing without one).
    void Out(const char* text);
    void Out(const TKaString& text);
    void Out(TStream* stream, const char* text);
    void Out(TStream* stream, const TKaString& text);
    void Line(TStream* stream, const TKaString& text);
    void Declaration(TStream* stream);

    int m_level = 0;
    TStream* m_stream = nullptr;
    std::vector<XSDType> m_types;

private:
    void writeMissingObject(const TKaString& name, TKaDataClass* subClass);
    std::vector<TKaDataClass*> m_path;      // classes being expanded (XSD, DTD)
    std::vector<std::string> m_defined;     // DTD elements already defined
};
