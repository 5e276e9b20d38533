// The formula evaluator and the formula value.
#include "Kalix/core/Kaexpression.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/vcl/Classes.h"

// Evaluate hands out these very pointers. They have external linkage only through the extern
// declarations in the header, since a const pointer at namespace scope is otherwise local to its
// source file.
const char* const KA_EXPR_BAD_CHARACTER = "Výraz je chybně zadán";
const char* const KA_EXPR_BAD_EXPRESSION = "Výraz je chybně zadán.";
const char* const KA_EXPR_OPEN_BRACKETS = "Příliš mnoho otevíracich závorek.";
const char* const KA_EXPR_CLOSE_BRACKETS = "Příliš mnoho uzavíracích závorek.";
const char* const KA_EXPR_DIVISION_BY_ZERO = "Nelze dělit nulou.";
const char* const KA_EXPR_ZERO_ROOT = "Nelze použít nultou odmocninu.";
const char* const KA_EXPR_UNDEFINED = "Nedefinovaná matematická operace";
const char* const KA_EXPR_TOO_BIG = "číslo je příliš velké";

namespace {

const char kNbsp = '\xA0';
const char* const kAllowed = "0123456789.,+-*/()[]^vPI ";
// Formulas are kept as text and evaluated anew, so a change here alters the value of texts already
// stored.
const double kPi = 3.141592;
// Compared with the digits read so far before another is added: 999999999999999 passes, a 16th
// digit after it fails.
const double kDigitLimit = 999999999999999.0;
const int kMaxDepth = 256;

inline bool isBlank(char c) { return c == ' ' || c == kNbsp; }
inline bool isExprDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isOperator(char c)
{
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '^' || c == 'v';
}
inline bool isClosing(char c) { return c == ')' || c == ']'; }

// One evaluation. The bracket depth belongs to the evaluation, so that
// evaluations on several threads do not disturb each other.
struct Parser {
    const char* p = nullptr;
    // Brackets open at this point. level raises it before descending and lowers it on meeting the
    // closing bracket, so a closing bracket at 0 was never opened.
    int depth = 0;
    const char* errorPos = nullptr;
    const char* errorText = nullptr;

    // Returns false so that a caller can record the error and leave in one statement; the callers
    // above then return at once, which keeps the first error.
    bool fail(const char* at, const char* text)
    {
        errorPos = at;
        errorText = text;
        return false;
    }

    void skipBlanks()
    {
        while (isBlank(*p))
            ++p;
    }

    // Signs are part of the operand, not operators, so they bind tighter than a power: -2^2 is
    // (-2)^2, which gives 4.
    bool number(double& value)
    {
        double sign = 1.0;
        // A run of signs folds into one: in 5--3 the first minus is the operator and the second
        // makes the operand -3, giving 8.
        while (*p == '+' || *p == '-' || isBlank(*p)) {
            if (*p == '-')
                sign = -sign;
            ++p;
        }
        if (p[0] == 'P' && p[1] == 'I') {
            p += 2;
            value = sign * kPi;
            return true;
        }
        double v = 0.0;
        // Blanks between whole digits are dropped, so 1 234 reads as 1234.
        while (isExprDigit(*p) || isBlank(*p)) {
            if (isExprDigit(*p)) {
                if (std::fabs(v) >= kDigitLimit)
                    return fail(p, KA_EXPR_TOO_BIG);
                v = v * 10.0 + (*p - '0');
            }
            ++p;
        }
        // For 12,5 v is 12 and scale 10, so 5 / 10 is added. A blank after a decimal digit ends
        // the number, so 1,2 5 then fails in level for want of an operator.
        if (*p == '.' || *p == ',') {
            ++p;
            skipBlanks();
            double scale = 10.0;
            while (isExprDigit(*p)) {
                v += (*p - '0') / scale;
                scale *= 10.0;
                ++p;
            }
        }
        value = sign * v;
        return true;
    }

    // Combines operand k with operand k + 1 by operator k.
    bool combine(double* operands, char* ops, int& count, int k, const char* at)
    {
        const double a = operands[k];
        const double b = operands[k + 1];
        double r = 0.0;
        switch (ops[k]) {
        case '+':
            r = a + b;
            break;
        case '-':
            r = a - b;
            break;
        case '*':
            r = a * b;
            break;
        case '/':
            if (b == 0.0)
                return fail(at, KA_EXPR_DIVISION_BY_ZERO);
            r = a / b;
            break;
        case '^':
            // pow gives NaN or infinity where there is no finite real result, as for (-8)^0,5 or
            // 0^-1.
            r = std::pow(a, b);
            if (!std::isfinite(r))
                return fail(at, KA_EXPR_UNDEFINED);
            break;
        case 'v':
            // The left operand is the degree, the right one the radicand: 3v8 is 8^(1/3), or 2. A
            // degree of 0 would divide by zero in 1.0 / a.
            if (a == 0.0)
                return fail(at, KA_EXPR_ZERO_ROOT);
            // An odd root of a negative number has its real value.
            if (b < 0.0 && std::fabs(std::fmod(a, 2.0)) == 1.0)
                r = -std::pow(-b, 1.0 / a);
            else
                r = std::pow(b, 1.0 / a);
            // An even root of a negative number ends here: for 2v-9 pow returns NaN.
            if (!std::isfinite(r))
                return fail(at, KA_EXPR_UNDEFINED);
            break;
        }
        // The result takes place k and everything after it moves down one. For 2+3*4 with k = 1
        // the operands become 2 and 12, with + left between them.
        operands[k] = r;
        for (int i = k + 1; i < count - 1; ++i)
            operands[i] = operands[i + 1];
        for (int i = k; i < count - 2; ++i)
            ops[i] = ops[i + 1];
        --count;
        return true;
    }

