/*
 * Resolves animation curve bindings to the place each value lives, then reads and writes the
 * values there. A plain field is named only by the hash of its path, so the first bind of a class
 * builds a table of hashed paths from the type tree, and later binds share it through one static
 * set of tables. Binding fills a GenericBoundCurve, whose bindType picks the route the getters and
 * setters take. Native fields are kept as addresses, script fields as offsets resolved against the
 * managed instance at each access. After cleanup the next bind builds its table again.
 */
#include "Runtime/animation/binding/GenericCurveBinding.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Compared with the magnitude of a curve value: 0.0005 writes false, while 0.5 and -1 both write
// true.
constexpr float kBoolThreshold = 0.001f;

// One animatable field: the CRC-32 of its dotted path, its byte offset from the start of the
// object or managed instance, and either kBindFloatField or kBindByteField.
struct PropertyEntry
{
    uint32_t hash;
    uint32_t offset;
    int bindType;
};

// The entries must stay sorted by hash, since Find searches by halves. Scripts share one classID,
// so they are told apart by scriptClass, which stays null for native classes.
struct PropertyTable
{
    MonoClass* scriptClass = nullptr;
    int classID = -1;
    dynamic_array<PropertyEntry> entries{kMemAnimation};
};

// Owns its tables. Native ones sit at their class ID and are null until first bound; script ones
// form a list searched by managed class.
struct PropertyTables
{
    PropertyTable* classes[kPropertyTableClassCount] = {};
    dynamic_array<PropertyTable*> scripts{kMemAnimation};
};

PropertyTables& Tables()
{
    static PropertyTables tables;
    return tables;
}

// Passing an earlier result as crc continues that checksum, which lets a path be hashed piece by
// piece.
uint32_t Crc(uint32_t crc, const char* text, size_t length)
{
    return static_cast<uint32_t>(crc32(crc, reinterpret_cast<const Bytef*>(text), static_cast<uInt>(length)));
}

const uint32_t& ActiveFlagHash()
{
    static const uint32_t hash = ComputeCRC32("m_IsActive");
    return hash;
}

int BindTypeOfNode(const TypeTree& node)
{
    // The flag outranks the type: a float marked this way gets no entry.
    if ((node.m_MetaFlag & kDontAnimateMask) != 0)
        return kUnbound;
    const std::string_view type(node.m_Type.data(), node.m_Type.size());
    if (type == "float")
        return kBindFloatField;
    if (type == "bool" || (type == "UInt8" && (node.m_MetaFlag & kTreatIntegerValueAsBoolean) != 0))
        return kBindByteField;
    return kUnbound;
}

/// Depth first, children in order, with the dotted path so far. base and
/// size name the managed instance for scripts (null for native objects).
void CollectEntries(const TypeTree& node, const std::string& path, const char* base, size_t size,
                    dynamic_array<PropertyEntry>& out)
{
    // A node's own name is added by its parent's loop, so the tree's root never appears in a path.
    for (const TypeTree& child : node.m_Children)
    {
        std::string childPath = path;
        if (!childPath.empty())
            childPath += '.';
        childPath.append(child.m_Name.data(), child.m_Name.size());
        const int bindType = BindTypeOfNode(child);
        if (bindType != kUnbound)
        {
            if (base == nullptr && child.m_ByteOffset >= 0)
                out.push_back({ComputeCRC32(childPath), static_cast<uint32_t>(child.m_ByteOffset), bindType});
            else if (base != nullptr && child.m_DirectPtr != nullptr)
            {
                // A managed node carries a pointer rather than an offset. Fields stored outside
                // the instance fail the range check: with size 64, offset 60 is kept, while 64 and
                // -8 are dropped.
                const std::ptrdiff_t offset = static_cast<const char*>(child.m_DirectPtr) - base;
                if (offset >= 0 && static_cast<size_t>(offset) < size)
                    out.push_back({ComputeCRC32(childPath), static_cast<uint32_t>(offset), bindType});
            }
        }
        // Descends even when the node itself got no entry: a struct p cannot be bound, but a float
        // x inside it is entered as "p.x".
        CollectEntries(child, childPath, base, size, out);
    }
}

// The object passed in serves as a sample: the table stores offsets only, so it fits other
// instances of the same class. The caller must store the result in Tables(), which frees it.
PropertyTable* BuildTable(Object& object, MonoObject* instance)
{
    PropertyTable* table = VELTO_NEW(PropertyTable, kMemAnimation)();
    table->classID = object.GetClassID();
    TypeTree tree;
    GenerateTypeTree(object, tree);
    if (instance != nullptr)
    {
        table->scriptClass = mono_object_get_class(instance);
        CollectEntries(tree, std::string(), reinterpret_cast<const char*>(instance),
                       static_cast<size_t>(mono_class_instance_size(table->scriptClass)), table->entries);
    }
    else
        CollectEntries(tree, std::string(), nullptr, 0, table->entries);
    std::sort(table->entries.begin(), table->entries.end(),
              [](const PropertyEntry& a, const PropertyEntry& b) { return a.hash < b.hash; });
    return table;
}

