// The object window: one valued object in its own MDI child, with the header
// frame and, below it, the frame of the current method's variant; and the
// dialog that edits one item of a multi-building list the same way.
#pragma once

#include <memory>

#include "Kalix/controls/KaForm.h"

class TKaObject;
class TKaMethod;
class TKaPanel;
class TImageList;
class TListItem;
class TKaListView;
class TShellSideBar;
class TShellSplitter;
class TSideBarItem;
class TFHeaderFrame;
class TVariantEntries;

// The object the next object window (multi-building dialog) takes; its
// record goes to the next form as its data object.
void SetPendingObject(TKaObject* object);
void SetPendingMultiObject(TKaObject* object);

// What the object window and the multi-building item dialog share: the
// object they show and the method whose variant's frame they show.
class TObjectWindowBase : public TKaForm {
public:
    TKaObject* Object() const { return FObject; }
    TKaMethod* CurrentMethod() const { return FMethod; }
    TControl* MethodFrame() const { return FFrame; }

protected:
    explicit TObjectWindowBase(TComponent* AOwner) : TKaForm(AOwner) {}
    // The method's frame, forgotten when it goes.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    TKaObject* FObject = nullptr;
    TKaMethod* FMethod = nullptr;
    TControl* FFrame = nullptr;
};

// Whether the window is an object window, which the main window's
// value-object command and status bar serve (the multi-building item
// dialog is none).
bool IsObjectWindow(TKaForm* window);
// The method shown by the object window (or multi-building item dialog)
// that is the component or owns it at any depth: the first such window
// among the component and its owners answers. None outside one.
TKaMethod* ObjectWindowMethod(TComponent* component);

class TFObjekt : public TObjectWindowBase {
public:
    explicit TFObjekt(TComponent* AOwner);
    ~TFObjekt() override;

    TShellSideBar* dxSideBar1 = nullptr;
    TShellSplitter* Splitter1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TFHeaderFrame* FHeaderFrame1 = nullptr;
    TImageList* KaImageList1 = nullptr;

    // The line of the list that shows the object (set by the opener).
    TListItem* ListItem = nullptr;

    void ShowHeader();

    void FHeaderFrameLVSelectionSetParams(TObject* Sender);
    void FHeaderFrame1MetSelectionSetParams(TObject* Sender);
    void FHeaderFrame1MetSelectionChangeData(TObject* Sender, int Value, bool FromLoaded);
    void FHeaderFrame1VarSelectionSetParams(TObject* Sender);
    void FHeaderFrame1VarSelectionChangeData(TObject* Sender, int Value, bool FromLoaded);
    void FHeaderFrame1KaStringEdit1ChangeData(TObject* Sender, const TKaString& Value, bool FromLoaded);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void dxSideBar1ItemClick(TObject* Sender, TSideBarItem* Item);

private:
    // Re-types the method to the variant at the position and places the
    // variant's frame.
    void PlaceVariant(int position);
    bool FOpening = true;
    // What the valuer entered, for the question before a variant change.
    std::unique_ptr<TVariantEntries> FEntries;
};

class TFObjekt4Multi : public TObjectWindowBase {
public:
    explicit TFObjekt4Multi(TComponent* AOwner);
    ~TFObjekt4Multi() override;

    // "OK-Zavřít" at the left, as in the object window: the dialog closes
    // through its close query, as by its close box.
    TShellSideBar* dxSideBar1 = nullptr;
    TImageList* KaImageList1 = nullptr;
    // The client panel: the header at its top, the method frame below it.
    TKaPanel* KaPanel1 = nullptr;
    TFHeaderFrame* FHeaderFrame1 = nullptr;
    // The list view that opened the dialog and the row's position in its list.
    TKaListView* ListView = nullptr;
    int ListIndex = -1;

    // Hides the title deed and the method, shows the variant and, when the
    // dialog has no frame yet, places the frame of the method's variant.
    void ShowHeader();
    void FHeaderFrame1KaSelection1SetParams(TObject* Sender);
    void FHeaderFrame1KaSelection2SetParams(TObject* Sender);
    void FHeaderFrame1KaSelection2ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void FHeaderFrame1KaStringEdit1ChangeData(TObject* Sender, const TKaString& Value, bool FromLoaded);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // Re-types the method to the variant at the position and places the
    // variant's frame under the header.
    void PlaceVariant(int position);
    // The object's name, or the method's caption while it has none.
    void ShowCaption(const TKaString& name);
    // The panel the frame is built on (see PlaceVariant).
    TControl* FFrameHolder = nullptr;
    std::unique_ptr<TVariantEntries> FEntries;
};

// What the object window reaches of later modules: the value-object command
// ("Ocenit objekt", F9 of the main window) computes the window's method and
// shows its result. Empty until that module installs it.
struct TObjectWindowHooks {
    void (*ValueObject)(TFObjekt* window) = nullptr;
};
TObjectWindowHooks& ObjectWindowHooks();

// Opens the object window of the object the way the lists of valued objects
// do: pending object, the window, its list line, registration as a child of
// the caller form, activation, showing, the header.
TFObjekt* OpenObjectWindow(TKaObject* object, TKaForm* caller, TListItem* line);
// Opens the multi-building dialog for a row of the list view's list (its
// item "Object" holds the object).
TFObjekt4Multi* OpenMultiObjectWindow(TKaListView* listView, int row, TKaForm* caller);

// "Konec": the findings of the open object windows (and multi-building
// dialogs) that the valuer can mend in them, errors and ordinary warnings,
// asked about in one box that names the windows; what cannot be mended there
// (a table gap, a value no window of this edition enters) is not asked
// about. Yes: the first window named becomes the active one and false comes
// back (the program stays); No, or nothing to ask: true.
bool AskAboutObjectWindowsAtEnd();
// While one lives, an object window (multi-building dialog) closes without
// its own question: the one above was asked for all of them.
class TObjectWindowsAsked {
public:
    TObjectWindowsAsked();
    ~TObjectWindowsAsked();
    TObjectWindowsAsked(const TObjectWindowsAsked&) = delete;
    TObjectWindowsAsked& operator=(const TObjectWindowsAsked&) = delete;
    static bool Active();
};

// Start-up: makes the object windows known to the decree look-up, the main
// window and the building frames' decree hand-over, and installs how the
// value-object command (F9, the side bar's "Ocenit objekt") values them.
void InstallObjectWindow();
