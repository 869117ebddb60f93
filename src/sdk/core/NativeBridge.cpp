/*
 * Forwards each bridge call straight to the static functions of the SDK core or the storage
 * manager and keeps no state of its own.
 */
#include "sdk/core/NativeBridge.h"

#include "sdk/core/KVSdkManager.h"
#include "sdk/tools/KVStorageManager.h"

namespace KVSDK {

void NativeBridge::initSDK(StartCallback onStart, TextCallback onReply) {
    KVSdkManager::Init(std::move(onStart), std::move(onReply));
}

// Answers arrive through the onReply given to initSDK; the callback passed here is not called.
void NativeBridge::request(const std::string& command, TextCallback) { KVSdkManager::JsonAPI(command); }

void NativeBridge::readFile(const std::string& name, TextCallback callback) {
    KVStorageManager::readFile(name, [callback](const std::optional<std::string>& text) {
        // A missing text arrives as "", just like an empty file.
        if (callback) callback(text.value_or(""));
    });
}

void NativeBridge::readFileChecked(const std::string& name, FileCallback callback) {
    KVStorageManager::readFileChecked(name, std::move(callback));
}

bool NativeBridge::writeFile(const std::string& name, const std::string& text) {
    return KVStorageManager::writeFile(name, text);
}

void NativeBridge::deleteFile(const std::string& name) { KVStorageManager::deleteFile(name); }

}  // namespace KVSDK
