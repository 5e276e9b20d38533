// The accessories of a flat in a building, reached as the valuer reaches
// them: the flat's object window, its tab "Příslušenství bytu", the add line
// of a list ("Přidat objekt", "Přidat pozemek" ...) double-clicked, the
// accessory's kind chosen in the item dialog's variant choice, its values
// typed into the frame the dialog shows, the dialog closed, and F9 pressed
// in the flat's window.
#include <cmath>
#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/lists/KaListView.h"
#include "ValueSupport.h"
#include "frames/buildings/FBremenaFrame.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FIngFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "frames/buildings/KindsFixture.h"
#include "frames/land/FPorostyBaseFrame.h"
#include "frames/land/FPozemkyBase.h"
#include "frames/land/GrowthFrames.h"
#include "frames/land/LandFrames.h"
#include "methods/BuildingElements.h"
#include "methods/BytyVBudovach.h"
#include "methods/Depreciation.h"
#include "methods/Pozemky.h"
#include "platform/richedit/RichLayout.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NumberFormat.h"
#include "shell/FHeaderFrame.h"
#include "support/ScopedHook.h"

using kindstest::KindFrameTest;
using vestora_test::Screenshot;
using vestora_test::Raw;
using vestora_test::Utf8;

namespace {

using valuetest::U;

class FlatAccessoryTest : public KindFrameTest {
protected:
    void SetUp() override
    {
        KindFrameTest::SetUp();
        InstallLandFrames();
        InstallGrowthFrames();
        FreeOptions();
        valuetest::SetUpReporter(main);
    }
    void TearDown() override
    {
        CloseDialogs();
        KindFrameTest::TearDown();
        FreeOptions();
    }

    // A flat of 60 m² in a building of kind A, masonry, standard
    // equipment, an expert's wear of 0 % and the co-ownership share 1/3.
    TFBytBudovaFrame* OpenFlat(unsigned char d)
    {
        auto* f = Open<TFBytBudovaFrame>("Byt v budově ", d);
        if (!f)
            return nullptr;
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        TKaDataObject* in = Input();
        in->SetDword("Typ", 0);
        in->SetByte("Konstrukce", 0);
        auto* area = new TKaDataClassObject(&DC_PLOCHA);
        area->SetExpression("Plocha", TKaExpression("60"));
        in->GetList("Plocha")->Insert(area);
        in->SetDword("SPodil 1", 1);
        in->SetDword("SPodil 2", 3);
        in->SetByte("Opotrebeni.Opotrebeni typ", 1);
        in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
        in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
        VclTest::ShowAndActivate(window);
        f->PageControl1->SetActivePage(f->TabSheet6);
        VclTest::ProcessMessages();
        return f;
    }

