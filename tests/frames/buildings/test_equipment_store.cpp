// The equipment store's functions for the frames: the description list of an
// element, recording typed texts and ageing them, using a recent text.
#include <gtest/gtest.h>

#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaForm.h"
#include "frames/buildings/EditorVybaveni.h"

namespace {

// Allocates a fresh row for one element with a single level. Both tests pass the result straight
// to AddItem and never delete it themselves.
TKaDataClassObject* StoreText(const char* name, unsigned char typ, unsigned char element, unsigned char stav0)
{
    auto* t = new TKaDataClassObject(&DC_EDITOR_ITEM);
    t->SetString("Nazev", name);
    t->SetByte("Typ", typ);
    t->SetByte("Konstrukce", element);
    // Only index 0 of the levels is set, the same type index that the first FillComboBox call asks
    // for.
    t->SetByte("Stav.%", stav0, static_cast<unsigned short>(0));
    return t;
}

TEST(EquipmentStore, ComboListsTheElementsTextsWithTheirLevel)
{
    TEditorVybaveni store;
    store.AddItem(StoreText("Standardní", 0, 3, 2), 0);
    store.AddItem(StoreText("Stejný", 0, 3, 2), 0);
    // Same name and element as the row before, but Typ 1 instead of 0, so the two must collapse
    // into one entry.
    store.AddItem(StoreText("Stejný", 1, 3, 1), 0);
    store.AddItem(StoreText("Šest", 1, 3, 6), 0);
    store.AddItem(StoreText("Nula", 1, 3, 0), 0);
    store.AddItem(StoreText("Jiný prvek", 1, 4, 2), 0);
    store.AddItem(StoreText("Dočasný", 2, 3, 0), 0);
    TKaForm* form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    TKaComboBox* combo = new TKaComboBox(form);
    combo->SetParent(form);
    form->Show();
    store.FillComboBox(combo, 0, 3, 0);
    // Seven rows went in: one belongs to element 4 and one is the replaced duplicate, leaving
    // five.
    ASSERT_EQ(combo->GetCount(), 5) << "the user's text replaces the standard one of the same name";
    const unsigned expected[5] = {1, 0, 1, 1, 8};
    // Only the low 16 bits are compared; the upper part of the item data is left unchecked.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo->GetItemData(i) & 0xFFFF, expected[i]) << i;
    // Another group code, or a type index beyond the rows, adds no level.
    combo->ResetContent();
    store.FillComboBox(combo, 7, 3, 0);
    EXPECT_EQ(combo->GetCount(), 0);
    // The call before left the list empty, so these five entries come from this one: an index out
    // of range still lists the texts.
    store.FillComboBox(combo, 0, 3, 400);
    EXPECT_EQ(combo->GetCount(), 5);
    delete form;
}

TEST(EquipmentStore, TypedTextsAgeAndDisappearUnlessUsed)
{
    TEditorVybaveni store;
    // The loop below depends on this value: "Stálý" and nine numbered texts make the ten that
    // follow "První".
    store.EvCount = 10;
    store.AddItem(StoreText("Cihly", 0, 2, 2), 1);
    store.AddRecentItem("Cihly", 1, 2);
    EXPECT_EQ(store.CountOf(1), 1u) << "a known text is not recorded";
    store.AddRecentItem("", 1, 2);
    store.AddRecentItem("Text", 5, 2);
    EXPECT_EQ(store.CountOf(1), 1u);
    store.AddRecentItem("První", 1, 2);
    store.AddRecentItem("Stálý", 1, 2);
    for (int i = 0; i < 9; ++i) {
        // Used before each addition, so only one new text arrives between two uses.
        store.UseRecentItem("Stálý", 1, 2);
        store.AddRecentItem(("Další " + std::to_string(i)).c_str(), 1, 2);
    }
    // "První" was aged by ten later texts and is gone; "Stálý" was used.
    bool first = false, kept = false;
    for (unsigned i = 0; i < store.CountOf(1); ++i) {
        const std::string name = store.ItemAt(1, i)->GetString("Nazev").c_str();
        first |= name == "První";
        kept |= name == "Stálý";
    }
    EXPECT_FALSE(first);
    EXPECT_TRUE(kept);
    EXPECT_EQ(store.ItemAt(1, 99), nullptr);
}

}  // namespace
