/*
 * Puts the three page-making functions into the shared services table, so that code holding just
 * that table can create the pages.
 */
#include "bank/pages/QZValuePages.h"

#include "bank/pages/FQZOceneniPozemku.h"
#include "bank/pages/FQZRekapitulace.h"
#include "bank/pages/FQZVynos.h"
#include "model/ReviewTypeQuorvia.h"

void InstallQZValuePages()
{
    TKaQuorviaServices& s = QuorviaServices();
    s.CreateQZOceneniPozemkuPage = &CreateQZOceneniPozemkuPage;
    s.CreateQZVynosPage = &CreateQZVynosPage;
    s.CreateQZRekapitulacePage = &CreateQZRekapitulacePage;
}