    TFObjekt4Multi* LastDialog()
    {
        TFObjekt4Multi* found = nullptr;
        for (int i = 0; Application && i < Application->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TFObjekt4Multi*>(Application->Components(i)))
                found = d;
        return found;
    }
    // Double-clicks a line of the list view (the last one is the add line)
    // and returns the item dialog it opened.
    TFObjekt4Multi* DoubleClickLine(TKaListView* view, int line)
    {
        view->GetData();
        if (line < 0)
            line = view->Items()->Count() - 1;
        const TRect r = view->ItemRect(line);
        VclTest::DoubleClick(view, r.left + 20, (r.top + r.bottom) / 2);
        VclTest::ProcessMessages();
        TFObjekt4Multi* dialog = LastDialog();
        if (dialog)
            VclTest::ShowAndActivate(dialog);
        return dialog;
    }
    // Chooses the accessory's kind in the dialog's variant choice, as the
    // user does: a click on the selection and the item of its menu.
    bool ChooseKind(TFObjekt4Multi* dialog, const std::string& caption)
    {
        return Pick(dialog->FHeaderFrame1->VarSelection, caption);
    }
    // An entry of a selection's menu picked with the mouse.
    bool Pick(TKaSelection* sel, const std::string& caption)
    {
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
        VclTest::ProcessMessages();
        return picked;
    }
    // Closes the dialog by its close box, answering the question (if any).
    void CloseByBox(TFObjekt4Multi* dialog, int answer = KaBox::IdNo)
    {
        boxes.answers = {answer};
        VclTest::CloseWindow(dialog);
        VclTest::ProcessMessages();
        boxes.answers.clear();
    }
    void CloseDialogs()
    {
        while (TFObjekt4Multi* d = LastDialog()) {
            if (KalixBasedApplication)
                KalixBasedApplication->DeleteWnd(d);
            delete d;
            VclTest::ProcessMessages();
        }
    }
    // A value entered into an edit of the dialog: the edit's text, stored
    // as the edit stores it when the user leaves it.
    void TypeInto(TKaMainEdit* edit, const char* text)
    {
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->Showing());
        edit->SetText(text);
        ASSERT_TRUE(edit->SetData(nullptr, sopWrite)) << text;
        VclTest::ProcessMessages();
    }
    TKaDataObject* AccessoryRow(const char* list, unsigned short i)
    {
        TKaList* l = Input()->GetList(list);
        return l && i < l->GetSize() ? l->GetItem(i)->GetInternalData() : nullptr;
    }
    // F9 in the flat's window: the report's text ("" when none showed).
    std::string PressF9()
    {
        VclTest::ShowAndActivate(window);
        valuetest::PressF9(window);
        TFTextEditor* shown = valuetest::ActiveTextWindow();
        return shown ? valuetest::TextOf(shown) : std::string();
    }
    // The F9 view of the flat laid out in its pages: the amount of the
    // easements valued on their own starts in the column of its section's
    // other amounts, and the warning ("Upozornění") lies whole on one page
    // wherever the page breaks fall (the text before it grown line by line).
    static void ExpectLaidOutAsItsSection(TFTextEditor* shown)
    {
        ASSERT_NE(shown, nullptr);
        richedit::TWPRichText* editor = shown->FTextEditorFrame1->KaRichText1->Editor();
        const richedit::TRichLayout& layout = editor->Layout();
        const richedit::TRichDocument& doc = *layout.Document();
        auto paragraph = [](const richedit::TRichDocument& d, const std::string& start) -> int {
            for (std::size_t i = 0; i < d.ParCount(); ++i)
                if (d.Par(i).Text().rfind(start, 0) == 0)
                    return static_cast<int>(i);
            return -1;
        };
        // Where the value after the paragraph's last tab starts.
        auto valueX = [&](int par) {
            const std::string& text = doc.Par(static_cast<std::size_t>(par)).Text();
            double x = 0, y = 0, h = 0;
            int page = -1;
            EXPECT_TRUE(layout.CaretRect(
                doc.ParStart(static_cast<std::size_t>(par)) + static_cast<std::uint32_t>(text.rfind('\t') + 1), page,
                x, y, h));
            return x;
        };
        const int alone = paragraph(doc, "\tVěcná břemena oceněná samostatně");
        ASSERT_GE(alone, 0);
        const double column = valueX(alone);
        for (const char* label : {"\tCena bytu bez příslušenství:\t", "\tPodíl na příslušenství:\t",
                                  "\tCena bytu s příslušenstvím:\t"}) {
            const int other = paragraph(doc, label);
            ASSERT_GE(other, 0) << U(label);
            EXPECT_NEAR(valueX(other), column, 20.0) << U(label) << " / " << U(doc.Par(alone).Text());
        }
        ASSERT_GE(paragraph(doc, "Upozornění:"), 0);
        ASSERT_GT(layout.ParLayout(static_cast<std::size_t>(paragraph(doc, "Upozornění:"))).lines.size(), 1u);
        int parted = 0;
        for (int lines = 0; lines < 70; ++lines) {
            richedit::TRichDocument moved = doc;
            for (int i = 0; i < lines; ++i)
                moved.InsertParagraphAt(0, doc.Par(0));
            richedit::TRichLayout pages(&moved);
            pages.SetView(layout.View());
            pages.Update();
            const int warning = paragraph(moved, "Upozornění:");
            const std::uint32_t start = moved.ParStart(static_cast<std::size_t>(warning));
            const std::uint32_t end =
                start + static_cast<std::uint32_t>(moved.Par(static_cast<std::size_t>(warning)).Text().size());
            parted += pages.PageOfPos(start) != pages.PageOfPos(end);
        }
        EXPECT_EQ(parted, 0) << U(doc.Par(static_cast<std::size_t>(paragraph(doc, "Upozornění:"))).Text());
    }
    // The flat's own check, as its window's close and F9 run it.
    std::string FlatFindings()
    {
        TKaConsistList list;
        object->GetMethod(0)->CheckConsistency(list);
        return list.AsText().c_str();
    }
};

