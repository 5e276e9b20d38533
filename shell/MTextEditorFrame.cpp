// The rich-text editing frame.
#include "shell/MTextEditorFrame.h"

#include <cmath>
#include <future>
#include <string>

#include "Kalix/controls/KaBars.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/richtext/KaRichText.h"
#include "platform/richedit/WPRichText.h"
#include "platform/richedit/WPRuler.h"
#include "platform/vcl/Menus.h"
#include "Kalix/core/Kastream.h"
#include "platform/spell/Speller.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "shell/ZasobnikTextu.h"

using richedit::stAutomatic;
using richedit::stHidden;
using richedit::TAttr;
using richedit::TCharacterAttr;
using richedit::TTextHeader;
using richedit::TWPRichText;
using richedit::TWPRuler;
using richedit::TWPUndoStack;
using richedit::TWPViewOptions;
using richedit::wp_DinA4;
using richedit::wplayFullLayout;
using richedit::wplayNormal;
using richedit::wplayPageGap;
using richedit::wpShowCR;
using richedit::wpShowFF;
using richedit::wpShowGridlines;
using richedit::wpShowInvisibleText;
using richedit::wpShowNL;
using richedit::wpShowSPC;

namespace {
// Centimetres of the options to whole twips.
int32_t frameCmToTwips(double cm) { return static_cast<int32_t>(std::lround(cm * 566.929)); }

// The stream's whole content as bytes.
std::string streamBytes(TMemoryStream* s)
{
    if (!s || s->Size() <= 0)
        return std::string();
    const auto* p = static_cast<const char*>(static_cast<const TMemoryStream*>(s)->Memory());
    return std::string(p, static_cast<size_t>(s->Size()));
}

// Converts the four options from centimetres to twips, so 2.5 cm gives 1417.32 and is stored as
// 1417. The page size and the default margins of the header are left to the caller.
void applyMargins(TTextHeader& h)
{
    IShellOptions& o = ShellOptions();
    h.marginLeft = frameCmToTwips(o.GetDouble("Page", "Stranka LO"));
    h.marginRight = frameCmToTwips(o.GetDouble("Page", "Stranka PO"));
    h.marginTop = frameCmToTwips(o.GetDouble("Page", "Stranka HO"));
    h.marginBottom = frameCmToTwips(o.GetDouble("Page", "Stranka DO"));
}
}  // namespace

namespace {
// Set by the first attempt whether it succeeds or not. True with g_speller null means the start
// failed, and only ResetSpelling allows another try.
bool g_spellTried = false;
std::string g_spellLanguage = "cs_CZ";
std::unique_ptr<spell::TSpeller> g_speller;  // set only when initialised
// The dictionary being loaded by PreloadSpelling (null when it failed).
std::future<std::unique_ptr<spell::TSpeller>> g_preload;

// Returns null when the dictionary does not open. It uses none of the globals above, only its
// argument, since PreloadSpelling runs it on a worker thread.
std::unique_ptr<spell::TSpeller> openDictionary(const std::string& language)
{
    auto speller = std::make_unique<spell::TSpeller>();
    if (!speller->Open(language))
        speller.reset();
    return speller;
}

// The option is read on each call. "C:\Data" gives "C:/Data/USER.DIC"; an empty option gives plain
// "USER.DIC", a relative path.
std::string userDictionary()
{
    std::string folder = ShellOptions().GetString("Adresar", "Adresar splch").c_str();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    return folder + "USER.DIC";
}
}  // namespace

void InitSpelling()
{
    if (g_spellTried)
        return;
    // Set before the load, so that after the throw below later calls return at once and the error
    // is raised a single time.
    g_spellTried = true;
    // get() waits for the rest of a running preload, takes its speller and leaves g_preload
    // invalid. Without a preload the dictionary is opened here, on the calling thread.
    std::unique_ptr<spell::TSpeller> speller =
        g_preload.valid() ? g_preload.get() : openDictionary(g_spellLanguage);
    if (!speller)
        throw Exception("nelze otevřít hlavní slovník");
    speller->AddWordList(std::string(GetExeDir().c_str()) + "TARNEL.DIC");
    speller->AddWordList(userDictionary());
    // Published last: g_speller is either null or has both word lists added, so users need to test
    // only the pointer.
    g_speller = std::move(speller);
}

