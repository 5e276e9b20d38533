// The municipality lexicon window over a lexicon whose answers the test sets.
#include <cstdio>
#include <cstring>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "ToolsFixture.h"
#include "support/CaptionCheck.h"
#include "platform/lexicon/FixedLexikon.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MonthCalendar.h"
#include "shell/ToolCommands.h"
#include "tools/FKalendar.h"
#include "tools/FLexikon.h"
#include "support/ScopedHook.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using toolstest::ToolsFixture;

namespace {

// Three names, areas for the first two, change dates for all.
class TestLexikon : public FixedLexikon {
public:
    // The entry with a null name ends the list and is counted in its length, so three names give a
    // count of 4.
    std::vector<TStrCode> names = {{"Adamov", 1}, {"Beroun", 2}, {"Cheb", 3}, {nullptr, 0}};
    // The second number is the first day of a period: 37257 is 1 January 2002 and 38353 is 1
    // January 2005. This gives three periods, and the pair of zeros ends the list.
    std::vector<TChangeDate> dates = {{1, 1}, {8, 37257}, {64, 38353}, {0, 0}};
    // Answers both ways of asking. Without a buffer it gives just the count; with one it copies up
    // to capacity entries, a negative capacity meaning no limit. The count is the full length
    // either way: four entries into room for two copy two and still report 4.
    template <class T>
    static LexResult list(const std::vector<T>& v, T* buffer, int capacity, int* count)
    {
        *count = static_cast<int>(v.size());
        if (buffer)
            for (int i = 0; i < *count && (capacity < 0 || i < capacity); ++i)
                buffer[i] = v[i];
        return LEX_OK;
    }
    LexResult GetNameList(TStrCode* b, int c, int* n) override { return list(names, b, c, n); }
    std::vector<TStrCode> areas = {{"Adamov u Blanska", 600001}, {"Horka", 600002}, {nullptr, 0}};
    LexResult GetCadastralAreas(std::uint32_t m, TStrCode* b, int c, int* n) override
    {
        // Municipality 3, "Cheb", has no areas, so its list is nothing but the end entry.
        static const std::vector<TStrCode> none = {{nullptr, 0}};
        return list(m == 3 ? none : areas, b, c, n);
    }
    LexResult GetChangeDates(std::uint32_t, TChangeDate* b, int c, int* n) override { return list(dates, b, c, n); }
    // Orders names by their bytes, which suits the plain names the search is tried with.
    LexResult CompareNames(const char* a, const char* b, int* r) override
    {
        *r = std::strcmp(a, b);
        return LEX_OK;
    }
};

// Gives the lexicon window a TestLexikon in place of the installed one. The test and the window
// share the object, so a field changed by a test is what the window gets the next time it reads.
class LexiconWindow : public ToolsFixture {
protected:
    void SetUp() override
    {
        ToolsFixture::SetUp();
        lex = std::make_shared<TestLexikon>();
        lex->NazevObce = "Adamov";
        lex->NazevKraje = "Jihomoravský";
        lex->NazevOkresu = "Blansko";
        lex->PSC = 67904;
        lex->PocetObyvatel = 1500;
        lex->CMNazev = "Cenová mapa Adamov";
        lex->CMPlatnostOd = 38000;
        lex->CMPlatnostDo = 72051;
        // A set of bits, one for each kind of equipment; 4 has just bit 2 set.
        lex->Vybaveni = 4;
        lex->PrumCenaZem = 5.5;
        // In place before the window is created, so that the window works with this lexicon from
        // the start.
        createServer = vestora_test::ScopedHook(TFLexikon::CreateServer, [this]() { return TCOMILexikonT(lex); });
        window = CreateComponent<TFLexikon>(nullptr);
    }
    void TearDown() override
    {
        delete window;
        // The calendar may have been opened by a test; if not, the pointer is null and nothing
        // happens.
        delete WKalendar;
        // The function refers to the fixture, so it is taken out while the fixture still exists,
        // after the windows have gone.
        createServer.Restore();
        toolModalRunner.Restore();
        VclTest::ProcessMessages();
        ToolsFixture::TearDown();
    }
    std::shared_ptr<TestLexikon> lex;
    TFLexikon* window = nullptr;
    vestora_test::ScopedHook toolModalRunner;
    vestora_test::ScopedHook createServer;
};

}  // namespace

