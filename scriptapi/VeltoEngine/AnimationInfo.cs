using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// One clip of an animator state with its blend weight.
    public struct AnimationInfo
    {
        int m_ClipInstanceID;
        float m_Weight;

        public AnimationClip clip
        {
            get { return m_ClipInstanceID != 0 ? ClipInstanceToScriptingObject(m_ClipInstanceID) : null; }
        }

        public float weight { get { return m_Weight; } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AnimationClip ClipInstanceToScriptingObject(int instanceID);
    }
}
