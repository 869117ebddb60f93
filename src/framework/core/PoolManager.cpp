/*
 * Keeps idle ReuseImp objects in stacks found by pool id and then key. put() takes an object back
 * after checking its id, key, config and pool flag, while clean() disposes idle ones. Each stack
 * also counts the objects handed out, raised by retain() and lowered by release().
 */
#include "framework/core/PoolManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
double now() { return engine::Engine::instance().clock().time(); }
}  // namespace

void PoolManager::PoolStack::retain() {
    ++m_referenceCount;
    m_lastUseTime = now();
}

void PoolManager::PoolStack::release() {
    --m_referenceCount;
    m_lastUseTime = now();
}

PoolManager& PoolManager::Inst() {
    static PoolManager mgr;
    return mgr;
}

// The first registration wins. An id must be registered before its first get(), which otherwise
// fixes the default limits for it.
void PoolManager::register_(const std::string& poolId, int maxCount, bool overload) {
    if (poolConfigs.count(poolId)) {
        engine::Log::error("poolId已存在:" + poolId);
        return;
    }
    poolConfigs[poolId] = PoolConfig{maxCount, overload};
}

void PoolManager::ensureConfig(const std::string& poolId) {
    if (poolConfigs.count(poolId)) return;
    engine::Log::info("PoolManager.get class is not register. poolId:" + poolId);
    // An unregistered id still works: up to 1000 idle objects per key, and no limit on creation.
    register_(poolId, 1000, true);
}

PoolManager::PoolStack& PoolManager::_getPool(const std::string& poolId, const std::string& poolKey) {
    auto& slot = pools[poolId][poolKey];
    if (!slot) slot = std::make_unique<PoolStack>(poolKey);
    return *slot;
}

bool PoolManager::put(const std::shared_ptr<ReuseImp>& node) {
    if (!node) {
        engine::Log::warn("PoolManager.put node is nil!");
        return false;
    }
    if (node->poolId.empty()) {
        engine::Log::warn("PoolManager.put poolId not found!");
        return false;
    }
    if (node->poolKey.empty()) {
        engine::Log::warn("PoolManager.put poolKey not found!");
        return false;
    }
    const std::string& id = node->poolId;
    const std::string& key = node->poolKey;
    auto cfg = poolConfigs.find(id);
    if (cfg == poolConfigs.end()) {
        engine::Log::warn("PoolManager.put config not found! poolId:[" + id + "] key:[" + key + "]");
        return false;
    }
    // Storing an object twice would hand it to two users later, so the flag stops the second put.
    if (node->flagInPool) {
        engine::Log::warn("PoolManager.put obj is already in pool![" + id + "] key:[" + key + "]");
        return false;
    }
    // Runs before the limit check, so an object that ends up disposed has been through unuse()
    // too.
    node->unuse();
    PoolStack& stack = _getPool(id, key);
    // Only idle objects count here. With maxCount 2 and two cached, a third is disposed, yet put()
    // still returns true.
    if (stack.length() < cfg->second.maxCount) {
        node->flagInPool = true;
        stack.push(node);
    } else {
        engine::Log::warn("PoolManager.put pool:[" + id + "] key:[" + key + "] is full!");
        node->dispose();
    }
    // The object has left use whether it was cached or disposed, so the count drops in both cases.
    stack.release();
    return true;
}

// An empty argument matches everything: an id alone clears all its keys. Objects in use and the
// reference counts are untouched.
void PoolManager::clean(const std::string& poolId, const std::string& poolKey) {
    for (auto& [id, keys] : pools) {
        if (!poolId.empty() && id != poolId) continue;
        for (auto& [key, stack] : keys) {
            if (!poolKey.empty() && key != poolKey) continue;
            while (stack->length() > 0) {
                auto obj = stack->m_queue.dequeue();
                if (obj) {
                    obj->flagInPool = false;
                    obj->dispose();
                }
            }
        }
    }
}

void PoolManager::debugInfo() {
    engine::Log::info("\n------ debug PoolManager ------");
    for (auto& [id, keys] : pools) {
        for (auto& [key, stack] : keys) {
            engine::Log::info(engine::str("pool:", id, "    key:", key, "    cached:", stack->length(),
                                          "    used:", stack->referenceCount()));
        }
    }
    engine::Log::info("\n------ debug pool class info ------");
}

void PoolManager::reset() {
    // Drops the manager's references without calling dispose(); clean() does that.
    pools.clear();
    poolConfigs.clear();
}
