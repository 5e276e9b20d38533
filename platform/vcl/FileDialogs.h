// The file dialogs of documents: open and save with a filter list, the
// filter row chosen (FilterIndex, from 1), an initial folder and the
// overwrite question. Tests install a handler that answers the dialogs.
#pragma once

#include <functional>

#include "platform/vcl/Component.h"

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
  // Shows the dialog; true when the user chose a file (FileName holds it,
  // with DefaultExt appended to a name without an extension).
  virtual bool Execute();
  bool IsSave() const { return FSave; }

 protected:
  bool FSave = false;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) { FSave = true; }
};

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
