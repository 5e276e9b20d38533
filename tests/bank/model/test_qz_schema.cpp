// The bank schema's start-up: every record reachable from the root has its
// chain, code-book elements their tables, chains are shared and built once;
// the named patterns; the schema documents written from the arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "Kalix/core/KaRegex.h"
#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XsdFacets.h"
#include "bank/model/XsdLog.h"
#include "test_qz_schema_support.h"

namespace {

using XSD::Element;

// Checks the bank schema as the program builds it at start-up: a depth-first walk from the root
// over children, attributes and choices, then exact checks of chains, shared arrays, patterns and
// the documents written from the arrays. The walk enters an array once, because several parents
// share arrays, and the set of arrays seen doubles as the count of reachable ones. Code books are
// loaded before the walk, as elements are checked against filled tables. Chains and arrays are
// compared by address, since sharing them is part of what is promised.
void Visit(const Element* array, std::set<const Element*>& seen, const std::function<void(const Element&)>& f)
{
    if (!array || !seen.insert(array).second)
        return;
    // Arrays carry no length; a null Name ends them. An empty name is a valid element and does not
    // stop the loop.
    for (const Element* e = array; e->Name; ++e) {
        f(*e);
        Visit(e->Children, seen, f);
        Visit(e->Attributes, seen, f);
        // The list of choices may be missing altogether, and ends at an entry with null Elements.
        for (const XSD::ElementArrayDefs* d = e->Choices; d && d->Elements; ++d)
            Visit(d->Elements, seen, f);
    }
}

TEST(QZSchemaStartup, EveryReachableRecordHasItsChainAndEveryCodeBookElementItsTable)
{
    // Comes first because the walk expects a non-empty table behind every code-book element.
    qztest::LoadBuiltCodeBooks();
    std::set<const Element*> arrays;
    int records = 0, books = 0, simple = 0;
    Visit(QZSchemaRoot(), arrays, [&](const Element& e) {
        ++records;
        // Holds for elements without limits too: an empty notation yields the shared noRestr
        // chain, not null.
        EXPECT_NE(e.Restr, nullptr) << e.Name;
        if (e.ElementKind == XSD::kCodeBook) {
            ++books;
            EXPECT_NE(e.CodeBook, nullptr) << e.Name;
            // DataKey may be null, and streaming a null char pointer is undefined, hence the
            // fallback to an empty text.
            EXPECT_GT(CodeBookCount(e.CodeBook), 0u) << e.Name << " " << (e.DataKey ? e.DataKey : "");
        }
        if (e.ElementKind == XSD::kChoice) {
            EXPECT_NE(e.Choices, nullptr) << e.Name;
        }
        if (e.ElementKind == XSD::kComplex || e.ElementKind == XSD::kList || e.ElementKind == XSD::kBitSet ||
            e.ElementKind == XSD::kSpecial) {
            EXPECT_NE(e.Children, nullptr) << e.Name;
        }
        // Counts the elements bound to a data key, leaving out complex elements and lists, which
        // group others.
        if (e.DataKey && e.ElementKind != XSD::kComplex && e.ElementKind != XSD::kList)
            ++simple;
    });
    // Every array written down is reachable from the root.
    EXPECT_EQ(arrays.size(), QZSchema::kSchemaTableCount + 1);  // and the root's attributes
    // Lower bounds, so the schema can grow without touching the test, while a walk that breaks off
    // early still fails.
    EXPECT_GT(books, 30);
    EXPECT_GT(simple, 200);
    // Every row's chain notation was read.
    for (std::size_t t = 0; t < QZSchema::kSchemaTableCount; ++t)
        for (std::size_t i = 0; i < QZSchema::kSchemaTables[t].Count; ++i)
            EXPECT_NE(QZSchema::Chain(QZSchema::kSchemaTables[t].Rows[i].Facets), nullptr)
                << QZSchema::kSchemaTables[t].Number << ":" << i;
}

TEST(QZSchemaStartup, StartUpBuildsOnceAndSharesChains)
{
    Element* root = QZSchemaRoot();
    // A second call returns the same array, and an explicit initialisation afterwards still
    // reports success.
    EXPECT_EQ(QZSchemaRoot(), root);
    EXPECT_TRUE(InitQZSchema());
    const XSD::Restriction* descriptions = QZSchema::Chain("maxTextLen 255; minLen 1");
    // Asking again with the same notation gives the same pointer, so chains can be compared by
    // address.
    EXPECT_EQ(QZSchema::Chain("maxTextLen 255; minLen 1"), descriptions);
    EXPECT_EQ(QZSchema::Chain("PosInt()"), XSD::pPosInt());
    EXPECT_EQ(QZSchema::Chain(""), &XSD::noRestr);
    // An unknown pattern name gives null instead of a chain without limits. The check over all
    // table rows relies on this to find a mistyped notation.
    EXPECT_EQ(QZSchema::Chain("pattern @NoSuchPattern"), nullptr);
    // The note of a risk and the note of the flood zone share one chain.
    const Element* risk = QZSchema::ElementArray(26);
    const Element* risks = QZSchema::ElementArray(24);
    // Stops the test before the arrays are indexed if a table number finds nothing.
    ASSERT_TRUE(risk && risks);
    EXPECT_STREQ(risk[1].Name, "od:Poznamka");
    EXPECT_STREQ(risks[3].Name, "od:PoznRPZ");
    EXPECT_EQ(risk[1].Restr, risks[3].Restr);
    EXPECT_EQ(risk[1].Restr, descriptions);
    // Shared arrays: the person-name group under the orderer, the client, the
    // sales representative and the owner is one array.
    const Element* persons = QZSchema::ElementArray(8);
    const Element* orderer = QZSchema::ElementArray(9);
    const Element* owner = QZSchema::ElementArray(44);
    // Equal pointers mean that an edit to one of these arrays changes the element under all its
    // parents at once.
    EXPECT_EQ(persons[1].Children, orderer);
    EXPECT_EQ(persons[2].Children, orderer);
    EXPECT_EQ(persons[4].Children, QZSchema::ElementArray(10));
    EXPECT_EQ(orderer[0].Children, QZSchema::ElementArray(10));
    EXPECT_EQ(owner[0].Children, QZSchema::ElementArray(10));
    // The technical-state choice fields use the loaded code book.
    EXPECT_EQ(TechStateChoiceTable(), CodeBookTable(cbTechStavN));
}

TEST(QZSchemaStartup, TheFrameIsAsTheBankWantsIt)
{
    const Element* root = QZSchemaRoot();
    EXPECT_STREQ(root[0].Name, "qz:Podani");
    const Element* attrs = root[0].Attributes;
    const char* names[] = {"xmlns:qz", "xmlns:od", "xmlns:xsi", "xsi:schemaLocation", "schemaVersion"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(attrs[i].Name, names[i]);
    // The entry after the five attributes must be the terminator, so a sixth attribute fails here.
    EXPECT_EQ(attrs[5].Name, nullptr);
    EXPECT_STREQ(attrs[4].Value, "2.0.2");
    const Element* data = QZSchema::ElementArray(5);
    // The element that holds the choice has an empty name, which is different from the null that
    // ends an array.
    EXPECT_STREQ(data[0].Name, "");
    std::vector<int> selectors;
    for (const XSD::ElementArrayDefs* d = data[0].Choices; d->Elements; ++d)
        selectors.push_back(d->Value);
    // The order counts as well as the values, and there is no choice for selector 2.
    EXPECT_EQ(selectors, (std::vector<int>{0, 1, 3, 4}));
    EXPECT_STREQ(QZSchema::BrandCode(1025), "QZ");
    // The codes on either side of the match give null, not a default brand.
    EXPECT_EQ(QZSchema::BrandCode(1024), nullptr);
    EXPECT_EQ(QZSchema::BrandCode(1034), nullptr);
}

struct PatternCase {
    const char* pattern;
    const char* text;
    bool passes;
};

TEST(QZSchemaPatterns, NamedPatternsAcceptAndRefuse)
{
    // Accepted and refused texts sit close to the limits. The last part of an e-mail address takes
    // 2 to 6 letters: museum passes, while c, abcdefg and c1 do not. Protocol numbers need the -P
    // part that estimate numbers lack, and 123/45/2024 is an external number but not an internal
    // one.
    const PatternCase cases[] = {
        {"CadastralArea", "727121", true},
        {"CadastralArea", "610186", true},
        {"CadastralArea", "600013", true},
        {"CadastralArea", "900109", true},
        {"CadastralArea", "700000", true},
        {"CadastralArea", "600001", false},
        {"CadastralArea", "600009", false},
        {"CadastralArea", "512345", false},
        {"CadastralArea", "61018", false},
        {"CadastralArea", "6101866", false},
        {"MunicipalityPart", "000411", true},
        {"MunicipalityPart", "412345", true},
        {"MunicipalityPart", "000001", false},
        {"MunicipalityPart", "212345", false},
        {"Email", "jan.novak@example.cz", true},
        {"Email", "a@b.museum", true},
        {"Email", "a@b.c", false},
        {"Email", "a@b.abcdefg", false},
        {"Email", "a@example", false},
        {"Email", "a@b.c1", false},
        {"ExternalEstimateNumber", "123/45/2024", true},
        {"ExternalEstimateNumber", "12/45/24-D3", true},
        {"ExternalEstimateNumber", "1/45/2024", false},
        {"InternalEstimateNumber", "123/45/2024", false},
        {"ExternalProtocolNumber", "123/45/2024-P1", true},
        {"ExternalProtocolNumber", "123/45/2024", false},
        {"InternalProtocolNumber", "12/45/2024-P12", true},
        {"OrientationNumber", "12a", true},
        {"OrientationNumber", "1234", false},
        {"HexDigits", "00ffAA", true},
        {"HexDigits", "00fg", false},
        {"FloorNumber", "-5", true},
        {"FloorNumber", "0", false},
        {"FloorNumber", "07", true},
    };
    for (const PatternCase& c : cases)
        EXPECT_EQ(RegexMatch(QZSchema::NamedPattern(c.pattern), c.text), c.passes) << c.pattern << " " << c.text;
}

TEST(QZSchemaPatterns, SharedDescriptionChainCutsLongTextsAndRefusesEmptyOnes)
{
    const XSD::Restriction* chain = QZSchema::Chain("maxTextLen 255; minLen 1");
    // The log is shared by all evaluations, so it is reset before each one and again at the end,
    // to carry nothing over into other tests.
    XSD::Log::ReInit();
    // One character over the limit: the chain shortens the value in place to 255.
    XSD::BasicTypeEx<std::string> longText(std::string(256, 'x'));
    chain->Evaluate(longText);
    EXPECT_EQ(longText.GetString().size(), 255u);
    XSD::Log::ReInit();
    XSD::BasicTypeEx<std::string> empty("");
    // A text that is too short cannot be mended by cutting, so the evaluation fails.
    EXPECT_FALSE(chain->Evaluate(empty));
    XSD::Log::ReInit();
}

TEST(QZSchemaDocuments, SchemaDocumentsAreValidSchemasThatCoverEveryElement)
{
    const qzschema::SchemaDocuments docs = qzschema::WriteSchemaDocuments();
    EXPECT_NE(docs.qz.find("<xs:element name=\"Podani\">"), std::string::npos);
    EXPECT_NE(docs.od.find("<xs:element name=\"ExterniOdhad\">"), std::string::npos);
    EXPECT_NE(docs.od.find("<xs:element name=\"InterniProtokol\">"), std::string::npos);
    // Patterns go without their anchors; no total-digits facet.
    EXPECT_EQ(docs.od.find("value=\"^"), std::string::npos);
    EXPECT_EQ(docs.od.find("totalDigits"), std::string::npos);
    EXPECT_NE(docs.od.find("<xs:pattern value=\"-?\\d{4,}\"/>"), std::string::npos);
    // xmllint reads the documents as schemas: an empty document fails only
    // on its content, not on the schema.
    const std::string folder = (std::filesystem::temp_directory_path() / "qz_schema").string();
    // Returns the path of the schema to validate against.
    const std::string xsd = qzschema::WriteSchemaFiles(folder);
    const std::string xml = folder + "/empty.xml";
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before xmllint opens it.
    std::ofstream(xml) << "<?xml version=\"1.0\"?>\n<qz:Podani xmlns:qz=\"" << QZSchema::kNamespaceQZ << "\"/>\n";
    std::string report;
    // Failure is expected, so the result alone proves little. The report has to show that the
    // schema compiled and that the complaint concerns the Podani element.
    EXPECT_FALSE(qzschema::XmllintValidates(xml, xsd, &report));
    EXPECT_EQ(report.find("failed to compile"), std::string::npos) << report;
    EXPECT_EQ(report.find("schemas parser error"), std::string::npos) << report;
    EXPECT_NE(report.find("Podani"), std::string::npos) << report;
}


// Binary mode keeps line ends as they are, for an exact comparison. A file that cannot be opened
// reads as an empty string, which then fails against the written document.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The samples beside the tests hold the schema documents of today's arrays
// and exports that those documents accept.
TEST(QZSchemaDocuments, SamplesMatchTheArraysAndValidate)
{
    const std::string dir = std::string(VESTORA_TEST_DATA_DIR) + "/qz/";
    const qzschema::SchemaDocuments docs = qzschema::WriteSchemaDocuments();
    // The comparison is exact, so any change to the arrays that alters the documents requires the
    // samples to be written again.
    EXPECT_EQ(ReadFile(dir + "Podani.xsd"), docs.qz) << "rewrite the samples with WriteSchemaFiles";
    EXPECT_EQ(ReadFile(dir + "Odhad.xsd"), docs.od) << "rewrite the samples with WriteSchemaFiles";
    // The samples are validated against the stored Podani.xsd, which the lines above have just
    // compared with the arrays.
    for (const char* sample : {"ExterniOdhad.xml", "InterniProtokol.xml"}) {
        std::string report;
        EXPECT_TRUE(qzschema::XmllintValidates(dir + sample, dir + "Podani.xsd", &report)) << sample << report;
    }
}
}  // namespace
