#pragma once
// Shared pieces of the ad tests: a fixture that resets and starts the network for every test, and a
// recorder that writes every event of an ad into one ordered list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdRequest.h"

namespace adtest {

/// Defaults restored and the network started, as the game leaves it before its first load.
inline void freshNetwork() {
    engine::ads::AdNetwork::reset();
    engine::ads::AdNetwork::initialize("app-test");
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override { freshNetwork(); }
    void TearDown() override { engine::ads::AdNetwork::reset(); }
};

/// Records events as "name:loaded", "name:failed:<message>", "name:opening", "name:closed",
/// "name:leaving".
struct EventRecord {
    std::vector<std::string> events;

    void attach(engine::ads::AdEvents& e, const std::string& name) {
        e.loaded.add([this, name] { events.push_back(name + ":loaded"); });
        e.failedToLoad.add([this, name](const std::string& m) { events.push_back(name + ":failed:" + m); });
        e.opening.add([this, name] { events.push_back(name + ":opening"); });
        e.closed.add([this, name] { events.push_back(name + ":closed"); });
        e.leavingApplication.add([this, name] { events.push_back(name + ":leaving"); });
    }
    int count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events) n += e == event ? 1 : 0;
        return n;
    }
    std::string joined() const {
        std::string s;
        for (const auto& e : events) s += (s.empty() ? "" : ", ") + e;
        return "[" + s + "]";
    }
};

inline engine::ads::AdRequest plainRequest() { return engine::ads::AdRequest::Builder().build(); }

}  // namespace adtest
