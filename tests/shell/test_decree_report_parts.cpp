// A decree review divided into parts ("Druh casti" 2), stored and opened
// again as the valuer opens it: a flat valued by the decree's comparison
// takes its share of its own part's land only, the report names under each
// object the part it belongs to, and the recapitulation sums each part
// before the whole.
#include <filesystem>
#include <memory>
#include <string>

#include "DecreeReportSupport.h"
#include "Kalix/lists/KaTreeView.h"
#include "shell/FObjektyPosudku.h"
#include "shell/FPosudek.h"
#include "model/ReviewView.h"
#include "shell/ReportBuild.h"

using decreereport::DecreeReportFixture;
using vestora_test::Utf8;

namespace {

// Two parts under 640/2004, each with a flat "Byt 3+1" as the comparison
// values it (Praha 1 chosen by hand, every criterion at step III, 60 m²
// with a balcony and a cellar of 10 m² each: 49 083,00 Kč/m² × 62,70 m² =
// 3 077 504,10 Kč) with its share 45/1000 of the land ticked, and a garden
// of building land whose owner's half the land valuation counts:
// - part 1 "Dům A": the garden "Zahrada A", 100 m² at 1 000 Kč/m²
//   (100 000 Kč, its half 50 000 Kč);
// - part 2 "Dům B": the garden "Zahrada B", 200 m² at 1 000 Kč/m²
//   (200 000 Kč, its half 100 000 Kč).
TKaReview* MakePartsReview()
{
    RegisterReviewTypes();
    TKaMReview* type = GetDecreeReviewType(10);
    auto* review = new TKaReview(type);
    TKaDataClassObject* data = review->GetReviewData();
    data->SetString("Číslo odhadu", "77/2026");
    data->SetDouble("Koeficient K5", 1.0);
    data->SetByte("Druh casti", 2);
    const char* names[2] = {"Dům A", "Dům B"};
    for (int p = 0; p < 2; ++p) {
        TKaPart* part = p < review->GetPartCount() ? review->GetPart(static_cast<unsigned short>(p)) : review->AddPart();
        part->GetData()->SetString("Název", names[p]);
        part->GetData()->SetDouble("Koeficient K5", 1.0);
    }
    TKaAlternative* alt = review->GetAlternative(0);
    auto flat = [&](unsigned short part, const char* name) {
        TKaMSection* section = type->FindSectionByGroup("SG_OBJEKTY");
        for (TKaMethodDesc* desc : section->Descriptors)
            for (TKaMVariant* v : desc->Variants)
                if (v && v->Id && std::string(v->Id) == "PorovAdminByt 640") {
                    TKaObject* o = alt->AddObject(section);
                    o->GetData()->SetString("Name", name);
                    o->GetData()->SetWord("Part index", part);
                    TKaMethod* m = o->GetMethod(0);
                    m->SetDescriptor(desc);
                    m->SetVariant(v);
                    FillComparisonCriteria(m);
                    TKaDataObject* in = m->GetInputData();
                    in->SetBool("Take zatrideni", false);
                    in->SetWord("Zatrideni", 0);
                    in->SetByte("Opotrebeni ID", 1);
                    const struct {
                        const char* list;
                        const char* name;
                        const char* area;
                    } areas[] = {{"Plocha", "Pokoje", "35+25"}, {"Plocha B", "Balkon", "10"}, {"Plocha T", "Sklep", "10"}};
                    for (const auto& a : areas) {
                        auto* r = new TKaDataClassObject(&DC_PLOCHA);
                        r->SetString("Nazev", a.name);
                        r->SetExpression("Plocha", TKaExpression(a.area));
                        in->GetList(a.list)->Insert(r);
                    }
                    in->SetBool("SPodil.Is vpodil", true);
                    in->SetDword("SPodil.Podil 1", 45);
                    in->SetDword("SPodil.Podil 2", 1000);
                    return;
                }
        ADD_FAILURE() << "no flat of 640/2004";
    };
    auto garden = [&](unsigned short part, const char* name, double area) {
        TKaObject* o = alt->AddObject(type->FindSectionByGroup("SG_POZEMKY"));
        ASSERT_NE(o, nullptr);
        o->GetData()->SetString("Name", name);
        o->GetData()->SetWord("Part index", part);
        TKaDataObject* in = o->GetMethod(0)->GetInputData();
        auto* row = new TKaDataClassObject(in->GetListClass("Stav3"));
        row->SetByte("Typ", 3);
        row->SetString("Parcela", part == 0 ? "10/1" : "20/1");
        row->SetDouble("Rozloha", area);
        row->SetDouble("Jedn cena", 1000.0);
        in->GetList("Stav3")->Insert(row);
        in->SetBool("VPodil.Is vpodil", true);
        in->SetDword("VPodil.Podil 1", 1);
        in->SetDword("VPodil.Podil 2", 2);
    };
    flat(0, "Byt A");
    garden(0, "Zahrada A", 100.0);
    flat(1, "Byt B");
    garden(1, "Zahrada B", 200.0);
    return review;
}

class DecreeReportParts : public DecreeReportFixture {
protected:
    // The review written to the test's folder and opened by "Otevřít".
    TKaReview* StoreAndOpen(TKaReview* made)
    {
        const std::string target = Utf8(folder->Path()) + "casti.pos";
        const TKaString stored(Utf8ToCp1250(target).c_str());
        made->WriteToFile(stored);
        made->CloseStream();
        return OpenFile(target);
    }
    static TKaObject* Named(TKaReview* review, const char* name)
    {
        TKaAlternative* alt = review->GetAlternative(0);
        for (unsigned short i = 0; i < alt->GetObjectCount(); ++i)
            if (std::string(alt->GetObject(i)->GetData()->GetString("Name").c_str()) == name)
                return alt->GetObject(i);
        return nullptr;
    }
};

// Each flat takes 45/1000 of its own part's garden: 4 500,00 Kč of
// 100 000 Kč and 9 000,00 Kč of 200 000 Kč (of both gardens it would take
// 13 500,00 Kč). The recapitulation of the resulting prices sums part 1
// (3 082 004,10 + 50 000 = 3 132 004,10 Kč) and part 2 (3 086 504,10 +
// 100 000 = 3 186 504,10 Kč), then the whole, 6 318 508,20 Kč.
TEST_F(DecreeReportParts, AFlatTakesItsOwnPartsLandAndEachPartIsSummed)
{
    std::unique_ptr<TKaReview> made(MakePartsReview());
    TKaReview* review = StoreAndOpen(made.get());
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->GetPartCount(), 2);
    ASSERT_EQ(review->GetReviewData()->GetByte("Druh casti"), 2);

