// The income frames in real object windows: the income rows keep area,
// rent and income consistent, the land and building panels follow the
// owner and the kind of valuation, the automatic land price writes no
// placeholder, a purpose of the later list maps to the earlier one, the
// method prices what was edited, and the income sub-frame of the buildings
// shows the rate or the use purpose by decree.
#include <cmath>
#include <map>
#include <memory>

#include "KindsFixture.h"
#include "support/CaptionCheck.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaListView.h"
#include "methods/BytyVBudovach.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FVynosAdminFrame.h"
#include "frames/buildings/FVynosFrame.h"
#include "methods/VynosovaMetoda.h"
#include "model/MethodPriceResult.h"
#include "platform/vcl/NumberFormat.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// OpenIncome leaves review, object and window set by either of its two ways, and the tests then
// edit through the frame or through Input().
class IncomeFrameTest : public KindFrameTest {
protected:
    // The income method of the decree in an object window; the review types
    // offer it from 540/2002 on, so under the earlier decrees the object's
    // method is given the variant as an older document holds it.
    TFVynosFrame* OpenIncome(unsigned char d)
    {
        // From 8 on the common Open builds everything. Below that the review, the object and the
        // method's descriptor are put together here, and Reopen shows the result.
        if (d >= 8)
            return Open<TFVynosFrame>("Výnosová metoda ", d);
        review = std::make_unique<TKaReview>(GetDecreeReviewType(d));
        TKaMSection* section = review->GetReviewType()->FindSectionByGroup("SG_OBJEKTY");
        EXPECT_NE(section, nullptr);
        object = review->GetAlternative(0)->AddObject(section);
        // A descriptor of the test's own that lists the decree's variant.
        static std::map<unsigned char, std::unique_ptr<TKaMethodDesc>> descriptors;
        // The method gets a bare pointer to the descriptor, so the descriptor must live at least
        // as long as the object; the static map keeps it past the end of the test. It is built
        // once for each decree: five openings under 7 share one descriptor.
        auto& desc = descriptors[d];
        if (!desc) {
            desc = std::make_unique<TKaMethodDesc>("TestVynosovaMetoda", "Výnosová metoda");
            desc->AddVariantById((std::string("Výnosová metoda ") + DecreeShortNumber(d)).c_str());
        }
        object->GetMethod(0)->SetDescriptor(desc.get());
        return Reopen();
    }
    // Opens a window on the current object without rebuilding it, so after CloseWindow a test sees
    // the stored record through a fresh frame. Gives null when no window opens or its frame is of
    // another type; earlier frame pointers must not be used after the close.
    TFVynosFrame* Reopen()
    {
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1000, 760);
        VclTest::ProcessMessages();
        return dynamic_cast<TFVynosFrame*>(window->MethodFrame());
    }
    // Puts a row straight into the named list, with NAN for an empty value. Nothing is derived and
    // the grid is not told, so callers follow with GetData and, where a figure is to be computed,
    // OnDataChanged.
    TKaDataObject* AddRow(const char* list, double a, double j, double h)
    {
        auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
        row->SetDouble("Vymera", a);
        row->SetDouble("JCena", j);
        row->SetDouble("Hodnota", h);
        Input()->GetList(list)->Insert(row);
        return row;
    }
};

// Columns 3, 5 and 8 are the edits of area, rent and income. Here a zero rent counts as not given
// when the income is edited: 3000 / 20 puts 150 in its place.
TEST_F(IncomeFrameTest, RowsKeepAreaRentAndIncomeConsistent)
{
    auto* f = OpenIncome(10);
    ASSERT_NE(f, nullptr);
    struct Case {
        double a, j, h;
        int col;
        double a2, j2, h2;
    };
    const double N = NAN;
    // The first case multiplies, 80 * 1250 = 100000, and the second divides for the missing area,
    // 50000 / 1250 = 40. Cases four to six lack a usable divisor, zero or empty, and must come
    // back unchanged. The last one shows the rounding to two decimals, 1000 / 3 = 333.33.
    for (const Case& c : {Case{80, 1250, N, 5, 80, 1250, 100000}, Case{N, 1250, 50000, 8, 40, 1250, 50000},
                          Case{20, 0, 3000, 8, 20, 150, 3000}, Case{0, N, 500, 3, 0, N, 500},
                          Case{N, 0, 500, 5, N, 0, 500}, Case{N, N, 500, 8, N, N, 500},
                          Case{3, N, 1000, 3, 3, 333.33, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.j << " " << c.h << " col " << c.col);
        TKaDataObject* row = AddRow("Vynosy", c.a, c.j, c.h);
        f->KaGrid1->GetData();
        const int r = Input()->GetList("Vynosy")->GetSize() - 1;
        // Stands in for the user's edit: the handler is told the column and row and works on the
        // values already in the record.
        f->KaGrid1->OnDataChanged(f->KaGrid1, c.col, r);
        auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || std::fabs(x - y) < 1e-9; };
        EXPECT_TRUE(same(row->GetDouble("Vymera"), c.a2)) << row->GetDouble("Vymera");
        EXPECT_TRUE(same(row->GetDouble("JCena"), c.j2)) << row->GetDouble("JCena");
        EXPECT_TRUE(same(row->GetDouble("Hodnota"), c.h2)) << row->GetDouble("Hodnota");
    }
    f->KaGrid1->GetData();
    // Areas, rents and incomes as their edits show a typed figure.
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 0)), "100\xA0" "000,00");
    // Rows keep the order of the cases, so row 1 is the second case with its derived area, and row
    // 5 below is the sixth, with an empty rent.
    EXPECT_EQ(Raw(f->KaGrid1->Cells(3, 1)), "40,00");
    // An empty value shows an empty cell; the trailing row only the texts.
    EXPECT_EQ(Raw(f->KaGrid1->Cells(5, 5)), "");
    const int last = f->KaGrid1->RowCount() - 1;
    EXPECT_EQ(Raw(f->KaGrid1->Cells(0, last)), "Název:");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, last)), "");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(6, last)), "Kč/m2");
    EXPECT_EQ(Raw(f->KaGrid1->Cells(9, last)), "Kč");
}

