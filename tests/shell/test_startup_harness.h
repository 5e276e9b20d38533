// Runs the built program in a world of its own: a program folder that links
// the built files, and private data, configuration, temporary and runtime
// folders.  Message boxes of the run go to a log file (one line each).
#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

#include "platform/win/UserChannels.h"
#include "support/ChildWait.h"

namespace vestora_test {

inline std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

inline void WriteText(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Lines of the message-box log.
inline std::vector<std::string> LogLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadText(path));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// The boxes of a run other than the main window's question before it closes
// with documents open (which the log answers with Yes).
inline std::vector<std::string> UnexpectedBoxes(const std::string& path)
{
    std::vector<std::string> lines;
    for (const std::string& line : LogLines(path))
        if (line.find("Chcete opravdu zav") == std::string::npos)
            lines.push_back(line);
    return lines;
}

class ProgramWorld {
public:
    ProgramWorld()
    {
        // The world's sockets live under its root: a temporary folder too
        // deep for a socket's name (a build in a deep folder) gives way to
        // /tmp.
        const char* tmp = std::getenv("TMPDIR");
        std::string parent = tmp && *tmp ? tmp : "/tmp";
        if (parent.size() > 48)
            parent = "/tmp";
        std::string base = parent + "/world-XXXXXX";
        if (!mkdtemp(base.data()))
            return;
        root = base + "/";
        program = root + "program/";
        data = root + "data";
        config = root + "config";
        temp = root + "tmp";
        runtime = root + "run";
        boxes = root + "boxes.log";
        for (const std::string& d : {program, data, config, temp, runtime})
            mkdir(d.c_str(), 0700);
        // The program folder: the built program, its database and the standard
        // equipment texts, linked.
        const std::string built = VESTORA_PROGRAM_DIR;
        for (const char* f : {"Vestora", "Lexikon.db", "Evyb_own.dat"}) {
            const std::string from = built + "/" + f, to = program + f;
            if (link(from.c_str(), to.c_str()) != 0) {
                std::string cmd = "cp '" + from + "' '" + to + "'";
                (void)!std::system(cmd.c_str());
            }
        }
    }
    ~ProgramWorld()
    {
        for (pid_t pid : m_started) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (!root.empty()) {
            std::string cmd = "chattr -R -i '" + root + "' 2>/dev/null; chmod -R u+rwx '" + root +
                              "' 2>/dev/null; rm -rf '" + root + "'";
            (void)!std::system(cmd.c_str());
        }
    }

    std::string Executable() const { return program + "Vestora"; }
    std::string DataFolder() const { return data + "/Tarnel-KVD/Vestora QZ/"; }
    std::string StatusPath() const { return runtime + "/VestoraMailSlot"; }

    // Starts the program with the arguments; answers its process id.
    // Everything the child needs is made before the fork: between fork and
    // exec a threaded process may only make plain system calls.
    pid_t Start(const std::vector<std::string>& args, const std::string& cwd = std::string())
    {
        std::vector<std::string> env;
        const char* overridden[] = {"XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "TMPDIR=",
                                    "QT_QPA_PLATFORM=", "VESTORA_MESSAGE_LOG="};
        for (char** e = environ; e && *e; ++e) {
            bool skip = false;
            for (const char* o : overridden)
                skip = skip || std::strncmp(*e, o, std::strlen(o)) == 0;
            if (!skip)
                env.push_back(*e);
        }
        env.push_back("XDG_DATA_HOME=" + data);
        env.push_back("XDG_CONFIG_HOME=" + config);
        env.push_back("XDG_RUNTIME_DIR=" + runtime);
        env.push_back("TMPDIR=" + temp);
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("VESTORA_MESSAGE_LOG=" + boxes);
        for (const std::string& e : extraEnv)
            env.push_back(e);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = Executable();
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        argv.push_back(exe.data());
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const char* dir = cwd.empty() ? nullptr : cwd.c_str();

        pid_t pid = fork();
        if (pid == 0) {
            if (dir && chdir(dir) != 0)
                _exit(126);
            int devnull = open("/dev/null", O_WRONLY);
            if (devnull >= 0) {
                dup2(devnull, 1);
                dup2(devnull, 2);
            }
            execve(exe.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        if (pid > 0)
            m_started.push_back(pid);
        return pid;
    }

    // Waits for the process to end: its exit code, or -1 (after killing
    // it) when it did not end in time.
    int Wait(pid_t pid, std::chrono::milliseconds timeout)
    {
        int status = 0;
        const bool ended = WaitForChild(pid, status, timeout);
        forget(pid);
        if (!ended)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Asks the program to end as the desktop does at log-out.
    int Stop(pid_t pid, std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        kill(pid, SIGTERM);
        return Wait(pid, timeout);
    }

    void Kill(pid_t pid)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        forget(pid);
    }

    // The runtime folder the program uses, seen from this process.
    struct RuntimeScope {
        explicit RuntimeScope(const std::string& dir)
        {
            const char* old = std::getenv("XDG_RUNTIME_DIR");
            had = old != nullptr;
            if (old)
                previous = old;
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        }
        ~RuntimeScope()
        {
            if (had)
                setenv("XDG_RUNTIME_DIR", previous.c_str(), 1);
            else
                unsetenv("XDG_RUNTIME_DIR");
        }
        std::string previous;
        bool had = false;
    };

    std::string root, program, data, config, temp, runtime, boxes;
    // More of the environment of the next starts ("NAME=value").
    std::vector<std::string> extraEnv;

private:
    void forget(pid_t pid)
    {
        for (size_t i = 0; i < m_started.size(); ++i)
            if (m_started[i] == pid) {
                m_started.erase(m_started.begin() + static_cast<long>(i));
                return;
            }
    }
    std::vector<pid_t> m_started;
};

// Receives status datagrams until "END", the count, or the timeout.
inline std::vector<std::string> ReceiveStatus(platform::StatusReceiver& receiver, size_t count,
                                              std::chrono::milliseconds timeout)
{
    std::vector<std::string> got;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (got.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        auto text = receiver.Receive(left);
        if (!text)
            break;
        got.push_back(*text);
        if (*text == "END")
            break;
    }
    return got;
}

}  // namespace vestora_test
