/*
 * Sets up what the model tests run on: data classes with a price item, registered variants, fake
 * windows, temporary folders and a ready-made review. The global environment registers the
 * variants first and builds the review types after them, because the types name variants by id. A
 * test then puts a price in a method's "Cena" input, and TestCalculation hands the same number
 * back, so sums can be foretold. Texts and variants sit in function-level statics that live until
 * the program ends, since registered variants are reached by pointer from many tests.
 */
#include "ModelTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Kalix/core/Kastream.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/win/Codepage.h"
#include "platform/win/Paths.h"

namespace modeltest {

namespace {

void InitTestInput(TKaDataClassObject* o) { o->SetDouble("Cena", 0.0); }

// The row with a null name and DT_NONE closes the table, here and in the tables below, so new
// items go above it.
DataItem kInputItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Popis", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Chyba", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Objekt", DT_BASIC, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem kHallItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vyska", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem kResultItems[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The rows take only the address of DC_TEST_RESULT, so it does not matter that the object itself
// is defined further down.
DataItem kQzOdhadItems[] = {
    {"Metodika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Objects", DT_BUNDLE, "TKaObject", 0, 0, 1, nullptr},
    {"ObjectsF", DT_BUNDLE, "TKaObject", 0, 0, 1, nullptr},
    {"Tabulka jednotek", DT_DATA_OBJECT, &DC_TEST_RESULT, 0, 0, 1, nullptr},
    {"Výnosová metoda", DT_DATA_OBJECT, &DC_TEST_RESULT, 0, 0, 1, nullptr},
    {"Výnosová metoda F", DT_DATA_OBJECT, &DC_TEST_RESULT, 0, 0, 1, nullptr},
    {"Podklady", DT_DATA_OBJECT, &DC_TEST_RESULT, 0, 0, 1, nullptr},
    {"Supervize", DT_DATA_OBJECT, &DC_TEST_RESULT, 0, 0, 1, nullptr},
    // Read by the market comparison and the cost pages as on the bank's
    // estimate; the recapitulation is left uncreated.
    {"Typ nemovitosti", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Typ stavby", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Multi LV", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Rekapitulace", DT_DATA_OBJECT, &DC_TEST_RESULT, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// Names passed here must match the DT_DATA_OBJECT rows of kQzOdhadItems letter for letter, accents
// included.
void InitQzOdhad(TKaDataClassObject* o)
{
    for (const char* name : {"Tabulka jednotek", "Výnosová metoda", "Výnosová metoda F", "Podklady", "Supervize"})
        o->CreateDataObject(name);
}

int TestCheck(TKaMethod* method, TKaConsistList& list)
{
    // The return value equals the number of errors added: 1 with a message tied to "Cena", or 0
    // with the list untouched.
    if (method->InputData.GetBool("Chyba")) {
        list.AddError("Cena musí být vyplněna.", "Cena");
        return 1;
    }
    return 0;
}

// A deque, because push_back leaves the existing elements where they are. A vector would move its
// strings when it grows, and pointers from keep() to short texts held inside the string objects
// would then dangle.
std::deque<std::string>& texts()
{
    static std::deque<std::string> t;
    return t;
}

// Copies the text and returns a pointer that stays valid until the program ends, as nothing is
// removed from texts(). Callers can therefore pass temporaries such as "Ocenění " + id.
const char* keep(const std::string& s)
{
    texts().push_back(s);
    return texts().back().c_str();
}

// Growth of this vector moves the owning pointers but not the variants, so a TKaMVariant address
// handed out earlier stays good.
std::vector<std::unique_ptr<TKaMVariant>>& variants()
{
    static std::vector<std::unique_ptr<TKaMVariant>> v;
    return v;
}

void addVariant(const std::string& id, unsigned short kind, unsigned char decree, TKaDataClass* input)
{
    // An id that is already registered keeps its present variant. This makes repeated calls
    // harmless and lets a program's own set-up register a variant first.
    if (TKaRegReviewHierarchy::FindVariant(id.c_str()))
        return;
    variants().push_back(std::make_unique<TKaMVariant>(keep(id), kind, 0, keep(id), keep("Ocenění " + id),
                                                       "Test", decree, input, &DC_TEST_RESULT, TestCheck, nullptr,
                                                       TestCalculation, 0));
}

// The position in this list is the variant's kind code, so the order must not change. The trailing
// space separates the stem from the decree number: index 1, "Hala " and "640" give the id "Hala
// 640" with kind 1.
const char* const kStems[] = {
    "Budova ",          "Hala ",          "Ing stavba ",  "Domek ",       "Chata ",
    "Vedlejsi stavba ", "Garáž ",         "Studna ",      "Uprava ",      "Hrbitov ",
    "Demolice ",        "Jina stavba ",   "Byt v hale ",  "Byt v budově ", "Byt domek ",
    "Nebyt domek ",     "PorovAdminByt ", "PorovAdminGaraz ", "PorovAdminChata ", "Výnosová metoda ",
    "Stavba z více konstrukčních systémů ", "Stavba s víceúčelovým užitím ",
};

// A cached methodology with the registry generation it was built in, so that a later change of
// generation can be noticed.
struct BankMethodology {
    TKaMMethod* method = nullptr;
    unsigned generation = 0;
};

TKaMMethod* CostValueStandIn()
{
    static BankMethodology slot;
    // The cached methodology is returned only while the generation is the one noted when it was
    // built. After a change a new one is made, with its variant looked up again.
    if (slot.method && slot.generation == TKaRegReviewHierarchy::Generation())
        return slot.method;
    slot.method = new TKaMMethod("Věcná hodnota", 1, "Věcná hodnota");
    slot.generation = TKaRegReviewHierarchy::Generation();
    // Registered on demand here, not in SetUp. When the id exists already, addVariant does nothing
    // and the lookup on the next line finds the existing variant.
    addVariant("Vecna THU", 210, 10, &DC_TEST_INPUT);
    slot.method->Variants.push_back(TKaRegReviewHierarchy::FindVariant("Vecna THU"));
    return slot.method;
}

TKaMMethod* ComparisonStandIn()
{
    static BankMethodology slot;
    if (slot.method && slot.generation == TKaRegReviewHierarchy::Generation())
        return slot.method;
    slot.method = new TKaMMethod("Porovnávací hodnota", 1,
                                 "Porovnávací hodnota je zprůměrování cen několika realizovaných prodejů.");
    slot.generation = TKaRegReviewHierarchy::Generation();
    // Unlike the cost value, this variant is not added here. SetUp must register it before the
    // bank's type is built, or the lookup would give null.
    slot.method->Variants.push_back(TKaRegReviewHierarchy::FindVariant("POROVNAVACI_HODNOTA_VAR"));
    return slot.method;
}

class ModelEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        // Decree indexes start at 1. The variants registered after the loop carry 0 instead,
        // because they belong to no single decree.
        for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
            const std::string n = DecreeShortNumber(d);
            // k serves as both the index of the stem and the kind code. Only kind 1, the hall,
            // gets the input class that has "Vyska".
            for (unsigned short k = 0; k < std::size(kStems); ++k)
                addVariant(kStems[k] + n, k, d, k == 1 ? &DC_TEST_HALA : &DC_TEST_INPUT);
            addVariant("Pozemky " + n, 119, d, &DC_TEST_INPUT);
            addVariant("Porosty " + n, 120, d, &DC_TEST_INPUT);
            addVariant("Rybnik " + n, 121, d, &DC_TEST_INPUT);
        }
        addVariant(kSharedEasementVariantId, 104, 0, &DC_TEST_INPUT);
        addVariant("POROVNAVACI_HODNOTA_VAR", 211, 0, &DC_TEST_INPUT);
        // Must follow the registrations above, since the types refer to variants by id.
        RegisterReviewTypes();
        // The bank's type with stand-ins for what the bank's data model
        // gives it, unless a program's own set-up registered the bank's:
        // its two methodologies, an output view and a check that find
        // nothing, no computation.
        if (GetReviewTypeQuorvia())
            return;
        TKaQuorviaBehaviour bank;
        bank.CostValueMethodology = CostValueStandIn;
        bank.ComparisonMethodology = ComparisonStandIn;
        bank.OutputView = [](TKaReview*, TKaDataObject**) { return 0.0; };
        bank.Check = [](TKaReview*, TKaConsistList&) { return 0; };
        BuildReviewTypeQuorvia(bank);
    }
};

// Initialising this variable registers the environment before main runs, and GoogleTest then calls
// SetUp ahead of the first test. GoogleTest also takes ownership of the object, so nothing here
// deletes it.
[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new ModelEnvironment);

}  // namespace

TKaDataClass DC_TEST_RESULT("DC_TEST_RESULT", 0, kResultItems, 0, nullptr, nullptr, true);
TKaDataClass DC_TEST_INPUT("DC_TEST_INPUT", 0, kInputItems, 0, InitTestInput, nullptr, true);
TKaDataClass DC_TEST_HALA("DC_TEST_HALA", 0, kHallItems, 0, nullptr, nullptr, true);
TKaDataClass DC_QZ_ODHAD_TEST("DC_QZ_ODHAD", 4, kQzOdhadItems, 0, InitQzOdhad, nullptr, true);

// Reports the input price in three places: the record, the return value and, when the caller
// passes one, the result object. The mask is assigned and not merged, so flags from an earlier
// calculation do not survive.
double TestCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    const double price = method->InputData.GetDouble("Cena");
    if (result)
        result->SetDouble("Cena", price);
    record.Count = 1;
    record.Mask = MPR_CC;
    record.TotalPrice = price;
    return price;
}

