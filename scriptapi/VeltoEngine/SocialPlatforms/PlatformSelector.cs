using System;

namespace VeltoEngine.SocialPlatforms
{
    /// Holds the active social platform; the first read makes the default one.
    public static class PlatformSelector
    {
        static ISocialService s_Instance;

        public static ISocialService Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = SelectDefaultPlatform();
                return s_Instance;
            }
            set { s_Instance = value; }
        }

        public static ISocialService SelectDefaultPlatform()
        {
            return new GameCenter.GameCenterPlatform();
        }
    }
}
