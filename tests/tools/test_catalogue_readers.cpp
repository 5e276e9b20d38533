// The ÚRS and RTS catalogue readers over fixture files.
#include <cmath>

#include "ToolsFixture.h"
#include "bank/model/VecnaTHU.h"

#include <memory>

using catalogue_fixture::RtsFile;
using catalogue_fixture::RtsRecord;
using catalogue_fixture::Save;
using catalogue_fixture::UrsFile;
using catalogue_fixture::UrsRecord;
using catalogue_fixture::WriteRts;
using catalogue_fixture::WriteUrs;
using vestora_test::Raw;
using toolstest::ToolsFixture;

namespace {

// Adds nothing to ToolsFixture. It gives these tests their own suite name, while the message boxes
// they count in boxes come with the fixture.
class CatalogueReaders : public ToolsFixture {};

// The record keeps the defaults of UrsRecord and UrsFile, and later tests lean on them: the record
// name "xxx", the text "Popis objektu" and the catalogue name "Katalog ÚRS 2004", whose size fixes
// the offsets of the damage cases. Changing a default breaks those expectations.
UrsFile OneRecordUrs()
{
    UrsFile f;
    f.records.emplace_back();
    return f;
}

// One record priced at index 9 alone, the characteristic shown as "Neurčeno". No share table is
// set, so a test that needs shares has to add one.
RtsFile OneRecordRts()
{
    RtsFile f;
    RtsRecord r;
    r.prices[9] = 70000;
    f.records.push_back(r);
    return f;
}

// Keys of a choice table up to its end entry, for comparing shapes.
std::vector<std::uint32_t> Keys(const std::vector<SelItem>& t)
{
    std::vector<std::uint32_t> keys;
    // The end entry is copied too, so an expected list closes with X and a table with a lost or
    // early terminator compares unequal.
    for (const SelItem& s : t)
        keys.push_back(s.key);
    return keys;
}

// In the expected lists N opens a node, E closes the innermost open one and X ends the table. The
// plain numbers between them are keys of selectable entries.
constexpr std::uint32_t N = SEL_GROUP, E = SEL_GROUP_END, X = SEL_END;

}  // namespace

TEST_F(CatalogueReaders, HeadersAreTheLayoutsBytes)
{
    const std::vector<std::uint8_t> urs = WriteUrs(OneRecordUrs());
    // The text starts at byte 4, behind its length. The 34 in byte 0 counts the 33 visible
    // characters and the closing 0x1A, which is why the slice ends at 38.
    const std::string ursHead(urs.begin() + 4, urs.begin() + 38);
    EXPECT_EQ(urs[0], 34);
    EXPECT_EQ(ursHead, std::string("Datovy soubor s cenami firmy URS.\x1A"));
    const std::vector<std::uint8_t> rts = WriteRts(OneRecordRts());
    // "Datový" with ý as the code page 1250 byte 0xFD.
    const std::vector<std::uint8_t> expected{'D', 'a', 't', 'o', 'v', 0xFD, ' ', 's', 'o', 'u', 'b', 'o',
                                             'r', ' ', 'R', 'T', 'S', ' ', 'B', 'r', 'n', 'o', 0x1A, 0x00};
    // The RTS header has no length in front: 24 fixed bytes, the last two being 0x1A and 0x00. The
    // damage case that sets b[23] changes that final zero.
    EXPECT_EQ(std::vector<std::uint8_t>(rts.begin(), rts.begin() + 24), expected);
    EXPECT_NO_THROW(TRTS::ReadFile(rts, "x"));
    EXPECT_NO_THROW(TURS::ReadFile(urs, "x"));
}

