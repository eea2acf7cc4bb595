// The plain program a fuzz target becomes in a normal build: it hands every
// file of the folders (or the files) it is given to the target's entry point
// once, in name order, so a saved crash input fails the test run without a
// fuzzing compiler. Missing folders are skipped (a target may have no saved
// crashes); no input at all is a failure, since it means a lost corpus.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{
std::vector<std::filesystem::path> InputsIn(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error))
        inputs.push_back(path);
    else if (std::filesystem::is_directory(path, error))
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
            if (entry.is_regular_file(error) && entry.path().filename().string()[0] != '.')
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}
} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    size_t count = 0;
    for (int i = 1; i < argc; ++i)
    {
        for (const std::filesystem::path& input : InputsIn(argv[i]))
        {
            std::ifstream file(input, std::ios::binary);
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (!file.good() && !file.eof())
            {
                std::fprintf(stderr, "fuzz replay: cannot read %s\n", input.c_str());
                return 1;
            }
            // Announced first, so the input a crash leaves in the log is the one that crashed.
            std::fprintf(stderr, "fuzz replay: %s (%zu bytes)\n", input.c_str(), bytes.size());
            // One byte more than the input: a pointer that is never null, as the fuzzer gives.
            std::vector<uint8_t> data(bytes.size() + 1);
            std::copy(bytes.begin(), bytes.end(), data.begin());
            LLVMFuzzerTestOneInput(data.data(), bytes.size());
            ++count;
        }
    }
    if (count == 0)
    {
        std::fprintf(stderr, "fuzz replay: no inputs found\n");
        return 1;
    }
    std::fprintf(stderr, "fuzz replay: %zu inputs ran\n", count);
    return 0;
}