const PropertyEntry* Find(const PropertyTable& table, uint32_t attribute)
{
    const PropertyEntry* found = std::lower_bound(
        table.entries.begin(), table.entries.end(), attribute,
        [](const PropertyEntry& entry, uint32_t hash) { return entry.hash < hash; });
    // lower_bound gives the first hash not below the wanted one, so a missing attribute lands on a
    // neighbour or the end and must be ruled out here.
    return found != table.entries.end() && found->hash == attribute ? found : nullptr;
}

// The first match in component order wins, so a second component with the same script is never
// reached.
MonoBehaviour* FindBehaviour(GameObject& gameObject, int scriptInstanceID)
{
    // A reference that names no script asks for no script.
    const bool withScript = dynamic_cast<MonoScript*>(Object::FindObjectByInstanceID(scriptInstanceID)) != nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        if (component == nullptr || component->GetClassID() != ClassID(MonoBehaviour))
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(*component);
        if (!withScript || behaviour.GetScript().GetInstanceID() == scriptInstanceID)
            return &behaviour;
    }
    return nullptr;
}

Object* FindTarget(GameObject& gameObject, const GenericBinding& binding)
{
    if (binding.classID == ClassID(MonoBehaviour))
        return FindBehaviour(gameObject, binding.script);
    return gameObject.FindComponentDerivedFrom(binding.classID);
}

// Marks the record so that float writes skip it and float reads give 0.
int Unbound(GenericBoundCurve& bound)
{
    bound.bindType = kUnbound;
    return kBindFailed;
}

// base is the component's address for native objects and 0 for scripts, so an entry at offset 24
// becomes address + 24 or plain 24. The return value tells the kind of value, bindType how it is
// stored.
int LookUp(const PropertyTable& table, const GenericBinding& binding, std::uintptr_t base, Object& owner,
           GenericBoundCurve& bound)
{
    const PropertyEntry* entry = Find(table, binding.attribute);
    if (entry == nullptr)
        return Unbound(bound);
    bound.targetPtr = base + entry->offset;
    bound.bindType = entry->bindType;
    bound.customBinding = nullptr;
    bound.targetObject = &owner;
    return entry->bindType == kBindByteField ? kBindBool : kBindFloat;
}

int BindCustom(const GenericBinding& binding, GameObject& gameObject, GenericBoundCurve& bound)
{
    Object* target = FindTarget(gameObject, binding);
    IAnimationBinding* custom = GetAnimationBindingCache().GetCustomBinding(binding.customType);
    if (target == nullptr || custom == nullptr)
        return kBindFailed;
    // Bound through a local record, so a failed bind leaves the caller's record as it was.
    GenericBoundCurve candidate;
    candidate.targetPtr = 0;
    // The custom type doubles as the bind type. It must differ from the built-in kinds, or the
    // switches below would bypass the custom binding.
    candidate.bindType = binding.customType;
    candidate.customBinding = custom;
    candidate.targetObject = target;
    const int type = custom->BindCurve(*target, binding, candidate);
    if (type != kBindFailed)
        bound = candidate;
    return type;
}
} // namespace

uint32_t ComputeCRC32(const std::string& text)
{
    return Crc(0, text.data(), text.size());
}

// Children of the root get no leading slash. From a root hash of 0, adding "a" and then "b" gives
// the same value as ComputeCRC32("a/b").
uint32_t AppendPathHash(uint32_t parentHash, bool parentIsRoot, const char* name)
{
    uint32_t hash = parentHash;
    if (!parentIsRoot)
        hash = Crc(hash, "/", 1);
    return Crc(hash, name, std::strlen(name));
}

int BindGenericFloat(const GenericBinding& binding, Transform& target, GenericBoundCurve& bound)
{
    GameObject* gameObject = target.GetGameObjectPtr();
    // Accepted without a target: bound is left untouched, and the caller gets only the value kind.
    if (binding.classID == ClassID(Animator))
        return kBindFloat;
    if (gameObject == nullptr)
        return Unbound(bound);
    if (binding.classID == ClassID(GameObject))
    {
        // The root's own active flag is never animated.
        if (binding.attribute != ActiveFlagHash() || binding.path == 0)
            return Unbound(bound);
        bound.targetPtr = 0;
        bound.bindType = kBindGameObjectActive;
        bound.customBinding = nullptr;
        bound.targetObject = gameObject;
        return kBindBool;
    }
    // Tested before the tables, so a custom binding takes precedence over a field with the same
    // hash.
    if (binding.customType != 0)
        return BindCustom(binding, *gameObject, bound);

    PropertyTables& tables = Tables();
    if (binding.classID == ClassID(MonoBehaviour))
    {
        MonoBehaviour* behaviour = FindBehaviour(*gameObject, binding.script);
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            return Unbound(bound);
        MonoClass* klass = mono_object_get_class(instance);
        PropertyTable* table = nullptr;
        for (PropertyTable* script : tables.scripts)
        {
            if (script->scriptClass == klass)
            {
                table = script;
                break;
            }
        }
        if (table == nullptr)
        {
            table = BuildTable(*behaviour, instance);
            tables.scripts.push_back(table);
        }
        // An offset into the instance, not an address (see the header).
        return LookUp(*table, binding, 0, *behaviour, bound);
    }

    Component* component = gameObject->FindComponentDerivedFrom(binding.classID);
    if (component == nullptr)
        return Unbound(bound);
    // Keyed by the component's own class: classes derived from the bound
    // one lay their fields out differently.
    const int exactClass = component->GetClassID();
    // The class ID indexes a fixed array, so one outside it cannot have a table.
    if (exactClass < 0 || exactClass >= kPropertyTableClassCount)
        return Unbound(bound);
    // A reference to the slot, so the table built below is cached by the assignment.
    PropertyTable*& table = tables.classes[exactClass];
    if (table == nullptr)
        table = BuildTable(*component, nullptr);
    // The record will hold an address inside this component and must not be used after the
    // component is destroyed.
    return LookUp(*table, binding, reinterpret_cast<std::uintptr_t>(component), *component, bound);
}