// How many of the frame's editing controls show on the screen (the page
// shown first holds several).
int ShowingEditors(TControl* frame)
{
    int n = 0;
    for (int i = 0; frame && i < frame->ComponentCount(); ++i)
        if (auto* c = dynamic_cast<TKaWinControl*>(frame->Components(i)); c && c->Showing())
            ++n;
    return n;
}

int CorrectionMode(TControl* frame)
{
    auto* c = frame ? dynamic_cast<TFKorekceKPFrame*>(frame->FindComponent("FKorekceKPFrame1")) : nullptr;
    return c ? c->Mode() : -1;
}

// Each kind the four lists offer opens with its own frame, built for the
// flat's decree (the KP correction's range follows the decree: ±20 % under
// 640/2004, ±15 % under 540/2002 for the kinds that have it, ±10 % for the
// other structure under 540/2002), and again so when the row is reopened.
TEST_F(FlatAccessoryTest, EveryKindOpensWithItsFrameForTheFlatsDecreeEveryTime)
{
    struct Kind {
        int list;
        const char* caption;  // "" keeps the kind the row starts with
        const char* frameClass;
        bool (*isFrame)(TControl*);
        int mode640, mode540;
    };
    const Kind kinds[] = {
        {0, "", "TFBudovaFrame", [](TControl* c) { return dynamic_cast<TFBudovaFrame*>(c) != nullptr; }, 3, 2},
        {0, "Hala", "TFHalaFrame", [](TControl* c) { return dynamic_cast<TFHalaFrame*>(c) != nullptr; }, 3, 2},
        {0, "Inženýrská stavba", "TFIngFrame", [](TControl* c) { return dynamic_cast<TFIngFrame*>(c) != nullptr; }, 3,
         2},
        {0, "Vedlejší stavba", "TFVedlejsiFrame",
         [](TControl* c) { return dynamic_cast<TFVedlejsiFrame*>(c) != nullptr; }, 3, 2},
        {0, "Garáž", "TFGarazFrame", [](TControl* c) { return dynamic_cast<TFGarazFrame*>(c) != nullptr; }, 3, 2},
        {0, "Studna", "TFStudnaFrame", [](TControl* c) { return dynamic_cast<TFStudnaFrame*>(c) != nullptr; }, 3, 2},
        {0, "Venkovní úprava", "TFUpravaFrame", [](TControl* c) { return dynamic_cast<TFUpravaFrame*>(c) != nullptr; },
         3, 2},
        {0, "Jiná stavba", "TFJinaStavbaFrame",
         [](TControl* c) { return dynamic_cast<TFJinaStavbaFrame*>(c) != nullptr; }, 3, 1},
        {1, "", "TFPozemkyFrameBase", [](TControl* c) { return dynamic_cast<TFPozemkyFrameBase*>(c) != nullptr; }, 3,
         2},
        // Growths take a corrected KP up to 540/2002 only.
        {2, "", "TFPorostyBaseFrame", [](TControl* c) { return dynamic_cast<TFPorostyBaseFrame*>(c) != nullptr; }, 0,
         2},
        {3, "", "TFBremenaFrame", [](TControl* c) { return dynamic_cast<TFBremenaFrame*>(c) != nullptr; }, -1, -1},
    };
    const char* lists[4] = {"Prislusenstvi objekty", "Prislusenstvi pozemky", "Prislusenstvi porosty",
                            "Prislusenstvi bremena"};
    for (unsigned char d : {10, 8}) {
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::to_string(d) + " " + k.frameClass);
            TFBytBudovaFrame* f = OpenFlat(d);
            ASSERT_NE(f, nullptr);
            TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[k.list], -1);
            ASSERT_NE(dialog, nullptr);
            if (*k.caption) {
                ASSERT_TRUE(ChooseKind(dialog, k.caption)) << U(k.caption);
            }
            for (int opening = 0; opening < 2; ++opening) {
                SCOPED_TRACE(opening ? "reopened" : "added");
                TControl* frame = dialog->MethodFrame();
                ASSERT_NE(frame, nullptr);
                EXPECT_TRUE(k.isFrame(frame));
                EXPECT_TRUE(frame->Visible());
                ASSERT_NE(frame->Parent(), nullptr);
                EXPECT_EQ(frame->Parent()->Parent(), static_cast<TWinControl*>(dialog->KaPanel1));
                EXPECT_GE(frame->Parent()->Top(), dialog->FHeaderFrame1->Top() + dialog->FHeaderFrame1->Height());
                EXPECT_GT(frame->Height(), 200);
                EXPECT_GE(ShowingEditors(frame), 2);
                EXPECT_EQ(GetDecreeIndexOfControl(frame), d);
                EXPECT_EQ(CorrectionMode(frame), d == 10 ? k.mode640 : k.mode540);
                // The dialog is captioned by what it edits, never by its
                // class name.
                EXPECT_NE(Raw(dialog->Caption()), "FObjekt4Multi");
                EXPECT_FALSE(dialog->Caption().IsEmpty());
                if (opening == 0) {
                    if (d == 10)
                        shelltest::Screenshot(dialog, (std::string("flat_accessory_") + k.frameClass).c_str());
                    CloseByBox(dialog);
                    ASSERT_EQ(LastDialog(), nullptr);
                    ASSERT_EQ(Input()->GetList(lists[k.list])->GetSize(), 1);
                    dialog = DoubleClickLine(f->KaListView[k.list], 0);
                    ASSERT_NE(dialog, nullptr);
                }
            }
            CloseDialogs();
            CloseWindow();
        }
    }
}

