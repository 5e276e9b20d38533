/*
 * Runs a system COMBOBOX window as a data-bound control: entries live in the window, and their
 * item data carry either a packed value and image number or a pointer to an icon kept by the box.
 * Typing and other edits turn the status to edited. When an edited box loses the focus, its text
 * is validated, stored in the text item and followed by the integer item. Keys of the text part
 * come back through private messages, so that they are judged before the system's own handling.
 * Event handlers may destroy the box, so code that goes on after one first checks an alive token.
 * The second class wraps a plain drop-down list, without data binding.
 */
#include "Kalix/controls/KaComboBox.h"

#include <algorithm>
#include <cstring>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/ControlPeers.h"
#include "platform/vcl/Forms.h"

namespace {

// The width of the arrow part of a combo box (a scroll-bar arrow).
constexpr int kArrowWidth = 17;
// Texts of owner-drawn entries are drawn up to this length.
constexpr int kDrawnTextMax = 199;

}  // namespace

TKaComboBox::TKaComboBox(TComponent* AOwner) : TKaWinControl(AOwner)
{
    SetBounds(0, 0, 100, 20);
    FColor = clWhite;
    Tag = KIND_COMBO_BOX;
}

TKaComboBox::~TKaComboBox() = default;

// The image list is not owned. Clearing the pointer when the list is destroyed makes DrawItem
// leave early instead of drawing from a dead list.
void TKaComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
}

void TKaComboBox::SetType(eType v)
{
    if (FType == v) return;
    FType = v;
    Invalidate();
}

// FreeNotification makes a list owned by another component report its destruction, which
// Notification needs to clear FImages.
void TKaComboBox::SetImages(TCustomImageList* v)
{
    if (FImages == v) return;
    FImages = v;
    if (v) v->FreeNotification(this);
    Invalidate();
}

// This and SetWriteInEdit only store the flag. The window style is derived from it in
// CreateParams, so a change shows only in a window created afterwards.
void TKaComboBox::SetSorted(bool v) { FSorted = v; }
void TKaComboBox::SetWriteInEdit(bool v) { FWriteInEdit = v; }

// Item 0 addresses the rows of the list, not the field. Without a window the height is kept and
// sent by CreateWindowHandle.
void TKaComboBox::SetItemHeight(int v)
{
    FItemHeight = v;
    if (HandleAllocated()) Send(CB_SETITEMHEIGHT, 0, v);
}

// ---------------------------------------------------------------------------
// Window

void TKaComboBox::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TKaWinControl::CreateParams(Params);
    Params.WinClassName = "COMBOBOX";
    // CBS_HASSTRINGS makes the window keep the texts even when it is owner-drawn; without it
    // CB_GETLBTEXT would return the item datum instead of the text. CBS_NOINTEGRALHEIGHT keeps the
    // system from rounding the list's height to whole rows, so the height set by AdjustDropDown
    // stands.
    Params.Style |= CBS_AUTOHSCROLL | CBS_HASSTRINGS | CBS_NOINTEGRALHEIGHT;
    Params.Style |= FWriteInEdit ? CBS_DROPDOWN : CBS_DROPDOWNLIST;
    if (FSorted) Params.Style |= CBS_SORT;
    // Without this style the system draws the entries itself and sends no draw requests, so the
    // type has to be chosen before the window is created.
    if (FType != tStrings) Params.Style |= CBS_OWNERDRAWFIXED;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TKaComboBox::CreateWindowHandle(const TCreateParams& Params)
{
    TKaWinControl::CreateWindowHandle(Params);
    Tag = KIND_COMBO_BOX;
    SetWindowUserData(NAV_BOTH);
    // The picture size is read here, once per window, and DrawItem uses its width to indent the
    // texts. An image list therefore has to be set before the window exists; otherwise the indent
    // rests on the former width.
    if (FType == tIcons) {
        FIconWidth = FIconHeight = 32;
    } else if (FType == tImageList && FImages) {
        FIconWidth = FImages->Width();
        FIconHeight = FImages->Height();
    }
    Send(CB_SETITEMHEIGHT, 0, FItemHeight);
    // Repeats settings made before this window existed, since a new window starts with the
    // system's defaults. Zero means that no width was ever set.
    if (FDroppedWidth > 0) Send(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FDroppedWidth), 0);
    if (FWindowHeight > Height()) ComboSetDroppedHeight(this, FWindowHeight - Height());
}

