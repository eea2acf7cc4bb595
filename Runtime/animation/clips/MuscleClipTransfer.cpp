/*
 * Copies a muscle clip constant, with the records and arrays it points to, into allocator memory,
 * or measures the space that takes. Both jobs run the same Pack walk over a Packer, so the
 * measured size follows the copy's layout. A caller measures first, provides an allocator of that
 * size and then packs.
 */
#include "Runtime/animation/clips/MuscleClipTransfer.h"

namespace muscleclip
{
namespace
{
using namespace sarvel;

// Walks the parts of a constant in layout order, either measuring (base
// null) or copying into allocator memory.
class Packer
{
public:
    // A null allocator selects measuring.
    explicit Packer(memory::Allocator* allocator) : m_Allocator(allocator) {}

    // Returns raw, unconstructed memory. Null can mean an empty part, measuring or a failed
    // allocation, and only the last sets m_Failed. Three 4-byte elements count as 12 + 3 = 15
    // bytes.
    template <class T>
    T* Place(size_t count, size_t align = alignof(T))
    {
        if (count == 0)
            return nullptr;
        // The chained allocator opens a new block unless the worst padding
        // fits too, so every part is counted with it.
        m_Size += sizeof(T) * count + align - 1;
        if (m_Allocator == nullptr)
            return nullptr;
        T* items = static_cast<T*>(m_Allocator->Allocate(sizeof(T) * count, align));
        if (items == nullptr)
            m_Failed = true;
        return items;
    }

    template <class T>
    void CopyArray(const OffsetPtr<T>& source, uint32_t count, OffsetPtr<T>& target)
    {
        T* items = Place<T>(count);
        if (items != nullptr && source.Get() != nullptr)
            std::memcpy(static_cast<void*>(items), source.Get(), sizeof(T) * count);
        // An empty array, like a failed one, leaves a null pointer in the target.
        target.Set(items);
    }

    size_t GetSize() const { return m_Size; }
    bool Failed() const { return m_Failed; }

private:
    memory::Allocator* m_Allocator;
    size_t m_Size = 0;
    bool m_Failed = false;
};

// Places the parts in a fixed order, each pointed-to record before its arrays. A part added to the
// constant must be placed here, or it is neither measured nor copied.
ClipMuscleConstant* Pack(const ClipMuscleConstant& source, Packer& packer)
{
    ClipMuscleConstant* target = packer.Place<ClipMuscleConstant>(1, 16);
    if (target != nullptr)
    {
        // The fixed part as bytes; every pointer is set below.
        std::memcpy(static_cast<void*>(target), &source, sizeof(ClipMuscleConstant));
        target->m_Clip.Set(nullptr);
        target->m_ValueArrayDelta.Set(nullptr);
    }
    if (const Clip* clip = source.m_Clip.Get())
    {
        Clip* copy = packer.Place<Clip>(1);
        Clip scratch;
        // Without a copy the pointers are written to the scratch record, so the walk goes on and
        // still counts the nested parts.
        Clip& out = copy != nullptr ? *copy : scratch;
        if (copy != nullptr)
        {
            // Place gives raw memory, so the record is constructed before its fields are set.
            // Sizes are copied here and pointers are set by CopyArray below.
            new (copy) Clip();
            copy->m_StreamedClip.dataSize = clip->m_StreamedClip.dataSize;
            copy->m_StreamedClip.curveCount = clip->m_StreamedClip.curveCount;
            copy->m_DenseClip.m_FrameCount = clip->m_DenseClip.m_FrameCount;
            copy->m_DenseClip.m_CurveCount = clip->m_DenseClip.m_CurveCount;
            copy->m_DenseClip.m_SampleRate = clip->m_DenseClip.m_SampleRate;
            copy->m_DenseClip.m_BeginTime = clip->m_DenseClip.m_BeginTime;
            copy->m_DenseClip.m_SampleArraySize = clip->m_DenseClip.m_SampleArraySize;
            copy->m_ConstantClip.dataSize = clip->m_ConstantClip.dataSize;
            if (target != nullptr)
                target->m_Clip.Set(copy);
        }
        packer.CopyArray(clip->m_StreamedClip.data, clip->m_StreamedClip.dataSize, out.m_StreamedClip.data);
        packer.CopyArray(clip->m_DenseClip.m_SampleArray, clip->m_DenseClip.m_SampleArraySize,
                         out.m_DenseClip.m_SampleArray);
        packer.CopyArray(clip->m_ConstantClip.data, clip->m_ConstantClip.dataSize, out.m_ConstantClip.data);
        if (const ValueArrayConstant* binding = clip->m_Binding.Get())
        {
            ValueArrayConstant* bindingCopy = packer.Place<ValueArrayConstant>(1);
            ValueArrayConstant bindingScratch;
            ValueArrayConstant& bindingOut = bindingCopy != nullptr ? *bindingCopy : bindingScratch;
            if (bindingCopy != nullptr)
            {
                new (bindingCopy) ValueArrayConstant();
                bindingCopy->m_Count = binding->m_Count;
                out.m_Binding.Set(bindingCopy);
            }
            packer.CopyArray(binding->m_ValueArray, binding->m_Count, bindingOut.m_ValueArray);
        }
    }
    ClipMuscleConstant scratch;
    packer.CopyArray(source.m_ValueArrayDelta, source.m_ValueArrayDeltaCount,
                     target != nullptr ? target->m_ValueArrayDelta : scratch.m_ValueArrayDelta);
    // One failed part discards the whole result, so a half-filled constant is not handed out.
    // Memory already taken is not released here.
    return packer.Failed() ? nullptr : target;
}
} // namespace

size_t GetPackedMuscleClipSize(const sarvel::ClipMuscleConstant& clip)
{
    Packer measure(nullptr);
    // The result is null when measuring; the size gathered in the packer is what counts.
    Pack(clip, measure);
    return measure.GetSize();
}

// The returned constant lives in the allocator's memory and must not be used after that is
// released.
sarvel::ClipMuscleConstant* PackMuscleClip(const sarvel::ClipMuscleConstant& clip, sarvel::memory::Allocator& allocator)
{
    Packer packer(&allocator);
    return Pack(clip, packer);
}
} // namespace muscleclip
