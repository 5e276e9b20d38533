// File dialogs over QFileDialog.
#include "platform/vcl/FileDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

namespace {

TFileDialogHandler& handler() {
  static TFileDialogHandler h;
  return h;
}

QStringList qtFilters(const AnsiString& filter) {
  QStringList parts = QStringFromAnsi(filter).split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString text = parts[i].trimmed();
    // Qt reads the patterns from the last parentheses of the row.
    if (text.contains(QLatin1Char('('))) text.truncate(text.indexOf(QLatin1Char('('))), text = text.trimmed();
    out << text + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return out;
}

QString native(const AnsiString& text) { return QString::fromStdString(Cp1250ToUtf8(text.str())); }

}  // namespace

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler h) {
  TFileDialogHandler previous = std::move(handler());
  handler() = std::move(h);
  return previous;
}

bool TOpenDialog::Execute() {
  if (handler()) return handler()(this);
  EnsureQtApplication();
  QFileDialog dialog(nullptr, QStringFromAnsi(Title), native(InitialDir));
  dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(FSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = qtFilters(Filter);
  dialog.setNameFilters(filters);
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
  if (!DefaultExt.IsEmpty()) dialog.setDefaultSuffix(QStringFromAnsi(DefaultExt));
  if (!Options.Contains(ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!FileName.IsEmpty()) dialog.selectFile(native(FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = AnsiString(Utf8ToCp1250(dialog.selectedFiles().first().toStdString()));
  const int row = filters.indexOf(dialog.selectedNameFilter());
  FilterIndex = row >= 0 ? row + 1 : 1;
  return true;
}

namespace {
TFolderDialogHandler& folderHandler() {
  static TFolderDialogHandler h;
  return h;
}
}  // namespace

TFolderDialogHandler SetFolderDialogHandler(TFolderDialogHandler h) {
  TFolderDialogHandler previous = std::move(folderHandler());
  folderHandler() = std::move(h);
  return previous;
}

bool SelectDirectory(const AnsiString& caption, AnsiString& dir) {
  if (folderHandler()) return folderHandler()(caption, dir);
  EnsureQtApplication();
  QString chosen = QFileDialog::getExistingDirectory(nullptr, QStringFromAnsi(caption), native(dir));
  if (chosen.isEmpty()) return false;
  dir = AnsiString(Utf8ToCp1250(chosen.toStdString()));
  return true;
}
