// The library's common definitions for the user interface:
//
//  - TKaConfig, the one configuration of the library's controls (colours of
//    every control state, switches, the application's undo stack and the
//    application hooks), reached through Globals;
//  - the kind codes kept in the Tag of every library form, frame and
//    control, and the look-up of the data object a component edits;
//  - keyboard focus navigation by geometry (the nearest control above,
//    below, left or right, across panels and page controls) and the page,
//    home and end moves inside a scroll box.
//
// Forms, frames and the few components that hold a data object implement
// TKaDataHolder; grids and list views implement TKaNavigable, so the core
// reaches them without knowing their classes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/ComponentLink.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

class TKaDataObject;
class TKaUndoStack;

// ---------------------------------------------------------------------------
// Kind codes (Tag)

enum : int {
    KIND_IMAGE_LIST = 0x20100,
    KIND_POPUP_MENU = 0x20300,
    KIND_TOOL_BAR = 0x20400,
    KIND_STATUS_BAR = 0x20500,
    KIND_TREE_VIEW = 0x20600,
    KIND_SCROLL_BOX = 0x20700,
    KIND_PAGE_CONTROL = 0x20800,
    KIND_GRID = 0x20900,
    KIND_MEMO = 0x20A00,
    KIND_TAB_SHEET = 0x20B00,
    KIND_FORM = 0x20C00,
    KIND_FRAME = 0x20D00,
    KIND_PANEL = 0x20E00,
    KIND_DATA_HOLDER = 0x20F00,
    KIND_TRACK_BAR = 0x21000,
    KIND_OWNER_DATA = 0x22000,
    KIND_RICH_TEXT = 0x30100,
    KIND_EDIT_BASE = 0x3010100,
    KIND_TEXT_EDIT = 0x3010101,
    KIND_INTEGER_EDIT = 0x3010102,
    KIND_DECIMAL_EDIT = 0x3010103,
    KIND_EXPRESSION_EDIT = 0x3010104,
    KIND_MULTILINE_EDIT = 0x3010105,
    KIND_BUTTON = 0x3010200,
    KIND_CHECK_BOX = 0x3010300,
    KIND_RADIO_BUTTON = 0x3010400,
    KIND_RADIO_TOGGLE = 0x3010402,
    KIND_LABEL = 0x3010500,
    KIND_SELECTION = 0x3010600,
    KIND_COMBO_BOX = 0x3010700,
    KIND_LIST_BOX = 0x3010800,
    KIND_GROUP_BOX = 0x3010900,
    KIND_DATA_SEQUENCE = 0x3010B00,
    KIND_LIST_VIEW = 0x3010C00,
};

// Navigation flags in the GWL_USERDATA word of a library window.
enum : LONG_PTR {
    NAV_CONTAINER = 1,  // searched by the neighbour search
    NAV_TARGET = 2,     // can take the focus
    NAV_BOTH = 3,
};

// A component that holds a data object: forms (kind 0x20C00), frames
// (0x20D00) and components of kind 0x20F00.
class TKaDataHolder {
public:
    virtual ~TKaDataHolder() = default;
    virtual TKaDataObject* HeldDataObject() const = 0;
    virtual TKaDataObject* HeldExtraDataObject() const { return nullptr; }
    // The binding step of a frame's loading, run again when the frame is
    // asked for its data object and has none; nothing for the others.
    virtual void CompleteBinding() {}
};

// What the focus navigation asks of grids and list views.
class TKaNavigable {
public:
    virtual ~TKaNavigable() = default;
    // A data-bound list view without entries is no focus target.
    virtual bool HasNoEntries() const { return false; }
    // A grid reached by a page or home/end move picks its row at y (in the
    // grid's coordinates).
    virtual void SelectCellAtPosY(int y) { (void)y; }
};

// ---------------------------------------------------------------------------
// The configuration

typedef void (*TKaControlHook)(TWinControl* control);

struct TKaConfig {
    TKaConfig();
    ~TKaConfig();
    TKaConfig(const TKaConfig&) = delete;
    TKaConfig& operator=(const TKaConfig&) = delete;

    // Sets every field to its default (system colours are the desktop's
    // colours of that name, resolved when drawn), makes the two list brushes
    // anew and clears the hooks.
    void SetDefaults();

