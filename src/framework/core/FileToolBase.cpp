/*
 * Reads and writes whole files with standard streams and handles folders through std::filesystem
 * calls that fill an error code instead of throwing. Writing does not create missing parent
 * folders, so createDir has to come first.
 */
#include "framework/core/FileToolBase.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

std::string FileToolBase::getRecordPathRoot() { return engine::DataFolder::root(); }

void FileToolBase::writeAllText(const std::string& file, const std::string& data) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        engine::Log::error("FileToolBase.writeAllText: cannot write " + file);
        return;
    }
    out << data;
}

std::string FileToolBase::readAllText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives the same result as an empty one.
    if (!in) return "";
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void FileToolBase::deleteFile(const std::string& file) {
    std::error_code ec;
    // A missing file is no error for remove, and ec keeps other failures from throwing.
    std::filesystem::remove(file, ec);
}

bool FileToolBase::existsDir(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

void FileToolBase::createDir(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) engine::Log::error("FileToolBase.createDir: " + path + ": " + ec.message());
}
