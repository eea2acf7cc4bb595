using VeltoEngine;
using Random = VeltoEngine.Random;

/// A 3D body pushed sideways every update; it destroys itself past x 30.
public class Ridge2D_PushedBody : MonoBehaviour
{
    public float force = 7.0f;

    const float kFarX = 30;

    void Start()
    {
        GetComponent<Rigidbody>().velocity = new Vector3(0, Random.value * 2, 0);
    }

    void Update()
    {
        GetComponent<Rigidbody>().AddForceAtPosition(new Vector3(force, 2, 0), transform.position, ForceMode.Force);
        if (transform.position.x > kFarX)
            Destroy(gameObject);
    }
}
