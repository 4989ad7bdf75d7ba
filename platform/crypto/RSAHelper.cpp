/*
 * Chains three Crypto calls, bytes, RSA, then Base64; random padding makes equal inputs encrypt
 * differently.
 */
#include "platform/crypto/RSAHelper.h"

#include "platform/crypto/Crypto.h"

namespace platform {

std::string RSAHelper::Encrypt(std::string_view data, std::string_view xmlPublicKey) {
    return Crypto::Base64Encode(Crypto::RsaEncrypt(Crypto::ToBytes(data), xmlPublicKey));
}

}  // namespace platform
