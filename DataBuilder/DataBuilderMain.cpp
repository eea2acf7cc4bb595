// databuild SOURCE DATA: compiles the scripts under SOURCE and builds every
// source file of the folder into the Data folder DATA; exits 1 when anything
// was wrong, having written nothing. "Bundle/Info.json" of the source folder
// becomes the bundle's "Info.json" beside the Data folder.
// databuild --verbose SOURCE DATA: the same, printing what the scripting
// runtime prints as it starts and loads the assemblies.
// databuild --classes: every class the builder can write, with its fields.

#include "DataBuilder/BuildableClasses.h"
#include "DataBuilder/BundleInfoWriter.h"
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataBuilderEngine.h"
#include "DataBuilder/DataBuilderScripting.h"
#include "Runtime/bindings/imgui/RegisterIMGUIBindings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
const char kUsage[] = "usage: databuild SOURCE DATA    builds the folder SOURCE into the Data folder DATA\n"
                      "       databuild --verbose SOURCE DATA\n"
                      "                                the same, with the scripting runtime's start messages\n"
                      "       databuild --classes      lists every class a source can make, with its fields\n"
                      "       databuild --help\n";

int Build(const char* sourceArgument, const char* outputArgument)
{
    const std::string output = AbsolutePathFromShell(outputArgument);
    std::vector<DataBuilder::WrittenFile> written;
    const std::string source = AbsolutePathFromShell(sourceArgument);
    bool built = DataBuilder::BuildDataFolder(source, output, &written);
    // The bundle is the folder that holds Data.
    built = built && WriteBundleInfo(source, GetDirectoryPart(output));
    for (const DataBuilder::WrittenFile& file : written)
        PrintConsole("databuild: %s/%s (%zu objects)\n", output.c_str(), file.fileName.c_str(), file.objectCount);
    return built ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    SetDataBuilderExtraBindings(&InitializeIMGUIBindings);
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-help") == 0);
    const bool classes = argc == 2 && std::strcmp(argv[1], "--classes") == 0;
    const bool verbose = argc == 4 && std::strcmp(argv[1], "--verbose") == 0;
    if (verbose)
    {
        --argc;
        ++argv;
    }
    if (help || (!classes && argc != 3) || (argc == 3 && argv[1][0] == '-'))
    {
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    SetDataBuilderRuntimeMessagesShown(verbose);
    // The messages name the source file and line they are about.
    SetReportPlacePrinted(false);
    StartDataBuilderEngine();
    int result = 0;
    if (classes)
        PrintConsole("%s", DescribeBuildableClasses().c_str());
    else
        result = Build(argv[1], argv[2]);
    StopDataBuilderEngine();
    return result;
}
