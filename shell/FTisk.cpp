/*
 * Prints the active document: a text document's own rich text, or a report built from a review.
 * Print commits the pending edit, picks the text, runs the dialog on the shared settings object,
 * turns the settings into a print job and prints once for each copy. The dialog's controls are
 * tied to the settings by their reference names, so Print reads the choices from PrintSettings
 * after the dialog is freed. Three replaceable globals let a caller run the dialog differently,
 * choose the printer or step in before a copy.
 */
#include "shell/FTisk.h"

#include <cctype>
#include <climits>
#include <memory>
#include <utility>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/controls/MessageWindow.h"
#include "bank/model/QZConsistencyCheck.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/richtext/KaRichText.h"
#include "model/Posudek.h"
#include "platform/richedit/RichPrint.h"
#include "platform/vcl/Printers.h"
#include "shell/FMainWindow.h"
#include "shell/KaTextDocument.h"
#include "shell/PageFields.h"
#include "model/ReviewView.h"
#include "shell/ReportBuild.h"
#include "Kalix/lists/KaActiveControl.h"

namespace {

// The names are keys: the defaults, the controls' references and Print's reads use the same
// strings, so a rename has to reach all of them. The entry with the null name ends the table.
DataItem DC_TISK_items[] = {
    {"VYBER", DT_STRING, 0, 0, 0, 0, "Vybrané listy"},
    {"ROZSAH", DT_BYTE, 0, 0, 0, 0, "Rozsah stránek"},
    {"STRANKY", DT_BYTE, 0, 0, 0, 0, "Tisknout stránky"},
    {"POCET_KOPII", DT_BYTE, 0, 0, 0, 0, "Počet kopií"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// While empty, Print shows the dialog with ShowModal; otherwise the runner's return value stands
// for the modal result.
TPrintDialogRunner g_runner;
TPrinter* g_printer = nullptr;
std::function<void(int)> g_beforeCopy;

// The form owns the control whichever parent shows it, so controls inside a group box are freed
// with the form too. The coordinates are relative to the parent.
template <class T>
T* Place(TKaForm* form, TWinControl* parent, const char* name, int x, int y, int w, int h)
{
    auto* c = new T(form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetBounds(x, y, w, h);
    return c;
}

}  // namespace

// Defaults to the whole range, odd and even pages alike, and one copy. VYBER is not touched.
void DC_TISK_Defaults(TKaDataClassObject* object)
{
    if (!object)
        return;
    object->SetByte("ROZSAH", 0);
    object->SetByte("STRANKY", 0);
    object->SetByte("POCET_KOPII", 1);
}

TKaDataClass DC_TISK("DC_TISK", 0, DC_TISK_items, 0, &DC_TISK_Defaults);

// One object, made at the first call and kept until the program ends, so it outlives each dialog
// that works on it.
TKaDataClassObject* PrintSettings()
{
    static TKaDataClassObject settings(&DC_TISK);
    return &settings;
}

// Reads page numbers and ranges separated by commas, keeping their order and duplicates: "1,3,5-7"
// gives 1, 3, 5, 6, 7, and "2,2" gives 2 twice. Blanks around numbers are skipped. Empty text,
// page 0, a falling range such as "7-5" and a trailing comma all fail, and a failure leaves the
// list empty.
bool ParsePageList(const std::string& text, std::vector<int>& pages)
{
    pages.clear();
    size_t i = 0;
    const size_t n = text.size();
    auto blanks = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
    };
    // Reads one number with the blanks on both sides, leaving i at the character after them, where
    // the caller looks for a dash, a comma or the end.
    auto number = [&](int& v) {
        blanks();
        if (i >= n || !std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        long long x = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) {
            x = x * 10 + (text[i] - '0');
            // Tested after each digit, so a long run of digits can overflow neither x nor the cast
            // to int. 100000 still passes, 100001 does not.
            if (x > 100000)
                return false;
            ++i;
        }
        blanks();
        v = static_cast<int>(x);
        return v >= 1;
    };
    while (true) {
        int a = 0;
        if (!number(a))
            break;
        // A lone number counts as a range of one page.
        int b = a;
        if (i < n && text[i] == '-') {
            ++i;
            if (!number(b) || b < a)
                break;
        }
        // Checked before the pages are added, so the list never grows past 100000 entries:
        // "1-100000" is accepted, "1-100000,1" is not.
        if (pages.size() + static_cast<size_t>(b - a + 1) > 100000)
            break;
        for (int p = a; p <= b; ++p)
            pages.push_back(p);
        // Success is possible only right after a complete number or range, which is why "1,"
        // fails: the comma sends the loop back for another number.
        if (i == n)
            return true;
        if (text[i] != ',')
            break;
        ++i;
    }
    // Drops the pages collected before the bad part, so "1,3,x" does not leave 1 and 3 behind.
    pages.clear();
    return false;
}

// Hands back the runner set before, so the caller can restore it later; an empty runner brings
// back the modal dialog.
TPrintDialogRunner SetPrintDialogRunner(TPrintDialogRunner runner)
{
    TPrintDialogRunner previous = std::move(g_runner);
    g_runner = std::move(runner);
    return previous;
}

// Keeps only the pointer, so the printer must outlive its use here. Null goes back to the default
// printer.
TPrinter* SetReportPrinter(TPrinter* printer)
{
    TPrinter* previous = g_printer;
    g_printer = printer;
    return previous;
}

TPrinter* ReportPrinter() { return g_printer ? g_printer : Printer(); }

// The hook gets the copy number, counted from 1, after the text is reformatted and before it is
// printed.
std::function<void(int)> SetBeforeCopyHook(std::function<void(int)> hook)
{
    return std::exchange(g_beforeCopy, std::move(hook));
}

// ---------------------------------------------------------------------------
// The dialog

TFTisk::TFTisk(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FTisk");
    SetCaption("Tisk");
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetClientWidth(400);
    SetClientHeight(230);

    KaGroupBox1 = Place<TKaGroupBox>(this, this, "KaGroupBox1", 8, 8, 250, 80);
    KaGroupBox1->SetText("Rozsah stránek");
    // The group's value is the Index of the chosen button: 0 for all pages, 1 for the typed list.
    // Print parses the list when the value is not 0.
    KaGroupBox1->SetReference("ROZSAH");
    KaRadioButton1 = Place<TKaRadioButton>(this, KaGroupBox1, "KaRadioButton1", 10, 20, 120, 20);
    KaRadioButton1->SetText("Všechny");
    KaRadioButton1->Index = 0;
    KaRadioButton2 = Place<TKaRadioButton>(this, KaGroupBox1, "KaRadioButton2", 10, 48, 110, 20);
    KaRadioButton2->SetText("Vybrané listy:");
    KaRadioButton2->Index = 1;
    KaStringEdit1 = Place<TKaStringEdit>(this, KaGroupBox1, "KaStringEdit1", 124, 46, 116, 22);
    KaStringEdit1->SetReference("VYBER");
    KaStringEdit1->OnEdited = [this](TObject* s) { KaStringEdit1Edited(s); };

    KaLabel1 = Place<TKaLabel>(this, this, "KaLabel1", 270, 16, 80, 20);
    KaLabel1->SetText("Počet kopií:");
    KaIntEdit1 = Place<TKaIntEdit>(this, this, "KaIntEdit1", 350, 14, 40, 22);
    // Byte entry matches the DT_BYTE type of POCET_KOPII.
    KaIntEdit1->SetIntType(itByte);
    KaIntEdit1->SetReference("POCET_KOPII");

    KaGroupBox2 = Place<TKaGroupBox>(this, this, "KaGroupBox2", 8, 96, 250, 100);
    KaGroupBox2->SetText("Tisknout stránky");
    // The indexes 0, 1 and 2 below (all, even, odd) are the cases of the switch in Print; change
    // them together.
    KaGroupBox2->SetReference("STRANKY");
    KaRadioButton3 = Place<TKaRadioButton>(this, KaGroupBox2, "KaRadioButton3", 10, 20, 200, 20);
    KaRadioButton3->SetText("Všechny");
    KaRadioButton3->Index = 0;
    KaRadioButton4 = Place<TKaRadioButton>(this, KaGroupBox2, "KaRadioButton4", 10, 44, 200, 20);
    KaRadioButton4->SetText("Sudé");
    KaRadioButton4->Index = 1;
    KaRadioButton5 = Place<TKaRadioButton>(this, KaGroupBox2, "KaRadioButton5", 10, 68, 200, 20);
    KaRadioButton5->SetText("Liché");
    KaRadioButton5->Index = 2;

    KaButton1 = Place<TKaButton>(this, this, "KaButton1", 290, 110, 100, 26);
    KaButton1->SetText("Tisk");
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2 = Place<TKaButton>(this, this, "KaButton2", 290, 140, 100, 26);
    KaButton2->SetText("Storno");
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    KaButton3 = Place<TKaButton>(this, this, "KaButton3", 290, 170, 100, 26);
    KaButton3->SetText("Možnosti");
    KaButton3->OnClick = [this](TObject* s) { KaButton3Click(s); };
}

void TFTisk::KaButton1Click(TObject*)
{
    // The page list or count typed last is stored before the dialog ends.
    CommitActiveControl(this);
    SetModalResult(mrOk);
}

// Print goes on only after mrOk, so this result ends it without printing.
void TFTisk::KaButton2Click(TObject*) { SetModalResult(mrAbort); }

// Sets no modal result, so the dialog stays open. Print assigns RichText after creating the
// dialog; until then a click does nothing.
void TFTisk::KaButton3Click(TObject*)
{
    if (RichText)
        RichText->Editor()->PrinterSetup();
}

// Typing a list also selects the list option: ROZSAH is set first, then the group box takes its
// data again to show it.
void TFTisk::KaStringEdit1Edited(TObject*)
{
    if (TKaDataObject* data = DataObject())
        data->SetByte("ROZSAH", 1);
    KaGroupBox1->GetData();
}

// ---------------------------------------------------------------------------
// The print command

void TFMainWindow::Print(TObject*)
{
    // The text printed may be a text document's own: its window stays
    // while the print runs.
    TKaCommandHold hold;
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    // An edit that cannot be committed stops the print, since the output would lack the value just
    // typed.
    if (active && !CommitActiveControl(active))
        return;
    TKaDocument* doc = KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr;
    TKaRichText* text = nullptr;
    if (auto* textDoc = dynamic_cast<TKaTextDocument*>(doc)) {
        MessageWindow wait("Probíhá tisk dokumentu ...", crHourGlass);
        text = textDoc->GetEditorRichText();
    } else if (auto* review = dynamic_cast<TKaReview*>(doc)) {
        // The check and the report run on a view of the review, gone before
        // the first box: the review stays as stored, whatever runs while the
        // boxes and the print dialog wait.
        TKaConsistList list;
        // Declared outside the block because the boxes below show them once the wait window and
        // the view are gone.
        TKaString findings, unknownWear;
        {
            MessageWindow wait("Probíhá tisk posudku ...", crHourGlass);
            TReviewView view = TReviewView::Of(*review);
            findings = ReviewFindingsText(view.Review(), list);
            // A building whose wear cannot be worked out is not printed
            // as unworn: the print is refused, naming it.
            unknownWear = QZUnknownWearText(&view.Review());
            if (unknownWear.IsEmpty())
                text = BuildReportText(this, view);
        }
        if (!unknownWear.IsEmpty()) {
            KaMessageBox(TKaString("Odhad nelze vytisknout. ") + unknownWear, "Upozornění",
                         KaBox::Ok | KaBox::IconWarning);
            return;
        }
        // Notes alone print without a word; errors and warnings are shown,
        // each under its object's name, and the print goes on after them.
        if (list.IsError() || list.IsWarning())
            KaMessageBox(findings, "Upozornění", KaBox::Ok | KaBox::IconWarning);
    } else {
        KaMessageBox("Dokument nelze vytisknout. Není aktivní žádný dokument.", "Upozornění",
                     KaBox::Ok | KaBox::IconWarning);
        return;
    }
    // Without a text there is nothing to print, and the command ends without a message.
    if (!text)
        return;

    TKaDataClassObject* settings = PrintSettings();
    SetPendingFormData(settings, nullptr);
    // Sets A4 portrait in twips, 1440 to the inch: 210 mm is 11906 and 297 mm is 16838. For a text
    // document this changes the header of its own editor, not of a copy.
    richedit::TTextHeader& h = text->Editor()->Header();
    h.pageSize = richedit::wp_DinA4;
    h.defaultPageSize = richedit::wp_DinA4;
    h.pageWidth = 11906;
    h.pageHeight = 16838;
    // Created without an owner, so the unique_ptr alone frees it.
    std::unique_ptr<TFTisk> dialog(CreateComponent<TFTisk>(static_cast<TComponent*>(nullptr)));
    TKaForm::SetDataObjects(dialog.get(), settings, nullptr);
    dialog->RichText = text;
    const int result = g_runner ? g_runner(dialog.get()) : dialog->ShowModal();
    // The result is already saved and the choices are in the settings, so the dialog can go before
    // printing starts.
    dialog.reset();
    if (result != mrOk)
        return;

    richedit::TRichPrintJob job;
    job.title = "Vestora";
    // The list is read only when it is selected, so an unreadable one left in VYBER does not block
    // printing all pages. When it is selected and unreadable, the command ends before the first
    // copy.
    if (settings->GetByte("ROZSAH") != 0) {
        const TKaString& list = settings->GetString("VYBER");
        if (!ParsePageList(std::string(list.c_str(), list.Length()), job.pageList)) {
            KaMessageBox(TKaString("Seznam stránek \"") + list +
                             "\" nelze přečíst. Zapište čísla stránek a rozsahy oddělené čárkou, např. 1,3,5-7.",
                         "Upozornění", KaBox::Ok | KaBox::IconWarning);
            return;
        }
    }
    switch (settings->GetByte("STRANKY")) {
    case 0:
        job.pages = ppsAll;
        break;
    case 1:
        job.pages = ppsEven;
        break;
    case 2:
        job.pages = ppsOdd;
        break;
    default:
        break;
    }
    // A count of 0 skips the loop, and nothing is printed.
    const int copies = settings->GetByte("POCET_KOPII");
    for (int n = 1; n <= copies; ++n) {
        // Each copy is a print job of its own because its number can appear in the text. The
        // number has to be set before the reformat, so that copy 2 is laid out with "2" and not
        // with the number of the copy before.
        CopyNumberText = std::to_string(n);
        text->Editor()->ReformatAll();
        if (g_beforeCopy)
            g_beforeCopy(n);
        std::string error;
        // The first failure ends the whole run: if copy 2 of 3 fails, copy 1 has already been sent
        // and copy 3 is not tried.
        if (!text->Editor()->Print(job, ReportPrinter(), &error)) {
            TKaString message(error.empty() ? "Tisk se nepodařil." : error.c_str());
            // A printer that cannot be used: the report goes to paper from a
            // PDF file all the same.
            if (ReportPrinter() && !ReportPrinter()->StartError().IsEmpty() && ReportPrinter()->OutputFile().IsEmpty())
                message += "\n\nPosudek lze uložit do souboru PDF příkazem „Výstup do PDF ...“ v nabídce Výstup "
                           "a vytisknout jej z prohlížeče PDF.";
            KaMessageBox(message, "Chyba", KaBox::Ok | KaBox::IconError);
            return;
        }
    }
}
