#pragma once
// The host-interop interface: static calls into a class of the host platform, and replies that the
// host delivers by name to a receiver (object name + method name). One implementation is installed;
// the desktop build installs DesktopHost, which has no host classes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HostInterop {
  public:
    using Receiver = std::function<void(const std::string& message)>;
    virtual ~HostInterop() = default;

    // True when the host provides the class.
    virtual bool hasClass(const std::string& className) = 0;
    // Calls a static method of a host class with text arguments; false when the call could not be made.
    virtual bool callStatic(const std::string& className, const std::string& method,
                            const std::vector<std::string>& args) = 0;

    // The installed implementation (DesktopHost until another is installed).
    static HostInterop& current();
    static void install(std::unique_ptr<HostInterop> host);

    // Receivers that the host addresses by object and method name.
    static void setReceiver(const std::string& objectName, const std::string& method, Receiver receiver);
    static void removeReceiver(const std::string& objectName, const std::string& method);
    static bool hasReceiver(const std::string& objectName, const std::string& method);
    // Called by the host from any thread: the message reaches the receiver on the main thread during
    // the next frame's Completions phase; a message for an unknown receiver is logged and dropped.
    static void deliver(const std::string& objectName, const std::string& method, const std::string& message);

    // Drops every receiver and reinstalls DesktopHost (tests).
    static void reset();
};

}  // namespace engine
