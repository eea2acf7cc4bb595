using System;

namespace VeltoEngine.SocialPlatforms
{
    /// A player as the platform describes it.
    public class UserProfile : IUserProfile
    {
        protected string m_UserName;
        protected string m_ID;
        protected bool m_IsFriend;
        protected UserState m_State;
        protected Texture m_Image;

        public UserProfile()
        {
            m_UserName = "Uninitialized";
            m_ID = "0";
            m_State = UserState.Offline;
        }

        public UserProfile(string name, string id, bool friend, UserState state, Texture image)
        {
            m_UserName = name;
            m_ID = id;
            m_IsFriend = friend;
            m_State = state;
            m_Image = image;
        }

        public override string ToString()
        {
            return id + " - " + userName + " - " + isFriend + " - " + state;
        }

        public void SetUserName(string name) { m_UserName = name; }
        public void SetUserID(string id) { m_ID = id; }
        public void SetImage(Texture image) { m_Image = image; }
        public void SetIsFriend(bool value) { m_IsFriend = value; }
        public void SetState(UserState state) { m_State = state; }

        public string userName { get { return m_UserName; } }
        public string id { get { return m_ID; } }
        public bool isFriend { get { return m_IsFriend; } }
        public UserState state { get { return m_State; } }
        public Texture image { get { return m_Image; } }
    }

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
