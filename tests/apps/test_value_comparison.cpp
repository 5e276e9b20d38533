// A flat valued by the decree's comparison method the way a new user values
// it: a review of 640/2004, the flat's object opened in an object window the
// way the program opens it, its floor, balcony and terrace areas typed into
// the frame, and F9 pressed in the window: the report of the comparison
// method shows with the price of the method's worked case (every criterion
// at its middle step, 49 083 Kč/m² over 60 + 0,17 x 10 + 0,1 x 10 = 62,7 m²),
// and the status bar carries it.
#include <string>
#include <vector>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaSheet.h"
#include "frames/buildings/FBytPodlaziFrame.h"
#include "frames/buildings/FPorovAdminFrame.h"
#include "frames/buildings/FPorovAdminItem.h"
#include "frames/buildings/KindsFixture.h"
#include "methods/BuildingElements.h"
#include "methods/Rounding.h"
#include "platform/richedit/RichDocument.h"
#include "shell/FTextEditor.h"
#include "shell/MTextEditorFrame.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/vcl/ComCtrls.h"
#include "ValueWalkFixture.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using valuetest::ActiveTextWindow;
using valuetest::PressF9;
using valuetest::Printed;
using valuetest::PricePanel;
using valuetest::TextOf;
using valuetest::U;
using vestora_test::Raw;
using valuetest::ValueWalkTest;

namespace {

class ValueComparisonTest : public ValueWalkTest {
protected:
    void TearDown() override
    {
        modalRunner.Restore();
        ValueWalkTest::TearDown();
    }

