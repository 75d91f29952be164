#include "engine/core/Sequence.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() {
    // A failing sequence ends; the game runs on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("timed sequence ended by an error: ") + e.what());
    } catch (...) {
        Log::error("timed sequence ended by an unknown error");
    }
}

}  // namespace engine
