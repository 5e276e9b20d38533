/*
 * Runs a pop-up calculator with two layouts: a plain keypad, and a builder layout that adds volume
 * formulas for solids and roofs from a table. Key clicks and keystrokes meet in Press, which edits
 * FExpression; the line on screen is redrawn from it and Evaluate turns it into a number. In the
 * builder layout the chosen solid and variant decide which fields show, and BPridatClick turns
 * their values into a formula line and adds the volume to FSum. BPrenesClick stores the outcome in
 * the data object behind the target control. ShowCalculator reuses one form and gives it a new
 * target at each call.
 */
#include "tools/FCalc.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/NumberFormat.h"
#include "platform/vcl/Pictures.h"
#include "platform/win/FileSystem.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "shell/ToolCommands.h"

// Both pointers refer to the same form once ShowCalculator has created it. The destructor resets
// them, which is how ShowCalculator knows that it has to build a new one.
TFCalc* FCalc = nullptr;
TFCalc* WCalc = nullptr;

namespace {

const double kPi = 3.14159265358979;
const char* const kBadExpression = "Chybně zadaný výraz";

// Two fixed decimals with no change of the separator, unlike CalcGeneral. The sum, the value
// column and the number taken over from a solid go through here, so 2.008 appears as 2.01.
std::string fmt2(double v)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// The arguments go to snprintf unchecked, so each must match its place in the format; the formulas
// here use %.2f throughout and need doubles. A result longer than 511 characters is cut off.
template <class... A>
std::string text(const char* format, A... args)
{
    char b[512];
    std::snprintf(b, sizeof b, format, args...);
    return b;
}

// Gives the tangent of an angle in degrees, not the angle in radians. Callers multiply it by a
// horizontal distance to get a height: 45 degrees over a distance of 2 gives 2.
double rad(double degrees) { return std::tan(degrees * kPi / 180.0); }

bool programOption(const char* key)
{
    return ShellOptions().GetBool("Program", key);
}

}  // namespace

// Rows without a picture are headings and have no variants. A variant string is both the caption
// of its switch button and the comma-separated list of field labels, and its order fixes the order
// of the values in p for SolidVolumeFunction. That function finds its formula by comparing Name,
// so a renamed row needs the same change there. The row index also serves as the identity of a
// solid in FSolid and in the button handlers.
const std::vector<TSolidRow>& SolidTable()
{
    static const std::vector<TSolidRow> table = {
        {"Geometrické útvary", nullptr, {}},
        {"Hranol", "HRANOL.BMP", {"a, b, c"}},
        {"Koule", "KOULE.BMP", {"r", "d"}},
        {"Válec", "VALEC.BMP", {"r, v", "d, v"}},
        {"Jehlan", "JEHLAN.BMP", {"a,b,v", "a,b,alfa", "a,b,beta"}},
        {"Kužel", "KUZEL.BMP", {"r, v", "r, alfa"}},
        {"Komolý jehlan", "KJEHLAN.BMP", {"a,b,x,y,v"}},
        {"Komolý kužel", "KKUZEL.BMP", {"r1, r2, v"}},
        {"Kulová úseč", "KUSEC.BMP", {"Ró, v"}},
        {"Kulová vrstva", "KVRSTVA.BMP", {"Ró1, Ró2, v"}},
        {"Střechy", nullptr, {}},
        {"Sedlová střecha", "SEDLO.BMP", {"a,b,v", "a,b,alfa"}},
        {"Sedlová s polovalbou", "SEDLO_POL.BMP", {"l,a,b,v,x,h"}},
        {"Mansardová střecha", "MANSARD.BMP", {"a,b,x,v1,v2"}},
        {"Valbová střecha", "VALBA.BMP", {"a,b,v,h"}},
        {"Stanová střecha", "STAN.BMP", {"a,b,v", "a,b,alfa", "a,b,beta"}},
        {"Pultová střecha", "PULT.BMP", {"a,b,v", "a,b,alfa"}},
        {"Dvě střechy", nullptr, {}},
        {"2x sedlo stejná v.", "2SEDLA.BMP", {"a,b,x,y,v"}},
        {"2x sedlo různá v.", "2SEDLA+.BMP", {"a,b,v,x,y,h"}},
    };
    return table;
}

