/*
 * Keeps a table of screens and the connections that draw on them, and lets the engine reach a
 * connection through an opaque screen pointer. The constructor subscribes to connect and
 * disconnect notices, registers the screens already present and picks the main display; later
 * notices add or erase entries and then send the scripts a fresh list. Missing views and surfaces
 * are made on demand in EnsureDisplaySurface, when the engine asks for a screen's size, buffers or
 * resolution.
 */
#include "Classes/Velto/DisplayManager.h"

#include "Host/OpenGLES/GLContext.h"
#include "Host/UIKit/Assertion.h"
#include "Host/UIKit/NotificationCenter.h"
#include "Host/UIKit/Screen.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/gfx/DisplayListEntryPoints.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"
#include "Runtime/platform/ios/gfx/GfxSurfaceEntryPoints.h"
#include "Runtime/platform/ios/screen/ScreenEntryPoints.h"

#include <algorithm>

namespace
{
// Lives until the player's exit destroys it, after the engine has shut down.
DisplayManager* g_Instance = nullptr;
} // namespace

DisplayManager& DisplayManager::Initialize()
{
    // Instance also creates the manager, so this has to run before anything calls Instance, or the
    // assertion fails.
    HOST_ASSERT(g_Instance == nullptr, "[DisplayManager Initialize] called after creating handler");
    g_Instance = new DisplayManager();
    return *g_Instance;
}

DisplayManager& DisplayManager::Instance()
{
    if (g_Instance == nullptr)
        g_Instance = new DisplayManager();
    return *g_Instance;
}

bool DisplayManager::Exists()
{
    return g_Instance != nullptr;
}

void DisplayManager::Destroy()
{
    delete g_Instance;
    g_Instance = nullptr;
}

DisplayManager::DisplayManager()
{
    HostUIKit::NotificationCenter& center = HostUIKit::NotificationCenter::Default();
    // Both callbacks capture this and are registered under it, so the single RemoveObserver in the
    // destructor drops the two together.
    center.AddObserver(this, HostUIKit::kScreenDidConnectNotification,
                       [this](const HostUIKit::Notification& notification) { screenDidConnect(notification); });
    center.AddObserver(this, HostUIKit::kScreenDidDisconnectNotification,
                       [this](const HostUIKit::Notification& notification) { screenDidDisconnect(notification); });
    m_Connections.reserve(1);
    for (HostUIKit::Screen* screen : HostUIKit::Screen::Screens())
        registerScreen(screen);
    // With no screens listed the main screen still gets a connection, so a new manager has at
    // least one.
    if (m_Connections.empty())
        registerScreen(&HostUIKit::Screen::MainScreen());
    m_MainDisplay = display(&HostUIKit::Screen::MainScreen());
}

DisplayManager::~DisplayManager()
{
    // Unsubscribed first, so that no notice reaches the table while it is being torn down.
    HostUIKit::NotificationCenter::Default().RemoveObserver(this);
    // The main display last: the others' contexts share its objects.
    for (auto it = m_Connections.rbegin(); it != m_Connections.rend(); ++it)
        if (it->second.get() != m_MainDisplay)
            it->second.reset();
    m_Connections.clear();
}

DisplayConnection* DisplayManager::registerScreen(HostUIKit::Screen* screen)
{
    if (screen == nullptr)
        return nullptr;
    if (DisplayConnection* existing = display(screen))
        return existing;
    // The table owns each connection through a unique_ptr, so the pointers handed out,
    // m_MainDisplay among them, survive the vector growing and end only when the connection is
    // destroyed.
    m_Connections.emplace_back(screen, std::make_unique<DisplayConnection>(screen));
    return m_Connections.back().second.get();
}

DisplayConnection* DisplayManager::display(const void* screen) const
{
    // Only addresses are compared and screen is never read through, so a pointer to a screen that
    // is gone may be passed.
    for (const auto& [key, connection] : m_Connections)
        if (key == screen)
            return connection.get();
    return nullptr;
}

void DisplayManager::updateDisplayListInVelto()
{
    std::vector<void*> screens;
    for (HostUIKit::Screen* screen : HostUIKit::Screen::Screens())
        if (displayAvailable(screen))
            screens.push_back(screen);
    VeltoRefreshDisplayList(screens);
}

void DisplayManager::presentAll()
{
    for (const auto& entry : m_Connections)
        entry.second->present();
}

void DisplayManager::presentAllButMain()
{
    for (const auto& entry : m_Connections)
        if (entry.second.get() != m_MainDisplay)
            entry.second->present();
}

