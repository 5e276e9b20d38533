// TKaStringEdit: the edit field of one text item (names, parcel numbers,
// descriptions, titles, dates and numbers checked by the owner's handlers).
//
// Blanks around the text are trimmed; the owner may validate the text or
// replace it; the item is written only when the text changed. A field whose
// ContextName names a section of the text-context store offers that
// section's prepared texts in its context menu, with an item that adds the
// field's current text to the section.
//
// TKaTextContexts is that store: sections of key=value lines kept in one
// file of the program's data folder. New entries are written into that file
// only; the store never writes anywhere else.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/core/Kastring.h"

class TPopupMenu;

class TKaTextContexts {
public:
    // The store in the file of that name in the data folder
    // ($XDG_DATA_HOME/Tarnel-KVD/Vestora QZ/); a folder part of the name is
    // dropped. The file is read at once (a missing or unreadable file is an
    // empty store).
    explicit TKaTextContexts(const AnsiString& FileName = "Kontexty.ini");

    bool SectionExists(const AnsiString& Section) const;
    // The section's lines ("key=value"), in file order; empty when it is
    // missing.
    std::vector<AnsiString> ReadSection(const AnsiString& Section) const;
    bool KeyExists(const AnsiString& Section, const AnsiString& Key) const;
    // Writes the value under the key (a new section or key is appended) and
    // saves the file; false when the file cannot be written (the store keeps
    // the value in memory).
    bool WriteValue(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value);
    // Reads the file again.
    void Reload();
    // The file (a native path).
    const std::string& Path() const { return FPath; }

    // The longest file read (larger files are an empty store).
    static constexpr size_t MaxFileSize = 4u << 20;

private:
    struct TSection {
        AnsiString Name;
        std::vector<AnsiString> Lines;
    };
    const TSection* Find(const AnsiString& Section) const;
    bool Save() const;

    std::string FPath;
    std::vector<TSection> FSections;
};

typedef std::function<void(TObject* Sender, const TKaString& Value, bool FromLoaded)> TKaStringChangeDataEvent;
typedef std::function<void(TObject* Sender, const TKaString& Value, TKaString& MsgText, bool& Result)>
    TKaStringValidateEvent;
typedef std::function<void(TObject* Sender, TKaString& Value, TKaString& MsgText, bool& Result)>
    TKaStringValidateExEvent;

class TKaStringEdit : public TKaMainEdit {
public:
    explicit TKaStringEdit(TComponent* AOwner);
    ~TKaStringEdit() override;

    // The text-context store shared by all text fields (none at start; not
    // owned) and the name of the file of text contexts. New entries always
    // go into the store; the file name is kept for the application and
    // never written to.
    static TKaTextContexts* Kontexty;
    static TKaString FileNameForContextAdding;

    // Blanks (the space character) around the text are removed before it is
    // validated and stored.
    bool Trim = true;
    // The section of the text-context store offered in the context menu.
    AnsiString ContextName() const { return FContextName; }
    void SetContextName(const AnsiString& v) { FContextName = v; }
    TKaStringChangeDataEvent OnChangeData;
    TKaStringValidateEvent OnValidate;
    // May refuse or replace the text; when assigned, OnValidate is not
    // fired.
    TKaStringValidateExEvent OnValidateEx;

    void GetData() override;
    // Value: a NUL-ended text, or none for the window text. True when the
    // text was taken (and written when it changed); false when a handler
    // refused it (the user was told) or when the field is not bound
    // (nothing was written).
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void CopyFromPattern(TKaWinControl* Pattern, int Index, bool Clear) override;
    void PopupMenuItemOnClick(TObject* Sender) override;
    void SetEdited() override;
    void SetInactive() override;

    void WndProc(TMessage& Message) override;

    // Menu tags of the context menu.
    enum : int {
        TAG_OBJ_CLEAR = 0x7FFFFFF2,
        TAG_OBJ_PASTE = 0x7FFFFFF3,
        TAG_OBJ_COPY = 0x7FFFFFF4,
        TAG_OBJ_CUT = 0x7FFFFFF5,
        TAG_LINE_DOWN = 0x7FFFFFF6,
        TAG_LINE_UP = 0x7FFFFFF7,
        TAG_ADD_CONTEXT = 0x7FFFFFF8,
        TAG_SELECT_ALL = 0x7FFFFFF9,
        TAG_CLEAR = 0x7FFFFFFA,
        TAG_PASTE = 0x7FFFFFFB,
        TAG_COPY = 0x7FFFFFFC,
        TAG_CUT = 0x7FFFFFFD,
        TAG_UNDO = 0x7FFFFFFE,
    };

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void Change() override;
    bool UndoKindSkipped(eUndoItemKind Kind) const override;
    void RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value) override;
    // Whether the context menu of the text-context store applies.
    bool HasContextMenu() const;
    void ShowContextMenu(const TPoint& Screen);
    void AddToContext();

    AnsiString FContextName;
    TPopupMenu* FMenu = nullptr;
    bool FMenuCommand = false;
};
