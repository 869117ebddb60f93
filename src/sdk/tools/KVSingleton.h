#pragma once
// Lazily created SDK managers. The instance is stored before Init runs, so code reached from Init that
// asks for the same singleton gets the instance being built. KVSingletonRegistry::destroyAll ends them
// all in reverse order of creation (SDK shutdown and tests).
#include <atomic>
#include <functional>
#include <mutex>

namespace KVSDK {

class KVSingletonRegistry {
  public:
    static void add(std::function<void()> destroy);
    static void destroyAll();
};

template <typename T>
class KVSingleton {
  public:
    virtual ~KVSingleton() = default;
    virtual void Init() {}

    static T& Instance() {
        if (T* p = instance_.load(std::memory_order_acquire)) return *p;
        std::lock_guard<std::mutex> lock(syslock_);
        T* p = instance_.load(std::memory_order_acquire);
        if (!p) {
            p = new T();
            instance_.store(p, std::memory_order_release);
            KVSingletonRegistry::add([] { delete instance_.exchange(nullptr); });
            p->Init();
        }
        return *p;
    }
    static bool exists() { return instance_.load(std::memory_order_acquire) != nullptr; }

  private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex syslock_;
};

}  // namespace KVSDK
