// A view of a review: what the checks, the report and the outputs run on.
//
// The calculations leave intermediate results in stored items (a base
// price, a depreciation, the rows a report appends), and the commands that
// only look at a review (the check, the preview, print, the file outputs, an
// object window's closing check) show boxes and dialogs while they run. A
// view is a detached copy of the review, made by the review's own writer
// into memory and read back: whatever a check or a report computes stays in
// the copy, and nothing that runs meanwhile (an auto-save tick, a
// termination's keep, a paint) can see it. The review itself is never
// written by a view.
//
// Take the view, collect the findings and build the text inside it, and
// let it go before the first box or dialog opens: the view holds a whole
// copy of the review.
#pragma once

#include <memory>

class TKaMethod;
class TKaObject;
class TKaReview;

class TReviewView {
public:
    // The view of the review, for the checks, reports and outputs: what they
    // compute never reaches the review.
    static TReviewView Of(TKaReview& review);

    TReviewView(TReviewView&&) noexcept;
    TReviewView& operator=(TReviewView&&) noexcept;
    TReviewView(const TReviewView&) = delete;
    TReviewView& operator=(const TReviewView&) = delete;
    ~TReviewView();

    // The detached copy: its type, data, parts and alternatives as stored,
    // its file name that of the review viewed. It has no window and no lock
    // and is never saved.
    TKaReview& Review() const { return *m_copy; }
    TKaReview* operator->() const { return m_copy.get(); }
    // The review viewed, for what belongs to its window rather than to its
    // document (the report template the window chose).
    const TKaReview& Source() const { return *m_source; }
    // The copy's object that stands where `live` stands in the review viewed
    // (an alternative's object or summary, an object of the review data's
    // bundles, an object kept in a method's data, at any depth); none when
    // the review holds no such object.
    TKaObject* Counterpart(const TKaObject* live) const;
    // The copy's method that stands where `live` stands: the method at the
    // same place in the counterpart of its object; none as above.
    TKaMethod* Counterpart(const TKaMethod* live) const;

private:
    TReviewView(const TKaReview* source, std::unique_ptr<TKaReview> copy);
    const TKaReview* m_source;
    std::unique_ptr<TKaReview> m_copy;
};