// The captions between the income fields ("Název:", "Výměra:", "Nájem:",
// "Výnos:", "Kč") are shown whole in their columns, and the grid shows all
// its columns.
TEST_F(IncomeFrameTest, TheIncomeGridsCaptionsAreWhole)
{
    auto* f = OpenIncome(10);
    ASSERT_NE(f, nullptr);
    for (TKaGrid* g : {f->KaGrid1, f->KaGrid2}) {
        g->GetData();
        // The trailing row carries the fixed texts and no figures, so measuring it tests the
        // captions themselves.
        const int last = g->RowCount() - 1;
        int total = 0;
        for (int c = 0; c < g->ColCount(); ++c) {
            const AnsiString text = g->Cells(c, last);
            // Four more than the bare text width is asked for, so a caption that just touches the
            // column's edge fails too.
            EXPECT_GE(g->ColWidths(c), captiontest::TextWidthIn(g->Font(), text) + 4) << Raw(text);
            total += g->ColWidths(c);
        }
        EXPECT_LE(total, g->ClientWidth());
    }
    Screenshot(window, "income_frame_640");
}

// Goes through the keyboard, where the test above calls the handler itself: the first figure
// creates the row on the trailing line, and the second lets the income be derived.
TEST_F(IncomeFrameTest, TypedIncomeRowIsDerived)
{
    auto* f = OpenIncome(10);
    ASSERT_NE(f, nullptr);
    f->KaGrid1->SetFocus();
    ASSERT_TRUE(f->KaGrid1->NewSelection(3, 0));
    VclTest::ProcessMessages();
    VclTest::TypeText("80");
    VclTest::ProcessMessages();
    ASSERT_EQ(Input()->GetList("Vynosy")->GetSize(), 1);
    ASSERT_TRUE(f->KaGrid1->NewSelection(5, 0));
    VclTest::ProcessMessages();
    VclTest::TypeText("1250");
    VclTest::ProcessMessages();
    // Moves off the rent cell before the record is read, so that the typed rent is no longer in an
    // open editor.
    ASSERT_TRUE(f->KaGrid1->NewSelection(1, 0));
    VclTest::ProcessMessages();
    TKaDataObject* row = Input()->GetList("Vynosy")->GetItem(0)->GetInternalData();
    EXPECT_DOUBLE_EQ(row->GetDouble("Vymera"), 80.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("JCena"), 1250.0);
    EXPECT_DOUBLE_EQ(row->GetDouble("Hodnota"), 100000.0);
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 0)), "100\xA0" "000,00");
}

