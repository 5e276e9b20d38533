// The range check of a bank estimate's results.
#include "bank/model/QZRangeCheck.h"

#include <cmath>

#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZRecapitulation.h"
#include "model/Posudek.h"

namespace {

// The kind picks which checks run: Building adds the main building and the other structures, Land
// measures the land against the range instead of the cap, and Unit is left with the usual price,
// the comparison and the land cap.
enum class RangeKind { Building, Unit, Land };

// The numbers are compared and the texts beside them are printed, so a changed bound needs both
// edited together. With Defined false the range test reports nothing, but Kind_ still steers the
// caps.
struct Range {
    double Min;
    const char* MinText;
    double Max;
    const char* MaxText;
    RangeKind Kind_;
    bool Defined;
};

// A value of exactly 10 000 000 passes, because cap() reports what is strictly greater.
constexpr double kCap = 10000000.0;

// The group is "Typ nemovitosti" without its last digit, so type 101 falls into group 10 and gets
// the Unit range.
Range rangeOfGroup(unsigned g)
{
    switch (g) {
    case 1:
    case 9:
    case 16: return {100000, "100.000,- Kč.", 50000000, "50.000.000,- Kč.", RangeKind::Building, true};
    case 10:
    case 11: return {100000, "100.000,- Kč.", 50000000, "50.000.000,- Kč.", RangeKind::Unit, true};
    case 2:
    case 3:
    case 4:
    case 7:
    case 8: return {100000, "100.000,- Kč.", 100000000, "100.000.000,- Kč.", RangeKind::Building, true};
    case 5:
    case 6: return {100000, "100.000,- Kč.", 500000000, "500.000.000,- Kč.", RangeKind::Building, true};
    // A minimum of 0 lets a computed value of 0 pass here, while the groups that start at 100 000
    // report it.
    case 12: return {0, "nula", 10000000, "10.000.000,- Kč.", RangeKind::Building, true};
    case 15: return {100000, "100.000,- Kč", 100000000, "100.000.000,- Kč.", RangeKind::Building, true};
    case 13:
    case 14: return {100000, "100.000,- Kč", 25000000, "25.000.000,- Kč.", RangeKind::Land, true};
    default:
        // No range for the group: only the caps of other structures and land.
        return {0, "", 0, "", RangeKind::Building, false};
    }
}

// Collects the texts in the order of the calls, which is the order the window shows. The
// recapitulation is borrowed and has to outlive this object; the range is copied.
class Findings {
public:
    Findings(TKaDataObject* recap, const Range& range) : recap_(recap), range_(range) {}

    // NAN stands for a value that is absent or not a double, and every check below treats it as
    // nothing to report.
    double value(const char* item) const
    {
        return recap_->TestData(item) == DT_DOUBLE ? recap_->GetDouble(item) : NAN;
    }
    bool outOfRange(double v, bool usualPrice) const
    {
        if (!range_.Defined || std::isnan(v))
            return false;
        // A usual price between -1 and 1 counts as not entered, so a 0 is passed over although it
        // lies below a minimum of 100 000.
        if (usualPrice && std::fabs(v) <= 1.0)
            return false;
        // Both bounds belong to the range: with a minimum of 100 000, the value 100 000 passes and
        // 99 999 is reported.
        return v < range_.Min || v > range_.Max;
    }
    // The minimum is appended directly to the text, so the text must end with a blank. With
    // computed false the stored value is not even read.
    void range(const char* item, const char* text, bool usualPrice = false, bool computed = true)
    {
        if (computed && outOfRange(value(item), usualPrice))
            texts.push_back(TKaString(text) + range_.MinText + " až " + range_.MaxText);
    }
    void cap(const char* item, const char* text)
    {
        const double v = value(item);
        if (!std::isnan(v) && v > kCap)
            texts.push_back(TKaString(text));
    }
    // One quotient serves both directions. Usual 3 000 000 against comparison 1 000 000 gives 3
    // and the text above; 400 000 against 1 000 000 gives 0.4 and the text below. Exactly 2 or 0.5
    // reports nothing.
    void ratio(const char* usualItem, const char* comparisonItem, const char* above, const char* below)
    {
        const double usual = value(usualItem), comparison = value(comparisonItem);
        // A comparison value of 1 or less counts as not entered, which also keeps the division
        // away from zero.
        if (std::isnan(usual) || std::isnan(comparison) || !(comparison > 1.0))
            return;
        const double q = usual / comparison;
        if (q > 2.0)
            texts.push_back(TKaString(above));
        else if (q < 0.5)
            texts.push_back(TKaString(below));
    }

    std::vector<TKaString> texts;

private:
    TKaDataObject* recap_;
    Range range_;
};

}  // namespace

bool IsComparisonUsed(TKaReview* review, bool future)
{
    if (!review)
        return false;
    TKaDataObject* data = review->FindObjectDataInBundle("SG_POROVNANI", future ? "ObjectsF" : "Objects");
    // The type is tested before the flag is read, so an object without a boolean "Is used" counts
    // as not used.
    return data && data->TestData("Is used") == DT_BOOL && data->GetBool("Is used");
}

