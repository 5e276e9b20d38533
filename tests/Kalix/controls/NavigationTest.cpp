// The library's configuration, the data-object look-up and the focus
// navigation by geometry.
#include "ControlsFixture.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"

namespace {

using NavigationTest = ControlsFixture;

// Parent and owner are given apart: a field can lie in a panel or tab sheet, with its coordinates
// counted from there, while the form owns it and frees it.
TStateControl* Field(TWinControl* parent, TComponent* owner, int l, int t, int w = 60, int h = 20)
{
    auto* c = new TStateControl(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

// Goes down through all windowed children, but marks only the test's own fields; panels, sheets
// and other containers keep whatever mark they have and are still searched. It has to run after
// the fields are placed, since a field added later stays unmarked.
void MarkTargets(TWinControl* root)
{
    for (int i = 0; i < root->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(root->Controls(i));
        // A control without a window has no window user data to mark and no children to visit.
        if (!c) continue;
        if (dynamic_cast<TStateControl*>(c)) c->SetWindowUserData(NAV_BOTH);
        MarkTargets(c);
    }
}

TEST(ConfigTest, DefaultsAreTheLibrarysOwn)
{
    ASSERT_NE(Globals, nullptr);
    // Globals is shared by the whole program, so an earlier test may have changed it; the checks
    // start from a fresh set of defaults.
    Globals->SetDefaults();
    EXPECT_EQ(Globals->ActiveColor, clHighlight);
    EXPECT_EQ(Globals->InactiveColor, clWindow);
    EXPECT_EQ(Globals->DisabledColor, clBtnFace);
    EXPECT_EQ(Globals->ButtonPushedColor, 0x00FFFF);
    EXPECT_EQ(Globals->ButtonPushedFontColor, 0xFF0000);
    EXPECT_EQ(Globals->ButtonDisabledFontColor, 0x808080);
    EXPECT_EQ(Globals->CheckActiveColor, 0xFF0000);
    EXPECT_EQ(Globals->SelectedTabColor, clBtnShadow);
    EXPECT_EQ(Globals->FocusedTabColor, 0xFF0000);
    EXPECT_EQ(Globals->DefaultFontName, "Arial");
    EXPECT_EQ(Globals->DefaultFontSize, 10);  // the report's body size
    EXPECT_EQ(Globals->Zoom, 100);
    EXPECT_TRUE(Globals->UseNumberSeparators);
    EXPECT_TRUE(Globals->ClearOnType);
    EXPECT_FALSE(Globals->Overwrite);
    EXPECT_EQ(Globals->UndoStack, nullptr);
    EXPECT_EQ(Globals->OnControlActive, nullptr);
    ASSERT_NE(Globals->ListBrush, nullptr);
    EXPECT_EQ(Globals->ListSelectedBrush->Color(), clHighlight);
    EXPECT_EQ(Globals->WindowsVersion, 7);
    // The control chapters' names reach the same fields.
    Globals->NormalColor = clYellow;
    EXPECT_EQ(Globals->InactiveColor, clYellow);
    // The yellow written through NormalColor would otherwise stay in InactiveColor for the tests
    // that run later.
    Globals->SetDefaults();
}

// Zero stands for an unknown system. The 9x platform needs an exact minor number (4.5 gives 0),
// while NT 3.51 and 4.0 share class 4. NT 5 is split by its minor number, and NT 10 lies beyond
// the known range and gives 0.
TEST(ConfigTest, WindowsVersionClasses)
{
    struct Case {
        DWORD platform, major, minor;
        int want;
    } cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1}, {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3}, {VER_PLATFORM_WIN32_WINDOWS, 4, 5, 0},
        {VER_PLATFORM_WIN32_NT, 3, 51, 4},     {VER_PLATFORM_WIN32_NT, 4, 0, 4},
        {VER_PLATFORM_WIN32_NT, 5, 0, 5},      {VER_PLATFORM_WIN32_NT, 5, 1, 6},
        {VER_PLATFORM_WIN32_NT, 6, 1, 7},      {VER_PLATFORM_WIN32_NT, 7, 0, 8},
        {VER_PLATFORM_WIN32_NT, 8, 0, 9},      {VER_PLATFORM_WIN32_NT, 10, 0, 0},
        {VER_PLATFORM_WIN32s, 3, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowsVersionOf(c.platform, c.major, c.minor), c.want) << c.platform << " " << c.major << "." << c.minor;
}

TEST_F(NavigationTest, DataObjectLookUpByKindCode)
{
    auto data = NewData();
    // Set before NewForm, so that the form created next works on this data object.
    SetPendingFormData(data.get(), nullptr);
    TKaForm* f = NewForm();
    // A control directly on a frame that is not bound yet: the look-up
    // completes the frame's binding.
    auto* frame = new TKaFrame(f);  // not loaded: unbound
    // Asking the frame itself binds nothing; only the look-up two lines below does that, and the
    // same question then gives the data.
    EXPECT_EQ(frame->DataObject(), nullptr);
    auto* field = Field(frame, frame, 0, 0);
    EXPECT_EQ(GetDataObject(field->Owner()), data.get());
    EXPECT_EQ(frame->DataObject(), data.get());
    // Any other kind has none; the owner form is found up the owner chain.
    EXPECT_EQ(GetDataObject(field), nullptr);
    EXPECT_EQ(GetDataObject(nullptr), nullptr);
    EXPECT_EQ(GetOwnerForm(field), f);
    EXPECT_EQ(GetOwnerForm(f), f);
    TComponent loose(nullptr);
    EXPECT_EQ(GetOwnerForm(&loose), nullptr);
    // The mark alone is not enough: this kind takes its data from the owner form, and a component
    // without an owner has none. The second component has the same mark but belongs to the form,
    // so it gets the form's data.
    loose.Tag = KIND_OWNER_DATA;
    EXPECT_EQ(GetDataObject(&loose), nullptr);
    auto* ownerData = new TComponent(f);
    ownerData->Tag = KIND_OWNER_DATA;
    EXPECT_EQ(GetDataObject(ownerData), data.get());
}

TEST_F(NavigationTest, AboveChoosesTheHorizontallyCloserOfTwoNearlyLevelControls)
{
    // The far field spans 0 to 60 across and ends 20 pixels above the origin; the near one spans
    // 90 to 150, overlapping the origin's 100 to 160, and ends 18 above it. Both orders of
    // creation are tried, so that the answer cannot come from the order of the children.
    for (bool farFirst : {true, false}) {
        TKaForm* f = NewForm();
        TStateControl *farC, *nearC;
        if (farFirst) {
            farC = Field(f, f, 0, 60);
            nearC = Field(f, f, 90, 62);
        } else {
            nearC = Field(f, f, 90, 62);
            farC = Field(f, f, 0, 60);
        }
        auto* origin = Field(f, f, 100, 100);
        VclTest::ShowAndActivate(f);
        MarkTargets(f);
        EXPECT_EQ(FindNeighbourControl(origin, NAV_UP), nearC) << farFirst;
        (void)farC;
    }
}

TEST_F(NavigationTest, ThreePixelsAboveIsNotAbove)
{
    TKaForm* f = NewForm();
    auto* origin = Field(f, f, 100, 100);
    Field(f, f, 100, 97);
    VclTest::ShowAndActivate(f);
    MarkTargets(f);
    EXPECT_EQ(FindNeighbourControl(origin, NAV_UP), nullptr);
    // The focus is put on the origin first, so that the check after the failed move shows that it
    // really stayed there.
    origin->SetFocus();
    EXPECT_FALSE(MoveFocusUp(origin, nullptr, soAlwaysAuto));
    EXPECT_EQ(VclTest::FocusedControl(), origin);
    EXPECT_FALSE(MoveFocusUp(origin, nullptr, soSendMessage));
}

TEST_F(NavigationTest, MovesEnterAndLeaveContainers)
{
    TKaForm* f = NewForm();
    auto* top = new TKaPanel(f);
    top->SetParent(f);
    top->SetBounds(0, 0, 300, 60);
    auto* bottom = new TKaPanel(f);
    bottom->SetParent(f);
    bottom->SetBounds(0, 100, 300, 100);
    // On the form this field lies at 20, 20, c at 20, 110 and b at 150, 160. The fields have
    // different parents, so their own Top values (20, 10 and 60) cannot be compared directly. b is
    // created before c, so taking the first child of the panel would give the wrong answer.
    auto* a = Field(top, f, 20, 20);
    auto* b = Field(bottom, f, 150, 60);
    auto* c = Field(bottom, f, 20, 10);
    VclTest::ShowAndActivate(f);
    MarkTargets(f);
    // Down from the top panel enters the bottom one at its top.
    EXPECT_EQ(FindNeighbourControl(a, NAV_DOWN), c);
    EXPECT_EQ(FindNeighbourControl(c, NAV_UP), a);
    EXPECT_EQ(FindNeighbourControl(c, NAV_DOWN), b);
    // A hidden panel is passed over.
    top->SetVisible(false);
    // The field a is still marked as a target; it drops out because its parent is hidden, and
    // nothing else lies above c.
    EXPECT_EQ(FindNeighbourControl(c, NAV_UP), nullptr);
}

TEST_F(NavigationTest, PageControlIsEnteredGoingDownAndFocusedGoingUp)
{
    TKaForm* f = NewForm();
    auto* above = Field(f, f, 20, 10);
    auto* pc = new TKaPageControl(f);
    pc->SetParent(f);
    pc->SetBounds(0, 60, 400, 200);
    auto* sheet = new TTabSheet(f);
    sheet->SetPageControl(pc);
    sheet->SetCaption("Strana");
    auto* first = Field(sheet, f, 20, 10);
    auto* second = Field(sheet, f, 20, 60);
    VclTest::ShowAndActivate(f);
    MarkTargets(f);
    EXPECT_EQ(pc->WindowUserData(), NAV_BOTH);
    // The sheet is a container and no target itself: going down from the page control passes
    // through it to the first field, and going up from that field passes through it to the page
    // control.
    EXPECT_EQ(sheet->WindowUserData(), NAV_CONTAINER);
    EXPECT_EQ(sheet->Tag, KIND_TAB_SHEET);
    EXPECT_EQ(FindNeighbourControl(pc, NAV_DOWN), first);
    EXPECT_EQ(FindNeighbourControl(first, NAV_UP), pc);
    EXPECT_EQ(FindNeighbourControl(second, NAV_UP), first);
    EXPECT_EQ(FindNeighbourControl(pc, NAV_UP), above);
    // From below, the page control itself is the nearest control above.
    auto* below = Field(f, f, 20, 300);
    // Marked by hand, because MarkTargets ran before this field existed. Its top at 300 is under
    // the page control's bottom edge at 260. Going up from outside stops at the page control and
    // does not enter the page, although the second field is on it.
    below->SetWindowUserData(NAV_BOTH);
    EXPECT_EQ(FindNeighbourControl(below, NAV_UP), pc);
    first->SetFocus();
    EXPECT_TRUE(MoveFocusUp(first, nullptr, soAlwaysAuto));
    EXPECT_EQ(VclTest::FocusedControl(), pc);
}

TEST_F(NavigationTest, PageHomeAndEndMoveWithinTheScrollBox)
{
    TKaForm* f = NewForm();
    f->SetClientSize(300, 200);
    auto* box = new TKaScrollBox(f);
    box->SetParent(f);
    box->SetBounds(0, 0, 300, 200);
    // Without a border the client height is the full 200 pixels, on which the page arithmetic
    // below rests.
    box->SetBorderStyle(bsNone);
    std::vector<TStateControl*> fields;
    // The tops run from 10 to 770, so most of the fields start outside the 200 pixels in view.
    for (int i = 0; i < 20; ++i) fields.push_back(Field(box, f, 10, 10 + i * 40));
    VclTest::ShowAndActivate(f);
    MarkTargets(f);
    fields[0]->SetFocus();
    EXPECT_TRUE(FocusEnd(fields[0]));
    EXPECT_EQ(VclTest::FocusedControl(), fields[19]);
    // The last field is in view, with the margin below it.
    EXPECT_LE(fields[19]->Top() + fields[19]->Height(), box->ClientHeight());
    EXPECT_TRUE(FocusHome(fields[19]));
    EXPECT_EQ(VclTest::FocusedControl(), fields[0]);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
    // One page down: the field about a box height (less 20) lower.
    EXPECT_TRUE(FocusPageDown(fields[0]));
    TWinControl* now = VclTest::FocusedControl();
    int index = static_cast<int>(std::find(fields.begin(), fields.end(), now) - fields.begin());
    EXPECT_EQ(index, 5);  // bottom 30 + 200 - 20 = 210 lies in the field at 210
    EXPECT_TRUE(FocusPageUp(fields[static_cast<size_t>(index)]));
    // Only the fact that the focus moved is checked here, not the field it reached.
    EXPECT_NE(VclTest::FocusedControl(), fields[static_cast<size_t>(index)]);
    // Keys do the same.
    fields[3]->SetFocus();
    // Keys go to the focused control, so a field in the middle is focused first; End has to move
    // away from it.
    VclTest::PressKey(VK_END);
    EXPECT_EQ(VclTest::FocusedControl(), fields[19]);
    VclTest::PressKey(VK_HOME);
    EXPECT_EQ(VclTest::FocusedControl(), fields[0]);
}

}  // namespace
