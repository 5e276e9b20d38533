/*
 * Wraps an inner RTF editor as a form control whose text can be bound to a rich-text item of the
 * form's data object. The editor's window messages and load calls come to the outer control first,
 * which adds focus states, undo, key handling and merge fields before the editor does its own
 * work. Stored text enters the editor through GetData and returns through StoreEdit and SetData
 * when the focus leaves. Paragraph tags, quote and unit typing state and the global styles are
 * shared class-wide, so the global collection has to be created before controls that use it can
 * apply styles. Many steps call out to application handlers that may free the control, hence the
 * AliveToken checks after them.
 */
#include "Kalix/richtext/KaRichText.h"

#include <algorithm>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/richtext/KaProgramFiles.h"
#include "Kalix/richtext/KaStyleApply.h"
#include "Kalix/richtext/Kastylecollection.h"
#include "Kalix/richtext/Mpartagprop.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/vcl/Forms.h"
#include "platform/win/FileSystem.h"

using richedit::afsBold;
using richedit::afsHidden;
using richedit::afsIsInsertpoint;
using richedit::afsItalic;
using richedit::afsSub;
using richedit::afsSuper;
using richedit::afsUnderline;
using richedit::atfColor;
using richedit::atfFont;
using richedit::atfSize;
using richedit::atfStyle;
using richedit::paJustify;
using richedit::TAttr;
using richedit::TCopyState;
using richedit::TLocation;
using richedit::TMergeContents;
using richedit::TParagraph;
using richedit::TParStyle;
using richedit::TRichDocument;
using richedit::TRtfReader;
using richedit::TRtfReadResult;
using richedit::TRtfWriter;
using richedit::TSelection;
using richedit::TStyleCollection;
using richedit::TStyleRecord;
using richedit::TWPLayoutMode;
using richedit::TWPRichText;
using richedit::TWPViewOption;
using richedit::TWPViewOptions;
using richedit::wpGrayTables;
using richedit::wpShowCR;
using richedit::wpShowFF;
using richedit::wpShowGridlines;
using richedit::wpShowHardSPC;
using richedit::wpShowNL;
using richedit::wpShowSPC;
using richedit::wpShowTAB;

// Controls enter in the constructor and leave in the destructor; the one that empties the set
// writes the tag list to disk.
std::set<TKaRichText*> TKaRichText::ExistingRichTexts;
TStyleCollection* TKaRichText::GlobalStyleCollection = nullptr;
std::vector<TTagDesc> TKaRichText::ParTagPopupItemsDesc;
// Tells whether the tag file has been read. The list is loaded on the first request for the tag
// menu, and SaveParTags does nothing until then, so an unread list can't replace the file.
bool TKaRichText::desc_created = false;
// Shared by all controls: an opening quote typed in one text makes the next quote a closing one,
// even in another text.
bool TKaRichText::NextQuoteOpens = true;
// Progress of TranslateChar through a unit such as "m2": 0 is nothing pending, 1 is after an 'm',
// 2 is after the '2' or '3' that followed it.
int TKaRichText::UnitState = 0;
bool TKaRichText::AutomaticFontReset = true;
// Kept as a replaceable function so that the dialog can be exchanged; a false result means no tag
// is created.
std::function<bool(AnsiString& Name)> TKaRichText::AskTagName = [](AnsiString& name) {
    return TFParTagProp::Execute("Nová značka odstavce", name);
};

namespace {

constexpr const char* kStylesFile = "kastyles.ini";
// Whether the styles file was read whole (or there was none) when the
// global collection was created: one read only in part (cut, of another
// kind, empty, unreadable) is never written back with the part read.
bool g_globalStylesReadWhole = true;
// Marks the "new tag" menu entry. As an int it is negative, which keeps it apart from the 0 of the
// "no tag" entry; ParTagPopupItemsClick compares against it before taking the item's Tag as a
// paragraph tag id.
constexpr int kNewTagMenuTag = static_cast<int>(0xFF000000u);

}  // namespace

// ---------------------------------------------------------------------------
// The inner editor

TKaRichText_Internal::TKaRichText_Internal(TKaRichText* owner) : TWPRichText(owner), FRichText(owner) {}

// The load calls make a round trip: the editor passes them to the control, and the control calls
// the editor's Base... variant and then brings the styles up to date. The control must not call
// the plain variant from there, or the two would call each other without end.
bool TKaRichText_Internal::LoadFromStream(TStream* stream)
{
    return FRichText ? FRichText->LoadFromStream(stream) : BaseLoadFromStream(stream);
}

bool TKaRichText_Internal::LoadFromFile(const AnsiString& fileName)
{
    return FRichText ? FRichText->LoadFromFile(fileName) : BaseLoadFromFile(fileName);
}

bool TKaRichText_Internal::LoadFromFileWithClear(const AnsiString& fileName)
{
    return FRichText ? FRichText->LoadFromFileWithClear(fileName) : BaseLoadFromFileWithClear(fileName);
}

bool TKaRichText_Internal::InsertFile(const AnsiString& fileName)
{
    return FRichText ? FRichText->InsertFile(fileName) : BaseInsertFile(fileName);
}

void TKaRichText_Internal::WndProc(TMessage& Message)
{
    // True means the message is finished with. EditorMessage also returns it when a handler freed
    // the control, so the inherited procedure is not run on an editor that may be gone.
    if (FRichText && FRichText->EditorMessage(Message)) return;
    TWPRichText::WndProc(Message);
}

// ---------------------------------------------------------------------------
// Class-wide

void TKaRichText::CreateGlobalStyleCollection()
{
    // A second call keeps the existing collection and appends the file to it again; it does not
    // start afresh.
    if (!GlobalStyleCollection) GlobalStyleCollection = new TStyleCollection();
    const std::string path = kaprogfiles::PathForReading(kStylesFile);
    // A missing file counts as read whole, so a first run may create it at shutdown. A file with a
    // reported problem clears the flag, and FreeGlobalStyleCollection then leaves it alone.
    g_globalStylesReadWhole = !platform::PathExists(path) || TKaStyleCollection::StyleFileProblem(path).empty();
    TKaStyleCollection::AppendStyleFile(*GlobalStyleCollection, path);
}

// The old file stays as "kastyles.ini.bak" until the new one is in; a
// collection whose file was read only in part is freed without writing (the
// file stays as it is; start-up reported it).
bool TKaRichText::FreeGlobalStyleCollection()
{
    if (!GlobalStyleCollection) return true;
    bool ok = true;
    if (g_globalStylesReadWhole) {
        const std::string path = kaprogfiles::PathForWriting(kStylesFile);
        // The last good file stays as ".bak" until this save has replaced it.
        if (platform::PathExists(path) && TKaStyleCollection::StyleFileProblem(path).empty())
            platform::CopyFileTo(path, path + ".bak", true);
        ok = TKaStyleCollection::SaveStyleFile(*GlobalStyleCollection, path);
    }
    // Freed whether or not the save worked. After a false result the styles are no longer in
    // memory, so the save can't simply be tried again.
    delete GlobalStyleCollection;
    GlobalStyleCollection = nullptr;
    g_globalStylesReadWhole = true;
    return ok;
}

