#include "Classes/PlayerScreenshot.h"

#include "Classes/Velto/DisplayManager.h"
#include "Host/OpenGLES/GLLayer.h"
#include "Host/OpenGLES/PNGWriter.h"
#include "Host/UIKit/View.h"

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
