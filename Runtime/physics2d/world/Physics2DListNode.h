#pragma once
// The intrusive circular list the 2D manager files bodies in: nodes live in
// the records they file, a list is a sentinel node, insertion appends at the
// tail, and unlinking a node that is not linked does nothing.

template <class Owner>
struct Physics2DListNode
{
    Physics2DListNode* previous = nullptr;
    Physics2DListNode* next = nullptr;
    Owner* owner = nullptr;

    bool IsLinked() const { return next != nullptr; }

    /// Makes this node the sentinel of an empty list.
    void MakeEmptyList()
    {
        previous = this;
        next = this;
    }
    bool IsEmptyList() const { return next == this; }

    /// Appends node before this sentinel (at the tail), unlinking it first.
    void Append(Physics2DListNode& node)
    {
        node.Unlink();
        node.next = this;
        node.previous = previous;
        previous->next = &node;
        previous = &node;
    }

    void Unlink()
    {
        if (next == nullptr)
            return;
        previous->next = next;
        next->previous = previous;
        previous = nullptr;
        next = nullptr;
    }
};
