// The calendar and the municipality picker.
#include "support/CaptionCheck.h"
#include "ToolsFixture.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/MonthCalendar.h"
#include "shell/Options.h"
#include "shell/OptionsShellAccess.h"
#include "platform/vcl/Dialogs.h"
#include "shell/Startup.h"
#include "shell/ToolCommands.h"
#include "tools/FKalendar.h"
#include "tools/FObce.h"
#include "support/ScopedHook.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using toolstest::ToolsFixture;

namespace {

// Drives the calendar and the municipality picker as real components, feeding them dates, rows and
// keystrokes and reading back the numbers they answer with. Where a test goes through ShowCalendar
// or PickMunicipality, it first installs a modal runner: a lambda that receives the form, plays
// the user and returns the modal result in place of a modal loop. That one number carries both
// outcomes, so a small value means a cancel and a large one a day or a row. Other tests create the
// window directly, without an owner, and delete it themselves. The calendar window outlives its
// call in WKalendar, so the fixture deletes it after taking the runner out and before the base
// class tears down.
class SmallWindows : public ToolsFixture {
protected:
    void TearDown() override
    {
        // The lambda goes out first, so nothing that happens while the window is deleted can reach
        // a runner belonging to a finished test.
        toolModalRunner.Restore();
        delete WKalendar;
        // Messages still queued from the deleted window are handled here, before the base fixture
        // takes its own things down.
        VclTest::ProcessMessages();
        ToolsFixture::TearDown();
    }
    vestora_test::ScopedHook toolModalRunner;
};

}  // namespace

// Covers the two ways out of one reused window. A day comes back as its serial number, a cancel as
// a small modal code, and callers tell them apart by size.
TEST_F(SmallWindows, TheCalendarAnswersTheChosenDayOrNothing)
{
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* k = dynamic_cast<TFKalendar*>(f);
        k->Calendar->SetDate(38061);  // 15 March 2004
        k->Prenest->Click();
        return k->ModalResult();
    });
    EXPECT_EQ(ShowCalendar(), 38061);
    TFKalendar* first = WKalendar;
    ASSERT_NE(first, nullptr);
    // Assigning a new hook replaces the first runner, so the second call to ShowCalendar leaves
    // through Konec instead of Prenest.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* k = dynamic_cast<TFKalendar*>(f);
        k->Konec->Click();
        return k->ModalResult();
    });
    // A bound is enough here: modal codes lie far below the serial number of a present-day date
    // such as 38061.
    EXPECT_LT(ShowCalendar(), 100);
    EXPECT_EQ(WKalendar, first);  // reused
    // Enter (the calendar's own confirmation) transfers as "Přenést" does.
    first->SetModalResult(mrNone);
    // The day set and the day activated differ on purpose: an answer of 40001 can come from the
    // activation alone, not from the 40000 set before it.
    first->Calendar->SetDate(40000);
    first->Calendar->PeerActivated(40001);
    EXPECT_EQ(first->ModalResult(), 40001);
}

TEST_F(SmallWindows, TheCalendarsSettingsAreStoredAndSurviveARestart)
{
    // Message boxes are recorded instead of shown, so an unexpected one cannot stop the run; the
    // last check of the test wants the record empty.
    TRecordingMessageBoxUI dialogs;
    TScopedMessageBoxUI scope(&dialogs);
    InstallOptionsForShell();
    // Options already in memory are dropped, so the first window starts from the defaults rather
    // than from what an earlier step left.
    FreeOptions();
    CreateProgramDataDir();
    auto* k = CreateComponent<TFKalendar>(nullptr);
    // The stored option defaults to off, and the stored value wins.
    EXPECT_FALSE(k->VzdyNaVrchu->Checked);
    EXPECT_EQ(k->FormStyle(), fsNormal);
    EXPECT_FALSE(k->CislaTydnu->Checked);
    k->VzdyNaVrchu->Click();
    EXPECT_TRUE(k->VzdyNaVrchu->Checked);
    EXPECT_EQ(k->FormStyle(), fsStayOnTop);
    k->VzdyNaVrchu->Click();
    // Always-on-top has now been clicked twice and is off again, week numbers once and are on. The
    // restart is thus checked with one setting at its default and one away from it.
    k->CislaTydnu->Click();
    EXPECT_TRUE(k->Calendar->WeekNumbers());
    k->Calendar->SetDate(38061);
    VclTest::ShowAndActivate(k);
    Screenshot(k, "calendar");
    delete k;
    // Saving, freeing and loading stand for the restart: the second window gets its check boxes
    // from what was written, not from the old object in memory.
    SaveOptions();
    FreeOptions();
    LoadOptions();
    k = CreateComponent<TFKalendar>(nullptr);
    EXPECT_FALSE(k->VzdyNaVrchu->Checked);
    EXPECT_TRUE(k->CislaTydnu->Checked);
    delete k;
    shellOptions.Restore();
    FreeOptions();
    EXPECT_TRUE(dialogs.Boxes.empty());
}

