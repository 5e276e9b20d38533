/*
 * Builds an https address from a host, a path and two query values, and gives an empty string
 * whenever the host or the finished URL fails a check.
 */
#include "platform/vcl/ViewerLink.h"

#include <QUrl>
#include <QUrlQuery>

#include "platform/vcl/QtBridge.h"

AnsiString ViewerPageAddress(const AnsiString& host, const AnsiString& path, const AnsiString& kind,
                             const AnsiString& id)
{
    const QString authority = QStringFromAnsi(host).trimmed();
    if (authority.isEmpty())
        return AnsiString();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(authority, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return AnsiString();
    url.setPath(QStringFromAnsi(path));
    QUrlQuery query;
    // Values are percent-encoded before QUrlQuery sees them, so an & or = inside one stays data
    // instead of starting another item.
    query.addQueryItem(QStringLiteral("typ"), QString::fromLatin1(QUrl::toPercentEncoding(QStringFromAnsi(kind))));
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(QStringFromAnsi(id))));
    url.setQuery(query);
    if (!url.isValid())
        return AnsiString();
    return AnsiString(url.toString(QUrl::FullyEncoded).toLatin1().constData());
}
