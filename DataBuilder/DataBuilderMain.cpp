// databuild <source folder> <output Data folder>: builds every source file of
// the folder into the Data folder; exits 1 when anything was wrong, having
// written nothing. "Bundle/Info.json" of the source folder becomes the
// bundle's "Info.json" beside the Data folder.

#include "DataBuilder/BundleInfoWriter.h"
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataBuilderEngine.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <string>

int main(int argc, char** argv)
{
    StartDataBuilderEngine();
    bool built = false;
    if (argc != 3)
        ErrorString("usage: databuild <source folder> <output Data folder>");
    else
    {
        const std::string output = AbsolutePathFromShell(argv[2]);
        std::vector<DataBuilder::WrittenFile> written;
        const std::string source = AbsolutePathFromShell(argv[1]);
        built = DataBuilder::BuildDataFolder(source, output, &written);
        // The bundle is the folder that holds Data.
        built = built && WriteBundleInfo(source, GetDirectoryPart(output));
        for (const DataBuilder::WrittenFile& file : written)
            PrintConsole("databuild: %s/%s (%zu objects)\n", output.c_str(), file.fileName.c_str(), file.objectCount);
    }
    StopDataBuilderEngine();
    return built ? 0 : 1;
}
