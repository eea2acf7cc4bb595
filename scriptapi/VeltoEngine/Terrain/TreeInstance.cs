using System.Runtime.InteropServices;

namespace VeltoEngine
{
    /// One tree on a terrain, in the terrain's normalised space (x and z 0..1 across it, y a fraction of its height).
    /// Its 36 bytes are copied to and from the terrain as they are.
    [StructLayout(LayoutKind.Sequential)]
    public struct TreeInstance
    {
        Vector3 m_Position;
        float m_WidthScale;
        float m_HeightScale;
        Color32 m_Color;
        Color32 m_LightmapColor;
        int m_PrototypeIndex;
        float m_CachedDistance;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public float widthScale { get { return m_WidthScale; } set { m_WidthScale = value; } }
        public float heightScale { get { return m_HeightScale; } set { m_HeightScale = value; } }
        /// Stored as bytes: a colour reads back as the nearest lower multiple of 1/255.
        public Color color { get { return m_Color; } set { m_Color = value; } }
        public Color lightmapColor { get { return m_LightmapColor; } set { m_LightmapColor = value; } }
        /// The index into the terrain data's tree prototypes.
        public int prototypeIndex { get { return m_PrototypeIndex; } set { m_PrototypeIndex = value; } }
        public float cachedDistance { get { return m_CachedDistance; } set { m_CachedDistance = value; } }
    }
}