TEST_F(IncomeFrameTest, LandPanelsFollowOwnerAndValuation)
{
    auto* f = OpenIncome(10);
    ASSERT_NE(f, nullptr);
    // Under decree 10 Panel5 shows and Panel4 does not; the use purpose test below finds the
    // reverse under 7.
    EXPECT_TRUE(f->Panel5->Visible());
    EXPECT_FALSE(f->Panel4->Visible());
    EXPECT_FALSE(f->Panel7->Visible());
    EXPECT_TRUE(f->Panel8->Visible());
    // New: the building's price is taken over, from the list of cost valuations.
    EXPECT_TRUE(f->KaPanel4->Visible());
    EXPECT_FALSE(f->KaDoubleEdit7->Visible());
    Screenshot(window, "structure_vynos_640");
    Byte off = 0, on = 1;
    f->KaCheckBox1->SetData(&off, sopWrite);
    EXPECT_TRUE(f->Panel7->Visible());
    EXPECT_FALSE(f->Panel8->Visible());
    f->KaCheckBox1->SetData(&on, sopWrite);
    int kind = 2;
    f->KaSelection3->SetData(&kind, sopWrite);
    EXPECT_FALSE(f->Panel8->Visible());
    EXPECT_FALSE(f->KaPanel3->Visible());
    // Panel8 depends on both the check box and the kind. Setting the box again while kind 2 is
    // chosen must not bring the panel back, which it would if the box's handler looked at the box
    // alone.
    f->KaCheckBox1->SetData(&on, sopWrite);
    EXPECT_FALSE(f->Panel8->Visible());
    kind = 1;
    f->KaSelection3->SetData(&kind, sopWrite);
    // The box is still ticked, so leaving kind 2 is enough to show Panel8 again.
    EXPECT_TRUE(f->Panel8->Visible());
    EXPECT_TRUE(f->KaPanel3->Visible());
    // A panel that appears must join directly below its neighbour, with no gap or overlap.
    EXPECT_EQ(f->KaPanel3->Top(), f->KaPanel1->Top() + f->KaPanel1->Height());
    kind = 0;
    f->KaSelection3->SetData(&kind, sopWrite);
    EXPECT_FALSE(f->KaPanel3->Visible());
    // The building's cost price entered by hand.
    f->KaCheckBox3->SetData(&off, sopWrite);
    EXPECT_TRUE(f->KaDoubleEdit7->Visible());
    EXPECT_FALSE(f->KaPanel4->Visible());
}

TEST_F(IncomeFrameTest, AutomaticLandPriceWritesNoPlaceholder)
{
    auto* f = OpenIncome(9);
    ASSERT_NE(f, nullptr);
    Byte off = 0, on = 1;
    f->KaCheckBox2->SetData(&off, sopWrite);
    EXPECT_TRUE(f->KaDoubleEdit6->Enabled());
    EXPECT_FALSE(f->AutoPozLabel->Visible());
    // Typed while the edit is still enabled; the automatic price is switched on afterwards, so the
    // check at the end shows whether the switch overwrote the record.
    double price = 250000.0;
    f->KaDoubleEdit6->SetData(&price, sopWrite);
    f->KaCheckBox2->SetData(&on, sopWrite);
    EXPECT_FALSE(f->KaDoubleEdit6->Enabled());
    EXPECT_FALSE(f->KaDoubleEdit13->Enabled());
    EXPECT_TRUE(f->AutoPozLabel->Visible());
    // What the user typed stays until the calculation takes the land over.
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Cena poz"), 250000.0);
    EXPECT_NE(Input()->GetDouble("Cena poz"), 123456.0);
}

// Each purpose of the later list has a kind of the earlier one to stand for it, such as 10 shown
// as 4, while a kind like 3 that is already in the earlier list shows as itself. A number with no
// counterpart, 11, gives -1.
TEST_F(IncomeFrameTest, LaterUsePurposeShownAsTheEarlierKind)
{
    struct Case {
        unsigned stored, shown;
    };
    for (const Case& c : {Case{10, 4}, Case{8, 3}, Case{9, 2}, Case{7, 0}, Case{3, 3}}) {
        SCOPED_TRACE(c.stored);
        auto* f = OpenIncome(7);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->Panel5->Visible());
        EXPECT_TRUE(f->Panel4->Visible());
        // Written to the record behind the open frame, so the window has to be closed and opened
        // again for a new frame to read it.
        Input()->SetByte("Druh kap", static_cast<Byte>(c.stored));
        CloseWindow();
        f = Reopen();
        ASSERT_NE(f, nullptr);
        // Shown as the earlier kind, kept as stored until the valuer picks.
        EXPECT_EQ(Input()->GetByte("Druh kap"), c.stored);
        // The selection and the record are meant to differ here: with 10 stored, the control says
        // 4. Merely opening an older document must not change its data.
        EXPECT_EQ(f->KaSelection2->CurrentValue(), static_cast<std::int32_t>(c.shown));
        CloseWindow();
    }
    EXPECT_EQ(TFVynosFrame::EarlierUsePurpose(11), -1);
}

