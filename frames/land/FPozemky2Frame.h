// The land frame of the decree 279/1997: the Kp and Ki sub-frame, building
// land by more paragraphs, six agricultural deductions and a price cell of
// the other building land that only a price-map plot edits.
#pragma once

#include "frames/land/FPozemkyBase.h"

class TFPozemky2Frame : public TFPozemkyFrameBase {
public:
    explicit TFPozemky2Frame(TComponent* AOwner);

    void UpdateFrame(Byte Decree) override;
    const SelItem* TypeTable(TKaGrid* grid) const override;
    unsigned short DescriptionContext() const override { return 17; }

protected:
    bool MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const override;
};
