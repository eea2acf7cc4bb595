#include "Host/GameKit/GameKitPlayers.h"

#include "Host/GameKit/GameCenterService.h"
#include "Host/UIKit/Image.h"

namespace HostGameKit
{
namespace
{
GameCenterService& Service()
{
    return GameCenterService::Shared();
}

void LoadPhotoFile(const std::string& fileName, PhotoCompletion completion)
{
    Service().Complete([fileName, completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::LoadPhoto))
            return completion(nullptr, error);
        const std::string path = Service().PathOfStoreFile(fileName);
        if (path.empty())
            return completion(nullptr, MakeError(kErrorCommunicationsFailure));
        std::string reason;
        std::shared_ptr<HostUIKit::Image> image = HostUIKit::Image::FromPNGFile(path, &reason);
        if (image == nullptr)
            return completion(nullptr, MakeError(reason.empty() ? kErrorCommunicationsFailure : kErrorUnknown));
        completion(std::move(image), nullptr);
    });
}
} // namespace

void Player::LoadPhoto(int, PhotoCompletion completion) const
{
    const GameCenterStore store = Service().Snapshot();
    const PlayerRecord* record = store.FindPlayer(playerID);
    LoadPhotoFile(record != nullptr ? record->photo : std::string(), std::move(completion));
}

void Player::LoadPlayers(const std::vector<std::string>& identifiers,
                         std::function<void(std::vector<Player> players, ErrorPtr error)> completion)
{
    Service().Complete([identifiers, completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::LoadPlayers))
            return completion({}, error);
        const GameCenterStore store = Service().Snapshot();
        std::vector<Player> players;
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
    static LocalPlayer local;
    return local;
}

bool LocalPlayer::IsAuthenticated() const
{
    return Service().IsAuthenticated();
}

bool LocalPlayer::IsUnderage() const
{
    return IsAuthenticated() && Service().Snapshot().localPlayer.underage;
}

std::string LocalPlayer::GetAlias() const
{
    return IsAuthenticated() ? Service().Snapshot().localPlayer.alias : std::string();
}

std::string LocalPlayer::GetPlayerID() const
{
    return IsAuthenticated() ? Service().Snapshot().localPlayer.playerID : std::string();
}

std::string LocalPlayer::GetDisplayName() const
{
    return IsAuthenticated() ? Service().Snapshot().localPlayer.displayName : std::string();
}

void LocalPlayer::Authenticate(std::function<void(ErrorPtr error)> completion)
{
    Service().Complete([completion = std::move(completion)] {
        ErrorPtr error = Service().TakeInjectedError(Operation::Authenticate);
        Service().SetAuthenticated(error == nullptr);
        completion(error);
    });
}

void LocalPlayer::LoadFriends(std::function<void(std::vector<std::string> friendIDs, ErrorPtr error)> completion)
{
    Service().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::LoadFriends))
            return completion({}, error);
        std::vector<std::string> friends;
        for (const PlayerRecord& player : Service().Snapshot().players)
            if (player.isFriend)
                friends.push_back(player.playerID);
        completion(std::move(friends), nullptr);
    });
}

void LocalPlayer::LoadPhoto(int, PhotoCompletion completion) const
{
    LoadPhotoFile(Service().Snapshot().localPlayer.photo, std::move(completion));
}
} // namespace HostGameKit
