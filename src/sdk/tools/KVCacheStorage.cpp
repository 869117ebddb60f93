/*
 * Maps each storage hook onto one engine::DataFolder call, keeping SDK entries and game files
 * apart by folder name. The write hooks pass on the folder's result.
 */
#include "sdk/tools/KVCacheStorage.h"

#include "engine/io/DataFolder.h"

namespace KVSDK {

std::optional<std::string> KVCacheStorage::hook_getStorage(const std::string& key) {
    return engine::DataFolder::read("kvsdk", key);
}
bool KVCacheStorage::hook_setStorage(const std::string& key, const std::string& data) {
    return engine::DataFolder::write("kvsdk", key, data);
}
void KVCacheStorage::hook_readFile(const std::string& file, ReadAction action) {
    // The read is done in place, so the action runs before this method returns; an empty action is
    // skipped.
    auto text = engine::DataFolder::read("game", file);
    if (action) action(text);
}
void KVCacheStorage::hook_readFileChecked(const std::string& file, CheckedReadAction action) {
    engine::ReadResult r = engine::DataFolder::readChecked("game", file);
    if (action) action(r);
}
bool KVCacheStorage::hook_writeFile(const std::string& file, const std::string& data) {
    return engine::DataFolder::write("game", file, data);
}
void KVCacheStorage::hook_deleteFile(const std::string& file) { engine::DataFolder::remove("game", file); }

}  // namespace KVSDK