    // Full reduction, or the partial one that keeps every operator whose
    // right-hand operand may still bind to an operator not yet read.
    bool reduce(double* operands, char* ops, int& count, bool partial)
    {
        // Errors in combining are placed where reading has got to, not at the operator: for 1/0
        // that is the end of the text.
        const char* at = p;
        // Powers and roots go first, left to right, so 2^3^2 is 8^2 = 64. Nothing binds tighter,
        // so a partial pass combines them too. After a combine i stays, because the next operator
        // has moved into its place.
        for (int i = 0; i < count - 1;) {
            if (ops[i] == '^' || ops[i] == 'v') {
                if (!combine(operands, ops, count, i, at))
                    return false;
            } else {
                ++i;
            }
        }
        // A partial pass keeps a last * or /, because a power may follow: in 1+1+2*3^2 the 3
        // belongs to the power.
        for (int i = 0; i < count - 1;) {
            const bool last = i == count - 2;
            if ((ops[i] == '*' || ops[i] == '/') && !(partial && last)) {
                if (!combine(operands, ops, count, i, at))
                    return false;
            } else {
                ++i;
            }
        }
        for (int i = 0; i < count - 1;) {
            const int nOps = count - 1;
            const bool last = i == nOps - 1;
            const bool lastIsProduct = ops[nOps - 1] == '*' || ops[nOps - 1] == '/';
            // The last + or - waits for what follows, and so does the one before a waiting
            // product. For 1+2+3*4 only 1+2 is combined, leaving 3+3*4.
            const bool keep = partial && (last || (lastIsProduct && i == nOps - 2));
            if ((ops[i] == '+' || ops[i] == '-') && !keep) {
                if (!combine(operands, ops, count, i, at))
                    return false;
            } else {
                ++i;
            }
        }
        return true;
    }

    // One bracket level; ends at the end of the text or on a closing bracket.
    bool level(double& result)
    {
        // Four operands suffice for a formula of any length: once the fourth is read, a partial
        // reduce leaves at most three, so the next operator and operand have a place.
        double operands[4] = {0, 0, 0, 0};
        char ops[3] = {0, 0, 0};
        int count = 0;
        for (;;) {
            skipBlanks();
            // An operand is due here, so empty brackets and a formula that ends in an operator,
            // such as 5+, stop at this test.
            if (*p == 0 || isClosing(*p))
                return fail(p, KA_EXPR_BAD_EXPRESSION);
            if (*p == '(' || *p == '[') {
                // Nesting deeper than any formula needs would only exhaust
                // the stack.
                if (depth >= kMaxDepth)
                    return fail(p, KA_EXPR_OPEN_BRACKETS);
                ++depth;
                ++p;
                if (!level(operands[count]))
                    return false;
                // The inner level stops on its closing bracket without consuming it. Finding the
                // end of the text here instead means the bracket was never closed.
                if (!isClosing(*p))
                    return fail(p, KA_EXPR_OPEN_BRACKETS);
                ++p;
            } else if (!number(operands[count])) {
                return false;
            }
            ++count;
            skipBlanks();
            if (*p == 0 || isClosing(*p)) {
                if (isClosing(*p)) {
                    if (depth == 0)
                        return fail(p, KA_EXPR_CLOSE_BRACKETS);
                    --depth;
                }
                if (!reduce(operands, ops, count, false))
                    return false;
                result = operands[0];
                return true;
            }
            if (count == 4 && !reduce(operands, ops, count, true))
                return false;
            if (!isOperator(*p))
                return fail(p, KA_EXPR_BAD_EXPRESSION);
            ops[count - 1] = *p;
            ++p;
            skipBlanks();
        }
    }
};

}  // namespace

double Evaluate(const char* text, const char** errorPos, const char** errorText)
{
    if (errorPos)
        *errorPos = nullptr;
    if (errorText)
        *errorText = nullptr;
    if (!text || !*text)
        return std::numeric_limits<double>::quiet_NaN();
    Parser parser;
    // The full scan comes first, so a foreign character is reported ahead of an earlier error:
    // 1/0a points at the a.
    for (const char* c = text; *c; ++c) {
        if (*c != kNbsp && !std::strchr(kAllowed, *c)) {
            if (errorPos)
                *errorPos = c;
            if (errorText)
                *errorText = KA_EXPR_BAD_CHARACTER;
            return 0.0;
        }
    }
    parser.p = text;
    double result = 0.0;
    if (!parser.level(result)) {
        if (errorPos)
            *errorPos = parser.errorPos;
        if (errorText)
            *errorText = parser.errorText;
        return 0.0;
    }
    return result;
}

