// The object window: opening an object of a review, the header by method,
// the variant change, renaming, the close query, and the multi-building
// dialog writing back into its row.
#include <algorithm>
#include <memory>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListView.h"
#include "ShellFixture.h"
#include "methods/BudovyRamce.h"
#include "methods/BuildingElements.h"
#include "methods/PriceIndex.h"
#include "methods/TableNotes.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/MDI.h"
#include "shell/FHeaderFrame.h"
#include "shell/FObjekt.h"
#include "shell/ShellToolButton.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// Texts as the system holds them (code page 1250, as the literals here).
struct Flags {
    // Makes testCheck add one error; SetUp clears it before the next test.
    bool error = false;
    bool warning = false;
    bool tableGap = false;   // the calculation meets a row the program's table lacks
    bool zeroK5 = false;     // the calculation reads the review's K5 of 0
    // Goes up in the frame's constructor and down in its destructor, so 1 after a variant change
    // means that the old frame was destroyed.
    int liveFrames = 0;
    // Goes up with every frame built and is not lowered when one is destroyed, which tells a
    // replaced frame from one that was kept.
    int createdFrames = 0;
    // Holds the argument of the latest UpdateFrame call, so a test can see which decree index the
    // window handed to its frame.
    unsigned char lastDecree = 0;
};
// The check, price and factory callbacks are plain functions without a context argument, so tests
// steer them and read their effects through this one global.
Flags g;

class TTestMethodFrame : public TKaMainFrame {
public:
    explicit TTestMethodFrame(TComponent* owner) : TKaMainFrame(owner)
    {
        SetBounds(0, 0, 400, 200);
        Edit = new TKaStringEdit(this);
        Edit->SetName("Edit");
        Edit->SetParent(this);
        // Ties the edit to the "Nazev" item of the method's input data. Both test data classes
        // declare that item, so the reference holds for each of the three variants.
        Edit->SetReference("Nazev");
        Edit->SetBounds(10, 10, 200, 21);
        ++g.liveFrames;
        ++g.createdFrames;
    }
    ~TTestMethodFrame() override { --g.liveFrames; }
    void UpdateFrame(Byte decree) override { g.lastDecree = decree; }
    TKaStringEdit* Edit;
};

TFrame* createTestFrame(TKaForm* owner) { return CreateComponent<TTestMethodFrame>(owner); }
// Has the signature a variant's frame factory needs and passes the plain creator on to
// CreateValuationFrame, so the test frame is made along the shared path and not built directly
// here.
TFrame* testFactory(TKaMethod* m, TKaForm* o) { return CreateValuationFrame(m, o, createTestFrame); }

// The check callback of the three variants. It adds the findings chosen in g first and the notes
// of the calculation's look-ups after them, passing the number of errors counted so far.
int testCheck(TKaMethod* method, TKaConsistList& list)
{
    if (g.error)
        list.AddError("Chybí zastavěná plocha.", "Plocha");
    if (g.warning)
        list.AddWarning("Neobvyklé stáří.", "Stari");
    // The notes of the calculation's look-ups, as a method's check adds them.
    AddTableFallbackWarnings(method, list, CountErrors(list));
    // True means that something was listed, be it an error or just a warning; an empty list gives
    // false.
    return !list.IsEmpty();
}

// The price callback of the three variants. The price is simply the "Spolecne" input, so an input
// of 250000 has to come out as a price of 250000 unless the window withholds it.
double testPrice(TKaMethod* method, MethodPriceResult&, TKaDataObject*)
{
    // The note is left while the price is being calculated, not in testCheck, so the gap reaches
    // the check the way a real table look-up's would.
    if (g.tableGap)
        TTableNotes::Note("Podíly konstrukcí a vybavení: v tabulce vyhlášky chybí řádek 3.", cikTableGap);
    // The returned coefficient is dropped: the call is made for the note it leaves when K5 is 0,
    // and the price itself is not multiplied by it.
    if (g.zeroK5)
        ReviewCoefficientK5(method);
    return method->GetInputData()->GetDouble("Spolecne");
}

