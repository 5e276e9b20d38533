// TKaRichText: the class library's data-bound editor of formatted text.
//
// The control binds to one rich-text item (type 11) of its form's data
// object (or second data object) through Reference: it reads the item when
// the form loads or refreshes and writes it back when it loses the focus
// after an edit, as one undo step of the application's undo stack. The
// editing is done by an inner editor (TKaRichText_Internal, the rich-text
// editor control of the platform layer) laid over the whole client area;
// its messages pass through the control's handlers first.
//
// Besides editing, the control offers the copying of text between rich
// texts (the report engine builds its documents with it), merge fields,
// paragraph tags and the application of paragraph styles.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/richtext/KaParTags.h"
#include "platform/richedit/StyleCollection.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/Streams.h"

class TKaRichText;
class TKaDataObject;
class TDataStack;
class TKaRichTextStorage;

enum eDataObjectType { dotBasic = 0, dotExtra = 1 };
enum TKaFieldViewMode { vmNames = 0, vmValues = 1 };
enum TKaResetFontInRTFMode { rfAllways = 0, rfAutomatic = 1, rfNever = 2 };

// A place in a rich text: paragraph and offset in it.
typedef richedit::TLocation TLocationInRichText;

typedef std::function<void(TObject* Sender, TKaRichTextStorage* Value, bool FromLoaded)> TKaRichChangeDataEvent;
typedef std::function<void(TObject* Sender, unsigned short& Context)> TKaGetContextEvent;
// The value of a merge field: `contents` holds the field's current text and
// attribute; set its text (and attribute) and return true, or return false
// to leave the field as it is.
typedef std::function<bool(TObject* Sender, const std::string& Name, richedit::TMergeContents& Contents)>
    TKaMailMergeEvent;
typedef std::function<void(TObject* Sender, bool& DoIt, richedit::TRichDocument& Pasted)> TKaBeforePasteEvent;

// The inner editor: the platform's editor control, routing its messages
// through the owning rich text first.
class TKaRichText_Internal : public richedit::TWPRichText {
public:
    explicit TKaRichText_Internal(TKaRichText* owner);
    TKaRichText* RichText() const { return FRichText; }
    void WndProc(TMessage& Message) override;
    // The editor's own handling of a message (after the control's).
    void DefaultWndProc(TMessage& Message) { richedit::TWPRichText::WndProc(Message); }
    // Every load through the editor runs the control's load (its style
    // handling); the control reaches the editor's own loads through Base*.
    bool LoadFromStream(TStream* stream) override;
    bool LoadFromFile(const AnsiString& fileName) override;
    bool LoadFromFileWithClear(const AnsiString& fileName) override;
    bool InsertFile(const AnsiString& fileName) override;
    bool BaseLoadFromStream(TStream* stream) { return richedit::TWPRichText::LoadFromStream(stream); }
    bool BaseLoadFromFile(const AnsiString& fileName) { return richedit::TWPRichText::LoadFromFile(fileName); }
    bool BaseLoadFromFileWithClear(const AnsiString& fileName)
    {
        return richedit::TWPRichText::LoadFromFileWithClear(fileName);
    }
    bool BaseInsertFile(const AnsiString& fileName) { return richedit::TWPRichText::InsertFile(fileName); }

private:
    TKaRichText* FRichText;
};

class TKaRichText : public TKaWinControl {
public:
    explicit TKaRichText(TComponent* AOwner);
    ~TKaRichText() override;

    // ---- class-wide -----------------------------------------------------------
    // Every rich text that exists.
    static std::set<TKaRichText*> ExistingRichTexts;
    // The style collection shared by all rich texts; made and loaded from
    // "kastyles.ini" by CreateGlobalStyleCollection at start-up, saved and
    // freed by FreeGlobalStyleCollection at shut-down.
    static richedit::TStyleCollection* GlobalStyleCollection;
    // Creates the collection (when there is none) and appends the styles of
    // "kastyles.ini" (the data folder's copy when the program folder is not
    // writable and it has one); a missing or damaged file gives no styles.
    static void CreateGlobalStyleCollection();
    // Writes the collection to "kastyles.ini" (program folder while it is
    // writable, else the data folder; beside the old file, then renamed in)
    // and frees it. False when the file could not be written (the old one stays).
    static bool FreeGlobalStyleCollection();
    // The paragraph tags (loaded once, when the first tag menu is made).
    static std::vector<TTagDesc> ParTagPopupItemsDesc;
    static bool desc_created;
    // Asks for the name of a new tag; the default shows TFParTagProp.
    static std::function<bool(AnsiString& Name)> AskTagName;

