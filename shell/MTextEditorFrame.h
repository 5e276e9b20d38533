// The rich-text editing frame: the data-bound rich text with its rulers, a
// context menu rebuilt on every opening (default text of the editor's
// context, clipboard, selection as merge field, spelling suggestions),
// expansion of text-store shortcuts while typing, the page format from the
// program options and a preview mode. Every description page and the text
// document window embed one as FTextEditorFrame1.
#pragma once

#include <string>

#include "Kalix/controls/KaForm.h"

class TKaRichText;
class TKaPopupMenu;
class TKaImageList;
class TMenuItem;
namespace richedit {
class TWPRuler;
class TWPUndoStack;
}

// Czech spelling, shared by every rich text of the program. The first use
// opens hunspell's Czech dictionary, the maker's word list "TARNEL.DIC" of
// the program folder and the user's "USER.DIC" in the folder of the option
// "Adresar splch"; a failure raises its Czech text once, and from then on no
// word is checked or marked.
void InitSpelling();
// Adds 1 to res when the word is in none of the dictionaries; any other
// bit of res stays.
void SpellCheckWord(const std::string& word, int& res);
// Whether the Czech dictionary is installed (enables the spelling command);
// looks for its files only.
bool SpellingAvailable();
// Start-up, once the main window is up: loads the dictionary on a worker
// thread, so that neither the start nor the first spell check waits for the
// whole load (the first check waits for what is left of it).
void PreloadSpelling();
// Forgets the speller (tests): the next use initialises again, with the
// dictionary of the language given.
void ResetSpelling(const char* language = "cs_CZ");

class TFTextEditorFrame : public TKaFrame {
public:
    explicit TFTextEditorFrame(TComponent* AOwner);
    // Detaches the main window's formatting tools from this frame's rich
    // text first.
    ~TFTextEditorFrame() override;

    richedit::TWPRuler* WPRuler1 = nullptr;
    TKaRichText* KaRichText1 = nullptr;
    richedit::TWPRuler* WPVertRuler1 = nullptr;
    TKaImageList* KaImageList1 = nullptr;
    TKaPopupMenu* KaPopupMenu1 = nullptr;
    richedit::TWPUndoStack* WPUndoStack1 = nullptr;

    // The context menu's commands, carried in the items' Tag.
    enum : int {
        tagNoSuggestion = 1,
        tagSuggestion = 2,
        tagSkip = 3,
        tagAddWord = 4,
        tagSpelling = 5,
        tagCut = 10,
        tagCopy = 11,
        tagPaste = 12,
        tagAsField = 20,
        tagDefaultText = 30,
    };

    void SetFocus() override;
    // Margins from the options group "Page", layout from "Format stranky"
    // of "Program" (0 normal, 2 full page layout, else page gap).
    void ApplyPageOptions();
    // Preview: read-only, no grid lines, no hidden text.
    void SetPreview(bool preview);

    void KaRichText1SetLayoutMode(TObject* Sender);
    void KaRichText1AfterCompleteWordEvent(TObject* Sender, char& lastchar);
    void KaPopupMenu1Popup(TObject* Sender);
    void MenuItemClick(TObject* Sender);
    void KaRichText1SpellCheckWord(TObject* Sender, const std::string& word, int& res);

private:
    TMenuItem* addItem(const AnsiString& caption, int tag, int image, bool enabled = true);
    void replaceByDefaultText();
    void insertSelectionAsField();
    void addSpellingSection();
    void spellingCommand(TMenuItem* item);
    // The word last offered to the spelling commands and where it lies.
    std::string FSpellWord;
    uint32_t FSpellStart = 0;
};
