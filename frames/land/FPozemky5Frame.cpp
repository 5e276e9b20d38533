/*
 * Builds the land frame for decree indexes 8 and 9 on top of the shared base class. The
 * constructor fills a layout and hands it to Build, which calls back AddFirstTabExtras; afterwards
 * the grids ask TypeTable for their kinds and MemberCellRule for the state of a cell.
 */
#include "frames/land/FPozemky5Frame.h"

#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/PozemkyTables.h"

using landframe::ClassRows4;
using landframe::LandLayout5;
using landframe::Layout;
using landframe::Stav1Rows5;
using landframe::Stav2Rows5;

TFPozemky5Frame::TFPozemky5Frame(TComponent* AOwner) : TFPozemkyFrameBase(AOwner)
{
    SetName("FPozemky5Frame");
    Layout l = LandLayout5();
    l.stav1Rows = Stav1Rows5();
    l.stav2Rows = Stav2Rows5();
    l.classRows = ClassRows4();
    l.vodniTitle = "Pozemky rybníků, vodních nádrží a oststních vodních ploch";
    // Build has to run here, not in the base constructor: only now do virtual calls reach this
    // class's AddFirstTabExtras.
    Build(l);
}

void TFPozemky5Frame::AddFirstTabExtras()
{
    KaSelection6 = AddPositionChoice();
}

void TFPozemky5Frame::UpdateFrame(Byte)
{
    const unsigned char d = Decree();
    // The index comes from the frame itself, not from the argument; with other indexes the
    // sub-frames stay as they are.
    if (d != 8 && d != 9)
        return;
    FKPFrame1->UpdateFrame(6, -1);
    FKorekceKPFrame1->UpdateFrame(2, -1);
    FVPodilFrame1->UpdateFrame(-1, -1);
}

const SelItem* TFPozemky5Frame::TypeTable(TKaGrid* grid) const
{
    // Both decrees of this frame have the same kinds.
    if (grid == KaGrid2) return Stav1TypeTable(8);
    if (grid == KaGrid4) return Stav2TypeTable(8);
    if (grid == KaGrid3) return Stav3TypeTable(8);
    if (grid == KaGrid5) return JineTypeTable(8);
    if (grid == KaGrid6) return VodniTypeTable(8);
    return nullptr;
}

bool TFPozemky5Frame::MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
{
    return LaterCellRule(grid, col, element, enabled);
}
