#pragma once
// A panel that bindings can show and hide: its object's active flag. A hidden panel draws
// nothing and catches no pointer, nor does anything below it.
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class UiPanel : public Component {
public:
    static void describe(TypeBuilder<UiPanel>& t);

    void Show();
    void Hide();
    void Toggle();
    /// Shows when true, hides when false.
    void SetShown(bool shown);
    bool isShown() const;
};

}  // namespace engine
