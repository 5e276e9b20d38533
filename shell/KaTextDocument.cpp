// Text documents.
#include "shell/KaTextDocument.h"

#include <cmath>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/WPRichText.h"
#include "shell/FMainWindow.h"
#include "shell/FTextEditor.h"
#include "shell/KaFotoDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/ShellOptions.h"

using richedit::TRichDocument;
using richedit::TRtfReader;
using richedit::TRtfReadResult;
using richedit::TTextHeader;
using richedit::wp_DinA4;

// Keeps a text document as rich text in a hidden control, FRichText, and moves it as RTF between
// streams, that control and the editor window. The window edits a copy: CreateWindow fills it from
// the hidden text, and Write brings the window's text back before saving. Read fills the hidden
// text alone, so it has to run before CreateWindow for the window to show what was read. SetText
// replaces the text in both places.
KA_REGISTER_CLASS(TKaTextDocument, "TKaTextDocument", "TKaDocument", TKaTextDocument::CreateObj,
                  TKaTextDocument::CopyObj)

void LinkTextDocuments() { LinkFotoDocuments(); }

namespace {
// The largest RTF body a document reads.
constexpr Int64 MaxBody = Int64(256) * 1024 * 1024;

// One centimetre is 1440 / 2.54 twips. 21 cm gives 11905.5, rounded to 11906, the A4 width set
// below.
int32_t cmToTwips(double cm) { return static_cast<int32_t>(std::lround(cm * 566.929)); }

// Shared by all text documents of the process and never reset.
int g_untitled = 0;
}  // namespace

TKaTextDocument::TKaTextDocument()
{
    Backup = false;
    setUpRichText();
}

TKaTextDocument::TKaTextDocument(const TKaTextDocument& other) : TKaDocument(other)
{
    // Set again after the base class has copied its part, so a copy has it off whatever the source
    // held.
    Backup = false;
    setUpRichText();
    // Each document has a control of its own. The text comes from the source's hidden control, not
    // from its window.
    FRichText->Editor()->SetDocument(other.FRichText->Document());
}

// Deleted here so that the control goes with its document and does not stay until its owner, the
// main window, is destroyed.
TKaTextDocument::~TKaTextDocument() { delete FRichText; }

void TKaTextDocument::setUpRichText()
{
    FRichText = new TKaRichText(FMainWindow);
    // A text document is laid out with tab stops: Tab types a tab.
    FRichText->TabsInText = true;
    // Hidden before it gets a parent, so it does not show up in the main window.
    FRichText->SetVisible(false);
    if (FMainWindow)
        FRichText->SetParent(FMainWindow);
    TTextHeader& h = FRichText->Header();
    h.pageSize = wp_DinA4;
    h.pageWidth = 11906;
    h.pageHeight = 16838;
    IShellOptions& o = ShellOptions();
    // The options hold centimetres. They are read when the document is made, so a later change
    // reaches new documents only.
    h.marginLeft = cmToTwips(o.GetDouble("Page", "Stranka LO"));
    h.marginRight = cmToTwips(o.GetDouble("Page", "Stranka PO"));
    h.marginTop = cmToTwips(o.GetDouble("Page", "Stranka HO"));
    h.marginBottom = cmToTwips(o.GetDouble("Page", "Stranka DO"));
    FRichText->Editor()->SetDefaultFont("Arial", 9);
}

TKaBasic* TKaTextDocument::CreateObj() { return new TKaTextDocument(); }

// Answers null when the source is not a text document.
TKaBasic* TKaTextDocument::CopyObj(const TKaBasic* source)
{
    const auto* doc = dynamic_cast<const TKaTextDocument*>(source);
    return doc ? new TKaTextDocument(*doc) : nullptr;
}

bool TKaTextDocument::IsConsistent(TKaConsistList&) { return false; }

void TKaTextDocument::Write(TStream* stream)
{
    // The window holds the user's latest edits; the hidden text follows it.
    TKaRichText* shown = GetEditorRichText();
    if (shown)
        FRichText->Editor()->SetDocument(shown->Document());
    // Without a window the hidden text is written as it stands. If saving throws, the window keeps
    // its modified flag, because that is cleared afterwards.
    FRichText->Editor()->SaveToStream(stream);
    // What the window shows is written: its next edit makes the document
    // unsaved again.
    if (shown)
        shown->Editor()->SetModified(false);
}

