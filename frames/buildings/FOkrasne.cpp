// The ornamental-plant picker.
#include "frames/buildings/FOkrasne.h"

#include <cstdint>
#include <functional>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kastring.h"
#include "Kalix/lists/KaListView.h"
#include "methods/PorostyTables.h"

namespace {

// The plants the program carries. Rows are added here as the list is
// completed; ids stay unique, groups are keys of the newer ornamental kinds.
OrnamentalPlant kPlants[] = {
    {0, 0, 1, "Acer negundo", "javor jasanolistý"},
    {0, 0, 2, "Ailanthus altissima", "pajasan žláznatý"},
    {21, 0, 495, "Thujopsis dolabrata cv.", "zeravinec japonský kultivary"},
};
// Taken from the array itself, so a row added to the table needs no other change here.
constexpr std::size_t kPlantCount = sizeof kPlants / sizeof kPlants[0];

// Shared by the whole process, so a picker opened later starts with the order last clicked.
int g_sortMode = 0;

// Whether a sorts after b in the mode.
bool after(const OrnamentalPlant& a, const OrnamentalPlant& b, int mode)
{
    // The comparisons are strict: equal rows do not count as out of order, which is what keeps the
    // sort stable.
    switch (mode) {
    case 1: return str_cmp(a.Latin, b.Latin) > 0;
    case 2: return a.Group > b.Group;
    default: return str_cmp(a.Czech, b.Czech) > 0;
    }
}

// The list view of the picker: a click on a header, a double click and
// Enter go to the form.
class TOkrasneListView : public TKaListView {
public:
    explicit TOkrasneListView(TComponent* owner) : TKaListView(owner) {}
    std::function<void(TListColumn*)> OnColumn;
    std::function<void()> OnChoose;

protected:
    void ColClick(TListColumn* column) override
    {
        if (OnColumn)
            OnColumn(column);
    }
    void DblClick() override
    {
        // The base class's double click may run handlers that destroy this view. The token is
        // taken beforehand and tested before OnChoose, a member, is read.
        std::weak_ptr<int> alive = AliveToken();
        TKaListView::DblClick();
        if (!alive.expired() && OnChoose)
            OnChoose();
    }
    void KeyDown(Word& Key, TShiftState Shift) override
    {
        // Enter is used up here: the key is cleared and the base class does not see it.
        if (Key == VK_RETURN) {
            Key = 0;
            if (OnChoose)
                OnChoose();
            return;
        }
        TKaListView::KeyDown(Key, Shift);
    }
};

}  // namespace

OrnamentalPlant* OrnamentalPlantTable()
{
    return kPlants;
}

std::size_t OrnamentalPlantCount()
{
    return kPlantCount;
}

const OrnamentalPlant* OrnamentalPlantAt(int index)
{
    // With three rows, 0 to 2 give a plant and -1 or 3 gives null.
    if (index < 0 || static_cast<std::size_t>(index) >= kPlantCount)
        return nullptr;
    return &kPlants[index];
}

int TFOkrasne::SortMode()
{
    return g_sortMode;
}

void TFOkrasne::SetSortMode(int mode)
{
    // Any other mode is ignored and the previous one stays.
    if (mode >= 0 && mode <= 2)
        g_sortMode = mode;
}

void TFOkrasne::SortTable(int mode)
{
    // Besides saving work, this keeps the subtraction below from wrapping round on an empty table.
    if (kPlantCount < 2)
        return;
    std::size_t low = 0;
    std::size_t high = kPlantCount - 1;
    // The forward pass carries the greatest row to high and the backward pass the smallest to low,
    // so the unsorted range shrinks from both ends.
    while (low < high) {
        bool swapped = false;
        for (std::size_t i = low; i < high; ++i)
            if (after(kPlants[i], kPlants[i + 1], mode)) {
                std::swap(kPlants[i], kPlants[i + 1]);
                swapped = true;
            }
        // A forward pass without a swap proves the remaining range is in order.
        if (!swapped)
            break;
        --high;
        for (std::size_t i = high; i > low; --i)
            if (after(kPlants[i - 1], kPlants[i], mode))
                std::swap(kPlants[i - 1], kPlants[i]);
        ++low;
    }
}