TEST_F(CatalogueReaders, DamagedFilesAreRefusedWithoutReadingPastTheirEnd)
{
    const std::vector<std::uint8_t> good = WriteUrs(OneRecordUrs());
    struct Case {
        const char* what;
        // Takes the bytes by reference, because a case may shorten or empty the vector as well as
        // change single bytes.
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    const std::vector<Case> cases = {
        {"header length 33", [](auto& b) { b[0] = 33; }},
        {"header text", [](auto& b) { b[6] = 'X'; }},
        {"version 2", [](auto& b) { b[38] = 2; }},
        {"name length past the end", [](auto& b) { b[40] = 0xFF, b[41] = 0xFF, b[42] = 0xFF; }},
        {"record count too large", [](auto& b) {
             // Skips the 38 header bytes, 2 of version, 4 of name length and the name itself to
             // reach the record count. The bytes FF FF FF 0F, lowest first, make a count of
             // 268435455, far more than the file can hold.
             const std::size_t at = 38 + 2 + 4 + std::string("Katalog ÚRS 2004").size();
             b[at] = 0xFF, b[at + 1] = 0xFF, b[at + 2] = 0xFF, b[at + 3] = 0x0F;
         }},
        {"directory offset past the end", [](auto& b) {
             // Four bytes further on, past the record count, lies the directory offset. Setting
             // its highest byte to 0x7F puts it above two thousand million, whatever the lower
             // bytes hold.
             const std::size_t at = 38 + 2 + 4 + std::string("Katalog ÚRS 2004").size() + 4;
             b[at + 3] = 0x7F;
         }},
        {"cut in the directory", [](auto& b) { b.resize(b.size() - 10); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one damage cannot hide behind the one before it.
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_THROW(TURS::ReadFile(bytes, "x"), ECatalogueDamaged) << c.what;
    }
    // A record offset past the end of the file.
    UrsFile f = OneRecordUrs();
    std::vector<std::uint8_t> bytes = WriteUrs(f);
    const TURSItem item = TURS::ReadFile(bytes, "x");
    // This offset is inside the file but leaves just 8 bytes, too few for a record. Checking the
    // start alone would not catch it; the length has to be checked as well.
    EXPECT_THROW(TURS::ReadRecord(bytes, static_cast<std::uint32_t>(bytes.size() - 8)), ECatalogueDamaged);
    // The counterpart: the offset taken from the directory of the same bytes reads without an
    // error, so the refusal above is due to the offset and not to the file.
    EXPECT_NO_THROW(TURS::ReadRecord(bytes, item.Directory[0].Offset));

    const std::vector<std::uint8_t> rts = WriteRts(OneRecordRts());
    const std::vector<Case> rtsCases = {
        {"header", [](auto& b) { b[23] = 1; }},
        {"cut in the records", [](auto& b) { b.resize(60); }},
        {"end of names before the records", [](auto& b) {
             // The position is 24 + 2 + 2 + 13 + 2 + 4 = 47. Writing 1 there places the end of the
             // names inside the header, ahead of the records it should follow.
             const std::size_t at = 24 + 2 + 2 + std::string("RTS Brno 2004").size() + 2 + 4;
             b[at] = 1, b[at + 1] = 0, b[at + 2] = 0, b[at + 3] = 0;
         }},
        {"share tables past the end", [](auto& b) { b[b.size() - 4] = 0xFF; b[b.size() - 3] = 0x7F; }},
        {"cut before the name rows", [](auto& b) { b.resize(b.size() - 2); }},
    };
    for (const Case& c : rtsCases) {
        std::vector<std::uint8_t> b = rts;
        c.damage(b);
        EXPECT_THROW(TRTS::ReadFile(b, "x"), ECatalogueDamaged) << c.what;
    }
}

// The two catalogues load independently: a refused RTS file costs one message and a null reader,
// and the ÚRS reader is still built afterwards.
TEST_F(CatalogueReaders, ATruncatedRtsFileIsNamedAndTheUrsDatabaseStillLoads)
{
    Save(Urs("URS.dat"), WriteUrs(OneRecordUrs()));
    std::vector<std::uint8_t> rts = WriteRts(OneRecordRts());
    rts.resize(rts.size() / 2);
    Save(Rts("RTSBrno.dat"), rts);

    EXPECT_EQ(GetRTSDatabase(), nullptr);
    // Asserted, not just expected, because the next lines index texts[0].
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("RTSBrno.dat"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("nelze načíst"), std::string::npos);
    EXPECT_EQ(boxes.captions[0], "Chyba");

    TURS* urs = GetURSDatabase();
    ASSERT_NE(urs, nullptr);
    EXPECT_EQ(urs->DatabaseCount(), 1);
    // Still one message, so loading the good ÚRS file added none.
    EXPECT_EQ(boxes.texts.size(), 1u);
}

// Follows one folder through damaged, unchanged and mended states, first for ÚRS and then for RTS.
// No reset is called in between, so the getters themselves must remember a reported failure and
// notice that a file has changed.
TEST_F(CatalogueReaders, AFolderWithADamagedFileGivesNoCatalogueAndIsReportedOnce)
{
    // A damaged second file beside a good one: no catalogue at all (the
    // estimates count their database by its position among the files).
    std::vector<std::uint8_t> cut = WriteUrs(OneRecordUrs());
    cut.resize(cut.size() / 2);
    Save(Urs("URS.dat"), WriteUrs(OneRecordUrs()));
    Save(Urs("urs2005.dat"), cut);
    EXPECT_EQ(GetURSDatabase(), nullptr);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("urs2005.dat"), std::string::npos) << boxes.texts[0];
    // The same folder again: still none, and no second message.
    for (int use = 0; use < 3; ++use)
        EXPECT_EQ(GetURSDatabase(), nullptr) << use;
    EXPECT_EQ(boxes.texts.size(), 1u);
    // Mended: the next use reads both databases.
    Save(Urs("urs2005.dat"), WriteUrs(OneRecordUrs()));
    TURS* urs = GetURSDatabase();
    ASSERT_NE(urs, nullptr);
    EXPECT_EQ(urs->DatabaseCount(), 2);
    EXPECT_EQ(boxes.texts.size(), 1u);

    // The same for RTS Brno.
    std::vector<std::uint8_t> rts = WriteRts(OneRecordRts());
    rts.resize(rts.size() / 2);
    Save(Rts("RTSBrno.dat"), WriteRts(OneRecordRts()));
    Save(Rts("rts2005.dat"), rts);
    EXPECT_EQ(GetRTSDatabase(), nullptr);
    EXPECT_EQ(GetRTSDatabase(), nullptr);
    // The messages of both halves gather in the same list, so the RTS report is the second one, at
    // index 1.
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[1].find("rts2005.dat"), std::string::npos);
    Save(Rts("rts2005.dat"), WriteRts(OneRecordRts()));
    TRTS* reader = GetRTSDatabase();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->DatabaseCount(), 2);
    EXPECT_EQ(boxes.texts.size(), 2u);
}

