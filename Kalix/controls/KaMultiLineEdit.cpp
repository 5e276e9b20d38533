/*
 * Edits a text or formula over several rows and, in divide mode, repeats the operator that ends a
 * row at the start of the next. The window text is the working copy: ChangeHandling reads its
 * rows, lets Divide add or drop repeated operators, writes the text back and stores the rows in
 * FLines. FExtra holds one byte per character of FSyncedText, 1 for a repeated operator, so
 * SyncExtra has to run before the marks are used. GetContent leaves the marked characters out, and
 * SetData and the undo record work with that content. FTextSetting, FLinesUpdating and FInChange
 * keep the field's own writes from starting the cycle again.
 */
#include "Kalix/controls/KaMultiLineEdit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/EditPeer.h"
#include "platform/vcl/Forms.h"

namespace {

bool IsOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// Nothing is put between the lines, so a position in the joined text is the lengths of the lines
// before it plus the index in its own line. Divide counts positions in the same way.
std::string Join(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l;
    return out;
}

// How many rounds the division may take to agree with the window's wrapping.
constexpr int kDivisionRounds = 8;

}  // namespace

// Tells the edit window where a formula may wrap. Going left it answers the position after an
// operator, so the operator ends its row: in "12+34*5" with Current 5 the scan meets '+' at 2 and
// returns 3. In "2*-3" with Current 3 the '-' follows '*' and is passed over, so the result is 2
// and "-3" stays whole.
int TKaMultiLineEdit::FormulaWordBreak(char* Text, int Current, int Length, int Code)
{
    if (!Text || Length <= 0) return Code == WB_ISDELIMITER ? 0 : Current;
    switch (Code) {
        case WB_LEFT: {
            int from = std::min(Current, Length) - 1;
            // The scan stops at 1, so a sign that opens the text is no place to break.
            for (int i = from; i >= 1; --i) {
                if (!IsOperator(Text[i])) continue;
                int j = i - 1;
                while (j >= 0 && Text[j] == ' ') --j;
                // A sign after an operator stays with its number.
                if (j < 0 || !IsOperator(Text[j])) return i + 1;
            }
            return Current;
        }
        case WB_RIGHT:
            for (int i = Current + 1; i < Length - 1; ++i)
                if (IsOperator(Text[i]) && !IsOperator(Text[i + 1])) return 0;
            return Current;
        default: return 0;
    }
}

TKaMultiLineEdit::TKaMultiLineEdit(TComponent* AOwner)
    : TKaMainEdit(AOwner), FLines(std::make_unique<TStringList>())
{
    Tag = KIND_MULTILINE_EDIT;
    SetTabStop(true);
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
}

TKaMultiLineEdit::~TKaMultiLineEdit() { FLines->OnChange = nullptr; }

void TKaMultiLineEdit::CreateParams(TCreateParams& Params)
{
    TKaMainEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE | ES_WANTRETURN;
    // A multi-line edit window with ES_AUTOHSCROLL scrolls sideways instead of wrapping, and the
    // whole division rests on the wrapping.
    Params.Style &= ~ES_AUTOHSCROLL;
}

void TKaMultiLineEdit::CreateWindowHandle(const TCreateParams& Params)
{
    TKaMainEdit::CreateWindowHandle(Params);
    Tag = KIND_MULTILINE_EDIT;
    // A new window starts with the default word break, so divide mode has to install its own each
    // time the window is created. The previous procedure is kept for ApplyDivideMode to put back.
    if (FExprAutoDivide) {
        FSavedWordBreak = GetEditWordBreakProc(Handle());
        SendMessage(Handle(), EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&FormulaWordBreak));
    }
    FSyncedText = WindowText().str();
    // Marks survive a re-creation of the window when the text length still matches; otherwise they
    // would point at the wrong characters and start again at zero.
    if (FExtra.size() != FSyncedText.size()) FExtra.assign(FSyncedText.size(), 0);
}

void TKaMultiLineEdit::Loaded()
{
    TKaMainEdit::Loaded();
    // Lines given in the form file show in a field that reads no item.
    if (!IsBound() && FLines->Count() > 0) {
        std::vector<std::string> lines;
        for (int i = 0; i < FLines->Count(); ++i) lines.push_back(FLines->Get(i).str());
        SetText(AnsiString(Join(lines)));
    }
    // The switch was only remembered while the form was loading. It is applied after the text has
    // been set, since turning it on wraps and divides the text present at that moment.
    if (FRememberedDivide) SetExprAutoDivide(true);
}

void TKaMultiLineEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TKaMainEdit::Notification(AComponent, Operation);
    // FreeNotification in SetResultLabel brings this call when the label is destroyed; without it
    // WriteResult would write through a dangling pointer.
    if (Operation == opRemove && AComponent == FResultLabel) FResultLabel = nullptr;
}

// ---------------------------------------------------------------------------
// Properties

void TKaMultiLineEdit::SetLines(TStrings* List)
{
    if (List) {
        // The flag holds back LinesChanged while the list is being filled, so the text is rebuilt
        // once, from the complete list. A null List leaves the lines as they are and only writes
        // them to the text again.
        FLinesUpdating = true;
        FLines->Assign(*List);
        FLinesUpdating = false;
    }
    LinesChanged();
}

void TKaMultiLineEdit::LinesChanged()
{
    if (FLinesUpdating) return;
    // The application's lines become the text.
    std::vector<std::string> lines;
    for (int i = 0; i < FLines->Count(); ++i) lines.push_back(FLines->Get(i).str());
    std::string text = Join(lines);
    // With the flag set, neither WM_SETTEXT nor the update notification runs ChangeHandling, so
    // the application's lines are not replaced by the window's rows here. The marks are reset by
    // hand for the same reason.
    FTextSetting = true;
    SetText(AnsiString(text));
    FTextSetting = false;
    FSyncedText = WindowText().str();
    FExtra.assign(FSyncedText.size(), 0);
    Invalidate();
}

void TKaMultiLineEdit::SetContentType(TMemoContentType v)
{
    if (FContentType == v) return;
    FContentType = v;
    Clear();
}

void TKaMultiLineEdit::SetAutoHeight(bool v)
{
    FAutoHeight = v;
    if (v) ComputeHeight();
}

void TKaMultiLineEdit::SetResultLabel(TKaLabel* v)
{
    if (FResultLabel == v) return;
    FResultLabel = v;
    if (v) v->FreeNotification(this);
    WriteResult();
}

void TKaMultiLineEdit::SetResultDecPlaces(int v)
{
    FResultDecPlaces = v;
    if (FResultLabel) WriteResult();
}

void TKaMultiLineEdit::SetExprAutoDivide(bool v)
{
    OSVERSIONINFO info;
    GetVersionEx(&info);
    if (info.dwMajorVersion <= 4) return;
    // While loading, the value is only noted; Loaded applies it.
    if (IsLoading()) {
        FRememberedDivide = v;
        return;
    }
    if (v == FExprAutoDivide) return;
    ApplyDivideMode(v);
}

void TKaMultiLineEdit::ApplyDivideMode(bool on)
{
    if (on) {
        FExprAutoDivide = true;
        if (HandleAllocated()) {
            FSavedWordBreak = GetEditWordBreakProc(Handle());
            SendMessage(Handle(), EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(&FormulaWordBreak));
        }
        // The text is taken out and set again so that the window wraps it with the new procedure.
        // FTextSetting holds the change handling back until the marks are zeroed, then it runs
        // once, explicitly.
        AnsiString text = WindowText();
        Clear();
        FTextSetting = true;
        SetText(text);
        FTextSetting = false;
        FSyncedText = WindowText().str();
        FExtra.assign(FSyncedText.size(), 0);
        ChangeHandling();
    } else {
        // The content has to be read while the mode is still on, because GetContent returns the
        // raw window text once it is off. Rows "12+" and "+34" thus come back as "12+34" and not
        // as "12++34".
        AnsiString content = GetContent();
        FExprAutoDivide = false;
        if (HandleAllocated())
            SendMessage(Handle(), EM_SETWORDBREAKPROC, 0, reinterpret_cast<LPARAM>(FSavedWordBreak));
        FExtra.clear();
        FSyncedText.clear();
        Clear();
        SetText(content);
    }
}

int TKaMultiLineEdit::GetSelStart()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    return static_cast<int>(s);
}

void TKaMultiLineEdit::SetSelStart(int v) { SetSelStartEnd(static_cast<unsigned>(v), static_cast<unsigned>(v)); }

int TKaMultiLineEdit::GetSelLength()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    return static_cast<int>(e - s);
}

