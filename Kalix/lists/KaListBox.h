// TKaListBox: the library's single-selection, owner-drawn list box. Each item
// has a text (at most 199 characters) and a 32-bit data word: bits 0-15 the
// caller's value, 16-23 an image index, 24-31 a font choice (non-zero: Font2);
// a separate map keeps a user pointer per item position.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Kalix/controls/KaWinControl.h"

class TCustomImageList;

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
    TCustomImageList* Images = nullptr;
    TCustomImageList* ImagesSelected = nullptr;
    bool Sorted = false;
    bool SelectOnMouseMove = false;
    bool AutoHeight = false;
    bool AutoWidth = false;
    bool VScrollBar = false;
    bool HScrollBar = false;
    eListBoxStyle Style = lbStandard;
    bool HideSelection = false;
    TFont* Font2() const { return FFont2.get(); }
    void SetFont2(TFont* v);
    int ItemHeight = 16;

    TNotifyEvent OnSelChange;
    TNotifyEvent OnEnterDown;
    TKaListBoxSelectedEvent OnSelected;
    TNotifyEvent OnClear;

    int AddString(const AnsiString& text);
    int AddItem(const char* text, unsigned short value, unsigned short high);
    int AddItem(const char* text, unsigned short value, unsigned char image, unsigned char font);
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
    // A drop of the selected item on the item under a point: copied before
    // it, or swapped with it.
    void DropAt(int x, int y, bool copy);
    int TopIndex() const { return FTopIndex; }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    bool OnEscape() override;
    bool OnCtrlEnter() override;
    void DblClick() override;
    void CreateWindowHandle(const TCreateParams& Params) override;

private:
    struct Item {
        AnsiString Text;
        unsigned long Data;
    };
    bool Valid(int i) const { return i >= 0 && i < GetCount(); }
    int Insert(int at, const AnsiString& text, unsigned long data);
    eType FType = tIcons;
    std::unique_ptr<TFont> FFont2;
    std::vector<Item> FItems;
    std::map<int, void*> FUserData;
    int FCurSel = -1;
    int FTopIndex = 0;
};