// Installing a catalogue may not touch its files; reading, and any message about damage, waits for
// the first call of the accessor. A null result is not final either, whether it came from a
// missing file or a damaged one.
TEST_F(CatalogueReaders, CataloguesAreReadAtTheirFirstUseNotAtStartUp)
{
    std::vector<std::uint8_t> cut = WriteUrs(OneRecordUrs());
    cut.resize(cut.size() / 2);
    Save(Urs("URS.dat"), cut);
    InstallVecnaUrsCatalogue();
    InstallVecnaRtsCatalogue();
    EXPECT_TRUE(boxes.texts.empty()) << "start-up reads no catalogue";
    EXPECT_EQ(VecnaUrsCatalogue(), nullptr);
    EXPECT_EQ(boxes.texts.size(), 1u) << "the first use reports the damage";
    // The second use gives null again without repeating the message.
    EXPECT_EQ(VecnaUrsCatalogue(), nullptr);
    EXPECT_EQ(boxes.texts.size(), 1u);
    // A catalogue put into the folder while the program runs is found by the
    // next use.
    EXPECT_EQ(VecnaRtsCatalogue(), nullptr);
    Save(Rts("RTSBrno.dat"), WriteRts(OneRecordRts()));
    EXPECT_NE(VecnaRtsCatalogue(), nullptr);
    Save(Urs("URS.dat"), WriteUrs(OneRecordUrs()));
    EXPECT_NE(VecnaUrsCatalogue(), nullptr);
    // The one message is from the damaged ÚRS file. The missing RTS file gave null silently, and
    // both later loads succeeded without a message.
    EXPECT_EQ(boxes.texts.size(), 1u);
}

TEST_F(CatalogueReaders, WithoutThePresenceFileThereIsNoReaderAndNoMessage)
{
    // A readable ÚRS database under another name. Without URS.dat beside it the folder counts as
    // having no catalogue, which is a normal state and not an error.
    Save(Urs("urs2004.dat"), WriteUrs(OneRecordUrs()));
    EXPECT_EQ(GetURSDatabase(), nullptr);
    EXPECT_EQ(GetRTSDatabase(), nullptr);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(CatalogueReaders, DatabasesAreOrderedByUpperCasedNameAndTheLastIsReadFirst)
{
    UrsFile a = OneRecordUrs();
    a.name = "první";
    // The record names repeat the file names, so the item read further down tells which file it
    // came from.
    a.records[0].name = "Z URS.dat";
    UrsFile b = OneRecordUrs();
    b.name = "druhý";
    b.records[0].name = "Z urs_b.dat";
    UrsFile c = OneRecordUrs();
    c.name = "třetí";
    c.records[0].name = "Z Ursa.DAT";
    Save(Urs("URS.dat"), WriteUrs(a));
    Save(Urs("urs_b.dat"), WriteUrs(b));
    Save(Urs("Ursa.DAT"), WriteUrs(c));
    // Has valid contents but a name that does not begin with "urs", so it must not raise the count
    // of 3.
    Save(Urs("other.dat"), WriteUrs(c));
    TURS* urs = GetURSDatabase();
    ASSERT_NE(urs, nullptr);
    // "URS.DAT" < "URSA.DAT" < "URS_B.DAT" by their upper-cased bytes.
    ASSERT_EQ(urs->DatabaseCount(), 3);
    EXPECT_STREQ(urs->GetCatalogueName(0), "první");
    EXPECT_STREQ(urs->GetCatalogueName(1), "třetí");
    EXPECT_STREQ(urs->GetCatalogueName(2), "druhý");
    // Database 255 stands for the last one and record -1 for the default record. With three
    // databases that is index 2, as ROCNIK confirms.
    std::unique_ptr<TKaDataClassObject> item(urs->ReadItem(255, -1));
    ASSERT_TRUE(item);
    EXPECT_EQ(Raw(item->GetString("NAZEV")), "Z urs_b.dat");
    EXPECT_EQ(item->GetByte("ROCNIK"), 2);
    const std::vector<SelItem> choices = urs->GetCatalogueChoices();
    // The choices are keyed by position in the sorted list, the same number that ReadItem takes as
    // its database.
    EXPECT_EQ(Keys(choices), (std::vector<std::uint32_t>{0, 1, 2, X}));
}

TEST_F(CatalogueReaders, OnlyUrsDatIsOneDatabaseWhoseFirstRecordIsRead)
{
    UrsFile f = OneRecordUrs();
    // The four parts are joined into one code: 803, 61, 0 and 12 give "80361012".
    f.records[0].jkso1 = 803, f.records[0].jkso2 = 61, f.records[0].jkso3 = 0, f.records[0].jkso4 = 12;
    f.records[0].zrn = 2500;
    f.records[0].quantities = {500, 0, 250, 0, 0, 0};
    f.records[0].parts[0] = 1000, f.records[0].parts[1] = 1500;
    Save(Urs("URS.dat"), WriteUrs(f));
    TURS* urs = GetURSDatabase();
    ASSERT_NE(urs, nullptr);
    EXPECT_EQ(urs->DatabaseCount(), 1);
    std::unique_ptr<TKaDataClassObject> item(urs->ReadItem(255, -1));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetByte("Typ"), 0);
    EXPECT_EQ(Raw(item->GetString("JKSO")), "80361012");
    EXPECT_EQ(Raw(item->GetString("POPIS")), "Popis objektu");
    // The file holds prices in thousands, the item in Kč: 2500 becomes 2500000. The parts scale
    // the same way, so 1500 gives 1500000 in PC.#1.
    EXPECT_EQ(item->GetDword("ZRN"), 2500000u);
    // A unit price is the whole price over the quantity: 2500000 / 500 = 5000 here and 2500000 /
    // 250 = 10000 for #2. A quantity of zero gives a unit price of 0 instead of a division by
    // zero.
    EXPECT_DOUBLE_EQ(item->GetDouble("JC.#0"), 5000.0);
    EXPECT_DOUBLE_EQ(item->GetDouble("MN.#1"), 0.0);
    EXPECT_DOUBLE_EQ(item->GetDouble("JC.#1"), 0.0);
    EXPECT_DOUBLE_EQ(item->GetDouble("JC.#2"), 10000.0);
    EXPECT_EQ(item->GetByte("MJ.#1"), 18);
    // The share is the part over the whole price: 1000 / 2500 = 40 % and 1500 / 2500 = 60 %. They
    // already add up to 100, so no rounding steps change them.
    EXPECT_DOUBLE_EQ(item->GetDouble("OP.#0"), 40.0);
    EXPECT_DOUBLE_EQ(item->GetDouble("OP.#1"), 60.0);
    EXPECT_EQ(item->GetDword("PC.#1"), 1500000u);
    EXPECT_EQ(item->GetByte("KMCH"), 9);
    EXPECT_DOUBLE_EQ(item->GetDouble("C INDEX"), 1.0);
    // A record or a database past the end gives null, not an exception.
    EXPECT_EQ(urs->ReadItem(0, 1), nullptr);
    EXPECT_EQ(urs->ReadItem(3, 0), nullptr);
    EXPECT_EQ(Raw(urs->GetRecordName(0, 0)), "xxx");
    EXPECT_EQ(urs->GetDefaultRecord(), 0);
    // A file cut after loading: the record can no longer be read.
    std::vector<std::uint8_t> bytes = WriteUrs(f);
    // ReadItem goes back to the file for the record, using the directory kept in memory. Cutting
    // 40 bytes into the record leaves the directory entry valid but the data incomplete, and the
    // answer must be null rather than a thrown error. A deleted file gives the same.
    bytes.resize(urs->Database(0)->Directory[0].Offset + 40);
    Save(Urs("URS.dat"), bytes);
    EXPECT_EQ(urs->ReadItem(0, 0), nullptr);
    std::filesystem::remove(Urs("URS.dat"));
    EXPECT_EQ(urs->ReadItem(0, 0), nullptr);
}

