#pragma once
// The sample objects of the serialization tests, benchmarks and fuzzers: an
// asset with fields of several kinds and references to other objects, an
// abstract class and a script behaviour stand-in, on class IDs free in those
// programs. Without the test framework, so that every kind of program can
// use them.

#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/model/EditorExtension.h"
#include "Runtime/objects/model/PPtr.h"

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Free class IDs of this program; 114 stands in for the script behaviour class.
constexpr int ClassID_PersistentTestAsset = 217;
constexpr int ClassID_PersistentTestAbstract = 218;
constexpr int ClassID_PersistentTestScript = 114;

/// An asset with fields of several kinds and references to other objects.
class PersistentTestAsset : public EditorExtension
{
    REGISTER_DERIVED_CLASS(PersistentTestAsset, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    PersistentTestAsset(MemoryLabel label, ObjectCreationMode mode);
    ~PersistentTestAsset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;

    int m_Value = 0;
    std::string m_Name;
    std::vector<int> m_Data;
    float m_Scale = 1.0f;
    PPtr<Object> m_Ref;
    std::vector<PPtr<Object>> m_Refs;
    // Read only when the object's bytes go on past the fields above; never
    // stored.
    std::map<int, std::string> m_Table;
    std::vector<std::vector<UInt8>> m_Nested;

    int m_LastAwakeMode = -1;
    std::thread::id m_ThreadAwakeThread;

    /// Called at the end of every AwakeAfterLoad when set (main thread).
    static std::function<void(PersistentTestAsset&, AwakeFromLoadMode)> s_OnAwake;
    /// Called at the end of every AwakeAfterLoadThreaded when set.
    static std::function<void(PersistentTestAsset&)> s_OnThreadAwake;
    /// Order of AwakeAfterLoad calls, by instance ID.
    static std::vector<int>& AwakeOrder();
    /// Every instance alive.
    static std::vector<PersistentTestAsset*> LiveInstances();
    /// On by default: the live instances and the awake order are kept.
    /// Programs that make objects by the thousand (benchmarks, fuzzers)
    /// turn it off.
    static void SetTracked(bool tracked);
};

class PersistentTestAbstract : public EditorExtension
{
    REGISTER_DERIVED_ABSTRACT_CLASS(PersistentTestAbstract, EditorExtension)

    PersistentTestAbstract(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}
};

/// A script behaviour stand-in: one int field.
class PersistentTestScript : public EditorExtension
{
    REGISTER_DERIVED_CLASS(PersistentTestScript, EditorExtension)
    DECLARE_OBJECT_SERIALIZE()

    PersistentTestScript(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    int m_Field = 0;
};

void RegisterClass_PersistentTestAsset();
void RegisterClass_PersistentTestAbstract();
void RegisterClass_PersistentTestScript();
