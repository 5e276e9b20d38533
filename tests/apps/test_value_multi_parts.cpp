// A building of two construction systems ("Stavba z více konstrukčních
// systémů") whose parts are entered in their item dialogs: the part list
// shows for each part the price the building counts, a part with warnings
// only included, and the review's recapitulations list the building at every
// stage with the sum of its parts at that stage, the prices before the wear
// deduction included.
#include <cmath>
#include <functional>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/lists/KaListView.h"
#include "Kalix/richtext/KaRichText.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FMultistavbaFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "model/ReviewView.h"
#include "platform/richedit/RtfReader.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "shell/FHeaderFrame.h"
#include "shell/ReportBuild.h"

using vestora_test::Raw;
using vestora_test::Screenshot;
using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class ValueMultiPartsTest : public ValueWalkTest {
protected:
    void TearDown() override
    {
        while (TFObjekt4Multi* d = PartDialog()) {
            if (KalixBasedApplication)
                KalixBasedApplication->DeleteWnd(d);
            delete d;
            VclTest::ProcessMessages();
        }
        ValueWalkTest::TearDown();
    }
    TFMultistavbaFrame* OpenBuilding()
    {
        auto* f = Open<TFMultistavbaFrame>("Stavba z více konstrukčních systémů ", 9);
        if (!f)
            return nullptr;
        object->GetData()->SetString("Name", "Hospodářská budova");
        VclTest::ShowAndActivate(window);
        Settle();
        return f;
    }
    TFObjekt4Multi* PartDialog()
    {
        TFObjekt4Multi* found = nullptr;
        for (int i = 0; Application && i < Application->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TFObjekt4Multi*>(Application->Components(i)))
                found = d;
        return found;
    }
    // The list's add line double-clicked: the new part's dialog.
    TFObjekt4Multi* AddPart(TFMultistavbaFrame* f)
    {
        f->KaListView1->GetData();
        const int line = f->KaListView1->Items()->Count() - 1;
        const TRect r = f->KaListView1->ItemRect(line);
        VclTest::DoubleClick(f->KaListView1, r.left + 20, (r.top + r.bottom) / 2);
        Settle();
        TFObjekt4Multi* dialog = PartDialog();
        if (dialog)
            VclTest::ShowAndActivate(dialog);
        return dialog;
    }
    // The part's kind picked from the dialog's variant choice.
    bool ChoosePartKind(TFObjekt4Multi* dialog, const std::string& caption)
    {
        TKaSelection* sel = dialog->FHeaderFrame1->VarSelection;
        if (!sel->Visible())
            return false;
        bool picked = false;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                if (Raw(item->Caption) == caption && item->Enabled && item->Visible) {
                    picked = true;
                    return item;
                }
            }
            return nullptr;
        });
        VclTest::Click(sel, 5, 5);
        Settle();
        return picked;
    }
    // A value typed into an edit of a dialog and stored as leaving it does.
    void Enter(TKaMainEdit* edit, const char* text)
    {
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->Showing());
        edit->SetText(text);
        ASSERT_TRUE(edit->SetData(nullptr, sopWrite)) << text;
        Settle();
    }
    // The dialog closed by its close box; the question, if any, answered No.
    void ClosePart(TFObjekt4Multi* dialog)
    {
        boxes.answers = {KaBox::IdNo};
        VclTest::CloseWindow(dialog);
        Settle();
        boxes.answers.clear();
    }
    // A part valued as an other structure: its price, Ki and Kp typed, its
    // wear by age and further life.
    void OtherStructurePart(TFMultistavbaFrame* f, const char* name, const char* price, const char* ki,
                            const char* kp, const char* age, const char* further)
    {
        TFObjekt4Multi* dialog = AddPart(f);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ChoosePartKind(dialog, "Jiná stavba"));
        auto* frame = dynamic_cast<TFJinaStavbaFrame*>(dialog->MethodFrame());
        ASSERT_NE(frame, nullptr);
        Enter(dialog->FHeaderFrame1->KaStringEdit1, name);
        Enter(frame->KaDoubleEdit1, price);
        Enter(frame->KaDoubleEdit2, ki);
        Enter(frame->KaDoubleEdit3, kp);
        Enter(frame->FOpotrebeniFrame1->KaIntEdit1, age);
        Enter(frame->FOpotrebeniFrame1->KaIntEdit2, further);
        ClosePart(dialog);
        ASSERT_EQ(PartDialog(), nullptr);
    }
    // The part list as the window shows it: "name price" per line.
    std::string ListLines(TFMultistavbaFrame* f)
    {
        f->KaListView1->GetData();
        std::string out;
        TListItems* items = f->KaListView1->Items();
        for (int i = 0; i + 1 < items->Count(); ++i) {
            out += Raw(items->Item(i)->Caption);
            if (items->Item(i)->SubItems()->Count() > 0)
                out += " " + Raw(items->Item(i)->SubItems()->Strings(0));
            out += "\n";
        }
        return out;
    }
    // The review's report as the output commands build it.
    std::string ReviewReport()
    {
        TKaRichText* text = BuildReportText(main, TReviewView::Of(*review));
        EXPECT_NE(text, nullptr);
        return text ? richedit::DocumentToPlainText(text->Document(), false) : std::string();
    }
};

