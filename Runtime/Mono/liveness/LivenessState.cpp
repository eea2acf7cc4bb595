#include "Runtime/Mono/liveness/LivenessState.h"

#include "Runtime/Mono/liveness/ClassesInUse.h"
#include "Runtime/Mono/liveness/LivenessClassLayout.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/core/memory/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{
constexpr std::size_t kMinimumCapacity = 1000;
/// Array elements marked before the marked ones are followed: keeps the
/// work stack short for large arrays.
constexpr std::size_t kArrayChunk = 64;
/// Static values up to this size are copied to the stack, where a collection
/// sees (and keeps in place) the references they hold.
constexpr std::size_t kStackValueBytes = 1024;
constexpr std::ptrdiff_t kHeaderBytes = static_cast<std::ptrdiff_t>(sizeof(MonoObject));

std::unordered_set<MonoClass*>& TaggedClasses()
{
    static std::unordered_set<MonoClass*> classes;
    return classes;
}

MonoObject* ReadReference(const char* slot)
{
    MonoObject* value;
    std::memcpy(&value, slot, sizeof(value));
    return value;
}
} // namespace

class LivenessState
{
public:
    LivenessState(MonoClass* filterClass, std::size_t capacity, LivenessReportCallback callback, void* userData)
        : m_Layouts(filterClass), m_Callback(callback), m_UserData(userData)
    {
        m_AllObjects.reserve(capacity * 4);
        m_Pins.reserve(capacity * 4);
        m_Marked.reserve(capacity * 4);
        m_WorkStack.reserve(capacity);
    }

    void WalkStatics();
    void WalkRoot(MonoObject* root);

private:
    struct MarkedObject
    {
        MonoObject* object;
        int qualifies;
    };
    struct WorkItem
    {
        MonoObject* object;
        /// For arrays, the first element not yet followed.
        std::size_t nextElement;
    };

    void Mark(MonoObject* object);
    void MarkValue(MonoClass* valueClass, const char* data);
    void MarkStaticFields(MonoDomain* domain, MonoClass* klass);
    void ProcessStack();
    void Report();

    LivenessClassLayouts m_Layouts;
    LivenessReportCallback m_Callback;
    void* m_UserData;
    std::size_t m_FirstIndex = 0;
    std::vector<MarkedObject> m_AllObjects;
    std::vector<ScriptingObjectHandle> m_Pins;
    std::unordered_set<MonoObject*> m_Marked;
    std::vector<WorkItem> m_WorkStack;
};

void LivenessState::Mark(MonoObject* object)
{
    if (object == nullptr || m_Marked.count(object) != 0)
        return;
    const LivenessClassLayout& layout = m_Layouts.Get(mono_object_get_class(object));
    // Objects that neither count nor lead anywhere are not even recorded.
    if (!layout.HasReferences() && layout.qualifies == 0)
        return;
    // The address came from a slot just read: until it is pinned only the
    // conservative scan of this thread's stack keeps it in place.
    m_Pins.emplace_back(object, ScriptingObjectHandle::kPinned);
    m_Marked.insert(object);
    m_AllObjects.push_back({object, layout.qualifies});
    if (layout.HasReferences())
        m_WorkStack.push_back({object, 0});
}

void LivenessState::MarkValue(MonoClass* valueClass, const char* data)
{
    // data is the value itself; the layout's offsets count an object header.
    for (std::size_t offset : m_Layouts.Get(valueClass).referenceOffsets)
        Mark(ReadReference(data + (static_cast<std::ptrdiff_t>(offset) - kHeaderBytes)));
}

void LivenessState::ProcessStack()
{
    while (!m_WorkStack.empty())
    {
        const WorkItem item = m_WorkStack.back();
        m_WorkStack.pop_back();
        const LivenessClassLayout& layout = m_Layouts.Get(mono_object_get_class(item.object));
        const char* base = reinterpret_cast<const char*>(item.object);
        if (!layout.isArray)
        {
            for (std::size_t offset : layout.referenceOffsets)
                Mark(ReadReference(base + offset));
            continue;
        }

        MonoArray* array = reinterpret_cast<MonoArray*>(item.object);
        const std::size_t length = mono_array_length(array);
        const std::size_t end = std::min(length, item.nextElement + kArrayChunk);
        // The rest of the array waits below the elements this chunk marks.
        if (end < length)
            m_WorkStack.push_back({item.object, end});
        for (std::size_t i = item.nextElement; i < end; ++i)
        {
            const char* element = mono_array_addr_with_size(array, static_cast<int>(layout.elementSize), i);
            if (layout.elementsAreReferences)
                Mark(ReadReference(element));
            else
            {
                for (std::size_t offset : layout.elementLayout->referenceOffsets)
                    Mark(ReadReference(element + (static_cast<std::ptrdiff_t>(offset) - kHeaderBytes)));
            }
        }
    }
}

