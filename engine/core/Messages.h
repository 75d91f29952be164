#pragma once
// Messages to a whole hierarchy.
#include <string_view>

#include "engine/core/Message.h"

namespace engine {

class SceneObject;

/// Sends to node's own object first, then to each child from the last to the first, recursively.
/// Absent node → nothing.
void sendToHierarchy(SceneObject* node, std::string_view method, const MessageArg& arg = {},
                     SendOptions options = SendOptions::DontRequireReceiver);

}  // namespace engine
