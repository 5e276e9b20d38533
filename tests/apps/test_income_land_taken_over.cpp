// The land price and area that the income method takes over from the land
// valued in the review ("Převzít cenu pozemku automaticky"): the object
// window shows the figures the calculation takes over, when it opens and
// after F9, and the document keeps what it stores.
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kalist.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FVynosFrame.h"
#include "methods/Pozemky.h"
#include "methods/VynosovaMetoda.h"
#include "platform/vcl/Streams.h"

using valuetest::Printed;
using valuetest::ValueWalkTest;

namespace {

class IncomeTakenOverTest : public ValueWalkTest {
protected:
    // The review as its file would hold it.
    std::string IncomeTakenOverBytes()
    {
        TMemoryStream s;
        review->Write(&s);
        return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    }
    std::string IncomeTakenOverText(TKaDoubleEdit* e) { return std::string(e->Text().c_str()); }
};

// 640/2004. The land of the review: one price-map row of 1 000 m² at 150
// Kč/m² = 150 000 Kč. The income object, on its own land, takes the land
// price over; its file still holds the figures of an earlier valuation
// (80 000 Kč, 400 m²). Opened, the window shows 150 000 Kč and 1 000 m²;
// the price map raised to 200 Kč/m², F9 shows 200 000 Kč. The stored
// figures stay, and the document does not change.
TEST_F(IncomeTakenOverTest, TheWindowShowsTheLandPriceTheCalculationTakesOver)
{
    ASSERT_NE(Open<TFVynosFrame>("Výnosová metoda ", 10), nullptr);
    TKaDataObject* in = Input();
    auto* income = new TKaDataClassObject(&DC_VYNOS_ITEM);
    income->SetString("Nazev", "Nájem bytů");
    income->SetDouble("Hodnota", 120000.0);
    in->GetList("Vynosy")->Insert(income);
    in->SetByte("Oceneni", 0);
    in->SetByte("Druh kap", 8);
    in->SetBool("Poz same owner", true);
    in->SetBool("Is auto poz", true);
    in->SetDouble("Cena poz", 80000.0);
    in->SetDouble("Celk vymera", 400.0);
    in->SetDouble("Real vymera", 200.0);
    in->SetBool("Is auto stavba", false);
    in->SetDouble("Nakl cena", 1000000.0);
    in->SetDouble("Nakl cena bez opot", 1200000.0);
    in->SetWord("Zivotnost", 30);
    in->SetDouble("Opravy", 0.5);

    TKaObject* land = review->GetAlternative(0)->AddObject(review->GetReviewType()->FindSectionByGroup("SG_POZEMKY"));
    ASSERT_NE(land, nullptr);
    land->GetData()->SetString("Name", "Pozemky");
    TKaDataObject* plot = AddLandRow(land->GetMethod(0), "Stav3");
    ASSERT_NE(plot, nullptr);
    plot->SetByte("Typ", 3);
    plot->SetDouble("Rozloha", 1000.0);
    plot->SetDouble("Jedn cena", 150.0);

    const std::string before = IncomeTakenOverBytes();
    review->Saved = true;
    ASSERT_NE(ReopenWindow(), nullptr);
    auto* f = dynamic_cast<TFVynosFrame*>(window->MethodFrame());
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->Panel8->Visible());
    EXPECT_FALSE(f->KaDoubleEdit6->Enabled());
    EXPECT_EQ(IncomeTakenOverText(f->KaDoubleEdit6), "150\xA0" "000,00");
    EXPECT_EQ(IncomeTakenOverText(f->KaDoubleEdit13), "1\xA0" "000,00");
    shelltest::Screenshot(window, "income_land_taken_over_opened");
    EXPECT_EQ(IncomeTakenOverBytes(), before);

    plot->SetDouble("Jedn cena", 200.0);
    const std::string raised = IncomeTakenOverBytes();
    const Printed p = Value(true);
    ASSERT_FALSE(p.text.empty());
    EXPECT_EQ(IncomeTakenOverText(f->KaDoubleEdit6), "200\xA0" "000,00");
    EXPECT_EQ(IncomeTakenOverText(f->KaDoubleEdit13), "1\xA0" "000,00");
    shelltest::Screenshot(window, "income_land_taken_over_after_f9");

    EXPECT_EQ(IncomeTakenOverBytes(), raised);
    EXPECT_TRUE(review->Saved);
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena poz"), 80000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("Celk vymera"), 400.0);
}

}  // namespace
