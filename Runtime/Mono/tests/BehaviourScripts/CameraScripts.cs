using VeltoEngine;

namespace BehaviourTests
{
    /// Draws after the scene and filters its camera's picture (when it has one).
    public class CameraScript : MonoBehaviour
    {
        void OnRenderObject() { }
        void OnRenderImage(RenderTexture source, RenderTexture destination) { }
    }

    /// An image filter that switches itself off in Awake.
    public class ShyFilter : MonoBehaviour
    {
        void Awake() { enabled = false; }
        void OnRenderImage(RenderTexture source, RenderTexture destination) { }
    }

    /// Only what every script has.
    public class PlainScript : MonoBehaviour
    {
        void Update() { }
    }
}
