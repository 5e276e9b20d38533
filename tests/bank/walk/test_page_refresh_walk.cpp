// The pages show what the estimate computed: on every page of every stored
// bank estimate and in every dialog of its pages, each number field the
// valuer can type into is typed into as he does (the field focused, the
// number typed, Tab); after the main window's edit hook every field of the
// window shows its item as the estimate holds it, the wear frame's label
// the wear the estimate stores, and computing the estimate once more
// changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "StoredItems.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "platform/vcl/Menus.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaUndoStack.h"
#include "support/ScopedHook.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZSupport.h"
#include "bank/model/RoomAreas.h"
#include "bank/pages/FJednotkyFrame.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/LVDialogs.h"
#include "bank/pages/FMistnostiForm.h"
#include "bank/pages/FOstatniDetail.h"
#include "bank/pages/FQZJednotkyItem.h"
#include "bank/pages/FQZLVJednotka.h"
#include "bank/pages/FQZLVPozemek.h"
#include "bank/pages/FQZLVStavba.h"
#include "bank/pages/FQZPrilohyItem.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "bank/pages/FQZVlastnik.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/VerificationEdit.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPorovTrhFrame.h"
#include "frames/buildings/FPorovTrhItem.h"
#include "frames/land/LandFrames.h"
#include "shell/FObjekt.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

namespace fs = std::filesystem;

// A control and every control above it shown.
bool OnScreen(TControl* c)
{
    for (; c; c = c->Parent())
        if (!c->Visible())
            return false;
    return true;
}

// Every bound edit field the window shows, at any depth of its controls
// (a page's method frame belongs to the page's window, not to the page).
void CollectFields(TComponent* window, std::vector<TKaMainEdit*>& out)
{
    auto* parent = dynamic_cast<TWinControl*>(window);
    for (int i = 0; parent && i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (auto* f = dynamic_cast<TKaMainEdit*>(c); f && !f->Reference().IsEmpty() && f->ControlFunction() == cfNormal)
            out.push_back(f);
        CollectFields(c, out);
    }
}

// The number fields of the window the valuer can type into.
std::vector<TKaMainEdit*> TypedFields(TComponent* window)
{
    std::vector<TKaMainEdit*> all, typed;
    CollectFields(window, all);
    for (TKaMainEdit* f : all)
        if ((dynamic_cast<TKaDoubleEdit*>(f) || dynamic_cast<TKaIntEdit*>(f)) && OnScreen(f) && f->Enabled() &&
            !f->ReadOnly())
            typed.push_back(f);
    return typed;
}

// The wear as the label shows it, written here: two decimals with a
// comma, "??? %" for none.
std::string WearText(double v)
{
    if (std::isnan(v))
        return "??? %";
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    std::string s = b;
    std::replace(s.begin(), s.end(), '.', ',');
    return s + " %";
}

// The pages 0 .. count - 1 in an order in which each page comes right
// after each other one exactly once (an Euler circuit of every ordered pair
// of two pages): count x (count - 1) + 1 pages, each but the first and the
// last ending one pair and starting the next.
std::vector<int> EveryOrderOfTwo(int count)
{
    std::vector<std::vector<int>> next(count);
    for (int i = 0; i < count; ++i)
        for (int j = count - 1; j >= 0; --j)
            if (j != i)
                next[i].push_back(j);
    std::vector<int> stack{0}, walk;
    while (count > 0 && !stack.empty()) {
        const int page = stack.back();
        if (next[page].empty()) {
            walk.push_back(page);
            stack.pop_back();
        } else {
            stack.push_back(next[page].back());
            next[page].pop_back();
        }
    }
    std::reverse(walk.begin(), walk.end());
    return walk;
}