// Creates the window on demand as soon as there is a parent, so a list can be filled before the
// box is first shown. If there is still no window, the two queries that have an error value answer
// CB_ERR and the other messages answer 0.
LRESULT TKaComboBox::Send(UINT msg, WPARAM w, LPARAM l)
{
    if (!HandleAllocated() && (Parent() || ParentWindow())) HandleNeeded();
    if (!HandleAllocated()) return msg == CB_GETCURSEL || msg == CB_GETITEMDATA ? CB_ERR : 0;
    return SendMessage(Handle(), msg, w, l);
}

// ---------------------------------------------------------------------------
// The list

int TKaComboBox::AddWithData(const AnsiString& Text, std::uintptr_t Data)
{
    // In a sorted box the new entry may land anywhere, so the datum goes to the index the window
    // returns and not to the last one. A negative answer is an error, and then no datum is set.
    int i = static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text.c_str())));
    if (i >= 0) Send(CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(Data));
    return i;
}

int TKaComboBox::AddString(const AnsiString& Text)
{
    return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text.c_str())));
}

// Packs both numbers into one datum: value 5 with image 2 gives 2 * 65536 + 5 = 131077.
// GetSelIndex takes the 5 back from the low 16 bits, DrawItem the 2 by shifting right 16 bits.
int TKaComboBox::AddItem(const AnsiString& Text, unsigned short Value, unsigned short Image)
{
    return AddWithData(Text, (static_cast<std::uintptr_t>(Image) << 16) | Value);
}

// The datum is the address of the copy held in FIcons. Growing the vector moves only the owning
// pointers, not the bitmaps, so addresses already handed to the window stay valid. A missing or
// empty picture gives datum 0, which DrawItem shows as text only.
int TKaComboBox::AddIcon(const AnsiString& Text, const TBitmap* Icon)
{
    if (!Icon || Icon->Empty()) return AddWithData(Text, 0);
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(const_cast<TBitmap*>(Icon));
    std::uintptr_t data = reinterpret_cast<std::uintptr_t>(copy.get());
    FIcons.push_back(std::move(copy));
    return AddWithData(Text, data);
}

int TKaComboBox::AddIcon(const AnsiString& Text, const AnsiString& FileName)
{
    TBitmap icon;
    try {
        icon.LoadFromFile(FileName);
    } catch (const Exception&) {
        // An unreadable picture does not lose the entry: the text is still added, and the caller
        // gets its index as usual.
        return AddWithData(Text, 0);
    }
    return AddIcon(Text, &icon);
}

int TKaComboBox::AddIcon(const AnsiString& Text, unsigned ResourceId)
{
    return AddIconFromResource(Text, IntToStr(ResourceId));
}

int TKaComboBox::AddIconFromResource(const AnsiString& Text, const AnsiString& ResourceName)
{
    // The program's pictures lie in its Graphics folder.
    TKaString dir = GetExeDir();
    // The first file that exists decides. For number 12 the tries are Graphics/12.ico, then
    // 12.png, then 12.bmp; if 12.ico exists but cannot be read, the entry gets no icon and the
    // other two are not tried.
    for (const char* ext : {".ico", ".png", ".bmp"}) {
        TKaString path = dir + "Graphics/" + ResourceName.c_str() + ext;
        if (FileExist(path)) return AddIcon(Text, AnsiString(path.c_str()));
    }
    return AddWithData(Text, 0);
}

