#pragma once
// The engine's social platform on Game Center: the one context of the
// process, the run-time lookup of GameKit, sign-in and the local player's
// identity, and the pictures handed to scripts. Friends and other players
// are in GameCenterPlayers.h; achievements, scores, leaderboards and the
// views beside them. Operations start on the main thread; their answers
// reach scripts through GameCenterAnswers.h, at once or through the
// callback queue the player loop delivers.

#include "Runtime/core/threads/Mutex.h"
#include "Runtime/platform/ios/gamecenter/GameCenterAnswers.h"

#include <string>

namespace HostUIKit
{
class Image;
}
namespace HostGameKit
{
struct Error;
}

struct GameCenterContext
{
    /// GameKit is present and the system is 4.1 or later.
    bool supported = false;

    /// The local player's photo, or a default user image; null until one is set.
    GameCenterImagePtr GetUserImage();
    void SetUserImage(GameCenterImagePtr image);

private:
    // Written by sign-in completions, read by scripts.
    Mutex m_Lock;
    GameCenterImagePtr m_UserImage;
};

/// Made on first use; prints a warning when Game Center is not supported.
GameCenterContext& GetGameCenterContext();
/// Opens GameKit and resolves its classes, at most once; true when they were found.
bool LoadGameKitClasses();

void GameCenterAuthenticate(GameCenterContext& context);
bool GameCenterIsAuthenticated(GameCenterContext& context);
/// Empty when unsupported or unknown.
std::string GameCenterUserName(GameCenterContext& context);
std::string GameCenterUserID(GameCenterContext& context);
bool GameCenterUnderage(GameCenterContext& context);
/// The stored photo while signed in; otherwise a new default user image, which is stored.
GameCenterImagePtr GameCenterUserImage(GameCenterContext& context);

GameCenterImagePtr CreateDefaultUserImage();
/// A picture of the image's pixels (0 x 0 for null).
GameCenterImagePtr CreateTextureFromImage(const HostUIKit::Image* image);
/// The downloaded photo, or a default user image when the download failed without one.
GameCenterImagePtr TextureForDownloadedPhoto(const HostUIKit::Image* image, const HostGameKit::Error* error);

/// True on systems of that version or later.
bool IsGameCenterSystemAtLeast(const char* version);

/// Forgets the context and the GameKit lookup (tests).
void ResetGameCenterContextForTests();
