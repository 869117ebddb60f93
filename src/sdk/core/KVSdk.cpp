/*
 * Registers the module classes, which must happen before KVSdkManager::Init looks them up, and
 * tears the SDK down in a fixed order, with the singletons last, after HTTP, timers and cached
 * state.
 */
#include "sdk/core/KVSdk.h"

#include "sdk/core/KVChannelInfo.h"
#include "sdk/core/KVJSBridge.h"
#include "sdk/core/KVModuleRegistry.h"
#include "sdk/modules/KVModuleCDK.h"
#include "sdk/modules/KVModuleDemo.h"
#include "sdk/tools/KVHttp.h"
#include "sdk/tools/KVLog.h"
#include "sdk/tools/KVSingleton.h"
#include "sdk/tools/KVTimerList.h"

namespace KVSDK {

void KVSdk::registerModules() {
    KVModuleRegistry::registerModule<KVModuleCDK>("KVModuleCDK");
    KVModuleRegistry::registerModule<KVModuleDemo>("KVModuleDemo");
}

void KVSdk::shutdown() {
    KVHttp::Shutdown();
    KVTimerList::clear();
    KVChannelInfo::reset();
    KVJSBridge::reset();
    KVSingletonRegistry::destroyAll();
}

}  // namespace KVSDK
