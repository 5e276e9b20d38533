// The consistency list.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/core/Kaconsistlist.h"

TEST(KaConsistList, EmptyList)
{
    // A new list has neither findings nor flags, and both texts are empty, without a stray line
    // feed.
    TKaConsistList l;
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_FALSE(l.IsError());
    EXPECT_FALSE(l.IsWarning());
    EXPECT_EQ(l.Count(), 0u);
    EXPECT_TRUE(l.AsText().IsEmpty());
    EXPECT_TRUE(l.AsTextFull().IsEmpty());
}

TEST(KaConsistList, TextsOfTheExample)
{
    TKaConsistList l;
    // Error and warning are separate flags, so one finding of each sets both. The short text puts
    // a colon after the kind, the full text an angle bracket.
    l.AddError("Musí být vyplněna položka cena.", "Cena");
    l.AddWarning(TKaString("Některé osoby uvedené v SJM neexistují v seznamu osob"), TKaString());
    EXPECT_TRUE(l.IsError());
    EXPECT_TRUE(l.IsWarning());
    EXPECT_TRUE(l.AsText() ==
                "Chyba: Musí být vyplněna položka cena.\nUpozornění: Některé osoby uvedené v SJM neexistují v seznamu osob");
    EXPECT_TRUE(l.AsTextFull() ==
                "Chyba> Musí být vyplněna položka cena.\nUpozornění> Některé osoby uvedené v SJM neexistují v seznamu osob");
    const TKaConsistItem i = l.GetItem(0);
    EXPECT_EQ(i.Type, ciError);
    EXPECT_EQ(i.Reference, "Cena");
    // A finding added without a number gets 0.
    EXPECT_EQ(i.Number, 0u);
}

TEST(KaConsistList, SixteenLinesAtMost)
{
    TKaConsistList l;
    std::string expected;
    // Adds 17 findings but expects the text of the first 16, numbers 0 to 15; the seventeenth
    // shows only as the line of dots.
    for (int i = 0; i < 17; ++i) {
        const std::string m = "chyba " + std::to_string(i);
        l.AddItem(ciInfo, m.c_str(), "");
        if (i < 16)
            expected += (i ? "\n" : "") + std::string("Info: ") + m;
    }
    EXPECT_FALSE(l.IsError());
    EXPECT_FALSE(l.IsWarning());
    EXPECT_EQ(l.AsText(), (expected + "\n   ...   \n").c_str());
    // Exactly 16 findings must give no line of dots, so the limit is tested from both sides.
    l.Clear();
    for (int i = 0; i < 16; ++i)
        l.AddItem(ciInfo, ("chyba " + std::to_string(i)).c_str(), "");
    EXPECT_EQ(l.AsText(), expected.c_str());
    // The full text has every finding, information without prefix.
    l.AddItem(ciInfo, "poslední", "");
    const TKaString full = l.AsTextFull();
    EXPECT_EQ(std::string(full.c_str()).find("Info"), std::string::npos);
    // The last 9 bytes are the line feed and the eight letters of the word, which holds only while
    // each letter takes one byte.
    EXPECT_EQ(std::string(full.c_str()).substr(full.Length() - 9), "\nposlední");
}

TEST(KaConsistList, PrefixesApplyToLaterFindings)
{
    TKaConsistList l;
    l.AddError("první", "A");
    // Prefixes are joined to a finding when it is added, so the first error keeps its bare text.
    l.SetPrefixM("Budova 1: ");
    l.SetPrefixr("Budovy.#0.");
    l.AddError("Musí být zadána podlahová plocha.", "Plocha");
    // Clear removes the findings but keeps both prefixes: the next warning still becomes "Budova
    // 1: x" with reference "Budovy.#0.Y". Code that reuses a list for another object has to set
    // them anew.
    l.Clear();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(l.GetPrefixM(), "Budova 1: ");
    l.AddWarning("x", "Y");
    EXPECT_EQ(l.GetItem(0).Message, "Budova 1: x");
    EXPECT_EQ(l.GetItem(0).Reference, "Budovy.#0.Y");

    TKaConsistList m;
    m.AddError("první", "A");
    m.SetPrefixM("Budova 1: ");
    m.AddError("Musí být zadána podlahová plocha.", "Plocha");
    EXPECT_EQ(m.GetItem(0).Message, "první");
    EXPECT_EQ(m.GetItem(1).Message, "Budova 1: Musí být zadána podlahová plocha.");
    // Lines are joined by a bare line feed.
    EXPECT_EQ(std::string(m.AsText().c_str()).find('\r'), std::string::npos);
    const TKaConsistItem numbered(ciWarning, "a", "b", 7);
    EXPECT_EQ(numbered.Number, 7u);
}

// What the valuer can mend in a window, told by kind: an error or warning
// of the ordinary kind; a table gap or a value no window enters is still an
// error or warning, with the prefixes, but not one to correct.
TEST(KaConsistList, FindingsToCorrectAreTheOrdinaryOnes)
{
    // The four flags expected for a list with a single finding. The two ToCorrect flags follow
    // IsError and IsWarning for the ordinary kind and stay false for the other kinds.
    struct Case {
        EKaConsistItemType type;
        EKaConsistItemKind kind;
        bool error, warning, errorToCorrect, warningToCorrect;
    } cases[] = {
        {ciError, cikOrdinary, true, false, true, false},
        {ciError, cikNotMendable, true, false, false, false},
        {ciWarning, cikOrdinary, false, true, false, true},
        {ciWarning, cikTableGap, false, true, false, false},
        {ciWarning, cikNotMendable, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Type and kind packed into one number to identify the failing case, with the type in the
        // tens and the kind in the units.
        SCOPED_TRACE(int(c.type) * 10 + int(c.kind));
        TKaConsistList l;
        l.SetPrefixM("Rybník: ");
        l.SetPrefixr("Objekt.");
        if (c.type == ciError)
            l.AddError(TKaString("cena obce"), TKaString("Cena SPoz"), c.kind);
        else
            l.AddWarning(TKaString("cena obce"), TKaString("Cena SPoz"), c.kind);
        EXPECT_EQ(l.IsError(), c.error);
        EXPECT_EQ(l.IsWarning(), c.warning);
        EXPECT_EQ(l.IsErrorToCorrect(), c.errorToCorrect);
        EXPECT_EQ(l.IsWarningToCorrect(), c.warningToCorrect);
        // The kind is stored with the finding and has no influence on the prefixes.
        EXPECT_EQ(l.GetItem(0).Kind, c.kind);
        EXPECT_EQ(l.GetItem(0).Message, "Rybník: cena obce");
        EXPECT_EQ(l.GetItem(0).Reference, "Objekt.Cena SPoz");
    }
}
