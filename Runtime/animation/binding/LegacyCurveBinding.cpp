/*
 * Turns the names of legacy curves into bound records and writes floats through them. CurveIDSet
 * collects the distinct IDs and gives each an index, BindLegacyCurveSet resolves every ID below a
 * root into the record at that index, CompactLegacyBindings drops the failures and renumbers both
 * sides, and SetLegacyBoundCurveFloat writes by the kind in a record's low four bits. An ID's hash
 * must be filled in before the set sees it. The index is the only link between set and records, so
 * the two must be compacted together.
 */
#include "Runtime/animation/binding/LegacyCurveBinding.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
constexpr size_t kMinimumBuckets = 32;
// Hash values 0 and 1 are bucket states, not hashes: ForEach and Resize take only buckets from 2
// up as live.
constexpr uint32_t kEmptyHash = 0;
constexpr uint32_t kDeletedHash = 1;
// A blended value counts as true by its magnitude: 0.0005 is off, 0.5 and -1 are on, and the
// threshold itself is still off.
constexpr float kLegacyBoolThreshold = 0.001f;

/// The System V ELF hash, over signed characters whatever char is here.
uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
        // The top four bits are folded into bits 4 to 7 and cleared, so the next shift by four
        // pushes no bits out.
        const uint32_t g = h & 0xF0000000u;
        h ^= g ^ (g >> 24);
    }
    return h;
}

bool SameID(const CurveID& a, const CurveID& b)
{
    // Strings are compared by content, because equal names from two clips lie at different
    // addresses; scripts are compared by address.
    return a.hash == b.hash && a.classID == b.classID && a.script == b.script && std::strcmp(a.path, b.path) == 0 &&
           std::strcmp(a.attribute, b.attribute) == 0;
}

CurveID EmptyID()
{
    return CurveID();
}

/// One generated type tree per exact class: a class derived from another
/// lays its fields out differently.
struct TypeTreeCache
{
    // A null entry is not built yet. One tree serves all objects of its class because component
    // fields are found by byte offset, not by address.
    TypeTree* trees[kPropertyTableClassCount] = {};
};

TypeTreeCache& TreeCache()
{
    static TypeTreeCache cache;
    return cache;
}

/// A material attribute: "[n]." before the property part names slot n.
bool BindMaterialAttribute(const std::string& attribute, void*& valuePtr, uint32_t& bindType)
{
    // "[2]._Color.g" gives slot 2, name "_Color" and component 1, packed as 1 << 28 | ID << 4 |
    // 12. Without a bracket the slot is 0.
    size_t index = 0;
    std::string property = attribute;
    if (!attribute.empty() && attribute[0] == '[')
    {
        const size_t dot = attribute.find('.');
        if (dot == std::string::npos)
            return false;
        // A checked decimal: digits only, up to the closing bracket, no overflow.
        const size_t close = attribute.find(']');
        const size_t end = close != std::string::npos && close < dot ? close : dot;
        const char* first = attribute.data() + 1;
        const char* last = attribute.data() + end;
        unsigned value = 0;
        const std::from_chars_result parsed = std::from_chars(first, last, value);
        if (first == last || parsed.ec != std::errc() || parsed.ptr != last || value > 0xFFFFFFu)
            return false;
        index = value;
        property = attribute.substr(dot + 1);
    }
    uint32_t kind = kLegacyMaterialFloat;
    uint32_t component = 0;
    std::string name = property;
    const size_t dot = property.find('.');
    if (dot != std::string::npos)
    {
        name = property.substr(0, dot);
        const char selector = dot + 1 < property.size() ? property[dot + 1] : '\0';
        const bool lastIsX = property.back() == 'x';
        // Colour and vector letters give components 0 to 3 each; only a red
        // selector must end the attribute.
        static const char kComponentLetters[] = "rgbaxyzw";
        // The zero test matters: strchr also finds the string's terminator, so an attribute ending
        // in a dot would otherwise pass as component 0.
        const char* letter = selector != '\0' ? std::strchr(kComponentLetters, selector) : nullptr;
        if (letter != nullptr)
        {
            if (selector == 'r' && dot + 2 != property.size())
                return false;
            kind = kLegacyMaterialColor;
            // The two letter sets share their low two bits: g is letter 1 and y is letter 5, and
            // both give component 1.
            component = static_cast<uint32_t>(letter - kComponentLetters) & 3u;
        }
        else if (selector == 's' || selector == 'o')
        {
            kind = kLegacyMaterialScaleOffset;
            // Scale takes components 0 and 1, offset 2 and 3, with the axis read from the last
            // character: "_MainTex.offset.y" gives 2 + 1 = 3.
            component = (selector == 'o' ? 2u : 0u) + (lastIsX ? 0u : 1u);
        }
        else
            return false;
    }
    const ShaderPropertyID id = Tintora::GetPropertyID(name);
    bindType = (component << 28) | ((static_cast<uint32_t>(id) & 0xFFFFFFu) << 4) | kind;
    // The slot number travels in the pointer, so slot 0 is a null pointer. Success shows in the
    // returned bool, not here.
    valuePtr = reinterpret_cast<void*>(index);
    return true;
}

