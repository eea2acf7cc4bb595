/*
 * Lets tests run settings code without a graphics device or a real preference store. The
 * constructors register the object globally and the destructors put null back, so a fake has to be
 * alive before the code under test calls the service. Tests set the public fields to choose the
 * answers, then read the recording vectors, which keep arguments in call order.
 */
#pragma once
// Doubles of the services the settings managers call: a renderer that
// records what it is told and a preference store in memory. Each installs
// itself for its scope.

#include "Runtime/core/os/PreferencesInterface.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <map>
#include <string>
#include <vector>

class FakeRenderingServices : public RenderingServicesInterface
{
public:
    FakeRenderingServices() { SetRenderingServices(this); }
    // Null goes back rather than an earlier instance, so keep one fake of a kind alive at a time.
    // A copy would also clear the registration when it died, hence the deleted copy operations.
    ~FakeRenderingServices() override { SetRenderingServices(nullptr); }
    FakeRenderingServices(const FakeRenderingServices&) = delete;
    FakeRenderingServices& operator=(const FakeRenderingServices&) = delete;

    bool IsGraphicsDeviceCreated() override { return m_DeviceCreated; }
    bool SupportsLinearRendering() override { return m_LinearSupported; }
    void SetAnisoLimit(int mode) override { m_AnisoLimits.push_back(mode); }
    void SetMasterTextureLimit(int limit, bool reload) override
    {
        // The two lists grow together: the entries at one index belong to the same call.
        m_MasterTextureLimits.push_back(limit);
        m_MasterTextureReloads.push_back(reload);
    }
    bool HasLODGroupManager() override { return m_HasLODGroupManager; }
    void SetLODBias(float bias) override { m_LODBiases.push_back(bias); }
    void SetMaximumLODLevel(int level) override { m_MaximumLODLevels.push_back(level); }
    ScreenResolutionRequest GetPendingScreenResolution() override { return m_Pending; }
    ScreenResolutionRequest GetCurrentScreenResolution() override { return m_Current; }
    // A request is recorded but not carried out. m_Pending and m_Current stay as they are until
    // the test changes them.
    void RequestScreenResolution(const ScreenResolutionRequest& request) override { m_Requests.push_back(request); }

    bool m_DeviceCreated = false;
    bool m_LinearSupported = false;
    bool m_HasLODGroupManager = false;
    ScreenResolutionRequest m_Pending;
    ScreenResolutionRequest m_Current{1136, 640, 1, 60};

    std::vector<int> m_AnisoLimits;
    std::vector<int> m_MasterTextureLimits;
    std::vector<bool> m_MasterTextureReloads;
    std::vector<float> m_LODBiases;
    std::vector<int> m_MaximumLODLevels;
    std::vector<ScreenResolutionRequest> m_Requests;
};

class FakePreferences : public PreferencesInterface
{
public:
    FakePreferences() { SetPreferences(this); }
    ~FakePreferences() override { SetPreferences(nullptr); }
    FakePreferences(const FakePreferences&) = delete;
    FakePreferences& operator=(const FakePreferences&) = delete;

    int GetInt(const std::string& key, int defaultValue) override
    {
        // The key is logged before the lookup, so reads of missing keys show up too. Falling back
        // to the default stores nothing.
        m_Reads.push_back(key);
        const auto found = m_Stored.find(key);
        return found == m_Stored.end() ? defaultValue : found->second;
    }
    void SetInt(const std::string& key, int value) override
    {
        // Repeated writes are all kept here, while m_Stored holds the last value. Setting one key
        // to 1 and then 2 leaves two writes and one stored entry.
        m_Writes.emplace_back(key, value);
        m_Stored[key] = value;
    }

    std::map<std::string, int> m_Stored;
    std::vector<std::string> m_Reads;
    std::vector<std::pair<std::string, int>> m_Writes;
};
