// "Výběr adresáře:": the directory dialog that chooses a folder for a text
// field. A drive box (the root and the home folder) is linked to a directory
// list that shows the current folder below its parents, then its sub-folders;
// a double click (or Enter) opens a folder. "Přenes" writes the current
// folder into the edit (through its data binding, so the bound item and the
// undo stack receive it) or into the string, and closes; "Zrušit" leaves
// them as they were.
#pragma once

#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaButton;
class TKaComboBox;
class TKaStringEdit;
class TListView;

class TFDirectories : public TKaForm {
public:
    explicit TFDirectories(TComponent* AOwner);
    ~TFDirectories() override;

    TKaComboBox* DriveComboBox1 = nullptr;
    TListView* DirectoryListBox1 = nullptr;
    TKaButton* KaButton1 = nullptr;  // "Přenes"
    TKaButton* KaButton2 = nullptr;  // "Zrušit"

    // The field or the string "Přenes" writes to (one of them).
    TKaStringEdit* Edit = nullptr;
    TKaString* String = nullptr;

    // The current folder of the list (program form: code page 1250, '/'
    // separators, no trailing separator except for the root).
    const TKaString& Directory() const { return FDirectory; }
    // Opens the folder (a folder that cannot be listed opens as far as it
    // exists); the drive box follows.
    void SetDirectory(const TKaString& folder);
    // Opens the folder of the list's line.
    void OpenLine(int index);
    // "Přenes" and "Zrušit".
    void KaButton1Click();
    void KaButton2Click();

private:
    void FillList();
    TKaString FDirectory;
    // The drive box's folders.
    std::vector<std::string> FDrives;
    // The folder each line of the list stands for.
    std::vector<TKaString> FLines;
};

// Nothing when the edit is null; else a new dialog for the edit, shown
// modally.
void ShowDirectoriesForEdit(TKaStringEdit* edit);
// Nothing when the string is null; else a new dialog for the string.
void ShowDirectoriesForString(TKaString* string);
