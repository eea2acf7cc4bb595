using System;
using VeltoEngine;

/// A camera that scrolls right ever faster and restarts the run when its
/// target falls off the left edge of the view.
public class Ridge2D_ScrollingCamera : MonoBehaviour
{
    public GameObject target;
    public float maxLag;
    public float viewWidth;
    public float scrollX;

    void Start()
    {
        if (target == null || Camera.main == null)
            return;
        float d = Mathf.Abs(target.transform.position.z - transform.position.z);
        float height = 2 * d * Mathf.Tan(Camera.main.fieldOfView * 0.5f * 0.017453292f);
        viewWidth = height * Camera.main.aspect;
    }

    void Update()
    {
        if (target == null)
            return;
        if (target.transform.position.x < scrollX - viewWidth / 2)
        {
            target.transform.position = new Vector3(0, 9, 0);
            transform.position = new Vector3(0, 9, transform.position.z);
            scrollX = 0;
        }
        scrollX += 2 * (float)Math.Log(scrollX + 1) * Time.deltaTime;
        if (scrollX + maxLag < target.transform.position.x)
            scrollX = target.transform.position.x - maxLag;
        transform.position = new Vector3(scrollX, target.transform.position.y, transform.position.z);
    }
}
