// The status bar panels of the main window.
#include "shell/StatusPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaUndoStack.h"
#include "Kalix/core/Kacomdef.h"
#include "methods/Depreciation.h"
#include "shell/ShellIcons.h"
#include "shell/ShellOptions.h"
#include "platform/vcl/Graphics.h"

// Turns the figures of a valuation record into status bar panels with Czech number texts, and
// draws and handles clicks on the icon panels. ShowStatusPanels first has FitStatusPanels choose
// which items of the record's Mask fit the bar; that choice comes back in the record's Shown and
// Count. It then adds panels in display order, with texts from StatusPanelText, and lets
// fitPanelTexts settle the final widths. DrawStatusPanel and StatusBarClick recognise the icon
// panels by their text, share the stored "Format stranky" option, and reach the text editor
// through the hooks of StatusRichTextOps.
MethodPriceResult StatusRecord;

namespace {
const TWinControl* g_statusWindow = nullptr;
// The raw pointer is only compared, not dereferenced. The token shows whether the window still
// lives, so a new window that happens to get the address of a destroyed one is not taken for it.
std::weak_ptr<int> g_statusWindowAlive;
}  // namespace

void SetStatusRecordWindow(TWinControl* window)
{
    g_statusWindow = window;
    g_statusWindowAlive = window ? window->AliveToken() : std::weak_ptr<int>();
}

// A null window is never the record's window, even while none is set and both pointers would
// compare equal.
bool IsStatusRecordWindow(const TWinControl* window)
{
    return window && window == g_statusWindow && !g_statusWindowAlive.expired();
}

TStatusRichTextOps& StatusRichTextOps()
{
    // Built on the first call, so other modules can fill the hooks during static initialisation in
    // any order. A hook may stay empty; the users below test each one before calling it.
    static TStatusRichTextOps ops;
    return ops;
}

