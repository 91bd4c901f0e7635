#pragma once
// Sockets on 127.0.0.1 for the test servers: every one of them needs a TCP
// socket on a port the system picks, and the way to get one is the same.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// A TCP socket bound to 127.0.0.1 on a free port (SO_REUSEADDR when `reuse`);
// `port` gets the port, 0 when binding failed. The caller closes the socket.
inline int bindLoopback(int& port, bool reuse = false) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (reuse) {
        int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    return fd;
}

// A listening socket on 127.0.0.1 with a queue of `backlog`; `port` is 0 when it failed.
inline int listenLoopback(int& port, int backlog) {
    int fd = bindLoopback(port, true);
    if (port && ::listen(fd, backlog) != 0) port = 0;
    return fd;
}

// A port on 127.0.0.1 that nothing listened on a moment ago.
inline int freeLoopbackPort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

// The next connection waiting on the listening socket `fd` within `ms` milliseconds,
// or -1 when none came. The caller closes it.
inline int acceptWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return -1;
    return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
}
