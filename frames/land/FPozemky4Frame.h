// The land frame of the decrees 173/2000, 338/2001 and 325/2002: the Kp
// correction, the outskirts deduction with its decree's wording, the
// building ban rows from 338/2001 and the water kinds of each decree.
#pragma once

#include "frames/land/FPozemkyBase.h"

class TFPozemky4Frame : public TFPozemkyFrameBase {
public:
    explicit TFPozemky4Frame(TComponent* AOwner);
    TKaMemo* KaMemo34 = nullptr;
    TKaPanel* Panel32 = nullptr;
    TKaPanel* Panel31 = nullptr;

    void UpdateFrame(Byte Decree) override;
    const SelItem* TypeTable(TKaGrid* grid) const override;
    unsigned short DescriptionContext() const override { return 17; }

protected:
    bool MemberCellRule(TKaGrid* grid, int col, TKaDataObject* element, eEnableCell& enabled) const override;
    void AddStav1Prefix() override;
};