TEST_F(SmallWindows, ThePickerAnswersTheRowsValuePlus10000)
{
    // The row with null pointers ends the list, and its 99 shows that the end is told by the
    // pointers and not by a zero value. "Za koncem" lies behind it and must not appear, which is
    // why three rows are expected.
    const TObceList places[] = {
        {"Zbraslav", "Praha", "Hlavní město Praha", 7, "Hlavní město Praha", 15600},
        {"Lipence", "Praha", "Hlavní město Praha", 3, "Hlavní město Praha", 15600},
        {"Černošice", "Černošice", "Praha-západ", 12, "Středočeský", 25228},
        {nullptr, nullptr, nullptr, 99, nullptr, 0},
        {"Za koncem", "", "", 5, "", 0},
    };
    auto* picker = CreateComponent<TFObce>(nullptr);
    picker->FillList(places);
    ASSERT_EQ(picker->ListView1->Items()->Count(), 3);
    // Sorted by the part of the municipality.
    EXPECT_EQ(Raw(picker->ListView1->Items()->Item(0)->Caption), "Černošice");
    EXPECT_EQ(Raw(picker->ListView1->Items()->Item(2)->Caption), "Zbraslav");
    // SubItems start at the second column, so index 3 is the fifth one, the postcode.
    EXPECT_EQ(Raw(picker->ListView1->Items()->Item(2)->SubItems()->Strings(3)), "15600");
    picker->ListView1->SetSelected(picker->ListView1->Items()->Item(2));
    picker->Choose();
    // The selected row is Zbraslav with the value 7, hence 10000 + 7. The offset keeps a row's
    // value apart from the ordinary modal codes.
    EXPECT_EQ(picker->ModalResult(), 10007);
    VclTest::ShowAndActivate(picker);
    Screenshot(picker, "municipality_picker");
    delete picker;

    // Closing the picker otherwise is a cancel.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        VclTest::ShowAndActivate(f);
        VclTest::CloseWindow(f);
        VclTest::ProcessMessages();
        // No modal loop runs here to turn the closing into a result, so a form still at mrNone is
        // reported as cancelled.
        return f->ModalResult() == mrNone ? int(mrCancel) : f->ModalResult();
    });
    EXPECT_LT(PickMunicipality(places), 10000);
    // Enter on the selected row.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* p = dynamic_cast<TFObce*>(f);
        // The key handler takes the key by reference, so it needs a variable and not a constant.
        Word key = VK_RETURN;
        p->ListView1->SetSelected(p->ListView1->Items()->Item(1));
        p->ListView1->OnKeyDown(p->ListView1, key, TShiftState());
        return p->ModalResult();
    });
    // Sorted, the rows are Černošice, Lipence, Zbraslav; row 1 is Lipence with the value 3, which
    // gives 10003.
    EXPECT_EQ(PickMunicipality(places), 10003);
    // The list has the keys as the window opens; Escape closes it with
    // nothing chosen.
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* p = dynamic_cast<TFObce*>(f);
        VclTest::ShowAndActivate(p);
        VclTest::ProcessMessages();
        EXPECT_EQ(VclTest::FocusedControl(), p->ListView1);
        VclTest::PressKey(VK_ESCAPE);
        VclTest::ProcessMessages();
        return p->ModalResult();
    });
    EXPECT_EQ(PickMunicipality(places), int(mrCancel));
}

