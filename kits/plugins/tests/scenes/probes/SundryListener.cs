using System.Collections;
using VeltoEngine;

/// A subscriber on an object the probe destroys: the guarded events must
/// skip it, the direct ones still call it.
public class SundryListener : MonoBehaviour
{
    public void HearLocal(IDictionary payload)
    {
        Debug.Log("sundry-probe dead-local called");
    }

    public void HearRemote(IDictionary payload)
    {
        Debug.Log("sundry-probe dead-remote called");
    }
}