// Looks the attribute up as a path in the target's type tree and maps the node's type to a bind
// type. A component yields the field's address, a script the field's offset in its managed
// instance. A field of a type not listed at the end fails.
bool BindFieldByTypeTree(Object& target, const std::string& attribute, void*& valuePtr, uint32_t& bindType)
{
    const int exactClass = target.GetClassID();
    const bool script = exactClass == ClassID(MonoBehaviour);
    if (!script && (exactClass < 0 || exactClass >= kPropertyTableClassCount))
        return false;
    // A script's tree is generated for each call and dies with it, since its nodes hold addresses
    // inside the current managed instance.
    TypeTree scriptTree;
    TypeTree* tree = &scriptTree;
    if (script)
        GenerateTypeTree(target, scriptTree);
    else
    {
        TypeTree*& cached = TreeCache().trees[exactClass];
        if (cached == nullptr)
        {
            cached = VELTO_NEW(TypeTree, kMemAnimation)();
            GenerateTypeTree(target, *cached);
        }
        tree = cached;
    }
    const TypeTree* node = tree->FindByPath(attribute);
    if (node == nullptr)
        return false;
    if (script)
    {
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(target);
        MonoObject* instance = behaviour.GetInstance();
        if (instance == nullptr || node->m_DirectPtr == nullptr)
            return false;
        const std::ptrdiff_t offset = static_cast<const char*>(node->m_DirectPtr) - reinterpret_cast<char*>(instance);
        const std::ptrdiff_t size = mono_class_instance_size(mono_object_get_class(instance));
        // Only fields of the instance: the collector moves it, so the offset
        // is kept and the address computed at each write.
        if (offset < 0 || offset >= size)
            return false;
        valuePtr = reinterpret_cast<void*>(offset);
    }
    else
    {
        if (node->m_ByteOffset < 0)
            return false;
        valuePtr = reinterpret_cast<char*>(&target) + node->m_ByteOffset;
    }
    const std::string_view type(node->m_Type.data(), node->m_Type.size());
    if (type == "float")
        bindType = kLegacyFloat;
    else if (type == "bool" || (type == "UInt8" && (node->m_MetaFlag & kTreatIntegerValueAsBoolean) != 0))
        bindType = kLegacyBool;
    else if (type == "PPtr<Material>")
        bindType = kLegacyMaterialReference;
    else if (type == "PPtr<Sprite>")
        bindType = kLegacySpriteReference;
    else
        return false;
    return true;
}

