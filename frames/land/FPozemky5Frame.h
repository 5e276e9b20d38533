// The land frame of the decrees 540/2002 and 452/2003: the plot's position,
// built-up area and actual coverage on building land, a deduction on other
// land rows.
#pragma once

#include "frames/land/FPozemkyBase.h"

class TFPozemky5Frame : public TFPozemkyFrameBase {
public:
    explicit TFPozemky5Frame(TComponent* AOwner);
    TKaSelection* KaSelection6 = nullptr;

    void UpdateFrame(Byte Decree) override;
    const SelItem* TypeTable(TKaGrid* grid) const override;

protected:
    bool MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const override;
    void AddFirstTabExtras() override;
};
