// The internal calls of VeltoEngine.WebCamTexture: creation for a device
// name, the capture's start, pause and stop, the requested values, the
// device list, and the pixel reads of the texture's buffer (BGRA32 words,
// rows bottom-up) with their reports. Every receiver is converted as a texture
// and then tested for the camera class: a texture of another class raises
// as a dead receiver does, never reaching the capture calls.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/textures/TextureBindingSupport.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/pixels/ImagePixels.h"
#include "Runtime/platform/ios/capture/VideoTextureFactories.h"
#include "Runtime/platform/ios/capture/WebCamDevices.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
/// The managed WebCamDevice: the name's reference, then the flags.
struct ScriptingWebCamDevice
{
    // Elements of the managed array are written through this struct in place, so field order and
    // size must equal those of the managed type. With 8-byte pointers an element takes 16 bytes: 8
    // for the name, 4 for the flags, 4 of padding.
    MonoString* name;
    std::int32_t flags;
};

WebCamTexture* SelfWebCamTexture(MonoObject* self, ScriptingRaise& raise)
{
    Texture* texture = ScriptingObjectToObjectOrThrow<Texture>(self, raise);
    // The conversion has dealt with its own failure, so nothing more is raised here.
    if (texture == nullptr)
        return nullptr;
    if (!texture->IsDerivedFromClassID(ClassID(WebCamTexture)))
    {
        RaiseNullReferenceExceptionNoMessage(raise);
        return nullptr;
    }
    // An unchecked cast, valid only because of the class test above.
    return static_cast<WebCamTexture*>(texture);
}

/// The camera when its buffer may be read; else the reason is reported.
const WebCamTexture* Readable(const WebCamTexture& camera)
{
    // Tested first so that a running but non-readable camera gets its own message, even when it
    // has no frame yet. The next test then covers both a capture that was never created and one
    // still waiting for its buffer.
    if (camera.IsCreated() && !camera.IsReadable())
    {
        ErrorString("Cannot get pixels when webcam is non-readable");
        return nullptr;
    }
    // A capture whose first frame has not come has no buffer yet.
    if (!camera.IsCreated() || camera.GetImageData() == nullptr)
    {
        ErrorString("Cannot get pixels when webcam is not running");
        return nullptr;
    }
    return &camera;
}

/// The buffer as a tight image: its spare column and row repeat the edge,
/// so clamped reads of it equal those of the video alone.
const UInt8* BufferData(const WebCamTexture& camera)
{
    // Callers must have passed Readable first: that is where a null buffer is turned away.
    return reinterpret_cast<const UInt8*>(camera.GetImageData());
}

// The size covers the buffer with its spare column and row, four bytes a pixel. A 641 x 481 buffer
// gives 641 * 481 * 4 = 1233284. Both factors are widened before they are multiplied.
std::size_t BufferBytes(const WebCamTexture& camera)
{
    return static_cast<std::size_t>(camera.GetBufferWidth()) * static_cast<std::size_t>(camera.GetBufferHeight()) * 4;
}

// Makes the camera texture for a device name and stores the requested values; it does not start
// the capture. Failure is logged and not raised, and the wrapper then stays unbound.
void WebCamTexture_Internal_CreateWebCamTexture(ScriptingRaise&, MonoObject* wrapper, MonoString* device,
                                                int requestedWidth, int requestedHeight, int maxFramerate)
{
    const std::string name = ScriptingStringArgToStdString(device);
    const VideoTextureFactory factory = FindVideoTextureFactory(name);
    // A factory registered for the name takes precedence over the plain camera class. If that
    // factory returns null there is no second try with the plain class; the error below is
    // reported.
    WebCamTexture* camera = factory != nullptr ? factory() : ProduceObject<WebCamTexture>();
    if (camera == nullptr)
    {
        ErrorString(FormatString("No texture could be made for the camera '%s'", name.c_str()));
        return;
    }
    camera->Reset();
    if (wrapper != nullptr)
        BindScriptingWrapper(wrapper, *camera);
    camera->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    camera->SetRequestedFPS(static_cast<float>(maxFramerate));
    camera->SetRequestedWidth(requestedWidth);
    camera->SetRequestedHeight(requestedHeight);
    // An empty name is replaced by the one GetWebCamDeviceName gives for this camera, so the
    // object must exist before its name can be settled.
    camera->SetDeviceName(name.empty() ? GetWebCamDeviceName(*camera) : name);
}

