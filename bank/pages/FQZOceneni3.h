// The objects list of a compound (property group 6, "Areál"): on the cost
// value pages of the current and the future state, every valued object of
// the estimate with its volume, unit price, wear, building progress and
// price; an object opens in the object window, and the future state can take
// the current state's objects.
#pragma once

#include <string>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaDataSeq;
class TKaObject;
class TKaReview;
class TKaList;
class TKaBasic;
class TListItem;
class TListItems;

// What a line of the list shows of an object.
struct QZCompoundLine {
    bool Valued = false;  // the object has a cost method "Vecna THU"
    std::string Caption, Name, Volume, UnitPrice, Wear, Progress, Price;
};
// The volume of the object's "OP" rows (a formula without a value counts 0)
// and the price RoundHundredths(unit price x volume x (100 - wear) x 0.01 x
// progress x 0.01), a missing wear or progress counting 0; NaN without a
// cost method or a unit price.
double QZCompoundVolume(TKaObject* object);
double QZCompoundPrice(TKaObject* object);
// The line of the object at its 0-based position; refreshed lines show wear
// and progress as percentages with two decimals.
QZCompoundLine QZCompoundLineOf(TKaObject* object, int position, bool refreshed);

class TFQZOceneni3 : public TKaFrame, public TKaComputedFields {
public:
    explicit TFQZOceneni3(TComponent* AOwner);

    TKaDataSeq* KaDataSeq1 = nullptr;
    TKaButton* KaButton1 = nullptr;  // "Převzít stavby ze stávajícího stavu"

    // p2 = 3: the future state's objects; otherwise the current state's
    // (the copy button hidden). Both parameters are kept.
    void UpdateFrame(int P1, int P2) override;
    int Param1() const { return FP1; }
    int Param2() const { return FP2; }

    void KaDataSeq1SetColumns(TObject* Sender, void* Data);
    void KaDataSeq1FillItems(TObject* Sender, TListItems* Items, TKaList* Objects, void* Data);
    void KaDataSeq1UpdateItem(TObject* Sender, TListItem* Line, void* Data);
    void KaDataSeq1CreateItem(TObject* Sender, TKaList* Objects, TKaBasic* Src, TKaBasic*& Dest);
    void KaDataSeq1CreateInterface(TObject* Sender, TKaBasic* Item);
    void KaButton1Click(TObject* Sender);

    TKaReview* Review();
    void SetReview(TKaReview* review) { FReview = review; }

private:
    void Renumber();
    TKaReview* FReview = nullptr;
    int FP1 = -1, FP2 = -1;
};