// A new row's dialog is captioned by the list's method until the accessory
// has a name, then by its name.
TEST_F(FlatAccessoryTest, TheDialogIsCaptionedByTheAccessory)
{
    TFBytBudovaFrame* f = OpenFlat(10);
    ASSERT_NE(f, nullptr);
    TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[0], -1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Raw(dialog->Caption()), "Byt. a nebyt. prostor - příslušenství - objekty");
    TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Sklep");
    EXPECT_EQ(Raw(dialog->Caption()), "Sklep");
    CloseByBox(dialog);
    EXPECT_EQ(Raw(AccessoryRow("Prislusenstvi objekty", 0)->GetString("Nazev")), "Sklep");
    dialog = DoubleClickLine(f->KaListView[0], 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Raw(dialog->Caption()), "Sklep");
}

// An other structure (a cellar) typed into its frame: 123 456 Kč, Ki 1,100,
// Kp 0,900, no wear (age 0, further life 80 years): 123 456 × 1,1 × 0,9 =
// 122 221,44 Kč. The flat holds 1/3 of the common parts: 40 740,48 Kč are
// added to the flat's price, under both decrees.
TEST_F(FlatAccessoryTest, TheFlatsPriceIncludesItsShareOfTheAccessory)
{
    for (unsigned char d : {10, 8}) {
        SCOPED_TRACE(int(d));
        TFBytBudovaFrame* f = OpenFlat(d);
        ASSERT_NE(f, nullptr);
        const std::string before = PressF9();
        ASSERT_FALSE(before.empty());
        const double without = StatusRecord.TotalPrice;
        EXPECT_EQ(before.find("Příslušenství celkem"), std::string::npos) << U(before);

        TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[0], -1);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ChooseKind(dialog, "Jiná stavba"));
        auto* frame = dynamic_cast<TFJinaStavbaFrame*>(dialog->MethodFrame());
        ASSERT_NE(frame, nullptr);
        TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Sklep");
        TypeInto(frame->KaDoubleEdit1, "123456");
        TypeInto(frame->KaDoubleEdit2, "1,1");
        TypeInto(frame->KaDoubleEdit3, "0,9");
        TypeInto(frame->FOpotrebeniFrame1->KaIntEdit1, "0");
        TypeInto(frame->FOpotrebeniFrame1->KaIntEdit2, "80");
        boxes.boxes.clear();
        CloseByBox(dialog);
        for (const auto& b : boxes.boxes)
            ADD_FAILURE() << "closing asked: " << Utf8(b.Text);
        TKaDataObject* row = AccessoryRow("Prislusenstvi objekty", 0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Raw(row->GetString("Nazev")), "Sklep");
        EXPECT_NEAR(row->GetDouble("Cena"), 122221.44, 0.005);
        EXPECT_EQ(row->GetInt8("Status"), -1);

        KalixBasedApplication->ChangeActiveWnd(window);
        const std::string text = PressF9();
        EXPECT_NEAR(StatusRecord.TotalPrice - without, 40740.48, 0.005);
        EXPECT_NE(text.find("Stavby:\t122 221,44 Kč"), std::string::npos) << U(text);
        EXPECT_NE(text.find("Příslušenství celkem:\t122 221,44 Kč"), std::string::npos) << U(text);
        EXPECT_NE(text.find("Podíl na příslušenství:\t40 740,48 Kč"), std::string::npos) << U(text);
        CloseDialogs();
        CloseWindow();
    }
}

