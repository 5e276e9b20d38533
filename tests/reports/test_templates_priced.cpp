// The shipped templates of land, growths and comparison with entries of
// every kind: each method's template, run the way the method window prints
// it, shows every figure the calculation used and its totals equal the
// calculation's prices, under the oldest and the newest decree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

#include "Kalix/core/Kalist.h"
#include "Kalix/richtext/KaReporter.h"
#include "PricedMethodFixtures.h"
#include "ReportsFixture.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/Porosty.h"
#include "methods/Pozemky.h"
#include "model/DecreeIndex.h"
#include "model/Posudek.h"
#include "model/ReviewTypes.h"
#include "platform/win/Codepage.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "support/ScopedHook.h"

namespace {

using reptests::Money;

// A number with two decimals as the engine prints "|2".
std::string Two(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    TKaString t(buf);
    KaRepNormalizeNumber(t, false, TKaRepNumberChars{});
    return t.c_str();
}

class PricedTemplates : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterReviewTypes();
        reptests::CurrentLexikon() = std::make_shared<reptests::TownLexikon>();
        factoryHook = vestora_test::ScopedHook(SetReviewLexikonFactory, reptests::MakeTownLexikon);
    }
    void TearDown() override
    {
        ReleaseReportRunObjects();
        review.reset();
        reptests::CurrentLexikon().reset();
    }

    // A method of the variant in a new review of its decree, filled with the
    // entries of every kind and calculated.
    TKaMethod* Method(const std::string& variantId, const char* group)
    {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant(variantId.c_str());
        EXPECT_NE(v, nullptr) << variantId;
        if (!v)
            return nullptr;
        TKaMReview* type = GetDecreeReviewType(v->DecreeIndex & 0x7F);
        review = std::make_unique<TKaReview>(type);
        TKaMSection* section = type->FindSectionByGroup(group);
        EXPECT_NE(section, nullptr) << group;
        if (!section)
            return nullptr;
        TKaObject* o = review->GetAlternative(0)->AddObject(section);
        o->GetData()->SetString("Name", "Objekt");
        TKaMethod* m = o->GetMethod(0);
        m->SetVariant(v);
        reptests::FillPricedMethods(review.get());
        m->Calculate(record);
        return m;
    }

    // The method's template as the method window prints it, paragraphs
    // joined by "|".
    std::string Report(TKaMethod* m)
    {
        TKaReporter reporter(nullptr);
        reporter.ProgramDir = VESTORA_PROGRAM_DIR "/";
        reporter.ProfileFileName = VESTORA_PROGRAM_DIR "/sysprof.dat";
        reporter.VariantFileName = VESTORA_PROGRAM_DIR "/sysvar.rtf";
        reporter.InitProfiles(true, false);
        reporter.SetIdProfilu(1);
        RegisterReportFunctions(reporter);
        reporter.ClearDiagnostics();
        auto* tmp = AdoptReportObjectWithRefs(new TKaDataClassObject(&DC_OBJ_TMP), {"Object", "Method"});
        tmp->SetBasic("Object", m->GetObject());
        tmp->SetBasic("Method", m);
        reporter.InsertDataObj(m->GetInputData());
        reporter.InsertDataObj(m->GetResultData());
        reporter.InsertDataObj(tmp);
        std::unique_ptr<TMemoryStream> out(RunReport(reporter, m->GetVariant()->TemplateName));
        EXPECT_NE(out, nullptr);
        for (const TKaString& diag : reporter.Diagnostics())
            if (std::string(diag.c_str()).find("\"Metodika\"") == std::string::npos)
                ADD_FAILURE() << Cp1250ToUtf8(diag.c_str());
        if (!out)
            return {};
        const std::string text = reptests::Plain(
            std::string(static_cast<const char*>(out->Memory()), static_cast<std::size_t>(out->Size())));
        // VESTORA_SHOW_REPORTS=1 shows the reports for a look.
        if (std::getenv("VESTORA_SHOW_REPORTS"))
            std::printf("%s\n", Cp1250ToUtf8(text.c_str()).c_str());
        return text;
    }

    std::unique_ptr<TKaReview> review;
    MethodPriceResult record;
    vestora_test::ScopedHook factoryHook;
};

#define EXPECT_PRINTS(text, piece) \
    EXPECT_NE((text).find(piece), std::string::npos) << Cp1250ToUtf8((piece).c_str()) << "\n" << Cp1250ToUtf8((text).c_str())

