namespace Services
{
    /// Placeholder, filled by The game III (the services' state): the
    /// constructor the bootstrap calls, setting nothing up yet.
    public class ServicesState
    {
    }
}
