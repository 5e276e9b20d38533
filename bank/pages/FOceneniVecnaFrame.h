// Page 15 of an estimate of property group 15: the list of the buildings
// valued at cost, each with the cadastral area, title deed and house number
// of its title-deed building; a line opens the building in the object window.
#pragma once

#include <string>

#include "Kalix/controls/KaForm.h"

class TKaDataSeq;
class TKaLabel;
class TKaObject;
class TKaPanel;
class TKaReview;
class TKaList;
class TKaBasic;
class TListItem;
class TListItems;

// What a line shows of a building: name, cadastral area, title deed, house
// number and parcels (the last three empty when its building is on no
// searched title deed: the first only unless "Multi LV").
struct VecnaBuildingLine {
    std::string Name, Area, Deed, Number, Parcels;
};
VecnaBuildingLine VecnaBuildingLineOf(TKaReview* review, TKaObject* object);

class TFOceneniVecnaFrame : public TKaFrame, public TKaComputedFields {
public:
    explicit TFOceneniVecnaFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;  // "Ocenění příslušenství nákladovým způsobem:", hidden
    TKaPanel* KaPanel2 = nullptr;  // "Ocenění staveb"
    TKaPanel* KaPanel3 = nullptr;  // "Ocenění ostatních staveb nákladovým způsobem:", hidden
    TKaDataSeq* KaDataSeq2 = nullptr;

    TKaReview* Review();
    // Attaches the estimate's current-state buildings.
    void Attach(TKaReview* review);
    void KaDataSeqSetColumns();
    void KaDataSeqFillItems(TListItems* Items, TKaList* Objects);
    void KaDataSeqUpdateItem(TListItem* Line);
    void KaDataSeqCreateItem(TKaBasic* Src, TKaBasic*& Dest);
    void KaDataSeqCreateInterface(TKaBasic* Item);
    // A method column's check status (the column's data is the method's
    // descriptor): the method is used, or not, in every listed building.
    void KaDataSeqColumnStatusChanged(TObject* Sender, bool Checked, void* Data);

private:
    TKaReview* FReview = nullptr;
};

// The page factory's frame for property group 15.
TFrame* CreateOceneniVecnaFrame(TComponent* Owner, TWinControl* Parent);
