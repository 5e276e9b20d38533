#include "platform/net/Connectivity.h"

#include <QCoreApplication>
#include <QNetworkInformation>

#include <utility>

namespace net {

namespace {

std::function<bool()>& Override()
{
    static std::function<bool()> check;
    return check;
}

}  // namespace

std::function<bool()> SetOnlineCheck(std::function<bool()> check) { return std::exchange(Override(), std::move(check)); }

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
