// The internal calls of VeltoEngine.Camera: settings stored as given (no
// clamping), matrices and their resets, the conversions between world,
// screen and viewport space (screen in pixels of the camera's target,
// origin bottom left), the camera lists and rendering on demand.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/rendering/camera/ScriptingRenderBuffer.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/projection/CameraProjection.h"
#include "Runtime/core/geometry/Ray.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/textures/cubemap/Cubemap.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <string>

// Managed code passes pointers to its own structs, and the handlers read and write them as native
// types. A size mismatch would corrupt the neighbouring managed memory, so it stops the build.
static_assert(sizeof(Rectf) == 16, "VeltoEngine.Rect is four floats");
// Six floats of 4 bytes each.
static_assert(sizeof(Ray) == 24, "VeltoEngine.Ray is two Vector3");

namespace
{
// One cull distance for each layer, and the exact array length the distance setter demands.
constexpr int kLayerCount = 32;
// The base flags for the standalone renders below; RenderDontRestore adds one more bit to them.
constexpr int kStandaloneRenderFlags = 2;
// Bit 8 skips saving and restoring the current camera state.
constexpr int kDontRestoreFlag = 8;

// Shared lookup for the instance calls. A null result means the exception has been raised already,
// but control still comes back, so each caller tests the pointer and returns a neutral value.
Camera* SelfCamera(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Camera>(self, raise);
}

// Settings read and written as they are.

template <auto Getter>
auto Get(ScriptingRaise& raise, MonoObject* self)
{
    using Value = std::decay_t<decltype((std::declval<Camera&>().*Getter)())>;
    // Value is the getter's return type without reference or const, so one template serves floats,
    // ints and bools.
    Camera* camera = SelfCamera(self, raise);
    // Has to be if constexpr: the branches return different types, and the deduced return type
    // allows only one of them to be compiled. Bools leave as MonoBoolean. Without a camera the
    // result is false or a zero value.
    if constexpr (std::is_same_v<Value, bool>)
        return static_cast<MonoBoolean>(camera != nullptr && (camera->*Getter)());
    else
        return camera != nullptr ? static_cast<Value>((camera->*Getter)()) : Value{};
}

// Value is spelled out at registration because it fixes the type of the argument coming from
// managed code; the setter's own parameter type is not used for that.
template <auto Setter, class Value>
void Set(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (Camera* camera = SelfCamera(self, raise))
        (camera->*Setter)(value);
}

// Kept apart from Set because a managed bool arrives as a MonoBoolean and is converted to a C++
// bool before it reaches the setter.
template <auto Setter>
void SetBool(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (Camera* camera = SelfCamera(self, raise))
        (camera->*Setter)(ScriptingBoolToBool(value));
}

int Camera_get_cullingMask(ScriptingRaise& raise, MonoObject* self)
{
    const Camera* camera = SelfCamera(self, raise);
    // Scripts see the unsigned mask as a signed int with the same bits: a mask with all 32 layers
    // set reads as -1.
    return camera != nullptr ? static_cast<int>(camera->GetCullingMask()) : 0;
}

void Camera_set_cullingMask(ScriptingRaise& raise, MonoObject* self, int mask)
{
    // The reverse cast, so -1 from a script becomes 0xFFFFFFFF and selects all 32 layers.
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetCullingMask(static_cast<UInt32>(mask));
}

int Camera_get_eventMask(ScriptingRaise& raise, MonoObject* self)
{
    const Camera* camera = SelfCamera(self, raise);
    // Same bit-for-bit cast as the culling mask, on a separate mask for events.
    return camera != nullptr ? static_cast<int>(camera->GetEventMask()) : 0;
}

void Camera_set_eventMask(ScriptingRaise& raise, MonoObject* self, int mask)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetEventMask(static_cast<UInt32>(mask));
}

// Structs come back through a pointer to the caller's storage, not as a return value. Without a
// camera the storage is left as it was, because the exception already tells the script. The other
// struct getters below work the same way.
void Camera_INTERNAL_get_backgroundColor(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    if (const Camera* camera = SelfCamera(self, raise))
        *value = camera->GetBackgroundColor();
}

void Camera_INTERNAL_set_backgroundColor(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetBackgroundColor(*value);
}

// Not the mirror of set_hdr, which stores a request through SetHDR: a script can set true and
// still read false.
MonoBoolean Camera_get_hdr(ScriptingRaise& raise, MonoObject* self)
{
    // Whether HDR is in use, not whether it was asked for.
    const Camera* camera = SelfCamera(self, raise);
    return camera != nullptr && camera->GetUsesHDR();
}

