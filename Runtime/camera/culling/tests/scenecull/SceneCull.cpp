// scene-cull SOURCE MOTION DATA: builds the scene source folder SOURCE into
// the Data folder DATA in this process (its renderers are MeshBoxRenderers,
// which only this program knows), loads its file "scene", and for each frame
// of the motion script MOTION moves the cameras, queues the script's meshes
// for the frame and lets the render manager cull every camera in depth
// order, as the player loop does. It prints, per frame, the renderers that
// became invisible and, per camera, the IDs it sees (path IDs of the scene's
// renderers, "dN" for the script's Nth queued mesh), every LOD group's level
// mask and the renderers that became visible during its cull.
// scene_cull_check.py computes the same from the source on its own.
//
// Per-layer cull distances are no part of a camera's file: the script gives them.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataBuilderEngine.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/culling/CameraCulling.h"
#include "Runtime/camera/culling/tests/scenecull/MeshBoxRenderer.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/CurrentDirectory.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/SerializedFile.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/PersistentManager.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{
const char kSceneFile[] = "scene";

// The motion is a straight line with a steady turn, both counted per frame and not per second: at
// frame f the camera stands at position + velocity * f and faces yaw + yawPerFrame * f degrees.
// becameVisible adds up the events of the camera's culls over the whole run.
struct ScriptedCamera
{
    int pathID = 0;
    Camera* camera = nullptr;
    Vector3f position;
    Vector3f velocity;
    float yaw = 0.0f;
    float yawPerFrame = 0.0f;
    int becameVisible = 0;
};

struct QueuedDraw
{
    int meshPathID = 0;
    Vector3f position;
    int layer = 0;
    /// 0: the scene's list, else the camera's path ID.
    int cameraPathID = 0;
    // A half-open range of frames: from 2 and to 5 queue the mesh in frames 2, 3 and 4.
    int from = 0;
    int to = 0;
};

// State shared by the loader, the event callback and the printer. The object pointers are borrowed
// and hold until DestroyScene. The renderers' callbacks keep this struct's address as their user
// data, so it must neither move nor end while they are registered.
struct Scene
{
    std::map<int, Object*> byPathID;
    std::map<const RendererSceneClient*, int> rendererPathIDs;
    std::vector<std::pair<int, LODGroup*>> lodGroups;
    std::vector<ScriptedCamera> cameras;
    std::vector<QueuedDraw> draws;
    // Instance IDs as the load returned them. LoadScene pairs them by index with the file's path
    // IDs, and DestroyScene frees the objects through them.
    std::vector<int> loaded;
    /// Per frame: the script's draws in each list's order (key 0: the scene's list).
    std::map<int, std::vector<int>> queuedThisFrame;
    int becameVisible = 0;
    int becameInvisible = 0;
    int frame = 0;
};

// A missing element throws a JSON exception, which ReadMotion turns into an error message.
Vector3f ReadVector(const nlohmann::json& value)
{
    return Vector3f(value.at(0).get<float>(), value.at(1).get<float>(), value.at(2).get<float>());
}

Quaternionf YawRotation(float degrees)
{
    // Half the angle in radians, hence 360 and not 180: 90 degrees gives 0.7854, and the
    // quaternion is (0, 0.7071, 0, 0.7071), a turn about y.
    const double half = degrees * 3.14159265358979323846 / 360.0;
    return Quaternionf(0.0f, static_cast<float>(std::sin(half)), 0.0f, static_cast<float>(std::cos(half)));
}

// Runs from inside the engine's calls, so the counters mean something only between a reset and the
// next read; RunFrames and CullPrinter place the resets. Event codes other than 0 and 1 are
// ignored.
void CountVisibilityEvent(void* userData, Object*, int eventCode)
{
    Scene& scene = *static_cast<Scene*>(userData);
    if (eventCode == 0)
        ++scene.becameVisible;
    else if (eventCode == 1)
        ++scene.becameInvisible;
}

// Null for a camera the script does not list; the printer then shows it as -1.
ScriptedCamera* FindScripted(Scene& scene, const Camera& camera)
{
    for (ScriptedCamera& scripted : scene.cameras)
    {
        if (scripted.camera == &camera)
            return &scripted;
    }
    return nullptr;
}

/// Prints what the render manager culled for one camera instead of drawing it.
class CullPrinter : public CameraRenderInterface
{
public:
    explicit CullPrinter(Scene& scene) : m_Scene(scene) {}

