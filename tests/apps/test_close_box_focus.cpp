// An object window closed by its close box while it holds something the
// valuer can mend: after "Ano" in the box the window stays open with the
// focus in the field the first finding names, so that the next key mends it.
#include <string>

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FVynosFrame.h"
#include "methods/VynosovaMetoda.h"

using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class CloseBoxFocusTest : public ValueWalkTest {
protected:
    // The income under 640/2004 with a rent row named "prazdny" whose
    // income is not entered, reopened as the program opens it.
    TFVynosFrame* IncomeWithAnEmptyRow()
    {
        if (!Open<TFVynosFrame>("Výnosová metoda ", 10))
            return nullptr;
        TKaDataObject* in = Input();
        auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
        row->SetString("Nazev", "prazdny");
        in->GetList("Vynosy")->Insert(row);
        in->SetByte("Oceneni", 0);
        in->SetByte("Druh kap", 8);
        in->SetBool("Is auto poz", false);
        in->SetBool("Is auto stavba", false);
        if (!ReopenWindow())
            return nullptr;
        return dynamic_cast<TFVynosFrame*>(window->MethodFrame());
    }
    // Whether the focus is on the control or on a control inside it (the
    // editor of a grid's cell).
    static bool FocusIn(TWinControl* control)
    {
        for (TWinControl* c = VclTest::FocusedControl(); c; c = c->Parent())
            if (c == control)
                return true;
        return false;
    }
    // The close box pressed and the box answered `answer`; the texts of the
    // boxes shown.
    std::string CloseByBox(int answer)
    {
        boxes.Clear();
        boxes.answers = {answer};
        VclTest::CloseWindow(window);
        Settle();
        boxes.answers.clear();
        std::string all;
        for (const std::string& t : boxes.texts)
            all += t + "\n";
        return all;
    }
};

TEST_F(CloseBoxFocusTest, YesPutsTheFocusInTheFieldTheMessageNames)
{
    // The rent row without its income: the grid of the rented spaces.
    TFVynosFrame* f = IncomeWithAnEmptyRow();
    ASSERT_NE(f, nullptr);
    // The focus elsewhere, as the user leaves it.
    f->KaSelection2->SetFocus();
    Settle();
    ASSERT_FALSE(FocusIn(f->KaGrid1));
    std::string asked = CloseByBox(KaBox::IdYes);
    EXPECT_NE(asked.find("není vyplněn výnos v 1. řádku („prazdny“)"), std::string::npos) << U(asked);
    EXPECT_NE(asked.find("Chcete chybu hned napravit?"), std::string::npos) << U(asked);
    ASSERT_TRUE(window->Visible());
    // The grid itself or the editor of its cell.
    EXPECT_TRUE(FocusIn(f->KaGrid1));
    vestora_test::Screenshot(window, "close_box_focus_income_grid");

    // The purpose of the building not chosen: its choice.
    Input()->GetList("Vynosy")->GetItem(0)->GetInternalData()->SetDouble("Hodnota", 1000.0);
    Input()->SetByte("Druh kap", 255);
    f->KaGrid1->SetFocus();
    Settle();
    asked = CloseByBox(KaBox::IdYes);
    EXPECT_NE(asked.find("není zadán účel užití stavby"), std::string::npos) << U(asked);
    ASSERT_TRUE(window->Visible());
    EXPECT_TRUE(FocusIn(f->KaSelection2)) << U(asked);
}

}  // namespace