    // ---- the inner editor and its text --------------------------------------------
    TKaRichText_Internal* Editor() const { return FEditor; }
    const richedit::TRichDocument& Document() const { return FEditor->Document(); }
    richedit::TRichDocument& DocumentMutable() { return FEditor->DocumentMutable(); }
    std::string RtfText() const { return FEditor->RtfText(); }
    // The source's text (with its tables, headers and footers) becomes this one's.
    void Assign(const TKaRichText* Source)
    {
        if (Source && Source != this) FEditor->SetDocument(Source->Document());
    }
    bool SetRtfText(std::string_view rtf);

    // ---- properties -------------------------------------------------------------------
    eDataObjectType DataObjectType = dotBasic;
    // The report engine's data stack of the output text it builds (picture
    // placeholders); not owned.
    TDataStack* ReportDataStack = nullptr;
    TKaFieldViewMode FieldViewMode() const { return FFieldViewMode; }
    void SetFieldViewMode(TKaFieldViewMode v);
    TKaResetFontInRTFMode ResetFontInRTFMode = rfAutomatic;
    bool UseGlobalStyCol() const { return FUseGlobalStyCol; }
    void SetUseGlobalStyCol(bool v) { FUseGlobalStyCol = v; }
    bool AllowParTagging() const { return FAllowParTagging; }
    void SetAllowParTagging(bool v) { FAllowParTagging = v; }
    bool UseGlobalDefaultFont() const { return FUseGlobalDefaultFont; }
    void SetUseGlobalDefaultFont(bool v) { FUseGlobalDefaultFont = v; }
    // The collection in use (the global one or the own one).
    richedit::TStyleCollection* GetStyleCollection() const;
    richedit::TStyleCollection* WPStyleCollection() const { return GetStyleCollection(); }
    // The own collection (not owned), used while UseGlobalStyCol is false.
    void SetWPStyleCollection(richedit::TStyleCollection* v) { FOwnStyles = v; }
    bool ReadOnly() const { return FEditor->ReadOnly(); }
    void SetReadOnly(bool v) { FEditor->SetReadOnly(v); }
    richedit::TWPLayoutMode LayoutMode() const { return FEditor->LayoutMode(); }
    void SetLayoutMode(richedit::TWPLayoutMode mode);
    int Zooming() const { return FEditor->Zooming(); }
    void SetZooming(int v) { FEditor->SetZooming(v); }
    richedit::TWPViewOptions ViewOptions() const { return FEditor->ViewOptions(); }
    void SetViewOptions(richedit::TWPViewOptions v) { FEditor->SetViewOptions(v); }
    richedit::TTextHeader& Header() { return FEditor->Header(); }

