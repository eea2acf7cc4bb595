/*
 * Saves the main display's last presented frame as a PNG, at once or as a request kept for the
 * exit. The pixels come from the display's layer, are checked, copied into an image, flipped and
 * written, and then the shown log follows. A request is held in two file statics and is tried at
 * most once.
 */
#include "Classes/PlayerScreenshot.h"

#include "Classes/PlayerShownLog.h"
#include "Classes/PlayerUnreadFrames.h"

#include "Classes/Velto/DisplayManager.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/UIKit/View.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageEncoding.h"

#include <cstdio>
#include <cstring>

HostOpenGLES::GLLayer* MainDisplayLayer()
{
    // Asking Exists first keeps this lookup from using the manager when there is none.
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    // Also null when the view's layer is not a GL layer.
    return main != nullptr && main->view ? dynamic_cast<HostOpenGLES::GLLayer*>(&main->view->GetLayer()) : nullptr;
}

bool WriteMainDisplayScreenshot(const std::string& path, std::string& error)
{
    const HostOpenGLES::GLLayer* layer = MainDisplayLayer();
    if (layer == nullptr || layer->GetPresentedPixels().empty())
    {
        error = "the main display presented no frame";
        return false;
    }
    if (LastPresentedFrameWasDiscarded())
    {
        // -skipunread draws the frames before the frame limit: the run ended sooner.
        error = "the last frame presented was not drawn (-skipunread): the run ended before its frame limit";
        return false;
    }
    const int width = static_cast<int>(layer->GetPresentedWidth());
    const int height = static_cast<int>(layer->GetPresentedHeight());
    const std::vector<uint8_t>& pixels = layer->GetPresentedPixels();
    // Four bytes a pixel: 640 by 960 needs 2457600. The copy below reads that many, so a shorter
    // buffer must stop here.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4)
    {
        error = "the presented frame is smaller than its size";
        return false;
    }
    // The layer keeps rows from the top; images run from the bottom.
    Image frame(width, height, TextureFormat::RGBA32);
    std::memcpy(frame.GetImageData(), pixels.data(), static_cast<size_t>(width) * height * 4);
    frame.FlipImageY();
    if (!WriteImageToPNGFile(frame, path))
    {
        error = "Failed to store screen shot";
        return false;
    }
    // The PNG is already on disk here, so a failure of the log leaves it there.
    if (!WriteShownLog(path))
    {
        error = "its shown log could not be written";
        return false;
    }
    return true;
}

namespace
{
std::string g_RequestedPath;
bool g_Written = false;
} // namespace

void RequestScreenshotAtExit(const std::string& path)
{
    g_RequestedPath = path;
    g_Written = false;
}

bool WriteRequestedScreenshot()
{
    // Having nothing to write counts as success.
    if (g_RequestedPath.empty() || g_Written)
        return true;
    // Set before the attempt, so a failed write is not repeated by a later call.
    g_Written = true;
    std::string error;
    if (WriteMainDisplayScreenshot(g_RequestedPath, error))
        return true;
    std::fprintf(stderr, "player: no screenshot written to %s: %s\n", g_RequestedPath.c_str(), error.c_str());
    return false;
}
