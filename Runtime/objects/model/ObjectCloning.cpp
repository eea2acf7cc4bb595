#include "Runtime/objects/model/ObjectCloning.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/serialize/BlockMemoryCacheWriter.h"
#include "Runtime/objects/serialize/MemoryCacherReadBlocks.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <string>

namespace
{
constexpr size_t kReservedPairs = 64;
constexpr size_t kReservedBlockPointers = 256;

// Found by derivation rather than by exact class, so that a transform class
// derived from Transform still carries its children into the clone.
Transform* FindTransform(GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.FindComponentDerivedFrom(ClassID(Transform)));
}

// The Transform the clone is placed by: its own game object's.
Transform* FindTransformOfClone(Object& clone)
{
    if (clone.IsDerivedFromClassID(ClassID(GameObject)))
        return FindTransform(static_cast<GameObject&>(clone));
    if (clone.IsDerivedFromClassID(ClassID(Component)))
    {
        if (GameObject* gameObject = static_cast<Component&>(clone).GetGameObjectPtr())
            return FindTransform(*gameObject);
    }
    return nullptr;
}

void AppendCloneSuffix(Object& clone)
{
    // A copy first: the name may live in the string that SetName replaces.
    std::string name = clone.GetName();
    name += "(Clone)";
    clone.SetName(name.c_str());
}

// Writes source into blocks and reads the bytes back into clone, then points
// the clone's references into the cloned set at the clones.
void CopyFieldsThroughBlocks(Object& source, Object& clone, BlockMemoryCacheWriter& blocks, IDRemapTransfer& remap)
{
    BinaryWriteTransfer write(kPerformCopyBetweenObjects);
    CachedWriter& writer = write.GetCachedWriter();
    writer.InitWrite(blocks);
    source.VirtualTransferWrite(write);
    if (!writer.CompleteWriting())
    {
        // Reading a partial copy would fill the clone with garbage.
        ErrorStringObject("Error while writing serialized data.", source.GetInstanceID());
        return;
    }

    const size_t size = blocks.GetFileLength();
    MemoryCacherReadBlocks bytes(blocks.GetBlocks(), size, BlockMemoryCacheWriter::kBlockSize);
    BinaryReadTransfer read(kPerformCopyBetweenObjects);
    CachedReader& reader = read.GetCachedReader();
    reader.InitRead(bytes, 0, size);
    clone.VirtualTransferRead(read);
    const bool outOfBounds = reader.IsOutOfBounds();
    if (reader.End() != size || outOfBounds)
        ErrorStringObject("Error while reading serialized data.", clone.GetInstanceID());

    clone.VirtualTransferRemap(remap);
}
} // namespace

Object* ProduceClone(Object& source)
{
    const int classID = source.GetClassID();
    Object* clone = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (clone == nullptr)
        return nullptr;
    // Binding first lets the script's fields be read into the new behaviour.
    if (IsDerivedFrom(classID, ClassID(MonoBehaviour)))
        GetScriptingBridge().BindClonedBehaviour(*clone, source);
    return clone;
}

Transform* CloneGameObjectHierarchy(GameObject& gameObject, Transform* transform, TempRemapTable& table)
{
    GameObject* newGameObject = static_cast<GameObject*>(ProduceClone(gameObject));
    if (newGameObject == nullptr)
        return nullptr;
    table.Insert(gameObject.GetInstanceID(), newGameObject->GetInstanceID());

    GameObject::Container& newComponents = newGameObject->GetComponentContainerInternal();
    const int componentCount = gameObject.GetComponentCount();
    newComponents.reserve(static_cast<size_t>(componentCount));
    for (int i = 0; i < componentCount; ++i)
    {
        // A component that cannot be loaded or produced leaves no hole in the clone.
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        Component* clone = static_cast<Component*>(ProduceClone(*component));
        if (clone == nullptr)
            continue;
        GameObject::ComponentPair& entry = newComponents.emplace_back();
        entry.classID = gameObject.GetComponentClassIDAtIndex(i);
        entry.component = clone;
        clone->SetGameObjectInternal(newGameObject);
        table.Insert(component->GetInstanceID(), clone->GetInstanceID());
    }

    if (transform == nullptr)
        return nullptr;

    Transform* newTransform = FindTransform(*newGameObject);
    if (newTransform == nullptr)
        return nullptr;
    Transform::TransformComList& newChildren = newTransform->GetChildrenInternal();
    const int childCount = transform->GetChildCount();
    newChildren.reserve(static_cast<size_t>(childCount));
    for (int i = 0; i < childCount; ++i)
    {
        Transform* child = transform->GetChild(i);
        GameObject* childGameObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        // Unloadable children are left out; a game object met twice (broken
        // links, a cycle) is cloned only once.
        if (childGameObject == nullptr || table.Contains(childGameObject->GetInstanceID()))
            continue;
        Transform* childClone = CloneGameObjectHierarchy(*childGameObject, child, table);
        if (childClone == nullptr)
            continue;
        childClone->SetParentInternal(newTransform);
        newChildren.push_back(LazyPtr<Transform>(childClone));
    }
    return newTransform;
}

void CollectAndProduceClones(Object& source, TempRemapTable& table)
{
    table.Reserve(kReservedPairs);

    GameObject* gameObject = nullptr;
    if (source.IsDerivedFromClassID(ClassID(GameObject)))
        gameObject = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFromClassID(ClassID(Component)))
        gameObject = static_cast<Component&>(source).GetGameObjectPtr();

    if (gameObject != nullptr)
    {
        // A component is never cloned alone: its game object comes along.
        CloneGameObjectHierarchy(*gameObject, FindTransform(*gameObject), table);
    }
    else if (Object* clone = ProduceClone(source))
        table.Insert(source.GetInstanceID(), clone->GetInstanceID());
    // The table is kept sorted by source ID as it is filled.
}

Object* CloneObjectWithTable(Object& source, TempRemapTable& table)
{
    CollectAndProduceClones(source, table);

    BlockMemoryCacheWriter blocks(kMemTempAlloc, kReservedBlockPointers);
    RemapFunctorTempRemapTable functor(table);
    IDRemapTransfer remap(kPerformCopyBetweenObjects, true);
    remap.SetGenerateIDFunctor(&functor);

    for (const TempRemapTable::Pair& pair : table)
    {
        Object* original = PPtr<Object>::Deref(pair.source);
        Object* clone = PPtr<Object>::Deref(pair.clone);
        if (original != nullptr && clone != nullptr)
            CopyFieldsThroughBlocks(*original, *clone, blocks, remap);
    }

    const TempRemapTable::Pair* own = table.Find(source.GetInstanceID());
    return own != nullptr ? PPtr<Object>::Deref(own->clone) : nullptr;
}

void AwakeClones(TempRemapTable& table)
{
    AwakeQueue queue(kMemTempAlloc);
    queue.Reserve(table.size());
    for (const TempRemapTable::Pair& pair : table)
    {
        Object* clone = PPtr<Object>::Deref(pair.clone);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    queue.AwakeForActivation(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

Object* CloneObject(Object& source)
{
    TempRemapTable table;
    Object* clone = CloneObjectWithTable(source, table);
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    AwakeClones(table);
    return clone;
}

Object* CloneObjectWithPose(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table;
    Object* clone = CloneObjectWithTable(source, table);
    if (clone != nullptr)
    {
        Transform* transform = FindTransformOfClone(*clone);
        AppendCloneSuffix(*clone);
        if (transform != nullptr)
        {
            transform->SetPosition(position);
            transform->SetRotation(rotation);
        }
    }
    AwakeClones(table);
    return clone;
}
