// The well, the other building and the demolition frames in real object
// windows: the well's layouts by kind, the age/life triples, the sub-frames
// by decree, and a stored document that opens without being rewritten.
#include <algorithm>
#include <filesystem>

#include "KindsFixture.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "methods/Studny.h"
#include "model/MethodPriceResult.h"
#include "Kalix/core/Kaconsistlist.h"
#include "platform/vcl/NumberFormat.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

using StructureFrameTest = KindFrameTest;

TEST_F(StructureFrameTest, WellLayoutFollowsTheKind)
{
    auto* w = Open<TFStudnaFrame>("Studna ", 10);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Input()->GetByte("Typ"), 0);
    EXPECT_TRUE(w->HloubkaPanel->Visible());
    EXPECT_FALSE(w->KombiPanel->Visible());
    EXPECT_FALSE(w->ProfilPanel->Visible());
    EXPECT_FALSE(w->VrtOpotPanel->Visible());
    Screenshot(window, "structure_studna_kopana");

    Input()->SetDouble("Hloubka", 12.5);
    int kind = 3;
    w->KaSelection1->SetData(&kind, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_FALSE(w->HloubkaPanel->Visible());
    EXPECT_TRUE(w->KombiPanel->Visible());
    EXPECT_TRUE(w->ProfilPanel->Visible());
    EXPECT_EQ(Raw(w->ProfilLabel->Caption()), "Profil vrtané části:");
    EXPECT_TRUE(w->VrtOpotPanel->Visible());
    Screenshot(window, "structure_studna_kombinovana");

    kind = 1;
    w->KaSelection1->SetData(&kind, sopWrite);
    EXPECT_TRUE(w->ProfilPanel->Visible());
    EXPECT_EQ(Raw(w->ProfilLabel->Caption()), "Profil studny:");
    EXPECT_FALSE(w->VrtOpotPanel->Visible());
}

TEST_F(StructureFrameTest, WellAgeAndLifeTriples)
{
    auto* w = Open<TFStudnaFrame>("Studna ", 10);
    ASSERT_NE(w, nullptr);
    TKaDataObject* d = Input();
    struct Case {
        unsigned age, remaining, total;  // stored before the edit (0xFFFF empty)
        int which;                       // 0 age, 1 remaining, 2 total edited
        bool writes;
        unsigned age2, remaining2, total2;
        double wear;
        const char* shown;  // the label: the wear as the report prints it
    };
    const unsigned E = 0xFFFF;
    for (const Case& c : {Case{30, E, 20, 0, true, 30, 0, 30, 100.0, "Opotřebení: 100,00 %"},
                          Case{E, 15, 60, 1, true, 45, 15, 60, 75.0, "Opotřebení: 75,00 %"},
                          Case{7, E, 9, 0, true, 7, 2, 9, 77.778, "Opotřebení: 77,778 %"},
                          Case{0, E, 0, 2, true, 0, 0, 0, 100.0, "Opotřebení: 100,00 %"},
                          Case{E, 15, E, 1, false, E, 15, E, 0.0, ""}}) {
        SCOPED_TRACE(testing::Message() << c.age << "/" << c.remaining << "/" << c.total);
        for (bool pumps : {true, false}) {
            const char* A = pumps ? "Pumpy stari" : "Kombi stari";
            const char* R = pumps ? "Pumpy predpokl ziv" : "Kombi predpokl ziv";
            const char* T = pumps ? "Pumpy celk ziv" : "Kombi celk ziv";
            const char* W = pumps ? "Opotrebeni pump" : "Opotrebeni kombi";
            d->SetWord(A, static_cast<std::uint16_t>(c.age));
            d->SetWord(R, static_cast<std::uint16_t>(c.remaining));
            d->SetWord(T, static_cast<std::uint16_t>(c.total));
            d->SetDouble(W, 0.0);
            TKaIntEdit* edits[2][3] = {{w->KaIntEdit7, w->KaIntEdit8, w->KaIntEdit9},
                                       {w->KaIntEdit1, w->KaIntEdit2, w->KaIntEdit6}};
            TKaIntEdit* e = edits[pumps][c.which];
            e->OnChangeData(e, 0, false);
            EXPECT_EQ(d->GetWord(A), c.age2);
            EXPECT_EQ(d->GetWord(R), c.remaining2);
            EXPECT_EQ(d->GetWord(T), c.total2);
            EXPECT_DOUBLE_EQ(d->GetDouble(W), c.wear);
            if (c.writes) {
                TKaLabel* label = pumps ? w->OpotrebeniPumpLabel : w->OpotrebeniKombiLabel;
                EXPECT_EQ(Raw(label->Caption()), c.shown);
            }
        }
    }
    // Loading runs no rule: an inconsistent stored triple stays as stored.
    d->SetWord("Pumpy stari", 30);
    d->SetWord("Pumpy predpokl ziv", E);
    d->SetWord("Pumpy celk ziv", 20);
    w->KaIntEdit1->OnChangeData(w->KaIntEdit1, 30, true);
    EXPECT_EQ(d->GetWord("Pumpy celk ziv"), 20);
    EXPECT_EQ(d->GetWord("Pumpy predpokl ziv"), E);
}

