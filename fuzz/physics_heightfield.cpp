// The physics kit's height fields from arbitrary bytes: a size and sample
// words for the description, then reloads and rectangle replacements with
// sizes and values read from the rest; the field is stood on a static shape
// and cast at. Refused input must be refused, nothing may crash.

#include "fuzz/PhysicsFuzzStart.h"
#include "Host/PhysicsKit/include/PhysicsKit/PhysicsKit.h"
#include "Runtime/physics/manager/PhysicsKitState.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Turns the input into a stream of 32-bit words that drives one height field from creation to
// release. A single reader is shared by every step, so each value depends on how many bytes the
// earlier ones took. The field is created once, then up to four rounds alter it in place while the
// actor may still hold it, each followed by a ray and a step.
NxPhysicsSDK* g_SDK = nullptr;
NxScene* g_Scene = nullptr;

class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    // Builds the word lowest byte first and fills missing bytes with zero: a tail of 01 02 gives
    // 0x0201, and an exhausted input gives 0 on each call.
    std::uint32_t Word()
    {
        std::uint32_t word = 0;
        for (int i = 0; i < 4 && m_At < m_Size; ++i)
            word |= std::uint32_t(m_Data[m_At++]) << (8 * i);
        return word;
    }
    float Float()
    {
        // The bits are copied unchanged, so NaN, infinities and denormals reach the kit too.
        const std::uint32_t word = Word();
        float value;
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
    bool Left() const { return m_At < m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// Returns exactly count words even when the input runs out, the rest being zero, so the kit can't
// read past the vector.
std::vector<NxU32> Samples(Bytes& in, NxU32 count)
{
    std::vector<NxU32> words(count);
    for (NxU32& word : words)
        word = in.Word();
    return words;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPhysicsFuzzEngine();
    g_SDK = GetPhysicsSDK();
    g_Scene = GetPhysicsScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (g_Scene == nullptr)
        return 0;
    Bytes in(data, size);
    NxHeightFieldDesc desc;
    // The remainder keeps each side in 0 to 69, at most 4761 samples; 72 gives 2 rows, and 0 makes
    // an empty description.
    desc.nbRows = in.Word() % 70;
    desc.nbColumns = in.Word() % 70;
    desc.thickness = in.Float();
    std::vector<NxU32> words = Samples(in, desc.nbRows * desc.nbColumns);
    desc.samples = words.empty() ? nullptr : words.data();
    NxHeightField* field = g_SDK->createHeightField(desc);
    if (field == nullptr)
        return 0;
    NxHeightFieldShapeDesc shape;
    shape.heightField = field;
    shape.heightScale = in.Float();
    shape.rowScale = in.Float();
    shape.columnScale = in.Float();
    shape.materialIndexHighBits = static_cast<NxU16>(in.Word());
    const NxShapeDesc* shapes[] = {&shape};
    NxActorDesc actorDesc;
    actorDesc.shapes = shapes;
    actorDesc.shapeCount = 1;
    // With no actor the rounds still run, on the field alone.
    NxActor* actor = shape.isValid() ? g_Scene->createActor(actorDesc) : nullptr;
    for (int round = 0; round < 4 && in.Left(); ++round)
    {
        if (in.Word() & 1)
        {
            NxHeightFieldDesc again;
            again.nbRows = in.Word() % 40;
            again.nbColumns = in.Word() % 40;
            std::vector<NxU32> more = Samples(in, again.nbRows * again.nbColumns);
            again.samples = more.empty() ? nullptr : more.data();
            field->loadFromDesc(again);
        }
        else
        {
            // Positions reach 79, past the largest field's 69, so patches can lie partly or wholly
            // outside it.
            const NxU32 row = in.Word() % 80, column = in.Word() % 80;
            const NxU32 rows = in.Word() % 20, columns = in.Word() % 20;
            std::vector<NxU32> patch = Samples(in, rows * columns);
            // The last argument is the row stride in bytes: 5 columns make 20.
            field->replaceSamples(row, column, rows, columns, patch.empty() ? nullptr : patch.data(), columns * 4);
        }
        NxRaycastHit hit;
        g_Scene->raycastClosestShape(NxRay{NxVec3(in.Float(), 1000.0f, in.Float()), NxVec3(0, -1, 0)}, NX_ALL_SHAPES,
                                     hit);
        g_Scene->simulate(0.02f);
        g_Scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    }
    // The actor goes before the field its shape refers to.
    if (actor != nullptr)
        g_Scene->releaseActor(*actor);
    g_SDK->releaseHeightField(*field);
    return 0;
}