// ---------------------------------------------------------------------------
// TKaExpression

TKaExpression::TKaExpression() : TKaString() {}
TKaExpression::TKaExpression(const char* text, std::uint16_t block) : TKaString(text, block) {}
TKaExpression::TKaExpression(const TKaString& text, std::uint16_t block) : TKaString(text, block) {}
TKaExpression::TKaExpression(const AnsiString& text, std::uint16_t block) : TKaString(text, block) {}
TKaExpression::TKaExpression(std::uint32_t length, std::uint16_t block) : TKaString(length, block) {}

TKaExpression::TKaExpression(const TKaExpression& other)
    : TKaString(other), m_hasBlock(other.m_hasBlock), m_blockData(other.m_blockData)
{
}

TKaExpression::~TKaExpression() = default;

TKaExpression& TKaExpression::operator=(const TKaExpression& other)
{
    if (this != &other) {
        TKaString::operator=(other);
        m_hasBlock = other.m_hasBlock;
        m_blockData = other.m_blockData;
    }
    return *this;
}

TKaExpression& TKaExpression::operator+=(const TKaExpression& other)
{
    // With a += a the insert below would otherwise read from the vector it is growing, which
    // vector::insert does not allow.
    const std::vector<char> bytes = other.m_blockData;  // other may be this
    const bool otherHasBlock = other.m_hasBlock;
    TKaString::operator+=(static_cast<const TKaString&>(other));
    if (otherHasBlock) {
        m_hasBlock = true;
        m_blockData.insert(m_blockData.end(), bytes.begin(), bytes.end());
    }
    return *this;
}

TKaExpression TKaExpression::operator+(const TKaExpression& other) const
{
    TKaExpression joined(*this);
    joined += other;
    return joined;
}

double TKaExpression::Evaluate() const
{
    const char* errorText = nullptr;
    // The global function answers 0 on an error, which could pass for a real result, so the error
    // text decides and NaN is returned.
    const double value = ::Evaluate(c_str(), nullptr, &errorText);
    return errorText ? std::numeric_limits<double>::quiet_NaN() : value;
}

bool TKaExpression::IsTrueExpression() const
{
    const char* s = c_str();
    // Leading signs belong to the number: -5 is plain, 2-5 is a formula.
    while (*s == ' ' || *s == '\t' || *s == '+' || *s == '-')
        ++s;
    return std::strpbrk(s, "+-*/") != nullptr;
}

void TKaExpression::SetDataBlock(const void* data, std::uint32_t size)
{
    m_hasBlock = true;
    const char* bytes = static_cast<const char*>(data);
    // Null data gives an empty block whatever the size, and it still counts as present. The data
    // must not lie inside this object's own block, as vector::assign forbids that.
    m_blockData.assign(bytes, bytes + (data ? size : 0));
}

void TKaExpression::ClearDataBlock()
{
    m_hasBlock = false;
    m_blockData.clear();
}

void TKaExpression::Write(TStream* stream) const
{
    TKaString::Write(stream);
    // An empty block is written like no block at all, so Read cannot tell the two apart.
    const std::uint32_t n = m_hasBlock ? DataBlockSize() : 0;
    // Built by shifts, so the layout does not depend on the machine's byte order: 258 becomes 2,
    // 1, 0, 0.
    const unsigned char count[4] = {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8),
                                    static_cast<unsigned char>(n >> 16), static_cast<unsigned char>(n >> 24)};
    stream->WriteBuffer(count, 4);
    if (n)
        stream->WriteBuffer(m_blockData.data(), static_cast<int>(n));
}

void TKaExpression::Read(TStream* stream)
{
    TKaString::Read(stream);
    unsigned char count[4];
    stream->ReadBuffer(count, 4);
    const std::uint32_t n =
        count[0] | (count[1] << 8) | (count[2] << 16) | (static_cast<std::uint32_t>(count[3]) << 24);
    if (n == 0)
        return;
    // A count beyond the bytes the stream still holds is damaged data.
    const Int64 remaining = stream->Size() - stream->Position();
    // Checked before the vector is allocated, so a damaged count cannot demand gigabytes. The
    // negative test must precede the cast to unsigned, and the last limit keeps the cast to int
    // positive.
    if (remaining < 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(remaining) || n > 0x7FFFFFFFu)
        throw EReadError("Špatná délka načítaných dat");
    // Swapped in only when complete, so a failed read leaves the former block in place.
    std::vector<char> bytes(n);
    stream->ReadBuffer(bytes.data(), static_cast<int>(n));
    m_blockData.swap(bytes);
    m_hasBlock = true;
}
