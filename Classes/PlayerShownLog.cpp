#include "Classes/PlayerShownLog.h"
#include "Host/Reelcast/ReelcastSDK.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/ForwardRenderLoop.h"
#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/camera/renderloop/RenderQueueSort.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/platform/ScreenManager.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/screenshot/ScreenshotRequest.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/textures/sprite/Sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace
{
/// A drawn renderer's screen rectangle: device pixels, y down from the screen's top.
struct ScreenBox
{
    float x = 0, y = 0, width = 0, height = 0;
    /// Its bounds' own width and height on the screen, whatever their turn:
    /// the lengths of the local x and y edges through the camera.
    float across = 0, up = 0;
};

bool g_On = false;
RenderLoopStages g_Before;
/// A drawn entry as the loop met it; its names are read only when a
/// screenshot may want them.
struct Note
{
    int camera = 0;
    int renderer = 0;
    int materialSlot = 0;
    ScreenBox box;
};

bool g_ComposeEachFrame = false;
/// The frame being drawn, and the last one presented: a frame is presented
/// in the loop's next step, and a screenshot reads what was presented.
std::vector<Note> g_Notes;
std::vector<Note> g_Presented;
unsigned g_Presents = 0;
void (*g_PresentBeforeNoting)() = nullptr;
bool g_Presenting = false;
/// The lines of the presented frame g_ComposedPresent without their shot and order.
std::vector<std::string> g_Composed;
unsigned g_ComposedPresent = ~0u;

/// The local bounds' corners through world and clip to the viewport's
/// pixels; false when a corner is at or behind the eye (no rectangle to give).
bool ScreenRect(const RendererTransformInfo& info, const Matrix4x4f& worldToClip, const Rectf& viewport,
                float screenHeight, ScreenBox& entry)
{
    const Vector3f low = info.localAABB.GetMin();
    const Vector3f high = info.localAABB.GetMax();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    Vector2f screen[8];
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                             (corner & 4) ? high.z : low.z);
        const Vector4f clip = worldToClip.MultiplyVector4(Vector4f(info.worldMatrix.MultiplyPoint3(local), 1.0f));
        if (clip.w <= 0.0f)
            return false;
        const float px = viewport.x + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
        const float py = viewport.y + (clip.y / clip.w + 1.0f) * 0.5f * viewport.height;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        screen[corner] = Vector2f(px, py);
    }
    // Corner 0 is the low one; corners 1 and 2 step along local x and y.
    entry.across = Magnitude(screen[1] - screen[0]);
    entry.up = Magnitude(screen[2] - screen[0]);
    entry.x = minX;
    entry.y = screenHeight - maxY;
    entry.width = maxX - minX;
    entry.height = maxY - minY;
    return true;
}

/// The range's entries in the loop's own order, noted before it draws them.
void NoteEntries(RenderLoop& loop, const RenderQueue& queue, const RenderRangeSettings& settings, bool vertexLit)
{
    Camera& camera = loop.GetCamera();
    if (g_Presenting || !camera.GetTargetTexture().IsNull())
        return;
    std::vector<RenderPassItem> items;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const RenderQueueEntry& entry = queue[i];
        if (entry.renderQueue >= settings.rangeFirst && entry.renderQueue < settings.rangeEnd)
            items.push_back({static_cast<UInt32>(i), kForwardFirstPassBit});
    }
    const RenderQueueSortOrder order = vertexLit ? (settings.opaque ? kSortVertexLitOpaque : kSortVertexLitTransparent)
                                                 : (settings.opaque ? kSortForwardOpaque : kSortForwardTransparent);
    SortRenderPassItems(items.data(), items.size(), queue.data(), order, kForwardFirstPassBit);
    const Matrix4x4f& worldToClip = camera.GetWorldToClipMatrix();
    // The whole pixels the device draws the camera's viewport into.
    const Rectf viewport = camera.GetProjection().GetRoundedViewport();
    const float screenHeight = GetRenderManager().GetWindowRect().height;
    for (const RenderPassItem& item : items)
    {
        const RenderQueueEntry& entry = queue[item.entryIndex];
        auto* renderer =
            entry.visibleRenderer != nullptr ? dynamic_cast<Renderer*>(entry.visibleRenderer->renderer) : nullptr;
        Note note;
        note.camera = camera.GetInstanceID();
        note.renderer = renderer != nullptr ? renderer->GetInstanceID() : 0;
        note.materialSlot = entry.materialSlot;
        if (renderer != nullptr &&
            ScreenRect(entry.visibleRenderer->transformInfo, worldToClip, viewport, screenHeight, note.box))
            g_Notes.push_back(note);
    }
}

void NotingForward(RenderLoop& loop, RenderQueue& queue, const RenderRangeSettings& settings)
{
    NoteEntries(loop, queue, settings, false);
    g_Before.forward(loop, queue, settings);
}

