namespace VeltoEngine
{
    /// How a network view sends the state of what it observes.
    public enum NetworkStateSynchronization
    {
        Off = 0,
        ReliableDeltaCompressed = 1,
        Unreliable = 2
    }
}
