/*
 * Runs an encoder script through the shell to turn named byte arrays into a container file.
 * EncodeContainer writes each file's bytes to an input beside the output, names those inputs on
 * one command line, waits for the script to end, then loads its output back into memory. The
 * checksum comes from the script's standard output and the bytes from the file, so a result needs
 * both.
 */
#include "Runtime/objects/streaming/tests/ContainerTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// One word for the shell, whatever the text holds.
std::string Quoted(const std::string& text)
{
    // Inside single quotes the shell takes all but the quote itself literally. A quote therefore
    // closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
} // namespace

bool EncodeContainer(const std::string& path, const std::vector<ContainerFile>& files,
                     const ContainerOptions& options, EncodedContainer& container, std::string& error)
{
    container = EncodedContainer();
    std::string command = Quoted(VELTO_PYTHON) + " " + Quoted(VELTO_MAKE_CONTAINER_SCRIPT) + " --out " + Quoted(path) +
                          (options.compressed ? " --web" : " --raw") + " --format-version " +
                          std::to_string(options.formatVersion) + " --levels " + std::to_string(options.levels) +
                          " --print-crc";
    if (options.required >= 0)
        command += " --required " + std::to_string(options.required);
    if (options.truncate >= 0)
        command += " --truncate " + std::to_string(options.truncate);
    if (!options.payloadOut.empty())
        command += " --payload-out " + Quoted(options.payloadOut);
    for (size_t i = 0; i < files.size(); ++i)
    {
        // The index keeps the inputs apart even when two files have the same name.
        const std::string input = path + ".input" + std::to_string(i);
        static const UInt8 kNothing = 0;  // an empty file still gets a real pointer
        const UInt8* bytes = files[i].bytes.empty() ? &kNothing : files[i].bytes.data();
        if (!WriteBytesToFile(bytes, files[i].bytes.size(), input))
        {
            error = "can't write the encoder's input " + input;
            return false;
        }
        command += " " + Quoted(files[i].name + "=" + input);
    }

    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        error = "can't start " + command;
        return false;
    }
    char line[64] = {};
    // Only the first line of output is read, and it has to be read before pclose, which closes the
    // pipe and waits for the script to end.
    const bool gotCrc = std::fgets(line, sizeof(line), pipe) != nullptr;
    const int status = pclose(pipe);
    if (status != 0 || !gotCrc)
    {
        error = "the encoder failed (status " + std::to_string(status) + "): " + command;
        return false;
    }
    // The checksum is printed in hexadecimal; strtoul stops at the newline that fgets leaves in
    // the line.
    container.crc = static_cast<UInt32>(std::strtoul(line, nullptr, 16));

    std::string text;
    if (!ReadFileToString(path, text))
    {
        error = "can't read the encoder's output " + path;
        return false;
    }
    container.bytes.assign(text.begin(), text.end());
    return true;
}
