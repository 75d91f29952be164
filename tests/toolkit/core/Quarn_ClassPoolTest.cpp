/*
 * Checks a static pool that owns parked objects through unique_ptr, with a separate pool for each
 * element type. Add takes an element over and returns the empty value, and Pop gives back the one
 * parked last, or the match nearest index 0 when given a condition. The tests mark widgets with
 * ids and read the order back, because callers can observe the order in which elements are parked,
 * visited and cleared. Parked widgets would outlive a test, so the fixture clears their pool after
 * each one.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/EngineObject.h"
#include "engine/core/Log.h"
#include "toolkit/core/Quarn_ClassPool.h"

namespace pool_test {

struct Widget {
    int Id = 0;
    int Resets = 0;
};

// Stands in for a type derived from the engine's base object type.
struct EngineThing {
    using IsEngineObjectTag = void;
};

// Plain type whose pool is first touched inside the log test.
struct PlainThing {};

}  // namespace pool_test

// Both checks run at compile time, so a lost tag stops the build. Without the tag, the pool could
// not tell engine objects apart and the error line tested below would not appear for them.
static_assert(Quarn_IsEngineObject<engine::EngineObject>, "the engine's base object type must carry the tag");
static_assert(!Quarn_IsEngineObject<pool_test::Widget>, "a plain type must not count as an engine object");

namespace {

using pool_test::Widget;
using Pool = Quarn_ClassPool<Widget>;

std::unique_ptr<Widget> MakeWidget(int id) {
    auto widget = std::make_unique<Widget>();
    widget->Id = id;
    return widget;
}

// Ids of the parked widgets from index 0 upward (read through ForEach, which walks downward).
std::vector<int> ParkedIds() {
    std::vector<int> ids;
    // Inserting at the front undoes the downward walk: with 1, 2, 3 parked it visits 3, 2, 1 and
    // leaves {1, 2, 3}.
    Pool::ForEach([&](Widget& w) { ids.insert(ids.begin(), w.Id); });
    return ids;
}

class Quarn_ClassPoolTest : public ::testing::Test {
protected:
    void TearDown() override { Pool::Clear(); }
};

TEST_F(Quarn_ClassPoolTest, AddReturnsEmptyAndPopHandsBackTheLastAdded) {
    for (int id : {1, 2, 3}) {
        auto widget = MakeWidget(id);
        // Assigning the result back lets a caller hand over an element and empty its own variable
        // in one statement.
        widget = Pool::Add(std::move(widget));
        EXPECT_EQ(widget, nullptr) << "expected Add to return the empty value";
    }
    EXPECT_EQ(Pool::Count(), 3) << "expected three parked widgets";
    for (int expected : {3, 2, 1}) {
        auto popped = Pool::Pop();
        ASSERT_NE(popped, nullptr) << "expected a widget while the pool is not empty";
        EXPECT_EQ(popped->Id, expected) << "expected the widget added last to come out first";
    }
    EXPECT_EQ(Pool::Pop(), nullptr) << "expected Pop on an empty pool to return the empty value";
    EXPECT_EQ(Pool::Count(), 0) << "expected the pool to be empty";
}

TEST_F(Quarn_ClassPoolTest, AddCallsOnAddBeforeParkingAndIgnoresAbsentElements) {
    int calls = 0;
    const auto onAdd = [&](Widget& w) {
        ++calls;
        w.Resets += 1;
        // The check sits inside the callback because the count is already 1 once Add returns. It
        // holds only while the pool starts out empty.
        EXPECT_EQ(Pool::Count(), 0) << "expected onAdd to run before the element is parked";
    };
    EXPECT_EQ(Pool::Add(nullptr, onAdd), nullptr) << "expected the empty value for an absent element";
    EXPECT_EQ(calls, 0) << "expected onAdd not to run for an absent element";
    EXPECT_EQ(Pool::Count(), 0) << "expected an absent element not to be parked";

    Pool::Add(MakeWidget(4), onAdd);
    EXPECT_EQ(calls, 1) << "expected onAdd to run once for a present element";
    auto popped = Pool::Pop();
    ASSERT_NE(popped, nullptr) << "expected the parked widget back";
    EXPECT_EQ(popped->Resets, 1) << "expected onAdd to have acted on the parked widget";
}

TEST_F(Quarn_ClassPoolTest, AddListParksFromTheLastIndexDown) {
    for (bool clearList : {false, true}) {
        std::vector<std::unique_ptr<Widget>> list;
        for (int id : {10, 11, 12}) list.push_back(MakeWidget(id));
        std::vector<int> seen;
        Pool::Add(&list, [&](Widget& w) { seen.push_back(w.Id); }, clearList);

        EXPECT_EQ(seen, (std::vector<int>{12, 11, 10})) << "expected onAdd from the last index down";
        // Index 0 now holds 12, the list's last element. The list's first, 10, was parked last and
        // therefore leaves first.
        EXPECT_EQ(ParkedIds(), (std::vector<int>{12, 11, 10})) << "expected the pool order to mirror the list";
        EXPECT_EQ(Pool::Pop()->Id, 10) << "expected the list's first element to come out first";
        if (clearList) {
            EXPECT_TRUE(list.empty()) << "expected clearList to empty the list";
        } else {
            ASSERT_EQ(list.size(), 3u) << "expected the list to keep its length without clearList";
            // Without clearList the elements are still moved out, so the list keeps three null
            // slots that a caller must not dereference.
            for (const auto& slot : list) EXPECT_EQ(slot, nullptr) << "expected every slot handed to the pool";
        }
        // The second round needs an empty pool, or ParkedIds would still show the first round's
        // three widgets.
        Pool::Clear();
    }
    // The cast selects the list version of Add, since a bare nullptr stands for an absent element
    // in the test above.
    Pool::Add(static_cast<std::vector<std::unique_ptr<Widget>>*>(nullptr), true);
    EXPECT_EQ(Pool::Count(), 0) << "expected an absent list to add nothing";
}

TEST_F(Quarn_ClassPoolTest, PopWithMatchTakesTheFirstMatchFromIndexZero) {
    for (int id : {1, 2, 3, 4}) Pool::Add(MakeWidget(id));
    // Ids 2 and 4 both match; 2 sits at index 1 and wins, whereas a search from the newest end
    // would return 4.
    auto even = Pool::Pop([](const Widget& w) { return w.Id % 2 == 0; });
    ASSERT_NE(even, nullptr) << "expected a matching widget";
    EXPECT_EQ(even->Id, 2) << "expected the lowest-index match, not the last added";
    EXPECT_EQ(ParkedIds(), (std::vector<int>{1, 3, 4})) << "expected the others to keep their order";

    EXPECT_EQ(Pool::Pop([](const Widget& w) { return w.Id > 100; }), nullptr)
        << "expected the empty value when nothing matches";
    EXPECT_EQ(Pool::Count(), 3) << "expected a failed match to leave the pool alone";

    // With 1, 3, 4 left, index 1 holds 3. Closing the gap by moving the last element into it would
    // give the same {1, 4} here; the check on a longer remainder is the one after the matching Pop
    // above.
    auto middle = Pool::QuickPop(1);
    EXPECT_EQ(middle->Id, 3) << "expected QuickPop to take the element at the index";
    EXPECT_EQ(ParkedIds(), (std::vector<int>{1, 4})) << "expected QuickPop to keep the others' order";
}

TEST_F(Quarn_ClassPoolTest, ClearWalksUpwardAndForEachWalksDownward) {
    for (int id : {5, 6, 7}) Pool::Add(MakeWidget(id));
    std::vector<int> forEach;
    Pool::ForEach([&](Widget& w) { forEach.push_back(w.Id); });
    EXPECT_EQ(forEach, (std::vector<int>{7, 6, 5})) << "expected ForEach from the last index down to 0";
    // Empty braces pass a callback that holds nothing, which must be skipped and not called.
    Pool::ForEach({});
    EXPECT_EQ(Pool::Count(), 3) << "expected ForEach without a callback to change nothing";

    std::vector<int> cleared;
    Pool::Clear([&](Widget& w) { cleared.push_back(w.Id); });
    EXPECT_EQ(cleared, (std::vector<int>{5, 6, 7})) << "expected Clear's callback from index 0 upward";
    EXPECT_EQ(Pool::Count(), 0) << "expected Clear to empty the pool";
}

TEST_F(Quarn_ClassPoolTest, EngineObjectTypesAreReportedOnceAndStillPooled) {
    engine::Log::Capture capture;
    using EnginePool = Quarn_ClassPool<pool_test::EngineThing>;
    // The error is logged once per type, so no other test may use this pool first: that would
    // spend the message outside the capture and leave the count at 0.
    EnginePool::Add(std::make_unique<pool_test::EngineThing>());
    EnginePool::Add(std::make_unique<pool_test::EngineThing>());
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1) << "expected exactly one error line for the type";
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error,
                                 "Attempting to use pool_test::EngineThing with Quarn_ClassPool."))
        << "expected the error line to name the readable type";
    EXPECT_EQ(EnginePool::Count(), 2) << "expected the pool to work for engine object types all the same";
    // TearDown empties only the widget pool, so this test has to clear the two others itself.
    EnginePool::Clear();

    Quarn_ClassPool<pool_test::PlainThing>::Add(std::make_unique<pool_test::PlainThing>());
    EXPECT_EQ(capture.count(engine::LogLevel::Error), 1) << "expected no error line for a plain type";
    Quarn_ClassPool<pool_test::PlainThing>::Clear();
}

}  // namespace
