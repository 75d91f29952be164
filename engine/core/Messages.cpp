#include "engine/core/Messages.h"

#include "engine/core/SceneObject.h"

namespace engine {

void sendToHierarchy(SceneObject* node, std::string_view method, const MessageArg& arg, SendOptions options) {
    if (!node) return;
    node->sendMessage(method, arg, options);
    // Receivers may add or remove children: index from the end, re-checking the bound each time.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        if (i >= node->childCount()) continue;
        sendToHierarchy(node->child(i), method, arg, options);
    }
}

}  // namespace engine
