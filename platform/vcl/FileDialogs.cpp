// File dialogs over QFileDialog.
#include "platform/vcl/FileDialogs.h"

#include <algorithm>
#include <string>
#include <strings.h>
#include <vector>

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringList>
#include <QTreeView>

#include "platform/vcl/QtBridge.h"
#include "platform/win/Codepage.h"

namespace {

TFileDialogHandler& handler() {
  static TFileDialogHandler h;
  return h;
}

QStringList qtFilters(const AnsiString& filter) {
  QStringList out;
  for (const AnsiString& row : ToolkitFilterRows(filter)) out << QStringFromAnsi(row);
  return out;
}

QString native(const AnsiString& text) { return QString::fromStdString(Cp1250ToUtf8(text.str())); }

// The folder a dialog opens in: the initial folder, or, where that does not
// exist (a documents folder not made yet), the nearest folder above it that
// does. The toolkit would take a missing folder's last name for the file's
// name, and Enter would then write "POSUDKY.pdf" beside it.
QString ExistingStartFolder(const AnsiString& initialDir) {
  QString dir = native(initialDir);
  if (dir.isEmpty()) return dir;
  QFileInfo info(dir);
  while (!(info.exists() && info.isDir())) {
    const QString up = info.absolutePath();
    if (up.isEmpty() || up == info.absoluteFilePath()) return QString();
    info = QFileInfo(up);
  }
  return info.absoluteFilePath();
}

// The folder list of the toolkit's own dialog shows a file's size and date
// in the program's language (Czech), not in the desktop's locale the file
// system model takes ("14 Dec 2026", "25.30 KiB").
class CzechFileColumns : public QIdentityProxyModel {
 public:
  CzechFileColumns(QObject* parent, const AnsiString& filter) : QIdentityProxyModel(parent), filter_(filter) {}
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::DisplayRole && index.column() >= 1 && index.column() <= 3) {
      if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == 3) return FileDialogDateText(info.lastModified());
        if (index.column() == 2)
          return FileDialogTypeText(info, filter_, QIdentityProxyModel::data(index, role).toString());
        if (!info.isDir()) return FileDialogSizeText(info.size());
      }
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  AnsiString filter_;
};

// Room for the size and date columns: the widest texts they show.
void WidenColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  if (!tree) return;
  const QFontMetrics metrics(tree->font());
  const int pad = 3 * metrics.horizontalAdvance(QLatin1Char('M'));
  QHeaderView* header = tree->header();
  const QString widestSize = FileDialogSizeText(qint64(999) * 1024 * 1024 + 900 * 1024);
  const QString widestDate = FileDialogDateText(QDateTime(QDate(2028, 12, 28), QTime(23, 58)));
  header->resizeSection(1, std::max(header->sectionSize(1), metrics.horizontalAdvance(widestSize) + pad));
  header->resizeSection(3, std::max(header->sectionSize(3), metrics.horizontalAdvance(widestDate) + pad));
  header->resizeSection(0, std::max(header->sectionSize(0), 22 * metrics.horizontalAdvance(QLatin1Char('n'))));
  header->resizeSection(2, std::max(header->sectionSize(2), 16 * metrics.horizontalAdvance(QLatin1Char('n'))));
}

// The parts of a filter text between its bars: a row's name and its
// patterns, by turns.
std::vector<std::string> FilterTextParts(const AnsiString& filter) {
  std::vector<std::string> parts;
  const std::string f = filter.str();
  for (size_t at = 0;;) {
    const size_t bar = f.find('|', at);
    parts.push_back(f.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return parts;
}

}  // namespace

std::vector<AnsiString> ToolkitFilterRows(const AnsiString& filter) {
  const std::vector<std::string> parts = FilterTextParts(filter);
  auto trimmed = [](std::string s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
  };
  std::vector<AnsiString> rows;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // The toolkit takes the patterns from the parentheses ending the row,
    // separated by blanks: the name's own list in parentheses goes, and the
    // patterns are listed after it as the toolkit reads them.
    std::string name = parts[i];
    if (const size_t open = name.find('('); open != std::string::npos) name.erase(open);
    name = trimmed(name);
    std::string patterns;
    const std::string list = parts[i + 1];
    for (size_t at = 0; at <= list.size();) {
      size_t end = list.find_first_of("; ", at);
      if (end == std::string::npos) end = list.size();
      std::string p = trimmed(list.substr(at, end - at));
      at = end + 1;
      if (p.empty()) continue;
      // "*.*" names every file, as it does in the VCL; to the toolkit it
      // would name only those with a dot in their names.
      if (p == "*.*") p = "*";
      if (!patterns.empty()) patterns += ' ';
      patterns += p;
    }
    if (patterns.empty()) patterns = "*";
    if (name.empty()) name = patterns;
    rows.push_back(AnsiString((name + " (" + patterns + ")").c_str()));
  }
  return rows;
}