    // ---- properties and events of the inner editor (no copy kept here) -----------------
    int XOffset() const { return FEditor->XOffset(); }
    void SetXOffset(int v) { FEditor->SetXOffset(v); }
    int YOffset() const { return FEditor->YOffset(); }
    void SetYOffset(int v) { FEditor->SetYOffset(v); }
    richedit::TWPAutoZoom AutoZoom() const { return FEditor->AutoZoom(); }
    void SetAutoZoom(richedit::TWPAutoZoom v) { FEditor->SetAutoZoom(v); }
    TScrollStyle ScrollBars() const { return FEditor->ScrollBars(); }
    void SetScrollBars(TScrollStyle v) { FEditor->SetScrollBars(v); }
    bool Inserting() const { return FEditor->Inserting(); }
    void SetInserting(bool v) { FEditor->SetInserting(v); }
    richedit::TProtectProps ProtectedProp() const { return FEditor->ProtectedProp; }
    void SetProtectedProp(richedit::TProtectProps v) { FEditor->ProtectedProp = v; }
    richedit::TWPUndoStack* WPUndoStack() const { return FEditor->UndoStack(); }
    richedit::TWPRuler* WPRuler() const { return FEditor->WPRuler(); }
    void SetWPRuler(richedit::TWPRuler* v) { FEditor->SetRuler(v); }
    richedit::TWPRuler* WPVertRuler() const { return FEditor->WPVertRuler(); }
    void SetWPVertRuler(richedit::TWPRuler* v) { FEditor->SetVRuler(v); }
    richedit::TWPToolBar* WPToolBar() const { return FEditor->WPToolBar(); }
    void SetWPToolBar(richedit::TWPToolBar* v) { FEditor->SetToolBar(v); }
    // InsertPointAttr, HiddenTextAttr, ProtectedTextAttr, AutomaticTextAttr,
    // BookmarkTextAttr, FieldObjectTextAttr, HyperlinkTextAttr.
    richedit::TCharacterAttr SpecialTextAttr(richedit::TSpecialText kind) const
    {
        return FEditor->SpecialTextAttr(kind);
    }
    void SetSpecialTextAttr(richedit::TSpecialText kind, const richedit::TCharacterAttr& a)
    {
        FEditor->SetSpecialTextAttr(kind, a);
    }
    // Events: reading gives, writing replaces, the inner editor's handler.
    const richedit::TWPPrintHeaderFooterEvent& PrintHeader() const { return FEditor->PrintHeader; }
    void SetPrintHeader(richedit::TWPPrintHeaderFooterEvent e) { FEditor->PrintHeader = std::move(e); }
    const richedit::TWPPrintHeaderFooterEvent& PrintFooter() const { return FEditor->PrintFooter; }
    void SetPrintFooter(richedit::TWPPrintHeaderFooterEvent e) { FEditor->PrintFooter = std::move(e); }
    const richedit::TWPBeforePasteImageEvent& OnBeforePasteImage() const { return FEditor->OnBeforePasteImage; }
    void SetOnBeforePasteImage(richedit::TWPBeforePasteImageEvent e) { FEditor->OnBeforePasteImage = std::move(e); }
    const TNotifyEvent& OnXPosChanged() const { return FEditor->OnXPosChanged; }
    void SetOnXPosChanged(TNotifyEvent e) { FEditor->OnXPosChanged = std::move(e); }
    const TNotifyEvent& OnYPosChanged() const { return FEditor->OnYPosChanged; }
    void SetOnYPosChanged(TNotifyEvent e) { FEditor->OnYPosChanged = std::move(e); }
    const richedit::TWPStartSpellCheckEvent& OnStartSpellCheck() const { return FEditor->OnStartSpellCheck; }
    void SetOnStartSpellCheck(richedit::TWPStartSpellCheckEvent e) { FEditor->OnStartSpellCheck = std::move(e); }
    const richedit::TWPSpellCheckWordEvent& OnSpellCheckWord() const { return FEditor->OnSpellCheckWord; }
    void SetOnSpellCheckWord(richedit::TWPSpellCheckWordEvent e) { FEditor->OnSpellCheckWord = std::move(e); }
    const richedit::TWPBeforeCopyEvent& OnBeforeCopyEvent() const { return FEditor->OnBeforeCopyEvent; }
    void SetOnBeforeCopyEvent(richedit::TWPBeforeCopyEvent e) { FEditor->OnBeforeCopyEvent = std::move(e); }
    const richedit::TWPBeforeCopyEvent& OnBeforeCutEvent() const { return FEditor->OnBeforeCutEvent; }
    void SetOnBeforeCutEvent(richedit::TWPBeforeCopyEvent e) { FEditor->OnBeforeCutEvent = std::move(e); }
    const richedit::TWPCompleteWordEvent& AfterCompleteWordEvent() const { return FEditor->AfterCompleteWordEvent; }
    void SetAfterCompleteWordEvent(richedit::TWPCompleteWordEvent e) { FEditor->AfterCompleteWordEvent = std::move(e); }
    const richedit::TWPMouseDownRightEvent& OnMouseDownRight() const { return FEditor->OnMouseDownRight; }
    void SetOnMouseDownRight(richedit::TWPMouseDownRightEvent e) { FEditor->OnMouseDownRight = std::move(e); }
    const TNotifyEvent& OnChangeSelection() const { return FEditor->OnSelectionChange; }
    void SetOnChangeSelection(TNotifyEvent e) { FEditor->OnSelectionChange = std::move(e); }
    const TNotifyEvent& OnChangeModified() const { return FEditor->OnChangeModified; }
    void SetOnChangeModified(TNotifyEvent e) { FEditor->OnChangeModified = std::move(e); }

    // ---- events ----------------------------------------------------------------------
    TKaRichChangeDataEvent OnChangeData;
    TNotifyEvent OnSetDefaultText;
    TNotifyEvent OnSetLayoutMode;
    TKaGetContextEvent OnGetContext;
    // Chained after the control's own handling (installed by Loaded).
    TKaBeforePasteEvent OnBeforePasteEvent;
    TNotifyEvent OnNewParCreatedEvent;
    // Supplies the values of merge fields in vmValues.
    TKaMailMergeEvent OnMailMergeGetText;
    TNotifyEvent OnChange;

