// Shared set-up of the bank model's tests.
#include "QZTestSupport.h"

#include <deque>

#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"

namespace {

DataItem kPorovRowItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},   {"Lokalita", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},  {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},   {"UCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
TKaDataClass DC_TEST_POROV_ROW("DC_TEST_POROV_ROW", 0, kPorovRowItems, 0, nullptr, nullptr, true);
DataItem kPorovItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zduvodneni", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"IsJCenaManual", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"JCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Plochy automaticky", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Zastavena plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"OP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Seznam", DT_LIST, &DC_TEST_POROV_ROW, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
DataItem kResultItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

TKaDataClass DC_TEST_POROV("DC_TEST_POROV", 0, kPorovItems, 0, nullptr, nullptr, true);
TKaDataClass DC_TEST_QZ_RESULT("DC_TEST_QZ_RESULT", 0, kResultItems, 0, nullptr, nullptr, true);

double priceOf(TKaMethod* method, MethodPriceResult& record, TKaDataObject*)
{
    record.Count = 1;
    return method->InputData.GetDouble("Cena");
}

std::unique_ptr<TKaMVariant> gPorov;

TKaMMethod* comparison()
{
    static TKaMMethod* method = nullptr;
    static unsigned generation = ~0u;
    if (!method || generation != TKaRegReviewHierarchy::Generation()) {
        method = new TKaMMethod("Porovnávací hodnota", 1, "Porovnávací hodnota");
        generation = TKaRegReviewHierarchy::Generation();
        method->Variants.push_back(gPorov.get());
    }
    return method;
}

class BankEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        gPorov = std::make_unique<TKaMVariant>("POROVNAVACI_HODNOTA_VAR", 211, 0, "Porovnávací hodnota",
                                               "Porovnávací hodnota", "Porov", 0, &DC_TEST_POROV,
                                               &DC_TEST_QZ_RESULT, nullptr, nullptr, priceOf, 0);
        // The cost value is the bank's own method; the comparison method
        // belongs to a unit outside the bank's model and stands in here.
        QuorviaServices().CostValueTHUMethodology = CostValueTHUMethodology;
        QuorviaServices().GetPorovnavaciMethodology = comparison;
        RegisterReviewTypes();
    }
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new BankEnvironment);

}  // namespace

namespace qztest {

TKaString ProgramFolder() { return TKaString((std::string(VESTORA_PROGRAM_DIR) + "/").c_str()); }

std::string CodeBookSources() { return std::string(VESTORA_TEST_DATA_DIR) + "/../../resources/CodeBooks"; }

void LoadBuiltCodeBooks() { LoadCodeBooksFrom(ProgramFolder()); }

std::unique_ptr<TKaReview> NewEstimate()
{
    return std::make_unique<TKaReview>(GetReviewTypeQuorvia());
}

BoxRecorder::BoxRecorder() : previous_(SetKaMessageSink(this)) {}
BoxRecorder::~BoxRecorder() { SetKaMessageSink(previous_); }
int BoxRecorder::ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags)
{
    boxes.push_back({text, caption, flags});
    return KaBox::IdOk;
}

}  // namespace qztest
