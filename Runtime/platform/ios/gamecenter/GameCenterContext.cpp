/*
 * Decides once whether Game Center can be used, signs the local player in and turns platform
 * pictures into textures for scripts. The context holds that decision and the user image, which
 * sits behind a lock because photo completions store it while scripts ask for it. Signing in
 * stores the image before the success answer is queued, so a script that reacts to the answer
 * finds it. The player queries check the supported flag first and give false or an empty text
 * without it.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterContext.h"

#include "Host/GameKit/GameKitError.h"
#include "Host/GameKit/GameKitFramework.h"
#include "Host/GameKit/GameKitPlayers.h"
#include "Host/UIKit/Image.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"
#include "Runtime/platform/ios/device/SystemVersion.h"
#include "Runtime/image/formats/Image.h"
#include "Runtime/textures/imaging/ImageDecoding.h"
#include "Runtime/textures/imaging/ImageEncoding.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>
#include <memory>

namespace
{
constexpr int kDefaultUserImageSize = 76;

struct GameKitLookup
{
    bool done = false;
    bool localPlayerClassFound = false;
};

GameKitLookup g_GameKit;
GameCenterContext* g_Context = nullptr;

HostGameKit::LocalPlayer& Local()
{
    return HostGameKit::LocalPlayer::Local();
}
} // namespace

GameCenterImagePtr GameCenterContext::GetUserImage()
{
    Mutex::AutoLock lock(m_Lock);
    // Returns a shared pointer, so the caller's image stays valid even if another one is stored
    // right after the lock is released.
    return m_UserImage;
}

void GameCenterContext::SetUserImage(GameCenterImagePtr image)
{
    Mutex::AutoLock lock(m_Lock);
    m_UserImage = std::move(image);
}

bool IsGameCenterSystemAtLeast(const char* version)
{
    return IsSystemVersionInRange(version, "100000");
}

bool LoadGameKitClasses()
{
    if (!g_GameKit.done)
    {
        // Set before the attempt, so a failed load is remembered as well and not tried again.
        g_GameKit.done = true;
        if (HostGameKit::LoadFrameworkBundle(HostGameKit::kGameKitBundlePath))
        {
            static const char* const kClasses[] = {"GKLeaderboardViewController", "GKScore", "GKAchievement",
                                                   "GKAchievementDescription", "GKLeaderboard", "GKPlayer",
                                                   "GKAchievementViewController", "GKLocalPlayer"};
            bool all = true;
            for (const char* name : kClasses)
                all = HostGameKit::IsClassAvailable(name) && all;
            g_GameKit.localPlayerClassFound = HostGameKit::IsClassAvailable("GKLocalPlayer") && all;
        }
    }
    return g_GameKit.localPlayerClassFound;
}

GameCenterContext& GetGameCenterContext()
{
    if (g_Context == nullptr)
    {
        g_Context = new GameCenterContext();
        // The classes come first: if they cannot be loaded, the system version is not asked for.
        // The result is fixed for the life of the context.
        g_Context->supported = LoadGameKitClasses() && IsGameCenterSystemAtLeast("4.1");
        if (!g_Context->supported)
            PrintConsole("Warning, GameCenter is not supported on this device\n");
    }
    return *g_Context;
}

void ResetGameCenterContextForTests()
{
    // Sign-in completions hold a raw pointer to the context, so none may be pending when it is
    // deleted.
    delete g_Context;
    g_Context = nullptr;
    g_GameKit = GameKitLookup();
}

void GameCenterAuthenticate(GameCenterContext& context)
{
    // The two cases known at once, unsupported and already signed in, answer directly on the
    // calling thread. The others go through the queue, so a caller must be ready for the answer
    // both during this call and later.
    GameCenterScriptAnswers& answers = GetGameCenterScriptAnswers();
    if (!context.supported)
        return answers.CallWithInt("AuthenticateCallbackWrapper", 0);
    if (Local().IsAuthenticated())
        return answers.CallWithInt("AuthenticateCallbackWrapper", 1);
    GameCenterContext* target = &context;
    Local().Authenticate([target](HostGameKit::ErrorPtr error) {
        // The player's state decides, not the error: sign-in can end without an error object,
        // which is why the message below allows for null.
        if (!Local().IsAuthenticated())
        {
            PrintConsole("Failed to authenticate local user %s\n",
                         error != nullptr ? error->localizedDescription.c_str() : "");
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        if (IsGameCenterSystemAtLeast("5.0"))
        {
            PrintConsole("User authenticated (>iOS5)\n");
            Local().LoadPhoto(HostGameKit::kPhotoSizeSmall,
                              [target](std::shared_ptr<HostUIKit::Image> photo, HostGameKit::ErrorPtr photoError) {
                                  // A failed photo download does not fail the sign-in. A default
                                  // picture or the cached photo is stored instead, and the answer
                                  // is still 1.
                                  target->SetUserImage(TextureForDownloadedPhoto(photo.get(), photoError.get()));
                                  QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
                              });
            return;
        }
        PrintConsole("User authenticated\n");
        target->SetUserImage(CreateDefaultUserImage());
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
    });
}

bool GameCenterIsAuthenticated(GameCenterContext& context)
{
    return context.supported && Local().IsAuthenticated();
}

std::string GameCenterUserName(GameCenterContext& context)
{
    return context.supported ? Local().GetAlias() : std::string();
}

std::string GameCenterUserID(GameCenterContext& context)
{
    return context.supported ? Local().GetPlayerID() : std::string();
}

bool GameCenterUnderage(GameCenterContext& context)
{
    return context.supported && Local().IsUnderage();
}

GameCenterImagePtr GameCenterUserImage(GameCenterContext& context)
{
    // A stored image counts only while the player is signed in, so a photo is not shown after
    // signing out. In the other cases a default image is made and replaces the stored one.
    if (GameCenterIsAuthenticated(context))
        if (GameCenterImagePtr stored = context.GetUserImage())
            return stored;
    GameCenterImagePtr image = CreateDefaultUserImage();
    context.SetUserImage(image);
    return image;
}

namespace
{
// An ARGB32 texture of the size without mips; null when the class or the size is refused.
Texture2D* MakeUserTexture(int width, int height)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    if (texture == nullptr)
        return nullptr;
    // A refused size destroys the new object at once, so callers get either a usable texture or
    // null.
    if (!texture->InitTexture(width, height, TextureFormat::ARGB32, 0, 1))
    {
        DestroyObjectAndFree(texture);
        return nullptr;
    }
    return texture;
}

// The image as a PNG file, as the platform's PNG representation gives it.
bool EncodeImageAsPNG(const HostUIKit::Image& image, dynamic_array<UInt8>& bytes)
{
    const int width = static_cast<int>(image.GetPixelWidth());
    const int height = static_cast<int>(image.GetPixelHeight());
    // The copy below reads width * height * 4 bytes, so a shorter buffer is refused first: 76 x 76
    // needs 23104 bytes. Widening to size_t before multiplying keeps a large image from
    // overflowing int.
    if (width <= 0 || height <= 0 || image.GetPixels().size() < static_cast<size_t>(width) * height * 4)
        return false;
    // The stand-in keeps rows from the top; texture memory runs from the bottom.
    Image rows(width, height, TextureFormat::RGBA32);
    std::memcpy(rows.GetImageData(), image.GetPixels().data(), static_cast<size_t>(width) * height * 4);
    rows.FlipImageY();
    return EncodeImageToPNG(rows, bytes);
}
} // namespace

GameCenterImagePtr CreateDefaultUserImage()
{
    auto image = std::make_shared<GameCenterImage>();
    image->width = kDefaultUserImageSize;
    image->height = kDefaultUserImageSize;
    image->isDefaultUserImage = true;
    // When no texture can be made the image is still returned, with its ID left at 0.
    if (Texture2D* texture = MakeUserTexture(kDefaultUserImageSize, kDefaultUserImageSize))
        image->textureInstanceID = texture->GetInstanceID();
    return image;
}

GameCenterImagePtr CreateTextureFromImage(const HostUIKit::Image* image)
{
    auto result = std::make_shared<GameCenterImage>();
    // This size is in points, which can differ from pixels: an image of 64 points at scale 2
    // starts as a 64 wide texture and becomes 128 wide once the PNG is decoded.
    const HostUIKit::Size points = image != nullptr ? image->GetSize() : HostUIKit::Size();
    Texture2D* texture = MakeUserTexture(image != nullptr ? static_cast<int>(points.width) : 0,
                                         image != nullptr ? static_cast<int>(points.height) : 0);
    if (image == nullptr)
    {
        // Without a picture the result keeps width and height 0 and no pixels, but is never a null
        // pointer.
        result->textureInstanceID = texture != nullptr ? texture->GetInstanceID() : 0;
        return result;
    }
    // Decoding the PNG into the texture sizes it to the image's pixels.
    result->width = static_cast<int>(image->GetPixelWidth());
    result->height = static_cast<int>(image->GetPixelHeight());
    result->pixels = image->GetPixels();
    if (texture != nullptr)
    {
        dynamic_array<UInt8> png(kMemTempAlloc);
        // If encoding fails the texture keeps its size in points, and its ID is still handed out.
        if (EncodeImageAsPNG(*image, png))
            LoadImageIntoTexture(*texture, png.data(), png.size());
        result->textureInstanceID = texture->GetInstanceID();
    }
    return result;
}

GameCenterImagePtr TextureForDownloadedPhoto(const HostUIKit::Image* image, const HostGameKit::Error* error)
{
    // An error does not rule out a picture. Error and no image gives the default picture, error
    // with an image uses that image, and no error converts whatever came, even null.
    if (error != nullptr)
    {
        PrintConsole("Failed to download image: %s\n", error->localizedDescription.c_str());
        if (error->domain == HostGameKit::kGameKitErrorDomain && error->code == 3)
            PrintConsole("The user probably does not have a profile photo set up\n");
        if (image == nullptr)
            return CreateDefaultUserImage();
        PrintConsole("Using cached image\n");
    }
    return CreateTextureFromImage(image);
}
