using Enums;
using VeltoEngine;

namespace Prizes
{
    /// Names the prize of one segment of the wheel.
    public class WheelSegment : MonoBehaviour
    {
        public PrizeKind kind;

        public PrizeKind Kind() { return kind; }
    }
}
