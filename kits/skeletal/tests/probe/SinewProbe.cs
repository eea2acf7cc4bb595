using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using Sinew;

/// Drives the skeletal runtime with no engine, for the Python oracle.
///   --doc FILE [--scale S] [--skin NAME] [--default-mix S] [--mix A:B:S]...
///     [--set NAME[:once]] [--add NAME:DELAY[:once]]... [--at T:COMMAND]...
///     --times T0,T1,...  (a "..." between two times continues their step)
///   --read DIR       prints each document's reading result: ok or the error kind
///   --summary FILE   prints what was read: bones, slots, skins, timeline keys
///   --checks [DIR]   runs the reader, container and atlas checks (the atlas
///                    fixture two-pages.atlas in DIR); exit 1 on a failure
/// A COMMAND of --at runs right after the pose of time T: set:NAME[:once],
/// add:NAME:DELAY[:once], skin:NAME, clear, attach:SLOT:NAME, setup,
/// mix:WEIGHT (the current entry's), x:BONE:VALUE.
static class SinewProbe
{
    static int Main(string[] args)
    {
        System.Threading.Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
        try
        {
            if (args.Length >= 2 && args[0] == "--read") return ReadCases.Run(args[1]);
            if (args.Length >= 2 && args[0] == "--summary") return ReadCases.Summary(args[1]);
            if (args.Length >= 1 && args[0] == "--checks") return ProbeChecks.Run(args.Length > 1 ? args[1] : null);
            return new PoseRun(args).Run();
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e);
            return 2;
        }
    }

    public static float ParseFloat(string s) { return float.Parse(s, CultureInfo.InvariantCulture); }
}
