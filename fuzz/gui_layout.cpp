// Bytes as a tree of layout groups and entries with random sizes, margins
// and options, laid out in both passes by a C# driver (gui_layout_driver.cs)
// in the embedded runtime over the engine module: every rectangle must be
// finite. The immediate-mode GUI's internal calls are registered for the
// entries' styles.

#include "KitDriverFuzz.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"

namespace
{
const KitDriverFuzz kLayoutFuzz = {"gui_layout", nullptr, VELTO_GUI_LAYOUT_FUZZ_DRIVER, "GUILayoutFuzz.dll", nullptr,
                                   true};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitializeIMGUIBindings();
    return StartKitDriverFuzz(kLayoutFuzz, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunKitDriverFuzz(data, size);
}
