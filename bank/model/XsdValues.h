// The value under test of the schema checks: a number or a text that the
// facets read as text, as a number, as a precision and as a step, and that
// they may rewrite. Texts are code page 1250 bytes, so lengths count bytes.
// Numbers are read and written in the classic "C" form (decimal point),
// whatever the program's locale.
#pragma once

#include <string>

namespace XSD {

// Number <-> text in the classic form, independent of any locale.
// The number in fixed notation with exactly `precision` decimals (rounded).
std::string FormatFixed(double value, int precision);
// The number as a default-notation stream writes it: up to six significant
// digits, the shorter of fixed and exponent form, no trailing zeros.
std::string FormatDefault(double value);
// Reads a decimal number with an optional sign and exponent from the start
// of the text, without skipping white space; `used` receives the number of
// bytes read. False when the text does not start with a number.
bool ReadNumberPrefix(const std::string& text, double& value, std::size_t* used = nullptr);

class BasicType {
public:
    virtual ~BasicType() = default;
    virtual int GetPrecision() const = 0;
    virtual std::string GetString() const = 0;
    virtual void SetString(const std::string& text, bool raw) = 0;
    virtual double GetDouble() const = 0;
    virtual bool operator<(double) const { return true; }
    virtual bool operator>(double) const { return true; }
    virtual bool operator==(double) const { return true; }
    virtual void SetStep(const std::string& text) = 0;
    virtual void SetPrecision(int precision) = 0;
    virtual std::string GetStep() const = 0;

    // The byte length of GetString().
    int GetTokensLen() const { return static_cast<int>(GetString().size()); }
};

template <class T>
class BasicTypeEx;

template <>
class BasicTypeEx<double> : public BasicType {
public:
    BasicTypeEx() { SetStep("1"); }
    explicit BasicTypeEx(double value) : m_value(value) { SetStep("1"); }

    int GetPrecision() const override { return m_precision; }
    std::string GetString() const override { return FormatFixed(m_value, m_precision); }
    // Reads a number from the start of the text; a text that does not start
    // with one leaves the value unchanged. A raw text is read the same way.
    void SetString(const std::string& text, bool raw) override;
    double GetDouble() const override { return m_value; }
    bool operator<(double x) const override { return !(m_value >= x); }
    bool operator>(double x) const override { return m_value > x; }
    bool operator==(double x) const override { return !(m_value < x || m_value > x); }
    void SetStep(const std::string& text) override;
    void SetPrecision(int precision) override { m_precision = precision; }
    std::string GetStep() const override { return FormatDefault(m_step); }

    double StepValue() const { return m_step; }

private:
    double m_value = 0.0;
    double m_step = 1.0;
    std::string m_spare;
    int m_precision = 0;
};

template <>
class BasicTypeEx<std::string> : public BasicType {
public:
    explicit BasicTypeEx(const std::string& value) : m_value(value) { SetStep("1"); }

    int GetPrecision() const override { return m_precision; }
    std::string GetString() const override { return m_value; }
    // Raw: the text unchanged; otherwise the text up to its first white-space
    // character (an empty value when it starts with one).
    void SetString(const std::string& text, bool raw) override;
    // The text read as a number (0 when it does not start with one).
    double GetDouble() const override;
    // The first white-space-delimited word of the text.
    void SetStep(const std::string& text) override;
    void SetPrecision(int precision) override { m_precision = precision; }
    std::string GetStep() const override { return m_step; }

private:
    std::string m_value;
    std::string m_step;
    std::string m_spare;
    int m_precision = 0;
};

}  // namespace XSD