// ---------------------------------------------------------------------------
// Construction

TKaRichText::TKaRichText(TComponent* AOwner) : TKaWinControl(AOwner)
{
    Tag = KIND_RICH_TEXT;
    // The control is passed both as the editor's owner and as the target of its forwarded calls,
    // so the editor can route messages here from the start.
    FEditor = new TKaRichText_Internal(this);
    FEditor->SetParent(this);
    SetBounds(Left(), Top(), 121, 161);
    FEditor->SetBounds(0, 0, Width(), Height());
    // A field's text wraps at the field's width.
    FEditor->SetWordWrap(true);
    // The editor's hooks run through the control.
    FEditor->OnMailMergeGetText = [this](const std::string& name, TMergeContents& contents) {
        // The view mode is read at each merge, not captured here, so switching the mode and
        // merging again is enough to change what the fields show.
        return MergeCallback(name, contents, FFieldViewMode == vmValues);
    };
    // The tags are cleared before the application's handler runs, so the handler sees untagged
    // paragraphs and may still set tags of its own.
    FEditor->OnBeforePasteEvent = [this](TObject* Sender, bool& DoIt, TRichDocument& pasted) {
        // Pasted paragraphs never bring their tags along.
        for (size_t i = 0; i < pasted.ParCount(); ++i) pasted.ParMutable(i).fmt.parID = 0;
        if (OnBeforePasteEvent) OnBeforePasteEvent(Sender, DoIt, pasted);
    };
    // A paragraph made by splitting a tagged one must not carry the same tag on; parID 0 means
    // untagged.
    FEditor->NewParCreatedEvent = [this](TObject* Sender) {
        int p = FEditor->GetCPPar();
        if (p >= 0) FEditor->DocumentMutable().ParMutable(static_cast<size_t>(p)).fmt.parID = 0;
        if (OnNewParCreatedEvent) OnNewParCreatedEvent(Sender);
    };
    FEditor->OnChange = [this](TObject*) {
        // Handlers get the outer control as sender, not the inner editor.
        if (OnChange) OnChange(this);
    };
    // New text takes the configuration's default font (the report's body
    // font) from the start, also in a control no form loading reaches.
    if (Globals && !Globals->DefaultFontName.IsEmpty())
        FEditor->SetDefaultFont(Globals->DefaultFontName.c_str(), Globals->DefaultFontSize);
    ExistingRichTexts.insert(this);
}

TKaRichText::~TKaRichText()
{
    // Globals->ActiveRichText forgets this text by itself (and tells the
    // application) as the text goes.
    ExistingRichTexts.erase(this);
    // Writes the tags when the last control goes, which may happen several times in a run if forms
    // are opened and closed.
    if (ExistingRichTexts.empty()) SaveParTags();
}

