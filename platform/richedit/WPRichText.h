// The rich-text editor control: a windowed control over our own document
// model (TRichDocument) with its paged layout (TRichLayout). Caret,
// selection, typing, clipboard, its own undo stack, the layout modes, zoom
// and the page operations.
//
// Keys and mouse reach the editor as window messages through WndProc
// (WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN ...), so a derived control sees and
// may consume them before the editor acts: the editing happens in the
// KeyDown, KeyPress and mouse virtuals, after OnKeyDown/OnKeyPress.
//
// Positions count characters with every paragraph break counting as one
// (TRichDocument's positions). Texts are code page 1250 bytes.
#pragma once

#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichLayout.h"
#include "platform/richedit/RichPrint.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Streams.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class QPainter;
class QWidget;

// The editor pack's program-wide settings, set once at start-up: the
// language id of new text and the unit in which measures are entered and
// shown.
extern int GlobalLanguage;
extern int GlobalValueUnit;

namespace richedit {

class TWPRichText;

enum TWPLayoutMode {
  wplayNormal = 0,               // continuous text, no page borders
  wplayPageGap = 1,              // page bodies separated by a gap
  wplayLayout = 2,               // whole pages with margins, headers and footers
  wplayFullLayout = 3,           // whole pages, centred; the vertical ruler shows the margins
  wplayShowManualPageBreaks = 4, // continuous text with a line at every manual page break
};

enum TWPViewOption {
  wpShowInvisibleText,   // hidden text is shown (on a light yellow background)
  wpShowGridlines,
  wpGrayTables,
  wpShowCR,
  wpShowFF,
  wpShowNL,
  wpShowSPC,
  wpShowHardSPC,
  wpShowTAB,
};
typedef SetOf<TWPViewOption> TWPViewOptions;

enum TWPAutoZoom { wpAutoZoomOff = 0, wpAutoZoomWidth = 1, wpAutoZoomFullPage = 2 };

// What typing and deleting must leave alone.
enum TProtectProp { ppProtectHiddenText, ppProtectAutomaticText, ppProtectProtectedText };
typedef SetOf<TProtectProp> TProtectProps;

// The editor's undo stack: whole-text steps, typing grouped into one step.
// An editor has its own; another stack can be attached (and detached again,
// the editor going back to its own).
class TWPUndoStack {
public:
  explicit TWPUndoStack(int maxLevels = 100);
  ~TWPUndoStack();
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  int UndoCount() const { return static_cast<int>(undo_.size()); }
  int RedoCount() const { return static_cast<int>(redo_.size()); }
  void Clear();
  int MaxLevels() const { return maxLevels_; }

private:
  friend class TWPRichText;
  struct TStep {
    TRichDocument doc;
    uint32_t selStart = 0, selLength = 0;
  };
  std::vector<TStep> undo_, redo_;
  int maxLevels_;
  bool typing_ = false;           // the last step is an open typing group
  uint32_t typingEnd_ = 0;
};

// Events.
using TWPBeforePasteEvent = std::function<void(TObject* Sender, bool& DoIt, TRichDocument& Pasted)>;
using TWPBeforeCopyEvent = std::function<void(TObject* Sender, bool& DoIt)>;
using TWPCompleteWordEvent = std::function<void(TObject* Sender, char& Key)>;
using TWPMouseDownRightEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, uint32_t Pos)>;
using TWPSpellCheckWordEvent = std::function<void(TObject* Sender, const std::string& Word, int& Result)>;
// A spell check of the whole text starts (Mode 0; the only mode there is).
using TWPStartSpellCheckEvent = std::function<void(TObject* Sender, int Mode)>;
// A picture is about to be pasted: the handler may replace it, name its
// stream, keep its size (NoWHAdjust; otherwise a picture wider than the
// text is scaled to the text's width) or refuse it (Abort).
using TWPBeforePasteImageEvent =
    std::function<void(TObject* Sender, TRichObject& Picture, std::string& StreamName, bool& NoWHAdjust, bool& Abort)>;
// A printed page's header or footer area on the printer's canvas (see
// TRichPrintAreaHook).
using TWPPrintHeaderFooterEvent = std::function<void(TObject* Sender, TCanvas* prCanvas, int x, int y, int w, int h,
                                                     int PageNumber, int LineNumber)>;

class TWPRuler;
class TWPToolBar;

