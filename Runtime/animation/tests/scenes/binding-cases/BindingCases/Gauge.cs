using VeltoEngine;

namespace BindingCases
{
    /// A script whose float field the clip animates.
    public class Gauge : MonoBehaviour
    {
        public float level;
    }
}