int TKaComboBox::GetCurSel() { return static_cast<int>(Send(CB_GETCURSEL)); }
// The system sends no CBN_SELCHANGE for a selection made by message, so OnSelChange does not fire
// here. Index -1 clears the selection.
void TKaComboBox::SetCurSel(int Index) { Send(CB_SETCURSEL, static_cast<WPARAM>(Index)); }
int TKaComboBox::GetCount() { return static_cast<int>(Send(CB_GETCOUNT)); }

void TKaComboBox::ResetContent()
{
    // The entries go before the icons, because their item data point at the bitmaps that the
    // second step frees.
    Send(CB_RESETCONTENT);
    FIcons.clear();
}

AnsiString TKaComboBox::GetCurSelText()
{
    int i = GetCurSel();
    if (i < 0) return AnsiString();
    LRESULT len = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(i));
    if (len < 0) return AnsiString();
    // CB_GETLBTEXT also writes a closing zero, which the reported length does not count, hence the
    // extra byte. It is cut off again before the text is returned.
    std::string buf(static_cast<size_t>(len) + 1, '\0');
    Send(CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
    buf.resize(static_cast<size_t>(len));
    return AnsiString(buf);
}

std::uintptr_t TKaComboBox::GetItemData(int Index)
{
    return static_cast<std::uintptr_t>(Send(CB_GETITEMDATA, static_cast<WPARAM>(Index)));
}

// Without a selection the datum is taken as -1, so the answer is 65535. An entry whose own value
// is 65535 cannot be told apart from that.
unsigned short TKaComboBox::GetSelIndex()
{
    int i = GetCurSel();
    std::uintptr_t d = i >= 0 ? GetItemData(i) : static_cast<std::uintptr_t>(-1);
    return static_cast<unsigned short>(d & 0xFFFF);
}

void TKaComboBox::SetDroppedWidth(int Width)
{
    FDroppedWidth = Width;
    Send(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Width));
}

int TKaComboBox::GetDroppedWidth()
{
    // Before the window exists the answer is the larger of the stored width and the box's own, as
    // a dropped list is not narrower than its field.
    if (!HandleAllocated()) return std::max(FDroppedWidth, this->Width());
    return static_cast<int>(Send(CB_GETDROPPEDWIDTH));
}

// The handle is tested first because Send would otherwise create a window just to answer that its
// list is closed.
bool TKaComboBox::DroppedDown() { return HandleAllocated() && Send(CB_GETDROPPEDSTATE) != 0; }

void TKaComboBox::SetDroppedDown(bool v)
{
    if (DroppedDown() != v) Send(CB_SHOWDROPDOWN, v ? 1 : 0);
}

// EditKeyDown asks this to decide whether Left still moves inside the text or leaves the box.
// Without a window the answer is true, so nothing holds the key back.
bool TKaComboBox::CursorOnBegin()
{
    if (!HandleAllocated()) return true;
    DWORD start = 0, end = 0;
    Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == 0 && end == 0;
}