void TKaRichText::Resize()
{
    TKaWinControl::Resize();
    if (FEditor) FEditor->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TKaRichText::Loaded()
{
    TKaWinControl::Loaded();
    if (Globals && FUseGlobalDefaultFont && !Globals->DefaultFontName.IsEmpty())
        FEditor->SetDefaultFont(Globals->DefaultFontName.c_str(), Globals->DefaultFontSize);
    if (Globals && Globals->UseZoom && Globals->Zoom > 0) FEditor->SetZooming(Globals->Zoom);
    FEditor->SetModified(false);
    FEditor->SetCPPosition(0);
    // An item still flagged as default gives the application a chance to supply its text. This
    // runs before GetData, which loads the editor from the bound item and would replace text put
    // only in the editor.
    if (TKaDataObject* d = Bound()) {
        unsigned char type = DT_RICH_TEXT;
        unsigned char* state = d->GetFlagData(FReference.c_str(), type);
        if (state && (*state & DS_DEFAULT) && OnSetDefaultText) OnSetDefaultText(this);
    }
    GetData();
    // Passing true announces the value through OnChangeData but leaves out the global "data
    // changed" hook, since loading a form is not a change by the user.
    ChangeData(true);
}

// Replaces the editor's document even when reading fails; the result only tells whether the text
// was read properly. The bound data item is not written.
bool TKaRichText::SetRtfText(std::string_view rtf)
{
    TRichDocument doc;
    TRtfReadResult r = TRtfReader::ReadStored(rtf, doc);
    FEditor->SetDocument(std::move(doc));
    return r.ok;
}

// ---------------------------------------------------------------------------
// Data binding

TKaDataObject* TKaRichText::Bound() const
{
    // Looks the object up anew on each call and returns null for an empty reference, a missing
    // object, one that is not a class object, or an empty one. Callers therefore need no check
    // beyond the null test.
    if (FReference.IsEmpty()) return nullptr;
    TKaDataObject* d = DataObjectType == dotExtra ? ::GetExtraDataObject(Owner()) : ::GetDataObject(Owner());
    auto* c = dynamic_cast<TKaDataClassObject*>(d);
    if (!c || c->IsEmpty()) return nullptr;
    return d;
}

bool TKaRichText::BoundToRichText() const
{
    TKaDataObject* d = Bound();
    // The item must also be of the rich-text type; a reference to any other type makes GetData and
    // SetData do nothing.
    return d && d->TestData(FReference.c_str()) == DT_RICH_TEXT;
}

void TKaRichText::GetData()
{
    if (!BoundToRichText()) return;
    TKaRichTextStorage* s = Bound()->GetRichText(FReference.c_str());
    // An item without storage is read as a single zero byte. StoreEdit uses the same form for its
    // "before" text, so the two agree on what a missing text looks like.
    std::string stored = s ? s->GetStoredForm() : std::string(1, '\0');
    TRichDocument doc;
    TRtfReader::ReadStored(stored, doc);
    FEditor->SetDocument(std::move(doc));
    // The stored text holds field contents from an earlier merge, so the fields are filled again
    // for the current view mode.
    MergeAndScroll();
}

std::string TKaRichText::StoredText()
{
    // The merged values are stored, whatever the view shows.
    TRichDocument copy = Document();
    // In names mode the fields hold their names, so the values are merged into a copy and the
    // editor's own text stays as shown. In values mode the document is written with the contents
    // it already has.
    if (FFieldViewMode == vmNames)
        copy.FastMergeText([this](const std::string& name, TMergeContents& c) { return MergeCallback(name, c, true); });
    return TRtfWriter::WriteStored(copy);
}

// A non-null Value must point to a TKaRichTextStorage, as it is cast without a check; null means
// the editor's present text. A given Value goes to the data item only, so a caller that wants it
// on screen has to load the editor itself, as RestoreUndoValue does.
bool TKaRichText::SetData(void* Value, eSetOperation Operation)
{
    (void)Operation;
    if (!BoundToRichText()) return false;
    TKaDataObject* d = Bound();
    const char* path = FReference.c_str();
    TKaRichTextStorage value;
    if (Value)
        value.Assign(*static_cast<TKaRichTextStorage*>(Value));
    else if (!value.SetStoredForm(StoredText()))
        return false;
    d->SetRichText(path, &value);
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) OnChangeData(this, d->GetRichText(path), false);
    // The handler may have closed the form. The value was written before that, so the result is
    // still true, but no member may be touched any more.
    if (alive.expired()) return true;
    if (Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

void TKaRichText::ChangeData(bool FromLoaded)
{
    std::weak_ptr<int> alive = AliveToken();
    if (BoundToRichText() && OnChangeData) OnChangeData(this, Bound()->GetRichText(FReference.c_str()), FromLoaded);
    if (alive.expired()) return;
    if (!FromLoaded && Globals) CallHook(Globals->OnControlDataChanged);
}

unsigned short TKaRichText::GetContext()
{
    // Cleared first, so that without a handler the context is 0 and not the one from an earlier
    // call.
    FContext = 0;
    if (OnGetContext) OnGetContext(nullptr, FContext);
    return FContext;
}

// ---------------------------------------------------------------------------
// States and undo

void TKaRichText::SetEdited()
{
    // Runs when the editor gets the focus as well as on a change, so msEdited means "being edited"
    // and not "modified"; whether the text differs is found out by StoreEdit.
    bool was = FStatus == msEdited;
    FStatus = msEdited;
    if (Globals) {
        SetColor(Globals->EditedColor);
        Font()->SetColor(Globals->EditedFontColor);
    }
    (void)was;
    if (OnEdited) OnEdited(this);
    if (Globals) CallHook(Globals->OnControlEdited);
}

void TKaRichText::SetActive()
{
    FStatus = msActive;
    if (OnActive) OnActive(this);
    if (Globals) CallHook(Globals->OnControlActive);
}

void TKaRichText::SetInactive()
{
    FStatus = msInactive;
    if (OnInactive) OnInactive(this);
    if (Globals) CallHook(Globals->OnControlInactive);
}

bool TKaRichText::StoreEdit()
{
    // The edit is one undo step, recorded only when the text changed: the
    // item's text before it, the text written after it.
    std::weak_ptr<int> alive = AliveToken();
    // Entered and left without a change (a page walked through from the
    // keyboard): nothing is written, the document stays as it was.
    if (BoundToRichText() && HandleAllocated())
        if (TKaRichTextStorage* s = Bound()->GetRichText(FReference.c_str()); s && s->GetStoredForm() == StoredText())
            return true;
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    bool record = false;
    if (stack && BoundToRichText() && HandleAllocated()) {
        TKaRichTextStorage* s = Bound()->GetRichText(FReference.c_str());
        std::string before = s ? s->GetStoredForm() : std::string(1, '\0');
        // Reached with equal texts only when the item has no storage yet; the value is then
        // written below without an undo step.
        record = before != StoredText();
        if (record) {
            // With OnCreateUndo the application builds the item. Otherwise it is added here with
            // the earlier text given explicitly, because UndoValue would return the text already
            // changed in the editor.
            if (OnCreateUndo)
                CreateUndo(uikGroupBegin);
            else
                stack->AddItem(TKaUndoItem(Handle(), UndoValueKind(), uikGroupBegin, MakeUndoValue(before),
                                           GetOwnerForm(this), UndoDescription()));
        }
    }
    bool ok = SetData(nullptr, sopWrite);
    // Closes the group opened above. SetData runs handlers, so the control may be gone by now; the
    // group is then left without its end item from here.
    if (record && !alive.expired()) CreateUndo(uikGroupEnd);
    return ok;
}

std::shared_ptr<TKaUndoValue> TKaRichText::UndoValue() { return MakeUndoValue(StoredText()); }

void TKaRichText::RestoreUndoValue(const TKaUndoItem& Item)
{
    // An item that holds some other kind of value gives null here and is ignored.
    const std::string* stored = Item.ValueAs<std::string>();
    if (!stored) return;
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    // While undoing or redoing, the present text is pushed as the opposite step. This must come
    // before the document is replaced below, since UndoValue reads the editor.
    if (stack && (stack->Undoing() || stack->Redoing()) && HandleAllocated())
        stack->AddItem(TKaUndoItem(Handle(), UndoValueKind(), uikSingle, UndoValue(), GetOwnerForm(this),
                                   UndoDescription()));
    std::string text = *stored;
    TRichDocument doc;
    TRtfReader::ReadStored(text, doc);
    FEditor->SetDocument(std::move(doc));
    TKaRichTextStorage value;
    // Hands over the restored text itself, so it is written exactly as recorded and not serialised
    // again from the editor.
    if (value.SetStoredForm(text)) SetData(&value, sopRestore);
}

// ---------------------------------------------------------------------------
// Focus and messages

void TKaRichText::SetFocus()
{
    if (FEditor) FEditor->SetFocus();
}

bool TKaRichText::CanFocus() { return FEditor && FEditor->CanFocus(); }

void TKaRichText::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
        // Clipboard messages sent to the outer control are meant for the text, so they go on to
        // the editor's window and its result is handed back.
        if (FEditor && FEditor->HandleAllocated()) {
            Message.Result = SendMessage(FEditor->Handle(), Message.Msg, 0, 0);
            return;
        }
        break;
    case WM_SETFOCUS:
        // The outer window doesn't keep the focus. The editor then gets its own WM_SETFOCUS, and
        // EditorMessage does the change of state.
        if (FEditor && FEditor->CanFocus()) {
            FEditor->SetFocus();
            return;
        }
        break;
    default:
        break;
    }
    TKaWinControl::WndProc(Message);
}

