// The exporter over a toy schema and a test object: values read by item
// type, dates, years, choices, bit sets, code books, lists, the question on
// an adjusted value, errors and warnings, and the byte-exact file in both
// encodings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/XmlExporter.h"
#include "platform/vcl/Streams.h"

using XSD::CodeBookAttributes;
using XSD::Element;
using XSD::ElementArrayDefs;
using XSD::Encoding_t;
using XSD::EndElement;
using XSD::fracDigits;
using XSD::kBitSet;
using XSD::kChoice;
using XSD::kCodeBook;
using XSD::kComplex;
using XSD::kDate;
using XSD::kDecimal;
using XSD::kEventChoice;
using XSD::kInteger;
using XSD::kList;
using XSD::kNumber;
using XSD::kSpecial;
using XSD::kText;
using XSD::kYear;
using XSD::Leaf;
using XSD::Log;
using XSD::maxLen;
using XSD::maxTextLen;
using XSD::minIncl;
using XSD::minLen;
using XSD::Node;
using XSD::noRestr;
using XSD::occEvent;
using XSD::occOmitted;
using XSD::occOptional;
using XSD::occRequired;
using XSD::pPosInt;
using XSD::ResetValues;
using XSD::Restriction;
using XSD::tEnum;
using XSD::totalDgts;
using XSD::tPattern;
using XSD::Tree;
using XSD::UTF8;
using XSD::WCP1250;