class PageRefreshWalk : public bankwalk::MainWindowWalk {
protected:
    PageRefreshWalk() : MainWindowWalk("vestora_page_refresh_walk", 1280, 1000) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        InstallObjectWindow();
        InstallBuildingFrames(&store);
        InstallLandFrames();
        InstallMainWindowHooks();
        ShellMemoryOptions().SetBool("Program", "Auto save", false);
        // A window a typed number opens modally (a choice of places for a
        // code, say) is closed with Storno: it is not a window of the
        // estimate's figures.
        modalCloser = std::make_unique<TTimer>(nullptr);
        modalCloser->SetInterval(20);
        modalCloser->OnTimer = [](TObject*) {
            for (int i = 0; Screen && i < Screen->FormCount(); ++i)
                if (auto* f = dynamic_cast<TForm*>(Screen->Forms(i)); f && f->IsShownModal())
                    f->SetModalResult(mrCancel);
        };
        modalCloser->SetEnabled(true);
    }
    void TearDown() override
    {
        modalCloser.reset();
        MainWindowWalk::TearDown();
    }
    std::unique_ptr<TTimer> modalCloser;
    // The fields' refusals (a number out of a field's range) are boxes of
    // the window layer: answered Ok.
    vestora_test::Boxes refusals{vestora_test::Boxes::kYesToYesNo, true};
    // What the window shows equals what the estimate holds: every field
    // reads its item to the same text, every wear frame's label shows the
    // stored wear; a second computation changes nothing.
    void ExpectShownAsComputed(TKaReview* review, TComponent* window, const std::string& where)
    {
        std::vector<TKaMainEdit*> fields;
        CollectFields(window, fields);
        for (TKaMainEdit* f : fields) {
            if (f->Status() == msEdited)
                continue;
            const std::string shown = Utf8(f->Text());
            f->GetData();
            EXPECT_EQ(shown, Utf8(f->Text())) << where << ": " << Utf8(f->Name()) << " (" << Utf8(f->Reference())
                                              << ")";
        }
        std::vector<TFOpotrebeniFrame*> wears;
        FindWearFrames(window, wears);
        for (TFOpotrebeniFrame* w : wears) {
            TKaDataObject* record = w->DataObject();
            if (!record || !OnScreen(w->ResultLabel) || w->Context() != dcBankPages)
                continue;
            const unsigned char kind = record->GetByte("Opotrebeni typ");
            if (kind == 0 || (kind >= 3 && kind <= 5))
                EXPECT_EQ(Utf8(w->ResultLabel->Caption()), WearText(record->GetDouble("Opotrebeni"))) << where;
        }
        const storeditems::Items computed = storeditems::Of(review);
        review->ComputeDerived();
        EXPECT_EQ(storeditems::Differences(computed, storeditems::Of(review)), "") << where;
    }
    // The controls of the class the window shows, at any depth.
    template <class T>
    static void Collect(TComponent* window, std::vector<T*>& out)
    {
        auto* parent = dynamic_cast<TWinControl*>(window);
        for (int i = 0; parent && i < parent->ControlCount(); ++i) {
            if (auto* t = dynamic_cast<T*>(parent->Controls(i)))
                out.push_back(t);
            Collect(parent->Controls(i), out);
        }
    }
    static void FindWearFrames(TComponent* window, std::vector<TFOpotrebeniFrame*>& out) { Collect(window, out); }
    static void FindSheets(TComponent* window, std::vector<TKaSheet*>& out) { Collect(window, out); }
    // Types a number into each number cell of the first line of every sheet
    // the window shows, checking the window after each.
    void TypeEveryCell(TKaReview* review, TComponent* window, const std::string& where, int& typed)
    {
        std::vector<TKaSheet*> sheets;
        FindSheets(window, sheets);
        for (TKaSheet* sheet : sheets) {
            TKaList* rows = sheet->BoundList();
            if (!OnScreen(sheet) || !rows || rows->GetSize() == 0)
                continue;
            for (int col = 0; col < sheet->GetColCnt(); ++col) {
                if (sheet->Columns()->GetItem(col)->Width() <= 0)
                    continue;
                sheet->FocusOnColRow(col, 0);
                VclTest::ProcessMessages();
                auto* cell = dynamic_cast<TKaMainEdit*>(sheet->FocusedEditor());
                if (!cell || (!dynamic_cast<TKaDoubleEdit*>(cell) && !dynamic_cast<TKaIntEdit*>(cell)) ||
                    !cell->Enabled() || cell->ReadOnly() || !OnScreen(cell))
                    continue;
                const std::string field = where + ": " + Utf8(sheet->Name()) + " column " + std::to_string(col);
                    const unsigned refused = KaRefusalCount();
                vestora_test::TypeIntoCell(sheet, col, 0, dynamic_cast<TKaIntEdit*>(cell) ? "3" : "7.5");
                if (KaRefusalCount() != refused) {
                    VclTest::PressKey(VK_ESCAPE);
                    VclTest::ProcessMessages();
                }
                ++typed;
                ExpectShownAsComputed(review, window, field);
            }
        }
    }
    // Types a number into each field of the window the valuer can type into,
    // one after another, checking the window after each.
    void TypeEveryField(TKaReview* review, TComponent* window, const std::string& where, int& typed)
    {
        // The fields a page shows change with what is typed: each is looked
        // up again before it is typed into.
        std::vector<std::string> done;
        for (int guard = 0; guard < 200; ++guard) {
            TKaMainEdit* next = nullptr;
            for (TKaMainEdit* f : TypedFields(window)) {
                const std::string id = Utf8(f->Name()) + "/" + Utf8(f->Reference());
                if (std::find(done.begin(), done.end(), id) == done.end()) {
                    next = f;
                    done.push_back(id);
                    break;
                }
            }
            if (!next)
                return;
            const std::string field = where + ": " + done.back();
            // A small number a counted field and a percentage both take.
            const char* text = dynamic_cast<TKaIntEdit*>(next) ? "3" : "7.5";
            const unsigned refusals = KaRefusalCount();
            Type(next, text);
            if (KaRefusalCount() != refusals) {
                // Refused (out of the field's range): the value stays.
                VclTest::PressKey(VK_ESCAPE);
                VclTest::ProcessMessages();
            }
            ++typed;
            ExpectShownAsComputed(review, window, field);
        }
    }
    // Whether the window stays as the estimate holds it when nothing is
    // edited: the estimate is neither changed nor marked changed.
    void ExpectUnchangedByShowing(TKaReview* review, const storeditems::Items& before, bool saved,
                                  const std::string& where)
    {
        EXPECT_EQ(review->Saved, saved) << where;
        EXPECT_EQ(storeditems::Differences(before, storeditems::Of(review)), "") << where;
    }
    // The first entry of a choice's menu the field does not show, at any
    // depth of its sub-menus.
    static TMenuItem* OtherEntry(TMenuItem* item, const AnsiString& shown)
    {
        if (!item || !item->Enabled || !item->Visible || item->IsLine())
            return nullptr;
        if (item->Count() == 0)
            return item->Caption != shown && !item->Checked && !item->Caption.IsEmpty() ? item : nullptr;
        for (int i = 0; i < item->Count(); ++i)
            if (TMenuItem* found = OtherEntry(item->Items(i), shown))
                return found;
        return nullptr;
    }
    // Another entry of the choice chosen in its menu as the user clicks it;
    // false when the menu offers no other.
    static bool ChooseAnother(TKaSelection* field)
    {
        const AnsiString shown = field->Text();
        return ChooseEntry(field, [&shown](TMenuItem* top) { return OtherEntry(top, shown); });
    }
    // Every check box, choice and radio button of the window the valuer can
    // use, used once each as he does (a box clicked, another entry of a
    // choice chosen, an unchecked button clicked), the window checked after
    // each. The controls a window shows change with what is used: each is
    // looked up again.
    void UseEveryChoice(TKaReview* review, TComponent* window, const std::string& where, int& used)
    {
        std::vector<TWinControl*> done;
        for (int guard = 0; guard < 200; ++guard) {
            std::vector<TKaWinControl*> all;
            Collect(window, all);
            TKaWinControl* next = nullptr;
            for (TKaWinControl* c : all) {
                const bool kind = dynamic_cast<TKaCheckBox*>(c) || dynamic_cast<TKaSelection*>(c) ||
                                  (dynamic_cast<TKaRadioButton*>(c) && !static_cast<TKaRadioButton*>(c)->IsChecked());
                if (!kind || c->ControlFunction() != cfNormal || !OnScreen(c) || !c->Enabled() ||
                    std::find(done.begin(), done.end(), c) != done.end())
                    continue;
                next = c;
                break;
            }
            if (!next)
                return;
            done.push_back(next);
            const std::string control = where + ": " + Utf8(next->Name()) + " (" + Utf8(next->Reference()) + ")";
            if (auto* choice = dynamic_cast<TKaSelection*>(next)) {
                if (!ChooseAnother(choice))
                    continue;
            } else {
                VclTest::Click(next, 4, 8);
                VclTest::ProcessMessages();
            }
            ++used;
            ExpectShownAsComputed(review, window, control);
        }
    }
    // The page at the index of the estimate's side bar, clicked there: the
    // page the window shows then.
    static TControl* ClickPageAt(TFPosudekBar* w, int i)
    {
        KalixBasedApplication->ChangeActiveWnd(w);
        const TRect r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(i));
        VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
        return w->CurrentPage();
    }
    // Whether the estimate's side bar lists the page.
    static bool Listed(TKaReview* review, const char* caption)
    {
        TFPosudekBar* w = Window(review);
        for (int i = 0; w && i < w->dxSideBar1->Groups(0)->ItemCount(); ++i)
            if (w->dxSideBar1->Groups(0)->Items(i)->Caption == AnsiString(caption))
                return true;
        return false;
    }
    // The cost frame of the flat's page "Jednotka", shown.
    TFQZVecnaFrame* FlatsCostFrame(TKaReview* review)
    {
        auto* page = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Jednotka"));
        return page ? dynamic_cast<TFQZVecnaFrame*>(page->MethodFrame()) : nullptr;
    }
    TEditorVybaveni store;
};