bool TKaComboBox::CursorOnEnd()
{
    if (!HandleAllocated()) return true;
    DWORD start = 0, end = 0;
    Send(CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Only the end of the selection counts, so a text selected up to its last character is also at
    // the end, unlike in CursorOnBegin, where a selection is refused.
    return end >= static_cast<DWORD>(Text().Length());
}

void TKaComboBox::AdjustDropDown()
{
    const int field = Height();
    // Each entry is given the height of the field, plus 2 pixels. A field 20 high with 5 entries
    // gives 20 + 100 + 2 = 122 for the whole window, of which 102 go to the list.
    FWindowHeight = field + GetCount() * field + 2;
    if (HandleAllocated()) ComboSetDroppedHeight(this, FWindowHeight - field);
}

void TKaComboBox::ToggleList()
{
    bool open = DroppedDown();
    // The list is sized just before it opens, since entries may have been added or removed since
    // the last time.
    if (!open) AdjustDropDown();
    SetDroppedDown(!open);
}

// ---------------------------------------------------------------------------
// Data

void TKaComboBox::GetData()
{
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return;
    SetText(AnsiString(data->GetString(FReference.c_str()).c_str()));
}

// Stores the text and then the integer value. A text refused by OnValidate ends the call with
// false before either item is written, though a text passed in Value already stands in the box.
// Without a text reference the first part is skipped, validation included, and only the integer
// item is handled.
bool TKaComboBox::SetData(void* Value, eSetOperation Operation)
{
    (void)Operation;
    std::weak_ptr<int> alive = AliveToken();
    TKaDataObject* data = BoundData();
    if (data && !FReference.IsEmpty()) {
        AnsiString text = Value ? *static_cast<AnsiString*>(Value) : Text();
        if (Value) SetText(text);
        if (OnValidate) {
            AnsiString message;
            bool ok = true;
            OnValidate(this, text, message, ok);
            // The handler may have destroyed the box. Nothing has been stored yet, so the answer
            // is false; after the write below, the same case answers true.
            if (alive.expired()) return false;
            if (!ok) {
                if (message.Length() > kDrawnTextMax) message = AnsiString(message.str().substr(0, kDrawnTextMax));
                MessageBox(HandleAllocated() ? Handle() : nullptr, message.c_str(), "", MB_ICONWARNING | MB_TASKMODAL);
                return false;
            }
        }
        data->SetString(FReference.c_str(), TKaString(text.c_str()));
        // The change event and the global hook are for a free-standing box only; with another
        // control function both are left out. The event gets at most 98 characters of the text,
        // while the item has already received the full text.
        if (FControlFunction == cfNormal) {
            if (OnChangeData) {
                AnsiString shown = Text();
                if (shown.Length() > 98) shown = AnsiString(shown.str().substr(0, 98));
                OnChangeData(this, shown, false);
                if (alive.expired()) return true;
            }
            if (Globals) CallHook(Globals->OnControlDataChanged);
            if (alive.expired()) return true;
        }
    }
    SetDataInt();
    return true;
}

// The 16-bit value is cut or reread to fit the item's type. 300 stored as itByte becomes 300 - 256
// = 44. The 65535 of an empty selection becomes 255 as itByte, -1 as itInt8 or itInt16, and stays
// 65535 in the word and 32-bit types.
void TKaComboBox::WriteInt(TKaDataObject* data, std::uint16_t v)
{
    const char* path = FReferenceInt.c_str();
    switch (FIntType) {
        case itByte: data->SetByte(path, static_cast<std::uint8_t>(v)); break;
        case itWord: data->SetWord(path, v); break;
        case itDWord: data->SetDword(path, v); break;
        case itInt8: data->SetInt8(path, static_cast<std::int8_t>(v)); break;
        case itInt16: data->SetInt16(path, static_cast<std::int16_t>(v)); break;
        case itInt32: data->SetInt32(path, v); break;
    }
}

bool TKaComboBox::SetDataInt()
{
    TKaDataObject* data = BoundData();
    if (!data || FReferenceInt.IsEmpty()) return false;
    // Read before GetData puts the stored text back into the box. The event below gets this value
    // and not the narrowed one: with itByte and a value of 300 the item holds 44, while the
    // handler sees 300.
    const std::uint16_t v = GetSelIndex();
    WriteInt(data, v);
    std::weak_ptr<int> alive = AliveToken();
    GetData();
    if (!alive.expired() && OnChangeDataInt) OnChangeDataInt(this, v, false);
    return true;
}

// ---------------------------------------------------------------------------
// Status and colours

void TKaComboBox::SetActive()
{
    FStatus = msActive;
    // Puts the caret behind the text with nothing selected. The message is posted so that it
    // arrives after the focus change now in progress, whose own handling could otherwise select
    // the text again.
    if (HandleAllocated()) PostMessage(Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0x7FFF, 0x7FFF));
    if (Globals) {
        SetColor(Globals->ActiveColor);
        Font()->SetColor(ReadableTextColor(Globals->ActiveColor, Globals->ActiveFontColor));
    }
    std::weak_ptr<int> alive = AliveToken();
    if (OnActive) OnActive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlActive);
}