namespace {

// ---------------------------------------------------------------------------
// The test object

DataItem DC_XTOY_OSOBA_items[] = {
    {"Titul", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Jméno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Příjmení", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XTOY_OSOBA("DC_XTOY_OSOBA", 0, DC_XTOY_OSOBA_items);

DataItem DC_XTOY_ADRESA_items[] = {
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Obec", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XTOY_ADRESA("DC_XTOY_ADRESA", 0, DC_XTOY_ADRESA_items);

DataItem DC_XTOY_POLOZKA_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XTOY_POLOZKA("DC_XTOY_POLOZKA", 0, DC_XTOY_POLOZKA_items);

// The items cover the storage types the exporter has to read. Some values come in two forms on
// purpose: Počet as a number and Počet text as a string, Kód as a code and Index as a position, so
// the same kind of element can be tested over different sources.
DataItem DC_XTOY_items[] = {
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Rok", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Počet", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Počet text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Podlaží", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Sítě", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Kód", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Osoba", DT_DATA_OBJECT, &DC_XTOY_OSOBA, 0, 0, 1, nullptr},
    {"Adresa", DT_DATA_OBJECT, &DC_XTOY_ADRESA, 0, 0, 1, nullptr},
    {"Položky", DT_LIST, &DC_XTOY_POLOZKA, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};

// Sets the markers by which the exporter knows a value as missing: all bits set for a Dword, NaN
// for a double and the lowest number for an Int32. Several tests rely on an untouched object being
// empty in this sense. A year of 0, for example, would be reported as an error and not skipped.
void InitToy(TKaDataClassObject* o)
{
    o->SetDword("Počet", 0xFFFFFFFFu);
    o->SetDword("Index", 0xFFFFFFFFu);
    o->SetByte("Sítě", 0);
    o->SetDouble("Cena", std::nan(""));
    o->SetInt32("Rok", std::numeric_limits<std::int32_t>::min());
}
TKaDataClass DC_XTOY("DC_XTOY", 0, DC_XTOY_items, 0, InitToy);

// ---------------------------------------------------------------------------
// The toy schema

const BookCodeItem kDruhy[] = {
    {1, "01", "Rodinný dům", nullptr, nullptr, 0},
    {2, "02", "Byt", nullptr, nullptr, 0},
    {7, "07", "Pozemek", nullptr, nullptr, 0},
    {0, nullptr, nullptr, nullptr, nullptr, 0},
};

// Builds one schema entry from the fields most elements need. Value, Attributes, Choices and
// CodeBook are set afterwards by the caller where the kind requires them. The restriction, the
// names and the child array are stored as pointers, so they have to outlive the element.
Element ExporterElement(const char* name, std::uint8_t kind, const Restriction* r, const char* key, std::uint8_t type,
          std::uint8_t occurs, const char* message, Element* children = nullptr)
{
    Element e;
    e.Name = name;
    e.ElementKind = kind;
    e.Restr = r;
    e.DataKey = key;
    e.ItemType = type;
    e.Occurs = occurs;
    e.Message = message;
    e.Children = children;
    return e;
}

// The arrays refer to one another by address, for example body[4] to osoba, so a copied schema
// would still point into the original. Each Element array has one extra slot for EndElement, which
// is how the exporter finds its end. A new entry therefore needs a larger array size and the
// terminator moved behind it.
struct ToySchema {
    Element osoba[4];
    Element adresa[3];
    Element polozka[3];
    Element sit[2];
    Element choiceA[2];
    Element choiceB[2];
    ElementArrayDefs typ[3];
    Element rootAttrs[3];
    Element body[13];
    Element root[2];

    ToySchema()
    {
        const Restriction* name = &(maxLen(30) | minLen(1));
        const Restriction* text = &(maxTextLen(1000) | minLen(1));
        const Restriction* price = &(fracDigits(2) | totalDgts(15) | minIncl(0));
        // The message has two parts: the text before the bar names the item and the text after it
        // names the page. Errors are grouped under the page, so this one would appear below
        // ***Titulní strana*** as Objednatel:Titul.
        osoba[0] = ExporterElement("t:Titul", kText, &maxLen(10), "Titul", DT_STRING, occOptional, "Titul|Titulní strana");
        osoba[1] = ExporterElement("t:Jmeno", kText, name, "Jméno", DT_STRING, occRequired, "Jméno|Titulní strana");
        osoba[2] = ExporterElement("t:Prijmeni", kText, name, "Příjmení", DT_STRING, occRequired, "Příjmení|Titulní strana");
        osoba[3] = EndElement();
        adresa[0] = ExporterElement("t:Ulice", kText, text, "Ulice", DT_STRING, occOptional, "Ulice");
        adresa[1] = ExporterElement("t:Obec", kText, text, "Obec", DT_STRING, occRequired, "Obec");
        adresa[2] = EndElement();
        polozka[0] = ExporterElement("t:Nazev", kText, name, "Název", DT_STRING, occRequired, "Název položky|Položky");
        polozka[1] = ExporterElement("t:Cena", kNumber, price, "Cena", DT_DOUBLE, occRequired, "Cena položky|Položky");
        polozka[2] = EndElement();
        // The bit set repeats this child once for every set bit and supplies the bit's number as
        // Value. A Sítě of 5 has bits 0 and 2 set and so gives two t:Sit elements holding 0 and 2.
        sit[0] = ExporterElement("t:Sit", kInteger, &noRestr, "Value", DT_DWORD, occRequired, nullptr);
        sit[1] = EndElement();
        choiceA[0] = ExporterElement("t:Byt", kText, &noRestr, nullptr, 0, occRequired, nullptr);
        // A fixed Value stands in place of a data key: this text is written as it is and nothing
        // is read from the object.
        choiceA[0].Value = "byt";
        choiceA[1] = EndElement();
        choiceB[0] = ExporterElement("t:Podlazi", kInteger, pPosInt(), "Podlaží", DT_WORD, occRequired, "Podlaží|Stavba");
        choiceB[1] = EndElement();
        // The number is compared with the value of the item Typ and selects the array to export: 0
        // gives t:Byt, 1 gives t:Podlazi. The entry with -1 and no array ends the table.
        typ[0] = {0, choiceA};
        typ[1] = {1, choiceB};
        typ[2] = {-1, nullptr};
        rootAttrs[0] = ExporterElement("xmlns:t", kText, &noRestr, nullptr, 0, occRequired, nullptr);
        rootAttrs[0].Value = "urn:toy";
        rootAttrs[1] = ExporterElement("verze", kText, &noRestr, nullptr, 0, occRequired, nullptr);
        rootAttrs[1].Value = "1.0";
        rootAttrs[2] = EndElement();
        // The number must begin with two digits, a slash, two digits, a slash and two to four
        // digits, and anything may follow. 12/05/2024-1 fits, with -1 as the free tail.
        body[0] = ExporterElement("t:CisloOdhadu", kText, &(tPattern("\\d{2}/\\d{2}/\\d{2,4}.*") | maxLen(30)), "Číslo odhadu",
                    DT_STRING, occRequired, "Odhad č.|Titulní strana");
        body[1] = ExporterElement("t:KeDni", kDate, &noRestr, "Datum", DT_STRING, occRequired, "Podle stavu ke dni|Titulní strana");
        body[2] = ExporterElement("t:Rok", kYear, &noRestr, "Rok", DT_INT32, occOptional, "Rok výstavby|Stavba");
        body[3] = ExporterElement("t:Pocet", kInteger, pPosInt(), "Počet", DT_DWORD, occOptional, "Počet|Stavba");
        body[4] = ExporterElement("t:Osoba", kComplex, &noRestr, "Osoba", DT_DATA_OBJECT, occRequired, "Objednatel", osoba);
        body[5] = ExporterElement("t:Adresa", kComplex, &noRestr, "Adresa", DT_DATA_OBJECT, occOptional,
                    "Adresa nemovitosti|Místopis", adresa);
        // The empty name means that no tag is written for the choice itself. The chosen
        // alternative lands directly in the parent, which is why t:Podlazi stands right below
        // t:Dokument in the expected file.
        body[6] = ExporterElement("", kChoice, &noRestr, "Typ", DT_BYTE, occRequired, "Typ nemovitosti|Titulní strana");
        body[6].Choices = typ;
        body[7] = ExporterElement("t:Site", kBitSet, &noRestr, "Sítě", DT_BYTE, occOptional, "Napojení na sítě|Pozemky", sit);
        body[8] = ExporterElement("t:Druh", kCodeBook, &noRestr, "Kód", DT_BOOK_CODE, occRequired, "Druh|Titulní strana");
        body[8].CodeBook = kDruhy;
        body[9] = ExporterElement("t:Polozky", kList, &noRestr, "Položky", DT_LIST, occOptional, "Položky", polozka);
        body[10] = ExporterElement("t:Poznamka", kText, text, "Poznámka", DT_STRING, occOptional, "Poznámka|Titulní strana");
        body[11] = ExporterElement("t:Popis", kText, text, "Popis", DT_RICH_TEXT, occOptional, "Popis|Titulní strana");
        body[12] = EndElement();
        // The root has no message, so it adds nothing to the path shown in errors. In a full
        // export these paths start at the part below, as in Objednatel:Jméno, while ExportOne's
        // wrapper puts Obal: in front.
        root[0] = ExporterElement("t:Dokument", kComplex, &noRestr, nullptr, 0, occRequired, nullptr, body);
        root[0].Attributes = rootAttrs;
        root[1] = EndElement();
    }
};

// Built on first use and shared by the tests of this program. A test that needs a variation
// therefore copies the element and changes the copy, since a change made here would carry over to
// later tests.
ToySchema& Toy()
{
    static ToySchema schema;
    return schema;
}

// ---------------------------------------------------------------------------
// A user interface that records and answers as told.

class RecordingUI : public IXsdExportUI {
public:
    // Records the question and checks the caption on the spot. The default answer is No, so a test
    // that forgets to set answerYes gets the adjusted value dropped, not written.
    bool AskKeepAdjustedValue(const TKaString& text, const TKaString& caption) override
    {
        questions.push_back(text.c_str());
        EXPECT_EQ(caption, "Chybné data");
        return answerYes;
    }
    // Joins caption and text into one string, so a single comparison covers both. The tests also
    // use the number of entries to tell a raised failure from wrong data, which must not open a
    // box.
    void ShowError(const TKaString& text, const TKaString& caption) override
    {
        errors.push_back(std::string(caption.c_str()) + ": " + text.c_str());
    }
    // Showing is stored as a plus sign with the text and hiding as a minus sign in the same list,
    // which keeps the order of the two calls visible to the test.
    void ShowWait(const TKaString& text) override { waits.push_back(std::string("+") + text.c_str()); }
    void HideWait() override { waits.push_back("-"); }

    bool answerYes = false;
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    std::vector<std::string> waits;
};

class XmlExporterTest : public ::testing::Test {
protected:
    // Sets the three handlers the exporter needs to neutral answers: occurrence required, value
    // accepted unchanged, code book accepted when a key was found. The test of missing handlers
    // calls this again between its cases to undo what a case removed, so it has to stay
    // repeatable.
    void SetUp() override
    {
        exporter.SetUI(&ui);
        exporter.OnEditOccurance = [](TKaXSDExporter*, Element*, TKaDataObject*) { return 0; };
        exporter.OnEditValue = [](TKaXSDExporter*, Element*, TKaString&, double&, TKaDataObject*) { return true; };
        exporter.OnProcessBookCode = [](TKaXSDExporter*, Element*, const BookCodeItem*, std::uint32_t,
                                        TKaString& key, TKaString&) { return !key.IsEmpty(); };
        object = std::make_unique<TKaDataClassObject>(&DC_XTOY);
    }

    // A filled test object.
    void Fill()
    {
        object->SetString("Číslo odhadu", "12/05/2024-1");
        object->SetString("Datum", "1.2.2005");
        // A one-digit year shows the padding, as it has to come out as 0005.
        object->SetInt32("Rok", 5);
        // The sub-object is created before the dotted names below write into it.
        object->CreateDataObject("Osoba");
        object->SetString("Osoba.Jméno", "Jan");
        object->SetString("Osoba.Příjmení", "Novák");
        object->SetByte("Typ", 1);
        object->SetWord("Podlaží", 3);
        // 5 is binary 101, so bits 0 and 2 are set and the file lists 0 and 2.
        object->SetByte("Sítě", 5);
        object->SetBookCode("Kód", "02");
        TKaList* list = object->GetList("Položky");
        auto* a = new TKaDataClassObject(&DC_XTOY_POLOZKA);
        a->SetString("Název", "Garáž");
        a->SetDouble("Cena", 150000.5);
        // The new item is handed over to the list and is not deleted here.
        list->Insert(a);
        auto* b = new TKaDataClassObject(&DC_XTOY_POLOZKA);
        b->SetString("Název", "Sklep & <půda>");
        b->SetDouble("Cena", 20000);
        list->Insert(b);
        // The blanks at both ends and the tab must disappear and the special characters must be
        // escaped. The file therefore holds R&amp;D &lt;x&gt;konec.
        object->SetString("Poznámka", " R&D <x>\tkonec ");
    }

    // Builds the tree without writing a file, then takes the document from memory. The outcome of
    // the export is kept in result, and the stream is requested even when that is false, because a
    // failed export still yields the declaration. The caller owns the stream, so it is deleted
    // once its bytes are copied.
    std::string Export(int format = UTF8)
    {
        exporter.XMLFormat = static_cast<Encoding_t>(format);
        result = exporter.ExportToXml(Toy().root, object.get(), false);
        TMemoryStream* stream = nullptr;
        if (!exporter.GenerateMemoryStream(stream))
            return "<no stream>";
        std::string bytes(static_cast<const char*>(stream->Memory()), static_cast<std::size_t>(stream->Size()));
        delete stream;
        return bytes;
    }

    // One element of the schema over the object, alone in a wrapper.
    Tree* ExportOne(Element element)
    {
        // Exports a single element as the child of a required wrapper t:W and returns the tree
        // built for it, or null when nothing was written. The returned pointer belongs to the
        // exporter's tree, so a test must read it before its next export. Both arrays are members
        // because the wrapper refers to the element by address.
        single[0] = element;
        single[1] = EndElement();
        wrapper[0] = ExporterElement("t:W", kComplex, &noRestr, nullptr, 0, occRequired, "Obal", single);
        wrapper[1] = EndElement();
        result = exporter.ExportToXml(wrapper, object.get(), false);
        auto* root = dynamic_cast<Node*>(exporter.Root());
        if (!root || root->Children().empty())
            return nullptr;
        return root->Children().front().get();
    }

    std::string LeafValue(Tree* t)
    {
        auto* leaf = dynamic_cast<Leaf*>(t);
        return leaf ? leaf->Value() : "<none>";
    }

    RecordingUI ui;
    TKaXSDExporter exporter{nullptr};
    std::unique_ptr<TKaDataClassObject> object;
    Element single[2];
    Element wrapper[2];
    bool result = false;
};

// The text doubles as the expected code page 1250 output without any conversion, so the literals
// of this source must reach the program in that encoding. Items left empty by Fill, such as
// t:Titul, t:Pocet, t:Adresa and t:Popis, must not appear. The list's two entries follow each
// other without a tag of their own.
const char* const kExpectedBody =
    "<t:Dokument xmlns:t=\"urn:toy\" verze=\"1.0\">\r\n"
    "  <t:CisloOdhadu>12/05/2024-1</t:CisloOdhadu>\r\n"
    "  <t:KeDni>2005-02-01</t:KeDni>\r\n"
    "  <t:Rok>0005</t:Rok>\r\n"
    "  <t:Osoba>\r\n"
    "    <t:Jmeno>Jan</t:Jmeno>\r\n"
    "    <t:Prijmeni>Novák</t:Prijmeni>\r\n"
    "  </t:Osoba>\r\n"
    "  <t:Podlazi>3</t:Podlazi>\r\n"
    "  <t:Site>\r\n"
    "    <t:Sit>0</t:Sit>\r\n"
    "    <t:Sit>2</t:Sit>\r\n"
    "  </t:Site>\r\n"
    "  <t:Druh key=\"2\" cis_p1=\"02\" />\r\n"
    "  <t:Polozky>\r\n"
    "    <t:Nazev>Garáž</t:Nazev>\r\n"
    "    <t:Cena>150000.50</t:Cena>\r\n"
    "    <t:Nazev>Sklep &amp; &lt;půda&gt;</t:Nazev>\r\n"
    "    <t:Cena>20000.00</t:Cena>\r\n"
    "  </t:Polozky>\r\n"
    "  <t:Poznamka>R&amp;D &lt;x&gt;konec</t:Poznamka>\r\n"
    "</t:Dokument>\r\n";

// Turns the code page 1250 literals into the expected UTF-8 bytes. ToUTF8 converts the string in
// place, so a local copy is used.
std::string ExporterUtf8(const char* cp1250)
{
    TKaString t(cp1250);
    t.ToUTF8();
    return t.c_str();
}

TEST_F(XmlExporterTest, DeclarationOfEitherEncoding)
{
    exporter.XMLFormat = UTF8;
    EXPECT_EQ(exporter.GetXmlHeader(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    exporter.XMLFormat = WCP1250;
    EXPECT_EQ(exporter.GetXmlHeader(), "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n");
}

// The same object is exported twice with one exporter, so the second run also proves that nothing
// of the first tree, encoding or messages is left over. The letter á is checked separately as raw
// bytes: one byte E1 in code page 1250 and the pair C3 A1 in UTF-8.
TEST_F(XmlExporterTest, TheToyObjectIsWrittenByteExactInBothEncodings)
{
    Fill();
    const std::string cp = Export(WCP1250);
    EXPECT_TRUE(result) << exporter.GetErrors();
    EXPECT_EQ(cp, std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n") + kExpectedBody);
    EXPECT_NE(cp.find("Nov\xE1k"), std::string::npos);  // á as one code page 1250 byte

    const std::string utf = Export(UTF8);
    EXPECT_TRUE(result);
    EXPECT_EQ(utf, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + ExporterUtf8(kExpectedBody));
    EXPECT_NE(utf.find("Nov\xC3\xA1k"), std::string::npos);
    EXPECT_EQ(exporter.GetErrors(), "");
    EXPECT_EQ(exporter.GetWarnings(), "");
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(ui.questions.empty());
}

TEST_F(XmlExporterTest, TheFileIsWrittenAndTheWaitWindowShown)
{
    Fill();
    const std::string path = (std::filesystem::temp_directory_path() / "toy_export.xml").string();
    exporter.XMLFileName = path.c_str();
    exporter.WaitText = "Probíhá sestavení dokumentu ...";
    exporter.XMLFormat = WCP1250;
    ASSERT_TRUE(exporter.ExportToXml(Toy().root, object.get(), true));
    // Opened as binary, because the line ends are part of the comparison and a text mode could
    // translate the carriage returns.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n") + kExpectedBody);
    ASSERT_EQ(ui.waits.size(), 2u);
    EXPECT_EQ(ui.waits[0], "+Probíhá sestavení dokumentu ...");
    EXPECT_EQ(ui.waits[1], "-");

    // After the file is removed, GenerateFile has to create it again from the tree kept by the
    // last export, with no new pass over the object.
    std::filesystem::remove(path);
    ASSERT_TRUE(exporter.GenerateFile());
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

// The folder does not exist, so the tree can be built but not saved, and the export must still
// return false. The test compares just the beginning of the message, since rfind with position 0
// succeeds only for a match at the start.
TEST_F(XmlExporterTest, AFileThatCannotBeWrittenFailsTheExport)
{
    Fill();
    exporter.XMLFileName = "/nonexistent-folder/x/toy.xml";
    EXPECT_FALSE(exporter.ExportToXml(Toy().root, object.get(), true));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0].rfind("Chyba!!: ", 0), 0u) << ui.errors[0];
}

TEST_F(XmlExporterTest, MissingRequiredItemsAreErrorsGroupedByPage)
{
    // Nothing filled: the required items are missing.
    object->SetByte("Typ", 7);  // a choice value without an entry
    const std::string xml = Export(WCP1250);
    EXPECT_FALSE(result);
    // The messages follow the order of the schema, and the page heading appears once for the whole
    // group. Optional items that are missing, such as the year or the count, are not listed. The
    // choice and the code book have wordings of their own.
    EXPECT_EQ(exporter.GetErrors(),
              "***Titulní strana***\n"
              "  #Odhad č. -  Chybí vyplněna povinná položka\n"
              "  #Podle stavu ke dni -  Chybí vyplněna povinná položka\n"
              "  #Objednatel:Jméno -  Chybí vyplněna povinná položka\n"
              "  #Objednatel:Příjmení -  Chybí vyplněna povinná položka\n"
              "  #Typ nemovitosti -  neni vybrana hodnota hodnota\n"
              "  #Druh -  chybně vybraná položka\n");
    // The file keeps only the declaration: the root itself is incomplete.
    EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n");
    EXPECT_TRUE(ui.errors.empty());  // wrong data never raise
}

// The exporter is used again after a failure. Its errors must be cleared at the start of the next
// run, or the mended object would still show the old message.
TEST_F(XmlExporterTest, ANewUserMendsTheMissingItemAndExportsAgain)
{
    Fill();
    object->SetString("Osoba.Příjmení", "");
    Export();
    EXPECT_FALSE(result);
    EXPECT_EQ(exporter.GetErrors(), "***Titulní strana***\n  #Objednatel:Příjmení -  Chybí vyplněna povinná položka\n");
    object->SetString("Osoba.Příjmení", "Novák");
    const std::string xml = Export(WCP1250);
    EXPECT_TRUE(result);
    EXPECT_EQ(exporter.GetErrors(), "");
    EXPECT_EQ(xml, std::string("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>\r\n") + kExpectedBody);
}

// The address is optional but its town is required. With a street and no town the part is
// incomplete, which leaves the export successful and puts the reason among the warnings. With the
// street empty as well, the part counts as not filled in and is passed over without a word.
TEST_F(XmlExporterTest, APartlyFilledOptionalPartIsAWarning)
{
    Fill();
    object->CreateDataObject("Adresa");
    object->SetString("Adresa.Ulice", "Dlouhá");
    Export();
    EXPECT_TRUE(result);
    EXPECT_EQ(exporter.GetWarnings(),
              " \n----Element Adresa nemovitosti ------\n"
              "  #Obec -  Chybí vyplněna povinná položka\n"
              "----------------\n \n");
    // Left wholly empty, it is no warning.
    object->SetString("Adresa.Ulice", "");
    Export();
    EXPECT_EQ(exporter.GetWarnings(), "");
}

// The cases show which texts count as whole numbers: blanks between digits are dropped and a
// decimal comma is understood, with 12,6 rounded to 13. A trailing letter is an error that quotes
// the text. 4294967294 is the largest Dword that is still a value, since the next one marks a
// missing item.
TEST_F(XmlExporterTest, IntegerReadingByItemType)
{
    struct Case {
        const char* name;
        std::uint8_t type;
        const char* key;
        std::function<void(TKaDataObject*)> set;
        const char* value;  // the leaf's value, or "" when missing
        const char* error;
    } cases[] = {
        {"dword none", DT_DWORD, "Počet", [](TKaDataObject* o) { o->SetDword("Počet", 0xFFFFFFFFu); }, "", ""},
        {"dword", DT_DWORD, "Počet", [](TKaDataObject* o) { o->SetDword("Počet", 4294967294u); }, "4294967294", ""},
        {"text with blanks", DT_STRING, "Počet text", [](TKaDataObject* o) { o->SetString("Počet text", "12 345"); },
         "12345", ""},
        {"text not a number", DT_STRING, "Počet text", [](TKaDataObject* o) { o->SetString("Počet text", "12a"); },
         "", "Chybně zadané číslo. Hodnota=12a"},
        {"decimal comma", DT_STRING, "Počet text", [](TKaDataObject* o) { o->SetString("Počet text", "12,6"); }, "13",
         ""},
        {"rich text", DT_RICH_TEXT, "Popis",
         [](TKaDataObject* o) {
             TKaRichTextStorage t;
             t.SetPlainText("1 500");
             o->SetRichText("Popis", &t);
         },
         "1500", ""},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps a value set by an earlier case from being read by a
        // later one.
        object = std::make_unique<TKaDataClassObject>(&DC_XTOY);
        c.set(object.get());
        Tree* t = ExportOne(ExporterElement("t:N", kInteger, &noRestr, c.key, c.type, occRequired, "Číslo|Stavba"));
        // A leaf is expected even when the value is missing or wrong, because the leaf is what
        // carries the error text.
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(LeafValue(t), c.value) << c.name;
        EXPECT_EQ(t->ErrorText(), c.error) << c.name;
    }
    // A required integer over a missing Dword is reported missing.
    object->SetDword("Počet", 0xFFFFFFFFu);
    ExportOne(ExporterElement("t:N", kInteger, &noRestr, "Počet", DT_DWORD, occRequired, "Počet|Stavba"));
    EXPECT_FALSE(result);
    EXPECT_EQ(exporter.GetErrors(), "***Stavba***\n  #Obal:Počet -  Chybí vyplněna povinná položka\n");
}

// The handler receives the text as read and may supply a number through its reference argument.
// With 12 set for 12a, the text that would otherwise be reported as a wrong number is accepted
// without an error.
TEST_F(XmlExporterTest, TheValueHandlerMayTranslateANumber)
{
    object->SetString("Počet text", "12a");
    exporter.OnEditValue = [](TKaXSDExporter*, Element*, TKaString& text, double& v, TKaDataObject*) {
        if (text == "12a")
            v = 12;
        return true;
    };
    Tree* t = ExportOne(ExporterElement("t:N", kInteger, &noRestr, "Počet text", DT_STRING, occRequired, "Číslo|Stavba"));
    EXPECT_EQ(LeafValue(t), "12");
    EXPECT_EQ(t->ErrorText(), "");
    // A handler that refuses a value makes it missing.
    exporter.OnEditValue = [](TKaXSDExporter*, Element*, TKaString&, double&, TKaDataObject*) { return false; };
    t = ExportOne(ExporterElement("t:N", kInteger, &noRestr, "Počet text", DT_STRING, occOptional, "Číslo|Stavba"));
    EXPECT_EQ(LeafValue(t), "");
}

// Guards against number formatting with six significant digits, which would turn 1234567 into
// 1.23457e+06. Too many digits would be wrong as well: 0.1 + 0.2 has to read 0.3 despite its
// binary remainder. For a byte, 255 marks a missing value, so the text is empty.
TEST_F(XmlExporterTest, WholeNumbersReadAsTextAreWrittenInFull)
{
    struct Case {
        std::uint8_t type;
        const char* key;
        std::function<void(TKaDataObject*)> set;
        const char* text;
    } cases[] = {
        {DT_DWORD, "Počet", [](TKaDataObject* o) { o->SetDword("Počet", 1234567); }, "1234567"},
        {DT_DWORD, "Počet", [](TKaDataObject* o) { o->SetDword("Počet", 600016); }, "600016"},
        {DT_DWORD, "Počet", [](TKaDataObject* o) { o->SetDword("Počet", 4294967294u); }, "4294967294"},
        {DT_DOUBLE, "Cena", [](TKaDataObject* o) { o->SetDouble("Cena", 1234567.25); }, "1234567.25"},
        {DT_DOUBLE, "Cena", [](TKaDataObject* o) { o->SetDouble("Cena", 0.1 + 0.2); }, "0.3"},
        {DT_INT32, "Rok", [](TKaDataObject* o) { o->SetInt32("Rok", -42); }, "-42"},
        {DT_BYTE, "Typ", [](TKaDataObject* o) { o->SetByte("Typ", 255); }, ""},
    };
    for (const Case& c : cases) {
        object = std::make_unique<TKaDataClassObject>(&DC_XTOY);
        c.set(object.get());
        Tree* t = ExportOne(ExporterElement("t:T", kText, &noRestr, c.key, c.type, occOptional, "Text"));
        EXPECT_EQ(LeafValue(t), c.text) << c.text;
    }
}

// Both ends of the range 1.1.1900 to 31.12.2099 are accepted, and blanks around the parts do no
// harm. 29 February passes for 2024 and fails for 2023, so the calendar is checked and not just
// the limits of day and month. A date outside the range has a message different from a malformed
// one, and an empty text is no error.
TEST_F(XmlExporterTest, DatesAndYears)
{
    struct DateCase {
        const char* text;
        const char* value;
        const char* error;
    } dates[] = {
        {"31.12.2099", "2099-12-31", ""},
        {"1.1.1900", "1900-01-01", ""},
        {" 29 . 2 . 2024", "2024-02-29", ""},
        {"1.1.1899", "", "- Datum není zadán v povoleném rozsahu: 1.1.1900 - 31.12.2099"},
        {"1.13.2000", "", "- Chybně zadaný formát datumu. formát = den.mesíc.rok"},
        {"29.2.2023", "", "- Chybně zadaný formát datumu. formát = den.mesíc.rok"},
        {"2024-01-01", "", "- Chybně zadaný formát datumu. formát = den.mesíc.rok"},
        {"", "", ""},
    };
    for (const DateCase& c : dates) {
        object->SetString("Datum", c.text);
        Tree* t = ExportOne(ExporterElement("t:D", kDate, &noRestr, "Datum", DT_STRING, occOptional, "Datum"));
        EXPECT_EQ(LeafValue(t), c.value) << c.text;
        EXPECT_EQ(t->ErrorText(), c.error) << c.text;
    }
    // Years are padded to four digits with the minus sign kept outside, so -5 becomes -0005, while
    // a longer year such as 12345 is not cut. Zero is refused.
    struct YearCase {
        std::int32_t year;
        const char* value;
        const char* error;
    } years[] = {
        {5, "0005", ""}, {-5, "-0005", ""}, {987, "0987", ""}, {12345, "12345", ""}, {0, "", "Rok nesmí být 0"},
    };
    for (const YearCase& c : years) {
        object->SetInt32("Rok", c.year);
        Tree* t = ExportOne(ExporterElement("t:R", kYear, &noRestr, "Rok", DT_INT32, occOptional, "Rok"));
        EXPECT_EQ(LeafValue(t), c.value) << c.year;
        EXPECT_EQ(t->ErrorText(), c.error) << c.year;
    }
    // A year stored as text goes through number reading first, so MMXX gives the same message as a
    // wrong whole number.
    object->SetString("Počet text", "MMXX");
    Tree* t = ExportOne(ExporterElement("t:R", kYear, &noRestr, "Počet text", DT_STRING, occOptional, "Rok"));
    EXPECT_EQ(LeafValue(t), "");
    EXPECT_EQ(t->ErrorText(), "Chybně zadané číslo. Hodnota=MMXX");
}

// The item is optional, so the wrong date does not fail the export. It must still show up in the
// warnings, otherwise the user would not learn that the date was left out of the file.
TEST_F(XmlExporterTest, AWrongOptionalDateIsAWarningNotSilence)
{
    object->SetString("Datum", "1.13.2000");
    ExportOne(ExporterElement("t:D", kDate, &noRestr, "Datum", DT_STRING, occOptional, "Datum prohlídky|Titulní strana"));
    EXPECT_TRUE(result);
    EXPECT_EQ(exporter.GetWarnings(),
              "***Titulní strana***\n  #Obal:Datum prohlídky - - Chybně zadaný formát datumu. formát = den.mesíc.rok\n");
}

TEST_F(XmlExporterTest, AFailingFacetAsksUnlessItTerminates)
{
    // maxLen adjusts and asks; the answer No drops the value and marks it.
    object->SetString("Poznámka", "abcdefg");
    ui.answerYes = false;
    Tree* t = ExportOne(ExporterElement("t:P", kText, &maxLen(5), "Poznámka", DT_STRING, occRequired, "Poznámka|Titulní strana"));
    // Cutting to five characters changes what the user typed, so the exporter has to ask exactly
    // once. The question is put together from the page, the path of the item and the facet's own
    // explanation with the adjusted text.
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Stránka \"Titulní strana\", položka \"Obal:Poznámka\": zadaná hodnota neodpovídá její specifikaci podle "
              "banky.\n"
              "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"abcde\"\n"
              "Chcete do výstupu zařadit takto upravenou hodnotu?");
    EXPECT_EQ(LeafValue(t), "");
    EXPECT_EQ(t->ErrorText(), "Řetězec musí být pro odeslání zarovnán na délku 5 znaků.Zarovnaný řetězec=\"abcde\"");
    // Refusing the adjusted text leaves a required item without a value, so the export fails, and
    // the error repeats the facet's explanation in place of the usual text for a missing item.
    EXPECT_FALSE(result);
    EXPECT_EQ(exporter.GetErrors(),
              "***Titulní strana***\n  #Obal:Poznámka - Řetězec musí být pro odeslání zarovnán na délku 5 "
              "znaků.Zarovnaný řetězec=\"abcde\"\n");

    // Yes writes the adjusted value.
    ui.answerYes = true;
    t = ExportOne(ExporterElement("t:P", kText, &maxLen(5), "Poznámka", DT_STRING, occRequired, "Poznámka|Titulní strana"));
    EXPECT_EQ(LeafValue(t), "abcde");
    EXPECT_TRUE(result);

    // A terminating facet drops the value without a question.
    ui.questions.clear();
    // X is not among the permitted values and there is no adjusted text to offer, so the
    // enumeration ends the check without asking.
    object->SetString("Poznámka", "X");
    t = ExportOne(ExporterElement("t:P", kText, &tEnum("A|N"), "Poznámka", DT_STRING, occRequired, "Poznámka|Titulní strana"));
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(LeafValue(t), "");
    EXPECT_EQ(t->ErrorText(), "Povolený obsah: A,N,\n.Hodnota=X");
    // The log is reached through static calls and is therefore shared state. It must be empty and
    // not terminated after an export, or the next value checked would inherit the message.
    EXPECT_TRUE(Log::IsEmpty());
    EXPECT_FALSE(Log::IsTerminate());
}

// Both ways of finding an entry end in the same two attributes. By text, 07 finds the entry with
// the number 7. By position, counting starts at 0, so index 1 is the second entry, with number 2
// and code 02.
TEST_F(XmlExporterTest, CodeBooksByTextAndByIndex)
{
    object->SetBookCode("Kód", "07");
    Element e = ExporterElement("t:Druh", kCodeBook, &noRestr, "Kód", DT_BOOK_CODE, occRequired, "Druh|Titulní strana");
    e.CodeBook = kDruhy;
    Tree* t = ExportOne(e);
    ASSERT_EQ(t->Attributes().size(), 2u);
    EXPECT_EQ(t->Attributes()[0]->Value(), "7");
    EXPECT_EQ(t->Attributes()[1]->Value(), "07");
    EXPECT_TRUE(result);

    // No entry has the code 99, so the key stays empty and the fixture's handler refuses it. The
    // element then has no attributes and carries the error.
    object->SetBookCode("Kód", "99");
    t = ExportOne(e);
    EXPECT_TRUE(t->Attributes().empty());
    EXPECT_EQ(t->ErrorText(), " chybně vybraná položka");
    EXPECT_FALSE(result);

    // By index: the entry at that position.
    std::vector<std::uint32_t> asked;
    exporter.OnProcessBookCode = [&](TKaXSDExporter*, Element*, const BookCodeItem*, std::uint32_t index,
                                     TKaString&, TKaString&) {
        asked.push_back(index);
        return true;
    };
    Element byIndex = ExporterElement("t:Druh", kCodeBook, &noRestr, "Index", DT_DWORD, occRequired, "Druh|Titulní strana");
    byIndex.CodeBook = kDruhy;
    object->SetDword("Index", 1);
    t = ExportOne(byIndex);
    ASSERT_EQ(t->Attributes().size(), 2u);
    EXPECT_EQ(t->Attributes()[0]->Value(), "2");
    EXPECT_EQ(t->Attributes()[1]->Value(), "02");
    // Beyond the table: the handler is still asked and, answering true,
    // leaves both attributes empty, which makes the element incomplete.
    object->SetDword("Index", 40);
    t = ExportOne(byIndex);
    EXPECT_EQ(asked, (std::vector<std::uint32_t>{1, 40}));
    ASSERT_EQ(t->Attributes().size(), 2u);
    EXPECT_EQ(t->Attributes()[0]->Value(), "");
    EXPECT_FALSE(result);
    // No value: nothing found, the handler is not asked.
    object->SetDword("Index", 0xFFFFFFFFu);
    t = ExportOne(byIndex);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(t->ErrorText(), " chybně vybraná položka");

    // A code-book element without a table is an error of the tables.
    Element noTable = byIndex;
    noTable.CodeBook = nullptr;
    ExportOne(noTable);
    EXPECT_FALSE(result);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], "Chyba!!: TKaXSDExporter::ExportXMLElement neni definován číselník pro BookCodeItem");
}

// The handler's answer becomes the occurrence of the element: 0 required, 1 optional, 2 omitted.
// With an empty text the export therefore fails for 0 alone. The name check leaves the wrapper at
// 0 whatever answer is being tried.
TEST_F(XmlExporterTest, OccurrenceDecidedByTheEvent)
{
    Fill();
    Element e = ExporterElement("t:Volitelny", kText, &noRestr, "Poznámka", DT_STRING, occEvent, "Poznámka");
    for (int answer : {0, 1, 2}) {
        exporter.OnEditOccurance = [answer](TKaXSDExporter*, Element* el, TKaDataObject*) {
            return std::string(el->Name) == "t:Volitelny" ? answer : 0;
        };
        object->SetString("Poznámka", "");
        Tree* t = ExportOne(e);
        EXPECT_EQ(t->Occurs(), answer);
        EXPECT_EQ(result, answer != 0) << answer;
    }
    // An unnamed choice omitted by the event writes nothing.
    Element choice = Toy().body[6];
    choice.Occurs = occEvent;
    exporter.OnEditOccurance = [](TKaXSDExporter*, Element* el, TKaDataObject*) { return *el->Name ? 0 : 2; };
    EXPECT_EQ(ExportOne(choice), nullptr);
}

// These are faults of the program or its tables, so they have to fail the export and show exactly
// one box, unlike wrong data. The first case shows that the occurrence handler must be present
// even when the element's occurrence is fixed.
TEST_F(XmlExporterTest, MissingHandlersAndBrokenTablesRaiseIntoTheBox)
{
    struct Case {
        const char* name;
        std::function<void(TKaXSDExporter&, Element&)> setup;
        const char* box;
    } cases[] = {
        {"occurrence", [](TKaXSDExporter& x, Element&) { x.OnEditOccurance = nullptr; },
         "Chyba!!: OnEditOccurance neni definovan"},
        {"value", [](TKaXSDExporter& x, Element&) { x.OnEditValue = nullptr; },
         "Chyba!!: Neni definovan handler TKaXSDExporter::OnEditValue"},
        {"complex without content", [](TKaXSDExporter&, Element& e) { e = ExporterElement("t:K", kComplex, &noRestr, nullptr, 0, 0, nullptr); },
         "Chyba!!: t:K-ComplexType Error - nextElement neexistuje"},
        {"no restriction", [](TKaXSDExporter&, Element& e) { e.Restr = nullptr; },
         "Chyba!!: t:T:TKaXSDExporter::ProcessSimpleType Error:Neni definovana restrikce"},
        {"special", [](TKaXSDExporter&, Element& e) { e.ElementKind = kSpecial; },
         "Chyba!!: t:T:Neni definovan handler OnProcessSpecialType"},
        {"event choice", [](TKaXSDExporter&, Element& e) { e.ElementKind = kEventChoice; },
         "Chyba!!: t:T- ComplexType Error: neni definovana OnProcessChoices"},
        {"unknown type", [](TKaXSDExporter&, Element& e) { e.ItemType = DT_LIST; },
         "Chyba!!: t:T:TKaXSDExporter::GetStringData: Neznamy typ reference"},
    };
    for (const Case& c : cases) {
        // Restores the handlers that earlier cases set to null and provides a new object. The
        // recorded errors belong to ui, which SetUp does not touch, so they are cleared
        // separately.
        SetUp();
        ui.errors.clear();
        object->SetString("Poznámka", "x");
        // A correct element to begin with. Each setup then spoils one thing, so the box text can
        // be put down to that one cause.
        Element e = ExporterElement("t:T", kText, &noRestr, "Poznámka", DT_STRING, occRequired, nullptr);
        c.setup(exporter, e);
        ExportOne(e);
        EXPECT_FALSE(result) << c.name;
        ASSERT_EQ(ui.errors.size(), 1u) << c.name;
        EXPECT_EQ(ui.errors[0], c.box) << c.name;
    }
    // A null data object.
    ui.errors.clear();
    EXPECT_FALSE(exporter.ExportToXml(Toy().root, nullptr, false));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], "Chyba!!: t:DokumentTKaXSDExporter::ExportXMLElement - data = NULL");
}

TEST_F(XmlExporterTest, SpecialContentAndEventChoices)
{
    // The special handler fills value slots, exports an array of its own and
    // clears them again.
    static Element inner[] = {ExporterElement("t:Riziko", kText, &noRestr, nullptr, 0, occRequired, nullptr), EndElement()};
    // The handler adds its children by calling ExportXMLElement itself, once for each value, and
    // they end up below the special element. The array is static, so the lambda can use it without
    // a capture. ResetValues then clears the slots, because a text left behind would be written
    // again by a later export.
    exporter.OnProcessSpecialType = [](TKaXSDExporter* x, Element*, TKaDataObject* data) {
        for (const char* v : {"povodeň", "hluk"}) {
            inner[0].Value = v;
            x->ExportXMLElement(nullptr, inner, data);
        }
        ResetValues(inner);
        return 0;
    };
    Tree* t = ExportOne(ExporterElement("t:Rizika", kSpecial, &noRestr, nullptr, 0, occRequired, nullptr));
    auto* node = dynamic_cast<Node*>(t);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->Children().size(), 2u);
    EXPECT_EQ(LeafValue(node->Children()[1].get()), "hluk");
    EXPECT_EQ(inner[0].Value, nullptr);

