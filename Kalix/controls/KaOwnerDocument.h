// The document a control works on: the document of the document window
// (a review window) that encloses it.
#pragma once

class TControl;
class TComponent;
class TKaDocument;

// What a document window (the review window) is besides a form: the window
// of one document.
class IKaDocumentWindow {
public:
    virtual ~IKaDocumentWindow() = default;
    // The document the window shows; none while it shows none.
    virtual TKaDocument* ShownDocument() const = 0;
};

// The document the window shows when it is a document window; none for
// another window or component.
TKaDocument* WindowDocument(TComponent* window);

// The document of the document window that encloses the control: parents
// are followed, and from a library form the form that was active when it was
// created, while that form is there. The first document window on the way
// answers (with none while it shows no document); a cycle of forms without
// one gives none. Given a form, the document the form works on.
TKaDocument* FindOwnerDocument(TControl* control);

// The same, as the document class asked for (none for a document of another
// class): FindOwnerDocument<TKaReview>(control).
template <class TDocument>
TDocument* FindOwnerDocument(TControl* control)
{
    return dynamic_cast<TDocument*>(FindOwnerDocument(control));
}

template <class TDocument>
TDocument* WindowDocument(TComponent* window)
{
    return dynamic_cast<TDocument*>(WindowDocument(window));
}
