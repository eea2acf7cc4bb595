#pragma once
// The script test fixture of the settings, lights, levels of detail,
// gradients and procedural materials: the rendering fixture plus a quality
// manager with its six default levels ("Good" current), preferences and
// rendering services that record what reaches them, lightmap settings, and
// makers of the small objects the probes drive.

#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"
#include "Runtime/core/os/PreferencesInterface.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class GameObject;
class LODGroup;
class Light;
class LightmapSettings;
class ProceduralMaterial;
class QualitySettings;
class Renderer;
class SubstanceArchive;

/// Preferences kept in memory, with every write counted.
class RecordedPreferences : public PreferencesInterface
{
public:
    int GetInt(const std::string& key, int defaultValue) override;
    void SetInt(const std::string& key, int value) override;

    std::map<std::string, int> values;
    int writes = 0;
};

/// The default rendering services, counting the screen resolution requests.
class RecordedRenderingServices : public RenderingServicesInterface
{
public:
    void RequestScreenResolution(const ScreenResolutionRequest& request) override;

    int resolutionRequests = 0;
};

class SettingsScriptsTest : public RenderingScriptsTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    Light* MakeLight(const char* name, int type, unsigned cullingMask);
    Renderer* MakeRenderer(const char* name);
    /// A group on an active object (so registered) with two levels, 0.5 and 0.1.
    LODGroup* MakeLODGroup(const char* name);
    /// A material of one graph with a 4 x 4 solid output "flat" of the colour
    /// input "tint" (default (1, 0.5, 0, 1)), a float "amount" and an integer
    /// "switch"; raw, not readable, computed on nothing until asked.
    ProceduralMaterial* MakeFlatMaterial();
    /// Storage for an int argument of Call.
    void* Int(int value);
    void* Float(float value);

    QualitySettings* m_Quality = nullptr;
    LightmapSettings* m_Lightmaps = nullptr;
    RecordedPreferences m_Preferences;
    RecordedRenderingServices m_Services;

private:
    bool m_OwnsSubstanceSystem = false;
    std::deque<int> m_Ints;
    std::deque<float> m_Floats;
};
