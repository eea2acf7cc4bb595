#pragma once
// A view whose layer a GL context can present into.

#include "Host/OpenGLES/GLLayer.h"
#include "Host/UIKit/View.h"

class GLView : public HostUIKit::View
{
public:
    explicit GLView(const HostUIKit::Rect& frame) : HostUIKit::View(frame, std::make_unique<HostOpenGLES::GLLayer>()) {}

    HostOpenGLES::GLLayer& GetGLLayer() { return static_cast<HostOpenGLES::GLLayer&>(GetLayer()); }
};
