// The editor's own dialogs: find and replace, symbol, font, bullets and
// numbering. Each acts on an editor; Create... builds it without running it
// (tests and previews), the WP... functions run it modally.
#pragma once

#include <memory>

class QDialog;
class QWidget;

namespace richedit {

class TWPRichText;

enum TWPDialogKind { wpdFind, wpdReplace, wpdSymbol, wpdFont, wpdBullets };

// The dialog's controls carry object names for scripted use: "find",
// "replace" (line edits), "case", "whole" (check boxes), "next",
// "replaceOne", "replaceAll", "close" (buttons); the symbol grid's buttons
// "sym_XX" (hex code), "symfont"; the font dialog's "font", "size", "bold",
// "italic", "underline", "strike", "super", "sub", "hidden", "color";
// the bullets dialog's "none", "bullet", "number", "dash".
std::unique_ptr<QDialog> CreateWPDialog(TWPDialogKind kind, TWPRichText* editor, QWidget* parent = nullptr);

bool WPFindDialog(TWPRichText* editor, bool replace = false);
bool WPSymbolDialog(TWPRichText* editor);
bool WPFontDialog(TWPRichText* editor);
bool WPBulletsDialog(TWPRichText* editor);

}  // namespace richedit