// Viewport.

void Camera_INTERNAL_get_rect(ScriptingRaise& raise, MonoObject* self, Rectf* value)
{
    if (const Camera* camera = SelfCamera(self, raise))
        *value = camera->GetNormalizedViewportRect();
}

void Camera_INTERNAL_set_rect(ScriptingRaise& raise, MonoObject* self, const Rectf* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetNormalizedViewportRect(*value);
}

// Works on the viewport in pixels, while the rect calls above use the normalized one.
void Camera_INTERNAL_get_pixelRect(ScriptingRaise& raise, MonoObject* self, Rectf* value)
{
    if (const Camera* camera = SelfCamera(self, raise))
        *value = camera->GetScreenViewportRect(true);
}

void Camera_INTERNAL_set_pixelRect(ScriptingRaise& raise, MonoObject* self, const Rectf* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetScreenViewportRect(*value);
}

// Reads the same rectangle, with the same argument, as the pixelRect getter, so width, height and
// rectangle agree with one another.
float Camera_get_pixelWidth(ScriptingRaise& raise, MonoObject* self)
{
    const Camera* camera = SelfCamera(self, raise);
    return camera != nullptr ? camera->GetScreenViewportRect(true).width : 0.0f;
}

float Camera_get_pixelHeight(ScriptingRaise& raise, MonoObject* self)
{
    const Camera* camera = SelfCamera(self, raise);
    return camera != nullptr ? camera->GetScreenViewportRect(true).height : 0.0f;
}

// Target.

MonoObject* Camera_get_targetTexture(ScriptingRaise& raise, MonoObject* self)
{
    const Camera* camera = SelfCamera(self, raise);
    // The camera holds a reference that must be resolved, so a destroyed texture comes out as null
    // and not as a stale pointer.
    return camera != nullptr ? ObjectToScriptingObject(camera->GetTargetTexture().Resolve()) : nullptr;
}

void Camera_set_targetTexture(ScriptingRaise& raise, MonoObject* self, MonoObject* texture)
{
    // The texture is converted without the throwing variant: null is a legal value here and goes
    // to the setter, whereas a null camera raises.
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetTargetTexture(ScriptingObjectToObject<RenderTexture>(texture));
}

// Shared by the single and the multiple target calls. The count must be 1 to 4: the handle array
// has four slots, and colors[0] is read regardless of the count.
void SetTargetBuffers(Camera& camera, int count, const ScriptingRenderBuffer* colors, const ScriptingRenderBuffer& depth)
{
    // Zero-initialised, so the slots past count hold null handles.
    RenderSurfaceHandle surfaces[4] = {};
    for (int i = 0; i < count; ++i)
        surfaces[i] = ColorSurfaceOf(colors[i]);
    // The first colour buffer also supplies the render texture for the whole set; that is null
    // when it names the screen.
    camera.SetTargetBuffers(count, surfaces, DepthSurfaceOf(depth), TextureOf(colors[0]));
}

void Camera_SetTargetBuffersImpl(ScriptingRaise& raise, MonoObject* self, const ScriptingRenderBuffer* color,
                                 const ScriptingRenderBuffer* depth)
{
    // One buffer is passed as an array of length 1, which is why the pointer can go in as it
    // stands.
    if (Camera* camera = SelfCamera(self, raise))
        SetTargetBuffers(*camera, 1, color, *depth);
}

void Camera_SetTargetBuffersMRTImpl(ScriptingRaise& raise, MonoObject* self, MonoArray* colors,
                                    const ScriptingRenderBuffer* depth)
{
    Camera* camera = SelfCamera(self, raise);
    if (camera == nullptr)
        return;
    const std::uintptr_t count = GetScriptingArraySize(colors);
    // Guards the two four-element arrays, here and in SetTargetBuffers, so it must come before the
    // copy. An empty array or one of five buffers is reported as an error, not raised, and the
    // camera keeps its current targets.
    if (count < 1 || count > 4)
    {
        ErrorString("Invalid color buffer count for SetTargetBuffers");
        return;
    }
    // The elements are copied to the stack, so the surfaces are looked up without a pointer into
    // the managed array.
    ScriptingRenderBuffer buffers[4];
    std::memcpy(buffers, GetScriptingArrayElementAddress(colors, 0, sizeof(ScriptingRenderBuffer)),
                count * sizeof(ScriptingRenderBuffer));
    SetTargetBuffers(*camera, static_cast<int>(count), buffers, *depth);
}

// Matrices.

