// XML, XSD and DTD export of data objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kaxmlinterface.h"

namespace {

// Checks TKaXMLExport with small classes described by DataItem tables. A table makes a
// TKaDataClass, objects of that class are filled by item name, and the exporter turns an object
// into XML or a class into a schema or DTD. XML is mostly read back from a memory stream through
// xmlOf; the other outputs go to files in the temporary folder, which are read and then removed.
// Settings such as SaveAll, RootElement and the handlers stay on the exporter between calls, so
// the order of steps inside a test matters.
DataItem xmlXItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Pocet", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XML_X("X", 0, xmlXItems);

// The row without a name ends the table. "Pomocná" alone has 0 as its last number, which keeps it
// out of the output unless SaveAll is set. "Bez ceny" and "Bez I32" are there to show how a
// missing value is written beside a present one.
DataItem xmlAllItems[] = {
    {"Číslo odhadu", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Ano", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Bez ceny", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"I32", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Bez I32", DT_INT32, 0, 0, 0, 1, nullptr},
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Popis", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Vzorec", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Items", DT_LIST, &DC_XML_X, 0, 0, 1, nullptr},
    {"Vnořený", DT_DATA_OBJECT, &DC_XML_X, 0, 0, 1, nullptr},
    {"Pomocná", DT_WORD, 0, 0, 0, 0, nullptr},
    {nullptr},
};
TKaDataClass DC_XML_ALL("DC_XML_ALL", 0, xmlAllItems);

// A class that contains itself through a list, and lists twice.
extern TKaDataClass DC_XML_TREE;
// The table and its class refer to each other, so the class is declared first; only its address is
// used here. "A" and "B" list the same class to show what happens when it is met twice.
DataItem treeItems[] = {
    {"Jméno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Děti", DT_LIST, &DC_XML_TREE, 0, 0, 1, nullptr},
    {"A", DT_LIST, &DC_XML_X, 0, 0, 1, nullptr},
    {"B", DT_LIST, &DC_XML_X, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_XML_TREE("DC_XML_TREE", 0, treeItems);

std::string tempPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

std::string readXmlFile(const std::string& path)
{
    // Binary mode keeps the "\r\n" line ends that the tests compare.
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The XML of an object, through stream output.
std::string xmlOf(TKaXMLExport& x, TKaDataClassObject* o)
{
    // This setting stays on the exporter after the call.
    x.XMLOutput = xmlOutputStream;
    EXPECT_TRUE(x.ExportToXML(o));
    // The exporter leaves its stream to the caller. It is freed on return here, so the exporter's
    // pointer is cleared to keep it from pointing at a freed stream.
    std::unique_ptr<TMemoryStream> out(x.OutputStream);
    x.OutputStream = nullptr;
    if (!out)
        return std::string();
    return std::string(out->Bytes().begin(), out->Bytes().end());
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(KaXMLExport, DocumentOfASmallObject)
{
    TKaXMLExport x(nullptr);
    x.RootElement = "Kořen";
    TKaDataClassObject o(&DC_XML_X);
    o.SetString("Nazev", "a<b & \"c\" 'd'>");
    // "Pocet" was never set, so it is written with the byte's missing value 255 and is_NaN="true".
    // Each level is indented by one more space, and all five special characters are escaped.
    EXPECT_EQ(xmlOf(x, &o), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
                            "<Kořen type=\"DT_DATA_OBJECT\" class=\"X\">\r\n"
                            " <Nazev type=\"DT_STRING\">a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;</Nazev>\r\n"
                            " <Pocet type=\"DT_BYTE\" is_NaN=\"true\">255</Pocet>\r\n"
                            "</Kořen>\r\n");
}

TEST(KaXMLExport, ElementNamesByFormat)
{
    TKaXMLExport x(nullptr);
    // The Olin format drops accents and spaces and starts each word with a capital. In "a &b" the
    // capital passes over the '&' to the 'b'. In "a<b" there is no space, so the 'b' stays small.
    // The other formats keep the letters and turn spaces into underscores.
    const struct {
        eXMLFormat format;
        const char* name;
        const char* element;
    } cases[] = {
        {xmlFormatMerkat, "Číslo odhadu", "Číslo_odhadu"},
        {xmlFormatNoChange1250, "Číslo odhadu", "Číslo_odhadu"},
        {xmlFormatOlin, "Číslo odhadu", "CisloOdhadu"},
        {xmlFormatOlin, "a &b", "A&amp;B"},
        {xmlFormatMerkat, "a<b", "a&lt;b"},
        {xmlFormatOlin, "a<b", "A&lt;b"},
        {xmlFormatNoChangeUTF8, "a<b", "a&lt;b"},
    };
    for (const auto& c : cases) {
        x.XMLFormat = c.format;
        EXPECT_EQ(x.XMLElement(c.name), c.element) << c.element;
    }
    // UTF-8 formats give UTF-8 texts (and names).
    x.XMLFormat = xmlFormatNoChangeUTF8;
    EXPECT_EQ(x.XMLString("č<"), "\xC4\x8D&lt;");
    EXPECT_EQ(x.XMLElement("č a"), "\xC4\x8D_a");
    x.XMLFormat = xmlFormatMerkat;
    EXPECT_EQ(x.XMLString("č"), "č");
    // Characters no XML document can hold are dropped.
    EXPECT_EQ(x.XMLString("a\x01" "b\tc"), "ab\tc");
    AnsiString v("1,5,6");
    // The text is changed in place, and only its first comma becomes a point.
    TKaXMLExport::ReformatValue(v);
    EXPECT_EQ(v, AnsiString("1.5,6"));
}

TEST(KaXMLExport, ValuesAndAttributesByType)
{
    TKaDataClassObject o(&DC_XML_ALL);
    o.SetDword("Číslo odhadu", 17);
    o.SetBool("Ano", true);
    o.SetDouble("Cena", 1234.5);
    o.SetDouble("Bez ceny", KaNaN());
    o.SetInt32("I32", -1);
    o.SetString("Text", "text");
    TKaRichTextStorage t;
    t.SetPlainText("řádek 1\r\nřádek 2");
    o.SetRichText("Popis", &t);
    o.SetExpression("Vzorec", TKaExpression("2+3*4"));
    o.GetFile("Soubor")->ChangeName("a.txt");
    o.GetFile("Soubor")->GetFile()->Write("abc", 3);
    for (int i = 0; i < 2; ++i) {
        auto* e = new TKaDataClassObject(&DC_XML_X);
        // Only "Pocet" is set on the list's objects, so their "Nazev" is exported as an empty
        // element.
        e->SetByte("Pocet", static_cast<unsigned char>(i));
        o.GetList("Items")->Insert(e);
    }
    o.SetWord("Pomocná", 5);
    TKaXMLExport x(nullptr);
    x.RootElement = "Odhad";
    const std::string xml = xmlOf(x, &o);
    EXPECT_TRUE(contains(xml, " <Číslo_odhadu type=\"DT_DWORD\" is_NaN=\"false\">17</Číslo_odhadu>\r\n"));
    EXPECT_TRUE(contains(xml, " <Ano type=\"DT_BOOL\">1</Ano>\r\n"));
    EXPECT_TRUE(contains(xml, " <Cena type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"false\">1234.50</Cena>\r\n"));
    // A missing double is written as the word NaN, while a missing integer keeps its reserved
    // number, as the next-but-one check shows with -2147483648. A reader should go by is_NaN
    // rather than by the text.
    EXPECT_TRUE(contains(xml, " <Bez_ceny type=\"DT_DOUBLE\" dec_places=\"2\" is_NaN=\"true\">NaN</Bez_ceny>\r\n"));
    EXPECT_TRUE(contains(xml, " <I32 type=\"DT_INT32\" is_NaN=\"false\">-1</I32>\r\n"));
    EXPECT_TRUE(contains(xml, " <Bez_I32 type=\"DT_INT32\" is_NaN=\"true\">-2147483648</Bez_I32>\r\n"));
    // Rich text goes out as plain text under the type DT_TEXT, with a line break before it and a
    // space after it.
    EXPECT_TRUE(contains(xml, " <Popis type=\"DT_TEXT\">\r\nřádek 1\r\nřádek 2 </Popis>\r\n"));
    // The element holds the expression as typed, and the attribute its result: 2 + 3*4 = 14, with
    // two decimals.
    EXPECT_TRUE(contains(xml, " <Vzorec type=\"DT_EXPRESSION\" value=\"14.00\">2+3*4</Vzorec>\r\n"));
    // The digest is the SHA-1 of the contents "abc" written above, not of the name, and is printed
    // in groups of eight hex digits.
    EXPECT_TRUE(contains(xml, " <Soubor type=\"DT_FILE\" sha1=\"A9993E36 4706816A BA3E2571 7850C26C 9CD0D89D\" "
                              "encode=\"Base64\">a.txt</Soubor>\r\n"));
    // Objects in a list have no item name of their own, so their elements are named after the
    // class.
    EXPECT_TRUE(contains(xml, " <Items type=\"DT_LIST\" class=\"X\">\r\n  <X>\r\n   <Nazev type=\"DT_STRING\"></Nazev>\r\n"
                              "   <Pocet type=\"DT_BYTE\" is_NaN=\"false\">0</Pocet>\r\n  </X>\r\n  <X>\r\n"));
    // A nested object that was never made: an empty element.
    EXPECT_TRUE(contains(xml, " <Vnořený type=\"DT_DATA_OBJECT\" class=\"X\"></Vnořený>\r\n"));
    EXPECT_FALSE(contains(xml, "Pomocná"));
    x.SaveAll = true;
    EXPECT_TRUE(contains(xmlOf(x, &o), " <Pomocná type=\"DT_WORD\" is_NaN=\"false\">5</Pomocná>\r\n"));

    // Once the nested object exists, the same element gets children, even though none of its
    // values were set.
    o.CreateDataObject("Vnořený");
    x.SaveAll = false;
    EXPECT_TRUE(contains(xmlOf(x, &o), " <Vnořený type=\"DT_DATA_OBJECT\" class=\"X\">\r\n  <Nazev"));
}

TEST(KaXMLExport, NumbersAsWritten)
{
    EXPECT_EQ(TKaXMLExport::FormatNumber(1234.5), "1234.50");
    // The value rounds to zero but keeps its sign.
    EXPECT_EQ(TKaXMLExport::FormatNumber(-0.004), "-0.00");
    // 0.125 is exact in binary and lies halfway between the two results, so either way of rounding
    // is accepted.
    EXPECT_TRUE(TKaXMLExport::FormatNumber(0.125) == "0.13" || TKaXMLExport::FormatNumber(0.125) == "0.12");
    EXPECT_EQ(TKaXMLExport::FormatNumber(KaNaN()), "NaN");
    // 15 significant digits are kept. 14 of them stand before the point, so one decimal is left,
    // .567 becomes .6, and a zero fills the second place.
    EXPECT_EQ(TKaXMLExport::FormatNumber(12345678901234.567), "12345678901234.60");
    // A number with more than 15 digits before the point switches to the exponent form, again with
    // 15 significant digits.
    EXPECT_EQ(TKaXMLExport::FormatNumber(1e20), "1.00000000000000E+20");
}

TEST(KaXMLExport, HandlersInspectAndDropElements)
{
    TKaXMLExport x(nullptr);
    x.RootElement = "Root";
    x.ExternalDTD = "x.dtd";
    TKaDataClassObject o(&DC_XML_X);
    // Refusing the root drops everything inside it as well, so only the declaration and the
    // DOCTYPE line are left.
    x.OnExportItem = [](TKaXMLExport*, XMLItem& item, TKaDataObject*, bool& saved) {
        if (item.ItemName == "Root")
            saved = false;
    };
    EXPECT_EQ(xmlOf(x, &o), "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
                            "<!DOCTYPE Root SYSTEM \"x.dtd\" >\r\n");
    x.OnExportItem = [](TKaXMLExport*, XMLItem& item, TKaDataObject* data, bool& saved) {
        if (item.ItemName == "Pocet")
            saved = false;
        if (item.ItemName == "Nazev") {
            EXPECT_NE(data, nullptr);
            // Slot 0 already holds the type attribute. The new one goes into slot 1, and AttrCount
            // has to be raised for it to be written.
            item.Attr[1].Name = "extra";
            // Values are escaped on output, so a handler gives the plain text.
            item.Attr[1].Value = "<&>";
            item.AttrCount = 2;
        }
    };
    const std::string xml = xmlOf(x, &o);
    EXPECT_FALSE(contains(xml, "Pocet"));
    EXPECT_TRUE(contains(xml, "<Nazev type=\"DT_STRING\" extra=\"&lt;&amp;&gt;\"></Nazev>"));
}

TEST(KaXMLExport, FileOutput)
{
    TKaXMLExport x(nullptr);
    TKaDataClassObject o(&DC_XML_X);
    EXPECT_TRUE(x.ExportToXML(&o));  // no file name: nothing written
    const std::string path = tempPath("kaxml_test.xml");
    x.XMLFileName = path.c_str();
    x.RootElement = "R";
    EXPECT_TRUE(x.ExportToXML(&o));
    EXPECT_TRUE(contains(readXmlFile(path), "<R type=\"DT_DATA_OBJECT\" class=\"X\">"));
    // A file that cannot be created makes the export return false, unlike the missing name above,
    // which counts as success.
    x.XMLFileName = "/nonexistent-folder/x.xml";
    EXPECT_FALSE(x.ExportToXML(&o));
    std::remove(path.c_str());
}

TEST(KaXMLExport, SchemaOfAClass)
{
    TKaXMLExport x(nullptr);
    x.RootElement = "Odhad";
    const std::string path = tempPath("kaxml_test.xsd");
    x.XSDFileName = path.c_str();
    // Static, so the handler below can use the table without capturing it. The third field, where
    // given, becomes the documentation in place of the second: key 2 is described as "krátce", not
    // "dva".
    static const SelItem choices[] = {{SEL_GROUP, "skupina", nullptr, 0},
                                      {1, "jedna", nullptr, 0},
                                      {2, "dva", "krátce", 0},
                                      {SEL_GROUP_END, nullptr, nullptr, 0},
                                      {SEL_END, nullptr, nullptr, 0}};
    x.OnExportXSDElement = [](TKaXMLExport* sender, XSDItem& item, bool& saved) {
        if (item.Element == "Ano")
            saved = false;
        // AddXSDTypeAlt adds a named type to the schema and returns the name to use as the base.
        // "Volba" appears there as "DT_Volba".
        if (item.Element == "I32")
            item.Base = sender->AddXSDTypeAlt("Volba", "xs:int", choices);
    };
    ASSERT_TRUE(x.ExportToXSD(&DC_XML_ALL));
    const std::string xsd = readXmlFile(path);
    // Searching backwards from position 0 can match only at the start, so this tests how the file
    // begins.
    EXPECT_EQ(xsd.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
                        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\r\n\r\n"
                        " <xs:simpleType name=\"DCTypes\">\r\n"
                        "  <xs:restriction base=\"xs:string\">\r\n"
                        "   <xs:enumeration value=\"DT_BOOL\"/>\r\n",
                        0),
              0u);
    EXPECT_TRUE(contains(xsd, "   <xs:enumeration value=\"DT_BINARY\"/>\r\n  </xs:restriction>\r\n"
                              " </xs:simpleType>\r\n\r\n"));
    EXPECT_TRUE(contains(xsd, " <xs:simpleType name=\"DT_Volba\">\r\n  <xs:restriction base=\"xs:int\">\r\n"
                              "   <xs:enumeration value=\"1\">\r\n"
                              "    <xs:annotation><xs:documentation>jedna</xs:documentation></xs:annotation>\r\n"
                              "   </xs:enumeration>\r\n   <xs:enumeration value=\"2\">\r\n"
                              "    <xs:annotation><xs:documentation>krátce</xs:documentation></xs:annotation>\r\n"));
    EXPECT_FALSE(contains(xsd, "4294901760"));  // group keys are left out
    EXPECT_TRUE(contains(xsd, " <xs:element name=\"Odhad\">\r\n  <xs:complexType>\r\n   <xs:sequence>\r\n"
                              "    <xs:element name=\"Číslo_odhadu\">\r\n     <xs:complexType>\r\n"
                              "      <xs:simpleContent>\r\n       <xs:extension base=\"xs:unsignedInt\">\r\n"
                              "        <xs:attribute name=\"type\" use=\"required\" type=\"DCTypes\"/>\r\n"
                              "        <xs:attribute name=\"is_NaN\" use=\"required\" type=\"xs:boolean\"/>\r\n"
                              "       </xs:extension>\r\n      </xs:simpleContent>\r\n     </xs:complexType>\r\n"
                              "    </xs:element>\r\n"));
    EXPECT_FALSE(contains(xsd, "name=\"Ano\""));
    EXPECT_TRUE(contains(xsd, "<xs:extension base=\"DT_Volba\">"));
    // A list becomes a sequence in which the class's element may appear any number of times,
    // including none for an empty list.
    EXPECT_TRUE(contains(xsd, "    <xs:element name=\"Items\">\r\n     <xs:complexType>\r\n      <xs:sequence>\r\n"
                              "       <xs:element name=\"X\" minOccurs=\"0\" maxOccurs=\"unbounded\">\r\n"));
    EXPECT_TRUE(contains(xsd, "<xs:attribute name=\"class\" use=\"required\" type=\"xs:string\"/>"));
    EXPECT_FALSE(contains(xsd, "Pomocná"));
    // The three closing lines have 21 + 16 + 14 = 51 characters, line ends included, so nothing
    // may follow them.
    EXPECT_EQ(xsd.substr(xsd.size() - 51), "  </xs:complexType>\r\n </xs:element>\r\n</xs:schema>\r\n");
    x.SaveAll = true;
    // The handler is removed so that the second export shows the effect of SaveAll alone.
    x.OnExportXSDElement = nullptr;
    ASSERT_TRUE(x.ExportToXSD(&DC_XML_ALL));
    EXPECT_TRUE(contains(readXmlFile(path), "name=\"Pomocná\""));
    x.XSDFileName = "/nonexistent-folder/x.xsd";
    EXPECT_FALSE(x.ExportToXSD(&DC_XML_X));
    std::remove(path.c_str());
}

TEST(KaXMLExport, SchemaOfASelfContainingClassEnds)
{
    TKaXMLExport x(nullptr);
    x.RootElement = "Strom";
    const std::string path = tempPath("kaxml_tree.xsd");
    x.XSDFileName = path.c_str();
    // Returning at all is the main point: following the class into its own list without a stop
    // would never end.
    ASSERT_TRUE(x.ExportToXSD(&DC_XML_TREE));
    const std::string xsd = readXmlFile(path);
    EXPECT_TRUE(contains(xsd, "name=\"DC_XML_TREE\""));
    std::remove(path.c_str());
}

TEST(KaXMLExport, DocumentTypeDefinition)
{
    TKaXMLExport x(nullptr);
    x.RootElement = "Odhad";
    const std::string path = tempPath("kaxml_test.dtd");
    ASSERT_TRUE(x.CreateDTD(path.c_str(), &DC_XML_ALL));
    // Each definition is followed by those of its children before the next sibling, so X comes
    // right after Items. "Vnořený" repeats the content of X because its element bears the item's
    // name, not the class's.
    EXPECT_EQ(readXmlFile(path),
              "<!ELEMENT Odhad (Číslo_odhadu, Ano, Cena, Bez_ceny, I32, Bez_I32, Text, Popis, Vzorec, Soubor, Items, "
              "Vnořený)>\r\n"
              "<!ELEMENT Items (X*)>\r\n"
              "<!ELEMENT X (Nazev, Pocet)>\r\n"
              "<!ELEMENT Vnořený (Nazev, Pocet)>\r\n");
    x.SaveAll = true;
    ASSERT_TRUE(x.CreateDTD(path.c_str(), &DC_XML_ALL));
    EXPECT_TRUE(contains(readXmlFile(path), ", Pomocná)>"));

    // Each element is defined once, so a class inside itself ends too.
    x.SaveAll = false;
    x.RootElement = "Strom";
    ASSERT_TRUE(x.CreateDTD(path.c_str(), &DC_XML_TREE));
    // DC_XML_TREE names "Děti" again, which is already defined, so the descent stops there. X is
    // defined below "A" and is not repeated below "B".
    EXPECT_EQ(readXmlFile(path),
              "<!ELEMENT Strom (Jméno, Děti, A, B)>\r\n"
              "<!ELEMENT Děti (DC_XML_TREE*)>\r\n"
              "<!ELEMENT DC_XML_TREE (Jméno, Děti, A, B)>\r\n"
              "<!ELEMENT A (X*)>\r\n"
              "<!ELEMENT X (Nazev, Pocet)>\r\n"
              "<!ELEMENT B (X*)>\r\n");
    EXPECT_FALSE(x.CreateDTD("/nonexistent-folder/x.dtd", &DC_XML_X));
    std::remove(path.c_str());
}