// Computes the volume of a table row and writes the same formula with its numbers into t. The
// variant counts from 1, and p must hold a value for each name in that variant's list, in list
// order. On false, value is 0 and t is empty. The text carries the inputs rounded to two decimals,
// while value is computed from them unrounded.
bool SolidVolumeFunction(int row, int variant, const double* p, double& value, std::string& t)
{
    value = 0;
    t.clear();
    const auto& table = SolidTable();
    // Heading rows fail here too: their variant list is empty, so no variant number is in range.
    if (row < 0 || row >= static_cast<int>(table.size()) || variant < 1 ||
        variant > static_cast<int>(table[row].Variants.size()))
        return false;
    const std::string name = table[row].Name;
    // The angle variants derive the height from half a base side: variant 2 uses a, variant 3 uses
    // b. With a = 4, b = 6 and alfa = 45 the height is 1 * 4 / 2 = 2 and the volume 4 * 6 * 2 / 3
    // = 16. The text shows the derived height, not the angle.
    auto pyramid = [&]() {
        // Jehlan and Stanová střecha.
        double h = p[2];
        if (variant == 2)
            h = rad(p[2]) * p[0] / 2;
        else if (variant == 3)
            h = rad(p[2]) * p[1] / 2;
        t = text("(1/3)*%.2f*%.2f*%.2f", p[0], p[1], h);
        value = p[0] * p[1] * h / 3;
    };
    if (name == "Hranol") {
        t = text("%.2f*%.2f*%.2f", p[0], p[1], p[2]);
        value = p[0] * p[1] * p[2];
    } else if (name == "Koule") {
        // The factor is 4/3 of pi for the radius and 1/6 of pi for the diameter, since d cubed is
        // eight times r cubed. Both r = 1 and d = 2 give about 4.19.
        if (variant == 1) {
            t = text("(4/3)*PI*%.2f*%.2f*%.2f", p[0], p[0], p[0]);
            value = 4.188790204786386 * p[0] * p[0] * p[0];
        } else {
            t = text("(1/6)*PI*%.2f*%.2f*%.2f", p[0], p[0], p[0]);
            value = 0.5235987755982983 * p[0] * p[0] * p[0];
        }
    } else if (name == "Válec") {
        // With the diameter the factor is a quarter of pi, because d squared is four times r
        // squared.
        if (variant == 1) {
            t = text("PI*%.2f*%.2f*%.2f", p[0], p[0], p[1]);
            value = kPi * p[0] * p[0] * p[1];
        } else {
            t = text("(1/4)*PI*%.2f*%.2f*%.2f", p[0], p[0], p[1]);
            value = 0.7853981633974475 * p[0] * p[0] * p[1];
        }
    } else if (name == "Jehlan" || name == "Stanová střecha") {
        pyramid();
    } else if (name == "Kužel") {
        // The angle variant takes the cone's full height over the radius.
        const double h = variant == 1 ? p[1] : rad(p[1]) * p[0];
        t = text("(1/3)*PI*%.2f*%.2f*%.2f", p[0], p[0], h);
        value = 1.0471975511965965 * p[0] * p[0] * h;
    } else if (name == "Komolý jehlan") {
        const double a = p[0], b = p[1], x = p[2], y = p[3], v = p[4];
        // The 2v(...) in the text stands where the computation below takes the square root. For a
        // = b = 2, x = y = 1 and v = 3 the volume is (4 + 2 + 1) * 3 / 3 = 7.
        t = text("(1/3)*%.2f*(%.2f*%.2f + 2v(%.2f*%.2f*%.2f*%.2f) + %.2f*%.2f)", v, a, b, a, b, x, y, x, y);
        value = (a * b + std::sqrt(a * b * x * y) + x * y) * v / 3;
    } else if (name == "Komolý kužel") {
        const double r1 = p[0], r2 = p[1], v = p[2];
        t = text("(1/3)*PI*%.2f*(%.2f*%.2f + %.2f*%.2f + %.2f*%.2f)", v, r1, r1, r1, r2, r2, r2);
        value = (r1 * r1 + r1 * r2 + r2 * r2) * 1.0471975511965965 * v;
    } else if (name == "Kulová úseč") {
        const double ro = p[0], v = p[1];
        t = text("(1/6)*PI*%.2f*(3*%.2f*%.2f + %.2f*%.2f)", v, ro, ro, v, v);
        value = (3 * ro * ro + v * v) * 0.5235987755982983 * v;
    } else if (name == "Kulová vrstva") {
        const double r1 = p[0], r2 = p[1], v = p[2];
        t = text("(1/6)*PI*%.2f*(3.0*%.2f*%.2f + 3,0*%.2f*%.2f + %.2f*%.2f)", v, r1, r1, r2, r2, v, v);
        value = (3 * r1 * r1 + 3 * r2 * r2 + v * v) * 0.5235987755982983 * v;
    } else if (name == "Sedlová střecha") {
        // The angle is measured against half of b, so b = 6 and alfa = 45 give a height of 3.
        const double h = variant == 1 ? p[2] : rad(p[2]) * p[1] / 2;
        t = text("(1/2)*%.2f*%.2f*%.2f", p[0], p[1], h);
        value = p[0] * p[1] * h / 2;
    } else if (name == "Sedlová s polovalbou") {
        const double l = p[0], a = p[1], b = p[2], v = p[3], x = p[4], h = p[5];
        t = text("(1/2)*(%.2f+%.2f)*%.2f*%.2f + (1/6)*(%.2f*(%.2f-%.2f))*(2*%.2f+%.2f)", a, b, x, l, b, v, x, l, h);
        // Sums two bodies: a prism of length l whose cross-section is a trapezoid with sides a and
        // b and height x, and above it a part of height v - x computed like Valbová střecha, with
        // l as its length and h as its ridge. For l = 10, a = 8, b = 4, v = 4, x = 2, h = 6 that
        // is 120 + 34.67 = 154.67.
        value = (a + b) / 2 * x * l + b * (v - x) / 6 * (2 * l + h);
    } else if (name == "Mansardová střecha") {
        const double a = p[0], b = p[1], x = p[2], v1 = p[3], v2 = p[4];
        t = text("(1/2)*%.2f*(%.2f*%.2f + %.2f*%.2f + %.2f*%.2f)", a, x, v2, v1, x, b, v1);
        // The cross-section is a trapezoid of height v1 between widths b and x, topped by a
        // triangle of height v2 on x. For b = 8, x = 6, v1 = 2, v2 = 1 it measures 14 + 3 = 17,
        // and a length a of 10 gives 170.
        value = (x * v2 + v1 * x + b * v1) * a / 2;
    } else if (name == "Valbová střecha") {
        const double a = p[0], b = p[1], v = p[2], h = p[3];
        t = text("(1/6)*%.2f*%.2f*(2*%.2f+%.2f)", b, v, a, h);
        value = b * v / 6 * (2 * a + h);
    } else if (name == "Pultová střecha") {
        // The angle variant takes the full height over the span.
        const double h = variant == 1 ? p[2] : rad(p[2]) * p[1];
        t = text("0.5*%.2f*%.2f*%.2f", p[0], p[1], h);
        value = p[0] * p[1] * h / 2;
    } else if (name == "2x sedlo stejná v.") {
        const double a = p[0], b = p[1], x = p[2], y = p[3], v = p[4];
        t = text("(1/2)*%.2f*(%.2f*%.2f + %.2f*%.2f + (1/4)*%.2f*%.2f)", v, a, b, x, y, b, y);
        value = (a * b + x * y + b * y / 4) * v / 2;
    } else if (name == "2x sedlo různá v.") {
        // The order differs from the equal-height row: v comes third here, ahead of x and y, as in
        // the variant string.
        const double a = p[0], b = p[1], v = p[2], x = p[3], y = p[4], h = p[5];
        // The last term divides by v, so a zero height has to be refused before anything is
        // computed.
        if (v == 0)
            return false;
        t = text("(1/2)*%.2f*%.2f*%.2f + (1/2)*%.2f*%.2f*%.2f + (1/8)*%.2f*%.2f*%.2f*%.2f/%.2f", a, b, v, x, y, h, b,
                 y, h, h, v);
        // With h equal to v the last term becomes b * y * v / 8 and the whole matches the formula
        // for equal heights, which is a handy check after a change to either one.
        value = a * b * v / 2 + x * y * h / 2 + b * y * h * h / (8 * v);
    } else {
        return false;
    }
    return true;
}

