// Small functions the estimate's computation and the builders of the bank's
// outputs share: writes that leave an equal value alone, bit and not-set
// conversions, flat layout counts, title-deed unit and owner look-ups, the
// valuation-state mode and the print pairs of described constructions.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

class TKaReview;
class TKaList;

// Writes that leave an equal value alone, so that a derived item computed
// again with the value it holds keeps its stored bytes and an unedited
// estimate stays unmodified. Each answers whether it wrote; a path of
// another type writes nothing.
bool SetBoolIfDiffers(TKaDataObject* data, const char* path, bool value);
bool SetByteIfDiffers(TKaDataObject* data, const char* path, unsigned char value);
bool SetWordIfDiffers(TKaDataObject* data, const char* path, unsigned short value);
bool SetDwordIfDiffers(TKaDataObject* data, const char* path, std::uint32_t value);
bool SetDoubleIfDiffers(TKaDataObject* data, const char* path, double value);
bool SetStringIfDiffers(TKaDataObject* data, const char* path, const TKaString& value);
bool SetBookCodeIfDiffers(TKaDataObject* data, const char* path, const TKaString& value);
// Copies an item of the same type (byte, word, dword, double, bool, text or
// book code) when it differs; nothing for other types or differing types.
void CopyItem(TKaDataObject* to, const char* toPath, TKaDataObject* from, const char* fromPath);

// Bit (index modulo 32) of the value.
bool BitIsSet(std::uint32_t bits, unsigned index);
// The not-set values as -1, other values unchanged.
int WordToInt(unsigned short value);
int ByteToInt(unsigned char value);

// Which states are valued: 1 the current state only, 2 a building in
// progress, 3 the current and the future state apart, 0 none. Land (property
// class 7) always gives 3.
unsigned char ValuationStateMode(std::uint32_t typStavby, int propertyClass);

// Writes "PocetPokoju", "PocetKuchyni" and "KuchynKout" of the target from a
// flat-layout code; layout 15 takes the counts entered in the source's
// "AdditionalQZ" for the flat type `letter` ('1', '2' or '3').
void SetFlatLayoutCounts(unsigned layout, TKaDataObject* target, TKaDataObject* source, char letter);

// The unit with the "Index" on the counted title deeds, and the 1-based
// number of the deed that holds it; none with the message
// "Na záložce Identifikace nemovitosti chybí vyplněna Stavba ve které se
// nachází jednotka".
TKaDataObject* FindTitleDeedUnit(TKaReview* review, std::uint32_t index, TKaString& message, int& deedNumber);

// The "Idx" of the first owner of the list matching the identifier (when both
// are given) or the company number; -1 when none does.
int FindOwnerIdx(TKaList* list, const TKaString& id, const TKaString& ico);

// Refills the target list with DC_QZ_KONSTRUKCE_TISK pairs of the source's
// described equipment elements ("Název konstrukce", "Popis"); an odd last
// element keeps an empty second half.
void BuildConstructionPrintPairs(TKaList* target, TKaList* source);