class TWPRichText : public TCustomControl {
public:
  explicit TWPRichText(TComponent* AOwner);
  ~TWPRichText() override;

  // ---- the text ---------------------------------------------------------------
  const TRichDocument& Document() const { return doc_; }
  // For changes made outside the editor: call ReformatAll afterwards.
  TRichDocument& DocumentMutable() { return doc_; }
  // Replaces the text (undo stack cleared, caret at 0, not modified).
  void SetDocument(const TRichDocument& doc);
  void SetDocument(TRichDocument&& doc);
  void Clear();
  // Another editor's text, page header and view settings.
  void Assign(TPersistent* Source) override;
  std::string RtfText() const { return doc_.ToRtf(); }
  // Loads RTF; false (text unchanged) when it cannot be read.
  bool SetRtfText(std::string_view rtf);
  // Inserts RTF at the caret.
  bool InsertRtfAtCP(std::string_view rtf);
  // RTF from the stream's position to its end (at most 256 MB); false, text
  // unchanged, when it cannot be read.
  // The loads are virtual so that a derived control runs its own handling
  // (styles) on every load.
  virtual bool LoadFromStream(TStream* stream);
  // The text as RTF at the stream's position.
  void SaveToStream(TStream* stream) const;
  virtual bool LoadFromFile(const AnsiString& fileName);
  // Clears the text, then loads the file (the text stays empty when the
  // file cannot be read).
  virtual bool LoadFromFileWithClear(const AnsiString& fileName);
  // Inserts an RTF file at the caret.
  virtual bool InsertFile(const AnsiString& fileName);
  // Writes beside the file and renames, so a failed save keeps the old file.
  bool SaveToFile(const AnsiString& fileName) const;
  std::string PlainText() const { return doc_.PlainText(); }
  bool Modified() const { return modified_; }
  void SetModified(bool v);

  // ---- caret and selection -------------------------------------------------------
  uint32_t GetCPPosition() const { return caret_; }
  void SetCPPosition(uint32_t pos);
  // Caret location (paragraph, offset).
  TLocation GetCPLocation() const { return doc_.GetLocation(caret_); }
  bool SetCPLocation(const TLocation& loc);
  int GetCPPar() const;
  uint32_t GetCharCount(bool withBreaks = true) const { return doc_.CharCount(withBreaks); }
  TSelection Selection() const;
  uint32_t SelStart() const { return Selection().start; }
  uint32_t SelLength() const { return Selection().length; }
  // Selects [start, start + length); the caret goes to the end.
  void SetSelection(uint32_t start, uint32_t length);
  void SelectAll();
  void HideSelection();   // the selection is dropped, the caret stays
  bool SelectionEmpty() const { return anchor_ == caret_; }
  std::string GetSelAsStr() const;
  TRichDocument GetSelAsDocument() const;
  // The word at the caret and its start.
  std::string GetCPWord(uint32_t* start = nullptr) const;
  // Whether the caret is on the first or the last visual line of the text.
  bool CaretOnFirstLine();
  bool CaretOnLastLine();
  void CPMoveBack(int n = 1);
  void CPMoveNext(int n = 1);

  // ---- editing ---------------------------------------------------------------------
  // Inserts text at the caret (replacing the selection) with the attribute
  // of the caret, as typing does but without the typing events; "\r"
  // starts a paragraph. False when protection or read-only refuses it.
  bool InsertTextAtCP(std::string_view text);
  bool InsertTextAtCP(std::string_view text, const TAttr& attr);
  // A document (its fonts, colours, styles and tables translated) at the caret.
  bool InsertDocumentAtCP(const TRichDocument& src);
  // A picture at the caret (replacing the selection); its reference, 0 when refused.
  uint32_t InsertPictureAtCP(const TRichObject& picture);
  // A picture file (JPEG, PNG, BMP, GIF, TIFF by extension or contents, at
  // most 64 MB) at the caret; 0 when it cannot be read.
  uint32_t InsertPictureFile(const AnsiString& fileName);
  // The picture selected alone (one character), or none.
  TRichObject* SelectedObject();
  // Resizes the selected picture (twips); false when none is selected.
  bool ResizeSelectedObject(int32_t widthTw, int32_t heightTw);
  // Types one character as the keyboard does (events, overwrite mode,
  // word completion).
  void InputChar(char ch);
  // Starts a new paragraph at the caret.
  void InputParagraph();
  bool DeleteSelection();
  // Deletes the character before (Backspace) or after (Delete) the caret.
  bool DeleteBack();
  bool DeleteForward();

