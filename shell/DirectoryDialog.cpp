/*
 * Keeps the folder choosers in one shared object, made on first use, and calls a slot only once it
 * is filled.
 */
#include "shell/DirectoryDialog.h"

TDirectoryDialogs& DirectoryDialogs()
{
    static TDirectoryDialogs dialogs;
    return dialogs;
}

void ChooseDirectoryForEdit(TKaStringEdit* edit)
{
    if (edit && DirectoryDialogs().ForEdit)
        DirectoryDialogs().ForEdit(edit);
}

void ChooseDirectoryForString(TKaString* string)
{
    if (string && DirectoryDialogs().ForString)
        DirectoryDialogs().ForString(string);
}
