/*
 * Combines a small store of text snippets with a text edit that offers them in its context menu.
 * The store is read into memory as named sections of lines, and each write changes a section there
 * and then rewrites the whole file. The edit moves text between its window and the bound data
 * object: GetData shows the stored text, while SetData validates, stores, notifies and then reads
 * back. Handlers run along the way may destroy the edit, so the code takes an alive token
 * beforehand and tests it before touching members again.
 */
#include "Kalix/controls/KaStringEdit.h"

#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Paths.h"

namespace {

// Leading and trailing spaces removed (tabs and other blanks stay).
AnsiString TrimSpaces(const AnsiString& s)
{
    const std::string& t = s.str();
    size_t b = t.find_first_not_of(' ');
    if (b == std::string::npos) return AnsiString();
    size_t e = t.find_last_not_of(' ');
    return AnsiString(t.substr(b, e - b + 1));
}

// A text that stays on one line of the store's file.
AnsiString OneLine(const AnsiString& s)
{
    // Reload splits the file at line feeds, so a break left inside a value would come back as a
    // second, separate line.
    std::string t = s.str();
    for (char& c : t)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return AnsiString(t);
}

// The key of a line: the part before its first "=".
AnsiString KeyOf(const AnsiString& line)
{
    // Pos counts from 1 and gives 0 when nothing is found. For "3=abc" eq is 2, so the key is the
    // 1 character before it and ValueOf takes the 5 - 2 = 3 characters from position 3, "abc".
    int eq = line.Pos("=");
    return eq ? line.SubString(1, eq - 1) : line;
}

// What a menu entry of a line shows and puts in the field: the part after
// the first "=" (the whole line without one).
AnsiString ValueOf(const AnsiString& line)
{
    int eq = line.Pos("=");
    return eq ? line.SubString(eq + 1, line.Length() - eq) : line;
}

bool SameName(const AnsiString& a, const AnsiString& b) { return AnsiUpperCase(a) == AnsiUpperCase(b); }

}  // namespace

// ---------------------------------------------------------------------------
// TKaTextContexts

TKaTextContexts::TKaTextContexts(const AnsiString& FileName)
{
    // The store lives in the data folder whatever the name says.
    std::string name = FileName.str();
    // Any folder part is cut off, so "C:\x\a.ini" becomes "a.ini". An empty name, "." or ".."
    // would denote a folder rather than a file and gets the default name.
    size_t cut = name.find_last_of("/\\:");
    if (cut != std::string::npos) name = name.substr(cut + 1);
    if (name.empty() || name == "." || name == "..") name = "Kontexty.ini";
    std::string base = platform::XdgDataHome();
    if (base.empty()) base = platform::TempDir();
    if (!base.empty() && base.back() != '/') base += '/';
    FPath = base + "Tarnel-KVD/Vestora QZ/" + Cp1250ToUtf8(name);
    Reload();
}

// Rebuilds the sections from the file. They are cleared first, so a file that cannot be read
// leaves an empty store. Blank lines, lines starting with ";" and lines before the first section
// header are not kept, so the next Save writes the file without them.
void TKaTextContexts::Reload()
{
    FSections.clear();
    std::vector<unsigned char> data;
    if (platform::ReadWholeFile(FPath, data, MaxFileSize) != 0) return;
    std::string text(data.begin(), data.end());
    size_t pos = 0;
    TSection* current = nullptr;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close == std::string::npos) continue;
            // Growing the vector may move its elements, which is why current is taken again right
            // after each push.
            FSections.push_back(TSection{AnsiString(line.substr(1, close - 1)), {}});
            current = &FSections.back();
            continue;
        }
        if (current) current->Lines.push_back(AnsiString(line));
    }
}

// Names are compared without regard to case. If the file holds the same section twice, only the
// first one is read or extended.
const TKaTextContexts::TSection* TKaTextContexts::Find(const AnsiString& Section) const
{
    for (const TSection& s : FSections)
        if (SameName(s.Name, Section)) return &s;
    return nullptr;
}

bool TKaTextContexts::SectionExists(const AnsiString& Section) const { return Find(Section) != nullptr; }

std::vector<AnsiString> TKaTextContexts::ReadSection(const AnsiString& Section) const
{
    const TSection* s = Find(Section);
    return s ? s->Lines : std::vector<AnsiString>();
}

bool TKaTextContexts::KeyExists(const AnsiString& Section, const AnsiString& Key) const
{
    const TSection* s = Find(Section);
    if (!s) return false;
    for (const AnsiString& line : s->Lines)
        if (SameName(KeyOf(line), Key)) return true;
    return false;
}

