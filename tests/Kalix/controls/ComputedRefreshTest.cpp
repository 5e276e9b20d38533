// Showing what a document computed after an edit: the focus rule of the
// refresh (a field being typed into keeps its text, one the focus only rests
// on shows its item), no undo record of the refresh, and only the windows
// of the edited document refreshed.
#include "EditFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/core/Kaappstatut.h"

namespace {

class TRefreshedDocument : public TKaDocument {
public:
    void Write(TStream*) override {}
    void Read(TStream*) override {}
    TKaForm* CreateWindow() override { return nullptr; }
};

// A document window whose fields show what its document computed.
class TRefreshedWindow : public TKaForm, public IKaDocumentWindow, public TKaComputedFields {
public:
    explicit TRefreshedWindow(TComponent* owner) : TKaForm(owner) {}
    TKaDocument* Shown = nullptr;
    TKaDocument* ShownDocument() const override { return Shown; }
};

using ComputedRefreshTest = EditFixture;

// The rule alone, on one field: typed into, it keeps the text; the focus
// only resting on it (after Escape, say), it shows the item; left, too.
TEST_F(ComputedRefreshTest, AFieldBeingTypedIntoKeepsItsTextAndAnyOtherShowsItsItem)
{
    data->SetDouble("Double", 12.5);
    auto* a = Field<TKaDoubleEdit>("Double");
    auto* b = Field<TKaIntEdit>("Int32", 200);
    b->SetIntType(itInt32);
    Show();
    Focus(a);
    Type("7");
    ASSERT_EQ(a->Status(), msEdited);
    data->SetDouble("Double", 40.0);
    ShowComputedItem(a);
    EXPECT_EQ(a->Text(), "7");
    ShowComputedFields(form);
    EXPECT_EQ(a->Text(), "7");
    Press(VK_ESCAPE);
    ASSERT_NE(a->Status(), msEdited);
    ASSERT_EQ(VclTest::FocusedControl(), a);
    data->SetDouble("Double", 41.0);
    ShowComputedItem(a);
    EXPECT_EQ(a->Text(), "41");
    Focus(b);
    data->SetDouble("Double", 42.0);
    ShowComputedFields(form);
    EXPECT_EQ(a->Text(), "42");
}

// A typed value whose edit computes another item, shown after the edit:
// the undo list holds the typed value alone, as one record.
TEST_F(ComputedRefreshTest, TheRefreshAfterAnEditRecordsNothingToUndo)
{
    data->SetInt32("Int32", 1);
    data->SetDouble("Double", 1.0);
    auto* a = Field<TKaIntEdit>("Int32");
    a->SetIntType(itInt32);
    auto* b = Field<TKaDoubleEdit>("Double", 200);
    auto* c = Field<TKaIntEdit>("Word", 400);
    c->SetIntType(itWord);
    static TKaDataObject* computed = nullptr;
    static TKaForm* shown = nullptr;
    computed = data.get();
    shown = form;
    // The document's computation: the double is twice the number.
    Globals->OnControlDataChanged = [](TWinControl*) {
        computed->SetDouble("Double", computed->GetInt32("Int32") * 2.0);
        computed->SetWord("Word", static_cast<unsigned short>(computed->GetInt32("Int32") + 1));
        ShowComputedFields(shown);
        ShowComputedFigures();
    };
    Show();
    Focus(a);
    Type("21");
    Press(VK_TAB);
    EXPECT_EQ(data->GetInt32("Int32"), 21);
    EXPECT_EQ(b->Text(), "42");
    EXPECT_EQ(c->Text(), "22");
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].Control, a->Handle());
    EXPECT_FALSE(stack->Paused());
    Globals->OnControlDataChanged = nullptr;
}

// Two documents' windows: the refresh after an edit of one shows that
// one's figures and leaves the other's window as it is.
TEST_F(ComputedRefreshTest, OnlyTheWindowsOfTheEditedDocumentAreRefreshed)
{
    TRefreshedDocument first, second;
    TKaDataClassObject firstData(&DC_EDIT_TEST), secondData(&DC_EDIT_TEST);
    firstData.SetDouble("Double", 1.0);
    secondData.SetDouble("Double", 2.0);
    const auto window = [this](TKaDocument* document, TKaDataObject* d, int left) {
        SetPendingFormData(d, nullptr);
        auto* w = NewForm<TRefreshedWindow>();
        w->Shown = document;
        w->SetBounds(left, 0, 300, 100);
        auto* f = new TKaDoubleEdit(w);
        f->SetParent(w);
        f->SetReference("Double");
        VclTest::ShowAndActivate(w);
        f->GetData();
        return f;
    };
    TKaDoubleEdit* a = window(&first, &firstData, 0);
    TKaDoubleEdit* b = window(&second, &secondData, 320);
    ASSERT_EQ(FindOwnerDocument(a), &first);
    ASSERT_EQ(FindOwnerDocument(b), &second);
    firstData.SetDouble("Double", 11.0);
    secondData.SetDouble("Double", 12.0);
    ShowComputedFigures(&first);
    EXPECT_EQ(a->Text(), "11");
    EXPECT_EQ(b->Text(), "2");
    ShowComputedFigures(&second);
    EXPECT_EQ(b->Text(), "12");
}

}  // namespace
