using Enums;
using Signals;
using VeltoEngine;

namespace Prizes
{
    /// Placeholder of the prize wheel (built in this later slice):
    /// only the signal sent with the prize won.
    public class PrizeWheel : MonoBehaviour
    {
        public static readonly Signal PrizeWon = new Signal(typeof(PrizeKind));
    }
}
