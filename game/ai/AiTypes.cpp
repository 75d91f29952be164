/*
 * Makes the computer opponent and the autoplay director known to the type registry by name.
 */
#include "game/ai/AiTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ai/AIEnemy.h"
#include "game/ai/AutoplayDirector.h"

void registerAiTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<AIEnemy>("AIEnemy");
    r.add<AutoplayDirector>("AutoplayDirector");
}