// Replaces the line whose key matches, or appends one, creating the section when needed.
// Characters that would break the format on reading are exchanged first: "]" in the section name,
// where Reload would end it, and "=" in the key, where KeyOf would cut it, so key "a=b" is stored
// as "a-b". The value may contain "=", since only the first one separates. A false result means
// the file was not written; the change in memory stays.
bool TKaTextContexts::WriteValue(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value)
{
    AnsiString section = OneLine(Section);
    std::string sec = section.str();
    for (char& c : sec)
        if (c == ']') c = ')';
    section = AnsiString(sec);
    AnsiString key = OneLine(Key);
    std::string k = key.str();
    for (char& c : k)
        if (c == '=') c = '-';
    key = AnsiString(k);
    AnsiString line = key + "=" + OneLine(Value);
    TSection* s = const_cast<TSection*>(Find(section));
    if (!s) {
        FSections.push_back(TSection{section, {}});
        s = &FSections.back();
    }
    bool replaced = false;
    for (AnsiString& l : s->Lines)
        if (SameName(KeyOf(l), key)) {
            l = line;
            replaced = true;
            break;
        }
    if (!replaced) s->Lines.push_back(line);
    return Save();
}

bool TKaTextContexts::Save() const
{
    std::string out;
    for (const TSection& s : FSections) {
        out += "[" + s.Name.str() + "]\r\n";
        for (const AnsiString& l : s.Lines) out += l.str() + "\r\n";
    }
    size_t slash = FPath.find_last_of('/');
    if (slash != std::string::npos && platform::MakeFolders(FPath.substr(0, slash)) != 0) return false;
    return platform::WriteFileAtomic(FPath, out.data(), out.size(), 0600) == 0;
}

// ---------------------------------------------------------------------------
// TKaStringEdit

TKaTextContexts* TKaStringEdit::Kontexty = nullptr;
TKaString TKaStringEdit::FileNameForContextAdding;

TKaStringEdit::TKaStringEdit(TComponent* AOwner) : TKaMainEdit(AOwner) {}

TKaStringEdit::~TKaStringEdit()
{
    delete FMenu;
    FMenu = nullptr;
}

void TKaStringEdit::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainEdit::CreateWindowHandle(Params);
    Tag = KIND_TEXT_EDIT;
}

void TKaStringEdit::GetData()
{
    // The undo record is made before SetWindowText, while the window still holds the text about to
    // be replaced.
    CreateUndo(uikSingle);
    if (!IsBound()) return;
    SetWindowText(AnsiString(BoundData()->GetString(FReference.c_str()).c_str()));
}

// Takes the given text, or the window's own when Value is null. OnValidateEx has precedence over
// OnValidate, and either may alter the text or refuse it. False means that nothing was stored;
// once the text is stored the result is true, even if a handler then destroys the edit.
bool TKaStringEdit::SetData(void* Value, eSetOperation)
{
    // Without a binding nothing is written, and the caller learns it.
    if (!IsBound()) return false;
    std::weak_ptr<int> alive = AliveToken();
    AnsiString given = Value ? AnsiString(static_cast<const char*>(Value)) : WindowText();
    if (Trim) given = TrimSpaces(given);
    TKaString text(given.c_str());
    TKaString message;
    bool ok = true;
    if (OnValidateEx)
        OnValidateEx(this, text, message, ok);
    else if (OnValidate)
        OnValidate(this, text, message, ok);
    if (alive.expired()) return false;
    if (!ok) {
        KaShowRefusal(AnsiString(message.c_str()));
        return false;
    }
    // Fetched only after validation, because the handler may have removed the binding.
    TKaDataObject* data = BoundData();
    if (!data) return false;
    // An equal text is neither written nor announced, but GetData still runs below. With "abc"
    // stored and " abc " typed, trimming gives an equal text, and the re-read removes the spaces
    // from the window.
    bool changed = !(data->GetString(FReference.c_str()) == text);
    if (changed) {
        data->SetString(FReference.c_str(), text);
        if (FControlFunction == cfNormal) {
            if (OnChangeData) OnChangeData(this, text, false);
            if (alive.expired()) return true;
        }
        // A sheet's cell: the sheet handles the change before the edit is told.
        if (FOwningSheet) FOwningSheet->DataChanged(this);
        if (alive.expired()) return true;
        if (FControlFunction == cfNormal && Globals) CallHook(Globals->OnControlDataChanged);
        if (alive.expired()) return true;
    }
    GetData();
    return true;
}

// Announces the text in the window, not the stored one. The global hook is left out for a change
// that comes from loading.
void TKaStringEdit::ChangeData(bool FromLoaded)
{
    std::weak_ptr<int> alive = AliveToken();
    if (OnChangeData) {
        TKaString text(WindowText().c_str());
        OnChangeData(this, text, FromLoaded);
        if (alive.expired()) return;
    }
    if (!FromLoaded && Globals) CallHook(Globals->OnControlDataChanged);
}

