/// One property a TweenParms tweens: a public property or field of the
/// target, by name, with its end value (a plain value, or a ready-made
/// plug-in) and whether the value is added to the current one.
public class PropertyEntry
{
    public string name;
    public object endValue;
    public bool isRelative;

    public PropertyEntry(string name, object endValue, bool isRelative)
    {
        this.name = name;
        this.endValue = endValue;
        this.isRelative = isRelative;
    }
}