// The picker moves to what is typed: the first place whose name starts with
// it, whatever the letter case; the same letter again goes on to the next
// place with it; Enter takes the place moved to.
TEST_F(SmallWindows, ThePickerMovesToWhatIsTyped)
{
    // Given out of order; the window sorts them as Lhota, Pustina, Samota, Sázava, Sedlec, Šárka,
    // and the expected moves below follow that order.
    const TObceList places[] = {
        {"Lhota", "Dolní Břežany", "Praha-západ", 1, "Středočeský kraj", 25241},
        {"Sedlec", "Sedlec-Prčice", "Příbram", 2, "Středočeský kraj", 25791},
        {"Pustina", "Pustina", "Brno-venkov", 3, "Jihomoravský kraj", 66462},
        {"Samota", "Samota", "Brno-venkov", 4, "Jihomoravský kraj", 66462},
        {"Sázava", "Sázava", "Benešov", 5, "Středočeský kraj", 28506},
        {"Šárka", "Praha", "Hlavní město Praha", 6, "Hlavní město Praha", 16000},
        {nullptr, nullptr, nullptr, 0, nullptr, 0},
    };
    toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [](TCustomForm* f) {
        auto* p = dynamic_cast<TFObce*>(f);
        VclTest::ShowAndActivate(p);
        VclTest::ProcessMessages();
        TListView* list = p->ListView1;
        EXPECT_EQ(VclTest::FocusedControl(), list);
        // "s", "ss" and "sss" walk through Samota, Sázava and Sedlec, so a repeated letter steps
        // on instead of being sought as a prefix. Accents count: "š" finds Šárka and "sá" passes
        // over Samota. Nothing starts with "x", so the selection stays on Lhota, where Home put
        // it.
        const struct {
            const char* typed;
            const char* selected;
        } steps[] = {
            {"se", "Sedlec"}, {"PU", "Pustina"}, {"s", "Samota"}, {"ss", "Sázava"}, {"sss", "Sedlec"},
            {"š", "Šárka"},   {"x", "Lhota"},    {"sá", "Sázava"},
        };
        for (const auto& step : steps) {
            // An arrow key ends the search before (Home: the first place).
            VclTest::PressKey(VK_HOME);
            VclTest::TypeText(step.typed);
            VclTest::ProcessMessages();
            EXPECT_EQ(list->Selected() ? Raw(list->Selected()->Caption) : std::string(), step.selected) << step.typed;
        }
        Screenshot(p, "municipality_picker_typed");
        VclTest::PressKey(VK_RETURN);
        return p->ModalResult();
    });
    // The last step left Sázava selected, and its value 5 gives 10005.
    EXPECT_EQ(PickMunicipality(places), 10005);
}

// "Název obce" is never empty: a place tied to no municipality shows the
// name it has.
TEST_F(SmallWindows, ThePickerNamesEveryRowsMunicipality)
{
    // Both forms of a missing municipality are covered: an empty string for Samota and a null
    // pointer for Pustina.
    const TObceList places[] = {
        {"Lhota", "Dolní Břežany", "Praha-západ", 1, "Středočeský kraj", 25241},
        {"Samota", "", "Brno-venkov", 2, "Jihomoravský kraj", 66462},
        {"Pustina", nullptr, "Brno-venkov", 3, "Jihomoravský kraj", 66462},
        {nullptr, nullptr, nullptr, 0, nullptr, 0},
    };
    auto* picker = CreateComponent<TFObce>(nullptr);
    picker->FillList(places);
    ASSERT_EQ(picker->ListView1->Items()->Count(), 3);
    // Row numbers are those after sorting, so Pustina comes before Samota although it is given
    // last.
    const struct {
        int row;
        const char* place;
        const char* municipality;
    } rows[] = {{0, "Lhota", "Dolní Břežany"}, {1, "Pustina", "Pustina"}, {2, "Samota", "Samota"}};
    for (const auto& r : rows) {
        TListItem* item = picker->ListView1->Items()->Item(r.row);
        EXPECT_EQ(Raw(item->Caption), r.place);
        EXPECT_EQ(Raw(item->SubItems()->Strings(0)), r.municipality) << r.place;
    }
    VclTest::ShowAndActivate(picker);
    Screenshot(picker, "municipality_picker_untied");
    delete picker;
}

