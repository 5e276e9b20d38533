#include "platform/net/Connectivity.h"

#include <QCoreApplication>
#include <QNetworkInformation>

namespace net {

namespace {

std::function<bool()>& Override()
{
    static std::function<bool()> check;
    return check;
}

}  // namespace

void SetOnlineCheck(std::function<bool()> check) { Override() = std::move(check); }

bool IsOnline()
{
    if (Override())
        return Override()();
    if (!QCoreApplication::instance())
        return true;
    if (!QNetworkInformation::instance() &&
        !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return true;
    const QNetworkInformation* info = QNetworkInformation::instance();
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace net