TEST_F(CatalogueReaders, SharesAreNormalisedInStepsAndAZeroZrnGivesNoShares)
{
    // 100000 + 99999 of 200000: 50 + 49.9995 = 99.9995 %.
    UrsFile f = OneRecordUrs();
    f.records[0].zrn = 200000;
    f.records[0].parts[0] = 100000;
    f.records[0].parts[2] = 99999;
    // With a whole price of 0 no share can be computed: OP stays 0 and JC must not become NaN, yet
    // the part itself is still carried over, 7 thousand as 7000.
    UrsRecord zero;
    zero.zrn = 0;
    zero.parts[0] = 7;
    f.records.push_back(zero);
    const std::vector<std::uint8_t> bytes = WriteUrs(f);
    const TURSItem item = TURS::ReadFile(bytes, "x");
    TKaDataClassObject o(&DC_THU_ITEM);
    FillUrsItem(&o, item.Directory[0], TURS::ReadRecord(bytes, item.Directory[0].Offset), 0);
    // Five steps of 0.0001: three to the first positive share, two to the next.
    EXPECT_NEAR(o.GetDouble("OP.#0"), 50.0003, 1e-9);
    EXPECT_NEAR(o.GetDouble("OP.#2"), 49.9997, 1e-9);
    EXPECT_EQ(o.GetDouble("OP.#1"), 0.0);
    double sum = 0;
    // "OP.%" with an index addresses the same values as "OP.#0" and its neighbours; all 59 are
    // added up to show that the steps bring the total to 100.
    for (unsigned short i = 0; i < 59; ++i)
        sum += o.GetDouble("OP.%", i);
    EXPECT_NEAR(sum, 100.0, 1e-9);

    TKaDataClassObject z(&DC_THU_ITEM);
    FillUrsItem(&z, item.Directory[1], TURS::ReadRecord(bytes, item.Directory[1].Offset), 0);
    EXPECT_EQ(z.GetDouble("OP.#0"), 0.0);
    EXPECT_EQ(z.GetDword("PC.#0"), 7000u);
    EXPECT_FALSE(std::isnan(z.GetDouble("JC.#0")));
}