// Far more places than the picker shows: the list scrolls to the last one,
// and the header shows its captions whole.
TEST_F(SmallWindows, ThePickerScrollsThroughManyPlaces)
{
    // The table below keeps bare pointers into these strings. All names are therefore added before
    // the first pointer is taken, since a growing vector may move its strings, and the vector must
    // live as long as the table is read.
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("Část " + std::to_string(100 + i));
    std::vector<TObceList> places;
    for (int i = 0; i < 40; ++i)
        places.push_back({names[static_cast<std::size_t>(i)].c_str(), "Pardubice", "Pardubice",
                          static_cast<std::uint32_t>(i), "Pardubický kraj", 53002});
    // The list is read up to a null name, so the vector needs this closing row as the fixed tables
    // do.
    places.push_back({nullptr, nullptr, nullptr, 0, nullptr, 0});
    auto* picker = CreateComponent<TFObce>(nullptr);
    picker->FillList(places.data());
    VclTest::ShowAndActivate(picker);
    TListView* list = picker->ListView1;
    ASSERT_EQ(list->Items()->Count(), 40);
    // Guards the test itself: if all 40 rows fitted, the scrolling checks would prove nothing.
    ASSERT_LT(list->VisibleRowCount(), 40);
    EXPECT_TRUE(list->VertScrollBarVisible());
    list->SetFocus();
    VclTest::PressKey(VK_END);
    EXPECT_EQ(list->Selected(), list->Items()->Item(39));
    // Both edges are compared, so the last row must lie wholly inside the client area and not just
    // be selected.
    const TRect last = list->ItemRect(39);
    EXPECT_LE(last.bottom, list->ClientHeight());
    EXPECT_GE(last.top, 0);
    EXPECT_EQ(captiontest::CutCaptions(picker), "");
    Screenshot(picker, "municipality_picker_scrolled");
    delete picker;
}

// Long names of parts, municipalities and regions are shown whole: every
// column takes its longest text and the window the columns.
TEST_F(SmallWindows, ThePickerShowsLongNamesWhole)
{
    // The longest place name and the longest municipality name stand in different rows, so a width
    // taken from one row alone would cut one of them.
    const TObceList places[] = {
        {"Žďár nad Sázavou 1 - Město", "Žďár nad Sázavou", "Žďár nad Sázavou", 1, "Kraj Vysočina", 59101},
        {"Žďár nad Sázavou 3 - Město", "Žďár nad Sázavou", "Žďár nad Sázavou", 3, "Kraj Vysočina", 59101},
        {"Lhota", "Brandýs nad Labem-Stará Boleslav", "Praha-východ", 7, "Středočeský kraj", 25001},
        {nullptr, nullptr, nullptr, 0, nullptr, 0},
    };
    auto* picker = CreateComponent<TFObce>(nullptr);
    picker->FillList(places);
    VclTest::ShowAndActivate(picker);
    TListView* list = picker->ListView1;
    // Texts are measured on a separate bitmap with the list's own font, independently of the
    // widths the window worked out.
    TBitmap measure;
    measure.Canvas()->SetFont(list->Font());
    int total = 0;
    for (int c = 0; c < list->ColumnCount(); ++c) {
        for (int i = 0; i < list->Items()->Count(); ++i) {
            TListItem* it = list->Items()->Item(i);
            // Column 0 is the caption, and column c beyond it is sub-item c - 1.
            const AnsiString text = c == 0 ? it->Caption : it->SubItems()->Strings(c - 1);
            // Eight pixels are wanted beyond the text: one measuring 150 needs a column of at
            // least 158.
            EXPECT_GE(list->Column(c)->Width, measure.Canvas()->TextWidth(text) + 8) << Raw(text);
        }
        total += list->Column(c)->Width;
    }
    // The columns fit the window side by side, unless the screen is narrower.
    EXPECT_TRUE(total <= list->ClientWidth() || picker->Width() >= Screen->Width() - 80)
        << total << " px of columns in " << list->ClientWidth();
    EXPECT_EQ(captiontest::CutCaptions(picker), "");
    Screenshot(picker, "municipality_picker_long_names");
    delete picker;
}
