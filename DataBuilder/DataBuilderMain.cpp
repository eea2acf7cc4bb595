// databuild <source folder> <output Data folder>: builds every source file of
// the folder into the Data folder; exits 1 when anything was wrong, having
// written nothing. "Bundle/Info.json" of the source folder becomes the
// bundle's "Info.json" beside the Data folder.

#include "DataBuilder/BundleInfoWriter.h"
#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/DataBuilderEngine.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// The engine resolves relative paths against its own current directory, not
// the shell's; the builder hands it absolute ones.
std::string AbsoluteFromShell(const char* path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.lexically_normal().string();
}
} // namespace

int main(int argc, char** argv)
{
    StartDataBuilderEngine();
    bool built = false;
    if (argc != 3)
        ErrorString("usage: databuild <source folder> <output Data folder>");
    else
    {
        const std::string output = AbsoluteFromShell(argv[2]);
        std::vector<DataBuilder::WrittenFile> written;
        const std::string source = AbsoluteFromShell(argv[1]);
        built = DataBuilder::BuildDataFolder(source, output, &written);
        // The bundle is the folder that holds Data.
        built = built && WriteBundleInfo(source, GetDirectoryPart(output));
        for (const DataBuilder::WrittenFile& file : written)
            PrintConsole("databuild: %s/%s (%zu objects)\n", output.c_str(), file.fileName.c_str(), file.objectCount);
    }
    StopDataBuilderEngine();
    return built ? 0 : 1;
}