// Builds the tree from bytes in memory, through ReadFile and Add, with no file on disk. A node
// opens when the group (jkso1) or the first digit of jkso2 differs from the record before.
TEST_F(CatalogueReaders, UrsTreesOpenNewGroupAndSubgroupNodes)
{
    UrsFile f;
    auto rec = [](unsigned g, unsigned s, const char* name) {
        UrsRecord r;
        r.jkso1 = g, r.jkso2 = s, r.name = name;
        return r;
    };
    // Records stay in file order: subgroup 9 of group 802 comes before subgroup 8. Records 1 and 2
    // share the group, so group 802 opens once and holds two subgroup nodes.
    f.records = {rec(801, 91, "a"), rec(802, 91, "b"), rec(802, 81, "c"), rec(850, 31, "d")};
    TURS urs;
    urs.Add(TURS::ReadFile(WriteUrs(f), "x"));
    const std::vector<SelItem> tree = urs.BuildRecordTree(0);
    EXPECT_EQ(Keys(tree), (std::vector<std::uint32_t>{N, N, 0, E, E, N, N, 1, E, N, 2, E, E, N, N, 3, E, E, X}));
    EXPECT_STREQ(tree[0].text, "Budovy");
    EXPECT_STREQ(tree[1].text, "pro sociální péči");
    // A node of this tree is no record, and its value is 0xFFFFFFFF. A leaf carries the index of
    // its record, as tree[7] does with 1.
    EXPECT_EQ(tree[1].value, 0xFFFFFFFFu);
    EXPECT_STREQ(tree[5].text, "Haly");
    EXPECT_STREQ(tree[6].text, "8029");  // a subgroup without a name shows its number
    EXPECT_STREQ(tree[7].text, "b");
    EXPECT_EQ(tree[7].value, 1u);
    // A group and a subgroup the tables do not know show their numbers.
    EXPECT_STREQ(tree[13].text, "850");
    EXPECT_STREQ(tree[14].text, "8503");
    const std::vector<SelItem> menu = urs.BuildChoiceTable(0);
    // The choice table has group nodes alone, with no subgroup level, so records 1 and 2 sit side
    // by side. Its entries show the code, here "8028" for record 2, where the tree shows the
    // record's name.
    EXPECT_EQ(Keys(menu), (std::vector<std::uint32_t>{N, 0, E, N, 1, 2, E, N, 3, E, X}));
    EXPECT_STREQ(menu[5].text, "8028");
}

TEST_F(CatalogueReaders, UrsUnitTexts)
{
    UrsFile f = OneRecordUrs();
    f.unitTexts = {"kus", "ks"};
    TURS urs;
    urs.Add(TURS::ReadFile(WriteUrs(f), "x"));
    struct Row {
        unsigned code;
        const char *label, *unit, *price;
    };
    // Code 129 takes entry 1 of the file's own unitTexts, "ks"; 130 would be entry 2, past the two
    // given, and yields an empty unit. Code 100 is unknown and has no label either. Without a
    // built-in unit the price text is plain "Kč", even for "ks".
    const Row rows[] = {
        {1, "Obestavěný prostor:", "m3", "Kč/m3"}, {18, "Zastavěná plocha:", "m2", "Kč/m2"},
        {57, "Výška komínu:", "m", "Kč/m"},        {61, "Počet strávníků:", "", "Kč"},
        {77, "Odvodněné plochy:", "ha", "Kč/ha"},  {129, "Množství:", "ks", "Kč"},
        {130, "Množství:", "", "Kč"},              {100, "", "", "Kč"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Raw(urs.GetQuantityLabel(0, r.code)), r.label) << r.code;
        EXPECT_EQ(Raw(urs.GetUnitText(0, r.code)), r.unit) << r.code;
        EXPECT_EQ(Raw(urs.GetUnitPriceText(0, r.code)), r.price) << r.code;
    }
}

TEST_F(CatalogueReaders, RtsRecordsSharesAndCharacteristics)
{
    RtsFile f;
    RtsRecord a;  // no share table
    a.prices[9] = 70000;
    a.unit = 1;
    a.name = "Bez podílů";
    RtsRecord b;  // share table 0, characteristics 0 and 2 named and priced
    b.shareTable = 0x0100;  // only the low byte counts
    b.prices = {1000, 2000, 0, 0, 0, 0, 0, 0, 0, 1234};
    b.nameRow = 1;
    b.name = "S podíly";
    RtsRecord c;  // share index past the tables, name row past the rows
    c.shareTable = 5;
    c.nameRow = 9;
    c.prices[0] = 10;
    f.records = {a, b, c};
    std::array<std::array<std::uint16_t, 59>, 10> t{};
    // The first index is the characteristic, the second the share, in tenths of a percent: 600 and
    // 400 are 60 % and 40 %.
    t[9][0] = 600, t[9][1] = 400, t[0][0] = 1000;
    f.tables.push_back(t);
    f.nameRows = {{"", "", "", "", "", "", "", "", ""}, {"zděná", "", "montovaná", "", "", "", "", "", ""}};
    TRTS rts;
    rts.Add(TRTS::ReadFile(WriteRts(f), "x"));

    // 255 again means the last database, and record 0xFFFF asks for the default record, which is
    // record 0 here.
    std::unique_ptr<TKaDataClassObject> ia(rts.ReadItem(255, 0xFFFF));
    ASSERT_TRUE(ia);
    EXPECT_EQ(ia->GetByte("Typ"), 1);
    EXPECT_DOUBLE_EQ(ia->GetDouble("JC.#0"), 70000.0);
    EXPECT_EQ(Raw(ia->GetString("JEDNOTKA")), "m2");
    EXPECT_DOUBLE_EQ(ia->GetDouble("U CENA"), 70000.0);
    EXPECT_EQ(ia->GetByte("KMCH"), 9);
    // OP and PC stay as empty as in a new record.
    const TKaDataClassObject fresh(&DC_THU_ITEM);
    for (unsigned short i = 0; i < 59; ++i) {
        // An unset share is NaN, which compares unequal even to itself, so it needs isnan.
        EXPECT_TRUE(std::isnan(ia->GetDouble("OP.%", i)));
        EXPECT_EQ(ia->GetDword("PC.%", i), const_cast<TKaDataClassObject&>(fresh).GetDword("PC.%", i));
    }
    // Record 0 has no share table and record 2 names table 5 of a file with one. Both give 59
    // zeros instead of a read outside the tables.
    EXPECT_EQ(rts.GetShares(0, 0, 9), (std::array<std::uint16_t, 59>{}));
    EXPECT_EQ(rts.GetShares(0, 2, 9), (std::array<std::uint16_t, 59>{}));

    std::unique_ptr<TKaDataClassObject> ib(rts.ReadItem(0, 1));
    EXPECT_EQ(ib->GetDword("INDEX"), 1u);
    EXPECT_DOUBLE_EQ(ib->GetDouble("OP.#0"), 60.0);
    EXPECT_EQ(ib->GetDword("PC.#0"), 740u);  // trunc(1234 × 60 × 0.01)
    EXPECT_EQ(ib->GetDword("PC.#1"), 493u);  // trunc(493.6)
    // The last argument picks the characteristic's row, so row 0 returns t[0][0] and not the 600
    // of row 9.
    EXPECT_EQ(rts.GetShares(0, 1, 0)[0], 1000);

    // An entry needs both a name and a price. Characteristic 1 costs 2000 but has no name, 2 is
    // named but costs 0, so 0 and the general entry 9 remain.
    EXPECT_EQ(Keys(rts.GetKmchChoices(0, 1)), (std::vector<std::uint32_t>{0, 9, X}));
    EXPECT_EQ(rts.GetDefaultKmch(0, 1), 0);
    const std::vector<SelItem> none = rts.GetKmchChoices(0, 0);
    EXPECT_EQ(Keys(none), (std::vector<std::uint32_t>{9, X}));
    EXPECT_STREQ(none[0].text, "Neurčeno");
    EXPECT_EQ(rts.GetDefaultKmch(0, 0), 9);
    // The name row is past the rows of the file, so no characteristic has a name and the default
    // falls back to 9, although prices[0] is set.
    EXPECT_EQ(rts.GetDefaultKmch(0, 2), 9);
    // The price lookup does not ask for a name: characteristic 1 is left out of the choices but
    // its value can still be read.
    EXPECT_EQ(rts.GetValue(0, 1, 1), 2000u);
    EXPECT_EQ(rts.ReadItem(0, 3), nullptr);
}