// A field typed into as a user does: focused, its text chosen, the keys,
// and Tab to leave it.
void TypeInto(TWinControl* edit, const char* text)
{
    edit->SetFocus();
    VclTest::ProcessMessages();
    VclTest::PressKey('A', TShiftState() << ssCtrl);
    VclTest::TypeText(text);
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
}

bool Asks(const TKaConsistList& list, const char* text, const char* reference)
{
    for (const TKaConsistItem& i : list.Items)
        if (i.Type == ciError && Raw(i.Message) == text && Raw(i.Reference) == reference)
            return true;
    return false;
}

// A drilled well of 30 m, 150 mm, with one electric pump under 452/2003,
// the well itself worn 25 %. Its pumps' own wear ticked: the age and life
// fields start empty (never 65 535), the check asks for what is missing,
// and until it is given the pump wears with the well, never at a silent
// 0 %. Given as 10 of 30 years, the pump wears 33,333 %, shown as printed.
TEST_F(StructureFrameTest, WellPumpsOwnWearStartsEmptyAndIsAskedFor)
{
    auto* w = Open<TFStudnaFrame>("Studna ", 9);
    ASSERT_NE(w, nullptr);
    VclTest::ShowAndActivate(window);
    TKaDataObject* d = Input();
    int kind = wkBored;
    w->KaSelection1->SetData(&kind, sopWrite);
    VclTest::ProcessMessages();
    TypeInto(w->KaDoubleEdit1, "30");
    TypeInto(w->KaIntEdit3, "150");
    TypeInto(w->KaIntEdit5, "1");
    TKaDataObject* dep = d->GetDataObject("Opotrebeni");
    ASSERT_NE(dep, nullptr);
    dep->SetByte("Opotrebeni typ", 1);
    dep->SetDouble("Opotrebeni", 25.0);
    // Kept in the build folder to be walked in the program.
    std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/studna452.pos"));

    ASSERT_FALSE(w->CerpadlaValuePanel->Visible());
    VclTest::Click(w->KaCheckBox3, 6, 8);
    VclTest::ProcessMessages();
    ASSERT_TRUE(d->GetBool("Is opotrebeni pumpy"));
    EXPECT_TRUE(w->CerpadlaValuePanel->Visible());
    for (TKaIntEdit* e : {w->KaIntEdit1, w->KaIntEdit2, w->KaIntEdit6})
        EXPECT_EQ(Raw(e->Text()), "") << Raw(e->Name());
    EXPECT_EQ(Raw(w->OpotrebeniPumpLabel->Caption()), "Opotřebení: ??? %");
    Screenshot(window, "structure_studna_cerpadla_prazdna");

    // The check asks for the age and the life.
    TKaMethod* m = object->GetMethod(0);
    TKaConsistList list;
    CheckWell(m, list);
    EXPECT_TRUE(Asks(list, "Chybí stáří čerpadel.", "Pumpy stari"));
    EXPECT_TRUE(Asks(list, "Chybí celková životnost čerpadel.", "Pumpy celk ziv"));

    // Meanwhile the pump wears with the well: bored part 30 x 1640 = 49 200,
    // the pump (profile class 1, depth class 2) 12 840; K5, KI and KP of this
    // review 1,000; 62 040 less 25 %.
    MethodPriceResult record;
    EXPECT_DOUBLE_EQ(m->Calculate(record), 46530.0);
    EXPECT_DOUBLE_EQ(record.KP, 1.0);
    EXPECT_FALSE(m->GetResultData()->GetBool("IS OPOTREBENI PUMP"));

    // Typed: 10 years, then 30 in all; the remaining life follows.
    TypeInto(w->KaIntEdit1, "10");
    EXPECT_EQ(Raw(w->KaIntEdit2->Text()), "");
    EXPECT_EQ(Raw(w->OpotrebeniPumpLabel->Caption()), "Opotřebení: ??? %");
    TKaConsistList half;
    CheckWell(m, half);
    EXPECT_FALSE(Asks(half, "Chybí stáří čerpadel.", "Pumpy stari"));
    EXPECT_TRUE(Asks(half, "Chybí celková životnost čerpadel.", "Pumpy celk ziv"));
    TypeInto(w->KaIntEdit6, "30");
    EXPECT_EQ(d->GetWord("Pumpy predpokl ziv"), 20);
    EXPECT_EQ(Raw(w->KaIntEdit2->Text()), "20");
    EXPECT_DOUBLE_EQ(d->GetDouble("Opotrebeni pump"), 33.333);
    EXPECT_EQ(Raw(w->OpotrebeniPumpLabel->Caption()), "Opotřebení: 33,333 %");
    TKaConsistList complete;
    CheckWell(m, complete);
    EXPECT_FALSE(complete.IsError());
    // 49 200 less 25 % = 36 900; the pump keeps 66,667 % of 12 840 =
    // 8 560,0428; together 45 460,04.
    EXPECT_DOUBLE_EQ(m->Calculate(record), 45460.04);
    EXPECT_TRUE(m->GetResultData()->GetBool("IS OPOTREBENI PUMP"));
    Screenshot(window, "structure_studna_cerpadla");
}

