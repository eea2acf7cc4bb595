#include "Runtime/bindings/player/ScriptScreenshotRequest.h"

#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <algorithm>

namespace
{
constexpr int kMaxSuperSize = 16;

bool g_Pending = false;
ScriptScreenshotRequest g_Request;
} // namespace

bool QueueScreenshot(const std::string& fileName, int superSize)
{
    const std::string documents = GetDocumentsFolder();
    if (documents.empty())
    {
        ErrorString("CaptureScreenshot: there is no Documents folder to write the screenshot into");
        return false;
    }
    std::string path;
    if (!JoinPathSafe(documents, fileName, path))
        return false;
    g_Request.path = path;
    g_Request.superSize = std::clamp(superSize, 0, kMaxSuperSize);
    g_Pending = true;
    return true;
}

bool TakeScreenshotRequest(ScriptScreenshotRequest& request)
{
    if (!g_Pending)
        return false;
    request = g_Request;
    g_Pending = false;
    return true;
}
