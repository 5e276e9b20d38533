// Easements: variant, duration, check and price.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/VecnaBremena.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

// Takes easements from input record to price and checks how that record is stored. The data tests
// look at defaults and at records sent through a memory stream, including their version bytes. The
// tests on the fixture put an easement into a new review, fill in its input, then run the
// calculation or the check. Rows enter the lists through a helper that hands back the inserted
// row, so a test can read what the calculation wrote into it. The answer comes in two places: the
// method's result data and a price record kept by the fixture.
TKaDataObject* AddRow(TKaDataObject* input, const char* list, double price)
{
    auto* row = new TKaDataClassObject(&DC_VECNA_BREMENA_ITEM);
    row->SetDouble("KCena", price);
    input->GetList(list)->Insert(row);
    return row;
}

// The price record is a member, so a test calls Price first and then looks in record for the
// amounts and mask bits that the returned price does not carry.
class Easement : public DecreeReviewTest {
protected:
    // Each call starts a new review, which lets a test loop over cases without the entries of one
    // reaching the next. The duration defaults to lifelong, where a yearly benefit is multiplied
    // by ten.
    TKaMethod* NewEasement(unsigned char kind, unsigned char duration = edLifelong)
    {
        NewReview(10);
        TKaMethod* m = AddMethod("Věcná břemena", "SG_BREMENA");
        m->GetInputData()->SetByte("Druh", kind);
        m->GetInputData()->SetByte("Doba trvání", duration);
        return m;
    }

    double Price(TKaMethod* m)
    {
        // Cleared first, since a test may price the same easement twice and a field left from the
        // first run would pass for a result of the second.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    TKaDataObject* Out(TKaMethod* m) { return m->GetResultData(); }

    MethodPriceResult record;
};

TEST(EasementData, DefaultsAndVariant)
{
    TKaDataClassObject in(&DC_VECNA_BREMENA);
    EXPECT_EQ(in.GetByte("Druh"), 0);
    EXPECT_EQ(in.GetByte("Typ"), 0);
    EXPECT_EQ(in.GetWord("Počet let"), 5);
    EXPECT_EQ(in.GetByte("Omezeni"), 100);
    EXPECT_DOUBLE_EQ(in.GetDouble("Kapitalizace"), 3.4);
    EXPECT_TRUE(std::isnan(in.GetDouble("KCena")));
    EXPECT_NE(in.GetDataObject("VPodil"), nullptr);
    TKaDataClassObject row(&DC_VECNA_BREMENA_ITEM);
    // NaN marks a price not yet entered. The check reports such a row as not filled in, and the
    // calculation counts it as nothing.
    EXPECT_TRUE(std::isnan(row.GetDouble("KCena")));
    EXPECT_DOUBLE_EQ(row.GetDouble("Procento"), 3.4);

    TKaMVariant* v = TKaRegReviewHierarchy::FindVariant("Věcná břemena");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Kind, 104);
    EXPECT_EQ(v->SecondCode, 20);
    // Index 0 belongs to no single decree, unlike the engineering structures with one variant per
    // decree. The loop below therefore looks for this same pointer in methodologies 1 to 10.
    EXPECT_EQ(v->DecreeIndex, 0);
    EXPECT_STREQ(v->Caption, "Věcná břemena");
    EXPECT_STREQ(v->LongCaption, "Ocenění Věcných břemen");
    EXPECT_STREQ(v->TemplateName, "VBremena");
    EXPECT_STREQ(FindSelItem(3, EasementKinds())->text, "Ocenění paušální částkou");
    EXPECT_STREQ(FindSelItem(2, EasementCountings())->text, "Věcné břemeno odečíst od ocenění");
    EXPECT_STREQ(FindSelItem(0, EasementDurations())->text, "Na dobu dožití konkrétní osoby");
    EXPECT_STREQ(FindSelItem(1, EasementDurations())->text, "Na konkrétní počet let");
    EXPECT_STREQ(FindSelItem(2, EasementDurations())->text, "Na neurčito");
    EXPECT_EQ(in.GetByte("Doba trvání"), 0);
    // Every decree methodology offers it.
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMMethod* methodology = GetDecreeMethodology(d);
        ASSERT_NE(methodology, nullptr);
        bool found = false;
        for (TKaMVariant* x : methodology->Variants)
            found = found || x == v;
        EXPECT_TRUE(found) << int(d);
    }
}