TEST_F(LexiconWindow, TheDateChoosesThePriceCaptionAndThePeriod)
{
    window->SetDatum(38000);  // 14 January 2004
    EXPECT_EQ(Raw(window->CenaPopis->Caption()), "Prům. cena zem. poz. dle vyhl. 463/02 a 387/03 Sb. :");
    EXPECT_EQ(Raw(window->Caption()), "Lexikon měst a obcí (ke dni 14.1.2004)");
    EXPECT_EQ(Raw(window->FromText()), "1.1.2002");
    // A period ends the day before the next one begins: 38353 - 1 is 31 December 2004.
    EXPECT_EQ(Raw(window->ToText()), "31.12.2004");
    window->SetDatum(38718);  // 1 January 2006
    EXPECT_EQ(Raw(window->CenaPopis->Caption()), "Prům. cena zem. poz. dle vyhl. 456/05 Sb. :");
    EXPECT_EQ(Raw(window->FromText()), "1.1.2005");
    // The last period has no successor and so no end to show.
    EXPECT_EQ(Raw(window->ToText()), "");
    // Days at the edges: 37256 is the last day of 2001 and 37257 the first of 2002. The caption
    // also changes on 37622, 1 January 2003, in the middle of a period, so it cannot be taken from
    // the period alone.
    const std::pair<double, const char*> captions[] = {
        {37256, "Prům. cena zem. poz. dle vyhl. 215/95 ve znění pozdějších předpisů:"},
        {37257, "Prům. cena zem. poz. dle vyhl. 380/01 Sb. :"},
        {37622, "Prům. cena zem. poz. dle vyhl. 463/02 Sb. :"},
        {38353, "Prům. cena zem. poz. dle vyhl. 463/02, 387/03 a 570/04 Sb. :"},
    };
    for (const auto& c : captions)
        EXPECT_STREQ(TFLexikon::PriceCaption(c.first), c.second) << c.first;
}

TEST_F(LexiconWindow, DetailsOfTheChosenArea)
{
    window->SetDatum(38000);
    EXPECT_EQ(window->CurrentEntry(), 0);
    ASSERT_EQ(window->Oblasti->Items()->Count(), 2);
    // The lexicon is asked for the first area, whose code the list passed on; the end entry makes
    // no row, which is why there are 2.
    EXPECT_EQ(lex->SelectedCode, 600001u);
    EXPECT_EQ(Raw(window->Field("část obce:")), "Adamov");
    EXPECT_EQ(Raw(window->Field("PSČ:")), "67904");
    EXPECT_EQ(Raw(window->Field("okres:")), "Blansko");
    // An open end shows "od " and the date only.
    EXPECT_EQ(Raw(window->Field("platnost:")), "od 14.1.2004");
    EXPECT_FALSE(window->CenaMapaPoznamka->Visible());
    // Bit 2 ticks both schools.
    const bool expected[8] = {false, true, true, false, false, false, false, false};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window->Vybaveni[i]->GetChecked(), expected[i]) << i;
    EXPECT_EQ(Raw(window->Field("cena")), "5,50 Kč/m2");
    // The price map's name is captioned "název:" like the area's.
    EXPECT_EQ(Raw(window->Field("název mapy:")), "Cenová mapa Adamov");
    // The label is reached under "název mapy:", but that text must not appear on screen. Two
    // labels reading "název:" are expected, one for the area and one for the price map.
    int names = 0;
    for (int i = 0; i < window->Detail->ControlCount(); ++i)
        if (auto* l = dynamic_cast<TKaLabel*>(window->Detail->Controls(i))) {
            EXPECT_NE(Raw(l->Caption()), "název mapy:");
            names += Raw(l->Caption()) == "název:";
        }
    EXPECT_EQ(names, 2);
    // The population; "neuvedeno" where the lexicon has none.
    EXPECT_EQ(Raw(window->Field("počet obyvatel:")), "1500");
    lex->MaPocetObyvatel = 0;
    lex->PocetObyvatel = 0;
    // Focusing the same area again makes the window read the changed fields.
    window->FocusArea(0);
    EXPECT_EQ(Raw(window->Field("počet obyvatel:")), "neuvedeno");
    window->FocusArea(1);
    EXPECT_EQ(lex->SelectedCode, 600002u);
    // Invalid data leave the details as they were.
    lex->ValidData = 0;
    // A new post code that would show up if the window used data marked as invalid.
    lex->PSC = 11111;
    window->FocusArea(0);
    EXPECT_EQ(Raw(window->Field("PSČ:")), "67904");
    // A municipality without areas leaves the list empty and the details unchanged.
    lex->ValidData = 1;
    // The third entry is the municipality without areas. The lexicon's data are valid again and
    // hold 11111, yet the old 67904 must stay, since there is no area to show.
    window->SelectEntry(2);
    EXPECT_EQ(window->Oblasti->Items()->Count(), 0);
    EXPECT_EQ(Raw(window->Field("PSČ:")), "67904");
    VclTest::ShowAndActivate(window);
    window->SelectEntry(0);
    Screenshot(window, "lexicon_window");
}