void LivenessState::MarkStaticFields(MonoDomain* domain, MonoClass* klass)
{
    MonoVTable* vtable = nullptr;
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
    {
        const std::uint32_t flags = mono_field_get_flags(field);
        if ((flags & MONO_FIELD_ATTR_STATIC) == 0 || (flags & MONO_FIELD_ATTR_LITERAL) != 0)
            continue;
        MonoType* type = mono_field_get_type(field);
        const bool reference = LivenessClassLayouts::IsReferenceField(type);
        if (!reference && !LivenessClassLayouts::IsValueField(type))
            continue;
        // The class is in use, so its vtable is there already.
        if (vtable == nullptr && (vtable = mono_class_vtable(domain, klass)) == nullptr)
            return;
        // Thread statics (no place in the class's static data) are left out.
        if (static_cast<std::int32_t>(mono_field_get_offset(field)) < 0)
            continue;
        if (reference)
        {
            MonoObject* value = nullptr;
            mono_field_static_get_value(vtable, field, &value);
            Mark(value);
            continue;
        }
        MonoClass* valueClass = mono_class_from_mono_type(type);
        if (m_Layouts.Get(valueClass).referenceOffsets.empty())
            continue;
        const std::size_t size = static_cast<std::size_t>(mono_class_value_size(valueClass, nullptr));
        if (size <= kStackValueBytes)
        {
            alignas(16) char copy[kStackValueBytes];
            mono_field_static_get_value(vtable, field, copy);
            MarkValue(valueClass, copy);
        }
        else
        {
            // Rare: a collection between the copy and the marks could move a
            // target the heap copy still names, so each is pinned at once.
            std::vector<char> copy(size);
            mono_field_static_get_value(vtable, field, copy.data());
            MarkValue(valueClass, copy.data());
        }
    }
}

void LivenessState::WalkStatics()
{
    m_FirstIndex = m_AllObjects.size();
    m_WorkStack.clear();
    MonoDomain* domain = mono_domain_get();
    if (domain == nullptr)
        return;
    for (MonoClass* klass : GetClassesInUse(domain))
        MarkStaticFields(domain, klass);
    ProcessStack();
    Report();
}

void LivenessState::WalkRoot(MonoObject* root)
{
    m_FirstIndex = m_AllObjects.size();
    m_WorkStack.clear();
    if (root == nullptr)
        return;
    ScriptingObjectHandle pin(root, ScriptingObjectHandle::kPinned);
    if (m_Layouts.Get(mono_object_get_class(root)).HasReferences())
        m_WorkStack.push_back({root, 0});
    ProcessStack();
    Report();
}

void LivenessState::Report()
{
    std::uintptr_t batch[kLivenessReportBatch];
    int count = 0;
    for (std::size_t i = m_FirstIndex; i < m_AllObjects.size(); ++i)
    {
        const MarkedObject& marked = m_AllObjects[i];
        if (marked.qualifies == 0)
            continue;
        std::uintptr_t word = reinterpret_cast<std::uintptr_t>(marked.object);
        if (marked.qualifies == 2)
            word |= kLivenessTaggedBit;
        batch[count++] = word;
        if (count == kLivenessReportBatch)
        {
            m_Callback(batch, count, m_UserData);
            count = 0;
        }
    }
    if (count != 0)
        m_Callback(batch, count, m_UserData);
}

LivenessState* liveness_state_new(MonoClass* filterClass, int initialCapacity, LivenessReportCallback callback,
                                  void* userData)
{
    const std::size_t capacity = std::max(kMinimumCapacity, static_cast<std::size_t>(std::max(initialCapacity, 0)));
    return VELTO_NEW(LivenessState, kMemGarbageCollector)(filterClass, capacity, callback, userData);
}

void liveness_walk_statics(LivenessState* state)
{
    state->WalkStatics();
}

void liveness_walk_root(MonoObject* root, LivenessState* state)
{
    state->WalkRoot(root);
}

void liveness_state_free(LivenessState* state)
{
    VELTO_DELETE(state, kMemGarbageCollector);
}

void RegisterClassForAssetCollection(MonoObject* object)
{
    if (object != nullptr)
        TaggedClasses().insert(mono_object_get_class(object));
}

bool IsClassRegisteredForAssetCollection(MonoClass* klass)
{
    return TaggedClasses().count(klass) != 0;
}

bool class_is_interface_or_generic_parameter(MonoClass* klass)
{
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_INTERFACE) != 0)
        return true;
    const int typeCode = mono_type_get_type(mono_class_get_type(klass));
    return typeCode == MONO_TYPE_VAR || typeCode == MONO_TYPE_MVAR;
}

bool class_is_abstract(MonoClass* klass)
{
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}
