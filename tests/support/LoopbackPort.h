/*
 * Binds a TCP socket in the constructor and keeps its port number for building URLs; a listening
 * socket stays open until the destructor.
 */
#pragma once
// A socket bound to a free loopback port: listening (connections wait, nothing answers) or closed
// again (connections are refused).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class LoopbackPort {
  public:
    explicit LoopbackPort(bool listening = true) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero from the empty braces, which lets the system pick a free one;
        // getsockname then reads back which.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (listening) {
            listen(fd_, 8);
        } else {
            close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackPort() {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor a second time.
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path = "/x") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
};
