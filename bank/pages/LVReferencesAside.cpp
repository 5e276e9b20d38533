/*
 * Keeps, per estimate window, the references of items taken off their deeds until the items
 * return. Of finds the store again by its component name, so that name must not change; SetAside
 * and GiveBack match entries by Index.
 */
#include "bank/pages/LVReferencesAside.h"

#include <algorithm>

#include "Kalix/controls/KaForm.h"
#include "model/Posudek.h"

namespace {
const char* const kName = "LVReferencesAside";
}

TLVReferencesAside::TLVReferencesAside(TComponent* AOwner) : TComponent(AOwner) { SetName(kName); }

TLVReferencesAside* TLVReferencesAside::Of(TKaReview* review)
{
    TComponent* window = review ? review->Window : nullptr;
    if (!window)
        return nullptr;
    if (auto* kept = dynamic_cast<TLVReferencesAside*>(window->FindComponent(kName)))
        return kept;
    return new TLVReferencesAside(window);
}

void TLVReferencesAside::SetAside(TKaReview* review, std::uint32_t index)
{
    QZLVReferences refs = SetAsideLVReferences(review, index);
    // An older entry for the same Index goes first, so at most one is kept, and an empty new
    // result leaves none.
    FKept.erase(std::remove_if(FKept.begin(), FKept.end(), [index](const QZLVReferences& r) { return r.Index == index; }),
                FKept.end());
    if (!refs.Empty())
        FKept.push_back(std::move(refs));
}

void TLVReferencesAside::GiveBack(TKaReview* review, std::uint32_t index)
{
    const auto at =
        std::find_if(FKept.begin(), FKept.end(), [index](const QZLVReferences& r) { return r.Index == index; });
    if (at == FKept.end())
        return;
    const QZLVReferences refs = std::move(*at);
    // Forgotten before it is given back; refs holds the moved content by then.
    FKept.erase(at);
    GiveBackLVReferences(review, refs);
}
