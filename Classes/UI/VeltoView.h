#pragma once
// The view that shows the engine's main GL surface: it reports its size and
// content orientation to the engine, rebuilds the main surface when the
// engine wants another one, and feeds its touches to the touch table.
// Main thread only.

#include "Classes/Velto/GLView.h"

class VeltoView : public GLView
{
public:
    /// initWithFrame:scaleFactor:
    VeltoView(const HostUIKit::Rect& frame, float scale);
    /// initWithFrame: (scale 1)
    explicit VeltoView(const HostUIKit::Rect& frame);
    /// A new view over the main screen's bounds at its scale; the caller owns it.
    static VeltoView* initFromMainScreen();

    /// Marks the surface for a rebuild when the size changed; reports the size either way.
    void LayoutSubviews() override;
    /// Points; the engine gets pixels and the content orientation.
    void onUpdateSurfaceSize(HostUIKit::Size size);
    void willRotateTo(int orientation);
    void didRotate();
    /// 1..4; 0 until the first rotation.
    int contentOrientation() const { return _curOrientation; }

    /// Rebuilds the main surface when it differs from what the engine wants now.
    void recreateGLESSurfaceIfNeeded();
    /// Rebuilds the main surface once graphics exist; clears the rebuild mark always.
    void recreateGLESSurface();

    void TouchesBegan(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override;
    void TouchesMoved(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override;
    void TouchesEnded(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override;
    void TouchesCancelled(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override;

    bool needsSurfaceRecreation() const { return _recreateView; }

private:
    void initImpl(const HostUIKit::Rect& frame, float scale);

    HostUIKit::Size _surfaceSize;
    bool _recreateView = false;
    int _curOrientation = 0;
};

/// The platform's accessibility trait of a view that takes touches directly.
inline constexpr unsigned kAccessibilityTraitAllowsDirectInteraction = 0x2000;
/// View notifications, posted with the view as object.
inline constexpr const char* kVeltoViewWillRotate = "kVeltoViewWillRotate";
inline constexpr const char* kVeltoViewDidRotate = "kVeltoViewDidRotate";