    // Turns the finished cull's indices into IDs that can be compared from outside. Static and
    // dynamic indices lead through the node's renderer to a path ID, intermediate ones through the
    // frame's queue record to a draw number. The terrain list matches neither branch and is not
    // printed.
    void RenderCamera(Camera& camera, CullingOutput& culling, int renderFlags) override
    {
        ScriptedCamera* scripted = FindScripted(m_Scene, camera);
        std::vector<int> ids;
        std::vector<int> drawn;
        for (int list = 0; list < kCullingNodeListCount; ++list)
        {
            const VisibleIndices& visible = culling.visible.lists[list];
            const CullingNodeListInput& input = culling.parameters.lists[list];
            for (int i = 0; i < visible.count; ++i)
            {
                const int index = visible.indices[static_cast<size_t>(i)];
                if (list == kStaticRenderers || list == kDynamicRenderers)
                {
                    // A renderer that is not in the map prints as -1 instead of dropping out of
                    // the line.
                    const auto found = m_Scene.rendererPathIDs.find(input.nodes[index].renderer);
                    ids.push_back(found != m_Scene.rendererPathIDs.end() ? found->second : -1);
                }
                else if (list == kSceneIntermediateRenderers || list == kCameraIntermediateRenderers)
                {
                    // The nth node of an intermediate list is taken as the nth draw that
                    // QueueDraws recorded for that list. With {4, 7} recorded, index 1 prints as
                    // d7 and an index of 2 as d-1.
                    const int key = list == kSceneIntermediateRenderers ? 0 : (scripted ? scripted->pathID : -1);
                    const std::vector<int>& queued = m_Scene.queuedThisFrame[key];
                    drawn.push_back(index < static_cast<int>(queued.size()) ? queued[static_cast<size_t>(index)] : -1);
                }
            }
        }
        // Sorted so that the line does not depend on the order of nodes in the scene's lists.
        std::sort(ids.begin(), ids.end());
        std::sort(drawn.begin(), drawn.end());
        std::string line = "frame " + std::to_string(m_Scene.frame) + " camera " +
                           std::to_string(scripted ? scripted->pathID : -1) + " visible";
        for (int id : ids)
            line += " " + std::to_string(id);
        for (int draw : drawn)
            line += " d" + std::to_string(draw);
        line += " lod";
        for (const auto& [pathID, group] : m_Scene.lodGroups)
        {
            const int index = group->GetLODGroupIndex();
            // A group whose index has no entry in this cull's masks prints -1, which no real level
            // mask shows.
            const int mask = index >= 0 && index < static_cast<int>(culling.lodMasks.size())
                                 ? culling.lodMasks[static_cast<size_t>(index)]
                                 : -1;
            line += " " + std::to_string(pathID) + ":" + std::to_string(mask);
        }
        line += " became-visible " + std::to_string(m_Scene.becameVisible);
        if (scripted != nullptr)
            scripted->becameVisible += m_Scene.becameVisible;
        // Cleared after it has been printed and added to the camera's sum, so the next camera's
        // line counts only its own cull.
        m_Scene.becameVisible = 0;
        std::printf("%s\n", line.c_str());
        // The render itself stays the engine's, with what it does to the camera's queued meshes.
        CameraRenderInterface::RenderCamera(camera, culling, renderFlags);
    }

private:
    Scene& m_Scene;
};

// Body of the loading thread. It fills the vector that LoadScene passes in, which LoadScene does
// not read until the thread has been joined.
int32_t LoadOnLoadingThread(void* userData)
{
    auto* ids = static_cast<std::vector<int>*>(userData);
    GetPersistentManager()->LoadFileCompletelyThreaded(kSceneFile, nullptr, -1, ids, true, nullptr);
    return 0;
}

/// The scene file read on a loading thread and integrated as a level is: its
/// objects belong to no file afterwards, so its game objects are active.
bool LoadScene(Scene& scene)
{
    PersistentManager& manager = *GetPersistentManager();
    std::vector<int> pathIDs;
    // The lock is held over the walk through the object table, not just the lookup. The path IDs
    // are copied out, so after Unlock the file pointer is only compared with null.
    manager.Lock();
    const SerializedFile* file = manager.GetSerializedFile(kSceneFile);
    if (file != nullptr)
    {
        for (const SerializedObjectInfo& info : file->GetObjectTable())
        {
            // Destroyed entries are skipped because the IDs must line up one to one with the
            // objects the load returns.
            if (info.isDestroyed == 0)
                pathIDs.push_back(static_cast<int>(info.pathID));
        }
    }
    manager.Unlock();
    if (file == nullptr)
    {
        ErrorString(std::string("scene-cull: the Data folder has no file \"") + kSceneFile + "\"");
        return false;
    }
    Thread thread;
    thread.SetName("SceneLoading");
    thread.Start(&LoadOnLoadingThread, &scene.loaded);
    thread.Join(false);
    // Comes after the join, so the loading thread has finished its work, and before the lookups by
    // instance ID below.
    manager.IntegrateAllThreadedObjects();
    // The loop below pairs the two lists by index, so with unequal sizes path IDs could end up on
    // the wrong objects.
    if (scene.loaded.size() != pathIDs.size())
    {
        ErrorString("scene-cull: the scene's objects did not all load");
        return false;
    }
    for (size_t i = 0; i < pathIDs.size(); ++i)
    {
        if (Object* object = Object::FindObjectByInstanceID(scene.loaded[i]))
            scene.byPathID[pathIDs[i]] = object;
    }
    // The map runs in ascending path ID, which also fixes the order in which LOD groups are
    // printed.
    for (const auto& [pathID, object] : scene.byPathID)
    {
        if (auto* renderer = dynamic_cast<Renderer*>(object))
        {
            // The key is the base class pointer, as scene nodes hold it. With several base classes
            // its address can differ from the Renderer's, so the cast must stay.
            scene.rendererPathIDs[static_cast<const RendererSceneClient*>(renderer)] = pathID;
            renderer->AddEventCallback(&CountVisibilityEvent, &scene);
        }
        else if (auto* group = dynamic_cast<LODGroup*>(object))
            scene.lodGroups.emplace_back(pathID, group);
    }
    return true;
}