void TKaMultiLineEdit::SetSelLength(int v)
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    SetSelStartEnd(s, s + static_cast<unsigned>(std::max(0, v)));
}

AnsiString TKaMultiLineEdit::GetSelText()
{
    unsigned s, e;
    GetSelStartEnd(s, e);
    // Window positions count from 0 and SubString from 1, hence the added 1.
    return WindowText().SubString(static_cast<int>(s) + 1, static_cast<int>(e - s));
}

void TKaMultiLineEdit::MySetWindowText(const AnsiString& Text) { SetText(Text); }

void TKaMultiLineEdit::Clear()
{
    // During one of the field's own text writes a clear is ignored, as it would wipe the text just
    // being set.
    if (FTextSetting) return;
    SetText(AnsiString());
    StoreLines(WindowLines());
    Invalidate();
}

bool TKaMultiLineEdit::OnVK_BACK() { return true; }

// ---------------------------------------------------------------------------
// Lines and marks

std::vector<std::string> TKaMultiLineEdit::WindowLines()
{
    std::vector<std::string> lines;
    std::string text = WindowText().str();
    // An empty edit window still reports one line, so the empty text is answered here with no rows
    // at all; NeededHeight depends on that for its empty case.
    if (text.empty()) return lines;
    if (!HandleAllocated()) {
        lines.push_back(text);
        return lines;
    }
    LRESULT count = SendMessage(Handle(), EM_GETLINECOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char buffer[1024];
        // EM_GETLINE expects the buffer's capacity in its first word and adds no terminating zero,
        // so the row is built from the returned length. At most 1023 characters of a row are read.
        Word size = sizeof(buffer) - 1;
        std::memcpy(buffer, &size, sizeof(size));
        LRESULT n = SendMessage(Handle(), EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        n = std::clamp<LRESULT>(n, 0, static_cast<LRESULT>(size));
        lines.emplace_back(buffer, static_cast<size_t>(n));
    }
    return lines;
}

void TKaMultiLineEdit::StoreLines(const std::vector<std::string>& lines)
{
    FLinesUpdating = true;
    FLines->Clear();
    for (const std::string& l : lines) FLines->Add(AnsiString(l));
    FLinesUpdating = false;
}

// Carries the marks over an edit by comparing the last known text with the present one. From
// "12+34" to "12+534" the common start is 3 and the common end 2, so nothing is erased and one
// zero mark goes in at 3; the marks around it keep their characters. If marks and old text differ
// in length, all marks start at zero.
void TKaMultiLineEdit::SyncExtra()
{
    std::string now = WindowText().str();
    if (FExtra.size() != FSyncedText.size()) {
        FExtra.assign(now.size(), 0);
        FSyncedText = now;
        return;
    }
    if (now == FSyncedText) return;
    // The changed stretch between the common start and end.
    size_t oldN = FSyncedText.size(), newN = now.size();
    size_t p = 0;
    while (p < oldN && p < newN && FSyncedText[p] == now[p]) ++p;
    // The common end may not reach into the common start, or a repeated character would be counted
    // twice: from "11" to "111" the start takes 2, the end 0, and one mark is inserted.
    size_t s = 0;
    while (s < oldN - p && s < newN - p && FSyncedText[oldN - 1 - s] == now[newN - 1 - s]) ++s;
    FExtra.erase(FExtra.begin() + static_cast<std::ptrdiff_t>(p), FExtra.begin() + static_cast<std::ptrdiff_t>(oldN - s));
    FExtra.insert(FExtra.begin() + static_cast<std::ptrdiff_t>(p), newN - p - s, Byte(0));
    FSyncedText = now;
}

// The caller has already brought FExtra in line with the new text, so the marks are kept and only
// a length that does not match resets them.
void TKaMultiLineEdit::SetTextFromLines(const std::vector<std::string>& lines)
{
    std::string text = Join(lines);
    FTextSetting = true;
    SetText(AnsiString(text));
    FTextSetting = false;
    FSyncedText = WindowText().str();
    if (FExtra.size() != FSyncedText.size()) FExtra.assign(FSyncedText.size(), 0);
}

// Adjusts rows, marks and selection together, without touching the window. Rows "12+" and "34"
// become "12+" and "+34", with marks 000100. The result is true when something changed, and the
// caller then has to set the text and read the rows again, since the window may wrap the longer
// text elsewhere.
bool TKaMultiLineEdit::Divide(std::vector<std::string>& lines, unsigned& selStart, unsigned& selEnd)
{
    size_t total = Join(lines).size();
    if (FExtra.size() != total) FExtra.assign(total, 0);
    bool changed = false;
    // An operator that ends a line is repeated at the start of the next.
    size_t lineStart = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        std::string& line = lines[i];
        std::string& next = lines[i + 1];
        size_t lineEnd = lineStart + line.size();
        size_t blanks = 0;
        while (blanks < line.size() && line[line.size() - 1 - blanks] == ' ') ++blanks;
        if (blanks < line.size() && !next.empty()) {
            size_t cIndex = line.size() - blanks - 1;
            char c = line[cIndex];
            size_t cPos = lineStart + cIndex;
            // Nothing is added when the next row already starts with a repeated operator, or when
            // the operator found is itself a repetition; otherwise each round would add another
            // one.
            if (FExtra[lineEnd] == 0 && IsOperator(c) && FExtra[cPos] == 0) {
                FExtra.insert(FExtra.begin() + static_cast<std::ptrdiff_t>(cPos + 1), Byte(1));
                // Blanks after the operator move to the next row behind the repetition: "12+ " and
                // "34" give "12+" and "+ 34". That leaves the new mark directly after the original
                // operator, at cPos + 1.
                std::string trailing = line.substr(line.size() - blanks);
                line.erase(line.size() - blanks);
                next = std::string(1, c) + trailing + next;
                if (selStart > lineEnd) {
                    ++selStart;
                    ++selEnd;
                }
                changed = true;
            }
        }
        lineStart += line.size();
    }
    // A repeated operator that is no longer the first of its line goes.
    size_t pos = 0;
    for (std::string& line : lines) {
        // Runs backwards so that an erased character does not shift those still to be checked, and
        // stops before index 0, where a repetition belongs. When a wider window joins the rows to
        // "12++34", the mark at 3 is found and the row becomes "12+34".
        for (size_t k = line.size(); k-- > 1;) {
            if (FExtra[pos + k] != 1) continue;
            line.erase(k, 1);
            FExtra.erase(FExtra.begin() + static_cast<std::ptrdiff_t>(pos + k));
            if (selStart > pos + k) --selStart;
            if (selEnd > pos + k) --selEnd;
            changed = true;
        }
        pos += line.size();
    }
    return changed;
}