// Material curves target the renderer that holds the material. Scripts share one class ID, so they
// are told apart by their script object; a null script accepts the first behaviour. For other
// classes a derived component will do, which is why the type tree is chosen by the exact class of
// the target found.
Object* FindLegacyTarget(GameObject& gameObject, int classID, Object* script)
{
    if (classID == ClassID(GameObject))
        return &gameObject;
    if (classID == ClassID(Material))
        return gameObject.FindComponentDerivedFrom(ClassID(Renderer));
    if (classID == ClassID(MonoBehaviour))
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            if (component == nullptr || component->GetClassID() != ClassID(MonoBehaviour))
                continue;
            MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
            if (script == nullptr || behaviour.GetScript().GetInstanceID() == script->GetInstanceID())
                return &behaviour;
        }
        return nullptr;
    }
    return gameObject.FindComponentDerivedFrom(classID);
}

Transform* FindCurveTransform(const CurveID& id, Transform& root)
{
    return id.path[0] == '\0' ? &root : root.FindByPath(id.path);
}

// Stops at the first animated transform on each branch, so nothing below it is listed. The
// animated list must be sorted by address for the binary search.
void CollectAffectedRoots(Transform& transform, const dynamic_array<Transform*>& animated,
                          dynamic_array<Transform*>& out)
{
    if (std::binary_search(animated.begin(), animated.end(), &transform))
    {
        out.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            CollectAffectedRoots(*child, animated, out);
    }
}
} // namespace

uint32_t ComputeCurveIDHash(const char* path, const char* attribute)
{
    // XOR ignores order, so a swapped path and attribute hash alike, and two equal strings cancel
    // out to 4; SameID settles such collisions.
    const uint32_t hash = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    return hash < 2 ? 2 : hash;
}

// The set.

CurveIDSet::CurveIDSet()
{
    // Room for 1024 IDs below half load.
    Resize(2048);
}

CurveIDSet::~CurveIDSet()
{
    if (m_Buckets != nullptr)
        VELTO_FREE(kMemTempAlloc, m_Buckets);
}

// Returns the equal ID's bucket, or the one a new ID should take: the first deleted bucket passed,
// else the empty one that ended the walk. The loop has no other exit, so the table must keep at
// least one empty bucket; Insert sees to it by staying below half load.
size_t CurveIDSet::Probe(const CurveID& id, bool& found) const
{
    const size_t mask = m_BucketCount - 1;
    size_t bucket = id.hash & mask;
    size_t firstDeleted = m_BucketCount;
    for (size_t step = 1;; ++step)
    {
        const CurveID& at = m_Buckets[bucket];
        if (at.hash == kEmptyHash)
        {
            found = false;
            return firstDeleted != m_BucketCount ? firstDeleted : bucket;
        }
        if (at.hash == kDeletedHash)
        {
            if (firstDeleted == m_BucketCount)
                firstDeleted = bucket;
        }
        else if (SameID(at, id))
        {
            found = true;
            return bucket;
        }
        // Steps of 1, 2 and 3 reach offsets 1, 3 and 6 from the first bucket. With a power of two
        // of buckets this visits each one.
        bucket = (bucket + step) & mask;
    }
}

// Rehashes the live IDs, with their indices unchanged, into a new array. Deleted markers are not
// carried over, so a resize to the same count clears them. The count must be a power of two,
// because Probe masks with count - 1, and above the number of live IDs.
void CurveIDSet::Resize(size_t buckets)
{
    CurveID* old = m_Buckets;
    const size_t oldCount = m_BucketCount;
    m_Buckets = static_cast<CurveID*>(VELTO_MALLOC_ALIGNED(kMemTempAlloc, sizeof(CurveID) * buckets, alignof(CurveID)));
    m_BucketCount = buckets;
    for (size_t b = 0; b < buckets; ++b)
        new (m_Buckets + b) CurveID(EmptyID());
    m_Size = 0;
    m_Deleted = 0;
    for (size_t b = 0; b < oldCount; ++b)
    {
        if (old[b].hash < 2)
            continue;
        bool found = false;
        m_Buckets[Probe(old[b], found)] = old[b];
        ++m_Size;
    }
    if (old != nullptr)
        VELTO_FREE(kMemTempAlloc, old);
}

