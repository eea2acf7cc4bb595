#pragma once
// Two small object classes for the whole-object transfer tests: a node with
// fields of several kinds and references to other objects, and a script-like
// class whose layout depends on the instance.

#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/PPtr.h"

#include <string>
#include <vector>

// Free class IDs, below the limit and absent from the engine's table.
constexpr int ClassID_SerializeTestNode = 210;
constexpr int ClassID_SerializeTestScript = 211;

class SerializeTestNode : public EditorExtension
{
    REGISTER_DERIVED_CLASS(SerializeTestNode, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    SerializeTestNode(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    void AwakeAfterLoad(AwakeFromLoadMode mode) override { m_LastAwakeMode = mode; }

    int m_Value = 0;
    std::string m_Name;
    std::vector<float> m_Values;
    /// Not followed by the reference collector.
    PPtr<Object> m_Weak;
    PPtr<Object> m_Strong;
    std::vector<PPtr<Object>> m_Children;
    /// Skipped when fields are copied between live objects, like a component's owner.
    PPtr<Object> m_Owner;

    int m_LastAwakeMode = -1;
};

class SerializeTestScript : public EditorExtension
{
    REGISTER_DERIVED_CLASS(SerializeTestScript, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    SerializeTestScript(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
    bool HasInstanceTypeTree() const override { return true; }

    /// Each instance serializes as many int fields as it holds values.
    std::vector<int> m_Fields;
};

void RegisterClass_SerializeTestNode();
void RegisterClass_SerializeTestScript();
