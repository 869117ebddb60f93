/*
 * Forwards static calls to one shared Dispatcher, which finds a handler list by event name and
 * runs it in registration order. DispatchEventImm runs the handlers inside the call, while
 * DispatchEvent stores the payload until Update swaps the two queues and empties the back one.
 * Handlers may register, remove or dispatch during a delivery, because removal then only marks
 * nodes.
 */
#pragma once
// The message bus: handlers registered by event name, immediate delivery or queued until the next
// frame's drain (Main's per-frame step).
#include <any>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/core/GQueue.h"
#include "framework/core/IEventHander.h"
#include "framework/core/IEventListener.h"

class KVEventDispatcher {
  public:
    class Dispatcher {
      public:
        struct EventNode {
            bool stoped = false;
            IEventListener* listener = nullptr;
            // Expires with the listener, so a delivery checks it before touching the raw pointer.
            std::weak_ptr<char> listenerAlive;
            IEventHander handler;
        };
        class CommonLisener : public IEventListener {
          public:
            bool isListenerValid() override { return true; }
        };

        // With isSync true both mutexes are skipped, so such a dispatcher, the shared one
        // included, must stay on one thread.
        explicit Dispatcher(bool isSync);

        void RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler);
        void RegisterCommonEvent(const std::string& eventId, IEventHander handler);
        void RemoveEvent(IEventListener* listener);
        void RemoveCommonEvent();
        void DispatchEvent(const std::string& eventId, std::any data);
        void DispatchEventImm(const std::string& eventId, const std::any& data);
        void Update();

        void _RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler);
        void _RemoveEvent(IEventListener* listener);
        void HandleEvent(const std::string& eventId, const std::any& data);
        void SwitchEvents();

        // Drops every handler and queued event (tests).
        void reset();

        // Owner of the common handlers, which RemoveCommonEvent therefore drops all together.
        CommonLisener Instance;

      private:
        using Pair = std::pair<std::string, std::any>;
        // Handlers of one event in registration order. Stopped nodes are unlinked when a delivery
        // reaches them, but only while no other delivery of the same event walks the list.
        struct NodeList {
            std::vector<std::shared_ptr<EventNode>> nodes;
            // Depth of nested deliveries, 2 when a handler fires its own event again; unlinking
            // waits for 0 so that the walks' indexes stay right.
            int walking = 0;
            bool dirty = false;
        };

        std::recursive_mutex m_LockObject;
        // Recursive because handlers run with it held and may call back into the dispatcher.
        std::recursive_mutex m_MapLock;
        GQueue<Pair> m_Events;
        // Events queued by handlers go to m_Events instead, so an event that queues itself again
        // cannot keep one Update looping.
        GQueue<Pair> m_EventsMid;
        std::unordered_map<std::string, std::shared_ptr<NodeList>> m_EventListeners;
        bool isSync;
    };

    static Dispatcher& dispatcher();

    static void RegisterEvent(const std::string& eventId, IEventListener* listener, IEventHander handler) {
        dispatcher().RegisterEvent(eventId, listener, std::move(handler));
    }
    static void RegisterCommonEvent(const std::string& eventId, IEventHander handler) {
        dispatcher().RegisterCommonEvent(eventId, std::move(handler));
    }
    static void RemoveEvent(IEventListener* listener) { dispatcher().RemoveEvent(listener); }
    static void RemoveCommonEvent() { dispatcher().RemoveCommonEvent(); }
    static void DispatchEvent(const std::string& eventId, std::any data = {}) {
        dispatcher().DispatchEvent(eventId, std::move(data));
    }
    static void DispatchEventImm(const std::string& eventId, const std::any& data = {}) {
        dispatcher().DispatchEventImm(eventId, data);
    }
    static void Update() { dispatcher().Update(); }
};
