// The binding rules scripts rely on, one line each, against a golden file:
// dead and foreign receivers, the readable gate, the renderer's material
// copy, 16-bit sorting order, colour conversion and absent channels; a line
// renderer's range errors, a text mesh's 16-bit alignment and byte colour.
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/renderers/line/LineRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/textmesh/TextMesh.h"

#include <fstream>
#include <sstream>
#include <string>

namespace
{
using BindCheck = RenderingScriptsTest;

// Makes a named triangle of three vertices. The object is brought up first, by Reset and awake,
// and filled after. It belongs to the caller, who frees it.
Mesh* MakeMesh(const char* name)
{
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetName(name);
    const Vector3f vertices[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(vertices, 3);
    return mesh;
}
} // namespace

TEST_F(BindCheck, EveryRuleAnswersAsTheGoldenFileSays)
{
    // The wrapper has to be made while the mesh still lives; freeing the mesh afterwards leaves
    // exactly the case wanted, a wrapper whose object is gone.
    Mesh* doomed = MakeMesh("doomed");
    MonoObject* destroyed = Wrapper(doomed);
    DestroyObjectAndFree(doomed);

    GameObject* holder = MakeObject("holder", nullptr, {"MeshFilter", "MeshRenderer"});
    MeshFilter* filter = holder->QueryComponent<MeshFilter>();
    // A wrapper of the Mesh class is made to point at a MeshFilter. Both the ID and the cached
    // pointer are forged, so a lookup by either route arrives at an object of the wrong class.
    MonoObject* foreign = InstantiateScriptingWrapperForClassID(ClassID(Mesh));
    SetScriptingWrapperInstanceID(foreign, filter->GetInstanceID());
    StoreScriptingWrapperCachedPtr(foreign, filter);

    GameObject* effects = MakeObject("effects", nullptr, {"LineRenderer"});
    GameObject* label = MakeObject("label", nullptr, {"MeshFilter", "MeshRenderer", "TextMesh"});

    Mesh* unreadable = MakeMesh("crate");
    // Set after the vertices went in, so the mesh has data that scripts should be kept from.
    unreadable->SetIsReadable(false);

    // The arguments are matched by position, so their order here must follow the parameters of the
    // script's Run method.
    MonoArray* lines = reinterpret_cast<MonoArray*>(
        Call("BindCheck", "Run",
             {destroyed, foreign, Wrapper(unreadable), Wrapper(holder->QueryComponent<MeshRenderer>()),
              Text(kTintShaderText), Wrapper(effects->QueryComponent<LineRenderer>()),
              Wrapper(label->QueryComponent<TextMesh>())}));
    std::string actual;
    for (uintptr_t i = 0; i < GetScriptingArraySize(lines); ++i)
        actual += ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(lines, i))) + "\n";
    // Logged messages go after the script's own lines, so the golden file fixes both. The mode
    // test also makes the check fail if anything milder than an error was logged.
    for (const LogRecorder::Entry& entry : m_Log.Entries())
    {
        EXPECT_EQ(entry.mode & kLogModeError, kLogModeError) << entry.text;
        actual += "log: " + entry.text + "\n";
    }

    // A golden file that can't be opened leaves the text empty, so the comparison fails as long as
    // the script answered anything.
    std::ifstream file(VELTO_RENDER_BINDINGS_GOLDEN_DIR "/bindcheck.golden");
    std::stringstream golden;
    golden << file.rdbuf();
    EXPECT_EQ(actual, golden.str());

    // The forged pointer is cleared so that the wrapper, which lives until it is collected, no
    // longer leads to the filter.
    StoreScriptingWrapperCachedPtr(foreign, nullptr);
    DestroyObjectAndFree(unreadable);
}
