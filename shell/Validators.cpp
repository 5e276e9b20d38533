// The shell's rich-text helper beside the shared input checks.
#include "shell/Validators.h"

#include "Kalix/core/Kadataobject.h"

AnsiString RtfStorageToText(const TKaRichTextStorage* storage)
{
    if (!storage || storage->IsEmpty())
        return AnsiString();
    const TKaString text = storage->GetPlainText();
    return AnsiString(text.c_str());
}
