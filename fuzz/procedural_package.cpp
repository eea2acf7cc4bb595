// The procedural kit's package and linked-binary readers on arbitrary bytes
// (packages come from asset bundles). A package the reader accepts must
// write back to the same bytes, link, and give a handle whose inputs can be
// walked; a linked binary it accepts must give a handle. The first byte
// picks the reader.

#include "Host/ProceduralKit/PackageFormat.h"
#include "Host/ProceduralKit/ProceduralKit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
ProceduralKit::Context* g_Context = nullptr;

void WalkHandle(const void* binary, size_t size)
{
    // The kit wants the binary 4-byte aligned, as the engine's copies are.
    std::vector<uint32_t> aligned((size + 3) / 4);
    std::copy(static_cast<const uint8_t*>(binary), static_cast<const uint8_t*>(binary) + size,
              reinterpret_cast<uint8_t*>(aligned.data()));
    ProceduralKit::Handle* handle = nullptr;
    if (ProceduralKit::HandleInit(&handle, g_Context, aligned.data(), size) != 0)
        return;
    ProceduralKit::InputDescription description;
    for (unsigned i = 0; ProceduralKit::HandleGetInputDescription(handle, i, &description) == 0; ++i)
    {
    }
    ProceduralKit::HandleRelease(handle);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ProceduralKit::ContextInit(&g_Context, ProceduralKit::kContextVersion);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;
    std::string error;
    if (data[0] % 2 == 1)
    {
        ProceduralKit::LinkedBinary binary;
        if (ProceduralKit::ReadLinkedBinary(bytes, length, binary, error))
            WalkHandle(bytes, length);
        return 0;
    }
    ProceduralKit::Package package;
    if (!ProceduralKit::ReadPackage(bytes, length, package, error))
        return 0;
    std::vector<uint8_t> written;
    if (!ProceduralKit::WritePackage(package, written, error) || written != std::vector<uint8_t>(bytes, bytes + length))
        std::abort();
    ProceduralKit::LinkerContext* context = nullptr;
    ProceduralKit::LinkerHandle* linker = nullptr;
    if (ProceduralKit::LinkerContextInit(&context, ProceduralKit::kLinkerVersion, ProceduralKit::kLinkerEngine) != 0 ||
        ProceduralKit::LinkerHandleInit(&linker, context) != 0)
        std::abort();
    // Twice, as two materials of one package: the second instance is renamed.
    const void* binary = nullptr;
    size_t binarySize = 0;
    if (ProceduralKit::LinkerPushAssemblyMemory(linker, bytes, length) != 0 ||
        ProceduralKit::LinkerPushAssemblyMemory(linker, bytes, length) != 0 ||
        ProceduralKit::LinkerLink(linker, &binary, &binarySize) != 0)
        std::abort();
    WalkHandle(binary, binarySize);
    ProceduralKit::LinkerHandleRelease(linker);
    ProceduralKit::LinkerContextRelease(context);
    return 0;
}
