using System;
using System.Globalization;
using System.Threading;

/// The REST kit's engine-free probe: the JSON codec, the object mapping,
/// the kit's utilities and the OAuth signer, run by the Python checkers.
///   RestKitProbe.exe corpus FILE...      tagged trees of JSON texts
///   RestKitProbe.exe oauth CASES [URL]   signed headers, token exchanges
///   RestKitProbe.exe checks              the mapping and utility checks
static class ProbeMain
{
    static int Main(string[] args)
    {
        if (args.Length > 0 && args[0] == "--culture")
        {
            Thread.CurrentThread.CurrentCulture = new CultureInfo(args[1]);
            string[] rest = new string[args.Length - 2];
            Array.Copy(args, 2, rest, 0, rest.Length);
            args = rest;
        }
        string[] operands = new string[Math.Max(0, args.Length - 1)];
        if (args.Length > 1)
            Array.Copy(args, 1, operands, 0, operands.Length);
        switch (args.Length > 0 ? args[0] : "")
        {
            case "corpus":
                CorpusProbe.Run(operands);
                return 0;
            case "oauth":
                return OAuthProbe.Run(operands);
            case "checks":
                return KitChecks.Run();
        }
        Console.Error.WriteLine("usage: RestKitProbe.exe [--culture NAME] corpus FILE... | oauth CASES [URL] | checks");
        return 2;
    }
}