TEST_F(LexiconWindow, SteppingThroughThePeriods)
{
    window->SetDatum(38000);
    window->StepBack();
    EXPECT_EQ(Raw(window->FromText()), "");
    EXPECT_EQ(Raw(window->ToText()), "31.12.2001");
    // Going back asks the lexicon for the last day of the earlier period, 37257 - 1 = 37256.
    EXPECT_EQ(lex->Datum, 37256);
    // At the first period "<<" does nothing.
    window->StepBack();
    EXPECT_EQ(Raw(window->ToText()), "31.12.2001");
    EXPECT_EQ(lex->Datum, 37256);
    window->StepForward();
    EXPECT_EQ(Raw(window->FromText()), "1.1.2002");
    EXPECT_EQ(Raw(window->ToText()), "31.12.2004");
    window->StepForward();
    EXPECT_EQ(Raw(window->FromText()), "1.1.2005");
    EXPECT_EQ(Raw(window->ToText()), "");
    // At the last period ">>" does nothing.
    window->StepForward();
    // Going forward asks for the first day of the later period.
    EXPECT_EQ(lex->Datum, 38353);
    // The caption keeps the day set by SetDatum; stepping changes the period and what the lexicon
    // is asked, not this date.
    EXPECT_EQ(Raw(window->Caption()), "Lexikon měst a obcí (ke dni 14.1.2004)");
}

TEST_F(LexiconWindow, SearchSelectsTheEntryOrANeighbour)
{
    window->SetDatum(38000);
    // Each text has the entries that count as right. "Bf" falls between "Beroun" and "Cheb", so
    // either neighbour will do; "Aa" comes before all names and leaves the first.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"Beroun", {1}}, {"Cheb", {2}}, {"Adamov", {0}}, {"Bf", {1, 2}}, {"Aa", {0}},
    };
    for (const auto& c : cases) {
        window->Search(c.first);
        const int got = window->CurrentEntry();
        EXPECT_NE(std::find(c.second.begin(), c.second.end(), got), c.second.end()) << c.first << " " << got;
    }
}

TEST_F(LexiconWindow, TheListFollowsTheSearchBox)
{
    // Far more names than the list shows at once.
    std::vector<std::string> texts;
    // The three digits make the order by text the same as the order by number, so "Obec 321" is
    // the entry with index 321.
    for (int i = 0; i < 400; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Obec %03d", i);
        texts.push_back(name);
    }
    lex->names.clear();
    // A second loop on purpose: the entries point into the strings, and growing the vector of
    // strings could move them. The strings must also outlive the window's use of the list.
    for (std::size_t i = 0; i < texts.size(); ++i)
        lex->names.push_back({texts[i].c_str(), static_cast<std::uint32_t>(i + 1)});
    lex->names.push_back({nullptr, 0});
    window->SetDatum(38000);
    VclTest::ShowAndActivate(window);
    // Makes sure that entry 321 starts far out of view, so that finding it takes scrolling.
    ASSERT_LT(window->Seznam->VisibleRowCount(), 100);
    window->Hledej->SetFocus();
    VclTest::TypeText("Obec 321");
    VclTest::ProcessMessages();
    EXPECT_EQ(window->CurrentEntry(), 321);
    ASSERT_NE(window->Seznam->Selected(), nullptr);
    EXPECT_EQ(window->Seznam->Selected()->Index(), 321);
    // The found entry heads the visible part of the list.
    EXPECT_EQ(window->Seznam->TopIndex(), 321);
    const TRect row = window->Seznam->ItemRect(321);
    EXPECT_GE(row.top, 0);
    EXPECT_LE(row.bottom, window->Seznam->ClientHeight());
    // Asks the list which item lies at that spot, which shows that the row is really there and not
    // just reported as selected.
    EXPECT_EQ(window->Seznam->GetItemAt(10, row.top + 2), window->Seznam->Selected());
    Screenshot(window, "lexicon_window_search");
}