    // ---- data binding ------------------------------------------------------------------
    void GetData() override;
    // Writes the text (or the given TKaRichTextStorage) into the bound item.
    // False, writing nothing, without Reference, without a data object, or
    // when the path leads to no rich-text item.
    bool SetData(void* Value, eSetOperation Operation) override;
    void ChangeData(bool FromLoaded) override;
    void SetEdited() override;
    void SetActive() override;
    void SetInactive() override;
    unsigned short GetContext();

    // ---- loading and saving -----------------------------------------------------------
    // RTF or the stored form of a formatted text; the styles of the
    // collection are applied (LoadFromStream) or not (NoStyleSync).
    bool LoadFromStream(TStream* Stream);
    bool LoadFromStreamNoStyleSync(TStream* Stream);
    bool LoadFromFile(const AnsiString& FileName);
    bool LoadFromFileWithClear(const AnsiString& FileName);
    bool InsertFile(const AnsiString& FileName);
    bool SaveToFile(const AnsiString& FileName);
    void SaveToStream(TStream* Stream);
    void SyncStylesWithGlobalStyCol() {}
    // The text becomes the page header or footer (with a trailing empty
    // paragraph when it does not end with one).
    void AssignToHeader(const richedit::TRichDocument* Text);
    void AssignToFooter(const richedit::TRichDocument* Text);

    // ---- merge fields -------------------------------------------------------------------
    void HideFieldDelimeters();
    void ShowFieldDelimeters();
    // Re-merges every field, keeping caret, selection and scroll position.
    void MergeAndScroll();
    // A merge field "[" name "]" at the caret, its "[" hidden.
    void InsertFieldAtCP(const std::string& Name);
    // The pack's field input at the caret: start character, text, name.
    uint32_t InputField(char StartChar, const std::string& Text, const std::string& Name);

    // ---- positions (every paragraph break counts as one) -------------------------------
    uint32_t GetCharCount(bool WithBreaks) const { return Document().CharCount(WithBreaks); }
    TLocationInRichText GetLocation(uint32_t Position) const { return Document().GetLocation(Position); }
    bool SetLocation(const TLocationInRichText& Location);
    uint32_t GetParStart(size_t Paragraph) const { return Document().ParStart(Paragraph); }
    uint32_t GetCPPosition() const { return FEditor->GetCPPosition(); }
    int GetActivePar() const { return FEditor->GetCPPar(); }

    // ---- fonts and styles of the document -------------------------------------------------
    // The font of the source editor's number, found in or added to this
    // text's table (entries 0..254, else entry 255 is overwritten).
    int KaGetFontNr(const TKaRichText* Source, int Number);
    int KaGetFontNr(const std::string& Name);
    int GetFontNr(const std::string& Name) const { return Document().FindFont(Name); }
    std::string GetFontName(int Number) const { return Document().FontName(Number); }
    int GetStyleNrForName(const std::string& Name) { return DocumentMutable().GetStyleNrForName(Name); }
    std::string GetStyleNameForNr(int Number) const { return Document().GetStyleNameForNr(Number); }
    int ChangeAttrOfWord(const std::string& Word, const richedit::TAttr& Attr, uint32_t Fields);

    // ---- copying and inserting -----------------------------------------------------------
    // Appends the source characters [Start, End) at the end of this text,
    // translating styles, fonts, colours, tabs, tables and objects; the five
    // references carry the copy state from call to call.
    void CopyFrom(TKaRichText* Source, uint32_t Start, uint32_t End, bool& InTable, int& LastColumn,
                  int& LastRow, bool& Join, bool& KeepNext);
    // Gives target paragraph the format of the source paragraph.
    void CopyPar(TKaRichText* Source, size_t SourcePar, size_t TargetPar);
    // The whole source text into the last paragraph, breaks as line feeds.
    void AppendTextIgnoreTables(TKaRichText* Source);
    // Inserts text at the caret with the attribute; "{\super x}" raises x.
    void InsertTextAtCP(const std::string& Text, const richedit::TAttr& Attr, TKaRichText* Source = nullptr);
    void CopyTextOfPar(TKaRichText* Source, size_t SourcePar, size_t TargetPar);
    // Removes insert-point characters; the caret goes to 0.
    void PostProcess();
    // The next marker at or after Position: its reference and position.
    bool FootnoteFindNext(uint32_t& Reference, uint32_t& Position);
    int32_t NewTable(const std::string& Name, int32_t A, int32_t B, int32_t C);
    uint32_t FootNoteInsert(char Type, int Length, const std::string& Text);

