#include "net/ResponseReader.h"

namespace net {

void ResponseReader::OutOfRange(const char* key) {
    throw nlohmann::json::out_of_range::create(
        406, std::string("number out of range for member ") + key, nullptr);
}

}  // namespace net
