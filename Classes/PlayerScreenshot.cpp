#include "Classes/PlayerScreenshot.h"

#include "Classes/Velto/DisplayManager.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/OpenGLES/PNGWriter.h"
#include "Host/UIKit/View.h"

#include <cstdio>

bool WriteMainDisplayScreenshot(const std::string& path, std::string& error)
{
    DisplayConnection* main = DisplayManager::Exists() ? DisplayManager::Instance().mainDisplay() : nullptr;
    const auto* layer = main != nullptr && main->view ? dynamic_cast<const HostOpenGLES::GLLayer*>(&main->view->GetLayer())
                                                      : nullptr;
    if (layer == nullptr || layer->GetPresentedPixels().empty())
    {
        error = "the main display presented no frame";
        return false;
    }
    return HostOpenGLES::WriteRGBAPNG(path, layer->GetPresentedWidth(), layer->GetPresentedHeight(),
                                      layer->GetPresentedPixels(), error);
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
    if (g_RequestedPath.empty() || g_Written)
        return true;
    g_Written = true;
    std::string error;
    if (WriteMainDisplayScreenshot(g_RequestedPath, error))
        return true;
    std::fprintf(stderr, "player: no screenshot written to %s: %s\n", g_RequestedPath.c_str(), error.c_str());
    return false;
}