// The brick part: 400 000 Kč, Ki 1,0, Kp 1,0, 20 years old with 80 to go,
// a wear of 20/(20 + 80) = 20 %: 400 000 before the wear, 320 000 after it,
// the same without KP. The wooden part: 200 000 Kč, Ki 1,1, Kp 0,9: without
// KP 200 000 × 1,1 = 220 000 Kč, with it × 0,9 = 198 000 Kč before the
// wear; 30 years old with 30 to go, 50 %: 99 000 Kč, without KP 110 000 Kč.
// The building, each recapitulation the sum of its parts at that stage:
//   after the coefficients ("bez úprav")           400 000 + 198 000 = 598 000
//   cost prices without adjustments (without KP)   400 000 + 220 000 = 620 000
//   before the wear                                400 000 + 198 000 = 598 000
//   cost prices before the wear (without KP)       400 000 + 220 000 = 620 000
//   cost prices (without KP)                       320 000 + 110 000 = 430 000
//   resulting prices                               320 000 +  99 000 = 419 000
TEST_F(ValueMultiPartsTest, TheRecapitulationsListTheBuildingWithItsPartsAtEveryStage)
{
    TFMultistavbaFrame* f = OpenBuilding();
    ASSERT_NE(f, nullptr);
    OtherStructurePart(f, "Část zděná – dílna", "400000", "1", "1", "20", "80");
    OtherStructurePart(f, "Část dřevěná – sklad", "200000", "1,1", "0,9", "30", "30");
    EXPECT_EQ(ListLines(f), "Část zděná – dílna 320\u00a0000,00\nČást dřevěná – sklad 99\u00a0000,00\n");
    Screenshot(window, "value_multi_parts_list");

    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    for (const char* option : {"Rek bez uprav", "Rek nakl bez uprav", "Rek bez opot", "Rek nakl bez opot", "Rek nakl"})
        print->SetBool(option, true);
    print->SetByte("Typ rekapitulace", 1);
    const std::string text = ReviewReport();
    struct Stage {
        const char* heading;
        const char* amount;
    } stages[] = {
        {"Rekapitulace cen bez úprav", "598 000,- Kč"},
        {"Rekapitulace nákladových cen bez úprav", "620 000,- Kč"},
        {"Rekapitulace cen bez odpočtu opotřebení", "598 000,- Kč"},
        {"Rekapitulace nákladových cen bez odpočtu opotřebení", "620 000,- Kč"},
        {"Rekapitulace nákladových cen (bez koeficientu Kp)", "430 000,- Kč"},
        {"Rekapitulace výsledných cen", "419 000,- Kč"},
    };
    std::size_t from = 0;
    for (std::size_t i = 0; i < std::size(stages); ++i) {
        SCOPED_TRACE(stages[i].heading);
        const std::size_t at = text.find(stages[i].heading, from);
        ASSERT_NE(at, std::string::npos) << U(text);
        const std::size_t next =
            i + 1 < std::size(stages) ? text.find(stages[i + 1].heading, at) : text.size();
        ASSERT_NE(next, std::string::npos) << U(text);
        const std::string part = text.substr(at, next - at);
        EXPECT_NE(part.find(std::string("Hospodářská budova\t") + stages[i].amount), std::string::npos) << U(part);
        EXPECT_NE(part.find(std::string("Cena celkem\t") + stages[i].amount), std::string::npos) << U(part);
        from = next;
    }
    EXPECT_NE(text.find("Výsledná cena celkem\t419 000,- Kč"), std::string::npos) << U(text);
}

// An "other" outdoor work as a part: 60 m² at 1 500 Kč/m², the decree's KP
// table of 452/2003 holds no row, so KP is 1,000 with a warning the valuer
// cannot mend in the dialog: closing asks nothing, and the part counts with
// 90 000 Kč, which its line shows.
TEST_F(ValueMultiPartsTest, APartWithWarningsOnlyShowsThePriceTheBuildingCounts)
{
    TFMultistavbaFrame* f = OpenBuilding();
    ASSERT_NE(f, nullptr);
    OtherStructurePart(f, "Část zděná – dílna", "400000", "1", "1", "20", "80");
    TFObjekt4Multi* dialog = AddPart(f);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChoosePartKind(dialog, "Venkovní úprava"));
    auto* frame = dynamic_cast<TFUpravaFrame*>(dialog->MethodFrame());
    ASSERT_NE(frame, nullptr);
    Enter(dialog->FHeaderFrame1->KaStringEdit1, "Zpevněná plocha");
    ASSERT_TRUE(PickFromMenu(frame, frame->KaSelection1, "Jiné - výměra"));
    Enter(frame->KaStringEdit1, "m2");
    Enter(frame->VymeraExpEdit->Edit(), "60");
    Enter(frame->KaDoubleEdit1, "1500");
    Enter(frame->FOpotrebeniFrame1->KaIntEdit1, "0");
    Enter(frame->FOpotrebeniFrame1->KaIntEdit2, "80");
    TKaConsistList findings;
    dialog->Object()->IsConsistent(findings);
    ASSERT_FALSE(findings.IsError()) << U(findings.AsText().c_str());
    ASSERT_TRUE(findings.IsWarning()) << U(findings.AsText().c_str());
    boxes.Clear();
    ClosePart(dialog);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_EQ(PartDialog(), nullptr);
    EXPECT_EQ(ListLines(f), "Část zděná – dílna 320\u00a0000,00\nZpevněná plocha 90\u00a0000,00\n");

    const Printed report = Value(true);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 410000.0) << U(report.text);
}

