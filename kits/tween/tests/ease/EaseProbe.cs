using System;
using System.Collections.Generic;

/// The library's ease table, loop remainder and member accessors under plain
/// mono, with no engine: prints the ease and remainder lines for ease_table.py, then checks the
/// accessors and exits 1 when one fails.
public static class EaseProbe
{
    public static int Main(string[] arguments)
    {
        foreach (string line in EaseLines.Lines())
            Console.WriteLine(line);
        foreach (string line in RemainderLines.Lines())
            Console.WriteLine(line);
        List<string> failures = AccessorChecks.Run();
        foreach (string failure in failures)
            Console.Error.WriteLine("accessor check failed: " + failure);
        return failures.Count == 0 ? 0 : 1;
    }
}
