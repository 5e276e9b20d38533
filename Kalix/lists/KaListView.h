// TKaListView: a List item of the owner's data object shown as a report
// list, one line per element with its columns read from the element's items
// (ColumnReferences), optional icons and an optional add line.
#pragma once

#include <functional>
#include <memory>

#include "Kalix/core/Kacomdef.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StringList.h"

class TKaList;
class TKaDataObject;

typedef std::function<void(TObject* Sender, TKaList* List, TKaDataObject* Item)> TKaLVItemEvent;
typedef std::function<void(TObject* Sender, TKaList* List, TKaDataObject* Item, TKaDataObject* SrcItem, int Index)>
    TKaLVCopyItemEvent;
typedef std::function<void(TObject* Sender, TKaList* List, TKaDataObject* Item, bool& CanDelete)> TKaLVCanDeleteEvent;
typedef std::function<void(TObject* Sender, TKaDataObject* Item)> TKaLVGetDataObjectEvent;
// The text of a column of the line of the list's element at Index, as the
// list view made it from the element's item; the handler may show another.
typedef std::function<void(TObject* Sender, int Index, int Column, AnsiString& Text)> TKaLVColumnTextEvent;

class TKaListView : public TListView, public TKaNavigable {
public:
    explicit TKaListView(TComponent* AOwner);
    ~TKaListView() override;

    TKaLVItemEvent OnInsertItem;
    TKaLVCopyItemEvent OnCopyItem;
    TKaLVItemEvent OnCreateInterface;
    TKaLVItemEvent OnDeleteItem;
    TKaLVCanDeleteEvent OnCanDeleteItem;
    TKaLVGetDataObjectEvent OnGetDataObject;
    TKaLVColumnTextEvent OnColumnText;

    bool EnableAdding = false;
    TStringList* ColumnReferences() const { return FColumnReferences.get(); }
    void SetColumnReferences(TStrings* v);
    TWinControl* aaLeft = nullptr;
    TWinControl* aaRight = nullptr;
    TWinControl* aaUp = nullptr;
    TWinControl* aaDown = nullptr;
    eSkipOrder SkipOrder = soAlwaysAuto;
    AnsiString NaNRepresentation;
    TColor LastLineColor = clBlue;
    AnsiString LastLineText;
    AnsiString Reference;
    AnsiString Icon1Reference;
    AnsiString Icon2Reference;
    int LastLineIcon1Index = -1;
    int LastLineIcon2Index = -1;
    bool RememberSelIndex = true;
    bool AutoHeight = true;

    virtual void GetData();
    TListItem* InsertOneItem(int index, TListItem* src);
    void _InsertItem(TKaDataObject* element, TListItem* line);
    void _UpdateNumbering(unsigned from);
    void SetAutoHeight();
    bool OnVK_UP();
    bool OnVK_DOWN();
    bool OnVK_LEFT();
    bool OnVK_RIGHT();
    // The element index a line stands for; -1 for the add line.
    static int LineIndex(const TListItem* line);
    static bool IsAddLine(const TListItem* line) { return line && LineIndex(line) == -1; }
    // A list view without lines is no target of the focus moves.
    bool HasNoEntries() const override { return Items()->Count() == 0; }

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    bool CustomDrawItem(TListItem* Item) override;
    bool CustomDrawSubItem(TListItem* Item, int SubItem) override;
    void WndProc(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DblClick() override;
    void DoEnter() override;

private:
    TKaList* List();
    TKaDataObject* ElementOf(const TListItem* line);
    void DeleteLine(TListItem* line);
    void OpenFocused();
    std::unique_ptr<TStringList> FColumnReferences;
    // Where the last press or double click was.
    TPoint FLastPress{-1, -1};
};