// The parts' rows as an older version stored them, at 0: the building counts
// its parts all the same, and the list shows the price of each part the
// building counts, when the window opens and after F9; the document keeps
// what it stores.
TEST_F(ValueMultiPartsTest, PartsStoredAtZeroShowThePriceTheBuildingCounts)
{
    TFMultistavbaFrame* f = OpenBuilding();
    ASSERT_NE(f, nullptr);
    OtherStructurePart(f, "Část zděná – dílna", "400000", "1", "1", "20", "80");
    OtherStructurePart(f, "Část dřevěná – sklad", "200000", "1,1", "0,9", "30", "30");
    TKaList* rows = Input()->GetList("Seznam");
    ASSERT_EQ(rows->GetSize(), 2);
    for (unsigned short i = 0; i < 2; ++i)
        rows->GetItem(i)->GetInternalData()->SetDouble("Cena", 0.0);
    ASSERT_NE(ReopenWindow(), nullptr);
    auto* again = dynamic_cast<TFMultistavbaFrame*>(window->MethodFrame());
    ASSERT_NE(again, nullptr);
    const std::string expected = "Část zděná – dílna 320\u00a0000,00\nČást dřevěná – sklad 99\u00a0000,00\n";
    EXPECT_EQ(ListLines(again), expected);
    Screenshot(window, "value_multi_parts_stored_zero");
    const Printed report = Value(true);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 419000.0) << U(report.text);
    EXPECT_EQ(ListLines(again), expected);
    for (unsigned short i = 0; i < 2; ++i)
        EXPECT_EQ(rows->GetItem(i)->GetInternalData()->GetDouble("Cena"), 0.0);
}

// A building of two systems whose wooden part has no price typed (0 Kč):
// the part cannot be valued, the list shows it at 0, and the building is
// refused whole. Every place that says why names the part: F9's box, the
// box before the review's report, the report in the building's place, and
// "Konec".
TEST_F(ValueMultiPartsTest, ABuildingRefusedForOnePartNamesThePart)
{
    TFMultistavbaFrame* f = OpenBuilding();
    ASSERT_NE(f, nullptr);
    OtherStructurePart(f, "Část zděná – dílna", "400000", "1", "1", "20", "80");
    OtherStructurePart(f, "Dřevěná část", "0", "1", "1", "30", "30");
    EXPECT_EQ(ListLines(f), "Část zděná – dílna 320\u00a0000,00\nDřevěná část 0,00\n");
    const std::string named = "Chyba: Část „Dřevěná část“: Chybí uvedena cena stavby.";

    // F9: the check's error names the part; no report.
    const Printed report = Value(true);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Nelze zobrazit výpočet objektu. " + named) << U(boxes.texts[0]);
    EXPECT_TRUE(report.text.empty()) << U(report.text);

    // The review's report prints the refusal with the part named.
    const std::string text = ReviewReport();
    EXPECT_NE(text.find("Objekt nelze ocenit, jeho cena se do ocenění nezapočítává:\r\n" + named), std::string::npos)
        << U(text);

    // "Konec": the building's window is named, and in it the part; Yes to
    // every question keeps the program.
    boxes.Clear();
    boxes.answers = {KaBox::IdYes, KaBox::IdYes};
    VclTest::ShowAndActivate(main);
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->KOnec1->Visible && main->KOnec1->Enabled);
    main->KOnec1->Click();
    Settle();
    std::string asked;
    for (const std::string& t : boxes.texts)
        if (t.rfind("Okno ", 0) == 0)
            asked = t;
    EXPECT_EQ(asked, "Okno objektu bez názvu (Stavba z více konstrukčních systémů):\r\n" + named +
                         "\r\n\r\nChcete chybu hned napravit?")
        << U(asked);
    // Yes: the program stays with the building's window.
    EXPECT_NE(Screen->FormCount(), 0);
    Application->ClearTerminated();
}

}  // namespace
