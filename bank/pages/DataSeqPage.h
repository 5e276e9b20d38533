// What the list pages of the bank estimate share: the heading above the list
// and the data sequence's five events bound to the page's handlers of the
// usual names (KaDataSeq1SetColumns, ...FillItems, ...UpdateItem,
// ...CreateItem, ...CreateInterface).
#pragma once

#include "Kalix/lists/KaDataSeq.h"
#include "platform/vcl/StdCtrls.h"

namespace bankpages {

template <class Page>
TLabel* MakeListHeading(Page* page, const char* caption)
{
    auto* label = new TLabel(page);
    label->SetParent(page);
    label->SetCaption(caption);
    label->SetBounds(8, 8, 400, 20);
    return label;
}

template <class Page>
void BindDataSeqEvents(Page* page, TKaDataSeq* seq)
{
    seq->OnSetColumns = [page](TObject* s, void* d) { page->KaDataSeq1SetColumns(s, d); };
    seq->OnFillItems = [page](TObject* s, TListItems* i, TKaList* o, void* d) { page->KaDataSeq1FillItems(s, i, o, d); };
    seq->OnUpdateItem = [page](TObject* s, TListItem* l, void* d) { page->KaDataSeq1UpdateItem(s, l, d); };
    seq->OnCreateItem = [page](TObject* s, TKaList* o, TKaBasic* src, TKaBasic*& dest) {
        page->KaDataSeq1CreateItem(s, o, src, dest);
    };
    seq->OnCreateInterface = [page](TObject* s, TKaBasic* i) { page->KaDataSeq1CreateInterface(s, i); };
}

}  // namespace bankpages
