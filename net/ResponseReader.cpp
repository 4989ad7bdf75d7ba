#include "net/ResponseReader.h"

namespace net {

std::string ResponseReader::Text(std::string_view bytes) {
    // The library's writer already knows how to replace bad sequences; its quoted
    // output read back is the text.
    std::string quoted = nlohmann::json(std::string(bytes))
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

bool ResponseReader::WithinDepth(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character never ends the string
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

nlohmann::json ResponseReader::Parse(std::string_view bytes) {
    std::string text = Text(bytes);
    if (!WithinDepth(text)) return nlohmann::json::value_t::discarded;
    return nlohmann::json::parse(text, nullptr, false);
}

void ResponseReader::OutOfRange(const char* key) {
    throw nlohmann::json::out_of_range::create(
        406, std::string("number out of range for member ") + key, nullptr);
}

}  // namespace net
