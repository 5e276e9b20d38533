// The header and footer fields: Czech page counts, the copy and review
// numbers, the date and what goes on to the previous hook.
#include <gtest/gtest.h>

#include "Kalix/core/Kadate.h"
#include "shell/PageFields.h"
#include "support/ScopedHook.h"

namespace {

// Runs each test with the page field hook installed over a recording one, so a test sees both the
// text a field yields and which names were passed on.
struct PageFieldsTest : ::testing::Test {
    void SetUp() override
    {
        previousCalls.clear();
        // Stands in for the previous hook: it logs each name, answers NUMPAGES with the context's
        // page count and marks the rest with "prev:", so a forwarded field can be told from one
        // answered by the hook under test.
        fieldTextHook = vestora_test::ScopedHook(richedit::GetFieldTextHook, richedit::SetFieldTextHook, [this](const std::string& name, const richedit::TFieldContext& ctx) {
            previousCalls.push_back(name);
            if (name == "NUMPAGES")
                return std::to_string(ctx.pageCount);
            return std::string("prev:") + name;
        });
        // Must come after the recording hook is set, since the hook found here is the one that
        // gets the forwarded fields.
        InstallPageFieldHook();
        // These globals outlive a test, so each one starts from empty values.
        CopyNumberText.clear();
        ReviewNumberText.clear();
        AttachmentPageCount = 0;
        FieldRenderFlag = false;
    }
    void TearDown() override
    {
        // Undone in reverse order: uninstalling puts the recording hook back, and only then can
        // that be taken out.
        UninstallPageFieldHook();
        fieldTextHook.Restore();
        AttachmentPageCount = 0;
    }
    std::string Field(const std::string& name, int pages)
    {
        richedit::TFieldContext ctx;
        ctx.page = 1;
        ctx.pageCount = pages;
        return richedit::FieldText(name, ctx);
    }
    std::vector<std::string> previousCalls;
    vestora_test::ScopedHook fieldTextHook;
};

TEST(CzechPages, CountsTakeTheirCzechWord)
{
    // The whole number picks the word, not its last digit: 22 takes "stran" although 2 takes
    // "strany", and 0 and -1 take "stran" too.
    struct Case {
        long long n;
        const char* text;
    } cases[] = {{1, "1 stranu"}, {2, "2 strany"}, {3, "3 strany"}, {4, "4 strany"}, {5, "5 stran"},
                 {22, "22 stran"}, {0, "0 stran"}, {-1, "-1 stran"}, {101, "101 stran"}};
    for (const Case& c : cases)
        EXPECT_EQ(CzechPagesText(c.n), c.text) << c.n;
}

TEST_F(PageFieldsTest, PageCountFieldsAddTheAttachments)
{
    EXPECT_EQ(Field("NP", 1), "1 stranu");
    EXPECT_EQ(Field("NP", 3), "3 strany");
    EXPECT_EQ(Field("NP", 22), "22 stran");
    AttachmentPageCount = 2;
    // 3 pages plus 2 attached give 5, while NP below still counts 3.
    EXPECT_EQ(Field("NPM2", 3), "5 stran");
    EXPECT_EQ(Field("NP", 3), "3 strany");
    // Both asked the previous hook for the page count.
    EXPECT_EQ(previousCalls.back(), "NUMPAGES");
}

TEST_F(PageFieldsTest, OwnFieldsAndWhatGoesToThePreviousHook)
{
    EXPECT_EQ(Field("POSUDEK", 1), "");
    ReviewNumberText = "123/2026";
    CopyNumberText = "2";
    EXPECT_EQ(Field("POSUDEK", 1), "123/2026");
    EXPECT_EQ(Field("VYHOTOVENI", 1), "2");
    const TKaString today = TKaDateTime::Today().DateToString(dfDot);
    EXPECT_EQ(Field("DATUM", 1), std::string(today.c_str()));
    previousCalls.clear();
    // Another case is not this hook's field.
    EXPECT_EQ(Field("datum", 1), "prev:datum");
    EXPECT_EQ(Field("PAGE", 1), "prev:PAGE");
    EXPECT_EQ(Field("JINE", 1), "prev:JINE");
    EXPECT_EQ(previousCalls, (std::vector<std::string>{"datum", "PAGE", "JINE"}));
}

TEST_F(PageFieldsTest, WritingWithoutAPageCountLeavesTheCountEmpty)
{
    FieldRenderFlag = true;
    EXPECT_EQ(Field("NP", 0), "");
    // The flag blanks only a zero count; a known count is still written.
    EXPECT_EQ(Field("NP", 4), "4 strany");
    FieldRenderFlag = false;
}

TEST(PageFieldsInstall, UninstallingRestoresThePreviousHook)
{
    vestora_test::ScopedHook fields(richedit::GetFieldTextHook, richedit::SetFieldTextHook, nullptr);
    InstallPageFieldHook();
    InstallPageFieldHook();  // a second call keeps the first saved hook
    CopyNumberText = "7";
    EXPECT_EQ(richedit::FieldText("VYHOTOVENI", {}), "7");
    EXPECT_EQ(richedit::FieldText("PAGE", {3, 5}), "3");
    UninstallPageFieldHook();
    // With no hook left the field yields its own name; "7" here would mean the second install had
    // saved the hook as its own predecessor.
    EXPECT_EQ(richedit::FieldText("VYHOTOVENI", {}), "VYHOTOVENI");
    CopyNumberText.clear();
}

}  // namespace
