/*
 * Implements the bridge by passing commands to KVAndroidBridge and file work to
 * engine::DataFolder. The file methods give DataFolder the folder and the name and do not read
 * record_path, which initSDK fills. File callbacks run before the read method returns.
 */
#include "framework/services/AndroidBridge.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "framework/services/KVAndroidBridge.h"

std::string AndroidBridge::record_path;

void AndroidBridge::initSDK(StartCallback onStart, TextCallback onReply) {
    KVAndroidBridge::Init(std::move(onReply));
    record_path = engine::DataFolder::root() + "/" + RECORD_FOLDER + "/";
    std::error_code ec;
    // The error_code form reports a failure instead of throwing; a folder that already exists is
    // no error.
    std::filesystem::create_directories(record_path, ec);
    if (ec) engine::Log::error(engine::str("AndroidBridge: cannot create ", record_path, ": ", ec.message()));
    if (onStart) onStart(true);
}

// The callback is not kept or called; only the onReply of initSDK is handed to KVAndroidBridge.
void AndroidBridge::request(const std::string& command, TextCallback) { KVAndroidBridge::sendToSdk(command); }

std::string AndroidBridge::getCacheGameFile(const std::string& name) {
    return engine::DataFolder::pathOf(RECORD_FOLDER, name);
}

void AndroidBridge::readFile(const std::string& name, TextCallback callback) {
    // A read without a value arrives as "", just like an empty file; readFileChecked passes on the
    // full result.
    std::string text = engine::DataFolder::read(RECORD_FOLDER, name).value_or("");
    if (callback) callback(text);
}

void AndroidBridge::readFileChecked(const std::string& name, FileCallback callback) {
    engine::ReadResult r = engine::DataFolder::readChecked(RECORD_FOLDER, name);
    if (callback) callback(r);
}

bool AndroidBridge::writeFile(const std::string& name, const std::string& text) {
    if (!engine::DataFolder::write(RECORD_FOLDER, name, text)) {
        engine::Log::error("AndroidBridge.writeFile failed: " + name);
        return false;
    }
    return true;
}

void AndroidBridge::deleteFile(const std::string& name) { engine::DataFolder::remove(RECORD_FOLDER, name); }
