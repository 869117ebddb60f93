#include "sdk/tools/KVCacheStorage.h"

#include "sdk/tools/KVDataFolder.h"

namespace KVSDK {

std::optional<std::string> KVCacheStorage::hook_getStorage(const std::string& key) {
    return KVDataFolder::readText("kvsdk", key);
}
bool KVCacheStorage::hook_setStorage(const std::string& key, const std::string& data) {
    return KVDataFolder::writeText("kvsdk", key, data);
}
void KVCacheStorage::hook_readFile(const std::string& file, ReadAction action) {
    auto text = KVDataFolder::readText("game", file);
    if (action) action(text);
}
bool KVCacheStorage::hook_writeFile(const std::string& file, const std::string& data) {
    return KVDataFolder::writeText("game", file, data);
}
void KVCacheStorage::hook_deleteFile(const std::string& file) { KVDataFolder::remove("game", file); }

}  // namespace KVSDK
