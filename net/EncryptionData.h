#pragma once
// A prepared request body. The plain path fills only strData; an empty rsaEncKey
// means no signing headers are sent.

#include <string>

namespace net {

struct EncryptionData {
    std::string strData;    // the JSON text to send
    std::string rsaEncKey;  // s-encode-rsa
    std::string sign;       // s-encode-sign
    std::string strStamp;   // s-encode-timestamp
};

}  // namespace net