int BindGenericPPtr(const GenericBinding& binding, Transform& target, GenericBoundCurve& bound)
{
    GameObject* gameObject = target.GetGameObjectPtr();
    if (binding.customType == 0 || gameObject == nullptr)
        return kBindFailed;
    return BindCustom(binding, *gameObject, bound);
}

// Scripts are resolved afresh on each call, and one without an instance gives null. Use the
// pointer at once rather than keeping it.
void* GetBoundFieldAddress(const GenericBoundCurve& bound)
{
    if (bound.targetObject != nullptr && bound.targetObject->GetCachedClassID() == ClassID(MonoBehaviour))
    {
        MonoObject* instance = static_cast<MonoBehaviour*>(bound.targetObject)->GetInstance();
        return instance != nullptr ? reinterpret_cast<char*>(instance) + bound.targetPtr : nullptr;
    }
    return reinterpret_cast<void*>(bound.targetPtr);
}

void SetBoundCurveFloatValue(const GenericBoundCurve& bound, float value)
{
    switch (bound.bindType)
    {
    case kUnbound:
        return;
    case kBindGameObjectActive:
        static_cast<GameObject*>(bound.targetObject)->SetActive(std::fabs(value) > kBoolThreshold);
        return;
    case kBindByteField:
        if (void* field = GetBoundFieldAddress(bound))
            *static_cast<UInt8*>(field) = std::fabs(value) > kBoolThreshold ? 1 : 0;
        return;
    case kBindFloatField:
        if (void* field = GetBoundFieldAddress(bound))
            *static_cast<float*>(field) = value;
        return;
    default:
        // Remaining kinds come from BindCustom, which stores a customBinding that is not null.
        bound.customBinding->SetFloatValue(bound, value);
    }
}

// Booleans read back as exactly 1 or 0, so a stored byte of 5 gives 1.
float GetBoundCurveFloatValue(const GenericBoundCurve& bound)
{
    switch (bound.bindType)
    {
    case kUnbound:
        return 0.0f;
    case kBindGameObjectActive:
        return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
    case kBindByteField:
    {
        const void* field = GetBoundFieldAddress(bound);
        return field != nullptr && *static_cast<const UInt8*>(field) != 0 ? 1.0f : 0.0f;
    }
    case kBindFloatField:
    {
        const void* field = GetBoundFieldAddress(bound);
        return field != nullptr ? *static_cast<const float*>(field) : 0.0f;
    }
    default:
        return bound.customBinding->GetFloatValue(bound);
    }
}

// Object references have no built-in field route; a record without a custom binding ignores the
// write and reads back as 0.
void SetBoundCurvePPtrValue(const GenericBoundCurve& bound, int instanceID)
{
    if (bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
}

int GetBoundCurvePPtrValue(const GenericBoundCurve& bound)
{
    return bound.customBinding != nullptr ? bound.customBinding->GetPPtrValue(bound) : 0;
}

// Byte and float writes go straight to memory without telling the object, so call this after them.
void NotifyAnimatedObject(Object& object)
{
    object.AwakeAfterLoad(kAnimationAwakeFromLoad);
}

void GetPropertyTableCounts(size_t& classTables, size_t& scriptTables)
{
    PropertyTables& tables = Tables();
    classTables = static_cast<size_t>(std::count_if(std::begin(tables.classes), std::end(tables.classes),
                                                    [](const auto& table) { return table != nullptr; }));
    scriptTables = tables.scripts.size();
}

void CleanupGenericCurveBinding()
{
    PropertyTables& tables = Tables();
    for (PropertyTable*& table : tables.classes)
    {
        if (table != nullptr)
            VELTO_DELETE(table, kMemAnimation);
        // Clearing the slot lets a later bind rebuild the table and makes a second cleanup
        // harmless.
        table = nullptr;
    }
    ForgetScriptPropertyTables();
}

// Tables are matched by class pointer, so they must go before those classes do: a new class at a
// reused address would pick up old offsets. Existing records hold copies and do not point into the
// tables.
void ForgetScriptPropertyTables()
{
    PropertyTables& tables = Tables();
    for (PropertyTable* table : tables.scripts)
        VELTO_DELETE(table, kMemAnimation);
    tables.scripts.clear();
}
