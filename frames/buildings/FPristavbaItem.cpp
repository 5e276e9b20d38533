// The annex dialog.
#include "frames/buildings/FPristavbaItem.h"

#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FrameControls.h"

using framebuild::Label;
using framebuild::Panel;
using framebuild::StringEdit;

// Builds the annex dialog in code as three bands stacked by alTop: the name row, the depreciation
// sub-frame and the description. The edits are tied to data by the reference names "Nazev" and
// "Popis". SetDecree belongs after construction and before the dialog is shown, since it sets up
// the sub-frame for the decree and settles the final height.
TFPristavbaItem::TFPristavbaItem(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FPristavbaItem");
    SetCaption("Přístavby a nástavby");
    Position = poMainFormCenter;
    SetBorderStyle(bsDialog);
    SetClientWidth(540);
    KaPanel1 = Panel(this, this, "KaPanel1", 0, 540, 30);
    KaPanel1->SetAlign(alTop);
    KaLabel1 = Label(this, KaPanel1, "KaLabel1", "Název:", 8, 7, 60);
    KaStringEdit1 = StringEdit(this, KaPanel1, "KaStringEdit1", "Nazev", 72, 4, 400);
    FOpotrebeniFrame1 = new TFOpotrebeniFrame(this);
    FOpotrebeniFrame1->SetParent(this);
    FOpotrebeniFrame1->SetTop(30);
    FOpotrebeniFrame1->SetAlign(alTop);
    KaPanel2 = Panel(this, this, "KaPanel2", 400, 540, 140);
    KaPanel2->SetAlign(alTop);
    KaLabel2 = Label(this, KaPanel2, "KaLabel2", "Popis:", 8, 4, 60);
    KaRichText1 = new TKaRichText(this);
    KaRichText1->SetName("KaRichText1");
    KaRichText1->SetParent(KaPanel2);
    KaRichText1->SetReference("Popis");
    KaRichText1->Font()->SetName("Arial");
    KaRichText1->Font()->SetSize(11);
    KaRichText1->SetBounds(8, 24, 524, 110);
    // A provisional height, 30 + 196 + 140 = 366, that holds until SetDecree measures the real
    // bands.
    SetClientHeight(30 + 7 * 28 + 140);
    SetActiveControl(KaStringEdit1);
}

void TFPristavbaItem::SetDecree(unsigned char decree)
{
    FDecree = decree;
    FOpotrebeniFrame1->UpdateFrame(1, decree);
    // Summed after UpdateFrame, so a height the sub-frame takes on there is counted.
    SetClientHeight(KaPanel1->Height() + FOpotrebeniFrame1->Height() + KaPanel2->Height());
}