// "Nazev" and "Spolecne" have the same name and type in itemsB, while "Jen A" exists just here.
// That lets a variant change show which values are carried over. The row with a null name ends the
// table.
DataItem itemsA[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Spolecne", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jen A", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
DataItem itemsB[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Spolecne", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Jen B", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_OBJ_A("DC_TEST_OBJ_A", 0, itemsA, 0, nullptr, nullptr, true);
TKaDataClass DC_TEST_OBJ_B("DC_TEST_OBJ_B", 0, itemsB, 0, nullptr, nullptr, true);
// The review-level items the window and the calculation read. No test writes "Koeficient K5", so
// the zero K5 cases rest on its initial value; "Multi LV" decides whether the title deed choice is
// shown.
DataItem reviewItems[] = {
    {"Multi LV", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Koeficient K5", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Druh casti", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_OBJ_REVIEW("DC_TEST_OBJ_REVIEW", 0, reviewItems, 0, nullptr, nullptr, true);

// A review type of the 640/2004 decree with a section of one descriptor
// (three variants) and a section of two descriptors.
struct Catalogue {
    TKaMReview* type;
    TKaMSection* one;
    // Shares its first descriptor with section one, so a change to that descriptor affects objects
    // of both sections.
    TKaMSection* two;
    // Gets no descriptors, so an object of this section has no method and its window no method
    // frame.
    TKaMSection* none;
    TKaMethodDesc* descriptor;
    TKaMethodDesc* second;
    // Positions matter: 0 and 2 use DC_TEST_OBJ_A and 1 uses DC_TEST_OBJ_B, so going from 0 to 1
    // changes the class of the input data.
    TKaMVariant* variants[3];

    // Builds the catalogue on first use and again whenever the registry's generation has moved on.
    // A rebuild destroys the previous Catalogue, so a reference must not be kept across a change
    // of generation; call Get again instead.
    static Catalogue& Get()
    {
        static std::unique_ptr<Catalogue> c;
        if (!c || c->generation != TKaRegReviewHierarchy::Generation())
            c.reset(new Catalogue);
        return *c;
    }

private:
    // Remembers the registry generation this catalogue was built under; Get compares it with the
    // current one.
    unsigned generation = TKaRegReviewHierarchy::Generation();
    Catalogue()
    {
        type = new TKaMReview(138, "REV_TEST_OBJEKT", "Test", "Test", nullptr);
        type->ReviewDataClass = &DC_TEST_OBJ_REVIEW;
        type->DefaultReviewData = new TKaDataClassObject(&DC_TEST_OBJ_REVIEW);
        one = new TKaMSection("TestObjOne", "SG_OBJEKTY", "Objekty", "Objekty");
        two = new TKaMSection("TestObjTwo", "SG_OBJEKTY2", "Objekty 2", "Objekty 2");
        none = new TKaMSection("TestObjNone", "SG_OBJEKTY3", "Objekty 3", "Objekty 3");
        const char* captions[3] = {"První", "Druhá", "Třetí"};
        // The variants differ in caption and, for i == 1, in data class. The 10 passed to each is
        // the decree index that the opening test expects back from UpdateFrame and from
        // GetDecreeIndexOfControl.
        for (int i = 0; i < 3; ++i)
            variants[i] = new TKaMVariant("TestObjVariant", 0, 0, captions[i], captions[i], "Test", 10,
                                          i == 1 ? &DC_TEST_OBJ_B : &DC_TEST_OBJ_A, nullptr, testCheck,
                                          testFactory, testPrice);
        descriptor = new TKaMethodDesc("TestObjMethod", "Nákladová metoda");
        // The order of these pushes fixes the positions 0, 1 and 2 that the variant choice uses as
        // keys and that are stored in "Variant index".
        for (TKaMVariant* v : variants)
            descriptor->Variants.push_back(v);
        second = new TKaMethodDesc("TestObjMethod2", "Výnosová metoda");
        second->Variants.push_back(variants[0]);
        one->Descriptors.push_back(descriptor);
        two->Descriptors.push_back(descriptor);
        two->Descriptors.push_back(second);
        type->Sections = {one, two, none};
        // Kept out of the registry, so that the program's own catalogue
        // stays as the other tests count it.
        TKaRegReviewHierarchy& r = TKaRegReviewHierarchy::Instance();
        // Takes the pointer out of the list without deleting the object, which the catalogue goes
        // on using. An item that is not in the list leaves it unchanged.
        auto drop = [](auto& list, auto* item) { list.erase(std::remove(list.begin(), list.end(), item), list.end()); };
        drop(r.Reviews, type);
        for (TKaMSection* s : {one, two, none})
            drop(r.Sections, s);
        drop(r.MethodDescs, descriptor);
        drop(r.MethodDescs, second);
        for (TKaMVariant* v : variants)
            drop(r.Variants, v);
    }
};

// Gives each test a fresh review of the test type and keeps track of the windows opened on it, so
// that they are gone before the review they show is destroyed.
class ObjectWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallObjectWindow();
        // Flags and counters left by an earlier test would otherwise alter this one's checks and
        // frame counts.
        g = Flags();
        review = std::make_unique<TKaReview>(Catalogue::Get().type);
        // The baseline for the opening test, which expects the flag to be still set once the
        // window is up.
        review->Saved = true;
    }
    // The order matters: the windows work on objects of the review, so they are deleted first,
    // then pending messages are handled, then the review goes, and the shell's own fixture is
    // taken down last.
    void TearDown() override
    {
        for (TFObjekt* w : windows)
            delete w;
        windows.clear();
        VclTest::ProcessMessages();
        review.reset();
        ShellFixture::TearDown();
    }
    // Adds the object to the review's first alternative. The section decides which methods it
    // gets: one for section one, two for section two and none for section none. The test does not
    // delete the returned object.
    TKaObject* AddObject(TKaMSection* section, const char* name)
    {
        TKaObject* o = review->GetAlternative(0)->AddObject(section);
        o->GetData()->SetString("Name", name);
        return o;
    }
    // Notes the window for TearDown to delete. A test whose window is closed or deleted earlier
    // must take it out of windows, or TearDown would delete it a second time.
    TFObjekt* Open(TKaObject* object)
    {
        TFObjekt* w = OpenObjectWindow(object, nullptr, nullptr);
        windows.push_back(w);
        VclTest::ProcessMessages();
        return w;
    }
    // Writes the choice through the selection control, so the window's own change handling runs.
    // The position counts from 0 in the descriptor's list of variants.
    void ChooseVariant(TFObjekt* w, std::int32_t position)
    {
        w->FHeaderFrame1->VarSelection->SetData(&position, sopWrite);
        VclTest::ProcessMessages();
    }
    std::unique_ptr<TKaReview> review;
    std::vector<TFObjekt*> windows;
};

TEST_F(ObjectWindowTest, OpeningShowsTheMethodFrameUnderTheHeaderWithoutTouchingTheDocument)
{
    TKaObject* object = AddObject(Catalogue::Get().one, "Rodinný dům čp. 12");
    object->GetMethod(0)->GetInputData()->SetString("Nazev", "Dům");
    TFObjekt* w = Open(object);
    ASSERT_NE(w->MethodFrame(), nullptr);
    EXPECT_EQ(g.liveFrames, 1);
    EXPECT_EQ(g.lastDecree, 10);
    EXPECT_EQ(w->MethodFrame()->Parent(), w->KaPanel1);
    // The frame's top must not lie above the header's bottom edge, so the two do not overlap.
    EXPECT_GE(w->MethodFrame()->Top(), w->FHeaderFrame1->Top() + w->FHeaderFrame1->Height());
    EXPECT_EQ(Raw(TKaString(w->Caption().c_str())), "Rodinný dům čp. 12");
    auto* frame = dynamic_cast<TTestMethodFrame*>(w->MethodFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Raw(TKaString(frame->Edit->Text().c_str())), "Dům");
    // One method: no method choice, the variant pair at the name's place.
    EXPECT_FALSE(w->FHeaderFrame1->MetSelection->Visible());
    EXPECT_TRUE(w->FHeaderFrame1->VarSelection->Visible());
    EXPECT_EQ(w->FHeaderFrame1->VarLabel->Left(), w->FHeaderFrame1->NameLabel->Left());
    EXPECT_EQ(w->FHeaderFrame1->VarSelection->Left(), w->FHeaderFrame1->KaStringEdit1->Left());
    EXPECT_TRUE(w->FHeaderFrame1->UsedCheckBox->Visible());
    // "Multi LV" has not been set in this review, so there is no title deed to choose.
    EXPECT_FALSE(w->FHeaderFrame1->LVSelection->Visible());
    EXPECT_TRUE(review->Saved) << "opening an object must not mark the document modified";
    EXPECT_EQ(GetDecreeIndexOfControl(frame->Edit), 10);
    // The side bar has the two items.
    ASSERT_EQ(w->dxSideBar1->Groups(0)->ItemCount(), 2);
    EXPECT_EQ(Raw(TKaString(w->dxSideBar1->Groups(0)->Items(0)->Caption.c_str())), "OK-Zavřít");
    EXPECT_EQ(Raw(TKaString(w->dxSideBar1->Groups(0)->Items(1)->Caption.c_str())), "Ocenit objekt");
    w->SetBounds(0, 0, 900, 500);
    Screenshot(w, "objekt_window");
}

TEST_F(ObjectWindowTest, HeaderFollowsTheMethodCountAndTheDescriptor)
{
    Catalogue& c = Catalogue::Get();
    TFObjekt* two = Open(AddObject(c.two, "Hala"));
    EXPECT_TRUE(two->FHeaderFrame1->MetSelection->Visible());
    // With two methods the variant pair stands right of the method choice: the label 60 pixels
    // after the choice ends and the selection 10 pixels after the label ends.
    EXPECT_EQ(two->FHeaderFrame1->VarLabel->Left(),
              two->FHeaderFrame1->MetSelection->Left() + two->FHeaderFrame1->MetSelection->Width() + 60);
    EXPECT_EQ(two->FHeaderFrame1->VarSelection->Left(),
              two->FHeaderFrame1->VarLabel->Left() + two->FHeaderFrame1->VarLabel->Width() + 10);
    Screenshot(two, "objekt_two_methods");

    // No methods: only the name, no frame.
    TFObjekt* bare = Open(AddObject(c.none, "Bez metody"));
    EXPECT_EQ(bare->MethodFrame(), nullptr);
    EXPECT_TRUE(bare->FHeaderFrame1->KaStringEdit1->Visible());
    EXPECT_FALSE(bare->FHeaderFrame1->MetSelection->Visible());
    EXPECT_FALSE(bare->FHeaderFrame1->VarSelection->Visible());

    // An always-used descriptor hides and ticks the check box.
    c.descriptor->AlwaysUsed = 1;
    TKaObject* used = AddObject(c.one, "Vždy");
    // Stored as unused beforehand, so the tick expected below has to come from the descriptor and
    // not from the object's data.
    used->GetData()->SetBool("Is used", false);
    TFObjekt* w = Open(used);
    EXPECT_FALSE(w->FHeaderFrame1->UsedCheckBox->Visible());
    EXPECT_TRUE(w->FHeaderFrame1->UsedCheckBox->GetChecked());
    // The descriptor belongs to the catalogue shared by the tests; left at 1, it would hide the
    // check box in the others too.
    c.descriptor->AlwaysUsed = 0;

    // Multi LV shows the title deed with a row for all parts.
    review->GetReviewData()->SetByte("Multi LV", 1);
    review->AddPart()->GetData()->SetString("Název", "LV 120");
    TFObjekt* parts = Open(AddObject(c.one, "Na LV"));
    EXPECT_TRUE(parts->FHeaderFrame1->LVSelection->Visible());
    // Refreshes the table of choices, which is then read row by row: the part just added, the row
    // for all parts and the end mark.
    parts->FHeaderFrame1->LVSelection->UpdateParams();
    SelItem* table = parts->FHeaderFrame1->LVSelection->Params();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Raw(table[0].text), "LV 120");
    EXPECT_EQ(table[1].key, 0xABCDu);
    EXPECT_EQ(Raw(table[1].text), "Pro všechny části");
    EXPECT_EQ(table[2].key, SEL_END);
    std::int32_t all = 0xABCD;
    parts->FHeaderFrame1->LVSelection->SetData(&all, sopWrite);
    // The key 0xABCD, 43981 in decimal, fits an unsigned 16-bit word, so it is stored unchanged as
    // the part index.
    EXPECT_EQ(parts->Object()->GetData()->GetWord("Part index"), 0xABCD);
}

TEST_F(ObjectWindowTest, VariantKeysArePositionsAndDisabledVariantsLeaveGaps)
{
    Catalogue& c = Catalogue::Get();
    review->DisabledVariants.push_back({c.variants[1], nullptr});
    TFObjekt* w = Open(AddObject(c.one, "Garáž"));
    w->FHeaderFrame1->VarSelection->UpdateParams();
    SelItem* table = w->FHeaderFrame1->VarSelection->Params();
    ASSERT_NE(table, nullptr);
    // With the variant at position 1 disabled, the keys are 0 and 2 rather than 0 and 1. A key is
    // a position in the descriptor's full list, so renumbering the rows would make the last row
    // choose the wrong variant.
    EXPECT_EQ(table[0].key, 0u);
    EXPECT_EQ(table[1].key, 2u);
    EXPECT_EQ(table[2].key, SEL_END);

    // Every variant disabled: the pair is hidden.
    review->DisabledVariants.push_back({c.variants[0], nullptr});
    review->DisabledVariants.push_back({c.variants[2], nullptr});
    // The list of disabled variants was changed directly on the review, so the header is asked to
    // work out its visibility anew.
    w->ShowHeader();
    EXPECT_FALSE(w->FHeaderFrame1->VarSelection->Visible());
}

TEST_F(ObjectWindowTest, VariantChangeRetypesTheInputAndReplacesTheFrame)
{
    TKaObject* object = AddObject(Catalogue::Get().one, "Sklad");
    TKaMethod* method = object->GetMethod(0);
    method->GetInputData()->SetDouble("Spolecne", 12.5);
    // Present in class A alone. "Spolecne" exists in both classes and is the value that must
    // survive the change.
    method->GetInputData()->SetByte("Jen A", 7);
    TFObjekt* w = Open(object);
    // Taken after opening, so that the count checked below covers just the frame made by the
    // variant change.
    const int created = g.createdFrames;
    ChooseVariant(w, 1);
    EXPECT_EQ(method->GetVariant(), Catalogue::Get().variants[1]);
    EXPECT_EQ(method->GetInputData()->GetDataClass(), &DC_TEST_OBJ_B);
    EXPECT_DOUBLE_EQ(method->GetInputData()->GetDouble("Spolecne"), 12.5);
    EXPECT_EQ(g.liveFrames, 1) << "the old frame is deleted";
    ASSERT_NE(w->MethodFrame(), nullptr);
    EXPECT_EQ(g.createdFrames, created + 1);
    EXPECT_EQ(w->MethodFrame()->Parent(), w->KaPanel1);
    EXPECT_EQ(object->GetData()->GetWord("Variant index"), 1);
    // A position the descriptor does not have changes nothing.
    TControl* frame = w->MethodFrame();
    // Calls the handler directly with position 9, while the descriptor has positions 0 to 2. The
    // same frame pointer afterwards shows that nothing was rebuilt.
    w->FHeaderFrame1VarSelectionChangeData(w, 9, false);
    EXPECT_EQ(w->MethodFrame(), frame);
}

TEST_F(ObjectWindowTest, RenamingChangesTheCaptionAtOnce)
{
    TFObjekt* w = Open(AddObject(Catalogue::Get().one, "Stará"));
    TKaStringEdit* edit = w->FHeaderFrame1->KaStringEdit1;
    edit->SetText("Nová stodola");
    // The write comes after the new text is in place; the caption and the stored name are then
    // checked with no further step between them.
    edit->SetData(nullptr, sopWrite);
    EXPECT_EQ(Raw(TKaString(w->Caption().c_str())), "Nová stodola");
    EXPECT_EQ(Raw(w->Object()->GetData()->GetString("Name")), "Nová stodola");
}

TEST_F(ObjectWindowTest, CloseQueryAsksAboutErrorsThenWarnings)
{
    struct Case {
        bool error, warning;
        std::vector<int> answers;
        bool canClose;
        size_t boxes;
    };
    // "Yes" means that the valuer wants to mend the finding, so closing stops there; "No" goes on.
    // With an error and a warning, No then No closes after two boxes, and No then Yes keeps the
    // window open, also after two.
    const Case cases[] = {
        {false, false, {}, true, 0},
        {true, false, {KaBox::IdYes}, false, 1},
        {true, false, {KaBox::IdNo}, true, 1},
        {false, true, {KaBox::IdYes}, false, 1},
        {true, true, {KaBox::IdNo, KaBox::IdNo}, true, 2},
        {true, true, {KaBox::IdNo, KaBox::IdYes}, false, 2},
    };
    TFObjekt* w = Open(AddObject(Catalogue::Get().one, "Kontrola"));
    // FormCloseQuery is called directly and just answers through canClose, so one window serves
    // all the cases.
    for (const Case& c : cases) {
        g.error = c.error;
        g.warning = c.warning;
        boxes.boxes.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        // Starts as true, so a refusal has to come from the query itself.
        bool canClose = true;
        w->FormCloseQuery(w, canClose);
        EXPECT_EQ(canClose, c.canClose) << c.error << c.warning;
        ASSERT_EQ(boxes.boxes.size(), c.boxes);
        if (c.error) {
            EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Chyba");
            EXPECT_NE(Raw(boxes.boxes[0].Text).find("Chcete chybu hned napravit?"), std::string::npos);
        }
        // The second box carries the question about errors as well as the one about warnings, so
        // both texts are looked for in it.
        if (c.boxes == 2) {
            EXPECT_EQ(Raw(boxes.boxes[1].Caption), "Upozornění");
            const std::string text = Raw(boxes.boxes[1].Text);
            EXPECT_NE(text.find("Chcete chybu hned napravit?"), std::string::npos);
            EXPECT_NE(text.find("Chcete toto upravit?"), std::string::npos);
        }
    }
    // Through the side bar: "Ano" keeps the window.
    g.error = true;
    boxes.answers = {KaBox::IdYes};
    // The token expires with the window, so the test can ask whether the window still exists
    // without touching a pointer that may be dangling.
    std::weak_ptr<int> alive = w->AliveToken();
    w->dxSideBar1ItemClick(w->dxSideBar1, w->dxSideBar1->Groups(0)->Items(0));
    VclTest::ProcessMessages();
    EXPECT_FALSE(alive.expired());
    EXPECT_TRUE(w->Visible());
}

// A warning that a statutory table lacks a row is in the check and the
// report; the valuer cannot mend it in the window, so closing does not ask
// about it. Any other warning beside it still asks, about itself alone.
TEST_F(ObjectWindowTest, CloseQueryDoesNotAskAboutATableGapAlone)
{
    struct Case {
        bool warning;
        size_t boxes;
    } cases[] = {{false, 0}, {true, 1}};
    TFObjekt* w = Open(AddObject(Catalogue::Get().one, "Mezera"));
    // Without the other warning the gap alone brings no box; with it there is one box, answered
    // "No". The window may close in both cases.
    for (const Case& c : cases) {
        g.error = false;
        g.warning = c.warning;
        g.tableGap = true;
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdNo};
        // Starts as false, so the permission to close has to be given by the query.
        bool canClose = false;
        w->FormCloseQuery(w, canClose);
        EXPECT_TRUE(canClose);
        ASSERT_EQ(boxes.boxes.size(), c.boxes) << c.warning;
        if (c.boxes)
            EXPECT_EQ(Raw(boxes.boxes[0].Text).find("v tabulce vyhlášky chybí řádek 3."), std::string::npos);
    }
    g.tableGap = false;
    g.warning = false;
}

