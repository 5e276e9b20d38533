// Small helpers of the shell.
#include "shell/ShellUtils.h"

#include <ctime>
#include <set>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "model/Posudek.h"
#include "platform/vcl/Windows.h"
#include "shell/FPosudek.h"

namespace {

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
        if (c == ' ' && digits[k] == 0)
            continue;
        if (c >= '0' && c <= '9') {
            if (++digits[k] > 4)
                return -1;
            parts[k] = parts[k] * 10 + (c - '0');
        } else if (c == '.' && k < 2 && digits[k] > 0) {
            ++k;
        } else if (c == ' ' && k == 2) {
            break;
        } else {
            return -1;
        }
    }
    if (k != 2 || digits[2] == 0)
        return -1;
    int day = parts[0], month = parts[1], year = parts[2];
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

TKaReview* FindOwnerReview(TControl* control)
{
    std::set<TControl*> visited;
    while (control) {
        if (!visited.insert(control).second)
            return nullptr;
        if (auto* window = dynamic_cast<TFPosudek*>(control))
            return window->Review();
        if (auto* form = dynamic_cast<TKaForm*>(control))
            control = form->CallerForm();
        else
            control = control->Parent();
    }
    return nullptr;
}

int GetAccountingYear(TControl* control)
{
    try {
        TKaReview* review = FindOwnerReview(control);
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

bool CommitActiveControl(TCustomForm* form)
{
    if (!form || !form->Active())
        return true;
    TWinControl* active = form->ActiveControl();
    if (auto* control = dynamic_cast<TKaWinControl*>(active)) {
        if (control->ControlFunction() == cfGridControl)
            control->SetEditCommitMode(2);
        // A cell's editor stores through its grid, which shows the value in
        // the cell and tells the frame and the document of the change (a
        // BPEJ code looks up its price), as a move out of the cell does.
        if (auto* grid = dynamic_cast<TKaGrid*>(control->ControlMaster());
            grid && control->ControlFunction() == cfGridControl && control->Status() == msEdited) {
            TKaWinControl* editor = grid->Editor();
            for (TWinControl* c = control; editor && c && c != grid; c = c->Parent())
                if (c == editor)
                    return grid->SetData(grid->Col(), grid->Row());
        }
        if (control->ControlFunction() != cfGridPattern && control->Status() == msEdited)
            return control->SetData(nullptr, sopWrite);
        return true;
    }
    if (active && active->Owner() && active->Owner()->Tag == KIND_RICH_TEXT) {
        // The inner editor of a rich text stores its text when it loses the
        // focus.
        active->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(active->Handle()), 0);
    }
    return true;
}

static size_t countPairs(const TSelItemSource* table)
{
    size_t n = 0;
    while (table[n].text)
        ++n;
    return n;
}

SelItem* MakeSelItems(const TSelItemSource* table)
{
    if (!table)
        return nullptr;
    const size_t n = countPairs(table);
    SelItem* items = new SelItem[n + 1];
    for (size_t i = 0; i < n; ++i)
        items[i] = SelItem{static_cast<std::uint32_t>(table[i].code), table[i].text, nullptr, 0};
    items[n] = SelItem{SEL_ITEMS_END, nullptr, nullptr, 0};
    return items;
}

SelItem* MakeSelItemsUnclassified(const TSelItemSource* table)
{
    if (!table)
        return nullptr;
    const size_t n = countPairs(table);
    SelItem* items = new SelItem[n + 2];
    items[0] = SelItem{static_cast<std::uint32_t>(-1), "Nezařazeno", nullptr, 0};
    for (size_t i = 0; i < n; ++i)
        items[i + 1] = SelItem{static_cast<std::uint32_t>(table[i].code), table[i].text, nullptr, 0};
    items[n + 1] = SelItem{SEL_ITEMS_END, nullptr, nullptr, 0};
    return items;
}

AnsiString& IntToText(int value, AnsiString& text)
{
    text = AnsiString(std::to_string(value).c_str());
    return text;
}