namespace {

// vfMoney goes through CzechPriceText and ignores the digits column; vfFixed goes through
// CzechFixedText.
enum TValueFormat { vfMoney, vfFixed };

// One value item. The item number is at once its bit in Mask and Shown, its entry in kPriority and
// its case in valueOf, so a new item needs all of these as well as a row here.
struct TItemSpec {
    int item;
    const char* label;
    const char* secondLabel;  // items with a second ("BS") value
    TValueFormat format;
    int precision;
    int digits;
    const char* unit;
    // The room FitStatusPanels reserves when it decides whether the item is shown. The real panel
    // width comes from panelExtra, and the two may differ: item 8 reserves 60 but gets share +
    // 120.
    int fitWidth;
    int panelExtra;  // panel width = share + panelExtra
};

// The value items in the order of display.
const TItemSpec kItems[] = {
    {14, "JC = ", nullptr, vfMoney, 12, 0, "", 80, 80},
    {15, "JM = ", nullptr, vfFixed, 6, 0, "", 66, 66},
    {0, "ZC = ", nullptr, vfMoney, 12, 0, "", 80, 80},
    {10, "K5 = ", nullptr, vfFixed, 5, 2, "", 60, 60},
    {11, "Ki = ", nullptr, vfFixed, 5, 3, "", 60, 60},
    {12, "Kp = ", nullptr, vfFixed, 5, 3, "", 60, 60},
    {16, "Rozest. = ", nullptr, vfFixed, 5, 2, " %", 120, 120},
    {6, "K1 = ", nullptr, vfFixed, 5, 3, "", 60, 60},
    {7, "K2 = ", nullptr, vfFixed, 5, 3, "", 60, 60},
    {8, "K3 = ", nullptr, vfFixed, 5, 3, "", 60, 120},
    {9, "K4 = ", nullptr, vfFixed, 5, 3, "", 60, 60},
    {1, "ZCU = ", nullptr, vfMoney, 12, 0, "", 90, 90},
    {2, "OP = ", nullptr, vfFixed, 6, 0, " m3", 66, 66},
    {17, "VH stav. = ", "VH stav. BS = ", vfMoney, 12, 0, "", 120, 110},
    {18, "VH poz. = ", nullptr, vfMoney, 12, 0, "", 120, 110},
    {19, "VH celk. = ", "VH celk. BS = ", vfMoney, 12, 0, "", 120, 110},
    {20, "PH = ", "PH = ", vfMoney, 12, 0, "", 120, 110},
    {21, "Vynos = ", "Vynos BS = ", vfMoney, 12, 0, "", 120, 110},
    {22, "OC = ", nullptr, vfMoney, 12, 0, "", 120, 110},
    {23, "ZP = ", nullptr, vfFixed, 6, 0, " m2", 120, 110},
    {24, "UP = ", nullptr, vfFixed, 6, 0, " m2", 120, 110},
    {25, "Příj. = ", nullptr, vfMoney, 12, 0, "", 120, 110},
    {26, "Nákl. = ", nullptr, vfMoney, 12, 0, "", 120, 110},
    {27, "Zisk = ", nullptr, vfMoney, 12, 0, "", 120, 110},
    {28, "Kap. = ", nullptr, vfFixed, 5, 2, "%", 120, 110},
    {30, "Hodnota poz. = ", nullptr, vfMoney, 12, 0, "", 120, 110},
    {31, "Plocha = ", nullptr, vfFixed, 6, 0, " m2", 120, 110},
    {4, "OL = ", nullptr, vfFixed, 5, 2, " %", 70, 70},
    {3, "OA = ", nullptr, vfFixed, 5, 2, " %", 70, 70},
    {13, "AM = ", nullptr, vfFixed, 5, 2, " %", 70, 70},
    {5, "CC = ", nullptr, vfMoney, 12, 0, "", 120, 110},
};

// The order in which items claim room, unlike the display order of kItems. An item absent here is
// never put into Shown. Item 5, the total price, comes first of the value items, so it is the last
// of them to be dropped on a narrow bar.
const int kPriority[] = {48, 49, 50, 51, 5, 4, 3, 13, 1, 2, 15, 14, 9, 12, 11, 8, 7, 0,
                         10, 6, 16, 17, 18, 20, 21, 23, 24, 25, 26, 27, 28, 19, 22, 30, 31};

const TItemSpec* specOf(int item)
{
    for (const TItemSpec& s : kItems)
        if (s.item == item)
            return &s;
    return nullptr;
}

// Items 48 to 51 are not values and have no row in kItems, so their widths stand here. An item
// unknown to both gives 0.
int fitWidthOf(int item)
{
    switch (item) {
    case 48: return 56;
    case 49: return 76;
    case 50:
    case 51: return 120;
    default: {
        const TItemSpec* s = specOf(item);
        return s ? s->fitWidth : 0;
    }
    }
}

// The range test must come first, because shifting a 64-bit value by a negative count or by 64 and
// more is undefined.
bool has(std::uint64_t set, int item) { return item >= 0 && item < 64 && ((set >> item) & 1u); }

// Some items read the same field and differ only in label: 15 and 2 show the quantity, 4, 3 and 13
// the depreciation rate. NaN stands for "no value", which StatusPanelText turns into an empty
// text.
double valueOf(const MethodPriceResult& r, int item, bool second)
{
    switch (item) {
    case 14: return r.UnitPrice;
    case 0: return r.BasePrice;
    case 1: return r.AdjustedBasePrice;
    case 15:
    case 2: return r.Quantity;
    case 23: return r.FloorArea;
    case 4:
    case 3:
    case 13: return r.DepreciationRate;
    case 16: return r.UnfinishedPercent;
    case 5: return r.TotalPrice;
    case 6: return r.K1;
    case 7: return r.K2;
    case 8: return r.K3;
    case 9: return r.K4;
    case 10: return r.K5;
    case 11: return r.KI;
    case 12: return r.KP;
    case 17: return second ? r.ValueBuildingsBS : r.ValueBuildings;
    case 18: return r.ValueLand;
    case 19: return second ? r.ValueTotalBS : r.ValueTotal;
    case 20: return second ? r.ComparativePrice2 : r.ComparativePrice;
    case 21: return second ? r.YieldBS : r.Yield;
    case 22: return r.UsualPrice;
    case 24: return r.UP;
    case 25: return r.Income;
    case 26: return r.Costs;
    case 27: return r.Profit;
    case 28: return r.CapitalisationRate;
    case 30: return r.LandValue;
    case 31: return r.Area;
    default: return std::nan("");
    }
}

TStatusPanel* addPanel(TStatusBar* bar, const AnsiString& text, int width, TAlignment align, bool ownerDraw)
{
    TStatusPanel* p = bar->Panels()->Add();
    p->SetText(text);
    p->SetWidth(width);
    p->SetAlignment(align);
    if (ownerDraw)
        p->Style = psOwnerDraw;
    return p;
}

// Every text panel gets the room its text needs (the bar draws a text 3
// pixels in from either edge of its panel, inside its 1-pixel bevel): what
// that adds beyond the bar's
// width comes out of the other panels' room to spare, never out of their
// own texts, so that no figure (least of all the price at the end) is cut.
constexpr int kPanelTextMargin = 8;

// Works in two passes: the first widens panels to their texts, the second takes the excess back
// from left to right. With a client width of 300, two panels of 150 and needs of 180 and 90, the
// first grows to 180 (total 330) and the second gives up 30 of its 60 spare pixels, ending at 120.
// If there is too little spare room, the total stays above the client width.
void fitPanelTexts(TStatusBar* bar, int client)
{
    TStatusPanels* panels = bar->Panels();
    TCanvas* canvas = bar->Canvas();
    // Text is measured with the canvas's current font, so the bar's font has to be set before the
    // first TextWidth.
    canvas->SetFont(bar->Font());
    const int count = panels->Count();
    std::vector<int> need(static_cast<std::size_t>(count), 0);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        TStatusPanel* p = panels->Items(i);
        // The text of an owner-drawn panel is a key and not shown, so it needs no room; an empty
        // panel needs none either.
        if (p->Style != psOwnerDraw && !p->Text().IsEmpty())
            need[static_cast<std::size_t>(i)] = canvas->TextWidth(p->Text()) + kPanelTextMargin;
        if (p->Width() < need[static_cast<std::size_t>(i)])
            p->SetWidth(need[static_cast<std::size_t>(i)]);
        total += p->Width();
    }
    for (int i = 0; i < count && total > client; ++i) {
        TStatusPanel* p = panels->Items(i);
        if (p->Style == psOwnerDraw)
            continue;
        // No panel is shrunk below the margin, so an empty one keeps 8 pixels. A panel already
        // narrower gives a negative spare and is left alone by the test on take.
        const int spare = p->Width() - std::max(need[static_cast<std::size_t>(i)], kPanelTextMargin);
        const int take = std::min(spare, total - client);
        if (take > 0) {
            p->SetWidth(p->Width() - take);
            total -= take;
        }
    }
}