// The edited status has effects beyond the colours: Left and Right then stay inside the text until
// the caret reaches its edge, and losing the focus stores the text.
void TKaComboBox::SetEdited()
{
    FStatus = msEdited;
    if (Globals) {
        SetColor(Globals->EditedColor);
        Font()->SetColor(Globals->EditedFontColor);
    }
    std::weak_ptr<int> alive = AliveToken();
    if (OnEdited) OnEdited(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlEdited);
}

void TKaComboBox::SetInactive()
{
    FStatus = msInactive;
    if (Globals) {
        SetColor(Globals->NormalColor);
        Font()->SetColor(Globals->NormalFontColor);
    }
    std::weak_ptr<int> alive = AliveToken();
    if (OnInactive) OnInactive(this);
    if (!alive.expired() && Globals) CallHook(Globals->OnControlInactive);
}

// ---------------------------------------------------------------------------
// Geometry and patterns

bool TKaComboBox::ResizeControl(int XPercent, int YPercent)
{
    // Scales from the design sizes and not from the current ones, so repeated calls do not add up:
    // a design width of 100 becomes 150 at 150 percent and exactly 100 again at 100 percent.
    // Fractions are dropped. The font follows the smaller of the two percentages, so that it fits
    // in both directions.
    const int left = XPercent * FDesignLeft / 100, width = XPercent * FDesignWidth / 100;
    const int top = YPercent * FDesignTop / 100, height = YPercent * FDesignHeight / 100;
    Font()->SetHeight(std::min(XPercent, YPercent) * FDesignFontHeight / 100);
    SetBounds(left, top, width, height);
    SetDroppedWidth(GetCount() * height);
    // The window's height is what the system reports as the list's width.
    FWindowHeight = GetDroppedWidth();
    if (HandleAllocated()) ComboSetDroppedHeight(this, std::max(0, FWindowHeight - height));
    return true;
}

void TKaComboBox::CopyFromPattern(TKaWinControl* Pattern, int Arg, bool Flag)
{
    TKaWinControl::CopyFromPattern(Pattern, Arg, Flag);
    auto* p = dynamic_cast<TKaComboBox*>(Pattern);
    // A pattern of another class passes on only what the base class copies. From a combo box the
    // settings are taken here, but not the entries or their icons, so the list has to be filled
    // separately.
    if (!p) return;
    SetSorted(p->FSorted);
    SetWriteInEdit(p->FWriteInEdit);
    // Goes through the setter so that this box is also registered for the image list's
    // destruction.
    SetImages(p->FImages);
    SetItemHeight(p->FItemHeight);
    FIntType = p->FIntType;
    SetType(p->FType);
    FReferenceInt = p->FReferenceInt;
    OnDropDown = p->OnDropDown;
}

// ---------------------------------------------------------------------------
// Drawing

