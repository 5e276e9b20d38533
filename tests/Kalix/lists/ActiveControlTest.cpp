// Committing the pending edit of a form's active control before a command.
#include "GridFixture.h"
#include "Kalix/lists/KaActiveControl.h"

namespace {

// Puts a grid with rows A and B on a shown, active form and gives it the focus, since the commit
// under test works through the form's active control.
class ActiveControlTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        AddRow("A", 1, false);
        AddRow("B", 2, false);
        g = MakeGrid(rtSeqEditor);
        VclTest::ShowAndActivate(form);
        g->SetFocus();
        VclTest::ProcessMessages();
    }
    TKaGrid* g = nullptr;
};

TEST_F(ActiveControlTest, ACellBeingEditedIsStoredThroughItsGrid)
{
    ASSERT_TRUE(g->NewSelection(1, 1));
    VclTest::ProcessMessages();
    ASSERT_NE(g->Editor(), nullptr);
    VclTest::TypeText("Sklep");
    VclTest::ProcessMessages();
    TKaWinControl* editor = g->Editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Status(), msEdited);
    // The whole editor text is kept for the comparison, because the test only requires that
    // "Sklep" occurs in it.
    const AnsiString typed = editor->Text();
    ASSERT_NE(typed.Pos("Sklep"), 0);
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "B");  // not stored yet

    EXPECT_TRUE(CommitActiveControl(form));
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), typed);
    EXPECT_EQ(g->Cells(1, 1), typed);
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "A");
}

TEST_F(ActiveControlTest, AnInactiveFormOrNoFormChangesNothing)
{
    TKaForm* other = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    // This form was never shown or activated. The commit still answers true, as it does for null,
    // so having nothing to commit does not stop a command.
    EXPECT_TRUE(CommitActiveControl(other));
    EXPECT_TRUE(CommitActiveControl(nullptr));
    delete other;
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "A");
}

}  // namespace