// A K5 of 0 is a value no window of this edition enters: the check carries
// the warning, which says where K5 comes from and what to do, and closing
// the window through "OK-Zavřít" does not offer to mend it. A warning the
// valuer can mend beside it still asks, and that box lists it alone, as
// "Konec" does.
TEST_F(ObjectWindowTest, CloseDoesNotOfferToMendAZeroK5)
{
    const struct {
        bool warning;
        size_t boxes;
    } cases[] = {{false, 0}, {true, 1}};
    // Each round needs its own object and window, since the window is expected to be gone at the
    // end of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning);
        TKaObject* object = AddObject(Catalogue::Get().one, "Nulové K5");
        TFObjekt* w = Open(object);
        g.zeroK5 = true;
        g.warning = c.warning;

        // The check lists the zero K5.
        TKaConsistList list;
        // The check runs on the object itself, apart from the closing, to show that the zero K5 is
        // reported even though the closing box leaves it out.
        object->IsConsistent(list);
        const std::string check = Raw(list.AsText());
        EXPECT_NE(check.find("Koeficient K5 je 0,000, cena stavby je proto nulová."), std::string::npos) << check;
        EXPECT_TRUE(list.IsWarning());

        boxes.boxes.clear();
        boxes.answers = {KaBox::IdNo};
        std::weak_ptr<int> alive = w->AliveToken();
        w->dxSideBar1ItemClick(w->dxSideBar1, w->dxSideBar1->Groups(0)->Items(0));
        // Lets the closing finish before the token is examined.
        VclTest::ProcessMessages();
        ASSERT_EQ(boxes.boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(Raw(boxes.boxes[0].Caption), "Upozornění");
            const std::string text = Raw(boxes.boxes[0].Text);
            EXPECT_NE(text.find("Neobvyklé stáří."), std::string::npos) << text;
            EXPECT_EQ(text.find("Koeficient K5"), std::string::npos) << text;
            EXPECT_NE(text.find("Chcete toto upravit?"), std::string::npos) << text;
        }
        // Closed: at once, or after "Ne".
        EXPECT_TRUE(alive.expired());
        // A closed window has already been destroyed, so its pointer leaves the list that TearDown
        // deletes from. One still alive stays there for TearDown.
        if (alive.expired())
            windows.erase(std::remove(windows.begin(), windows.end(), w), windows.end());
    }
    g.zeroK5 = false;
    g.warning = false;
}

