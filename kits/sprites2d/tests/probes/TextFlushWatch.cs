using VeltoEngine;

/// Sits on the camera: after the kit camera's flush in OnPreCull, before
/// the frame is drawn, it lets the text probe look at the meshes.
public class TextFlushWatch : MonoBehaviour
{
    public TextProbe probe;

    void OnPreRender()
    {
        if (probe != null)
            probe.BeforeRender();
    }
}
