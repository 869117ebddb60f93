#pragma once
// Base of objects kept by the PoolManager.
#include <string>

class ReuseImp {
  public:
    virtual ~ReuseImp() = default;
    virtual void init() = 0;
    virtual void reuse() = 0;
    virtual void unuse() = 0;
    virtual void dispose() { isDisposed = true; }

    std::string poolId;
    std::string poolKey;
    bool flagInPool = false;
    bool isDisposed = false;
};