TEST_F(ObjectWindowTest, ValueCommandGoesThroughItsHook)
{
    // Static, because the hook's lambda captures nothing and could not reach an ordinary local
    // variable. It outlives the test, hence the separate reset on the next line.
    static TFObjekt* valued = nullptr;
    valued = nullptr;
    vestora_test::ScopedHook valueObject(ObjectWindowHooks().ValueObject, [](TFObjekt* w) { valued = w; });
    TFObjekt* w = Open(AddObject(Catalogue::Get().one, "Ocenit"));
    // Item 1 of the group is "Ocenit objekt"; item 0 is the closing command.
    w->dxSideBar1ItemClick(w->dxSideBar1, w->dxSideBar1->Groups(0)->Items(1));
    EXPECT_EQ(valued, w);
    valueObject.Restore();
}

// "Ocenit objekt" follows the active window: shown and enabled for an object
// window, hidden for a review window, and shown again when the valuer comes
// back to an object window (a review window once active must not take the
// command away for the rest of the session).
TEST_F(ObjectWindowTest, ValueCommandFollowsWhetherTheActiveWindowIsAnObjectWindow)
{
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    VclTest::ProcessMessages();
    TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    TKaForm* reviewWindow = doc->Window;
    ASSERT_NE(reviewWindow, nullptr);
    // This object belongs to the fixture's review, not to the document just created, so the
    // command has to follow the kind of window that is active.
    TFObjekt* objectWindow = Open(AddObject(Catalogue::Get().one, "Garáž"));
    TMDIClient* client = MDIClientOf(main);
    ASSERT_NE(client, nullptr);
    // Checks the command in both its places, the BObject control and the MObject item, which must
    // agree on being shown and on being enabled. The text names the step that failed.
    auto expectCommand = [&](bool shown, const char* where) {
        EXPECT_EQ(main->BObject->Visible(), shown) << where;
        EXPECT_EQ(main->BObject->Enabled(), shown) << where;
        EXPECT_EQ(main->MObject->Visible, shown) << where;
        EXPECT_EQ(main->MObject->Enabled, shown) << where;
    };
    expectCommand(true, "object window opened");
    // The second round shows that leaving and coming back works repeatedly, not just the first
    // time.
    for (int round = 0; round < 2; ++round) {
        client->ActivateChild(reviewWindow);
        VclTest::ProcessMessages();
        ASSERT_EQ(KalixBasedApplication->GetActiveWindow(), reviewWindow);
        expectCommand(false, "review window");
        client->ActivateChild(objectWindow);
        VclTest::ProcessMessages();
        ASSERT_EQ(KalixBasedApplication->GetActiveWindow(), objectWindow);
        expectCommand(true, "back in the object window");
    }
    Screenshot(main, "main_window_object_command");
    // The window is deleted here, so it must leave the list first or TearDown would delete it
    // again.
    windows.erase(std::remove(windows.begin(), windows.end(), objectWindow), windows.end());
    delete objectWindow;
    VclTest::ProcessMessages();
}

