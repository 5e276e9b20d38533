// The status bar panels: fitting, layout, texts, pictures and clicks.
#include <cmath>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "ShellFixture.h"
#include "shell/ShellIcons.h"
#include "shell/StatusPanels.h"
#include "platform/vcl/Graphics.h"

namespace {

std::uint64_t bits(std::initializer_list<int> items)
{
    std::uint64_t m = 0;
    for (int i : items)
        m |= std::uint64_t(1) << i;
    return m;
}

struct BarFixture : ::testing::Test {
    void SetUp() override
    {
        ShellMemoryOptions().Reset();
        form = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 400, 100);
        bar = new TKaStatusBar(form);
        bar->SetParent(form);
        VclTest::ShowAndActivate(form);
    }
    void TearDown() override { delete form; }
    void SetWidth(int w)
    {
        form->SetClientWidth(w);
        bar->SetWidth(w);
    }
    std::vector<std::pair<std::string, int>> Panels() const
    {
        std::vector<std::pair<std::string, int>> out;
        for (int i = 0; i < bar->Panels()->Count(); ++i)
            out.emplace_back(std::string(bar->Panels()->Items(i)->Text().c_str()), bar->Panels()->Items(i)->Width());
        return out;
    }
    // The width a panel needs to show the whole text: the text as the bar's
    // font draws it, 3 pixels in from either edge inside a 1-pixel bevel.
    int Need(const std::string& text) const
    {
        bar->Canvas()->SetFont(bar->Font());
        return bar->Canvas()->TextWidth(AnsiString(text.c_str())) + 8;
    }
    // Every panel shows its whole text and the panels fit the bar.
    void ExpectWholeTextsWithin(int width)
    {
        int total = 0;
        for (const auto& [text, w] : Panels()) {
            EXPECT_GE(w, Need(text)) << text;
            total += w;
        }
        EXPECT_LE(total, width);
    }
    TForm* form = nullptr;
    TKaStatusBar* bar = nullptr;
};

}  // namespace

TEST(StatusTexts, CzechNumbersWhateverTheLocale)
{
    struct Case {
        double v;
        int p, d;
        const char* text;
    } fixed[] = {
        {1.23456, 5, 3, "1,235"}, {0.0, 5, 2, "0,00"}, {12.5, 5, 2, "12,50"}, {-0.004, 5, 2, "0,00"},
        {123456.0, 6, 0, "123456"}, {1234567.0, 6, 0, "1,23457E+006"}, {-3.5, 5, 2, "-3,50"},
    };
    for (const Case& c : fixed)
        EXPECT_EQ(std::string(CzechFixedText(c.v, c.p, c.d).c_str()), c.text) << c.v;
    EXPECT_EQ(std::string(CzechMoneyText(1234567.4).c_str()), "1 234 567 Kč");
    EXPECT_EQ(std::string(CzechMoneyText(999.5).c_str()), "1 000 Kč");
    EXPECT_EQ(std::string(CzechMoneyText(-45000).c_str()), "-45 000 Kč");
    EXPECT_EQ(std::string(CzechMoneyText(0).c_str()), "0 Kč");
    EXPECT_EQ(CzechMoneyText(std::nan("")), "");
}

TEST(StatusTexts, LabelsValuesAndUnits)
{
    MethodPriceResult r;
    r.DepreciationRate = 12.5;
    r.Quantity = 1234;
    r.CapitalisationRate = 6;
    r.TotalPrice = 2500000;
    r.ComparativePrice = 10;
    r.ComparativePrice2 = 20;
    EXPECT_EQ(std::string(StatusPanelText(r, 4).c_str()), "OL = 12,50 %");
    EXPECT_EQ(std::string(StatusPanelText(r, 2).c_str()), "OP = 1234 m3");
    EXPECT_EQ(std::string(StatusPanelText(r, 28).c_str()), "Kap. = 6,00%");
    EXPECT_EQ(std::string(StatusPanelText(r, 5).c_str()), "CC = 2 500 000 Kč");
    EXPECT_EQ(std::string(StatusPanelText(r, 20, true).c_str()), "PH = 20 Kč");
    r.TotalPrice = std::nan("");
    EXPECT_EQ(StatusPanelText(r, 5), "");
    // A wear as the price counts it and the report prints it: its third
    // decimal where it has one.
    r.DepreciationRate = 33.333;
    EXPECT_EQ(std::string(StatusPanelText(r, 4).c_str()), "OL = 33,333 %");
    EXPECT_EQ(std::string(StatusPanelText(r, 3).c_str()), "OA = 33,333 %");
    r.DepreciationRate = 10.0;
    EXPECT_EQ(std::string(StatusPanelText(r, 13).c_str()), "AM = 10,00 %");
    // A quantity in the unit its report names.
    r.Quantity = 500;
    r.QuantityUnit = "m.j.";
    EXPECT_EQ(std::string(StatusPanelText(r, 2).c_str()), "OP = 500 m.j.");
    r.QuantityUnit = "m{\\super 2}";
    EXPECT_EQ(std::string(StatusPanelText(r, 2).c_str()), "OP = 500 m2");
}

