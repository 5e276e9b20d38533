// Shared set-up of the bank model's tests.
#include "QZTestSupport.h"

#include <deque>

#include "bank/model/CodeBooks.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/lexicon/Lexikon.h"
#include "bank/model/QZReviewType.h"

namespace {

class BankEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        RegisterReviewTypes();
        // The bank's type with the bank's own behaviour.
        RegisterQuorviaReviewType();
    }
    // The comparison store is made while the program starts, before the
    // data classes of its entries, so it would be destroyed after them at
    // exit; the tests take it down while the classes still exist.
    void TearDown() override { ExitMarketComparisonModule(); }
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

}  // namespace qztest
