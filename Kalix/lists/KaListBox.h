// TKaListBox: the library's single-selection, owner-drawn list box. Each item
// has a text (at most 199 characters) and a 32-bit data word: bits 0-15 the
// caller's value, 16-23 an image index, 24-31 a font choice (non-zero: Font2);
// in an icon list box the whole word is an icon's handle value. A separate
// map keeps a user pointer per item position.
//
// The list box takes part in the focus navigation of the data-bound
// controls: Up on the first item and Down on the last leave it, Escape and
// Ctrl+Enter close the owning form, and with Ctrl held (or with
// SelectOnMouseMove) a press starts dragging the selected item inside the
// list: the left button swaps it with the item it is dropped on, the right
// button copies it there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Kalix/controls/KaWinControl.h"

class TCustomImageList;
class TScrollBar;

enum eType : Byte { tStrings = 0, tIcons = 1, tImageList = 2 };
enum eListBoxStyle : Byte { lbStandard = 0, lbOwnerDrawFixed = 1, lbOwnerDrawVariable = 2 };

typedef std::function<void(TObject* Sender, int CurSel)> TKaListBoxSelectedEvent;

class TKaListBox : public TKaWinControl {
public:
    static constexpr int MaxItemText = 199;

    explicit TKaListBox(TComponent* AOwner);
    ~TKaListBox() override;

    eType Type() const { return FType; }
    void SetType(eType v);
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* v);
    TCustomImageList* ImagesSelected() const { return FImagesSelected; }
    void SetImagesSelected(TCustomImageList* v);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool v) { FSorted = v; }
    bool SelectOnMouseMove() const { return FSelectOnMouseMove; }
    void SetSelectOnMouseMove(bool v) { FSelectOnMouseMove = v; }
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool v) { FAutoHeight = v; }
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool v) { FAutoWidth = v; }
    bool VScrollBar() const { return FVScrollBar; }
    void SetVScroll(bool v);
    bool HScrollBar() const { return FHScrollBar; }
    void SetHScroll(bool v) { FHScrollBar = v; }
    eListBoxStyle Style() const { return FStyle; }
    void SetStyle(eListBoxStyle v) { FStyle = v; }
    bool HideSelection = false;
    TFont* Font2() const { return FFont2.get(); }
    void SetFont2(TFont* v);
    int IconWidth() const { return FIconWidth; }
    int IconHeight() const { return FIconHeight; }

    TNotifyEvent OnSelChange;  // kept for forms that assign it; never fired
    TNotifyEvent OnEnterDown;
    TKaListBoxSelectedEvent OnSelected;
    TNotifyEvent OnClear;

    int AddString(const AnsiString& text);
    int AddItem(const char* text, unsigned short value, unsigned short high);
    int AddItem(const char* text, unsigned short value, unsigned char image, unsigned char font);
    // Icon items: the data word is the icon's handle value. An icon loaded
    // from a file belongs to the list box (freed with it); a handle passed
    // in stays the caller's; resource icons are shared.
    int AddIcon(const char* text, void* icon);
    int AddIcon(const char* text, const char* fileName);
    int AddIcon(const char* text, unsigned int resourceId);
    int AddIconFromResource(const char* text, const char* name);
    void UpdateItem(const char* text, unsigned short index, unsigned short high);
    bool ChangeItem(int index, const AnsiString& text, unsigned long data);
    bool ChangeItemData(int index, unsigned long data);
    int GetCount() const { return static_cast<int>(FItems.size()); }
    int GetCurSel() const { return FCurSel; }
    int SetCurSel(int index, bool scrollToTop);
    AnsiString GetItemText(int index) const;
    AnsiString GetCurSelText() const { return GetItemText(FCurSel); }
    long GetItemData(int index) const;
    long GetCurSelData() const { return GetItemData(FCurSel); }
    void Clear();
    bool DeleteItem(int index);
    bool SwapItems(int a, int b);
    bool CopyItem(int from, int to);
    bool SetUserData(int index, void* data);
    void* GetUserData(int index) const;
    int ItemUnderPoint(int x, int y) const;
    int ItemAtPos(int x, int y) const;
    void PerformAutoSizing();
    void PerformAutoSizingVariable();

    // The height of an item as the list box measures it.
    int ItemHeight(int index = 0) const;
    // The rectangle of an item in client coordinates, as scrolled; empty
    // for an index outside.
    TRect ItemRect(int index) const;
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);
    // The vertical scroll bar while VScrollBar is on and the items do not
    // fit; none otherwise.
    TScrollBar* VerticalBar() const;
    // The copy-on-drop flag the last press that started a drag set.
    bool CopyOnDrop() const { return FCopyOnDrop; }

protected:
    void Paint() override;
    void WndProc(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DragDrop(TObject* Source, int X, int Y) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct Item {
        AnsiString Text;
        unsigned long Data;
    };
    bool Valid(int i) const { return i >= 0 && i < GetCount(); }
    bool VariableHeights() const { return FType != tStrings && FStyle == lbOwnerDrawVariable; }
    int Insert(int at, const AnsiString& text, unsigned long data);
    // Appends, or with Sorted inserts at the text's sorted place.
    int Append(const AnsiString& text, unsigned long data);
    int AddIconHandle(const char* text, void* icon);
    // The list box's own keys; answers whether the key goes on to the
    // data-bound control's handling.
    bool ListKeyDown(Word key);
    void FocusEntered(HWND previous);
    void ScrollIntoView(int index);
    int VisibleItemCount(int top) const;
    // The highest top index that still fills the client area.
    int MaxTopIndex() const;
    // The width the items are drawn in (the scroll bar takes the rest).
    int ItemsWidth() const;
    void UpdateScrollBar();
    void DrawItem(TCanvas* canvas, int index, const TRect& rect, bool focused, int& widest);
    eType FType = tIcons;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FImagesSelected = nullptr;
    bool FSorted = false;
    bool FSelectOnMouseMove = false;
    bool FAutoHeight = false;
    bool FAutoWidth = false;
    bool FVScrollBar = false;
    bool FHScrollBar = false;
    eListBoxStyle FStyle = lbStandard;
    std::unique_ptr<TFont> FFont2;
    int FIconWidth = 16;
    int FIconHeight = 16;
    bool FCopyOnDrop = false;
    std::vector<Item> FItems;
    std::map<int, void*> FUserData;
    std::vector<HICON> FOwnedIcons;
    int FCurSel = -1;
    int FTopIndex = 0;
    TScrollBar* FBar = nullptr;
    bool FUpdatingBar = false;
    // The height of a text item, for the font it was measured in.
    mutable int FTextHeight = 0;
    mutable TFontData FMeasuredFont;
};
