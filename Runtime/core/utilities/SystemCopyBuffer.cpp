#include "Runtime/core/utilities/SystemCopyBuffer.h"

#include <mutex>

namespace
{
// The GUI reads and writes it on the main thread; the lock only keeps a
// stray script thread from tearing the text.
std::mutex g_Lock;

std::string& CopyBuffer()
{
    static std::string text;
    return text;
}
} // namespace

std::string GetSystemCopyBuffer()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return CopyBuffer();
}

void SetSystemCopyBuffer(const std::string& text)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    CopyBuffer() = text;
}
