// Restriction chains of the schema checks.
//
// Every simple element of a schema table names the checks its value must pass
// as a chain of restriction objects, one per facet, built once with the
// operator | ("XSD::minLen(1) | XSD::maxLen(255)"). Evaluate runs every link
// of the chain in order, also after an earlier link has failed, and passes
// only when every link passes. An optional evaluator may take over a link's
// decision or follow it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/model/XsdValues.h"

namespace XSD {

class AltRestrEvaluator {
public:
    enum Modifier : std::uint16_t {
        ReturnResult = 1,
        NotChangeData = 2,
        BlockLog = 4,
        CallOnValid = 8,
        ByPass = 16,
    };

    explicit AltRestrEvaluator(std::uint16_t modifiers = 0) : m_modifiers(modifiers) {}
    virtual ~AltRestrEvaluator() = default;
    virtual bool operator()(BasicType& value) = 0;

    std::uint16_t Modifiers() const { return m_modifiers; }
    void SetModifiers(std::uint16_t modifiers) { m_modifiers = modifiers; }
    bool IsSet(std::uint16_t m) const { return (m_modifiers & m) != 0; }
    bool IsReturnResult() const { return IsSet(ReturnResult); }
    bool IsNotChangeData() const { return IsSet(NotChangeData); }
    bool IsBlockLog() const { return IsSet(BlockLog); }
    bool IsCallOnValid() const { return IsSet(CallOnValid); }
    bool IsByPass() const { return IsSet(ByPass); }

private:
    std::uint16_t m_modifiers;
};

class Restriction {
public:
    explicit Restriction(AltRestrEvaluator* evaluator = nullptr, const std::string& message = std::string());
    // A new head with an empty message and no evaluator that owns a copy of
    // the whole given chain, made link by link.
    Restriction(const Restriction& chain);
    Restriction& operator=(const Restriction&) = delete;
    virtual ~Restriction();

    // A new restriction of the same class, parameter, evaluator and message;
    // unlinked and not owning.
    virtual Restriction* GetCopy() const;
    // The link's own check; the base accepts every value.
    virtual bool EvaluateChild(BasicType& value) const;

    // Appends other at the end of this chain (unless it is this very object);
    // returns this restriction.
    Restriction& operator|(Restriction& other);
    void pushBack(Restriction* other);

    bool Evaluate(BasicType& value) const;
    bool EvaluateNext(BasicType& value) const;

    const std::string& GetMessage() const { return m_message; }
    void SetMessage(const std::string& message) { m_message = message; }
    AltRestrEvaluator* GetEvaluator() const { return m_evaluator; }
    void SetEvaluator(AltRestrEvaluator* evaluator) { m_evaluator = evaluator; }
    Restriction* Next() const { return m_next; }
    bool OwnsChain() const { return m_ownsChain; }

    bool IsAltReturnResult() const { return m_evaluator && m_evaluator->IsReturnResult(); }
    bool IsAltNotChangeData() const { return m_evaluator && m_evaluator->IsNotChangeData(); }
    bool IsAltBlockLog() const { return m_evaluator && m_evaluator->IsBlockLog(); }
    bool IsAltCallOnValid() const { return m_evaluator && m_evaluator->IsCallOnValid(); }

    // The restrictions made by the facet templates; the list owns them.
    static std::vector<Restriction*>& garbage();
    static void PutIntoGarbage(Restriction* restriction);
    static void EmptyGarbage();

protected:
    // The common ends of a facet's check: the answer for a value that passed
    // and for one that failed (after the message was logged).
    bool Passed(BasicType& value) const;
    bool Failed(BasicType& value) const;
    // Appends the facet's own message, or the custom one when it is set,
    // unless logging is blocked. True when something was logged.
    bool LogMessage(const std::string& own) const;

private:
    std::string m_message;
    AltRestrEvaluator* m_evaluator = nullptr;
    Restriction* m_next = nullptr;
    bool m_ownsChain = false;
};

class ValuedRestriction : public Restriction {
public:
    ValuedRestriction(std::int32_t value, AltRestrEvaluator* evaluator, const std::string& message)
        : Restriction(evaluator, message), m_value(value)
    {
    }
    explicit ValuedRestriction(AltRestrEvaluator* evaluator = nullptr, const std::string& message = std::string())
        : Restriction(evaluator, message)
    {
    }
    ValuedRestriction(const ValuedRestriction&) = delete;

    std::int32_t GetValue() const { return m_value; }
    // A fresh restriction of this object's class with the given parameter,
    // owned by the garbage list; the template does not change.
    ValuedRestriction& operator()(std::int32_t value, AltRestrEvaluator* evaluator = nullptr,
                                  const std::string& message = std::string()) const;

protected:
    std::int32_t m_value = 0;
};

class ValuedRestrictionDouble : public Restriction {
public:
    ValuedRestrictionDouble(double value = 0.0, AltRestrEvaluator* evaluator = nullptr,
                            const std::string& message = std::string())
        : Restriction(evaluator, message), m_value(value)
    {
    }
    ValuedRestrictionDouble(const ValuedRestrictionDouble&) = delete;

    double GetValue() const { return m_value; }
    ValuedRestrictionDouble& operator()(double value, AltRestrEvaluator* evaluator = nullptr,
                                        const std::string& message = std::string()) const;

protected:
    double m_value = 0.0;
};

class SymbolicRestriction : public Restriction {
public:
    SymbolicRestriction(const char* symbols = nullptr, AltRestrEvaluator* evaluator = nullptr,
                        const std::string& message = std::string())
        : Restriction(evaluator, message)
    {
        SetSymbols(symbols);
    }
    SymbolicRestriction(const SymbolicRestriction&) = delete;

    // Null when there are none.
    const char* GetSymbols() const { return m_symbols ? m_symbols->c_str() : nullptr; }
    void SetSymbols(const char* symbols)
    {
        if (symbols)
            m_symbols = std::string(symbols);
        else
            m_symbols.reset();
    }
    SymbolicRestriction& operator()(const char* symbols, AltRestrEvaluator* evaluator = nullptr,
                                    const std::string& message = std::string()) const;

protected:
    std::optional<std::string> m_symbols;
};

// The accept-all restriction.
extern Restriction noRestr;
extern Restriction* const pnoRestr;

}  // namespace XSD
