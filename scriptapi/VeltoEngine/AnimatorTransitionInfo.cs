namespace VeltoEngine
{
    /// The transition a layer is in.
    public struct AnimatorTransitionInfo
    {
        int m_NameHash;
        int m_UserNameHash;
        float m_NormalizedTime;

        public bool IsName(string name)
        {
            return Animator.StringToHash(name) == m_NameHash;
        }

        public bool IsUserName(string name)
        {
            return Animator.StringToHash(name) == m_UserNameHash;
        }

        public int nameHash { get { return m_NameHash; } }

        public int userNameHash { get { return m_UserNameHash; } }

        public float normalizedTime { get { return m_NormalizedTime; } }
    }
}
