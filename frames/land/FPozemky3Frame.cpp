/*
 * Describes the frame in a Layout for Build and then answers for its grids: TypeTable gives each
 * its kind table of index 4, and MemberCellRule decides two cells of KaGrid3 from the row's "Typ".
 * UpdateFrame goes by Decree(), not by its argument, and acts for index 4 alone.
 */
#include "frames/land/FPozemky3Frame.h"

#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/PozemkyTables.h"

using landframe::ClassRows3;
using landframe::Col;
using landframe::Layout;
using landframe::LesRows;
using landframe::Stav1RowsEarly;
using landframe::Stav2RowsEarly;
using landframe::TypedColumns;
using landframe::ZemRows;

TFPozemky3Frame::TFPozemky3Frame(TComponent* AOwner) : TFPozemkyFrameBase(AOwner)
{
    SetName("FPozemky3Frame");
    Layout l;
    l.kp = true;
    l.classRows = ClassRows3();
    l.zemTitle = "Zemědelské pozemky dle § 24";
    l.lesTitle = "Lesní pozemky dle § 25";
    l.vodniTitle = "Pozemky rybníků, nárdží a ostatních vodních ploch";
    l.stav3Columns = TypedColumns();
    // Appended last so that the typed columns keep their numbers. MemberCellRule knows this column
    // as 12, and one put in before it would break that match.
    l.stav3Columns.push_back({Col::Min, "Omezit cenu na 40 Kč", 150});
    l.stav1Classes = true;
    l.stav1Rows = Stav1RowsEarly(3);
    l.stav2Rows = Stav2RowsEarly(3);
    l.zemRows = ZemRows(3);
    l.lesRows = LesRows(3);
    Build(l);
}

void TFPozemky3Frame::UpdateFrame(Byte)
{
    // Outside a review of 127/1999 the sub-frames keep their first mode.
    if (Decree() != 4)
        return;
    FKPFrame1->UpdateFrame(5, -1);
    FVPodilFrame1->UpdateFrame(-1, -1);
}

const SelItem* TFPozemky3Frame::TypeTable(TKaGrid* grid) const
{
    if (grid == KaGrid2) return Stav1TypeTable(4);
    if (grid == KaGrid4) return Stav2TypeTable(4);
    if (grid == KaGrid3) return Stav3TypeTable(4);
    if (grid == KaGrid5) return JineTypeTable(4);
    if (grid == KaGrid6) return VodniTypeTable(4);
    return nullptr;
}

bool TFPozemky3Frame::MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
{
    if (grid != KaGrid3)
        return false;
    // A row without an element gets 0xFFFF, which no byte value equals. With 0 instead, such a row
    // would pass for kind 0 and its column 12 would become editable; as it is, column 10 is
    // read-only and column 12 hidden.
    const unsigned kind = element ? element->GetByte("Typ") : 0xFFFF;
    if (col == 10) {
        enabled = kind == 3 ? ecEditable : ecReadOnly;
        return true;
    }
    if (col == 12) {
        // "Omezit cenu na 40 Kč" only on a "§ 23 odstavec 8" plot.
        enabled = kind == 0 ? ecEditable : ecHidden;
        return true;
    }
    // False leaves enabled untouched; true means it was set here.
    return false;
}