// Formats with eight significant digits and then puts in the configured decimal separator.
// 1234.56789 ends in 5679 after the separator, and 123456789 turns into exponent form with E+08.
// The result is stored as the next expression, so further calculation continues from these digits
// and not from the full double.
std::string CalcGeneral(double value)
{
    char b[64];
    std::snprintf(b, sizeof b, "%.8G", value);
    std::string s = b;
    for (char& c : s)
        if (c == '.')
            c = NumberFormatSettings().DecimalSeparator;
    return s;
}

// ---------------------------------------------------------------------------

namespace {

TKaButton* makeButton(TComponent* owner, TWinControl* parent, const char* caption, int x, int y, int w, int h)
{
    auto* b = new TKaButton(owner);
    b->SetParent(parent);
    b->SetCaption(caption);
    b->SetBounds(x, y, w, h);
    return b;
}

TKaStringEdit* makeEdit(TComponent* owner, TWinControl* parent, int x, int y, int w)
{
    auto* e = new TKaStringEdit(owner);
    e->SetParent(parent);
    e->SetBounds(x, y, w, 22);
    return e;
}

TPanel* makeGroup(TComponent* owner, TWinControl* parent)
{
    auto* p = new TPanel(owner);
    p->SetParent(parent);
    p->SetBevelOuter(bvNone);
    return p;
}

// The keypad: rows of keys, each the text it stands for and its caption.
struct TKeyDef {
    const char* Key;
    const char* Caption;
};
// Press compares Key with its command names, and a key that is no command goes into the expression
// as this text, so a changed Key needs a matching change in Press and BKeyDown. The two empty
// places in the last row are taken up by the double-width "=" and by BDown.
const TKeyDef kKeys[6][5] = {
    {{"MC", "MC"}, {"MR", "MR"}, {"MS", "MS"}, {"M+", "M+"}, {"Zpět", "Zpět"}},
    {{"7", "7"}, {"8", "8"}, {"9", "9"}, {"/", "/"}, {"Smaž", "Smaž"}},
    {{"4", "4"}, {"5", "5"}, {"6", "6"}, {"*", "*"}, {"(", "("}},
    {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"-", "-"}, {")", ")"}},
    {{"0", "0"}, {",", ","}, {"PI", "PI"}, {"+", "+"}, {"^", "^"}},
    {{"v", "v"}, {"%", "%"}, {"=", "="}, {nullptr, nullptr}, {nullptr, nullptr}},
};

// The width holds five keys with gaps of 4 plus margins, 5 * 48 + 12 = 252. The height is 92 + 6 *
// 34 + 8 = 304. Layout sizes the form from both, so a change to the key grid has to be carried
// over here.
constexpr int kKeyW = 44, kKeyH = 30, kKeypadW = 5 * (kKeyW + 4) + 12, kKeypadH = 92 + 6 * (kKeyH + 4) + 8;

}  // namespace

