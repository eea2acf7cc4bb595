using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Draws the InteractiveCloth of its game object; by default the cloth
    /// stops simulating while no camera sees it.
    public sealed class ClothRenderer : Renderer
    {
        public bool pauseWhenNotVisible
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
