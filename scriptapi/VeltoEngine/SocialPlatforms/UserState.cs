using System;

namespace VeltoEngine.SocialPlatforms
{
    public enum UserState { Online, OnlineAndAway, OnlineAndBusy, Offline, Playing }
}
