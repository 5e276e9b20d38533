// Text documents: an RTF file shown in the text document window. The text
// lives in a hidden rich text owned by the document, so it is kept whether
// or not a window is open; the window gets a copy when it is created.
#pragma once

#include "Kalix/core/Kaappstatut.h"

class TKaRichText;

class TKaTextDocument : public TKaDocument {
    KA_DECLARE_CLASS()

public:
    // The hidden rich text: owned by the main window when there is one, A4
    // with the margins of the options group "Page", Arial 9 pt.
    TKaTextDocument();
    // Names and flags of the source, and a text of its own with the same
    // content.
    TKaTextDocument(const TKaTextDocument& other);
    ~TKaTextDocument() override;

    static TKaBasic* CreateObj();
    static TKaBasic* CopyObj(const TKaBasic* source);

    bool IsConsistent(TKaConsistList& list) override;
    // The text as RTF. Always written: a save or an auto-save never writes
    // an empty file for a document that has text.
    void Write(TStream* stream) override;
    // Replaces the text by the RTF from the stream's position on.
    void Read(TStream* stream) override;

    // The file name; for an unnamed document in its window the first line
    // of the text up to its second blank (empty when the line is empty or
    // starts with a blank or control character), made fit for a file name.
    TKaString GetFileName() override;
    TKaString GetExtension() override;
    TKaString GetFilter() override;
    TKaString GetTitle() override;
    // "Textový dokument - Nepojmenovaný N", N counting the calls of the run.
    TKaString GetWindowCaption() override;
    // Opens the text document window with a copy of the text, caret at the
    // start.
    TKaForm* CreateWindow() override;

    TKaRichText* GetRichText() const { return FRichText; }
    // The rich text of the document's window; none without a window.
    TKaRichText* GetEditorRichText() const;
    // Copies the text into the hidden rich text and into the window's.
    void SetText(TKaRichText* text);

private:
    void setUpRichText();
    TKaRichText* FRichText = nullptr;
};

// Makes sure the text document kinds are registered (the class registry
// fills at start-up; the main window calls this before it asks for them).
void LinkTextDocuments();