// Digits grouped by three with blanks.
std::string grouped(const std::string& digits)
{
    std::string out;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // Counts from the right end: "1234567" gets blanks before its 2nd and 5th digits and
        // becomes "1 234 567". The input must be digits only, since a sign would count as a digit
        // and "-123" would come out as "- 123".
        if (i > 0 && (n - i) % 3 == 0)
            out += ' ';
        out += digits[i];
    }
    return out;
}

}  // namespace

AnsiString CzechMoneyText(double value, int precision)
{
    if (std::isnan(value))
        return AnsiString();
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // At most `precision` significant digits, then whole crowns.
    double v = value;
    // Zero is left out because its logarithm is not finite. With a precision of 12, 1234567890123
    // has magnitude 13 and scale 10, and so becomes 1234567890120.
    if (v != 0.0 && precision > 0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(v)))) + 1;
        if (magnitude > precision) {
            const double scale = std::pow(10.0, magnitude - precision);
            v = std::round(v / scale) * scale;
        }
    }
    v = std::round(v);
    // The sign is taken after rounding, so -0.4 gives "0 Kč" and not "-0 Kč".
    const bool negative = v < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(v));
    std::string text = grouped(buf);
    if (negative)
        text = "-" + text;
    text += " Kč";
    return AnsiString(text.c_str());
}