    static Element altA[] = {ExporterElement("t:A", kText, &noRestr, nullptr, 0, occRequired, nullptr), EndElement()};
    static Element altB[] = {ExporterElement("t:B", kText, &noRestr, nullptr, 0, occRequired, nullptr), EndElement()};
    altA[0].Value = "a";
    altB[0].Value = "b";
    // The alternatives are a list of unnamed-by-tag groups: 0 and 1 are labels and do not reach
    // the file. The handler returned 1, and the result is t:B straight away, with no element
    // around it.
    static Element alternatives[] = {ExporterElement("0", kComplex, &noRestr, nullptr, 0, 0, nullptr, altA),
                                     ExporterElement("1", kComplex, &noRestr, nullptr, 0, 0, nullptr, altB), EndElement()};
    int pick = 1;
    char seen = 0;
    // The handler is given the first character of the choice's name, so 0volba arrives as the
    // character 0. One handler can tell several choices apart in this way.
    exporter.OnProcessChoices = [&](TKaXSDExporter*, char c, Element*, TKaDataObject*) {
        seen = c;
        return pick;
    };
    Element choice = ExporterElement("0volba", kEventChoice, &noRestr, nullptr, 0, occOptional, nullptr, alternatives);
    t = ExportOne(choice);
    EXPECT_EQ(seen, '0');
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "t:B");
    EXPECT_EQ(t->Occurs(), occOptional);  // the choice's occurrence is copied
    // -1 means that none of the alternatives applies and nothing is written. In contrast, 5 lies
    // beyond the two alternatives and fails the export.
    pick = -1;
    EXPECT_EQ(ExportOne(choice), nullptr);
    pick = 5;
    ExportOne(choice);
    EXPECT_FALSE(result);
    // Puts the occurrence of the static element back to the value it was built with, so the array
    // ends the test in its first state.
    altB[0].Occurs = occRequired;
}