// Play, Pause and Stop share one shape: convert the receiver, then forward. On a failed receiver
// the capture is not touched.
void WebCamTexture_INTERNAL_CALL_Play(ScriptingRaise& raise, MonoObject* self)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->Play();
}

void WebCamTexture_INTERNAL_CALL_Pause(ScriptingRaise& raise, MonoObject* self)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->Pause();
}

void WebCamTexture_INTERNAL_CALL_Stop(ScriptingRaise& raise, MonoObject* self)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->Stop();
}

MonoBoolean WebCamTexture_get_isPlaying(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr && camera->IsPlaying();
}

MonoString* WebCamTexture_get_deviceName(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    // The name comes from GetWebCamDeviceName, the helper that creation uses for an empty name,
    // and not straight from a member of the camera.
    return camera != nullptr ? CreateScriptingStringFromStdString(GetWebCamDeviceName(*camera)) : nullptr;
}

// Hands the text on as given; unlike creation, it puts no other name in place of an empty one.
void WebCamTexture_set_deviceName(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->SetDeviceName(ScriptingStringArgToStdString(name));
}

// The requested getters return what was asked for, which need not be what the device delivers.
// Their 0 on a failed receiver is a filler.
float WebCamTexture_get_requestedFPS(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr ? camera->GetRequestedFPS() : 0.0f;
}

void WebCamTexture_set_requestedFPS(ScriptingRaise& raise, MonoObject* self, float fps)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->SetRequestedFPS(fps);
}

int WebCamTexture_get_requestedWidth(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr ? camera->GetRequestedWidth() : 0;
}

// No range check is made in these setters: the camera receives the script's number as it is,
// negative or zero included.
void WebCamTexture_set_requestedWidth(ScriptingRaise& raise, MonoObject* self, int width)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->SetRequestedWidth(width);
}

int WebCamTexture_get_requestedHeight(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr ? camera->GetRequestedHeight() : 0;
}

void WebCamTexture_set_requestedHeight(ScriptingRaise& raise, MonoObject* self, int height)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->SetRequestedHeight(height);
}

MonoBoolean WebCamTexture_get_isReadable(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr && camera->IsReadable();
}

// One way only: no call registered here sets the flag back to true. From then on Readable refuses
// a created camera, and the pixel reads return without pixels.
void WebCamTexture_MarkNonReadable(ScriptingRaise& raise, MonoObject* self)
{
    if (WebCamTexture* camera = SelfWebCamTexture(self, raise))
        camera->SetReadable(false);
}

// Builds the list in two steps: first a native vector of cameras and factory names, then a managed
// array of exactly that size. Being static on the managed side, it takes no receiver.
MonoArray* WebCamTexture_get_devices(ScriptingRaise& raise)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("WebCamDevice", false) : nullptr;
    // Without the class no array can be typed, so this raises instead of returning an empty list
    // that would look like a device without cameras.
    if (klass == nullptr)
    {
        RaiseVeltoException(raise, "The engine class WebCamDevice is missing.");
        return nullptr;
    }
    // The duplicate test below runs against this growing vector. A factory name is therefore
    // dropped when a camera has it, and also when an earlier factory has already added it. A
    // front-facing factory gets flags 1, any other 0.
    std::vector<WebCamDeviceRecord> devices;
    EnumerateWebCamDevices(devices);
    // Names other engine code serves come after the cameras, once each.
    for (const VideoTextureFactoryRecord& record : GetVideoTextureFactories())
        if (std::none_of(devices.begin(), devices.end(),
                         [&](const WebCamDeviceRecord& device) { return device.name == record.deviceName; }))
            devices.push_back({record.deviceName, record.frontFacing ? 1 : 0});
    // The elements are structs stored inside the array, so the loop fills them in place and
    // creates no object per device. A null array skips the loop and is returned.
    MonoArray* array = CreateScriptingArray(klass, devices.size());
    for (std::size_t i = 0; array != nullptr && i < devices.size(); ++i)
    {
        // The string may move the collector; the element's address is taken after it.
        MonoString* name = CreateScriptingStringFromStdString(devices[i].name);
        auto* element = static_cast<ScriptingWebCamDevice*>(
            GetScriptingArrayElementAddress(array, i, static_cast<int>(sizeof(ScriptingWebCamDevice))));
        // A reference written into managed memory goes through the helper, so that the collector
        // can learn of it; the flags are a plain value and need no such care.
        StoreScriptingReference(&element->name, reinterpret_cast<MonoObject*>(name));
        element->flags = devices[i].flags;
    }
    return array;
}

// Pixels of the buffer.