AnsiString CzechPriceText(double value, int precision)
{
    if (std::isnan(value) || std::isinf(value))
        return CzechMoneyText(value, precision);
    // The figure as the report prints it: to the haléř, whole crowns
    // without decimals.
    const double hundredths = std::round(value * 100.0);
    // The test uses the rounded hundredths, so 999.996 counts as whole and prints as "1 000 Kč".
    // From 1e13 on, decimals are dropped too. The precision matters only on this path, not for
    // amounts printed with decimals.
    if (std::fmod(hundredths, 100.0) == 0.0 || std::fabs(value) >= 1e13)
        return CzechMoneyText(value, precision);
    const double a = std::fabs(hundredths);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::floor(a / 100.0));
    std::snprintf(buf + std::strlen(buf), sizeof buf - std::strlen(buf), ",%02d",
                  static_cast<int>(std::fmod(a, 100.0)));
    const std::string text(buf);
    // Only the part before the comma is grouped: 1234.5 gives "1234,50" and then "1 234,50 Kč".
    // The sign is added after grouping for the reason given at grouped.
    const std::size_t comma = text.find(',');
    std::string out = grouped(text.substr(0, comma)) + text.substr(comma);
    if (hundredths < 0)
        out = "-" + out;
    out += " Kč";
    return AnsiString(out.c_str());
}

// The precision limits only the digits before the decimal point; the digits argument sets the
// decimals. A number with more whole digits than the precision switches to the exponent form.
AnsiString CzechFixedText(double value, int precision, int digits)
{
    if (std::isnan(value))
        return AnsiString();
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    char buf[512];
    const double a = std::fabs(value);
    // Values below 1 count as having one whole digit, since their logarithm would give zero or
    // less.
    const int whole = a >= 1.0 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 1;
    if (whole > precision) {
        // The exponent form of the fixed format: precision significant digits.
        std::snprintf(buf, sizeof buf, "%.*E", precision > 0 ? precision - 1 : 0, value);
        std::string s(buf);
        const size_t e = s.find('E');
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        const char sign = exp[0] == '-' ? '-' : '+';
        std::string expDigits = exp.substr(exp[0] == '-' || exp[0] == '+' ? 1 : 0);
        // The exponent is padded to three digits: 1234567 with precision 6 prints as "1.23457E+06"
        // and ends as "1,23457E+006".
        while (expDigits.size() < 3)
            expDigits = "0" + expDigits;
        for (char& c : mant)
            if (c == '.')
                c = ',';
        return AnsiString((mant + "E" + sign + expDigits).c_str());
    }
    std::snprintf(buf, sizeof buf, "%.*f", digits, value);
    std::string s(buf);
    // A small negative value that rounds to zero loses its sign: -0.001 with two digits prints
    // "-0.00" and becomes "0,00".
    if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos)
        if (!s.empty() && s[0] == '-')
            s.erase(0, 1);
    for (char& c : s)
        if (c == '.')
            c = ',';
    return AnsiString(s.c_str());
}

namespace {

// A unit of the statutory tables as plain text: "m{\super 2}" reads "m2".
std::string plainUnit(const char* unit)
{
    // Drops the 8 characters of the superscript opening and every closing brace, and copies
    // everything else unchanged.
    std::string out;
    for (const char* p = unit; *p;) {
        if (std::strncmp(p, "{\\super ", 8) == 0) {
            p += 8;
            continue;
        }
        if (*p == '}') {
            ++p;
            continue;
        }
        out += *p++;
    }
    return out;
}

}  // namespace

