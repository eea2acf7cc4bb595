using VeltoEngine;

/// Asks the SDK for a snapshot of each rendered frame's renderbuffer.
public class RenderbufferSnapshot : MonoBehaviour
{
    void OnPostRender()
    {
        Reelcast.SnapshotRenderbuffer();
    }
}
