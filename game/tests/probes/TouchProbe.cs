using Signals;
using Touches;
using VeltoEngine;

namespace GameProbes
{
    /// The rider's two touch zones over an orthographic camera: zone A the
    /// left half of the view, zone B the right half, a touch reader over
    /// every layer. Logs each action with the frame it came in, and the
    /// screen size once.
    public class TouchProbe : MonoBehaviour
    {
        void Awake()
        {
            GameObject eye = new GameObject("Eye");
            eye.transform.position = new Vector3(0f, 0f, -10f);
            VeltoEngine.Camera view = eye.AddComponent<VeltoEngine.Camera>();
            view.orthographic = true;
            view.orthographicSize = 10f;
            GameObject zones = new GameObject("Zones");
            zones.SetActive(false);
            TouchZones relay = zones.AddComponent<TouchZones>();
            relay.zoneA = Zone("ZoneA", -50f);
            relay.zoneB = Zone("ZoneB", 50f);
            zones.SetActive(true);
            TouchInput reader = new GameObject("Reader").AddComponent<TouchInput>();
            reader.worldCamera = view;
            reader.layerMask = ~0;
            TouchZones.ActionA.AddListener(gameObject, nameof(OnActionA));
            TouchZones.ActionB.AddListener(gameObject, nameof(OnActionB));
            Debug.Log("Touch screen " + Screen.width + " " + Screen.height);
        }

        static Collider2D Zone(string name, float x)
        {
            GameObject zone = new GameObject(name);
            zone.transform.position = new Vector3(x, 0f, 0f);
            BoxCollider2D box = zone.AddComponent<BoxCollider2D>();
            box.size = new Vector2(100f, 1000f);
            return box;
        }

        void OnActionA() { Debug.Log("Touch action A frame=" + Time.frameCount); }
        void OnActionB(bool pressed) { Debug.Log("Touch action B " + pressed + " frame=" + Time.frameCount); }
    }
}
