#pragma once
// The displays the engine draws on: one connection per connected screen,
// following the platform's connect and disconnect notifications, the frame
// presented on each, and the functions through which the engine's cameras
// and display bindings reach a display (a screen passed as an opaque
// pointer). Main thread only.

#include "Classes/Velto/DisplayConnection.h"

#include <memory>
#include <utility>
#include <vector>

namespace HostUIKit
{
struct Notification;
}
struct VeltoColorSurface;
struct VeltoDepthSurface;

class DisplayManager
{
public:
    /// Creates the singleton at launch; a second call is an assertion failure.
    static DisplayManager& Initialize();
    /// The singleton, created on first use when Initialize was not called.
    static DisplayManager& Instance();
    /// Whether the singleton exists.
    static bool Exists();
    /// Drops the singleton with every connection, their surfaces and
    /// contexts: at the player's exit, and between tests.
    static void Destroy();

    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    DisplayConnection* registerScreen(HostUIKit::Screen* screen);
    size_t displayCount() const { return m_Connections.size(); }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    /// The screen's connection, or null.
    DisplayConnection* display(const void* screen) const;
    bool displayAvailable(const void* screen) const { return display(screen) != nullptr; }

    /// The screens with a connection, in the platform's order, to the scripts.
    void updateDisplayListInVelto();
    void presentAll();
    void presentAllButMain();

    void screenDidConnect(const HostUIKit::Notification& notification);
    void screenDidDisconnect(const HostUIKit::Notification& notification);

private:
    DisplayManager();
    ~DisplayManager();

    std::vector<std::pair<HostUIKit::Screen*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The engine's way to the displays.

int DisplayManagerDisplayCount();
bool IsDisplayAvailable(void* screen);
/// Gives the connection a view (a GL view, shown at once) and a surface at
/// the screen's native size when it has none; the main display's context
/// and render target come back afterwards.
void EnsureDisplaySurface(DisplayConnection* connection);
/// A screen without a connection (one disconnected after the scripts got
/// the list) gives zeros and nulls, with a warning.
void GetDisplaySurfaceSize(void* screen, unsigned* widthOut, unsigned* heightOut);
/// A null out-pointer is skipped.
void GetDisplayRenderingBuffers(void* screen, VeltoColorSurface** colorOut, VeltoDepthSurface** depthOut);
/// The main screen asks the screen manager; another screen changes after its next present.
void SetDisplayRenderingResolution(void* screen, unsigned width, unsigned height);
