/*
 * Shows a list of places in a modal window and turns the row the user picks into the modal result.
 * PickMunicipality drives it: it creates the window, has FillList sort and show the records, runs
 * the window and then releases it if it still exists. Each row carries the number of its record,
 * and Choose reads that number back when a row is double-clicked or Enter is pressed. FitColumns
 * runs at the end of each filling that had records, because the widths depend on the texts shown.
 */
#include "tools/FObce.h"

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Kalix/core/Kaappstatut.h"
#include "platform/lexicon/Lexikon.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ListView.h"
#include "platform/lexicon/LexikonCollation.h"
#include "shell/ToolCommands.h"

namespace {
constexpr int kClientWidth = 620;
// Least widths, indexed by column in the constructor and in FitColumns, so a new column needs an
// entry here too.
constexpr int kColumnWidths[5] = {150, 150, 120, 130, 60};
}  // namespace

TFObce::TFObce(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Seznam nalezených obcí");
    Position = poMainFormCenter;
    SetClientWidth(kClientWidth);
    SetClientHeight(260);
    ListView1 = new TListView(this);
    ListView1->SetParent(this);
    ListView1->SetAlign(alClient);
    ListView1->RowSelect = true;
    ListView1->ReadOnly = true;
    ListView1->HideSelection = false;
    const char* captions[] = {"Část obce", "Název obce", "Okres", "Kraj", "PSČ"};
    for (int c = 0; c < 5; ++c) {
        TListColumn* col = ListView1->AddColumn();
        col->Caption = captions[c];
        col->Width = kColumnWidths[c];
    }
    ListView1->OnDblClick = [this](TObject*) { Choose(); };
    ListView1->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key == VK_RETURN) {
            Choose();
            key = 0;
        }
    };
    // The list takes the keys at once; Escape anywhere in the window closes
    // it as its close box does: nothing chosen.
    SetActiveControl(ListView1);
    // KeyPreview passes keys to the form before the focused list, which lets Escape work while the
    // list has the focus.
    KeyPreview = true;
    OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key == VK_ESCAPE) {
            SetModalResult(mrCancel);
            key = 0;
        }
    };
    Realign();
}

TFObce::~TFObce()
{
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
}

void TFObce::FillList(const TObceList* records)
{
    ListView1->Items()->Clear();
    if (!records)
        return;
    std::vector<const TObceList*> rows;
    // The array has no count: a record with a null CastObce ends it, so that terminator must be
    // there.
    for (const TObceList* r = records; r->CastObce; ++r)
        rows.push_back(r);
    // The list is sorted by its first column.
    std::stable_sort(rows.begin(), rows.end(), [](const TObceList* a, const TObceList* b) {
        return lexikon::CompareCzech(a->CastObce, b->CastObce) < 0;
    });
    for (const TObceList* r : rows) {
        TListItem* it = ListView1->Items()->Add();
        it->Caption = r->CastObce;
        // A place the lexicon ties to no municipality shows its own name.
        it->SubItems()->Add(r->Obec && *r->Obec ? r->Obec : r->CastObce);
        it->SubItems()->Add(r->Okres ? r->Okres : "");
        it->SubItems()->Add(r->Kraj ? r->Kraj : "");
        char psc[16];
        std::snprintf(psc, sizeof psc, "%u", static_cast<unsigned>(r->PSC));
        it->SubItems()->Add(psc);
        // The number itself is stored in the pointer-sized Data field, not an address; Choose
        // converts it back the same way.
        it->Data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(r->Value));
    }
    FitColumns();
    // With the first row selected, Enter picks it without any earlier click or arrow key.
    if (ListView1->Items()->Count() > 0) {
        ListView1->Items()->Item(0)->SetSelected(true);
        ListView1->Items()->Item(0)->SetFocused(true);
    }
}

void TFObce::FitColumns()
{
    // Every column as wide as its longest text ("Žďár nad Sázavou 1 -
    // Město"), never narrower than it was made; the window widens with them
    // as far as the screen allows.
    TBitmap measure;
    // The bitmap is never shown; it only lends a canvas that measures text in the list's font.
    measure.SetWidth(4);
    measure.SetHeight(4);
    measure.Canvas()->SetFont(ListView1->Font());
    const int room = 16;
    int total = 0;
    for (int c = 0; c < ListView1->ColumnCount(); ++c) {
        TListColumn* column = ListView1->Column(c);
        int need = std::max(kColumnWidths[c], measure.Canvas()->TextWidth(column->Caption) + room);
        for (int i = 0; i < ListView1->Items()->Count(); ++i) {
            TListItem* it = ListView1->Items()->Item(i);
            // Column 0 is the item's caption and column c is subitem c - 1; a missing subitem
            // counts as empty text.
            const AnsiString text = c == 0 ? it->Caption
                                    : c - 1 < it->SubItems()->Count() ? it->SubItems()->Strings(c - 1)
                                                                      : AnsiString();
            need = std::max(need, measure.Canvas()->TextWidth(text) + room);
        }
        column->Width = need;
        total += need;
    }
    ListView1->Invalidate();
    const int wanted = total + 24;
    // The upper bound must not fall below kClientWidth, since std::clamp needs ordered bounds. The
    // least column widths add up to 610, so wanted is at least 634; on a screen 1024 wide the
    // window stops growing at 944.
    const int most = Screen ? std::max(kClientWidth, Screen->Width() - 80) : wanted;
    SetClientWidth(std::clamp(wanted, kClientWidth, most));
}

void TFObce::Choose()
{
    TListItem* it = ListView1->Selected();
    if (!it)
        return;
    // The offset keeps a picked row apart from the ordinary modal codes: a row with value 25
    // answers 10025, while Escape answers mrCancel.
    SetModalResult(static_cast<int>(reinterpret_cast<std::uintptr_t>(it->Data)) + 10000);
}

int PickMunicipality(const TObceList* records)
{
    auto* picker = CreateComponent<TFObce>(Application);
    if (KalixBasedApplication)
        KalixBasedApplication->InsertPopupWnd(picker);
    picker->FillList(records);
    std::weak_ptr<int> alive = picker->AliveToken();
    const int result = RunToolModal(picker);
    // Closing may have released the window already.
    if (!alive.expired())
        delete picker;
    return result;
}
