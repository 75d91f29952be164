#pragma once
// Whether text can go into JSON text as a string. JSON text holds only valid UTF-8, and the writer
// throws on anything else; the writer is the judge, so that whatever passes can be written.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

inline bool jsonWritable(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace engine
