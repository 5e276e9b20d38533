// An "other" outdoor work ("Jiné - výměra") with a unit the valuer names:
// the window shows the quantity and the unit price with the whole unit, and
// F9 prints no K5, which the decree does not apply to such an item, and the
// unit whole.
#include <functional>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "platform/vcl/Menus.h"
#include "support/CaptionCheck.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class ValueOutdoorOtherTest : public ValueWalkTest {};

// 60 m² at 1 500 Kč/m²: the base price 90 000 Kč. Neither the review's K5
// of 1,2 nor a Ki applies; KP is 1,000 (the decree's table has no row for
// the municipality, the report says so); no wear: 90 000 Kč.
TEST_F(ValueOutdoorOtherTest, AnOtherItemShowsItsUnitWholeAndPrintsNoK5)
{
    auto* f = Open<TFUpravaFrame>("Uprava ", 9);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.2);
    VclTest::ShowAndActivate(window);
    Settle();
    ASSERT_TRUE(PickFromMenu(f, f->KaSelection1, "Jiné - výměra"));
    ASSERT_TRUE(f->JednotkaPanel->Visible());
    TypeInto(f->KaStringEdit1, "m2 pohl. plochy");
    TypeInto(f->VymeraExpEdit->Edit(), "60");
    TypeInto(f->KaDoubleEdit1, "1500");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit1, "0");
    TypeInto(f->FOpotrebeniFrame1->KaIntEdit2, "80");
    Settle();
    EXPECT_EQ(Raw(f->VymeraExpEdit->ResultLabel()->Text()), "= 60,00 m2 pohl. plochy");
    EXPECT_EQ(Raw(f->JCLabel->Text()), "Kč/m2 pohl. plochy");
    EXPECT_EQ(captiontest::CutCaptions(f->VymeraExpEdit), "");
    EXPECT_EQ(captiontest::CutCaptions(f->JCLabel), "");
    Screenshot(window, "value_outdoor_other_unit");

    const Printed report = Value(true);
    EXPECT_FALSE(report.Has("K5")) << U(report.text);
    EXPECT_FALSE(report.Has("Koeficient změny cen staveb Ki")) << U(report.text);
    for (const char* line : {"Druh úpravy:\tJiné - výměra", "Výměra:\t60,00 m2 pohl. plochy",
                             "Jednotková cena:\t1 500,00 Kč/m2 pohl. plochy",
                             "Základní cena (jednotková cena × množství):\t90 000,- Kč",
                             "Koeficient prodejnosti Kp (příloha č. 36):\t1,0000",
                             "Základní cena upravená:\t90 000,- Kč", "Cena zjištěná:\t90 000,- Kč"})
        EXPECT_TRUE(report.Has(line)) << U(line) << "\n" << U(report.text);
}

}  // namespace
