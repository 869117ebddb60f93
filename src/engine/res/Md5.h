#pragma once
// MD5 digests as 32 lower-case hexadecimal digits (bundle content hashes, the framework's Util).
#include <string>

namespace engine {

class Md5 {
  public:
    static std::string hex(const std::string& bytes);
};

}  // namespace engine
