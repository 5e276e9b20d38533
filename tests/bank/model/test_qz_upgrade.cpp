// Estimates and records stored by older versions read into the current
// layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/VecnaTHU.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Streams.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {
// The estimate as older versions stored it: the parcel number a text, the
// branch a number, "Typ stavby" a Word, the valuations and the
// recapitulation as nested records.
DataItem kOldItems[] = {
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Typ nemovitosti", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Parcelní číslo", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Pobočka", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ stavby", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Typ budovy", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ČP nepřiděleno", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Typ ČPČE", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Ocenění", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},
    {"Ocenění - budoucí stav", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},
    {"Rekapitulace", DT_DATA_OBJECT, &DC_QZ_REKAPITULACE, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The stored class bears the name of the current estimate class but has its own version and item
// table. On reading, the name leads to DC_QZ_ODHAD and the version decides which conversions run,
// so a test picks its upgrade path by the version alone.
std::unique_ptr<TKaDataClass> oldClass(unsigned short version)
{
    return std::make_unique<TKaDataClass>("DC_QZ_ODHAD", version, kOldItems, 0, nullptr, nullptr, false);
}

// Writes the old object and reads it as the program reads a document.
std::unique_ptr<TKaDataClassObject> reread(TKaDataClassObject& old)
{
    TMemoryStream s;
    old.Write(&s);
    // Write leaves the position behind the last byte; without going back, Read would start at the
    // end and find no record.
    s.SetPosition(0);
    // Created without a class: Read takes it from the stream, so a test can check which layout
    // came out.
    auto back = std::make_unique<TKaDataClassObject>();
    back->Read(&s);
    return back;
}

class QZUpgrade : public ::testing::Test {
protected:
    void SetUp() override { qztest::LoadBuiltCodeBooks(); }
    // A test may free the books itself, as WithoutTheCodeBookTheOldNumberIsKept does, so this call
    // can be the second in a row.
    void TearDown() override { FreeCodeBooks(); }

    // Fills one old estimate, whose items the tests then change one by one. "Typ budovy" is left
    // unset because its new value comes from the house number items: with "Typ ČPČE" 1 the read
    // gives CE while "ČP nepřiděleno" is false and BC once it is true.
    std::unique_ptr<TKaDataClassObject> Old(unsigned short version)
    {
        // The object gets a bare pointer to its class, so the fixture keeps the class alive.
        // Holding it through unique_ptr keeps that pointer good when a second call of Old makes
        // the vector grow.
        classes.push_back(oldClass(version));
        auto o = std::make_unique<TKaDataClassObject>(classes.back().get());
        o->SetString("Číslo odhadu", "77/01/2009");
        o->SetWord("Typ nemovitosti", 11);
        o->SetString("Parcelní číslo", "123/4");
        o->SetByte("Pobočka", 9);
        o->SetWord("Typ stavby", 4);
        o->SetBool("ČP nepřiděleno", false);
        o->SetByte("Typ ČPČE", 1);
        o->CreateDataObject("Ocenění");
        o->CreateDataObject("Ocenění - budoucí stav");
        o->CreateDataObject("Rekapitulace");
        return o;
    }
    // Declared first: the old objects of a test go before their classes.
    std::vector<std::unique_ptr<TKaDataClass>> classes;
};

TEST_F(QZUpgrade, Version0ParsesTheParcelNumberAndConvertsNumbers)
{
    auto old = Old(0);
    auto e = reread(*old);
    ASSERT_EQ(e->GetDataClass(), &DC_QZ_ODHAD);
    EXPECT_EQ(Raw(e->GetString("Číslo odhadu")), "77/01/2009");
    // The text is split at the slash: from "123/4" the 123 goes to Kmen and the 4 to both Poz and
    // PozDíl, while PC keeps the whole.
    EXPECT_EQ(Raw(e->GetString("Parcelní číslo.Kmen")), "123");
    EXPECT_EQ(Raw(e->GetString("Parcelní číslo.Poz")), "4");
    EXPECT_EQ(Raw(e->GetString("Parcelní číslo.PozDíl")), "4");
    EXPECT_EQ(Raw(e->GetString("Parcelní číslo.PC")), "123/4");
    EXPECT_EQ(Raw(e->GetBookCode("Pobočka")), "P003") << "branch number 9 is Brno";
    EXPECT_EQ(e->GetDword("Typ stavby"), 4u) << "the valuation kind whose code reads 4";
    EXPECT_EQ(e->GetDword("Typ budovy"), static_cast<std::uint32_t>(CodeBookCodeOf("CE")));
    // New items take their defaults.
    EXPECT_EQ(Raw(e->GetString("Odhad hash")), std::string(40, '0'));
}

TEST_F(QZUpgrade, OldNumbersWithoutAnEntryAreNotSet)
{
    auto old = Old(1);
    // Neither 9 nor 200 has an entry to convert to. The number then comes back as 0xFFFFFFFF and
    // the branch as an empty code; the read itself goes through.
    old->SetWord("Typ stavby", 9);
    old->SetByte("Pobočka", 200);
    old->SetBool("ČP nepřiděleno", true);
    auto e = reread(*old);
    EXPECT_EQ(e->GetDword("Typ stavby"), 0xFFFFFFFFu);
    EXPECT_TRUE(e->GetBookCode("Pobočka").IsEmpty());
    EXPECT_EQ(e->GetDword("Typ budovy"), static_cast<std::uint32_t>(CodeBookCodeOf("BC")));
    // A branch never chosen is the "not stated" branch.
    auto unset = Old(1);
    // 255 is told apart from an unknown number: 200 gave an empty code above, 255 gives PXXX.
    unset->SetByte("Pobočka", 255);
    EXPECT_EQ(Raw(reread(*unset)->GetBookCode("Pobočka")), "PXXX");
    // From version 1 on the parcel number is no text to parse.
    EXPECT_TRUE(e->GetString("Parcelní číslo.Kmen").IsEmpty());
}

TEST_F(QZUpgrade, WithoutTheCodeBookTheOldNumberIsKept)
{
    // Undoes SetUp before the record is written and read, so the conversion has no book to look in
    // and 4 passes through as it is.
    FreeCodeBooks();
    auto old = Old(0);
    old->SetWord("Typ stavby", 4);
    EXPECT_EQ(reread(*old)->GetDword("Typ stavby"), 4u);
    // The unset Word has to become the unset Dword. Merely widened it would be 0x0000FFFF, which
    // reads like a real number.
    old->SetWord("Typ stavby", 0xFFFF);
    EXPECT_EQ(reread(*old)->GetDword("Typ stavby"), 0xFFFFFFFFu);
}

TEST_F(QZUpgrade, Version2MovesBothValuationsIntoObjects)
{
    auto old = Old(2);
    old->SetDouble("Ocenění.Cena garáže", 250000.0);
    old->SetDword("Ocenění.Typ bytu kód", 6);
    old->SetByte("Ocenění.Opotrebeni.Opotrebeni met", 3);
    // The rows take their class from the list they go into, so their layout fits it. After Insert
    // they are left to the list and not deleted here.
    auto* floor = new TKaDataClassObject(old->GetListClass("Ocenění.Plocha"));
    old->GetList("Ocenění.Plocha")->Insert(floor);
    old->GetList("Ocenění.Plocha B")->Insert(new TKaDataClassObject(old->GetListClass("Ocenění.Plocha B")));
    auto e = reread(*old);
    TKaList* objects = e->GetBundle("Objects");
    TKaList* future = e->GetBundle("ObjectsF");
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(objects->GetSize(), 1);
    // The future valuation was created but left empty, and it still gives an object of its own.
    ASSERT_EQ(future->GetSize(), 1);
    auto* object = dynamic_cast<TKaObject*>(objects->GetItem(0));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Raw(object->GetData()->GetString("Section id")), "ObjektyQZ");
    ASSERT_EQ(object->GetMethodCount(), 1);
    TKaDataClassObject* input = object->GetMethod(0)->GetInputData();
    // The old values land in the input data of the object's one method; the object's own data
    // carries the section id.
    EXPECT_EQ(input->GetDataClass(), &DC_VECNA_THU);
    EXPECT_DOUBLE_EQ(input->GetDouble("Cena garáže"), 250000.0);
    EXPECT_EQ(input->GetDword("AdditionalQZ.Typ bytu kód"), 6u);
    EXPECT_EQ(input->GetList("Podlazi")->GetSize(), 2) << "floors of Plocha and Plocha B";
    EXPECT_EQ(input->GetList("Jednotky")->GetSize(), 2);
    // The wear method is translated, not copied: the old 3 comes back as 8, with the wear kind set
    // to 1.
    EXPECT_EQ(input->GetByte("Opotrebeni.Opotrebeni met"), 8);
    EXPECT_EQ(input->GetByte("Opotrebeni.Opotrebeni typ"), 1);
    // No comparison value was used: no comparison object.
    EXPECT_EQ(objects->GetSize(), 1);
}

