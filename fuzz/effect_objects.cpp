// The serialized reads of the line and trail renderers, flare assets, lens
// flares, halos, projectors and wind zones on arbitrary bytes (the first
// byte picks the class), then used the way their loading and drawing use
// them (consistency, the ribbon built from the points and widths read, the
// flare layout's image rectangles, the projector's queue) and written back.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/camera/CameraClasses.h"
#include "Runtime/camera/flares/Flare.h"
#include "Runtime/camera/flares/LensFlare.h"
#include "Runtime/camera/halos/Halo.h"
#include "Runtime/camera/projector/Projector.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/line/LineRenderer.h"
#include "Runtime/renderers/trail/TrailRenderer.h"
#include "Runtime/renderers/wind/WindZone.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// The ribbon of at most this many points is built: enough to meet every
// colour key and the last point's direction.
constexpr size_t kBuiltPoints = 64;

// Builds the strip into storage that lasts only for this call. The parameters are copied because
// their output, colour table and bounds pointers are replaced here; the widths and the rest stay
// as the caller gave them.
void BuildRibbon(const LineParameters& read, const Vector3f* points, size_t count, const ColorRGBA32* table)
{
    // A single point has no direction to build a ribbon along, and this also covers an empty list,
    // whose data pointer may be null.
    if (count < 2)
        return;
    // Only the first points are kept when there are more, which bounds the time and memory an
    // input can take.
    count = count < kBuiltPoints ? count : kBuiltPoints;
    // Two vertices for each point, one per side of the ribbon: 2 points need 4, and 1000 points
    // are cut to 64 and need 128. The size has to follow the reduced count that is passed on
    // below.
    std::vector<LineVertex> vertices(count * 2);
    LineParameters parameters = read;
    parameters.outVertices = vertices.data();
    parameters.colorTable = table;
    MinMaxAABB bounds;
    parameters.bounds = &bounds;
    BuildLineStrip(parameters, points, static_cast<int>(count));
}

// Owns the object from here on and destroys it at the end. The consistency check and the write run
// for every class; the branches between them add what a single class needs.
template <class T>
void ReadUseWriteAndFree(T* object, const std::uint8_t* data, std::size_t size)
{
    {
        // Buffer, reader and transfer all end with this scope, so nothing used later may keep a
        // pointer into the input copy.
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        object->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    // Comes straight after the read, so the later steps and the write see the values it leaves
    // rather than the raw ones.
    object->CheckConsistency();
    if constexpr (std::is_same_v<T, LineRenderer>)
    {
        object->AwakeAfterLoad(kDidLoadFromDisk);
        // Points and widths both come from the input here. The null table replaces whatever colour
        // table the parameters held.
        BuildRibbon(object->GetParameters(), object->GetPositions().data(), object->GetPositions().size(), nullptr);
    }
    if constexpr (std::is_same_v<T, TrailRenderer>)
    {
        object->AwakeAfterLoad(kDidLoadFromDisk);
        LineParameters parameters;
        parameters.startWidth = object->m_StartWidth;
        parameters.endWidth = object->m_EndWidth;
        // A trail gets its points from movement while running, so three fixed ones stand in for
        // them; the widths and colours are what the input supplies.
        const Vector3f points[3] = {Vector3f(0, 0, 0), Vector3f(1, 2, 3), Vector3f(-4, 0, 9)};
        BuildRibbon(parameters, points, 3, object->m_Colors.keys);
    }
    if constexpr (std::is_same_v<T, Flare>)
    {
        object->AwakeAfterLoad(kDidLoadFromDisk);
        // GetInset fills both values, and the same pair then serves every element, whose image
        // index is passed on as it was loaded.
        float x = 0.0f, y = 0.0f;
        object->GetInset(x, y);
        for (const FlareElement& element : object->m_Elements)
            FlareImageRect(object->m_TextureLayout, element.m_ImageIndex, x, y);
    }
    if constexpr (std::is_same_v<T, Projector>)
        object->GetRenderQueue();
    {
        // Output goes to a scratch buffer and is discarded, so this checks that the object can be
        // written, not that it matches the input.
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    DestroyObjectAndFree(object);
}
} // namespace

// One-time setup for all inputs. Texture, shader, camera and renderer registration must precede
// RegisterAllClasses, and the message table is built last, after the post-initializers.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterCameraClasses();
    RegisterRendererClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte is needed to pick the class, so an empty input is turned away before data[0]
    // is read.
    if (size == 0)
        return 0;
    // Byte 0x10 is 16, which leaves 2 and picks Flare. The default is reached only by remainder 6,
    // so adding a class means raising the divisor as well.
    switch (data[0] % 7)
    {
    case 0:
        ReadUseWriteAndFree(ProduceObject<LineRenderer>(), data + 1, size - 1);
        break;
    case 1:
        ReadUseWriteAndFree(ProduceObject<TrailRenderer>(), data + 1, size - 1);
        break;
    case 2:
        ReadUseWriteAndFree(ProduceObject<Flare>(), data + 1, size - 1);
        break;
    case 3:
        ReadUseWriteAndFree(ProduceObject<LensFlare>(), data + 1, size - 1);
        break;
    case 4:
        ReadUseWriteAndFree(ProduceObject<Halo>(), data + 1, size - 1);
        break;
    case 5:
        ReadUseWriteAndFree(ProduceObject<Projector>(), data + 1, size - 1);
        break;
    default:
        ReadUseWriteAndFree(ProduceObject<WindZone>(), data + 1, size - 1);
        break;
    }
    return 0;
}
