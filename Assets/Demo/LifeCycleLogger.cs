using VeltoEngine;

namespace Demo
{
    /// Logs every life-cycle message the engine sends a script, with the
    /// object's name, so a run shows their order.
    public class LifeCycleLogger : MonoBehaviour
    {
        // Read once: at shutdown the game object may go before its scripts.
        string m_ObjectName = "?";

        void Log(string message)
        {
            Debug.Log("LifeCycle: " + m_ObjectName + " " + message);
        }

        void Awake()
        {
            m_ObjectName = gameObject.name;
            Log("Awake");
        }

        void OnEnable() { Log("OnEnable"); }
        void Start() { Log("Start"); }
        void OnApplicationPause(bool paused) { Log("OnApplicationPause " + (paused ? "true" : "false")); }
        void OnApplicationFocus(bool focused) { Log("OnApplicationFocus " + (focused ? "true" : "false")); }
        void OnApplicationQuit() { Log("OnApplicationQuit"); }
        void OnDisable() { Log("OnDisable"); }
        void OnDestroy() { Log("OnDestroy"); }
    }
}