TEST_F(StructureFrameTest, SubFramesByDecree)
{
    struct Case {
        const char* stem;
        unsigned char d;
        int kp, correction;
    };
    for (const Case& c : {Case{"Studna ", 8, 2, 2}, Case{"Jina stavba ", 8, 2, 1}, Case{"Studna ", 3, 1, 0},
                          Case{"Jina stavba ", 10, 2, 3}}) {
        SCOPED_TRACE(std::string(c.stem) + DecreeShortNumber(c.d));
        TFKPFrame* kp = nullptr;
        TFKorekceKPFrame* correction = nullptr;
        if (std::string(c.stem) == "Studna ") {
            auto* f = Open<TFStudnaFrame>(c.stem, c.d);
            ASSERT_NE(f, nullptr);
            kp = f->FKPFrame1;
            correction = f->FKorekceKPFrame1;
        } else {
            auto* f = Open<TFJinaStavbaFrame>(c.stem, c.d);
            ASSERT_NE(f, nullptr);
            kp = f->FKPFrame1;
            correction = f->FKorekceKPFrame1;
            if (c.d == 10)
                Screenshot(window, "structure_jina_stavba_640");
        }
        EXPECT_EQ(kp->Mode(), c.kp);
        EXPECT_EQ(correction->Mode(), c.correction);
        CloseWindow();
    }
    auto* dem = Open<TFDemoliceFrame>("Demolice ", 10);
    ASSERT_NE(dem, nullptr);
    Screenshot(window, "structure_demolice_640");
}

}  // namespace

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "frames/buildings/FUpravaFrame.h"
#include "shell/FHeaderFrame.h"
#include "methods/VenkovniUpravyTabulky.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/controls/KaSelection.h"
#include "platform/vcl/Menus.h"

#include <map>
#include <string>