// Sees the editor's messages before the editor does. True stops further handling, either because
// the work was done here, often by calling DefaultWndProc at the right moment, or because a
// handler freed the control; false lets the editor go on as usual.
bool TKaRichText::EditorMessage(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    switch (Message.Msg) {
    case WM_SETFOCUS:
        // The editor takes the focus first, so that the handlers run by the lines below find it
        // ready.
        FEditor->DefaultWndProc(Message);
        if (alive.expired()) return true;
        if (Globals) Globals->ActiveRichText = this;
        SetEdited();
        return true;
    case WM_KILLFOCUS:
        // Storing comes before SetInactive, so the handlers for the inactive state already find
        // the new value in the data object. Both can run application code, hence a check after
        // each.
        if (FStatus == msEdited) {
            StoreEdit();
            if (alive.expired()) return true;
            SetInactive();
            if (alive.expired()) return true;
        }
        // Cleared only if it is still this text: a handler run above may already have made another
        // one active.
        if (Globals && Globals->ActiveRichText == this) Globals->ActiveRichText = nullptr;
        FEditor->DefaultWndProc(Message);
        return true;
    case WM_KEYDOWN:
        return OnKeyDownMsg(Message);
    case WM_SYSKEYDOWN:
        return OnAltKey(Message);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
        // The control's own mouse events, with the editor's coordinates.
        int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
        TShiftState sh = KeyboardStateToShiftState();
        if (Message.Msg == WM_LBUTTONDOWN && OnMouseDown) OnMouseDown(this, mbLeft, sh, x, y);
        if (Message.Msg == WM_LBUTTONDBLCLK && OnDblClick) OnDblClick(this);
        if (Message.Msg == WM_MOUSEMOVE && OnMouseMove) OnMouseMove(this, sh, x, y);
        if (alive.expired()) return true;
        // The editor still needs the message for its caret and selection, so the events here are
        // only an addition.
        return false;
    }
    case WM_CHAR:
        return OnCharMsg(Message);
    case WM_LBUTTONUP: {
        int x = GET_X_LPARAM(Message.LParam), y = GET_Y_LPARAM(Message.LParam);
        // A click counts only when the button is released inside the client area; dragging out of
        // the text and letting go gives OnMouseUp alone.
        if (x >= 0 && y >= 0 && x < ClientWidth() && y < ClientHeight() && OnClick) OnClick(this);
        if (alive.expired()) return true;
        if (OnMouseUp) OnMouseUp(this, mbLeft, KeyboardStateToShiftState(), x, y);
        if (alive.expired()) return true;
        FEditor->DefaultWndProc(Message);
        // The editor finishes the selection in its default handling, so its length can be compared
        // only now.
        if (!alive.expired()) InspectSelection();
        return true;
    }
    case WM_PASTE:
        FEditor->DefaultWndProc(Message);
        if (!alive.expired()) AfterPaste();
        return true;
    case WM_MAKEUNDO:
        // WParam carries a pointer to a TKaUndoItem and LParam a flag, so this message must be
        // sent within the process and while the item still exists.
        MakeUndo(reinterpret_cast<TKaUndoItem*>(Message.WParam), Message.LParam != 0);
        return true;
    default:
        return false;
    }
}

bool TKaRichText::OnKeyDownMsg(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    Word key = static_cast<Word>(Message.WParam);
    TShiftState sh = KeyboardStateToShiftState();
    if (OnKeyDown) {
        OnKeyDown(this, key, sh);
        // A handler swallows the key by setting it to 0, or replaces it with another that is then
        // used for everything below.
        if (alive.expired() || key == 0) return true;
        Message.WParam = key;
    }
    // OnCharMsg needs this to tell Ctrl+Enter from Ctrl+J, as both arrive there as a line feed.
    FLastKey = key;
    FTabWalked = false;
    const bool ctrl = sh.Contains(ssCtrl), shift = sh.Contains(ssShift), alt = sh.Contains(ssAlt);
    // Tab reaches the text only inside a table or with TabsInText set; Ctrl+T inserts one
    // anywhere.
    if (key == VK_TAB && !ctrl && !alt && !TabsInText && !FEditor->InTable()) {
        // A field among fields: Tab goes on as from any other field.
        FTabWalked = true;
        TabWalk(!shift);
        return true;
    }
    if (ctrl && !shift && !alt) {
        // The key is not finished with after this: it goes on to the default handling below, so
        // Ctrl+C and the like still work.
        OnCtrlKey(key);
        if (alive.expired()) return true;
    }
    if (key == VK_RETURN && ctrl) {
        if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
            form->QueryCloseForm();
            return true;
        }
    }
    // Escape closes a TKaForm. On any other form it drops the edit by loading the bound text
    // again; for an unbound text GetData does nothing and the typed text stays.
    if (key == VK_ESCAPE) {
        if (auto* form = dynamic_cast<TKaForm*>(GetOwnerForm(this))) {
            form->QueryCloseForm();
            return true;
        }
        if (FStatus == msEdited) {
            GetData();
            return true;
        }
    }
    if ((key == VK_UP || key == VK_DOWN) && !shift) {
        uint32_t s = 0, e = 0;
        FEditor->Layout();
        // Arrow keys leave the field at its outer lines. With a character count of 10, a last line
        // ending at 9 gives 9 + 1 >= 10 and Down moves on, while a line ending at 4 keeps the
        // caret in the text; Up leaves when the line starts at 0. With Shift held the keys go on
        // selecting.
        FEditor->Layout().LineBounds(FEditor->GetCPPosition(), s, e);
        if (key == VK_UP && s == 0) {
            MoveFocusUp(this, FaaUp, FSkipOrder);
            return true;
        }
        if (key == VK_DOWN && e + 1 >= GetCharCount(true)) {
            MoveFocusDown(this, FaaDown, FSkipOrder);
            return true;
        }
    }
    FEditor->DefaultWndProc(Message);
    if (alive.expired()) return true;
    InspectSelection();
    // The paste shortcuts need the same follow-up as WM_PASTE: the font reset and the edited
    // state.
    if ((ctrl && key == 'V') || (shift && key == VK_INSERT)) AfterPaste();
    return true;
}

// Alt+Left and Alt+Right turn the pages of the surrounding page control. At the first or last page
// nothing moves, for instance 0 - 1 = -1 is refused, but the key still counts as used; without a
// page control it goes back to the editor.
bool TKaRichText::OnAltKey(TMessage& Message)
{
    Word key = static_cast<Word>(Message.WParam);
    if (key != VK_LEFT && key != VK_RIGHT) return false;
    // The nearest page control among the parents below the owner.
    TKaPageControl* pages = nullptr;
    for (TWinControl* p = Parent(); p && p != Owner(); p = p->Parent())
        if ((pages = dynamic_cast<TKaPageControl*>(p))) break;
    if (!pages) return false;
    int i = pages->ActivePageIndex() + (key == VK_LEFT ? -1 : 1);
    if (i >= 0 && i < pages->PageCount()) {
        pages->SetActivePageIndex(i);
        if (pages->CanFocus()) pages->SetFocus();
    }
    return true;
}

