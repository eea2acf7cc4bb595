#pragma once
// Achievements and their descriptions in the stand-in. An achievement is an
// object the game changes and reports; the store keeps the highest percent
// reported per identifier. Descriptions come from the store, each with an
// optional image.

#include "Host/GameKit/GameKitError.h"

#include <cstdint>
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
class Achievement;
using AchievementPtr = std::shared_ptr<Achievement>;

class Achievement
{
public:
    Achievement() = default;
    explicit Achievement(std::string identifier_);

    std::string identifier;
    double percentComplete = 0.0;
    bool hidden = false;
    /// Seconds since 1970; 0 when never reported.
    int64_t lastReportedDate = 0;
    bool showsCompletionBanner = false;

    bool IsCompleted() const { return percentComplete >= 100.0; }

    /// Reports the percent as it is now.
    void Report(std::function<void(ErrorPtr error)> completion) const;

    /// The local player's achievements (new objects every load).
    static void LoadAchievements(std::function<void(std::vector<AchievementPtr> achievements, ErrorPtr error)> completion);
    /// Forgets every achievement of the local player.
    static void ResetAchievements(std::function<void(ErrorPtr error)> completion);
};

class AchievementDescription
{
public:
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int maximumPoints = 0;

    /// A description without an image answers an error and no image.
    void LoadImage(std::function<void(std::shared_ptr<HostUIKit::Image> image, ErrorPtr error)> completion) const;

    static void LoadAchievementDescriptions(
        std::function<void(std::vector<AchievementDescription> descriptions, ErrorPtr error)> completion);

    /// The image file the store names for it.
    std::string imageFile;
};
} // namespace HostGameKit