namespace {

using OutdoorFrameTest = kindstest::KindFrameTest;

// The first item of a unit code in the decree's table.
const OutdoorItemRow* firstOfUnit(unsigned char d, unsigned unit)
{
    for (const OutdoorItemRow* r = OutdoorItemTable(d); r && r->code != static_cast<std::int32_t>(SEL_END); ++r)
        if (r->code >= 0 && r->text && r->unit == unit && r->code != static_cast<std::int32_t>(SEL_GROUP) &&
            r->code != static_cast<std::int32_t>(SEL_GROUP_END))
            return r;
    return nullptr;
}

TEST_F(OutdoorFrameTest, ItemTakesUnitPriceAndLifeFromTheTable)
{
    auto* f = Open<TFUpravaFrame>("Uprava ", 1);
    ASSERT_NE(f, nullptr);
    const OutdoorItemRow* length = firstOfUnit(1, 1);
    ASSERT_NE(length, nullptr);
    int key = length->code;
    f->KaSelection1->SetData(&key, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(f->VymeraLabel->Caption()), "Délka:");
    EXPECT_EQ(Raw(f->JCLabel->Caption()), "Kč/m");
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), length->price);
    EXPECT_EQ(Raw(f->StariLabel->Caption()), Raw(AnsiString(int(length->lifeFrom)) + " až " +
                                                   AnsiString(int(length->lifeTo)) + " let"));
    EXPECT_FALSE(f->JednotkaPanel->Visible());

    key = OUTDOOR_OTHER_COUNT;
    f->KaSelection1->SetData(&key, sopWrite);
    EXPECT_EQ(Raw(f->VymeraLabel->Caption()), "Počet:");
    EXPECT_EQ(Raw(f->JCLabel->Caption()), "Kč/jedn.");
    EXPECT_TRUE(f->JednotkaPanel->Visible());
    Screenshot(window, "structure_uprava_178");

    // A loaded document keeps its stored price.
    Input()->SetWord("Druh", static_cast<std::uint16_t>(length->code));
    Input()->SetDouble("Jed cena", 123.0);
    CloseWindow();
    window = OpenObjectWindow(object, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 123.0);
}

// The list of kinds a new object is given names each kind once: the
// comparison method's garage and chalet beside the cost method's.
TEST_F(OutdoorFrameTest, TheKindsOfANewObjectAreNamedOnce)
{
    for (unsigned char d : {9, 10}) {
        SCOPED_TRACE(int(d));
        ASSERT_NE(Open<TFUpravaFrame>("Uprava ", d), nullptr);
        TKaSelection* kinds = window->FHeaderFrame1->VarSelection;
        kinds->UpdateParams();
        ASSERT_NE(kinds->Params(), nullptr);
        std::vector<std::string> texts;
        for (const SelItem* i = kinds->Params(); i->key != SEL_END; ++i)
            if (i->text)
                texts.push_back(Raw(AnsiString(i->text)));
        for (const char* name : {"Garáž", "Chata", "Garáž - porovnávací metoda", "Chata - porovnávací metoda"})
            EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(name)), 1) << name;
        CloseWindow();
    }
}

// "Jiné - výměra" of a fence: the quantity and its price follow the unit the
// valuer types, the value shows a decimal comma, and the life the decree
// does not give is said so, not "0 až 0 let".
TEST_F(OutdoorFrameTest, AnOtherItemShowsTheValuersUnitAndNoLifeOfZero)
{
    auto* f = Open<TFUpravaFrame>("Uprava ", 10);
    ASSERT_NE(f, nullptr);
    int key = OUTDOOR_OTHER_AREA;
    f->KaSelection1->SetData(&key, sopWrite);
    VclTest::ProcessMessages();
    ASSERT_TRUE(f->JednotkaPanel->Visible());
    ASSERT_TRUE(f->KaStringEdit1->SetData(const_cast<char*>("m"), sopWrite));
    // The valuer types the quantity's formula.
    f->VymeraExpEdit->Edit()->SetFocus();
    VclTest::ProcessMessages();
    VclTest::TypeText("4*10");
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    ASSERT_DOUBLE_EQ(Input()->GetExpression("Mnozstvi").Evaluate(), 40.0);
    EXPECT_EQ(Raw(f->VymeraExpEdit->ResultLabel()->Text()), "= 40,00 m");
    EXPECT_EQ(Raw(f->JCLabel->Caption()), "Kč/m");
    EXPECT_EQ(Raw(f->StariLabel->Caption()), "vyhláškou neurčena");
    Screenshot(window, "structure_uprava_jine_vymera");
    // Without a unit of its own the item counts in units.
    ASSERT_TRUE(f->KaStringEdit1->SetData(const_cast<char*>(""), sopWrite));
    EXPECT_EQ(Raw(f->VymeraExpEdit->ResultLabel()->Text()), "= 40,00 jednotek");
    EXPECT_EQ(Raw(f->JCLabel->Caption()), "Kč/jedn.");
}