// Needs a loaded scene, since cameras and meshes are resolved through byPathID. On failure the
// entries read so far stay in the scene, and the caller must not run it.
bool ReadMotion(const std::string& path, Scene& scene, int& frames, Rectf& window)
{
    std::ifstream in(path);
    // With exceptions switched off here, bad text gives a discarded value, and so does a file that
    // could not be opened, as it reads as empty.
    const nlohmann::json motion = nlohmann::json::parse(in, nullptr, false);
    if (motion.is_discarded())
    {
        ErrorString("scene-cull: " + path + " is not JSON");
        return false;
    }
    try
    {
        frames = motion.at("frames").get<int>();
        window = Rectf(0, 0, motion.at("window").at(0).get<float>(), motion.at("window").at(1).get<float>());
        for (const nlohmann::json& entry : motion.at("cameras"))
        {
            ScriptedCamera scripted;
            scripted.pathID = entry.at("id").get<int>();
            // An unknown ID yields a null pointer from the map and dynamic_cast passes null on, so
            // a missing object and one of another class take the same error path.
            scripted.camera = dynamic_cast<Camera*>(scene.byPathID[scripted.pathID]);
            if (scripted.camera == nullptr)
            {
                ErrorString("scene-cull: object " + std::to_string(scripted.pathID) + " is no camera of the scene");
                return false;
            }
            scripted.position = ReadVector(entry.at("position"));
            scripted.velocity = ReadVector(entry.at("velocity"));
            scripted.yaw = entry.at("yaw").get<float>();
            scripted.yawPerFrame = entry.at("yawPerFrame").get<float>();
            // Layers the script leaves out stay at 0, which the cull takes as no limit.
            float distances[kCullingLayerCount] = {};
            for (const auto& [layer, distance] : entry.at("layerCullDistances").items())
            {
                const int index = std::stoi(layer);
                if (index < 0 || index >= kCullingLayerCount)
                {
                    ErrorString("scene-cull: layer " + layer + " is not one of 0 to 31");
                    return false;
                }
                distances[index] = distance.get<float>();
            }
            scripted.camera->SetLayerCullDistances(distances);
            scripted.camera->SetLayerCullSpherical(entry.at("spherical").get<bool>());
            scene.cameras.push_back(scripted);
        }
        for (const nlohmann::json& entry : motion.at("draws"))
        {
            QueuedDraw draw;
            draw.meshPathID = entry.at("mesh").get<int>();
            if (dynamic_cast<Mesh*>(scene.byPathID[draw.meshPathID]) == nullptr)
            {
                ErrorString("scene-cull: object " + std::to_string(draw.meshPathID) + " is no mesh of the scene");
                return false;
            }
            draw.position = ReadVector(entry.at("position"));
            draw.layer = entry.at("layer").get<int>();
            draw.cameraPathID = entry.value("camera", 0);
            draw.from = entry.at("from").get<int>();
            draw.to = entry.at("to").get<int>();
            scene.draws.push_back(draw);
        }
    }
    catch (const nlohmann::json::exception& error)
    {
        ErrorString("scene-cull: " + path + ": " + error.what());
        return false;
    }
    return true;
}

