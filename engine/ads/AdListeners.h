#pragma once
// A small list of callbacks for one ad event. Listeners run in the order they were added. Raising
// works from a copy, so a listener may add or remove listeners (or destroy the ad) while it runs.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ads {

template <typename... Args>
class AdListeners {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a listener; returns its id (> 0) for remove(). An empty callback is ignored (returns 0).
    int add(Callback callback) {
        if (!callback) return 0;
        entries_.push_back({nextId_, std::move(callback)});
        return nextId_++;
    }
    /// Removes the listener with this id; false when no listener has it.
    bool remove(int id) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    void clear() { entries_.clear(); }
    int size() const { return static_cast<int>(entries_.size()); }

    /// Calls every listener while `keepGoing()` holds; a listener removed meanwhile is skipped.
    /// The owner of the list must stay alive during the call (the network holds it).
    template <typename KeepGoing, typename... Passed>
    void raise(KeepGoing keepGoing, const Passed&... args) {
        const std::vector<Entry> copy = entries_;
        for (const Entry& e : copy) {
            if (!keepGoing()) return;
            if (!contains(e.id)) continue;
            e.callback(args...);
        }
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    bool contains(int id) const {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace engine::ads
