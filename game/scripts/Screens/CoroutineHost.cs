using System.Collections;
using VeltoEngine;

namespace Screens
{
    /// Runs a coroutine for code that is not a behaviour, on a throw-away
    /// object that goes when the coroutine ends. The object is an ordinary
    /// scene object, so a level load ends its coroutine with it.
    public class CoroutineHost : MonoBehaviour
    {
        public static Coroutine Run(IEnumerator routine)
        {
            GameObject host = new GameObject(Literals.HostObjectName);
            return host.AddComponent<CoroutineHost>().StartAndDestroy(routine);
        }

        public Coroutine StartAndDestroy(IEnumerator routine)
        {
            return StartCoroutine(RunThenDestroy(routine));
        }

        IEnumerator RunThenDestroy(IEnumerator routine)
        {
            yield return StartCoroutine(routine);
            Destroy(gameObject);
        }
    }
}
