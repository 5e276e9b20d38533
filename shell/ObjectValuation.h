// Valuing the object shown in an object window: the check of its current
// method's variant, the variant's calculation into a fresh result record and
// the variant's own report template run through the main window's report
// engine. The value-object command of the main window ("&Ocenit objekt", F9)
// and the object window's side bar reach these through ObjectValuation(),
// which InstallObjectWindow fills.
#pragma once

#include <memory>

class TFMainWindow;
class TKaBasic;
class TReviewView;
class TKaConsistList;
class TKaForm;
class TKaMethod;

// The object window's current method (none for any other window or an
// object without methods).
TKaMethod* ObjectWindowMethod(TKaForm* window);

// A method as the checks and calculations of a viewing command see it: the
// method at its place in a view of its review (model/ReviewView.h), or in a
// copy of its object when the review does not hold it; a method of no
// review is its own. What they compute stays there.
class TViewedMethod {
public:
    explicit TViewedMethod(TKaMethod* live);
    ~TViewedMethod();
    TViewedMethod(const TViewedMethod&) = delete;
    TViewedMethod& operator=(const TViewedMethod&) = delete;
    TKaMethod* Method() const { return m_method; }

private:
    std::unique_ptr<TReviewView> m_view;
    std::unique_ptr<TKaBasic> m_alone;
    TKaMethod* m_method = nullptr;
};

// The check of the window's current method's variant into the list and,
// without an error, the calculation and the report as
// BuildObjectWindowReport builds them, both on one view of the review.
bool ValueObjectWindowMethod(TFMainWindow* main, TKaForm* window, TKaConsistList& list);

// Calculates the window's method on a view of the review (the status bar's
// summary record filled and shown) and runs its variant's template with the
// "Print" options, the object and method record, the object's record, the
// method's input and the result on the engine's stack; the report is loaded
// into the main window's KaRichText1 as the template made it (no page set-up
// of the review reports). False when there is no method, no template or the
// engine gave nothing; the rich text is then untouched.
bool BuildObjectWindowReport(TFMainWindow* main, TKaForm* window);

// Values a method of a page of the review window ("Ocenit objekt" of the
// market comparison page): its variant's check (an error is shown with
// "Nelze zobrazit výpočet objektu. " and stops), the calculation into a
// fresh result record, the variant's template run as for the object window
// and the report, laid out on the options' page as the review's report,
// opened as a new text document; all on a view of the review, as the
// object window's command. False when nothing was opened.
bool ValueMethodIntoDocument(TFMainWindow* main, TKaMethod* method);

// Fills ObjectValuation() and the object window's side bar hook.
void InstallObjectValuation();
