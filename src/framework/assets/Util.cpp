/*
 * Gives MD5 text for strings, byte buffers and whole files through engine::Md5; a file is read
 * fully into memory first, and one that can't be read throws instead of yielding a hash.
 */
#include "framework/assets/Util.h"

#include <stdexcept>

#include "engine/res/BundleLoader.h"
#include "engine/res/Md5.h"

std::string Util::md5(const std::string& text) { return engine::Md5::hex(text); }

std::string Util::md5Byte(const std::string& bytes) { return engine::Md5::hex(bytes); }

std::string Util::md5file(const std::string& path) {
    std::string bytes, error;
    if (!engine::BundleLoader::readFile(path, bytes, &error))
        throw std::runtime_error("md5file() fail, error:" + error);
    return engine::Md5::hex(bytes);
}