void DisplayManager::screenDidConnect(const HostUIKit::Notification& notification)
{
    auto* screen = static_cast<HostUIKit::Screen*>(const_cast<void*>(notification.object));
    registerScreen(screen);
    updateDisplayListInVelto();
}

void DisplayManager::screenDidDisconnect(const HostUIKit::Notification& notification)
{
    auto found = std::find_if(m_Connections.begin(), m_Connections.end(),
                              [&](const auto& entry) { return entry.first == notification.object; });
    // The main connection is kept even when its screen goes, since m_MainDisplay and the shared
    // contexts still depend on it.
    if (found != m_Connections.end() && found->second.get() != m_MainDisplay)
    {
        DisplayConnection& connection = *found->second;
        // A zero systemFB means no surface was made, so there are no buffers to report. Otherwise
        // the engine has to be told before the erase below destroys the surface, and inside that
        // surface's own context.
        if (connection.surface.systemFB != 0)
        {
            ScopedEAGLContext scope(connection.surface.context.get());
            VeltoDisplayDisconnected(connection.surface.veltoColorBuffer, connection.surface.veltoDepthBuffer);
        }
        m_Connections.erase(found);
    }
    updateDisplayListInVelto();
}

int DisplayManagerDisplayCount()
{
    return static_cast<int>(DisplayManager::Instance().displayCount());
}

bool IsDisplayAvailable(void* screen)
{
    return DisplayManager::Instance().displayAvailable(screen);
}

void EnsureDisplaySurface(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    if (!connection->view)
        connection->createView(true);
    // Only a missing surface is built; a later call keeps the existing one as it is.
    if (connection->surface.systemFB == 0)
    {
        RenderingSurfaceParams params;
        params.msaaSampleCount = 0;
        params.renderW = -1;
        params.renderH = -1;
        params.use32bitColor = VeltoUse32BitDisplayBuffer();
        params.use24bitDepth = VeltoUse24BitDepthBuffer();
        params.useCVTextureCache = false;
        connection->recreateSurface(params);
    }
    DisplayConnection* main = DisplayManager::Instance().mainDisplay();
    if (main != nullptr && main->surface.context)
    {
        // Building a surface can leave another context current. The main one is put back on every
        // call, even when nothing was built, so the engine's next drawing goes to the main
        // surface.
        HostOpenGLES::GLContext::SetCurrent(main->surface.context.get());
        SetRenderTargetToSurface(&main->surface);
    }
}

namespace
{
DisplayConnection* ConnectionForEngine(void* screen)
{
    DisplayConnection* connection = DisplayManager::Instance().display(screen);
    if (connection == nullptr)
        WarningString("The display asked for is no longer connected");
    return connection;
}
} // namespace

void GetDisplaySurfaceSize(void* screen, unsigned* widthOut, unsigned* heightOut)
{
    DisplayConnection* connection = ConnectionForEngine(screen);
    // Asking for the size builds the view and surface if needed, because systemW and systemH are
    // read from the surface.
    if (connection != nullptr)
        EnsureDisplaySurface(connection);
    if (widthOut != nullptr)
        *widthOut = connection != nullptr ? connection->surface.systemW : 0;
    if (heightOut != nullptr)
        *heightOut = connection != nullptr ? connection->surface.systemH : 0;
}

void GetDisplayRenderingBuffers(void* screen, VeltoColorSurface** colorOut, VeltoDepthSurface** depthOut)
{
    DisplayConnection* connection = ConnectionForEngine(screen);
    if (connection != nullptr)
        EnsureDisplaySurface(connection);
    if (colorOut != nullptr)
        *colorOut = connection != nullptr ? connection->surface.veltoColorBuffer : nullptr;
    if (depthOut != nullptr)
        *depthOut = connection != nullptr ? connection->surface.veltoDepthBuffer : nullptr;
}

void SetDisplayRenderingResolution(void* screen, unsigned width, unsigned height)
{
    DisplayConnection* connection = ConnectionForEngine(screen);
    if (connection == nullptr)
        return;
    EnsureDisplaySurface(connection);
    // The main display's size goes through the engine's own resolution request; for another screen
    // 1280 by 720 becomes {1280.0f, 720.0f} on its connection.
    if (connection == DisplayManager::Instance().mainDisplay())
        VeltoRequestResolution(width, height);
    else
        connection->requestRenderingResolution({static_cast<float>(width), static_cast<float>(height)});
}