// Brings marks, rows, result label and height up to date after a text change. Setting the text in
// here can cause further notifications, so a nested call returns at once; TReset lowers the flag
// on each way out.
void TKaMultiLineEdit::ChangeHandling()
{
    if (FTextSetting || FInChange) return;
    FInChange = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{FInChange};
    std::weak_ptr<int> alive = AliveToken();
    // The marks have to match the current text before Divide or WriteResult relies on them.
    SyncExtra();
    std::vector<std::string> lines = WindowLines();
    if (!FExprAutoDivide) {
        StoreLines(lines);
        if (FAutoHeight) ComputeHeight();
        return;
    }
    unsigned selStart, selEnd;
    GetSelStartEnd(selStart, selEnd);
    // Line breaks have no place in a divided formula.
    std::string text = WindowText().str();
    if (Join(lines) != text) {
        // Only the marks of characters that stay are copied, so that marks and text have equal
        // length again before SetTextFromLines compares them.
        std::vector<Byte> marks;
        for (size_t i = 0; i < text.size() && i < FExtra.size(); ++i)
            if (text[i] != '\r' && text[i] != '\n') marks.push_back(FExtra[i]);
        FExtra = marks;
        SetTextFromLines(lines);
        SetSelStartEnd(std::min<unsigned>(selStart, static_cast<unsigned>(FSyncedText.size())),
                       std::min<unsigned>(selEnd, static_cast<unsigned>(FSyncedText.size())));
        lines = WindowLines();
    }
    if (FResultLabel) WriteResult();
    if (alive.expired()) return;
    // Each rewritten text can wrap at other places and need another division. The loop ends when
    // Divide changes nothing, or after kDivisionRounds rounds should the wrapping not settle.
    for (int round = 0; round < kDivisionRounds; ++round) {
        if (!Divide(lines, selStart, selEnd)) break;
        SetTextFromLines(lines);
        SetSelStartEnd(selStart, selEnd);
        lines = WindowLines();
    }
    // The stored rows are those the window shows, repeated operators included. NeededHeight,
    // PosToIndexes and IndexesToPos all work from them.
    StoreLines(lines);
    if (FAutoHeight) ComputeHeight();
}

