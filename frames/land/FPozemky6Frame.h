// The land frame of the decree 640/2004: the frame of 540/2002 in the
// paragraphs of 640/2004, with the sports-ground surcharges.
#pragma once

#include "frames/land/FPozemkyBase.h"

class TFPozemky6Frame : public TFPozemkyFrameBase {
public:
    explicit TFPozemky6Frame(TComponent* AOwner);
    TKaSelection* KaSelection6 = nullptr;

    void UpdateFrame(Byte Decree) override;
    const SelItem* TypeTable(TKaGrid* grid) const override;

protected:
    bool MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const override;
    void AddFirstTabExtras() override;
};
