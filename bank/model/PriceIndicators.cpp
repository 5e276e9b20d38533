// The price indicators of the bank estimate.
#include "bank/model/PriceIndicators.h"

#include <cmath>

#include "bank/model/QZSupport.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

namespace {

bool hasValue(double v) { return !std::isnan(v); }

double doubleItem(TKaDataObject* o, const char* path)
{
    // NaN stands for "no value" throughout this unit. A missing or differently typed item ends up
    // there too, and hasValue then keeps it out of the sums.
    if (!o || o->TestData(path) != DT_DOUBLE)
        return std::nan("");
    return o->GetDouble(path);
}

}  // namespace

int PriceIndicatorMode(unsigned propertyType)
{
    // Integer division drops the last digit: 115 gives group 11 and mode 1, while 12 gives group 1
    // and mode 0. 101 and 103 belong to group 10 and are therefore named singly; 117 fails both
    // tests and gets -1.
    const unsigned group = propertyType / 10;
    if (propertyType == 101 || propertyType == 103 || (group == 11 && propertyType != 117))
        return 1;
    if (group == 1)
        return 0;
    return -1;
}

void FillPriceIndicatorSources(TKaReview* review, TKaDataObject* data, int mode)
{
    if (!review || !data)
        return;
    TKaDataObject* estimate = review->GetReviewData();
    const unsigned t = estimate->GetDword("Typ stavby") & 0xFFu;
    const bool current = t == 1 || t == 2 || t == 3;
    TKaDataObject* object = review->FindObjectMethodData("SG_OBJEKTY", !current);
    if (!object)
        return;
    double area;
    if (mode == 1) {
        // Mode 1 does not set "JCZP Obvykla cena"; the caller must have put it into the record
        // before.
        SetDoubleIfDiffers(data, "JCZP Pozemky", doubleItem(object, "Predzahradka cena"));
        area = doubleItem(object, "Zapocitatelna plocha");
    } else {
        // Kind 2 is split: garages and area come from the current object, but the usual price and
        // the land from the future items.
        const bool now = t == 1 || t == 3;
        SetDoubleIfDiffers(data, "JCZP Obvykla cena",
                        doubleItem(data, now ? "Obvyklá cena stávající" : "Obvyklá cena budoucí"));
        SetDoubleIfDiffers(data, "JCZP Pozemky",
                        doubleItem(estimate, now ? "Ocenění pozemku.Celková cena" : "Ocenění pozemku.Celková cena B"));
        area = doubleItem(object, "AdditionalQZ.UP celkem");
    }
    SetDoubleIfDiffers(data, "JCZP Garaze", doubleItem(object, "Cena garáže"));
    SetDoubleIfDiffers(data, "JCZP Plocha", area);
}

void ApplyOutdoorWorksRate(TKaDataObject* data)
{
    if (!data)
        return;
    const double usual = data->GetDouble("JCZP Obvykla cena");
    const double rate = data->GetDouble("JCZP Venkovni upravy sazba");
    // The rate is a percentage: 4 000 000 at 5 gives 200 000. If either figure is missing, the
    // stored amount stays.
    if (hasValue(usual) && hasValue(rate))
        SetDoubleIfDiffers(data, "JCZP Venkovni upravy", RoundInt(usual * rate * 0.01));
}

// Example for mode 0: usual price 5 000 000, garages 300 000, rate 2 (outdoor works 100 000) and
// land 1 000 000 leave 3 600 000; over an area of 120 the unit price is 30 000.
double ComputePriceIndicators(TKaReview* review, TKaDataObject* data, int mode)
{
    if (!data)
        return 0.0;
    FillPriceIndicatorSources(review, data, mode);
    const double usual = data->GetDouble("JCZP Obvykla cena");
    double price = hasValue(usual) ? usual : 0.0;
    const double garages = data->GetDouble("JCZP Garaze");
    if (hasValue(garages))
        price -= garages;
    if (mode == 0) {
        const double rate = data->GetDouble("JCZP Venkovni upravy sazba");
        // Unlike in ApplyOutdoorWorksRate, a missing usual price counts as 0 here. Without a rate
        // the amount already in the record is kept and deducted below.
        if (hasValue(rate))
            SetDoubleIfDiffers(data, "JCZP Venkovni upravy", RoundInt((hasValue(usual) ? usual : 0.0) * rate * 0.01));
        const double outdoor = data->GetDouble("JCZP Venkovni upravy");
        if (hasValue(outdoor))
            price -= outdoor;
    }
    const double land = data->GetDouble("JCZP Pozemky");
    if (hasValue(land))
        price -= land;
    // Deductions larger than the usual price, or a missing usual price, end at 0 and never at a
    // negative price.
    if (!hasValue(price) || price < 0.0)
        price = 0.0;
    SetDoubleIfDiffers(data, "JCZP Cena", price);
    const double area = data->GetDouble("JCZP Plocha");
    if (hasValue(area) && area != 0.0) {
        const double unit = RoundToStepHundredth(price / area);
        SetDoubleIfDiffers(data, "JCZP Jednotkova cena", unit);
        return unit;
    }
    // Without a counted area there is no unit price.
    SetDoubleIfDiffers(data, "JCZP Jednotkova cena", std::nan(""));
    // The answer 0 alone does not tell a missing area from a price cut to 0; the record does,
    // since only the missing area leaves the unit price without a value.
    return 0.0;
}

void ComputeEstimatePriceIndicators(TKaReview* review)
{
    TKaDataObject* estimate = review ? review->GetReviewData() : nullptr;
    if (!estimate || estimate->TestData("Rekapitulace") != DT_DATA_OBJECT)
        return;
    TKaDataObject* recap = estimate->GetDataObject("Rekapitulace");
    const int mode = PriceIndicatorMode(estimate->GetWord("Typ nemovitosti"));
    if (!recap || mode < 0)
        return;
    // The usual price of the state the estimate values as it stands (the
    // current one alone, or beside a future one), else of the future state.
    const unsigned kind = estimate->GetDword("Typ stavby") & 0xFFFFu;
    const bool current = kind == 1 || kind == 3;
    // Has to come before ComputePriceIndicators, because in mode 1 nothing later sets this price
    // and the deductions would start from an old one.
    SetDoubleIfDiffers(recap, "JCZP Obvykla cena",
                       doubleItem(recap, current ? "Obvyklá cena stávající" : "Obvyklá cena budoucí"));
    ComputePriceIndicators(review, recap, mode);
}