void TKaMultiLineEdit::EditUpdate()
{
    if (FTextSetting) return;
    ChangeHandling();
}

// Outside divide mode the window text is returned as it stands, line breaks included. In divide
// mode repeated operators and line breaks are left out.
AnsiString TKaMultiLineEdit::GetContent()
{
    if (!FExprAutoDivide) return WindowText();
    SyncExtra();
    const std::string& text = FSyncedText;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i < FExtra.size() && FExtra[i]) continue;
        if (text[i] == '\r' || text[i] == '\n') continue;
        out += text[i];
    }
    return AnsiString(out);
}

// Turns a 0-based position in the content into one in the window text by counting only characters
// that belong to the content. With "12++34" and a mark at 3, content position 3 (the '3') gives
// window position 4. A position past the content gives the end of the text.
int TKaMultiLineEdit::WindowPosOfContent(int contentPos)
{
    if (!FExprAutoDivide) return contentPos;
    SyncExtra();
    int counted = 0;
    for (size_t i = 0; i < FSyncedText.size(); ++i) {
        bool skipped = (i < FExtra.size() && FExtra[i]) || FSyncedText[i] == '\r' || FSyncedText[i] == '\n';
        if (skipped) continue;
        if (counted == contentPos) return static_cast<int>(i);
        ++counted;
    }
    return static_cast<int>(FSyncedText.size());
}

void TKaMultiLineEdit::PosToIndexes(int Position, int& Line, int& Index)
{
    Line = Index = -1;
    if (Position < 0) return;
    int start = 0;
    for (int i = 0; i < FLines->Count(); ++i) {
        int len = FLines->Get(i).Length();
        if (Position < start + len) {
            Line = i;
            Index = Position - start + 1;
            return;
        }
        start += len;
    }
}

int TKaMultiLineEdit::IndexesToPos(int Line, int Index)
{
    if (Line < 0 || Line >= FLines->Count() || Index < 1) return -1;
    if (Index > FLines->Get(Line).Length()) return -1;
    int start = 0;
    for (int i = 0; i < Line; ++i) start += FLines->Get(i).Length();
    return start + Index - 1;
}

// ---------------------------------------------------------------------------
// Height and result

int TKaMultiLineEdit::NeededHeight()
{
    int n = FLines->Count();
    if (n == 0) return (Screen ? Screen->PixelsPerInch() : 96) * 20 / 96;
    Canvas()->SetFont(Font());
    int th = Canvas()->TextHeight("Ag");
    return n * th + 5 + (n > 1 ? 1 : 0);
}

