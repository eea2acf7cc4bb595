using VeltoEngine;

namespace RestKit
{
    /// Runs the REST clients' request coroutines on their persistent host
    /// object; destroying it stops them, and their handlers never run.
    public class RestRequestRunner : MonoBehaviour
    {
    }
}
