// The land frame of the decrees 178/1994 and 295/1995: the ownership share on
// the first tab, no location coefficient; both decrees show the same frame.
#pragma once

#include "frames/land/FPozemkyBase.h"

class TFPozemky1Frame : public TFPozemkyFrameBase {
public:
    explicit TFPozemky1Frame(TComponent* AOwner);

    void UpdateFrame(Byte Decree) override;
    const SelItem* TypeTable(TKaGrid* grid) const override;
    unsigned short DescriptionContext() const override { return 17; }
};
