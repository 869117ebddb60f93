#pragma once
// Base of the advertisement-provider modules: the ad objects of the module by class name and unit id.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/KVAdvObjectBase.h"
#include "sdk/core/KVModuleBase.h"

namespace KVSDK {

class KVAdvBase : public KVModuleBase {
  public:
    // One ad object class of the module: its simple name and how to make one.
    struct ObjectType {
        std::string name;
        std::function<std::shared_ptr<KVAdvObjectBase>()> create;
    };
    virtual std::vector<ObjectType> getTypesFromAdvObject() { return {}; }
    void OnInitModule() override;
    void bindSubAdvObject(const std::shared_ptr<KVAdvObjectBase>& obj);
    std::shared_ptr<KVAdvObjectBase> boundObject(const std::string& className, const std::string& arg) const;

    std::map<std::string, std::map<std::string, std::shared_ptr<KVAdvObjectBase>>> bindAdvObjectCache;
};

}  // namespace KVSDK
