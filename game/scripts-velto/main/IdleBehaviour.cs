using VeltoEngine;

/// The second script assembly's one behaviour: it has no fields and does nothing.
public class IdleBehaviour : MonoBehaviour
{
    public IdleBehaviour()
    {
    }

    public static void Main()
    {
    }
}