void TKaTextDocument::Read(TStream* stream)
{
    // Reads from the current position to the end. The limit is tested before the buffer is
    // allocated, and it also keeps the size within the int that Read takes.
    const Int64 left = stream->Size() - stream->Position();
    if (left > MaxBody)
        throw EKaException("Soubor je příliš velký.");
    std::string rtf(static_cast<size_t>(left > 0 ? left : 0), '\0');
    if (!rtf.empty() && stream->Read(rtf.data(), static_cast<int>(rtf.size())) != static_cast<int>(rtf.size()))
        throw EKaException("Soubor nelze přečíst.");
    // The errors above leave the old text in place; from here on it is gone, even if the RTF turns
    // out to be unreadable.
    FRichText->Editor()->Clear();
    if (rtf.empty())
        return;
    // Parsed into a local document first. A damaged file that still yielded some text is accepted
    // with what could be read.
    TRichDocument doc;
    const TRtfReadResult read = TRtfReader::ReadStored(rtf, doc);
    // A file of which nothing could be read is no empty document: opening
    // it says why, and nothing is shown (a save would empty the file).
    if (!read.ok && doc.IsEmpty())
        throw EKaException(TKaString("Soubor nelze přečíst. ") + read.error.c_str());
    FRichText->Editor()->SetDocument(std::move(doc));
}

TKaString TKaTextDocument::GetFileName()
{
    if (!FileName.IsEmpty())
        return FileName;
    TKaRichText* shown = GetEditorRichText();
    if (!shown)
        return TKaString();
    // Proposes a name from the first line of the window's text, without storing it in FileName.
    const std::string text = shown->Editor()->PlainText();
    const std::string line = text.substr(0, text.find_first_of("\r\n\f\v"));
    // Compared as unsigned, so that an accented first letter, a negative char on some platforms,
    // is not taken for a control character.
    if (line.empty() || static_cast<unsigned char>(line[0]) <= 32)
        return TKaString();
    // Cuts at the second space: "Dopis pro banku" gives "Dopis pro". With fewer than two spaces
    // the whole line is used.
    size_t cut = line.find(' ');
    if (cut != std::string::npos)
        cut = line.find(' ', cut + 1);
    return CorrectFileName(TKaString(line.substr(0, cut).c_str()));
}

TKaString TKaTextDocument::GetExtension() { return "*.rtf"; }

TKaString TKaTextDocument::GetFilter() { return "Textový dokument (*.rtf)|*.rtf|Všechny soubory (*.*)|*.*"; }

TKaString TKaTextDocument::GetTitle() { return "textový dokument"; }

TKaString TKaTextDocument::GetWindowCaption()
{
    // Every call uses up a number, starting from 1, so asking twice for the same document gives
    // two captions.
    return TKaString("Textový dokument - Nepojmenovaný ") + TKaString(std::to_string(++g_untitled).c_str());
}

TKaForm* TKaTextDocument::CreateWindow()
{
    TComponent* owner = Application ? static_cast<TComponent*>(Application) : nullptr;
    auto* window = CreateComponent<TFTextEditor>(owner);
    TKaRichText* rt = window->FTextEditorFrame1->KaRichText1;
    TMemoryStream copy;
    FRichText->Editor()->SaveToStream(&copy);
    // Saving leaves the position at the end; without the rewind the editor would load nothing.
    copy.Seek(0, soFromBeginning);
    rt->Editor()->Clear();
    rt->LoadFromStream(&copy);
    rt->Editor()->SetCPPosition(0);
    // This links the window to the document. The link back, Window, is not set here, and
    // GetEditorRichText finds no editor until it is.
    window->Document = this;
    return window;
}

TKaRichText* TKaTextDocument::GetEditorRichText() const
{
    // Null when there is no window or it is of another kind; callers then work with the hidden
    // text alone.
    auto* window = dynamic_cast<TFTextEditor*>(Window);
    return window ? window->FTextEditorFrame1->KaRichText1 : nullptr;
}

void TKaTextDocument::SetText(TKaRichText* text)
{
    if (!text)
        return;
    // The text is saved before anything is cleared, so the argument may even be the shown editor
    // or the hidden control itself.
    TMemoryStream s;
    text->Editor()->SaveToStream(&s);
    s.Seek(0, soFromBeginning);
    FRichText->Editor()->Clear();
    FRichText->LoadFromStream(&s);
    if (TKaRichText* shown = GetEditorRichText()) {
        s.Seek(0, soFromBeginning);
        shown->Editor()->Clear();
        shown->LoadFromStream(&s);
    }
}
