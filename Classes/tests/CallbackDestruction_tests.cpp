// Scripts that destroy what the frame is using, from inside the callbacks the
// engine sends while it culls, draws or steps its physics. One table of
// callbacks, each crossed with every target a script can reach there (the
// camera, its object, the renderer, another renderer, the mesh, the material,
// the main camera, the camera's target texture), run by the player over one
// scene: the fixture's director makes each row's objects afresh, its stage
// provokes the callback, the receiver destroys the target the first time it
// runs, and the last frame of the row says whether it is gone. Under the
// sanitizers every row also proves that nothing freed is used.
//
// A module whose scripts get callbacks of their own adds its rows to
// Callbacks() below, and to the fixture a receiver script with the callbacks
// (and its MonoScript in sharedassets0.json), plus a stage in Director.cs
// when none of the stages there sends them.

#include "Classes/tests/FixtureRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using ShellTests::BuildFixture;
using ShellTests::FixtureRun;
using ShellTests::OutputTail;
using ShellTests::RunFixture;
using ShellTests::RunResult;

struct CallbackRow
{
    const char* callback;
    /// The fixture's script class that receives it.
    const char* receiver;
    /// The director's stages that make the engine send it.
    std::vector<const char*> stages;
    /// Destroying scene objects at once is refused here (the physics is mid-step);
    /// assets still go.
    bool refusesSceneObjects;
};

const std::vector<CallbackRow>& Callbacks()
{
    // offscreen: the camera with a target texture, drawn by the loop;
    // onscreen: the main camera; explicit: Camera.Render from Update;
    // cubemap: RenderToCubemap from Update; renderer: the subject in view;
    // vanishing: the subject leaves the view; contact2d, trigger2d: two
    // bodies touching, then parted; contact3d, trigger3d: the same with 3D
    // bodies, the subject pushing into the bystander; particles: a particle system's world
    // collisions with the subject's box; jointbreak: the subject's 3D joint
    // broken in the first step; controller: the subject's character
    // controller moved down onto the bystander's box every frame; gui: the
    // GUI manager's passes (layout and repaint) over the subject's behaviour;
    // mouse: the scenario's finger pressed on the subject's box, held a
    // frame and lifted in each row, then the subject moved from under it;
    // network: a server started, the subject's view called to all (the
    // call runs here first), or a listed prefab network-instantiated, and
    // the server stopped, all by the director; terrain: heights written into
    // a terrain asset the subject uses.
    static const std::vector<CallbackRow> rows = {
        // First: the scenario's finger presses in the rows' frames from the start on.
        {"OnMouseEnter", "MouseReceiver", {"mouse"}, false},
        {"OnMouseOver", "MouseReceiver", {"mouse"}, false},
        {"OnMouseDown", "MouseReceiver", {"mouse"}, false},
        {"OnMouseDrag", "MouseReceiver", {"mouse"}, false},
        {"OnMouseUp", "MouseReceiver", {"mouse"}, false},
        {"OnMouseUpAsButton", "MouseReceiver", {"mouse"}, false},
        {"OnMouseExit", "MouseReceiver", {"mouse"}, false},
        {"OnPreCull", "CameraReceiver", {"offscreen", "onscreen", "explicit"}, false},
        {"OnPreRender", "CameraReceiver", {"offscreen", "onscreen", "explicit", "cubemap"}, false},
        {"OnPostRender", "CameraReceiver", {"offscreen", "onscreen", "explicit", "cubemap"}, false},
        {"OnRenderImage", "ImageReceiver", {"offscreen", "onscreen", "explicit"}, false},
        {"OnRenderObject", "CameraReceiver", {"offscreen", "onscreen"}, false},
        {"OnWillRenderObject", "RendererReceiver", {"renderer"}, false},
        {"OnBecameVisible", "RendererReceiver", {"renderer"}, false},
        {"OnBecameInvisible", "RendererReceiver", {"vanishing"}, false},
        {"OnCollisionEnter2D", "ContactReceiver2D", {"contact2d"}, true},
        {"OnCollisionStay2D", "ContactReceiver2D", {"contact2d"}, true},
        {"OnCollisionExit2D", "ContactReceiver2D", {"contact2d"}, true},
        {"OnTriggerEnter2D", "ContactReceiver2D", {"trigger2d"}, true},
        {"OnTriggerStay2D", "ContactReceiver2D", {"trigger2d"}, true},
        {"OnTriggerExit2D", "ContactReceiver2D", {"trigger2d"}, true},
        {"OnCollisionEnter", "ContactReceiver", {"contact3d"}, true},
        {"OnCollisionStay", "ContactReceiver", {"contact3d"}, true},
        {"OnCollisionExit", "ContactReceiver", {"contact3d"}, true},
        {"OnTriggerEnter", "ContactReceiver", {"trigger3d"}, true},
        {"OnTriggerStay", "ContactReceiver", {"trigger3d"}, true},
        {"OnTriggerExit", "ContactReceiver", {"trigger3d"}, true},
        {"OnParticleCollision", "ParticleReceiver", {"particles"}, false},
        {"OnJointBreak", "JointReceiver", {"jointbreak"}, true},
        {"OnControllerColliderHit", "ControllerReceiver", {"controller"}, true},
        {"OnGUI", "GUIReceiver", {"gui"}, false},
        {"OnServerInitialized", "NetworkReceiver", {"network"}, false},
        {"RPC", "NetworkReceiver", {"network"}, false},
        {"OnDisconnectedFromServer", "NetworkReceiver", {"network"}, false},
        {"OnNetworkInstantiate", "NetworkReceiver", {"network"}, false},
        {"OnTerrainChanged", "TerrainReceiver", {"terrain"}, false},
    };
    return rows;
}