std::vector<TKaString> CollectRangeFindings(TKaReview* review)
{
    if (!review)
        return {};
    TKaDataClassObject* estimate = review->GetReviewData();
    // The class is compared by address, and the fields read below are expected of this class
    // alone.
    if (!estimate || estimate->GetDataClass() != &DC_QZ_ODHAD)
        return {};
    TKaDataObject* recap = estimate->GetDataObject("Rekapitulace");
    if (!recap)
        return {};
    const unsigned g = estimate->GetWord("Typ nemovitosti") / 10u;
    const Range range = rangeOfGroup(g);
    const bool building = range.Kind_ == RangeKind::Building;
    const bool land = range.Kind_ == RangeKind::Land;
    const std::uint32_t typStavby = estimate->GetDword("Typ stavby") & 0xFFu;
    Findings f(recap, range);
    // The values of the main building and of the land are results of the
    // recapitulation: one it had nothing to compute from holds no result.
    const RecapitulationSources computed = ComputedRecapitulationValues(review);

    // The current state.
    if (building && typStavby != 2) {
        // Both values come from the same cost data, so one flag silences both. Without it, the 0
        // of a fresh estimate would be reported as below the minimum.
        f.range("Reprodukční hodnota", "Reprodukční hodnota hlavní stavby je mimo povolené meze ", false,
                computed.Building);
        f.range("VH stavby", "Věcná hodnota hlavní stavby je mimo povolené meze ", false, computed.Building);
    }
    // Runs for every kind of property; a group without a range drops out inside outOfRange().
    f.range("Obvyklá cena stávající", "Obvyklá cena je mimo povolené meze ", true);
    if (!land && IsComparisonUsed(review, false)) {
        f.range("Porovnávací hodnota", "Porovnávací hodnota je mimo povolené meze ");
        f.ratio("Obvyklá cena stávající", "Porovnávací hodnota",
                "Porovnávací hodnota je o více než 50% nižší než stanovená obvyklá cena.",
                "Stanovená obvyklá cena je o více než 50% nižší než porovnávací hodnota .");
    }
    // Groups without a range are marked Building too, so these caps reach them as well.
    if (building) {
        f.cap("Reprodukční hodnota ostatní",
              "Reprodukční hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
        f.cap("VH ostatní", "Věcná hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
    }
    // For land the parcels are the main value and get the full range; for other kinds they are an
    // addition with just the upper cap.
    if (land) {
        f.range("VH pozemku", "Hodnota pozemků je mimo povolené meze ", false, computed.Land);
        f.cap("VH ostatní", "Věcná hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
    } else {
        f.cap("VH pozemku", "Hodnota pozemků je mimo povolené meze (max. 10.000.000,- Kč).");
    }

    // The future state, wherever the recapitulation shows and uses it: every
    // kind of building but one under construction or under complete
    // reconstruction (also an existing building, "Typ stavby" 0).
    if (typStavby != 1 && typStavby != 3) {
        // From here the checks repeat those of the current state on the "budoucí" fields, so a
        // change to one block usually belongs in the other.
        if (building) {
            f.range("Reprodukční hodnota budoucí", "Budoucí reprodukční hodnota hlavní stavby je mimo povolené meze ",
                    false, computed.BuildingFuture);
            f.range("VH stavby budoucí", "Budoucí věcná hodnota hlavní stavby je mimo povolené meze ", false,
                    computed.BuildingFuture);
        }
        f.range("Obvyklá cena budoucí", "Obvyklá cena budoucí je mimo povolené meze ", true);
        if (!land && IsComparisonUsed(review, true)) {
            f.range("Porovnávací hodnota budoucí", "Porovnávací hodnota budoucí je mimo povolené meze ");
            f.ratio("Obvyklá cena budoucí", "Porovnávací hodnota budoucí",
                    "Porovnávací hodnota budoucí je o více než 50% nižší než stanovená obvyklá cena budoucí.",
                    "Stanovená obvyklá cena budoucí je o více než 50% nižší než porovnávací hodnota budoucí.");
        }
        if (building) {
            f.cap("Reprodukční hodnota ostatní budoucí",
                  "Budoucí reprodukční hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
            f.cap("VH ostatní budoucí",
                  "Budoucí věcná hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
        }
        if (land) {
            f.range("VH pozemku budoucí", "Budoucí hodnota pozemků je mimo povolené meze ", false,
                    computed.LandFuture);
            f.cap("VH ostatní budoucí",
                  "Budoucí věcná hodnota ostatních staveb je mimo povolené meze (max. 10.000.000,- Kč).");
        } else {
            f.cap("VH pozemku budoucí", "Budoucí hodnota pozemků je mimo povolené meze (max. 10.000.000,- Kč).");
        }
    }
    return f.texts;
}
