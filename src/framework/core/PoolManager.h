/*
 * Hands out ReuseImp objects by id and key, taking an idle one first and building a new one if the
 * limits allow. get() marks an object as in use and put() returns it, so the two must be paired
 * for the counts to hold. The limits belong to the id, but they are applied to each key's stack
 * separately.
 */
#pragma once
// Pools of ReuseImp objects by pool id and key, with a per-id limit and an overload switch.
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/core/GQueue.h"
#include "framework/core/ReuseImp.h"

class PoolManager {
  public:
    struct PoolConfig {
        // Bounds the idle objects in put(), and also the total in get() when bOverload is false.
        int maxCount = 0;
        // When true, get() creates objects past maxCount; put() still caches no more than
        // maxCount.
        bool bOverload = false;
    };

    class PoolStack {
      public:
        explicit PoolStack(std::string key) : m_poolKey(std::move(key)) {}
        void push(std::shared_ptr<ReuseImp> t) { m_queue.enqueue(std::move(t)); }
        template <typename T>
        std::shared_ptr<T> pop() {
            return std::dynamic_pointer_cast<T>(m_queue.dequeue());
        }
        template <typename T>
        std::shared_ptr<T> get(int index) const {
            return std::dynamic_pointer_cast<T>(m_queue.indexOf(index));
        }
        void retain();
        void release();
        int length() const { return m_queue.size(); }
        int referenceCount() const { return m_referenceCount; }
        // Objects in use plus idle ones, so 3 handed out and 2 cached make 5.
        int totalCount() const { return m_referenceCount + length(); }

      private:
        friend class PoolManager;
        GQueue<std::shared_ptr<ReuseImp>> m_queue{16, true};
        int m_referenceCount = 0;
        double m_lastUseTime = 0;
        std::string m_poolKey;
    };

    static PoolManager& Inst();

    void register_(const std::string& poolId, int maxCount, bool overload);

    template <typename T>
    std::shared_ptr<T> get(const std::string& poolId, const std::string& poolKey = "") {
        static_assert(std::is_base_of_v<ReuseImp, T>);
        ensureConfig(poolId);
        const std::string key = poolKey.empty() ? kDefaultKey : poolKey;
        PoolStack& stack = _getPool(poolId, key);
        std::shared_ptr<T> obj;
        if (stack.length() > 0) {
            auto any = stack.m_queue.dequeue();
            obj = std::dynamic_pointer_cast<T>(any);
            if (!obj) return nullptr;  // another class under this id and key
            // A recycled object gets reuse(), a new one init(); neither gets both in the same
            // call.
            obj->reuse();
        } else {
            const PoolConfig& cfg = poolConfigs[poolId];
            // The stack is empty here, so the total is the number in use: with maxCount 3, no
            // overload and 3 out, the caller gets null and must handle it.
            if (!cfg.bOverload && stack.totalCount() >= cfg.maxCount) return nullptr;
            obj = std::make_shared<T>();
            // put() finds the way back through these two fields and refuses an object where either
            // is empty. They are set before init() so that it can read them.
            obj->poolId = poolId;
            obj->poolKey = key;
            obj->init();
        }
        stack.retain();
        obj->flagInPool = false;
        return obj;
    }

    bool put(const std::shared_ptr<ReuseImp>& reuseNode);
    void clean(const std::string& poolId = "", const std::string& poolKey = "");
    void debugInfo();
    PoolStack& _getPool(const std::string& poolId, const std::string& poolKey);
    // Drops every pool and config (tests).
    void reset();

  private:
    // Stands in for an empty key, which put() would reject.
    static constexpr const char* kDefaultKey = "__default_pool_key__";
    void ensureConfig(const std::string& poolId);

    std::map<std::string, std::map<std::string, std::unique_ptr<PoolStack>>> pools;
    std::map<std::string, PoolConfig> poolConfigs;
};
