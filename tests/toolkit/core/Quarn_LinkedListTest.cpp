/*
 * Checks a doubly linked list that keeps its nodes in an indexed store and hands out raw node
 * pointers. Adding links a node at either end, Remove only unlinks it, and Clear makes the stored
 * nodes available again, so a node pointer keeps its meaning until Clear. Chain reads a list in
 * both directions and is how most link errors would show; Apply builds lists from short operation
 * strings. The tests look at links, Count, Index and the store together, because each operation
 * touches several of them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/core/Quarn_LinkedList.h"

namespace {

using List = Quarn_LinkedList<int>;

// Values front to back; also checks that walking back from Last gives the mirror image.
std::vector<int> Chain(const List& list) {
    std::vector<int> forward;
    for (auto* node = list.First; node != nullptr; node = node->Next) forward.push_back(node->Value);
    std::vector<int> backward;
    // Inserting at the front undoes the reversed walk, so a sound list 0, 2 gives {0, 2} both
    // ways. A Prev link left stale by an add or remove makes the two differ.
    for (auto* node = list.Last; node != nullptr; node = node->Prev) backward.insert(backward.begin(), node->Value);
    EXPECT_EQ(forward, backward) << "expected Prev links to mirror Next links";
    return forward;
}

// Applies "F<v>" (AddFirst) and "L<v>" (AddLast) operations.
void Apply(List& list, const std::vector<std::string>& ops) {
    for (const std::string& op : ops) {
        const int value = std::stoi(op.substr(1));
        // The first character picks the end and the rest is the value, so "F9" puts 9 in front.
        // Other letters than F append.
        if (op[0] == 'F') {
            list.AddFirst(value);
        } else {
            list.AddLast(value);
        }
    }
}

TEST(Quarn_LinkedListTest, NodeAddedToEmptyListHasNoNeighbours) {
    for (bool front : {false, true}) {
        List list;
        auto* node = front ? list.AddFirst(7) : list.AddLast(7);
        EXPECT_EQ(node->Prev, nullptr) << "expected no previous node (front=" << front << ")";
        EXPECT_EQ(node->Next, nullptr) << "expected no next node (front=" << front << ")";
        EXPECT_EQ(list.First, node) << "expected the node to be First (front=" << front << ")";
        EXPECT_EQ(list.Last, node) << "expected the node to be Last (front=" << front << ")";
        EXPECT_EQ(list.Count, 1) << "expected Count 1 (front=" << front << ")";
        EXPECT_EQ(node->Index, 0) << "expected the first node to have index 0";
    }
}

TEST(Quarn_LinkedListTest, AddFirstAndAddLastBuildTheChainInOrder) {
    struct Case {
        std::vector<std::string> ops;
        std::vector<int> chain;
    };
    // The mixed row grows as {1}, {0, 1}, {0, 1, 2}, {9, 0, 1, 2}, so each end is extended after
    // the other has changed.
    const std::vector<Case> cases = {
        {{"L1", "L2", "L3"}, {1, 2, 3}},
        {{"F1", "F2", "F3"}, {3, 2, 1}},
        {{"L1", "F0", "L2", "F9"}, {9, 0, 1, 2}},
        {{"F5", "L6"}, {5, 6}},
    };
    for (const Case& c : cases) {
        List list;
        Apply(list, c.ops);
        EXPECT_EQ(Chain(list), c.chain) << "expected the chain order after " << ::testing::PrintToString(c.ops);
        EXPECT_EQ(list.Count, static_cast<int>(c.chain.size())) << "expected Count to match the chain length";
        // First and Last can be dereferenced because no case in the table builds an empty list.
        EXPECT_EQ(list.First->Prev, nullptr) << "expected First to have no Prev";
        EXPECT_EQ(list.Last->Next, nullptr) << "expected Last to have no Next";
    }
}

TEST(Quarn_LinkedListTest, RemoveUnlinksFromAnyPosition) {
    struct Case {
        int count;
        int removeIndex;
        std::vector<int> chain;
    };
    const std::vector<Case> cases = {
        {3, 0, {1, 2}},
        {3, 1, {0, 2}},
        {3, 2, {0, 1}},
        {1, 0, {}},
    };
    for (const Case& c : cases) {
        List list;
        std::vector<List::Node*> nodes;
        // Values equal positions here, so the expected chain reads as the list of surviving
        // indices.
        for (int i = 0; i < c.count; ++i) nodes.push_back(list.AddLast(i));
        List::Node* removed = nodes[c.removeIndex];
        // The links are noted before the removal because Remove must leave them on the node: code
        // that removes a node while walking the list can still step on through its Next.
        List::Node* prevBefore = removed->Prev;
        List::Node* nextBefore = removed->Next;
        list.Remove(removed);

        EXPECT_EQ(Chain(list), c.chain) << "expected the chain after removing node " << c.removeIndex << " of " << c.count;
        EXPECT_EQ(list.Count, c.count - 1) << "expected Count to drop by one";
        if (c.chain.empty()) {
            EXPECT_EQ(list.First, nullptr) << "expected First empty after removing the only node";
            EXPECT_EQ(list.Last, nullptr) << "expected Last empty after removing the only node";
        }
        EXPECT_EQ(removed->Prev, prevBefore) << "expected the removed node to keep its Prev";
        EXPECT_EQ(removed->Next, nextBefore) << "expected the removed node to keep its Next";
        EXPECT_EQ(removed->Value, c.removeIndex) << "expected the removed node to keep its Value";
    }
}

TEST(Quarn_LinkedListTest, RemoveDoesNotRecycleStorage) {
    List list;
    list.AddLast(0);
    auto* second = list.AddLast(1);
    list.Remove(second);
    // The removed node keeps its place at index 1, so the next one is stored at index 2 and the
    // store holds three nodes for a chain of two.
    auto* third = list.AddLast(2);
    EXPECT_NE(third, second) << "expected a removed node not to be handed out again before Clear";
    EXPECT_EQ(third->Index, 2) << "expected a new node at index 2";
    EXPECT_EQ(list.Elements.size(), 3u) << "expected three stored nodes";
    EXPECT_EQ(Chain(list), (std::vector<int>{0, 2})) << "expected the chain 0, 2";
}

TEST(Quarn_LinkedListTest, ClearReusesNodesInAscendingIndexOrder) {
    List list;
    std::vector<List::Node*> original;
    for (int i = 0; i < 3; ++i) original.push_back(list.AddLast(10 + i));
    // One node is unlinked before Clear to show that Clear frees every stored node, not just those
    // still in the chain: Count is 2 here, yet three indices become free.
    list.Remove(original[1]);
    list.Clear();

    EXPECT_EQ(list.Count, 0) << "expected Count 0 after Clear";
    EXPECT_EQ(list.First, nullptr) << "expected First empty after Clear";
    EXPECT_EQ(list.Last, nullptr) << "expected Last empty after Clear";
    ASSERT_EQ(list.FreeIndices.size(), 3u) << "expected every stored node to be free after Clear";
    // Free indices are taken from the back, so 0 must lie there for the nodes to come back in the
    // order 0, 1, 2.
    EXPECT_EQ(list.FreeIndices.back(), 0) << "expected index 0 on top of the free stack";

    for (int i = 0; i < 3; ++i) {
        auto* node = list.AddFirst(20 + i);
        EXPECT_EQ(node, original[i]) << "expected node " << i << " to be reused in ascending order";
        EXPECT_EQ(node->Index, i) << "expected reused node to keep index " << i;
    }
    // AddFirst has used up the three free nodes by now, so this add has to create one, and it
    // takes the next index, 3.
    auto* fresh = list.AddLast(99);
    EXPECT_EQ(fresh->Index, 3) << "expected a new node once the free nodes are used up";
    EXPECT_EQ(list.Elements.size(), 4u) << "expected storage to grow only past the reused nodes";
    EXPECT_EQ(Chain(list), (std::vector<int>{22, 21, 20, 99})) << "expected reused nodes to be relinked afresh";
}

TEST(Quarn_LinkedListTest, GetNodeCountsButDoesNotLink) {
    List list;
    // GetNode raises Count without placing the node in the chain, so whoever calls it directly
    // must link the node, or Count and chain disagree.
    auto* node = list.GetNode(5);
    EXPECT_EQ(list.Count, 1) << "expected GetNode to count the node";
    EXPECT_EQ(list.First, nullptr) << "expected GetNode not to link the node";
    EXPECT_EQ(node->Value, 5) << "expected GetNode to store the value";
}

TEST(Quarn_LinkedListTest, NodesKeepTheirAddressesWhileStorageGrows) {
    List list;
    auto* first = list.AddLast(0);
    for (int i = 1; i < 2000; ++i) list.AddLast(i);
    // Elements holds pointers to nodes, so when it reallocates only those pointers move. Storing
    // nodes by value would break each Prev, Next and caller's pointer as the list grows.
    EXPECT_EQ(list.Elements[0].get(), first) << "expected node 0 to stay at its address";
    EXPECT_EQ(first->Value, 0) << "expected node 0 to keep its value";
    EXPECT_EQ(first->Next->Value, 1) << "expected node 0 to stay linked to node 1";
    EXPECT_EQ(list.Last->Index, 1999) << "expected the last node to have index 1999";
}

}  // namespace