    // ---- paragraph tags ---------------------------------------------------------------------
    // The menu item "Značky" with one sub-item per tag, "<žádná značka>",
    // a separator and "Nová značka...".
    TMenuItem* GetParTagPopupItems(TPopupMenu* Menu);
    void ParTagPopupItemsClick(TObject* Sender);
    static int getNewParTag();
    // Writes "partags.dat" (when tags were loaded and there are any).
    static void SaveParTags();
    void GetTaggedParsFrom(TKaRichText* Source);

    // ---- styles -----------------------------------------------------------------------------
    void ApplyStyleToCurPar(const std::string& Name);
    void ApplyStyleToPar(const std::string& Name, size_t Paragraph);
    void ApplyCurParStyle2UnstyledPars();
    void ApplyStyleAttrToCurSel(const std::string& Name);
    void AssignStyleFromPar(richedit::TParStyle* Style, size_t Paragraph);
    void AssignAttrFromStyle(richedit::TParStyle* Style, size_t Paragraph);
    AnsiString GetStyleDescription(richedit::TParStyle* Style, bool Base);
    void StyleFontPreviewToLabel(richedit::TParStyle* Style, TLabel* Label);

    // ---- clipboard ----------------------------------------------------------------------------
    // After a paste: the whole text in the default font, justified (rfAllways,
    // or rfAutomatic while the configuration's reset is on).
    void ResetToDefaultFont();
    // The configuration's automatic font reset (on by default).
    static bool AutomaticFontReset;

    // ---- focus -------------------------------------------------------------------------------
    void SetFocus() override;
    bool CanFocus() override;
    void WndProc(TMessage& Message) override;

    // Routed from the inner editor: true when the message is consumed.
    bool EditorMessage(TMessage& Message);

    // The typing states shared by every rich text of the program (tests
    // reset them): the next straight double quote opens (true) or closes.
    static bool NextQuoteOpens;
    static int UnitState;

    // Tab typed in the text: a tab character (true: the editors of reports,
    // templates, text documents and headers, whose texts are laid out with
    // tab stops), or the move to the next field, Shift+Tab to the previous
    // one (false: a description among the fields of a page or dialog). In
    // a table Tab goes from cell to cell either way.
    bool TabsInText = false;

protected:
    void Loaded() override;
    void Resize() override;
    std::shared_ptr<TKaUndoValue> UndoValue() override;
    Byte UndoValueKind() const override { return 4; }
    const char* UndoDescription() const override { return "Změna textového editoru"; }
    void RestoreUndoValue(const TKaUndoItem& Item) override;

private:
    TKaDataObject* Bound() const;
    bool BoundToRichText() const;
    void Refresh();
    bool OnKeyDownMsg(TMessage& Message);
    void OnCtrlKey(Word Key);
    // Alt+Left and Alt+Right: the previous or next page of the page control
    // the rich text lies on.
    bool OnAltKey(TMessage& Message);
    bool OnCharMsg(TMessage& Message);
    // Translation of a typed character (quotes, superscript units).
    char TranslateChar(char Ch);
    void RaiseUnitDigit(char Separator);
    void InspectSelection();
    bool MergeCallback(const std::string& Name, richedit::TMergeContents& Contents, bool values);
    std::string StoredText();
    // Writes the edited text on focus loss, as one undo step when it changed.
    bool StoreEdit();
    void AfterPaste();

    TKaRichText_Internal* FEditor = nullptr;
    TKaFieldViewMode FFieldViewMode = vmNames;
    bool FUseGlobalStyCol = true;
    bool FAllowParTagging = true;
    bool FUseGlobalDefaultFont = true;
    richedit::TStyleCollection* FOwnStyles = nullptr;
    uint32_t FLastSelLength = 0;
    unsigned short FContext = 0;
    bool FChained = false;
    Word FLastKey = 0;
    // The Tab just pressed moved the focus on: its character is not typed.
    bool FTabWalked = false;
    // The copy state of the last CopyFrom (table handling of CopyPar).
    richedit::TCopyState FCopyState;
};