  // The typing attribute (the caret's) and the selection's.
  TAttr CurrAttr() const { return typingAttr_; }
  void SetCurrAttr(const TAttr& a) { typingAttr_ = a; }
  // Sets fields of the attribute on the selection, or on the typing
  // attribute when nothing is selected.
  void SetSelAttr(const TAttr& value, uint32_t fields, uint32_t styleMask = 0xFFFFFFFFu);
  // Toggles style bits the same way (on when the caret's are off).
  void ToggleStyle(uint32_t bits);
  void SetFontName(const std::string& name);
  void SetFontSize(double pt);
  void SetTextColor(uint32_t rgb);
  int ChangeAttrOfWord(std::string_view word, const TAttr& value, uint32_t fields,
                       uint32_t styleMask = 0xFFFFFFFFu);

  // Paragraph format of the selected paragraphs (the caret's paragraph).
  void GetSelectedPars(int& first, int& last) const;
  const TParFormat& CurrParFormat() const;
  void ApplyParFormat(const std::function<void(TParagraph&)>& change);
  void SetParAlign(uint8_t align);
  void SetIndent(int16_t first, int16_t left, int16_t right);
  void Set_ParSpacing(int16_t before, int16_t between, int16_t after, bool multiple);
  void SetParKeep(bool on);
  void SetParKeepNext(bool on);
  void SetParNewPage(bool on);
  // Vertical alignment of the selected table cells (cvaTop, cvaCenter, cvaBottom).
  void SetVertAlign(uint8_t v);
  // Sets or removes a tab stop of the selected paragraphs.
  bool SetTabPos(int32_t twips, uint8_t kind, bool remove = false);
  void ClearTabs();
  void SetTabDefault(int32_t twips);
  // Bullets and numbering: a prefix text ("• ", "1. ") at the start of
  // every selected paragraph, with a hanging indent; kind 0 removes.
  void SetBullets(int kind);

  // ---- tables ----------------------------------------------------------------------
  bool InTable() const;
  // A table of empty cells at the caret; its number.
  int32_t AddTable(int cols, int rows, int32_t cellWidth = 0);
  int GetTableColCount() const;
  int GetTableRowCount() const;
  int GetColNumberInRow() const;
  int GetRowNumberInTable() const;
  bool InsertRow(bool below = true);
  bool DeleteRow();
  bool InsertColumn(bool right = true);
  bool DeleteColumn();
  // Joins the selected cells of one row into the first; splits the caret's
  // cell into two.
  bool CombineCells();
  bool SplitCell();
  void GetTableLeftRight(int32_t& left, int32_t& right) const;
  void SetTableLeftRight(int32_t left, int32_t right);

  // ---- find and replace ------------------------------------------------------------
  // The first occurrence at or after `from` (before it when backwards); -1 when none.
  int64_t FindText(std::string_view text, uint32_t from, bool matchCase = false, bool wholeWord = false,
                   bool backwards = false) const;
  // Finds from the caret and selects; false when not found.
  bool FindNext(std::string_view text, bool matchCase = false, bool wholeWord = false);
  int ReplaceAll(std::string_view text, std::string_view with, bool matchCase = false, bool wholeWord = false);

  // ---- clipboard -------------------------------------------------------------------
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  // Pastes a document as the clipboard paste does (with the before-paste hook).
  void PasteDocument(TRichDocument pasted);

  // ---- undo --------------------------------------------------------------------------
  TWPUndoStack* UndoStack() const { return undo_; }
  // Attaches another stack (not owned); null goes back to the own one.
  void AttachUndoStack(TWPUndoStack* stack);
  void DetachUndoStack() { AttachUndoStack(nullptr); }
  bool CanUndo() const { return undo_->CanUndo(); }
  bool CanRedo() const { return undo_->CanRedo(); }
  bool Undo();
  bool Redo();
  // Closes the open typing group: the next typed character starts a new step.
  void CloseUndoGroup() { undo_->typing_ = false; }