TEST_F(CatalogueReaders, RtsTreeFollowsTheLevels)
{
    // A record becomes a node when the next one has a higher level. In the first list records 0
    // and 3 open nodes; in the third a leading level 2 followed by 0 opens nothing, and both
    // records stay leaves.
    const std::vector<std::vector<unsigned>> levels = {{0, 1, 1, 0, 1}, {0, 1, 2, 0}, {2, 0}, {}};
    const std::vector<std::vector<std::uint32_t>> trees = {
        {N, 1, 2, E, N, 4, E, X},
        {N, N, 2, E, E, 3, X},
        {0, 1, X},
        {X},
    };
    // The default is the first record that is not a node: 1 below node 0, then 2 below two nodes.
    // An empty catalogue answers 0.
    const std::vector<unsigned> defaults = {1, 2, 0, 0};
    for (std::size_t c = 0; c < levels.size(); ++c) {
        RtsFile f;
        for (unsigned l : levels[c]) {
            RtsRecord r;
            r.level = l;
            f.records.push_back(r);
        }
        TRTS rts;
        rts.Add(TRTS::ReadFile(WriteRts(f), "x"));
        const std::vector<SelItem> tree = rts.BuildChoiceTable(0);
        EXPECT_EQ(Keys(tree), trees[c]) << c;
        EXPECT_EQ(rts.GetDefaultRecord(0), defaults[c]) << c;
        if (c == 0) {
            EXPECT_EQ(tree[0].value, 0u);  // a node is itself record 0
            EXPECT_EQ(tree[4].value, 3u);
        }
    }
}

TEST_F(CatalogueReaders, TheCostMethodTakesItsDefaultsFromTheInstalledCatalogue)
{
    RegisterVecnaTHUDataClasses();
    RtsFile f;
    RtsRecord top;
    top.level = 0;
    RtsRecord leaf;
    leaf.level = 1;
    leaf.prices = {0, 0, 500, 0, 0, 0, 0, 0, 0, 0};
    f.records = {top, leaf};
    f.nameRows = {{"a", "b", "c", "", "", "", "", "", ""}};
    Save(Rts("RTSBrno.dat"), WriteRts(f));
    InstallVecnaRtsCatalogue();
    ASSERT_NE(VecnaRtsCatalogue(), nullptr);
    {
        // The defaults are taken while the object is built, so the catalogue has to be installed
        // before. Record 0 is a node, which makes leaf 1 the default, and characteristic 2 is the
        // only one with a price.
        TKaDataClassObject method(&DC_VECNA_THU);
        EXPECT_EQ(method.GetDword("rtsJKSOidx"), 1u);
        EXPECT_EQ(method.GetByte("KMCHidx"), 2);
    }
    // The cost frame's calls: the records, the priced characteristics and
    // the price of one.
    TVecnaRtsCatalogue* c = VecnaRtsCatalogue();
    EXPECT_EQ(c->GetDefaultKmch(0, 1), 2);
    EXPECT_DOUBLE_EQ(c->GetValue(0, 1, 2), 500.0);
    EXPECT_DOUBLE_EQ(c->GetValue(0, 1, 0), 0.0);
    {
        // The interface returns arrays made with new[] and passes their ownership on, hence the
        // unique_ptr to an array. They carry no length; a reader stops at the SEL_END entry.
        std::unique_ptr<SelItem[]> records(c->BuildChoiceTable(0));
        EXPECT_NE(FindSelItem(1, records.get()), nullptr);
        std::unique_ptr<SelItem[]> kmch(c->GetKmchChoices(0, 1));
        ASSERT_NE(FindSelItem(2, kmch.get()), nullptr);
        EXPECT_EQ(FindSelItem(0, kmch.get()), nullptr) << "a characteristic without a price is not offered";
        // A database or record that is not there: empty tables, no price.
        std::unique_ptr<SelItem[]> none(c->BuildChoiceTable(7));
        EXPECT_EQ(none[0].key, SEL_END);
        EXPECT_DOUBLE_EQ(c->GetValue(7, 99, 2), 0.0);
        EXPECT_TRUE(c->GetUnitText(7, 99).IsEmpty());
    }
    // No catalogue in the folder: 0 and 0.
    ResetRTSDatabase();
    std::filesystem::remove(Rts("RTSBrno.dat"));
    InstallVecnaRtsCatalogue();
    EXPECT_EQ(VecnaRtsCatalogue(), nullptr);
    // A new object is needed, since one built earlier would keep the defaults of the catalogue it
    // was built with.
    TKaDataClassObject method(&DC_VECNA_THU);
    EXPECT_EQ(method.GetDword("rtsJKSOidx"), 0u);
    EXPECT_EQ(method.GetByte("KMCHidx"), 0);
}