    // A line of an area list: the room's name on the trailing line makes
    // the line, its area formula goes into the area cell. The last one may
    // stay in its editor (`enter` false) for F9 to store.
    void TypeArea(TKaGrid* g, const char* name, const char* area, bool enter = true)
    {
        g->SetFocus();
        VclTest::ProcessMessages();
        const int row = g->RowCount() - 1;
        ASSERT_TRUE(g->NewSelection(1, row));
        VclTest::ProcessMessages();
        VclTest::TypeText(name);
        VclTest::ProcessMessages();
        ASSERT_TRUE(g->NewSelection(3, row));
        VclTest::ProcessMessages();
        ASSERT_NE(g->Editor(), nullptr);
        VclTest::TypeText(area);
        if (enter)
            VclTest::PressKey(VK_RETURN);
        VclTest::ProcessMessages();
    }
    static double Area(TKaDataObject* input, const char* list)
    {
        double sum = 0.0;
        TKaList* l = input->GetList(list);
        for (unsigned short i = 0; l && i < l->GetSize(); ++i)
            sum += l->GetItem(i)->GetInternalData()->GetExpression("Plocha").Evaluate();
        return sum;
    }
    vestora_test::ScopedHook modalRunner;
};

TEST_F(ValueComparisonTest, F9ShowsTheFlatsPriceByComparison)
{
    auto* f = Open<TFPorovAdminFrame>("PorovAdminByt ", 10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    ASSERT_EQ(Input()->GetList("Porovnani")->GetSize(), 22);
    for (unsigned short i = 0; i < 22; ++i)
        ASSERT_EQ(Input()->GetList("Porovnani")->GetItem(i)->GetInternalData()->GetByte("Hodnota"), 2) << i;

    TypeArea(f->FBytPodlaziFrame1->KaGrid1, "Pokoj", "35+25");
    TypeArea(f->FBytPodlaziFrame1->KaGrid2, "Balkon", "10");
    // The terrace is still being typed when F9 comes.
    TypeArea(f->FBytPodlaziFrame1->KaGrid3, "Terasa", "10", false);

    boxes.boxes.clear();
    PressF9(window);
    EXPECT_DOUBLE_EQ(Area(Input(), "Plocha"), 60.0);
    EXPECT_DOUBLE_EQ(Area(Input(), "Plocha B"), 10.0);
    EXPECT_DOUBLE_EQ(Area(Input(), "Plocha T"), 10.0);
    for (const auto& b : boxes.boxes)
        ADD_FAILURE() << U(std::string(b.Text.c_str(), b.Text.Length()));
    TFTextEditor* shown = ActiveTextWindow();
    ASSERT_NE(shown, nullptr);
    const std::string text = TextOf(shown);
    shelltest::Screenshot(shown, "value_comparison_flat_report");

    const double price = RoundToStepHundredth(49083.0 * 62.7);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, price);
    EXPECT_NEAR(price, 3077504.1, 0.5);
    EXPECT_EQ(std::string(PricePanel(main)), "CC = 3 077 504,10 Kč");
    EXPECT_NE(text.find("Druh:\tBytový prostor"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Základní cena:\t49 083,00 Kč/m2"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Základní cena upravená (ZC × Kcp):\t49 083,00 Kč/m2"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Koeficient cenového porovnání Kcp (součet součinů / součet vah):\t1,0000"),
              std::string::npos)
        << U(text);
    // The floor area counted and the price the method gives.
    EXPECT_NE(text.find("Podlahová plocha započitatelná (PP C):\t62,70 m2"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Cena zjištěná porovnávacím způsobem\t\t3 077 504,10 Kč"), std::string::npos) << U(text);
    // The object window is still there behind the report.
    EXPECT_EQ(window->MethodFrame(), f);
    // The third areas as the frame names them under 640/2004.
    EXPECT_NE(text.find("Terasy a sklepy 10,00 m2 × 0,10:\t1,00 m2"), std::string::npos) << U(text);
}

// Under 540/2002 the flat's frame asks for the areas of terraces only: the
// report names them so.
TEST_F(ValueComparisonTest, TheReportNamesTheThirdAreasAsTheFrameDoes)
{
    auto* f = Open<TFPorovAdminFrame>("PorovAdminByt ", 8);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    EXPECT_EQ(Raw(f->FBytPodlaziFrame1->KaLabel3->Caption()), "Podlahové plochy teras:");
    TypeArea(f->FBytPodlaziFrame1->KaGrid1, "Pokoj", "60");
    TypeArea(f->FBytPodlaziFrame1->KaGrid3, "Terasa", "10");
    const Printed report = Value(true);
    EXPECT_NE(report.text.find("Terasy 10,00 m2 × 0,10:\t1,00 m2"), std::string::npos) << U(report.text);
    EXPECT_EQ(report.text.find("sklep"), std::string::npos) << U(report.text);
}

}  // namespace

// A chalet's criterion 8 bears the longest name of the decree's annex; its
// row of the report keeps every figure in its own column: the name wraps
// inside the first column and the class, the weight and the products follow
// in theirs, as for every short name (F9, the PDF and the RTF all print this
// document).
TEST_F(ValueComparisonTest, ALongCriterionNameWrapsInsideItsColumn)
{
    auto* f = Open<TFPorovAdminFrame>("PorovAdminChata ", 10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    auto* part = new TKaDataClassObject(&DC_OP);
    part->SetString("Nazev", "chata");
    part->SetExpression("OP", TKaExpression("6*5*3"));
    Input()->GetList("OP")->Insert(part);
    // A chalet of the Central Bohemian Region's largest towns.
    Input()->SetBool("Take zatrideni", false);
    Input()->SetWord("Zatrideni", 28);
    ASSERT_EQ(Input()->GetList("Porovnani")->GetSize(), 10);

    boxes.Clear();
    PressF9(window);
    for (const std::string& t : boxes.texts)
        ADD_FAILURE() << U(t);
    TFTextEditor* editor = ActiveTextWindow();
    ASSERT_NE(editor, nullptr);
    const Printed shown{TextOf(editor)};
    shelltest::Screenshot(editor, "value_comparison_chalet_criteria");
    const richedit::TRichDocument& doc = editor->FTextEditorFrame1->KaRichText1->Document();
    struct Cell {
        const char* text;
        int right;
    };
    const Cell row[] = {{"", 600},
                        {"  8. Venkovní úpravy dle přílohy č. 11, kromě pol.č. 2.5, 3.2, 19, 21, 23", 6000},
                        {"III", 6600},
                        {"5", 7000},
                        {"1,0000", 8200},
                        {"5,0000", 9600}};
    std::size_t at = doc.ParCount();
    for (std::size_t i = 1; i < doc.ParCount(); ++i)
        if (doc.Par(i).Text() == row[1].text)
            at = i - 1;
    ASSERT_LT(at + 5, doc.ParCount()) << U(shown.text);
    for (std::size_t c = 0; c < 6; ++c) {
        const richedit::TParagraph& p = doc.Par(at + c);
        SCOPED_TRACE(row[c].text);
        EXPECT_EQ(p.Text(), row[c].text) << U(p.Text());
        EXPECT_TRUE(p.InTable());
        EXPECT_EQ(p.cell.def.rightX, row[c].right);
        EXPECT_EQ(p.cell.col, static_cast<int>(c));
        EXPECT_EQ(p.cell.row, doc.Par(at).cell.row);
    }
    // A short name's row is laid out alike.
    bool first = false;
    for (std::size_t i = 0; i + 1 < doc.ParCount(); ++i)
        if (doc.Par(i).Text() == "  1. Trh s rekreačními a zahrádkářskými chatami")
            first = doc.Par(i).InTable() && doc.Par(i).cell.def.rightX == 6000 && doc.Par(i + 1).Text() == "III";
    EXPECT_TRUE(first) << U(shown.text);
}

namespace {

// The criteria as the grid of the page "Porovnání" shows them: each line's
// cell texts, name, class, weight and correction.
std::vector<std::vector<std::string>> CriteriaCells(TFPorovAdminFrame* f)
{
    std::vector<std::vector<std::string>> lines;
    TKaSheet* sheet = f->KaGrid1;
    for (int i = 0; i < sheet->GetLineCnt(); ++i) {
        TGridLine* line = sheet->GetLine(i);
        std::vector<std::string> cells;
        for (int c : {0, 2, 3, 4})
            cells.push_back(line && line->Cell(c) ? std::string(line->Cell(c)->Text().c_str()) : std::string());
        lines.push_back(cells);
    }
    return lines;
}

}  // namespace

// A garage and a flat of 640/2004 just chosen, and the same reopened: the
// grid of the criteria names every criterion in its line, with the class
// III, the weight and the correction, as the decree's annex lists them;
// showing the names writes nothing into the rows.
TEST_F(ValueComparisonTest, TheCriteriaGridNamesEveryCriterion)
{
    struct Case {
        const char* stem;
        std::vector<std::pair<const char*, const char*>> criteria;  // name, weight
    };
    const Case cases[] = {
        {"PorovAdminGaraz ",
         {{"  1. Trh s nemovitostmi", "10"},
          {"  2. Poloha v obci", "8"},
          {"  3. Druh", "3"},
          {"  4. Podsklepení", "2"},
          {"  5. Podkroví", "2"},
          {"  6. Konstrukční provedení", "5"},
          {"  7. Technické vybavení", "5"},
          {"  8. Příslušenství", "3"},
          {"  9. Právní vztahy", "4"},
          {" 10. Posouzení širších vztahů", "10"}}},
        {"PorovAdminByt ",
         {{"  1. Trh s byty", "10"},
          {"  2. Poloha budovy v obci", "9"},
          {"  3. Převládající zástavba v obci, případně v okolí bytu", "8"},
          {"  4. Inženýrské sítě", "9"},
          {"  5. Veřejná doprava v obci", "8"},
          {"  6. Obchod a služby v obci, příp. v části obce", "8"},
          {"  7. Školství v obci, případně v části obce", "5"},
          {"  8. Zdravotnictví v obci, případně v docházkové vzdálenosti", "7"},
          {"  9. Kultura, sport a ubytování v obci, případně v části obce", "5"},
          {" 10. Úřady v obci případně v části obce", "3"},
          {" 11. Pracovní možnosti v obci", "7"},
          {" 12. Životní prostředí v okolí bytu", "8"},
          {" 13. Přírodní lokalita v okolí bytu", "5"},
          {" 14. Změna v okolní zástavbě", "2"},
          {" 15. Příslušenství budovy", "4"},
          {" 16. Typ stavby", "5"},
          {" 17. Obyvatelstvo", "6"},
          {" 18. Vybavení bytu", "10"},
          {" 19. Orientace bytu ke světovým stranám", "8"},
          {" 20. Poloha bytu v domě - podlaží", "7"},
          {" 21. Mimořádné příslušenství bytu", "1"},
          {" 22. Posouzení širších vztahů", "10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        ASSERT_NE(Open<TFPorovAdminFrame>(c.stem, 10), nullptr);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "chosen" : "reopened");
            if (pass == 1)
                ASSERT_NE(ReopenWindow(), nullptr);
            auto* f = dynamic_cast<TFPorovAdminFrame*>(window->MethodFrame());
            ASSERT_NE(f, nullptr);
            VclTest::ShowAndActivate(window);
            f->PageControl1->SetActivePage(f->TabSheet2);
            Settle();
            const std::vector<std::vector<std::string>> lines = CriteriaCells(f);
            ASSERT_EQ(lines.size(), c.criteria.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // Criterion 9 of a garage has texts for I and V only: its
                // middle step counts, and shows, as I.
                const char* step = std::string(c.stem) == "PorovAdminGaraz " && i == 8 ? "I" : "III";
                EXPECT_EQ(lines[i], (std::vector<std::string>{c.criteria[i].first, step, c.criteria[i].second, "0"}))
                    << U(lines[i][0]);
                EXPECT_EQ(std::string(Input()->GetList("Porovnani")->GetItem(static_cast<unsigned short>(i))
                                          ->GetInternalData()->GetString("Text znak").c_str()),
                          "");
            }
            const std::string shot = std::string("value_comparison_criteria_grid_") +
                                     (c.criteria.size() == 10 ? "garage" : "flat") + (pass == 0 ? "" : "_reopened");
            shelltest::Screenshot(window, shot.c_str());
        }
        CloseWindow();
    }
}
