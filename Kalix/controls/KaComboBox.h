// TKaComboBox: the data-bound combo box. A drop-down list of texts (plain,
// with 32 x 32 icons or with pictures of an image list), optionally with a
// text part that can be typed into. It binds two items at once: the String
// item named by Reference receives the text, the integer item named by
// ReferenceInt the 16-bit value of the chosen entry. Mostly a grid's pattern:
// the grid copies it into the current cell and fills its list.
//
// TKaSimpleComboBox: a plain drop-down list that tells when its list's
// selection ends.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Kalix/controls/KaWinControl.h"
#include "platform/vcl/ImgList.h"

// Private messages of the combo box: keys and characters of the text part.
constexpr UINT WM_EDITKEYDOWN = WM_USER + 103;
constexpr UINT WM_EDITCHAR = WM_USER + 104;
constexpr UINT WM_COMBOEDITED = WM_USER + 105;

typedef std::function<void(TObject* Sender, int CurSel)> TKaComboSelectedEvent;
// MsgText is the message shown when Result comes back false (at most 199
// characters are shown).
typedef std::function<void(TObject* Sender, const AnsiString& Text, AnsiString& MsgText, bool& Result)>
    TKaComboValidateEvent;
typedef std::function<void(TObject* Sender, const AnsiString& Value, bool FromLoaded)> TKaComboChangeDataEvent;
typedef std::function<void(TObject* Sender, std::int32_t Value, bool FromLoaded)> TKaComboChangeDataIntEvent;

class TKaComboBox : public TKaWinControl {
public:
    enum eType { tStrings, tIcons, tImageList };
    enum eIntType { itByte, itWord, itDWord, itInt8, itInt16, itInt32 };

    explicit TKaComboBox(TComponent* AOwner);
    ~TKaComboBox() override;

    eType Type() const { return FType; }
    void SetType(eType v);
    void SetTypeStrings() { SetType(tStrings); }
    void SetTypeIcons() { SetType(tIcons); }
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* v);
    bool Sorted() const { return FSorted; }
    void SetSorted(bool v);
    bool WriteInEdit() const { return FWriteInEdit; }
    void SetWriteInEdit(bool v);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int v);
    const AnsiString& ReferenceInt() const { return FReferenceInt; }
    void SetReferenceInt(const AnsiString& v) { FReferenceInt = v; }
    eIntType IntType() const { return FIntType; }
    void SetIntType(eIntType v) { FIntType = v; }
    bool allowedNaN() const { return FAllowedNaN; }
    void SetallowedNaN(bool v) { FAllowedNaN = v; }

    TNotifyEvent OnDropDown;
    TNotifyEvent OnSelChange;
    TKaComboSelectedEvent OnSelected;
    TNotifyEvent OnEnterDown;
    TKaComboValidateEvent OnValidate;
    TKaComboChangeDataEvent OnChangeData;
    TKaComboChangeDataIntEvent OnChangeDataInt;

    // The list.
    int AddString(const AnsiString& Text);
    // A text with the item datum image << 16 | value.
    int AddItem(const AnsiString& Text, unsigned short Value, unsigned short Image);
    // A text with a 32 x 32 icon (the box keeps a copy of the picture).
    int AddIcon(const AnsiString& Text, const TBitmap* Icon);
    // An icon from a picture file, or from the program's Graphics folder by
    // resource name or number; an entry without icon when it cannot be read.
    int AddIcon(const AnsiString& Text, const AnsiString& FileName);
    int AddIcon(const AnsiString& Text, unsigned ResourceId);
    int AddIconFromResource(const AnsiString& Text, const AnsiString& ResourceName);
    int GetCurSel();
    void SetCurSel(int Index);
    int GetCount();
    void ResetContent();
    AnsiString GetCurSelText();
    // The low 16 bits of the current entry's item datum.
    unsigned short GetSelIndex();
    std::uintptr_t GetItemData(int Index);
    void SetDroppedWidth(int Width);
    int GetDroppedWidth();
    bool DroppedDown();
    void SetDroppedDown(bool v);
    // The caret at the start (nothing selected) or at the end of the text part.
    bool CursorOnBegin();
    bool CursorOnEnd();
    // Sizes the box so that its dropped list shows every entry.
    void AdjustDropDown();
    // The height of the box's window with its dropped list, as AdjustDropDown
    // and ResizeControl set it (the field's height before either ran).
    int DroppedWindowHeight() const { return FWindowHeight > 0 ? FWindowHeight : Height(); }
    // Stores the current entry's value into the integer item.
    bool SetDataInt();

    // TKaWinControl
    void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag) override;
    bool ResizeControl(int XPercent, int YPercent) override;
    void SetEdited() override;
    void SetActive() override;
    void SetInactive() override;
    void GetData() override;
    // Value points to an AnsiString; none: the window's text.
    bool SetData(void* Value, eSetOperation Operation) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0);
    // The handling of a key or character in the text part.
    LRESULT EditKeyDown(Word key);
    void EditChar(char ch);
    void ToggleList();
    void DrawItem(DRAWITEMSTRUCT& dis);
    int AddWithData(const AnsiString& Text, std::uintptr_t Data);
    void WriteInt(TKaDataObject* data, std::uint16_t v);

    eType FType = tStrings;
    TCustomImageList* FImages = nullptr;
    bool FSorted = false;
    bool FWriteInEdit = false;
    int FItemHeight = 16;
    AnsiString FReferenceInt;
    eIntType FIntType = itByte;
    bool FAllowedNaN = false;
    int FIconWidth = 16;
    int FIconHeight = 16;
    int FWindowHeight = 0;
    int FDroppedWidth = 0;
    // The icons of tIcons entries (their item data point at them).
    std::vector<std::unique_ptr<TBitmap>> FIcons;
};

typedef std::function<void(TObject* Sender)> TKaSelectionEndEvent;

class TKaSimpleComboBox : public TWinControl {
public:
    explicit TKaSimpleComboBox(TComponent* AOwner);
    TKaSelectionEndEvent OnSelectionEnd;
    TNotifyEvent OnChange;
    // The list.
    void AddItem(const AnsiString& Text);
    int ItemIndex();
    int Count();
    // Sets the item index, then fires OnChange.
    void SelectItem(int Index);
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
};
