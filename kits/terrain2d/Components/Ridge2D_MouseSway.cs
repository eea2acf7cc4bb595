using VeltoEngine;

/// An object that drifts with the pointer: a hundredth of a unit per pixel
/// away from the screen's centre.
public class Ridge2D_MouseSway : MonoBehaviour
{
    public Vector3 startPosition;

    void Start()
    {
        startPosition = transform.position;
    }

    void Update()
    {
        Vector3 centre = new Vector3(Screen.width / 2, Screen.height / 2, 0);
        transform.position = startPosition + (Input.mousePosition - centre) * 0.01f;
    }
}