void TKaRichText::OnCtrlKey(Word Key)
{
    switch (Key) {
    case 'A': FEditor->SelectAll(); break;
    case 'B': FEditor->ToggleStyle(afsBold); break;
    case 'D': FEditor->ToggleStyle(afsSub); break;
    case 'H':
    case 'S': FEditor->ToggleStyle(afsSuper); break;
    case 'I': FEditor->ToggleStyle(afsItalic); break;
    case 'Q': FEditor->ToggleStyle(afsHidden); break;
    case 'U': FEditor->ToggleStyle(afsUnderline); break;
    // The caret has to be put behind the tab by hand, as the text is inserted directly into the
    // document and not typed.
    case 'T': {
        uint32_t pos = FEditor->GetCPPosition();
        TAttr a = FEditor->CurrAttr();
        DocumentMutable().InsertText(pos, "\t", a);
        FEditor->ReformatAll();
        FEditor->SetCPPosition(pos + 1);
        break;
    }
    // Sets font, size and colour of the whole text to the defaults. The mask leaves out the style,
    // so bold, italic and raised text survive; the paragraphs' own attributes are changed too, so
    // that they match their characters.
    case 'M': {
        uint32_t caret = FEditor->GetCPPosition();
        TAttr a;
        a.font = static_cast<uint16_t>(Document().DefaultFont());
        a.SetSizePt(FEditor->DefaultFontSize());
        a.color = 0;
        DocumentMutable().SetAttr(0, GetCharCount(true), a, atfFont | atfSize | atfColor);
        for (size_t i = 0; i < Document().ParCount(); ++i) {
            TParagraph& p = DocumentMutable().ParMutable(i);
            p.parAttr.font = a.font;
            p.parAttr.size = a.size;
            p.parAttr.color = 0;
        }
        FEditor->ReformatAll();
        FEditor->SetCPPosition(caret);
        break;
    }
    case 'W': {
        TWPViewOptions v = FEditor->ViewOptions();
        const TWPViewOption marks[] = {wpGrayTables, wpShowGridlines, wpShowCR, wpShowFF,
                                       wpShowNL,     wpShowSPC,       wpShowHardSPC, wpShowTAB};
        // One mark decides for all eight. If they were set differently before, they agree after
        // the first press.
        bool on = !v.Contains(wpShowCR);
        for (TWPViewOption m : marks) {
            if (on)
                v << m;
            else
                v >> m;
        }
        FEditor->SetViewOptions(v);
        break;
    }
    // Returns so that a key with no action here causes no repaint.
    default: return;
    }
    FEditor->Invalidate();
}

