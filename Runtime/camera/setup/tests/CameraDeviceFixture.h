#pragma once
// The camera's drawing helpers on a real OpenGL ES device over Mesa: the
// shader runtime with an error shader of its own, a script mapper that lists
// the built-in copy shader as the data builder ships it (read from its
// source under Assets/), the temporary render texture pool, and a window of
// the device's back buffer size. Objects made through Keep go at tear-down.

#include "Runtime/camera/imagefilters/Blit.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/rendertextures/RenderBufferManager.h"
#include "Runtime/camera/setup/CameraSetupServices.h"
#include "Runtime/camera/setup/tests/InvertShaderText.h"
#include "Runtime/gfxdevice/tests/DeviceFixture.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <string>
#include <vector>

namespace cameradevicetest
{
inline int& ColorSpace()
{
    static int space = 0;
    return space;
}

inline Shader*& ErrorShader()
{
    static Shader* shader = nullptr;
    return shader;
}

class CameraDeviceTest : public GfxDeviceTests::DeviceTest
{
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        Tintora::InitializeRuntime();
        GlobalShaderKeywords().Reset();
        ErrorShader() = ProduceObject<Shader>();
        ErrorShader()->SetScript(R"(Shader "Hidden/InternalErrorShader" { SubShader { Pass {
            Cull Off ZTest Always ZWrite Off Color (1, 0, 1, 1) } } })");
        ShaderServices shaders;
        shaders.findBuiltinResource = [](int, const char*) -> Object* { return ErrorShader(); };
        SetShaderServices(&shaders);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = [] { return ColorSpace(); };
        SetTextureServices(&textures);
        ColorSpace() = 0;

        m_Mapper = static_cast<ScriptMapper*>(CreateGameManagerFromCode(ClassID(ScriptMapper)));
        SetManagerInSlot(kScriptMapperSlot, m_Mapper);
        Shader* copy = Keep(ProduceObject<Shader>());
        ASSERT_TRUE(copy->SetScript(ReadAsset("Shaders/Internal-BlitCopy.shader")));
        ASSERT_TRUE(copy->IsSupported()) << "the copy shader runs on ES " << Level();
        m_Mapper->AddShader(copy, "Hidden/BlitCopy");

        InitializeRenderBufferManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        SetPassThroughState();
    }
    void TearDown() override
    {
        RenderTexture::SetActive(nullptr);
        CleanupBlitCopyMaterial();
        if (RenderBufferManager* manager = GetRenderBufferManagerPtr())
            manager->Cleanup();
        CleanupRenderBufferManager();
        SetCameraSetupServices(nullptr);
        GetRenderManager().SetCurrentCamera(nullptr);
        GetRenderManager().SetWindowRect(Rectf(0, 0, 128, 128));
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
            DestroyObjectAndFree(*object);
        m_Objects.clear();
        // Materials the engine made on demand (the default one, a renderer's
        // own copies): the player's end destroys them with every other object.
        std::vector<Object*> materials;
        Object::FindObjectsOfClass(ClassID(Material), &materials, false);
        for (Object* material : materials)
            DestroyObjectAndFree(material);
        SetManagerInSlot(kScriptMapperSlot, nullptr);
        if (m_Mapper != nullptr)
            DestroyObjectAndFree(m_Mapper);
        m_Mapper = nullptr;
        Shader::StaticCleanup();
        if (ErrorShader() != nullptr)
            DestroyObjectAndFree(ErrorShader());
        ErrorShader() = nullptr;
        SetShaderServices(nullptr);
        TextureServices textures = GetTextureServices();
        textures.currentColorSpace = nullptr;
        SetTextureServices(&textures);
        DeviceTest::TearDown();
    }

    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }
    Material* MaterialOf(const std::string& text)
    {
        Shader* shader = Keep(ProduceObject<Shader>());
        shader->SetScript(text);
        return Keep(Material::CreateMaterial(shader, 0));
    }
    /// A created 2D render texture of the back buffer's size.
    RenderTexture* MakeTarget(int width = kSize, int height = kSize)
    {
        RenderTexture* texture = Keep(ProduceObject<RenderTexture>());
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(kRTFormatARGB32);
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return texture;
    }
    /// The pixel at (x, y) of a read-back, as four numbers.
    static std::vector<int> At(const GfxDeviceTests::Pixels& pixels, int x, int y, int width = kSize)
    {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
    }

    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Objects;
};
} // namespace cameradevicetest
