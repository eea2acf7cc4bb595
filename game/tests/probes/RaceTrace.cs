using Rider;
using VeltoEngine;

namespace GameProbes
{
    /// Logs the rider each fixed step and every touch that goes down or up,
    /// and touches nothing of the game: "RaceTrace step frame=N x=X y=Y
    /// grounded=G boosting=B" and "RaceTrace touch down|up frame=N". The
    /// race plan times its taps by these lines; it rides on the bootstrap
    /// object, which lives through every level.
    public class RaceTrace : MonoBehaviour
    {
        BodyMotion m_Motion;

        void FixedUpdate()
        {
            if (m_Motion == null)
            {
                GameObject rider = GameObject.Find("Rider");
                m_Motion = rider != null ? rider.GetComponent<BodyMotion>() : null;
                if (m_Motion == null)
                    return;
            }
            Vector2 p = m_Motion.Body.position;
            Debug.Log("RaceTrace step frame=" + Time.frameCount + " x=" +
                      p.x.ToString("F3", System.Globalization.CultureInfo.InvariantCulture) + " y=" +
                      p.y.ToString("F3", System.Globalization.CultureInfo.InvariantCulture) + " grounded=" +
                      (m_Motion.Grounded ? 1 : 0) + " boosting=" + (m_Motion.Boosting ? 1 : 0));
        }

        void Update()
        {
            for (int i = 0; i < Input.touchCount; i++)
            {
                TouchPhase phase = Input.GetTouch(i).phase;
                if (phase == TouchPhase.Began || phase == TouchPhase.Ended)
                    Debug.Log("RaceTrace touch " + (phase == TouchPhase.Began ? "down" : "up") + " frame=" +
                              Time.frameCount);
            }
        }
    }
}
