// Schema records: value reset and the code-book attributes.
#include "bank/model/XsdElement.h"

#include "Kalix/core/Kadataobject.h"
#include "bank/model/XsdFacets.h"

namespace XSD {

// Prepares schema tables for an export by clearing value slots recursively, and supplies one ready
// attribute table; the recursion needs tables without cycles.
void ResetValues(Element* elements)
{
    if (!elements)
        return;
    for (Element* e = elements; e->Name; ++e) {
        if (e->Attributes)
            ResetValues(e->Attributes);
        if (e->Children)
            ResetValues(e->Children);
        e->Value = nullptr;
    }
}

Element* CodeBookAttributes()
{
    // Built on the first call and shared by all callers, so a Value set in it stays until it is
    // reset.
    static Element table[3] = {
        Element{"key", kInteger, pPosInt(), "", 0, nullptr, nullptr, nullptr, nullptr, occRequired, nullptr, nullptr},
        Element{"cis_p1", kText, &noRestr, "", 1, nullptr, nullptr, nullptr, nullptr, occRequired, nullptr,
                nullptr},
        EndElement(),
    };
    return table;
}

}  // namespace XSD