// The prices of the panels as the report prints them: to the haléř, a whole
// amount without decimals.
TEST(StatusTexts, PricesToTheHaler)
{
    MethodPriceResult r;
    r.AdjustedBasePrice = 2536.84;
    r.TotalPrice = 608841.6;
    r.BasePrice = 2500.0;
    EXPECT_EQ(std::string(StatusPanelText(r, 1).c_str()), "ZCU = 2 536,84 Kč");
    EXPECT_EQ(std::string(StatusPanelText(r, 5).c_str()), "CC = 608 841,60 Kč");
    EXPECT_EQ(std::string(StatusPanelText(r, 0).c_str()), "ZC = 2 500 Kč");
    EXPECT_EQ(std::string(CzechPriceText(-45000.5).c_str()), "-45 000,50 Kč");
    EXPECT_EQ(std::string(CzechPriceText(0.07).c_str()), "0,07 Kč");
    EXPECT_EQ(std::string(CzechPriceText(999.999).c_str()), "1 000 Kč");
    EXPECT_EQ(CzechPriceText(std::nan("")), "");
}

TEST(StatusFit, StopsAtTheFirstItemThatDoesNotFit)
{
    MethodPriceResult r;
    r.Mask = bits({5, 4, 14});
    EXPECT_EQ(FitStatusPanels(r, 300), 270);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(r.Shown, bits({5, 4, 14}));
    // CC (120) and OL (70) fit, OA (70) does not: K4 (60), which would,
    // comes later in the order and is not considered.
    r.Mask = bits({5, 4, 3, 9});
    EXPECT_EQ(FitStatusPanels(r, 255), 190);
    EXPECT_EQ(r.Shown, bits({5, 4}));
    EXPECT_EQ(r.Count, 2);
    r.Mask = bits({5});
    EXPECT_EQ(FitStatusPanels(r, 100), 0);
    EXPECT_EQ(r.Count, 0);
    EXPECT_EQ(r.Shown, 0u);
}

TEST_F(BarFixture, ThreeHundredPixelsWithCcOlJc)
{
    SetWidth(300);
    MethodPriceResult r;
    r.Mask = bits({5, 4, 14});
    r.UnitPrice = 1500;
    r.DepreciationRate = 10;
    r.TotalPrice = 120000;
    ShowStatusPanels(bar, r);
    auto p = Panels();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].first, "JC = 1 500 Kč");
    EXPECT_EQ(p[1].first, "OL = 10,00 %");
    EXPECT_EQ(p[2], std::make_pair(std::string("CC = 120 000 Kč"), 120));
    // The share of the spare room (300 - 270 = 30, 10 a panel); a text
    // wider than its panel widens it while the bar has room.
    EXPECT_EQ(p[0].second, 90);
    EXPECT_GE(p[1].second, 80);
    ExpectWholeTextsWithin(300);
}

// A building's figures at 1 400 pixels: twelve panels whose widths with the
// share of the spare room come to 1 448 pixels. The price at the end shows
// whole ("CC = 653 848,80 Kč"), the other panels giving up the 48 pixels
// of their spare room.
TEST_F(BarFixture, TheBuildingsPriceShowsWholeAtFourteenHundredPixels)
{
    SetWidth(1400);
    MethodPriceResult r;
    r.Mask = bits({0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12});
    r.BasePrice = 2807;
    r.AdjustedBasePrice = 2945.3;
    r.Quantity = 300;
    r.DepreciationRate = 20;
    r.TotalPrice = 653848.8;
    r.K1 = 0.939;
    r.K2 = 0.986;
    r.K3 = 1.1333;
    r.K4 = 1.0;
    r.K5 = 1.0;
    r.KI = 1.0;
    r.KP = 1.0;
    ShowStatusPanels(bar, r);
    auto p = Panels();
    ASSERT_EQ(p.size(), 12u);
    EXPECT_EQ(p.back().first, "CC = 653 848,80 Kč");
    ExpectWholeTextsWithin(1400);
    form->SetClientHeight(40);
    VclTest::ProcessMessages();
    shelltest::Screenshot(form, "status_bar_building_1400");
}

TEST_F(BarFixture, OnlyTheTotalFitsTakesTheSpecialLayout)
{
    SetWidth(200);
    MethodPriceResult r;
    r.Mask = bits({5, 17});
    r.TotalPrice = 5000;
    ShowStatusPanels(bar, r);
    auto p = Panels();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0], std::make_pair(std::string(""), 60));
    EXPECT_EQ(p[1], std::make_pair(std::string("CC = 5 000 Kč"), 140));
    // A zero total leaves the text empty.
    r.TotalPrice = 0;
    ShowStatusPanels(bar, r);
    EXPECT_EQ(Panels()[1].first, "");
}

