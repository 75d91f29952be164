#include "game/ai/AiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ai/AIEnemy.h"

void registerAiTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<AIEnemy>("AIEnemy");
}
