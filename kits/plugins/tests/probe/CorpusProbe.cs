using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Text;
using RestKit;

/// Runs JSON texts through the kit's two engines and the video-sharing codec and prints, per text and engine,
/// one line: the outcome, the milliseconds the decode took, the tagged tree,
/// what the writers make of it and what was logged.
static class CorpusProbe
{
    public static void Run(string[] files)
    {
        foreach (string file in files)
        {
            string text = File.ReadAllText(file, new UTF8Encoding(false));
            Print(file, "strategy", text);
            Print(file, "plain", text);
            Print(file, "reelcast", text);
        }
    }

    static void Print(string file, string engine, string text)
    {
        bool strategy = engine == "strategy";
        KitLog.lines.Clear();
        string outcome = "ok";
        string error = null;
        object value = null;
        Stopwatch clock = Stopwatch.StartNew();
        try
        {
            if (strategy)
            {
                value = JsonCodec.Decode(text);
                if (KitLog.lines.Count > 0)
                    outcome = "fail";
            }
            else if (engine == "reelcast")
                value = ReelcastJson.Decode(text);
            else
            {
                int failureIndex;
                value = PlainJsonParser.Parse(text, out failureIndex);
                if (failureIndex >= 0)
                    outcome = "fail";
            }
        }
        catch (Exception e)
        {
            outcome = "error";
            error = e.GetType().Name;
        }
        long milliseconds = clock.ElapsedMilliseconds;
        StringBuilder line = new StringBuilder();
        line.Append("{\"file\":").Append(TaggedJson.Quote(Path.GetFileName(file)));
        line.Append(",\"engine\":\"").Append(engine).Append("\",\"outcome\":\"").Append(outcome).Append('"');
        line.Append(",\"error\":").Append(TaggedJson.Quote(error));
        line.Append(",\"length\":").Append(text.Length);
        line.Append(",\"ms\":").Append(milliseconds);
        if (outcome == "ok")
        {
            line.Append(",\"tree\":").Append(TaggedJson.Tree(value));
            string encoded;
            if (engine == "reelcast")
                encoded = ReelcastJson.Encode(value);
            else
            {
                JsonCodec.useStrategyEngine = strategy;
                encoded = JsonCodec.Encode(value);
                JsonCodec.useStrategyEngine = true;
            }
            line.Append(",\"encoded\":").Append(TaggedJson.Quote(encoded));
            line.Append(",\"pretty\":").Append(TaggedJson.Quote(encoded == null ? null : JsonFormatter.PrettyPrint(encoded)));
        }
        List<string> log = new List<string>();
        foreach (string entry in KitLog.lines)
            log.Add(TaggedJson.Quote(entry));
        line.Append(",\"log\":[").Append(string.Join(",", log.ToArray())).Append("]}");
        Console.WriteLine(line.ToString());
    }
}
