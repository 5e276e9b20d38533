// The easement frame on a form bound to a new easement: the variant's
// panels and the rows' area, unit price and total kept consistent.
#include <cmath>

#include "KindsFixture.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FBremenaFrame.h"
#include "methods/VecnaBremena.h"

namespace {

// Hosts the frame on a bare form instead of an object window. The fixture keeps the record in
// data, while f is owned by form, so the frame is never deleted on its own.
class EasementFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record is set as pending before the form is created, so that it is already in place
        // when the form and then the frame are built. Swapping these steps would build them with
        // no record waiting.
        data = std::make_unique<TKaDataClassObject>(&DC_VECNA_BREMENA);
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 900, 700);
        f = CreateComponent<TFBremenaFrame>(form);
        f->SetParent(form);
        f->SetAlign(alClient);
        f->SetVisible(true);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        // Deleting the form takes its frame along. The record is a member of the fixture, so it
        // outlives TearDown and is still there while the controls bound to it are destroyed.
        delete form;
        VclTest::ProcessMessages();
    }
    // Fills the three figures directly, without any handler running, so a test can start from an
    // inconsistent row. NAN stands for an empty value. The tests read the results through the
    // returned pointer after the list has taken the row, so the list must hold this very object.
    TKaDataObject* AddRow(const char* list, double a, double j, double k)
    {
        TKaList* l = data->GetList(list);
        auto* row = new TKaDataClassObject(l ? data->GetListClass(list) : nullptr);
        row->SetDouble("Vymera", a);
        row->SetDouble("JCena", j);
        row->SetDouble("KCena", k);
        l->Insert(row);
        return row;
    }
    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    TFBremenaFrame* f = nullptr;
};

TEST_F(EasementFrameTest, RowsKeepAreaPriceAndTotalConsistent)
{
    struct Case {
        double a, j, k;
        int col;
        bool derived;
        double a2, j2, k2;
    };
    const double N = NAN;
    for (const Case& c : {Case{120, 15.5, N, 5, true, 120, 15.5, 1860.0}, Case{3, N, 1000, 7, true, 3, 333.33, 1000},
                          Case{N, 25, 1000, 7, true, 40, 25, 1000}, Case{0, N, 1000, 3, false, 0, N, 1000},
                          Case{N, N, 1000, 7, false, N, N, 1000}, Case{2, N, 7, 3, true, 2, 3.5, 7}}) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.j << " " << c.k << " col " << c.col);
        TKaDataObject* row = AddRow("O Najem", c.a, c.j, c.k);
        // The row went into the list behind the grid's back, so the grid re-reads the data before
        // the handler is called with the new row's index.
        f->KaGrid1->GetData();
        const int r = data->GetList("O Najem")->GetSize() - 1;
        f->KaGrid1->OnDataChanged(f->KaGrid1, c.col, r);
        // NaN does not equal itself, so two empty values need their own test. The tolerance is
        // tight enough that an unrounded 333.3333 would not pass for 333.33.
        auto same = [](double x, double y) { return (std::isnan(x) && std::isnan(y)) || std::fabs(x - y) < 1e-9; };
        EXPECT_TRUE(same(row->GetDouble("Vymera"), c.a2)) << row->GetDouble("Vymera");
        EXPECT_TRUE(same(row->GetDouble("JCena"), c.j2)) << row->GetDouble("JCena");
        EXPECT_TRUE(same(row->GetDouble("KCena"), c.k2)) << row->GetDouble("KCena");
    }
    // An empty value shows an empty cell.
    f->KaGrid1->GetData();
    // The cases pile up in one list: row 4 is the fifth case, whose price stayed empty, and row 6
    // is the trailing row after all six.
    EXPECT_EQ(kindstest::Raw(f->KaGrid1->Cells(5, 4)), "");
    EXPECT_EQ(kindstest::Raw(f->KaGrid1->Cells(0, 6)), "Název:");
}

TEST_F(EasementFrameTest, VariantShowsItsLists)
{
    // The degree of the restriction scales a rent or an interest; a yearly
    // benefit is taken as entered, so its variant does not offer the degree.
    struct Case {
        int v;
        bool rent, price, agreed, benefit, degree;
    };
    // The cases run on one frame, so each choice must also hide what the previous one showed:
    // going from 1 to 2 has to take away the prices, the legend, the agreed rents and the degree.
    for (const Case& c : {Case{0, true, false, true, true, true}, Case{1, false, true, true, true, true},
                          Case{2, false, false, false, true, false}, Case{3, false, false, false, false, false}}) {
        int v = c.v;
        f->KaSelection1->SetData(&v, sopWrite);
        EXPECT_EQ(f->NajemPanel->Visible(), c.rent) << c.v;
        EXPECT_EQ(f->CenaPanel->Visible(), c.price) << c.v;
        EXPECT_EQ(f->LegendPanel->Visible(), c.price) << c.v;
        EXPECT_EQ(f->SNajemPanel->Visible(), c.agreed) << c.v;
        EXPECT_EQ(f->UzitekPanel->Visible(), c.benefit) << c.v;
        // The degree's edit, label and unit are checked just where the benefit panel shows, so the
        // table's last value is not compared for variant 3.
        if (c.benefit) {
            EXPECT_EQ(f->KaIntEdit1->Visible(), c.degree) << c.v;
            EXPECT_EQ(f->OmezeniLabel->Visible(), c.degree) << c.v;
            EXPECT_EQ(f->OmezeniUnit->Visible(), c.degree) << c.v;
        }
        if (c.v == 1)
            kindstest::Screenshot(f, "structure_bremena");
        if (c.v == 2)
            kindstest::Screenshot(f, "structure_bremena_yearly_benefit");
    }
}

TEST_F(EasementFrameTest, TheUsualPricesCarryTheirLegend)
{
    // Variant 1 is the one that shows the usual prices together with the legend and the agreed
    // rents, which the position checks below rely on.
    int v = 1;
    f->KaSelection1->SetData(&v, sopWrite);
    VclTest::ProcessMessages();
    std::vector<std::string> lines;
    for (int i = 0; i < f->KaMemo1->Lines()->Count(); ++i)
        lines.push_back(f->KaMemo1->Lines()->Strings(i).c_str());
    EXPECT_EQ(lines, (std::vector<std::string>{"Legenda:", "  Sazba ...... Obvyklá hodnota nájemného z ceny věci.",
                                               "Doporučené hodnoty:", "  stavby ........................... 3,4 %",
                                               "  stavební pozemky ......... 4,0 až 5,0 %",
                                               "  zemědělské pozemky .... 1,0 %"}));
    // The legend stands right below the usual prices and above the agreed rents.
    EXPECT_EQ(f->LegendPanel->Top(), f->CenaPanel->Top() + f->CenaPanel->Height());
    EXPECT_EQ(f->SNajemPanel->Top(), f->LegendPanel->Top() + f->LegendPanel->Height());
}

}  // namespace
