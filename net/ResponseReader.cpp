#include "net/ResponseReader.h"

#include "core/JsonText.h"

namespace net {

std::string ResponseReader::Text(std::string_view bytes) {
    // The library's writer already knows how to replace bad sequences; its quoted
    // output read back is the text.
    std::string quoted = nlohmann::json(std::string(bytes))
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

nlohmann::json ResponseReader::Parse(std::string_view bytes) {
    return core::JsonText::Parse(Text(bytes));
}

void ResponseReader::RequireObject(const nlohmann::json& j, const char* what) {
    if (!j.is_object())
        throw nlohmann::json::type_error::create(302, std::string(what) + " must be an object",
                                                 nullptr);
}

void ResponseReader::OutOfRange(const char* key) {
    throw nlohmann::json::out_of_range::create(
        406, std::string("number out of range for member ") + key, nullptr);
}

}  // namespace net
