// What named the title-deed items of an estimate that were taken out of
// their deeds (cut or deleted), kept beside the estimate's window until an
// item comes back with its "Index" (a cut item pasted back) and takes it
// back. The estimate's pages come and go as the valuer moves between them;
// the window stays while the estimate is open.
#pragma once

#include <cstdint>
#include <vector>

#include "bank/model/QZLVReferences.h"
#include "platform/vcl/Component.h"

class TKaReview;

class TLVReferencesAside : public TComponent {
public:
    explicit TLVReferencesAside(TComponent* AOwner);
    // The estimate's, made on first need; none without a window.
    static TLVReferencesAside* Of(TKaReview* review);
    // Sets aside what names the item (its links go, as its removal takes
    // them) and keeps it.
    void SetAside(TKaReview* review, std::uint32_t index);
    // The item is back on a deed: what was kept for it is given back and
    // forgotten.
    void GiveBack(TKaReview* review, std::uint32_t index);

private:
    std::vector<QZLVReferences> FKept;
};