TFCalc::TFCalc(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Kalkulačka");
    SetBorderStyle(bsSingle);
    Position = poMainFormCenter;
    Menu = new TMainMenu(this);
    Zobrazit = new TMenuItem(this);
    Zobrazit->Caption = "&Zobrazit";
    Menu->Items()->Add(Zobrazit);
    auto item = [this](TMenuItem* parent, const char* caption, TNotifyEvent click) {
        auto* m = new TMenuItem(this);
        m->Caption = caption;
        m->OnClick = std::move(click);
        parent->Add(m);
        return m;
    };
    Stavarska = item(Zobrazit, "Stavařská", [this](TObject*) { SetMode(true); });
    Standardni = item(Zobrazit, "Standardní", [this](TObject*) { SetMode(false); });
    Stavarska->RadioItem = Standardni->RadioItem = true;
    PrenestVysledek = item(Menu->Items(), "&Přenést výsledek", [this](TObject*) { BPrenesClick(); });
    Konec = item(Menu->Items(), "&Konec", [this](TObject*) { Hide(); });

    // The order matters: BuildSolidButtons puts its buttons into Group1, HideParameters touches
    // the fields and switches made by BuildGroups, and SetMode lays out the panels and looks up
    // the "=" key. Each of them needs its controls to exist.
    BuildKeypad();
    BuildGroups();
    BuildSolidButtons();
    HideParameters();
    LError->SetText("");
    LMemory->SetText("");
    // The stored mode; the opposite first so that SetMode lays it out.
    const bool builder = programOption("Calc special");
    FBuilder = !builder;
    SetMode(builder);
}

// The form is taken off the application's list of pop-up windows before it goes away. The globals
// are reset only if they point to this instance, so destroying another one leaves them alone.
TFCalc::~TFCalc()
{
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
    if (WCalc == this)
        WCalc = nullptr;
    if (FCalc == this)
        FCalc = nullptr;
}

void TFCalc::BuildKeypad()
{
    GKeypad = makeGroup(this, this);
    GKeypad->SetBounds(0, 0, kKeypadW, kKeypadH);
    KaStringEdit1 = makeEdit(this, GKeypad, 6, 8, kKeypadW - 12);
    KaStringEdit1->SetText("0");
    // Text typed straight into the line reaches FExpression only here. When the focus moves on to
    // a key, a typed 2+3 has already become 5 and counts as a result, so a digit then starts a new
    // expression and an operator continues from the 5.
    KaStringEdit1->OnExit = [this](TObject*) {
        FExpression = std::string(KaStringEdit1->Text().c_str());
        Equals();
    };
    LError = makeEdit(this, GKeypad, 6, 36, 80);
    LError->SetReadOnly(true);
    LMemory = makeEdit(this, GKeypad, 92, 36, 30);
    LMemory->SetReadOnly(true);
    const TKeyEvent keys = [this](TObject*, Word& key, TShiftState shift) { BKeyDown(key, shift); };
    LError->OnKeyDown = LMemory->OnKeyDown = keys;
    // The indicators only show: a click on one gives the keypad the focus
    // back.
    const TNotifyEvent toKeypad = [this](TObject*) {
        if (TKaButton* b = Key("="))
            if (b->CanFocus())
                b->SetFocus();
    };
    LError->OnClick = LMemory->OnClick = toKeypad;
    // The expression line is white while the keypad has the focus, grey
    // otherwise.
    KaStringEdit1->SetColor(clBtnFace);
    const TNotifyEvent keypadEntered = [this](TObject*) { KaStringEdit1->SetColor(clWindow); };
    const TNotifyEvent keypadLeft = [this](TObject*) { KaStringEdit1->SetColor(clBtnFace); };
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c) {
            const TKeyDef& k = kKeys[r][c];
            if (!k.Key)
                continue;
            // "=" covers its own column, the gap and the empty column to its right: 2 * 44 + 4 =
            // 92.
            const int w = std::strcmp(k.Key, "=") == 0 ? 2 * kKeyW + 4 : kKeyW;
            TKaButton* b = makeButton(this, GKeypad, k.Caption, 6 + c * (kKeyW + 4), 66 + r * (kKeyH + 4), w, kKeyH);
            const std::string key = k.Key;
            // The handler keeps its own copy of the key text, as the loop variables are gone by
            // the time of a click.
            b->OnClick = [this, key](TObject*) { Press(key.c_str()); };
            b->OnKeyDown = keys;
            b->OnEnter = keypadEntered;
            b->OnExit = keypadLeft;
            FKeys.emplace_back(key, b);
        }
    // The builder's down arrow: no action of its own.
    BDown = makeButton(this, GKeypad, "Dolů", 6 + 4 * (kKeyW + 4), 66 + 5 * (kKeyH + 4), kKeyW, kKeyH);
}

