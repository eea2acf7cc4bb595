#pragma once
// The players of the stand-in: the local player with its sign-in, friends
// and photo, and other players looked up by ID. Every completion runs on the
// service's completion thread.

#include "Host/GameKit/GameKitError.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace HostUIKit
{
class Image;
}

namespace HostGameKit
{
using PhotoCompletion = std::function<void(std::shared_ptr<HostUIKit::Image> photo, ErrorPtr error)>;

/// Photo sizes of loadPhotoForSize.
enum PhotoSize
{
    kPhotoSizeSmall = 0,
    kPhotoSizeNormal = 1,
};

class Player
{
public:
    std::string playerID;
    std::string alias;
    std::string displayName;
    bool isFriend = false;

    /// The player's photo. A player without one answers an error of code 3
    /// and no image, as the platform does.
    void LoadPhoto(int size, PhotoCompletion completion) const;

    /// The players of those IDs that exist, in the order asked; unknown IDs
    /// are left out. An error and no players when signed out.
    static void LoadPlayers(const std::vector<std::string>& identifiers,
                            std::function<void(std::vector<Player> players, ErrorPtr error)> completion);
};

class LocalPlayer
{
public:
    static LocalPlayer& Local();

    bool IsAuthenticated() const;
    bool IsUnderage() const;
    /// Empty while signed out (the platform's nil).
    std::string GetAlias() const;
    std::string GetPlayerID() const;
    std::string GetDisplayName() const;

    /// Signs in as the store's local player, or fails as configured.
    void Authenticate(std::function<void(ErrorPtr error)> completion);
    /// The IDs of the local player's friends.
    void LoadFriends(std::function<void(std::vector<std::string> friendIDs, ErrorPtr error)> completion);
    void LoadPhoto(int size, PhotoCompletion completion) const;
};
} // namespace HostGameKit