    MethodPriceResult r;
    ASSERT_NE(Named(review, "Byt A"), nullptr);
    EXPECT_NEAR(Named(review, "Byt A")->GetMethod(0)->Calculate(r), 3082004.10, 0.001);
    EXPECT_NEAR(Named(review, "Byt B")->GetMethod(0)->Calculate(r), 3086504.10, 0.001);

    const std::string dump = ReportOf(review);
    ASSERT_FALSE(dump.empty());
    for (const char* line : {"\\tCena pozemku („Zahrada A“):\\t100 000,- Kč", "\\tPodíl na ceně pozemku:\\t4 500,- Kč",
                             "\\tCena pozemku („Zahrada B“):\\t200 000,- Kč", "\\tPodíl na ceně pozemku:\\t9 000,- Kč",
                             "Cena Byt A\\t3 082 004,10 Kč", "Cena Byt B\\t3 086 504,10 Kč"})
        EXPECT_NE(dump.find(Utf8(line)), std::string::npos) << line << "\n" << dump;
    // Chapter II names each object's part under its heading.
    for (const char* object : {"Byt A", "Zahrada A", "Byt B", "Zahrada B"}) {
        const std::size_t heading = dump.find(Utf8(object) + "\n");
        ASSERT_NE(heading, std::string::npos) << object << "\n" << dump;
        const std::size_t next = dump.find('\n', heading + 1);
        const std::string part = std::string(object).back() == 'A' ? "Část 1: Dům A" : "Část 2: Dům B";
        EXPECT_EQ(dump.substr(next + 1, dump.find('\n', next + 1) - next - 1).find(Utf8(part)), 4u)
            << object << "\n" << dump;
    }
    // Chapter III: each part, then the whole.
    const std::size_t recap = dump.find(Utf8("III. Rekapitulace"));
    ASSERT_NE(recap, std::string::npos) << dump;
    const std::size_t one = dump.find(Utf8("Část 1: Dům A\\t3 132 004,10 Kč"), recap);
    const std::size_t two = dump.find(Utf8("Část 2: Dům B\\t3 186 504,10 Kč"), recap);
    const std::size_t whole = dump.find(Utf8("Cena celkem\\t6 318 508,20 Kč"), recap);
    EXPECT_NE(one, std::string::npos) << dump.substr(recap);
    EXPECT_NE(two, std::string::npos) << dump.substr(recap);
    EXPECT_NE(whole, std::string::npos) << dump.substr(recap);
    EXPECT_LT(one, two);
    EXPECT_LT(two, whole);
    // The parts' lines stand under a heading of their own, not as the
    // breakdown of the section line above them.
    const std::size_t lineBefore = dump.rfind('\n', dump.rfind('\n', one) - 1);
    EXPECT_EQ(dump.substr(lineBefore + 1, dump.rfind('\n', one) - lineBefore - 1),
              Utf8("-K-|Součty částí posudku"))
        << dump.substr(recap);
    VclTest::CloseWindow(dynamic_cast<TForm*>(review->Window));
    VclTest::ProcessMessages();
}

