// What the main window needs of modules above or beside the shell. Each
// module fills its slots at start-up; an empty slot means "not there": the
// step is skipped (or answers false / none).
#pragma once

class TKaForm;
class TKaReview;
class TKaDocument;
class TWinControl;
class TFMainWindow;

struct TShellServices {
    // The window is an object window (TFObjekt) / a bank object window
    // (TFQZObjekt).
    bool (*IsObjectWindow)(TKaForm* window) = nullptr;
    bool (*IsBankObjectWindow)(TKaForm* window) = nullptr;
    // The text store holds entries of the context (0: global texts).
    bool (*TextStoreHasEntries)(int context) = nullptr;
    // The rich text's context number (its context event).
    int (*RichTextContext)(TWinControl* richText) = nullptr;
    // Attaches the formatting tool bars to a rich text's inner editor and
    // its caret events to the main window / detaches them.
    void (*AttachFormattingTools)(TFMainWindow* main, TWinControl* richText) = nullptr;
    void (*DetachFormattingTools)(TFMainWindow* main, TWinControl* richText) = nullptr;
};
TShellServices& ShellServices();