// The first call may raise InitSpelling's exception. After a failed start later calls leave res as
// it is, so words count as unchecked and not as wrong.
void SpellCheckWord(const std::string& word, int& res)
{
    InitSpelling();
    if (!g_speller)
        return;
    if (!g_speller->Check(word))
        res |= 1;
}

bool SpellingAvailable() { return spell::TSpeller::Available("cs_CZ"); }

void PreloadSpelling()
{
    // A valid future is a load still running or not yet collected. Assigning over it would block
    // until its task ends and lose the loaded dictionary.
    if (g_spellTried || g_preload.valid())
        return;
    // The language is copied into the task, so the worker never reads g_spellLanguage while the
    // main thread may change it.
    g_preload = std::async(std::launch::async, openDictionary, g_spellLanguage);
}

// Back to the state before the first use. A preload is waited for and its result dropped,
// otherwise InitSpelling would pick up a dictionary of the former language. A null language means
// "cs_CZ".
void ResetSpelling(const char* language)
{
    if (g_preload.valid())
        g_preload.wait();
    g_preload = {};
    g_spellLanguage = language ? language : "cs_CZ";
    g_spellTried = false;
    g_speller.reset();
}

TFTextEditorFrame::TFTextEditorFrame(TComponent* AOwner) : TKaFrame(AOwner)
{
    SetName("FTextEditorFrame1");
    SetBounds(0, 0, 600, 400);

    // Unlike the controls below, the undo stack is given no owner; the destructor deletes it.
    WPUndoStack1 = new TWPUndoStack();
    KaImageList1 = new TKaImageList(this);
    KaPopupMenu1 = new TKaPopupMenu(this);
    KaPopupMenu1->OnPopup = [this](TObject* s) { KaPopupMenu1Popup(s); };

    WPRuler1 = new TWPRuler(this, false);
    WPRuler1->SetParent(this);
    WPRuler1->SetAlign(alTop);

    WPVertRuler1 = new TWPRuler(this, true);
    WPVertRuler1->SetParent(this);
    WPVertRuler1->SetAlign(alLeft);
    WPVertRuler1->SetVisible(false);

    KaRichText1 = new TKaRichText(this);
    // A text document is laid out with tab stops: Tab types a tab.
    KaRichText1->TabsInText = true;
    KaRichText1->SetName("KaRichText1");
    KaRichText1->SetParent(this);
    KaRichText1->SetAlign(alClient);
    KaRichText1->SetPopupMenu(KaPopupMenu1);

    TWPRichText* ed = KaRichText1->Editor();
    // New text in the report's body font (the frame's text goes into the
    // report).
    ed->SetDefaultFont(Globals->DefaultFontName.c_str(), Globals->DefaultFontSize);
    ed->SetXOffset(20);
    ed->SetYOffset(200);
    ed->SetZooming(100);
    ed->SetInserting(true);
    TCharacterAttr yellow;
    yellow.useBackground = true;
    yellow.background = 0xFFE793;  // red 255, green 231, blue 147
    ed->SetSpecialTextAttr(stHidden, yellow);
    ed->SetSpecialTextAttr(stAutomatic, yellow);
    TWPViewOptions view = ed->ViewOptions();
    view << wpShowGridlines << wpShowInvisibleText;
    ed->SetViewOptions(view);
    ed->SetRuler(WPRuler1);
    ed->AttachUndoStack(WPUndoStack1);

    KaRichText1->OnSetLayoutMode = [this](TObject* s) { KaRichText1SetLayoutMode(s); };
    // A loaded text brings its own page set-up, which is replaced here by A4 and the margins of
    // the options. Changes that do not come from loading leave the header alone.
    KaRichText1->OnChangeData = [this](TObject*, TKaRichTextStorage*, bool fromLoaded) {
        if (!fromLoaded)
            return;
        TTextHeader& h = KaRichText1->Header();
        h.pageSize = wp_DinA4;
        h.defaultPageSize = wp_DinA4;
        // A4 in twips: 21.0 cm * 566.929 = 11905.5 and 29.7 cm * 566.929 = 16837.8, both rounded
        // up.
        h.pageWidth = 11906;
        h.pageHeight = 16838;
        h.defMarginTop = h.defMarginBottom = h.defMarginLeft = h.defMarginRight = 1440;
        applyMargins(h);
    };
    ed->AfterCompleteWordEvent = [this](TObject* s, char& key) { KaRichText1AfterCompleteWordEvent(s, key); };
    ed->OnSpellCheckWord = [this](TObject* s, const std::string& w, int& r) { KaRichText1SpellCheckWord(s, w, r); };
    // Comes after OnSetLayoutMode is assigned and both rulers exist, because the handler for this
    // layout shows the vertical ruler, which was created hidden.
    KaRichText1->SetLayoutMode(wplayFullLayout);
}