// Lays out the builder's three columns side by side, starting at 0, 172 and 472. The space in
// Group3 from 270 downwards is left free for the keypad, which Layout moves in there.
void TFCalc::BuildGroups()
{
    Group1 = makeGroup(this, this);
    Group1->SetBounds(0, 0, 172, 640);
    Group2 = makeGroup(this, this);
    Group2->SetBounds(172, 0, 300, 640);
    Picture = new TImage(this);
    Picture->SetParent(Group2);
    Picture->SetBounds(10, 8, 280, 210);
    Picture->SetStretch(false);
    Picture->SetCenter(true);
    // The row step of 28 is used again in ShowParameters to place BPridat under the last visible
    // field, so the two must change together.
    for (int k = 0; k < 10; ++k) {
        ParamLabels[k] = new TKaLabel(this);
        ParamLabels[k]->SetParent(Group2);
        ParamLabels[k]->SetBounds(20, 232 + k * 28, 60, 20);
        ParamEdits[k] = makeEdit(this, Group2, 90, 230 + k * 28, 120);
    }
    BPridat = makeButton(this, Group2, "Přidat", 220, 230, 70, 26);
    BPridat->OnClick = [this](TObject*) { BPridatClick(); };
    // Two rows of three buttons. The handler gets the slot counted from 1, the numbering that
    // ChooseSolid and BSwitchClick share.
    for (int s = 0; s < 6; ++s) {
        Switches[s] = makeButton(this, Group2, "", 10 + (s % 3) * 94, 520 + (s / 3) * 32, 90, 28);
        Switches[s]->OnClick = [this, s](TObject*) { BSwitchClick(s + 1); };
    }
    Group3 = makeGroup(this, this);
    Group3->SetBounds(472, 0, kKeypadW, 640);
    auto* title = new TKaLabel(this);
    title->SetParent(Group3);
    title->SetCaption("Výrazy");
    title->SetBounds(6, 6, 100, 18);
    Vyrazy = new TListView(this);
    Vyrazy->SetParent(Group3);
    Vyrazy->SetBounds(6, 26, kKeypadW - 12, 200);
    TListColumn* c0 = Vyrazy->AddColumn();
    c0->Caption = "Výraz";
    c0->Width = kKeypadW - 100;
    TListColumn* c1 = Vyrazy->AddColumn();
    c1->Caption = "Hodnota";
    c1->Width = 70;
    auto* soucet = new TKaLabel(this);
    soucet->SetParent(Group3);
    soucet->SetCaption("Součet =");
    soucet->SetBounds(6, 234, 70, 20);
    LSoucet = new TKaLabel(this);
    LSoucet->SetParent(Group3);
    LSoucet->SetCaption("0.0");
    LSoucet->SetBounds(80, 234, 100, 20);
    BPrenes = makeButton(this, Group3, "Přenes", kKeypadW - 86, 230, 80, 26);
    BPrenes->OnClick = [this](TObject*) { BPrenesClick(); };
}

void TFCalc::BuildSolidButtons()
{
    int top = 5;
    const auto& table = SolidTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].Picture) {
            auto* l = new TKaLabel(this);
            l->SetParent(Group1);
            l->SetCaption(table[i].Name);
            l->Font()->SetStyle(TFontStyles() << fsBold << fsUnderline);
            l->SetBounds(16, top + 4, 150, 18);
            top += 25;
            continue;
        }
        TKaButton* b = makeButton(this, Group1, table[i].Name, 10, top, 156, 26);
        // Headings take up table rows but have no button, so the handler carries the table index
        // and not the position in SolidButtons.
        const int row = static_cast<int>(i);
        b->OnClick = [this, row](TObject*) { ChooseSolid(row); };
        SolidButtons.push_back(b);
        top += 30;
    }
}

// There is a single keypad for both layouts. It is moved between Group3 and the form itself, so
// its text, memory mark and handlers carry over when the mode changes.
void TFCalc::Layout()
{
    Group1->SetVisible(FBuilder);
    Group2->SetVisible(FBuilder);
    Group3->SetVisible(FBuilder);
    BDown->SetVisible(FBuilder);
    if (FBuilder) {
        GKeypad->SetParent(Group3);
        GKeypad->SetBounds(0, 270, kKeypadW, kKeypadH);
        SetClientWidth(472 + kKeypadW);
        SetClientHeight(640);
    } else {
        GKeypad->SetParent(this);
        GKeypad->SetBounds(0, 0, kKeypadW, kKeypadH);
        SetClientWidth(kKeypadW);
        SetClientHeight(kKeypadH);
    }
    Realign();
}

// A call with the current mode returns at once, without a layout or a write to the options.
// Otherwise the choice is stored straight away and read back by the next constructor.
void TFCalc::SetMode(bool builder)
{
    if (builder == FBuilder)
        return;
    FBuilder = builder;
    ShellOptions().SetBool("Program", "Calc special", builder);
    Stavarska->Checked = builder;
    Standardni->Checked = !builder;
    Layout();
    // The constructor also comes through here, when the form may not be on screen yet. In the VCL,
    // SetFocus on a control that cannot take the focus raises an exception, hence the CanFocus
    // test.
    if (Key("=") && Key("=")->CanFocus())
        Key("=")->SetFocus();
}

TKaButton* TFCalc::Key(const char* t) const
{
    for (const auto& k : FKeys)
        if (k.first == t)
            return k.second;
    return nullptr;
}

AnsiString TFCalc::Line() const { return KaStringEdit1->Text(); }
AnsiString TFCalc::ErrorText() const { return LError->Text(); }
AnsiString TFCalc::MemoryText() const { return LMemory->Text(); }

void TFCalc::ShowExpression(const std::string& line) { KaStringEdit1->SetText(line.c_str()); }