// The input's record as a review stored it, with the class version given:
// the record's version field follows its class name.
void StoreAtVersion(TKaDataClassObject& input, unsigned short version, TMemoryStream& stream)
{
    // Write chooses the version itself: 1 for a counting of 0, and 0 for a counting of 1 or 2. The
    // bytes are overwritten afterwards to get the other pairs too; the rest of the record stays as
    // the current class lays it out.
    input.Write(&stream);
    // The class name has 16 characters, so the version lies in bytes 20 and 21, low byte first.
    const std::size_t at = 4 + std::string("DC_VECNA_BREMENA").size();
    auto* bytes = static_cast<unsigned char*>(stream.Memory());
    bytes[at] = static_cast<unsigned char>(version & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>(version >> 8);
    // Writing leaves the position at the end, and the reader has to begin at the start of the
    // record.
    stream.SetPosition(0);
}

// An easement stored before version 1 at "ocenit samostatně" counted into
// the total as an added one: it is read as added and marked so; the other
// countings, and every counting stored at version 1, read as stored.
TEST(EasementData, AStoredCountingReadsAsItCountedWhenStored)
{
    struct Case {
        unsigned short version;
        unsigned char stored;
        unsigned char read;
        bool marked;
    } cases[] = {
        {0, 0, 1, true}, {0, 1, 1, false}, {0, 2, 2, false},
        {1, 0, 0, false}, {1, 1, 1, false}, {1, 2, 2, false},
    };
    // Pins the class version this table was worked out for. Raising it calls for new rows here and
    // a new look at the versions expected in the next test.
    EXPECT_EQ(DC_VECNA_BREMENA.GetVersion(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.stored));
        TKaDataClassObject stored(&DC_VECNA_BREMENA);
        stored.SetByte("Typ", c.stored);
        stored.SetByte("Druh", 2);
        stored.SetDouble("Uzitek", 1234.5);
        AddRow(&stored, "O Najem", 12000.0);
        stored.SetBool("VPodil.Is vpodil", true);
        stored.SetDword("VPodil.Podil 1", 1);
        stored.SetDword("VPodil.Podil 2", 2);
        TMemoryStream stream;
        StoreAtVersion(stored, c.version, stream);
        // Made without a class: Read takes it from the stream. The assertion on the class ends the
        // test before fields of a wrong class are asked for.
        TKaDataClassObject read;
        read.Read(&stream);
        ASSERT_EQ(read.GetDataClass(), &DC_VECNA_BREMENA);
        EXPECT_EQ(read.GetByte("Typ"), c.read);
        EXPECT_EQ(read.GetBool("Typ prevzat"), c.marked);
        // Everything else as stored, the lists and the share included.
        EXPECT_EQ(read.GetByte("Druh"), 2);
        EXPECT_DOUBLE_EQ(read.GetDouble("Uzitek"), 1234.5);
        ASSERT_EQ(read.GetList("O Najem")->GetSize(), 1);
        EXPECT_DOUBLE_EQ(read.GetList("O Najem")->GetItem(0)->GetInternalData()->GetDouble("KCena"), 12000.0);
        EXPECT_TRUE(read.GetBool("VPodil.Is vpodil"));
        EXPECT_EQ(read.GetDword("VPodil.Podil 2"), 2u);
        // Written again and read back, it is what it was read as, no longer
        // marked.
        TMemoryStream again;
        // Stored as 0 at version 0, the counting was read as 1 with the mark. That 1 goes out at
        // version 0 and comes back as a plain 1, so the conversion happens once. A 0 read from
        // version 1 goes out at version 1 and stays 0.
        read.Write(&again);
        again.SetPosition(0);
        TKaDataClassObject reread;
        reread.Read(&again);
        EXPECT_EQ(reread.GetByte("Typ"), c.read);
        EXPECT_FALSE(reread.GetBool("Typ prevzat"));
    }
}

// The version a record is written at: an easement added or deducted means
// at version 0 what it means now, so it is written at version 0 and the
// version of the program before this one opens the review; only one valued
// on its own ("samostatně"), which version 0 counted into the total, needs
// version 1. Read back, each is what it was.
TEST(EasementData, WrittenAtTheOldestVersionThatReadsItAlike)
{
    struct Case {
        unsigned char typ;
        unsigned short written;
    } cases[] = {{0, 1}, {1, 0}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ));
        TKaDataClassObject input(&DC_VECNA_BREMENA);
        input.SetByte("Typ", c.typ);
        input.SetByte("Druh", 2);
        input.SetDouble("Uzitek", 1234.5);
        AddRow(&input, "O Najem", 12000.0);
        TMemoryStream stream;
        input.Write(&stream);
        const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
        const std::size_t at = 4 + std::string("DC_VECNA_BREMENA").size();
        // The shift binds tighter than the or, so this is the low byte plus 256 times the high
        // byte.
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, c.written);
        stream.SetPosition(0);
        TKaDataClassObject read;
        read.Read(&stream);
        ASSERT_EQ(read.GetDataClass(), &DC_VECNA_BREMENA);
        EXPECT_EQ(read.GetByte("Typ"), c.typ);
        // No mark even after a trip through version 0, because only a stored 0 is converted there
        // and these records hold 1 or 2.
        EXPECT_FALSE(read.GetBool("Typ prevzat"));
        EXPECT_DOUBLE_EQ(read.GetDouble("Uzitek"), 1234.5);
        ASSERT_EQ(read.GetList("O Najem")->GetSize(), 1);
        EXPECT_DOUBLE_EQ(read.GetList("O Najem")->GetItem(0)->GetInternalData()->GetDouble("KCena"), 12000.0);
    }
}