void Camera_INTERNAL_get_cameraToWorldMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        *value = camera->GetCameraToWorldMatrix();
}

void Camera_INTERNAL_get_worldToCameraMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        *value = camera->GetWorldToCameraMatrix();
}

void Camera_INTERNAL_set_worldToCameraMatrix(ScriptingRaise& raise, MonoObject* self, const Matrix4x4f* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetWorldToCameraMatrix(*value);
}

void Camera_INTERNAL_get_projectionMatrix(ScriptingRaise& raise, MonoObject* self, Matrix4x4f* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        *value = camera->GetProjectionMatrix();
}

void Camera_INTERNAL_set_projectionMatrix(ScriptingRaise& raise, MonoObject* self, const Matrix4x4f* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetProjectionMatrix(*value);
}

// Serves the parameterless resets: view matrix, projection matrix, aspect and replacement shader.
template <void (Camera::*Reset)()>
void ResetCall(ScriptingRaise& raise, MonoObject* self)
{
    if (Camera* camera = SelfCamera(self, raise))
        (camera->*Reset)();
}

void Camera_INTERNAL_get_velocity(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    if (const Camera* camera = SelfCamera(self, raise))
        *value = camera->GetVelocity();
}

// Builds a projection whose near plane is the given camera-space plane, by replacing the third row
// of the camera's projection. The other three rows stay, so screen positions do not change, only
// depth does. The camera itself is not modified; the script gets the matrix and may set it.
void Camera_INTERNAL_CALL_CalculateObliqueMatrix(ScriptingRaise& raise, MonoObject* self, const Vector4f* plane,
                                                 Matrix4x4f* value)
{
    Camera* camera = SelfCamera(self, raise);
    if (camera == nullptr)
        return;
    // A local copy: the lines below edit it, and it is written out only at the end.
    Matrix4x4f projection = camera->GetProjectionMatrix();
    Matrix4x4f inverse;
    // A singular projection leaves zeros, and the result follows from them.
    if (!InvertMatrix4x4ByElimination(projection, inverse))
        std::fill(inverse.GetPtr(), inverse.GetPtr() + 16, 0.0f);
    // Returns 0 for 0, so a plane that faces straight along the view axis picks the centre of the
    // far plane and not one of its corners.
    auto sign = [](float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); };
    // The clip-space point on the far plane (z = 1, w = 1) that lies furthest along the plane's
    // normal.
    const Vector4f corner(sign(plane->x), sign(plane->y), 1.0f, 1.0f);
    Vector4f q;
    // Multiplies the inverse projection by the corner, which takes that point back into camera
    // space as q.
    for (int row = 0; row < 4; ++row)
        q[row] = inverse.Get(row, 0) * corner.x + inverse.Get(row, 1) * corner.y + inverse.Get(row, 2) * corner.z +
                 inverse.Get(row, 3) * corner.w;
    // Picks the scale that puts q on the new far plane: the new third row times q gives 2 - 1 = 1,
    // equal to its w. Example: with a 90-degree view, near 1, far 3 and plane (0, 0, -1, -2), q is
    // (0, 0, -1, 1/3), the dot product is 1/3 and the scale is 6.
    const float scale = 2.0f / (plane->x * q.x + plane->y * q.y + plane->z * q.z + plane->w * q.w);
    // Subtracting the fourth row makes third plus fourth row equal the scaled plane, and that sum
    // is zero exactly on the near plane. In the example the row becomes (0, 0, -5, -12): at z = -2
    // depth is -2 / 2 = -1, and at z = -3 it is 3 / 3 = 1.
    for (int column = 0; column < 4; ++column)
        projection.Get(2, column) = scale * (*plane)[column] - projection.Get(3, column);
    *value = projection;
}

// Conversions.

template <bool (CameraProjection::*Convert)(const Vector3f&, Vector3f&) const>
void ConvertChecked(ScriptingRaise& raise, MonoObject* self, const Vector3f* point, Vector3f* value)
{
    *value = Vector3f(0, 0, 0);
    // The output has been zeroed already, so a script without a valid camera finds a zero vector
    // beside the exception.
    if (Camera* camera = SelfCamera(self, raise))
    {
        // The bool from the conversion is dropped. Starting from zero means a conversion that
        // fails without writing gives the script the zero vector.
        Vector3f result(0, 0, 0);
        (camera->GetProjection().*Convert)(*point, result);
        *value = result;
    }
}

