// The camera texture script API over the capture stand-in's pattern
// cameras (the pattern itself is a row of the periphery table): the reads'
// refusals, the device list and the requested values, and a receiver of
// another texture class refused before it is used as a camera.
#include "Runtime/bindings/rendering/tests/RenderingScriptsTest.h"

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/platform/ios/capture/VideoTextureFactories.h"
#include "Runtime/platform/ios/capture/WebCamTexture.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <string>

namespace
{
using WebCamScripts = RenderingScriptsTest;

std::vector<int> g_FactoryMade;

WebCamTexture* MakeFedTexture()
{
    WebCamTexture* texture = ProduceObject<WebCamTexture>();
    g_FactoryMade.push_back(texture->GetInstanceID());
    return texture;
}
} // namespace

TEST_F(WebCamScripts, PixelReadsRefuseWhileNotRunningOrNotReadable)
{
    EXPECT_EQ(CallText("WebCamProbes", "Refusals"),
              "(0, 0, 0, 0) 0 4 | True True | (0, 0, 0, 0) False");
    EXPECT_EQ(m_Log.Count("Cannot get pixels when webcam is not running"), 2) << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Input color array length needs to match width * height, but 10 != 16 * 16"), 1);
    EXPECT_EQ(m_Log.Count("Can't change readable state while already playing."), 1);
    EXPECT_EQ(m_Log.Count("Cannot get pixels when webcam is non-readable"), 1);
}

TEST_F(WebCamScripts, DevicesAndRequestedValues)
{
    EXPECT_EQ(CallText("WebCamProbes", "Devices"),
              "Back Camera:False Front Camera:True | Back Camera Front Camera 15 8x2 True False False");
    // A camera that cannot be found still counts as playing; it only never updates.
    EXPECT_EQ(m_Log.Count("Cannot find webcam device Side Camera."), 1) << m_Log.Printed();
}

TEST_F(WebCamScripts, AReceiverOfAnotherTextureClassRaises)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
    MonoObject* foreign = InstantiateScriptingWrapperForClassID(ClassID(WebCamTexture));
    ASSERT_NE(foreign, nullptr);
    SetScriptingWrapperInstanceID(foreign, texture->GetInstanceID());
    StoreScriptingWrapperCachedPtr(foreign, texture);
    EXPECT_EQ(CallText("WebCamProbes", "Foreign", {foreign}),
              "NullReferenceException '' | NullReferenceException ''");
    DestroyObjectAndFree(texture);
}

TEST_F(WebCamScripts, ANameServedByAFactoryIsListedOnceAndMadeByIt)
{
    g_FactoryMade.clear();
    RegisterVideoTextureFactory("Feed Camera", &MakeFedTexture, true);
    // A capture device's own name stays listed once, with the device's side.
    RegisterVideoTextureFactory("Front Camera", &MakeFedTexture, false);
    const std::string result = CallText("WebCamProbes", "Factories");
    UnregisterVideoTextureFactory("Feed Camera");
    UnregisterVideoTextureFactory("Front Camera");
    // Only the served name went through the factory; the capture device's texture is the camera's own.
    ASSERT_EQ(g_FactoryMade.size(), 1u) << result;
    const std::string head = "Back Camera:False Front Camera:True Feed Camera:True | " +
                             std::to_string(g_FactoryMade[0]) + " Feed Camera 8x2 | ";
    ASSERT_EQ(result.substr(0, head.size()), head) << result;
    EXPECT_EQ(result.substr(result.size() - std::string(" Back Camera").size()), " Back Camera") << result;
    EXPECT_TRUE(GetVideoTextureFactories().empty());
}
