// Formula values: numbers typed as a small arithmetic formula ("12,5*3+2",
// "[4,2+3,8]*2,75"), kept as the text exactly as typed and evaluated whenever
// the number is needed.
#pragma once

#include <cstdint>
#include <vector>

#include "Kalix/core/Kastring.h"

class TStream;

// The value of an arithmetic text. On success both outputs are set to null.
// On an error the result is 0, *errorText points to the Czech message and
// *errorPos into the text where the error was found. A null or empty text
// gives NaN with both outputs null. Either output may be null when the caller
// does not want it. Safe to call from several threads at once.
double Evaluate(const char* text, const char** errorPos, const char** errorText);

// Error texts of Evaluate.
extern const char* const KA_EXPR_BAD_CHARACTER;     // "Výraz je chybně zadán"
extern const char* const KA_EXPR_BAD_EXPRESSION;    // "Výraz je chybně zadán."
extern const char* const KA_EXPR_OPEN_BRACKETS;     // "Příliš mnoho otevíracich závorek."
extern const char* const KA_EXPR_CLOSE_BRACKETS;    // "Příliš mnoho uzavíracích závorek."
extern const char* const KA_EXPR_DIVISION_BY_ZERO;  // "Nelze dělit nulou."
extern const char* const KA_EXPR_ZERO_ROOT;         // "Nelze použít nultou odmocninu."
extern const char* const KA_EXPR_UNDEFINED;         // "Nedefinovaná matematická operace"
extern const char* const KA_EXPR_TOO_BIG;           // "číslo je příliš velké"

// A formula value: the formula text plus an optional data block that is
// copied, joined and streamed with it.
class TKaExpression : public TKaString {
public:
    TKaExpression();
    TKaExpression(const char* text, std::uint16_t block = 16);
    TKaExpression(const TKaString& text, std::uint16_t block = 16);
    TKaExpression(const AnsiString& text, std::uint16_t block = 16);
    TKaExpression(std::uint32_t length, std::uint16_t block);
    // Copies the text and the whole data block.
    TKaExpression(const TKaExpression& other);
    ~TKaExpression();

    TKaExpression& operator=(const TKaExpression& other);
    // Assigning a text sets the formula and keeps the data block.
    using TKaString::operator=;

    // Appends the other's text unchanged (no operator inserted) and its
    // data-block bytes to this block.
    TKaExpression& operator+=(const TKaExpression& other);
    TKaExpression operator+(const TKaExpression& other) const;

    // The value; NaN when the text is empty or has an error.
    double Evaluate() const;
    operator double() const { return Evaluate(); }

    // True when the text is a formula rather than a plain signed number.
    bool IsTrueExpression() const;

    // The data block.
    bool HasDataBlock() const { return m_hasBlock; }
    std::uint32_t DataBlockSize() const { return static_cast<std::uint32_t>(m_blockData.size()); }
    const std::vector<char>& DataBlock() const { return m_blockData; }
    void SetDataBlock(const void* data, std::uint32_t size);
    void ClearDataBlock();

    // The text in the string's stream form, the block's byte count (32-bit
    // little-endian, 0 without a block) and the block's bytes.
    void Write(TStream* stream) const;
    // Reads the same layout; a count of 0 leaves the block unchanged.
    void Read(TStream* stream);

private:
    bool m_hasBlock = false;
    std::vector<char> m_blockData;
};