TEST_F(Easement, FromRentsForLife)
{
    TKaMethod* m = NewEasement(0);
    AddRow(m->GetInputData(), "O Najem", 12000.0);
    AddRow(m->GetInputData(), "O Najem", 6000.0);
    AddRow(m->GetInputData(), "S Najem", 10000.0);
    // The usual rents add up to 12000 + 6000 = 18000 and are used in place of the agreed 10000. At
    // the default restriction of 100 % the yearly benefit is 18000, and ten years for life make
    // 180000.
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, 180000.0);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 180000.0);
    EXPECT_NE(record.Mask & MPR_CC, 0u);
    TKaDataObject* out = Out(m);
    EXPECT_TRUE(out->GetBool("Is O1"));
    EXPECT_FALSE(out->GetBool("Is O2"));
    EXPECT_TRUE(out->GetBool("Is SO"));
    EXPECT_FALSE(out->GetBool("Is SS"));
    EXPECT_TRUE(out->GetBool("Is VB1"));
    EXPECT_TRUE(out->GetBool("Is VB3"));
    EXPECT_TRUE(out->GetBool("Is VB4"));
    EXPECT_TRUE(out->GetBool("Is dozivoti"));
    EXPECT_EQ(out->GetByte("Doba trvani bremene"), 10);
    // SO cena holds the sum of the O Najem list and SS cena that of S Najem. Here only the first
    // goes on into MCena and the yearly benefit.
    EXPECT_DOUBLE_EQ(out->GetDouble("SO cena"), 18000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("SS cena"), 10000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("MCena"), 18000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Rocni uzitek"), 18000.0);
    EXPECT_STREQ(out->GetString("Druh bremene text").c_str(), "Věcné břemena počítané z nájemného");
}

TEST_F(Easement, AgreedRentDecides)
{
    TKaMethod* m = NewEasement(0);
    AddRow(m->GetInputData(), "O Najem", 12000.0);
    // The agreed rent is 75 % of the usual one and becomes the benefit. In FromRentsForLife it was
    // about 56 % and the usual rents were used, so these two tests hold the choice from both
    // sides.
    AddRow(m->GetInputData(), "S Najem", 9000.0);
    Price(m);
    EXPECT_TRUE(Out(m)->GetBool("Is O2"));
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("Rocni uzitek"), 9000.0);
    // Half the restriction halves the benefit.
    m->GetInputData()->SetByte("Omezeni", 50);
    // The restriction is a percentage applied to the chosen rent: 9000 × 50 / 100 = 4500.
    Price(m);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("Rocni uzitek"), 4500.0);
}

TEST_F(Easement, TheEnteredDurationDecides)
{
    // The entered years count only for edYears, up to 5: 8 years give a multiplier of 5 and set Is
    // max, while exactly 5 does not set it. Lifelong gives 10 and indefinite 5, although 3 years
    // stand in the input.
    struct Case {
        unsigned char duration;
        unsigned short years;
        unsigned multiplier;
        bool lifelong;
        bool capped;
    } cases[] = {
        {edYears, 3, 3, false, false},  {edYears, 5, 5, false, false}, {edYears, 8, 5, false, true},
        {edLifelong, 3, 10, true, false}, {edIndefinite, 3, 5, false, false},
    };
    for (const Case& c : cases) {
        TKaMethod* m = NewEasement(2, c.duration);
        m->GetInputData()->SetWord("Počet let", c.years);
        m->GetInputData()->SetDouble("Uzitek", 1000.0);
        EXPECT_DOUBLE_EQ(Price(m), 1000.0 * c.multiplier) << int(c.duration) << " " << c.years;
        EXPECT_EQ(Out(m)->GetByte("Doba trvani bremene"), c.multiplier);
        EXPECT_EQ(Out(m)->GetBool("Is dozivoti"), c.lifelong);
        EXPECT_EQ(Out(m)->GetBool("Is max"), c.capped);
        EXPECT_TRUE(Out(m)->GetBool("Is VB5"));
    }
}

