// Value formatting of the report engine: numbers under the field flags,
// plurals, check boxes, empty values, numbering and picture placeholders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kafile.h"
#include "test_report_fixture.h"

using reptest::DC_R_ITEM;
using reptest::Engine;
using reptest::H;
using reptest::Rtf;

namespace {

// One call of a number formatter. The value is held as a double for all three kinds, so whole
// numbers must be small enough for a double to hold them exactly. The digit column has no effect
// unless the flags contain QVF_DIGIT.
struct NumCase {
    const char* what;
    int kind;  // 0 unsigned, 1 signed, 2 real
    double value;
    std::uint32_t flags;
    int digit;
    const char* expected;
};

void PrintTo(const NumCase& c, std::ostream* os) { *os << c.what; }

class ReportNumbers : public ::testing::TestWithParam<NumCase> {};

// Picks the formatter by kind and casts the value to the type it takes. The characters are set up
// anew for each row, so no row depends on another.
TEST_P(ReportNumbers, Formats)
{
    const NumCase& c = GetParam();
    TKaRepNumberChars chars;
    chars.MoneySuffix = ",-";
    TKaString s = c.kind == 0   ? KaRepFormatUnsigned(static_cast<std::uint64_t>(c.value), c.flags, c.digit, chars)
                  : c.kind == 1 ? KaRepFormatSigned(static_cast<std::int64_t>(c.value), c.flags, c.digit, chars)
                                : KaRepFormatReal(c.value, c.flags, c.digit, chars);
    EXPECT_EQ(std::string(s.c_str()), std::string(c.expected)) << c.what;
}

constexpr std::uint32_t kDigit = QVF_DIGIT;

// QVF_DIGIT is a minimum width for whole numbers, with the sign counted (-7 in width 3 is "-07"),
// but the number of decimals for reals; without it a real gets six. Halves round away from zero:
// 0.125 gives "0,13" and -2.5 gives "-3". 2.675 gives "2,67" because the stored double lies just
// below the half. Money without a digit count rounds differently and gives "0,12". The sign flag
// treats 0 like a negative number. Letters go on after z, so 27 is "aa".
INSTANTIATE_TEST_SUITE_P(
    Flags, ReportNumbers,
    ::testing::Values(NumCase{"two decimals", 2, 1234.5, kDigit, 2, "1 234,50"},
                      NumCase{"no grouping", 2, 1234.5, kDigit | QVF_NOGROUP, 2, "1234,50"},
                      NumCase{"six decimals", 2, 1234.5, 0, 0, "1 234,500000"},
                      NumCase{"money whole", 2, 1234, QVF_MONEY, 0, "1 234,-"},
                      NumCase{"money cents", 2, 1234.56, QVF_MONEY, 0, "1 234,56"},
                      NumCase{"money just below half", 2, 0.125, QVF_MONEY, 0, "0,12"},
                      NumCase{"money in whole crowns", 2, 2919156.57, QVF_MONEY | kDigit, 0, "2 919 157,-"},
                      NumCase{"money in whole crowns, half", 2, 1234.5, QVF_MONEY | kDigit, 0, "1 235,-"},
                      NumCase{"money in whole crowns, below half", 2, 1234.49, QVF_MONEY | kDigit, 0, "1 234,-"},
                      NumCase{"integer money", 1, 1234, QVF_MONEY, 0, "1 234,- Kč"},
                      NumCase{"unsigned money", 0, 1234567, QVF_MONEY, 0, "1 234 567,- Kč"},
                      NumCase{"sign of 5", 1, 5, QVF_SIGN, 0, "+"},
                      NumCase{"sign of 0", 1, 0, QVF_SIGN, 0, "-"},
                      NumCase{"sign of -5", 1, -5, QVF_SIGN, 0, "-"},
                      NumCase{"inverted sign of 5", 1, 5, QVF_NSIGN, 0, "-"},
                      NumCase{"inverted sign of 0", 1, 0, QVF_NSIGN, 0, "+"},
                      NumCase{"negative", 1, -123, 0, 0, "-123"},
                      NumCase{"negative grouped", 1, -123456, 0, 0, "-123 456"},
                      NumCase{"absolute", 1, -123456, QVF_ABS, 0, "123 456"},
                      NumCase{"width 3", 1, 7, kDigit, 3, "007"},
                      NumCase{"width 3 negative", 1, -7, kDigit, 3, "-07"},
                      NumCase{"unsigned width", 0, 7, kDigit, 3, "007"},
                      NumCase{"roman", 0, 14, QVF_ROMAN, 0, "XIV"},
                      NumCase{"letters", 0, 27, QVF_LOWER, 0, "aa"},
                      NumCase{"upper letters", 1, 28, QVF_UPPER, 0, "AB"},
                      NumCase{"letters of 0", 0, 0, QVF_LOWER, 0, " "},
                      NumCase{"words", 0, 21, QVF_WORDS, 0, "dvacetjedna"},
                      NumCase{"words capital", 2, 3, QVF_WORDS_CAP, 0, "Tři"},
                      NumCase{"real negative abs", 2, -2.5, QVF_ABS | kDigit, 1, "2,5"},
                      NumCase{"large unsigned", 0, 1e12, 0, 0, "1 000 000 000 000"},
                      NumCase{"half away from zero", 2, 1234.5, kDigit, 0, "1 235"},
                      NumCase{"negative half", 2, -2.5, kDigit, 0, "-3"},
                      NumCase{"half of a hundredth", 2, 0.125, kDigit, 2, "0,13"},
                      NumCase{"not quite half", 2, 2.675, kDigit, 2, "2,67"}));

// A comma or a point in the input is accepted as the decimal sign and written as chars.Decimal.
// Groups of three are counted from the decimal sign to the left, and the minus sign belongs to no
// group.
TEST(ReportNumbers, NormalisationOfOtherCharacters)
{
    TKaRepNumberChars chars;
    chars.Decimal = '.';
    chars.Thousands = '\'';
    TKaString s("-1234567,891");
    KaRepNormalizeNumber(s, false, chars);
    EXPECT_STREQ(s.c_str(), "-1'234'567.891");
    // A thousands character of 0 switches grouping off, so no zero byte gets into the text.
    chars.Thousands = 0;
    TKaString t("1234567.5");
    KaRepNormalizeNumber(t, false, chars);
    EXPECT_STREQ(t.c_str(), "1234567.5");
    TKaString e("2*3/4.5");
    // Decimal was a point until here. With the comma back, the point in "4.5" has to change along
    // with the two operators.
    chars.Decimal = ',';
    KaRepNormalizeExpression(e, chars);
    // Split so that the hex escape ends after F7 and does not take in the digit 4.
    EXPECT_STREQ(e.c_str(), "2x3\xF7" "4,5");
}

// Form 1 is for 1, form 2 for 2 to 4 and form 3 for the rest, 0 included. The whole number decides
// and not its last digit, so 22 takes form 3 although 2 takes form 2.
TEST(ReportNumbers, CzechPlurals)
{
    const std::pair<std::uint64_t, int> cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {11, 3}, {22, 3}};
    for (auto [n, form] : cases)
        EXPECT_EQ(KaRepPluralForm(n), form) << n;
}

