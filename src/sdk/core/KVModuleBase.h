#pragma once
// Base of every SDK module: the configSuccess latch and the actions waiting for it.
#include <functional>
#include <string>
#include <vector>

namespace KVSDK {

class KVModuleBase {
  public:
    static inline const std::string TAG = "KVModuleBase";
    virtual ~KVModuleBase() = default;

    // Runs the construction steps (log, InitModule); the loader calls it right after creating a module.
    void construct(const std::string& fullClassName);
    const std::string& fullClassName() const { return fullClassName_; }

    bool configSuccess() const { return _configSuccess; }
    void setConfigSuccess(bool value);
    void OnInitWithAction(std::function<void()> action);

    virtual void InitModule() = 0;
    virtual void OnInitModule() = 0;

  private:
    bool _configSuccess = false;
    std::vector<std::function<void()>> initActionList;
    std::string fullClassName_;
};

}  // namespace KVSDK