// A garage under 640/2004 with its equipment coefficient typed (the
// decree's table of garage shares is not at hand): 20 m² of brick, 2,5 m
// high, 50 m³, wear 5 of 80 years. Its check leaves warnings the valuer
// cannot mend in the dialog (gaps of the program's tables), so closing asks
// nothing; the row is marked as warned and shows the garage's price, which
// the flat counts, the garage having no error.
TEST_F(FlatAccessoryTest, AnAccessoryWithWarningsOnlyIsCountedByTheFlat)
{
    TFBytBudovaFrame* f = OpenFlat(10);
    ASSERT_NE(f, nullptr);
    PressF9();
    const double without = StatusRecord.TotalPrice;
    TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[0], -1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseKind(dialog, "Garáž"));
    ASSERT_NE(dialog->MethodFrame(), nullptr);
    TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Garáž");
    TKaDataObject* in = dialog->CurrentMethod()->GetInputData();
    in->SetBool("Is G vybaveni", true);
    in->SetDouble("G vybaveni", 1.0);
    in->SetWord("Opotrebeni.Stari", 5);
    in->SetWord("Opotrebeni.Dalsi zivotnost", 75);
    in->SetWord("Opotrebeni.Celkova zivotnost", 80);
    auto* storey = new TKaDataClassObject(&DC_PODLAZI);
    storey->SetString("Nazev", "1.NP");
    storey->SetExpression("Plocha", TKaExpression("20"));
    storey->SetDouble("Vyska", 2.5);
    storey->SetByte("Pristavba", 255);
    in->GetList("Podlazi")->Insert(storey);
    auto* volume = new TKaDataClassObject(&DC_OP);
    volume->SetString("Nazev", "1.NP");
    volume->SetExpression("OP", TKaExpression("20*2,5"));
    volume->SetByte("Pristavba", 255);
    in->GetList("OP")->Insert(volume);
    TKaConsistList findings;
    dialog->Object()->IsConsistent(findings);
    ASSERT_FALSE(findings.IsError()) << U(findings.AsText().c_str());
    ASSERT_TRUE(findings.IsWarning());
    MethodPriceResult record;
    const double garage = dialog->Object()->GetPrice(record);
    ASSERT_GT(garage, 10000.0);

    boxes.boxes.clear();
    CloseByBox(dialog);
    EXPECT_TRUE(boxes.boxes.empty());
    TKaDataObject* row = AccessoryRow("Prislusenstvi objekty", 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Raw(row->GetString("Nazev")), "Garáž");
    EXPECT_EQ(row->GetInt8("Status"), 1);
    EXPECT_NEAR(row->GetDouble("Cena"), garage, 0.005);

    KalixBasedApplication->ChangeActiveWnd(window);
    PressF9();
    EXPECT_NEAR(StatusRecord.TotalPrice - without, std::round(garage / 3 * 100) / 100, 0.011);
}