TEST_F(CatalogueReaders, TheCostFrameReachesTheUrsCatalogueOnlyWhenItIsThere)
{
    InstallVecnaUrsCatalogue();
    EXPECT_EQ(VecnaUrsCatalogue(), nullptr);
    ResetURSDatabase();
    Save(Urs("URS.dat"), WriteUrs(OneRecordUrs()));
    InstallVecnaUrsCatalogue();
    TVecnaUrsCatalogue* c = VecnaUrsCatalogue();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetDefaultRecord(), 0u);
    std::unique_ptr<SelItem[]> records(c->BuildChoiceTable(0));
    EXPECT_NE(records[0].key, SEL_END);
    // An index of 0xFFFFFFFF, the value that group nodes carry, gives an empty name rather than a
    // read past the records.
    EXPECT_TRUE(c->GetRecordName(0, 0xFFFFFFFFu).IsEmpty());
    ResetURSDatabase();
    std::filesystem::remove(Urs("URS.dat"));
    InstallVecnaUrsCatalogue();
    EXPECT_EQ(VecnaUrsCatalogue(), nullptr);
}

TEST_F(CatalogueReaders, DamagedBytesGiveTheErrorOrADatabaseNeverAStrayRead)
{
    // Byte flips and cuts of good files (a fixed sequence): every result is
    // a database whose records all read, or the damage error.
    UrsFile u;
    for (unsigned g : {801u, 803u, 850u}) {
        UrsRecord r;
        r.jkso1 = g;
        r.parts[0] = 100, r.parts[1] = 900;
        u.records.push_back(r);
    }
    u.unitTexts = {"kus"};
    // Two levels, a share table and a name row, so that the damage can strike the main parts of
    // the format and not just a bare record.
    RtsFile r = OneRecordRts();
    r.records.push_back(r.records[0]);
    r.records[1].level = 1;
    r.records[1].shareTable = 0;
    r.tables.emplace_back();
    r.nameRows = {{"a", "b", "", "", "", "", "", "", ""}};
    const std::vector<std::uint8_t> goods[2] = {WriteUrs(u), WriteRts(r)};
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by definition, so the sequence, and with it any failing
    // round, repeats on each run.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    int read = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        const bool ursFile = round % 2 == 0;
        std::vector<std::uint8_t> bytes = goods[ursFile ? 0 : 1];
        const int flips = 1 + next() % 4;
        // In an assignment C++17 evaluates the right side first, so the new byte is drawn before
        // its position. Swapping the two draws would change the whole sequence.
        for (int f = 0; f < flips; ++f)
            bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next() >> 16);
        if (next() % 4 == 0)
            bytes.resize(next() % bytes.size());
        // A file may pass ReadFile and still be refused at one of its records; that counts as
        // refused too. Any other exception escapes the handler and fails the test.
        try {
            if (ursFile) {
                const TURSItem item = TURS::ReadFile(bytes, "x");
                TURS urs;
                urs.Add(item);
                EXPECT_EQ(urs.BuildRecordTree(0).back().key, X);
                for (const TSmallURSData& e : item.Directory) {
                    TKaDataClassObject o(&DC_THU_ITEM);
                    FillUrsItem(&o, e, TURS::ReadRecord(bytes, e.Offset), 0);
                }
            } else {
                TRTS rts;
                rts.Add(TRTS::ReadFile(bytes, "x"));
                EXPECT_EQ(rts.BuildChoiceTable(0).back().key, X);
                for (unsigned i = 0; i < static_cast<unsigned>(rts.Database(0)->Records.size()); ++i) {
                    // Unlike the ÚRS reader, which fetches a record from its file, this one
                    // answers from the loaded data, so every index below the record count must
                    // give an item.
                    std::unique_ptr<TKaDataClassObject> o(rts.ReadItem(0, i));
                    EXPECT_TRUE(o);
                    // Called for its lookups in the damaged name rows and prices; the result
                    // itself does not matter.
                    rts.GetKmchChoices(0, i);
                }
            }
            ++read;
        } catch (const ECatalogueDamaged&) {
            ++refused;
        }
    }
    // Both counters must move. A reader that refused all files, or accepted all of them, would
    // otherwise pass unnoticed.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