// For conversions that return the vector itself and have no failure flag. Unlike ConvertChecked it
// does not clear the output first, so without a camera the caller's value stays as it was.
template <Vector3f (CameraProjection::*Convert)(const Vector3f&) const>
void ConvertPlain(ScriptingRaise& raise, MonoObject* self, const Vector3f* point, Vector3f* value)
{
    if (Camera* camera = SelfCamera(self, raise))
        *value = (camera->GetProjection().*Convert)(*point);
}

template <Ray (CameraProjection::*Convert)(const Vector3f&) const>
void ConvertToRay(ScriptingRaise& raise, MonoObject* self, const Vector3f* point, Ray* value)
{
    // A ray needs only a position on the screen, so z is discarded: (100, 50, 7) is converted as
    // (100, 50, 0).
    if (Camera* camera = SelfCamera(self, raise))
        *value = (camera->GetProjection().*Convert)(Vector3f(point->x, point->y, 0.0f));
}

// The lists of cameras.

int CountAllCameras()
{
    // Counts list entries, including those whose camera is gone. FillAllCamerasArray also writes
    // one element per entry, so the two agree and an array of this size is enough.
    const RenderManager* manager = GetRenderManagerPtr();
    return manager != nullptr
               ? static_cast<int>(manager->GetOnscreenCameras().size() + manager->GetOffscreenCameras().size())
               : 0;
}

/// Screen cameras by depth, then texture cameras by depth; a camera that is
/// gone leaves a null element. The array holds at least CountAllCameras().
int FillAllCamerasArray(MonoArray* array)
{
    const RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return 0;
    // The index runs on across both lists: two screen cameras and one texture camera fill elements
    // 0, 1 and 2.
    int written = 0;
    // Iterates over pointers because an initializer list of std::list values would copy both
    // lists.
    for (const std::list<int>* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
    {
        for (int instanceID : *list)
        {
            // The lists hold instance IDs, not pointers, so an entry for a destroyed camera can be
            // looked up without touching freed memory.
            Camera* camera = PPtr<Camera>::FromInstanceID(instanceID).Resolve();
            SetScriptingArrayElementObject(array, static_cast<std::uintptr_t>(written++), ObjectToScriptingObject(camera));
        }
    }
    return written;
}

MonoObject* Camera_get_main(ScriptingRaise&)
{
    return ObjectToScriptingObject(FindMainCamera());
}

MonoObject* Camera_get_current(ScriptingRaise&)
{
    const RenderManager* manager = GetRenderManagerPtr();
    // Without a render manager there is no current camera, and the script sees null instead of an
    // exception.
    return manager != nullptr ? ObjectToScriptingObject(manager->GetCurrentCamera()) : nullptr;
}

MonoArray* Camera_get_allCameras(ScriptingRaise&)
{
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    // The array needs the managed Camera class as its element type. Until that class is known the
    // result is null, not an empty array.
    if (common == nullptr || common->camera == nullptr)
        return nullptr;
    // Sized by the same count the fill uses, so no slot is left over.
    MonoArray* array = CreateScriptingArray(common->camera, static_cast<std::uintptr_t>(CountAllCameras()));
    FillAllCamerasArray(array);
    return array;
}

int Camera_get_allCamerasCount(ScriptingRaise&)
{
    return CountAllCameras();
}

int Camera_GetAllCameras(ScriptingRaise& raise, MonoArray* cameras)
{
    if (!CheckNonNullScriptingArgument(cameras, raise))
        return 0;
    // A larger array is allowed, which lets a script reuse one. With 3 cameras and 5 slots,
    // elements 0 to 2 are written, 3 is returned, and slots 3 and 4 keep their old contents, so
    // callers should rely on the returned count.
    if (GetScriptingArraySize(cameras) < static_cast<std::uintptr_t>(CountAllCameras()))
    {
        RaiseArgumentException(raise, "Passed in array to fill with cameras is to small to hold the number of cameras. "
                                      "Use Camera.allCamerasCount to get the needed size.");
        return 0;
    }
    return FillAllCamerasArray(cameras);
}

// Reports the screen manager's width, not that of a camera's viewport or target.
float Camera_GetScreenWidth(ScriptingRaise&)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
}

float Camera_GetScreenHeight(ScriptingRaise&)
{
    const ScreenManager* screen = GetScreenManagerPtr();
    return screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
}

// Rendering on demand.

void Camera_DoClear(ScriptingRaise& raise, MonoObject* self)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->DoClear();
}

void Camera_Render(ScriptingRaise& raise, MonoObject* self)
{
    // The same path as RenderWithShader, with no replacement shader.
    if (Camera* camera = SelfCamera(self, raise))
        camera->StandaloneRender(kStandaloneRenderFlags, nullptr, std::string());
}

