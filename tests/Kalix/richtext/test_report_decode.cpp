// Decoding of template commands, marker names and the renumbering of a
// template's style sheet.
#include <gtest/gtest.h>

#include "Kalix/core/Kaexception.h"
#include "Kalix/richtext/KaReporter.h"

namespace {

// One row of the table: a text and the item it must decode to. A null t1 to t4 means the item
// holds no text there, and number -1 means the command named none. In rows with kind 0 the columns
// after it are not compared, because no item exists.
struct DecodeCase {
    const char* text;
    int kind;            // 0: no command
    unsigned flags;
    int number;
    const char* t1;
    const char* t2;
    const char* t3;
    const char* t4;
    unsigned long used;  // characters used
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is named by its command
// text instead of a dump of the struct's bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.text; }

// Makes a null text comparable by value: building a std::string from null is undefined, and the
// marker keeps null apart from an empty text.
std::string Str(const char* p) { return p ? p : "<null>"; }

class ReportDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ReportDecode, DecodesOneCommand)
{
    const DecodeCase& c = GetParam();
    TKaReporter r(nullptr);
    TKaString text(c.text);
    // No row expects 99, so a decoder that accepts a command without setting the count fails
    // below.
    unsigned long used = 99;
    auto item = r.DecodeCommand(text, used);
    // A refused text must be left whole, since the caller still owns those characters. The return
    // also keeps the checks below from following a null item.
    if (c.kind == 0) {
        EXPECT_EQ(item, nullptr) << c.text;
        EXPECT_STREQ(text.c_str(), c.text) << "text left as it was";
        return;
    }
    ASSERT_NE(item, nullptr) << c.text;
    EXPECT_EQ(item->Kind, c.kind) << c.text;
    EXPECT_EQ(item->Flags, c.flags) << c.text;
    EXPECT_EQ(item->Number, c.number) << c.text;
    EXPECT_EQ(Str(item->T1()), Str(c.t1)) << c.text;
    EXPECT_EQ(Str(item->T2()), Str(c.t2)) << c.text;
    EXPECT_EQ(Str(item->T3()), Str(c.t3)) << c.text;
    EXPECT_EQ(Str(item->T4()), Str(c.t4)) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
    // DecodeCommand cuts what it used from the front of the text. For "else [a]" it uses 5
    // characters, the blank included, and "[a]" must remain for the next call.
    EXPECT_EQ(std::string(text.c_str()), std::string(c.text).substr(c.used)) << c.text;
}

constexpr unsigned D = QVF_DIGIT;

// A number after the bar goes to Number and sets QVF_DIGIT; a comma there makes the command a
// QVC_SUFFIX with its word forms in T2 to T4. After "j" the rest up to the bracket is the unit.
// The x in "[cena|2 x]" sets no flag but still counts among the 10 characters used. For check,
// Flags tells the form: 1 without a number, 2 with a plain number, 3 for B, 4 for R. For a loop T1
// is the list, T2 the loop name and T3 the class, if given.
INSTANTIATE_TEST_SUITE_P(
    Commands, ReportDecode,
    ::testing::Values(
        DecodeCase{"[cena]", QVC_FIELD, 0, -1, "cena", nullptr, nullptr, nullptr, 6},
        DecodeCase{"[cena|2t]", QVC_FIELD, D | QVF_NOGROUP, 2, "cena", nullptr, nullptr, nullptr, 9},
        DecodeCase{"[x|2|R]", QVC_FIELD, D | QVF_ROMAN, 2, "x", nullptr, nullptr, nullptr, 7},
        DecodeCase{"[cena|2 x]", QVC_FIELD, D, 2, "cena", nullptr, nullptr, nullptr, 10},
        DecodeCase{"[plocha|2j m2]", QVC_FIELD, D | QVF_UNIT, 2, "plocha", "m2", nullptr, nullptr, 14},
        DecodeCase{"[a|lLcCwWasnzt-]", QVC_FIELD,
                   QVF_LOWER | QVF_UPPER | QVF_CAP | QVF_CAPS | QVF_WORDS | QVF_WORDS_CAP | QVF_ABS | QVF_SIGN |
                       QVF_NSIGN | QVF_ZERO | QVF_NOGROUP | QVF_MONEY,
                   -1, "a", nullptr, nullptr, nullptr, 16},
        DecodeCase{"[pocet|rok,roky,let]", QVC_SUFFIX, 0, -1, "pocet", "rok", "roky", "let", 20},
        DecodeCase{"[pocet|rok,roky]", QVC_SUFFIX, 0, -1, "pocet", "rok", "roky", nullptr, 16},
        // The plural test looks only at its own command.
        DecodeCase{"[a|2][b|x,y]", QVC_FIELD, D, 2, "a", nullptr, nullptr, nullptr, 5},
        DecodeCase{"  [cena] ", QVC_FIELD, 0, -1, "cena", nullptr, nullptr, nullptr, 9},
        DecodeCase{"[^a,b,c]", QVC_INDEX, 0, -1, "a,b,c", nullptr, nullptr, nullptr, 8},
        DecodeCase{"check(stav)", QVC_CHECK, 1, -1, "stav", nullptr, nullptr, nullptr, 11},
        DecodeCase{"check(stav, 3)", QVC_CHECK, 2, 3, "stav", nullptr, nullptr, nullptr, 14},
        DecodeCase{"check(stav, B3)", QVC_CHECK, 3, 3, "stav", nullptr, nullptr, nullptr, 15},
        DecodeCase{"check(stav, R3)", QVC_CHECK, 4, 3, "stav", nullptr, nullptr, nullptr, 15},
        DecodeCase{"if(x)", QVC_IF, 0, -1, "x", nullptr, nullptr, nullptr, 5},
        DecodeCase{"if(IsNAN(cena))", QVC_IF, 0, -1, "cena", "IsNAN", nullptr, nullptr, 15},
        DecodeCase{"if(CheckBit(druh, 4))", QVC_IF, 0, -1, "druh", "CheckBit", "4", nullptr, 21},
        DecodeCase{"if(x)[a(b)]", QVC_IF, 0, -1, "x", nullptr, nullptr, nullptr, 5},
        DecodeCase{"else", QVC_ELSE, 0, -1, nullptr, nullptr, nullptr, nullptr, 4},
        DecodeCase{"else [a]", QVC_ELSE, 0, -1, nullptr, nullptr, nullptr, nullptr, 5},
        DecodeCase{"elsewhere", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"endif", QVC_ENDIF, 0, -1, nullptr, nullptr, nullptr, nullptr, 5},
        DecodeCase{"for(i, objekty)", QVC_FOR, 0, -1, "objekty", "i", nullptr, nullptr, 15},
        DecodeCase{"for(o, OBJECT, objekty)", QVC_FOR, 0, -1, "objekty", "o", "OBJECT", nullptr, 23},
        DecodeCase{"endfor", QVC_ENDFOR, 1, -1, nullptr, nullptr, nullptr, nullptr, 6},
        DecodeCase{"endfor-", QVC_ENDFOR, 2, -1, nullptr, nullptr, nullptr, nullptr, 7},
        DecodeCase{"endforx", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"func(Objekt)", QVC_FUNC, 0, -1, "Objekt", nullptr, nullptr, nullptr, 12},
        DecodeCase{"include(uvod)", QVC_INCLUDE, 1, -1, "uvod", nullptr, nullptr, nullptr, 13},
        DecodeCase{"include([sablona])", QVC_INCLUDE, 2, -1, "sablona", nullptr, nullptr, nullptr, 18},
        // The item test looks only at its own command.
        DecodeCase{"include(uvod)[cena]", QVC_INCLUDE, 1, -1, "uvod", nullptr, nullptr, nullptr, 13},
        DecodeCase{"#", QVC_PREFIX, 1, -1, nullptr, nullptr, nullptr, nullptr, 1},
        DecodeCase{"&", QVC_PREFIX, 2, -1, nullptr, nullptr, nullptr, nullptr, 1},
        DecodeCase{"@", QVC_PREFIX, 3, -1, nullptr, nullptr, nullptr, nullptr, 1},
        DecodeCase{"§", QVC_PREFIX, 4, -1, nullptr, nullptr, nullptr, nullptr, 1},
        DecodeCase{"*", QVC_SYMBOL, 1, -1, nullptr, nullptr, nullptr, nullptr, 1},
        DecodeCase{"/", QVC_SYMBOL, 2, -1, nullptr, nullptr, nullptr, nullptr, 1},
        DecodeCase{" ,", QVC_SYMBOL, 3, -1, nullptr, nullptr, nullptr, nullptr, 2},
        DecodeCase{"endtemplate", QVC_ENDTEMPLATE, 0, -1, nullptr, nullptr, nullptr, nullptr, 11},
        DecodeCase{"<pozn. autora> [a]", QVC_COMMENT, 0, -1, nullptr, nullptr, nullptr, nullptr, 14},
        // Commands without their closing character are none.
        DecodeCase{"[cena", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"[^a,b", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"check(stav", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"check(stav, )", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"if(x", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"if(f(x)", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"for(i objekty)", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"func(x", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"include([x)", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"<bez konce", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"poznamka [a]", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0},
        DecodeCase{"", 0, 0, -1, nullptr, nullptr, nullptr, nullptr, 0}));

// A name is the id in base 222, five characters long, lowest digit first, each digit stored as
// 0x21 plus its value. So 222 is digit 0 followed by digit 1, which gives 0x21 0x22 and then three
// times 0x21.
TEST(ReportMarkers, NamesOfIds)
{
    EXPECT_EQ(TKaReporter::MarkerName(0), std::string(5, '\x21'));
    EXPECT_EQ(TKaReporter::MarkerName(222), std::string("\x21\x22\x21\x21\x21"));
    // 221 and 49283 (222 * 222 - 1) are the last ids before a carry into the next character, where
    // an error in the base would show.
    for (std::uint32_t id : {0u, 1u, 221u, 222u, 49283u, 1000000u, 123456789u})
        EXPECT_EQ(TKaReporter::MarkerId(TKaReporter::MarkerName(id)), id) << id;
}

// The sheet uses 0, 1, 2 and 5, so 3 is the lowest free number. It must replace 0 in the entry
// itself, in \sbasedon0 and \snext0 and in the body. The last paragraph names no style, which
// means style 0, so it gets an explicit \s3.
TEST(ReportRenumber, LowestUnusedStyleReplacesStyleZero)
{
    const std::string in =
        "{\\rtf1{\\stylesheet{\\s0\\fs20 Normal;}{\\s1\\sbasedon0\\snext0 A;}{\\s2 B;}{\\s5 C;}}\r\n"
        "\\pard\\plain \\s0 x\\par\\pard\\plain \\s1 y\\par\\pard\\plain z}";
    std::string out = TKaReporter::RenumberStyles(in, "t");
    EXPECT_EQ(out,
              "{\\rtf1{\\stylesheet{\\s3\\fs20 Normal;}{\\s1\\sbasedon3\\snext3 A;}{\\s2 B;}{\\s5 C;}}\r\n"
              "\\pard\\plain \\s3 x\\par\\pard\\plain \\s1 y\\par\\pard\\plain \\s3 z}");
}

// An entry without \s stands for style 0. No number is taken here, so it becomes 1, its \snext0
// follows, and both body paragraphs get \s1, with or without \plain.
TEST(ReportRenumber, FirstEntryWithoutNumberGetsOne)
{
    // The line break between \stylesheet and its first entry must not stop the search for that
    // entry.
    const std::string in = "{\\rtf1{\\stylesheet\r\n{\\fs20\\snext0 Normal;}}\\pard\\plain \\fs20 a\\par\\pard b}";
    EXPECT_EQ(TKaReporter::RenumberStyles(in, "t"),
              "{\\rtf1{\\stylesheet\r\n{\\s1\\fs20\\snext1 Normal;}}\\pard\\plain \\s1\\fs20 a\\par\\pard \\s1 b}");
}

// With no sheet there is no style to renumber, so the paragraph gets no \s either, unlike in the
// two tests above.
TEST(ReportRenumber, TextWithoutStyleSheetIsUnchanged)
{
    const std::string in = "{\\rtf1\\pard\\plain a\\par}";
    EXPECT_EQ(TKaReporter::RenumberStyles(in, "t"), in);
}

TEST(ReportRenumber, UnclosedStyleSheetIsDamagedData)
{
    // The text is checked as well as the type, hence try and catch instead of EXPECT_THROW. The
    // second argument of RenumberStyles is the template name that the message quotes.
    try {
        TKaReporter::RenumberStyles("{\\rtf1{\\stylesheet{\\s1 A;}", "Úvod");
        FAIL() << "no exception";
    } catch (const EKaException& e) {
        EXPECT_STREQ(e.Message.c_str(), "Soubor Úvod obsahuje chybná data.");
    }
}

}  // namespace
