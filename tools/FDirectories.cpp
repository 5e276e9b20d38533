/*
 * Lets the user walk the folder tree and hands the chosen folder to an edit or a string. Paths are
 * kept as code page 1250 text with '/' separators and are turned into native paths for the file
 * system calls. SetDirectory() is the one place where the current folder changes: the drive box, a
 * double click, Enter and the caller's start text all end there, and it refills the list.
 * FDirectory, FLines and the list's rows therefore change together. RunDirectories() sets the
 * target before the modal run and deletes the dialog after it.
 */
#include "tools/FDirectories.h"

#include <cstdlib>
#include <memory>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaComboBox.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "platform/vcl/ListView.h"
#include "platform/win/FileSystem.h"
#include "shell/ToolCommands.h"

using kacontrols::Make;

namespace {

std::string Std(const TKaString& s) { return std::string(s.c_str(), s.Length()); }

// The folder above (the root stays the root).
std::string ParentFolder(const std::string& folder)
{
    // '/home/eva' gives '/home'; '/home' has its only slash at 0 and gives '/', so repeated calls
    // reach the root and the loops built on this end.
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name)
{
    // The root already ends in a slash: '/' and 'usr' make '/usr', where the general form would
    // make '//usr'.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A program path in the list's form: '/' separators, absolute, no trailing
// separator.
std::string Normal(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // A relative path or one with a drive letter has no place under the root, so it becomes empty
    // and the callers fall back to another folder.
    if (path.empty() || path[0] != '/')
        return std::string();
    // '/data//' becomes '/data'; the size test keeps the slash of the root itself.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& ansi) { return platform::IsFolder(platform::NativePath(ansi)); }

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // HOME may be unset or relative; either way the root stands in, so the result is an absolute
    // path.
    const std::string h = home ? Normal(platform::AnsiPath(home)) : std::string();
    return h.empty() ? "/" : h;
}

}  // namespace

TFDirectories::TFDirectories(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FDirectories");
    SetCaption("Výběr adresáře:");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    Position = poMainFormCenter;
    SetClientWidth(360);
    SetClientHeight(330);
    DriveComboBox1 = Make<TKaComboBox>(this, this, "DriveComboBox1", 8, 8, 344, 22);
    DirectoryListBox1 = Make<TListView>(this, this, "DirectoryListBox1", 8, 38, 344, 244);
    DirectoryListBox1->ShowColumnHeaders = false;
    DirectoryListBox1->RowSelect = true;
    DirectoryListBox1->ReadOnly = true;
    DirectoryListBox1->HideSelection = false;
    DirectoryListBox1->AddColumn()->Width = 320;
    DirectoryListBox1->OnDblClick = [this](TObject*) {
        if (TListItem* line = DirectoryListBox1->Selected())
            OpenLine(line->Index());
    };
    DirectoryListBox1->OnKeyDown = [this](TObject*, Word& key, TShiftState) {
        if (key != VK_RETURN)
            return;
        if (TListItem* line = DirectoryListBox1->Selected())
            OpenLine(line->Index());
        key = 0;
    };
    KaButton1 = Make<TKaButton>(this, this, "KaButton1", 8, 292, 168, 28);
    KaButton1->SetCaption("Přenes");
    KaButton1->OnClick = [this](TObject*) { KaButton1Click(); };
    KaButton2 = Make<TKaButton>(this, this, "KaButton2", 184, 292, 168, 28);
    KaButton2->SetCaption("Zrušit");
    KaButton2->OnClick = [this](TObject*) { KaButton2Click(); };
    // The drives of this system: its root and the user's home folder.
    FDrives.push_back("/");
    // With the root as home the box would show the same folder twice.
    if (HomeFolder() != "/")
        FDrives.push_back(HomeFolder());
    // The box lists FDrives in order, so a selection index is also an index into FDrives.
    for (const std::string& d : FDrives)
        DriveComboBox1->AddString(AnsiString(d.c_str()));
    DriveComboBox1->OnSelChange = [this](TObject*) {
        const int drive = DriveComboBox1->GetCurSel();
        if (drive >= 0 && drive < static_cast<int>(FDrives.size()))
            SetDirectory(TKaString(FDrives[static_cast<std::size_t>(drive)].c_str()));
    };
    SetDirectory(TKaString(HomeFolder().c_str()));
}

TFDirectories::~TFDirectories()
{
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
}

void TFDirectories::SetDirectory(const TKaString& folder)
{
    std::string path = Normal(Std(folder));
    if (path.empty())
        path = HomeFolder();
    // As far as the folder exists.
    while (path != "/" && !IsFolder(path))
        path = ParentFolder(path);
    FDirectory = TKaString(path.c_str());
    // The drive the folder lies on.
    int drive = 0;
    // The root, index 0, is the default and the home folder replaces it on a match. The added
    // slash stops '/home/evan' from counting as part of '/home/eva'.
    for (std::size_t i = 0; i < FDrives.size(); ++i) {
        const std::string& d = FDrives[i];
        if (d != "/" && (path == d || path.rfind(d + "/", 0) == 0))
            drive = static_cast<int>(i);
    }
    DriveComboBox1->SetCurSel(drive);
    FillList();
}

void TFDirectories::FillList()
{
    const std::string current = Std(FDirectory);
    TListItems* items = DirectoryListBox1->Items();
    items->Clear();
    FLines.clear();
    // The current folder below its parents, each indented one step more.
    std::vector<std::string> chain;
    // Walks up to the root, putting each parent in front. The loop ends just at '/', so FDirectory
    // has to be absolute, as SetDirectory() makes it. For '/home/eva' the rows are '/', 'home' and
    // 'eva' with 0, 2 and 4 spaces; the sub-folders then get 6.
    for (std::string p = current;; p = ParentFolder(p)) {
        chain.insert(chain.begin(), p);
        if (p == "/")
            break;
    }
    int depth = 0;
    TListItem* currentLine = nullptr;
    for (const std::string& p : chain) {
        TListItem* line = items->Add();
        const std::string name = p == "/" ? "/" : p.substr(p.find_last_of('/') + 1);
        line->Caption = AnsiString((std::string(static_cast<std::size_t>(2 * depth), ' ') + name).c_str());
        // One entry for each row added, in the same order: OpenLine() finds the folder by the
        // row's index.
        FLines.push_back(TKaString(p.c_str()));
        currentLine = line;
        ++depth;
    }
    // Its sub-folders, hidden ones left out.
    std::vector<platform::FolderEntry> entries;
    if (platform::ListFolder(platform::NativePath(current), "*", entries) == 0)
        for (const platform::FolderEntry& e : entries) {
            if (!e.isFolder || e.hidden)
                continue;
            TListItem* line = items->Add();
            line->Caption = AnsiString((std::string(static_cast<std::size_t>(2 * depth), ' ') + e.name).c_str());
            FLines.push_back(TKaString(Join(current, e.name).c_str()));
        }
    if (currentLine) {
        currentLine->SetSelected(true);
        currentLine->SetFocused(true);
    }
}

void TFDirectories::OpenLine(int index)
{
    if (index < 0 || index >= static_cast<int>(FLines.size()))
        return;
    // A copy, since SetDirectory() refills the list and clears FLines, which would leave a
    // reference dangling.
    const TKaString folder = FLines[static_cast<std::size_t>(index)];
    SetDirectory(folder);
}

void TFDirectories::KaButton1Click()
{
    if (Edit) {
        const std::string text = Std(FDirectory);
        if (Edit->IsBound()) {
            // One undo step, as if the user had typed the folder: the
            // field's text before, then the folder written through the
            // field's data.
            std::weak_ptr<int> alive = Edit->AliveToken();
            Edit->CreateUndo(uikGroupBegin);
            Edit->SetData(const_cast<char*>(text.c_str()), sopWrite);
            // Writing the data may destroy the edit, so the undo group is closed just when the
            // edit still exists.
            if (!alive.expired())
                Edit->CreateUndo(uikGroupEnd);
        } else {
            // An unbound edit shows the folder all the same.
            Edit->SetText(AnsiString(text.c_str()));
        }
    } else if (String) {
        *String = FDirectory;
    }
    SetModalResult(mrOk);
}

void TFDirectories::KaButton2Click()
{
    Edit = nullptr;
    String = nullptr;
    SetModalResult(mrCancel);
}

namespace {

void RunDirectories(TKaStringEdit* edit, TKaString* string)
{
    auto* dialog = CreateComponent<TFDirectories>(Application);
    if (KalixBasedApplication)
        KalixBasedApplication->InsertPopupWnd(dialog);
    // The two callers set exactly one of the pointers, so the string can be read below when there
    // is no edit.
    dialog->Edit = edit;
    dialog->String = string;
    // It starts in the folder the field or string holds, where there is one.
    const TKaString start = edit ? TKaString(edit->Text().c_str()) : *string;
    if (!start.IsEmpty())
        dialog->SetDirectory(start);
    // The dialog may already be gone when the modal run returns; the token keeps it from being
    // deleted twice.
    std::weak_ptr<int> alive = dialog->AliveToken();
    RunToolModal(dialog);
    if (!alive.expired())
        delete dialog;
}

}  // namespace

void ShowDirectoriesForEdit(TKaStringEdit* edit)
{
    if (edit)
        RunDirectories(edit, nullptr);
}

void ShowDirectoriesForString(TKaString* string)
{
    if (string)
        RunDirectories(nullptr, string);
}