// Land: the adjustments, every group's subtotal and the total of the object.
TEST_F(PricedTemplates, LandPrintsItsAdjustmentsSubtotalsAndTotal)
{
    for (const char* number : {"178", "279", "640"}) {
        TKaMethod* m = Method(std::string("Pozemky ") + number, "SG_POZEMKY");
        ASSERT_NE(m, nullptr);
        TKaDataObject* in = m->GetInputData();
        TKaDataObject* res = m->GetResultData();
        const unsigned char d = m->GetVariant()->DecreeIndex & 0x7F;
        ASSERT_GT(record.TotalPrice, 0.0) << number;
        const std::string text = Report(m);
        // The total equals the calculation and the sum of the groups.
        EXPECT_PRINTS(text, std::string("Cena pozemků celkem\t\t") + Money(record.TotalPrice) + " Kč|");
        EXPECT_DOUBLE_EQ(in->GetDouble("Cena"), record.TotalPrice);
        const double groups = res->GetDouble("K cena 1") + res->GetDouble("K cena 2") + res->GetDouble("K cena 3") +
                              res->GetDouble("Zem cena U") + res->GetDouble("Les cena U") +
                              res->GetDouble("K cena 4") + res->GetDouble("K cena 5");
        EXPECT_DOUBLE_EQ(groups, record.TotalPrice) << number;
        for (const char* item : {"K cena 1", "K cena 2", "K cena 3"})
            EXPECT_PRINTS(text, std::string("Cena stavebních pozemků\t\t") + Money(res->GetDouble(item)) + " Kč|");
        EXPECT_PRINTS(text, std::string("Cena zemědělských pozemků\t\t") + Money(res->GetDouble("Zem cena U")) + " Kč|");
        EXPECT_PRINTS(text, std::string("Cena lesních pozemků\t\t") + Money(res->GetDouble("Les cena U")) + " Kč|");
        EXPECT_PRINTS(text, std::string("Cena jiných pozemků\t\t") + Money(res->GetDouble("K cena 4")) + " Kč|");
        EXPECT_PRINTS(text,
                      std::string("Cena pozemků pod vodní plochou\t\t") + Money(res->GetDouble("K cena 5")) + " Kč|");
        // The adjustments: a deduction with its sign, the combined percentage.
        EXPECT_PRINTS(text, std::string("Přístup po nezpevněné komunikaci:\t-10 %|"));
        EXPECT_PRINTS(text, std::string("Úprava základní ceny celkem:\t") + Two(res->GetDouble("C srazka")) + " %|");
        // The deduction of the municipality class of the older decrees is a deduction.
        if (d <= 4)
            EXPECT_PRINTS(text, std::string("v ostatních městech a obcích\t-30 %|"));
        else
            EXPECT_PRINTS(text, std::string("Pozemek v okrajovém území obce\t-5 %|"));
        // An agricultural row: whole m² × the adjusted unit price = its price.
        TKaDataObject* field = static_cast<TKaDataObject*>(in->GetList("Zem")->GetItem(0));
        EXPECT_PRINTS(text, std::string("\t1 000 m2 × ") + Two(field->GetDouble("UC")) + " Kč/m2\t" +
                                Money(field->GetDouble("Item cena")) + " Kč|");
        // A row partly built up: both parts.
        if (d < 3)
            continue;
        TKaDataObject* built = static_cast<TKaDataObject*>(in->GetList("Stav1")->GetItem(1));
        EXPECT_PRINTS(text, std::string("\t40,00 m2 × ") + Two(built->GetDouble("Jcena")) + " Kč/m2\t" +
                                Money(built->GetDouble("Item cena1")) + " Kč|");
        EXPECT_PRINTS(text, std::string("\t60,00 m2 × ") + Two(built->GetDouble("Jcena2")) + " Kč/m2\t" +
                                Money(built->GetDouble("Item cena2")) + " Kč|");
    }
}

