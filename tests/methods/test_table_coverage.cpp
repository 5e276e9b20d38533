// The summary of what the statutory tables hold: its annex sizes are the
// decrees' own, its counts follow the tables, and the README carries the
// same summary a valuer reads (scripts/table-coverage prints it and writes it
// into the README).
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "methods/TableCoverage.h"

namespace {

const TableCoverageEntry* find(const std::vector<TableCoverageEntry>& all, const std::string& table,
                               const std::string& group)
{
    for (const TableCoverageEntry& e : all)
        if (e.table == table && e.group == group)
            return &e;
    return nullptr;
}

// Entries and the decrees' sizes: every table the valuation methods read,
// with the size of its annex where the decree says how many rows it has.
TEST(TableCoverage, AnnexSizesAndWhatIsHeld)
{
    const auto all = StatutoryTableCoverage();
    struct Case {
        const char* table;
        const char* group;
        int annex;
        int held;  // -1: not checked here (the annex is being transcribed)
        bool complete;
    };
    const Case cases[] = {
        // Complete tables.
        {"Building unit prices (Kc/m3)", "all decrees", 19, 19, true},
        {"Hall unit prices (Kc/m3)", "all decrees", 13, 13, true},
        {"Flat unit prices, in a building (Kc/m2)", "279/1997 to 640/2004", 19, 19, true},
        {"Flat unit prices, in a hall (Kc/m2)", "279/1997 to 640/2004", 13, 13, true},
        {"Hop gardens (price by age)", "all decrees", 4, 4, true},
        {"Small forest stands: species coefficients", "178/1994 to 279/1997", 13, 13, true},
        {"Small forest stands: species coefficients", "127/1999 to 640/2004", 13, 13, true},
        // Annexes the program holds in part.
        {"KP by municipality", "279/1997", 394, -1, false},
        {"KP by municipality", "338/2001, 325/2002", 486, -1, false},
        {"KP by municipality", "640/2004", 486, -1, false},
        {"KI by classification (with group rows)", "279/1997", 149, -1, false},
        {"KI by classification (with group rows)", "640/2004", 156, -1, false},
        {"Cadastral area to KP area", "279/1997", 28, -1, false},
        {"Cadastral area to KP area", "452/2003, 640/2004", 509, -1, false},
        {"BPEJ prices", "178/1994 to 173/2000", 1818, -1, false},
        {"BPEJ prices", "338/2001 to 640/2004", 2199, -1, false},
        {"Forest land by site type (SLT)", "178/1994", 169, -1, false},
        {"Forest land by site type (SLT)", "325/2002 to 640/2004", 182, -1, false},
        {"Building element shares", "540/2002 to 640/2004", 19, -1, false},
        {"Building standard element descriptions", "178/1994", 59, -1, false},
        {"Hall standard element descriptions", "295/1995 to 640/2004", 58, -1, false},
        {"Chalet element shares", "279/1997", 18, -1, false},
        {"Secondary building element shares", "540/2002 to 640/2004", 14, -1, false},
        {"Garage standard descriptions (equipment labels)", "295/1995 to 640/2004", 23, 3, false},
        {"Engineering structure price matrices", "178/1994", 20, 1, false},
        {"Engineering structure price matrices", "452/2003, 640/2004", 26, 1, false},
        {"Outdoor improvements", "178/1994, 295/1995", 180, -1, false},
        {"Outdoor improvements", "540/2002 to 640/2004", 291, -1, false},
        {"Fruit trees (price by age)", "178/1994 to 127/1999", 58, -1, false},
        {"Extensive orchards (price by age)", "173/2000 to 640/2004", 50, -1, false},
        {"Ornamental plantings (price by age band)", "178/1994 to 127/1999", 16, 1, false},
        {"Ornamental plantings (price by age band)", "173/2000 to 640/2004", 23, 2, false},
        {"Forest stands (values, costs, age coefficients)", "178/1994", 13, -1, false},
        {"Small forest stands: site degrees", "295/1995 to 640/2004", 13, 0, false},
        {"Small forest stands: prices, groups 0-4", "127/1999 to 640/2004", 11, 0, false},
        {"Small forest stands: prices, groups 5-12", "178/1994 to 279/1997", 15, 0, false},
        {"Comparison prices F3 (flats)", "640/2004", 92, -1, false},
        {"Comparison prices C2 (chalets)", "452/2003, 640/2004", 52, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " / " + c.group);
        const TableCoverageEntry* e = find(all, c.table, c.group);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->annex, c.annex);
        if (c.held >= 0) {
            EXPECT_EQ(e->held, static_cast<unsigned>(c.held));
        }
        EXPECT_EQ(TableCoverageComplete(*e), c.complete);
        // An incomplete table says what is missing; a complete one says nothing.
        EXPECT_EQ(e->missing.empty(), c.complete) << e->missing;
    }
    // The relative site classes are counted but the decrees' size is not known.
    const TableCoverageEntry* relative = find(all, "Relative site classes", "173/2000 to 640/2004");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(relative->annex, -1);
    EXPECT_FALSE(TableCoverageComplete(*relative));
}

