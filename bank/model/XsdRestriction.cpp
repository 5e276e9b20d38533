// Restriction chains.
#include "bank/model/XsdRestriction.h"

#include "bank/model/XsdLog.h"

namespace XSD {

// Links checks into chains and runs them over one value. operator| joins existing objects without
// copying them, the call operators of the templates make parameterised copies owned by the garbage
// list, and the copying constructor builds a head that owns clones of its links. Evaluate asks
// each link, or the evaluator that bypasses it, and the protected helpers supply a check's logging
// and final answer. Since joined links are only pointed to, they must outlive the chain, and
// EmptyGarbage must wait until no chain using its objects will be evaluated.
Restriction noRestr;
Restriction* const pnoRestr = &noRestr;

Restriction::Restriction(AltRestrEvaluator* evaluator, const std::string& message)
    : m_message(message), m_evaluator(evaluator)
{
}

Restriction::Restriction(const Restriction& chain) : m_ownsChain(true)
{
    Restriction* last = this;
    for (const Restriction* link = &chain; link; link = link->m_next) {
        // GetCopy is virtual, so a derived check survives the cloning only if its class overrides
        // it. Copying A, B gives head, A', B', where the head itself accepts everything.
        Restriction* copy = link->GetCopy();
        copy->m_ownsChain = true;
        last->m_next = copy;
        last = copy;
    }
}

Restriction::~Restriction()
{
    if (m_ownsChain) {
        // Unlinked one by one, so that a long chain does not recurse deeply.
        Restriction* next = m_next;
        m_next = nullptr;
        while (next) {
            // Read before the delete, while the link still exists. A link that does not own its
            // tail ends the walk, because what follows belongs to someone else.
            Restriction* after = next->m_ownsChain ? next->m_next : nullptr;
            // With its pointer cleared, the link's own destructor finds nothing more to delete.
            next->m_next = nullptr;
            delete next;
            next = after;
        }
    }
}

Restriction* Restriction::GetCopy() const { return new Restriction(m_evaluator, m_message); }

bool Restriction::EvaluateChild(BasicType&) const { return true; }

Restriction& Restriction::operator|(Restriction& other)
{
    if (&other != this)
        pushBack(&other);
    return *this;
}

void Restriction::pushBack(Restriction* other)
{
    // Walks to the tail, so in a | b | c, where each step returns a, c ends up behind b.
    Restriction* last = this;
    while (last->m_next) {
        if (last->m_next == other)
            return;  // already in this chain: linking it again would make a cycle
        last = last->m_next;
    }
    if (last != other)
        last->m_next = other;
}

bool Restriction::Evaluate(BasicType& value) const
{
    bool result = true;
    for (const Restriction* link = this; link; link = link->m_next) {
        // With ByPass the evaluator replaces the link's own check entirely, so that check logs
        // nothing and changes nothing.
        const bool a = (link->m_evaluator && link->m_evaluator->IsByPass()) ? (*link->m_evaluator)(value)
                                                                              : link->EvaluateChild(value);
        // The link's answer is computed before this line, so a false result cannot short-circuit
        // the later links and their messages.
        result = result && a;
    }
    return result;
}

bool Restriction::EvaluateNext(BasicType& value) const
{
    return m_next ? m_next->Evaluate(value) : true;
}

std::vector<Restriction*>& Restriction::garbage()
{
    // The list is never destroyed, so static objects can still register or release restrictions
    // while the program shuts down.
    static std::vector<Restriction*>* list = new std::vector<Restriction*>();
    return *list;
}

void Restriction::PutIntoGarbage(Restriction* restriction) { garbage().push_back(restriction); }

void Restriction::EmptyGarbage()
{
    // Links joined with operator| do not own their successors, so deleting one leaves the others
    // to their own entries. A restriction must therefore be registered only once.
    for (Restriction* r : garbage())
        delete r;
    garbage().clear();
}

bool Restriction::Passed(BasicType& value) const
{
    // A passed value reaches the evaluator only with CallOnValid, and its answer can turn the pass
    // into a failure only with ReturnResult.
    if (!IsAltCallOnValid())
        return true;
    const bool answer = (*m_evaluator)(value);
    return IsAltReturnResult() ? answer : true;
}

bool Restriction::Failed(BasicType& value) const
{
    if (!m_evaluator)
        return false;
    // Unlike in Passed, the evaluator is called here without needing a flag. Only with
    // ReturnResult can its true answer rescue the value; otherwise the call matters just for its
    // side effects.
    const bool answer = (*m_evaluator)(value);
    return IsAltReturnResult() ? answer : false;
}

bool Restriction::LogMessage(const std::string& own) const
{
    if (IsAltBlockLog())
        return false;
    Log::AppendMessage(m_message.empty() ? own : m_message);
    return true;
}

ValuedRestriction& ValuedRestriction::operator()(std::int32_t value, AltRestrEvaluator* evaluator,
                                                 const std::string& message) const
{
    // The cast is unchecked, so the class of a template called this way must override GetCopy to
    // return its own type.
    auto* copy = static_cast<ValuedRestriction*>(GetCopy());
    // Registered before the setters run, so the copy already has an owner if copying the message
    // throws.
    PutIntoGarbage(copy);
    copy->m_value = value;
    copy->SetMessage(message);
    copy->SetEvaluator(evaluator);
    return *copy;
}

ValuedRestrictionDouble& ValuedRestrictionDouble::operator()(double value, AltRestrEvaluator* evaluator,
                                                             const std::string& message) const
{
    auto* copy = static_cast<ValuedRestrictionDouble*>(GetCopy());
    PutIntoGarbage(copy);
    copy->m_value = value;
    copy->SetMessage(message);
    copy->SetEvaluator(evaluator);
    return *copy;
}

SymbolicRestriction& SymbolicRestriction::operator()(const char* symbols, AltRestrEvaluator* evaluator,
                                                     const std::string& message) const
{
    auto* copy = static_cast<SymbolicRestriction*>(GetCopy());
    PutIntoGarbage(copy);
    copy->SetSymbols(symbols);
    copy->SetMessage(message);
    copy->SetEvaluator(evaluator);
    return *copy;
}

}  // namespace XSD