void TKaStringEdit::CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear)
{
    TKaMainEdit::CopyFromPattern(Pattern, Index, Clear);
    if (auto* p = dynamic_cast<TKaStringEdit*>(Pattern)) OnChangeData = p->OnChangeData;
}

void TKaStringEdit::SetEdited()
{
    TKaMainEdit::SetEdited();
    // Opens the undo group that SetInactive closes. Change adds a step only while the status is
    // msEdited, so text changes in other states leave no step in between.
    CreateUndo(uikGroupBegin);
}

void TKaStringEdit::SetInactive()
{
    TKaMainEdit::SetInactive();
    CreateUndo(uikGroupEnd);
}

void TKaStringEdit::Change()
{
    if (FStatus == msEdited) CreateUndo(uikStep);
    TKaMainEdit::Change();
}

bool TKaStringEdit::UndoKindSkipped(eUndoItemKind Kind) const { return Kind == uikSingle; }

void TKaStringEdit::RestoreEditUndo(const TKaUndoItem&, const TKaEditUndoValue& Value)
{
    std::weak_ptr<int> alive = AliveToken();
    TKaUndoStack* stack = Globals ? Globals->UndoStack : nullptr;
    if (IsBound() && stack) {
        // Writes straight to the data object instead of going through SetData, so an undo runs
        // neither the validators nor OnChangeData.
        BoundData()->SetString(FReference.c_str(), TKaString(Value.Text.c_str()));
        // The re-read records the text it replaces (for redo).
        Byte open = stack->GroupOpen;
        stack->GroupOpen = 1;
        GetData();
        if (alive.expired()) return;
        stack->GroupOpen = open;
    }
    if (CanFocus()) SetFocus();
}

// ---------------------------------------------------------------------------
// Context menu

bool TKaStringEdit::HasContextMenu() const
{
    // Without a matching section the message goes on to the base class, so the entry that adds to
    // a section is offered only for one that already exists.
    return !FContextName.IsEmpty() && Kontexty && Kontexty->SectionExists(FContextName);
}

void TKaStringEdit::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_CONTEXTMENU && HasContextMenu()) {
        TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        // Windows sends -1, -1 when the menu is opened from the keyboard; it then appears at the
        // field's top left corner.
        if (p.x == -1 && p.y == -1) p = ClientToScreen(TPoint(0, 0));
        ShowContextMenu(p);
        Message.Result = 1;
        return;
    }
    TKaMainEdit::WndProc(Message);
}

void TKaStringEdit::ShowContextMenu(const TPoint& Screen)
{
    // A menu closed without choosing a command is kept until here or until the destructor.
    delete FMenu;
    FMenu = nullptr;
    unsigned s = 0, e = 0;
    GetSelStartEnd(s, e);
    bool selection = s != e;
    bool canUndo = HandleAllocated() && SendMessage(Handle(), EM_CANUNDO, 0, 0) != 0;
    bool hasText = !TrimSpaces(WindowText()).IsEmpty();
    auto* menu = new TPopupMenu(this);
    FMenu = menu;
    auto add = [&](TMenuItem* parent, const AnsiString& caption, int tag, bool enabled) {
        auto* item = new TMenuItem(menu);
        item->Caption = caption;
        item->Tag = tag;
        item->Enabled = enabled;
        if (caption != "-") item->OnClick = [this](TObject* Sender) { PopupMenuItemOnClick(Sender); };
        parent->Add(item);
        return item;
    };
    TMenuItem* root = menu->Items();
    add(root, "Zpět", TAG_UNDO, canUndo);
    add(root, "-", 0, true);
    add(root, "Vyjmout", TAG_CUT, selection);
    add(root, "Kopírovat", TAG_COPY, selection);
    add(root, "Vložit", TAG_PASTE, Clipboard()->HasFormat(CF_TEXT));
    add(root, "Odstranit", TAG_CLEAR, selection);
    add(root, "-", 0, true);
    add(root, "Vybrat vše", TAG_SELECT_ALL, hasText);
    add(root, "-", 0, true);
    if (FOwningSheet) {
        int lines = FOwningSheet->LineCount();
        int current = FOwningSheet->CurrentLineIndex();
        bool extraShown = FOwningSheet->ExtraLineShown();
        // The extra line is the last index. With 5 lines and the extra one shown, the real lines
        // are 0 to 3, so lastReal is 3 and onExtra holds at index 4.
        int lastReal = extraShown ? lines - 2 : lines - 1;
        bool onExtra = extraShown && current == lines - 1;
        add(root, "Posunout řádek nahoru", TAG_LINE_UP, current != 0);
        add(root, "Posunout řádek dolů", TAG_LINE_DOWN, current != lastReal);
        add(root, "-", 0, true);
        add(root, "Vyjmout objekt", TAG_OBJ_CUT, !onExtra);
        add(root, "Kopírovat objekt", TAG_OBJ_COPY, !onExtra);
        add(root, "Vložit objekt", TAG_OBJ_PASTE, Clipboard()->HasFormat(ObjectClipboardFormat()));
        add(root, "Odstranit objekt", TAG_OBJ_CLEAR, !onExtra);
        add(root, "-", 0, true);
    }
    add(root, "Přidat do \"" + FContextName + "\"", TAG_ADD_CONTEXT, hasText);
    std::vector<AnsiString> lines = Kontexty ? Kontexty->ReadSection(FContextName) : std::vector<AnsiString>();
    TMenuItem* target = root;
    // Up to three snippets stand directly in the menu; from four on they move to a submenu. Its
    // header has tag -1, and each snippet's tag is its index in the section, which
    // PopupMenuItemOnClick uses to find the text again.
    if (lines.size() > 3) target = add(root, FContextName, -1, true);
    for (size_t i = 0; i < lines.size(); ++i) add(target, ValueOf(lines[i]), static_cast<int>(i), true);
    if (target != root) target->OnClick = nullptr;
    std::weak_ptr<int> alive = AliveToken();
    // Reset before Popup and set by PopupMenuItemOnClick, so it tells afterwards whether a command
    // ran. The alive token must be tested first, as the command may have destroyed the field.
    // FMenu is compared because another opening in the meantime would already have deleted this
    // menu.
    FMenuCommand = false;
    menu->Popup(Screen.x, Screen.y);
    // A menu whose command ran is done with.
    if (!alive.expired() && FMenuCommand && FMenu == menu) {
        FMenu = nullptr;
        delete menu;
    }
}