// The mask has four characters per level: "An .", "a .)" and "1 ))". The first picks the
// numbering, the third follows the number when a deeper level comes after it, and the fourth when
// it is the last. For "a,b,c" with 2, 3 and 2, the level marked "n" is left out, 3 gives "c" with
// ".", and 2 gives "2" with ")", together "c.2)".
TEST(ReportNumbering, LevelsOfTheMask)
{
    const TKaString mask("An .a .)1 ))");
    // Stands in for the data stack. An unknown name gives 0, which has no letter and prints as a
    // blank, hence " ." for "nic".
    auto value = [](const char* name) -> std::uint64_t {
        std::string n(name);
        return n == "a" ? 2 : n == "b" ? 3 : n == "c" ? 2 : n == "z" ? 27 : 0;
    };
    const std::pair<const char*, const char*> cases[] = {
        {"a", "B."}, {"a,b", "c)"}, {"a,b,c", "c.2)"}, {"z", "AA."}, {"nic", " ."},
        {"a,b,c,a", "c.2)"},  // a level beyond the mask adds nothing
    };
    for (auto [list, expected] : cases) {
        TKaString out;
        KaRepIndexResult(out, list, mask, value);
        EXPECT_STREQ(out.c_str(), expected) << list;
    }
    // A null list must leave the text already there as it is.
    TKaString out("x");
    KaRepIndexResult(out, nullptr, mask, value);
    EXPECT_STREQ(out.c_str(), "x");
    TKaString lower;
    KaRepIndexResult(lower, "z", TKaString("a  )X  )"), value);
    EXPECT_STREQ(lower.c_str(), "aa)");
    // "X" prints no number, but the level's separator still comes out, so the result starts with a
    // full stop.
    TKaString none;
    KaRepIndexResult(none, "a,z", TKaString("X.. a .)"), value);
    EXPECT_STREQ(none.c_str(), ".aa)");
    // A name of 300 characters is refused as a whole, and nothing is added to the output.
    TKaString tooLong;
    KaRepIndexResult(tooLong, std::string(300, 'a').c_str(), mask, value);
    EXPECT_STREQ(tooLong.c_str(), "");
}

