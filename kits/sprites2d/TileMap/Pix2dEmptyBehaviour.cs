using VeltoEngine;

/// A component that does nothing; it only marks an object.
public class Pix2dEmptyBehaviour : MonoBehaviour
{
    void Awake() { }

    void OnEnable() { }
}
