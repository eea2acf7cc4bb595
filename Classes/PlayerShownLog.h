#pragma once
// -shownlog: what each screenshot shows, renderer by renderer.
//
// Checks find a screen's pieces from what the frame drew, not from colours
// painted into its art. While on, the forward and vertex-lit stages note
// every on-screen camera's entries in draw order; each screenshot NAME.png
// written (the exit's, a scenario's, a script's capture) gets
// NAME.shown.jsonl beside it, one JSON line per renderer its frame drew:
//
//   {"shot": "menu.png", "order": 0, "camera": "UICamera", "path": "Menu/menu-play",
//    "material": "menu-1x", "sprite": "menu-play", "colour": [1, 1, 1, 0.5],
//    "rect": [x, y, width, height], "size": [width, height]}
//
// rect is the renderer's local bounds through its world matrix and the
// camera's projection, in device pixels from the screen's top left; size is
// the lengths of the bounds' own x and y edges there (a turned sprite's
// size, where rect holds it upright). order counts the frame's drawn
// entries across its cameras. A sprite (the sprite kit's or the engine's)
// adds its sprite's name and its tint, a text mesh its text and colour (its
// material names the font); the material's name is the collection's
// variant ("menu-2x"). While the video-sharing stand-in shows a screen of
// its own, a last line covers the whole screen with its path "Reelcast"
// and its text the screen's ("the sharing screen for ...").

#include "Host/UIKit/RunLoop.h"

#include <string>

class PlayerShownLog : public HostUIKit::EventSource
{
public:
    /// screenshotAtExit: each drawn frame's names are read at the next
    /// refresh, as the exit's screenshot comes after the scene is gone; add
    /// the log before any event source that may end the run.
    explicit PlayerShownLog(bool screenshotAtExit);
    ~PlayerShownLog() override;
    PlayerShownLog(const PlayerShownLog&) = delete;
    PlayerShownLog& operator=(const PlayerShownLog&) = delete;

    /// Puts the noting stages in place once the camera module has its own.
    void PumpEvents(uint64_t refresh) override;
};

/// The log beside the screenshot at shot: its extension made ".shown.jsonl".
std::string ShownLogPath(const std::string& shot);
/// Writes the last drawn frame's renderers beside shot; nothing while no
/// log is on. False, said through the log report, when it cannot be written.
bool WriteShownLog(const std::string& shot);