  // ---- modes -------------------------------------------------------------------------
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  bool Inserting() const { return inserting_; }
  void SetInserting(bool v) { inserting_ = v; }
  TProtectProps ProtectedProp;
  // Tab types a tab (true) or moves the focus to the next control (false).
  bool WantTabs = true;
  TWPViewOptions ViewOptions() const { return viewOptions_; }
  void SetViewOptions(TWPViewOptions v);
  bool ShowInvisibleText() const { return viewOptions_.Contains(wpShowInvisibleText); }
  void SetShowInvisibleText(bool v);
  TWPLayoutMode LayoutMode() const { return layoutMode_; }
  void SetLayoutMode(TWPLayoutMode m);
  // Continuous text without a ruler wraps at the editor's own width, not at
  // the page's (a field of a form is narrower or wider than a page).
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  int Zooming() const { return zoom_; }
  void SetZooming(int percent);
  TWPAutoZoom AutoZoom() const { return autoZoom_; }
  void SetAutoZoom(TWPAutoZoom z);
  int XOffset() const { return xOffset_; }
  int YOffset() const { return yOffset_; }
  void SetXOffset(int v);
  void SetYOffset(int v);
  // The whole extent of the view in pixels at the current zoom.
  int ViewWidth();
  int ViewHeight();
  // Scroll bars of the view (the horizontal one shows only when needed).
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle s);
  // How special text is shown: hidden, automatic, insert-point, protected,
  // bookmark, field-object and hyperlink text (backgrounds are not printed).
  TCharacterAttr SpecialTextAttr(TSpecialText kind) const;
  void SetSpecialTextAttr(TSpecialText kind, const TCharacterAttr& a);
  // The default font of new text.
  void SetDefaultFont(const std::string& name, double sizePt);
  std::string DefaultFontName() const { return doc_.FontName(doc_.DefaultFont()); }
  double DefaultFontSize() const { return defaultSize_; }
  // Suppresses layout and repaint until the matching EndUpdate.
  void BeginUpdate() { ++updateLock_; }
  void EndUpdate();
  // Lays out the whole text again and repaints.
  void ReformatAll();

  // ---- pages ---------------------------------------------------------------------------
  const TRichLayout& Layout();
  int PageCount();
  uint32_t GetPageStart(int page);
  uint32_t GetPageLength(int page);
  // Page (0-based) of the caret.
  int GetPageNumber();
  TTextHeader& Header() { return doc_.Header(); }
  // Page header and footer (the text gets a trailing empty paragraph).
  void AssignToHeader(const TRichDocument* text, THeaderFooterKind kind = hfAllPages);
  void AssignToFooter(const TRichDocument* text, THeaderFooterKind kind = hfAllPages);

  // ---- printing and PDF -------------------------------------------------------------------
  // The text as PDF (document information, fonts embedded); hidden text is left out.
  bool ExportPdf(const AnsiString& fileName, const TPdfInfo& info, std::string* error = nullptr);
  // Prints the text (page range, odd/even pages, copies) on the printer
  // (Printer() when none).
  bool Print(const TRichPrintJob& job, TPrinter* printer = nullptr, std::string* error = nullptr);
  // The print dialog, then printing; false when cancelled or failed.
  bool PrintDialog();
  bool PrinterSetup();
  // Page size and margins of the text through the page set-up dialog.
  bool PageSetup();

  // ---- attachments ---------------------------------------------------------------------
  TWPRuler* WPRuler() const { return ruler_; }
  void SetRuler(TWPRuler* r);
  TWPRuler* WPVertRuler() const { return vruler_; }
  void SetVRuler(TWPRuler* r);
  TWPToolBar* WPToolBar() const { return toolBar_; }
  void SetToolBar(TWPToolBar* t);

  // ---- events ----------------------------------------------------------------------------
  TNotifyEvent OnChange;
  TNotifyEvent OnChangeModified;
  TNotifyEvent OnSelectionChange;
  TNotifyEvent NewParCreatedEvent;
  TNotifyEvent OnSetLayoutMode;
  TWPBeforePasteEvent OnBeforePasteEvent;
  TWPBeforeCopyEvent OnBeforeCopyEvent;
  TWPBeforeCopyEvent OnBeforeCutEvent;
  TWPCompleteWordEvent AfterCompleteWordEvent;
  TWPMouseDownRightEvent OnMouseDownRight;
  TWPSpellCheckWordEvent OnSpellCheckWord;
  TWPStartSpellCheckEvent OnStartSpellCheck;
  TWPBeforePasteImageEvent OnBeforePasteImage;
  // The view was scrolled sideways or up and down (XOffset, YOffset).
  TNotifyEvent OnXPosChanged;
  TNotifyEvent OnYPosChanged;
  // Called for every printed page (Print), after the page is painted.
  TWPPrintHeaderFooterEvent PrintHeader;
  TWPPrintHeaderFooterEvent PrintFooter;
  // Pastes a picture at the caret as the clipboard's pictures are pasted
  // (OnBeforePasteImage first); the picture's position, or 0 when refused.
  uint32_t PastePicture(TRichObject picture);
  // Asks OnSpellCheckWord about every word of the text; the words it marks
  // (a non-zero result) get a red wavy line.
  void SpellCheckAll();
  // Whether a word was marked misspelled.
  bool IsMisspelled(const std::string& word) const { return misspelled_.count(word) != 0; }
  void ClearSpellMarks();
  // Merge fields ask this for their text (FastMergeText).
  TMergeCallback OnMailMergeGetText;
  int FastMergeText();

  // ---- view geometry (pixels of the control) ------------------------------------------
  // The caret's rectangle in client pixels; false when not shown.
  bool CaretClientRect(TRect& r);
  // The position under a client point.
  uint32_t PosAtClient(int x, int y);
  // Client pixels of a page point (twips from the page's top left corner);
  // false when the page is not part of the view.
  bool PageToClient(int page, double x, double y, int& cx, int& cy);
  double ViewScale() const { return Scale(); }
  // Paints the control's view (the peer's paint).
  void PaintView(QPainter& p, const QWidget* device);

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  bool CustomPainted() const override { return false; }
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;

  // Called after every change of the text.
  virtual void Changed();
  virtual void SelectionChanged();

