#include "Runtime/player/resources/GenericSlowGarbageCollector.h"

#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

namespace
{
// The number of the last pass. Passes take odd numbers and tag their
// candidates with the even number above, so neither is ever 0, the mark
// objects are made with.
UInt32 g_LastPass = 0;

UInt32 TakePassNumber()
{
    g_LastPass = g_LastPass == 0 || g_LastPass >= 0xFFFFFFFDu ? 1u : g_LastPass + 2;
    return g_LastPass;
}
} // namespace

GenericSlowGarbageCollector::GenericSlowGarbageCollector(bool includeManaged)
    : m_Pass(TakePassNumber()),
      m_Candidates(kMemTempAlloc),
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

bool GenericSlowGarbageCollector::IsMarked(const Object& object) const
{
    return object.GetCollectionMark() == m_Pass;
}

void GenericSlowGarbageCollector::Mark(Object& object)
{
    const UInt32 mark = object.GetCollectionMark();
    if (mark == m_Pass)
        return;
    if (mark == CandidateTag())
        ++m_MarkedCandidates;
    object.SetCollectionMark(m_Pass);
    if (!IsLeafClass(object.GetCachedClassID()))
        m_ScanStack.push_back(&object);
}

bool GenericSlowGarbageCollector::IsRoot(const Object& object)
{
    const int classID = object.GetCachedClassID();
    if (classID == ClassID_AssetBundle)
        return true;
    if (!object.IsPersistent())
    {
        // A script behaviour keeps itself only while attached.
        // The link's word is 0 only without a game object; reading it spares
        // fetching the game object to learn its ID.
        if (IsDerivedFrom(classID, ClassID(Component)))
            return classID != ClassID_MonoBehaviour ||
                   static_cast<const Component&>(object).GetGameObjectReference().GetWord() != 0;
    }
    return (object.GetHideFlags() & kKeepHideFlag) != 0;
}

void GenericSlowGarbageCollector::VisitTableObject(void* context, Object& object)
{
    GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(context);
    const int classID = object.GetCachedClassID();
    // The scene's game objects and transforms are alive by being in the
    // scene; their components are the roots that keep what they use.
    if (!object.IsPersistent() && (classID == ClassID_GameObject || classID == ClassID_Transform))
        object.SetCollectionMark(collector.m_Pass);
    else if (IsRoot(object))
        collector.Mark(object);
    else
    {
        object.SetCollectionMark(collector.CandidateTag());
        collector.m_Candidates.push_back(&object);
    }
}

void GenericSlowGarbageCollector::FindLiveObjects()
{
    m_Candidates.reserve(Object::GetInstanceIDTableSize());
    Object::ForEachObjectInTable(&VisitTableObject, this);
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
        Object* object = m_ScanStack.back();
        m_ScanStack.pop_back();
        ScanObject(*this, *object);
    }
}

void GenericSlowGarbageCollector::CollectUnmarked(dynamic_array<int>& unused,
                                                  dynamic_array<int>& unusedBehaviours) const
{
    // The candidates are in table order, far apart in memory: the one some
    // places ahead is fetched while this one is read. The walk ends with the
    // last unmarked one, as the marking counted the candidates it reached:
    // in a pass that finds little unused, it reads few objects or none.
    constexpr size_t kFetchAhead = 8;
    const size_t count = m_Candidates.size();
    size_t left = count - m_MarkedCandidates;
    for (size_t i = 0; i < count && left > 0; ++i)
    {
        if (i + kFetchAhead < count)
            __builtin_prefetch(m_Candidates[i + kFetchAhead]);
        const Object* object = m_Candidates[i];
        if (IsMarked(*object))
            continue;
        --left;
        const int instanceID = object->GetInstanceID();
        unused.push_back(instanceID);
        if (object->GetCachedClassID() == ClassID_MonoBehaviour)
            unusedBehaviours.push_back(instanceID);
    }
}

void MarkInstanceID(GenericSlowGarbageCollector& collector, int instanceID)
{
    if (instanceID == 0)
        return;
    if (Object* object = Object::FindObjectByInstanceID(instanceID))
        collector.Mark(*object);
}

void MarkObject(GenericSlowGarbageCollector& collector, Object* object)
{
    if (object != nullptr)
        collector.Mark(*object);
}

namespace
{
/// A resolved reference is the live object itself, marked without a table
/// lookup; an unresolved one goes by its instance ID and is never loaded: an
/// object that is not in memory is not in the table either.
template <class T>
void MarkReference(GenericSlowGarbageCollector& collector, const LazyPtr<T>& reference)
{
    if (reference.IsResolved())
        MarkObject(collector, reinterpret_cast<T*>(reference.GetWord()));
    else
        MarkInstanceID(collector, reference.GetInstanceID());
}

template <class T>
T* ResolvedOrNull(const LazyPtr<T>& reference)
{
    return reference.IsResolved() ? reinterpret_cast<T*>(reference.GetWord()) : nullptr;
}

// In a large scene every object a scan reaches is a cache miss, and so is
// each list it holds apart from it: the scans below start fetching what the
// next steps read before they read it, so the waits overlap instead of
// coming one after another. A fetch only takes addresses from memory an
// earlier step brought in, so it does not wait itself.

/// The game object's header and its component list's field, which may lie
/// on the next line.
void FetchGameObject(const GameObject* gameObject)
{
    if (gameObject == nullptr)
        return;
    __builtin_prefetch(gameObject);
    __builtin_prefetch(&gameObject->GetComponentContainer());
}

void ScanGameObject(GenericSlowGarbageCollector& collector, GameObject& gameObject)
{
    const auto& components = gameObject.GetComponentContainer();
    for (const GameObject::ComponentPair& pair : components)
        __builtin_prefetch(ResolvedOrNull(pair.component));
    for (const GameObject::ComponentPair& pair : components)
        MarkReference(collector, pair.component);
}

void ScanTransform(GenericSlowGarbageCollector& collector, Transform& transform)
{
    const auto& children = transform.GetChildrenInternal();
    // A child's scan reads its header and, further on, its own children.
    for (const auto& child : children)
    {
        if (const Transform* object = ResolvedOrNull(child))
        {
            __builtin_prefetch(object);
            __builtin_prefetch(&object->GetChildrenInternal());
        }
    }
    for (const auto& child : children)
    {
        MarkReference(collector, child);
        // Its header is in now: its game object is the next thing it marks.
        if (const Transform* object = ResolvedOrNull(child))
            FetchGameObject(ResolvedOrNull(object->GetGameObjectReference()));
    }
    MarkObject(collector, transform.GetParent());
    // Last, so a newly marked game object is the next one scanned, while it is
    // still at hand; its component list is on the way by then.
    const LazyPtr<GameObject>& gameObject = transform.GetGameObjectReference();
    MarkReference(collector, gameObject);
    if (const GameObject* object = ResolvedOrNull(gameObject))
        __builtin_prefetch(object->GetComponentContainer().data());
}
} // namespace

void ScanObject(GenericSlowGarbageCollector& collector, Object& object)
{
    switch (object.GetCachedClassID())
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