// A holder form with a list of multi-building rows shown in a list view.
DataItem holderItems[] = {
    {"Seznam", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {nullptr, 0, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_MULTI_HOLDER("DC_TEST_MULTI_HOLDER", 0, holderItems, 0, nullptr, nullptr, true);

TEST_F(ObjectWindowTest, MultiBuildingDialogWritesNameResultAndStatusIntoItsRow)
{
    // A zero K5 marks the row as warned, and is not offered for mending:
    // no window of this edition enters K5. A warned row shows the price the
    // building counts for it; a row with an error none.
    struct Case {
        bool error, warning, zeroK5;
        double price;
        int status;
        size_t boxes;
    };
    // Status -1 stands for no finding, 0 for an error alone and 1 once there is a warning, even
    // beside an error. The price follows the error: with both flags set the row gets status 1 but
    // price 0. That case also brings one box here, where the ordinary object window shows two.
    for (const Case& c : {Case{false, false, false, 250000.0, -1, 0}, Case{true, false, false, 0.0, 0, 1},
                          Case{false, true, false, 250000.0, 1, 1}, Case{true, true, false, 0.0, 1, 1},
                          Case{false, false, true, 250000.0, 1, 0}, Case{false, true, true, 250000.0, 1, 1}}) {
        TKaDataClassObject holder(&DC_TEST_MULTI_HOLDER);
        auto* row = new TKaDataClassObject(&DC_MULTI_ITEM);
        // Built by hand and not through AddObject, so it has to be attached to the review and
        // given its section here. The section comes before GetMethod(0), because the methods come
        // from it.
        auto* object = new TKaObject(review->GetAlternative(0));
        object->AttachToReview(review.get());
        object->GetData()->SetString("Name", "Garáž u domu");
        object->SetSection(Catalogue::Get().one);
        object->GetMethod(0)->GetInputData()->SetDouble("Spolecne", 250000.0);
        row->GetBasic("Object") = object;
        holder.GetList("Seznam")->Insert(row);
        // The holder is set as pending data before the owner form is created, so it is already
        // waiting when the form is built.
        SetPendingFormData(&holder, nullptr);
        TKaForm* owner = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        auto* view = new TKaListView(owner);
        view->SetParent(owner);
        view->Reference = "Seznam";
        g.error = c.error;
        g.warning = c.warning;
        g.zeroK5 = c.zeroK5;
        // Opens the dialog on row 0, the one row of the list, and with it on the object stored in
        // that row.
        TFObjekt4Multi* dialog = OpenMultiObjectWindow(view, 0, nullptr);
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->MethodFrame(), nullptr);
        EXPECT_FALSE(dialog->FHeaderFrame1->MetSelection->Visible());
        EXPECT_TRUE(dialog->FHeaderFrame1->VarSelection->Visible());
        boxes.boxes.clear();
        boxes.answers = {KaBox::IdNo};
        bool canClose = false;
        dialog->FormCloseQuery(dialog, canClose);
        g.zeroK5 = false;
        EXPECT_TRUE(canClose);
        EXPECT_EQ(boxes.boxes.size(), c.boxes) << c.error << c.warning << c.zeroK5;
        // The dialog is still open at this point: name, price and status are written by the close
        // query, not by the dialog's destruction.
        EXPECT_EQ(Raw(row->GetString("Nazev")), "Garáž u domu");
        EXPECT_DOUBLE_EQ(row->GetDouble("Cena"), c.price);
        // Read as a signed byte, since a row without findings holds -1.
        EXPECT_EQ(row->GetInt8("Status"), c.status);
        if (!c.error && !c.warning)
            Screenshot(dialog, "objekt_multi");
        // The dialog works on a list view that belongs to owner, so it goes first. The holder, a
        // local variable, outlives both and the messages handled after them.
        delete dialog;
        delete owner;
        VclTest::ProcessMessages();
    }
}

}  // namespace