void TKaComboBox::DrawItem(DRAWITEMSTRUCT& dis)
{
    if (!dis.hDC || FType == tStrings) return;
    if (FType == tImageList && !FImages) return;
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    TRect r = dis.rcItem;
    if (Globals && Globals->ListBrush && Globals->ListSelectedBrush) {
        ::FillRect(dis.hDC, &r, selected ? Globals->ListSelectedBrush->Handle() : Globals->ListBrush->Handle());
    } else {
        HBRUSH b = CreateSolidBrush(selected ? clHighlight : clWindow);
        ::FillRect(dis.hDC, &r, b);
        DeleteObject(b);
    }
    // Item -1 stands for an empty field. Its background has been painted above, and there is no
    // entry to read.
    if (static_cast<int>(dis.itemID) < 0) return;
    AnsiString text;
    LRESULT len = Send(CB_GETLBTEXTLEN, dis.itemID);
    if (len > 0) {
        std::string buf(static_cast<size_t>(len) + 1, '\0');
        Send(CB_GETLBTEXT, dis.itemID, reinterpret_cast<LPARAM>(buf.data()));
        buf.resize(std::min<size_t>(static_cast<size_t>(len), kDrawnTextMax));
        text = AnsiString(buf);
    }
    TCanvas canvas;
    canvas.SetHandle(dis.hDC);
    int x = r.left;
    TColor textColor;
    if (FType == tIcons) {
        auto* icon = reinterpret_cast<const TBitmap*>(dis.itemData);
        bool known = false;
        // The datum is used as a picture only if it is the address of an icon the box still holds.
        // Entries without an icon carry 0, and those added by AddItem carry packed numbers that
        // must not be followed as a pointer.
        for (const auto& i : FIcons) known = known || i.get() == icon;
        if (known && icon) canvas.Draw(r.left, r.top, icon);
        // The text is indented even for an entry without an icon, so all texts line up: with icons
        // 32 wide it starts 38 pixels from the left edge.
        x = r.left + FIconWidth + 6;
        textColor = selected && Globals ? Globals->ListSelectedFontColor : Font()->Color();
    } else {
        // The closed field shows no image, only the text at the same indent as in the list.
        if (!(dis.itemState & ODS_COMBOBOXEDIT)) FImages->Draw(&canvas, r.left, r.top, static_cast<int>(dis.itemData >> 16));
        x = r.left + FIconWidth + 2;
        textColor = Globals ? (selected ? Globals->ListSelectedFontColor : Globals->ListFontColor) : Font()->Color();
    }
    canvas.Font()->Assign(Font());
    canvas.Font()->SetColor(textColor);
    // A clear brush keeps the text output from painting over the background filled above.
    canvas.Brush()->SetStyle(bsClear);
    TRect tr(x, r.top, r.right, r.bottom);
    canvas.DrawText(text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    // The device context belongs to the system, so it is taken back from the canvas before the
    // canvas is destroyed.
    canvas.SetHandle(nullptr);
}

// ---------------------------------------------------------------------------
// Keys of the text part

LRESULT TKaComboBox::EditKeyDown(Word key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_RETURN:
            if (FStatus != msEdited) SetEdited();
            ToggleList();
            return 0;
        case VK_END:
        case VK_HOME:
            SetEdited();
            return 0;
        case VK_LEFT:
            // While the text is being edited, Left moves the caret until it stands at the start;
            // the next press leaves. In a box not being edited it leaves at once. Right works the
            // same way at the other end.
            if (FStatus == msEdited && !CursorOnBegin()) return 0;
            if (DroppedDown()) SetDroppedDown(false);
            OnVK_LEFT();
            return 0;
        case VK_RIGHT:
            if (FStatus == msEdited && !CursorOnEnd()) return 0;
            if (DroppedDown()) SetDroppedDown(false);
            OnVK_RIGHT();
            return 0;
        case VK_UP:
        case VK_DOWN:
            // In an open list the keys move the selection, which the system does after the answer
            // 0. With the list closed they go to the handlers of the box, and 1 stops the system
            // from also changing the entry.
            if (DroppedDown()) return 0;
            if (key == VK_UP)
                OnVK_UP();
            else
                OnVK_DOWN();
            return 1;
        case VK_DELETE:
            // With a control master, Ctrl+Delete does not touch the text. The command is posted,
            // so the master acts on it only after this key has been dealt with.
            if (ctrl && FControlMaster) {
                if (DroppedDown()) SetDroppedDown(false);
                // Only an existing line of the grid is deleted; the grid's
                // new-line pattern has no line to delete.
                if (FControlFunction == cfGridControl && FControlMaster->HandleAllocated())
                    PostMessage(FControlMaster->Handle(), WM_GRID_COMMAND, GC_CTRL_DELETE,
                                reinterpret_cast<LPARAM>(HandleAllocated() ? Handle() : nullptr));
                return 0;
            }
            SetEdited();
            return 0;
        default:
            return 0;
    }
}

// Only Tab has an effect. Enter also arrives here and is dropped, as its key press has already
// opened or closed the list.
void TKaComboBox::EditChar(char ch)
{
    if (ch == '\t') {
        if (GetKeyState(VK_SHIFT) < 0)
            OnShiftVK_TAB();
        else
            OnVK_TAB();
    }
}

