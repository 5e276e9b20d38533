// The title-deed frame of the page "Identifikace nemovitosti": the place and
// its cascade, the deed numbers, the four item sheets, what typing in them
// checks and resets, and the page's factory.
#include <functional>

#include "LVPageFixture.h"
#include "bank/model/QZLVCopy.h"
#include "support/CaptionCheck.h"
#include "Kalix/controls/KaBars.h"
#include "platform/vcl/Graphics.h"
#include "support/ScopedHook.h"

namespace {

using lvtest::LVFrame;
using vestora_test::Raw;

// How many pixels of a button's image differ from its transparent corner.
int DrawnPixels(TKaButton* button, int index)
{
    // Without an image list, or with an index past its end, the count is 0, so the callers' "more
    // than 20" checks fail instead of reading an image that isn't there.
    TCustomImageList* images = button->Images();
    if (!images || index >= images->Count())
        return 0;
    TBitmap bmp;
    images->GetBitmap(index, &bmp);
    TCanvas* c = bmp.Canvas();
    // The top left pixel stands for the background. A blank or evenly filled image therefore
    // counts 0, and a 16 by 16 image can reach 255 at most, since the corner never differs from
    // itself.
    const TColor corner = c->Pixels(0, 0);
    int drawn = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            drawn += c->Pixels(x, y) != corner;
    return drawn;
}

TEST_F(LVFrame, TheButtonsShowTheirPictures)
{
    // The pictures belong to the frame's controls, so the page has to be open before any of them
    // is read.
    Open();
    // Verified (0) and to verify (2) are both pictures of their own.
    for (TKaButton* b : {frame->KaButton1, frame->KaButton2, frame->KaButton3}) {
        SCOPED_TRACE(Raw(b->Name()));
        // Asserted, not just expected, because the lines below call through this pointer.
        ASSERT_NE(b->Images(), nullptr);
        EXPECT_EQ(b->Images()->Width(), 16);
        EXPECT_GE(b->Images()->Count(), 3);
        EXPECT_GT(DrawnPixels(b, kLVImageVerified), 20);
        EXPECT_GT(DrawnPixels(b, kLVImageToVerify), 20);
    }
    EXPECT_EQ(frame->KaButton3->ImageIndex(), 2);
    EXPECT_EQ(frame->KaButton1->ImageIndex(), 0);
    // The counts above would also pass if the same picture were stored under both indices.
    // Comparing the two images pixel by pixel rules that out.
    TBitmap verified, toVerify;
    frame->KaImageList1->GetBitmap(0, &verified);
    frame->KaImageList1->GetBitmap(2, &toVerify);
    int differ = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            differ += verified.Canvas()->Pixels(x, y) != toVerify.Canvas()->Pixels(x, y);
    EXPECT_GT(differ, 20) << "the two states look alike";
    // The verified deed's button shows its tick.
    Reveal(frame->KaButton2);
    Shot(frame->KaPanel6, "qz_lv_verify_button");
}

TEST_F(LVFrame, ThePageShowsThePlaceTheNumbersPerKindAndTheFourSheets)
{
    Open();
    Shot(form, "qz_lv_frame");
    EXPECT_EQ(Raw(frame->KaStringEdit4->Text()), "");
    EXPECT_EQ(Raw(frame->KaStringEdit7->Text()), "123");
    EXPECT_EQ(Raw(frame->KaButton2->Caption()), "Úspěšně ověřeno v katastru nemovitostí");
    EXPECT_EQ(frame->KaButton2->ImageIndex(), kLVImageVerified);
    // The page: numbers per kind, the units sheet, no single number.
    EXPECT_FALSE(frame->KaPanel9->Visible());
    // The panels are checked in a loop, so the name is streamed into the message to tell which one
    // failed.
    for (TKaPanel* p : {frame->KaPanel1, frame->KaPanel7, frame->KaPanel8, frame->KaPanel10, frame->KaPanel5})
        EXPECT_TRUE(p->Visible()) << Raw(p->Name());
    EXPECT_FALSE(frame->KaLabel12->Visible());
    EXPECT_FALSE(frame->KaButton3->Visible()) << "the first deed has no previous deed";
    // Only the order of the panels from top to bottom is checked, not their exact positions: the
    // units above the panel order would be lost if UpdateFrame showed a panel without placing it.
    EXPECT_LT(frame->KaPanel10->Top(), frame->KaPanel5->Top());
    EXPECT_LT(frame->KaPanel8->Top(), frame->KaPanel4->Top());
    EXPECT_EQ(frame->KaSheet2->GetColCnt(), 7);
    EXPECT_EQ(frame->KaSheet3->GetColCnt(), 12);
    EXPECT_EQ(frame->KaSheet4->GetColCnt(), 11);
    EXPECT_EQ(Raw(frame->KaSheet3->Columns()->GetItem(0)->Caption()), "PČ kmen");

    // In the single-deed dialog's mode 0 the units and the per-kind numbers go.
    frame->UpdateFrame(0, -1);
    EXPECT_TRUE(frame->KaPanel9->Visible());
    for (TKaPanel* p : {frame->KaPanel5, frame->KaPanel7, frame->KaPanel8, frame->KaPanel10})
        EXPECT_FALSE(p->Visible()) << Raw(p->Name());
    EXPECT_TRUE(frame->KaLabel12->Visible());
    EXPECT_EQ(frame->KaSheet2->Top(), 20);
    // Mode 1 is applied to the same frame that mode 0 has just reduced. This checks the way back:
    // the units' panel must be shown again and also stand above KaPanel4.
    frame->UpdateFrame(1, -1);
    EXPECT_TRUE(frame->KaPanel5->Visible());
    EXPECT_LT(frame->KaPanel5->Top(), frame->KaPanel4->Top());
}

// Every column of the four sheets lies inside its sheet with its whole
// heading, and the longest choice texts fit their columns.
TEST_F(LVFrame, TheSheetsShowEveryColumnAndHeadingWhole)
{
    Open();
    // An empty result means that no heading is cut. Comparing with "" instead of testing a flag
    // puts the offending headings into the failure message.
    for (TKaSheet* sheet : {frame->KaSheet1, frame->KaSheet2, frame->KaSheet3, frame->KaSheet4})
        EXPECT_EQ(captiontest::CutCaptions(sheet), "") << Raw(sheet->Name());
    // The choices keep room for their drop button, the edits a margin.
    const struct {
        TKaSheet* sheet;
        int column;
        const char* text;
        int room;
    } longest[] = {
        {frame->KaSheet1, 0, "Společné jmění manželů", captiontest::kComboRoom},
        {frame->KaSheet2, 1, "Budova bez čísla popisného nebo evidenčního", captiontest::kComboRoom},
        {frame->KaSheet3, 4, "Pozemková parcela", captiontest::kHeaderRoom},
    };
    for (const auto& c : longest) {
        // The width is measured in the sheet's own font, and the room is added to it. A change of
        // font, column width or text can each break this check.
        const int need = captiontest::TextWidthIn(c.sheet->Font(), c.text) + c.room;
        EXPECT_LE(need, c.sheet->Columns()->GetItem(c.column)->Width()) << c.text;
    }
    // The place's choices keep their laid-out width with a short name chosen.
    for (TKaSelection* choice : {frame->Place->KaSelection4, frame->Place->KaSelection6,
                                 frame->Place->KaSelection7, frame->Place->KaSelection8}) {
        // The exact width comes first, then the check that a long municipality name still fits
        // into it beside the drop button.
        EXPECT_EQ(choice->Width(), 264) << Raw(choice->Name());
        EXPECT_LE(captiontest::TextWidthIn(choice->Font(), "Brandýs nad Labem-Stará Boleslav") +
                      captiontest::kComboRoom,
                  choice->Width());
    }
    Shot(form, "qz_lv_frame_columns");
}

TEST_F(LVFrame, ABuildingNumberListBecomesTheBuildingsParts)
{
    Open();
    // The range is expanded and the single number appended, so "1-3,7" gives the parts 1, 2, 3 and
    // 7. CPAll keeps the text as typed, and CP takes the first part.
    Type(frame->KaSheet2, 2, 0, "1-3,7");
    EXPECT_EQ(Raw(building->GetString("CPAll")), "1-3,7");
    EXPECT_EQ(Parts(), (std::vector<std::string>{"1", "2", "3", "7"}));
    EXPECT_EQ(Raw(building->GetString("CP")), "1");
    // One edited cell resets verification on three levels: the building, which also loses its Id,
    // then its deed, then the review's own data. The button's caption and picture must follow.
    EXPECT_FALSE(building->GetBool("IsValidated"));
    EXPECT_EQ(Raw(building->GetString("Id")), "");
    EXPECT_FALSE(deed->GetBool("IsValidated"));
    EXPECT_FALSE(review->GetReviewData()->GetBool("IsValidated"));
    EXPECT_EQ(Raw(frame->KaButton2->Caption()), "Ověřit v katastru nemovitostí");
    EXPECT_EQ(frame->KaButton2->ImageIndex(), kLVImageToVerify);
    EXPECT_TRUE(boxes.texts.empty());

    // One typed text and what it must leave behind. A null Box expects no message at all, while ""
    // expects one message box whose text is empty, as in the row "1,,2".
    struct Case {
        const char* Text;
        std::vector<std::string> Parts;
        const char* Cp;
        const char* Box;      // "" none
        const char* Caption;  // of the box
    };
    const std::string range = "Číslo části budovy v rozsahu nalevo musí být menší než číslo části budovy v rozsahu napravo";
    // The list is read from left to right and stops at the first bad piece, keeping what came
    // before: "2,5-3" leaves part 2, "1,,2" leaves part 1, "a,2" leaves nothing. A single number
    // such as "12" sets CP but makes no parts. Both ends of a range may not be equal, "1-1000"
    // would be 1000 numbers against a limit of 999, and leading zeros are dropped, so "007"
    // becomes 7.
    const std::vector<Case> cases = {
        {"12", {}, "12", nullptr, nullptr},
        {"1 - 3", {"1", "2", "3"}, "1", nullptr, nullptr},
        {"5-3", {}, "", range.c_str(), "Upozornění"},
        {"5-5", {}, "", range.c_str(), "Upozornění"},
        {"2,5-3", {"2"}, "2", range.c_str(), "Upozornění"},
        {"1-1000", {}, "", "Číslo budovy obsahuje příliš mnoho čísel (nejvýše 999).", "Chyba"},
        {"1,,2", {"1"}, "1", "", "Chyba"},
        {"a,2", {}, "", "Chybně zadané číslo:a", "Chyba"},
        {"1-", {}, "", "Nesprávně zadaný rozsah 1-", "Chyba"},
        {"1-2-3", {}, "", "Nesprávně zadaný rozsah 1-2-3", "Chyba"},
        {"007,8", {"7", "8"}, "7", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // The rows share one building. Without clearing CP and the recorded boxes, a value or
        // message left by the previous row could satisfy or spoil the next one.
        building->SetString("CP", "");
        boxes.Clear();
        Type(frame->KaSheet2, 2, 0, c.Text);
        EXPECT_EQ(Parts(), c.Parts);
        // Where neither a number nor a part is expected, CP must still be empty, as it was set
        // before typing.
        if (c.Cp[0] || c.Parts.empty())
            EXPECT_EQ(Raw(building->GetString("CP")), c.Cp);
        if (c.Box) {
            ASSERT_EQ(boxes.texts.size(), 1u) << boxes.texts[0] << "|" << boxes.texts.back();
            EXPECT_EQ(boxes.texts[0], c.Box);
            EXPECT_EQ(boxes.captions[0], c.Caption);
        } else {
            EXPECT_TRUE(boxes.texts.empty());
        }
    }
}

TEST_F(LVFrame, DeedNumbersAreCheckedAndDttoKeepsTheParcelsNumberEqual)
{
    Open();
    for (const char* bad : {"0", "-5", "12a"}) {
        SCOPED_TRACE(bad);
        boxes.Clear();
        // A valid number is stored and loaded into the edit before each bad entry. The 9 found
        // afterwards shows that the refused text was not written and that the old value was not
        // cleared either.
        deed->SetString("LVStavba", "9");
        frame->KaStringEdit4->GetData();
        TypeInto(frame->KaStringEdit4, bad);
        EXPECT_EQ(Raw(deed->GetString("LVStavba")), "9");
        ASSERT_FALSE(boxes.texts.empty());
        // The last message is searched for the sentence, so other text around it, or an earlier
        // box, does not matter.
        EXPECT_NE(boxes.texts.back().find("Chybně zadané číslo listu vlastnictví!"), std::string::npos);
    }
    boxes.Clear();
    // Empty is a valid entry, unlike "0": it clears the stored number without a message.
    TypeInto(frame->KaStringEdit4, "");
    EXPECT_EQ(Raw(deed->GetString("LVStavba")), "");
    EXPECT_TRUE(boxes.texts.empty());

    // With the box ticked the parcels' number can't be edited and copies the buildings' one. The
    // messages are processed first, so the tick has taken effect before anything is typed.
    frame->KaCheckBox1->SetChecked(true);
    VclTest::ProcessMessages();
    EXPECT_FALSE(frame->KaStringEdit5->Enabled());
    TypeInto(frame->KaStringEdit4, "456");
    EXPECT_EQ(Raw(deed->GetString("LVStavba")), "456");
    EXPECT_EQ(Raw(deed->GetString("LVPozemek")), "456");
    EXPECT_EQ(Raw(frame->KaStringEdit5->Text()), "456");
}

TEST_F(LVFrame, ChoosingARegionSelectsTheFirstDistrictMunicipalityAndArea)
{
    Open();
    // Only the region is chosen here. The district, the municipality and the area below must come
    // from the cascade, each being the first entry under the one above: 51, then 5, then 564001,
    // then 640000.
    Choose(frame->Place->KaSelection4, 51);
    EXPECT_EQ(deed->GetByte("Region"), 51);
    EXPECT_EQ(deed->GetByte("Okres"), 5);
    EXPECT_EQ(deed->GetDword("Obec"), 564001u);
    EXPECT_EQ(deed->GetDword("KU"), 640000u);
    EXPECT_EQ(deed->GetDword("Kód KU"), 640000u);
    EXPECT_EQ(deed->GetDword("Kód obce"), 564001u);
    // The district's code is the region's code with one more character: "CZ051" and district 5
    // give "CZ0515".
    EXPECT_EQ(Raw(deed->GetString("Kód region")), "CZ051");
    EXPECT_EQ(Raw(deed->GetString("Kód okres")), "CZ0515");
    EXPECT_EQ(Raw(deed->GetString("Okres txt")), "Liberec");
    // The deed stores "Heřmanice v Lužických horách" although the list shows area 640000 under
    // another name, as checked below. The stored text and the shown text must not be assumed
    // equal.
    EXPECT_EQ(Raw(deed->GetString("KU TXT")), "Heřmanice v Lužických horách");
    // The cascade also writes outside the deed, here the number of inhabitants in the review's
    // data.
    EXPECT_EQ(review->GetReviewData()->GetDword("Místopis a rizika.Počet obyvatel"), 520u);
    // The area's list shows the renamed entry under the same key.
    EXPECT_EQ(Texts(frame->Place->KaSelection8),
              (std::vector<std::string>{"640000 Heřmanice v Podještědí", "640001 Horní Heřmanice"}));
    TKaString shown;
    frame->Place->KaSelection8->GetText(shown);
    EXPECT_EQ(Raw(shown), "Heřmanice v Podještědí");
    // The deed's verification is reset, the buildings' hand entry too.
    EXPECT_FALSE(deed->GetBool("IsValidated"));
    EXPECT_FALSE(building->GetBool("IsValidated"));
    EXPECT_EQ(Raw(building->GetString("Id")), "");
    EXPECT_EQ(Raw(frame->KaButton2->Caption()), "Ověřit v katastru nemovitostí");
    Shot(frame->KaPanel1, "qz_lv_place");

    // Region 21 is written as 20, district 10 as "A".
    Choose(frame->Place->KaSelection4, 21);
    // Two special cases of the codes meet here: region 21 gives "CZ020", and district 10 must stay
    // a single character, which makes "CZ020A".
    EXPECT_EQ(Raw(deed->GetString("Kód region")), "CZ020");
    EXPECT_EQ(Raw(deed->GetString("Kód okres")), "CZ020A");
    EXPECT_EQ(deed->GetDword("Kód KU"), 666000u);
}

// Choosing the deed's cadastral area resets the deed's verification, but no
// building is left without a part of the municipality: a part the
// municipality still has stays, any other gives way to the part named as
// the area, else the first part. The sheet shows the part.
TEST_F(LVFrame, ChangingTheAreaLeavesEveryBuildingAPart)
{
    // Each row gives the building's part before the choice, the area chosen, and the part expected
    // after it. Part 1002 stays although area 640000 has another name. A building with no part
    // (0xFFFFFFFF) gets 1001, which is named as area 640000. The unknown 4711 gives way to 1002,
    // which is named as area 640001.
    const struct {
        std::uint32_t code;
        const char* text;
        std::uint32_t area;
        std::uint32_t expectedCode;
        const char* expectedText;
    } cases[] = {
        {1002, "Horní Heřmanice", 640000, 1002, "Horní Heřmanice"},
        {0xFFFFFFFFu, "", 640000, 1001, "Heřmanice v Lužických horách"},
        {4711, "Jinde", 640001, 1002, "Horní Heřmanice"},
    };
    // The deed is placed in the municipality before the page opens, so that areas 640000 and
    // 640001 can both be chosen without going through the cascade.
    deed->SetByte("Region", 51);
    deed->SetByte("Okres", 5);
    deed->SetDword("Obec", 564001);
    deed->SetDword("KU", 640001);
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        building->SetDword("CastObceCode", c.code);
        building->SetString("CastObce", c.text);
        building->SetBool("IsValidated", true);
        // Another area first, so that the one of the case is a change.
        Choose(frame->Place->KaSelection8, c.area == 640000 ? 640001 : 640000);
        // The first choice may already have replaced the building's part, so the row's values are
        // written again just before the choice under test.
        building->SetDword("CastObceCode", c.code);
        building->SetString("CastObce", c.text);
        Choose(frame->Place->KaSelection8, c.area);
        EXPECT_FALSE(building->GetBool("IsValidated"));
        EXPECT_EQ(building->GetDword("CastObceCode"), c.expectedCode);
        EXPECT_EQ(Raw(building->GetString("CastObce")), c.expectedText);
        // The sheet is reloaded from the data and the cell's text computed before it is read, so
        // the check sees the text the sheet would show, not one left from the previous row.
        frame->KaSheet2->GetData();
        TGridLine* line = frame->KaSheet2->GetLine(0);
        line->Cell(0)->SetTextComputeMinHeight(glmView);
        EXPECT_EQ(Raw(line->Cell(0)->Text()), c.expectedText);
    }
}

// Over the lexicon the program ships: every way the page chooses a place
// (a region, a district or a municipality chosen, the first entries of the
// rest chosen by the program; an area chosen; an area's code typed) writes
// the area's name with its code, and the land rows name the area; the
// buildings take a part of the municipality by its own code.
TEST_F(LVFrame, EveryWayOfChoosingThePlaceNamesTheArea)
{
    // The path has to be set before CreateLexikon, which is given no path of its own. The hook
    // lives as long as the test body, so the lexicon is used under the same setting throughout.
    vestora_test::ScopedHook database(LexikonDatabasePath, SetLexikonDatabasePath,
                                      std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
    std::shared_ptr<ILexikon> shipped;
    ASSERT_EQ(CreateLexikon(shipped), LEX_OK);
    // The shipped lexicon replaces the fixture's one before the page opens, so the page's choices
    // are filled from it from the start.
    review->GetLexikon().Bind(shipped);
    parcel->SetBool("IsUsed", true);
    Open();
    TQZLVPlace* place = frame->Place.get();
    // An area of 0, a null name or a part of 0 means that the value is not fixed by the row. The
    // general checks in the loop below still apply to it.
    const struct {
        const char* how;
        std::function<void()> choose;
        std::uint32_t area;
        const char* name;
        std::uint32_t part;
    } ways[] = {
        {"region", [&] { Choose(place->KaSelection4, 61); }, 0, nullptr, 0},
        {"district", [&] { Choose(place->KaSelection6, 5); }, 0, nullptr, 0},
        // No part is named "Město Žďár": the first, Mělkovice.
        {"municipality", [&] { Choose(place->KaSelection7, 595209); }, 795232, "Město Žďár", 195294},
        // A part of the same municipality stays.
        {"area", [&] { Choose(place->KaSelection8, 795453); }, 795453, "Zámek Žďár", 195294},
        {"code", [&] { TypeInto(place->KaIntEdit3, "725528"); }, 725528, "Stržanov", 195294},
    };
    // The ways run in order on one open page and build on each other: the district is chosen
    // within region 61, and part 195294, taken with the municipality, must survive the two area
    // choices after it.
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        // Cleared each time, so that a way which forgets to write the name can't pass on the name
        // left by the one before.
        deed->SetString("KU TXT", "");
        w.choose();
        const std::uint32_t area = deed->GetDword("KU");
        if (w.area) {
            EXPECT_EQ(area, w.area);
        }
        EXPECT_EQ(deed->GetDword("Kód KU"), area);
        TCOMILexikonT& lexicon = review->GetLexikon();
        // The deed's code is looked up in the lexicon, and the names are compared with what is
        // found there. That checks the region and district rows as well, whose resulting area is
        // not written in the table.
        lexicon.SelectCode(area);
        ASSERT_EQ(lexicon.get_ValidData(), 1);
        // Tested separately, because the comparison below would also hold if both names were
        // empty.
        EXPECT_FALSE(deed->GetString("KU TXT").IsEmpty());
        EXPECT_EQ(Raw(deed->GetString("KU TXT")), Raw(TKaString(lexicon.get_NazevKU().c_str())));
        if (w.name) {
            EXPECT_EQ(Raw(deed->GetString("KU TXT")), w.name);
        }
        EXPECT_EQ(Raw(deed->GetString("Okres txt")), Raw(TKaString(lexicon.get_NazevOkresu().c_str())));
        // The building's part is one of the municipality's, by its own code.
        const std::uint32_t part = building->GetDword("CastObceCode");
        EXPECT_NE(part, 0xFFFFFFFFu);
        // The part's code and the area's code are both plain numbers and easy to mix up. The bound
        // tells them apart here: 195294 is a part, 795232 an area.
        EXPECT_LT(part, 500000u) << "a part's code, not an area's";
        if (w.part) {
            EXPECT_EQ(part, w.part);
        }
        // The land rows are rebuilt from the deed after every way, so the name they carry must be
        // the one just written, not one from an earlier pass.
        RebuildLandValuationFromLV(review.get());
        TKaList* land = review->GetReviewData()->GetList("Ocenění pozemku.Pozemky");
        // Exactly one row is expected, and asserted, since item 0 is read next.
        ASSERT_EQ(land->GetSize(), 1);
        EXPECT_EQ(Raw(dynamic_cast<TKaDataObject*>(land->GetItem(0))->GetString("Název kú")),
                  Raw(deed->GetString("KU TXT")));
    }
}

TEST_F(LVFrame, ATypedAreaCodeFillsThePlaceAnUnknownOneIsRefused)
{
    Open();
    // The cascade runs the other way round here: from the typed area 666000 the page finds
    // municipality 533165, district 10 and region 21, and writes the same derived codes as a
    // choice from the lists does.
    TypeInto(frame->Place->KaIntEdit3, "666000");
    EXPECT_EQ(deed->GetByte("Region"), 21);
    EXPECT_EQ(deed->GetByte("Okres"), 10);
    EXPECT_EQ(deed->GetDword("Obec"), 533165u);
    EXPECT_EQ(deed->GetDword("KU"), 666000u);
    EXPECT_EQ(deed->GetDword("Kód obce"), 533165u);
    EXPECT_EQ(Raw(deed->GetString("Kód region")), "CZ020");
    EXPECT_EQ(Raw(deed->GetString("Kód okres")), "CZ020A");
    EXPECT_EQ(Raw(deed->GetString("KU TXT")), "Kolín");
    TKaString shown;
    frame->Place->KaSelection7->GetText(shown);
    EXPECT_EQ(Raw(shown), "Kolín");
    EXPECT_TRUE(boxes.texts.empty());

    // The refused code must leave the previous place standing, so the deed still holds 666000 from
    // the entry above.
    TypeInto(frame->Place->KaIntEdit3, "999");
    EXPECT_EQ(deed->GetDword("Kód KU"), 666000u);
    ASSERT_FALSE(boxes.texts.empty());
    EXPECT_NE(boxes.texts.back().find("Zadaný kód katastrálního území neexistuje."), std::string::npos);
}

TEST_F(LVFrame, BirthNumbersOfOwnersAreChecked)
{
    Open();
    const std::string tooLong = "Zadaný údaj musí mít maximálně jedenáct znaků.";
    const std::string malformed =
        "Zadaný údaj  není v platném tvaru. Může obsahovat pouze číslice a znak lomítko. \r\n\r\n";
    struct Case {
        const char* Text;
        const char* Stored;
        std::string Box;
    };
    // The rows depend on their order, as the owner is not reset between them: both refused entries
    // must leave "8012311234/" from the second row. That row also shows that the position of the
    // slash is not checked. "80123112345/" has twelve characters and fails on length;
    // "801231-1234" has eleven and fails on the hyphen.
    const std::vector<Case> cases = {
        {"801231/1234", "801231/1234", ""},
        {"8012311234/", "8012311234/", ""},
        {"80123112345/", "8012311234/", tooLong},
        {"801231-1234", "8012311234/", malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        boxes.Clear();
        Type(frame->KaSheet1, 1, 0, c.Text);
        EXPECT_EQ(Raw(owner->GetString("Vlastnik.ICO")), c.Stored);
        // The number of boxes is tested before the last one is read, so a missing message is
        // reported as a failure instead of reading from an empty list.
        if (c.Box.empty())
            EXPECT_TRUE(boxes.texts.empty());
        else if (!boxes.texts.empty())
            EXPECT_EQ(boxes.texts.back(), c.Box);
        else
            ADD_FAILURE() << "no box";
    }
    // A changed number clears the owner's name, address and verification.
    EXPECT_EQ(Raw(owner->GetString("Nazev")), "");
    EXPECT_FALSE(owner->GetBool("IsValidated"));
}

TEST_F(LVFrame, NewLinesTakeIndicesTheMunicipalityPartAndTheFirstBuilding)
{
    deed->SetDword("Obec", 564001);
    deed->SetString("KU TXT", "Heřmanice v Lužických horách");
    building->SetDword("Index", 7);
    building->SetDword("TypStavbyCode", 3);
    review->GetReviewData()->SetDword("Last LV ID", 10);
    Open();
    // Insert on a line adds one after it.
    const auto insert = [](TKaSheet* sheet) {
        // The messages are processed after each step, so the sheet has the focus and the cell is
        // selected before the key arrives.
        sheet->SetFocus();
        VclTest::ProcessMessages();
        sheet->FocusOnColRow(1, 0);
        VclTest::ProcessMessages();
        VclTest::PressKey(VK_INSERT);
        VclTest::ProcessMessages();
    };
    // New lines are found by their index, because their position in the list is not part of what
    // is checked. The result is null if no line has the index, so callers assert it before use.
    const auto withIndex = [this](const char* list, std::uint32_t index) -> TKaDataObject* {
        TKaDataObject* found = nullptr;
        EachLVItem(deed, list, [&](TKaDataObject* i) {
            if (i->GetDword("Index") == index)
                found = i;
        });
        return found;
    };
    insert(frame->KaSheet2);
    ASSERT_EQ(deed->GetList("Stavby")->GetSize(), 2u);
    // The index is the stored last one plus one, 10 + 1 = 11, and the counter in the review's data
    // moves with it, so the next line, in another sheet, gets 12.
    TKaDataObject* added = withIndex("Stavby", 11);
    ASSERT_NE(added, nullptr);
    // The new building takes the part named as the deed's area, which is 1001 here.
    EXPECT_EQ(added->GetDword("CastObceCode"), 1001u);
    EXPECT_EQ(Raw(added->GetString("CastObce")), "Heřmanice v Lužických horách");
    EXPECT_EQ(review->GetReviewData()->GetDword("Last LV ID"), 11u);

    insert(frame->KaSheet4);
    ASSERT_EQ(deed->GetList("Jednotky")->GetSize(), 2u);
    TKaDataObject* unit = withIndex("Jednotky", 12);
    ASSERT_NE(unit, nullptr);
    // The unit points to the first building by that building's Index, 7, and not by its position
    // or by the building just added, which has 11.
    EXPECT_EQ(unit->GetDword("StavbaIdx"), 7u);
    // IsStavbaRozestav is a derived value, so it is computed before it is read.
    review->ComputeDerived();
    EXPECT_TRUE(unit->GetBool("IsStavbaRozestav")) << "the first building is under construction";
}

TEST_F(LVFrame, AReviewWithoutPartsGetsOneReusedLater)
{
    // The fixture's review is replaced by one with no parts before the page opens. From here on
    // the deed is reached through the frame and the new review only.
    review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    ASSERT_EQ(review->GetPartCount(), 0u);
    Open();
    ASSERT_EQ(review->GetPartCount(), 1u);
    // The pointers are compared, not the contents: the frame must work on the part's own data, so
    // that edits reach the review.
    EXPECT_EQ(frame->Deed(), review->GetPart(0)->GetData());
    Close();
    Open();
    // Opening a second time must find the part made by the first opening. A count of 2 would mean
    // that each visit adds an empty deed.
    EXPECT_EQ(review->GetPartCount(), 1u);
    EXPECT_EQ(frame->Deed(), review->GetPart(0)->GetData());
}

TEST_F(LVFrame, WithMultiLVThePageListsTheDeeds)
{
    review->GetReviewData()->SetByte("Multi LV", 1);
    review->AddPart()->GetData()->SetString("Název", "456");
    // The page's factory returns a different frame once "Multi LV" is set. The cast gives null for
    // any other type, which the assertion catches before the frame is used.
    auto* multi = dynamic_cast<TFQZLVMultiFrame*>(OpenPage());
    ASSERT_NE(multi, nullptr);
    Shot(form, "qz_lv_multi");
    EXPECT_FALSE(multi->KaPanel2->Visible()) << "the bank page has no place panel";
    ASSERT_EQ(multi->KaDataSeq2->ColumnCount(), 3);
    EXPECT_EQ(Raw(multi->KaDataSeq2->Column(0)->Caption), "Poř. č.");
    EXPECT_EQ(Raw(multi->KaDataSeq2->Column(1)->Caption), "Číslo LV");
    EXPECT_EQ(Raw(multi->KaDataSeq2->Column(2)->Caption), "Ověřeno v KN");
    TListItems* lines = multi->KaDataSeq2->Items();
    ASSERT_GE(lines->Count(), 2);
    // In a list view the first column is the item's caption and the others are its subitems, so
    // Strings(0) belongs to column 1 and Strings(1) to column 2.
    EXPECT_EQ(Raw(lines->Item(0)->Caption), "1.");
    EXPECT_EQ(Raw(lines->Item(0)->SubItems()->Strings(0)), "123");
    EXPECT_EQ(Raw(lines->Item(0)->SubItems()->Strings(1)), "ano");
    EXPECT_EQ(Raw(lines->Item(1)->Caption), "2.");
    EXPECT_EQ(Raw(lines->Item(1)->SubItems()->Strings(0)), "456");
    EXPECT_EQ(Raw(lines->Item(1)->SubItems()->Strings(1)), "ne");
    EXPECT_EQ(Raw(multi->KaButton2->Caption()), "Úspěšně ověřeno v katastru nemovitostí");
    EXPECT_GT(DrawnPixels(multi->KaButton2, kLVImageVerified), 20);
    EXPECT_GT(DrawnPixels(multi->KaButton2, kLVImageToVerify), 20);
}

// Deeds in different cadastral areas (as the title page's third choice sets
// the page): the list adds the area and the district, and every column,
// the last one too, shows whole within the list.
TEST_F(LVFrame, TheDeedListOfSeveralCadastralAreasShowsEveryColumnWhole)
{
    review->GetReviewData()->SetByte("Multi LV", 2);
    deed->SetString("KU TXT", "Staré Brno");
    deed->SetString("Okres txt", "Brno-město");
    TKaDataObject* second = review->AddPart()->GetData();
    second->SetString("Název", "456");
    second->SetString("KU TXT", "Veveří");
    second->SetString("Okres txt", "Brno-město");
    // The page's parameters are set before OpenPage, so the list is already built with its five
    // columns when it is measured.
    review->SetPageParams(QZ_PAGE_IDENTIFIKACE, 1, 2);
    auto* multi = dynamic_cast<TFQZLVMultiFrame*>(OpenPage());
    ASSERT_NE(multi, nullptr);
    TListView* list = multi->KaDataSeq2;
    ASSERT_EQ(list->ColumnCount(), 5);
    EXPECT_EQ(Raw(list->Column(4)->Caption), "Ověřeno v KN");
    EXPECT_EQ(Raw(list->Items()->Item(1)->SubItems()->Strings(1)), "Veveří");
    // The column widths are added up and compared with the client area, which leaves out the
    // border and any scroll bar. A sum above it would push the last column out of view.
    int right = 0;
    for (int i = 0; i < list->ColumnCount(); ++i)
        right += list->Column(i)->Width;
    EXPECT_LE(right, list->ClientRect().Width()) << "the last column is cut";
    // The list stays within the page.
    EXPECT_LE(list->Left() + list->Width(), multi->Width());
    Shot(form, "qz_lv_multi_areas");
}

TEST_F(LVFrame, WithLayout1ThePlaceGoesToEveryDeedAndAllDeedsAreVerified)
{
    review->GetReviewData()->SetByte("Multi LV", 1);
    TKaDataObject* second = review->AddPart()->GetData();
    second->SetString("Název", "456");
    // The second deed starts as verified, so that the loop after the choice can show its flag
    // being reset.
    second->SetBool("IsValidated", true);
    for (TKaDataObject* d : {deed, second}) {
        // Each deed is left with a single owner marked as entered by hand. With no other items in
        // the lists, the click on the button further down has nothing to ask the cadastre about.
        d->GetList("Stavby")->Clear();
        d->GetList("Pozemky")->Clear();
        d->GetList("Jednotky")->Clear();
        d->GetList("Vlastnici")->Clear();
        TKaDataObject* o = new TKaDataClassObject(&DC_LV_VLASTNIK);
        o->SetBool("IsManual", true);
        o->SetString("Vlastnik.ICO", d == deed ? "1" : "2");
        d->GetList("Vlastnici")->Insert(o);
    }
    auto* multi = dynamic_cast<TFQZLVMultiFrame*>(OpenPage());
    ASSERT_NE(multi, nullptr);
    multi->UpdateFrame(-1, 1);
    EXPECT_TRUE(multi->KaPanel2->Visible());
    // The list has to begin at or below the panel's lower edge: for a panel at 0 with height 100,
    // Top must be at least 100.
    EXPECT_GT(multi->KaDataSeq2->Top(), multi->KaPanel2->Top() + multi->KaPanel2->Height() - 1);
    // One choice in the shared place panel must run the whole cascade for both deeds, not just the
    // first, and reset the verification of each.
    Choose(multi->Place->KaSelection4, 51);
    for (TKaDataObject* d : {deed, second}) {
        EXPECT_EQ(d->GetByte("Region"), 51);
        EXPECT_EQ(d->GetDword("Kód KU"), 640000u);
        EXPECT_EQ(Raw(d->GetString("Kód okres")), "CZ0515");
        EXPECT_EQ(Raw(d->GetString("KU TXT")), "Heřmanice v Lužických horách");
        EXPECT_FALSE(d->GetBool("IsValidated"));
    }
    // The area's name is also kept once for the whole review, outside the deeds.
    EXPECT_EQ(Raw(review->GetReviewData()->GetString("Katastrální území txt")), "Heřmanice v Lužických horách");
    EXPECT_EQ(Raw(multi->KaButton2->Caption()), "Ověřit v katastru nemovitostí");
    Shot(form, "qz_lv_multi_place");

    // Every item entered by hand: the deeds check without the cadastre.
    Reveal(multi->KaButton2);
    VclTest::Click(multi->KaButton2, 4, 4);
    // The result is read only after the messages caused by the click have been processed.
    VclTest::ProcessMessages();
    EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
    EXPECT_EQ(Raw(multi->KaButton2->Caption()), "Úspěšně ověřeno v katastru nemovitostí");
    // The review's own flag must be set along with the deeds', and the list must show the second
    // deed as verified, not only the first.
    EXPECT_TRUE(review->GetReviewData()->GetBool("IsValidated"));
    EXPECT_EQ(Raw(multi->KaDataSeq2->Items()->Item(1)->SubItems()->Strings(1)), "ano");
}

TEST_F(LVFrame, TheSlotOfPage30IsFilled)
{
    // The slot is emptied first, so that the factory found in it afterwards was put there by this
    // call of InstallQZLVPage and not by an earlier one.
    vestora_test::ScopedHook slot(QuorviaServices().CreateQZLVPage, nullptr);
    InstallQZLVPage();
    EXPECT_EQ(QuorviaServices().CreateQZLVPage, &CreateQZLVPage);
}

}  // namespace
