#include "methods/Depreciation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/MethodData.h"
#include "methods/Rounding.h"

using methods::IsNoneDouble;
using methods::IsNoneWord;
using methods::ListOf;
using methods::NoneDouble;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

// ---------------------------------------------------------------------------
// Data classes

namespace {

void AnalytikaItemDefaults(TKaDataClassObject* o)
{
    o->SetByte("Opotrebeni met", dmAnalyticItem);
    o->SetByte("Konstrukce", 0);
    o->SetByte("Index", 0);
    o->SetByte("Typ", 1);
    o->SetDouble("Podil", 100.0);
    o->SetDouble("Opot", 0.0);
}

void OpotrebeniDefaults(TKaDataClassObject* o)
{
    o->SetByte("Opotrebeni typ", 0);
    o->SetByte("Opotrebeni met", dmLinear85);
}

DataItem DC_ANALYTIKA_ITEM_items[] = {
    {"Konstrukce", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Nazev konstrukce", DT_STRING, 0, 0, 0, 1, nullptr},
    {"OP", DT_DOUBLE, 0, 0, 0, 1, "Objemový podíl konstrukce pro výpočet AMO"},
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Image idx", DT_INT8, 0, 0, 0, 0, nullptr},
    {"Index", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Podil", DT_DOUBLE, 0, 0, 0, 1, "Podíl pro rozdělené konstrukce"},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Ziv", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Celk ziv", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Opot", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    // The valuer typed the wear "Opot" (0 included); a row stored without
    // this item tells a typed wear by its lives alone.
    {"Is zadane opot", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Opotrebeni met", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Typ konstrukce", DT_STRING, 0, 0, 0, 0, nullptr},
    {"PP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"R", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"M", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"D", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"P1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"P2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"P3", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Item opot", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is item opot", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_OPOTREBENI_BASE_items[] = {
    {"Opotrebeni typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Opotrebeni met", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Rok", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Rok v", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Dalsi zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Celkova zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Konstr dlouhe ziv", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_OPOTREBENI_ANALYT_items[] = {
    {"Opotrebeni typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Opotrebeni met", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Rok", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Rok v", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Dalsi zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Celkova zivotnost", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Konstr dlouhe ziv", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Items", DT_LIST, &DC_ANALYTIKA_ITEM, 0, 0, 1, nullptr},
    {"Z opotrebeni", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Vychozi cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

DataItem DC_OPOTREBENI_ITEM_V_items[] = {
    {"Max OP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Is linearni", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is odhad", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is kvadraticka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is semikvadraticka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is kubicka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is analyticka", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is vetsi", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is omezeno", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is zakladni", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"VC", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OBP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"OBP celkem", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Zaklad ceny", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Uprava ceny", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    // The percentage the price was depreciated by (the analytic method's
    // from its constructions), none when there is none.
    {"Procento", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    // The deduction is a positive amount: the report writes its minus sign.
    {"Is odpocet", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

TKaDataClass DC_ANALYTIKA_ITEM("DC_ANALYTIKA_ITEM", 0, DC_ANALYTIKA_ITEM_items, 0, AnalytikaItemDefaults, nullptr,
                               true);
TKaDataClass DC_OPOTREBENI_BASE("DC_OPOTREBENI_BASE", 0, DC_OPOTREBENI_BASE_items, 0, OpotrebeniDefaults, nullptr,
                                true);
TKaDataClass DC_OPOTREBENI_ANALYT("DC_OPOTREBENI_ANALYT", 0, DC_OPOTREBENI_ANALYT_items, 0, OpotrebeniDefaults,
                                  nullptr, true);
TKaDataClass DC_OPOTREBENI_ITEM_V("DC_OPOTREBENI_ITEM_V", 0, DC_OPOTREBENI_ITEM_V_items, 0, nullptr, nullptr, true);

// ---------------------------------------------------------------------------
// Method choice

namespace {

struct MethodChoice {
    unsigned char method;
    unsigned char choice;
};

// (method, choice key of the method lists), first match winning.
const MethodChoice kMethodChoices[] = {
    {dmLinear, 0}, {dmSemiQuadratic, 3}, {dmQuadratic, 4}, {dmCubic, 5}, {dmEstimate, 1}, {dmAnalytic, 2},
};

const char* const kTextLinear = "Lineární metoda";
const char* const kTextEstimate = "Odborný odhad opotřebení";
const char* const kTextAnalytic = "Analytická metoda";
const char* const kTextSemiQuadratic = "Semikvadratická metoda";
const char* const kTextQuadratic = "Kvadratická metoda";
const char* const kTextCubic = "Kubická metoda";

const SelItem kListLinearOrEstimate[] = {
    {0, kTextLinear, nullptr, 0},
    {1, kTextEstimate, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kListWithAnalytic[] = {
    {0, kTextLinear, nullptr, 0},
    {2, kTextAnalytic, nullptr, 0},
    {1, kTextEstimate, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kListWithCurves[] = {
    {0, kTextLinear, nullptr, 0},
    {3, kTextSemiQuadratic, nullptr, 0},
    {4, kTextQuadratic, nullptr, 0},
    {5, kTextCubic, nullptr, 0},
    {1, kTextEstimate, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

const SelItem kListAll[] = {
    {0, kTextLinear, nullptr, 0},
    {3, kTextSemiQuadratic, nullptr, 0},
    {4, kTextQuadratic, nullptr, 0},
    {5, kTextCubic, nullptr, 0},
    {1, kTextEstimate, nullptr, 0},
    {2, kTextAnalytic, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

}  // namespace

unsigned char DepreciationMethodFromChoice(unsigned char, unsigned char choice, unsigned)
{
    for (const MethodChoice& c : kMethodChoices)
        if (c.choice == choice)
            return c.method;
    return dmLinear;
}

unsigned char DepreciationMethodInContext(unsigned char choice, EDepreciationContext context)
{
    const unsigned char method = DepreciationMethodFromChoice(0, choice, 0);
    if (context == dcBankPages && method == dmLinear)
        return dmLinear85;
    return method;
}

double DepreciationFigureInContext(double percent, EDepreciationContext context)
{
    if (context != dcBankPages || std::isnan(percent))
        return percent;
    return RoundHundredths(percent);
}

const SelItem* DepreciationListLinearOrEstimate()
{
    return kListLinearOrEstimate;
}

const SelItem* DepreciationListWithAnalytic()
{
    return kListWithAnalytic;
}

const SelItem* DepreciationListWithCurves()
{
    return kListWithCurves;
}

const SelItem* DepreciationListAll()
{
    return kListAll;
}

const SelItem* DepreciationListOfMode(int mode)
{
    switch (mode) {
    case 1:
        return kListLinearOrEstimate;
    case 2:
        return kListWithAnalytic;
    case 3:
        return kListWithCurves;
    case 4:
        return kListAll;
    default:
        return nullptr;
    }
}

bool DepreciationListOffers(const SelItem* list, unsigned char choice)
{
    for (const SelItem* item = list; item && item->key != SEL_END; ++item)
        if (item->key == choice)
            return true;
    return false;
}

bool DepreciationHoldsPercent(unsigned char choice, EDepreciationContext context)
{
    const unsigned char method = DepreciationMethodInContext(choice, context);
    return method != dmAnalytic && method != dmNone;
}

// ---------------------------------------------------------------------------
// Percentage

namespace {

constexpr double kMaxPercent = 100.0;

double LimitPercent(double percent)
{
    return !std::isnan(percent) && percent > kMaxPercent ? kMaxPercent : percent;
}

double R3(double x)
{
    return RoundDecimals(x, 3);
}

// The whole part of a value kept in 16 bits; none for a value that is not a
// finite number.
bool Whole16(double x, std::uint16_t& out)
{
    if (!std::isfinite(x) || std::fabs(x) >= 9.0e18)
        return false;
    out = static_cast<std::uint16_t>(static_cast<std::int64_t>(x));
    return true;
}

double CubicPercent(const TDepreciationFigures& f)
{
    const double s = f.age;
    const double d = f.remaining;
    const double l = f.longLifeShare;
    std::uint16_t zc = 0;
    if (f.age > f.remaining) {
        if (!Whole16(l * 0.01 * s * 0.5 + s, zc))
            return NoneDouble();
    } else {
        if (f.remaining == 0)
            return 100.0;
        const double t = std::trunc(s * s * s / (2.0 * d * d));
        std::uint16_t x = 0;
        if (!Whole16(t + d - s, x) || !Whole16(l * 0.01 * x + s, zc))
            return NoneDouble();
    }
    if (zc == 0)
        return 100.0;
    return R3(s / zc * 100.0);
}

TDepreciationFigures RecordFigures(TKaDataObject* record)
{
    TDepreciationFigures f;
    f.age = record->GetWord("Stari");
    f.remaining = record->GetWord("Dalsi zivotnost");
    f.total = record->GetWord("Celkova zivotnost");
    f.longLifeShare = record->GetDouble("Konstr dlouhe ziv");
    f.entered = record->GetDouble("Opotrebeni");
    return f;
}

TDepreciationFigures ItemFigures(TKaDataObject* item)
{
    TDepreciationFigures f;
    f.age = item->GetWord("Stari");
    f.remaining = item->GetWord("Ziv");
    f.total = item->GetWord("Celk ziv");
    f.entered = item->GetDouble("Opot");
    return f;
}

// A construction of the analytic method: its rows (the construction's
// parts, of the original building and of its annexes, or the halves of a
// split) share the construction, the level and the part number.
typedef std::tuple<unsigned char, unsigned char, unsigned char> ConstructionKey;

ConstructionKey KeyOf(TKaDataObject* item)
{
    return ConstructionKey(item->GetByte("Konstrukce"), item->GetByte("Typ"), item->GetByte("Index"));
}

// The share of a row in its construction, per cent; a row without a valid
// share stands for the whole construction.
double PartShare(TKaDataObject* item)
{
    const double part = item->GetDouble("Podil");
    return std::isnan(part) || part < 0.0 ? 100.0 : part;
}

// The analytic percentage: the constructions' volume shares normalised to
// 100, each construction's wear weighted by its share, summed. The parts of
// a divided construction weigh together exactly what the construction
// weighs: the construction's share is normalised once, as a whole, and
// split among its parts by their shares afterwards; parts of one age and
// life therefore leave the percentage as the undivided construction gave
// it. The record's own age and lives are not read.
double AnalyticPercent(TKaDataObject* record)
{
    TKaList* items = ListOf(record, "Items");
    const unsigned short n = RowCount(items);
    std::map<ConstructionKey, std::size_t> groupOf;
    std::vector<std::vector<TKaDataObject*>> groups;
    std::vector<double> weights;
    for (unsigned short i = 0; i < n; ++i) {
        TKaDataObject* item = Row(items, i);
        if (!item)
            continue;
        const auto found = groupOf.emplace(KeyOf(item), groups.size());
        if (found.second) {
            groups.emplace_back();
            weights.push_back(0.0);
        }
        const std::size_t g = found.first->second;
        groups[g].push_back(item);
        weights[g] += item->GetDouble("OP") * PartShare(item) * 0.01;
    }
    NormalizeShares(weights, 2);
    double sum = 0.0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::vector<TKaDataObject*>& parts = groups[g];
        double shares = 0.0;
        for (TKaDataObject* item : parts)
            shares += PartShare(item);
        bool same = true;
        double first = 0.0;
        double weighted = 0.0;
        for (std::size_t j = 0; j < parts.size(); ++j) {
            TKaDataObject* item = parts[j];
            const double p = RoundHundredths(DepreciationPercent(item, dmAnalyticItem));
            item->SetDouble("Opot", p);
            const double fraction = parts.size() == 1 ? 1.0 : (shares > 0.0 ? PartShare(item) / shares : 0.0);
            const double pp = parts.size() == 1 ? weights[g] : weights[g] * fraction;
            item->SetDouble("PP", pp);
            item->SetDouble("Item opot", RoundDecimals(p * pp * 0.01, 4));
            if (j == 0)
                first = p;
            else
                same = same && p == first;
            weighted += p * fraction;
        }
        if (parts.empty())
            continue;
        // One wear for the whole construction: its parts' wear weighted by
        // their shares (exactly the common wear when the parts agree).
        const double wear = same ? first : weighted;
        sum += RoundDecimals(wear * weights[g] * 0.01, 4);
    }
    return sum;
}

}  // namespace

double DepreciationPercentOf(unsigned char method, const TDepreciationFigures& f, bool& write, double& written)
{
    write = false;
    written = NoneDouble();
    const double s = f.age;
    const double z = f.total;
    double result;
    switch (method) {
    case dmLinear:
    case dmLinear80:
    case dmLinear85:
    case dmSemiQuadratic:
    case dmQuadratic:
        write = true;
        if (IsNoneWord(f.age) || IsNoneWord(f.total))
            return NoneDouble();
        if (f.total == 0) {
            written = 100.0;
            return 100.0;
        }
        if (method == dmSemiQuadratic)
            written = R3(50.0 * (s * s / (z * z) + s / z));
        else if (method == dmQuadratic)
            written = R3(100.0 * s * s / (z * z));
        else
            written = R3(s * 100.0 / z);
        result = written;
        if (method == dmLinear80 && result >= 80.0)
            result = 80.0;
        else if (method == dmLinear85 && result >= 85.0)
            result = 85.0;
        return LimitPercent(result);
    case dmCubic:
        // The cubic rule reads the age and the remaining life (not the total
        // life); without them there is no percentage.
        write = true;
        if (IsNoneWord(f.age) || IsNoneWord(f.remaining))
            return NoneDouble();
        written = CubicPercent(f);
        return LimitPercent(written);
    case dmEstimate:
        return LimitPercent(f.entered);
    case dmAnalyticItem:
        if (IsNoneWord(f.age) || IsNoneWord(f.total))
            return LimitPercent(IsNoneDouble(f.entered) ? 0.0 : f.entered);
        write = true;
        written = f.total == 0 ? 100.0 : RoundHundredths(s * 100.0 / z);
        return LimitPercent(written);
    case dmNone:
        return NoneDouble();
    default:
        return 0.0;
    }
}

double DepreciationPercent(TKaDataObject* record, unsigned char method)
{
    if (!record)
        return NoneDouble();
    if (method == dmAnalytic)
        return LimitPercent(AnalyticPercent(record));
    const bool item = method == dmAnalyticItem;
    const TDepreciationFigures f = item ? ItemFigures(record) : RecordFigures(record);
    bool write = false;
    double written = 0.0;
    const double result = DepreciationPercentOf(method, f, write, written);
    if (write)
        record->SetDouble(item ? "Opot" : "Opotrebeni", written);
    return result;
}

int DepreciationShownDecimals(double percent)
{
    if (!std::isfinite(percent))
        return 2;
    const double thousandths = std::round(percent * 1000.0);
    return std::fmod(std::fabs(thousandths), 10.0) != 0.0 ? 3 : 2;
}

double DepreciationFigureOf(TKaDataObject* record, EDepreciationContext context)
{
    if (!record)
        return NoneDouble();
    const unsigned char method = DepreciationMethodInContext(record->GetByte("Opotrebeni typ"), context);
    switch (method) {
    case dmAnalytic:
    case dmNone: return NoneDouble();
    case dmEstimate: return DepreciationFigureInContext(record->GetDouble("Opotrebeni"), context);
    default: break;
    }
    // The method writes its own (uncapped) figure back: worked out on the
    // figures alone.
    bool write = false;
    double written = 0.0;
    return DepreciationFigureInContext(DepreciationPercentOf(method, RecordFigures(record), write, written), context);
}

// ---------------------------------------------------------------------------
// Completion after an edit

namespace {

struct Lives {
    std::uint16_t s, d, z;
};

std::uint16_t Sum16(std::uint16_t a, std::uint16_t b)
{
    const unsigned sum = unsigned(a) + unsigned(b);
    return sum >= 0xFFFF ? 0xFFFE : static_cast<std::uint16_t>(sum);
}

// Completes two of age, remaining and total life from the one edited and
// the others; false when a needed value is none.
bool CompleteLives(Lives& v, unsigned char edited)
{
    switch (edited) {
    case deAge:
        if (IsNoneWord(v.s))
            return false;
        if (IsNoneWord(v.z)) {
            if (IsNoneWord(v.d))
                return false;
            v.z = Sum16(v.s, v.d);
        } else {
            if (v.z < v.s)
                v.z = v.s;
            v.d = v.z - v.s;
        }
        return true;
    case deRemainingLife:
        if (IsNoneWord(v.d))
            return false;
        if (IsNoneWord(v.s)) {
            if (IsNoneWord(v.z))
                return false;
            if (v.z < v.d)
                v.z = v.d;
            v.s = v.z - v.d;
        } else {
            v.z = Sum16(v.s, v.d);
        }
        return true;
    case deTotalLife:
        if (IsNoneWord(v.z))
            return false;
        if (!IsNoneWord(v.s)) {
            if (v.s > v.z)
                v.s = v.z;
            v.d = v.z - v.s;
        } else if (!IsNoneWord(v.d)) {
            if (v.d > v.z)
                v.d = v.z;
            v.s = v.z - v.d;
        } else {
            return false;
        }
        return true;
    default:
        return true;
    }
}

// The year of construction from its formula; none when the formula fails or
// the year does not fit a Word.
std::uint16_t EvaluateYear(TKaDataObject* record)
{
    const TKaString& text = record->GetString("Rok");
    const char* error = nullptr;
    const double value = Evaluate(text.c_str(), nullptr, &error);
    if (error || !std::isfinite(value))
        return 0xFFFF;
    const double whole = std::trunc(value);
    if (whole < 0 || whole >= 0xFFFF)
        return 0xFFFF;
    return static_cast<std::uint16_t>(whole);
}

}  // namespace

bool CompleteDepreciationInputs(TKaDataObject* record, unsigned char method, unsigned char edited, double& percent,
                                std::uint16_t valuationYear)
{
    if (!record)
        return false;
    switch (method) {
    case dmNone:
    case dmAnalytic: return false;
    case dmAnalyticItem: {
        if (edited == deItemPercent) {
            record->SetWord("Ziv", 0xFFFF);
            record->SetWord("Celk ziv", 0xFFFF);
            record->SetBool("Is zadane opot", true);
            percent = record->GetDouble("Opot");
            return true;
        }
        Lives v{record->GetWord("Stari"), record->GetWord("Ziv"), record->GetWord("Celk ziv")};
        if (edited == deAge || edited == deRemainingLife || edited == deTotalLife) {
            if (!CompleteLives(v, edited))
                return false;
            record->SetWord("Stari", v.s);
            record->SetWord("Ziv", v.d);
            record->SetWord("Celk ziv", v.z);
        }
        percent = DepreciationPercent(record, method);
        return true;
    }
    case dmLinear:
    case dmLinear80:
    case dmLinear85:
    case dmSemiQuadratic:
    case dmQuadratic:
    case dmCubic:
    case dmEstimate: break;
    default: return false;
    }

    std::uint16_t year = EvaluateYear(record);
    record->SetWord("Rok v", year);
    Lives v{record->GetWord("Stari"), record->GetWord("Dalsi zivotnost"), record->GetWord("Celkova zivotnost")};
    bool complete = true;
    switch (edited) {
    case deAge:
        if (IsNoneWord(v.s))
            return false;
        year = IsNoneWord(valuationYear) || valuationYear < v.s ? 0xFFFF : valuationYear - v.s;
        record->SetWord("Rok v", year);
        // The year of construction the valuer sees follows the age: a year
        // left from before (or none) would contradict it, and the next edit
        // would read the age back from it.
        if (!IsNoneWord(valuationYear))
            record->SetString("Rok", IsNoneWord(year) ? TKaString() : TKaString(std::to_string(year).c_str()));
        complete = CompleteLives(v, deAge);
        break;
    case deYear:
        if (IsNoneWord(year))
            return false;
        v.s = IsNoneWord(valuationYear) || valuationYear < year ? 0xFFFF : valuationYear - year;
        record->SetWord("Stari", v.s);
        // A year after the valuation year leaves the age none and derives nothing.
        complete = !IsNoneWord(v.s) && CompleteLives(v, deAge);
        break;
    case deRemainingLife:
    case deTotalLife: complete = CompleteLives(v, edited); break;
    default:
        // The cubic rule reads the remaining life, which the linear ones
        // leave to follow from the total life and the age: chosen with
        // those known, it takes the remaining life from them.
        if (method == dmCubic && IsNoneWord(v.d) && !IsNoneWord(v.s) && !IsNoneWord(v.z))
            CompleteLives(v, deTotalLife);
        break;
    }
    if (!complete) {
        if (method == dmCubic)
            percent = DepreciationPercent(record, method);
        return method == dmCubic;
    }
    record->SetWord("Stari", v.s);
    record->SetWord("Dalsi zivotnost", v.d);
    record->SetWord("Celkova zivotnost", v.z);
    if (method == dmEstimate)
        return true;
    percent = DepreciationPercent(record, method);
    return true;
}

// ---------------------------------------------------------------------------
// Check

namespace {

const char* const kNoTotalLife = "Chybí uvedena celková předpokládaná životnost objektu";
const char* const kNoRemainingLife = "Chybí uvedena další předpokládaná životnost objektu";
const char* const kNoAge = "Chybí uvedeno stáří objektu";
const char* const kNoLongLife = "Chybí uvedeno opotřebení prvků s dlouhodobou životností";
const char* const kNoEstimate = "Chybí uvedeno opotřebení objektu";
const char* const kNoItemPercent = "Není uvedeno opotřebení konstrukce";

const char* LevelText(unsigned char level)
{
    switch (level) {
    case 0: return "podstandard";
    case 1: return "standard";
    case 2: return "nadstandard";
    case 3: return "chybějící";
    default: return "";
    }
}

void CheckAnalyticItem(TKaDataObject* item, TKaConsistList& list)
{
    if (item->GetDouble("OP") >= 0.005 && IsNoneDouble(item->GetDouble("Opot")))
        list.AddError(kNoItemPercent, "Opot");
}

// A construction row of the analytic method that has neither its age and
// total life nor a wear typed in. Typing a wear clears the row's lives, so
// a row that keeps its total life without an age was never given a wear;
// a row without lives keeps the wear 0 it was made with until the valuer
// gives it an age and lives. A wear the valuer typed, 0 included, is the
// row's wear.
bool LacksItsWear(TKaDataObject* item)
{
    if (!IsNoneWord(item->GetWord("Stari")) && !IsNoneWord(item->GetWord("Celk ziv")))
        return false;
    if (item->GetBool("Is zadane opot"))
        return false;
    const double wear = item->GetDouble("Opot");
    if (IsNoneDouble(wear))
        return false;  // reported as a construction without its wear
    return !IsNoneWord(item->GetWord("Celk ziv")) || wear == 0.0;
}

// Names a construction row that lacks its age and lives: its number and,
// for a construction added by the valuer, its name.
void CheckAnalyticItemLives(TKaDataObject* item, TKaConsistList& list, std::vector<TKaString>& named)
{
    if (!LacksItsWear(item))
        return;
    TKaString text;
    text.PrintF("Není uvedeno stáří a životnost konstrukce č. %u", unsigned(item->GetByte("Konstrukce")) + 1);
    const TKaString& name = item->GetString("Nazev konstrukce");
    if (!name.IsEmpty())
        text += TKaString(" (") + name + ")";
    for (const TKaString& t : named)
        if (t == text)
            return;
    named.push_back(text);
    list.AddError(text, TKaString("Items"));
}

void CheckRemainingLifeAndAge(TKaDataObject* record, TKaConsistList& list)
{
    if (IsNoneWord(record->GetWord("Dalsi zivotnost")))
        list.AddError(kNoRemainingLife, "Dalsi zivotnost");
    if (IsNoneWord(record->GetWord("Stari")))
        list.AddError(kNoAge, "Stari");
}

// The shares of the parts of each construction must sum to 100. Parts are
// grouped by their construction, level and part number wherever they stand
// in the list; the groups are reported in the order of their first part.
void CheckAnalyticShares(TKaDataObject* record, TKaConsistList& list)
{
    typedef std::tuple<unsigned char, unsigned char, unsigned char> Key;
    std::vector<Key> order;
    std::map<Key, double> sums;
    std::vector<TKaString> named;
    TKaList* items = ListOf(record, "Items");
    const unsigned short n = RowCount(items);
    for (unsigned short i = 0; i < n; ++i) {
        TKaDataObject* item = Row(items, i);
        if (!item || item->GetByte("Typ") == 3 || !(std::fabs(item->GetDouble("OP")) >= 0.005))
            continue;
        CheckAnalyticItem(item, list);
        CheckAnalyticItemLives(item, list, named);
        const Key key(item->GetByte("Konstrukce"), item->GetByte("Typ"), item->GetByte("Index"));
        auto found = sums.find(key);
        if (found == sums.end()) {
            order.push_back(key);
            sums[key] = item->GetDouble("Podil");
        } else {
            found->second += item->GetDouble("Podil");
        }
    }
    if (order.empty()) {
        order.push_back(Key(0, 0, 0));
        sums[order.back()] = 0.0;
    }
    for (std::size_t g = 0; g < order.size(); ++g) {
        const double sum = sums[order[g]];
        if (!(std::fabs(sum - 100.0) > 0.005))
            continue;
        TKaString text;
        const unsigned number = unsigned(std::get<0>(order[g])) + 1;
        // The sum as the valuer reads numbers: with a decimal comma.
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.2f", sum);
        std::replace(shown, shown + std::strlen(shown), '.', ',');
        if (g + 1 < order.size())
            text.PrintF("Součet objemových podílů konstrukce č. %u %s je %s %% a musí být 100,00 %%", number,
                        LevelText(std::get<1>(order[g])), shown);
        else
            text.PrintF("Součet objemových podílů konstrukce č. %u je %s %% a musí být 100,00 %%", number, shown);
        list.AddError(text, TKaString("Items"));
    }
}

}  // namespace

int CheckDepreciation(TKaDataObject* record, TKaConsistList& list)
{
    if (!record)
        return 0;
    switch (record->GetByte("Opotrebeni met")) {
    case dmLinear:
    case dmLinear80:
    case dmLinear85:
    case dmSemiQuadratic:
    case dmQuadratic:
        if (IsNoneWord(record->GetWord("Celkova zivotnost")))
            list.AddError(kNoTotalLife, "Celkova zivotnost");
        CheckRemainingLifeAndAge(record, list);
        break;
    case dmCubic:
        if (IsNoneDouble(record->GetDouble("Konstr dlouhe ziv")))
            list.AddError(kNoLongLife, "Konstr dlouhe ziv");
        CheckRemainingLifeAndAge(record, list);
        break;
    case dmEstimate:
        if (IsNoneDouble(record->GetDouble("Opotrebeni")))
            list.AddError(kNoEstimate, "Opotrebeni");
        break;
    case dmAnalyticItem: CheckAnalyticItem(record, list); break;
    case dmAnalytic:
        // The analytic percentage comes from the constructions' own ages and
        // lives; the structure's linear age and lives (hidden while the
        // analytic method is chosen) are not asked for.
        CheckAnalyticShares(record, list);
        break;
    default: break;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Report

TKaDataClassObject* DepreciationReportData(TKaDataObject* owner)
{
    TKaDataClassObject* report = new TKaDataClassObject(&DC_OPOTREBENI_ITEM_V);
    TKaDataObject* record = SubObject(owner, "Opotrebeni");
    if (!record)
        return report;
    double p = 0.0;
    const unsigned char method = record->GetByte("Opotrebeni met");
    switch (method) {
    case dmLinear:
        report->SetBool("Is linearni", true);
        p = record->GetDouble("Opotrebeni");
        break;
    case dmLinear80:
    case dmLinear85: {
        const double cap = method == dmLinear80 ? 80.0 : 85.0;
        report->SetBool("Is linearni", true);
        report->SetByte("Max OP", static_cast<unsigned char>(cap));
        p = record->GetDouble("Opotrebeni");
        if (DepreciationPercent(record, dmLinear) > cap) {
            report->SetBool("Is omezeno", true);
            p = cap;
        }
        break;
    }
    case dmNone:
        report->SetBool("Is analyticka", true);
        p = record->GetDouble("Opotrebeni");
        break;
    case dmAnalytic: {
        // The percentage the price used: from the constructions, worked out
        // on a copy so that the report leaves the record as it is (the
        // record's own "Opotrebeni" is the linear method's, left from
        // before the method was switched).
        report->SetBool("Is analyticka", true);
        // A record that fails its check leaves the price as it was.
        TKaConsistList findings;
        CheckDepreciation(record, findings);
        if (findings.IsError())
            break;
        if (auto* stored = dynamic_cast<TKaDataClassObject*>(record)) {
            TKaDataClassObject copy(static_cast<const TKaDataClassObject*>(stored));
            p = AnalyticPercent(&copy);
        }
        break;
    }
    case dmSemiQuadratic:
        report->SetBool("Is semikvadraticka", true);
        p = record->GetDouble("Opotrebeni");
        break;
    case dmQuadratic:
        report->SetBool("Is kvadraticka", true);
        p = record->GetDouble("Opotrebeni");
        break;
    case dmCubic: {
        const std::uint16_t s = record->GetWord("Stari");
        const std::uint16_t d = record->GetWord("Dalsi zivotnost");
        if (!IsNoneWord(s) && !IsNoneWord(d) && s > d)
            report->SetBool("Is vetsi", true);
        report->SetBool("Is kubicka", true);
        p = record->GetDouble("Opotrebeni");
        break;
    }
    case dmEstimate:
        report->SetBool("Is odhad", true);
        p = record->GetDouble("Opotrebeni");
        break;
    default: break;
    }
    // The deduction never exceeds the price; a percentage that has no value
    // deducts nothing.
    p = IsNoneDouble(p) ? 0.0 : LimitPercent(p);
    report->SetDouble("Procento", p);
    // The deduction is what the depreciation took from the price: the price
    // before it less the price after it, rounded as the calculation rounds
    // it, so that the two printed amounts give the printed price.
    const double before = record->GetDouble("Vychozi cena");
    const double deduction = RoundToStepHundredth(before - RoundToStepHundredth((1.0 - p * 0.01) * before));
    report->SetDouble("Uprava ceny", deduction);
    // A negative deduction (of a negative price in an older document)
    // carries its own sign: no second minus in front of it.
    report->SetBool("Is odpocet", deduction > 0.0);
    return report;
}

// ---------------------------------------------------------------------------
// Shares

void NormalizeShares(std::vector<double>& values, int decimals)
{
    if (values.empty())
        return;
    double sum = 0.0;
    for (double x : values)
        sum += x;
    if (!std::isfinite(sum) || sum == 0.0)
        return;
    std::vector<signed char> direction(values.size(), 0);  // -1 rounded down, +1 rounded up
    double total = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double exact = values[i] / (sum * 0.01);
        const double y = RoundDecimals(exact, decimals);
        direction[i] = y < exact ? -1 : (y > exact ? 1 : 0);
        values[i] = y;
        total += y;
    }
    double step = 1.0;
    for (int i = 0; i < decimals; ++i)
        step /= 10.0;
    const double tolerance = 0.5 * step;
    double d = total - 100.0;
    if (!(std::fabs(d) >= tolerance))
        return;
    const signed char wanted = d >= 0 ? 1 : -1;
    bool any = false;
    for (signed char dir : direction)
        any = any || dir == wanted;
    if (!any)
        return;
    while (std::fabs(d) > tolerance) {
        for (std::size_t i = 0; i < values.size() && std::fabs(d) > tolerance; ++i) {
            if (direction[i] != wanted)
                continue;
            values[i] -= wanted * step;
            d -= wanted * step;
        }
    }
}

void NormalizeShares(TKaList* list, const char* item, int decimals)
{
    const unsigned short n = RowCount(list);
    if (n == 0)
        return;
    std::vector<double> values;
    values.reserve(n);
    for (unsigned short i = 0; i < n; ++i) {
        TKaDataObject* row = Row(list, i);
        values.push_back(row ? row->GetDouble(item) : 0.0);
    }
    NormalizeShares(values, decimals);
    for (unsigned short i = 0; i < n; ++i)
        if (TKaDataObject* row = Row(list, i))
            row->SetDouble(item, values[i]);
}

// ---------------------------------------------------------------------------
// The depreciation step of a price

double ApplyDepreciation(TKaDataObject* input, unsigned char decree, double price, unsigned itemKind, double& percent)
{
    percent = 0.0;
    TKaDataObject* record = SubObject(input, "Opotrebeni");
    if (!record)
        return price;
    record->SetDouble("Vychozi cena", price);
    // The decree and the item kind do not change the method of a choice.
    (void)decree;
    (void)itemKind;
    const unsigned char method = DepreciationMethodInContext(record->GetByte("Opotrebeni typ"), dcDecree);
    record->SetByte("Opotrebeni met", method);
    TKaConsistList scratch;
    CheckDepreciation(record, scratch);
    if (scratch.IsError())
        return price;
    const double p = DepreciationPercent(record, method);
    if (IsNoneDouble(p))
        return price;
    percent = p;
    return RoundToStepHundredth((1.0 - p * 0.01) * price);
}