// At version 3 the valuations are not moved: Old creates both, yet ObjectsF stays empty and
// Objects holds just the comparison.
TEST_F(QZUpgrade, Version3GetsOnlyTheComparisonObject)
{
    auto old = Old(3);
    old->SetBool("Rekapitulace.Is porovnávací hodnota", true);
    // With the automatic value off, the figure counts as entered by hand: IsJCenaManual comes back
    // true, and the whole 2500000 stands in JCena against an area of 1.
    old->SetBool("Rekapitulace.Is Porovnávací hodnota auto", false);
    old->SetDouble("Rekapitulace.Porovnávací hodnota", 2500000.0);
    // Two rows show that the order is kept: index 1 must be the second name.
    for (const char* name : {"Byt Praha 4", "Byt Praha 5"}) {
        auto* row = new TKaDataClassObject(&DC_QZ_SN);
        row->SetString("Název", name);
        row->SetString("Popis", "Nusle");
        row->SetDouble("Cena", 2400000.0);
        old->GetList("Rekapitulace.Srovnatelné nemovitosti")->Insert(row);
    }
    auto e = reread(*old);
    EXPECT_EQ(e->GetBundle("ObjectsF")->GetSize(), 0);
    TKaList* objects = e->GetBundle("Objects");
    ASSERT_EQ(objects->GetSize(), 1);
    auto* object = dynamic_cast<TKaObject*>(objects->GetItem(0));
    EXPECT_EQ(Raw(object->GetData()->GetString("Section id")), "QZPorovnání");
    TKaDataClassObject* data = object->GetMethod(0)->GetInputData();
    EXPECT_TRUE(data->GetBool("IsJCenaManual"));
    EXPECT_DOUBLE_EQ(data->GetDouble("JCena"), 2500000.0);
    EXPECT_DOUBLE_EQ(data->GetDouble("Plocha"), 1.0);
    TKaList* rows = data->GetList("Seznam");
    ASSERT_EQ(rows->GetSize(), 2);
    auto* row = dynamic_cast<TKaDataObject*>(rows->GetItem(1));
    // The row items change names on the way: "Název" to "Nazev", "Popis" to "Lokalita", "Cena" to
    // "UCena".
    EXPECT_EQ(Raw(row->GetString("Nazev")), "Byt Praha 5");
    EXPECT_EQ(Raw(row->GetString("Lokalita")), "Nusle");
    EXPECT_DOUBLE_EQ(row->GetDouble("UCena"), 2400000.0);
}

