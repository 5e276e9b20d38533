/*
 * Follows paragraph and character styles from INI text to formatted characters. A style's type
 * lives in its StyleTag value and decides which of the system, user or modified outputs it is
 * written to. The collection tests pass through temporary files handled as raw bytes, so line ends
 * count in the comparisons. The description and apply tests build a plain style collection in
 * memory, then turn it into Czech wording or into character attributes.
 */
#include <gtest/gtest.h>
#include "support/FileSizeLimit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kalix/richtext/KaStyleApply.h"
#include "Kalix/richtext/Kastylecollection.h"

namespace {

// Gives a path only; the file itself is not created, which is why "missing.ini" can stand for an
// absent file. The folder is shared and not emptied between runs, so a test has to write a file
// before relying on its content.
std::string StyleTempFile(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "kastyles-test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Binary mode keeps the \r\n pairs as given, and trunc drops whatever an earlier run left.
void WriteAll(const std::string& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

// A file that cannot be opened reads as an empty string.
std::string ReadCollectionFile(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

using ST = TKaStyleCollection::TStyleType;

}  // namespace

TEST(KaStyleCollection, SystemStylesWriteSevenLinesAndOtherTypesAreLeftOut) {
    TKaStyleCollection c(nullptr);
    c.Add("Nadpis", ST::stSystem);
    // Adding a name that exists gives back the existing style: the output below has a single
    // [Nadpis] section with both values.
    c.Add("Nadpis").SetValue("Bold", "1");
    auto& t = c.Add("Text", ST::stUser);
    t.SetValue("Size", "11");
    auto& s2 = c.Add("Poznámka");
    s2.SetValue("Italic", "1");
    // The tag is set after Italic here, so StyleTag comes second in [Poznámka] but first in
    // [Nadpis]: values are written in the order they were first set.
    TKaStyleCollection::SetStyleType(s2, ST::stSystem);
    EXPECT_EQ(c.IniText(ST::stSystem),
              "[WPTOOLS-STYLES]\r\n[Nadpis]\r\nStyleTag=1\r\nBold=1\r\n[Poznámka]\r\nItalic=1\r\nStyleTag=1\r\n");
    EXPECT_EQ(c.IniText(ST::stModified), "[WPTOOLS-STYLES]\r\n");
    TMemoryStream m;
    c.SaveToINIStream(&m, ST::stUser);
    EXPECT_EQ(std::string(static_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size())),
              "[WPTOOLS-STYLES]\r\n[Text]\r\nStyleTag=2\r\nSize=11\r\n");
    // stNone removes the StyleTag value altogether instead of storing a number for it.
    TKaStyleCollection::SetStyleType(t, ST::stNone);
    EXPECT_FALSE(t.HasValue("StyleTag"));
}

TEST(KaStyleCollection, LoadingInTheOrderSystemUserModifiedTypesEveryStyle) {
    std::string sys = StyleTempFile("sys.ini"), usr = StyleTempFile("usr.ini"), mod = StyleTempFile("mod.ini");
    WriteAll(sys, "[WPTOOLS-STYLES]\r\n[Normální]\r\nSize=12\r\n[Nadpis]\r\nBold=1\r\n");
    WriteAll(usr, "[WPTOOLS-STYLES]\r\n[Můj]\r\nItalic=1\r\n");
    WriteAll(mod, "[WPTOOLS-STYLES]\r\n[normální]\r\nSize=13\r\n");
    TKaStyleCollection c(nullptr);
    c.LoadSystemStyles(sys.c_str());
    c.LoadSystemStyles(sys.c_str());  // again: nothing changes
    EXPECT_EQ(c.Count(), 2u);
    EXPECT_EQ(TKaStyleCollection::GetStyleType(*c.Find("Nadpis")), ST::stSystem);
    c.LoadUserStyles(usr.c_str());
    // An absent file is no error and adds nothing, so the count stays at the two system styles
    // plus one user style.
    c.LoadUserStyles(StyleTempFile("missing.ini").c_str());
    c.LoadModifiedStyles(StyleTempFile("missing.ini").c_str());
    EXPECT_EQ(c.Count(), 3u);
    EXPECT_EQ(TKaStyleCollection::GetStyleType(*c.Find("můj")), ST::stUser);
    // [normální] matches the loaded "Normální" despite the small n: its Size goes from 12 to 13
    // and its type from system to modified, with no second style added.
    c.LoadModifiedStyles(mod.c_str());
    EXPECT_EQ(TKaStyleCollection::GetStyleType(*c.Find("Normální")), ST::stModified);
    EXPECT_EQ(c.Find("Normální")->GetValue("Size"), "13");
    EXPECT_EQ(TKaStyleCollection::GetStyleType(*c.Find("Nadpis")), ST::stSystem);

    // Saved and read back by type.
    std::string out = StyleTempFile("out-user.ini");
    c.SaveUserStyles(out.c_str());
    // usr.ini had no StyleTag; loading it as a user file added the tag, hence its place after
    // Italic.
    EXPECT_EQ(ReadCollectionFile(out), "[WPTOOLS-STYLES]\r\n[Můj]\r\nItalic=1\r\nStyleTag=2\r\n");
}

TEST(KaStyleCollection, DamagedOrHugeFilesAppendNothingAndRaiseNothing) {
    std::string bad = StyleTempFile("bad.ini"), huge = StyleTempFile("huge.ini");
    // The first line is not the [WPTOOLS-STYLES] header, so even the well-formed [X] section after
    // it must not be taken.
    WriteAll(bad, "not a style file\r\n[X]\r\nBold=1\r\n");
    std::string big = "[WPTOOLS-STYLES]\r\n[A]\r\n";
    // The two lines before the padding are 18 + 5 bytes, so the file is 23 bytes over the limit.
    // Without the size check the [A] section would show up in Count.
    big += std::string(TKaStyleCollection::kMaxStyleFileSize, ';');
    WriteAll(huge, big);
    TKaStyleCollection c(nullptr);
    EXPECT_NO_THROW(c.LoadSystemStyles(bad.c_str()));
    EXPECT_NO_THROW(c.LoadSystemStyles(huge.c_str()));
    EXPECT_EQ(c.Count(), 0u);
}

TEST(KaStyleCollection, FailedSaveRaisesAndKeepsTheOldFile) {
    std::string dir = StyleTempFile("rodir");
    std::filesystem::create_directories(dir);
    std::string p = dir + "/user.ini";
    WriteAll(p, "old");
    TKaStyleCollection c(nullptr);
    c.Add("A", ST::stUser);
    {
        // No byte can be written (a full disk), whoever runs the test.
        vestora_test::FileSizeLimit full;
        // If the limit were not in force the save could succeed, and the test would say nothing
        // about failure.
        ASSERT_TRUE(full.Active());
        EXPECT_THROW(c.SaveUserStyles(p.c_str()), EFCreateError);
    }
    EXPECT_EQ(ReadCollectionFile(p), "old");
}

// ---------------------------------------------------------------------------
// Style descriptions

TEST(KaStyleDescription, DifferenceFromTheBase) {
    richedit::TStyleCollection c;
    auto& base = c.Add("Normální");
    base.SetValue("Font", "Arial");
    base.SetValue("Size", "12");
    auto& s = c.Add("Zvýrazněný");
    s.SetValue("StyleBaseOn", "Normální");
    s.SetValue("Font", "Arial");
    s.SetValue("Size", "12");
    // Font and Size equal the base's values and are left out, so nothing follows the plus sign.
    EXPECT_EQ(kastyles::GetStyleDescription(&s, &c, true), "Normální + ");
    s.SetValue("Bold", "1");
    s.SetValue("IndentLeft", "1134");
    // Lengths are in twips, 567 to a centimetre: 1134 / 567 = 2 cm.
    EXPECT_EQ(kastyles::GetStyleDescription(&s, &c, true), "Normální + tučné, odsazení zleva 2 cm");
    EXPECT_EQ(kastyles::GetStyleDescription(&s, nullptr, true), "");
    EXPECT_EQ(kastyles::GetStyleDescription(nullptr, &c, false), "");
    // The full description needs no collection. It also names alignment and line spacing, which
    // the style does not set, by their defaults.
    EXPECT_EQ(kastyles::GetStyleDescription(&s, nullptr, false),
              "typ písma Arial, velikost písma 12, tučné, zarovnání vlevo, odsazení zleva 2 cm, řádkování jednoduché");
}

// With mult true the value counts in 240ths of a line: 360 / 240 = 1.5 and 300 / 240 = 1.25. With
// mult false it is in twips, where a negative value means exactly (300 / 567 = 0.53 cm), a
// positive one at least, and 0 single spacing.
TEST(KaStyleDescription, LineSpacingAndAlignmentWords) {
    struct {
        bool mult;
        int v;
        const char* text;
    } cases[] = {
        {true, 240, "jednoduché"},  {true, 360, "1,5 řádku"},         {true, 480, "dvojité"},
        {true, 300, "násobky 1,25 ř."}, {false, -300, "přesně 0,53 cm"}, {false, 0, "jednoduché"},
        {false, 567, "nejméně 1 cm"},
    };
    for (const auto& c : cases) EXPECT_EQ(kastyles::SpacingText(c.mult, c.v), c.text) << c.v;
    EXPECT_EQ(kastyles::AlignWord(1), "na střed");
    EXPECT_EQ(kastyles::AlignWord(3), "do bloku");
    // A number outside the known alignments falls back to left.
    EXPECT_EQ(kastyles::AlignWord(9), "vlevo");
}

TEST(KaStyleApply, StyleFontsOnARangeClearOtherBitsAndBadSizeRaisesFirst) {
    richedit::TRichDocument doc;
    richedit::TAttr hidden;
    hidden.Set(richedit::afsHidden | richedit::afsStrikeOut, true);
    doc.InsertText(0, "abcdef", hidden);
    richedit::TStyleCollection c;
    auto& s = c.Add("Tučný");
    s.SetValue("Bold", "1");
    s.SetValue("Font", "Times New Roman");
    s.SetValue("Size", "14");
    // Start 1 and length 3 cover characters 1 to 3; character 4 is the first one that must keep
    // its old attributes.
    kastyles::ApplyStyleAttrToRange(doc, c, "tučný", 1, 3);
    for (uint32_t i = 1; i < 4; ++i) {
        richedit::TAttr a = doc.GetAttr(i);
        // Compared for equality, not with Has, so that a hidden or struck-out bit left over from
        // the inserted text fails the test.
        EXPECT_EQ(a.style, static_cast<uint32_t>(richedit::afsBold));
        EXPECT_EQ(doc.FontName(a.font), "Times New Roman");
        // Attribute sizes are in half points: 14 points are stored as 28.
        EXPECT_EQ(a.size, 28);
        EXPECT_EQ(a.color, richedit::kFixedTextColor);
    }
    EXPECT_TRUE(doc.GetAttr(4).Has(richedit::afsHidden));
    s.SetValue("Size", "12.5");
    // "12.5" is not a whole number. The conversion has to fail before the first character is
    // touched, or the range would be left half formatted.
    EXPECT_THROW(kastyles::ApplyStyleAttrToRange(doc, c, "Tučný", 4, 2), EConvertError);
    EXPECT_TRUE(doc.GetAttr(4).Has(richedit::afsHidden));
    kastyles::ApplyStyleAttrToRange(doc, c, "Chybí", 0, 6);  // unknown style: nothing
    EXPECT_TRUE(doc.GetAttr(0).Has(richedit::afsHidden));
}