bool TKaRichText::OnCharMsg(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    char ch = static_cast<char>(Message.WParam);
    if (OnKeyPress) {
        OnKeyPress(this, ch);
        // As with OnKeyDown, a handler swallows the character by setting it to 0.
        if (alive.expired() || ch == 0) return true;
    }
    if (ch == '\t' && FTabWalked) {
        // The character of the Tab that moved the focus on.
        FTabWalked = false;
        return true;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (ctrl) {
        // The control characters of Ctrl+letter are the key table's, not text
        // (Ctrl+Enter's line feed excepted).
        if (static_cast<unsigned char>(ch) < 0x20 && !(ch == '\n' && FLastKey == VK_RETURN)) return true;
    } else {
        // Must run before the character is inserted: RaiseUnitDigit relies on the digit still
        // being right before the caret.
        ch = TranslateChar(ch);
    }
    // The cast to Byte keeps codes above 0x7F positive. The quote '\x84' may be a negative char,
    // and widened directly it would no longer be 0x84.
    Message.WParam = static_cast<Byte>(ch);
    FEditor->DefaultWndProc(Message);
    if (alive.expired()) return true;
    InspectSelection();
    // Tab, Return and Escape alone don't put the control in the edited state.
    if (ch != '\t' && ch != '\r' && ch != '\x1b' && FStatus != msEdited) SetEdited();
    return true;
}

// Replaces straight quotes by alternating opening and closing ones and watches for units. Typing
// "5 m2 " goes to state 1 at 'm' and 2 at '2', and the blank then raises the digit. In "m25" the
// '5' drops the state to 0, so nothing is raised.
char TKaRichText::TranslateChar(char Ch)
{
    if (Ch == '"') {
        Ch = NextQuoteOpens ? '\x84' : '\x94';
        NextQuoteOpens = !NextQuoteOpens;
        UnitState = 0;
        return Ch;
    }
    if (Ch == 'm') {
        // An 'm' starts a unit from any state, so "mm2" and "cm3" work like "m2".
        UnitState = 1;
        return Ch;
    }
    if (UnitState == 1 && (Ch == '2' || Ch == '3')) {
        UnitState = 2;
        return Ch;
    }
    if (UnitState == 2 && (Ch == ' ' || Ch == '.' || Ch == ',' || Ch == '\r' || Ch == '\t')) RaiseUnitDigit(Ch);
    UnitState = 0;
    return Ch;
}

void TKaRichText::RaiseUnitDigit(char Separator)
{
    (void)Separator;
    uint32_t pos = FEditor->GetCPPosition();
    if (pos == 0) return;
    TAttr a;
    a.style = afsSuper;
    // The mask names both bits while the value sets only the raised one, so a lowered digit is
    // changed to a raised one and never carries both.
    DocumentMutable().SetAttr(pos - 1, pos, a, atfStyle, afsSuper | afsSub);
    FEditor->ReformatAll();
    FEditor->SetCPPosition(pos);
    // What follows is typed on the line again.
    TAttr t = FEditor->CurrAttr();
    t.Set(afsSuper, false);
    FEditor->SetCurrAttr(t);
}

// Turns changes of the selection length into events at the edges only: 0 to 5 reports a selection,
// 5 to 8 nothing, 8 to 0 its end.
void TKaRichText::InspectSelection()
{
    uint32_t len = FEditor->SelLength();
    if (len == FLastSelLength) return;
    uint32_t was = FLastSelLength;
    // Stored before the handlers run, so a handler that gets back here with the same selection
    // doesn't raise the event twice.
    FLastSelLength = len;
    if (was == 0) {
        if (Globals) CallHook(Globals->OnControlSelect);
        if (OnSelect) OnSelect(this);
    } else if (len == 0) {
        if (Globals) CallHook(Globals->OnControlUnselect);
        if (OnUnselect) OnUnselect(this);
    }
}

// ---------------------------------------------------------------------------
// Clipboard

void TKaRichText::AfterPaste()
{
    // The reset works on the whole text, not just on the pasted part, and leaves the caret at the
    // start.
    ResetToDefaultFont();
    if (FStatus != msEdited) SetEdited();
}

void TKaRichText::ResetToDefaultFont()
{
    // Automatic mode follows the class-wide switch; a mode that is neither never nor automatic
    // resets in any case.
    if (ResetFontInRTFMode == rfNever || (ResetFontInRTFMode == rfAutomatic && !AutomaticFontReset)) return;
    TAttr a;
    a.font = static_cast<uint16_t>(Document().DefaultFont());
    a.SetSizePt(FEditor->DefaultFontSize());
    a.color = 0;
    TRichDocument& d = DocumentMutable();
    d.SetAttr(0, d.CharCount(true), a, atfFont | atfSize | atfColor);
    for (size_t i = 0; i < d.ParCount(); ++i) {
        TParagraph& p = d.ParMutable(i);
        // Unlike Ctrl+M, this also justifies the paragraphs, so an alignment brought by the paste
        // or set earlier is lost.
        p.fmt.align = paJustify;
        p.parAttr.font = a.font;
        p.parAttr.size = a.size;
        p.parAttr.color = 0;
    }
    FEditor->ReformatAll();
    FEditor->SetCPPosition(0);
}

// ---------------------------------------------------------------------------
// Loading and saving

bool TKaRichText::LoadFromStreamNoStyleSync(TStream* Stream)
{
    if (!Stream) return false;
    return FEditor->BaseLoadFromStream(Stream);
}

bool TKaRichText::LoadFromStream(TStream* Stream)
{
    // Styles are applied after loading, because UpdateAll works on the paragraphs just read. It
    // runs even if reading failed, on whatever the document then holds.
    bool ok = LoadFromStreamNoStyleSync(Stream);
    if (TStyleCollection* c = GetStyleCollection()) {
        c->UpdateAll(DocumentMutable());
        FEditor->ReformatAll();
    }
    return ok;
}

bool TKaRichText::LoadFromFile(const AnsiString& FileName)
{
    bool ok = FEditor->BaseLoadFromFile(FileName);
    SyncStylesWithGlobalStyCol();
    return ok;
}

bool TKaRichText::LoadFromFileWithClear(const AnsiString& FileName)
{
    bool ok = FEditor->BaseLoadFromFileWithClear(FileName);
    SyncStylesWithGlobalStyCol();
    return ok;
}

bool TKaRichText::InsertFile(const AnsiString& FileName)
{
    bool ok = FEditor->BaseInsertFile(FileName);
    SyncStylesWithGlobalStyCol();
    return ok;
}

bool TKaRichText::SaveToFile(const AnsiString& FileName) { return FEditor->SaveToFile(FileName); }

void TKaRichText::SaveToStream(TStream* Stream)
{
    if (!Stream) return;
    std::string rtf = RtfText();
    Stream->WriteBuffer(rtf.data(), static_cast<int>(rtf.size()));
}

void TKaRichText::AssignToHeader(const TRichDocument* Text) { FEditor->AssignToHeader(Text); }

void TKaRichText::AssignToFooter(const TRichDocument* Text) { FEditor->AssignToFooter(Text); }

// ---------------------------------------------------------------------------
// Layout and merge fields

void TKaRichText::SetLayoutMode(TWPLayoutMode mode)
{
    // Setting the present mode again does nothing, so OnSetLayoutMode reports real changes only.
    if (FEditor->LayoutMode() == mode) return;
    FEditor->SetLayoutMode(mode);
    if (OnSetLayoutMode) OnSetLayoutMode(this);
}

void TKaRichText::SetFieldViewMode(TKaFieldViewMode v)
{
    if (v == FFieldViewMode) return;
    // Set before the merge, because the editor's merge callback reads it to choose between names
    // and values.
    FFieldViewMode = v;
    FEditor->SetShowInvisibleText(v == vmNames);
    MergeAndScroll();
}

// Changes only what is visible; the field view mode and the merged contents stay as they are.
void TKaRichText::HideFieldDelimeters() { FEditor->SetShowInvisibleText(false); }

void TKaRichText::ShowFieldDelimeters() { FEditor->SetShowInvisibleText(true); }

bool TKaRichText::MergeCallback(const std::string& Name, TMergeContents& Contents, bool values)
{
    // Keeps the field's contents visible even if the attributes handed in are hidden, as those of
    // the '[' in front are.
    Contents.attr.Set(afsHidden, false);
    if (values) {
        // Returns false when nobody supplies values, leaving it to the merge to treat the field as
        // not answered.
        if (!OnMailMergeGetText) return false;
        return OnMailMergeGetText(this, Name, Contents);
    }
    // Adds only the closing bracket: the opening one is the field's own start character, hidden
    // unless invisible text is shown. A field "Name" thus reads "[Name]" in names mode.
    Contents.text = Name + "]";
    return true;
}

// Merging changes the length of the text, so caret, selection and scroll offsets are saved and put
// back. The caret is kept as a paragraph and offset, not as an absolute position. The offsets come
// last, so that restoring the caret or selection can't decide the scrolling.
void TKaRichText::MergeAndScroll()
{
    TLocation loc = FEditor->GetCPLocation();
    TSelection sel = FEditor->Selection();
    int x = FEditor->XOffset(), y = FEditor->YOffset();
    FEditor->FastMergeText();
    FEditor->ReformatAll();
    if (!loc.IsNull()) FEditor->SetCPLocation(loc);
    if (sel.length) FEditor->SetSelection(sel.start, sel.length);
    FEditor->SetXOffset(x);
    FEditor->SetYOffset(y);
}

uint32_t TKaRichText::InputField(char StartChar, const std::string& Text, const std::string& Name)
{
    uint32_t pos = FEditor->GetCPPosition();
    uint32_t before = GetCharCount(true);
    uint32_t ref = DocumentMutable().InputField(pos, StartChar, Text, Name, FEditor->CurrAttr());
    FEditor->ReformatAll();
    // The inserted length is taken from the change in the character count. If the count goes from
    // 20 to 28 with the caret at 5, it lands at 5 + 8 = 13, behind the field.
    FEditor->SetCPPosition(pos + (GetCharCount(true) - before));
    return ref;
}

void TKaRichText::InsertFieldAtCP(const std::string& Name)
{
    // Taken before InputField moves the caret, as the start character at this position is hidden
    // below.
    uint32_t pos = FEditor->GetCPPosition();
    InputField('[', Name + "]", Name);
    TAttr h;
    h.style = afsHidden;
    DocumentMutable().SetAttr(pos, pos + 1, h, atfStyle, afsHidden);
    // In values mode the name just inserted is replaced at once by the field's value.
    if (FFieldViewMode == vmValues)
        MergeAndScroll();
    else
        FEditor->ReformatAll();
    if (FStatus != msEdited) SetEdited();
}

// ---------------------------------------------------------------------------
// Positions, fonts

bool TKaRichText::SetLocation(const TLocationInRichText& Location)
{
    if (Location.IsNull() || static_cast<size_t>(Location.par) >= Document().ParCount()) return false;
    TLocation l = Location;
    // An offset beyond the paragraph is accepted and cut to its end, for instance 40 in a
    // paragraph of 12 characters becomes 12; only a bad paragraph number is refused.
    l.offset = std::clamp<int>(l.offset, 0, static_cast<int>(Document().Par(static_cast<size_t>(l.par)).Length()));
    return FEditor->SetCPLocation(l);
}

int TKaRichText::KaGetFontNr(const TKaRichText* Source, int Number)
{
    // Font numbers are valid only within one document, so a number from Source has to be
    // translated before it is used in attributes here. Without a source it is returned unchanged.
    if (!Source) return Number;
    return DocumentMutable().TranslateFont(Source->Document(), Number);
}

int TKaRichText::KaGetFontNr(const std::string& Name) { return DocumentMutable().GetFontNr(Name); }

int TKaRichText::ChangeAttrOfWord(const std::string& Word, const TAttr& Attr, uint32_t Fields)
{
    return FEditor->ChangeAttrOfWord(Word, Attr, Fields);
}

void TKaRichText::Refresh() { FEditor->ReformatAll(); }

// ---------------------------------------------------------------------------
// Copying

void TKaRichText::CopyFrom(TKaRichText* Source, uint32_t Start, uint32_t End, bool& InTable, int& LastColumn,
                           int& LastRow, bool& Join, bool& KeepNext)
{
    // The reference parameters carry the table and joining state from one call to the next, so a
    // caller copying a text in pieces must pass the same variables each time. An empty range
    // leaves them unchanged.
    if (!Source || Start >= End) return;
    TCopyState st;
    st.inTable = InTable;
    st.lastCol = LastColumn;
    st.lastRow = LastRow;
    st.join = Join;
    st.keepNext = KeepNext;
    // The table in progress is not among the parameters; it comes from the previous copy or from
    // NewTable.
    st.currentTable = FCopyState.currentTable;
    DocumentMutable().AppendRange(Source->Document(), Start, End, st);
    InTable = st.inTable;
    LastColumn = st.lastCol;
    LastRow = st.lastRow;
    Join = st.join;
    KeepNext = st.keepNext;
    FCopyState = st;
    Refresh();
}

void TKaRichText::CopyPar(TKaRichText* Source, size_t SourcePar, size_t TargetPar)
{
    if (!Source || SourcePar >= Source->Document().ParCount() || TargetPar >= Document().ParCount()) return;
    DocumentMutable().CopyParFormat(Source->Document(), SourcePar, TargetPar, &FCopyState);
    Refresh();
}

void TKaRichText::AppendTextIgnoreTables(TKaRichText* Source)
{
    if (!Source) return;
    uint32_t caret = FEditor->GetCPPosition();
    DocumentMutable().AppendTextIgnoreTables(Source->Document());
    Refresh();
    // Moves the caret on by the length of the appended text, but not past the last position: 10 +
    // 50 in a text of 45 characters gives 44.
    FEditor->SetCPPosition(std::min(caret + Source->GetCharCount(true), GetCharCount(true) - 1));
}

void TKaRichText::InsertTextAtCP(const std::string& Text, const TAttr& Attr, TKaRichText* Source)
{
    TLocation at = FEditor->GetCPLocation();
    // Text inserted at the start of a paragraph also takes over the paragraph format at the
    // source's caret; in the middle of a paragraph the existing format is kept.
    if (Source && !at.IsNull() && at.offset == 0) {
        int sp = Source->Editor()->GetCPPar();
        if (sp >= 0) CopyPar(Source, static_cast<size_t>(sp), static_cast<size_t>(at.par));
    }
    uint32_t pos = FEditor->GetCPPosition();
    TRichDocument& d = DocumentMutable();
    auto put = [&](std::string_view t, const TAttr& a) {
        // Each piece goes in where the last one ended; empty pieces are skipped.
        if (!t.empty()) pos = d.InsertText(pos, t, a);
    };
    size_t open = Text.find('{');
    bool super = false;
    size_t blank = std::string::npos, close = std::string::npos;
    // Only the first brace is looked at, and one raised group at most is recognised. "10 m{\super
    // 2} x" is inserted as "10 m", a raised "2" and " x"; with another kind of brace or no closing
    // one, the whole text goes in literally.
    if (open != std::string::npos && Text.compare(open, 7, "{\\super") == 0) {
        blank = Text.find(' ', open);
        if (blank != std::string::npos) close = Text.find('}', blank);
        super = blank != std::string::npos && close != std::string::npos;
    }
    if (super) {
        put(std::string_view(Text).substr(0, open), Attr);
        size_t b = blank;
        while (b < close && Text[b] == ' ') ++b;
        TAttr sa = Attr;
        sa.Set(afsSuper, true);
        sa.Set(afsSub, false);
        put(std::string_view(Text).substr(b, close - b), sa);
        put(std::string_view(Text).substr(close + 1), Attr);
    } else {
        put(Text, Attr);
    }
    Refresh();
    FEditor->SetCPPosition(pos);
}

void TKaRichText::CopyTextOfPar(TKaRichText* Source, size_t SourcePar, size_t TargetPar)
{
    if (!Source) return;
    kapartags::CopyTextOfPar(Source->Document(), SourcePar, DocumentMutable(), TargetPar);
    Refresh();
}

void TKaRichText::PostProcess()
{
    TRichDocument& d = DocumentMutable();
    // Deletes the characters marked as insert points. Both loops run backwards, so a deletion
    // doesn't shift the positions still to be visited.
    for (size_t p = d.ParCount(); p-- > 0;) {
        const TParagraph& par = d.Par(p);
        for (uint32_t i = par.Length(); i-- > 0;) {
            if (par.AttrAt(i).Has(afsIsInsertpoint)) {
                uint32_t pos = d.ParStart(p) + i;
                d.DeleteRange(pos, pos + 1);
            }
        }
    }
    Refresh();
    FEditor->SetCPPosition(0);
}

bool TKaRichText::FootnoteFindNext(uint32_t& Reference, uint32_t& Position)
{
    // Works on copies, so that the caller's values change only once the outcome is known. When no
    // marker is left, Reference becomes 0 and Position the last position of the text.
    uint32_t pos = Position;
    uint32_t ref = 0;
    if (Document().FindNextMarker(pos, ref)) {
        Reference = ref;
        Position = pos;
        return true;
    }
    Reference = 0;
    Position = GetCharCount(true) - 1;
    return false;
}

int32_t TKaRichText::NewTable(const std::string& Name, int32_t A, int32_t B, int32_t C)
{
    int32_t t = DocumentMutable().NewTable(Name, A, B, C);
    // Remembered so that the next CopyFrom continues in this table.
    FCopyState.currentTable = t;
    return t;
}

uint32_t TKaRichText::FootNoteInsert(char Type, int Length, const std::string& Text)
{
    uint32_t pos = FEditor->GetCPPosition();
    // Length is an upper limit: a negative one counts as 0 and gives an empty text, and one beyond
    // the end takes the whole text.
    std::string t = Text.substr(0, static_cast<size_t>(std::max(0, Length)));
    uint32_t ref = DocumentMutable().InsertMarker(pos, Type, t, FEditor->CurrAttr());
    Refresh();
    FEditor->SetCPPosition(pos + 1);
    return ref;
}

// ---------------------------------------------------------------------------
// Paragraph tags

int TKaRichText::getNewParTag() { return kapartags::NewTagId(ParTagPopupItemsDesc); }

void TKaRichText::SaveParTags()
{
    // An empty list is not written, so an existing tag file is kept then.
    if (!desc_created || ParTagPopupItemsDesc.empty()) return;
    kapartags::WriteTagFile(kaprogfiles::PathForWriting(kapartags::kFileName), ParTagPopupItemsDesc);
}

TMenuItem* TKaRichText::GetParTagPopupItems(TPopupMenu* Menu)
{
    if (!desc_created) {
        // Set even if the file can't be read, so reading is tried once per run.
        desc_created = true;
        kapartags::ReadTagFile(kaprogfiles::PathForReading(kapartags::kFileName), ParTagPopupItemsDesc);
    }
    int p = FEditor->GetCPPar();
    uint32_t current = p >= 0 ? Document().Par(static_cast<size_t>(p)).fmt.parID : 0;
    auto* root = new TMenuItem(Menu);
    root->Caption = "Značky";
    // The items call back into this control, so the menu must not be used after the control is
    // gone. The returned root is not attached to the menu here; that is left to the caller.
    auto click = [this](TObject* s) { ParTagPopupItemsClick(s); };
    bool matched = false;
    for (const TTagDesc& t : ParTagPopupItemsDesc) {
        auto* it = new TMenuItem(Menu);
        it->Caption = AnsiString(t.name);
        it->Tag = t.id;
        it->OnClick = click;
        it->Checked = current == static_cast<uint32_t>(t.id);
        matched = matched || it->Checked;
        root->Add(it);
    }
    auto* none = new TMenuItem(Menu);
    none->Caption = "<žádná značka>";
    none->Tag = 0;
    none->OnClick = click;
    // Also checked when the paragraph carries an id that is not in the list, since no named entry
    // matches it then.
    none->Checked = !matched;
    root->Add(none);
    auto* sep = new TMenuItem(Menu);
    sep->Caption = "-";
    root->Add(sep);
    auto* add = new TMenuItem(Menu);
    add->Caption = "Nová značka...";
    add->Tag = kNewTagMenuTag;
    add->OnClick = click;
    root->Add(add);
    return root;
}

void TKaRichText::ParTagPopupItemsClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    int p = FEditor->GetCPPar();
    if (p < 0) return;
    uint32_t id = static_cast<uint32_t>(item->Tag);
    if (item->Tag == kNewTagMenuTag) {
        AnsiString name;
        // Cancelling the question leaves both the list and the paragraph as they were.
        if (!AskTagName || !AskTagName(name)) return;
        TTagDesc d;
        d.id = getNewParTag();
        d.name = name.str();
        // The list is class-wide, so the new tag appears in every control's menu built from now
        // on.
        ParTagPopupItemsDesc.push_back(d);
        id = static_cast<uint32_t>(d.id);
    }
    // The "no tag" entry has Tag 0, so choosing it clears the paragraph's tag by the same
    // assignment.
    DocumentMutable().ParMutable(static_cast<size_t>(p)).fmt.parID = id;
    FEditor->SetModified(true);
    if (FStatus != msEdited) SetEdited();
}

