// The review windows: TFPosudek holds the review it shows, frees itself when
// closed and asks to save an unsaved review; TFPosudekBar, the window every
// review type opens, lists the review's pages in a side bar and shows the
// chosen page's frame in the page area.
//
// The review types reach these windows through the review model's window
// services, which InstallReviewWindowServices fills.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaOwnerDocument.h"

class TKaReview;
class TKaPanel;
class TKaLabel;
class TKaScrollBox;
class TImageList;
class TShellSplitter;
class TShellSideBar;
class TSideBarItem;

// The review the next review window takes.
void SetPendingReview(TKaReview* review);

class TFPosudek : public TKaForm, public IKaDocumentWindow {
public:
    explicit TFPosudek(TComponent* AOwner);
    ~TFPosudek() override;

    TKaReview* Review() const { return FReview; }
    // The review window shows its review.
    TKaDocument* ShownDocument() const override;
    TControl* CurrentPage() const { return FCurrentPage; }
    virtual void FillPages(bool selectFirst) = 0;
    // The report template this window's review is built with: the bank
    // estimate's supervision page has its own, chosen per window (another
    // open estimate keeps its template); otherwise the review type's.
    const char* ReportTemplateName() const;
    // Sets the template the window's review is built with (none: the type's);
    // answers the one set before.
    const char* SetTemplateOverride(const char* name)
    {
        const char* previous = FTemplateName;
        FTemplateName = name;
        return previous;
    }

    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    void TakePendingReview();

    bool FFilling = false;
    TKaReview* FReview = nullptr;
    TControl* FCurrentPage = nullptr;
    // Set while the window shows a page with a template of its own.
    const char* FTemplateName = nullptr;
};

// The report template of the review: its window's choice, else its type's.
const char* ReviewReportTemplate(TKaReview* review);

class TFPosudekBar : public TFPosudek {
public:
    explicit TFPosudekBar(TComponent* AOwner);
    ~TFPosudekBar() override;

    TShellSideBar* dxSideBar1 = nullptr;
    TShellSplitter* Splitter1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaScrollBox* KaScrollBox1 = nullptr;
    TImageList* ImageListLarge = nullptr;

    void FillPages(bool selectFirst) override;
    void dxSideBar1ItemClick(TObject* Sender, TSideBarItem* Item);
    // The review, until the window closes: a window that is closing (or
    // being freed) shows no document, so that nothing on it (its page going
    // away above all) works on the review any more.
    TKaDocument* ShownDocument() const override;
    bool Closing() const { return FClosing; }

    // The keys that change the page (Ctrl+Tab, Ctrl+Page Down forward,
    // Ctrl+Shift+Tab, Ctrl+Page Up back) step through the side bar's pages
    // from anywhere in the window; from the bar the focus stays in it, from
    // a page it goes on into the next page's first field. Left or Up past
    // the page's edge reaches the side bar.
    void WndProc(TMessage& Message) override;
    // Gives the focus to the page shown: its first field, else the page.
    void FocusPage();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void DoClose(TCloseAction& Action) override;
    // The page of a decree review's objects lists them anew.
    void Activate() override;

private:
    // The side-bar item of the page shown, or none.
    TSideBarItem* ShownItem() const;
    bool FClosing = false;
    // The page record the page area shows.
    void* FShownPage = nullptr;
    // While a page key from a page shows the next one: its first field
    // takes the focus (a click leaves it to the page).
    bool FIntoPage = false;
};

// Fills the review model's window services with the windows above.
void InstallReviewWindowServices();
