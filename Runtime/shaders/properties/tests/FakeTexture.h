#pragma once
// A texture of the property tests: fixed sizes and sampling values, and the
// list of environments using it, kept as the texture classes keep theirs.

#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/properties/TexEnvTexture.h"

#include <algorithm>
#include <vector>

namespace ShaderTests
{
class FakeTexture : public Tintora::TexEnvTexture
{
public:
    FakeTexture(int id, int dimension, int width = 64, int height = 32) :
        m_ID(id), m_Dimension(dimension), m_Width(width), m_Height(height)
    {
    }
    ~FakeTexture()
    {
        // As a texture dropping its device resources does.
        for (Tintora::TexEnv* env : users)
            env->ForgetTexture();
    }

    TextureID GetTextureID() const override { return TextureID(m_ID); }
    int GetDimension() const override { return m_Dimension; }
    float GetUVScaleX() const override { return uvScale[0]; }
    float GetUVScaleY() const override { return uvScale[1]; }
    float GetMipBias() const override { return mipBias; }
    float GetTexelSizeX() const override { return 1.0f / m_Width; }
    float GetTexelSizeY() const override { return 1.0f / m_Height; }
    int GetDeviceWidth() const override { return m_Width; }
    int GetDeviceHeight() const override { return m_Height; }
    int AddTexEnvUser(Tintora::TexEnv* env) override
    {
        users.push_back(env);
        return static_cast<int>(users.size()) - 1;
    }
    void RemoveTexEnvUser(Tintora::TexEnv* env, int) override
    {
        users.erase(std::remove(users.begin(), users.end(), env), users.end());
    }

    std::vector<Tintora::TexEnv*> users;
    float uvScale[2] = {1.0f, 1.0f};
    float mipBias = 0.0f;

private:
    int m_ID, m_Dimension, m_Width, m_Height;
};
} // namespace ShaderTests
