// Bytes as a skeleton document, handed to SkeletonJson.ReadSkeletonData in
// the embedded runtime over the kit assembly (kits_skeleton_document_driver.cs).
// Skeleton data or a managed exception are both answers; a crash, or an
// input that takes more than a second, fails. A document nested deeper than
// the reader's limit must be refused, not overflow the stack.

#include "KitDriverFuzz.h"

namespace
{
// The driver shares the skeletal probe's attachment loader (whole-texture regions).
const KitDriverFuzz kSkeletonFuzz = {"kits_skeleton_document", "Assembly-CSharp-firstpass.dll",
                                     VELTO_SKELETON_FUZZ_DRIVER, "SkeletonFuzz.dll", VELTO_SKELETON_FUZZ_LOADER};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    return StartKitDriverFuzz(kSkeletonFuzz, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunKitDriverFuzz(data, size);
}