TFTextEditorFrame::~TFTextEditorFrame()
{
    if (FMainWindow && KaRichText1)
        TFMainWindow::DisableRichTextTools(FMainWindow, KaRichText1);
    // The editor must let go of the undo stack before it is deleted; the rich text is not
    // destroyed in this body and would keep a dangling pointer.
    if (KaRichText1 && KaRichText1->Editor())
        KaRichText1->Editor()->DetachUndoStack();
    delete WPUndoStack1;
    WPUndoStack1 = nullptr;
}

void TFTextEditorFrame::SetFocus()
{
    if (KaRichText1 && KaRichText1->CanFocus())
        KaRichText1->SetFocus();
}

void TFTextEditorFrame::ApplyPageOptions()
{
    // The margins go straight into the header, so the text has to be laid out again by ReformatAll
    // below.
    applyMargins(KaRichText1->Header());
    const std::uint8_t format = ShellOptions().GetByte("Program", "Format stranky");
    KaRichText1->SetLayoutMode(format == 0 ? wplayNormal : format == 2 ? wplayFullLayout : wplayPageGap);
    KaRichText1->Editor()->ReformatAll();
    KaRichText1->Invalidate();
}

void TFTextEditorFrame::SetPreview(bool preview)
{
    TWPRichText* ed = KaRichText1->Editor();
    // A working copy: the changes below reach the editor only through SetViewOptions.
    TWPViewOptions view = ed->ViewOptions();
    KaRichText1->SetReadOnly(preview);
    if (preview)
        view >> wpShowGridlines >> wpShowInvisibleText;
    else
        view << wpShowGridlines << wpShowInvisibleText;
    TCharacterAttr white;
    white.useBackground = true;
    white.background = 0xFFFFFF;
    ed->SetSpecialTextAttr(stHidden, white);
    ed->SetSpecialTextAttr(stAutomatic, white);
    view >> wpShowCR >> wpShowFF >> wpShowNL >> wpShowSPC;
    ed->SetViewOptions(view);
    ed->ReformatAll();
    KaRichText1->Invalidate();
}

// Keeps the vertical ruler in step with the layout: shown and attached for the full page layout,
// detached and hidden for the others.
void TFTextEditorFrame::KaRichText1SetLayoutMode(TObject*)
{
    TWPRichText* ed = KaRichText1->Editor();
    if (KaRichText1->LayoutMode() == wplayFullLayout) {
        WPVertRuler1->SetVisible(true);
        ed->SetVRuler(WPVertRuler1);
    } else {
        ed->SetVRuler(nullptr);
        WPVertRuler1->SetVisible(false);
    }
}

// Runs when a word is completed. If the key was ShortcutKey and the word is a shortcut of the text
// store for the current context, the word is replaced by the stored RTF.
void TFTextEditorFrame::KaRichText1AfterCompleteWordEvent(TObject*, char& lastchar)
{
    if (lastchar != ShortcutKey || !ZasobnikTextu)
        return;
    TWPRichText* ed = KaRichText1->Editor();
    uint32_t start = 0;
    const std::string word = ed->GetCPWord(&start);
    const unsigned short context = KaRichText1->GetContext();
    TMemoryStream* body = ZasobnikTextu->FindByShortcut(context, TKaString(word.c_str()));
    // For an unknown word lastchar stays unchanged and the text is not touched.
    if (!body)
        return;
    ed->SetSelection(start, static_cast<uint32_t>(word.size()));
    ed->DeleteSelection();
    // streamBytes copies the whole buffer whatever the position. The rewinds leave the store's
    // stream at its start for the next reader; it is not freed here.
    body->Seek(0, soFromBeginning);
    ed->InsertRtfAtCP(streamBytes(body));
    body->Seek(0, soFromBeginning);
    // Hands back a zero in place of the shortcut key, so that the key is not typed after the
    // inserted text.
    lastchar = '\0';
    KaRichText1->Invalidate();
}