TEST_F(QZUpgrade, FindingRiskZoneNumberFindsItsCode)
{
    DataItem items[] = {
        {"RPZ", DT_BYTE, 0, 0, 0, 1, nullptr},
        {"Poloha vzhledem k užívání", DT_BYTE, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    // Declared outside the loop because each object o points to it and must be destroyed first.
    TKaDataClass oldFinding("DC_QZ_NALEZ", 0, items, 0, nullptr, nullptr, false);
    struct Row {
        unsigned char old;
        const char* code;
    } rows[] = {{2, "2"}, {4, "4"}, {0, ""}, {9, ""}, {255, ""}};
    // 2 and 4 become the codes "2" and "4". 0, 9 and 255 have no code and give an empty one, not
    // an error.
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.old));
        TKaDataClassObject o(&oldFinding);
        o.SetByte("RPZ", r.old);
        // This item has the same form in both layouts: the 1 must come through unchanged beside
        // the converted zone.
        o.SetByte("Poloha vzhledem k užívání", 1);
        auto back = reread(o);
        ASSERT_EQ(back->GetDataClass(), &DC_QZ_NALEZ);
        EXPECT_EQ(Raw(back->GetBookCode("RPZ")), r.code);
        EXPECT_EQ(back->GetByte("Poloha vzhledem k užívání"), 1);
    }
}

