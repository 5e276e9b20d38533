/*
 * Serves the decree indexes 5, 6 and 7 with one layout. The constructor builds it once, and
 * UpdateFrame then adapts the sub-frames, two panels and a memo to Decree(), doing nothing for
 * another index. TypeTable and MemberCellRule answer for single grids and cells; of the kind
 * tables only that of KaGrid6 depends on the decree.
 */
#include "frames/land/FPozemky4Frame.h"

#include "Kalix/controls/KaMemo.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/lists/KaGrid.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/LandTexts.h"
#include "methods/PozemkyTables.h"
#include "platform/vcl/StringList.h"

using landframe::ClassRows4;
using landframe::Col;
using landframe::kOutskirts;
using landframe::kOutskirtsLater;
using landframe::kStav1Heading;
using landframe::Layout;
using landframe::LesRows;
using landframe::Stav1Rows4;
using landframe::Stav2Rows4;
using landframe::TypedColumns;
using landframe::ZemRows;

TFPozemky4Frame::TFPozemky4Frame(TComponent* AOwner) : TFPozemkyFrameBase(AOwner)
{
    SetName("FPozemky4Frame");
    Layout l;
    l.kp = true;
    l.correction = true;
    l.classRows = ClassRows4();
    l.zemTitle = "Zemědelské pozemky dle § 24";
    l.lesTitle = "Lesní pozemky dle § 25";
    l.vodniTitle = "Pozemky rybníků, nádrží a ostatních vodních ploch";
    l.stav3Columns = TypedColumns();
    l.stav3Columns.push_back({Col::Min, "Omezit cenu na 40 Kč", 150});
    l.stav1Rows = Stav1Rows4();
    l.stav2Rows = Stav2Rows4();
    l.zemRows = ZemRows(4);
    l.lesRows = LesRows(4);
    Build(l);
    // Looked up by name after Build, since only components that exist by then can be found.
    // UpdateFrame hides both panels through these pointers.
    Panel32 = dynamic_cast<TKaPanel*>(FindComponent("Panel32"));
    Panel31 = dynamic_cast<TKaPanel*>(FindComponent("Panel31"));
}

void TFPozemky4Frame::AddStav1Prefix()
{
    AddTitle(1, kStav1Heading);
    // Kept in a member because UpdateFrame replaces the memo's lines for the indexes 6 and 7.
    KaMemo34 = AddMemoAdjustment(1, "KaMemo34", "Stav1 srazky.#19", 50, kOutskirts, 7);
}

void TFPozemky4Frame::UpdateFrame(Byte)
{
    const unsigned char d = Decree();
    if (d == 5) {
        FKPFrame1->UpdateFrame(6, -1);
        FKorekceKPFrame1->UpdateFrame(0, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
        // 173/2000 knows no building ban.
        Panel32->SetVisible(false);
        Panel31->SetVisible(false);
    } else if (d == 6 || d == 7) {
        FKPFrame1->UpdateFrame(6, -1);
        FKorekceKPFrame1->UpdateFrame(1, -1);
        FVPodilFrame1->UpdateFrame(-1, -1);
        TStringList lines;
        for (int i = 0; i < 7; ++i)
            lines.Add(i >= 3 && i <= 5 ? kOutskirtsLater[i - 3] : kOutskirts[i]);
        KaMemo34->SetLines(&lines);
    }
}

const SelItem* TFPozemky4Frame::TypeTable(TKaGrid* grid) const
{
    // These four grids use the tables of index 5 under whichever decree is set.
    if (grid == KaGrid2) return Stav1TypeTable(5);
    if (grid == KaGrid4) return Stav2TypeTable(5);
    if (grid == KaGrid3) return Stav3TypeTable(5);
    if (grid == KaGrid5) return JineTypeTable(5);
    if (grid == KaGrid6) {
        // The water kinds follow the decree; outside these three none.
        const unsigned char d = Decree();
        if (d == 5) return VodniTypeTable(5);
        // Index 7 shares the table of 6.
        if (d == 6 || d == 7) return VodniTypeTable(6);
    }
    return nullptr;
}

bool TFPozemky4Frame::MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const
{
    if (grid != KaGrid3)
        return false;
    // 0xFFFF stands for a row without an element and matches neither 3 nor 0, so its column 10 is
    // read-only and its column 12 hidden.
    const unsigned kind = element ? element->GetByte("Typ") : 0xFFFF;
    if (col == 10) {
        enabled = kind == 3 ? ecEditable : ecReadOnly;
        return true;
    }
    // Column 12 is the Min column the constructor appended. A row of kind 0 edits it while its
    // column 10 is read-only; for kind 3 column 10 is editable and this cell hidden.
    if (col == 12) {
        enabled = kind == 0 ? ecEditable : ecHidden;
        return true;
    }
    return false;
}