void NotingVertexLit(RenderLoop& loop, RenderQueue& queue, const RenderRangeSettings& settings)
{
    NoteEntries(loop, queue, settings, true);
    g_Before.vertexLit(loop, queue, settings);
}

std::string PathOf(GameObject& object)
{
    std::string path = object.GetName();
    for (Transform* parent = object.GetTransformPtr() != nullptr ? object.GetTransformPtr()->GetParent() : nullptr;
         parent != nullptr; parent = parent->GetParent())
        path = std::string(parent->GetGameObject().GetName()) + "/" + path;
    return path;
}

/// The managed field of that name, on the object's class or a base class,
/// into value (a reference or a value type's bytes); false without one.
bool ReadField(MonoObject* object, const char* name, void* value)
{
    for (MonoClass* klass = GetScriptingObjectClass(object); klass != nullptr; klass = GetScriptingClassParent(klass))
    {
        if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        {
            mono_field_get_value(object, field, value);
            return true;
        }
    }
    return false;
}

MonoObject* ObjectField(MonoObject* object, const char* name)
{
    MonoObject* value = nullptr;
    return ReadField(object, name, &value) ? value : nullptr;
}

/// A colour channel as the log writes it: thousandths.
double Thousandths(float channel)
{
    return std::round(channel * 1000.0) / 1000.0;
}

/// A colour field (four floats) of a managed object.
void AddColour(MonoObject* object, const char* name, nlohmann::ordered_json& line)
{
    float colour[4] = {};
    if (!ReadField(object, name, colour))
        return;
    line["colour"] = nlohmann::ordered_json::array();
    for (float channel : colour)
        line["colour"].push_back(Thousandths(channel));
}

std::string StringOf(MonoObject* object)
{
    if (object == nullptr)
        return {};
    char* utf8 = mono_string_to_utf8(reinterpret_cast<MonoString*>(object));
    std::string text = utf8 != nullptr ? utf8 : "";
    mono_free(utf8);
    return text;
}

/// The sprite kit's sprite name or text of the object's behaviours into line.
void AddScriptedLook(GameObject& object, nlohmann::ordered_json& line)
{
    for (int i = 0; i < object.GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_cast<MonoBehaviour*>(object.GetComponentPtrAtIndex(i));
        MonoObject* instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
        if (instance == nullptr)
            continue;
        int spriteId = -1;
        if (ReadField(instance, "_spriteId", &spriteId))
        {
            MonoObject* collection = ObjectField(instance, "resolvedCollection");
            if (collection == nullptr)
                collection = ObjectField(instance, "collection");
            auto* definitions = collection != nullptr
                                    ? reinterpret_cast<MonoArray*>(ObjectField(collection, "spriteDefinitions"))
                                    : nullptr;
            if (definitions != nullptr && spriteId >= 0 && static_cast<uintptr_t>(spriteId) < mono_array_length(definitions))
            {
                MonoObject* definition = mono_array_get(definitions, MonoObject*, spriteId);
                if (definition != nullptr)
                    line["sprite"] = StringOf(ObjectField(definition, "name"));
            }
            AddColour(instance, "_color", line);
            return;
        }
        MonoObject* data = ObjectField(instance, "data");
        if (data != nullptr && std::string(GetScriptingClassName(GetScriptingObjectClass(data))) == "Pix2dTextMeshData")
        {
            line["text"] = StringOf(ObjectField(data, "text"));
            AddColour(data, "color", line);
            return;
        }
    }
}

/// The engine's own sprite renderer: its sprite's name and its colour.
void AddEngineSprite(const SpriteRenderer& renderer, nlohmann::ordered_json& line)
{
    if (const Sprite* sprite = renderer.GetSprite().Resolve())
        line["sprite"] = sprite->GetName();
    const ColorRGBAf& colour = renderer.GetColor();
    line["colour"] = nlohmann::ordered_json::array();
    for (float channel : {colour.r, colour.g, colour.b, colour.a})
        line["colour"].push_back(Thousandths(channel));
}

std::string ShownLine(const Camera& camera, Renderer& renderer, int materialSlot, const ScreenBox& box)
{
    nlohmann::ordered_json line;
    line["camera"] = camera.GetGameObject().GetName();
    line["path"] = PathOf(renderer.GetGameObject());
    const Material* material =
        materialSlot < renderer.GetMaterialCount() ? renderer.GetMaterial(materialSlot).Resolve() : nullptr;
    line["material"] = material != nullptr ? material->GetName() : "";
    if (const auto* engineSprite = dynamic_cast<const SpriteRenderer*>(&renderer))
        AddEngineSprite(*engineSprite, line);
    else
        AddScriptedLook(renderer.GetGameObject(), line);
    // Hundredths of a pixel: the same frame writes the same bytes.
    auto hundredths = [](float value) { return std::round(value * 100.0) / 100.0; };
    line["rect"] = {hundredths(box.x), hundredths(box.y), hundredths(box.width), hundredths(box.height)};
    line["size"] = {hundredths(box.across), hundredths(box.up)};
    return line.dump();
}

