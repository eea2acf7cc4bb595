#include "Runtime/player/resources/GenericSlowGarbageCollector.h"

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <vector>

GenericSlowGarbageCollector::GenericSlowGarbageCollector(bool includeManaged)
    : m_Entries(kMemTempAlloc),
      m_ScanStack(kMemTempAlloc),
      m_ReferenceVisitor(kReferenceWalkFlags, false),
      m_IncludeManaged(includeManaged)
{
    m_ReferenceVisitor.SetGenerateIDFunctor(this);
}

int GenericSlowGarbageCollector::GenerateID(int instanceID, TransferMetaFlags)
{
    MarkInstanceID(*this, instanceID);
    return instanceID;
}

bool GenericSlowGarbageCollector::IsLeafClass(int classID)
{
    switch (classID)
    {
        case ClassID_Texture:
        case ClassID_Texture2D:
        case ClassID_Mesh:
        case ClassID_TagManager:
        case ClassID_RenderTexture:
        case ClassID_Cubemap:
        case ClassID_ScriptMapper:
        case ClassID_MonoScript:
        case ClassID_Texture3D:
        case ClassID_AssetBundle:
        case ClassID_ResourceManager:
        case ClassID_NetworkManager:
        case ClassID_PreloadData:
        case ClassID_WebCamTexture:
        case ClassID_SparseTexture:
            return true;
        default:
            return false;
    }
}

void GenericSlowGarbageCollector::MarkIndex(int index)
{
    Entry& entry = m_Entries[static_cast<size_t>(index)];
    if (entry.IsMarked())
        return;
    entry.word |= kMarkedBit;
    if (!IsLeafClass(entry.GetClassID()))
        m_ScanStack.push_back(index);
}

bool GenericSlowGarbageCollector::IsRoot(const Entry& entry) const
{
    const int classID = entry.GetClassID();
    if (classID == ClassID_AssetBundle)
        return true;
    if (!entry.IsPersistent())
    {
        // A script behaviour keeps itself only while attached.
        if (IsDerivedFrom(classID, ClassID(Component)))
            return classID != ClassID_MonoBehaviour ||
                   static_cast<Component*>(entry.object)->GetGameObjectInstanceID() != 0;
    }
    return (entry.object->GetHideFlags() & kKeepHideFlag) != 0;
}

void GenericSlowGarbageCollector::FindLiveObjects()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(ClassID(Object), &objects, false);
    m_Entries.reserve(objects.size());
    for (Object* object : objects)
    {
        UInt32 word = static_cast<UInt32>(object->GetCachedClassID()) & kClassIDMask;
        if (object->IsPersistent())
            word |= kPersistentBit;
        m_Entries.push_back({object, word});
    }

    size_t count = m_Entries.size();
    for (size_t j = 0; j < count;)
    {
        const Entry& entry = m_Entries[j];
        const int classID = entry.GetClassID();
        // The scene's game objects and transforms are alive by being in the
        // scene; their components are the roots that keep what they use.
        if (!entry.IsPersistent() && (classID == ClassID_GameObject || classID == ClassID_Transform))
        {
            m_Entries[j] = m_Entries[count - 1];
            --count;
            continue;
        }
        if (IsRoot(entry))
            MarkIndex(static_cast<int>(j));
        ++j;
    }
    m_Entries.resize_uninitialized(count);
}

void GenericSlowGarbageCollector::CreateObjectMapping()
{
    dynamic_array<std::pair<int, int>> unmarked(kMemTempAlloc);
    unmarked.reserve(m_Entries.size());
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (!m_Entries[i].IsMarked())
            unmarked.push_back({m_Entries[i].object->GetInstanceID(), static_cast<int>(i)});
    }
    m_Lookup.Build(unmarked);
}

void GenericSlowGarbageCollector::MarkObjects(const dynamic_array<int>& managedReferences)
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (GameManager* manager = GetManagerPtrFromSlot(slot))
            MarkObject(*this, manager);
    }
    for (int instanceID : managedReferences)
        MarkInstanceID(*this, instanceID);

    while (!m_ScanStack.empty())
    {
        const int index = m_ScanStack.back();
        m_ScanStack.pop_back();
        ScanEntry(*this, index);
    }
}

void GenericSlowGarbageCollector::CollectUnmarked(dynamic_array<int>& unused,
                                                  dynamic_array<int>& unusedBehaviours) const
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.IsMarked())
            continue;
        const int instanceID = entry.object->GetInstanceID();
        unused.push_back(instanceID);
        if (entry.GetClassID() == ClassID_MonoBehaviour)
            unusedBehaviours.push_back(instanceID);
    }
}

void MarkInstanceID(GenericSlowGarbageCollector& collector, int instanceID)
{
    if (instanceID == 0)
        return;
    const int index = collector.FindIndex(instanceID);
    if (index >= 0)
        collector.MarkIndex(index);
}

void MarkObject(GenericSlowGarbageCollector& collector, Object* object)
{
    if (object != nullptr)
        MarkInstanceID(collector, object->GetInstanceID());
}

namespace
{
void ScanGameObject(GenericSlowGarbageCollector& collector, GameObject& gameObject)
{
    // By instance ID: a component that is not in memory is not in the lookup
    // either, so there is nothing to gain from loading it.
    for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
        MarkInstanceID(collector, pair.component.GetInstanceID());
}

void ScanTransform(GenericSlowGarbageCollector& collector, Transform& transform)
{
    MarkInstanceID(collector, transform.GetGameObjectInstanceID());
    for (const auto& child : transform.GetChildrenInternal())
        MarkInstanceID(collector, child.GetInstanceID());
    MarkObject(collector, transform.GetParent());
}
} // namespace

void ScanEntry(GenericSlowGarbageCollector& collector, int index)
{
    const GenericSlowGarbageCollector::Entry& entry = collector.GetEntry(index);
    Object& object = *entry.object;
    switch (entry.GetClassID())
    {
        case ClassID_GameObject:
            ScanGameObject(collector, static_cast<GameObject&>(object));
            return;
        case ClassID_Transform:
            ScanTransform(collector, static_cast<Transform&>(object));
            return;
        default:
            // Every other class (renderers, filters, colliders and script
            // behaviours among them) shows its references through its
            // transfer function.
            object.VirtualTransferRemap(collector.GetReferenceVisitor());
            return;
    }
}