// Separates three outcomes: true with a finite value, false with empty set for nothing entered,
// and false with empty cleared for an expression that cannot be evaluated. In the empty case value
// is left unassigned, so callers must not read it. The finite test also rejects infinity and NaN
// that come back without an error text.
bool TFCalc::EvaluateExpression(double& value, bool& empty) const
{
    empty = FExpression.empty();
    if (empty)
        return false;
    const char* errorText = nullptr;
    value = Evaluate(FExpression.c_str(), nullptr, &errorText);
    return !errorText && std::isfinite(value);
}

// startsAnew decides what happens after a finished result. With 12 on the line as a result, "5"
// replaces it and gives 5, while "+" continues it as 12+. Either way the text no longer counts as
// a result afterwards.
void TFCalc::AppendToExpression(const char* t, bool startsAnew)
{
    if (startsAnew) {
        if (FResult)
            FExpression.clear();
        FResult = false;
    } else {
        FResult = false;
    }
    // A decimal comma at the very start gets a leading zero, so "," shows as "0,". This also holds
    // right after a result, which has been cleared by then.
    if (std::strcmp(t, ",") == 0 && FExpression.empty())
        FExpression = "0";
    FExpression += t;
    ShowExpression(FExpression);
    double v;
    bool empty;
    // An unfinished expression such as "2+" is not reported while it is being entered. An earlier
    // error mark goes away as soon as the text can be evaluated again.
    if (EvaluateExpression(v, empty))
        LError->SetText("");
}

// The result replaces the expression, and FResult marks it as finished for AppendToExpression. A
// failing expression stays as it is so that it can be corrected, and an empty one changes nothing.
void TFCalc::Equals()
{
    double v;
    bool empty;
    if (EvaluateExpression(v, empty)) {
        LError->SetText("");
        FExpression = CalcGeneral(v);
        ShowExpression(FExpression);
        FResult = true;
    } else if (!empty) {
        LError->SetText("Error");
    }
}

// Evaluates the line first, as "=" does, and then adds the value to the memory or stores it there.
// With 5 in memory and 2*3 on the line, M+ leaves 6 on the line and 11 in memory. If the
// evaluation fails, the memory keeps its value. FMemory takes the full double, not the rounded
// text.
void TFCalc::Memory(bool add)
{
    double v;
    bool empty;
    if (EvaluateExpression(v, empty)) {
        LError->SetText("");
        LMemory->SetText("M");
        FExpression = CalcGeneral(v);
        ShowExpression(FExpression);
        FResult = true;
        FMemory = add ? FMemory + v : v;
    } else if (!empty) {
        LError->SetText("Error");
    }
}

// Empties the builder's list as well as the line. FSum, FLines and the rows of Vyrazy describe the
// same entries and have to be reset together. The line shows 0 while FExpression is empty, so the
// first digit replaces that 0 instead of following it.
void TFCalc::Clear()
{
    FSum = 0;
    LSoucet->SetCaption("0.0");
    Vyrazy->Items()->Clear();
    FLines.clear();
    FExpression.clear();
    ShowExpression("0");
}

// Removes one character, not one key press: after "%" has added "/100" it takes four steps to undo
// it.
void TFCalc::Back()
{
    if (!FExpression.empty())
        FExpression.pop_back();
    ShowExpression(FExpression);
    double v;
    bool empty;
    if (EvaluateExpression(v, empty))
        LError->SetText("");
}

// Common entry point for buttons and keyboard. Command names are tested first; what is left is
// text for the expression, split into input that starts anew after a result (digits, the comma and
// parentheses) and input that continues from it, such as operators.
void TFCalc::Press(const char* k)
{
    const std::string key = k;
    if (key == "=")
        Equals();
    else if (key == "Zpět")
        Back();
    else if (key == "Smaž")
        Clear();
    else if (key == "M+")
        Memory(true);
    else if (key == "MS")
        Memory(false);
    else if (key == "MC") {
        FMemory = 0;
        LMemory->SetText("");
    } else if (key == "MR") {
        // Recall replaces the whole expression with the memory value in eight significant digits;
        // it does not insert it at the end.
        FExpression = CalcGeneral(FMemory);
        ShowExpression(FExpression);
        double v;
        bool empty;
        if (EvaluateExpression(v, empty))
            LError->SetText("");
    } else if (key == "%") {
        // A percentage is a hundredth of what stands before it.
        AppendToExpression("/100", false);
    } else if (key.size() == 1 && (std::isdigit(static_cast<unsigned char>(key[0])) || key == "," || key == "(" ||
                                   key == ")")) {
        AppendToExpression(k, true);
    } else {
        AppendToExpression(k, false);
    }
    if (TKaButton* b = Key("="))
        if (b->CanFocus())
            b->SetFocus();
}

