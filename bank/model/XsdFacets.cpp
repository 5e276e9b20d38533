// The facets and their messages.
#include "bank/model/XsdFacets.h"

#include <cmath>

#include "bank/model/XsdLog.h"

namespace XSD {

// Tests a value against one schema limit per class and, where a limit allows it, repairs the
// value. EvaluateChild reads the text or number, compares it with the parameter and leaves through
// Passed or Failed. Before failing, the repairing facets write the new value back unless
// IsAltNotChangeData forbids it. Messages and the terminate flag go to the static Log, which the
// facets share. The number bounds also depend on the precision and step held by the value, which
// the fraction-digits facet sets.
const TEMPMaxLen maxLen;
const TEMPMaxTextLen maxTextLen;
const TEMPMinLen minLen;
const TEMPLength length;
const TEMPFracDigits fracDigits;
const TEMPTotalDgts totalDgts;
const TEMPMinIncl minIncl;
const TEMPMinExcl minExcl;
const TEMPMaxIncl maxIncl;
const TEMPMaxExcl maxExcl;
const TEMPEnum tEnum;
const TEMPPattern tPattern;

const char* const FailedValueIntro = "zadaná hodnota neodpovídá její specifikaci podle banky.\n";
const char* const FailedValueFixIt = "Pro odeslání prosím upravte tuto hodnotu.";

Restriction& PosInt() { return minIncl(1) | maxIncl(2147483647.0); }
// The bound is 2^63 because a double cannot hold 2^63 - 1 exactly.
Restriction& PosLong() { return minIncl(1) | maxIncl(9223372036854775808.0); }

Restriction* pPosInt()
{
    // Built once on the first call and not freed here, so the pointer can be kept in schema
    // tables.
    static Restriction* chain = &PosInt();
    return chain;
}

Restriction* pPosLong()
{
    static Restriction* chain = &PosLong();
    return chain;
}

namespace {
// The shared chains exist from the unit's start.
[[maybe_unused]] Restriction* const builtPosInt = pPosInt();
// Has to stand below the templates: objects of one unit are initialised in the order of their
// definition, and the chains are made from minIncl and maxIncl.
[[maybe_unused]] Restriction* const builtPosLong = pPosLong();

const char Q = '"';

std::string num(std::int32_t n) { return std::to_string(n); }

}  // namespace

int CompareAtDecimals(double a, double b, int n)
{
    const double t = 1.0 / std::pow(10.0, n);
    // Values less than one unit of the last decimal apart count as equal: with n = 0, 1 and 0.6
    // give 0, while 1 and 0 give 1.
    if (std::fabs(a - b) < t)
        return 0;
    return a > b ? 1 : -1;
}

bool TEMPMaxLen::EvaluateChild(BasicType& value) const
{
    const std::string text = value.GetString();
    // The size is compared as a signed number; against an unsigned one a negative limit would turn
    // huge and let every text pass.
    if (static_cast<long long>(text.size()) <= m_value)
        return Passed(value);
    const std::string cut = text.substr(0, m_value < 0 ? 0 : static_cast<std::size_t>(m_value));
    if (!IsAltNotChangeData())
        value.SetString(cut, true);
    LogMessage("Řetězec musí být pro odeslání zarovnán na délku " + num(m_value) + " znaků." + "Zarovnaný řetězec=" +
               Q + cut + Q);
    return Failed(value);
}

bool TEMPMaxTextLen::EvaluateChild(BasicType& value) const
{
    // Unlike maxLen, this cuts without a message and still passes: a limit of 3 turns "abcde" into
    // "abc".
    const std::string text = value.GetString();
    if (static_cast<long long>(text.size()) > m_value)
        value.SetString(text.substr(0, m_value < 0 ? 0 : static_cast<std::size_t>(m_value)), true);
    return Passed(value);
}

bool TEMPMinLen::EvaluateChild(BasicType& value) const
{
    const std::string text = value.GetString();
    if (static_cast<long long>(text.size()) >= m_value)
        return Passed(value);
    // A text that is too short cannot be repaired here, so the value stays as it is and the
    // terminate flag is raised.
    Log::SetTerminate(true);
    LogMessage("Řetězec musí mít minimální délku " + num(m_value) + " znaků." + " Hodnota=" + Q + text + Q);
    return Failed(value);
}

bool TEMPLength::EvaluateChild(BasicType& value) const
{
    const std::string text = value.GetString();
    if (static_cast<long long>(text.size()) == m_value)
        return Passed(value);
    if (!IsAltBlockLog())
        Log::SetTerminate(true);
    LogMessage("Řetězec musí mít délku " + num(m_value) + " znaků." + " Hodnota=" + text);
    return Failed(value);
}

namespace {

// Writes the adjusted number back through its default-notation text.
std::string adjustNumber(const Restriction& r, BasicType& value, double to)
{
    if (!r.IsAltNotChangeData())
        value.SetString(FormatDefault(to), false);
    return value.GetString();
}

double stepOf(const BasicType& value)
{
    double step = 0;
    if (!ReadNumberPrefix(value.GetStep(), step))
        step = 0;
    return step;
}

}  // namespace

bool TEMPMinIncl::EvaluateChild(BasicType& value) const
{
    // The bound comes first, so 1 means that the value is too low. With bound 1 and precision 0,
    // the value 0 fails and is raised to 1.
    if (CompareAtDecimals(m_value, value.GetDouble(), value.GetPrecision()) != 1)
        return Passed(value);
    // Read before adjustNumber, which may overwrite the value; the message needs both texts.
    const std::string v = value.GetString();
    const std::string v2 = adjustNumber(*this, value, m_value);
    LogMessage("Hodnota musí být pro odeslání upravena minimálně na " + v2 + ". Hodnota=" + v);
    return Failed(value);
}

bool TEMPMinExcl::EvaluateChild(BasicType& value) const
{
    // Equality fails too, and the repair goes one step past the bound: bound 0 with step 0.01
    // gives 0.01.
    if (CompareAtDecimals(m_value, value.GetDouble(), value.GetPrecision()) == -1)
        return Passed(value);
    const std::string v = value.GetString();
    const std::string v2 = adjustNumber(*this, value, m_value + stepOf(value));
    LogMessage("Hodnota musí být pro odeslání upravena minimálně na " + v2 + ". Hodnota=" + v);
    return Failed(value);
}

bool TEMPMaxIncl::EvaluateChild(BasicType& value) const
{
    if (CompareAtDecimals(m_value, value.GetDouble(), value.GetPrecision()) != -1)
        return Passed(value);
    const std::string v = value.GetString();
    const std::string v2 = adjustNumber(*this, value, m_value);
    if (LogMessage("Hodnota musí být pro odeslání upravena maximálně na " + v2 + ". Hodnota=" + v))
        Log::SetTerminate(true);
    return Failed(value);
}

bool TEMPMaxExcl::EvaluateChild(BasicType& value) const
{
    if (CompareAtDecimals(m_value, value.GetDouble(), value.GetPrecision()) == 1)
        return Passed(value);
    const std::string v = value.GetString();
    const std::string v2 = adjustNumber(*this, value, m_value - stepOf(value));
    if (LogMessage("Hodnota musí být pro odeslání upravena maximálně na " + v2 + ". Hodnota=" + v))
        Log::SetTerminate(true);
    return Failed(value);
}

bool TEMPFracDigits::EvaluateChild(BasicType& value) const
{
    const int n = m_value < 0 ? 0 : (m_value > 60 ? 60 : m_value);
    // A step of "1" is taken as not yet set and becomes 10^-n; another step is kept. Bounds
    // evaluated later compare with this precision.
    if (value.GetStep() == "1")
        value.SetStep(FormatDefault(1.0 / std::pow(10.0, n)));
    value.SetPrecision(n);
    std::string t = value.GetString();
    const std::size_t dot = t.find('.');
    const long long a = dot == std::string::npos ? 0 : static_cast<long long>(t.size() - dot - 1);
    // Missing decimals are filled with zeros and pass: for n = 2, "12.5" becomes "12.50" and "12"
    // becomes "12.00".
    if (a < n) {
        if (dot == std::string::npos)
            t += '.';
        t.append(static_cast<std::size_t>(n - a), '0');
        if (!IsAltNotChangeData())
            value.SetString(t, false);
        return Passed(value);
    }
    if (a == n)
        return Passed(value);
    // Surplus decimals are cut, not rounded, and the facet fails: for n = 2, "12.345" becomes
    // "12.34".
    t.resize(t.size() - static_cast<std::size_t>(a - n));
    const std::string v = value.GetString();
    if (!IsAltNotChangeData())
        value.SetString(t, false);
    LogMessage("Hodnota musí být pro odeslání upravena na hodnotu s platným počtem " + num(m_value) +
               " desetinných míst:" + t + ".Hodnota = " + v);
    return Failed(value);
}

bool TEMPTotalDgts::EvaluateChild(BasicType& value) const
{
    const std::string s = value.GetString();
    const std::size_t first = s.find_first_not_of('0');
    // Leading zeros do not count and neither does the point: "007.50" is kept as "7.50", which has
    // three digits.
    const std::string kept = first == std::string::npos ? std::string() : s.substr(first);
    long long d = static_cast<long long>(kept.size());
    if (s.find('.') != std::string::npos)
        --d;
    if (d > m_value) {
        if (!IsAltBlockLog())
            Log::SetTerminate(true);
        LogMessage("Hodnota neobsahuje platný počet číslic:" + num(m_value) + ". Hodnota=" + s);
        return Failed(value);
    }
    // A value of zeros only keeps its text: dropping every zero would turn
    // the number 0 into an empty (missing) value.
    if (!IsAltNotChangeData() && !kept.empty())
        value.SetString(kept, false);
    return Passed(value);
}

bool TEMPEnum::EvaluateChild(BasicType& value) const
{
    std::vector<std::string> allowed;
    if (m_symbols && !m_symbols->empty()) {
        const std::string& s = *m_symbols;
        std::size_t start = 0;
        // "A|B" gives A and B. A bar at the end adds no empty entry, but two bars in a row do, and
        // then an empty value is allowed.
        for (;;) {
            const std::size_t bar = s.find('|', start);
            if (bar == std::string::npos) {
                if (start < s.size())
                    allowed.push_back(s.substr(start));
                break;
            }
            allowed.push_back(s.substr(start, bar - start));
            start = bar + 1;
        }
    }
    const std::string text = value.GetString();
    for (const std::string& a : allowed)
        if (a == text)
            return Passed(value);
    // The texts go straight to Log here, so the block has to be tested first. A message of the
    // facet's own replaces the list of allowed values.
    if (!IsAltBlockLog()) {
        if (!GetMessage().empty()) {
            Log::AppendMessage(GetMessage());
        } else {
            std::string list = "Povolený obsah: ";
            for (const std::string& a : allowed)
                list += a + ",";
            list += "\n";
            Log::AppendMessage(list);
            Log::AppendMessage(".Hodnota=" + text);
        }
        Log::SetTerminate(true);
    }
    return Failed(value);
}

bool TEMPPattern::EvaluateChild(BasicType& value) const
{
    const std::string text = value.GetString();
    if (RegexMatch(m_symbols ? *m_symbols : std::string(), text))
        return Passed(value);
    // A mismatch offers no replacement value, so nothing is written back.
    if (!IsAltBlockLog())
        Log::SetTerminate(true);
    LogMessage("Hodnota nevyhovuje požadovanému vzoru" + std::string(". Hodnota=") + text);
    return Failed(value);
}

}  // namespace XSD
