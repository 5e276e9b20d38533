// The document a control works on.
#include "Kalix/controls/KaOwnerDocument.h"

#include <set>

#include "Kalix/controls/KaForm.h"

TKaDocument* WindowDocument(TComponent* window)
{
    auto* documentWindow = dynamic_cast<IKaDocumentWindow*>(window);
    return documentWindow ? documentWindow->ShownDocument() : nullptr;
}

TKaDocument* FindOwnerDocument(TControl* control)
{
    std::set<TControl*> visited;
    while (control) {
        if (!visited.insert(control).second)
            return nullptr;
        if (auto* documentWindow = dynamic_cast<IKaDocumentWindow*>(control))
            return documentWindow->ShownDocument();
        if (auto* form = dynamic_cast<TKaForm*>(control)) {
            // The form it was called from, while the screen still holds it
            // (a caller that has gone since is no longer there to ask).
            TCustomForm* caller = form->CallerForm();
            bool held = false;
            for (int i = 0; caller && Screen && i < Screen->FormCount() && !held; ++i)
                held = Screen->Forms(i) == caller;
            control = held ? caller : nullptr;
        } else
            control = control->Parent();
    }
    return nullptr;
}