// A BPEJ code the table lacks is no price of 0: the land takes the object's
// own agricultural land price, and a note says so.
TEST(TableCoverage, MissingBpejCodesTakeTheObjectsOwnPrice)
{
    const auto all = StatutoryTableCoverage();
    for (const char* group : {"178/1994 to 173/2000", "338/2001 to 640/2004"}) {
        SCOPED_TRACE(group);
        const TableCoverageEntry* e = find(all, "BPEJ prices", group);
        ASSERT_NE(e, nullptr);
        const std::string tail = " codes: the object's own agricultural land price, with a note";
        ASSERT_GT(e->missing.size(), tail.size());
        EXPECT_EQ(e->missing.substr(e->missing.size() - tail.size()), tail);
        EXPECT_EQ(e->missing.find("price 0"), std::string::npos);
    }
}

TEST(TableCoverage, MarkdownLines)
{
    TableCoverageEntry full{"Hall unit prices (Kc/m3)", "all decrees", 13, 13, "kinds", ""};
    TableCoverageEntry part{"BPEJ prices", "338/2001 to 640/2004", 7, 2199, "codes", "2192 codes"};
    TableCoverageEntry unknown{"Relative site classes", "173/2000 to 640/2004", 0, -1, "rows", "all rows"};
    EXPECT_EQ(TableCoverageMarkdown({full, part, unknown}),
              "| table | decree group | held | annex | missing |\n"
              "|---|---|---|---|---|\n"
              "| Hall unit prices (Kc/m3) | all decrees | 13 kinds | 13 | complete |\n"
              "| BPEJ prices | 338/2001 to 640/2004 | 7 codes | 2199 | 2192 codes |\n"
              "| Relative site classes | 173/2000 to 640/2004 | 0 rows | not stated | all rows |\n");
}

// The README's summary is the one the tables give today; the script
// scripts/table-coverage prints the summary between the two marker lines and,
// with --update-readme, writes it into the README.
TEST(TableCoverage, ReadmeCarriesTheSameSummary)
{
    const std::string summary = TableCoverageMarkdown(StatutoryTableCoverage());
    std::cout << "TABLE-COVERAGE-BEGIN\n" << summary << "TABLE-COVERAGE-END\n";
    std::ifstream in(VESTORA_TEST_DATA_DIR "/../../README.md");
    ASSERT_TRUE(in) << "README.md not found";
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string begin = "<!-- table-coverage -->\n";
    const std::string end = "<!-- /table-coverage -->";
    const auto from = readme.find(begin);
    ASSERT_NE(from, std::string::npos) << "README.md has no table-coverage block";
    const auto to = readme.find(end, from);
    ASSERT_NE(to, std::string::npos);
    EXPECT_EQ(readme.substr(from + begin.size(), to - from - begin.size()), summary)
        << "README.md is out of date: run scripts/table-coverage --update-readme";
}

}  // namespace