// Translates virtual key codes into key names for Press. Codes 96 to 105 are the numeric keypad
// digits, so 99 becomes digits[3], "3". A key that was used is set to 0, which in the VCL marks it
// as handled and stops further processing.
void TFCalc::BKeyDown(Word& key, TShiftState shift)
{
    // Left and Down are exempt, so those two leave the focus on the control that has it.
    if (key != VK_LEFT && key != VK_DOWN)
        if (TKaButton* b = Key("="))
            if (b->CanFocus())
                b->SetFocus();
    const char* k = nullptr;
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    if (shift.Contains(ssShift)) {
        switch (key) {
        case 48: k = ")"; break;
        case 54: k = "^"; break;
        case 57: k = "("; break;
        case 220: k = "v"; break;
        }
    } else {
        switch (key) {
        case 8: k = "Zpět"; break;
        case 13: k = "="; break;
        case 106: k = "*"; break;
        case 107: k = "+"; break;
        case 109: k = "-"; break;
        case 110: k = ","; break;
        case 111: k = "/"; break;
        default:
            if (key >= 96 && key <= 105)
                k = digits[key - 96];
        }
    }
    if (k) {
        Press(k);
        key = 0;
    }
}

void TFCalc::HideParameters()
{
    for (int k = 0; k < 10; ++k) {
        ParamLabels[k]->SetVisible(false);
        ParamEdits[k]->SetVisible(false);
    }
    for (TKaButton* s : Switches)
        s->SetVisible(false);
}

// Shows one field for each name in a comma-separated list, at most ten, and leaves the switches
// alone so that another variant can still be picked. Field visibility matters beyond the display:
// BPridatClick reads the visible fields as the parameters, filled from index 0 in list order.
void TFCalc::ShowParameters(const char* list)
{
    for (int k = 0; k < 10; ++k) {
        ParamLabels[k]->SetVisible(false);
        ParamEdits[k]->SetVisible(false);
    }
    std::string names(list);
    if (names.size() > 103)
        names.resize(103);
    int k = 0;
    std::size_t start = 0;
    // After the last name start becomes size + 1, which ends the loop. The list "r1, r2, v" yields
    // three names, with the blank after each comma removed.
    while (k < 10 && start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == std::string::npos)
            comma = names.size();
        std::string name = names.substr(start, comma - start);
        name.erase(0, name.find_first_not_of(' '));
        ParamLabels[k]->SetCaption(name.c_str());
        ParamLabels[k]->SetVisible(true);
        ParamEdits[k]->SetVisible(true);
        ++k;
        start = comma + 1;
    }
    // Three fields put the button at 230 + 3 * 28 = 314, just below the last one.
    BPridat->SetTop(ParamEdits[0]->Top() + k * 28);
}

// Makes a table row the current solid. A single variant is selected at once; with several, the
// fields stay hidden and a switch is offered for each until BSwitchClick picks one.
void TFCalc::ChooseSolid(int row)
{
    const auto& table = SolidTable();
    if (row < 0 || row >= static_cast<int>(table.size()) || !table[row].Picture)
        return;
    // The picture first: a picture that cannot be loaded leaves the previous
    // choice.
    const TKaString folder = ToolProgramFolder();
    const std::string file = std::string(folder.c_str()) + "GRAPHICS\\CALCULATOR\\" + table[row].Picture;
    try {
        // The folder and file are found without regard to case.
        Picture->Picture()->LoadFromFile(AnsiString(platform::AnsiPath(platform::NativePath(file)).c_str()));
    } catch (const Exception& e) {
        KaMessageBox(e.Message.c_str(), "Chyba", KaBox::IconError);
        return;
    }
    Picture->Invalidate();
    HideParameters();
    FSolid = row;
    const int n = static_cast<int>(table[row].Variants.size());
    if (n == 1) {
        FVariant = 1;
        ShowParameters(table[row].Variants[0]);
        return;
    }
    // Until a variant is chosen "Přidat" does nothing.
    FVariant = 0;
    // Indexed by the number of variants, this gives the switch slots to use. Two variants take
    // slots 1 and 3, the outer places of the first row. BSwitchClick holds the reverse mapping, so
    // both must be changed together.
    static const std::vector<std::vector<int>> slots = {
        {}, {1}, {1, 3}, {1, 2, 3}, {1, 3, 4, 6}, {1, 2, 3, 4, 6}, {1, 2, 3, 4, 5, 6}};
    for (int i = 0; i < n && i < 6; ++i) {
        TKaButton* b = Switches[slots[n][i] - 1];
        b->SetCaption(table[row].Variants[i]);
        b->SetVisible(true);
    }
}

// Turns a slot back into a variant number. With two variants slot 3 means 2; with four, slots 3, 4
// and 6 mean 2, 3 and 4; with five, slot 6 means 5. The other slots in use equal their variant
// number.
void TFCalc::BSwitchClick(int slot)
{
    if (FSolid < 0 || slot < 1 || slot > 6)
        return;
    const int n = static_cast<int>(SolidTable()[FSolid].Variants.size());
    int v = slot;
    if (slot == 3 && (n == 2 || n == 4))
        v = 2;
    else if (slot == 4 && n == 4)
        v = 3;
    else if (slot == 6)
        v = n;
    if (v < 1 || v > n)
        return;
    FVariant = v;
    ShowParameters(SolidTable()[FSolid].Variants[v - 1]);
}

