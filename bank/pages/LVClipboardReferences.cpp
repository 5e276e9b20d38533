/*
 * Keeps what named a removed title-deed item for as long as the clipboard holds the same bytes as
 * that item. A removal stores the references with the item's serialized block in one static slot;
 * a later lookup compares the block with the clipboard again. A paste with the same index in the
 * same estimate empties the slot and gives them back.
 */
#include "bank/pages/LVClipboardReferences.h"

#include <string>
#include <utility>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadataobject.h"
#include "bank/model/QZLVReferences.h"
#include "model/Posudek.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Streams.h"

namespace {

// The clipboard's block of the item and what named the item.
struct Carried {
    std::string Block;
    QZLVReferences References;
};

Carried& carried()
{
    static Carried kept;
    return kept;
}

std::string clipboardBlock()
{
    if (!Clipboard()->HasFormat(ObjectClipboardFormat()))
        return {};
    return Clipboard()->GetBuffer(ObjectClipboardFormat());
}

// What is carried, while the clipboard still holds the block it came with.
Carried* current(TKaReview* review)
{
    Carried& c = carried();
    if (!review || c.Block.empty() || c.References.Estimate != review->Serial)
        return nullptr;
    // A changed clipboard ends the carrying for good: the slot is emptied, not just passed over.
    if (clipboardBlock() != c.Block) {
        c = Carried{};
        return nullptr;
    }
    return &c;
}

}  // namespace

void LVItemLeftDeed(TKaReview* review, TKaDataObject* removed)
{
    if (!review || !removed)
        return;
    // The references leave the estimate first, whatever the clipboard holds.
    QZLVReferences refs = SetAsideLVReferences(review, removed->GetDword("Index"));
    TMemoryStream stream;
    removed->Write(&stream);
    std::string block(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    if (block.empty() || clipboardBlock() != block)
        return;
    carried() = Carried{std::move(block), std::move(refs)};
}

bool LVItemPastedBack(TKaReview* review, std::uint32_t index)
{
    Carried* c = current(review);
    if (!c || c->References.Index != index)
        return false;
    // They are moved out before the reset, because c points into the slot.
    const QZLVReferences refs = std::move(c->References);
    carried() = Carried{};
    GiveBackLVReferences(review, refs);
    return !refs.Empty();
}

std::uint32_t LVIndexOnClipboard(TKaReview* review)
{
    const Carried* c = current(review);
    return c ? c->References.Index : 0xFFFFFFFFu;
}
