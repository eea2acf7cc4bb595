namespace VeltoEngine
{
    /// A layer's current or next state as the animator reports it.
    public struct AnimatorStateInfo
    {
        int m_NameHash;
        int m_PathHash;
        float m_NormalizedTime;
        float m_Length;
        int m_TagHash;
        int m_Loop;

        public bool IsName(string name)
        {
            int hash = Animator.StringToHash(name);
            return hash == m_NameHash || hash == m_PathHash;
        }

        /// The state's path hash: names are compared by their full path.
        public int nameHash { get { return m_PathHash; } }

        public float normalizedTime { get { return m_NormalizedTime; } }

        public float length { get { return m_Length; } }

        public int tagHash { get { return m_TagHash; } }

        public bool IsTag(string tag)
        {
            return Animator.StringToHash(tag) == m_TagHash;
        }

        public bool loop { get { return m_Loop != 0; } }
    }
}