// Queues the draws whose range covers this frame and records their script indices under the list
// they went to. CullPrinter reads that record by position, so it must keep the queueing order.
void QueueDraws(Scene& scene)
{
    scene.queuedThisFrame.clear();
    for (size_t i = 0; i < scene.draws.size(); ++i)
    {
        const QueuedDraw& draw = scene.draws[i];
        if (scene.frame < draw.from || scene.frame >= draw.to)
            continue;
        IntermediateRenderers* cameraList = nullptr;
        if (draw.cameraPathID != 0)
        {
            auto* camera = dynamic_cast<Camera*>(scene.byPathID[draw.cameraPathID]);
            if (camera == nullptr)
                continue;
            cameraList = &camera->GetIntermediateRenderers();
        }
        Matrix4x4f matrix;
        matrix.SetTranslate(draw.position);
        // ReadMotion has already checked that this ID names a mesh, so a static cast is enough.
        auto* mesh = static_cast<Mesh*>(scene.byPathID[draw.meshPathID]);
        // Recorded only when a renderer came back: an entry for a draw that was not queued would
        // shift every later index of its list.
        if (DrawMeshIntermediate(matrix, mesh, PPtr<Material>(), draw.layer, false, false, 0, cameraList) != nullptr)
            scene.queuedThisFrame[draw.cameraPathID].push_back(static_cast<int>(i));
    }
}

void RunFrames(Scene& scene, int frames)
{
    CullPrinter printer(scene);
    RenderManager& manager = GetRenderManager();
    manager.SetCameraRenderer(&printer);
    RendererScene& rendererScene = GetRendererScene();
    for (scene.frame = 0; scene.frame < frames; ++scene.frame)
    {
        const float f = static_cast<float>(scene.frame);
        // Worked out from the frame number instead of adding a step each time, so rounding errors
        // do not build up: x = 2 with velocity 0.5 gives 4 at frame 4.
        for (ScriptedCamera& scripted : scene.cameras)
            scripted.camera->GetGameObject().GetTransformPtr()->SetPositionAndRotation(
                scripted.position + scripted.velocity * f, YawRotation(scripted.yaw + scripted.yawPerFrame * f));
        PrepareRenderersForRendering();
        QueueDraws(scene);
        // Cleared right before the call, so the printed number holds this call's events alone.
        scene.becameInvisible = 0;
        rendererScene.NotifyInvisible();
        std::printf("frame %d became-invisible %d\n", scene.frame, scene.becameInvisible);
        // Drops events raised before the first camera's cull; from there on the printer clears the
        // counter after each camera.
        scene.becameVisible = 0;
        manager.RenderOffscreenCameras();
        manager.RenderOnscreenCameras();
        // The loop step's end, as the player's scene end-of-frame hook runs it.
        rendererScene.ClearIntermediateRenderers();
    }
    // The printer is a local and the manager has its address, so it is taken out before this
    // function returns.
    manager.SetCameraRenderer(nullptr);
    for (const ScriptedCamera& scripted : scene.cameras)
        std::printf("camera %d became-visible %d\n", scripted.pathID, scripted.becameVisible);
}

// Also runs after a failed load or a failed script, when loaded may be empty or name objects that
// do not exist.
void DestroyScene(Scene& scene)
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (GameManager* manager = GetManagerFromSlot(slot))
            DestroyObjectAndFree(manager);
    }
    for (int id : scene.loaded)
    {
        // Looked up by ID at each step and not kept as a pointer, because destroying one object
        // may already have taken this one with it.
        Object* object = Object::FindObjectByInstanceID(id);
        if (auto* renderer = dynamic_cast<Renderer*>(object))
            renderer->RemoveEventCallback(&CountVisibilityEvent, &scene);
        if (object != nullptr)
            DestroyObjectAndFree(object);
    }
}

void RegisterSceneCullClasses()
{
    RegisterClass_MeshBoxRenderer();
}
} // namespace

// Returns 0 when the frames ran, 1 when the build, the load or the script failed, and 2 for a
// wrong number of arguments.
int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fputs("usage: scene-cull SOURCE MOTION DATA\n", stderr);
        return 2;
    }
    StartDataBuilderEngine(&RegisterSceneCullClasses);
    // The three paths are made absolute while the shell's directory still applies, before
    // SetCurrentDirectory changes what a relative path means.
    const std::string source = AbsolutePathFromShell(argv[1]);
    const std::string motion = AbsolutePathFromShell(argv[2]);
    const std::string data = AbsolutePathFromShell(argv[3]);
    int result = 1;
    if (DataBuilder::BuildDataFolder(source, data))
    {
        // The build used the persistent manager of this same process, so it is replaced by a new
        // one before the built data is loaded.
        CleanupPersistentManager();
        InitPathNamePersistentManager();
        SetCurrentDirectory(data);
        Scene scene;
        int frames = 0;
        Rectf window;
        // The order matters: ReadMotion resolves its IDs in the scene that LoadScene fills, and is
        // skipped if that fails.
        if (LoadScene(scene) && ReadMotion(motion, scene, frames, window))
        {
            GetRenderManager().SetWindowRect(window);
            RunFrames(scene, frames);
            result = 0;
        }
        DestroyScene(scene);
        SetCurrentDirectory(std::string());
    }
    StopDataBuilderEngine();
    return result;
}
