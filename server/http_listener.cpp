/*
 * Maps port 0 to a system-chosen port and folds both kinds of bind failure into -1.
 */
#include "server/http_listener.h"

#include <sys/socket.h>

namespace backup {

int HttpListener::bindTo(const std::string& host, int port) {
    int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return -1;
    ::listen(svr_sock_, kBacklog);
    return bound;
}

}  // namespace backup
