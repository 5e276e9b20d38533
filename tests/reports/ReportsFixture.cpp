/*
 * Gives the report tests a small world in which real templates run: data classes, a catalogue with
 * one review type, options, and a calculation whose prices are plain multiples of one input. SetUp
 * builds a review on the catalogue, hangs it in posudek and readies the reporter. A test then adds
 * objects and a template, and Run lays posudek on the data stack, runs the report and returns its
 * RTF as plain text. The lexikon, its factory and the option source are shared beyond the fixture,
 * so TearDown must release them.
 */
#include "ReportsFixture.h"

#include "methods/BuildingElements.h"
#include "methods/Depreciation.h"
#include "methods/KorekceCeny.h"
#include "methods/OwnershipShare.h"
#include "methods/RadonDeduction.h"
#include "model/ReviewTypes.h"
#include "platform/richedit/RichDocument.h"

namespace reptests {

namespace {

// The row with a null name closes the table, so new items go before it. Names are the keys values
// are reached by, accents included. The two bundles are what AddBundleObject can fill.
DataItem DC_REP_REVIEW_items[] = {
    {"Nemovitost", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód obce", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Cena SPoz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Is satelit", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Objects", DT_BUNDLE, "TKaObject", 0, 0, 1, nullptr},
    {"ObjectsF", DT_BUNDLE, "TKaObject", 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

void ReviewDefaults(TKaDataClassObject* o)
{
    o->CreateDataObject("Nemovitost");
    o->SetDword("Kód KU", 0xFFFFFFFFu);
}

// One price for RepCalculation, beside lists and sub-objects of the program's own classes, so that
// their report functions can run on this one method.
DataItem DC_REP_INPUT_items[] = {
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"H konstrukce", DT_LIST, &DC_ITEM_HRBITOV, 0, 0, 1, nullptr},
    {"Seznam", DT_LIST, &DC_MULTI_ITEM, 0, 0, 1, nullptr},
    {"Radon", DT_DATA_OBJECT, &DC_RADON, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DATA_OBJECT, &DC_OPOTREBENI_ANALYT, 0, 0, 1, nullptr},
    {"Korekce", DT_DATA_OBJECT, &DC_KOREKCE_CENY, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// The names must match the DT_DATA_OBJECT items above; a new sub-object that should exist from the
// start is added in both places.
void InputDefaults(TKaDataClassObject* o)
{
    for (const char* sub : {"Radon", "VPodil", "Opotrebeni", "Korekce"})
        o->CreateDataObject(sub);
}

DataItem DC_REP_RESULT_items[] = {
    {"Vysledek", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_REP_POSUDEK_items[] = {
    {"Posudek", DT_POINTER, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// Items named after their types, so a test can put a single value of a given type before a report
// without building a review.
DataItem DC_REP_VALUES_items[] = {
    {"b", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"u8", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"u16", DT_WORD, 0, 0, 0, 0, nullptr},
    {"u32", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"i8", DT_INT8, 0, 0, 0, 0, nullptr},
    {"i16", DT_INT16, 0, 0, 0, 0, nullptr},
    {"i32", DT_INT32, 0, 0, 0, 0, nullptr},
    {"d", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"s", DT_STRING, 0, 0, 0, 0, nullptr},
    {"e", DT_EXPRESSION, 0, 0, 0, 0, nullptr},
    {"l", DT_LIST, &DC_ITEM_HRBITOV, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_REP_USER_items[] = {
    {"Vypracoval", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Město v 6 pádě", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_REP_COUNT_items[] = {
    {"Zaokr R", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

}  // namespace

TKaDataClass DC_REP_USER("DC_REP_USER", 0, DC_REP_USER_items, 0, nullptr, nullptr, true);
TKaDataClass DC_REP_COUNT("DC_REP_COUNT", 0, DC_REP_COUNT_items, 0, nullptr, nullptr, true);

FakeOptions& FakeOptions::Get()
{
    static FakeOptions options;
    return options;
}

// Static, so that it can serve as the option source. Groups other than 5 and 7 give null, and so
// do these two before Install. The objects stay owned by FakeOptions, and the next Install
// replaces them.
TKaDataObject* FakeOptions::Group(unsigned char group)
{
    FakeOptions& o = Get();
    if (group == 5)
        return o.User.get();
    if (group == 7)
        return o.Count.get();
    return nullptr;
}

// Call it on the instance from Get(), the one Group reads, and after SetUp, which sets a null
// source. Both objects are made anew, so values from an earlier test do not carry over.
void FakeOptions::Install()
{
    User.reset(new TKaDataClassObject(&DC_REP_USER));
    Count.reset(new TKaDataClassObject(&DC_REP_COUNT));
    Count->SetDouble("Zaokr R", 10.0);
    SetReportOptionGroupSource(&FakeOptions::Group);
}

TKaDataClass DC_REP_REVIEW("DC_REP_REVIEW", 0, DC_REP_REVIEW_items, 0, ReviewDefaults, nullptr, true);
TKaDataClass DC_REP_INPUT("DC_REP_INPUT", 0, DC_REP_INPUT_items, 0, InputDefaults, nullptr, true);
TKaDataClass DC_REP_RESULT("DC_REP_RESULT", 0, DC_REP_RESULT_items, 0, nullptr, nullptr, true);
TKaDataClass DC_REP_POSUDEK("DC_REP_POSUDEK", 0, DC_REP_POSUDEK_items, 0, nullptr, nullptr, true);
TKaDataClass DC_REP_VALUES("DC_REP_VALUES", 0, DC_REP_VALUES_items, 0, nullptr, nullptr, true);

// Each price field is a different multiple of Cena, so a report that reads the wrong field shows a
// wrong figure: Cena 100 gives 100, 200, 300, 400, 500 and 600, with 500 returned. The result
// object may be null.
double RepCalculation(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result)
{
    const double c = method->GetInputData()->GetDouble("Cena");
    record.Count = 1;
    record.Mask = MPR_CC;
    record.CoefficientPrice = c;
    record.PriceWithoutKP = 2 * c;
    record.PriceBeforeDepreciation = 3 * c;
    record.PriceBeforeDepreciationWithoutKP = 4 * c;
    record.TotalPrice = 5 * c;
    record.TotalPriceWithoutKP = 6 * c;
    if (result)
        result->SetDouble("Vysledek", 5 * c);
    return 5 * c;
}

// Built at the first call and again whenever the hierarchy's generation has changed. Fetch it
// through Get() each time, since a kept reference may name an earlier catalogue.
Catalogue& Catalogue::Get()
{
    static Catalogue* c = nullptr;
    static unsigned generation = 0;
    if (!c || generation != TKaRegReviewHierarchy::Generation()) {
        generation = TKaRegReviewHierarchy::Generation();
        c = new Catalogue;
        c->Type = new TKaMReview(991, "REV_TEST_REPORTS", "Test", "Test", nullptr);
        c->Type->ReviewDataClass = &DC_REP_REVIEW;
        c->Type->DefaultReviewData = new TKaDataClassObject(&DC_REP_REVIEW);
        c->Objects = new TKaMSection("RepObjekty", "SG_OBJEKTY", "Objekty", "Stavby");
        c->Other = new TKaMSection("RepJine", "SG_JINE", "Jiné", "Jiné stavby");
        c->Land = new TKaMSection("RepPozemky", "SG_POZEMKY", "Pozemky", "Pozemky");
        c->Porov = new TKaMSection("RepPorovnani", "SG_POROVNANI", "Porovnání", "Porovnávací hodnota");
        c->Flats = new TKaMSection("RepByty", "SG_OBJEKTY", "Byty", "Byty");
        c->Descriptor = new TKaMethodDesc("RepCena", "Cena zjištěná");
        c->Variant = new TKaMVariant("RepVariant", 1, 0, "Test", "Test", "Vecna", 10, &DC_REP_INPUT, &DC_REP_RESULT,
                                     nullptr, nullptr, RepCalculation);
        c->Descriptor->Variants.push_back(c->Variant);
        // Other is not in this loop but is in the next: it is a section of the type without a
        // method descriptor. The remaining four share one descriptor and variant.
        for (TKaMSection* s : {c->Objects, c->Land, c->Porov, c->Flats})
            s->Descriptors.push_back(c->Descriptor);
        for (TKaMSection* s : {c->Objects, c->Other, c->Land, c->Porov, c->Flats})
            c->Type->Sections.push_back(s);
    }
    return *c;
}

// Each CR LF pair becomes one bar, so "A\r\nB" reads "A|B" and expected texts fit on one line. A
// lone CR or LF is kept, and a bar in the report's own text looks the same.
std::string Plain(const std::string& rtf)
{
    richedit::TRichDocument d;
    richedit::TRtfReader::Read(rtf, d);
    std::string t = richedit::DocumentToPlainText(d, false);
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            out += '|';
            ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}

void ReportTest::SetUp()
{
    CurrentLexikon() = std::make_shared<TownLexikon>();
    lexikon = CurrentLexikon();
    // The tests' own options (FakeOptions::Install) are put back with these.
    lexikonFactory = vestora_test::ScopedHook(SetReviewLexikonFactory, MakeTownLexikon);
    // No option groups are answered until a test calls FakeOptions::Install.
    optionGroups = vestora_test::ScopedHook(SetReportOptionGroupSource, nullptr);
    review.reset(new TKaReview(Catalogue::Get().Type));
    review->GetAlternative(0)->GetData()->SetString("Name", "Současný stav");
    posudek.reset(new TKaDataClassObject(&DC_REP_POSUDEK));
    // Only a pointer is stored; the fixture keeps the review.
    posudek->SetPointer("Posudek", review.get());

    reporter.ProgramDir = "/nonexistent-vestora-program/";
    reporter.InitProfiles(true, false);
    // The profile must exist before its id can be chosen, and before AddTemplate, which records
    // its choice in the profiles present.
    reporter.Profiles()->pridejProfil("Základní", false);
    reporter.SetIdProfilu(reporter.Profiles()->Profily.At(0)->Id);
    RegisterReportFunctions(reporter);
}

// The data stack and the run's objects go first, while the review they may point to still lives.
// The review goes before the lexikon is dropped.
void ReportTest::TearDown()
{
    reporter.DataStack().ClearDataStack();
    ReleaseReportRunObjects();
    review.reset();
    lexikonFactory.Restore();
    optionGroups.Restore();
    CurrentLexikon().reset();
}

void ReportTest::AddTemplate(const char* name, const std::string& rtf)
{
    TSouborProfilu* st = reporter.Profiles();
    std::int32_t tid = st->pridejSablonu(name);
    std::int32_t vid = st->pridejVariantu("v", tid, false);
    TVariantaSablony* v = st->Varianty[vid];
    v->Body->Clear();
    v->Body->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
    // The variant is chosen in each profile, so the template is found whichever one is active.
    for (std::size_t i = 0; i < st->Profily.Count(); ++i)
        st->Profily.At(i)->Volby[tid] = vid;
}

// Returns "<null>" when no report came out, which keeps a failed run apart from an empty report.
std::string ReportTest::Run(const char* name)
{
    // A run consumes the data objects put on the stack before it.
    if (withReview)
        reporter.InsertDataObj(posudek.get());
    std::unique_ptr<TMemoryStream> s(RunReport(reporter, name));
    if (!s)
        return "<null>";
    return Plain(std::string(static_cast<const char*>(s->Memory()), static_cast<std::size_t>(s->Size())));
}

// The counter gives T1, T2 and so on, so one test can run several bodies. The closing endtemplate
// is added here and must not be in the body.
std::string ReportTest::RunBody(const std::string& body)
{
    std::string name = "T" + std::to_string(++templateCount);
    AddTemplate(name.c_str(), Rtf(body + H("endtemplate")));
    return Run(name.c_str());
}

// A null alt means the review's first alternative. The price goes into every method's Cena, so
// 1000 here comes out as a TotalPrice of 5000.
TKaObject* ReportTest::AddObject(TKaMSection* section, const char* name, double price, TKaAlternative* alt)
{
    TKaObject* o = (alt ? alt : review->GetAlternative(0))->AddObject(section);
    o->GetData()->SetString("Name", name);
    for (unsigned short i = 0; i < o->GetMethodCount(); ++i)
        o->GetMethod(i)->GetInputData()->SetDouble("Cena", price);
    return o;
}

// The object is made by hand, not by an alternative: it is tied to its section only by the unique
// name and gets no price. The bundle must be "Objects" or "ObjectsF".
TKaObject* ReportTest::AddBundleObject(const char* bundle, TKaMSection* section, const char* name, bool used)
{
    TKaList* list = review->GetReviewData()->GetBundle(bundle);
    auto* o = new TKaObject();
    list->Insert(o);
    o->GetData()->SetString("Name", name);
    o->GetData()->SetBool("Is used", used);
    o->GetData()->SetString("Section id", section->UniqueName);
    o->Review = review.get();
    o->AttachToReview(review.get());
    return o;
}

}  // namespace reptests