// The walk through every order of two pages shows each page right after
// each other one, once.
TEST(PageOrders, EachPageComesRightAfterEachOtherOneOnce)
{
    for (int count = 1; count <= 16; ++count) {
        const std::vector<int> walk = EveryOrderOfTwo(count);
        ASSERT_EQ(walk.size(), static_cast<std::size_t>(count * (count - 1) + 1)) << count;
        std::set<std::pair<int, int>> pairs;
        for (std::size_t k = 1; k < walk.size(); ++k) {
            EXPECT_NE(walk[k - 1], walk[k]) << count;
            pairs.insert({walk[k - 1], walk[k]});
        }
        EXPECT_EQ(pairs.size(), static_cast<std::size_t>(count * (count - 1))) << count;
    }
}

// What the walk of each stored bank estimate reaches at the least, as it
// reached it when these were written: the fields and cells it typed into,
// the choices it used (check boxes, choices, radio buttons) and the pages
// it showed right after another one. An estimate's walk that reaches fewer
// fails, so the walks, each a test of its own, together hold at least
// what the one walk over every estimate held (more than 100 typed, 100
// used and 500 shown).
struct WalkFloor {
    const char* estimate;
    int typed;
    int used;
    int shown;
};
constexpr WalkFloor kWalkFloors[] = {
    {"qz_byt", 35, 120, 162},
    {"qz_bytovy_dum", 47, 135, 222},
    {"qz_dum", 43, 111, 180},
    {"qz_pozemek", 16, 126, 182},
    {"qz_protokol", 36, 111, 180},
    {"qz_rozestavba", 39, 126, 220},
    {"qz_supervize", 27, 137, 200},
};

