// Valuing the object shown in an object window: the check of its current
// method's variant, the variant's calculation into a fresh result record and
// the variant's own report template run through the main window's report
// engine. The value-object command of the main window ("&Ocenit objekt", F9)
// and the object window's side bar reach these through ObjectValuation(),
// which InstallObjectWindow fills.
#pragma once

#include <memory>

#include "Kalix/core/Kastring.h"

class TComponent;
class TFMainWindow;
class TKaBasic;
class TKaDataObject;
class TReviewView;
class TKaConsistList;
class TKaForm;
class TKaMethod;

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

// What an object window shows that only its method's calculation fills (the
// unit prices of land rows priced by the decree, a price taken over from
// another valuation). Looking at a valuation never writes the document, so
// such a figure is read from a copy of the method's input as the
// calculation left it (unlike the figures a document computes and holds,
// TKaComputedFigures). A frame that shows one implements this: it takes the
// calculated figures itself (TakeCalculatedFigures) when it first shows them
// and after an edit of its own, and is handed them when the window's method
// is valued (F9); either way the method is calculated on a view of its
// review, never in the document.
class TCalculatedFiguresFrame {
public:
    virtual ~TCalculatedFiguresFrame() = default;
    // `input` is the input the frame edits; `calculated` a copy of it as the
    // calculation left it (none when the method could not be calculated).
    // A frame that edits another input ignores the call.
    virtual void ShowCalculatedFigures(const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated) = 0;

protected:
    // The copy the frame shows its calculated figures from, and whether one
    // was taken or handed in since the frame last let it go.
    std::shared_ptr<TKaDataObject> FCalculated;
    bool FCalculatedTaken = false;
    // Takes the calculated figures of `input`: the method of the object
    // window that owns `frame` (ObjectWindowMethod), when `input` is that
    // method's input, calculated on a copy (CalculatedInputOf). False
    // (nothing kept) when the frame sits in no object window on that input.
    bool TakeCalculatedFigures(TComponent* frame, const TKaDataObject* input);
    // Keeps a copy handed in for `input` when it is the input the frame
    // edits (`mine`); false otherwise.
    bool KeepHandedCopy(const TKaDataObject* input, const TKaDataObject* mine,
                        std::shared_ptr<TKaDataObject> calculated);
};

// The method's input as its calculation leaves it: the method calculated on
// a view of its review (as F9 calculates it) into a result record of its own
// and its input copied out of the view. None when the method has no
// calculation or it failed. Neither the method nor its review changes, and
// the status bar is left alone.
std::shared_ptr<TKaDataObject> CalculatedInputOf(TKaMethod* live);
// A copy of the input of `calculated`, a method already calculated on a view.
std::shared_ptr<TKaDataObject> CopyOfCalculatedInput(TKaMethod* calculated);
// Hands the copy to every frame of the window (at any depth) that shows
// calculated figures.
void ShowCalculatedFigures(TComponent* window, const TKaDataObject* input, std::shared_ptr<TKaDataObject> calculated);

// Fills ObjectValuation() and the object window's side bar hook.
void InstallObjectValuation();

// An object not named yet, as the program's boxes call it: "<what> bez
// názvu", followed by what its method values in brackets when the method
// says ("Objekt bez názvu (Pozemky)").
TKaString UnnamedObjectText(const char* what, TKaMethod* method);
