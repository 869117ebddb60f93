/*
 * Files ad objects by class name and unit id, and tells them when the module's configuration has
 * succeeded. Objects bound before initialisation are marked by OnInitModule(), later ones while
 * binding.
 */
#include "sdk/ads/KVAdvBase.h"

namespace KVSDK {

void KVAdvBase::OnInitModule() {
    for (auto& [cls, byArg] : bindAdvObjectCache) {
        for (auto& [arg, obj] : byArg) {
            if (!obj->adBaseConfigSuccess()) obj->setAdBaseConfigSuccess(true);
        }
    }
}

void KVAdvBase::bindSubAdvObject(const std::shared_ptr<KVAdvObjectBase>& obj) {
    auto& inner = bindAdvObjectCache[obj->className()];
    // The first object bound for a class and id stays; a later one is not stored, though it may
    // still be marked below.
    if (!inner.count(obj->arg)) inner[obj->arg] = obj;
    if (configSuccess() && !obj->adBaseConfigSuccess()) obj->setAdBaseConfigSuccess(true);
}

std::shared_ptr<KVAdvObjectBase> KVAdvBase::boundObject(const std::string& className,
                                                        const std::string& arg) const {
    auto it = bindAdvObjectCache.find(className);
    if (it == bindAdvObjectCache.end()) return nullptr;
    auto jt = it->second.find(arg);
    return jt == it->second.end() ? nullptr : jt->second;
}

}  // namespace KVSDK
