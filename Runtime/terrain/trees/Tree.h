#pragma once
// The component on a tree prefab: before its mesh renderer draws, the wind
// of the active wind zones goes into the renderer's own property block as
// "_Wind" (direction times strength in the tree's space, turbulence in w).

#include "Runtime/objects/model/Component.h"

class Tree : public Component
{
    REGISTER_DERIVED_CLASS(Tree, Component)
    DECLARE_OBJECT_SERIALIZE()

    Tree(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    /// Its game object must pass "OnWillRenderObject" on to it.
    int GetSupportedMessages() override;
    /// The renderer's own property block then holds "_Wind" only.
    void OnWillRenderObject();
    /// The scripts' "data": always null, and a set stores nothing.
    Object* GetTreeData() const { return nullptr; }
    void SetTreeData(Object*) {}

    static void InitializeClass();
};

template <class TransferFunction>
void Tree::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

void RegisterClass_Tree();
