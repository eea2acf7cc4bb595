#pragma once
// The backing layer of a view. GL views use the subclass GLLayer
// (Host/OpenGLES/GLLayer.h), whose drawable a GL context can take storage from.

#include "Host/UIKit/Geometry.h"

namespace HostUIKit
{
class View;

class Layer
{
public:
    virtual ~Layer() = default;

    /// The owning view's bounds (points); its pixel size is bounds times contentsScale.
    Rect bounds;
    float contentsScale = 1.0f;
    bool opaque = false;
    View* owner = nullptr;
};
} // namespace HostUIKit