// Gives label, value and unit, or an empty text for an unknown item or a NaN value. Asking for the
// second value of an item without a second label gives its first value under its first label.
// Items 2 and 15 take the record's unit when it has one and otherwise the unit of the table.
AnsiString StatusPanelText(const MethodPriceResult& record, int item, bool second)
{
    const TItemSpec* s = specOf(item);
    if (!s)
        return AnsiString();
    const char* label = second && s->secondLabel ? s->secondLabel : s->label;
    const double v = valueOf(record, item, second && s->secondLabel);
    if (std::isnan(v))
        return AnsiString();
    // A wear shows the figure the price counts and the report prints
    // ("33,333 %").
    const bool wear = item == 4 || item == 3 || item == 13;
    AnsiString text(label);
    text += s->format == vfMoney ? CzechPriceText(v, s->precision)
                                 : CzechFixedText(v, s->precision, wear ? DepreciationShownDecimals(v) : s->digits);
    // A quantity in the unit the report names ("m.j.", "m2"), not always m³.
    if ((item == 2 || item == 15) && record.QuantityUnit && *record.QuantityUnit)
        text += (" " + plainUnit(record.QuantityUnit)).c_str();
    else
        text += s->unit;
    return text;
}

// Takes items in priority order and stops at the first that does not fit, even if a narrower one
// later would. With items 5, 4 and 2 in Mask and 200 pixels, 120 + 70 = 190 fit, item 2 would need
// 66 more, and so 5 and 4 are shown and 190 is returned. Count and Shown are rewritten on each
// call; Mask is only read.
std::uint16_t FitStatusPanels(MethodPriceResult& record, std::uint16_t available)
{
    record.Count = 0;
    record.Shown = 0;
    unsigned used = 0;
    for (int item : kPriority) {
        if (!has(record.Mask, item))
            continue;
        const unsigned w = static_cast<unsigned>(fitWidthOf(item));
        if (used + w > available)
            break;
        // The 64-bit one is needed because item numbers reach 51, beyond the width of an int.
        record.Shown |= std::uint64_t(1) << item;
        ++record.Count;
        used += w;
    }
    return static_cast<std::uint16_t>(used);
}

void ShowStatusPanels(TStatusBar* bar, MethodPriceResult& record)
{
    if (!bar)
        return;
    const int client = std::max(0, bar->ClientWidth());
    const std::uint16_t width = static_cast<std::uint16_t>(std::min(client, 0xFFFF));
    const unsigned used = FitStatusPanels(record, width);
    // Returns before Clear, so the panels of the previous call stay. It also keeps the division
    // below from dividing by zero.
    if (record.Count == 0)
        return;
    // The room left over is split evenly: 500 pixels with 190 used by two items give each a share
    // of 155.
    const std::uint16_t share = static_cast<std::uint16_t>((width - used) / record.Count);
    TStatusPanels* panels = bar->Panels();
    panels->Clear();
    // A total price standing alone goes into a 140-pixel panel at the right end, behind an empty
    // panel that fills the rest. A total of zero or NaN leaves the price panel blank.
    if (record.Count == 1 && has(record.Shown, 5)) {
        addPanel(bar, AnsiString(), std::max(0, client - 140), taLeftJustify, false);
        const double cc = record.TotalPrice;
        addPanel(bar, cc != 0.0 && !std::isnan(cc) ? AnsiString("CC = ") + CzechPriceText(cc) : AnsiString(), 140,
                 taCenter, false);
        return;
    }
    // These two texts are keys, not captions: DrawStatusPanel and StatusBarClick compare them
    // letter by letter, so any change must be made in all three places. The widths get no share
    // because the icons and click ranges sit at fixed offsets.
    if (has(record.Mask, 48))
        addPanel(bar, "PageLayout", 56, taLeftJustify, true);
    if (has(record.Mask, 49))
        addPanel(bar, "DisplayFieds", 76, taLeftJustify, true);
    if (has(record.Mask, 50))
        addPanel(bar, "Stránka 1/1", share + 140, taCenter, false);
    if (has(record.Mask, 51)) {
        AnsiString text;
        // Without an undo stack the panel is still added, with an empty text. Three undo entries
        // and one redo entry read "UndoStack 3-1".
        if (Globals && Globals->UndoStack) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "UndoStack %d-%d", static_cast<int>(Globals->UndoStack->UndoList().size()),
                          static_cast<int>(Globals->UndoStack->RedoList().size()));
            text = buf;
        }
        addPanel(bar, text, share + 140, taCenter, false);
    }
    for (const TItemSpec& s : kItems) {
        if (!has(record.Shown, s.item))
            continue;
        addPanel(bar, StatusPanelText(record, s.item), share + s.panelExtra, taCenter, false);
        // The room for second values is not part of what FitStatusPanels counted, so the panels
        // together can exceed the bar here.
        if (record.SecondValues && s.secondLabel)
            addPanel(bar, StatusPanelText(record, s.item, true), share + 110, taCenter, false);
    }
    // Has to come after the last panel is added, since it measures all of them and takes back what
    // exceeds the client width.
    fitPanelTexts(bar, client);
}