// "Oceňované objekty" of a review in parts names each object's part: the
// gardens of parts 1 and 2 stand side by side under "Ocenění pozemků" and
// the flats under the buildings' section, each with the part it belongs to.
TEST_F(DecreeReportParts, TheListOfObjectsNamesEachObjectsPart)
{
    std::unique_ptr<TKaReview> made(MakePartsReview());
    TKaReview* review = StoreAndOpen(made.get());
    ASSERT_NE(review, nullptr);
    // Kept in the build folder to be walked in the program.
    std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    std::filesystem::copy_file(Utf8(folder->Path()) + "casti.pos", VESTORA_PROGRAM_DIR "/../walks/casti640.pos",
                               std::filesystem::copy_options::overwrite_existing);
    auto* form = dynamic_cast<TFPosudekBar*>(review->Window);
    ASSERT_NE(form, nullptr);
    auto* page = dynamic_cast<TFObjektyPosudku*>(form->CurrentPage());
    ASSERT_NE(page, nullptr);
    std::vector<std::string> shown;
    TTreeNodes* nodes = page->KaTreeView1->Items();
    for (int i = 0; i < nodes->RootCount(); ++i)
        for (int k = 0; k < nodes->Root(i)->Count(); ++k)
            shown.push_back(Utf8(AnsiString(nodes->Root(i)->Item(k)->Text)));
    auto named = [&](const std::string& name) {
        for (const std::string& text : shown)
            if (text.rfind(name + " ", 0) == 0)
                return text;
        return std::string();
    };
    const struct {
        const char* object;
        const char* part;
    } expected[] = {{"Byt A", "(Část 1: Dům A)"},
                    {"Zahrada A", "(Část 1: Dům A)"},
                    {"Byt B", "(Část 2: Dům B)"},
                    {"Zahrada B", "(Část 2: Dům B)"}};
    for (const auto& e : expected) {
        const std::string text = named(Utf8(e.object));
        const std::string part = Utf8(e.part);
        ASSERT_FALSE(text.empty()) << Utf8(e.object);
        ASSERT_GT(text.size(), part.size()) << text;
        EXPECT_EQ(text.substr(text.size() - part.size()), part) << text;
    }
    form->SetBounds(0, 0, 900, 600);
    VclTest::ProcessMessages();
    vestora_test::Screenshot(form, "decree_review_objects_in_parts");
    VclTest::CloseWindow(dynamic_cast<TForm*>(review->Window));
    VclTest::ProcessMessages();
}

}  // namespace
