// Rows whose area, unit price and total are kept consistent as the valuer
// edits one of them (easement rows, income rows): "Vymera" × "JCena" gives
// the total, and an edited total gives back the missing one of the two.
#pragma once

class TKaDataObject;

enum class EAreaPriceEdit { Area, UnitPrice, Total };

// Recomputes the row after `edited` changed; `total` names the row's total
// item. An edited total gives the unit price where the area allows it and
// else the area (`totalGivesUnitPrice`), or the area first and else the
// unit price. Every result is rounded to hundredths. Returns whether a
// value was written (never for a missing row or a division by 0).
bool KeepAreaPriceTotal(TKaDataObject* row, EAreaPriceEdit edited, const char* total, bool totalGivesUnitPrice);
