// The multi-building frame.
#include "frames/buildings/FMultistavbaFrame.h"

#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/lists/KaListView.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FrameControls.h"
#include "frames/buildings/NestedObjects.h"
#include "methods/Multistavba.h"
#include "model/DecreeIndex.h"
#include "platform/vcl/ComCtrls.h"

using framebuild::Label;

TFMultistavbaFrame::TFMultistavbaFrame(TComponent* AOwner) : TFStructureFrameBase(AOwner)
{
    SetName("FMultistavbaFrame");
    TKaPanel* p = Row("KaPanel1", 330);
    Label(this, p, "KaLabel1", "Seznam staveb:", 8, 4, 200);
    KaListView1 = NestedObjectListView(this, p, "KaListView1", "Seznam", 8, 24, 870, 300, "Část stavby", 700,
                                       "Přidat část stavby");
    KaListView1->OnInsertItem = [this](TObject* s, TKaList* l, TKaDataObject* i) { KaListView1InsertItem(s, l, i); };
    KaListView1->OnCreateInterface = [this](TObject* s, TKaList* l, TKaDataObject* i) {
        KaListView1CreateInterface(s, l, i);
    };
    // The parts' prices as the building's calculation counts them.
    (new TNestedPrices(this))->Watch(KaListView1);

    FKorekceKPFrame1 = new TFKorekceKPFrame(this);
    FKorekceKPFrame1->SetName("FKorekceKPFrame1");
    FKorekceKPFrame1->Hint = "KP";
    FKorekceKPFrame1->SetParent(KaScrollBox1);
    FKorekceKPFrame1->SetTop(FTop);
    FKorekceKPFrame1->SetAlign(alTop);
    FTop += FKorekceKPFrame1->Height();
    AddRow(FKorekceKPFrame1);
}

void TFMultistavbaFrame::UpdateFrame(Byte)
{
    const unsigned char d = GetDecreeIndexOfControl(this);
    FDecree = d;
    // The building's price is the sum of its parts' prices, each part with
    // its own KP and its own correction; nothing reads a correction of the
    // whole, so none is offered (a stored one is kept, and counts nowhere).
    FKorekceKPFrame1->UpdateFrame(0, -1);
    Restack();
}

void TFMultistavbaFrame::KaListView1InsertItem(TObject*, TKaList*, TKaDataObject* Item)
{
    AddNestedObject(this, Item, MultiBuildingDesc(GetDecreeIndexOfControl(this)));
}

void TFMultistavbaFrame::KaListView1CreateInterface(TObject* Sender, TKaList* List, TKaDataObject* Item)
{
    OpenNestedObject(dynamic_cast<TKaListView*>(Sender), List, Item);
}
