#pragma once
// An object that owns handlers on the message bus. isListenerValid says whether they may still run.
#include <memory>

class IEventListener {
  public:
    IEventListener() : listenerToken_(std::make_shared<char>(1)) {}
    IEventListener(const IEventListener&) : IEventListener() {}
    IEventListener& operator=(const IEventListener&) { return *this; }
    virtual ~IEventListener() { listenerToken_.reset(); }

    virtual bool isListenerValid() = 0;

    // Lets the bus tell a destroyed listener apart from a live one without touching it.
    std::weak_ptr<char> listenerToken() const { return listenerToken_; }

  private:
    std::shared_ptr<char> listenerToken_;
};