// A plot of building land as the flat's accessory, 100 m² at the review's
// price of building land, 1 000 Kč/m²: its price and KP come from the review
// (the municipality, the structures on the land), so the price its dialog
// writes into the row is the one it has in the review, the one the flat
// counts.
TEST_F(FlatAccessoryTest, TheRowShowsThePriceTheAccessoryHasInTheReview)
{
    TFBytBudovaFrame* f = OpenFlat(10);
    ASSERT_NE(f, nullptr);
    review->GetReviewData()->SetDouble("Cena SPoz", 1000.0);
    PressF9();
    const double without = StatusRecord.TotalPrice;
    TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[1], -1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->MethodFrame(), nullptr);
    TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Zahrada");
    TKaDataObject* in = dialog->CurrentMethod()->GetInputData();
    auto* plot = new TKaDataClassObject(&DC_ST);
    plot->SetString("Jmeno", "Zahrada");
    plot->SetString("Parcela", "123/4");
    plot->SetDouble("Rozloha", 100.0);
    in->GetList("Stav1")->Insert(plot);
    TKaConsistList findings;
    dialog->Object()->IsConsistent(findings);
    ASSERT_FALSE(findings.IsError() || findings.IsWarning()) << U(findings.AsText().c_str());
    MethodPriceResult record;
    const double land = dialog->Object()->GetPrice(record);
    ASSERT_GT(land, 0.0);
    EXPECT_GT(std::fabs(land - 100000.0), 1.0);  // a KP other than 1 applies

    CloseByBox(dialog);
    TKaDataObject* row = AccessoryRow("Prislusenstvi pozemky", 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetInt8("Status"), -1);
    EXPECT_NEAR(row->GetDouble("Cena"), land, 0.005);

    KalixBasedApplication->ChangeActiveWnd(window);
    PressF9();
    EXPECT_NEAR(StatusRecord.TotalPrice - without, std::round(land / 3 * 100) / 100, 0.011);

    // The row as an older version stored it, at 0: the flat counts the
    // plot all the same, and its line shows what the flat counts when the
    // window opens and after F9; the document keeps what it stores.
    row->SetDouble("Cena", 0.0);
    ASSERT_NE(ReopenWindow(), nullptr);
    auto* again = dynamic_cast<TFBytBudovaFrame*>(window->MethodFrame());
    ASSERT_NE(again, nullptr);
    again->PageControl1->SetActivePage(again->TabSheet6);
    VclTest::ProcessMessages();
    const std::string shown = std::string(FormatNumber(land, 2, 15, true).c_str());
    auto lineOf = [&] {
        TListItems* items = again->KaListView[1]->Items();
        return items->Count() > 1 && items->Item(0)->SubItems()->Count() > 0
                   ? std::string(items->Item(0)->SubItems()->Strings(0).c_str())
                   : std::string();
    };
    EXPECT_EQ(lineOf(), shown);
    Screenshot(window, "flat_accessory_stored_zero");
    PressF9();
    EXPECT_NEAR(StatusRecord.TotalPrice - without, std::round(land / 3 * 100) / 100, 0.011);
    EXPECT_EQ(lineOf(), shown);
    EXPECT_EQ(row->GetDouble("Cena"), 0.0);
}

// A well whose depth was never typed cannot be valued: the flat's price
// leaves it out, and its check and its report name it.
TEST_F(FlatAccessoryTest, AnAccessoryThatCannotBeValuedIsNamed)
{
    TFBytBudovaFrame* f = OpenFlat(10);
    ASSERT_NE(f, nullptr);
    PressF9();
    const double without = StatusRecord.TotalPrice;
    TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[0], -1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ChooseKind(dialog, "Studna"));
    TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Studna na dvoře");
    boxes.boxes.clear();
    CloseByBox(dialog);
    // Closing asked once, about the well's own depth, which its frame shows.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(Utf8(boxes.boxes[0].Text).find("hloubka"), std::string::npos) << Utf8(boxes.boxes[0].Text);
    EXPECT_EQ(AccessoryRow("Prislusenstvi objekty", 0)->GetInt8("Status"), 0);

    const std::string findings = FlatFindings();
    EXPECT_NE(findings.find("Příslušenství - stavby - \"Studna na dvoře\": ocenění není úplné"), std::string::npos)
        << U(findings);
    KalixBasedApplication->ChangeActiveWnd(window);
    const std::string text = PressF9();
    EXPECT_NEAR(StatusRecord.TotalPrice, without, 0.005);
    EXPECT_NE(text.find("Příslušenství - stavby - \"Studna na dvoře\": ocenění není úplné (viz jeho kontrolu). Do ceny "
                        "bytu není započteno."),
              std::string::npos)
        << U(text);
}

