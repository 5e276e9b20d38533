/*
 * Builds the land frame for decree index 10 from the same layout as indexes 8 and 9, changed
 * before Build turns it into controls. Build calls back AddFirstTabExtras for the position choice;
 * later the grids take their kinds from TypeTable and their cell states from MemberCellRule, which
 * hands over to the shared LaterCellRule.
 */
#include "frames/land/FPozemky6Frame.h"

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/PozemkyTables.h"

using landframe::ClassRows6;
using landframe::LandLayout5;
using landframe::Layout;
using landframe::Stav1Rows6;
using landframe::Stav2Rows6;

TFPozemky6Frame::TFPozemky6Frame(TComponent* AOwner) : TFPozemkyFrameBase(AOwner)
{
    SetName("FPozemky6Frame");
    Layout l = LandLayout5();
    // Building land I without the actual coverage.
    l.stav1Columns.pop_back();
    // Only stav1Columns has lost its last column: stav2Columns is a copy of its own and keeps all
    // sixteen, the check box included.
    l.stav1Rows = Stav1Rows6();
    l.stav2Rows = Stav2Rows6();
    l.classRows = ClassRows6();
    l.vodniTitle = "Pozemky rybníků, vodních nádrží a ostatních vodních ploch";
    Build(l);
}

void TFPozemky6Frame::AddFirstTabExtras()
{
    KaSelection6 = AddPositionChoice();
}

void TFPozemky6Frame::UpdateFrame(Byte)
{
    if (Decree() != 10)
        return;
    FKPFrame1->UpdateFrame(6, -1);
    FKorekceKPFrame1->UpdateFrame(3, -1);
    FVPodilFrame1->UpdateFrame(-1, -1);
}

const SelItem* TFPozemky6Frame::TypeTable(TKaGrid* grid) const
{
    if (grid == KaGrid2) return Stav1TypeTable(10);
    if (grid == KaGrid4) return Stav2TypeTable(10);
    if (grid == KaGrid3) return Stav3TypeTable(10);
    if (grid == KaGrid5) return JineTypeTable(10);
    if (grid == KaGrid6) return VodniTypeTable(10);
    return nullptr;
}

bool TFPozemky6Frame::MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
{
    return LaterCellRule(grid, col, element, enabled);
}