// Growths: the kind of an ornamental planting, the quantity of fruit trees,
// the forest stand the tables cannot price, and the total.
TEST_F(PricedTemplates, GrowthsPrintKindsQuantitiesAndTheirTotal)
{
    for (const char* number : {"178", "640"}) {
        TKaMethod* m = Method(std::string("Porosty ") + number, "SG_POROSTY");
        ASSERT_NE(m, nullptr);
        TKaDataObject* res = m->GetResultData();
        const unsigned char d = m->GetVariant()->DecreeIndex & 0x7F;
        const std::string text = Report(m);
        EXPECT_PRINTS(text, std::string("Cena porostů celkem\t\t") + Money(res->GetDouble("ZCena")) + " Kč|");
        EXPECT_DOUBLE_EQ(res->GetDouble("ZCena"), record.TotalPrice) << number;
        const double groups = res->GetDouble("Cena ovocne KP") + res->GetDouble("Cena ovocne2 KP") +
                              res->GetDouble("Cena vinice KP") + res->GetDouble("Cena chmelnice KP") +
                              res->GetDouble("Cena okrasne") + res->GetDouble("Cena lesni") +
                              res->GetDouble("Cena male lesni");
        EXPECT_DOUBLE_EQ(groups, record.TotalPrice) << number;
        EXPECT_PRINTS(text, std::string("Celkem okrasné rostliny\t\t") + Money(res->GetDouble("Cena okrasne")) + " Kč|");
        EXPECT_PRINTS(text, std::string("Celkem ovocné dřeviny\t\t") + Money(res->GetDouble("Cena ovocne KP")) + " Kč|");
        EXPECT_PRINTS(text, std::string("Celkem vinice\t\t") + Money(res->GetDouble("Cena vinice KP")) + " Kč|");
        EXPECT_PRINTS(text, std::string("Celkem chmelnice\t\t") + Money(res->GetDouble("Cena chmelnice KP")) + " Kč|");
        // The ornamental kind's name from the decree's table, then the valuer's name.
        const OrnamentalRow* kind = FindOrnamentalRow(OrnamentalTable(d), 15);
        ASSERT_NE(kind, nullptr);
        EXPECT_PRINTS(text, std::string("\t") + kind->text + " – Skalka, stáří 3 roky, 2,00 m");
        // Each row prints the age its price comes from; a count of trees
        // is whole ("3 ks", never "3,00 ks").
        EXPECT_PRINTS(text, std::string(", stáří 1 rok, 3 ks × "));
        EXPECT_PRINTS(text, std::string("jabloň - vysokokmen, stáří 3 roky, "));
        EXPECT_PRINTS(text, std::string(", 2 ks × "));
        EXPECT_PRINTS(text, std::string(", stáří 5 let, "));
        EXPECT_PRINTS(text, std::string(", stáří 3 roky, 500,00 m"));
        // The forest stand the tables cannot price: said in its row and in the remark.
        EXPECT_PRINTS(text, std::string("smrk ztepilý: porost nelze ocenit, v lesních tabulkách chybí "));
        EXPECT_PRINTS(text, std::string("Upozornění: Porosty: lesní porost „smrk ztepilý“ nelze ocenit"));
    }
}

// Comparison: the floor area counted, the age only when entered, the unit of
// the base price, the criteria and the final price.
TEST_F(PricedTemplates, ComparisonPrintsAreaCriteriaAndFinalPrice)
{
    for (const char* variant : {"PorovAdminByt 640", "PorovAdminGaraz 640", "PorovAdminChata 640", "PorovAdminByt 540"}) {
        TKaMethod* m = Method(variant, "SG_OBJEKTY");
        ASSERT_NE(m, nullptr);
        TKaDataObject* res = m->GetResultData();
        const bool flat = res->GetBool("Is plocha");
        const std::string text = Report(m);
        ASSERT_GT(record.TotalPrice, 0.0) << variant;
        EXPECT_PRINTS(text, std::string("Cena zjištěná porovnávacím způsobem\t\t") + Money(record.TotalPrice) + " Kč|");
        EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), record.TotalPrice);
        EXPECT_PRINTS(text, std::string("Základní cena:\t") + Two(res->GetDouble("Zakladni cena")) +
                                (flat ? " Kč/m2|" : " Kč/m3|"));
        EXPECT_PRINTS(text, std::string("\t") + Money(res->GetDouble("P cena")) + " Kč|");
        if (flat) {
            EXPECT_PRINTS(text, std::string("Podlahová plocha započitatelná (PP C):\t") + Two(res->GetDouble("PP C")) +
                                    " m2|");
            EXPECT_DOUBLE_EQ(res->GetDouble("PP C"), 65.4 + 1.7);
            EXPECT_PRINTS(text, std::string("Stáří:\t15 let|"));
        } else {
            // No age entered: no line of it.
            EXPECT_EQ(text.find("Stáří:"), std::string::npos) << variant;
        }
        // Every criterion with its step and product; the correction of the first.
        TKaList* criteria = m->GetInputData()->GetList("Porovnani");
        ASSERT_GT(criteria->GetSize(), 0u);
        for (unsigned short i = 0; i < criteria->GetSize(); ++i) {
            TKaDataObject* c = static_cast<TKaDataObject*>(criteria->GetItem(i));
            // A row of the criteria's columns: one cell each, so that a long
            // name wraps inside its own.
            EXPECT_PRINTS(text, std::string("|") + c->GetString("Text znak").c_str() + "|" + c->GetString("Znak").c_str() +
                                    "|");
        }
        EXPECT_PRINTS(text, std::string("korekce +5 %"));
        EXPECT_FALSE(res->GetBool("Simple"));
    }
}
#undef EXPECT_PRINTS

// The sources are UTF-8 and the report is code page 1250: a character the
// code page lacks would print as "?".
TEST(ShippedTemplateSources, HoldOnlyCharactersOfTheReportsCodePage)
{
    int sources = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VESTORA_TEMPLATE_SOURCE_DIR)) {
        if (entry.path().extension() != ".tpl")
            continue;
        ++sources;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string utf8 = text.str();
        // The fall-back character \x01 is in no source.
        EXPECT_EQ(Utf8ToCp1250(utf8, '\x01').find('\x01'), std::string::npos) << entry.path().filename();
    }
    EXPECT_GT(sources, 20);
}

}  // namespace
