// The facets of the schema checks: lengths of texts, bounds of numbers,
// numbers of digits, enumerations and patterns. Each facet is a restriction
// class whose check decides whether a value passes and, when it does not,
// may write an adjusted value back, appends its Czech message to XSD::Log
// and, where the adjusted value cannot be offered to the user, raises the
// log's terminate flag.
//
// For each facet one template object exists; a schema table writes a facet
// with its parameter as a call of the template: XSD::maxLen(255).
#pragma once

#include "Kalix/core/KaRegex.h"
#include "bank/model/XsdRestriction.h"

namespace XSD {

#define XSD_DECLARE_FACET(Class, Base, ParamType)                                                            \
    class Class : public Base {                                                                              \
    public:                                                                                                  \
        Class() = default;                                                                                   \
        Class(ParamType value, AltRestrEvaluator* evaluator, const std::string& message)                     \
            : Base(value, evaluator, message)                                                                \
        {                                                                                                    \
        }                                                                                                    \
        ~Class() override = default;                                                                         \
        Restriction* GetCopy() const override { return new Class(m_value, GetEvaluator(), GetMessage()); } \
        bool EvaluateChild(BasicType& value) const override;                                                 \
    }

XSD_DECLARE_FACET(TEMPMaxLen, ValuedRestriction, std::int32_t);
XSD_DECLARE_FACET(TEMPMaxTextLen, ValuedRestriction, std::int32_t);
XSD_DECLARE_FACET(TEMPMinLen, ValuedRestriction, std::int32_t);
XSD_DECLARE_FACET(TEMPLength, ValuedRestriction, std::int32_t);
XSD_DECLARE_FACET(TEMPFracDigits, ValuedRestriction, std::int32_t);
XSD_DECLARE_FACET(TEMPTotalDgts, ValuedRestriction, std::int32_t);
XSD_DECLARE_FACET(TEMPMinIncl, ValuedRestrictionDouble, double);
XSD_DECLARE_FACET(TEMPMinExcl, ValuedRestrictionDouble, double);
XSD_DECLARE_FACET(TEMPMaxIncl, ValuedRestrictionDouble, double);
XSD_DECLARE_FACET(TEMPMaxExcl, ValuedRestrictionDouble, double);

#undef XSD_DECLARE_FACET

class TEMPEnum : public SymbolicRestriction {
public:
    TEMPEnum() = default;
    TEMPEnum(const char* symbols, AltRestrEvaluator* evaluator, const std::string& message)
        : SymbolicRestriction(symbols, evaluator, message)
    {
    }
    Restriction* GetCopy() const override { return new TEMPEnum(GetSymbols(), GetEvaluator(), GetMessage()); }
    bool EvaluateChild(BasicType& value) const override;
};

class TEMPPattern : public SymbolicRestriction {
public:
    TEMPPattern() = default;
    TEMPPattern(const char* symbols, AltRestrEvaluator* evaluator, const std::string& message)
        : SymbolicRestriction(symbols, evaluator, message)
    {
    }
    Restriction* GetCopy() const override { return new TEMPPattern(GetSymbols(), GetEvaluator(), GetMessage()); }
    bool EvaluateChild(BasicType& value) const override;
};

// The templates.
extern const TEMPMaxLen maxLen;
extern const TEMPMaxTextLen maxTextLen;
extern const TEMPMinLen minLen;
extern const TEMPLength length;
extern const TEMPFracDigits fracDigits;
extern const TEMPTotalDgts totalDgts;
extern const TEMPMinIncl minIncl;
extern const TEMPMinExcl minExcl;
extern const TEMPMaxIncl maxIncl;
extern const TEMPMaxExcl maxExcl;
extern const TEMPEnum tEnum;
extern const TEMPPattern tPattern;

// Fresh chains minIncl(1) | maxIncl(2147483647) and minIncl(1) |
// maxIncl(2^63).
Restriction& PosInt();
Restriction& PosLong();
// One such chain each, shared.
Restriction* pPosInt();
Restriction* pPosLong();

// The framing texts of a failed value's log.
extern const char* const FailedValueIntro;  // "zadaná hodnota neodpovídá její specifikaci podle banky.\n"
extern const char* const FailedValueFixIt;  // "Pro odeslání prosím upravte tuto hodnotu."

// 0 when a and b differ by less than 1 / 10^n, else 1 when a > b and -1.
int CompareAtDecimals(double a, double b, int n);

}  // namespace XSD
