// The document frames of an attachment sheet: one embedded file (a Word
// document, an Excel workbook, a PDF, an HTML page or any file) with the
// number of printed pages it adds to the estimate.  The frame lets the user
// choose the file, open the embedded copy with the desktop's program, print
// a PDF, save a copy of any file, and state the page count.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaButton;
class TKaIntEdit;
class TKaLabel;
class TKaStringEdit;
class TOpenDialog;
class TSaveDialog;

class TFQZDocumentFrame : public TKaMainFrame {
public:
    TFQZDocumentFrame(TComponent* AOwner, unsigned char Kind);

    unsigned char Kind() const { return FKind; }

    TKaLabel* KaLabel1 = nullptr;        // the path's label ("Soubor PDF:")
    TKaStringEdit* KaStringEdit1 = nullptr;  // "Popis1", shown only
    TKaLabel* KaLabel2 = nullptr;        // "Počet stran:"
    TKaIntEdit* KaIntEdit1 = nullptr;    // "Počet stran"
    TKaLabel* KaLabel3 = nullptr;        // the embedded file's name and size
    TKaButton* KaButton1 = nullptr;      // open with the desktop's program
    TKaButton* KaButton2 = nullptr;      // print (a PDF) or save a copy (any file)
    TKaButton* KaButton3 = nullptr;      // "Změnit soubor"
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;  // only on the any-file frame

    // Each document frame's update does nothing.
    void UpdateFrame(Byte Decree) override;

    // The file choice: the open dialog, then the file taken into the sheet
    // (a wrong type refused with the kind's message).  True when a file was
    // taken.
    bool ChooseFile();
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaButton3Click(TObject* Sender);
    void KaIntEdit1Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);

    // Shows the embedded file's name and size.
    void ShowEmbedded();

private:
    unsigned char FKind;
};

class TFQZWordFrame : public TFQZDocumentFrame {
public:
    explicit TFQZWordFrame(TComponent* AOwner);
};
class TFQZExcelFrame : public TFQZDocumentFrame {
public:
    explicit TFQZExcelFrame(TComponent* AOwner);
};
class TFQZPDFFrame : public TFQZDocumentFrame {
public:
    explicit TFQZPDFFrame(TComponent* AOwner);
};
class TFQZHTMLFrame : public TFQZDocumentFrame {
public:
    explicit TFQZHTMLFrame(TComponent* AOwner);
};
class TFQZAnyFileFrame : public TFQZDocumentFrame {
public:
    explicit TFQZAnyFileFrame(TComponent* AOwner);
};

// The document frame of a kind (20 to 24), created with CreateComponent on
// the owner; none for another kind.
TFQZDocumentFrame* CreateDocumentFrame(TComponent* Owner, unsigned char Kind);
// The frame's class name without the leading "T" ("FQZPDFFrame").
const char* DocumentFrameName(unsigned char Kind);