// The person is required but the object holds none. Its required fields have to be reported one by
// one as if they were empty, and no error box may open.
TEST_F(XmlExporterTest, AMissingSubObjectIsReportedNotRaised)
{
    Fill();
    object->SetDataObject("Osoba", nullptr);
    Export();
    EXPECT_FALSE(result);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(exporter.GetErrors(),
              "***Titulní strana***\n"
              "  #Objednatel:Jméno -  Chybí vyplněna povinná položka\n"
              "  #Objednatel:Příjmení -  Chybí vyplněna povinná položka\n");
}

// The arguments are the value, the bit number from 0 and the width in bits. The value 0x100 does
// have bit 8 set, but a width of 8 allows bits 0 to 7, so the answer is false. The last case
// reaches the top bit of 32.
TEST_F(XmlExporterTest, BitSetHelper)
{
    EXPECT_TRUE(TKaXSDExporter::IsBitSet(5, 0, 8));
    EXPECT_FALSE(TKaXSDExporter::IsBitSet(5, 1, 8));
    EXPECT_TRUE(TKaXSDExporter::IsBitSet(5, 2, 8));
    EXPECT_FALSE(TKaXSDExporter::IsBitSet(0x100, 8, 8));
    EXPECT_TRUE(TKaXSDExporter::IsBitSet(0x80000000u, 31, 32));
}

