using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Draws the particles of the legacy emitter on its game object.
    ///
    /// uvTileCountX is another name for uvAnimationXTile and maxScreenSize
    /// for maxParticleSize; widthCurve, heightCurve and rotationCurve hold
    /// nothing (they read null and ignore what is set).
    public sealed class ParticleRenderer : Renderer
    {
        public extern ParticleRenderMode particleRenderMode
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// How far a stretched particle reaches behind itself, in sizes.
        public extern float lengthScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float velocityScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float cameraVelocityScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The largest on-screen size, as a fraction of the view's width.
        public extern float maxParticleSize
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Tile columns of the texture (1 or more).
        public extern int uvAnimationXTile
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Tile rows of the texture (1 or more).
        public extern int uvAnimationYTile
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Passes through the tiles over a particle's life.
        public extern float uvAnimationCycles
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The tiles as texture rectangles; a script's own until the tile counts change.
        public extern Rect[] uvTiles
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public int uvTileCountX
        {
            get { return uvAnimationXTile; }
            set { uvAnimationXTile = value; }
        }

        public float maxScreenSize
        {
            get { return maxParticleSize; }
            set { maxParticleSize = value; }
        }

        public Object widthCurve
        {
            get { return null; }
            set { }
        }

        public Object heightCurve
        {
            get { return null; }
            set { }
        }

        public Object rotationCurve
        {
            get { return null; }
            set { }
        }
    }
}
