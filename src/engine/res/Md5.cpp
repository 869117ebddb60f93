/*
 * Hashes the bytes with OpenSSL and writes each digest byte as two digits, high half first, so the
 * byte 0x0a gives "0a".
 */
#include "engine/res/Md5.h"

#include <openssl/evp.h>

namespace engine {

std::string Md5::hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

}  // namespace engine