void TKaRichText::GetTaggedParsFrom(TKaRichText* Source)
{
    if (!Source) return;
    kapartags::GetTaggedParsFrom(DocumentMutable(), Source->Document());
    Refresh();
}

// ---------------------------------------------------------------------------
// Styles

TStyleCollection* TKaRichText::GetStyleCollection() const
{
    // May be null, for instance when the global collection has not been created yet or was already
    // freed; the methods below test for it.
    return FUseGlobalStyCol ? GlobalStyleCollection : FOwnStyles;
}

void TKaRichText::ApplyStyleToPar(const std::string& Name, size_t Paragraph)
{
    TStyleCollection* c = GetStyleCollection();
    // All conditions are checked before the document is touched, so an unknown style name or
    // paragraph number changes nothing, not even the reserved style zero.
    if (!c || Paragraph >= Document().ParCount() || !c->Find(Name)) return;
    kastyles::ReserveStyleZero(DocumentMutable());
    if (c->ApplyStyleToPar(DocumentMutable(), Paragraph, Name)) Refresh();
}

void TKaRichText::ApplyStyleToCurPar(const std::string& Name)
{
    int p = FEditor->GetCPPar();
    if (p >= 0) ApplyStyleToPar(Name, static_cast<size_t>(p));
}

void TKaRichText::ApplyCurParStyle2UnstyledPars()
{
    TStyleCollection* c = GetStyleCollection();
    int p = FEditor->GetCPPar();
    if (!c || p < 0) return;
    // The helper returns how many paragraphs it changed, and the text is laid out again only if
    // there were some.
    if (kastyles::ApplyStyleToUnstyledPars(DocumentMutable(), *c, static_cast<size_t>(p)) > 0) Refresh();
}

