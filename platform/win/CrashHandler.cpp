// Terminate and fatal-signal handlers writing the crash report.
#include "platform/win/CrashHandler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <typeinfo>

namespace platform {

namespace {

// Fixed storage filled at installation, because a signal handler must not allocate. Static memory
// starts zeroed and the copies stop one byte short, so the last byte stays the terminator.
char g_path[4096];
char g_version[64];
// One pair per thread, so a throw noted elsewhere does not replace the crashing thread's. The
// pointer is kept, not the text: the string must outlive the thread's use of it, as a literal
// does.
thread_local const char* t_throwFile = nullptr;
thread_local int t_throwLine = 0;
// After a stack overflow the normal stack has no room left for a handler, so OnSignal runs on this
// one.
char g_altStack[64 * 1024];

void Put(int fd, const char* s)
{
    if (!s)
        return;
    size_t n = std::strlen(s);
    // write may take only part of the text, so the rest is offered again; an error ends it
    // quietly, as there is nowhere left to report it.
    while (n > 0) {
        ssize_t w = ::write(fd, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

void PutNumber(int fd, long v)
{
    char buf[24];
    int i = sizeof buf - 1;
    buf[i] = 0;
    bool neg = v < 0;
    // Negated as unsigned, because the smallest long has no positive counterpart. The digits are
    // then filled in from the end of the buffer, with the sign last.
    unsigned long u = neg ? -static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        buf[--i] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (neg)
        buf[--i] = '-';
    Put(fd, buf + i);
}

int OpenReport()
{
    if (!g_path[0])
        return -1;
    return ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void WriteTail(int fd)
{
    if (t_throwFile) {
        Put(fd, "Throw site: ");
        Put(fd, t_throwFile);
        Put(fd, ":");
        PutNumber(fd, t_throwLine);
        Put(fd, "\n");
    }
    Put(fd, "Version: ");
    Put(fd, g_version);
    Put(fd, "\nBacktrace:\n");
    void* frames[64];
    // The symbols go straight to the descriptor, since backtrace_symbols would allocate its
    // result.
    int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
    Put(fd, "End of report\n");
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic error)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "signal";
    }
}

// g_inHandler keeps a second signal, raised while the report is being written, from truncating it.
// g_terminateWrote does the same for the SIGABRT that ends OnTerminate, which would otherwise
// replace the exception's report.
volatile sig_atomic_t g_inHandler = 0;
volatile sig_atomic_t g_terminateWrote = 0;

// The signal is blocked while its own handler runs, so the one raised at the end is delivered on
// return, and the process ends with the original signal as its status.
void OnSignal(int sig)
{
    if (!g_inHandler && !g_terminateWrote) {
        g_inHandler = 1;
        int fd = OpenReport();
        if (fd >= 0) {
            Put(fd, "Vestora crash report\nKind: fatal signal\nSignal: ");
            PutNumber(fd, sig);
            Put(fd, " ");
            Put(fd, SignalName(sig));
            Put(fd, "\n");
            WriteTail(fd);
            ::close(fd);
        }
    }
    // The default action (the handler was installed to reset itself).
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

// The current exception's type and text.
void WriteException(int fd)
{
    if (std::type_info* t = abi::__cxa_current_exception_type()) {
        Put(fd, "Exception type: ");
        int status = 0;
        // Demangling allocates: the terminate handler is no signal
        // handler, so the heap is still usable here.
        char* name = abi::__cxa_demangle(t->name(), nullptr, nullptr, &status);
        Put(fd, status == 0 && name ? name : t->name());
        std::free(name);
        Put(fd, "\n");
        // Rethrowing gives access to the object through its base class. It depends on the type
        // check above: a bare throw with no current exception would call terminate.
        try {
            throw;
        } catch (const std::exception& e) {
            Put(fd, "Exception: ");
            Put(fd, e.what());
            Put(fd, "\n");
        } catch (...) {
        }
    } else {
        Put(fd, "Exception type: none (terminate called)\n");
    }
}

void (*g_notice)() = nullptr;

void OnTerminate()
{
    // The report first: whatever the notice does afterwards (a message box
    // needs a working toolkit) cannot lose it.
    int fd = OpenReport();
    if (fd >= 0) {
        Put(fd, "Vestora crash report\nKind: unhandled exception\n");
        WriteException(fd);
        WriteTail(fd);
        ::close(fd);
        // Set only when a report was opened; otherwise the SIGABRT from abort still lets OnSignal
        // try one.
        g_terminateWrote = 1;
    }
    if (void (*notice)() = g_notice) {
        // Cleared before the call, so a notice that itself ends in terminate is not started again.
        g_notice = nullptr;
        try {
            notice();
        } catch (...) {
        }
    }
    std::abort();
}

}  // namespace

void InstallCrashHandler(const char* path, const char* version)
{
    std::strncpy(g_path, path ? path : "", sizeof g_path - 1);
    std::strncpy(g_version, version ? version : "", sizeof g_version - 1);
    // backtrace() loads its unwinder on first use; do that now, not in a
    // signal handler.
    void* warm[2];
    ::backtrace(warm, 2);
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ::sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // SA_ONSTACK selects the stack registered above; SA_RESETHAND restores the default action on
    // entry, so a repeat of the same fault inside the handler ends the process instead of looping.
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(sig, &sa, nullptr);
    std::set_terminate(OnTerminate);
}

void SetCrashNotice(void (*notice)()) { g_notice = notice; }

// The file is truncated on each report and g_terminateWrote stays unset, so a later crash writes
// its own report over this one.
bool WriteExceptionReport(const char* kind)
{
    int fd = OpenReport();
    if (fd < 0)
        return false;
    Put(fd, "Vestora crash report\nKind: ");
    Put(fd, kind);
    Put(fd, "\n");
    WriteException(fd);
    WriteTail(fd);
    ::close(fd);
    return true;
}

void NoteThrowSite(const char* file, int line)
{
    t_throwFile = file;
    t_throwLine = line;
}

const char* CrashReportPath() { return g_path; }

}  // namespace platform
