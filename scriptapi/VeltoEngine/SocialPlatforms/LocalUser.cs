using System;

namespace VeltoEngine.SocialPlatforms
{
    /// The player signed in on this device; it signs in and loads its friends through the active platform.
    public class LocalUser : UserProfile, ILocalUser
    {
        IUserProfile[] m_Friends = new IUserProfile[0];
        bool m_Authenticated;
        bool m_Underage;

        public void Authenticate(Action<bool> callback)
        {
            PlatformSelector.Instance.Authenticate(this, callback);
        }

        public void LoadFriends(Action<bool> callback)
        {
            PlatformSelector.Instance.LoadFriends(this, callback);
        }

        public void SetFriends(IUserProfile[] friends) { m_Friends = friends ?? new IUserProfile[0]; }
        public void SetAuthenticated(bool value) { m_Authenticated = value; }
        public void SetUnderage(bool value) { m_Underage = value; }

        public IUserProfile[] friends { get { return m_Friends; } }
        public bool authenticated { get { return m_Authenticated; } }
        public bool underage { get { return m_Underage; } }
    }
}