void WebCamTexture_GetPixel(ScriptingRaise& raise, MonoObject* self, int x, int y, ColorRGBAf* value)
{
    *value = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // The result was set to transparent black beforehand, so both early returns leave the script
    // with a defined colour.
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    if (camera == nullptr || Readable(*camera) == nullptr)
        return;
    // The reader yields bytes in r, g, b, a order, whatever the buffer's own order. They are then
    // scaled to 0..1: a byte of 51 becomes 51 / 255 = 0.2. Coordinates outside the buffer are left
    // to the camera's wrap mode.
    ColorRGBA32 pixel;
    GetImagePixel32(pixel, BufferData(*camera), BufferBytes(*camera), camera->GetBufferWidth(),
                    camera->GetBufferHeight(), TextureFormat::BGRA32, camera->GetWrapMode(), x, y);
    *value = ColorRGBAf(pixel.r / 255.0f, pixel.g / 255.0f, pixel.b / 255.0f, pixel.a / 255.0f);
}

// Reads a block as float colours. The outcomes differ: null for a failed receiver, an empty array
// for a block that does not fit, and an unfilled array of the full size when the camera cannot be
// read.
MonoArray* WebCamTexture_GetPixels(ScriptingRaise& raise, MonoObject* self, int x, int y, int blockWidth,
                                   int blockHeight)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    if (camera == nullptr)
        return nullptr;
    // Computed in 64 bits because the sizes come from a script: 65536 x 65536 would wrap to 0 in
    // 32 bits and pass the limit below.
    const std::int64_t count = static_cast<std::int64_t>(blockWidth) * blockHeight;
    // The signs need a test of their own, since two negative sizes make a positive product: -2 *
    // -3 = 6. Only the block's size is checked here; x and y go to the reader unchecked.
    if (blockWidth < 0 || blockHeight < 0 ||
        count > MaxPixelBlock(camera->GetDataWidth(), camera->GetDataHeight()))
    {
        ErrorString(FormatString("GetPixels: a block of %d x %d pixels does not fit the camera's %d x %d",
                                 blockWidth, blockHeight, camera->GetDataWidth(), camera->GetDataHeight()));
        return NewColorArray(0);
    }
    MonoArray* array = NewColorArray(count);
    // The zero test comes before Readable, so an empty block logs no error even when the camera is
    // not running.
    if (array == nullptr || count == 0 || Readable(*camera) == nullptr)
        return array;
    GetImagePixels(BufferData(*camera), BufferBytes(*camera), camera->GetBufferWidth(), camera->GetBufferHeight(),
                   TextureFormat::BGRA32, x, y, blockWidth, blockHeight,
                   static_cast<ColorRGBAf*>(GetScriptingArrayElementAddress(array, 0, sizeof(ColorRGBAf))));
    return array;
}

// Copies the whole video as byte colours, into the caller's array when one is given, else into a
// new one. A given array is filled and returned itself, so a script can reuse it from frame to
// frame.
MonoArray* WebCamTexture_GetPixels32(ScriptingRaise& raise, MonoObject* self, MonoArray* colors)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    if (camera == nullptr || common == nullptr)
        return nullptr;
    const int width = camera->GetDataWidth();
    const int height = camera->GetDataHeight();
    // Negative sizes count as 0, so the product cannot turn positive from two of them.
    const std::int64_t pixels = static_cast<std::int64_t>(std::max(width, 0)) * std::max(height, 0);
    // The length must match exactly, larger arrays included, because the copy below writes width *
    // height elements without any further bounds test.
    if (colors != nullptr && static_cast<std::int64_t>(GetScriptingArraySize(colors)) != pixels)
    {
        ErrorString(FormatString("Input color array length needs to match width * height, but %d != %d * %d",
                                 static_cast<int>(GetScriptingArraySize(colors)), width, height));
        return nullptr;
    }
    if (colors == nullptr)
        colors = CreateScriptingValueArray(common->color32, nullptr, static_cast<std::size_t>(pixels),
                                           sizeof(ColorRGBA32));
    // An unreadable camera returns the array as it stands: a reused one keeps its earlier pixels.
    if (colors == nullptr || Readable(*camera) == nullptr || pixels == 0)
        return colors;
    auto* out = static_cast<UInt8*>(GetScriptingArrayElementAddress(colors, 0, sizeof(ColorRGBA32)));
    const UInt8* frame = BufferData(*camera);
    // The source steps by the buffer's width and the target by the video's, which leaves out the
    // spare column. With a video 640 wide in a buffer of 641, rowBytes is 2564; for row 2, x 3 the
    // source offset is 2 * 2564 + 12 = 5140 and the target offset (2 * 640 + 3) * 4 = 5132.
    const int rowBytes = camera->GetBufferWidth() * 4;
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
        {
            const UInt8* bgra = frame + static_cast<std::size_t>(row) * rowBytes + static_cast<std::size_t>(x) * 4;
            UInt8* rgba = out + (static_cast<std::size_t>(row) * width + x) * 4;
            // Swaps the first and third bytes, as the buffer holds blue first and Color32 red
            // first. Green and alpha keep their places, and the rows keep their bottom-up order.
            rgba[0] = bgra[2];
            rgba[1] = bgra[1];
            rgba[2] = bgra[0];
            rgba[3] = bgra[3];
        }
    return colors;
}

