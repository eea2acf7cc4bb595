namespace VeltoEngine
{
    /// The two textures of one lightmap, as LightmapSettings hands them over.
    /// The engine reads and writes the two fields in this order.
    public sealed class LightmapData
    {
        internal Texture2D m_Lightmap;
        internal Texture2D m_IndirectLightmap;

        public Texture2D lightmapFar
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }

        /// The same texture as lightmapFar.
        public Texture2D lightmap
        {
            get { return m_Lightmap; }
            set { m_Lightmap = value; }
        }

        public Texture2D lightmapNear
        {
            get { return m_IndirectLightmap; }
            set { m_IndirectLightmap = value; }
        }
    }
}
