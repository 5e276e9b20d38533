// The frame of a building valued in parts: the list of parts, each a valued
// object of its own edited in the multi-building item dialog, and the Kp
// correction.
#pragma once

#include "frames/buildings/FStudnaFrame.h"

class TKaListView;
class TKaList;

class TFMultistavbaFrame : public TFStructureFrameBase {
public:
    explicit TFMultistavbaFrame(TComponent* AOwner);

    TKaListView* KaListView1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    // A new part gets its own valued object with the decree's part method.
    void KaListView1InsertItem(TObject* Sender, TKaList* List, TKaDataObject* Item);
    // Opens the part in the item dialog.
    void KaListView1CreateInterface(TObject* Sender, TKaList* List, TKaDataObject* Item);
};
