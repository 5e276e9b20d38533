/*
 * Checks the list of paragraph tags as a file and the taking over of tagged paragraphs from one
 * document into another. The file tests write and read a list, feed damaged bytes to the parser
 * and make writing fail in two ways, after which the old content must still be there. The document
 * tests build small documents from text and tag pairs and compare the result as a list of strings.
 */
#include <gtest/gtest.h>
#include "support/FileSizeLimit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kalix/richtext/KaParTags.h"

using richedit::TRichDocument;

namespace {

// The folder is created on demand and not removed afterwards, so a test that needs a fresh state
// must clear its own part.
std::string TempFile(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "kapartags-test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The number is written as four bytes, lowest first: 3 gives 03 00 00 00.
std::string U32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    return s;
}

// A document of paragraphs "text|tag".
TRichDocument Doc(std::initializer_list<std::pair<const char*, uint32_t>> pars) {
    TRichDocument d;
    bool first = true;
    for (auto& [t, tag] : pars) {
        // A new document already has one paragraph, so the first pair fills it and only the later
        // ones append.
        size_t p = first ? 0 : d.AppendParagraph();
        first = false;
        d.InsertText(d.ParStart(p), t, richedit::TAttr{});
        d.ParMutable(p).fmt.parID = tag;
    }
    return d;
}

std::vector<std::string> Texts(const TRichDocument& d) {
    std::vector<std::string> v;
    for (size_t i = 0; i < d.ParCount(); ++i) v.push_back(d.Par(i).Text() + "|" + std::to_string(d.Par(i).fmt.parID));
    return v;
}

}  // namespace

TEST(ParTags, FileRoundTripAndNewIds) {
    std::vector<TTagDesc> list = {{1, "Úvod"}, {2, ""}, {5, "Závěr posudku"}};
    // The new number is one above the highest in use, here 5 + 1, and never below 1, even when the
    // list is empty or holds only negative numbers.
    EXPECT_EQ(kapartags::NewTagId(list), 6);
    EXPECT_EQ(kapartags::NewTagId({}), 1);
    EXPECT_EQ(kapartags::NewTagId({{-4, "x"}}), 1);
    std::string p = TempFile("partags.dat");
    ASSERT_TRUE(kapartags::WriteTagFile(p, list));
    std::vector<TTagDesc> back;
    ASSERT_TRUE(kapartags::ReadTagFile(p, back));
    EXPECT_EQ(back, list);
    std::string bytes = kapartags::FormatTagFile(list);
    EXPECT_EQ(bytes.substr(0, 29), "Vestora - Paragraph Tags File");
    // The count of entries follows directly after the 29 bytes of the heading.
    EXPECT_EQ(bytes.substr(29, 4), U32(3));
}

TEST(ParTags, DamagedFilesGiveTheEmptyList) {
    std::string hdr(29, 'x');
    // One entry is its number, the length of its name and the name's bytes. The heading here is 29
    // times 'x' and still parses, so its length matters but not its text.
    std::string good = hdr + U32(1) + U32(7) + U32(3) + "abc";
    std::vector<TTagDesc> list;
    ASSERT_TRUE(kapartags::ParseTagFile(good, list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "abc");
    const std::string bad[] = {
        hdr.substr(0, 10),                                    // short header
        hdr + U32(0xFFFFFFFF),                                 // huge count
        hdr + U32(2) + U32(7) + U32(3) + "abc",                // count beyond the entries
        hdr + U32(1) + U32(7) + U32(0x7FFFFFFF) + "abc",       // huge name length
        hdr + U32(1) + U32(7) + U32(4) + "abc",                // name cut short
    };
    for (const auto& b : bad) {
        // The old entry shows that a failed parse clears the list rather than leaving what the
        // caller had in it.
        list = {{1, "stale"}};
        EXPECT_FALSE(kapartags::ParseTagFile(b, list));
        EXPECT_TRUE(list.empty());
    }
    list = {{1, "stale"}};
    EXPECT_FALSE(kapartags::ReadTagFile(TempFile("missing.dat"), list));
    EXPECT_TRUE(list.empty());
}

TEST(ParTags, FailedWriteKeepsTheOldFile) {
    std::string dir = TempFile("ro");
    std::filesystem::create_directories(dir);
    std::string p = dir + "/partags.dat";
    ASSERT_TRUE(kapartags::WriteTagFile(p, {{1, "a"}}));
    {
        // No byte can be written (a full disk), whoever runs the test.
        vestora_test::FileSizeLimit full;
        // The limit ends with this block, and the file is read back only after it.
        ASSERT_TRUE(full.Active());
        EXPECT_FALSE(kapartags::WriteTagFile(p, {{1, "a"}, {2, "b"}}));
    }
    std::vector<TTagDesc> back;
    ASSERT_TRUE(kapartags::ReadTagFile(p, back));
    EXPECT_EQ(back.size(), 1u);
}

TEST(ParTags, TaggedParagraphsAreTakenOverBehindTheirTags) {
    TRichDocument target = Doc({{"Nadpis A", 3}, {"", 0}, {"Nadpis B", 4}, {"", 0}, {"konec", 0}});
    // Tag 3 is in both documents, so a1 to a3 go behind "Nadpis A"; the first takes the place of
    // the empty paragraph there and the others are inserted. Tag 4 has no partner in the source
    // and tag 9 none in the target, so nothing is moved for them, nor for "úvod", which stands
    // before any tag.
    TRichDocument source = Doc({{"úvod", 0}, {"A", 3}, {"a1", 0}, {"a2", 0}, {"a3", 0}, {"X", 9}, {"x1", 0}});
    kapartags::GetTaggedParsFrom(target, source);
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"Nadpis A|3", "a1|0", "a2|0", "a3|0", "Nadpis B|4", "|0",
                                                       "konec|0"}));
}

TEST(ParTags, TakingOverAfterTheLastParagraphAddsOne) {
    // The tagged paragraph is the last one, so there is no paragraph behind it to fill and a new
    // one is added.
    TRichDocument target = Doc({{"T", 2}});
    TRichDocument source = Doc({{"S", 2}, {"s1", 0}});
    kapartags::GetTaggedParsFrom(target, source);
    EXPECT_EQ(Texts(target), (std::vector<std::string>{"T|2", "s1|0"}));
}

TEST(ParTags, WriteThatCannotReplaceTheTargetFailsAndLeavesNoTemporaryFile) {
    std::string dir = TempFile("blocked");
    std::filesystem::remove_all(dir);
    // A folder that is not empty stands where the file should go, so the finished file cannot be
    // moved into place.
    std::filesystem::create_directories(dir + "/partags.dat/inner");
    EXPECT_FALSE(kapartags::WriteTagFile(dir + "/partags.dat", {{1, "a"}}));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/partags.dat/inner"));
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++entries;
    }
    // The one entry is the blocking folder itself; a temporary file left behind would make it two.
    EXPECT_EQ(entries, 1u);
}
