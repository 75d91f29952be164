#pragma once
// Shared behaviour of the music and sound toggle buttons: the on state is read from the stored
// switch when the scene starts; Toggle() flips it, mutes or unmutes the player's source and stores
// it; ToggleSprite() (called by the sliders) flips it and the picture only. The picture follows
// Toggle() through SwapSprite, bound to the same button in the scene.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/TypeRegistry.h"

class SpriteSwapper;

class AudioToggleButton : public engine::Component {
public:
    /// The SpriteSwapper on the same object, found before the first frame tick.
    engine::Ref<SpriteSwapper> m_spriteSwapper;
    /// The switch is on.
    bool m_on = false;

    static void describe(engine::TypeBuilder<AudioToggleButton>& t);

    /// Plays "Button_Click", flips the switch, sets the volume of the player's source (on the
    /// object named by playerObject()) to 1 or 0 and stores 1 or 0.
    void Toggle();
    /// Flips the switch and the picture, without sound, volume or storage.
    void ToggleSprite();

protected:
    AudioToggleButton() = default;
    /// Stored-settings key of the switch.
    virtual std::string_view switchKey() const = 0;
    /// Name of the object that carries the player whose volume follows the switch.
    virtual std::string_view playerObject() const = 0;

    /// Finds the swapper, reads the switch and shows the off picture when it is off.
    void OnStart() override;

private:
    void swapPicture();
};
