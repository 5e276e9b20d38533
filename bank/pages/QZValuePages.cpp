#include "bank/pages/QZValuePages.h"

#include "bank/pages/FQZRekapitulace.h"
#include "model/ReviewTypeQuorvia.h"

void InstallQZValuePages()
{
    TKaQuorviaServices& s = QuorviaServices();
    s.CreateQZRekapitulacePage = &CreateQZRekapitulacePage;
}