// Only reported to the script: the pixel reads above apply neither this rotation nor the vertical
// mirroring.
int WebCamTexture_get_videoRotationAngle(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    if (camera == nullptr)
        return 0;
    return camera->GetVideoRotationAngle();
}

MonoBoolean WebCamTexture_get_videoVerticallyMirrored(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr && camera->IsVideoVerticallyMirrored();
}

MonoBoolean WebCamTexture_get_didUpdateThisFrame(ScriptingRaise& raise, MonoObject* self)
{
    const WebCamTexture* camera = SelfWebCamTexture(self, raise);
    return camera != nullptr && camera->DidUpdateThisFrame();
}
} // namespace

void RegisterWebCamTextureInternalCalls(InternalCallRegistrar registrar)
{
// The function is a template argument of InternalCall, so each binding gets its own wrapper at
// compile time. The INTERNAL_CALL_ prefixes below belong to the registered names and must stay.
#define VELTO_WEBCAM_ICALL(member, function) registrar("VeltoEngine.WebCamTexture::" member, InternalCall<&function>())
    VELTO_WEBCAM_ICALL("Internal_CreateWebCamTexture", WebCamTexture_Internal_CreateWebCamTexture);
    VELTO_WEBCAM_ICALL("INTERNAL_CALL_Play", WebCamTexture_INTERNAL_CALL_Play);
    VELTO_WEBCAM_ICALL("INTERNAL_CALL_Pause", WebCamTexture_INTERNAL_CALL_Pause);
    VELTO_WEBCAM_ICALL("INTERNAL_CALL_Stop", WebCamTexture_INTERNAL_CALL_Stop);
    VELTO_WEBCAM_ICALL("get_isPlaying", WebCamTexture_get_isPlaying);
    VELTO_WEBCAM_ICALL("get_deviceName", WebCamTexture_get_deviceName);
    VELTO_WEBCAM_ICALL("set_deviceName", WebCamTexture_set_deviceName);
    VELTO_WEBCAM_ICALL("get_requestedFPS", WebCamTexture_get_requestedFPS);
    VELTO_WEBCAM_ICALL("set_requestedFPS", WebCamTexture_set_requestedFPS);
    VELTO_WEBCAM_ICALL("get_requestedWidth", WebCamTexture_get_requestedWidth);
    VELTO_WEBCAM_ICALL("set_requestedWidth", WebCamTexture_set_requestedWidth);
    VELTO_WEBCAM_ICALL("get_requestedHeight", WebCamTexture_get_requestedHeight);
    VELTO_WEBCAM_ICALL("set_requestedHeight", WebCamTexture_set_requestedHeight);
    VELTO_WEBCAM_ICALL("get_isReadable", WebCamTexture_get_isReadable);
    VELTO_WEBCAM_ICALL("MarkNonReadable", WebCamTexture_MarkNonReadable);
    VELTO_WEBCAM_ICALL("get_devices", WebCamTexture_get_devices);
    VELTO_WEBCAM_ICALL("GetPixel", WebCamTexture_GetPixel);
    VELTO_WEBCAM_ICALL("GetPixels", WebCamTexture_GetPixels);
    VELTO_WEBCAM_ICALL("GetPixels32", WebCamTexture_GetPixels32);
    VELTO_WEBCAM_ICALL("get_videoRotationAngle", WebCamTexture_get_videoRotationAngle);
    VELTO_WEBCAM_ICALL("get_videoVerticallyMirrored", WebCamTexture_get_videoVerticallyMirrored);
    VELTO_WEBCAM_ICALL("get_didUpdateThisFrame", WebCamTexture_get_didUpdateThisFrame);
#undef VELTO_WEBCAM_ICALL
}
