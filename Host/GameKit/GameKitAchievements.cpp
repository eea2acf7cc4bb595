/*
 * Turns each achievement call into a job passed to the service's Complete and does the store work
 * inside that job. A job first asks ErrorForSignedInOperation; a non-null answer goes to the
 * completion and ends the job before the store is read or changed. Otherwise the job changes the
 * store through Modify or copies records out of a Snapshot, and then calls the completion. What a
 * job needs from its object is copied before it is queued, so the object may change or be
 * destroyed in the meantime.
 */
#include "Host/GameKit/GameKitAchievements.h"

#include "Host/GameKit/GameCenterService.h"
#include "Host/UIKit/Image.h"

#include <algorithm>

namespace HostGameKit
{
Achievement::Achievement(std::string identifier_) : identifier(std::move(identifier_)) {}

void Achievement::Report(std::function<void(ErrorPtr error)> completion) const
{
    // The report carries the values of this moment: setting percentComplete to 80 right after a
    // report at 30 does not change what that first report stores.
    const std::string id = identifier;
    // A percent of 150 is stored as 100 and one of -5 as 0.
    const double percent = std::clamp(percentComplete, 0.0, 100.0);
    GameCenterService::Shared().Complete([id, percent, completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::ReportAchievement))
            return completion(error);
        const int64_t now = GameCenterService::Shared().Now();
        GameCenterService::Shared().Modify([&](GameCenterStore& store) {
            if (AchievementRecord* record = store.FindAchievement(id))
            {
                // Taking the maximum keeps progress from going backwards: reports of 30, 80 and 50
                // leave 80. The date below moves on even when the percent does not.
                record->percentComplete = std::max(record->percentComplete, percent);
                record->lastReportedDate = now;
                return;
            }
            AchievementRecord record;
            record.identifier = id;
            record.percentComplete = percent;
            record.lastReportedDate = now;
            // Only the first report of an identifier gets here, so a later change to the
            // description's hidden flag does not reach an existing record. Without a matching
            // description the record keeps its default.
            for (const AchievementDescriptionRecord& description : store.descriptions)
                if (description.identifier == id)
                    record.hidden = description.hidden;
            store.achievements.push_back(record);
        });
        completion(nullptr);
    });
}

void Achievement::LoadAchievements(
    std::function<void(std::vector<AchievementPtr> achievements, ErrorPtr error)> completion)
{
    GameCenterService::Shared().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadAchievements))
            return completion({}, error);
        std::vector<AchievementPtr> achievements;
        for (const AchievementRecord& record : GameCenterService::Shared().Snapshot().achievements)
        {
            // The game gets copies, so changing one has no effect on the store until it is
            // reported. The banner flag has no counterpart in the record and starts as false on
            // each load.
            auto achievement = std::make_shared<Achievement>(record.identifier);
            achievement->percentComplete = record.percentComplete;
            achievement->hidden = record.hidden;
            achievement->lastReportedDate = record.lastReportedDate;
            achievements.push_back(std::move(achievement));
        }
        completion(std::move(achievements), nullptr);
    });
}

void Achievement::ResetAchievements(std::function<void(ErrorPtr error)> completion)
{
    GameCenterService::Shared().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::ResetAchievements))
            return completion(error);
        // Only progress is dropped. The descriptions stay, so the next report of an identifier
        // builds a new record and takes its hidden flag from them again.
        GameCenterService::Shared().Modify([](GameCenterStore& store) { store.achievements.clear(); });
        completion(nullptr);
    });
}

void AchievementDescription::LoadImage(
    std::function<void(std::shared_ptr<HostUIKit::Image> image, ErrorPtr error)> completion) const
{
    const std::string file = imageFile;
    GameCenterService::Shared().Complete([file, completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadDescriptionImage))
            return completion(nullptr, error);
        const std::string path = GameCenterService::Shared().PathOfStoreFile(file);
        // An empty path means the name could not be resolved, and no file is opened for it. That
        // case and a failed PNG load both end in the same communications error below.
        std::shared_ptr<HostUIKit::Image> image = path.empty() ? nullptr : HostUIKit::Image::FromPNGFile(path);
        if (image == nullptr)
            return completion(nullptr, MakeError(kErrorCommunicationsFailure));
        completion(std::move(image), nullptr);
    });
}

void AchievementDescription::LoadAchievementDescriptions(
    std::function<void(std::vector<AchievementDescription> descriptions, ErrorPtr error)> completion)
{
    GameCenterService::Shared().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = GameCenterService::Shared().ErrorForSignedInOperation(Operation::LoadDescriptions))
            return completion({}, error);
        std::vector<AchievementDescription> descriptions;
        for (const AchievementDescriptionRecord& record : GameCenterService::Shared().Snapshot().descriptions)
        {
            AchievementDescription description;
            description.identifier = record.identifier;
            description.title = record.title;
            description.achievedDescription = record.achievedDescription;
            description.unachievedDescription = record.unachievedDescription;
            description.hidden = record.hidden;
            description.maximumPoints = record.maximumPoints;
            // LoadImage works from this copied name alone, without looking the description up
            // again. The name becomes a path only when the image is loaded.
            description.imageFile = record.image;
            descriptions.push_back(std::move(description));
        }
        completion(std::move(descriptions), nullptr);
    });
}
} // namespace HostGameKit