TEST_F(CatalogueReaders, AShareOverTheWholePriceIsDamageAndTheLargestPriceStillFits)
{
    RtsFile f;
    RtsRecord r;
    r.shareTable = 0;
    // Fits 32 unsigned bits (up to 4294967295) but not signed ones (up to 2147483647), so a signed
    // step in the computation would spoil the result.
    r.prices[9] = 4000000000u;
    f.records = {r};
    std::array<std::array<std::uint16_t, 59>, 10> t{};
    t[9][0] = 1000;  // 100 %: the whole price
    f.tables.push_back(t);
    TRTS rts;
    rts.Add(TRTS::ReadFile(WriteRts(f), "x"));
    std::unique_ptr<TKaDataClassObject> item(rts.ReadItem(0, 0));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetDword("PC.#0"), 4000000000u);

    // 1001 is the first value over 100 % and 65535 the largest the field can hold. The latter
    // would make a part of more than 65 times the price, beyond 32 bits.
    for (std::uint16_t share : {std::uint16_t(1001), std::uint16_t(65535)}) {
        f.tables[0][9][0] = share;
        try {
            TRTS::ReadFile(WriteRts(f), "x");
            // Reached when nothing was thrown. The try block is used in place of EXPECT_THROW
            // because the text of the error is checked as well.
            ADD_FAILURE() << share;
        } catch (const ECatalogueDamaged& e) {
            EXPECT_NE(std::string(e.what()).find("větší než 100 %"), std::string::npos) << e.what();
        }
    }
}

// The rounding of the shares, worked by hand: the steps of 0.0001 go in
// turn to the shares above zero, round after round; a share moved down
// stops at zero.
TEST(UrsShareRounding, TheStepsGoInTurnToTheSharesAboveZero)
{
    struct Case {
        const char* name;
        std::vector<double> shares;
        // What is missing to 100, with its sign. It is rounded to whole steps: 0.01 is 100 steps,
        // 0.00004 is none, and 99.999975 is a million.
        double diff;
        // A share is tested for being above zero before its step, not after, so 0.00005 may end at
        // -0.00005. With 120 steps down, three shares take 20 each, then the two still above zero
        // take 30 more each: 50.0 becomes 49.995.
        std::vector<double> expected;
    } cases[] = {
        {"100 steps up over three shares: 34, 33, 33",
         {33.33, 0.0, 33.33, 33.33},
         0.01,
         {33.3334, 0.0, 33.3333, 33.3333}},
        {"5 steps up over two shares: 3, 2", {50.0, 0.0, 49.9995}, 0.0005, {50.0003, 0.0, 49.9997}},
        {"fewer steps than shares: the first ones only", {10.0, 20.0, 30.0, 39.9998}, 0.0002,
         {10.0001, 20.0001, 30.0, 39.9998}},
        {"4 steps down over two shares: 2, 2", {50.0, 50.0004}, -0.0004, {49.9998, 50.0002}},
        {"120 steps down, the small share stops at zero after 20", {0.002, 50.0, 50.01}, -0.012,
         {0.0, 49.995, 50.005}},
        {"a share below one step takes one step down and stops", {0.00005, 60.0, 40.00045}, -0.0005,
         {-0.00005, 59.9998, 40.00025}},
        {"every share at zero before the steps are spent", {0.0002, 0.0001}, -0.0009, {0.0, 0.0}},
        {"no share above zero", {0.0, 0.0}, 0.5, {0.0, 0.0}},
        {"less than half a step", {99.99996}, 0.00004, {99.99996}},
        {"far off: one share takes every step", {0.000025, 0.0}, 99.999975, {100.000025, 0.0}},
    };
    // Not const, because SpreadUrsRounding changes the shares in place.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpreadUrsRounding(c.shares.data(), static_cast<int>(c.shares.size()), c.diff);
        ASSERT_EQ(c.shares.size(), c.expected.size());
        for (std::size_t i = 0; i < c.shares.size(); ++i)
            EXPECT_NEAR(c.shares[i], c.expected[i], 1e-9) << "share " << i;
    }
}

// A damaged catalogue a fuzz run found: 64 directory entries, all at one
// record of 4 000 000 thousand Kč whose only part is 1 thousand Kč (a share
// of 0.000025 %, a million steps from 100 %). Every entry is read, the one
// share brought to 100.000025 %, the others left at zero.
TEST(UrsShareRounding, ARecordFarOff100PercentIsReadForEveryEntry)
{
    const std::vector<std::uint8_t> bytes =
        ReadCatalogueFile(std::string(VESTORA_TEST_DATA_DIR "/urs/fuzz/far-off-shares.dat"));
    const TURSItem item = TURS::ReadFile(bytes, "far-off-shares.dat");
    ASSERT_EQ(item.Directory.size(), 64u);
    // With 64 entries at a million steps each, adding the steps singly would mean 64 million of
    // them, so the time this loop takes matters as well as its results.
    for (const TSmallURSData& entry : item.Directory) {
        TKaDataClassObject o(&DC_THU_ITEM);
        FillUrsItem(&o, entry, TURS::ReadRecord(bytes, entry.Offset), 0);
        EXPECT_NEAR(o.GetDouble("OP.#0"), 100.000025, 1e-9);
        for (unsigned short i = 1; i < 59; ++i)
            EXPECT_EQ(o.GetDouble("OP.%", i), 0.0) << i;
        // The part comes straight from the file, 1 thousand as 1000, and is not recomputed from
        // the share that was raised to about 100 %.
        EXPECT_EQ(o.GetDword("PC.#0"), 1000u);
    }
}
