// The shared input checks.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/core/Kadataobject.h"
#include "platform/win/Codepage.h"
#include "shell/Validators.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {

// Texts as their code page 1250 bytes (the literals here are compiled so).
}  // namespace

// Every row starts from the text "puvodni", so finding it afterwards shows that an accepted input
// leaves the message alone, while a refused one replaces it. Empty text counts as accepted; 999
// and 1 are the outermost values that pass.
TEST(Validators, Pnum3Table)
{
    struct Case {
        const char* text;
        bool ok;
        const char* message;  // the message text afterwards
    } cases[] = {
        {"999", true, "puvodni"},
        {"1", true, "puvodni"},
        {"", true, "puvodni"},
        {"1000", false, "Zadané číslo musí být maximálně 999."},
        {"0", false, "Zadané číslo musí být větší než 0."},
        {"-5", false, "Zadané číslo musí být větší než 0."},
        {"abc", false, "Zadaný údaj není platné číslo."},
        {"12x", false, "Zadaný údaj není platné číslo."},
    };
    for (const Case& c : cases) {
        // Made anew for each row: a message left by the row before could otherwise satisfy this
        // row's comparison.
        TKaString message("puvodni");
        EXPECT_EQ(ValidateStringPNUM3(c.text, message), c.ok) << c.text;
        EXPECT_EQ(Raw(message), c.message) << c.text;
    }
}

TEST(Validators, BoundsOfTheFamilyAndWhereTheMessageGoes)
{
    TKaString m;
    EXPECT_TRUE(ValidateStringPNUM1("9", m));
    EXPECT_FALSE(ValidateStringPNUM1("10", m));
    EXPECT_EQ(Raw(m), "Zadané číslo musí být maximálně 9.");
    // The longest run of nines passes for each width; the refusals below use the next number up,
    // so each limit is pinned from both sides.
    EXPECT_TRUE(ValidateStringPNUM4("9999", m));
    EXPECT_TRUE(ValidateStringPNUM5("99999", m));
    EXPECT_TRUE(ValidateStringPNUM6("999999", m));
    // PNUM4, 5 and 6 put their message directly in front of the caption.
    TKaString caption("Počet: ");
    EXPECT_FALSE(ValidateStringPNUM5("100000", caption));
    EXPECT_EQ(Raw(caption), "Zadané číslo musí být maximálně 99 999.Počet: ");
    TKaString six("X");
    EXPECT_FALSE(ValidateStringPNUM6("1000000", six));
    EXPECT_EQ(Raw(six), "Zadané číslo musí být maximálně 999 999.X");
    TKaString four("");
    EXPECT_FALSE(ValidateStringPNUM4("10000", four));
    EXPECT_EQ(Raw(four), "Zadané číslo musí být maximálně 9 999.");
}

TEST(Validators, NumbersAndDates)
{
    TKaString m("keep");
    EXPECT_TRUE(ValidatePositiveDouble(0.0, m));
    EXPECT_TRUE(ValidatePositiveDouble(12.5, m));
    EXPECT_EQ(Raw(m), "keep");
    EXPECT_FALSE(ValidatePositiveDouble(-0.01, m));
    EXPECT_EQ(Raw(m), "Zadaná hodnota musí být kladná.");
    // Put back because the next refusal expects the same text as the last one; a stale message
    // would hide a validator that wrote nothing.
    m = "keep";
    // NaN compares false with everything, so a check that only asked whether the value is below
    // zero would let it through.
    EXPECT_FALSE(ValidatePositiveDouble(KaNaN(), m));
    EXPECT_EQ(Raw(m), "Zadaná hodnota musí být kladná.");

    EXPECT_TRUE(ValidateNonZeroInt(1, m));
    EXPECT_FALSE(ValidateNonZeroInt(0, m));
    EXPECT_EQ(Raw(m), "Zadaná hodnota musí být nejméně 1.");

    EXPECT_TRUE(ValidateNonZeroString("", m));
    EXPECT_TRUE(ValidateNonZeroString("7", m));
    // Text that is no number and the number zero are both refused, but with different messages.
    EXPECT_FALSE(ValidateNonZeroString("x", m));
    EXPECT_EQ(Raw(m), "Zadaná hodnota musí být kladné číslo.");
    EXPECT_FALSE(ValidateNonZeroString("0", m));
    EXPECT_EQ(Raw(m), "Zadaná hodnota musí být kladná.");

    // Dates are read d.M.yyyy whatever the locale says.
    m = "keep";
    EXPECT_TRUE(ValidateDate("", m));
    EXPECT_TRUE(ValidateDate("31.12.2024", m));
    EXPECT_TRUE(ValidateDate("1.2.2025", m));
    EXPECT_EQ(Raw(m), "keep");
    // In turn: year first, slashes with the month first, a day past the month's end, no date at
    // all, and 29 February in a year that is not a leap year.
    for (const char* bad : {"2024-12-31", "12/31/2024", "32.1.2024", "abc", "29.2.2023"}) {
        m = "keep";
        EXPECT_FALSE(ValidateDate(bad, m)) << bad;
        EXPECT_EQ(Raw(m), "Chybně zadané datum.") << bad;
    }
}