void TKaComboBox::WndProc(TMessage& Message)
{
    // The flag may have been changed after the window was created, so the window itself is asked
    // as well whether it has a text part.
    const bool inEdit = FWriteInEdit && HandleAllocated() && ComboHasEditPart(this);
    switch (Message.Msg) {
        case WM_SYSKEYDOWN:
            // Alt+Down (and Alt+Up) open and close the list, as in any
            // drop-down list.
            if (Message.WParam == VK_DOWN || Message.WParam == VK_UP) {
                if (FStatus != msEdited && inEdit) SetEdited();
                ToggleList();
                return;
            }
            break;
        case WM_KEYDOWN: {
            const Word key = static_cast<Word>(Message.WParam);
            std::weak_ptr<int> alive = AliveToken();
            if (inEdit) {
                // The text part: its own keys first, then the edit's handling.
                switch (key) {
                    case VK_RETURN:
                    case VK_END:
                    case VK_HOME:
                    case VK_LEFT:
                    case VK_RIGHT:
                    case VK_DELETE:
                        Perform(WM_EDITKEYDOWN, key, Message.LParam);
                        if (alive.expired()) return;
                        // Enter only opens or closes the list.
                        if (key == VK_RETURN) return;
                        break;
                    case VK_UP:
                    case VK_DOWN:
                        // A nonzero answer means the key is used up. The token is checked too,
                        // since leaving the box may have destroyed it.
                        if (Perform(WM_EDITKEYDOWN, key, Message.LParam) != 0 || alive.expired()) return;
                        break;
                    default:
                        break;
                }
                DefaultHandler(&Message);
                return;
            }
            // Without a text part, Enter reports the chosen entry. OnEnterDown is called only when
            // no OnSelected is set, and it ends the handling, while after OnSelected the key goes
            // on to the base class.
            if (key == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
                if (OnSelected) {
                    OnSelected(this, GetCurSel());
                    if (alive.expired()) return;
                } else if (OnEnterDown) {
                    OnEnterDown(this);
                    return;
                }
            }
            if (key == VK_DELETE && GetKeyState(VK_CONTROL) < 0 && FControlFunction == cfGridPattern &&
                FControlMaster)
                return;  // nothing to delete on the grid's new line
            break;
        }
        case WM_CHAR:
            if (inEdit) {
                const char ch = static_cast<char>(Message.WParam);
                if (ch == '\t' || ch == '\r') {
                    Perform(WM_EDITCHAR, static_cast<WPARAM>(static_cast<Byte>(ch)), Message.LParam);
                    return;
                }
                std::weak_ptr<int> alive = AliveToken();
                // The status turns to edited before the character reaches the text, so a box left
                // right afterwards still stores it. Backspace arrives as a character too and
                // counts as an edit.
                Perform(WM_COMBOEDITED, Message.WParam, Message.LParam);
                if (alive.expired()) return;
                DefaultHandler(&Message);
                return;
            }
            break;
        case WM_EDITKEYDOWN:
            Message.Result = EditKeyDown(static_cast<Word>(Message.WParam));
            return;
        case WM_EDITCHAR:
            EditChar(static_cast<char>(Message.WParam));
            return;
        case WM_COMBOEDITED:
            if (FStatus != msEdited) SetEdited();
            return;
        case WM_LBUTTONDOWN: {
            TWMMouse& m = reinterpret_cast<TWMMouse&>(Message);
            // The rightmost 17 pixels are the arrow: in a box 100 wide, clicks from x = 83 on.
            // They are handled here rather than by the system, so that ToggleList sizes the list
            // before opening it.
            if (m.XPos() >= Width() - kArrowWidth) {
                if (!Focused() && CanFocus()) SetFocus();
                ToggleList();
                return;
            }
            break;
        }
        case CN_COMMAND: {
            const Word code = HIWORD(Message.WParam);
            std::weak_ptr<int> alive = AliveToken();
            switch (code) {
                case CBN_DROPDOWN:
                    if (OnDropDown) OnDropDown(this);
                    break;
                case CBN_CLOSEUP:
                    // Sent rather than posted, so the master has handled the closing before this
                    // notification returns.
                    if (FControlMaster && FControlMaster->HandleAllocated())
                        SendMessage(FControlMaster->Handle(), WM_GRID_COMMAND, 7, 0);
                    break;
                case CBN_SELCHANGE:
                    if (OnSelChange) OnSelChange(this);
                    break;
                case CBN_SETFOCUS:
                    // The focus is passed on to the master, which is to keep it while the box
                    // serves it.
                    if (FControlMaster && FControlMaster->CanFocus()) FControlMaster->SetFocus();
                    break;
                default:
                    break;
            }
            (void)alive;
            return;
        }
        case CN_DRAWITEM:
            if (Message.LParam) DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam));
            Message.Result = 1;
            return;
        case WM_GETDLGCODE:
            // Claims the arrows, Tab and the other keys, which dialog navigation would otherwise
            // take before the key handling above could see them.
            Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
            return;
        case WM_SETFOCUS: {
            std::weak_ptr<int> alive = AliveToken();
            TKaWinControl::WndProc(Message);
            if (!alive.expired()) SetActive();
            return;
        }
        case WM_KILLFOCUS: {
            // Leaving an edited box stores its text; the box keeps its colours.
            std::weak_ptr<int> alive = AliveToken();
            // No value is passed, so SetData takes the window's text. Its answer is not used: a
            // refused text does not hold the focus back.
            if (FStatus == msEdited) SetData(nullptr, sopWrite);
            if (alive.expired()) return;
            break;
        }
        default:
            break;
    }
    TKaWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TKaSimpleComboBox

