using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// A set of the 32 layers: bit n stands for layer n.
    public struct LayerMask
    {
        int m_Mask;

        public int value { get { return m_Mask; } set { m_Mask = value; } }

        public static implicit operator int(LayerMask mask) { return mask.m_Mask; }

        public static implicit operator LayerMask(int value)
        {
            LayerMask mask;
            mask.m_Mask = value;
            return mask;
        }

        /// The layer's name; the empty string, reported, outside 0..31.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern string LayerToName(int layer);

        /// The layer of exactly that name (case counts), or -1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int NameToLayer(string layerName);

        /// The mask of the named layers. Layer 0 adds nothing, and an unknown
        /// name (layer -1) sets bit 31: the shift counts modulo 32.
        public static int GetMask(params string[] layerNames)
        {
            int mask = 0;
            foreach (string name in layerNames)
            {
                int layer = NameToLayer(name);
                if (layer != 0)
                    mask |= 1 << (layer & 31);
            }
            return mask;
        }
    }
}
