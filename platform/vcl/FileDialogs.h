// The file dialogs of documents: open and save with a filter list, the
// filter row chosen (FilterIndex, from 1), an initial folder and the
// overwrite question. Tests install a handler that answers the dialogs.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/Component.h"

class QDateTime;
class QFileDialog;
class QString;
class QFileInfo;

enum TOpenOption { ofOverwritePrompt, ofEnableSizing, ofFileMustExist, ofPathMustExist, ofHideReadOnly };
typedef SetOf<TOpenOption> TOpenOptions;

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
  AnsiString Title;
  AnsiString InitialDir;
  AnsiString FileName;
  AnsiString DefaultExt;
  // "Description|*.ext;*.ext2|Description|..." as the VCL writes it.
  AnsiString Filter;
  // The filter row, counted from 1; the row chosen after Execute.
  int FilterIndex = 1;
  TOpenOptions Options;
  // Shows the dialog; true when the user chose a file (FileName holds it;
  // a save appends DefaultExt to a name without an extension). DefaultExt
  // may be given bare ("pos"), with its dot (".XML") or as a pattern
  // ("*.pos").
  virtual bool Execute();
  bool IsSave() const { return FSave; }

 protected:
  bool FSave = false;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { FSave = true; }
};

// The extension DefaultExt names, without pattern and dot ("*.pos" and
// ".pos" give "pos"); empty for none or for a pattern that names no one
// extension.
AnsiString DefaultSuffixOf(const AnsiString& defaultExt);
// The same, spelt as the first pattern of the filter row (from 1) spells it
// when the two differ only in letter case.
AnsiString DefaultSuffixOf(const AnsiString& defaultExt, const AnsiString& filter, int filterIndex);
// The file name with the default extension appended when its last part has
// no extension of its own.
AnsiString WithDefaultSuffix(const AnsiString& fileName, const AnsiString& defaultExt);

// The rows of a filter ("Name (*.x;*.y)|*.x;*.y|...", as the VCL writes it)
// as the toolkit's dialogs take them: "Name (*.x *.y)", the name without the
// list it carries itself, the patterns separated by blanks and "*.*" as "*"
// (every file, also one without an extension). A row's letter case means
// nothing: the dialogs list "FOTO.JPG" under "*.jpg".
std::vector<AnsiString> ToolkitFilterRows(const AnsiString& filter);

// A file's size and its time of change as the toolkit's dialog lists them:
// in the program's language ("25,3 kB", "14.12.26 17:45").
QString FileDialogSizeText(long long bytes);
QString FileDialogDateText(const QDateTime& when);
// The type column of the dialog's folder list: "Složka" for a folder; for a
// file the name of the first row of the dialog's filter ("Name|*.x;*.y|...",
// the patterns "*" and "*.*" left out) whose patterns match its name; else
// the desktop's text `desktop` when the desktop knows the type, or "Soubor"
// and the extension in capitals.
QString FileDialogTypeText(const QFileInfo& info, const AnsiString& filter, const QString& desktop);
// Makes the toolkit's own dialog of a filter ("Name|*.x|...") list its
// files as the documents' dialog lists them: sizes and dates so, in columns
// wide enough for them (the pictures' dialogs go through it).
void PrepareToolkitFileDialog(QFileDialog& dialog, const AnsiString& filter);

// Answers the dialogs (sets FileName and FilterIndex, returns whether a file
// was chosen); an empty handler restores the Qt dialogs. Answers the
// previous one.
typedef std::function<bool(TOpenDialog* Dialog)> TFileDialogHandler;
TFileDialogHandler SetFileDialogHandler(TFileDialogHandler handler);

// Lets the user pick a folder, starting at `dir`; true with `dir` set to the
// folder chosen. Tests install a handler (an empty one restores Qt's).
bool SelectDirectory(const AnsiString& caption, AnsiString& dir);
typedef std::function<bool(const AnsiString& caption, AnsiString& dir)> TFolderDialogHandler;
TFolderDialogHandler SetFolderDialogHandler(TFolderDialogHandler handler);