void TKaMultiLineEdit::ComputeHeight()
{
    int h = NeededHeight();
    bool changed = h != Height();
    if (changed) SetHeight(h);
    if (HandleAllocated()) {
        // The window may have scrolled while it was too low for its text; it is taken back to the
        // first row, as it now has room for all of them.
        LRESULT first = SendMessage(Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
        if (first) SendMessage(Handle(), EM_LINESCROLL, 0, -first);
    }
    if (changed && Visible() && FOwningSheet) {
        if (TWinControl* sheet = FOwningSheet->SheetControl()) sheet->Invalidate();
    }
}

void TKaMultiLineEdit::WriteResult()
{
    // Without a "%" in ResultText there is no place for a value, and the label keeps its text.
    if (!FResultLabel || !ResultText.Pos("%")) return;
    AnsiString content = GetContent();
    FResultLabel->SetText(
        AnsiString(FormatExprResult(content.c_str(), ResultText.c_str(), FResultDecPlaces).c_str()));
}

// ---------------------------------------------------------------------------
// Data

TMemoContentType TKaMultiLineEdit::DetermineContentType()
{
    if (FContentType != mctAuto) return FContentType;
    TKaDataObject* data = BoundData();
    if (!data || FReference.IsEmpty()) return mctString;
    return data->TestData(FReference.c_str()) == DT_EXPRESSION ? mctExpression : mctString;
}

void TKaMultiLineEdit::GetData()
{
    // Recorded before the item is read, so that the undo step holds the text about to be replaced.
    CreateUndo(uikSingle);
    if (!IsBound()) return;
    TKaDataObject* data = BoundData();
    const char* path = FReference.c_str();
    AnsiString text = DetermineContentType() == mctExpression ? AnsiString(data->GetExpression(path).c_str())
                                                               : AnsiString(data->GetString(path).c_str());
    if (text == WindowText()) {
        // The window keeps its text: the lines are read all the same.
        FSyncedText = text.str();
        FExtra.assign(FSyncedText.size(), 0);
        ChangeHandling();
        return;
    }
    // A text set from outside: the marks start anew and the change
    // handling runs.
    SetText(text);
}

// Stores the given text, or the field's content when Value is null. False means that nothing was
// stored: the field is unbound, the formula is malformed or its value was refused. Dialogs, events
// and the sheet can destroy the field, so the alive token is tested after each of them before a
// member is used.
bool TKaMultiLineEdit::SetData(void* Value, eSetOperation Operation)
{
    AnsiString text = Value ? AnsiString(static_cast<const char*>(Value)) : GetContent();
    if (!IsBound()) return false;
    std::weak_ptr<int> alive = AliveToken();
    bool announce = false;
    TKaDataObject* data = BoundData();
    const char* path = FReference.c_str();
    if (DetermineContentType() != mctExpression) {
        // An equal text is not written again, but GetData still runs and shows the item as the
        // data object returns it.
        if (!(data->GetString(path) == text.c_str())) data->SetString(path, TKaString(text.c_str()));
        GetData();
        if (alive.expired()) return true;
    } else {
        const char* pos = nullptr;
        const char* error = nullptr;
        double value = Evaluate(text.c_str(), &pos, &error);
        if (error) {
            int offset = 0;
            if (pos && pos >= text.c_str() && pos <= text.c_str() + text.Length())
                offset = static_cast<int>(pos - text.c_str());
            KaShowRefusal(KaNotNumberText(error, offset));
            if (alive.expired()) return false;
            // The evaluator's offset refers to the content without repeated operators, so it is
            // translated before the caret is placed in the window.
            int caret = WindowPosOfContent(offset);
            SetSelStartEnd(static_cast<unsigned>(caret), static_cast<unsigned>(caret));
            return false;
        }
        // A formula whose value is refused stays unstored.
        if (Operation != sopRestore && KaValueRefused(this, OnValidateValue, value, alive)) return false;
        // The formula it holds already (stored by the sheet as it moved on,
        // and left again by the focus) is no second edit.
        TKaExpression expression = data->GetExpression(path);
        if (AnsiString(expression.c_str()) == text) return true;
        expression = text.c_str();
        data->SetExpression(path, expression);
        // A restored value raises neither OnChangeData nor the global hook, though the owning
        // sheet is still updated.
        if (Operation != sopRestore) {
            if (OnChangeData) OnChangeData(this, value, false);
            if (alive.expired()) return true;
            announce = true;
        }
    }
    // A sheet's cell: the sheet handles the change before the edit is told.
    if (FOwningSheet) {
        FOwningSheet->UpdateCells(AnsiString());
        if (alive.expired()) return true;
        // The owner is tested again because UpdateCells may have changed it.
        if (FOwningSheet) FOwningSheet->DataChanged(this);
        if (alive.expired()) return true;
    }
    if (announce && Globals) CallHook(Globals->OnControlDataChanged);
    return true;
}

// ---------------------------------------------------------------------------
// Undo (the field's edit is undone as a whole)

void TKaMultiLineEdit::SetEdited()
{
    TKaMainEdit::SetEdited();
    // Opens an undo group that SetInactive closes, so what is recorded in between belongs to one
    // edit.
    CreateUndo(uikGroupBegin);
}

void TKaMultiLineEdit::SetInactive()
{
    TKaMainEdit::SetInactive();
    CreateUndo(uikGroupEnd);
}

// The record holds the content without repeated operators, as the rows may break elsewhere by the
// time it is restored.
AnsiString TKaMultiLineEdit::UndoText() { return GetContent(); }

void TKaMultiLineEdit::RestoreEditUndo(const TKaUndoItem& Item, const TKaEditUndoValue& Value)
{
    std::weak_ptr<int> alive = AliveToken();
    // The present value has to be recorded for redo before SetData overwrites it.
    if (Item.Kind == uikSingle || Item.Kind == uikValue) RecordForRedo(uikSingle);
    AnsiString text = Value.Text;
    // An unbound field makes SetData return false, and its text is then set directly. In a bound
    // field a refused formula is not shown; GetData brings back the stored one.
    if (!SetData(const_cast<char*>(text.c_str()), sopRestore) && !alive.expired() && !IsBound()) SetText(text);
    if (alive.expired()) return;
    GetData();
    if (alive.expired()) return;
    if (CanFocus()) SetFocus();
}

// ---------------------------------------------------------------------------
// Keys

bool TKaMultiLineEdit::OnVK_LEFT()
{
    // While the caret has room to move inside an edited text, the base handling is left out; at
    // the edge, or when not edited, the base gets the key.
    if (FStatus == msEdited && !CursorOnBegin()) return true;
    TKaMainEdit::OnVK_LEFT();
    return false;
}

bool TKaMultiLineEdit::OnVK_RIGHT()
{
    if (FStatus == msEdited && !CursorOnEnd()) return true;
    TKaMainEdit::OnVK_RIGHT();
    return false;
}

bool TKaMultiLineEdit::OnVK_UP()
{
    // With -1, EM_LINEFROMCHAR gives the caret's row, counted from 0, so a value above 0 means
    // there is a row to go up to.
    if (FStatus == msEdited && HandleAllocated() && SendMessage(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0) > 0)
        return true;
    TKaMainEdit::OnVK_UP();
    return false;
}

bool TKaMultiLineEdit::OnVK_DOWN()
{
    if (FStatus == msEdited && HandleAllocated()) {
        LRESULT line = SendMessage(Handle(), EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0);
        LRESULT count = SendMessage(Handle(), EM_GETLINECOUNT, 0, 0);
        // With three rows, rows 0 and 1 keep the key and row 2 hands it to the base.
        if (line < count - 1) return true;
    }
    TKaMainEdit::OnVK_DOWN();
    return false;
}

bool TKaMultiLineEdit::OnVK_DELETE() { return TKaMainEdit::OnVK_DELETE(); }

void TKaMultiLineEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    // Only a new width changes the wrapping. The height that ComputeHeight sets therefore asks for
    // no new division.
    int oldWidth = Width();
    TKaMainEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    // The text wraps anew at another width.
    if (Width() != oldWidth && HandleAllocated()) ChangeHandling();
}

