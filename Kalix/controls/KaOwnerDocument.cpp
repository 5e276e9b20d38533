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
        // A library form goes on to the form it was called from (none once
        // that has gone).
        if (auto* form = dynamic_cast<TKaForm*>(control))
            control = form->CallerForm();
        else
            control = control->Parent();
    }
    return nullptr;
}
