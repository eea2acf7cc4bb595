/*
 * Loads friends or chosen users and passes them to scripts by index. Friends take two lookups,
 * identifiers first and then players, while users start at the second. Both paths meet in one
 * routine that sends the profiles at once and lets the photos follow. The closing trigger is
 * queued after the last photo, or straight away when there is none to wait for.
 */
#include "Runtime/platform/ios/gamecenter/GameCenterPlayers.h"

#include "Host/GameKit/GameKitPlayers.h"
#include "Host/UIKit/Image.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/gamecenter/GameCenterCallbackQueue.h"

#include <atomic>
#include <memory>

namespace
{
// The answer names of one kind of request: friends (true) or users (false).
struct PlayerAnswerNames
{
    const char* clear;
    const char* set;
    const char* setImage;
};
constexpr PlayerAnswerNames kFriendAnswers = {"ClearFriends", "SetFriends", "SetFriendImage"};
constexpr PlayerAnswerNames kUserAnswers = {"ClearUsers", "SetUser", "SetUserImage"};

// The friends trigger carries 1 even after a failed lookup; the users trigger carries no argument.
void TriggerCallback(bool friends)
{
    if (friends)
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    else
        QueueGameCenterCallback("TriggerUsersCallbackWrapper", kGameCenterNoArgument);
}

void ProcessUsers(const std::vector<HostGameKit::Player>& players, bool friends)
{
    GameCenterScriptAnswers& answers = GetGameCenterScriptAnswers();
    // Both tables are constants with static lifetime, so the name captured for the photo
    // completions stays valid after this call.
    const PlayerAnswerNames& names = friends ? kFriendAnswers : kUserAnswers;
    const int count = static_cast<int>(players.size());
    answers.CallWithInt(names.clear, count);
    // Before 5.0 no photo is requested, and each profile carries a default image from the start.
    const bool photos = IsGameCenterSystemAtLeast("5.0");
    // Each request counts its own photos: two requests at once never finish each other.
    auto finished = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < count; ++i)
    {
        const HostGameKit::Player& player = players[i];
        GcUserProfileRecord record;
        record.userName = player.alias;
        record.userID = player.playerID;
        record.isFriend = player.isFriend ? 1 : 0;
        if (!photos)
            record.image = CreateDefaultUserImage();
        answers.CallWithProfile(names.set, record, i);
        if (photos)
            player.LoadPhoto(HostGameKit::kPhotoSizeSmall,
                             [i, count, friends, finished, setImage = names.setImage](std::shared_ptr<HostUIKit::Image> photo,
                                                                   HostGameKit::ErrorPtr error) {
                                 // A failed download still sets an image and is counted below, so
                                 // one bad photo cannot hold back the trigger.
                                 GetGameCenterScriptAnswers().CallWithImage(
                                     setImage, TextureForDownloadedPhoto(photo.get(), error.get()), i);
                                 // fetch_add returns the value before the addition. With three
                                 // players the completion that reads 2 gets 2 + 1 == 3 and
                                 // triggers, whichever index it has.
                                 if (finished->fetch_add(1) + 1 == count)
                                     TriggerCallback(friends);
                             });
    }
    // No photo completion will run in these cases, so the trigger has to come from here.
    if (count == 0 || !photos)
        TriggerCallback(friends);
}

void LoadUsers(const std::vector<std::string>* identifiers, bool friends)
{
    // Null stands for a failed friends lookup. The trigger is still sent, but the script's list is
    // not cleared.
    if (identifiers == nullptr)
        return TriggerCallback(friends);
    HostGameKit::Player::LoadPlayers(*identifiers, [friends](std::vector<HostGameKit::Player> players,
                                                             HostGameKit::ErrorPtr error) {
        // A failed lookup has no list; an empty list is an answer of zero players.
        if (error != nullptr)
        {
            PrintConsole("Error while loading user list\n");
            return TriggerCallback(friends);
        }
        ProcessUsers(players, friends);
    });
}
} // namespace

void GameCenterLoadFriends(GameCenterContext& context)
{
    if (!GameCenterIsAuthenticated(context))
    {
        PrintConsole("Must authenticate first\n");
        // This answer goes out directly, before the function returns, and not through the callback
        // queue.
        GetGameCenterScriptAnswers().CallWithInt("FriendsCallbackWrapper", 0);
        return;
    }
    HostGameKit::LocalPlayer::Local().LoadFriends(
        [](std::vector<std::string> friendIDs, HostGameKit::ErrorPtr error) {
            // A failed friends lookup has no list of identifiers.
            LoadUsers(error != nullptr ? nullptr : &friendIDs, true);
        });
}

void GameCenterLoadUsers(const std::vector<std::string>& userIDs)
{
    LoadUsers(&userIDs, false);
}
