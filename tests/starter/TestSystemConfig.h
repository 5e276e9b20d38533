// A system configuration for one test: "Tarnel-KVD/machine.ini" in a
// temporary folder that $XDG_CONFIG_DIRS names while the object lives.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TestSystemConfig {
public:
    // text: the INI text (sections named by key path).
    TestSystemConfig(const std::string& folder, const std::string& text)
    {
        const char* old = std::getenv("XDG_CONFIG_DIRS");
        had = old != nullptr;
        if (had)
            saved = old;
        std::filesystem::create_directories(folder + "/Tarnel-KVD");
        std::ofstream(folder + "/Tarnel-KVD/machine.ini", std::ios::binary) << text;
        setenv("XDG_CONFIG_DIRS", folder.c_str(), 1);
    }
    ~TestSystemConfig()
    {
        if (had)
            setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_DIRS");
    }
    // The update server's section with host and port.
    static std::string UpdateServer(const std::string& host, unsigned port)
    {
        return "[Software\\TARNEL-KVD\\Vestora\\Aktualizace]\nServer=" + host + "\nPort=" + std::to_string(port) +
               "\n";
    }

private:
    bool had = false;
    std::string saved;
};
