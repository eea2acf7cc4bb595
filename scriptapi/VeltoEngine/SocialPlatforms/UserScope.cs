using System;

namespace VeltoEngine.SocialPlatforms
{
    /// Whose scores a leaderboard ranks.
    public enum UserScope { Global, FriendsOnly }
}
