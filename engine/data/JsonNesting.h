#pragma once
// How deeply arrays and objects nest in JSON text, found by a scan before parsing: parsed documents
// are walked recursively, so files nested past a limit are refused before they reach the parser.
#include <algorithm>
#include <string_view>

namespace engine {

/// The deepest nesting of arrays and objects in text (strings skipped); stops once past limit.
inline int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace engine