// An equal ID already there wins: its index is returned and the new strings are not stored.
int CurveIDSet::Insert(const CurveID& id)
{
    bool found = false;
    size_t bucket = Probe(id, found);
    if (found)
        return m_Buckets[bucket].index;
    // Below half load, counting deleted buckets, which probes still walk.
    if ((m_Size + m_Deleted + 1) * 2 >= m_BucketCount)
    {
        // The new count looks at live IDs only, so a table full of markers shrinks here: with 2048
        // buckets, 100 live and 923 deleted, 1024 * 2 reaches 2048 and the rebuild ends at 256.
        size_t buckets = kMinimumBuckets;
        while ((m_Size + 1) * 2 >= buckets)
            buckets *= 2;
        Resize(buckets);
        // The rebuild moved the IDs, so the bucket found before it is stale.
        bucket = Probe(id, found);
    }
    // A reused marker must stop counting as deleted, or the load test would count its bucket
    // twice.
    if (m_Buckets[bucket].hash == kDeletedHash)
        --m_Deleted;
    m_Buckets[bucket] = id;
    m_Buckets[bucket].index = static_cast<int>(m_Size);
    ++m_Size;
    return m_Buckets[bucket].index;
}

// The pointer leads into the bucket array, so a later Insert or ShrinkIfSparse, which may
// reallocate it, ends its use.
const CurveID* CurveIDSet::Find(const CurveID& id) const
{
    bool found = false;
    const size_t bucket = Probe(id, found);
    return found ? &m_Buckets[bucket] : nullptr;
}

bool CurveIDSet::Erase(const CurveID& id)
{
    bool found = false;
    const size_t bucket = Probe(id, found);
    if (!found)
        return false;
    // The bucket becomes a marker, not an empty one, because an empty bucket would end the probe
    // for IDs placed beyond it. Other IDs keep their indices; CompactLegacyBindings renumbers the
    // survivors before it erases.
    m_Buckets[bucket] = EmptyID();
    m_Buckets[bucket].hash = kDeletedHash;
    --m_Size;
    ++m_Deleted;
    return true;
}

void CurveIDSet::ShrinkIfSparse()
{
    // With 100 live IDs, 2048 buckets go to 1024, 512 and 256, where 100 is no longer under 51.2.
    // A halving leaves under two fifths of the buckets live, so the table stays below half load.
    size_t buckets = m_BucketCount;
    while (buckets > kMinimumBuckets && static_cast<double>(m_Size) < 0.2 * static_cast<double>(buckets))
        buckets /= 2;
    if (buckets != m_BucketCount || m_Deleted > 0)
        Resize(buckets);
}

// Binding.

bool BindLegacyCurveAttribute(int classID, Object& target, const std::string& attribute, void*& valuePtr,
                              uint32_t& bindType)
{
    valuePtr = nullptr;
    bindType = kLegacyUnbound;
    if (classID == ClassID(GameObject) && attribute == "m_IsActive")
    {
        // The write goes through the game object, so the value pointer stays null although the
        // curve is bound.
        bindType = kLegacyGameObjectActive;
        return true;
    }
    if (classID == ClassID(Transform))
    {
        Transform& transform = static_cast<Transform&>(target);
        if (attribute == "m_LocalPosition")
        {
            valuePtr = transform.GetLocalPositionForAnimation();
            bindType = kLegacyPosition;
            return true;
        }
        if (attribute == "m_LocalRotation")
        {
            valuePtr = transform.GetLocalRotationForAnimation();
            bindType = kLegacyRotation;
            return true;
        }
        if (attribute == "m_LocalScale")
        {
            valuePtr = transform.GetLocalScaleForAnimation();
            bindType = kLegacyScale;
            return true;
        }
    }
    if (classID == ClassID(Material))
    {
        // No fallback to the type tree here: the target is the renderer, whose fields are not the
        // material's.
        if (!BindMaterialAttribute(attribute, valuePtr, bindType))
        {
            valuePtr = nullptr;
            bindType = kLegacyUnbound;
            return false;
        }
        return true;
    }
    if (classID == ClassID(SkinnedMeshRenderer) && BeginsWith(attribute, "blendShape."))
    {
        const Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
        // 11 is the length of "blendShape."; the shape's name follows. Without a mesh the channel
        // is -1 and the attribute goes on to the type tree.
        const int channel = mesh != nullptr ? mesh->GetBlendShapeIndex(attribute.c_str() + 11) : -1;
        if (channel >= 0)
        {
            // Channel 3 gives 7 + 48 = 55, and the writer gets it back as 55 >> 4.
            bindType = kLegacyBlendShape + 16u * static_cast<uint32_t>(channel);
            return true;
        }
    }
    if (BindFieldByTypeTree(target, attribute, valuePtr, bindType))
        return true;
    valuePtr = nullptr;
    bindType = kLegacyUnbound;
    return false;
}

