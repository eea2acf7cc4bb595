using VeltoEngine;

/// The library's one logger, filtered by Twine.warningLevel: 0 shows
/// nothing, 1 what is not marked verbose, 2 everything.
public static class TweenWarning
{
    const string Prefix = "Twine: ";

    public static void Log(string message)
    {
        Log(message, false);
    }

    public static void Log(string message, bool verbose)
    {
        if (Twine.warningLevel == 0 || (verbose && Twine.warningLevel != 2))
            return;
        Debug.LogWarning(Prefix + message);
    }
}
