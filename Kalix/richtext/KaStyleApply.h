// Paragraph styles applied to a document and described in words: the
// document side of the rich text's style operations.
#pragma once

#include <string>
#include <string_view>

#include "platform/richedit/StyleCollection.h"

namespace kastyles {

// Centimetres of twips, rounded half up to hundredths, with a decimal comma
// and no trailing zeros ("2", "0,53", "1,25").
std::string CmText(int twips);
// The alignment word: 1 "na střed", 2 "vpravo", 3 "do bloku", else "vlevo".
std::string AlignWord(int align);
// The line spacing in words.
std::string SpacingText(bool multiple, int value);

// The style described: with `base` set and the collection holding the
// style's base style, the base's name, " + " and what differs; else every
// value. Empty without a style, or with `base` set and no collection.
std::string GetStyleDescription(const richedit::TParStyle* style, const richedit::TStyleCollection* collection,
                                bool base);

// Number 0 is the style of a paragraph without one: a document without a
// style sheet entry 0 gets an unnamed one, so that a named style applied
// next never takes that number (and with it every unstyled paragraph).
void ReserveStyleZero(richedit::TRichDocument& doc);

// Every paragraph without a style name gets the style of paragraph `par`
// (nothing when that one has none). Returns the number of paragraphs styled.
int ApplyStyleToUnstyledPars(richedit::TRichDocument& doc, const richedit::TStyleCollection& collection,
                             size_t par);

// The style's bold, italic, underline, font and size on the characters of
// [start, start + length): every other style bit cleared, text colour 18,
// background 0. Nothing without the style or an empty range. Raises
// EConvertError when "Size" is not a whole number, before any change.
void ApplyStyleAttrToRange(richedit::TRichDocument& doc, const richedit::TStyleCollection& collection,
                           std::string_view name, uint32_t start, uint32_t length);

// The style's values, without naming it, on the paragraph and every
// character of it; the paragraph's style number stays.
void AssignAttrFromStyle(richedit::TRichDocument& doc, const richedit::TParStyle& style, size_t par);

// The style's values read anew from the paragraph and its first character.
void AssignStyleFromPar(richedit::TParStyle& style, const richedit::TRichDocument& doc, size_t par);

}  // namespace kastyles
