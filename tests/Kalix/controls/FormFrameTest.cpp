// Forms and frames: the hand-over of data objects, frames narrowed by their
// Hint, refreshing, notifications among frames and closing with registered
// child windows.
#include "ControlsFixture.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/ExtCtrls.h"
#include "support/MainFormHook.h"

namespace {

using FormFrameTest = ControlsFixture;

// A frame on a form with a label bound to a sub-object item.
class TSubFrame : public TKaFrame {
public:
    // The label has only an item name, "Nazev", and finds its data through the frame that owns it.
    // The same label therefore shows another object's item once the frame is bound to a
    // sub-object.
    explicit TSubFrame(TComponent* owner) : TKaFrame(owner)
    {
        Title = new TKaLabel(this);
        Title->SetParent(this);
        Title->SetReference("Nazev");
    }
    TKaLabel* Title;
    std::vector<std::string> Notes;
    void FrameNotify(TKaCustomFrame* sender, int a, int b) override
    {
        // Each delivery adds one "a,b" entry, so comparing the whole vector catches a doubled
        // notification as well as a missing one.
        Notes.push_back(std::to_string(a) + "," + std::to_string(b));
        TKaFrame::FrameNotify(sender, a, b);
    }
};

// A page that keeps what it saw inside UpdateFrame. Decree starts at -1 to tell "never updated"
// from a decree that was passed in.
class TPage : public TKaMainFrame {
public:
    explicit TPage(TComponent* owner) : TKaMainFrame(owner)
    {
        Label = new TKaLabel(this);
        Label->SetParent(this);
        Label->SetReference("Jmeno");
    }
    TKaLabel* Label;
    int Decree = -1;
    AnsiString TextAtUpdate;
    void UpdateFrame(Byte decree) override
    {
        Decree = decree;
        // The text is copied at this moment because a later look at the label could not tell
        // whether it was read before or after the update.
        TextAtUpdate = Label->Text();
    }
};

TEST_F(FormFrameTest, PendingPairGoesToTheNextFormOnly)
{
    auto data = NewData();
    auto extra = NewData();
    // The pair has to be set before the form is created, since the form picks it up while it is
    // being made. The first form uses it up, so the second one finds nothing.
    SetPendingFormData(data.get(), extra.get());
    TKaForm* first = NewForm();
    EXPECT_EQ(first->DataObject(), data.get());
    EXPECT_EQ(first->ExtraDataObject(), extra.get());
    EXPECT_EQ(GetDataObject(first), data.get());
    EXPECT_EQ(GetExtraDataObject(first), extra.get());
    TKaForm* second = NewForm();
    EXPECT_EQ(second->DataObject(), nullptr);
    // An empty data object hands over neither, and nothing stays pending
    // for an unrelated later form.
    SetPendingFormData(nullptr, extra.get());
    // The extra object was given without a data object, so this form gets neither. The fourth form
    // then shows that the extra object was dropped, not kept waiting.
    TKaForm* third = NewForm();
    EXPECT_EQ(third->DataObject(), nullptr);
    EXPECT_EQ(third->ExtraDataObject(), nullptr);
    TKaForm* fourth = NewForm();
    EXPECT_EQ(fourth->ExtraDataObject(), nullptr);
}

TEST_F(FormFrameTest, FrameNarrowedByItsHintBindsItsControlsToTheSubObject)
{
    auto data = NewData();
    data->GetDataObject("Sub")->SetString("Nazev", "Garáž");
    SetPendingFormData(data.get(), nullptr);
    class TForm1 : public TKaForm {
    public:
        explicit TForm1(TComponent* o) : TKaForm(o)
        {
            // Hint is set after the frame's constructor has finished, so the frame cannot be
            // narrowed in that constructor. The binding has to come later, when the path is known.
            Frame = new TSubFrame(this);
            Frame->SetParent(this);
            Frame->Hint = "Sub";
        }
        TSubFrame* Frame;
    };
    auto* f = NewForm<TForm1>();
    EXPECT_EQ(f->Frame->DataObject(), data->GetDataObject("Sub"));
    // Binding moves the path from Hint to SavedItemPath. That leaves Hint empty while the frame
    // still knows where its sub-object lies.
    EXPECT_TRUE(f->Frame->Hint.IsEmpty());
    EXPECT_EQ(f->Frame->SavedItemPath(), "Sub");
    EXPECT_EQ(f->Frame->Title->Text(), "Garáž");
    EXPECT_EQ(GetDataObject(f->Frame), data->GetDataObject("Sub"));
    // A path naming no sub-object leaves the frame on the owner's object.
    auto* other = CreateComponent<TSubFrame>(f);
    other->SetParent(f);
    other->Hint = "Neni";
    // Dropping the frame's objects makes the refresh bind it again. Its Hint is already empty, so
    // the way back to "Sub" is the saved path, while the other frame falls back to the form's
    // object.
    f->Frame->SetDataObjects(nullptr, nullptr);
    TKaForm::RefreshControls(f, f);
    EXPECT_EQ(other->DataObject(), data.get());
    EXPECT_EQ(f->Frame->DataObject(), data->GetDataObject("Sub"));
}

TEST_F(FormFrameTest, FrameCreatedBeforeTheFormHasDataBindsAtTheFirstRequest)
{
    TKaForm* f = NewForm();
    auto* frame = CreateComponent<TSubFrame>(f);
    frame->SetParent(f);
    frame->Hint = "Sub";
    EXPECT_EQ(frame->DataObject(), nullptr);
    EXPECT_EQ(frame->Hint, "Sub");  // kept for a later loading
    auto data = NewData();
    // No parent control is named here. The pair is left with the form, where the existing frame
    // finds it when it is next asked for its data.
    TKaForm::PrepareFrame(f, nullptr, data.get(), nullptr);
    // A control on the frame asks its owner: the frame binds now.
    EXPECT_EQ(GetDataObject(frame), data->GetDataObject("Sub"));
    EXPECT_EQ(TKaForm::TakeFrameDataObject(f), nullptr);  // taken
}

TEST_F(FormFrameTest, MainFrameTakesThePreparedPairAndUpdatesAfterItsControlsRead)
{
    TKaForm* window = NewForm();
    auto input = NewData();
    input->SetString("Jmeno", "Rodinný dům");
    auto valued = NewData();
    auto* holder = new TPanel(window);
    holder->SetParent(window);
    // The holder, the pair and the decree must all be in place before the page is created, because
    // the page takes them over during its creation. Setting them afterwards would leave this page
    // without them.
    TKaForm::PrepareFrame(window, holder, input.get(), valued.get());
    window->NextFrameDecree = 10;
    auto* page = CreateComponent<TPage>(window);
    EXPECT_EQ(page->Parent(), holder);
    EXPECT_EQ(page->DataObject(), input.get());
    EXPECT_EQ(page->ExtraDataObject(), valued.get());
    EXPECT_EQ(page->Decree, 10);
    // UpdateFrame saw "Rodinný dům", so the label had read its item by then. Code in UpdateFrame
    // may rely on bound controls being filled.
    EXPECT_EQ(page->TextAtUpdate, "Rodinný dům");
    EXPECT_FALSE(page->Visible());
    EXPECT_EQ(TKaForm::TakeFrameDataObject(window), nullptr);
}

TEST_F(FormFrameTest, SetDataObjectsRereadsControlsButNotGridPatterns)
{
    TKaForm* f = NewForm();
    auto* label = new TKaLabel(f);
    label->SetParent(f);
    label->SetReference("Jmeno");
    auto* pattern = new TKaLabel(f);
    pattern->SetParent(f);
    pattern->SetReference("Jmeno");
    pattern->SetControlFunction(cfGridPattern);
    // A text that differs from the item's value, "Nové", so that reading the pattern again would
    // show up as a change.
    pattern->SetText("vzor");
    auto data = NewData();
    data->SetString("Jmeno", "Nové");
    TKaForm::SetDataObjects(f, data.get(), nullptr);
    EXPECT_EQ(label->Text(), "Nové");
    EXPECT_EQ(pattern->Text(), "vzor");
}

TEST_F(FormFrameTest, FrameRefreshSkipsGridControls)
{
    auto data = NewData();
    data->SetString("Jmeno", "A");
    TKaForm* f = NewForm();
    auto* frame = CreateComponent<TSubFrame>(f);
    frame->SetParent(f);
    frame->SetDataObjects(data.get(), nullptr);
    auto* cell = new TKaLabel(frame);
    cell->SetParent(frame);
    cell->SetReference("Jmeno");
    cell->SetControlFunction(cfGridControl);
    auto* normal = new TKaLabel(frame);
    normal->SetParent(frame);
    normal->SetReference("Jmeno");
    // The frame's own refresh passes over the grid cell and fills the normal label, although both
    // are bound to the same item. The form's refresh below has no such exception.
    TKaCustomFrame::RefreshControls(frame);
    EXPECT_EQ(normal->Text(), "A");
    EXPECT_NE(cell->Text(), "A");
    TKaForm::RefreshControls(f, frame);  // the form's refresh reads them
    EXPECT_EQ(cell->Text(), "A");
}

TEST_F(FormFrameTest, NotifyFramesSkipsTheSenderAndReachesNestedFrames)
{
    TKaForm* f = NewForm();
    auto* a = CreateComponent<TSubFrame>(f);
    auto* b = CreateComponent<TSubFrame>(f);
    // Owned by b and not by the form, so it is reached only if the notification goes down into the
    // frames of a frame.
    auto* nested = CreateComponent<TSubFrame>(b);
    NotifyFrames(f, a, 1, -1);
    EXPECT_TRUE(a->Notes.empty());
    EXPECT_EQ(b->Notes, (std::vector<std::string>{"1,-1"}));
    EXPECT_EQ(nested->Notes, (std::vector<std::string>{"1,-1"}));
}

class AppStatusFixture : public FormFrameTest {
protected:
    void SetUp() override
    {
        FormFrameTest::SetUp();
        // Created without an owner, so TearDown has to delete it, and does so before the base
        // fixture cleans up.
        status = new TKaAppStatus(nullptr);
    }
    void TearDown() override
    {
        delete status;
        FormFrameTest::TearDown();
    }
    TKaAppStatus* status = nullptr;
};

TEST_F(AppStatusFixture, ClosingAFormClosesItsRegisteredChildrenOnceAndUnregistersIt)
{
    TKaForm* parent = NewForm();
    Forget(parent);
    std::vector<int> closes(3, 0);
    std::vector<TKaForm*> children;
    for (int i = 0; i < 3; ++i) {
        TKaForm* c = NewForm();
        Forget(c);
        // The index is captured by value because the loop variable is gone when the handler runs.
        // Counting per child shows a second close as 2.
        c->OnClose = [&closes, i](TObject*, TCloseAction&) { ++closes[i]; };
        status->InsertChildWnd(c, parent);
        children.push_back(c);
    }
    status->InsertPopupWnd(parent);
    // A weak pointer does not keep the token alive, so it can tell that the form was freed without
    // touching the form itself.
    std::weak_ptr<int> alive = parent->AliveToken();
    parent->CloseForm();
    EXPECT_EQ(closes, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(status->GetNumChildWnd4Parent(parent), 0u);
    EXPECT_FALSE(status->DeletePopupWnd(parent));  // already unregistered
    // The form may outlive CloseForm until the message queue is worked off, so the token is
    // checked only after that.
    VclTest::ProcessMessages();
    EXPECT_TRUE(alive.expired());  // freed
}

TEST_F(AppStatusFixture, AChildThatRefusesKeepsTheParentOpen)
{
    TKaForm* parent = NewForm();
    TKaForm* child = NewForm();
    status->InsertChildWnd(child, parent);
    // One refusing child is enough: the parent's own query fails and its OnClose never runs. Once
    // the handler is removed, the same query succeeds.
    child->OnCloseQuery = [](TObject*, bool& can) { can = false; };
    bool parentClosed = false;
    parent->OnClose = [&](TObject*, TCloseAction&) { parentClosed = true; };
    parent->QueryCloseForm();
    EXPECT_FALSE(parentClosed);
    EXPECT_FALSE(parent->CloseQuery());
    child->OnCloseQuery = nullptr;
    EXPECT_TRUE(parent->CloseQuery());
}

// Activating a window refreshes what shows the data and edits nothing: the
// activation and refresh hooks run, the edit hook does not.
TEST_F(AppStatusFixture, ClosingTheMainFormTerminatesAndActivationCallsTheHooks)
{
    TKaForm* main = NewForm();
    vestora_test::ScopedHook mainForm = vestora_test::ScopedMainForm(main);
    // Static, because the hook lambdas capture nothing and could not reach local vectors. Static
    // contents survive a repeated run in the same process, hence the clearing below.
    static std::vector<TWinControl*> activated, refreshed, changed;
    activated.clear();
    refreshed.clear();
    changed.clear();
    Globals->OnFormActivated = [](TWinControl* c) { activated.push_back(c); };
    Globals->OnDataRefresh = [](TWinControl* c) { refreshed.push_back(c); };
    Globals->OnControlDataChanged = [](TWinControl* c) { changed.push_back(c); };
    VclTest::ShowAndActivate(main);
    EXPECT_EQ(activated, (std::vector<TWinControl*>{main}));
    EXPECT_EQ(refreshed, (std::vector<TWinControl*>{main}));
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(status->GetActiveWindow(), main);
    main->CloseForm();
    EXPECT_TRUE(Application->Terminated());
    // The main form is put back only after the check, since closing ends the application only for
    // the form registered as the main one.
    mainForm.Restore();
}

TEST_F(FormFrameTest, CallerFormIsTheActiveFormWhenTheWindowIsCreated)
{
    TKaForm* document = NewForm();
    VclTest::ShowAndActivate(document);
    TKaForm* dialog = NewForm();
    // Creates the window without showing it. The document is still the active form at that moment
    // and is remembered as the caller.
    dialog->HandleNeeded();
    EXPECT_EQ(dialog->CallerForm(), document);
}

}  // namespace
