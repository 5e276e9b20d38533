// "Seznam nalezených obcí": the picker of one of several places found for a
// post code. Shown modally, it answers the chosen row's value + 10000; a
// result below 10000 means cancelled.
#pragma once

#include "Kalix/controls/KaForm.h"

class TListView;
struct TObceList;

class TFObce : public TKaForm {
public:
    explicit TFObce(TComponent* AOwner);
    ~TFObce() override;

    TListView* ListView1 = nullptr;

    // One row per record up to the first whose part of municipality is null.
    void FillList(const TObceList* records);
    // Double click or Enter with a selected row.
    void Choose();

private:
    // Widens the columns to their texts and the window to the columns.
    void FitColumns();
};

// The picker over the places: answers the modal result (value + 10000, or
// below 10000 when cancelled).
int PickMunicipality(const TObceList* records);
