// What the frames with lists of nested valued objects share (the flat's
// accessories, the parts of a multi-building, the cost valuations of the
// income method): a new row's own valued object, and opening a row in the
// multi-building item dialog.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/Component.h"
#include "shell/ObjectValuation.h"

class TKaCustomFrame;
class TWinControl;
class TKaDataObject;
class TKaList;
class TKaListView;
class TKaMethod;
class TKaMethodDesc;
class TKaObject;

// Gives the new row its own valued object, bound to the review, alternative
// and part of the owning window's object. With a descriptor the object gets
// one method of it, on its first variant, so that the item dialog opens on
// a method. Returns the object (owned by the row); none without a row.
TKaObject* AddNestedObject(TComponent* frame, TKaDataObject* row, TKaMethodDesc* descriptor);

// Opens the multi-building item dialog for the row of the list view's list;
// none when the row or its object is missing.
void OpenNestedObject(TKaListView* view, TKaList* list, TKaDataObject* row);

// A read-only list view of the rows of `reference`: their "Nazev" under
// `nameCaption` and their "Cena", each row's "Status" icon, and a blue last
// line `addText` that adds a row.
TKaListView* NestedObjectListView(TComponent* owner, TWinControl* parent, const char* name, const char* reference,
                                  int left, int top, int width, int height, const char* nameCaption, int nameWidth,
                                  const char* addText);

// The prices the list views of nested objects show: each row's "Cena" as
// the calculation of the method (on a view of the review, as F9 calculates
// it) leaves it, not as the document stores it. A row an older version
// stored as 0 shows what the calculation counts. Owned by the frame whose
// data object is the method's input; the copy is taken anew whenever a list
// view reads its rows (a part edited in its dialog is priced again) and
// handed in by F9.
class TNestedPrices : public TComponent, public TCalculatedFiguresFrame {
public:
    explicit TNestedPrices(TKaCustomFrame* frame);
    // Shows the view's price column from the calculated copy.
    void Watch(TKaListView* view);
    void ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated) override;

private:
    void ColumnText(TKaListView* view, int index, int column, AnsiString& text);
    TKaCustomFrame* FFrame;
    std::vector<TKaListView*> FViews;
    bool FHanded = false;
};