TEST_F(IncomeFrameTest, TheMethodPricesWhatWasEdited)
{
    // 120000 Kč of incomes less 30000 Kč of costs, blocks of flats at 4 %
    // under 640/2004: 2250000 Kč.
    auto* f = OpenIncome(10);
    ASSERT_NE(f, nullptr);
    Byte off = 0;
    // With both boxes off, the land and building prices are not taken over automatically, which
    // leaves the incomes and costs set here to decide the result.
    f->KaCheckBox2->SetData(&off, sopWrite);
    f->KaCheckBox3->SetData(&off, sopWrite);
    int kind = 8;
    f->KaSelection2->SetData(&kind, sopWrite);
    double costs = 30000.0;
    f->KaDoubleEdit10->SetData(&costs, sopWrite);
    AddRow("Vynosy", 80, 1500, NAN);
    f->KaGrid1->GetData();
    // The income was inserted empty; this call derives 80 * 1500 = 120000. Less the costs that
    // leaves 90000, and 90000 / 0.04 = 2250000.
    f->KaGrid1->OnDataChanged(f->KaGrid1, 5, 0);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(object->GetMethod(0)->Calculate(r), 2250000.0);
}

TEST_F(IncomeFrameTest, CostValuationRowOpensOnItsMethod)
{
    auto* f = OpenIncome(10);
    ASSERT_NE(f, nullptr);
    f->KaListView1->GetData();
    // The list of valuations starts empty, so the double click on the view's last line is what
    // adds the single entry checked below.
    TRect line = f->KaListView1->ItemRect(f->KaListView1->Items()->Count() - 1);
    VclTest::DoubleClick(f->KaListView1, line.left + 20, (line.top + line.bottom) / 2);
    VclTest::ProcessMessages();
    TKaList* list = Input()->GetList("Seznam");
    ASSERT_EQ(list->GetSize(), 1);
    TKaObject* o = NestedObject(list->GetItem(0)->GetInternalData());
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_EQ(o->GetMethod(0)->GetDescriptor(), IncomeAdminDesc(10));
    // The click opened a second window, owned by Application and not tracked by the fixture. It is
    // found by type, checked to show the nested object, and closed here so that it does not
    // outlive that object. The loop must stop after the deletion, since the component list has
    // changed under its index.
    for (int i = 0; Application && i < Application->ComponentCount(); ++i)
        if (auto* d = dynamic_cast<TFObjekt4Multi*>(Application->Components(i))) {
            EXPECT_EQ(d->Object(), o);
            if (KalixBasedApplication)
                KalixBasedApplication->DeleteWnd(d);
            delete d;
            break;
        }
    VclTest::ProcessMessages();
}

// Mode 0 hides the sub-frame, 1 shows the rate and 2 the use purpose. The same building kind
// passes through all three: 1 under decree 2, 2 under 4 and 0 under 10.
TEST_F(IncomeFrameTest, BuildingsIncomeSubFrameByDecree)
{
    struct Case {
        const char* stem;
        unsigned char d;
        int mode;
    };
    for (const Case& c : {Case{"Budova ", 4, 2}, Case{"Budova ", 2, 1}, Case{"Budova ", 10, 0}, Case{"Domek ", 1, 1},
                          Case{"Garáž ", 5, 2}, Case{"Jina stavba ", 3, 2}, Case{"Jina stavba ", 8, 0}}) {
        SCOPED_TRACE(std::string(c.stem) + DecreeShortNumber(c.d));
        TFrame* frame = Open<TFrame>(c.stem, c.d);
        ASSERT_NE(frame, nullptr);
        TFVynosAdminFrame* v = nullptr;
        // Each frame class has its own sub-frame member, so the casts are tried in turn; v stays
        // null for a frame of another class and the check below stops the test.
        if (auto* b = dynamic_cast<TFBudovaKindFrame*>(frame))
            v = b->FVynosAdminFrame1;
        else if (auto* h = dynamic_cast<TFDomekKindFrame*>(frame))
            v = h->FVynosAdminFrame1;
        else if (auto* o = dynamic_cast<TFJinaStavbaFrame*>(frame))
            v = o->FVynosAdminFrame1;
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Mode(), c.mode);
        EXPECT_EQ(v->Visible(), c.mode != 0);
        if (c.mode) {
            // The tick may open or close KaPanel2 but must not disturb the choice between rate and
            // purpose, so the mode's controls are checked in both states.
            for (Byte tick : {Byte(0), Byte(1)}) {
                v->KaCheckBox1->SetData(&tick, sopWrite);
                EXPECT_EQ(v->KaPanel2->Visible(), tick == 1);
                EXPECT_EQ(v->KaSelection1->Visible(), c.mode == 2);
                EXPECT_EQ(v->DruhLabel->Visible(), c.mode == 2);
                EXPECT_EQ(v->KaDoubleEdit9->Visible(), c.mode == 1);
                EXPECT_EQ(v->KapLabel->Visible(), c.mode == 1);
            }
            if (std::string(c.stem) == "Budova " && c.d == 4)
                Screenshot(window, "kind_budova_127_vynos");
        }
        CloseWindow();
    }
}

}  // namespace
