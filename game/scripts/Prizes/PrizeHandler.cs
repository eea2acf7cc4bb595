using Enums;
using Signals;
using VeltoEngine;

namespace Prizes
{
    /// Placeholder of the prize handler (this later slice): the two
    /// signals the rider listens to and the kind the timer reads.
    public class PrizeHandler : MonoBehaviour
    {
        public static readonly Signal EffectStarted = new Signal(typeof(PrizeKind));
        public static readonly Signal EffectEnded = new Signal(typeof(PrizeKind));
        /// The prize whose effect is running; None when none.
        public static PrizeKind ActiveKind;
    }
}
