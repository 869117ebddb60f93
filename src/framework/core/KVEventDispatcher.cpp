#include "framework/core/KVEventDispatcher.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/core/Log.h"

KVEventDispatcher::Dispatcher& KVEventDispatcher::dispatcher() {
    static Dispatcher d(true);
    return d;
}

namespace {
using Node = std::shared_ptr<KVEventDispatcher::Dispatcher::EventNode>;
// Unlinks the stopped handlers and those of listeners gone into gone (destroyed by the caller later).
void prune(std::vector<Node>& n, std::vector<Node>& gone) {
    auto keep = std::stable_partition(
        n.begin(), n.end(), [](const auto& node) { return !node->stoped && !node->listenerAlive.expired(); });
    std::move(keep, n.end(), std::back_inserter(gone));
    n.erase(keep, n.end());
}
}  // namespace

KVEventDispatcher::Dispatcher::Dispatcher(bool isSync) : isSync(isSync) {}

void KVEventDispatcher::Dispatcher::RegisterEvent(const std::string& eventId, IEventListener* listener,
                                                  IEventHander handler) {
    if (isSync) return _RegisterEvent(eventId, listener, std::move(handler));
    std::lock_guard<std::recursive_mutex> lock(m_MapLock);
    _RegisterEvent(eventId, listener, std::move(handler));
}

void KVEventDispatcher::Dispatcher::RegisterCommonEvent(const std::string& eventId, IEventHander handler) {
    RegisterEvent(eventId, &Instance, std::move(handler));
}

void KVEventDispatcher::Dispatcher::RemoveEvent(IEventListener* listener) {
    if (isSync) return _RemoveEvent(listener);
    std::lock_guard<std::recursive_mutex> lock(m_MapLock);
    _RemoveEvent(listener);
}

void KVEventDispatcher::Dispatcher::RemoveCommonEvent() { RemoveEvent(&Instance); }

void KVEventDispatcher::Dispatcher::_RegisterEvent(const std::string& eventId, IEventListener* listener,
                                                   IEventHander handler) {
    if (!listener || !handler) return;
    auto& list = m_EventListeners[eventId];
    if (!list) list = std::make_shared<NodeList>();
    // Handlers of listeners gone since go now, not only when this event next fires (it may never).
    std::vector<Node> gone;
    if (list->walking == 0) prune(list->nodes, gone);
    auto node = std::make_shared<EventNode>();
    node->listener = listener;
    node->listenerAlive = listener->listenerToken();
    node->handler = std::move(handler);
    list->nodes.push_back(std::move(node));
}

void KVEventDispatcher::Dispatcher::_RemoveEvent(IEventListener* listener) {
    if (!listener) return;
    // The removed handlers are destroyed after the walk over the lists, in case one unregisters more.
    std::vector<Node> gone;
    for (auto& [id, list] : m_EventListeners) {
        bool any = false;
        for (auto& node : list->nodes) {
            if (node->listener == listener && !node->listenerAlive.expired()) node->stoped = any = true;
        }
        // A list in the middle of its delivery drops them when the delivery ends.
        if (!any) continue;
        if (list->walking == 0)
            prune(list->nodes, gone);
        else
            list->dirty = true;
    }
}

void KVEventDispatcher::Dispatcher::HandleEvent(const std::string& eventId, const std::any& data) {
    std::shared_ptr<NodeList> list;
    {
        auto it = m_EventListeners.find(eventId);
        if (it == m_EventListeners.end()) return;
        list = it->second;  // kept alive for the walk whatever the handlers do
    }
    ++list->walking;
    // Handlers appended during the walk are reached in the same walk: the size is read each time.
    for (size_t i = 0; i < list->nodes.size(); ++i) {
        std::shared_ptr<EventNode> node = list->nodes[i];
        if (!node->stoped && (node->listenerAlive.expired() || !node->listener->isListenerValid())) {
            node->stoped = true;
        }
        if (node->stoped) {
            node->listener = nullptr;
            node->handler = nullptr;
            list->dirty = true;
            continue;
        }
        IEventHander handler = node->handler;  // the node may be stopped while its handler runs
        try {
            handler(data);
        } catch (const std::exception& e) {
            engine::Log::error(engine::str("KVEventDispatcher: handler of ", eventId, " threw: ", e.what()));
        } catch (...) {
            engine::Log::error(engine::str("KVEventDispatcher: handler of ", eventId, " threw"));
        }
    }
    if (--list->walking == 0 && list->dirty) {
        list->dirty = false;
        auto& n = list->nodes;
        n.erase(std::remove_if(n.begin(), n.end(), [](const auto& node) { return node->stoped; }), n.end());
    }
}

void KVEventDispatcher::Dispatcher::DispatchEvent(const std::string& eventId, std::any data) {
    if (isSync) {
        m_Events.enqueue(Pair(eventId, std::move(data)));
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_LockObject);
    m_Events.enqueue(Pair(eventId, std::move(data)));
}

void KVEventDispatcher::Dispatcher::DispatchEventImm(const std::string& eventId, const std::any& data) {
    if (isSync) return HandleEvent(eventId, data);
    std::lock_guard<std::recursive_mutex> lock(m_MapLock);
    HandleEvent(eventId, data);
}

void KVEventDispatcher::Dispatcher::SwitchEvents() {
    if (isSync) {
        std::swap(m_Events, m_EventsMid);
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(m_LockObject);
    std::swap(m_Events, m_EventsMid);
}

void KVEventDispatcher::Dispatcher::Update() {
    SwitchEvents();
    // Events queued by handlers land in the front queue and wait for the next frame.
    while (m_EventsMid.size() > 0) {
        Pair p = m_EventsMid.dequeue();
        DispatchEventImm(p.first, p.second);
    }
}

void KVEventDispatcher::Dispatcher::reset() {
    m_Events.clear();
    m_EventsMid.clear();
    m_EventListeners.clear();
}