TEST_F(XmlExporterTest, GenerateWithoutATreeFails)
{
    // Starts from a pointer that is not null and is never followed, so the check below proves that
    // the method itself sets it to null when there is no tree.
    TMemoryStream* stream = reinterpret_cast<TMemoryStream*>(1);
    EXPECT_FALSE(exporter.GenerateMemoryStream(stream));
    EXPECT_EQ(stream, nullptr);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], "Chyba při ukládání do souboru!!: m_root == NULL");
}

TEST_F(XmlExporterTest, DecimalsUnnamedListsAndOmittedParts)
{
    // A decimal has two decimals without any facet.
    object->SetDouble("Cena", 12.5);
    Tree* t = ExportOne(ExporterElement("t:C", kDecimal, &noRestr, "Cena", DT_DOUBLE, occRequired, "Cena"));
    EXPECT_EQ(LeafValue(t), "12.50");

    // A list without a name writes its repetitions straight into the parent.
    Fill();
    Element list = Toy().body[9];
    list.Name = "";
    ExportOne(list);
    auto* wrapper = dynamic_cast<Node*>(exporter.Root());
    ASSERT_NE(wrapper, nullptr);
    // Two list entries with two fields each give four direct children, so index 2 is the name of
    // the second entry. The leaf holds the plain text with & and <, as escaping takes place when
    // the document is written.
    ASSERT_EQ(wrapper->Children().size(), 4u);
    EXPECT_EQ(wrapper->Children()[2]->Name(), "t:Nazev");
    EXPECT_EQ(LeafValue(wrapper->Children()[2].get()), "Sklep & <půda>");

    // Inside a part the event omits, a failing value is dropped without a
    // question and nothing of it is reported.
    static Element inner[] = {ExporterElement("t:P", kText, &maxLen(2), "Poznámka", DT_STRING, occRequired, "Poznámka"),
                              EndElement()};
    Element box = ExporterElement("t:Box", kComplex, &noRestr, nullptr, 0, occEvent, "Skupina", inner);
    // The answer 2 omits the whole box. The text is longer than the two characters allowed and
    // would normally raise a question, but the user must not be asked about something that will
    // not be written.
    exporter.OnEditOccurance = [](TKaXSDExporter*, Element*, TKaDataObject*) { return 2; };
    object->SetString("Poznámka", "dlouhý text");
    ui.questions.clear();
    t = ExportOne(box);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(t->Occurs(), occOmitted);
    EXPECT_EQ(exporter.GetErrors(), "");
    EXPECT_EQ(exporter.GetWarnings(), "");
    EXPECT_TRUE(Log::IsEmpty());
}

