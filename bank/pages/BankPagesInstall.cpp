/*
 * Runs the installers of the bank's page groups one after another, then fills the photo editor
 * slot of the comparison items with a function that passes the picture file to the photo layout
 * editor and returns its answer.
 */
#include "bank/pages/BankPagesInstall.h"

#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZPrilohy.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/FotoLayouts.h"
#include "bank/pages/QZValuePages.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/buildings/FPorovTrhItem.h"

void InstallBankPages()
{
    InstallQZLVPage();
    InstallQZValuePages();
    InstallQZTitlePages();
    InstallQZProtokolyPage();
    InstallQZPrilohyPage();
    InstallQZJednotkyPages();
    InstallVecnaPages();
    InstallPorovTrhPage();
    porovtrh::PhotoEditor() = [](TKaFile* file) { return fotolayout::EditEmbeddedPicture(file); };
}
