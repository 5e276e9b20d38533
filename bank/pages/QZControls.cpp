/*
 * Builds the bank pages' input controls in code and keeps dependent fields in step with the boxes
 * that govern them. The builders create a control under an owner and a parent, bind it to a data
 * item where they are given one, and return it for further settings. Choice lists are filled
 * later, when the field asks for its table. The remaining functions write or clear values and then
 * bring the visible fields in line with the data.
 */
#include "bank/pages/QZControls.h"

#include <algorithm>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kadataobject.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZUnitTables.h"
#include "platform/vcl/Graphics.h"

using kacontrols::Make;

namespace {
// A year without a value.
constexpr std::uint32_t kNoYear = 0xFFFFFFFFu;

// The SEL_END row must stay last in each of these tables: RadioRow, for one, counts entries up to
// it and knows no other bound.
SelItem g_orientation[] = {
    {0, "J", nullptr, 0xFFFF}, {1, "JV", nullptr, 0xFFFF}, {2, "JZ", nullptr, 0xFFFF}, {3, "S", nullptr, 0xFFFF},
    {4, "SV", nullptr, 0xFFFF}, {5, "SZ", nullptr, 0xFFFF}, {6, "V", nullptr, 0xFFFF}, {7, "Z", nullptr, 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};
SelItem g_use[] = {{1, "ano", nullptr, 0xFFFF}, {2, "ne", nullptr, 0xFFFF}, {3, "pouze z", nullptr, 0xFFFF},
                   {SEL_END, nullptr, nullptr, 0xFFFF}};
// Key 1 comes before key 0, so a row's position is not its value; code that needs the value has to
// take the key.
SelItem g_yesNo[] = {{1, "ano", nullptr, 0xFFFF}, {0, "ne", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF}};
SelItem g_houseKinds[] = {{0, "volně stojící", nullptr, 0xFFFF}, {1, "řadová vnitřní", nullptr, 0xFFFF},
                          {2, "řadová krajní", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF}};
}  // namespace

namespace qzcontrols {

SelItem* Orientations() { return g_orientation; }
SelItem* UseChoices() { return g_use; }
SelItem* YesNo() { return g_yesNo; }
SelItem* HouseKinds() { return g_houseKinds; }

TKaPanel* Panel(TComponent* owner, TWinControl* parent, const char* name, int width, int height)
{
    auto* p = Make<TKaPanel>(owner, parent, name, 0, 0, width, height);
    p->SetBevelOuter(bvNone);
    return p;
}

TKaCheckBox* Check(TComponent* owner, TWinControl* parent, const char* name, const char* text, const char* item,
                   int bit, int x, int y, int w)
{
    auto* c = Make<TKaCheckBox>(owner, parent, name, x, y, w, 20);
    c->SetCaption(text);
    c->SetReference(item);
    c->SetTextAlignment(taRight);
    // Bit 0 is a real bit, so only a negative number means "no bit"; such a box keeps the
    // control's own default type.
    if (bit >= 0) {
        c->IntType = TKaCheckBox::itDword;
        c->BitNr = bit;
    }
    return c;
}

TKaIntEdit* Year(TComponent* owner, TWinControl* parent, const char* name, const char* item, int min, int max, int x,
                 int y)
{
    auto* e = Make<TKaIntEdit>(owner, parent, name, x, y, 60, 21);
    e->SetReference(item);
    e->SetIntType(itDWord);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->UseNrSeparator = false;
    e->allowedNaN = true;  // no year: an empty field
    return e;
}

TKaSelection* Choice(TComponent* owner, TWinControl* parent, const char* name, const char* item, SelItem* table, int x,
                     int y, int w)
{
    auto* s = Make<TKaSelection>(owner, parent, name, x, y, w, 21);
    s->SetReference(item);
    // The handler keeps the bare table pointer and runs after this function has returned, so the
    // table has to live as long as the field. The static tables above do.
    if (table)
        s->OnSetParams = [s, table](TObject*) { s->SetParams(table); };
    return s;
}

TKaSelection* BookChoice(TComponent* owner, TWinControl* parent, const char* name, const char* item, int book, int x,
                         int y, int w)
{
    auto* s = Make<TKaSelection>(owner, parent, name, x, y, w, 21);
    s->IntType = TKaSelection::itBookCode;
    s->SetReference(item);
    // The handler keeps only the book's number and looks the table up on each request, so no table
    // pointer is held between requests.
    s->OnSetParams = [s, book](TObject*) { s->SetSpecParams(CodeBookTable(static_cast<eCodeBook>(book))); };
    return s;
}

// The row is laid out from left to right, each button starting 4 pixels after the one before. Two
// short entries at itemWidth 60 give buttons 56 wide at 4 and 64, and a group 128 wide. If the
// first caption measures 45 pixels, its button needs 45 + 19 + 6 = 70, so the second starts at 78
// and the group grows to 142.
TKaGroupBox* RadioRow(TComponent* owner, TWinControl* parent, const char* name, const SelItem* table, int x, int y,
                      int itemWidth)
{
    int n = 0;
    while (table[n].key != SEL_END)
        ++n;
    auto* g = Make<TKaGroupBox>(owner, parent, name, x, y, n * itemWidth + 8, 24);
    g->SetHideBorder(true);
    // Each button as wide as the row gives it, or as its caption needs (the
    // mark, its gap and the text) in the font it is shown with.
    TBitmap measure;
    int left = 4;
    for (int i = 0; i < n; ++i) {
        auto* r = Make<TKaRadioButton>(owner, g, (std::string(name) + "Button" + std::to_string(i)).c_str(), left, 2,
                                       itemWidth - 4, 20);
        r->SetCaption(table[i].text);
        // The index is the table key, not the position: the first button of YesNo() gets 1. The
        // button's name, in contrast, ends in its position.
        r->Index = static_cast<int>(table[i].key);
        measure.Canvas()->SetFont(r->Font());
        const int width = std::max(itemWidth - 4, measure.Canvas()->TextWidth(AnsiString(table[i].text)) + 19 + 6);
        r->SetWidth(width);
        left += width + 4;
    }
    // The width given at creation assumed equal buttons; this one follows the widths really used.
    g->SetWidth(left + 4);
    return g;
}

// The values go in through the fields' own SetData as edits, not straight into the data object, so
// the three fields show the layout without being read again.
void WriteFlatLayout(std::uint32_t flatType, TKaIntEdit* rooms, TKaIntEdit* kitchens, TKaCheckBox* kitchenette)
{
    const qzunits::FlatLayout layout = qzunits::LayoutOfFlatType(flatType);
    int r = layout.rooms;
    int k = layout.kitchens;
    Byte kk = layout.kitchenette ? 1 : 0;
    rooms->SetData(&r, sopWrite);
    kitchens->SetData(&k, sopWrite);
    kitchenette->SetData(&kk, sopWrite);
}

void CompleteReconstructionChanged(TKaDataObject* data, const char* yearItem, TKaIntEdit* year, TControl* yearLabel,
                                   bool ticked, bool fromLoaded)
{
    // Only a user's untick clears the year. While loading, the stored year is left alone, and the
    // enabling below still runs so that the fields start in the right state.
    if (!ticked && !fromLoaded && data) {
        data->SetDword(yearItem, kNoYear);
        year->GetData();
    }
    yearLabel->SetEnabled(ticked);
    year->SetEnabled(ticked);
}

void PartialReconstructionChanged(TKaDataObject* data, const char* bitsItem, const char* yearItem,
                                  std::initializer_list<TKaCheckBox*> bits, TKaIntEdit* year,
                                  std::initializer_list<TControl*> others, bool ticked, bool fromLoaded)
{
    if (!ticked && !fromLoaded && data) {
        // One write clears the bits of all the boxes, since they share this item. The boxes and
        // the year are read again only afterwards, or they would show the old values.
        data->SetDword(bitsItem, 0);
        data->SetDword(yearItem, kNoYear);
        for (TKaCheckBox* c : bits)
            c->GetData();
        year->GetData();
    }
    for (TKaCheckBox* c : bits)
        c->SetEnabled(ticked);
    year->SetEnabled(ticked);
    for (TControl* c : others)
        c->SetEnabled(ticked);
}

}  // namespace qzcontrols
