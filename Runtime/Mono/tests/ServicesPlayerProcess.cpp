/*
 * Starts a complete player in the current process, calls one static script method and prints its
 * result for the parent test to read. The start-up runs in a fixed order: sandbox, scripting,
 * bindings, engine, graphics, first level, and only then the class lookup. Failures go to standard
 * error, so standard output keeps the result line apart.
 */
#include "Runtime/Mono/tests/ServicesPlayerProcess.h"

#include "Host/Foundation/HostFoundation.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/RegisterMono.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/RegisterBindings.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/player/loop/PlayerStartup.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr int kQuitReturned = 3;
}

bool IsServicesPlayer(int argc, char** argv)
{
    return argc >= 2 && std::strcmp(argv[1], kServicesPlayerOption) == 0;
}

int RunServicesPlayer(int argc, char** argv)
{
    if (argc < 6)
    {
        std::fprintf(stderr, "usage: %s %s <bundle> <sandbox> <class> <method> [quit]\n", argv[0],
                     kServicesPlayerOption);
        return 1;
    }
    HostFoundation::SetSandboxRoot(argv[3]);
    InitializeMono();
    InitializeBindings();
    VeltoLoadEngine(argv[2]);
    if (!PlayerInitEngineGraphics())
        return 1;
    VeltoLoadFirstLevel();

    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetClassFromAssembly("Assembly-CSharp.dll", "Game", argv[4]) : nullptr;
    // A missing manager, class or parameterless method ends in the same null and the same message.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, argv[5], 0) : nullptr;
    if (method == nullptr)
    {
        std::fprintf(stderr, "no script method Game.%s.%s\n", argv[4], argv[5]);
        return 1;
    }
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, nullptr, &thrown);
    if (thrown != nullptr)
    {
        std::fprintf(stderr, "the script threw\n");
        return 1;
    }
    std::printf("%s%s\n", kScriptResultLine, ScriptingStringToStdString(reinterpret_cast<MonoString*>(result)).c_str());
    // Flushed now because the quit may end the process inside the next frame.
    std::fflush(stdout);
    if (argc > 6 && std::strcmp(argv[6], "quit") == 0)
    {
        VeltoRunFrame();
        return kQuitReturned;
    }
    VeltoShutdown();
    return 0;
}