TKaSimpleComboBox::TKaSimpleComboBox(TComponent* AOwner) : TWinControl(AOwner)
{
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    FColor = clWindow;
}

void TKaSimpleComboBox::CreateParams(TCreateParams& Params)
{
    RegisterControlPeerClasses();
    TWinControl::CreateParams(Params);
    Params.WinClassName = "COMBOBOX";
    Params.Style |= CBS_DROPDOWNLIST | CBS_HASSTRINGS;
}

void TKaSimpleComboBox::AddItem(const AnsiString& Text)
{
    // The entries are kept by the window alone, so the box needs a parent before it is filled;
    // with one, the window is created on the first entry.
    if (!HandleAllocated() && Parent()) HandleNeeded();
    if (HandleAllocated()) SendMessage(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

int TKaSimpleComboBox::ItemIndex()
{
    return HandleAllocated() ? static_cast<int>(SendMessage(Handle(), CB_GETCURSEL, 0, 0)) : -1;
}

int TKaSimpleComboBox::Count()
{
    return HandleAllocated() ? static_cast<int>(SendMessage(Handle(), CB_GETCOUNT, 0, 0)) : 0;
}

void TKaSimpleComboBox::SelectItem(int Index)
{
    if (!HandleAllocated() && Parent()) HandleNeeded();
    if (HandleAllocated()) SendMessage(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
    // The system does not report a selection made by message, so the event is fired by hand. It
    // also fires when the index is unchanged.
    if (OnChange) OnChange(this);
}

void TKaSimpleComboBox::WndProc(TMessage& Message)
{
    if (Message.Msg == CN_COMMAND) {
        const Word code = HIWORD(Message.WParam);
        // The list's selection ends, accepted or not, when it closes.
        if (code == CBN_CLOSEUP && OnSelectionEnd) {
            std::weak_ptr<int> alive = AliveToken();
            OnSelectionEnd(this);
            // The handler may have destroyed the box, and the next line would then read OnChange
            // from a dead object.
            if (alive.expired()) return;
        }
        if (code == CBN_SELCHANGE && OnChange) OnChange(this);
        return;
    }
    TWinControl::WndProc(Message);
}