bool BindLegacyCurve(const CurveID& id, Transform& root, BoundCurve& bound)
{
    // Reset first, so each failure below leaves the record at kLegacyUnbound, the mark
    // CompactLegacyBindings looks for.
    bound = BoundCurve();
    Transform* transform = FindCurveTransform(id, root);
    GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    Object* target = gameObject != nullptr ? FindLegacyTarget(*gameObject, id.classID, id.script) : nullptr;
    if (target == nullptr)
        return false;
    void* valuePtr = nullptr;
    uint32_t bindType = kLegacyUnbound;
    if (!BindLegacyCurveAttribute(id.classID, *target, id.attribute, valuePtr, bindType))
        return false;
    bound.targetInstanceID = target->GetInstanceID();
    bound.targetPtr = valuePtr;
    bound.bindType = bindType;
    bound.targetObject = target;
    return true;
}

void BindLegacyCurveSet(CurveIDSet& set, Transform& root, dynamic_array<BoundCurve>& bound,
                        LegacyAffectedTransforms& affected)
{
    bound.clear();
    bound.resize_initialized(set.GetSize(), BoundCurve());
    affected.roots.clear();
    affected.changedMask = 0;
    dynamic_array<Transform*> animated(kMemTempAlloc);
    set.ForEach([&](CurveID& id) {
        // Indices must be below the set's size, as they are after inserts alone or after
        // CompactLegacyBindings.
        BoundCurve& record = bound[static_cast<size_t>(id.index)];
        if (!BindLegacyCurve(id, root, record) || id.classID != ClassID(Transform))
            return;
        // A transform is pushed once per curve that bound to it; the search in
        // CollectAffectedRoots does not mind repeats.
        animated.push_back(static_cast<Transform*>(record.targetObject));
        if (BeginsWith(id.attribute, "m_LocalRotation"))
            affected.changedMask |= 2;
        else if (BeginsWith(id.attribute, "m_LocalPosition"))
            affected.changedMask |= 1;
        else if (BeginsWith(id.attribute, "m_LocalScale"))
            affected.changedMask |= 8;
    });
    std::sort(animated.begin(), animated.end());
    CollectAffectedRoots(root, animated, affected.roots);
}

void CompactLegacyBindings(CurveIDSet& set, dynamic_array<BoundCurve>& bound)
{
    // Bind types 5, 0 and 7 give new indices 0, -1 and 1 and leave two records. They move down in
    // place, since kept never passes i.
    dynamic_array<int> newIndex(kMemTempAlloc);
    newIndex.resize_initialized(bound.size(), -1);
    size_t kept = 0;
    for (size_t i = 0; i < bound.size(); ++i)
    {
        if (bound[i].bindType == kLegacyUnbound)
            continue;
        newIndex[i] = static_cast<int>(kept);
        bound[kept++] = bound[i];
    }
    bound.resize_uninitialized(kept);
    // Dropped IDs are copied and erased after the walk, so Erase does not overwrite the bucket
    // being visited.
    dynamic_array<CurveID> dropped(kMemTempAlloc);
    set.ForEach([&](CurveID& id) {
        const int index = id.index >= 0 && static_cast<size_t>(id.index) < newIndex.size()
                              ? newIndex[static_cast<size_t>(id.index)]
                              : -1;
        if (index < 0)
            dropped.push_back(id);
        else
            id.index = index;
    });
    for (const CurveID& id : dropped)
        set.Erase(id);
    if (!dropped.empty())
        set.ShrinkIfSparse();
}

