#pragma once
// Base of everything that can be referred to across frames: scene objects, components, UI objects,
// panels. A WeakRef reads null once its object is destroyed (or marked destroyed).
#include <cstdint>
#include <memory>

namespace engine {

class Object {
  public:
    Object() : alive_(std::make_shared<char>(1)), id_(nextId()) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        dead_ = true;
        alive_.reset();
    }

    uint64_t objectId() const { return id_; }
    // Live until the destructor runs or markDestroyed is called (a pending end-of-frame destroy).
    bool isAlive() const { return !dead_; }
    void markDestroyed() {
        dead_ = true;
        if (alive_) *alive_ = 0;
    }
    std::weak_ptr<char> aliveToken() const { return alive_; }

  private:
    static uint64_t nextId() {
        static uint64_t counter = 0;
        return ++counter;
    }
    std::shared_ptr<char> alive_;  // shared with the refs; dead_ is the owner's own copy
    uint64_t id_;
    bool dead_ = false;
};

template <typename T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* obj) { reset(obj); }

    void reset(T* obj = nullptr) {
        ptr_ = obj;
        token_ = obj ? static_cast<const Object*>(obj)->aliveToken() : std::weak_ptr<char>();
        flag_ = obj ? token_.lock().get() : nullptr;
    }
    // The object, or null once it is destroyed. The flag is read only while its token lives (no
    // lock: the scene is single-threaded, and this runs for every ref on every frame).
    T* get() const {
        if (!ptr_ || token_.expired()) return nullptr;
        return *flag_ ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    // Asks for the object's alive flag and its first cache lines ahead of a read (for loops over many
    // refs). Only addresses are formed: the object may be gone.
    void prefetch(int lines = 1) const {
        if (flag_) __builtin_prefetch(flag_);
        if (ptr_) {
            const char* at = reinterpret_cast<const char*>(ptr_);
            for (int i = 0; i < lines; ++i) __builtin_prefetch(at + 64 * i);
        }
    }
    // True when this ref was set to the given object (even if it is gone now).
    bool refersTo(const void* obj) const { return ptr_ == obj; }

    template <typename U>
    WeakRef<U> cast() const {
        WeakRef<U> r;
        if (T* p = get()) r.reset(dynamic_cast<U*>(p));
        return r;
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
    const char* flag_ = nullptr;
};

}  // namespace engine
