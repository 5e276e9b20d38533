// Small helpers of the shell.
#include "shell/ShellUtils.h"

#include <ctime>
#include <string>

#include "Kalix/controls/KaOwnerDocument.h"
#include "Kalix/core/Kadataobject.h"
#include "model/Posudek.h"

namespace {

// Handed to DC_POBJECT below as its defaults function; only the two word items get a value here,
// the name and description are not touched.
void PObjectDefaults(TKaDataClassObject* data)
{
    data->SetWord("Part index", 0);
    data->SetWord("Var index", 0);
}

DataItem DC_POBJECT_items[] = {
    {"Name object", DT_STRING, {}, 0, 0, 1, nullptr},
    {"Desc object", DT_RICH_TEXT, {}, 0, 0, 1, nullptr},
    {"Part index", DT_WORD, {}, 0, 0, 1, nullptr},
    {"Var index", DT_WORD, {}, 0, 0, 1, nullptr},
    {nullptr},
};

int currentYear()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

// A Czech short date "d.m.yyyy" (a two-digit year counts from 1950); the
// year, or -1 when the text is no valid date.
int yearOfDate(const std::string& text)
{
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int k = 0;
    for (char c : text) {
        // Blanks are skipped before the digits of a part, so "1. 5. 2024" is read like "1.5.2024";
        // a blank between a day or month and its dot makes the text invalid.
        if (c == ' ' && digits[k] == 0)
            continue;
        if (c >= '0' && c <= '9') {
            // Four digits at most, which also keeps the sum below far from overflowing.
            if (++digits[k] > 4)
                return -1;
            parts[k] = parts[k] * 10 + (c - '0');
        } else if (c == '.' && k < 2 && digits[k] > 0) {
            ++k;
        } else if (c == ' ' && k == 2) {
            // A blank after the year ends the reading; whatever follows it, such as a time, is not
            // checked.
            break;
        } else {
            return -1;
        }
    }
    if (k != 2 || digits[2] == 0)
        return -1;
    int day = parts[0], month = parts[1], year = parts[2];
    // The number of digits decides, not the value: "49" gives 2049, "50" gives 1950, but "0049"
    // stays the year 49.
    if (digits[2] <= 2)
        year += year < 50 ? 2000 : 1900;
    if (month < 1 || month > 12 || day < 1)
        return -1;
    static const int mdays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = mdays[month - 1];
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        limit = 29;
    if (day > limit || year < 1)
        return -1;
    return year;
}

}  // namespace

TKaDataClass DC_POBJECT("DC_POBJECT", 0, DC_POBJECT_items, 0, PObjectDefaults, nullptr, true);

// Finds the review around the control and reads its date through yearOfDate. No review, an invalid
// date and an exception on the way all end at the current year, so the caller gets a usable year
// in each case.
int GetAccountingYear(TControl* control)
{
    try {
        auto* review = FindOwnerDocument<TKaReview>(control);
        if (review) {
            const TKaString& text = review->GetReviewData()->GetString("Datum započtení");
            const int year = yearOfDate(std::string(text.c_str(), text.Length()));
            if (year > 0)
                return year;
        }
    } catch (...) {
    }
    return currentYear();
}