// The array mixes an element with attributes, a group with children and a plain element, followed
// by the terminator and one more entry. The values must be cleared in the attributes and children
// as well, while the entry behind the terminator keeps its text, which shows that the walk stops
// there.
TEST(XsdResetValues, ClearsValueSlotsDownToTheTerminator)
{
    Element attrs[] = {ExporterElement("a", kText, &noRestr, nullptr, 0, 0, nullptr), EndElement()};
    Element children[] = {ExporterElement("c", kText, &noRestr, nullptr, 0, 0, nullptr), EndElement()};
    Element list[] = {ExporterElement("x", kText, &noRestr, nullptr, 0, 0, nullptr), ExporterElement("", kComplex, &noRestr, nullptr, 0, 0, nullptr, children),
                      ExporterElement("y", kText, &noRestr, nullptr, 0, 0, nullptr), EndElement(), ExporterElement("z", kText, &noRestr, nullptr, 0, 0, nullptr)};
    list[0].Attributes = attrs;
    list[0].Value = "1";
    list[1].Value = "2";
    list[2].Value = "3";
    list[4].Value = "after the end";
    attrs[0].Value = "4";
    children[0].Value = "5";
    ResetValues(list);
    EXPECT_EQ(list[0].Value, nullptr);
    EXPECT_EQ(list[1].Value, nullptr);
    EXPECT_EQ(list[2].Value, nullptr);
    EXPECT_EQ(attrs[0].Value, nullptr);
    EXPECT_EQ(children[0].Value, nullptr);
    EXPECT_STREQ(list[4].Value, "after the end");
    // A null array is accepted, so callers may pass a part that has no elements.
    ResetValues(nullptr);

    Element* cb = CodeBookAttributes();
    EXPECT_STREQ(cb[0].Name, "key");
    EXPECT_EQ(cb[0].ElementKind, kInteger);
    // This compares addresses, so pPosInt has to return the same restriction object on every call.
    EXPECT_EQ(cb[0].Restr, pPosInt());
    EXPECT_STREQ(cb[1].Name, "cis_p1");
    EXPECT_EQ(cb[1].ElementKind, kText);
    // The entry after the two attributes has a null name, which ends the array.
    EXPECT_EQ(cb[2].Name, nullptr);
}

}  // namespace