    TColor ActiveColor;
    TColor InactiveColor;
    TColor EditedColor;
    TColor DisabledColor;
    TColor ActiveFontColor;
    TColor InactiveFontColor;
    TColor EditedFontColor;
    TColor DisabledFontColor;
    TColor ListColor;
    TColor ListSelectedColor;
    TColor ListFontColor;
    TColor ListSelectedFontColor;
    TBrush* ListBrush = nullptr;
    TBrush* ListSelectedBrush = nullptr;
    TColor ButtonColor;
    TColor ButtonFocusedColor;
    TColor ButtonPushedColor;
    TColor DisabledButtonColor;
    TColor ButtonFontColor;
    TColor ButtonActiveFontColor;
    TColor ButtonPushedFontColor;
    TColor ButtonDisabledFontColor;
    TColor CheckCellColor;
    TColor CheckActiveColor;
    TColor DisabledCheckCellColor;
    TColor CheckFontColor;
    TColor CheckActiveFontColor;
    TColor TabColor;
    TColor SelectedTabColor;
    TColor FocusedTabColor;
    TColor TabFontColor;
    TColor SelectedTabFontColor;
    TKaUndoStack* UndoStack = nullptr;
    // The rich text the application's formatting tools act on; none once
    // it was destroyed.
    TComponentPtr<TWinControl> ActiveRichText;
    bool UseZoom;
    int Zoom;
    bool Overwrite;
    bool UseNumberSeparators;
    bool UseCEFonts;
    bool ClearOnType;
    bool KeepRtfFonts;
    int WindowsVersion;
    int DefaultFontSize;
    TKaString DefaultFontName;
    int GridLineMode;
    bool SelectionOpen;
    TKaControlHook OnControlActive = nullptr;
    TKaControlHook OnControlEdited = nullptr;
    TKaControlHook OnControlInactive = nullptr;
    TKaControlHook OnControlSelect = nullptr;
    TKaControlHook OnControlUnselect = nullptr;
    // An edit: a control (or a window's command) changed the document's
    // data. The program marks the document changed and computes what
    // follows from the edit.
    TKaControlHook OnControlDataChanged = nullptr;
    TKaControlHook OnFormActivated = nullptr;
    // No edit: a window of a document was activated or a document opened,
    // and what shows the document's state is shown again. Nothing is
    // computed and the document stays as it is.
    TKaControlHook OnDataRefresh = nullptr;
    // Where the program keeps the switch ClearOnType follows (its options,
    // read at each use so that a change holds at once); none: ClearOnType.
    bool (*ClearOnTypeSource)() = nullptr;
    // Whether a click into a number field that is not being edited selects
    // the number, so that the number typed next replaces it (off: the caret
    // goes where the mouse fell). The switch's only reader. A field reached
    // by the keyboard shows its whole value and the first key replaces it,
    // whatever the switch.
    bool ClearsOnType() const { return ClearOnTypeSource ? ClearOnTypeSource() : ClearOnType; }

    // The same fields under the names the control chapters use.
    TColor& NormalColor = InactiveColor;
    TColor& NormalFontColor = InactiveFontColor;
    TColor& ButtonActiveColor = ButtonFocusedColor;
    TColor& ButtonDisabledColor = DisabledButtonColor;
    TColor& CheckColor = CheckCellColor;
    TColor& CheckDisabledColor = DisabledCheckCellColor;
    bool& OverwriteMode = Overwrite;
    bool& UseNrSeparator = UseNumberSeparators;
    bool& MenuTracking = SelectionOpen;
};

// The one configuration: created with its defaults when the library starts,
// freed (and none) when it ends.
extern TKaConfig* Globals;

// The WindowsVersion class of a system: 1 Windows 95, 2 Windows 98, 3
// Windows Me (the 9x platform with minor version 0, 10 or 90), on the NT
// platform 4 for versions 3 and 4, 5 for 5.0, 6 for 5.x, 7 for 6, 8 for 7,
// 9 for 8, and 0 for anything else.
int WindowsVersionOf(DWORD platformId, DWORD major, DWORD minor);

// ---------------------------------------------------------------------------
// Data objects

// The data object a component edits, found by its kind code: a form's, a
// frame's (after completing the frame's binding when it has none yet), the
// one of a kind-0x20F00 component, or (kind 0x22000) the one of the owner;
// none for any other component.
TKaDataObject* GetDataObject(const TComponent* component);
// The second data object of a form or frame; none otherwise.
TKaDataObject* GetExtraDataObject(const TComponent* component);
// The first component of kind 0x20C00 on the owner chain, starting with the
// component itself; none when the chain holds no library form.
TComponent* GetOwnerForm(TComponent* component);

// ---------------------------------------------------------------------------
// Focus navigation

enum eSkipOrder { soAlwaysAuto = 0, soFirstAuto = 1, soAlwaysManual = 2, soFirstManual = 3, soSendMessage = 4 };

// Directions of FindNeighbourControl.
enum : int { NAV_UP = 0, NAV_DOWN = 1, NAV_RIGHT = 2, NAV_LEFT = 3 };

// The nearest visible, enabled control in the direction, across parent
// containers and page controls; none when there is none.
TWinControl* FindNeighbourControl(TWinControl* control, int direction);

// Moves the focus from the control in a direction: by the neighbour, by the
// manual target, or by either first (eSkipOrder); the chosen control gets the
// focus and is scrolled into view. Answers whether the focus moved.
// A move that finds no neighbour asks the control's form, with
// WM_NAVIGATE_EDGE (wParam the direction, lParam the control), whether a
// control of its own lies beyond that edge (the review window's side bar
// left of its pages); the form answers non-zero when it gave that control
// the focus.
bool MoveFocusRight(TWinControl* control, TWinControl* target, int mode);
bool MoveFocusLeft(TWinControl* control, TWinControl* target, int mode);
bool MoveFocusUp(TWinControl* control, TWinControl* target, int mode);
bool MoveFocusDown(TWinControl* control, TWinControl* target, int mode);
// The same moves kept inside the form's own fields (the Tab key's walk
// along the rows): no edge is asked.
bool MoveFocusWithin(TWinControl* control, TWinControl* target, int mode, int direction);
constexpr UINT WM_NAVIGATE_EDGE = WM_USER + 111;

// Forgets every manual arrow-key target that names a component being
// destroyed (called from Notification with opRemove).
inline void ForgetFocusTargets(TComponent* gone, std::initializer_list<TWinControl**> targets)
{
    for (TWinControl** t : targets)
        if (*t && *t == gone) *t = nullptr;
}

// Page, home and end moves inside the nearest scroll box or form.
bool FocusPageUp(TWinControl* control);
bool FocusPageDown(TWinControl* control);
bool FocusHome(TWinControl* control);
bool FocusEnd(TWinControl* control);

// Gives the control the focus and scrolls it into view in every scrolling
// parent.
void FocusAndShowControl(TWinControl* control);

// When `init` is true, makes every picture format of the image layer
// available to its loader (its readers registered and loaded); the program
// itself does not need to call it, as the loader registers them on first use.
void InitEnvision(bool init);
