/*
 * Shows the results of a deed verification and holds the replaceable function that runs the
 * dialogs.
 */
#include "bank/pages/LVDialogs.h"

#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kaexception.h"
#include "bank/services/KatastrVerify.h"

std::function<int(TKaForm*)>& LVRunDialog()
{
    // The static is returned by reference, so assigning to the result changes how later dialogs
    // are run.
    static std::function<int(TKaForm*)> run = [](TKaForm* dialog) { return dialog->ShowModal(); };
    return run;
}

void ShowLVProblems(const std::vector<TKaString>& problems)
{
    if (IKatastrEval* window = KatastrEvalWindow()) {
        window->ShowProblems(problems);
        return;
    }
    std::string text;
    // Each problem ends with its own line break.
    for (const TKaString& p : problems)
        text += std::string(p.c_str(), p.Length()) + "\r\n";
    KaMessageBox(TKaString(text.c_str()), "Ověření v KN", KaBox::Ok | KaBox::IconInformation);
}

void TellLVOwnersRenamed(const std::vector<TLVOwnerName>& before)
{
    // An empty text means no owner was renamed, and no box appears.
    const TKaString text = LVOwnerNamesReplacedText(before);
    if (!text.IsEmpty())
        KaMessageBox(text, "Ověření v KN", KaBox::Ok | KaBox::IconInformation);
}
