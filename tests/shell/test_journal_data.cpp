// The expert's journal's data classes.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"
#include "platform/vcl/Streams.h"
#include "shell/ZnaleckyDenik.h"

namespace {

// Builds objects from the journal's data classes and checks them without a window: lookup by name,
// the values a new object starts with, and what survives a Write and Read through a memory stream.
// Fields are addressed by their Czech names, so the spelling has to match exactly.
TEST(JournalData, TheClassesAreFoundByName)
{
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_DENIK"), &DC_DENIK);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_EVIDENCE"), &DC_EVIDENCE);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC_ZNALECKY_DENIK"), &DC_ZNALECKY_DENIK);
}

TEST(JournalData, ANewEntryHasItsAddressesAndZeroesNotTheNoValueMarks)
{
    TKaDataClassObject entry(&DC_DENIK);
    for (const char* address : {"Objednatel", "Nemovitost"}) {
        auto* a = dynamic_cast<TKaDataClassObject*>(entry.GetDataObject(address));
        ASSERT_NE(a, nullptr) << address;
        EXPECT_EQ(a->GetDataClass(), &DC_ADRESA) << address;
    }
    EXPECT_EQ(entry.GetDword("Id"), 0u);
    EXPECT_EQ(entry.GetDword("Metodika"), 0u);
    EXPECT_EQ(entry.GetWord("Účtované hodiny"), 0);
    TKaDataClassObject line(&DC_EVIDENCE);
    ASSERT_NE(line.GetDataObject("Adresa"), nullptr);
    EXPECT_EQ(line.GetByte("Typ operace"), 0);
}

TEST(JournalData, AStreamedJournalHoldsTheThreeListsAndNotTheTotals)
{
    TKaDataClassObject journal(&DC_ZNALECKY_DENIK);
    // A value other than zero, so that the 0.0 read back at the end shows the total was left out
    // of the stream.
    journal.SetDouble("Pokladna", 1250.5);
    TMemoryStream ms;
    journal.Write(&ms);
    // Field names stand in the stream as plain text, so a substring search tells which were
    // written.
    const std::string bytes(ms.Bytes().begin(), ms.Bytes().end());
    for (const char* list : {"Deník", "Databáze objednatelů", "Daňová evidence"})
        EXPECT_NE(bytes.find(list), std::string::npos) << list;
    for (const char* total : {"Pokladna", "Banka", "Příjem", "Výdej"})
        EXPECT_EQ(bytes.find(total), std::string::npos) << total;
    // Write leaves the position at the end; Read has to start from 0.
    ms.SetPosition(0);
    TKaDataClassObject back(&DC_ZNALECKY_DENIK);
    back.Read(&ms);
    EXPECT_EQ(back.GetDataClass(), &DC_ZNALECKY_DENIK);
    EXPECT_EQ(back.GetDouble("Pokladna"), 0.0);
}

}  // namespace
