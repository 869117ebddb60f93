#pragma once
// An HTTP server on 127.0.0.1 for tests: routes are set before start(); stops when destroyed.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

class LoopbackServer {
  public:
    httplib::Server& server() { return server_; }

    // Binds a free port and serves on a background thread; returns false when it could not start.
    bool start() {
        server_.set_keep_alive_max_count(1);  // no idle connection delays stop()
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        for (int i = 0; i < 200 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return server_.is_running();
    }
    ~LoopbackServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};
