using VeltoEngine;

namespace SarvelSkinned
{
    /// On the camera: prints each frame it has drawn ("drawn FRAME"), so the
    /// oracle knows which frame's pose the last presented image shows.
    public class DrawnFrames : MonoBehaviour
    {
        void OnPostRender()
        {
            Debug.Log("drawn " + Time.frameCount);
        }
    }
}
