#pragma once
// The interface orientations the application's property list supports, as
// the splash screen reads them once when it is created.

/// One flag per interface orientation: 1 portrait, 2 portrait upside down,
/// 3 landscape right, 4 landscape left (the property list's names).
struct SupportedOrientations
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;

    /// The array under "UISupportedInterfaceOrientations"; all false when the
    /// key is missing or holds no array (reported).
    static SupportedOrientations FromBundleInfo();

    /// Whether interface orientation 1..4 is supported; false for any other value.
    bool Supports(int interfaceOrientation) const;
    bool SupportsPortrait() const { return portrait || portraitUpsideDown; }
    bool SupportsLandscape() const { return landscapeRight || landscapeLeft; }
    /// The platform's mask: portrait 2, upside down 4, landscape right 8, landscape left 16.
    unsigned InterfaceMask() const;
};

/// The flags the splash screen read at its creation (all false before).
SupportedOrientations& SplashSupportedOrientations();
