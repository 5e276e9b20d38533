// The system's network information, in a module of its own beside the
// program: the toolkit's network library and the Kerberos and proxy
// libraries it needs are loaded when a transfer first asks whether the
// computer is online, not by every start (net::IsOnline loads it).
#include <QCoreApplication>
#include <QNetworkInformation>

// 1 when the system's network backend reports the network as disconnected;
// 0 otherwise, and without a backend or an application object.
extern "C" __attribute__((visibility("default"))) int VestoraNetworkDisconnected()
{
    if (!QCoreApplication::instance())
        return 0;
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return 0;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return info && info->reachability() == QNetworkInformation::Reachability::Disconnected ? 1 : 0;
}
