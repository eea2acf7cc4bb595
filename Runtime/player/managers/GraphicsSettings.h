#pragma once
// The project-wide graphics settings: the shaders every build includes. The
// list only keeps those shaders loaded along with the settings.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/player/managers/AssetClassNames.h"

class GraphicsSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(GraphicsSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode)
        : GlobalGameManager(label, mode), m_AlwaysIncludedShaders(kMemRenderer)
    {
    }

    dynamic_array<PPtr<ShaderClassName>> m_AlwaysIncludedShaders;
};

template <class TransferFunction>
void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_AlwaysIncludedShaders);
}

/// The manager of slot 6; only once the global managers exist.
GraphicsSettings& GetGraphicsSettings();
/// The same, or null while there is none.
GraphicsSettings* GetGraphicsSettingsPtr();

void RegisterClass_GraphicsSettings();