TEST_F(QZUpgrade, SingleFileAttachmentBecomesAnyFile)
{
    DataItem items[] = {
        {"Titulek", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Soubor", DT_FILE, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    TKaDataClass oldAttachment("DC_QZ_SOUBOR", 0, items, 0, nullptr, nullptr, false);
    TKaDataClassObject o(&oldAttachment);
    o.SetString("Titulek", "Smlouva");
    // The object hands out a file of its own, which is filled in place and not deleted here.
    TKaFile* file = o.GetFile("Soubor");
    ASSERT_NE(file, nullptr);
    const char bytes[] = "obsah";
    // Five bytes leave out the closing zero of the literal, whose array has six; the size check
    // after the read counts on that.
    file->GetFile()->Write(bytes, 5);
    file->ChangeName("smlouva.pdf");
    auto back = reread(o);
    // The old record held just a title and a file, so the kind 23 and the page count 1 come from
    // the reading side. The description is the file's own name, not the title.
    EXPECT_EQ(back->GetByte("Druh podkladu"), 23);
    EXPECT_EQ(Raw(back->GetString("Popis1")), "smlouva.pdf");
    EXPECT_EQ(back->GetFile("Soubor1")->GetSize(), 5u);
    EXPECT_TRUE(back->GetString("Titulek").IsEmpty()) << "nothing else is taken over";
    EXPECT_EQ(back->GetDword("Počet stran"), 1u);
}

TEST_F(QZUpgrade, LandParcelAndProtocolParseTheirParcelNumbers)
{
    DataItem items[] = {
        {"Parcelní číslo", DT_STRING, 0, 0, 0, 1, nullptr},
        {"Rozloha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
        {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
    };
    for (const char* name : {"DC_QZ_POZEMEK", "DC_QZ_PROTOKOLY_ITEM"}) {
        SCOPED_TRACE(name);
        // The local name hides the helper oldClass inside the loop. The class name changes with
        // each pass, so one item table is read into two different current classes.
        TKaDataClass oldClass(name, 0, items, 0, nullptr, nullptr, false);
        TKaDataClassObject o(&oldClass);
        o.SetString("Parcelní číslo", "56/7");
        o.SetDouble("Rozloha", 120.0);
        auto back = reread(o);
        EXPECT_STREQ(back->GetDataClass()->GetName(), name);
        EXPECT_EQ(Raw(back->GetString("Parcelní číslo.Kmen")), "56");
        EXPECT_EQ(Raw(back->GetString("Parcelní číslo.PC")), "56/7");
    }
}

TEST_F(QZUpgrade, NewerVersionIsRefused)
{
    // Versions 0 to 3 are read in the tests above, 5 is refused. No item is set, so the version
    // number alone makes Read throw.
    classes.push_back(oldClass(5));
    TKaDataClassObject newer(classes.back().get());
    TMemoryStream s;
    newer.Write(&s);
    s.SetPosition(0);
    TKaDataClassObject back;
    EXPECT_THROW(back.Read(&s), EKaException);
}

}  // namespace
