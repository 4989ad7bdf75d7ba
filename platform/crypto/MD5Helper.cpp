#include "platform/crypto/MD5Helper.h"

#include "platform/crypto/Crypto.h"

namespace platform {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Number of continuation bytes a UTF-8 lead byte announces.
std::size_t Followers(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return 0;
}

// One '?' per non-ASCII character. A broken sequence gives one '?' for the bytes
// it has, and a stray continuation byte one of its own.
std::string ToAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        ++i;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        out.push_back('?');
        for (std::size_t n = IsContinuation(c) ? 0 : Followers(c);
             n > 0 && i < text.size() && IsContinuation(static_cast<unsigned char>(text[i])); --n) {
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string MD5Helper::CreateMD5(std::string_view input) {
    return Crypto::HexUpper(Crypto::Md5(Crypto::ToBytes(ToAscii(input))));
}

}  // namespace platform
