// Printing the active document: the print dialog "Tisk" (page range, page
// list, even or odd pages, copies) and the print command. Every copy is a
// print job of its own whose "VYHOTOVENI" fields show its number.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadataobject.h"

class TKaButton;
class TKaGroupBox;
class TKaIntEdit;
class TKaLabel;
class TKaRadioButton;
class TKaRichText;
class TKaStringEdit;
class TPrinter;

// "VYBER", "ROZSAH", "STRANKY", "POCET_KOPII".
extern TKaDataClass DC_TISK;
void DC_TISK_Defaults(TKaDataClassObject* object);
// The one settings object of the run (the dialog keeps its values from one
// print to the next).
TKaDataClassObject* PrintSettings();

// The pages of a page list such as "1,3,5-7" (numbers and ascending ranges
// separated by commas, blanks allowed); false for anything else or an empty
// list, with `pages` cleared.
bool ParsePageList(const std::string& text, std::vector<int>& pages);

class TFTisk : public TKaForm {
public:
    explicit TFTisk(TComponent* AOwner);

    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaRadioButton* KaRadioButton1 = nullptr;
    TKaRadioButton* KaRadioButton2 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaGroupBox* KaGroupBox2 = nullptr;
    TKaRadioButton* KaRadioButton3 = nullptr;
    TKaRadioButton* KaRadioButton4 = nullptr;
    TKaRadioButton* KaRadioButton5 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaButton* KaButton3 = nullptr;

    // The text to print (for the printer set-up).
    TKaRichText* RichText = nullptr;

    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
    void KaButton3Click(TObject* Sender);
    void KaStringEdit1Edited(TObject* Sender);
};

// How the dialog is run: ShowModal by default; tests drive the dialog's
// controls here and answer its modal result. Answers the previous runner.
typedef std::function<int(TFTisk* dialog)> TPrintDialogRunner;
TPrintDialogRunner SetPrintDialogRunner(TPrintDialogRunner runner);
// The printer jobs go to (the program's printer when none; tests use a
// printer writing PDF files).
TPrinter* SetReportPrinter(TPrinter* printer);
TPrinter* ReportPrinter();
// Called before every copy's job (tests point a PDF printer at a file per
// copy); the copy number counts from 1. Answers the previous hook.
std::function<void(int copy)> SetBeforeCopyHook(std::function<void(int copy)> hook);
