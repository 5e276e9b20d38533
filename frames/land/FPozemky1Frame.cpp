/*
 * Fills one Layout with titles and row sets and hands it to Build, which gets everything
 * particular to this frame in that one call. Afterwards UpdateFrame sets the ownership share, and
 * TypeTable picks a kind table by comparing grid pointers.
 */
#include "frames/land/FPozemky1Frame.h"

#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/PozemkyTables.h"

using landframe::ClassRows1;
using landframe::Layout;
using landframe::LesRows;
using landframe::Stav1RowsEarly;
using landframe::Stav2RowsEarly;
using landframe::ZemRows;

TFPozemky1Frame::TFPozemky1Frame(TComponent* AOwner) : TFPozemkyFrameBase(AOwner)
{
    SetName("FPozemky1Frame");
    Layout l;
    l.classRows = ClassRows1();
    l.zemTitle = "Zemědelské pozemky dle § 25";
    l.lesTitle = "Lesní pozemky dle § 26";
    l.vodniTitle = "Pozemky rybníků, nádrží a oststních vodních ploch";
    l.stav1Classes = true;
    l.stav1Rows = Stav1RowsEarly(1);
    l.stav2Rows = Stav2RowsEarly(1);
    l.zemRows = ZemRows(1);
    l.lesRows = LesRows(1);
    Build(l);
}

void TFPozemky1Frame::UpdateFrame(Byte)
{
    // The passed decree is ignored and no index is tested, so both decrees get the same call.
    FVPodilFrame1->UpdateFrame(-1, -1);
}

const SelItem* TFPozemky1Frame::TypeTable(TKaGrid* grid) const
{
    // Both decrees of this frame have the same kinds.
    if (grid == KaGrid2) return Stav1TypeTable(1);
    if (grid == KaGrid4) return Stav2TypeTable(1);
    if (grid == KaGrid3) return Stav3TypeTable(1);
    if (grid == KaGrid5) return JineTypeTable(1);
    if (grid == KaGrid6) return VodniTypeTable(1);
    // Null for a grid outside these five; a caller has to allow for it.
    return nullptr;
}