// Meant for float and byte fields: for material curves the pointer is a slot number, not an
// address. The class test reads the target object, so it must still exist.
void* GetLegacyBoundFieldAddress(const BoundCurve& bound)
{
    if (bound.targetObject != nullptr && bound.targetObject->GetCachedClassID() == ClassID(MonoBehaviour))
    {
        MonoObject* instance = static_cast<MonoBehaviour*>(bound.targetObject)->GetInstance();
        return instance != nullptr ? reinterpret_cast<char*>(instance) + reinterpret_cast<std::uintptr_t>(bound.targetPtr)
                                   : nullptr;
    }
    return bound.targetPtr;
}

bool SetLegacyBoundCurveFloat(const BoundCurve& bound, float value)
{
    // Position, rotation, scale and the two reference kinds are not single floats; they reach the
    // default and return false.
    switch (bound.bindType & 0xFu)
    {
    case kLegacyFloat:
        if (void* field = GetLegacyBoundFieldAddress(bound))
        {
            *static_cast<float*>(field) = value;
            return true;
        }
        return false;
    case kLegacyBool:
        if (void* field = GetLegacyBoundFieldAddress(bound))
        {
            *static_cast<UInt8*>(field) = std::fabs(value) > kLegacyBoolThreshold ? 1 : 0;
            return true;
        }
        return false;
    case kLegacyBlendShape:
        static_cast<SkinnedMeshRenderer*>(bound.targetObject)->SetBlendShapeWeight(static_cast<int>(bound.bindType >> 4),
                                                                                    value);
        return true;
    case kLegacyGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(std::fabs(value) > kLegacyBoolThreshold);
        return true;
    case kLegacyMaterialFloat:
    case kLegacyMaterialColor:
    case kLegacyMaterialScaleOffset:
    {
        Renderer& renderer = *static_cast<Renderer*>(bound.targetObject);
        const int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(bound.targetPtr));
        // The slot is checked at each write because binding accepts a slot number without asking
        // the renderer for it.
        if (index < 0 || index >= renderer.GetMaterialCount() || renderer.GetMaterialPPtr(index).IsNull())
            return false;
        Material* material = renderer.GetMaterial(index, true);
        if (material == nullptr)
            return false;
        const ShaderPropertyID id = static_cast<ShaderPropertyID>((bound.bindType >> 4) & 0xFFFFFFu);
        const int component = static_cast<int>(bound.bindType >> 28);
        if ((bound.bindType & 0xFu) == kLegacyMaterialFloat)
            material->SetFloat(id, value);
        else if ((bound.bindType & 0xFu) == kLegacyMaterialColor)
            material->SetColorComponent(id, component, value);
        else
            material->SetTextureScaleOffsetComponent(id, component, value);
        return true;
    }
    default:
        return false;
    }
}

void NotifyLegacyBoundCurveTarget(const BoundCurve& bound)
{
    // These two kinds are written straight into memory, so the object cannot notice by itself; the
    // other kinds this module writes go through a method of the target or its material.
    const uint32_t type = bound.bindType & 0xFu;
    if ((type == kLegacyFloat || type == kLegacyBool) && bound.targetObject != nullptr)
        NotifyAnimatedObject(*bound.targetObject);
}

void CleanupLegacyCurveBinding()
{
    for (TypeTree*& tree : TreeCache().trees)
    {
        if (tree != nullptr)
            VELTO_DELETE(tree, kMemAnimation);
        // Nulling the entry lets a later bind build the tree anew.
        tree = nullptr;
    }
}
