using VeltoEngine;

namespace Game
{
    /// The game controller's starter: a behaviour whose enabled switch says
    /// the run was started at once (the tutorial course).
    public class Starter : MonoBehaviour
    {
    }
}