// An easement among the flat's accessories, 3 000 Kč a year for a life
// (10 × 3 000 = 30 000 Kč), under 640/2004, the flat holding 1/3 of the
// common parts (908 390,40 Kč without accessories). It counts as the
// valuer chooses, as an easement of the review does: added, a third of it
// (10 000 Kč) is added to the flat's price; deducted, a third is deducted;
// valued on its own it stands beside the flat's price, which leaves it out.
TEST_F(FlatAccessoryTest, AnEasementValuedOnItsOwnStaysOutOfTheFlatsPrice)
{
    struct Case {
        const char* counting;
        double row;  // the easement's price its row shows
        double added;
        const char* share;  // "Podíl na příslušenství"
        const char* flat;   // "Cena bytu s příslušenstvím"
        bool alone;
    } cases[] = {
        {"Věcné břemeno ocenit samostatně", 30000.0, 0.0, "0,-", "908 390,40", true},
        {"Věcné břemeno přičíst k ocenění", 30000.0, 10000.0, "10 000,-", "918 390,40", false},
        {"Věcné břemeno odečíst od ocenění", -30000.0, -10000.0, "-10 000,-", "898 390,40", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counting);
        TFBytBudovaFrame* f = OpenFlat(10);
        ASSERT_NE(f, nullptr);
        PressF9();
        const double without = StatusRecord.TotalPrice;
        EXPECT_NEAR(without, 908390.40, 0.005);
        TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[3], -1);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ChooseKind(dialog, "Věcná břemena"));
        auto* frame = dynamic_cast<TFBremenaFrame*>(dialog->MethodFrame());
        ASSERT_NE(frame, nullptr);
        TypeInto(dialog->FHeaderFrame1->KaStringEdit1, "Právo cesty");
        ASSERT_TRUE(Pick(frame->KaSelection1, "Věcná břemena počítána z ročního užitku"));
        frame->KaScrollBox1->ScrollInView(frame->KaDoubleEdit4);
        VclTest::ProcessMessages();
        TypeInto(frame->KaDoubleEdit4, "3000");
        frame->KaScrollBox1->ScrollInView(frame->KaSelection3);
        VclTest::ProcessMessages();
        ASSERT_TRUE(Pick(frame->KaSelection3, c.counting));
        CloseByBox(dialog);
        TKaDataObject* row = AccessoryRow("Prislusenstvi bremena", 0);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->GetDouble("Cena"), c.row, 0.005);

        KalixBasedApplication->ChangeActiveWnd(window);
        const std::string text = PressF9();
        EXPECT_NEAR(StatusRecord.TotalPrice - without, c.added, 0.005);
        EXPECT_NE(text.find(std::string("Podíl na příslušenství:\t") + c.share + " Kč"), std::string::npos)
            << U(text);
        EXPECT_NE(text.find(std::string("Cena bytu s příslušenstvím:\t") + c.flat + " Kč"), std::string::npos)
            << U(text);
        EXPECT_EQ(text.find("\tVěcná břemena oceněná samostatně:\t30 000,- Kč\r\n\t(do ceny bytu se nezapočítávají)") !=
                      std::string::npos,
                  c.alone)
            << U(text);
        if (c.alone) {
            Screenshot(window, "flat_accessory_easement_alone");
            ExpectLaidOutAsItsSection(valuetest::ActiveTextWindow());
        }
        CloseDialogs();
        CloseWindow();
    }
}

// An accessory object bound to no review yet (as a row read from a file is
// until its flat is checked) opens with the decree of its own method.
TEST_F(FlatAccessoryTest, ARowReadFromAFileOpensOnItsDecree)
{
    TFBytBudovaFrame* f = OpenFlat(8);
    ASSERT_NE(f, nullptr);
    TFObjekt4Multi* dialog = DoubleClickLine(f->KaListView[1], -1);
    ASSERT_NE(dialog, nullptr);
    CloseByBox(dialog);
    TKaObject* accessory = NestedObject(AccessoryRow("Prislusenstvi pozemky", 0));
    ASSERT_NE(accessory, nullptr);
    accessory->Review = nullptr;
    dialog = DoubleClickLine(f->KaListView[1], 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->MethodFrame(), nullptr);
    EXPECT_EQ(GetDecreeIndexOfControl(dialog->MethodFrame()), 8);
    EXPECT_EQ(accessory->Review, review.get());
    EXPECT_EQ(CorrectionMode(dialog->MethodFrame()), 2);
}

}  // namespace
