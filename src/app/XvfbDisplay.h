#pragma once
// Gives a test or benchmark an X display: the one in DISPLAY, or a private Xvfb started for the test.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

class XvfbDisplay {
  public:
    // False with a reason when no display can be had.
    bool start(std::string& why) {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) return true;
        int first = 140 + static_cast<int>(getpid() % 400);
        for (int n = first; n < first + 30; ++n) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st;
            if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            pid_ = fork();
            if (pid_ == 0) {
                std::string disp = ":" + std::to_string(n);
                freopen("/dev/null", "w", stderr);
                freopen("/dev/null", "w", stdout);
                // -terminate: the server goes away with its last client, even if this process dies.
                execlp("Xvfb", "Xvfb", disp.c_str(), "-screen", "0", "1280x1280x24", "-nolisten", "tcp",
                       "-terminate", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 100; ++i) {
                if (stat(sock.c_str(), &st) == 0) {
                    setenv("DISPLAY", (":" + std::to_string(n)).c_str(), 1);
                    return true;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            stop();
            why = "Xvfb could not start (is it installed? scripts/setup.sh installs it)";
            return false;
        }
        why = "no free X display number";
        return false;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            unsetenv("DISPLAY");
        }
    }
    ~XvfbDisplay() { stop(); }

  private:
    pid_t pid_ = -1;
};