struct Target
{
    const char* name;
    bool sceneObject;
};

const Target kTargets[] = {
    {"camera", true},   {"camera object", true}, {"renderer", true},    {"another renderer", true},
    {"mesh", false},    {"material", false},     {"main camera", true}, {"target texture", false},
};

constexpr int kFramesPerRow = 5;

/// The finger of the mouse rows: pressed on the screen's centre (the
/// subject, in front of the main camera), held and lifted, over and over
/// while those rows run. The scenario counts display refreshes, which run
/// ahead of the loop's frames, so the presses come more often than the
/// rows and for three times the refreshes: every row sees a press, a held
/// frame and a lift while its subject is under the finger.
std::string MouseScenario(int rows)
{
    std::ostringstream text;
    const int last = 3 * (rows + 1) * kFramesPerRow;
    text << "0 activate\n"
         << "every 6 from 2 to " << last << " touch-begin 1 187 333\n"
         << "every 6 from 6 to " << last << " touch-end 1 187 333\n";
    return text.str();
}

struct ExpectedRow
{
    std::string line;
    std::string outcome;
};

std::vector<ExpectedRow> ExpectedRows()
{
    std::vector<ExpectedRow> rows;
    for (const CallbackRow& callback : Callbacks())
        for (const char* stage : callback.stages)
            for (const Target& target : kTargets)
            {
                const std::string line =
                    std::string(callback.callback) + "|" + callback.receiver + "|" + stage + "|" + target.name;
                rows.push_back({line, callback.refusesSceneObjects && target.sceneObject ? "kept" : "gone"});
            }
    return rows;
}

/// "callback-destruction: row <line> fired <n> <outcome>" by row line.
std::map<std::string, std::pair<int, std::string>> ReportedRows(const std::string& output)
{
    std::map<std::string, std::pair<int, std::string>> reported;
    std::istringstream lines(output);
    const std::string prefix = "callback-destruction: row ";
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind(prefix, 0) != 0)
            continue;
        const size_t fired = line.find(" fired ");
        if (fired == std::string::npos)
            continue;
        std::istringstream rest(line.substr(fired + 7));
        int count = 0;
        std::string outcome;
        rest >> count;
        std::getline(rest >> std::ws, outcome);
        reported[line.substr(prefix.size(), fired - prefix.size())] = {count, outcome};
    }
    return reported;
}

int Occurrences(const std::string& text, const std::string& fragment)
{
    int count = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(CallbackDestruction, EveryCallbackDestroyingEveryTargetLeavesASoundRun)
{
    FixtureRun fixture;
    const RunResult built = BuildFixture(VELTO_CALLBACK_DESTRUCTION_FIXTURE, "callback-destruction", fixture);
    const std::string& data = fixture.data;
    ASSERT_EQ(built.exitCode, 0) << built.output;

    const std::vector<ExpectedRow> expected = ExpectedRows();
    {
        std::ofstream rows(data + "/callback-destruction-rows.txt");
        for (const ExpectedRow& row : expected)
            rows << row.line << "\n";
    }
    const int frames = static_cast<int>(expected.size() + 2) * kFramesPerRow;
    const std::string scenario = fixture.root + "/mouse.txt";
    int mouseRows = 0;
    while (mouseRows < static_cast<int>(expected.size()) && expected[mouseRows].line.find("|mouse|") != std::string::npos)
        ++mouseRows;
    std::ofstream(scenario) << MouseScenario(mouseRows);
    // The callbacks come from the engine's culling and drawing, which run in
    // every frame; the driver's pixels are no row's concern, so none is filled.
    const RunResult run = RunFixture(fixture, frames, 900, "-skipunread -scenario " + scenario);
    EXPECT_EQ(run.exitCode, 0) << OutputTail(run.output);
    EXPECT_NE(run.output.find("callback-destruction: done " + std::to_string(expected.size()) + " rows"),
              std::string::npos);
    EXPECT_EQ(run.output.find("callback-destruction: no "), std::string::npos) << "a row names what the scene lacks";

    const auto reported = ReportedRows(run.output);
    int kept = 0;
    for (const ExpectedRow& row : expected)
    {
        const auto found = reported.find(row.line);
        if (found == reported.end())
        {
            ADD_FAILURE() << row.line << ": no report (the run ended before it)";
            continue;
        }
        EXPECT_GE(found->second.first, 1) << row.line << ": the stage never sent the callback";
        EXPECT_EQ(found->second.second, row.outcome) << row.line;
        kept += row.outcome == "kept";
    }
    // Each refused destruction says so once.
    EXPECT_EQ(Occurrences(run.output, "immediately is not permitted during physics trigger/contact"), kept);
}
