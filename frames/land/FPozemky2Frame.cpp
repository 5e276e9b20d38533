#include "frames/land/FPozemky2Frame.h"

#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/PozemkyTables.h"

using landframe::ClassRows2;
using landframe::Layout;
using landframe::LesRows;
using landframe::Stav1RowsEarly;
using landframe::Stav2RowsEarly;
using landframe::ZemRows;

TFPozemky2Frame::TFPozemky2Frame(TComponent* AOwner) : TFPozemkyFrameBase(AOwner)
{
    SetName("FPozemky2Frame");
    Layout l;
    l.kp = true;
    l.classRows = ClassRows2();
    l.zemTitle = "Zemědelské pozemky dle § 24";
    l.lesTitle = "Lesní pozemky dle § 25";
    l.vodniTitle = "Pozemky rybníků, nádrží a oststních vodních ploch";
    l.stav1Classes = true;
    l.stav1Rows = Stav1RowsEarly(2);
    l.stav2Rows = Stav2RowsEarly(2);
    l.zemRows = ZemRows(2);
    l.lesRows = LesRows(2);
    Build(l);
}

void TFPozemky2Frame::UpdateFrame(Byte)
{
    // Kp and Ki under the one decree of this frame; outside a review of it
    // (no window, another decree) the sub-frames keep their first mode.
    if (Decree() != 3)
        return;
    FKPFrame1->UpdateFrame(5, -1);
    FVPodilFrame1->UpdateFrame(-1, -1);
}

const SelItem* TFPozemky2Frame::TypeTable(TKaGrid* grid) const
{
    if (grid == KaGrid2) return Stav1TypeTable(3);
    if (grid == KaGrid4) return Stav2TypeTable(3);
    if (grid == KaGrid3) return Stav3TypeTable(3);
    if (grid == KaGrid5) return JineTypeTable(3);
    if (grid == KaGrid6) return VodniTypeTable(3);
    return nullptr;
}

bool TFPozemky2Frame::MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
{
    // The price of the other building land is typed only on a price-map plot.
    if (grid != KaGrid3 || col != 10)
        return false;
    enabled = element && element->GetByte("Typ") == 3 ? ecEditable : ecReadOnly;
    return true;
}