void Camera_RenderWithShader(ScriptingRaise& raise, MonoObject* self, MonoObject* shader, MonoString* tag)
{
    // The shader goes through the non-throwing conversion, so a null one is passed on as null and
    // does not raise here.
    if (Camera* camera = SelfCamera(self, raise))
        camera->StandaloneRender(kStandaloneRenderFlags, ScriptingObjectToObject<Shader>(shader),
                                 ScriptingStringArgToStdString(tag));
}

void Camera_RenderDontRestore(ScriptingRaise& raise, MonoObject* self)
{
    // The flags combine to 2 | 8 = 10, so the render is the same as Camera_Render except that the
    // camera state in place before it is not put back.
    if (Camera* camera = SelfCamera(self, raise))
        camera->StandaloneRender(kStandaloneRenderFlags | kDontRestoreFlag, nullptr, std::string());
}

void Camera_SetReplacementShader(ScriptingRaise& raise, MonoObject* self, MonoObject* shader, MonoString* tag)
{
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetReplacementShader(ScriptingObjectToObject<Shader>(shader), ScriptingStringArgToStdString(tag));
}

// Takes the camera as an ordinary argument that may be null, so it uses the non-throwing lookup:
// null means leaving no camera current.
void Camera_SetupCurrent(ScriptingRaise&, MonoObject* current)
{
    if (Camera* camera = ScriptingObjectToObject<Camera>(current))
    {
        // With a camera, the setup is left to the camera itself; the return keeps the clearing
        // below from undoing it.
        camera->SetupCurrent();
        return;
    }
    // The manager and the graphics device are tested separately because either can be missing, for
    // example during start-up or shutdown. The current camera is cleared first, then the active
    // render texture.
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(nullptr);
    if (IsGfxDeviceCreated())
        RenderTexture::SetActive(nullptr, 0, -1, 0);
}

MonoBoolean Camera_Internal_RenderToCubemapRT(ScriptingRaise& raise, MonoObject* self, MonoObject* cubemap, int faces)
{
    RenderTexture* texture = ScriptingObjectToObject<RenderTexture>(cubemap);
    // The target is checked before the camera. If both are null, the script gets a logged error
    // and false, and no exception.
    if (texture == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return false;
    }
    Camera* camera = SelfCamera(self, raise);
    // False covers a missing camera as well as a render that failed; only the former raises.
    return camera != nullptr && camera->RenderToCubemap(texture, faces);
}

MonoBoolean Camera_Internal_RenderToCubemapTexture(ScriptingRaise& raise, MonoObject* self, MonoObject* cubemap,
                                                   int faces)
{
    // Same steps as the render-texture variant above, but the target is a Cubemap, so the camera
    // has a separate method for it.
    Cubemap* texture = ScriptingObjectToObject<Cubemap>(cubemap);
    if (texture == nullptr)
    {
        ErrorString("Cubemap must not be null");
        return false;
    }
    Camera* camera = SelfCamera(self, raise);
    return camera != nullptr && camera->RenderToCubemapTexture(texture, faces);
}

MonoArray* Camera_get_layerCullDistances(ScriptingRaise& raise, MonoObject* self)
{
    // Looked up before the class test, so a missing camera raises even when the common classes are
    // not available.
    const Camera* camera = SelfCamera(self, raise);
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    if (camera == nullptr || common == nullptr)
        return nullptr;
    // Builds a new managed array of 32 floats, 128 bytes. Editing an element in script does not
    // reach the camera until the array is assigned back.
    return CreateScriptingValueArray(common->single, camera->GetLayerCullDistances(), kLayerCount, sizeof(float));
}

void Camera_set_layerCullDistances(ScriptingRaise& raise, MonoObject* self, MonoArray* distances)
{
    // The array is checked before the receiver.
    if (!CheckNonNullScriptingArgument(distances, raise))
        return;
    // Must match exactly because the setter receives a bare pointer with no length. Arrays of 31
    // and 33 are both refused with an exception.
    if (GetScriptingArraySize(distances) != kLayerCount)
    {
        RaiseVeltoException(raise, " Array needs to contain exactly 32 floats for layerCullDistances.");
        return;
    }
    if (Camera* camera = SelfCamera(self, raise))
        camera->SetLayerCullDistances(static_cast<const float*>(GetScriptingArrayElementAddress(distances, 0, sizeof(float))));
}

