// The fake cadastre relay as a program, for trying the verification by hand:
//   fake_cadastre_relay [fixture folder] [port] [pause ms]
// It makes a test CA in a temporary folder, listens on 127.0.0.1 and answers
// each operation with "<operation>.xml" of the fixture folder. It prints what
// to put into the system configuration and where the CA lies, and runs until
// it is ended (Ctrl+C). With a pause, every reply trickles in one byte at a
// time with that pause after each (a stalled relay, for trying "Přerušit").
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "bank/services/FakeRelay.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
}

int main(int argc, char** argv)
{
    const std::string fixtures = argc > 1 ? argv[1] : VESTORA_TEST_DATA_DIR "/katastr";
    const unsigned port = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 8443;
    const std::string ns = "http://katastr.vestora.invalid/vyhledat/";
    char folder[] = "/tmp/fake-relay-XXXXXX";
    if (!::mkdtemp(folder)) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    loopback::TestPki pki(folder);
    fakerelay::FakeRelay relay(pki, ns, port);
    if (argc > 3)
        relay.SetDrip(std::atoi(argv[3]));
    for (const auto& [op, params] : fakerelay::FakeRelay::Parameters()) {
        std::ifstream in(fixtures + "/" + op + ".xml", std::ios::binary);
        std::stringstream body;
        body << in.rdbuf();
        if (!body.str().empty())
            relay.SetReply(op, body.str());
    }
    std::cout << "Fake cadastre relay on " << relay.Url() << "\n"
              << "Test CA: " << pki.CaFile() << "\n"
              << "System configuration (machine.ini):\n"
              << "[Software\\TARNEL-KVD\\Vestora\\Katastr]\nURL=" << relay.Url() << "\n"
              << "CA=" << pki.CaFile() << "\n"
              << std::flush;
    std::signal(SIGINT, [](int) { g_stop = 1; });
    std::signal(SIGTERM, [](int) { g_stop = 1; });
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return 0;
}