TEST_F(BarFixture, NothingFitsKeepsThePanels)
{
    SetWidth(300);
    MethodPriceResult r;
    r.Mask = bits({5});
    r.TotalPrice = 1;
    ShowStatusPanels(bar, r);
    auto before = Panels();
    SetWidth(100);
    r.Mask = bits({17});
    ShowStatusPanels(bar, r);
    EXPECT_EQ(Panels(), before);
}

TEST_F(BarFixture, SecondValuesWithTheBsFlag)
{
    SetWidth(800);
    MethodPriceResult r;
    r.Mask = bits({17, 20});
    r.SecondValues = 1;
    r.ValueBuildings = 1;
    r.ValueBuildingsBS = 2;
    r.ComparativePrice = 3;
    r.ComparativePrice2 = 4;
    ShowStatusPanels(bar, r);
    auto p = Panels();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].first, "VH stav. = 1 Kč");
    EXPECT_EQ(p[1].first, "VH stav. BS = 2 Kč");
    EXPECT_EQ(p[2].first, "PH = 3 Kč");
    EXPECT_EQ(p[3].first, "PH = 4 Kč");
    // share = (800 - 240) / 2 = 280: four panels of 390 would take 1 560
    // pixels; they give up their spare room down to their texts.
    ExpectWholeTextsWithin(800);
    // A NaN value keeps its panel, without text.
    r.ValueBuildings = std::nan("");
    ShowStatusPanels(bar, r);
    EXPECT_EQ(Panels()[0].first, "");
    EXPECT_EQ(Panels().size(), 4u);
    ExpectWholeTextsWithin(800);
}

TEST_F(BarFixture, SpecialPanelsAndTheirClicks)
{
    SetWidth(600);
    MethodPriceResult r;
    r.Mask = MPR_PANEL_PAGE_LAYOUT | MPR_PANEL_DISPLAY_FIELDS | MPR_PANEL_PAGE_NUMBER | MPR_CC;
    r.TotalPrice = 10;
    ShowStatusPanels(bar, r);
    auto p = Panels();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], std::make_pair(std::string("PageLayout"), 56));
    EXPECT_EQ(p[1], std::make_pair(std::string("DisplayFieds"), 76));
    // share = (600 - 372) / 4 = 57
    EXPECT_EQ(p[2], std::make_pair(std::string("Stránka 1/1"), 197));
    EXPECT_EQ(bar->Panels()->Items(0)->Style, psOwnerDraw);

    static int layout = -1, fieldMode = 0;
    StatusRichTextOps().SetLayoutMode = [](TWinControl*, int m) { layout = m; };
    StatusRichTextOps().GetFieldViewMode = [](TWinControl*) { return fieldMode; };
    StatusRichTextOps().SetFieldViewMode = [](TWinControl*, int m) { fieldMode = m; };
    TKaStatusBar rich(nullptr);  // any control stands for the rich text
    struct Case {
        int x;
        int layout;
        int option;
    } cases[] = {{3, 0, 0}, {18, 0, 0}, {19, -1, 2}, {20, 1, 1}, {36, -1, 2}, {40, 3, 2}, {52, 3, 2}, {53, -1, 2}};
    for (const Case& c : cases) {
        layout = -1;
        ShellMemoryOptions().SetByte("Program", "Format stranky", 2);
        StatusBarClick(bar, &rich, c.x, 5);
        EXPECT_EQ(layout, c.layout) << c.x;
        EXPECT_EQ(ShellOptions().GetByte("Program", "Format stranky"), c.option) << c.x;
    }
    // Without a rich text nothing changes.
    layout = -1;
    StatusBarClick(bar, nullptr, 5, 5);
    EXPECT_EQ(layout, -1);
    // The field display switches on the display-fields panel only.
    StatusBarClick(bar, &rich, 60, 5);
    EXPECT_EQ(fieldMode, 1);
    StatusBarClick(bar, &rich, 60, 5);
    EXPECT_EQ(fieldMode, 0);
    StatusBarClick(bar, &rich, 57, 5);
    EXPECT_EQ(fieldMode, 0);
    StatusRichTextOps() = TStatusRichTextOps();
}

TEST(StatusPictures, DrawnInTheirSizes)
{
    for (const char* n : {"PAGELAYOUT1", "PAGELAYOUT2", "PAGELAYOUT3"}) {
        const TBitmap* b = StatusPicture(n);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Width(), 50);
        EXPECT_EQ(b->Height(), 16);
    }
    EXPECT_EQ(StatusPicture("FIELDSNAME")->Width(), 20);
    EXPECT_EQ(StatusPicture("FIELDSMERGED")->Height(), 16);
    EXPECT_EQ(StatusPicture("PAGELAYOUT4"), nullptr);
    // The pressed button of each layout differs.
    EXPECT_NE(const_cast<TBitmap*>(StatusPicture("PAGELAYOUT1"))->Canvas()->Pixels(8, 8),
              const_cast<TBitmap*>(StatusPicture("PAGELAYOUT2"))->Canvas()->Pixels(8, 8));
}