// The entry "Pardubice" stands for the cadastral area of that name, not the
// first area of the town: its post code is the one the title page takes.
TEST_F(LexiconWindow, AnEntryShowsItsOwnAreaWhenTheTownHasOne)
{
    // Both entries have the same municipality code, so the name is what must tell them apart when
    // the area is chosen.
    lex->names = {{"Černá za Bory", 555134}, {"Pardubice", 555134}, {nullptr, 0}};
    lex->areas = {{"Černá za Bory", 619965}, {"Pardubice", 717657}, {"Svítkov", 718033}, {nullptr, 0}};
    window->SetDatum(38000);
    EXPECT_EQ(lex->SelectedCode, 619965u);
    window->SelectEntry(1);
    EXPECT_EQ(lex->SelectedCode, 717657u);
    ASSERT_NE(window->Oblasti->Selected(), nullptr);
    EXPECT_EQ(Raw(window->Oblasti->Selected()->Caption), "Pardubice");
    EXPECT_EQ(Raw(window->Field("část obce:")), "Pardubice");
}

// The longest position text of building land and the longest caption of the
// price show whole.
TEST_F(LexiconWindow, EveryCaptionShowsWhole)
{
    lex->BuildingLandPositionText =
        "bez cenové skupiny: F (F = 35 + 0,007414 × (počet obyvatel - 1 000), nejméně 35 Kč/m2)";
    // The day lies before 2002, in the first period, and brings up the caption that ends with "ve
    // znění pozdějších předpisů:".
    window->SetDatum(37000);  // 2001: the longest caption of the average price
    VclTest::ShowAndActivate(window);
    EXPECT_EQ(Raw(window->Field("poloha stav. poz.:")),
              "bez cenové skupiny: F (F = 35 + 0,007414 × (počet obyvatel - 1 000), nejméně 35 Kč/m2)");
    // An empty answer means that no caption was found cut.
    EXPECT_EQ(captiontest::CutCaptions(window), "");
    Screenshot(window, "lexicon_window_position");
}

TEST_F(LexiconWindow, TheCalendarSetsTheDateAndAnAreaRowTransfersNothing)
{
    // Stands in for the user in the calendar: picks 1 January 2006, presses the button and hands
    // back the result the dialog ended with.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* k = dynamic_cast<TFKalendar*>(f);
        k->Calendar->SetDate(38718);
        k->Prenest->Click();
        return k->ModalResult();
    });
    window->SetDatum(38000);
    window->SeznamKDatuClick();
    EXPECT_EQ(window->Datum(), 38718);
    EXPECT_EQ(Raw(window->CenaPopis->Caption()), "Prům. cena zem. poz. dle vyhl. 456/05 Sb. :");
    // Double click on an area row: no transfer, the window stays the one to reuse.
    WLexikon = window;
    VclTest::ShowAndActivate(window);
    VclTest::DoubleClick(window->Oblasti, 20, 8);
    VclTest::ProcessMessages();
    EXPECT_EQ(WLexikon, window);
    EXPECT_EQ(window->ModalResult(), mrNone);
    // Cleared before TearDown deletes the window, so that the global does not point to it
    // afterwards.
    WLexikon = nullptr;
}

TEST_F(LexiconWindow, WithoutALexiconThereIsTheBoxAndNoWindow)
{
    // An empty pointer stands for a lexicon that could not be created. The window made in SetUp
    // has its own and plays no part here.
    createServer = vestora_test::ScopedHook(TFLexikon::CreateServer, []() { return TCOMILexikonT(); });
    ShowLexikon();
    EXPECT_EQ(WLexikon, nullptr);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.");
    EXPECT_EQ(boxes.captions[0], "Chyba");
}
