// The main window's editing commands: the clipboard commands act on the
// control being edited, find, undo, insert, format and table commands on the
// rich text whose formatting tools are attached. Every command checks its
// target again and does nothing without one.
#pragma once

#include <functional>

class TFMainWindow;
class TKaRichText;
namespace richedit {
class TWPRichText;
}

// Wires the commands to the main window's menu items and tool buttons; the
// enabled state set by the main window's hooks is kept.
void InstallEditingCommands(TFMainWindow* main);

// The rich text the commands act on; none when no rich text is attached.
TKaRichText* EditingTarget();

// Runs one of the editor's dialogs modally (find, replace, symbol, font,
// bullets). Tests replace it.
extern std::function<bool(int kind, richedit::TWPRichText* editor)> RunEditorDialog;