void DrawStatusPanel(TStatusBar* bar, TStatusPanel* panel, TWinControl* richText)
{
    if (!bar || !panel || !richText)
        return;
    TCanvas* canvas = bar->Canvas();
    const AnsiString& text = panel->Text();
    if (text == "PageLayout" || text == "DisplayFieds") {
        const int mode = ShellOptions().GetByte("Program", "Format stranky");
        const char* names[] = {"PAGELAYOUT1", "PAGELAYOUT2", "PAGELAYOUT3"};
        // A stored value outside 0 to 2 has no picture, so nothing is drawn for the layout.
        if (mode >= 0 && mode <= 2)
            if (const TBitmap* pic = StatusPicture(names[mode]))
                canvas->Draw(3, 3, pic);
    }
    if (text == "DisplayFieds") {
        // Without the hook the field view counts as mode 0, the same fallback StatusBarClick uses.
        const int mode = StatusRichTextOps().GetFieldViewMode ? StatusRichTextOps().GetFieldViewMode(richText) : 0;
        if (const TBitmap* pic = StatusPicture(mode == 0 ? "FIELDSNAME" : "FIELDSMERGED"))
            canvas->Draw(panel->Width() - pic->Width(), 3, pic);
    }
}

void StatusBarClick(TKaStatusBar* bar, TWinControl* richText, int x, int y)
{
    if (!bar)
        return;
    TStatusPanel* panel = bar->GetPanelAtPos(x, y);
    if (!panel || !richText)
        return;
    const AnsiString& text = panel->Text();
    const TStatusRichTextOps& ops = StatusRichTextOps();
    if (text == "PageLayout" || text == "DisplayFieds") {
        int layout = -1, option = -1;
        // The ranges are the three layout icons, counted from the bar's left end; a click in the
        // gaps at 19 and 36 changes nothing.
        if (x >= 3 && x <= 18) {
            layout = 0;
            option = 0;
        } else if (x >= 20 && x <= 35) {
            layout = 1;
            option = 1;
        } else if (x >= 37 && x <= 52) {
            // Layout mode and stored option part here: the third icon sets mode 3 in the editor
            // but stores 2, the index of its picture in DrawStatusPanel.
            layout = 3;
            option = 2;
        }
        if (layout >= 0) {
            if (ops.SetLayoutMode)
                ops.SetLayoutMode(richText, layout);
            // Stored even when no layout hook is set; the repaint that follows reads this option
            // to pick the picture.
            ShellOptions().SetByte("Program", "Format stranky", static_cast<std::uint8_t>(option));
            bar->Invalidate();
        }
    }
    // This range does not overlap the layout icons, so one click changes either the layout or the
    // field view. Mode 0 becomes 1, and any other mode goes back to 0.
    if (text == "DisplayFieds" && x >= 58 && x <= 73) {
        const int mode = ops.GetFieldViewMode ? ops.GetFieldViewMode(richText) : 0;
        if (ops.SetFieldViewMode)
            ops.SetFieldViewMode(richText, mode == 0 ? 1 : 0);
        bar->Invalidate();
    }
}
