// The notes of the statutory tables' fall-backs: collectors nest, pass their
// notes on or keep them, say each note once, and hand them to the check and
// to the report data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "methods/TableNotes.h"

namespace {

DataItem kReportItems[] = {
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_NOTES_V("DC_TEST_NOTES_V", 0, kReportItems, 0, nullptr, nullptr, false);

DataItem kOtherItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_NOTES_OTHER("DC_TEST_NOTES_OTHER", 0, kOtherItems, 0, nullptr, nullptr, false);

TEST(TableNotes, CollectorsNestAndPassTheirNotesOn)
{
    EXPECT_FALSE(TTableNotes::Active());
    TTableNotes::Note("nikdo neposlouchá", cikTableGap);
    TTableNotes outer;
    EXPECT_TRUE(TTableNotes::Active());
    TTableNotes::Note("a", cikTableGap);
    {
        TTableNotes inner;
        TTableNotes::Note("b", cikTableGap);
        TTableNotes::Note("a", cikTableGap);
        TTableNotes::Note("b", cikTableGap);
        EXPECT_EQ(inner.Notes().size(), 2u);
    }
    {
        TTableNotes kept(false);
        TTableNotes::Note("c", cikTableGap);
        EXPECT_EQ(kept.Notes().size(), 1u);
    }
    ASSERT_EQ(outer.Notes().size(), 2u);
    EXPECT_STREQ(outer.Notes()[0].Text.c_str(), "a");
    EXPECT_STREQ(outer.Notes()[1].Text.c_str(), "b");
    EXPECT_STREQ(outer.ReportText().c_str(), "Upozornění: a\nUpozornění: b");
}

TEST(TableNotes, WarningsAndReportData)
{
    TTableNotes notes;
    TTableNotes::Note("KP 1,000", cikTableGap);
    TTableNotes::Note("KI 1,000", cikOrdinary);
    TKaConsistList list;
    list.AddWarning("KI 1,000", "");
    notes.AddWarnings(list);
    // A warning the check made already stays single.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_STREQ(list.GetItem(1).Message.c_str(), "KP 1,000");
    EXPECT_EQ(list.GetItem(1).Type, ciWarning);
    EXPECT_EQ(list.GetItem(1).Kind, cikTableGap);
    EXPECT_STREQ(list.AsText().c_str(), "Upozornění: KI 1,000\nUpozornění: KP 1,000");

    TKaDataClassObject report(&DC_TEST_NOTES_V);
    notes.WriteTo(&report);
    EXPECT_STREQ(report.GetString("Upozorneni").c_str(), "Upozornění: KP 1,000\nUpozornění: KI 1,000");
    // A later calculation without fall-backs clears the remark.
    TTableNotes none(false);
    none.WriteTo(&report);
    EXPECT_STREQ(report.GetString("Upozorneni").c_str(), "");
    // Report data without the item, and none, are left alone.
    TKaDataClassObject other(&DC_TEST_NOTES_OTHER);
    notes.WriteTo(&other);
    notes.WriteTo(nullptr);
    EXPECT_EQ(other.TestData("Upozorneni"), 0);
}

TEST(TableNotes, NumbersWithADecimalComma)
{
    EXPECT_STREQ(NoteNumber(1.0).c_str(), "1,000");
    EXPECT_STREQ(NoteNumber(120.0, 2).c_str(), "120,00");
    EXPECT_STREQ(NoteNumber(2.3314).c_str(), "2,331");
    EXPECT_STREQ(NoteNumber(std::nan("")).c_str(), "-");
}

}  // namespace
