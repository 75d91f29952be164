#pragma once
// Messages by method name: a sender names a method, and every component of the receiving object
// whose type registered a receiver of that name runs it inside the call.
#include <any>

namespace engine {

enum class SendOptions {
    RequireReceiver,      ///< log an error when no component receives the message
    DontRequireReceiver,  ///< components lacking the method are skipped silently
};

/// A message argument: empty for none. A receiver taking `const T&` accepts a T, a T* or a const T*.
using MessageArg = std::any;

}  // namespace engine
