/*
 * Holds the one installed host and a map of receivers keyed by object and method name. A message
 * from the host goes through deliver, which posts a task to the engine; that task looks the
 * receiver up and calls it. The map has no lock, so setting, removing and querying receivers
 * belong on the main thread.
 */
#include "engine/host/HostInterop.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/host/DesktopHost.h"

namespace engine {
namespace {
std::unique_ptr<HostInterop>& installed() {
    static std::unique_ptr<HostInterop> host = std::make_unique<DesktopHost>();
    return host;
}
// Receivers are touched on the main thread only; deliver() reaches them through Engine::post.
std::map<std::string, HostInterop::Receiver>& receivers() {
    static std::map<std::string, HostInterop::Receiver> r;
    return r;
}
// The line break keeps the two parts apart: "ab" + "c" and "a" + "bc" would both give "abc" if
// simply joined.
std::string receiverKey(const std::string& objectName, const std::string& method) {
    return objectName + "\n" + method;
}
}  // namespace

HostInterop& HostInterop::current() { return *installed(); }

void HostInterop::install(std::unique_ptr<HostInterop> host) {
    installed() = host ? std::move(host) : std::make_unique<DesktopHost>();
}

void HostInterop::setReceiver(const std::string& objectName, const std::string& method, Receiver receiver) {
    receivers()[receiverKey(objectName, method)] = std::move(receiver);
}

void HostInterop::removeReceiver(const std::string& objectName, const std::string& method) {
    receivers().erase(receiverKey(objectName, method));
}

bool HostInterop::hasReceiver(const std::string& objectName, const std::string& method) {
    return receivers().count(receiverKey(objectName, method)) > 0;
}

void HostInterop::deliver(const std::string& objectName, const std::string& method,
                          const std::string& message) {
    // The strings are captured by copy because the task outlives this call. The lookup happens
    // when the task runs, so a receiver set or removed in the meantime counts.
    Engine::instance().post([objectName, method, message] {
        auto it = receivers().find(receiverKey(objectName, method));
        // An empty function can be registered, and hasReceiver then reports true, but its messages
        // are dropped here.
        if (it == receivers().end() || !it->second) {
            Log::warn(str("host message for unknown receiver ", objectName, ".", method, " dropped"));
            return;
        }
        Receiver r = it->second;  // a receiver may replace itself while it runs
        r(message);
    });
}

void HostInterop::reset() {
    receivers().clear();
    install(nullptr);
}

}  // namespace engine
