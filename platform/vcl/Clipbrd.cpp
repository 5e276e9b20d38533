/*
 * Maps Win32-style clipboard calls onto Qt's clipboard. CF_TEXT goes through Qt's text calls with
 * a code page conversion; other formats are numbers registered by name and travel as raw bytes
 * under a MIME type built from that name. A format must therefore be registered before its data
 * can be stored or found.
 */
#include "platform/vcl/Clipbrd.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <map>

#include "platform/vcl/QtBridge.h"

namespace {

// A local static is built on first use, so formats can be registered even while other static
// objects are being initialised.
std::map<std::string, UINT>& Formats() {
  static std::map<std::string, UINT> f;
  return f;
}

// The name is written in hex to keep characters such as spaces out of the MIME type: "RTF" ends in
// 525446. An unregistered number gives an empty string, which callers treat as no format.
QString MimeOf(UINT format) {
  if (format == CF_TEXT) return QStringLiteral("text/plain");
  for (auto& p : Formats())
    if (p.second == format)
      return QStringLiteral("application/x-vestora-") + QString::fromLatin1(QByteArray::fromStdString(p.first).toHex());
  return QString();
}

}  // namespace

UINT RegisterClipboardFormat(const char* name) {
  if (!name || !*name) return 0;
  auto& f = Formats();
  auto it = f.find(name);
  if (it != f.end()) return it->second;
  // Names are never removed, so the map's size gives a fresh number: 0xC000 for the first, 0xC001
  // for the second.
  UINT id = 0xC000 + static_cast<UINT>(f.size());
  f[name] = id;
  return id;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Clipboard()->HasFormat(format); }

bool TClipboard::HasFormat(UINT Format) const {
  EnsureQtApplication();
  const QMimeData* d = QApplication::clipboard()->mimeData();
  if (!d) return false;
  if (Format == CF_TEXT) return d->hasText();
  QString mime = MimeOf(Format);
  return !mime.isEmpty() && d->hasFormat(mime);
}

AnsiString TClipboard::AsText() const {
  EnsureQtApplication();
  return AnsiFromQString(QApplication::clipboard()->text());
}

void TClipboard::SetAsText(const AnsiString& Text) {
  EnsureQtApplication();
  QApplication::clipboard()->setText(QStringFromAnsi(Text));
}

std::string TClipboard::GetBuffer(UINT Format) const {
  if (Format == CF_TEXT) return AsText().str();
  EnsureQtApplication();
  const QMimeData* d = QApplication::clipboard()->mimeData();
  QString mime = MimeOf(Format);
  if (!d || mime.isEmpty()) return std::string();
  return d->data(mime).toStdString();
}

void TClipboard::SetBuffer(UINT Format, const void* Data, int Size) {
  if (Format == CF_TEXT) {
    SetAsText(AnsiString(std::string(static_cast<const char*>(Data), static_cast<size_t>(Size > 0 ? Size : 0))));
    return;
  }
  QString mime = MimeOf(Format);
  // An unregistered format or a negative size leaves the clipboard as it was.
  if (mime.isEmpty() || Size < 0) return;
  EnsureQtApplication();
  auto* d = new QMimeData;
  d->setData(mime, QByteArray(static_cast<const char*>(Data), Size));
  // The clipboard takes ownership of d, so it is not deleted here.
  QApplication::clipboard()->setMimeData(d);
}

void TClipboard::Clear() {
  EnsureQtApplication();
  QApplication::clipboard()->clear();
}

TClipboard* Clipboard() {
  static TClipboard c;
  return &c;
}
