#pragma once
// The full-screen launch image shown over the game view while the engine
// starts. One at a time, reachable through Instance; it owns its image.

#include "Host/UIKit/ImageView.h"

#include <cstdint>

class SplashScreen : public HostUIKit::ImageView
{
public:
    /// Becomes the instance.
    explicit SplashScreen(const HostUIKit::Rect& frame);
    ~SplashScreen() override;

    /// Null when no splash exists.
    static SplashScreen* Instance();

    /// Shows the launch image for the engine screen orientation; without such
    /// an image the view shows none.
    void UpdateOrientation(int orientation);
    void UnloadImage();

    /// The orientation of the image shown, 0 after creation.
    int32_t splashImageOrient = 0;
};
