#pragma once
// An on-screen caption: Top at the upper centre and Bottom at the lower centre of the screen, in
// white with a one-pixel black outline. DrawText serves the other sample components too.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class Quarn_Tooltip : public engine::Component {
public:
    /// Caption at the top of the screen; empty: none.
    std::string Top;
    /// Caption at the bottom of the screen; empty: none.
    std::string Bottom;

    static void describe(engine::TypeBuilder<Quarn_Tooltip>& t);

    /// Draws text (bold, size 20, wrapped) at one of the nine anchors of the screen, inset by
    /// offset pixels from the edges the anchor touches: four black copies shifted by one pixel,
    /// then white on top. Only valid inside an interface pass; empty text draws nothing.
    static void DrawText(std::string_view text, engine::TextAnchor anchor, float offset);

protected:
    void OnInterfacePass() override;
};