// The smaller of the two ratios is used for both sides. 400 x 400 in a box of 2000 x 1000 could
// grow 5 times in width but 2.5 times in height, so it becomes 1000 x 1000. 4000 x 1000 is halved
// to 2000 x 500. A box of 0 x 0 sets no limit and the size stays.
TEST(ReportPictures, PlaceholderBoxKeepsProportions)
{
    struct Case {
        std::int32_t w, h, boxW, boxH, ew, eh;
    };
    const Case cases[] = {{400, 400, 2000, 1000, 1000, 1000}, {4000, 1000, 2000, 1000, 2000, 500},
                          {300, 600, 0, 0, 300, 600}};
    for (const Case& c : cases) {
        // KaRepFitPicture changes the size in place, so it works on copies of the row's values.
        std::int32_t w = c.w, h = c.h;
        KaRepFitPicture(w, h, c.boxW, c.boxH);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
    }
}

// A command, a function that fills the object before the run, and the text that must appear for
// the command.
struct FieldCase {
    const char* what;
    const char* command;
    std::function<void(TKaDataClassObject&)> set;
    const char* expected;
};

// One item for each value type the field command has to tell apart, ended by the row with a null
// name. The list needs the class of its elements in the third column.
DataItem allItems[] = {
    {"B", DT_BYTE, 0, 0, 0, 1, nullptr},      {"W", DT_WORD, 0, 0, 0, 1, nullptr},
    {"kDigit", DT_DWORD, 0, 0, 0, 1, nullptr},     {"Q", DT_QWORD, 0, 0, 0, 1, nullptr},
    {"I8", DT_INT8, 0, 0, 0, 1, nullptr},     {"I16", DT_INT16, 0, 0, 0, 1, nullptr},
    {"I32", DT_INT32, 0, 0, 0, 1, nullptr},   {"I64", DT_INT64, 0, 0, 0, 1, nullptr},
    {"R", DT_DOUBLE, 0, 0, 0, 1, nullptr},    {"S", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Flag", DT_BOOL, 0, 0, 0, 1, nullptr},   {"E", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"L", DT_LIST, &DC_R_ITEM, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_R_ALL("DC_R_ALL", 0, allItems);

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }

class ReportFields : public ::testing::TestWithParam<FieldCase> {};

// Runs a whole template for each row instead of calling a formatter, so decoding, lookup by name
// and the choice by type are tested together. The angle brackets make an empty result visible as
// "<>|".
TEST_P(ReportFields, WriteTheValueByType)
{
    const FieldCase& c = GetParam();
    Engine e;
    e.Add("A", Rtf("<" + H(c.command) + ">\\par " + H("endtemplate")));
    TKaDataClassObject o(&DC_R_ALL);
    c.set(o);
    e.r.InsertDataObj(&o);
    EXPECT_EQ(e.Run("A"), std::string("<") + c.expected + ">|") << c.what;
}

// Each type has its own empty value, and it must print nothing rather than a large number. A Bool
// prints nothing even when true. With "z" a zero is left out, and so is 0.000001, but a list's
// count still prints "0". Plurals go by the whole part without its sign, so -3 gives "roky" and
// 5.9 gives "let"; when the third form is not given, the second is used. A missing name counts as
// 0. In B35 the bit number wraps round to 3, the bit that is set in 8.
INSTANTIATE_TEST_SUITE_P(
    Types, ReportFields,
    ::testing::Values(
        FieldCase{"empty Int32", "[I32]", [](TKaDataClassObject& o) { o.SetInt32("I32", NaN_INT32); }, ""},
        FieldCase{"empty Byte", "[B]", [](TKaDataClassObject& o) { o.SetByte("B", NaN_BYTE); }, ""},
        FieldCase{"empty Word", "[W]", [](TKaDataClassObject& o) { o.SetWord("W", NaN_WORD); }, ""},
        FieldCase{"empty Dword", "[kDigit]", [](TKaDataClassObject& o) { o.SetDword("kDigit", NaN_DWORD); }, ""},
        FieldCase{"empty Qword", "[Q]", [](TKaDataClassObject& o) { o.SetQword("Q", NaN_QWORD); }, ""},
        FieldCase{"empty Int8", "[I8]", [](TKaDataClassObject& o) { o.SetInt8("I8", NaN_INT8); }, ""},
        FieldCase{"empty Int16", "[I16]", [](TKaDataClassObject& o) { o.SetInt16("I16", NaN_INT16); }, ""},
        FieldCase{"empty Int64", "[I64]", [](TKaDataClassObject& o) { o.SetInt64("I64", NaN_INT64); }, ""},
        FieldCase{"NaN", "[R]", [](TKaDataClassObject& o) { o.SetDouble("R", KaNaN()); }, ""},
        FieldCase{"Bool", "[Flag]", [](TKaDataClassObject& o) { o.SetBool("Flag", true); }, ""},
        FieldCase{"Int64", "[I64]", [](TKaDataClassObject& o) { o.SetInt64("I64", -5000000000LL); }, "-5 000 000 000"},
        FieldCase{"zero Int32 with z", "[I32|z]", [](TKaDataClassObject& o) { o.SetInt32("I32", 0); }, ""},
        FieldCase{"tiny real with z", "[R|z]", [](TKaDataClassObject& o) { o.SetDouble("R", 0.000001); }, ""},
        FieldCase{"list count", "[L|z]", [](TKaDataClassObject& o) { (void)o; }, "0"},
        FieldCase{"text first capital", "[S|c]", [](TKaDataClassObject& o) { o.SetString("S", "čtvrť"); }, "Čtvrť"},
        FieldCase{"expression text", "[E]", [](TKaDataClassObject& o) { o.SetExpression("E", TKaExpression("2*3.5/7")); },
                  "2x3,5\xF7" "7"},
        FieldCase{"expression value", "[E|2]", [](TKaDataClassObject& o) { o.SetExpression("E", TKaExpression("2*3.5")); },
                  "7,00"},
        FieldCase{"unit raises its digits", "[R|2j m2]", [](TKaDataClassObject& o) { o.SetDouble("R", 12.5); },
                  "12,50 m2"},
        FieldCase{"plural of 1", "[I32|rok,roky,let]", [](TKaDataClassObject& o) { o.SetInt32("I32", 1); }, "rok"},
        FieldCase{"plural of 3", "[I32|rok,roky,let]", [](TKaDataClassObject& o) { o.SetInt32("I32", -3); }, "roky"},
        FieldCase{"plural of 0", "[I32|rok,roky,let]", [](TKaDataClassObject& o) { o.SetInt32("I32", 0); }, "let"},
        FieldCase{"plural of 5", "[R|rok,roky,let]", [](TKaDataClassObject& o) { o.SetDouble("R", 5.9); }, "let"},
        FieldCase{"two forms of 5", "[I32|rok,roky]", [](TKaDataClassObject& o) { o.SetInt32("I32", 5); }, "roky"},
        FieldCase{"plural of a missing name", "[Chybi|rok,roky]", [](TKaDataClassObject& o) { (void)o; }, "roky"},
        FieldCase{"check of a missing name", "check(Chybi)", [](TKaDataClassObject& o) { (void)o; }, "\xA8"},
        FieldCase{"check equal", "check(B, 3)", [](TKaDataClassObject& o) { o.SetByte("B", 3); }, "\xFD"},
        FieldCase{"check bit", "check(W, B35)", [](TKaDataClassObject& o) { o.SetWord("W", 8); }, "\xFD"},
        FieldCase{"check clear bit", "check(W, R3)", [](TKaDataClassObject& o) { o.SetWord("W", 8); }, "\xA8"}));

// The table above compares text alone and cannot see raised characters. In "12,50 m2" the m is at
// 6 and must stay on the line, while the 2 at 7 is raised.
TEST(ReportFields, UnitDigitsAreRaised)
{
    Engine e;
    e.Add("A", Rtf(H("[R|2j m2]") + "\\par " + H("endtemplate")));
    TKaDataClassObject o(&DC_R_ALL);
    o.SetDouble("R", 12.5);
    e.r.InsertDataObj(&o);
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(e.RunRtf("A"), d);
    const auto& p = d.Par(0);
    ASSERT_EQ(p.Text(), "12,50 m2");
    EXPECT_FALSE(p.AttrAt(6).Has(richedit::afsSuper));
    EXPECT_TRUE(p.AttrAt(7).Has(richedit::afsSuper));
}

// 0xFD is a ticked box only in the symbol font; in a text font the same code shows as a letter.
// The check must therefore set the font of the character it writes, whatever the template uses
// around it.
TEST(ReportFields, CheckBoxesUseTheSymbolFont)
{
    Engine e;
    e.Add("A", Rtf(H("check(B)") + "\\par " + H("endtemplate")));
    TKaDataClassObject o(&DC_R_ALL);
    o.SetByte("B", 1);
    e.r.InsertDataObj(&o);
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(e.RunRtf("A"), d);
    EXPECT_EQ(d.Par(0).Text(), "\xFD");
    EXPECT_EQ(d.FontName(d.Par(0).AttrAt(0).font), "Wingdings");
}

// A PNG header of the given size in pixels (enough for the size readers).
std::string Png(std::uint32_t w, std::uint32_t h)
{
    // Writes the signature, a header chunk and an end chunk, with no image data between them. That
    // is enough to read a size but not to draw a picture.
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // PNG stores its numbers with the highest byte first, whatever the order of the machine.
    auto be = [&](std::uint32_t v) {
        s += char(v >> 24);
        s += char((v >> 16) & 0xFF);
        s += char((v >> 8) & 0xFF);
        s += char(v & 0xFF);
    };
    // The length of the header data: 4 bytes of width, 4 of height and the 5 bytes added below.
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    // The explicit length is needed because the text contains zero bytes, and a plain literal
    // would end at the first of them.
    s += std::string("\x08\x02\x00\x00\x00", 5);
    // The header's checksum is written as 0 and not computed, so these bytes suit a reader that
    // does not verify it. The next 0 is the length of the end chunk.
    be(0);
    be(0);
    s += "IEND";
    be(0xAE426082);
    return s;
}

// Two file items, so that one can be left without a file while the other holds an empty one, and a
// text item that a placeholder may name by mistake.
DataItem picItems[] = {
    {"Foto", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Druhe", DT_FILE, 0, 0, 0, 1, nullptr},
    {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_R_PIC("DC_R_PIC", 0, picItems);

// Puts a file with the given name and contents into a file item. Empty bytes still create the
// file, which makes an item holding nothing, as opposed to an item without a file.
void SetFile(TKaDataClassObject& o, const char* item, const char* name, const std::string& bytes)
{
    // This is a reference to the object's own pointer, so assigning the new file below stores it
    // in the object.
    TKaFile*& f = o.GetFile(item);
    if (!f)
        f = new TKaFile();
    f->ChangeName(name);
    if (!bytes.empty())
        f->GetFile()->WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
    // Writing leaves the position at the end, and a reader that starts from there would find no
    // picture.
    f->GetFile()->SetPosition(0);
}

// "a", one placeholder (box 2000 x 1000 twips, its own picture 10 x 10 px)
// per reference, "b".
std::string PlaceholderTemplate(const std::vector<std::string>& names)
{
    richedit::TRichDocument t;
    richedit::TAttr plain;
    t.InsertText(0, "a", plain);
    // Every placeholder shows this small picture of its own. A result 10 pixels wide therefore
    // means that it was not replaced.
    richedit::TRichObject ph = richedit::MakePicture(Png(10, 10), "png");
    ph.tag = 999;
    ph.widthTw = 2000;
    ph.heightTw = 1000;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The name carries the reference. In the references used below, the item's name starts
        // after the first ten characters.
        ph.name = names[i];
        // A picture takes up one character, so the i-th one goes behind the "a" and the i pictures
        // before it.
        t.InsertPicture(static_cast<std::uint32_t>(1 + i), ph, plain);
    }
    richedit::TAttr hidden;
    hidden.style = richedit::afsHidden;
    t.InsertText(static_cast<std::uint32_t>(1 + names.size()), "b\r", plain);
    t.InsertText(t.CharCount(true) - 1, "endtemplate", hidden);
    return t.ToRtf();
}

// The 600 x 300 picture grows by the same factor in both directions and fills the box of 2000 x
// 1000 exactly. The content width of 40 pixels shows that it is the file's picture and not the
// placeholder's.
TEST(ReportPictures, PlaceholdersTakeTheFilesTheyName)
{
    Engine e;
    e.r.ProgramDir = VESTORA_PROGRAM_DIR "/";
    e.Add("A", PlaceholderTemplate({"0123456789Text", "0123456789Foto"}));
    TKaDataClassObject o(&DC_R_PIC);
    SetFile(o, "Foto", "dum.png", Png(40, 20));   // 600 x 300 twips at 96 dpi
    o.SetString("Text", "neni obrazek");
    e.r.InsertDataObj(&o);
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(e.RunRtf("A"), d);
    const auto& p = d.Par(0);
    // The text item names no picture: its placeholder prints nothing.
    ASSERT_EQ(p.Length(), 3u);
    EXPECT_EQ(p.Text()[0], 'a');
    const richedit::TRichObject* pic = d.Object(p.AttrAt(1).object);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->contentsWidth, 40);
    EXPECT_EQ(pic->widthTw, 2000);
    EXPECT_EQ(pic->heightTw, 1000);
    EXPECT_EQ(p.Text()[2], 'b');
}

TEST(ReportPictures, PlaceholdersThatNameNoPicturePrintNothing)
{
    // A reference too short to name an item, an item that is missing, a
    // text, a file item without a file (an empty slot of a photo sheet) and
    // one holding nothing: no picture, the placeholder's character goes,
    // whether or not the program folder has its empty picture.
    const std::vector<std::string> refs = {"abc",        "012345678",      "0123456789",     "0123456789Chybi",
                                           "0123456789Text", "0123456789Foto", "0123456789Druhe"};
    // The second folder does not exist, so the result cannot depend on a file found in the program
    // folder.
    const std::string programDirs[] = {std::string(VESTORA_PROGRAM_DIR "/"), "/nonexistent-vestora-folder/"};
    for (const std::string& programDir : programDirs) {
        Engine e;
        e.r.ProgramDir = programDir.c_str();
        e.Add("A", PlaceholderTemplate(refs));
        // Foto is never set here, so it stays a file item without a file, while Druhe gets a file
        // with no bytes.
        TKaDataClassObject o(&DC_R_PIC);
        o.SetString("Text", "neni obrazek");
        SetFile(o, "Druhe", "prazdny.png", "");  // a file item holding nothing
        e.r.InsertDataObj(&o);
        richedit::TRichDocument d;
        richedit::TRtfReader::Read(e.RunRtf("A"), d);
        const auto& p = d.Par(0);
        EXPECT_EQ(p.Length(), 2u) << programDir;
        EXPECT_EQ(p.Text().substr(0, 2), "ab") << programDir;
        // The right text alone would not rule out a picture still attached to one of the two
        // letters.
        for (std::uint32_t i = 0; i < p.Length(); ++i)
            EXPECT_EQ(p.AttrAt(i).object, 0u) << programDir << " " << i;
    }

    // A picture of the template without a reference is the template's own.
    Engine bare;
    bare.Add("A", PlaceholderTemplate({""}));
    richedit::TRichDocument d2;
    richedit::TRtfReader::Read(bare.RunRtf("A"), d2);
    ASSERT_EQ(d2.Par(0).Length(), 3u);
    const richedit::TRichObject* own = d2.Object(d2.Par(0).AttrAt(1).object);
    ASSERT_NE(own, nullptr);
    // Content 10 pixels wide in the box of 2000 twips is the template's picture with its size
    // untouched.
    EXPECT_EQ(own->contentsWidth, 10);
    EXPECT_EQ(own->widthTw, 2000);
}

// The file name and the contents must both be those of a picture, and the size must be within
// bounds. A real PNG named .exe, a .png with other contents, one of 100000 x 100000 pixels and an
// empty file each print nothing.
TEST(ReportPictures, FileFieldsAcceptOnlyKnownPictures)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool picture;
    };
    const Case cases[] = {{"a.png", Png(40, 20), true},
                          {"a.exe", Png(40, 20), false},
                          {"a.png", "not a picture", false},
                          {"a.png", Png(100000, 100000), false},
                          {"a.png", "", false}};
    for (const Case& c : cases) {
        Engine e;
        e.Add("A", Rtf("<" + H("[Foto]") + ">\\par " + H("endtemplate")));
        TKaDataClassObject o(&DC_R_PIC);
        SetFile(o, "Foto", c.name, c.bytes);
        e.r.InsertDataObj(&o);
        richedit::TRichDocument d;
        richedit::TRtfReader::Read(e.RunRtf("A"), d);
        // A picture counts as one character between the two angle brackets, so the line has 3
        // characters with it and 2 without.
        EXPECT_EQ(d.Par(0).Length(), c.picture ? 3u : 2u) << c.name << " " << c.bytes.size();
    }
}

}  // namespace