// The floors of a stored estimate's walk (its name without ".pos"); null
// for one without.
const WalkFloor* FloorOf(const std::string& estimate)
{
    for (const WalkFloor& floor : kWalkFloors)
        if (estimate == floor.estimate)
            return &floor;
    return nullptr;
}

// The walks of every stored bank estimate, one test each: the estimate's
// copy opened through the main window, its window walked, closed
// without saving.
class StoredEstimateWalk : public PageRefreshWalk, public ::testing::WithParamInterface<std::string> {
public:
    // The stored bank estimates' names, without ".pos".
    static std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const fs::path& source : BankDocuments())
            names.push_back(source.stem().string());
        return names;
    }

protected:
    void SetUp() override
    {
        PageRefreshWalk::SetUp();
        name = GetParam() + ".pos";
        review = OpenCopy(fs::path(VESTORA_TEST_DATA_DIR "/pos") / name);
        ASSERT_NE(review, nullptr) << name;
        w = Window(review);
        ASSERT_NE(w, nullptr);
        pages = w->dxSideBar1->Groups(0);
    }
    void TearDown() override
    {
        if (review && review->Window) {
            boxes.answers = {KaBox::IdNo};
            review->Saved = true;
            review->Window->CloseForm();
            VclTest::ProcessMessages();
        }
        PageRefreshWalk::TearDown();
    }
    std::string name;
    TKaReview* review = nullptr;
    TFPosudekBar* w = nullptr;
    TSideBarGroup* pages = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Stored, StoredEstimateWalk, ::testing::ValuesIn(StoredEstimateWalk::Names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Every page of the estimate: each number field and each number cell typed
// into, the page showing what the estimate computed after each.
TEST_P(StoredEstimateWalk, EveryPageShowsWhatTheEstimateComputedAfterEveryEdit)
{
    int typed = 0;
    for (int i = 0; i < pages->ItemCount(); ++i) {
        const std::string caption = Utf8(AnsiString(pages->Items(i)->Caption));
        TControl* page = ClickPageAt(w, i);
        ASSERT_NE(page, nullptr) << name << ": " << caption;
        TypeEveryField(review, page, name + ", " + caption, typed);
        TypeEveryCell(review, page, name + ", " + caption, typed);
    }
    // The walk typed into the fields of the estimate's pages, as many as it
    // ever did.
    const WalkFloor* floor = FloorOf(GetParam());
    ASSERT_NE(floor, nullptr) << name << " has no floors of its walk";
    EXPECT_GE(typed, floor->typed) << name << ": the walk typed into fewer fields and cells than before";
}

// Every check box, choice and radio button of every page of the estimate
// used as the valuer uses it: after each the page shows what the estimate
// computed and computing it once more changes nothing. Every page is shown
// right after every other one, as opened and once the choices are used and
// the figures typed again: showing writes nothing and marks nothing
// changed.
TEST_P(StoredEstimateWalk, EveryChoiceOfEveryPageShowsWhatTheEstimateComputed)
{
    int used = 0, shown = 0, orders = 0;
    // A page shown: it writes nothing and marks nothing changed.
    const auto show = [&](int i) {
        const bool saved = review->Saved;
        const storeditems::Items before = storeditems::Of(review);
        TControl* page = ClickPageAt(w, i);
        ExpectUnchangedByShowing(review, before, saved, name + ", shown: " + Utf8(AnsiString(pages->Items(i)->Caption)));
        return page;
    };
    // Each page right after each other one, before anything is edited and
    // after: one walk through every order of two pages, each page shown
    // ending one order and starting the next.
    const auto everyOrder = [&](const std::string& when) {
        const bool saved = review->Saved;
        const storeditems::Items before = storeditems::Of(review);
        const std::vector<int> walk = EveryOrderOfTwo(pages->ItemCount());
        orders += pages->ItemCount() * (pages->ItemCount() - 1);
        for (std::size_t k = 0; k < walk.size(); ++k) {
            ClickPageAt(w, walk[k]);
            const std::string caption = Utf8(AnsiString(pages->Items(walk[k])->Caption));
            if (k == 0) {
                ExpectUnchangedByShowing(review, before, saved, name + ", " + when + ": " + caption);
                continue;
            }
            ++shown;
            ExpectUnchangedByShowing(review, before, saved,
                                     name + ", " + when + ": " + Utf8(AnsiString(pages->Items(walk[k - 1])->Caption)) +
                                         " then " + caption);
        }
    };
    everyOrder("opened");
    for (int i = 0; i < pages->ItemCount(); ++i) {
        const std::string caption = Utf8(AnsiString(pages->Items(i)->Caption));
        TControl* page = show(i);
        ASSERT_NE(page, nullptr) << name << ": " << caption;
        UseEveryChoice(review, page, name + ", " + caption, used);
    }
    // The figures typed after the choices (an age, say, under a box ticked
    // on another page), then every page shown again.
    int typed = 0;
    for (int i = 0; i < pages->ItemCount(); ++i) {
        const std::string caption = Utf8(AnsiString(pages->Items(i)->Caption));
        TControl* page = show(i);
        ASSERT_NE(page, nullptr) << name << ": " << caption;
        TypeEveryField(review, page, name + ", " + caption + " (typed)", typed);
    }
    everyOrder("edited");
    // The walk used the choices of the estimate's pages, as many as it ever
    // did, and showed each page right after each other one, as opened and as
    // edited (the choices may add or take away pages).
    const WalkFloor* floor = FloorOf(GetParam());
    ASSERT_NE(floor, nullptr) << name << " has no floors of its walk";
    EXPECT_GE(used, floor->used) << name << ": the walk used fewer choices than before";
    EXPECT_GE(shown, floor->shown) << name << ": the walk showed fewer pages after another one than before";
    EXPECT_GT(orders, 0);
    EXPECT_EQ(shown, orders);
}

// Every stored bank estimate has the floors of its walk and every floor
// names a stored estimate; together they hold more than the one walk over
// every estimate held: more than 100 fields typed into, 100 choices used
// and 500 pages shown right after another one.
TEST(StoredEstimateWalkFloors, EveryStoredEstimateHasItsFloorsAndTogetherTheyHoldTheWholeWalk)
{
    const std::vector<std::string> names = StoredEstimateWalk::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
        EXPECT_NE(FloorOf(name), nullptr) << name << ".pos has no floors of its walk";
    int typed = 0, used = 0, shown = 0;
    for (const WalkFloor& floor : kWalkFloors) {
        EXPECT_NE(std::find(names.begin(), names.end(), floor.estimate), names.end())
            << floor.estimate << ".pos is not a stored estimate";
        typed += floor.typed;
        used += floor.used;
        shown += floor.shown;
    }
    EXPECT_GT(typed, 100);
    EXPECT_GT(used, 100);
    EXPECT_GT(shown, 500);
}

// A flat's front garden typed by its area and unit price: its price shows
// at once on the open page, where the focus rests after the unit price, and
// stays when the valuer clicks elsewhere.
TEST_F(PageRefreshWalk, AFlatsFrontGardenTypedByAreaShowsItsPriceAtOnce)
{
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_byt.pos");
    ASSERT_NE(review, nullptr);
    TFQZVecnaFrame* cost = FlatsCostFrame(review);
    ASSERT_NE(cost, nullptr);
    TFJednotkyFrame* flat = cost->FJednotkyFrame1;
    ASSERT_TRUE(OnScreen(flat->KaDoubleEdit4));
    Type(flat->KaDoubleEdit4, "40");
    Type(flat->KaDoubleEdit5, "1500");
    // 40 m2 x 1 500 Kč/m2.
    TKaDataObject* in = cost->DataObject();
    EXPECT_DOUBLE_EQ(in->GetDouble("Predzahradka cena"), 60000.0);
    EXPECT_TRUE(flat->KaDoubleEdit6->Focused());
    EXPECT_EQ(vestora_test::Raw(flat->KaDoubleEdit6->Text()), "60\xA0" "000");
    shelltest::Screenshot(flat, "bank_flat_front_garden");
    // Another field clicked: nothing typed, the price stays the computed one.
    flat->KaDoubleEdit4->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(vestora_test::Raw(flat->KaDoubleEdit6->Text()), "60\xA0" "000");
    EXPECT_DOUBLE_EQ(in->GetDouble("Predzahradka cena"), 60000.0);
    EXPECT_EQ(in->GetByte("Predzahradka zadani"), roomareas::kFrontGardenByArea);
}

// The first control of the class the window shows, at any depth of its
// controls.
template <class T>
T* ShownControl(TControl* window)
{
    return bankwalk::ShownIn<T>(window);
}

TKaDataObject* FirstRow(TKaDataObject* owner, const char* list)
{
    TKaList* rows = owner && owner->TestData(list) == DT_LIST ? owner->GetList(list) : nullptr;
    return rows && rows->GetSize() > 0 ? rows->GetItem(0)->GetInternalData() : nullptr;
}

// The main window's edit hook, counted: each call is one edit of the
// document (one computation, one refresh).
TKaControlHook gCountedHook = nullptr;
int gEdits = 0;
void CountEdit(TWinControl* control)
{
    ++gEdits;
    if (gCountedHook)
        gCountedHook(control);
}

// The estimates the bank's computation ran for, in order, each run going on
// to the computation itself.
std::vector<TKaReview*> gComputed;
void (*gBankComputation)(TKaReview*) = nullptr;
void CountComputation(TKaReview* review)
{
    gComputed.push_back(review);
    if (gBankComputation)
        gBankComputation(review);
}

// An edit told after the valuer has gone on to another estimate's window,
// for the control of the first estimate it came from (a verification ends
// so: its edit is told for the control that started it). The edit is the
// first estimate's: it is marked changed and computed (the flat's front
// garden gets its price, the area written times the unit price typed), the
// active estimate is neither marked nor computed.
TEST_F(PageRefreshWalk, AnEditToldForAnotherEstimatesControlComputesThatEstimate)
{
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_byt.pos");
    ASSERT_NE(review, nullptr);
    TFQZVecnaFrame* cost = FlatsCostFrame(review);
    ASSERT_NE(cost, nullptr);
    TFJednotkyFrame* flat = cost->FJednotkyFrame1;
    Type(flat->KaDoubleEdit5, "1500");
    TVerificationEdit edit(review, flat->KaDoubleEdit4);
    TKaReview* house = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos");
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(KalixBasedApplication->GetActiveDocument(), house);
    gBankComputation = GetReviewTypeQuorvia()->ComputeCallback;
    vestora_test::ScopedHook counted(GetReviewTypeQuorvia()->ComputeCallback, &CountComputation);
    gComputed.clear();
    review->Saved = true;
    house->Saved = true;
    TKaDataObject* in = cost->DataObject();
    in->SetDouble("Predzahradka vymera", 40.0);
    edit.Done();
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(in->GetDouble("Predzahradka cena"), 60000.0);
    EXPECT_FALSE(review->Saved);
    EXPECT_TRUE(house->Saved);
    EXPECT_EQ(gComputed, std::vector<TKaReview*>{review});
    EXPECT_EQ(KalixBasedApplication->GetActiveDocument(), house);
}

// A value typed into a cell of the floors' sheet and into a field of the
// cost page: each is one edit of the estimate (the hook runs once), and the
// undo stack holds that value alone: the refresh after it records nothing.
TEST_F(PageRefreshWalk, ATypedValueIsOneEditAndItsRefreshRecordsNothingToUndo)
{
    TKaReview* review = OpenCopy(VESTORA_TEST_DATA_DIR "/pos/qz_dum.pos");
    ASSERT_NE(review, nullptr);
    auto* page = dynamic_cast<TFVecnaTrh*>(ShowPage(review, "Stavba -\nstávající stav"));
    ASSERT_NE(page, nullptr);
    auto* floors = ShownControl<TFPodlaziFrameVecna>(page);
    ASSERT_NE(floors, nullptr);
    ASSERT_GT(floors->KaSheet1->BoundList()->GetSize(), 0);
    TKaUndoStack* undo = Globals->UndoStack;
    ASSERT_NE(undo, nullptr);
    gCountedHook = Globals->OnControlDataChanged;
    vestora_test::ScopedHook counted(Globals->OnControlDataChanged, &CountEdit);
    // The height of the first floor.
    const std::size_t before = undo->UndoList().size();
    gEdits = 0;
    TypeCell(floors->KaSheet1, 2, 0, "3.5");
    TKaDataObject* floor = floors->KaSheet1->GetRowDataObject(0);
    EXPECT_DOUBLE_EQ(floor->GetDouble("Vyska"), 3.5);
    EXPECT_EQ(gEdits, 1);
    EXPECT_EQ(undo->UndoList().size(), before + 1);
    // Its built-up area, a formula.
    gEdits = 0;
    TypeCell(floors->KaSheet1, 3, 0, "12*10");
    EXPECT_DOUBLE_EQ(floor->GetExpression("Plocha").Evaluate(), 120.0);
    EXPECT_EQ(gEdits, 1);
    EXPECT_EQ(undo->UndoList().size(), before + 2);
    // A field of the page: the building's age.
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(page->MethodFrame());
    ASSERT_NE(cost, nullptr);
    TFOpotrebeniFrame* wear = cost->FOpotrebeniFrame1;
    ASSERT_TRUE(OnScreen(wear->KaIntEdit1));
    gEdits = 0;
    Type(wear->KaIntEdit1, "35");
    EXPECT_EQ(wear->DataObject()->GetWord("Stari"), 35);
    EXPECT_EQ(gEdits, 1);
    EXPECT_FALSE(undo->Paused());
}

// Every dialog of the estimate's pages, opened on the first line of its
// list in every stored bank estimate that has one: each number field typed
// into and each check box, choice and radio button used, the dialog shown
// as the estimate computed it after every edit.
TEST_F(PageRefreshWalk, EveryDialogShowsWhatTheEstimateComputedAfterEveryEdit)
{
    int typed = 0, used = 0;
    std::vector<std::string> opened;
    TKaReview* review = nullptr;
    std::string where;
    // Each modal dialog, when it is run: shown, typed into, closed.
    const auto drive = [&](TKaForm* dialog) {
        VclTest::ShowAndActivate(dialog);
        VclTest::ProcessMessages();
        opened.push_back(Utf8(dialog->Name()));
        TypeEveryField(review, dialog, where + ", " + Utf8(dialog->Caption()), typed);
        TypeEveryCell(review, dialog, where + ", " + Utf8(dialog->Caption()), typed);
        UseEveryChoice(review, dialog, where + ", " + Utf8(dialog->Caption()), used);
        return 2;  // closed with Storno
    };
    vestora_test::ScopedHook lvDialogs(LVRunDialog(), [&](TKaForm* d) { return drive(d); });
    vestora_test::ScopedHook unitDialog(TFQZJednotky::RunDialog(), [&](TFQZJednotkyItem* d) { return drive(d); });
    vestora_test::ScopedHook roomsDialog(TFPodlaziFrameVecna::RunRoomsDialog(),
                                         [&](TFMistnostiForm* d) { return drive(d); });
    vestora_test::ScopedHook detailDialog(TFOstatniDetail::ModalRunner, [&](TFOstatniDetail* d) { drive(d); });
    vestora_test::ScopedHook documentDialog(TFQZPrilohyItem::ModalRunner, [&](TFQZPrilohyItem* d) { return drive(d); });
    for (const fs::path& source : BankDocuments()) {
        where = source.filename().string();
        review = OpenCopy(source);
        ASSERT_NE(review, nullptr) << where;
        TKaDataObject* e = review->GetReviewData();
        // The title deeds' dialogs, from the deed page.
        if (TControl* page = ShowPage(review, "Identifikace nemovitosti")) {
            auto* frame = ShownControl<TFQZLVFrame>(page);
            ASSERT_NE(frame, nullptr) << where;
            for (unsigned short p = 0; p < review->GetPartCount(); ++p) {
                TKaDataObject* deed = review->GetPart(p)->GetData();
                OpenLVDeedDialog(review, deed, nullptr, false, 0);
                if (TKaDataObject* b = FirstRow(deed, "Stavby"))
                    OpenLVBuildingDialog(frame, b);
                if (TKaDataObject* parcel = FirstRow(deed, "Pozemky"))
                    OpenLVParcelDialog(frame, parcel, deed);
                // A unit of the deed, one added as the deed page adds it
                // when the deed has none.
                if (!FirstRow(deed, "Jednotky") && p == 0)
                    Row(deed, "Jednotky", TKaDataClass::FindDataClass("DC_LV_JEDNOTKA"));
                if (TKaDataObject* unit = FirstRow(deed, "Jednotky"))
                    OpenLVUnitDialog(frame, unit, false);
                if (TKaDataObject* owner = FirstRow(deed, "Vlastnici"))
                    OpenLVOwnerDialog(frame, owner, nullptr);
            }
        }
        // An other structure's detail, from the land page.
        if (TKaDataObject* other = FirstRow(e->GetDataObject("Ocenění pozemku"), "Příslušenství")) {
            SetDwordIfDiffers(other, "Typ", 2);
            Edit();
            TFOstatniDetail::Execute(other);
        }
        // A unit of the units table, from its page.
        if (Listed(review, "Přehled jednotek") && FirstRow(e->GetDataObject("Tabulka jednotek"), "Jednotky"))
            if (auto* units = dynamic_cast<TFQZJednotky*>(ShowPage(review, "Přehled jednotek")))
                units->SheetButtonClick(units->KaSheet1, 0);
        // A floor's rooms, from the cost page.
        for (const char* caption : {"Stavba", "Jednotka", "Stavba -\nstávající stav"}) {
            if (!Listed(review, caption))
                continue;
            auto* floors = ShownControl<TFPodlaziFrameVecna>(ShowPage(review, caption));
            if (floors && floors->DataObject() && FirstRow(floors->DataObject(), "Podlazi"))
                floors->RoomsClick(0);
            break;
        }
        // A comparable, from the comparison page.
        if (Listed(review, "Porovnávací metoda"))
            if (auto* comparison = ShownControl<TFPorovTrhFrame>(ShowPage(review, "Porovnávací metoda"));
                comparison && FirstRow(comparison->DataObject(), "Seznam")) {
                comparison->EditComparable(0);
                VclTest::ProcessMessages();
                for (int i = 0; i < Screen->FormCount(); ++i)
                    if (auto* dialog = dynamic_cast<TFPorovTrhItem*>(Screen->Forms(i))) {
                        opened.push_back(Utf8(dialog->Name()));
                        TypeEveryField(review, dialog, where + ", srovnatelná nemovitost", typed);
                        TypeEveryCell(review, dialog, where + ", srovnatelná nemovitost", typed);
                        UseEveryChoice(review, dialog, where + ", srovnatelná nemovitost", used);
                        dialog->CloseForm();
                        VclTest::ProcessMessages();
                        break;
                    }
            }
        // A document of the attachments.
        if (TKaDataObject* document = FirstRow(e->GetDataObject("Podklady"), "Podklady"))
            OpenPrilohyItem(dynamic_cast<TComponent*>(ShowPage(review, "Podklady a přílohy")), document);
        // An inspection protocol in its window.
        if (TKaDataObject* protocol = FirstRow(e, "Protokoly")) {
            ASSERT_NE(ShowPage(review, "Protokoly o stavu stavby"), nullptr);
            TFQZProtokolyItem* editor = OpenProtocolEditor(review, protocol, nullptr, nullptr);
            ASSERT_NE(editor, nullptr);
            VclTest::ShowAndActivate(editor);
            opened.push_back(Utf8(editor->Name()));
            TypeEveryField(review, editor, where + ", protokol", typed);
            TypeEveryCell(review, editor, where + ", protokol", typed);
            UseEveryChoice(review, editor, where + ", protokol", used);
            review->Saved = true;
            VclTest::CloseWindow(editor);
            VclTest::ProcessMessages();
        }
        boxes.answers = {KaBox::IdNo};
        review->Saved = true;
        review->Window->CloseForm();
        VclTest::ProcessMessages();
    }
    std::sort(opened.begin(), opened.end());
    opened.erase(std::unique(opened.begin(), opened.end()), opened.end());
    std::string all;
    for (const std::string& name : opened)
        all += name + " ";
    // The dialogs the walk reached: the title deed's, its building's,
    // parcel's, unit's and owner's; an other structure's detail; a unit of
    // the units table; a floor's rooms; a comparable; a document; an
    // inspection protocol.
    EXPECT_EQ(all, "FMistnostiForm FOstatniDetail FPorovTrhItem FQZJednotkyItem FQZLV FQZLVJednotka FQZLVPozemek "
                   "FQZLVStavba FQZPrilohyItem FQZProtokolyItem FQZVlastnik ");
    EXPECT_GT(typed, 50);
    // The dialogs' check boxes, choices and radio buttons were used too.
    EXPECT_GT(used, 20);
}

}  // namespace
