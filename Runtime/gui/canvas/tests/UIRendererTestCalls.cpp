// Internal calls through which test scripts feed UI renderers, which
// nothing in the engine fills: compiled only into the player-canvas-tests
// program, never into the shipped player. They register themselves with the
// module registrations when the program starts, under the class
// CanvasSceneCheck.UIRendererCalls:
// - SetVertices(renderer, float[] vertices): x, y, z, r, g, b, a (bytes),
//   u, v per vertex in the renderer's local space, any count;
// - SetColor(renderer, r, g, b, a);
// - SetMaterial(renderer, material, texture) (either may be null);
// - SetMask(renderer, on);
// - GetRect(rectTransform, float[4]): its rectangle, x, y, width, height,
//   relative to its pivot.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/base/Texture.h"

#include <vector>

namespace
{
using UI::RectTransform;
using UI::UIRenderer;

constexpr int kVertexFloats = 9;

std::vector<float> Floats(MonoArray* array)
{
    std::vector<float> values;
    if (array == nullptr)
        return values;
    const std::uintptr_t count = GetScriptingArraySize(array);
    values.resize(count);
    for (std::uintptr_t i = 0; i < count; ++i)
        values[i] = GetScriptingArrayElement<float>(array, i);
    return values;
}

UInt8 Byte(float value)
{
    return static_cast<UInt8>(value < 0.0F ? 0.0F : value > 255.0F ? 255.0F : value);
}

void SetVertices(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    UIRenderer* renderer = ScriptingObjectToObjectOrThrow<UIRenderer>(self, raise);
    if (renderer == nullptr || !CheckNonNullScriptingArgument(array, raise))
        return;
    const std::vector<float> values = Floats(array);
    std::vector<UIVertex> vertices;
    for (size_t at = 0; at + kVertexFloats <= values.size(); at += kVertexFloats)
    {
        const float* v = &values[at];
        vertices.push_back({Vector3f(v[0], v[1], v[2]), ColorRGBA32(Byte(v[3]), Byte(v[4]), Byte(v[5]), Byte(v[6])),
                            v[7], v[8]});
    }
    renderer->SetVertices(vertices.data(), static_cast<int>(vertices.size()));
}

void SetColor(ScriptingRaise& raise, MonoObject* self, int r, int g, int b, int a)
{
    if (UIRenderer* renderer = ScriptingObjectToObjectOrThrow<UIRenderer>(self, raise))
        renderer->SetColor(ColorRGBA32(Byte(r), Byte(g), Byte(b), Byte(a)));
}

void SetMaterial(ScriptingRaise& raise, MonoObject* self, MonoObject* material, MonoObject* texture)
{
    UIRenderer* renderer = ScriptingObjectToObjectOrThrow<UIRenderer>(self, raise);
    if (renderer == nullptr)
        return;
    const Material* m = material != nullptr ? ScriptingObjectToObject<Material>(material) : nullptr;
    const Texture* t = texture != nullptr ? ScriptingObjectToObject<Texture>(texture) : nullptr;
    renderer->SetMaterialAndTexture(m != nullptr ? m->GetInstanceID() : 0, t != nullptr ? t->GetInstanceID() : 0);
}

void SetMask(ScriptingRaise& raise, MonoObject* self, bool on)
{
    if (UIRenderer* renderer = ScriptingObjectToObjectOrThrow<UIRenderer>(self, raise))
        renderer->SetMask(on);
}

void GetRect(ScriptingRaise& raise, MonoObject* self, MonoArray* out)
{
    RectTransform* transform = ScriptingObjectToObjectOrThrow<RectTransform>(self, raise);
    if (transform == nullptr || !CheckNonNullScriptingArgument(out, raise) || GetScriptingArraySize(out) < 4)
        return;
    const Rectf rect = transform->GetRect();
    const float values[4] = {rect.x, rect.y, rect.width, rect.height};
    for (std::uintptr_t i = 0; i < 4; ++i)
        GetScriptingArrayElement<float>(out, i) = values[i];
}

#define VELTO_UI_TEST_ICALL(name, body) registrar("CanvasSceneCheck.UIRendererCalls::" name, InternalCall<body>())

void RegisterUIRendererTestCalls(InternalCallRegistrar registrar)
{
    VELTO_UI_TEST_ICALL("SetVertices", &SetVertices);
    VELTO_UI_TEST_ICALL("SetColor", &SetColor);
    VELTO_UI_TEST_ICALL("SetMaterial", &SetMaterial);
    VELTO_UI_TEST_ICALL("SetMask", &SetMask);
    VELTO_UI_TEST_ICALL("GetRect", &GetRect);
}

// Joins the module registrations before main runs.
const bool g_Registered = [] {
    AddModuleInternalCallRegistration(&RegisterUIRendererTestCalls);
    return true;
}();
} // namespace