void PrepareToolkitFileDialog(QFileDialog& dialog, const AnsiString& filter) {
  dialog.setProxyModel(new CzechFileColumns(&dialog, filter));
  dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 440));
  WidenColumns(dialog);
}

QString FileDialogSizeText(long long bytes) {
  return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

QString FileDialogDateText(const QDateTime& when) { return QLocale().toString(when, QLocale::ShortFormat); }

QString FileDialogTypeText(const QFileInfo& info, const AnsiString& filter, const QString& desktop) {
  if (info.isDir()) return QStringFromAnsi(AnsiString("Složka"));
  for (const QString& row : qtFilters(filter)) {
    const int open = row.lastIndexOf(QLatin1Char('('));
    const int close = row.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) continue;
    const QString name = row.left(open).trimmed();
    const QStringList patterns = row.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& p : patterns) {
      if (p == QStringLiteral("*") || p == QStringLiteral("*.*")) continue;
      const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(p),
                                     QRegularExpression::CaseInsensitiveOption);
      if (!name.isEmpty() && match.match(info.fileName()).hasMatch()) return name;
    }
  }
  const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
  if (type.isValid() && !type.isDefault() && !desktop.isEmpty()) return desktop;
  const QString suffix = info.suffix().toUpper();
  const QString file = QStringFromAnsi(AnsiString("Soubor"));
  return suffix.isEmpty() ? file : file + QLatin1Char(' ') + suffix;
}

AnsiString DefaultSuffixOf(const AnsiString& defaultExt) {
  // Callers hand the extension as a pattern ("*.pos") or with its dot
  // (".XML"): the suffix is the part after them.
  std::string s = defaultExt.str();
  size_t from = 0;
  while (from < s.size() && (s[from] == '*' || s[from] == '.')) ++from;
  s.erase(0, from);
  if (s.find_first_of("*?;| /\\") != std::string::npos) return AnsiString();
  return AnsiString(s.c_str());
}

AnsiString DefaultSuffixOf(const AnsiString& defaultExt, const AnsiString& filter, int filterIndex) {
  const AnsiString suffix = DefaultSuffixOf(defaultExt);
  if (suffix.IsEmpty()) return suffix;
  // The extension is spelt as the filter row lists it (".XML" under
  // "*.xml" writes ".xml"): the letter case of an extension means nothing
  // to the user.
  const std::vector<std::string> parts = FilterTextParts(filter);
  const size_t row = static_cast<size_t>(std::max(filterIndex, 1) - 1);
  if (2 * row + 1 >= parts.size()) return suffix;
  const std::string patterns = parts[2 * row + 1];
  const std::string first = patterns.substr(0, patterns.find(';'));
  const AnsiString listed = DefaultSuffixOf(AnsiString(first.c_str()));
  return listed.Length() == suffix.Length() && strcasecmp(listed.c_str(), suffix.c_str()) == 0 ? listed : suffix;
}

AnsiString WithDefaultSuffix(const AnsiString& fileName, const AnsiString& defaultExt) {
  const AnsiString suffix = DefaultSuffixOf(defaultExt);
  if (suffix.IsEmpty() || fileName.IsEmpty()) return fileName;
  const std::string name = fileName.str();
  const size_t slash = name.find_last_of("/\\");
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.rfind('.');
  // A name with an extension of its own keeps it; a trailing separator
  // names a folder.
  if (start >= name.size() || (dot != std::string::npos && dot > start)) return fileName;
  return AnsiString((name + "." + suffix.str()).c_str());
}

TFileDialogHandler SetFileDialogHandler(TFileDialogHandler h) {
  TFileDialogHandler previous = std::move(handler());
  handler() = std::move(h);
  return previous;
}

bool TOpenDialog::Execute() {
  if (handler()) {
    // The answer of a handler is a name as the user typed it: a save takes
    // the default extension as the toolkit's dialog adds it.
    if (!handler()(this)) return false;
    if (FSave) FileName = WithDefaultSuffix(FileName, DefaultSuffixOf(DefaultExt, Filter, FilterIndex));
    return true;
  }
  EnsureQtApplication();
  QFileDialog dialog(nullptr, QStringFromAnsi(Title), ExistingStartFolder(InitialDir));
  dialog.setProxyModel(new CzechFileColumns(&dialog, Filter));
  dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 440));
  WidenColumns(dialog);
  const QStringList filters = qtFilters(Filter);
  dialog.setAcceptMode(FSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(FSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setNameFilters(filters);
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
  const AnsiString suffix = DefaultSuffixOf(DefaultExt, Filter, FilterIndex);
  if (!suffix.IsEmpty()) dialog.setDefaultSuffix(QStringFromAnsi(suffix));
  if (!Options.Contains(ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  if (!FileName.IsEmpty()) dialog.selectFile(native(FileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  FileName = AnsiString(Utf8ToCp1250(dialog.selectedFiles().first().toStdString()));
  if (FSave) FileName = WithDefaultSuffix(FileName, suffix);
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