// 640/2004: the kind's menu holds every row the tables have (the cesspit
// among the sewers) and, in each group they hold no row of, a greyed line
// that says where such an improvement is entered; picking that line changes
// nothing. The cesspit shows its unit, and the check asks for its price.
TEST_F(OutdoorFrameTest, AGroupWithoutRowsSaysWhereItsImprovementsAreEntered)
{
    auto* f = Open<TFUpravaFrame>("Uprava ", 10);
    ASSERT_NE(f, nullptr);
    const std::string note = "Položky skupiny nejsou v tabulkách programu: oceňte je ve skupině „35. Jiné“ jako "
                             "„Jiné - počet“ nebo „Jiné - výměra“ s jednotkovou cenou z přílohy vyhlášky";
    const std::uint16_t before = Input()->GetWord("Druh");
    auto submenu = [](TMenuItem* items, const char* caption) -> TMenuItem* {
        for (int i = 0; i < items->Count(); ++i)
            if (Raw(items->Items(i)->Caption) == caption)
                return items->Items(i);
        return nullptr;
    };
    struct Seen {
        int count = -1;
        std::string caption;
        bool enabled = true;
    };
    std::map<std::string, Seen> seen;
    bool sewerHoldsTheCesspit = false, cesspitEnabled = false;
    {
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (const char* group : {"1. Vodovody", "8. Zpevněné plochy mimo silnice a letiště", "13. Ploty",
                                      "34. Terasy venkovní"}) {
                TMenuItem* g = submenu(m->Items(), group);
                if (!g)
                    continue;
                Seen& s = seen[group];
                s.count = g->Count();
                if (g->Count() > 0) {
                    s.caption = Raw(g->Items(0)->Caption);
                    s.enabled = g->Items(0)->Enabled;
                }
            }
            if (TMenuItem* sewers = submenu(m->Items(), "2. Kanalizace"))
                if (TMenuItem* cesspit = submenu(sewers, "2.3.1. Žumpa z monolitického i montovaného betonu")) {
                    sewerHoldsTheCesspit = true;
                    cesspitEnabled = cesspit->Enabled;
                }
            // The valuer clicks the fences' line.
            TMenuItem* fences = submenu(m->Items(), "13. Ploty");
            return fences && fences->Count() > 0 ? fences->Items(0) : nullptr;
        });
        VclTest::Click(f->KaSelection1, 5, 5);
        VclTest::ProcessMessages();
    }
    for (const char* group : {"1. Vodovody", "8. Zpevněné plochy mimo silnice a letiště", "13. Ploty",
                              "34. Terasy venkovní"}) {
        SCOPED_TRACE(group);
        ASSERT_EQ(seen[group].count, 1);
        EXPECT_EQ(seen[group].caption, note);
        EXPECT_FALSE(seen[group].enabled);
    }
    EXPECT_TRUE(sewerHoldsTheCesspit);
    EXPECT_TRUE(cesspitEnabled);
    EXPECT_EQ(Input()->GetWord("Druh"), before);

    // The cesspit: its unit, and no price the tables do not hold.
    {
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* sewers = submenu(m->Items(), "2. Kanalizace");
            return sewers ? submenu(sewers, "2.3.1. Žumpa z monolitického i montovaného betonu") : nullptr;
        });
        VclTest::Click(f->KaSelection1, 5, 5);
        VclTest::ProcessMessages();
    }
    EXPECT_EQ(Input()->GetWord("Druh"), 20);
    EXPECT_EQ(Raw(f->VymeraLabel->Caption()), "Výměra:");
    EXPECT_EQ(Raw(f->JCLabel->Caption()), "Kč/m3");
    EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 0.0);
    EXPECT_EQ(Raw(f->StariLabel->Caption()), "není v tabulkách programu");
    TKaConsistList list;
    object->GetMethod(0)->CheckConsistency(list);
    bool asked = false;
    for (unsigned i = 0; i < list.Count(); ++i)
        asked = asked || Raw(list.GetItem(i).Message) == "Chybí jednotková cena.";
    EXPECT_TRUE(asked);
    Screenshot(window, "structure_uprava_640_cesspit");
}

}  // namespace

