/*
 * Numbers objects from 1 upward and marks their lifeline dead on destruction.
 */
#include "engine/core/EngineObject.h"

namespace engine {
namespace {
std::uint64_t nextId = 1;
}

EngineObject::EngineObject() : id_(nextId++), lifeline_(std::make_shared<Lifeline>()) {}

EngineObject::~EngineObject() { lifeline_->alive = false; }

}  // namespace engine