void TKaStringEdit::PopupMenuItemOnClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    HWND h = HandleAllocated() ? Handle() : nullptr;
    std::weak_ptr<int> alive = AliveToken();
    FMenuCommand = true;
    int tag = item->Tag;
    switch (tag) {
        // The editing commands are posted, so they are handled from the message queue after this
        // click handler has returned.
        case TAG_UNDO: PostMessage(h, EM_UNDO, 0, 0); break;
        case TAG_CUT: PostMessage(h, WM_CUT, 0, 0); break;
        case TAG_COPY: PostMessage(h, WM_COPY, 0, 0); break;
        case TAG_PASTE: PostMessage(h, WM_PASTE, 0, 0); break;
        case TAG_CLEAR: PostMessage(h, WM_CLEAR, 0, 0); break;
        case TAG_SELECT_ALL: SelectAll(); break;
        case TAG_LINE_UP: OnCtrlUp(); break;
        case TAG_LINE_DOWN: OnCtrlDown(); break;
        case TAG_OBJ_CUT: OnObjCut(); break;
        case TAG_OBJ_COPY: OnObjCopy(); break;
        case TAG_OBJ_PASTE: OnObjPaste(); break;
        case TAG_OBJ_CLEAR: OnObjClear(); break;
        case TAG_ADD_CONTEXT: AddToContext(); break;
        default:
            if (tag >= 0 && Kontexty) {
                std::vector<AnsiString> lines = Kontexty->ReadSection(FContextName);
                // The section is read again here and may have changed since the menu was built, so
                // the index is checked before use.
                if (static_cast<size_t>(tag) < lines.size()) {
                    // The chosen text is stored with the field's next store.
                    if (FStatus != msEdited) SetEdited();
                    if (alive.expired()) return;
                    SetWindowText(ValueOf(lines[static_cast<size_t>(tag)]));
                }
            }
            break;
    }
}

// Stores the trimmed window text under a new numeric key. The search starts at the number of
// lines: with keys 0, 1 and 3 it tries 3, finds it in use and takes 4. Reusing a key would make
// WriteValue overwrite that snippet.
void TKaStringEdit::AddToContext()
{
    if (!Kontexty || FContextName.IsEmpty()) return;
    AnsiString text = TrimSpaces(WindowText());
    if (text.IsEmpty()) return;
    // The next number among the section's keys (never one in use).
    unsigned n = static_cast<unsigned>(Kontexty->ReadSection(FContextName).size());
    while (Kontexty->KeyExists(FContextName, AnsiString(n))) ++n;
    if (!Kontexty->WriteValue(FContextName, AnsiString(n), text)) {
        MessageBox(nullptr,
                   (AnsiString("Text se nepodařilo uložit do souboru kontextů:\n") +
                    AnsiString(Utf8ToCp1250(Kontexty->Path())))
                       .c_str(),
                   "Upozornění", MB_OK | MB_ICONWARNING);
    }
}