TEST_F(Easement, FromUsualPrices)
{
    TKaMethod* m = NewEasement(1);
    // A usual price becomes a yearly amount at the default 3.4 %: 100000 × 0.034 = 3400, written
    // back into this row as ICena. Ten years for life give 34000.
    TKaDataObject* row = AddRow(m->GetInputData(), "O Cena", 100000.0);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(row->GetDouble("ICena"), 3400.0);
    EXPECT_DOUBLE_EQ(price, 34000.0);
    EXPECT_TRUE(Out(m)->GetBool("Is VB2"));
    EXPECT_FALSE(Out(m)->GetBool("Is VB3"));
}

TEST_F(Easement, LumpSumAndDeduction)
{
    TKaMethod* m = NewEasement(3);
    // A rent left in the input must play no part in a lump sum, which stays at 10000 whatever this
    // row says.
    AddRow(m->GetInputData(), "O Najem", 99999.0);
    EXPECT_DOUBLE_EQ(Price(m), 10000.0);
    m->GetInputData()->SetByte("Typ", 2);
    EXPECT_DOUBLE_EQ(Price(m), -10000.0);
    // A deduction turns the sign only at the end. Orig cena and CoefficientPrice keep the positive
    // 10000, while the returned price and TotalPrice become negative.
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("Orig cena"), 10000.0);
    EXPECT_TRUE(Out(m)->GetBool("Is negative"));
    EXPECT_TRUE(Out(m)->GetBool("Is VB6"));
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("MCena"), 0.0);
    EXPECT_DOUBLE_EQ(record.CoefficientPrice, 10000.0);
    EXPECT_DOUBLE_EQ(record.TotalPrice, -10000.0);
}

TEST_F(Easement, OwnershipShare)
{
    TKaMethod* m = NewEasement(2);
    m->GetInputData()->SetDouble("Uzitek", 1234.5);
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 3);
    // 1234.5 × 10 for life is 12345, and one third of it is 4115. Bremeno keeps the amount before
    // the share.
    EXPECT_DOUBLE_EQ(Price(m), 4115.0);
    EXPECT_TRUE(Out(m)->GetBool("USED VPODIL"));
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("Bremeno"), 12345.0);
}

TEST_F(Easement, Check)
{
    // Each row names one gap and the field its finding must point to. Kinds 0 and 1 appear twice
    // because both of their lists are empty at once and each is reported separately.
    struct Case {
        unsigned char kind;
        const char* text;
        const char* where;
    } empties[] = {
        {0, "není vyplněn žádný obvyklý nájem", "O Najem"},
        {0, "není vyplněn žádný sjednaný nájem", "S Najem"},
        {1, "není vyplněn žádný sjednaný nájem", "S Najem"},
        {1, "není vyplněna žádná obvyklá cena", "O Cena"},
        {2, "Není zadán roční užitek.", "Uzitek"},
    };
    for (const Case& c : empties) {
        TKaMethod* m = NewEasement(c.kind);
        m->GetInputData()->SetDouble("Uzitek", std::nan(""));
        TKaConsistList list;
        CheckEasement(m, list);
        EXPECT_TRUE(HasFinding(list, ciError, c.text, c.where)) << Findings(list);
    }
    TKaMethod* m = NewEasement(0);
    // A row without a rent is a different finding from an empty list: it points to KCena in the
    // row, not to the list.
    AddRow(m->GetInputData(), "O Najem", std::nan(""));
    AddRow(m->GetInputData(), "S Najem", std::nan(""));
    TKaConsistList rows;
    CheckEasement(m, rows);
    EXPECT_TRUE(HasFinding(rows, ciError, "není vyplněno obvyklé nájemné", "KCena")) << Findings(rows);
    EXPECT_TRUE(HasFinding(rows, ciError, "není vyplněn sjednaný nájem", "KCena")) << Findings(rows);
    // Rows without a number count as nothing.
    EXPECT_DOUBLE_EQ(Price(m), 0.0);

    // Kind 3 needs no rents, prices or benefit, so a newly made easement passes the check as it
    // stands.
    TKaMethod* lump = NewEasement(3);
    TKaConsistList none;
    CheckEasement(lump, none);
    EXPECT_TRUE(none.IsEmpty()) << Findings(none);

    // The benefit is filled in so that the duration is the entry left wrong. A count of 0 years is
    // reported as not entered.
    TKaMethod* years = NewEasement(2, edYears);
    years->GetInputData()->SetDouble("Uzitek", 10.0);
    years->GetInputData()->SetWord("Počet let", 0);
    TKaConsistList missing;
    CheckEasement(years, missing);
    EXPECT_TRUE(HasFinding(missing, ciError, "Není zadán počet let trvání věcného břemene.", "Počet let"))
        << Findings(missing);
}

}  // namespace
