using VeltoEngine;

/// A behaviour whose Update does nothing: what a frame costs per scripted
/// object before any work, held against the sprite animators.
public class EmptyUpdate : MonoBehaviour
{
    void Update()
    {
    }
}
