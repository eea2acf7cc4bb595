namespace VeltoEngine
{
    /// The network identity and state synchronisation of a game object.
    public sealed class NetworkView : Behaviour
    {
    }
}
