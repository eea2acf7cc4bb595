#pragma once
// Web-stream containers made by the independent encoder beside this file
// (make_container.py, Python's lzma encoder), for the tests and benchmarks
// that feed, load or download containers.

#include "Runtime/core/utilities/BaseTypes.h"

#include <string>
#include <vector>

/// A file of a container: its name in the directory and its bytes.
struct ContainerFile
{
    std::string name;
    std::vector<UInt8> bytes;
};

struct ContainerOptions
{
    /// LZMA-coded ("--web"), else stored ("--raw").
    bool compressed = true;
    int levels = 1;
    int required = -1;  // -1: all levels
    int formatVersion = 3;
    long truncate = -1;  // -1: whole container
    /// Where the encoder also writes the coded data area; empty for nowhere.
    std::string payloadOut;
};

struct EncodedContainer
{
    std::vector<UInt8> bytes;
    /// CRC-32 of the files' bytes as the encoder computed it.
    UInt32 crc = 0;
};

/// Writes the files as the container at path; their inputs go beside it
/// (path + ".input<N>"). False, with the reason and the command in error,
/// when an input can't be written, the encoder fails or its output can't be read.
bool EncodeContainer(const std::string& path, const std::vector<ContainerFile>& files,
                     const ContainerOptions& options, EncodedContainer& container, std::string& error);
