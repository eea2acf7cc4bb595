#pragma once
// What the JPEG decoder and encoder share: an error manager that reports
// through the log and jumps back to the caller's recovery point (the
// library's own would end the process).

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

struct JpegErrorManager
{
    jpeg_error_mgr standard;
    std::jmp_buf recovery;
};

/// Installs the manager's callbacks; errors are reported, warnings logged.
jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager& manager);