// A missing source is only logged, and it is tested first, so the receiver is not examined in that
// case. A missing receiver raises.
void Camera_CopyFrom(ScriptingRaise& raise, MonoObject* self, MonoObject* other)
{
    const Camera* source = ScriptingObjectToObject<Camera>(other);
    if (source == nullptr)
    {
        ErrorString("Camera to copy from must not be null");
        return;
    }
    if (Camera* camera = SelfCamera(self, raise))
        camera->CopyFrom(*source);
}

// Ignores both arguments and reports true for any pair of objects.
MonoBoolean Camera_IsFiltered(ScriptingRaise&, MonoObject*, MonoObject*)
{
    return true;
}
} // namespace

// Binds each managed Camera member by its exact name. Plain properties use the Get, Set and
// SetBool templates directly, and members that need extra checks or conversions have handlers of
// their own.
void RegisterCameraInternalCalls(InternalCallRegistrar registrar)
{
    using C = Camera;
// Variadic because the preprocessor splits arguments at commas inside angle brackets:
// Set<&C::SetFieldOfView, float> arrives as two pieces, and __VA_ARGS__ joins them again.
#define VELTO_CAMERA_ICALL(member, ...) registrar("VeltoEngine.Camera::" member, __VA_ARGS__)
    VELTO_CAMERA_ICALL("get_fieldOfView", InternalCall<&Get<&C::GetFieldOfView>>());
    VELTO_CAMERA_ICALL("set_fieldOfView", InternalCall<&Set<&C::SetFieldOfView, float>>());
    VELTO_CAMERA_ICALL("get_nearClipPlane", InternalCall<&Get<&C::GetNear>>());
    VELTO_CAMERA_ICALL("set_nearClipPlane", InternalCall<&Set<&C::SetNear, float>>());
    VELTO_CAMERA_ICALL("get_farClipPlane", InternalCall<&Get<&C::GetFar>>());
    VELTO_CAMERA_ICALL("set_farClipPlane", InternalCall<&Set<&C::SetFar, float>>());
    VELTO_CAMERA_ICALL("get_orthographicSize", InternalCall<&Get<&C::GetOrthographicSize>>());
    VELTO_CAMERA_ICALL("set_orthographicSize", InternalCall<&Set<&C::SetOrthographicSize, float>>());
    VELTO_CAMERA_ICALL("get_orthographic", InternalCall<&Get<&C::GetOrthographic>>());
    VELTO_CAMERA_ICALL("set_orthographic", InternalCall<&SetBool<&C::SetOrthographic>>());
    VELTO_CAMERA_ICALL("get_aspect", InternalCall<&Get<&C::GetAspect>>());
    VELTO_CAMERA_ICALL("set_aspect", InternalCall<&Set<&C::SetAspect, float>>());
    VELTO_CAMERA_ICALL("get_depth", InternalCall<&Get<&C::GetDepth>>());
    VELTO_CAMERA_ICALL("set_depth", InternalCall<&Set<&C::SetDepth, float>>());
    VELTO_CAMERA_ICALL("get_cullingMask", InternalCall<&Camera_get_cullingMask>());
    VELTO_CAMERA_ICALL("set_cullingMask", InternalCall<&Camera_set_cullingMask>());
    VELTO_CAMERA_ICALL("get_eventMask", InternalCall<&Camera_get_eventMask>());
    VELTO_CAMERA_ICALL("set_eventMask", InternalCall<&Camera_set_eventMask>());
    VELTO_CAMERA_ICALL("get_clearFlags", InternalCall<&Get<&C::GetClearFlags>>());
    // Managed enums cross as their integer value, so int is the argument type for this and the
    // other enum-like settings.
    VELTO_CAMERA_ICALL("set_clearFlags", InternalCall<&Set<&C::SetClearFlags, int>>());
    // Returns the path chosen on the camera; get_actualRenderingPath below reads a different
    // getter.
    VELTO_CAMERA_ICALL("get_renderingPath", InternalCall<&Get<&C::GetRenderingPathSetting>>());
    VELTO_CAMERA_ICALL("set_renderingPath", InternalCall<&Set<&C::SetRenderingPath, int>>());
    VELTO_CAMERA_ICALL("get_transparencySortMode", InternalCall<&Get<&C::GetTransparencySortMode>>());
    VELTO_CAMERA_ICALL("set_transparencySortMode", InternalCall<&Set<&C::SetTransparencySortMode, int>>());
    VELTO_CAMERA_ICALL("INTERNAL_get_backgroundColor", InternalCall<&Camera_INTERNAL_get_backgroundColor>());
    VELTO_CAMERA_ICALL("INTERNAL_set_backgroundColor", InternalCall<&Camera_INTERNAL_set_backgroundColor>());
    VELTO_CAMERA_ICALL("get_useOcclusionCulling", InternalCall<&Get<&C::GetUseOcclusionCulling>>());
    VELTO_CAMERA_ICALL("set_useOcclusionCulling", InternalCall<&SetBool<&C::SetUseOcclusionCulling>>());
    VELTO_CAMERA_ICALL("get_layerCullSpherical", InternalCall<&Get<&C::GetLayerCullSpherical>>());
    VELTO_CAMERA_ICALL("set_layerCullSpherical", InternalCall<&SetBool<&C::SetLayerCullSpherical>>());
    VELTO_CAMERA_ICALL("get_depthTextureMode", InternalCall<&Get<&C::GetDepthTextureMode>>());
    VELTO_CAMERA_ICALL("set_depthTextureMode", InternalCall<&Set<&C::SetDepthTextureMode, int>>());
    VELTO_CAMERA_ICALL("get_clearStencilAfterLightingPass", InternalCall<&Get<&C::GetClearStencilAfterLightingPass>>());
    VELTO_CAMERA_ICALL("set_clearStencilAfterLightingPass",
                       InternalCall<&SetBool<&C::SetClearStencilAfterLightingPass>>());
    VELTO_CAMERA_ICALL("get_stereoSeparation", InternalCall<&Get<&C::GetStereoSeparation>>());
    VELTO_CAMERA_ICALL("set_stereoSeparation", InternalCall<&Set<&C::SetStereoSeparation, float>>());
    VELTO_CAMERA_ICALL("get_stereoConvergence", InternalCall<&Get<&C::GetStereoConvergence>>());
    VELTO_CAMERA_ICALL("set_stereoConvergence", InternalCall<&Set<&C::SetStereoConvergence, float>>());
    // Calls GetRenderingPath instead of GetRenderingPathSetting, and has no setter to go with it.
    VELTO_CAMERA_ICALL("get_actualRenderingPath", InternalCall<&Get<&C::GetRenderingPath>>());
    VELTO_CAMERA_ICALL("get_hdr", InternalCall<&Camera_get_hdr>());
    VELTO_CAMERA_ICALL("set_hdr", InternalCall<&SetBool<&C::SetHDR>>());
    VELTO_CAMERA_ICALL("INTERNAL_get_rect", InternalCall<&Camera_INTERNAL_get_rect>());
    VELTO_CAMERA_ICALL("INTERNAL_set_rect", InternalCall<&Camera_INTERNAL_set_rect>());
    VELTO_CAMERA_ICALL("INTERNAL_get_pixelRect", InternalCall<&Camera_INTERNAL_get_pixelRect>());
    VELTO_CAMERA_ICALL("INTERNAL_set_pixelRect", InternalCall<&Camera_INTERNAL_set_pixelRect>());
    VELTO_CAMERA_ICALL("get_pixelWidth", InternalCall<&Camera_get_pixelWidth>());
    VELTO_CAMERA_ICALL("get_pixelHeight", InternalCall<&Camera_get_pixelHeight>());
    VELTO_CAMERA_ICALL("get_targetTexture", InternalCall<&Camera_get_targetTexture>());
    VELTO_CAMERA_ICALL("set_targetTexture", InternalCall<&Camera_set_targetTexture>());
    VELTO_CAMERA_ICALL("SetTargetBuffersImpl", InternalCall<&Camera_SetTargetBuffersImpl>());
    VELTO_CAMERA_ICALL("SetTargetBuffersMRTImpl", InternalCall<&Camera_SetTargetBuffersMRTImpl>());
    VELTO_CAMERA_ICALL("INTERNAL_get_cameraToWorldMatrix", InternalCall<&Camera_INTERNAL_get_cameraToWorldMatrix>());
    VELTO_CAMERA_ICALL("INTERNAL_get_worldToCameraMatrix", InternalCall<&Camera_INTERNAL_get_worldToCameraMatrix>());
    VELTO_CAMERA_ICALL("INTERNAL_set_worldToCameraMatrix", InternalCall<&Camera_INTERNAL_set_worldToCameraMatrix>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ResetWorldToCameraMatrix", InternalCall<&ResetCall<&C::ResetWorldToCameraMatrix>>());
    VELTO_CAMERA_ICALL("INTERNAL_get_projectionMatrix", InternalCall<&Camera_INTERNAL_get_projectionMatrix>());
    VELTO_CAMERA_ICALL("INTERNAL_set_projectionMatrix", InternalCall<&Camera_INTERNAL_set_projectionMatrix>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ResetProjectionMatrix", InternalCall<&ResetCall<&C::ResetProjectionMatrix>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ResetAspect", InternalCall<&ResetCall<&C::ResetAspect>>());
    VELTO_CAMERA_ICALL("INTERNAL_get_velocity", InternalCall<&Camera_INTERNAL_get_velocity>());
    // Has no setter here, so scripts can read the stereo state but not switch it through this
    // class.
    VELTO_CAMERA_ICALL("get_stereoEnabled", InternalCall<&Get<&C::GetStereoEnabled>>());
    // These four report success through a bool and so go through ConvertChecked. A template of the
    // wrong kind would not compile, since the member's signature is part of the parameter.
    VELTO_CAMERA_ICALL("INTERNAL_CALL_WorldToScreenPoint",
                       InternalCall<&ConvertChecked<&CameraProjection::WorldToScreenPoint>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_WorldToViewportPoint",
                       InternalCall<&ConvertChecked<&CameraProjection::WorldToViewportPoint>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ViewportToWorldPoint",
                       InternalCall<&ConvertChecked<&CameraProjection::ViewportToWorldPoint>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ScreenToWorldPoint",
                       InternalCall<&ConvertChecked<&CameraProjection::ScreenToWorldPoint>>());
    // Screen and viewport conversions return their vector directly, so both directions use
    // ConvertPlain.
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ScreenToViewportPoint",
                       InternalCall<&ConvertPlain<&CameraProjection::ScreenToViewportPoint>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ViewportToScreenPoint",
                       InternalCall<&ConvertPlain<&CameraProjection::ViewportToScreenPoint>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ViewportPointToRay", InternalCall<&ConvertToRay<&CameraProjection::ViewportPointToRay>>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ScreenPointToRay", InternalCall<&ConvertToRay<&CameraProjection::ScreenPointToRay>>());
    VELTO_CAMERA_ICALL("get_main", InternalCall<&Camera_get_main>());
    VELTO_CAMERA_ICALL("get_current", InternalCall<&Camera_get_current>());
    VELTO_CAMERA_ICALL("get_allCameras", InternalCall<&Camera_get_allCameras>());
    VELTO_CAMERA_ICALL("get_allCamerasCount", InternalCall<&Camera_get_allCamerasCount>());
    VELTO_CAMERA_ICALL("GetAllCameras", InternalCall<&Camera_GetAllCameras>());
    VELTO_CAMERA_ICALL("GetScreenWidth", InternalCall<&Camera_GetScreenWidth>());
    VELTO_CAMERA_ICALL("GetScreenHeight", InternalCall<&Camera_GetScreenHeight>());
    VELTO_CAMERA_ICALL("DoClear", InternalCall<&Camera_DoClear>());
    VELTO_CAMERA_ICALL("Render", InternalCall<&Camera_Render>());
    VELTO_CAMERA_ICALL("RenderWithShader", InternalCall<&Camera_RenderWithShader>());
    VELTO_CAMERA_ICALL("RenderDontRestore", InternalCall<&Camera_RenderDontRestore>());
    VELTO_CAMERA_ICALL("SetReplacementShader", InternalCall<&Camera_SetReplacementShader>());
    // Undoes SetReplacementShader, through the same template as the matrix resets.
    VELTO_CAMERA_ICALL("INTERNAL_CALL_ResetReplacementShader", InternalCall<&ResetCall<&C::ResetReplacementShader>>());
    VELTO_CAMERA_ICALL("SetupCurrent", InternalCall<&Camera_SetupCurrent>());
    VELTO_CAMERA_ICALL("Internal_RenderToCubemapRT", InternalCall<&Camera_Internal_RenderToCubemapRT>());
    VELTO_CAMERA_ICALL("Internal_RenderToCubemapTexture", InternalCall<&Camera_Internal_RenderToCubemapTexture>());
    VELTO_CAMERA_ICALL("get_layerCullDistances", InternalCall<&Camera_get_layerCullDistances>());
    VELTO_CAMERA_ICALL("set_layerCullDistances", InternalCall<&Camera_set_layerCullDistances>());
    VELTO_CAMERA_ICALL("CopyFrom", InternalCall<&Camera_CopyFrom>());
    VELTO_CAMERA_ICALL("IsFiltered", InternalCall<&Camera_IsFiltered>());
    VELTO_CAMERA_ICALL("INTERNAL_CALL_CalculateObliqueMatrix", InternalCall<&Camera_INTERNAL_CALL_CalculateObliqueMatrix>());
#undef VELTO_CAMERA_ICALL
}