// Appends one item to the context menu. The tag is what MenuItemClick later switches on; a "-"
// caption makes a separator, which gets no click handler. Image -1 means no picture.
TMenuItem* TFTextEditorFrame::addItem(const AnsiString& caption, int tag, int image, bool enabled)
{
    auto* item = new TMenuItem(nullptr);
    item->Caption = caption;
    item->Tag = tag;
    item->ImageIndex = image;
    item->Enabled = enabled;
    if (caption != "-")
        item->OnClick = [this](TObject* s) { MenuItemClick(s); };
    KaPopupMenu1->Items()->Add(item);
    return item;
}

void TFTextEditorFrame::KaPopupMenu1Popup(TObject*)
{
    // The menu is built anew each time, because its items depend on the context, the selection and
    // the word at the caret.
    KaPopupMenu1->Items()->Clear();
    const unsigned short context = KaRichText1->GetContext();
    if (context != 0 && ZasobnikTextu && ZasobnikTextu->GetDefaultText(context)) {
        addItem("Obnovit defaultní text", tagDefaultText, 9);
        addItem("-", 0, -1);
    }
    const bool selected = !KaRichText1->Editor()->SelectionEmpty();
    addItem("Vyjmout", tagCut, 6, selected);
    addItem("Kopírovat", tagCopy, 7, selected);
    addItem("Vložit", tagPaste, 8);
    addItem("-", 0, -1);
    addItem("Vložit jako pole", tagAsField, -1);
    // Kept last: the first use of the speller may raise an exception here, and the items above are
    // then already in the menu.
    addSpellingSection();
}

void TFTextEditorFrame::MenuItemClick(TObject* Sender)
{
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item)
        return;
    TWPRichText* ed = KaRichText1->Editor();
    switch (item->Tag) {
    case tagDefaultText:
        replaceByDefaultText();
        break;
    case tagCut:
        ed->CutToClipboard();
        break;
    case tagCopy:
        ed->CopyToClipboard();
        break;
    case tagPaste:
        ed->PasteFromClipboard();
        break;
    case tagAsField:
        insertSelectionAsField();
        break;
    case tagSpelling:
        // The whole text is checked again.
        if (g_speller) {
            ed->SpellCheckAll();
            KaRichText1->Invalidate();
        }
        break;
    // These three share one handler, which needs the item itself: its Tag tells the command and,
    // for a suggestion, its Caption holds the word.
    case tagSuggestion:
    case tagSkip:
    case tagAddWord:
        spellingCommand(item);
        break;
    default:
        break;
    }
}

// Checks the context and the store again before asking, and changes nothing unless the user
// answers yes. The whole text is replaced, not just the selection.
void TFTextEditorFrame::replaceByDefaultText()
{
    const unsigned short context = KaRichText1->GetContext();
    if (context == 0 || !ZasobnikTextu)
        return;
    TMemoryStream* body = ZasobnikTextu->GetDefaultText(context);
    if (!body)
        return;
    if (KaMessageBox("Chcete stávající text nahradit přednastaveným textem?", "Dotaz",
                     KaBox::YesNo | KaBox::IconQuestion) != KaBox::IdYes)
        return;
    body->Seek(0, soFromBeginning);
    const std::string rtf = streamBytes(body);
    body->Seek(0, soFromBeginning);
    KaRichText1->SetRtfText(rtf);
    // The bound item takes the default text as the user's own text.
    KaRichText1->SetEdited();
    KaRichText1->SetData(nullptr, sopWrite);
    KaRichText1->Invalidate();
}

