/*
 * Answers questions about players from the service's store. Loads run as jobs passed to Complete,
 * which check for an error first and then hand their result to the completion. The local player's
 * getters instead read the service directly at the time of the call. LocalPlayer keeps no data of
 * its own, so a sign-in or sign-out shows in the next getter call.
 */
#include "Host/GameKit/GameKitPlayers.h"

#include "Host/GameKit/GameCenterService.h"
#include "Host/UIKit/Image.h"

namespace HostGameKit
{
namespace
{
// Both LoadPhoto methods end here with just a file name. An unknown player arrives as an empty
// name, for which PathOfStoreFile gives an empty path, and so gets code 3.
void LoadPhotoFile(const std::string& fileName, PhotoCompletion completion)
{
    GameCenterService::Shared().Complete([fileName, completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadPhoto))
            return completion(nullptr, error);
        const std::string path = GameCenterService::Shared().PathOfStoreFile(fileName);
        if (path.empty())
            return completion(nullptr, MakeError(kErrorCommunicationsFailure));
        std::string reason;
        std::shared_ptr<HostUIKit::Image> image = HostUIKit::Image::FromPNGFile(path, &reason);
        // A load that fails without a reason counts as a communications failure (3), and one that
        // gives a reason as an unknown error (1). The reason text itself is not passed on.
        if (image == nullptr)
            return completion(nullptr, MakeError(reason.empty() ? kErrorCommunicationsFailure : kErrorUnknown));
        completion(std::move(image), nullptr);
    });
}
} // namespace

// The size is ignored, so both photo sizes give the same image. The file name is looked up during
// the call, while the sign-in check waits for the job.
void Player::LoadPhoto(int, PhotoCompletion completion) const
{
    // The snapshot is held in a local because the record found in it is used on the next lines.
    const GameCenterStore store = GameCenterService::Shared().Snapshot();
    const PlayerRecord* record = store.FindPlayer(playerID);
    LoadPhotoFile(record != nullptr ? record->photo : std::string(), std::move(completion));
}

void Player::LoadPlayers(const std::vector<std::string>& identifiers,
                         std::function<void(std::vector<Player> players, ErrorPtr error)> completion)
{
    // The list is copied into the job, since the caller's vector may be gone by the time it runs.
    GameCenterService::Shared().Complete([identifiers, completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadPlayers))
            return completion({}, error);
        const GameCenterStore store = GameCenterService::Shared().Snapshot();
        std::vector<Player> players;
        // Each requested ID is handled by itself, so a repeated one is answered again: asking for
        // A, X, A with X unknown gives A, A.
        for (const std::string& identifier : identifiers)
        {
            Player player;
            if (const PlayerRecord* record = store.FindPlayer(identifier))
            {
                player.playerID = record->playerID;
                player.alias = record->alias;
                player.displayName = record->displayName;
                player.isFriend = record->isFriend;
            }
            else if (identifier == store.localPlayer.playerID)
            {
                // Reached only when the player list has no record with this ID; such a record
                // would win. isFriend stays false here.
                player.playerID = store.localPlayer.playerID;
                player.alias = store.localPlayer.alias;
                player.displayName = store.localPlayer.displayName;
            }
            else
                continue;
            players.push_back(std::move(player));
        }
        completion(std::move(players), nullptr);
    });
}

LocalPlayer& LocalPlayer::Local()
{
    // Built on the first call and shared from then on; C++ makes that first construction
    // thread-safe.
    static LocalPlayer local;
    return local;
}

bool LocalPlayer::IsAuthenticated() const
{
    return GameCenterService::Shared().IsAuthenticated();
}

bool LocalPlayer::IsUnderage() const
{
    // A signed-out player counts as not underage, whatever the store says.
    return IsAuthenticated() && GameCenterService::Shared().Snapshot().localPlayer.underage;
}

std::string LocalPlayer::GetAlias() const
{
    return IsAuthenticated() ? GameCenterService::Shared().Snapshot().localPlayer.alias : std::string();
}

std::string LocalPlayer::GetPlayerID() const
{
    return IsAuthenticated() ? GameCenterService::Shared().Snapshot().localPlayer.playerID : std::string();
}

std::string LocalPlayer::GetDisplayName() const
{
    return IsAuthenticated() ? GameCenterService::Shared().Snapshot().localPlayer.displayName : std::string();
}

void LocalPlayer::Authenticate(std::function<void(ErrorPtr error)> completion)
{
    GameCenterService::Shared().Complete([completion = std::move(completion)] {
        // Signing in cannot use ErrorForSignedInOperation, which fails while nobody is signed in,
        // so it only asks for a configured error.
        ErrorPtr error = GameCenterService::Shared().TakeInjectedError(Operation::Authenticate);
        // Set before the completion runs, so that the completion already sees the outcome. A
        // failed attempt also signs out a player who was signed in.
        GameCenterService::Shared().SetAuthenticated(error == nullptr);
        completion(error);
    });
}

void LocalPlayer::LoadFriends(std::function<void(std::vector<std::string> friendIDs, ErrorPtr error)> completion)
{
    GameCenterService::Shared().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadFriends))
            return completion({}, error);
        std::vector<std::string> friends;
        // The IDs come out in the store's order, and a player without friends gets an empty list
        // with no error.
        for (const PlayerRecord& player : GameCenterService::Shared().Snapshot().players)
            if (player.isFriend)
                friends.push_back(player.playerID);
        completion(std::move(friends), nullptr);
    });
}

void LocalPlayer::LoadPhoto(int, PhotoCompletion completion) const
{
    LoadPhotoFile(GameCenterService::Shared().Snapshot().localPlayer.photo, std::move(completion));
}
} // namespace HostGameKit
