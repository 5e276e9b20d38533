// Choice tables made from static (text, code) tables, and an integer as text.
#include "Kalix/core/KaSelItems.h"

TEST(KaSelItems, ChoiceTables)
{
    const TSelItemSource empty[] = {{nullptr, 0}};
    SelItem* a = MakeSelItems(empty);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0].key, SEL_ITEMS_END);
    EXPECT_EQ(a[0].text, nullptr);
    delete[] a;
    SelItem* b = MakeSelItemsUnclassified(empty);
    EXPECT_EQ(static_cast<std::int32_t>(b[0].key), -1);
    EXPECT_STREQ(b[0].text, "Nezařazeno");
    EXPECT_EQ(b[1].key, SEL_ITEMS_END);
    delete[] b;
    static const char* cihla = "cihla";
    const TSelItemSource table[] = {{cihla, 5}, {"beton", -2}, {nullptr, 0}};
    SelItem* c = MakeSelItems(table);
    EXPECT_EQ(c[0].text, cihla);  // the same static text, not a copy
    EXPECT_EQ(c[0].key, 5u);
    EXPECT_EQ(static_cast<std::int32_t>(c[1].key), -2);
    EXPECT_EQ(c[2].key, SEL_ITEMS_END);
    delete[] c;
    EXPECT_EQ(MakeSelItems(nullptr), nullptr);
    EXPECT_EQ(MakeSelItemsUnclassified(nullptr), nullptr);
    AnsiString s;
    EXPECT_EQ(IntToText(-42, s), "-42");
    EXPECT_EQ(&IntToText(7, s), &s);
}