// Turns the selected text into a merge field of that name. One bracket is taken off each end, so
// "[Cena]" and "Cena" both give the field Cena, while "[[Cena]]" gives "[Cena]".
void TFTextEditorFrame::insertSelectionAsField()
{
    TWPRichText* ed = KaRichText1->Editor();
    std::string name = ed->GetSelAsStr();
    if (name.empty())
        return;
    if (!name.empty() && name.front() == '[')
        name.erase(0, 1);
    // Emptiness is tested again because a selection of "[" alone has just become empty, and back()
    // must not be called on an empty string.
    if (!name.empty() && name.back() == ']')
        name.pop_back();
    // A selection of brackets alone names no field.
    if (name.empty())
        return;
    // Deleted only once a name is certain, so a refused selection stays in the text.
    ed->DeleteSelection();
    KaRichText1->InsertFieldAtCP(name);
}

void TFTextEditorFrame::KaRichText1SpellCheckWord(TObject*, const std::string& word, int& res)
{
    // SpellCheckWord only adds its bit, so res has to start at 0. It stays 0 when the start fails,
    // and the word is then not marked.
    res = 0;
    // Called while a key is typed: a failed start is told once here, and
    // the key still goes into the text.
    try {
        SpellCheckWord(word, res);
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message.c_str()), "Chyba", KaBox::IconError);
    }
}

void TFTextEditorFrame::addSpellingSection()
{
    InitSpelling();
    if (!g_speller)
        return;
    // The word and its start are kept in members because the choice comes later, in
    // spellingCommand, which compares them with the text before replacing anything.
    FSpellStart = 0;
    FSpellWord = KaRichText1->Editor()->GetCPWord(&FSpellStart);
    // A word the speller accepts gets no spelling section at all, not even the command that checks
    // the whole text.
    if (g_speller->CheckMain(FSpellWord))
        return;
    addItem("-", 0, -1);
    const std::vector<std::string> words = g_speller->Suggest(FSpellWord);
    for (const std::string& w : words)
        addItem(AnsiString(w.c_str()), tagSuggestion, -1);
    // A disabled line stands in for the missing suggestions; its tag has no case in MenuItemClick.
    if (words.empty())
        addItem("(Žádné návrhy)", tagNoSuggestion, -1, false);
    addItem("-", 0, -1);
    addItem("Přeskakovat", tagSkip, 4);
    addItem("Přidat do slovníku", tagAddWord, 3);
    addItem("-", 0, -1);
    addItem("Kontrola pravopisu", tagSpelling, 5);
}

// Carries out a choice from the spelling section on the remembered word. A suggestion replaces
// that one occurrence; skipping or adding the word changes the speller and leaves the text alone.
void TFTextEditorFrame::spellingCommand(TMenuItem* item)
{
    if (!g_speller || FSpellWord.empty())
        return;
    TWPRichText* ed = KaRichText1->Editor();
    if (item->Tag == tagSuggestion) {
        std::string word = item->Caption.c_str();
        // A menu caption can hold an "&" marking the access key, which is no part of the word:
        // "&slovo" has to go into the text as "slovo".
        const size_t amp = word.find('&');
        if (amp != std::string::npos)
            word.erase(amp, 1);
        // The word the menu was opened on, as long as it is still there.
        uint32_t start = 0;
        // Both must match: the same word at another place, or another word at the same place, is
        // not replaced.
        if (ed->GetCPWord(&start) != FSpellWord || start != FSpellStart)
            return;
        ed->SetSelection(start, static_cast<uint32_t>(FSpellWord.size()));
        // Read before the deletion, while the old word is still there, so the replacement takes
        // over the formatting of its first character.
        const TAttr attr = ed->Document().GetAttr(start);
        ed->DeleteSelection();
        ed->InsertTextAtCP(word, attr);
        ed->SpellCheckAll();
        KaRichText1->Invalidate();
        return;
    }
    // Remembered so that the caret can be put back after the check of the whole text.
    const uint32_t caret = ed->GetCPPosition();
    if (item->Tag == tagSkip)
        g_speller->Skip(FSpellWord);
    else
        g_speller->AddToWordList(userDictionary(), FSpellWord);
    // Every occurrence is checked again; its formatting is not touched.
    ed->SpellCheckAll();
    ed->SetCPPosition(caret);
    ed->ReformatAll();
    KaRichText1->Invalidate();
}
