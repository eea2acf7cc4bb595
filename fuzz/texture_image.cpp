// PNG and JPEG bytes through the texture image loader, as a script's
// LoadImage or a download hands them over. No device exists, so nothing is
// uploaded; the decoded pixels stay in the texture.

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    RegisterAllClasses();
    Object::CallClassInitializers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    if (texture == nullptr)
        return 0;
    LoadImageIntoTexture(*texture, data, size);
    DestroyObjectAndFree(texture);
    return 0;
}
