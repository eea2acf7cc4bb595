#include "Host/GameKit/GameKitAchievements.h"

#include "Host/GameKit/GameCenterService.h"
#include "Host/UIKit/Image.h"

#include <algorithm>

namespace HostGameKit
{
namespace
{
GameCenterService& Service()
{
    return GameCenterService::Shared();
}

} // namespace

Achievement::Achievement(std::string identifier_) : identifier(std::move(identifier_)) {}

void Achievement::Report(std::function<void(ErrorPtr error)> completion) const
{
    const std::string id = identifier;
    const double percent = std::clamp(percentComplete, 0.0, 100.0);
    Service().Complete([id, percent, completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::ReportAchievement))
            return completion(error);
        const int64_t now = Service().Now();
        Service().Modify([&](GameCenterStore& store) {
            if (AchievementRecord* record = store.FindAchievement(id))
            {
                record->percentComplete = std::max(record->percentComplete, percent);
                record->lastReportedDate = now;
                return;
            }
            AchievementRecord record;
            record.identifier = id;
            record.percentComplete = percent;
            record.lastReportedDate = now;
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
    Service().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::LoadAchievements))
            return completion({}, error);
        std::vector<AchievementPtr> achievements;
        for (const AchievementRecord& record : Service().Snapshot().achievements)
        {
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
    Service().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::ResetAchievements))
            return completion(error);
        Service().Modify([](GameCenterStore& store) { store.achievements.clear(); });
        completion(nullptr);
    });
}

void AchievementDescription::LoadImage(
    std::function<void(std::shared_ptr<HostUIKit::Image> image, ErrorPtr error)> completion) const
{
    const std::string file = imageFile;
    Service().Complete([file, completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::LoadDescriptionImage))
            return completion(nullptr, error);
        const std::string path = Service().PathOfStoreFile(file);
        std::shared_ptr<HostUIKit::Image> image = path.empty() ? nullptr : HostUIKit::Image::FromPNGFile(path);
        if (image == nullptr)
            return completion(nullptr, MakeError(kErrorCommunicationsFailure));
        completion(std::move(image), nullptr);
    });
}

void AchievementDescription::LoadAchievementDescriptions(
    std::function<void(std::vector<AchievementDescription> descriptions, ErrorPtr error)> completion)
{
    Service().Complete([completion = std::move(completion)] {
        if (ErrorPtr error = Service().ErrorForSignedInOperation(Operation::LoadDescriptions))
            return completion({}, error);
        std::vector<AchievementDescription> descriptions;
        for (const AchievementDescriptionRecord& record : Service().Snapshot().descriptions)
        {
            AchievementDescription description;
            description.identifier = record.identifier;
            description.title = record.title;
            description.achievedDescription = record.achievedDescription;
            description.unachievedDescription = record.unachievedDescription;
            description.hidden = record.hidden;
            description.maximumPoints = record.maximumPoints;
            description.imageFile = record.image;
            descriptions.push_back(std::move(description));
        }
        completion(std::move(descriptions), nullptr);
    });
}
} // namespace HostGameKit
