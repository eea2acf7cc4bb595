using VeltoEngine;

/// Turns its object about the forward axis while spinning is on; the toggle
/// message flips it.
public class SpinningBehaviour : MonoBehaviour
{
    Transform m_Transform;
    public float turnSpeed = 15f;
    public bool spinning = true;

    void Start()
    {
        m_Transform = transform;
    }

    void Update()
    {
        if (spinning && m_Transform != null)
            m_Transform.Rotate(Vector3.forward, turnSpeed * Time.deltaTime);
    }

    void ToggleSpinning()
    {
        Debug.Log("SpinningBehaviour: spinning toggled");
        spinning = !spinning;
    }
}
