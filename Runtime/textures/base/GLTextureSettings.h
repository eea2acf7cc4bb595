#pragma once
// A texture's sampler settings as files store them ("m_TextureSettings"),
// and their application to the device under the anisotropy limits in force.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

enum TextureFilterMode
{
    kTexFilterPoint = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

struct GLTextureSettings
{
    int m_FilterMode = kTexFilterBilinear;
    /// 0 counts as 1.
    int m_Aniso = 1;
    /// Passed to the texture environments, never to the sampler.
    float m_MipBias = 0.0f;
    int m_WrapMode = kTexWrapRepeat;

    /// Clamps the filter to 0..2 and the wrap mode to 0..1; values come from files.
    void CheckConsistency();
    /// The anisotropy the device gets: 1 for point filtering or level 0,
    /// else the level within the limits in force.
    int GetEffectiveAniso() const;
    /// Sends the settings of the texture to the device; sRGB is not a sampler
    /// state on these devices and travels with the upload instead.
    void Apply(TextureID texture, int dimension, bool hasMipMap) const;

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode");
        transfer.Transfer(m_Aniso, "m_Aniso");
        transfer.Transfer(m_MipBias, "m_MipBias");
        transfer.Transfer(m_WrapMode, "m_WrapMode");
    }
};

/// The anisotropy limits in force. Values outside 1..16 are reported and kept.
void SetAnisotropyLimits(int minimum, int maximum);
void GetAnisotropyLimits(int& minimum, int& maximum);
