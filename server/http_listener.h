#pragma once
// cpp-httplib's server with a deeper queue of connections waiting to be
// accepted. The library listens with room for only five, so a burst of
// players connecting at once would have the rest dropped by the kernel and
// retried a second later; this listens again on the bound socket with room
// for many, which Linux applies to the socket in place.
#include <httplib.h>

#include <string>

namespace backup {

class HttpListener : public httplib::Server {
public:
    static constexpr int kBacklog = 1024;
    // Binds to host:port (port 0: any free port); the port, or -1 when it cannot bind.
    int bindTo(const std::string& host, int port);
};

}  // namespace backup
