// Whether the computer is online, as the system's network information
// tells it: only a backend that reports the network as disconnected makes
// the answer false; without a backend (or before any application object
// exists) the computer counts as online and the exchange itself tells.
// The system's network information is a module beside the program
// (kNetworkStateModule), loaded at the first question; without it there is
// no backend.
#pragma once

#include <functional>

namespace net {

inline constexpr const char* kNetworkStateModule = "NetworkState.so";

bool IsOnline();

// Replaces the system's answer (tests); none restores it. Answers the
// check it replaces.
std::function<bool()> SetOnlineCheck(std::function<bool()> check);

}  // namespace net
