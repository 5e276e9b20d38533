#include "platform/net/Connectivity.h"

#include <dlfcn.h>

#include <string>
#include <utility>

#include "platform/win/Paths.h"

namespace net {

namespace {

std::function<bool()>& Override()
{
    static std::function<bool()> check;
    return check;
}

using TDisconnected = int (*)();

// The network information module beside the program, loaded at the first
// question; null when it is not there or cannot be loaded (no backend).
TDisconnected NetworkStateModule()
{
    static const TDisconnected disconnected = []() -> TDisconnected {
        const std::string dir = platform::ExecutableDir();
        if (dir.empty())
            return nullptr;
        void* module = ::dlopen((dir + kNetworkStateModule).c_str(), RTLD_NOW | RTLD_LOCAL);
        return module ? reinterpret_cast<TDisconnected>(::dlsym(module, "VestoraNetworkDisconnected")) : nullptr;
    }();
    return disconnected;
}

}  // namespace

std::function<bool()> SetOnlineCheck(std::function<bool()> check) { return std::exchange(Override(), std::move(check)); }

bool IsOnline()
{
    if (Override())
        return Override()();
    const TDisconnected disconnected = NetworkStateModule();
    return !disconnected || disconnected() == 0;
}

}  // namespace net
