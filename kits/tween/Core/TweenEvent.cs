/// What an event callback gets: the tween that fires, the parameters the
/// callback was registered with, and, for the plug-in-updated callback, the
/// plug-in. A new record for every delivery.
public class TweenEvent
{
    readonly ABSTweenComponent m_Tween;
    readonly object[] m_Parameters;
    readonly TweenPlugin m_Plugin;

    public TweenEvent(ABSTweenComponent tween, object[] parameters) : this(tween, parameters, null)
    {
    }

    public TweenEvent(ABSTweenComponent tween, object[] parameters, TweenPlugin plugin)
    {
        m_Tween = tween;
        m_Parameters = parameters;
        m_Plugin = plugin;
    }

    public ABSTweenComponent tween
    {
        get { return m_Tween; }
    }

    public object[] parameters
    {
        get { return m_Parameters; }
    }

    public TweenPlugin plugin
    {
        get { return m_Plugin; }
    }
}
