// The document a control works on: the walk through parents and caller forms
// to the first document window.
#include "ControlsFixture.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

class TPlainDocument : public TKaDocument {
public:
    void Write(TStream*) override {}
    void Read(TStream*) override {}
    TKaForm* CreateWindow() override { return nullptr; }
};

class TOtherDocument : public TPlainDocument {};

// A document window as the review window is one: it shows one document,
// or none yet.
class TDocumentWindow : public TKaForm, public IKaDocumentWindow {
public:
    explicit TDocumentWindow(TComponent* owner) : TKaForm(owner) {}
    TKaDocument* Shown = nullptr;
    TKaDocument* ShownDocument() const override { return Shown; }
};

using OwnerDocumentTest = ControlsFixture;

TEST_F(OwnerDocumentTest, ControlsFindTheDocumentOfTheirWindowThroughTheirParents)
{
    TPlainDocument document;
    auto* window = NewForm<TDocumentWindow>();
    window->Shown = &document;
    auto* panel = Place<TPanel>(window, window, 0, 0, 200, 100);
    auto* inner = Place<TPanel>(panel, window, 0, 0, 100, 50);
    EXPECT_EQ(FindOwnerDocument(inner), &document);
    EXPECT_EQ(FindOwnerDocument(window), &document);
    EXPECT_EQ(FindOwnerDocument<TPlainDocument>(inner), &document);
    // Asked as another document class, the control has none.
    EXPECT_EQ(FindOwnerDocument<TOtherDocument>(inner), nullptr);
    EXPECT_EQ(WindowDocument(window), &document);
    EXPECT_EQ(WindowDocument(panel), nullptr);
    EXPECT_EQ(FindOwnerDocument(nullptr), nullptr);
    EXPECT_EQ(WindowDocument(nullptr), nullptr);
}

TEST_F(OwnerDocumentTest, ADialogFindsTheDocumentOfTheWindowActiveWhenItWasCreated)
{
    TPlainDocument document;
    auto* window = NewForm<TDocumentWindow>();
    window->Shown = &document;
    VclTest::ShowAndActivate(window);
    auto* dialog = NewForm();
    dialog->HandleNeeded();
    ASSERT_EQ(dialog->CallerForm(), window);
    auto* field = Place<TPanel>(dialog, dialog, 0, 0, 100, 20);
    EXPECT_EQ(FindOwnerDocument(field), &document);
    // A library form is no document window: it has no document of its own.
    EXPECT_EQ(WindowDocument(dialog), nullptr);
}

TEST_F(OwnerDocumentTest, TheFirstDocumentWindowAnswersEvenWithoutADocument)
{
    TPlainDocument document;
    auto* outer = NewForm<TDocumentWindow>();
    outer->Shown = &document;
    VclTest::ShowAndActivate(outer);
    // A document window not yet showing its document, created while the
    // other one was active: the walk stops at it.
    auto* empty = NewForm<TDocumentWindow>();
    empty->HandleNeeded();
    ASSERT_EQ(empty->CallerForm(), outer);
    auto* field = Place<TPanel>(empty, empty, 0, 0, 100, 20);
    EXPECT_EQ(FindOwnerDocument(field), nullptr);
}

// A dialog whose calling window has gone since (closed and freed): the walk
// stops there, it does not ask the freed window.
TEST_F(OwnerDocumentTest, ADialogWhoseCallerHasGoneHasNoDocument)
{
    TPlainDocument document;
    auto* window = NewForm<TDocumentWindow>();
    window->Shown = &document;
    VclTest::ShowAndActivate(window);
    auto* dialog = NewForm();
    dialog->HandleNeeded();
    ASSERT_EQ(dialog->CallerForm(), window);
    auto* field = Place<TPanel>(dialog, dialog, 0, 0, 100, 20);
    ASSERT_EQ(FindOwnerDocument(field), &document);
    Forget(window);
    delete window;
    VclTest::ProcessMessages();
    EXPECT_EQ(FindOwnerDocument(field), nullptr);
}

// The calling window freed and another one made in its place, at the same
// address and on the screen: the dialog's caller has gone all the same,
// and the new window's document is not the dialog's.
TEST_F(OwnerDocumentTest, ADialogsFreedCallerIsNotTheWindowMadeInItsPlace)
{
    TPlainDocument document, other;
    auto* window = NewForm<TDocumentWindow>();
    window->Shown = &document;
    VclTest::ShowAndActivate(window);
    auto* dialog = NewForm();
    dialog->HandleNeeded();
    ASSERT_EQ(dialog->CallerForm(), window);
    auto* field = Place<TPanel>(dialog, dialog, 0, 0, 100, 20);
    Forget(window);
    const void* freed = window;
    delete window;
    // The allocator hands the freed block to the next object of its size.
    auto* next = NewForm<TDocumentWindow>();
    next->Shown = &other;
    ASSERT_EQ(static_cast<const void*>(next), freed);
    EXPECT_EQ(dialog->CallerForm(), nullptr);
    EXPECT_EQ(FindOwnerDocument(field), nullptr);
    EXPECT_EQ(FindOwnerDocument(dialog), nullptr);
    // A new form made now calls from the window active then.
    VclTest::ShowAndActivate(next);
    auto* second = NewForm();
    second->HandleNeeded();
    EXPECT_EQ(FindOwnerDocument(second), &other);
}

TEST_F(OwnerDocumentTest, FormsWithoutADocumentWindowGiveNone)
{
    auto* form = NewForm();
    VclTest::ShowAndActivate(form);
    auto* dialog = NewForm();
    dialog->HandleNeeded();
    auto* field = Place<TPanel>(dialog, dialog, 0, 0, 100, 20);
    EXPECT_EQ(FindOwnerDocument(field), nullptr);
}

}  // namespace
