// Makes every file write of this process fail, as a full disk or a quota
// does, for the rest of the scope: the file-size limit is set to a few bytes
// and the signal that would end the process is ignored, so a write beyond
// the limit fails with EFBIG.  Unlike folder rights this binds root too.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace vestora_test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes = 0)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Whether the limit is in force (a test asserts it).
    bool Active() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

}  // namespace vestora_test
