// Bytes as a start text and a program of text editor operations, run by a
// C# driver (text_editor_driver.cs) in the embedded runtime over the engine
// module: after every operation the cursor and the selection anchor stay in
// the text, and only the editing operations change it. The immediate-mode
// GUI's internal calls are registered for the editor's style.

#include "KitDriverFuzz.h"
#include "fuzz/FuzzTextFrame.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"

namespace
{
// The editor measures its text through the style's text meshes.
const KitDriverFuzz kTextEditorFuzz = {"text_editor", nullptr, VELTO_TEXT_EDITOR_FUZZ_DRIVER, "TextEditorFuzz.dll",
                                       nullptr, false, &EndFuzzTextFrame};
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // An editor's default style is a native one.
    InitializeIMGUIBindings();
    return StartKitDriverFuzz(kTextEditorFuzz, argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return RunKitDriverFuzz(data, size);
}