// The fields are evaluated as expressions, so 2*3 is a valid entry for a length. The formula then
// goes into both Vyrazy and FLines, its value is added to FSum, and the value also becomes the
// current expression for further work on the keypad.
void TFCalc::BPridatClick()
{
    double p[10] = {};
    for (int k = 0; k < 10; ++k) {
        if (!ParamEdits[k]->Visible())
            continue;
        const AnsiString t = ParamEdits[k]->Text();
        const char* errorText = nullptr;
        const double v = Evaluate(t.c_str(), nullptr, &errorText);
        if (errorText || !std::isfinite(v)) {
            KaMessageBox(kBadExpression, "Chyba", KaBox::IconWarning);
            if (ParamEdits[k]->CanFocus())
                ParamEdits[k]->SetFocus();
            p[k] = 0;
        } else {
            p[k] = v;
        }
    }
    if (FSolid < 0 || FVariant == 0)
        return;
    double value;
    std::string expr;
    if (!SolidVolumeFunction(FSolid, FVariant, p, value, expr)) {
        KaMessageBox(kBadExpression, "Chyba", KaBox::IconWarning);
        return;
    }
    TListItem* it = Vyrazy->Items()->Add();
    it->Caption = expr.c_str();
    it->SubItems()->Add(fmt2(value).c_str());
    FLines.push_back(expr);
    // The sum keeps the unrounded values, so it can differ from the rows as displayed: two volumes
    // of 1.004 show as 1.00 each but add up to 2.01.
    FSum += value;
    LSoucet->SetCaption(fmt2(FSum).c_str());
    FExpression = fmt2(value);
    ShowExpression(FExpression);
}

// Sends the sum of the builder's lines, or else the current line, to the target control's data
// object. True means that the value was stored and the form hidden; each false return comes before
// anything is stored and leaves the form as it is.
bool TFCalc::BPrenesClick()
{
    const bool lines = FBuilder && !FLines.empty();
    if (lines) {
        FExpression = fmt2(FSum);
        ShowExpression(FExpression);
    }
    const AnsiString line = KaStringEdit1->Text();
    if (line.IsEmpty())
        return false;
    const char* errorText = nullptr;
    const double value = Evaluate(line.c_str(), nullptr, &errorText);
    if (errorText || !std::isfinite(value))
        return false;
    auto* target = dynamic_cast<TKaWinControl*>(FTarget.Get());
    if (!target)
        return false;
    // The target may be the expression edit itself or a control owned by one, so the owner is
    // tried as well.
    TKaExpEdit* exp = dynamic_cast<TKaExpEdit*>(target);
    if (!exp)
        exp = dynamic_cast<TKaExpEdit*>(target->Owner());
    if (exp) {
        TKaDataObject* data = GetDataObject(exp->Owner());
        if (!data || exp->Reference().IsEmpty() ||
            data->TestData(exp->Reference().c_str()) != DT_EXPRESSION)
            return false;
        std::string joined;
        // An expression field receives the formulas and not the number: two lines arrive joined as
        // "first + second", which keeps the calculation in the data. Without builder lines it gets
        // the text of the line.
        if (lines)
            for (const std::string& l : FLines)
                joined += (joined.empty() ? "" : " + ") + l;
        else
            joined = line.c_str();
        data->SetExpression(exp->Reference().c_str(), TKaExpression(joined.c_str()));
        exp->GetData();
        Hide();
        return true;
    }
    TKaDataObject* data = GetDataObject(target->Owner());
    if (!data || target->Reference().IsEmpty())
        return false;
    const char* ref = target->Reference().c_str();
    // Integer fields take the value cut towards zero, and the range tests below work on the cut
    // value. For a byte, 255.7 is stored as 255 and -0.5 as 0, while 256 and -1 are refused. The
    // tests must come before the casts, because converting an out-of-range double to an integer is
    // undefined. A double field gets the uncut value.
    const double whole = std::trunc(value);
    switch (data->TestData(ref)) {
    case DT_BYTE:
        if (whole < 0 || whole > 255)
            return false;
        data->SetByte(ref, static_cast<unsigned char>(whole));
        break;
    case DT_WORD:
        if (whole < 0 || whole > 65535)
            return false;
        data->SetWord(ref, static_cast<unsigned short>(whole));
        break;
    case DT_DWORD:
        if (whole < 0 || whole > 4294967295.0)
            return false;
        data->SetDword(ref, static_cast<std::uint32_t>(whole));
        break;
    case DT_DOUBLE:
        data->SetDouble(ref, value);
        break;
    case DT_STRING:
        data->SetString(ref, line.c_str());
        break;
    default:
        return false;
    }
    target->GetData();
    Hide();
    return true;
}

// The form is created on the first call and again after it has been destroyed. Closing it through
// the menu or after a transfer just hides it, so the memory, the line and the builder's list are
// still there next time.
TFCalc* ShowCalculator()
{
    if (!WCalc) {
        FCalc = CreateComponent<TFCalc>(Application);
        if (KalixBasedApplication)
            KalixBasedApplication->InsertPopupWnd(FCalc);
        WCalc = FCalc;
    }
    // The target is taken before Show, while the calculator has not yet been given the focus, and
    // it is renewed at each call so that a result goes to the control active at that moment.
    WCalc->SetTarget(TFMainWindow::ActiveEditControl);
    WCalc->Show();
    WCalc->BringToFront();
    if (TKaButton* key = WCalc->Key("="))
        if (key->CanFocus())
            key->SetFocus();
    return WCalc;
}
