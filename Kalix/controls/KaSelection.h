// TKaSelection: the choice field. A one-line field that shows the text of
// the current choice and, when clicked (or on Enter), opens a pop-up menu of
// the alternatives. The alternatives come from a static choice table
// (SelItem entries, groups becoming submenus) or, for code-book items, from
// a code-book table (BookCodeItem entries); the owner supplies the table on
// demand through OnSetParams. The field writes the chosen key (or the chosen
// entry's code text) into its item with undo, and announces it.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "Kalix/controls/KaCodeBookProvider.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadefs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

typedef std::function<void(TObject* Sender, bool ClickOnIcon)> TKaSelExecuteEvent;
typedef std::function<void(TObject* Sender, std::int32_t Value, bool& CanChange)> TKaSelCanChangeEvent;
typedef std::function<void(TObject* Sender, DWORD Index)> TKaSelChangeEvent;
typedef std::function<void(TObject* Sender, std::int32_t Value, bool FromLoaded)> TKaSelChangeDataEvent;
typedef std::function<void(TObject* Sender, SelItem* Items)> TKaSelEraseDataEvent;
typedef std::function<void(TObject* Sender, BookCodeItem* Items)> TKaSelEraseSpecDataEvent;

class TKaSelection : public TKaWinControl {
public:
    // The type of the bound item; itBookCode binds a code-book item.
    enum eSelectionIntType { itByte, itWord, itDWord, itInt8, itInt16, itInt32, itBookCode };

    explicit TKaSelection(TComponent* AOwner);
    ~TKaSelection() override;

    // Properties.
    eSelectionIntType IntType = itByte;
    // A value written (SetData) that the table does not hold is stored as the
    // type's no-value. Reading (GetData) never writes: an unknown stored key
    // stays as it is and is shown as "Neuvedeno".
    bool ResetData4Unknown = true;
    bool AlwaysSetParams = false;
    bool AlwaysChange = false;
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool v);
    bool EnableFullText = false;
    bool AutoEraseData = false;
    bool CaretInvisible = true;
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* v);
    int MenuBreakCount = 0;

    TNotifyEvent OnSetParams;
    TKaSelExecuteEvent OnExecute;
    TKaSelCanChangeEvent OnCanChange;
    TKaSelChangeEvent OnChange;
    TKaSelChangeDataEvent OnChangeData;
    TKaSelEraseDataEvent OnEraseData;
    TKaSelEraseSpecDataEvent OnEraseSpecData;
    // The key shown for a stored key (none: the stored key itself), for an
    // owner whose table names a stored key under another key; the shown key
    // is never written back, only a key the user picks is.
    std::function<std::int32_t(std::int32_t Stored)> OnShownKey;

    // Attaches a choice table (or a code-book table); with AutoEraseData the
    // table given up goes to OnEraseData (OnEraseSpecData) or is freed.
    void SetParams(SelItem* Table);
    void SetSpecParams(BookCodeItem* Table);
    SelItem* Params() const { return FTable; }
    BookCodeItem* SpecParams() const { return FBookTable; }
    // Fires OnSetParams.
    void UpdateParams();

    // The text of the current value ("Neuvedeno" when it is not in the table).
    void GetText(TKaString& Text);
    // The text of a key (for code books an entry's index); false and
    // "Neuvedeno" when there is no table or the key is not in it.
    bool CreateText(TKaString* Text, unsigned Key);
    // Searches the choice table from an index (see the class comment).
    bool FindTextA(TKaString* Text, unsigned Key, unsigned Start);
    // Selects the first choice (see SetFirst in the unit).
    void SetFirst(bool Keep);
    int GetFirstId();
    // The current value: the key last read or written (the entry's index for
    // code books, -1 when the stored code is not in the table).
    std::int32_t CurrentValue() const { return FCurrent; }

    // Builds and shows the menu of the alternatives.
    void Launch();
    // Builds one level of the menu into the parent item (the top level into
    // the menu's items); the index is shared by the levels of one build.
    void MyCreateMenu(TMenuItem* Parent, unsigned& Index);
    // Frees the bitmaps made for the last menu's images.
    void zahodMojeBitmapy();
    // The menu of the last opening (none before the first and after the
    // field became inactive).
    TPopupMenu* Menu() const { return FMenu; }
    // Whether a menu item starts a new menu column.
    bool StartsColumn(const TMenuItem* Item) const { return FColumnStarts.count(Item) != 0; }
    size_t MenuBitmapCount() const { return FBitmaps.size(); }
    bool MenuOpen() const { return FMenuOpen; }

    // The number of menu rows that fit on the screen, shared by all fields
    // (computed when the first field's window is created); tests set it.
    static int MaxMenuItems();
    static void SetMaxMenuItems(int v);

    // TKaWinControl
    void CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag) override;
    void SetEdited() override;
    void SetActive() override;
    void SetInactive() override;
    void GetData() override;
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void CMEnabledChanged(TMessage& Message) override;

    std::shared_ptr<TKaUndoValue> UndoValue() override;
    Byte UndoValueKind() const override { return 0; }
    const char* UndoDescription() const override;
    void RestoreUndoValue(const TKaUndoItem& Item) override;

private:
    // The choice table, asking OnSetParams when none is attached (or always
    // when `always`); none when the owner supplies none.
    SelItem* ObtainTable(bool always);
    BookCodeItem* ObtainBookTable();
    // Shows a text in the field (and fits the width to it).
    void ShowText(const TKaString& text);
    void FitWidth();
    // A key chosen from the menu.
    void Pick(std::uint32_t key);
    void DestroyMenu();
    void BuildLevel(TMenuItem* parent, const SelItem* table, unsigned& index);
    bool FindIn(const SelItem* table, unsigned key, unsigned& index, TKaString* text);
    std::int32_t ReadItem(TKaDataObject* data);
    void WriteItem(TKaDataObject* data, std::int32_t value);
    std::int32_t Sentinel() const;
    void ReleaseTable();
    void ReleaseBookTable();
    void ApplyStateColors();

    bool FAutoWidth = true;
    TCustomImageList* FImages = nullptr;
    SelItem* FTable = nullptr;
    bool FTableShared = false;  // the table came from a pattern: never freed here
    BookCodeItem* FBookTable = nullptr;
    std::int32_t FCurrent = 0;
    TPopupMenu* FMenu = nullptr;
    bool FMenuOpen = false;
    std::vector<std::unique_ptr<TBitmap>> FBitmaps;
    std::set<const TMenuItem*> FColumnStarts;
    // The temporary table of a code-book menu, for the build only.
    std::vector<SelItem> FBuildTable;
    bool FFitting = false;
};