private:
  struct TViewPage {
    int page = 0;
    double srcX = 0, srcY = 0, srcW = 0, srcH = 0;   // twips of the page shown
    double viewX = 0, viewY = 0;                       // view pixels (before the offsets)
    bool whole = false;                                // the whole sheet with headers
  };
  struct TEditScope;

  void EnsureLayout();
  void BuildView();
  double Scale() const;   // pixels per twip
  void ApplyAutoZoom();
  void ScrollToCaret();
  void UpdateScrollBars();
  int ViewWidthRaw() const;
  int ViewHeightRaw() const;
  int TextAreaWidth() const;
  void SetCaret(uint32_t pos, bool extend);
  void TypingAttrFromCaret();
  bool RangeProtected(uint32_t start, uint32_t end) const;
  bool InsertProtected(uint32_t pos) const;
  void PushUndo(bool typing);
  void RestoreStep(TWPUndoStack::TStep& step);
  void AfterEdit(bool typing = false);
  void NotifyModified(bool before);
  void Repaint2();
  uint32_t WordStart(uint32_t pos) const;
  uint32_t WordEnd(uint32_t pos) const;
  bool IsWordChar(uint32_t pos) const;
  void ViewFlagsChanged();
  int TableParRange(int32_t table, int& first, int& last) const;
  void TableChanged();

  TRichDocument doc_;
  TRichLayout layout_;
  bool layoutDirty_ = true;
  uint32_t caret_ = 0;
  uint32_t anchor_ = 0;
  double caretX_ = -1;   // remembered x of up/down moves (twips on the page)
  TAttr typingAttr_;
  double defaultSize_ = 12;
  std::string defaultName_ = "Arial";
  bool modified_ = false;
  bool readOnly_ = false;
  bool inserting_ = true;
  TWPViewOptions viewOptions_;
  TWPLayoutMode layoutMode_ = wplayNormal;
  bool wordWrap_ = false;
  int zoom_ = 100;
  TWPAutoZoom autoZoom_ = wpAutoZoomOff;
  int xOffset_ = 0, yOffset_ = 0;
  TScrollStyle scrollBars_ = ssBoth;
  int updateLock_ = 0;
  std::unique_ptr<TWPUndoStack> ownUndo_;
  TWPUndoStack* undo_ = nullptr;
  std::vector<TViewPage> view_;
  TCharacterAttr special_[stCount];
  std::set<std::string> misspelled_;
  void CheckWord(const std::string& word);
  bool mouseSelecting_ = false;
  TSelection lastSel_;
  TWPRuler* ruler_ = nullptr;
  TWPRuler* vruler_ = nullptr;
  TWPToolBar* toolBar_ = nullptr;
};

}  // namespace richedit
