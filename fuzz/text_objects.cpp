// The serialized reads of fonts (their bytes then handed to FreeType as a
// memory face, as a bundle's font is), GUITexts, GUITextures, GUI layers and
// text meshes on arbitrary bytes (the first byte picks the class), then used
// the way loading and drawing use them (a font's characters requested into
// its texture and looked up, the elements' screen rects, the text mesh laid
// out) and written back.

#include "fuzz/FuzzEngineStart.h"
#include "fuzz/FuzzTextFrame.h"
#include "Runtime/camera/CameraClasses.h"
#include "Runtime/gui/RegisterGUI.h"
#include "Runtime/gui/elements/GUILayer.h"
#include "Runtime/gui/elements/GUIText.h"
#include "Runtime/gui/elements/GUITexture.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/textmesh/TextMesh.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/text/RegisterText.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/unicode/UTF16String.h"
#include "Runtime/textures/RegisterTextures.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Deserializes the object in place from a private copy of the bytes. The reader works on the
// buffer through source, so both are declared before the transfer and outlive it. A size of 0 is
// allowed and gives an empty buffer, which runs the same path with nothing to read.
template <class T>
void Read(T& object, const std::uint8_t* data, std::size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.Transfer(transfer);
    transfer.GetCachedReader().End();
}

// Takes over the object: it is destroyed here, so the caller must not touch the pointer
// afterwards. The inner block ends the writer and its buffer before the object goes.
template <class T>
void WriteAndFree(T* object)
{
    {
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    DestroyObjectAndFree(object);
}

// The font is handed the texture's address, so the texture has to outlive it; the caller frees the
// font first.
void UseFont(Font& font, Texture2D& texture)
{
    font.SetTexture(&texture);
    font.AwakeAfterLoad(kDidLoadFromDisk);
    // One-, two- and three-byte UTF-8 sequences, each of which fits a single UTF-16 unit, so the
    // loop below can look up one unit at a time.
    const UTF16String text("Ag\xc3\xa9\xe2\x98\x83 |");
    // The two zeros match those in the lookups below, which ask for the same variant of each
    // character as was requested here.
    font.CacheFontForText(text.data(), static_cast<int>(text.length()), 0, 0, FormatChanges(kMemTempAlloc));
    for (int i = 0; i < static_cast<int>(text.length()); ++i)
    {
        Rectf vert, uv;
        bool flipped = false;
        font.GetCharacterRenderInfo(text.data()[i], 0, 0, vert, uv, flipped);
        font.GetCharacterWidth(text.data()[i], 0, 0);
    }
}
} // namespace

// Runs once, before the first input, so every input shares the registered classes and tables. The
// dispatch table is created before the class post-initializers run and built after them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterCameraClasses();
    RegisterRendererClasses();
    InitializeText();
    InitializeGUI();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    LimitFuzzFontTextures();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The selector byte must exist before data[0] is read. One byte is enough: the payload is then
    // data + 1 with size 0.
    if (size == 0)
        return 0;
    const Rectf camera(0, 0, 320, 480);
    // Every byte value lands on a class: 7 gives 2, a GUITexture, and 255 gives 0, a font. Only
    // remainder 4 reaches the default.
    switch (data[0] % 5)
    {
    case 0:
    {
        Font* font = ProduceObject<Font>();
        Read(*font, data + 1, size - 1);
        Texture2D* texture = ProduceObject<Texture2D>();
        // This texture is set up from code, not from the input, hence a different awake mode from
        // the font's.
        texture->Reset();
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        UseFont(*font, *texture);
        WriteAndFree(font);
        DestroyObjectAndFree(texture);
        break;
    }
    case 1:
    {
        GUIText* text = ProduceObject<GUIText>();
        Read(*text, data + 1, size - 1);
        text->GetScreenRect(camera);
        WriteAndFree(text);
        break;
    }
    case 2:
    {
        GUITexture* texture = ProduceObject<GUITexture>();
        Read(*texture, data + 1, size - 1);
        texture->GetScreenRect(camera);
        WriteAndFree(texture);
        break;
    }
    case 3:
    {
        GUILayer* layer = ProduceObject<GUILayer>();
        Read(*layer, data + 1, size - 1);
        layer->HitTest(Vector2f(10, 10));
        WriteAndFree(layer);
        break;
    }
    default:
    {
        TextMesh* mesh = ProduceObject<TextMesh>();
        Read(*mesh, data + 1, size - 1);
        mesh->ApplyToMesh();
        WriteAndFree(mesh);
        break;
    }
    }
    // Reached by every input that picked a class, once its objects are destroyed; an empty input
    // returns earlier.
    EndFuzzTextFrame();
    return 0;
}