void TKaRichText::ApplyStyleAttrToCurSel(const std::string& Name)
{
    TStyleCollection* c = GetStyleCollection();
    TSelection sel = FEditor->Selection();
    // Without a selection nothing happens; the style is not applied to the word or paragraph at
    // the caret.
    if (!c || sel.Empty()) return;
    kastyles::ApplyStyleAttrToRange(DocumentMutable(), *c, Name, sel.start, sel.length);
    Refresh();
}

void TKaRichText::AssignStyleFromPar(TParStyle* Style, size_t Paragraph)
{
    if (!Style) return;
    kastyles::AssignStyleFromPar(*Style, Document(), Paragraph);
}

void TKaRichText::AssignAttrFromStyle(TParStyle* Style, size_t Paragraph)
{
    if (!Style || Paragraph >= Document().ParCount()) return;
    kastyles::AssignAttrFromStyle(DocumentMutable(), *Style, Paragraph);
    Refresh();
}

AnsiString TKaRichText::GetStyleDescription(TParStyle* Style, bool Base)
{
    return AnsiString(kastyles::GetStyleDescription(Style, GetStyleCollection(), Base));
}

void TKaRichText::StyleFontPreviewToLabel(TParStyle* Style, TLabel* Label)
{
    if (!Label) return;
    // Cleared before the style is tested, so a null style leaves an empty label and not the
    // preview of the last one.
    Label->SetCaption("");
    if (!Style) return;
    TStyleRecord r = Style->TranslateToBinary();
    uint32_t rgb = r.textColor;
    // TColor is BGR.
    TColor c = static_cast<TColor>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    std::string font = r.fontName.empty() ? FEditor->DefaultFontName() : r.fontName;
    Label->Font()->SetColor(c);
    Label->Font()->SetName(AnsiString(font));
    // The style keeps its size in half points, so 24 shows as 12.
    Label->Font()->SetSize(r.size / 2);
    TFontStyles fs;
    if (r.bold) fs << fsBold;
    if (r.italic) fs << fsItalic;
    if (r.underline) fs << fsUnderline;
    if (r.strikeOut) fs << fsStrikeOut;
    Label->Font()->SetStyle(fs);
    Label->SetCaption(AnsiString(font));
}
