/*
 * Static calls go through the singleton to the current delegate, which is the built-in
 * KVCacheStorage until another one is set.
 */
#include "sdk/tools/KVStorageManager.h"

#include "sdk/tools/KVCacheStorage.h"
#include "sdk/tools/KVLog.h"

namespace KVSDK {

KVStorageManager::KVStorageManager() : default_(std::make_unique<KVCacheStorage>()) {
    delegate_ = default_.get();
}

std::string KVStorageManager::getStorage(const std::string& key, const std::string& def) {
    auto v = Instance().delegate_->hook_getStorage(key);
    // An empty stored value counts as missing and gives def as well.
    return v && !v->empty() ? *v : def;
}

bool KVStorageManager::setStorage(const std::string& key, const std::string& value) {
    return Instance().delegate_->hook_setStorage(key, value);
}

void KVStorageManager::readFile(const std::string& file, KVStorageInterface::ReadAction action) {
    Instance().delegate_->hook_readFile(file, std::move(action));
}

void KVStorageManager::readFileChecked(const std::string& file,
                                       KVStorageInterface::CheckedReadAction action) {
    Instance().delegate_->hook_readFileChecked(file, std::move(action));
}

bool KVStorageManager::writeFile(const std::string& file, const std::string& data) {
    return Instance().delegate_->hook_writeFile(file, data);
}

void KVStorageManager::deleteFile(const std::string& file) { Instance().delegate_->hook_deleteFile(file); }

void KVStorageManager::setStorageDelegate(KVStorageInterface* delegate, const std::string& className) {
    auto& self = Instance();
    // Only the first replacement takes effect: once delegate_ differs from the default, later
    // calls are ignored, as is a null delegate.
    if (!delegate || self.delegate_ != self.default_.get()) return;
    KVLog::logInfo(TAG, "设置存档module:" + className);
    // Just the pointer is kept and this class does not delete it, so the delegate must outlive its
    // use here.
    self.delegate_ = delegate;
}

KVStorageInterface* KVStorageManager::storageDelegate() { return Instance().delegate_; }

}  // namespace KVSDK
