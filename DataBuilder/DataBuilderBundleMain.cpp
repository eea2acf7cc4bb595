// databuild_bundle <source folder> <bundle file>: builds every source file of
// the folder and packs the serialized files into one uncompressed asset
// bundle; exits 1 when anything was wrong, having written nothing.

#include "DataBuilder/DataBuilderBundle.h"
#include "DataBuilder/DataBuilderEngine.h"
#include "DataBuilder/DataBuilderScripting.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"
#include "Runtime/core/utilities/LogReport.h"

#include <string>

int main(int argc, char** argv)
{
    SetDataBuilderExtraBindings(&InitializeIMGUIBindings);
    StartDataBuilderEngine();
    bool built = false;
    if (argc != 3)
        ErrorString("usage: databuild_bundle <source folder> <bundle file>");
    else
    {
        const std::string bundle = AbsolutePathFromShell(argv[2]);
        built = BuildAssetBundle(AbsolutePathFromShell(argv[1]), bundle);
        if (built)
            PrintConsole("databuild_bundle: %s\n", bundle.c_str());
    }
    StopDataBuilderEngine();
    return built ? 0 : 1;
}
