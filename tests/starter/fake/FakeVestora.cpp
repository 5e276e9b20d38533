// A stand-in for Vestora in the starter's tests: appends "started" and its
// arguments to the file $FAKE_VESTORA_LOG, then sends the texts of
// $FAKE_VESTORA_TEXTS ("|" between texts; "~N" pauses N milliseconds) on the
// status channel and ends.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/win/UserChannels.h"

int main(int argc, char** argv)
{
    if (const char* log = std::getenv("FAKE_VESTORA_LOG")) {
        std::ofstream out(log, std::ios::app);
        out << "started";
        for (int i = 1; i < argc; ++i)
            out << ' ' << argv[i];
        out << '\n';
    }
    platform::StatusSender sender;
    sender.Open();
    const char* texts = std::getenv("FAKE_VESTORA_TEXTS");
    std::string all = texts ? texts : "";
    std::size_t start = 0;
    while (!all.empty() && start <= all.size()) {
        std::size_t end = all.find('|', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string t = all.substr(start, end - start);
        if (!t.empty() && t[0] == '~')
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(t.c_str() + 1)));
        else
            sender.Send(t);
        start = end + 1;
    }
    return 0;
}