TFOkrasne::TFOkrasne(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FOkrasne");
    SetCaption("Specifikace druhů a kultivarů okrasných dřevin");
    SetBorderStyle(bsSingle);
    SetBounds(0, 0, 640, 480);
    Position = poScreenCenter;
    // The local pointer keeps the derived type, since OnColumn and OnChoose are not members of the
    // TKaListView that KaListView1 points to.
    auto* list = new TOkrasneListView(this);
    KaListView1 = list;
    list->SetName("KaListView1");
    list->SetParent(this);
    list->SetBounds(0, 0, 640, 440);
    list->SetAlign(alClient);
    list->RowSelect = true;
    list->HideSelection = false;
    list->AutoHeight = false;
    list->RememberSelIndex = false;
    // The column order is also the order of the sort modes, because a click passes the column's
    // index to SetSortMode.
    for (const char* caption : {"Český název", "Latinský název", "Kategorie"}) {
        TListColumn* c = list->AddColumn();
        c->Caption = caption;
        c->Width = 200;
    }
    list->OnColumn = [this](TListColumn* c) { KaListView1ColumnClick(KaListView1, c); };
    list->OnChoose = [this] { Choose(); };
    auto* bottom = new TKaPanel(this);
    bottom->SetName("KaPanel1");
    bottom->SetParent(this);
    bottom->SetBevelOuter(bvNone);
    bottom->SetBounds(0, 440, 640, 36);
    bottom->SetAlign(alBottom);
    KaButton1 = new TKaButton(this);
    KaButton1->SetName("KaButton1");
    KaButton1->SetParent(bottom);
    KaButton1->SetCaption("Ok");
    KaButton1->SetBounds(270, 5, 100, 26);
    KaButton1->OnClick = [this](TObject* s) { KaListView1DblClick(s); };
}

void TFOkrasne::FillList()
{
    // Sorting comes before filling: each item stores its row's index, which is right only for the
    // order the table has now.
    SortTable(g_sortMode);
    // The array has to outlive the loop, which looks up each plant's group in it.
    std::unique_ptr<SelItem[]> groups = OrnamentalKindChoiceList(10);
    TListItems* items = KaListView1->Items();
    items->BeginUpdate();
    items->Clear();
    for (std::size_t i = 0; i < kPlantCount; ++i) {
        TListItem* item = items->Add();
        item->Caption = kPlants[i].Czech;
        item->SubItems()->Add(kPlants[i].Latin);
        const SelItem* group = FindSelItem(kPlants[i].Group, groups.get());
        item->SubItems()->Add(group && group->text2 ? group->text2 : "");
        item->Data = reinterpret_cast<void*>(static_cast<std::intptr_t>(i));
    }
    items->EndUpdate();
}

void TFOkrasne::Choose()
{
    TListItem* selected = KaListView1->Selected();
    if (!selected) {
        SetModalResult(mrCancel);
        return;
    }
    // The first row gives 8 and the third 10, so a choice cannot be mistaken for mrCancel. The
    // caller must look the plant up before the table is sorted again.
    SetModalResult(ChoiceBase + static_cast<int>(reinterpret_cast<std::intptr_t>(selected->Data)));
}

void TFOkrasne::KaListView1DblClick(TObject*)
{
    Choose();
}

void TFOkrasne::KaListView1KeyDown(TObject*, Word& Key, TShiftState)
{
    if (Key == VK_RETURN)
        Choose();
}

void TFOkrasne::KaListView1ColumnClick(TObject*, TListColumn* Column)
{
    for (int i = 0; i < KaListView1->ColumnCount(); ++i)
        if (KaListView1->Column(i) == Column) {
            SetSortMode(i);
            // The selection is dropped before the table is reordered, as its stored index would
            // then point to another plant.
            KaListView1->SetSelected(nullptr);
            FillList();
            return;
        }
}