#include "frames/buildings/FRybnikFrame.h"
#include "methods/Rybniky.h"

namespace {

// The pond's variants reach the object window through the land methods'
// registration; here the frame is shown on a form bound to a new pond (no
// decree in force: every state group is shown).
class PondFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data = std::make_unique<TKaDataClassObject>(&DC_RYBNIK);
        SetPendingFormData(data.get(), nullptr);
        form = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
        form->SetBounds(0, 0, 900, 700);
        f = CreateComponent<TFRybnikFrame>(form);
        f->SetParent(form);
        f->SetAlign(alClient);
        f->SetVisible(true);
        VclTest::ShowAndActivate(form);
        VclTest::ProcessMessages();
    }
    void TearDown() override
    {
        delete form;
        VclTest::ProcessMessages();
    }
    TKaDataObject* Input() { return data.get(); }
    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    TFRybnikFrame* f = nullptr;
};

TEST_F(PondFrameTest, PanelsFollowKindAndAge)
{
    EXPECT_EQ(f->SetUpDecree(), 16);
    EXPECT_TRUE(f->KaPanel12->Visible());
    EXPECT_TRUE(f->KaPanel13->Visible());
    EXPECT_TRUE(f->KaPanel14->Visible());
    for (unsigned age : {30u, 25u, 26u, 0xFFFFu}) {
        Input()->SetWord("Stari", static_cast<std::uint16_t>(age));
        f->KaIntEdit1->OnChangeData(f->KaIntEdit1, int(age), false);
        EXPECT_EQ(f->KaPanel2->Visible(), age > 25) << age;
    }
    kindstest::Screenshot(f, "structure_rybnik");
    int kind = 2;
    f->KaSelection2->SetData(&kind, sopWrite);
    EXPECT_FALSE(f->KaPanel1->Visible());
    EXPECT_FALSE(f->KaPanel2->Visible());
    EXPECT_FALSE(f->KaPanel4->Visible());
    EXPECT_TRUE(f->KaPanel14->Visible());
    kind = 1;
    f->KaSelection2->SetData(&kind, sopWrite);
    EXPECT_TRUE(f->KaPanel1->Visible());
    EXPECT_FALSE(f->KaPanel6->Visible());
    EXPECT_TRUE(f->KaPanel2->Visible());
}

TEST_F(PondFrameTest, ExclusivePairsActOnTheUsersTicksOnly)
{
    struct Pair {
        int a, b;
        const char *ra, *rb;
    };
    for (const Pair& p : {Pair{22, 23, "Prirazky.#0", "Prirazky.#10"}, Pair{5, 6, "Prirazky.#3", "Prirazky.#4"},
                          Pair{24, 25, "Prirazky.#11", "Prirazky.#12"}, Pair{36, 37, "Srazky.#2", "Srazky.#3"}}) {
        SCOPED_TRACE(p.ra);
        Byte on = 1, off = 0;
        f->KaCheckBox[p.a]->SetData(&on, sopWrite);
        EXPECT_TRUE(Input()->GetBool(p.ra));
        f->KaCheckBox[p.b]->SetData(&on, sopWrite);
        EXPECT_TRUE(Input()->GetBool(p.rb));
        EXPECT_FALSE(Input()->GetBool(p.ra));
        f->KaCheckBox[p.b]->SetData(&off, sopWrite);
        EXPECT_FALSE(Input()->GetBool(p.ra));
        // Loading a document that stores both leaves both.
        Input()->SetBool(p.ra, true);
        Input()->SetBool(p.rb, true);
        f->KaCheckBox[p.a]->OnChangeData(f->KaCheckBox[p.a], true, true);
        EXPECT_TRUE(Input()->GetBool(p.rb));
        Input()->SetBool(p.ra, false);
        Input()->SetBool(p.rb, false);
    }
}

}  // namespace
