#pragma once
// Doubly linked list whose nodes live in an index-backed store owned by the list. Node storage only
// grows; Clear makes every node available again, so a list that is cleared and refilled each frame
// stops allocating once it has reached its largest length.
#include <memory>
#include <utility>
#include <vector>

template <typename T>
class Quarn_LinkedList {
public:
    /// One link of the chain. Owned by the list; its address stays valid for the list's lifetime.
    class Node {
    public:
        Node* Prev = nullptr;   ///< Previous node of the chain, or none at the front.
        Node* Next = nullptr;   ///< Next node of the chain, or none at the back.
        int Index = 0;          ///< Position of this node in the list's Elements.
        T Value{};              ///< The stored value.
    };

    /// Nodes handed out since the last Clear minus the nodes removed.
    int Count = 0;
    /// Every node ever created by this list; a node's Index is its position here.
    std::vector<std::unique_ptr<Node>> Elements;
    /// Stack (top at the back) of indices into Elements that may be handed out again.
    std::vector<int> FreeIndices;
    /// Front of the chain, or none when the chain is empty.
    Node* First = nullptr;
    /// Back of the chain, or none when the chain is empty.
    Node* Last = nullptr;

    Quarn_LinkedList() = default;
    Quarn_LinkedList(const Quarn_LinkedList&) = delete;
    Quarn_LinkedList& operator=(const Quarn_LinkedList&) = delete;
    Quarn_LinkedList(Quarn_LinkedList&&) = default;
    Quarn_LinkedList& operator=(Quarn_LinkedList&&) = default;

    /// Empties the chain and makes every node reusable, lowest index first. Keeps the storage.
    void Clear() {
        Count = 0;
        First = nullptr;
        Last = nullptr;
        FreeIndices.clear();
        for (int i = static_cast<int>(Elements.size()) - 1; i >= 0; --i) FreeIndices.push_back(i);
    }

    /// Takes a node (reused from FreeIndices, else new) holding value; the node is not linked.
    Node* GetNode(T value) {
        Count += 1;
        Node* node;
        if (FreeIndices.empty()) {
            Elements.push_back(std::make_unique<Node>());
            node = Elements.back().get();
            node->Index = static_cast<int>(Elements.size()) - 1;
        } else {
            node = Elements[FreeIndices.back()].get();
            FreeIndices.pop_back();
        }
        node->Value = std::move(value);
        return node;
    }

    /// Links a new node holding value at the front of the chain and returns it.
    Node* AddFirst(T value) {
        Node* node = GetNode(std::move(value));
        if (First != nullptr) {
            node->Prev = nullptr;
            node->Next = First;
            First->Prev = node;
            First = node;
        } else {
            node->Prev = nullptr;
            node->Next = nullptr;
            First = node;
            Last = node;
        }
        return node;
    }

    /// Links a new node holding value at the back of the chain and returns it.
    Node* AddLast(T value) {
        Node* node = GetNode(std::move(value));
        if (Last != nullptr) {
            node->Prev = Last;
            node->Next = nullptr;
            Last->Next = node;
        } else {
            node->Prev = nullptr;
            node->Next = nullptr;
            First = node;
        }
        Last = node;
        return node;
    }

    /// Unlinks a node of this chain (none: nothing). Its storage comes back only with Clear.
    void Remove(Node* node) {
        if (node == nullptr) return;
        if (node == First) First = node->Next;
        if (node == Last) Last = node->Prev;
        if (node->Prev != nullptr) node->Prev->Next = node->Next;
        if (node->Next != nullptr) node->Next->Prev = node->Prev;
        Count -= 1;
    }
};