TEST(Validators, EmailAddresses)
{
    TKaString m;
    EXPECT_TRUE(ValidateEmail("", m));
    EXPECT_TRUE(ValidateEmail("jan.novak@firma.cz", m));
    EXPECT_TRUE(ValidateEmail("a.b.c@mail.example.info", m));
    // In turn: no dot in the domain, a one-letter ending, a space before the at sign, and nothing
    // before it.
    for (const char* bad : {"jan@firma", "jan@firma.c", "jan novak@firma.cz", "@firma.cz"}) {
        m = "";
        EXPECT_FALSE(ValidateEmail(bad, m)) << bad;
        EXPECT_EQ(Raw(m), "Emailová adresa je v nesprávném tvaru.") << bad;
    }
}

TEST(Validators, EmailListsReportEveryBadPart)
{
    TKaString m("old");
    // The list is split at semicolons and parts count from 1, so the bad middle part is reported
    // as 2. The old text is replaced, not extended.
    EXPECT_FALSE(ValidateEmails("a@b.cz; jan@firma ;c@d.com", m));
    EXPECT_EQ(Raw(m), "2. emailová adresa je v nesprávném tvaru.\r\n");
    m = "old";
    // The numbers are positions in the list, not a count of errors: parts 1 and 3 fail, and each
    // gets its own line ending in CR LF.
    EXPECT_FALSE(ValidateEmails("x;a@b.cz;y", m));
    EXPECT_EQ(Raw(m),
              "1. emailová adresa je v nesprávném tvaru.\r\n3. emailová adresa je v nesprávném tvaru.\r\n");
    // A trailing ";" adds an empty part that passes.
    m = "old";
    EXPECT_TRUE(ValidateEmails("a@b.cz;", m));
    // Unlike ValidateDate, which keeps the caller's text on success, the list check leaves the
    // message empty.
    EXPECT_EQ(Raw(m), "");
    // Blanks and tabs around a part do not make it invalid.
    EXPECT_TRUE(ValidateEmails(" a@b.cz ;\tc@d.com", m));
}

TEST(Validators, RichTextToPlainText)
{
    EXPECT_EQ(Raw(RtfStorageToText(nullptr)), "");
    TKaRichTextStorage empty;
    EXPECT_EQ(Raw(RtfStorageToText(&empty)), "");
    TKaRichTextStorage rtf;
    // The escapes are code page 1250 bytes: ec is ě, ed is í and fd is ý. The first \par becomes
    // CR LF, while the closing one adds no line break to the result.
    ASSERT_TRUE(rtf.SetStoredForm("{\\rtf1\\ansi\\ansicpg1250 {\\b Ocen\\'ecn\\'ed} bytu\\par druh\\'fd\\par}"));
    EXPECT_EQ(Raw(RtfStorageToText(&rtf)), "Ocenění bytu\r\ndruhý");
    TKaRichTextStorage plain;
    plain.SetPlainText("Jen text");
    EXPECT_EQ(Raw(RtfStorageToText(&plain)), "Jen text");
}
