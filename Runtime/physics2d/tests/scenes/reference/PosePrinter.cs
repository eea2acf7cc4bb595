using System.Globalization;
using VeltoEngine;

namespace Physics2DReference
{
    /// Prints the pose of every 2D body every 50 fixed steps, from step 0 to
    /// step 500, then quits: "pose <step> <name> <x> <y> <angle>" with the
    /// floats round-trippable.
    public class PosePrinter : MonoBehaviour
    {
        int fixedUpdates;
        Rigidbody2D[] bodies;

        void Start()
        {
            Object[] found = FindObjectsOfType(typeof(Rigidbody2D));
            bodies = new Rigidbody2D[found.Length];
            for (int i = 0; i < found.Length; ++i)
                bodies[i] = (Rigidbody2D)found[i];
            System.Array.Sort(bodies, (a, b) => string.CompareOrdinal(a.name, b.name));
        }

        // A fixed update runs before the step of its fixed step: the n-th sees n - 1 steps done.
        void FixedUpdate()
        {
            int steps = fixedUpdates++;
            if (steps % 50 != 0)
                return;
            foreach (Rigidbody2D body in bodies)
            {
                Vector2 position = body.position;
                Debug.Log("pose " + steps + " " + body.name + " " + R(position.x) + " " + R(position.y) + " " +
                          R(body.rotation));
            }
            if (steps == 500)
                Application.Quit();
        }

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }
    }
}
