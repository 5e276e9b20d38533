// The loopback servers of the tests: a stopped server keeps its port, so
// that nothing else on the machine (another test command's server) takes it
// before the server listens there again.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/net/LoopbackServers.h"

namespace {

// 0 when the call succeeded, else its errno: a connection to the port, or a
// socket of someone else bound to it.
int LoopbackTestOnPort(unsigned port, bool connectTo)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<unsigned short>(port));
    const int r = connectTo ? ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a)
                            : ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    const int err = r == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

TEST(LoopbackServer, AStoppedServerKeepsItsPortUntilItListensAgain)
{
    loopback::SmtpServer server(nullptr);
    const unsigned port = server.Port();
    ASSERT_NE(port, 0u);
    EXPECT_EQ(LoopbackTestOnPort(port, true), 0);

    server.Stop();
    // Nobody answers, and nobody else can take the port.
    EXPECT_EQ(LoopbackTestOnPort(port, true), ECONNREFUSED);
    EXPECT_EQ(LoopbackTestOnPort(port, false), EADDRINUSE);

    server.Restart();
    EXPECT_EQ(server.Port(), port);
    EXPECT_EQ(LoopbackTestOnPort(port, true), 0);
    EXPECT_EQ(LoopbackTestOnPort(port, false), EADDRINUSE);
}

}  // namespace
