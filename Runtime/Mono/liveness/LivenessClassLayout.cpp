#include "Runtime/Mono/liveness/LivenessClassLayout.h"

#include "Runtime/Mono/liveness/LivenessState.h"

const LivenessClassLayout& LivenessClassLayouts::Get(MonoClass* klass)
{
    auto found = m_Layouts.find(klass);
    if (found != m_Layouts.end())
        return found->second;
    // Computing may add the layouts of field and element classes first.
    LivenessClassLayout layout = Compute(klass);
    return m_Layouts.emplace(klass, std::move(layout)).first->second;
}

bool LivenessClassLayouts::IsReferenceField(MonoType* type)
{
    if (mono_type_is_byref(type))
        return false;
    switch (mono_type_get_type(type))
    {
        case MONO_TYPE_CLASS:
        case MONO_TYPE_OBJECT:
        case MONO_TYPE_SZARRAY:
        case MONO_TYPE_ARRAY:
            return true;
        case MONO_TYPE_GENERICINST:
            return !mono_type_generic_inst_is_valuetype(type);
        default:
            // Strings hold no references; numbers, pointers and value types are
            // no references.
            return false;
    }
}

bool LivenessClassLayouts::IsValueField(MonoType* type)
{
    if (mono_type_is_byref(type))
        return false;
    switch (mono_type_get_type(type))
    {
        case MONO_TYPE_VALUETYPE:
            return !mono_class_is_enum(mono_class_from_mono_type(type));
        case MONO_TYPE_GENERICINST:
            return mono_type_generic_inst_is_valuetype(type) != 0;
        default:
            return false;
    }
}

void LivenessClassLayouts::AppendValueReferences(MonoClass* valueClass, std::ptrdiff_t base,
                                                 std::vector<std::size_t>& offsets)
{
    for (std::size_t offset : Get(valueClass).referenceOffsets)
        offsets.push_back(static_cast<std::size_t>(base + static_cast<std::ptrdiff_t>(offset)));
}

int LivenessClassLayouts::Classify(MonoClass* klass) const
{
    if (IsClassRegisteredForAssetCollection(klass))
        return 2;
    if (m_FilterClass == nullptr || mono_class_is_subclass_of(klass, m_FilterClass, false))
        return 1;
    return 0;
}

LivenessClassLayout LivenessClassLayouts::Compute(MonoClass* klass)
{
    LivenessClassLayout layout;
    layout.qualifies = Classify(klass);
    if (mono_class_get_rank(klass) > 0)
    {
        layout.isArray = true;
        layout.elementSize = static_cast<std::size_t>(mono_array_element_size(klass));
        MonoClass* element = mono_class_get_element_class(klass);
        if (!mono_class_is_valuetype(element))
            layout.elementsAreReferences = true;
        else if (!mono_class_is_enum(element))
        {
            const LivenessClassLayout& elementLayout = Get(element);
            // An array of plain values is never visited element by element.
            if (!elementLayout.referenceOffsets.empty())
                layout.elementLayout = &elementLayout;
        }
        return layout;
    }

    // A value type's fields can hold no value of its own type, so the
    // recursion through embedded values ends.
    const std::ptrdiff_t header = static_cast<std::ptrdiff_t>(sizeof(MonoObject));
    for (MonoClass* level = klass; level != nullptr; level = mono_class_get_parent(level))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(level, &iterator))
        {
            if ((mono_field_get_flags(field) & (MONO_FIELD_ATTR_STATIC | MONO_FIELD_ATTR_LITERAL)) != 0)
                continue;
            MonoType* type = mono_field_get_type(field);
            const int offset = mono_field_get_offset(field);
            if (offset < 0)
                continue;
            if (IsReferenceField(type))
                layout.referenceOffsets.push_back(static_cast<std::size_t>(offset));
            else if (IsValueField(type))
                AppendValueReferences(mono_class_from_mono_type(type), offset - header, layout.referenceOffsets);
        }
    }
    return layout;
}