void TKaMultiLineEdit::WndProc(TMessage& Message)
{
    std::weak_ptr<int> alive = AliveToken();
    switch (Message.Msg) {
        case WM_KEYDOWN:
            // GetKeyState is negative while a key is down, so this is Enter without Ctrl. It
            // bypasses the base, where Enter would move the focus on; Ctrl+Enter still gets there.
            if (Message.WParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
                // Enter is the window's own key.
                DefaultHandler(&Message);
                return;
            }
            break;
        case WM_CHAR: {
            char ch = static_cast<char>(Message.WParam);
            if (FStatus == msEdited) {
                if (FExprAutoDivide) {
                    if (ch == '\b') {
                        OnVK_BACK();
                        if (alive.expired()) return;
                        break;
                    }
                    // A divided formula takes no line breaks.
                    if (ch == '\t' || ch == '\n' || ch == '\r' || ch == '\x1b') return;
                    break;
                }
                // The character goes past TKaMainEdit straight to the general control handling, so
                // that it reaches the window as a line break.
                if (ch == '\r' && !FReadOnly) {
                    // A line break.
                    TCustomControl::WndProc(Message);
                    return;
                }
            }
            break;
        }
        case WM_SETTEXT:
            TKaMainEdit::WndProc(Message);
            if (alive.expired()) return;
            // The field's own writes keep their marks; only a text from elsewhere starts with zero
            // marks and is divided anew.
            if (!FTextSetting && !FLinesUpdating) {
                // A text set from outside: no repeated operators in it yet.
                FSyncedText = WindowText().str();
                FExtra.assign(FSyncedText.size(), 0);
                ChangeHandling();
            }
            return;
        case WM_MOUSEWHEEL:
            // The sheet scrolls.
            if (Parent()) {
                Message.Result = Parent()->Perform(Message.Msg, Message.WParam, Message.LParam);
                return;
            }
            break;
        default: break;
    }
    TKaMainEdit::WndProc(Message);
}
