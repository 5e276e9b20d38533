// The land frame of the decree 127/1999: the frame of 279/1997 with more
// kinds of building land and the "Omezit cenu na 40 Kč" box of the other
// building land.
#pragma once

#include "frames/land/FPozemkyBase.h"

class TFPozemky3Frame : public TFPozemkyFrameBase {
public:
    explicit TFPozemky3Frame(TComponent* AOwner);

    void UpdateFrame(Byte Decree) override;
    const SelItem* TypeTable(TKaGrid* grid) const override;
    unsigned short DescriptionContext() const override { return 17; }

protected:
    bool MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const override;
};