// Gives an address to compare, not a window to use. Numbers repeat after 64, so 1 and 65 give the
// same pointer; n must not be negative.
TKaForm* FakeWindow(int n)
{
    static char windows[64];
    return reinterpret_cast<TKaForm*>(&windows[n % 64]);
}

std::string BoxRecorder::LastText() const { return boxes.empty() ? std::string() : boxes.back().Text.c_str(); }

std::string BoxRecorder::LastCaption() const
{
    return boxes.empty() ? std::string() : boxes.back().Caption.c_str();
}

TempFolder::TempFolder()
{
    static int counter = 0;
    // The process id keeps parallel test programs apart and the counter keeps folders within one
    // program apart. TempDir() must end with a separator, as none is added.
    std::string base = platform::TempDir() + "modeltest-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter);
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    path_ = TKaString(Utf8ToCp1250(base + "/").c_str());
}

TempFolder::~TempFolder()
{
    // The error_code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(Cp1250ToUtf8(path_.c_str()), ec);
}

std::string TempFolder::Native(const char* name) const { return Cp1250ToUtf8((path_ + name).c_str()); }

namespace {
// The service lambdas capture nothing and reach the log through this pointer, so one FakeShell may
// live at a time.
WindowLog* gLog = nullptr;
}

FakeShell::FakeShell()
{
    gLog = &log;
    TKaReviewWindowServices& s = ReviewWindowServices();
    s.SetPendingReview = [](TKaReview* r) {
        gLog->steps.push_back("SetPendingReview");
        gLog->pendingReview = r;
    };
    s.SetPendingFormData = [](TKaDataObject* d, TKaDataObject*) {
        gLog->steps.push_back("SetPendingFormData");
        gLog->pendingData = d;
    };
    s.CreateReviewWindow = []() -> TKaForm* {
        gLog->steps.push_back("CreateReviewWindow");
        // The counter is raised first, so the first window is FakeWindow(1).
        return FakeWindow(++gLog->created);
    };
    s.UpdateSideBar = [](TKaForm*, bool openFirst) {
        gLog->steps.push_back(openFirst ? "UpdateSideBar(true)" : "UpdateSideBar(false)");
    };
}

FakeShell::~FakeShell()
{
    // The services are reset before gLog is cleared, so no recording lambda stays installed once
    // the pointer is null.
    ReviewWindowServices() = TKaReviewWindowServices();
    gLog = nullptr;
}

std::string ReadFileBytes(const TKaString& path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file, so callers
    // that need the file must check for that. Binary mode keeps line ends and zero bytes as
    // stored.
    std::ifstream in(Cp1250ToUtf8(path.c_str()), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const TKaString& path, const std::string& bytes)
{
    std::ofstream out(Cp1250ToUtf8(path.c_str()), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The caller owns the returned review. Its first alternative comes with the review, so zero
// objects still leaves one empty alternative; two objects are priced 1000 and 2000.
TKaReview* NewReview640(int objects)
{
    auto* review = new TKaReview(GetReviewTypeVyhlaska640());
    TKaAlternative* alt = review->GetAlternative(0);
    TKaMSection* buildings = review->ReviewType->FindSectionByGroup("SG_OBJEKTY");
    for (int i = 0; i < objects; ++i) {
        TKaObject* o = alt->AddObject(buildings);
        o->GetMethod(0)->InputData.SetDouble("Cena", (i + 1) * 1000.0);
    }
    return review;
}

}  // namespace modeltest
