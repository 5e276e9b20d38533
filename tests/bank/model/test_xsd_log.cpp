// The value-check message buffer, the description split and the export's
// error and warning log.
#include <gtest/gtest.h>

#include "bank/model/XsdLog.h"

using XSD::ExtractHlaska;
using XSD::Log;
using XSD::VobrinLog;

namespace {

// Checks the static message buffer in Log, the ExtractHlaska split and the text that VobrinLog
// generates. Log's buffer and terminate flag are shared by the whole process, so the fixture
// resets them before and after each of its tests. The other tests work on local objects and need
// no reset. Most checks compare the whole output, so a change in spacing, order or line ends fails
// them.
class XsdLogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ReInit(); }
    void TearDown() override { Log::ReInit(); }
};

TEST_F(XsdLogTest, InsertGoesInFrontAppendBehindSetReplaces)
{
    Log::InsertMessage("a");
    Log::InsertMessage("b");
    EXPECT_EQ(Log::GetMessage(), "ba");
    Log::AppendMessage("c");
    EXPECT_EQ(Log::GetMessage(), "bac");
    Log::_SetMessage("x", 7);  // an unknown way acts as set
    EXPECT_EQ(Log::GetMessage(), "x");
    Log::SetMessage("y");
    EXPECT_EQ(Log::GetMessage(), "y");
    EXPECT_FALSE(Log::IsEmpty());
}

TEST_F(XsdLogTest, ClearKeepsTheFlagReInitClearsBoth)
{
    Log::SetMessage("zpráva");
    Log::SetTerminate(true);
    Log::ClearMessage();
    // IsEmpty looks at the text alone: the flag is still set here, and only ReInit drops it.
    EXPECT_TRUE(Log::IsEmpty());
    EXPECT_TRUE(Log::IsTerminate());
    Log::ReInit();
    EXPECT_TRUE(Log::IsEmpty());
    EXPECT_FALSE(Log::IsTerminate());
}

TEST(XsdExtractHlaska, SplitsAtTheLastBar)
{
    // The "a|b|c" row needs the search to run from the end: a split at the first bar would give
    // "a" and "b|c".
    struct Case {
        const char* text;
        bool result;
        const char* caption;
        const char* page;
    } cases[] = {
        {"a|b|c", true, "a|b", "c"},
        {"Odhad č.|Titulní strana", true, "Odhad č.", "Titulní strana"},
        {"Jméno|", true, "Jméno", ""},
        {"|Volby", true, "", "Volby"},
        {"bez stránky", false, "bez stránky", "předem"},
    };
    for (const Case& c : cases) {
        std::string caption = "x";
        // The preset page tells two cases apart: "Jméno|" has a bar and empties the page, while a
        // text without a bar leaves "předem" in place.
        std::string page = "předem";
        EXPECT_EQ(ExtractHlaska(c.text, caption, page), c.result) << c.text;
        EXPECT_EQ(caption, c.caption) << c.text;
        EXPECT_EQ(page, c.page) << c.text;
    }
    std::string caption = "nedotčeno";
    std::string page = "nedotčeno";
    // A null text returns false before either output is written, unlike a text without a bar,
    // which still sets the caption.
    EXPECT_FALSE(ExtractHlaska(nullptr, caption, page));
    EXPECT_EQ(caption, "nedotčeno");
    EXPECT_EQ(page, "nedotčeno");
}

TEST(XsdVobrinLog, ErrorListGroupsByPageInByteOrder)
{
    VobrinLog log;
    std::string text = "předchozí";
    // Even an empty log overwrites the string, so the output replaces the caller's text and is not
    // appended to it.
    log.GenerateOutput(text);
    EXPECT_EQ(text, "");

    log.Add("Jméno|Titulní strana", " Chybí vyplněna povinná položka");
    log.Add("Číslo odhadce|Volby", " Chybí vyplněna povinná položka");
    log.Add("Příjmení|Titulní strana", "");
    // Without a bar the page is empty; it sorts before the named pages and gets no heading, so
    // this last entry is printed first.
    log.Add("Bez stránky");
    EXPECT_EQ(log.StorageSize(), 4);
    log.GenerateOutput(text);
    EXPECT_EQ(text,
              "  #Bez stránky\n"
              "***Titulní strana***\n"
              "  #Jméno -  Chybí vyplněna povinná položka\n"
              "  #Příjmení\n"
              "***Volby***\n"
              "  #Číslo odhadce -  Chybí vyplněna povinná položka\n");
}

TEST(XsdVobrinLog, WarningListPrintsChildLogsOnly)
{
    VobrinLog inner;
    inner.Add("Obec|Místopis", " Chybí vyplněna povinná položka");
    inner.Add("PSČ|Místopis", "");

    VobrinLog self;
    // The child's only entry has the same key under which the child is added below, and it prints
    // as a plain line under its page, not as an Element block.
    self.Add("Poznámka|Rizika", "Hodnota=x");

    VobrinLog log;
    log.Add("Vlastní položka|Nikde");  // a log with child logs prints only them
    log.Add("Adresa|Místopis", inner);
    log.Add("Poznámka|Rizika", self);
    log.Add("Prázdná", VobrinLog());
    log.Add("Prázdná se stránkou|Volby", VobrinLog());
    // Children without entries count too, while the log's own entry shows up only in StorageSize.
    EXPECT_EQ(log.ChildCount(), 4);
    EXPECT_EQ(log.StorageSize(), 1);

    std::string text;
    log.GenerateOutput(text);
    EXPECT_EQ(text,
              " \n----Element Adresa ------\n"
              "***Místopis***\n"
              "  #Obec -  Chybí vyplněna povinná položka\n"
              "  #PSČ\n"
              "----------------\n \n"
              "#Element Prázdná\n"
              "***Volby***\n"
              "  #Element Prázdná se stránkou\n"
              "***Rizika***\n"
              "  #Poznámka - Hodnota=x\n");
}

TEST(XsdVobrinLog, ChildLogsAreIndependentCopies)
{
    VobrinLog child;
    child.Add("a|b");
    VobrinLog log;
    log.Add("k", child);
    // Added after the child was stored, so "c|d" must not appear in the output; the copy must
    // likewise survive ClearLog on its source.
    child.Add("c|d");
    VobrinLog copy(log);
    log.ClearLog();
    EXPECT_EQ(log.ChildCount(), 0);
    std::string text;
    copy.GenerateOutput(text);
    EXPECT_EQ(text, " \n----Element k ------\n***b***\n  #a\n----------------\n \n");
}

}  // namespace