/// The noted frame's lines, read from its objects while they still live.
void ComposeLines()
{
    if (g_ComposedPresent == g_Presents)
        return;
    g_Composed.clear();
    for (const Note& note : g_Presented)
    {
        auto* renderer = dynamic_cast<Renderer*>(Object::FindObjectByInstanceID(note.renderer));
        const auto* camera = dynamic_cast<const Camera*>(Object::FindObjectByInstanceID(note.camera));
        if (renderer != nullptr && camera != nullptr && renderer->GetGameObjectPtr() != nullptr &&
            camera->GetGameObjectPtr() != nullptr)
            g_Composed.push_back(ShownLine(*camera, *renderer, note.materialSlot, note.box));
    }
    g_ComposedPresent = g_Presents;
}

void PresentNotedFrame()
{
    // A script's capture is taken inside the present, of the frame just drawn.
    const ScreenshotRequest* request = PendingScreenshotRequest();
    const std::string captured = request != nullptr ? request->path : std::string();
    // A super-sampled capture draws the cameras again: those draws are not the frame's.
    g_Presenting = true;
    g_PresentBeforeNoting();
    g_Presenting = false;
    g_Presented.swap(g_Notes);
    g_Notes.clear();
    ++g_Presents;
    if (!captured.empty() && !IsScreenshotPending())
        WriteShownLog(captured);
}
} // namespace

PlayerShownLog::PlayerShownLog(bool screenshotAtExit)
{
    g_ComposeEachFrame = screenshotAtExit;
    g_On = true;
}

PlayerShownLog::~PlayerShownLog()
{
    RenderLoopStages stages = GetRenderLoopStages();
    if (stages.forward == &NotingForward)
        stages.forward = g_Before.forward;
    if (stages.vertexLit == &NotingVertexLit)
        stages.vertexLit = g_Before.vertexLit;
    SetRenderLoopStages(stages);
    g_Before = RenderLoopStages();
    g_On = false;
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    if (hooks.presentFrame == &PresentNotedFrame)
        hooks.presentFrame = g_PresentBeforeNoting;
    g_PresentBeforeNoting = nullptr;
    g_Notes.clear();
    g_Presented.clear();
    g_Composed.clear();
    g_ComposedPresent = ~0u;
}

void PlayerShownLog::PumpEvents(uint64_t)
{
    // The exit's screenshot is written after the scene is gone: each drawn
    // frame's lines are read at the next refresh, before a quit can come.
    if (g_ComposeEachFrame)
        ComposeLines();
    // Each put in place once: another source may wrap the present after us
    // (the unread frames'), and wrapping it again would make a loop.
    PlayerSubsystemHooks& hooks = GetPlayerSubsystemHooks();
    if (g_PresentBeforeNoting == nullptr && hooks.presentFrame != nullptr)
    {
        g_PresentBeforeNoting = hooks.presentFrame;
        hooks.presentFrame = &PresentNotedFrame;
    }
    RenderLoopStages stages = GetRenderLoopStages();
    if (g_Before.forward != nullptr || stages.forward == nullptr || stages.vertexLit == nullptr)
        return;
    g_Before = stages;
    stages.forward = &NotingForward;
    stages.vertexLit = &NotingVertexLit;
    SetRenderLoopStages(stages);
}

std::string ShownLogPath(const std::string& shot)
{
    return std::filesystem::path(shot).replace_extension(".shown.jsonl").string();
}

bool WriteShownLog(const std::string& shot)
{
    if (!g_On)
        return true;
    const std::string path = ShownLogPath(shot);
    std::ofstream out(path, std::ios::trunc);
    const std::string name = std::filesystem::path(shot).filename().string();
    if (!g_Presented.empty() && g_ComposedPresent != g_Presents &&
        Object::FindObjectByInstanceID(g_Presented.front().renderer) != nullptr)
        ComposeLines();
    int order = 0;
    for (const std::string& shown : g_Composed)
    {
        nlohmann::ordered_json head;
        head["shot"] = name;
        head["order"] = order++;
        std::string line = head.dump();
        line.back() = ',';
        out << line << shown.substr(1) << '\n';
    }
    // The video-sharing stand-in's screen covers the game's while it shows.
    const std::string& screen = HostReelcast::ReelcastSDK::Shared().ShownScreen();
    if (!screen.empty())
    {
        const ScreenManager& screens = GetScreenManager();
        nlohmann::ordered_json line;
        line["shot"] = name;
        line["order"] = order;
        line["camera"] = "";
        line["path"] = "Reelcast";
        line["material"] = "";
        line["text"] = screen;
        line["rect"] = {0, 0, screens.GetWidth(), screens.GetHeight()};
        line["size"] = {screens.GetWidth(), screens.GetHeight()};
        out << line.dump() << '\n';
    }
    if (!out)
    {
        ErrorString("-shownlog: cannot write " + path);
        return false;
    }
    return true;
}
