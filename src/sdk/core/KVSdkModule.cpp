/*
 * Registers a module that also stores data as the storage delegate before its own initialisation
 * runs.
 */
#include "sdk/core/KVSdkModule.h"

#include "sdk/tools/KVStorageManager.h"

namespace KVSDK {

void KVSdkModule::InitModule() {
    if (auto* storage = dynamic_cast<KVStorageInterface*>(this)) {
        KVStorageManager::setStorageDelegate(storage, fullClassName());
    }
    InitSDKModule();
}

}  // namespace KVSDK
