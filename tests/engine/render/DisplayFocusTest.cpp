// A window in the background pauses the program, unless the run was opened to end by itself.
#include <SDL.h>

#include "RenderFixture.h"

namespace engine::test {

namespace {

// Feeds made-up window events through SDL's own queue and checks whether the display pauses and
// whether the focus handler is told. The helper pushes an event and pumps the queue at once, so a
// test can read the result right after the call. The first test uses the fixture's normal options;
// the second turns pausing off and expects the handler to run all the same.
void sendWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << "expected the window event queued";
    Display::pumpEvents();
}

}  // namespace

TEST_F(RenderFixture, LosingTheFocusPausesUntilItComesBack) {
    int saves = 0;
    Display::setFocusHandler([&](bool focused) { saves += focused ? 0 : 1; });
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(Display::paused()) << "expected a window in the background to pause";
    EXPECT_EQ(saves, 1) << "expected the handler told of the loss once";
    sendWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(Display::paused()) << "expected the program to go on once the window is back";
}

class UnpausedDisplayTest : public RenderFixture {
protected:
    // The fixture's SetUp calls this while creating the display, so the option is in place before
    // the first event.
    DisplayOptions displayOptions() const override {
        DisplayOptions o = RenderFixture::displayOptions();
        o.pauseInBackground = false;
        return o;
    }
};

TEST_F(UnpausedDisplayTest, ARunThatEndsByItselfGoesOnInTheBackground) {
    int losses = 0;
    Display::setFocusHandler([&](bool focused) { losses += focused ? 0 : 1; });
    // Minimising has to count as a loss as well: one call for each event gives the 2 expected
    // below.
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        sendWindowEvent(event);
        EXPECT_FALSE(Display::paused()) << "expected window event " << int(event) << " not to pause the run";
    }
    EXPECT_EQ(losses, 2) << "expected the handler still told (settings are kept on disk)";
}

}  // namespace engine::test
