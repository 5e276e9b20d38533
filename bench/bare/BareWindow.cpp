// The bare Qt window the start-up benchmark starts beside the program: a
// program of its own, linked with Qt alone, started the same way.  It shows
// a window of the program's size and, from the first pass of its message
// loop after the window has been painted, sends "END" to the status socket
// its argument names, as the program sends its status texts, then ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

namespace {

void SendEnd(const std::string& path)
{
    sockaddr_un addr{};
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    static const char kEnd[] = "END";
    (void)::sendto(fd, kEnd, sizeof kEnd, MSG_DONTWAIT | MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&addr),
                   sizeof addr);
    ::close(fd);
}

// An empty window that says when it has been painted the first time.
class Window : public QWidget {
public:
    explicit Window(std::string status) : m_status(std::move(status)) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (m_painted)
            return;
        m_painted = true;
        QTimer::singleShot(0, this, [this] {
            SendEnd(m_status);
            QTimer::singleShot(50, qApp, &QApplication::quit);
        });
    }

private:
    std::string m_status;
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string status = argc > 1 ? argv[1] : "";
    QApplication app(argc, argv);
    Window window(status);
    window.setWindowTitle("Vestora - Program pro oceňování nemovitostí");
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
