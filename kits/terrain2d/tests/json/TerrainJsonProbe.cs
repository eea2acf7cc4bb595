using System;
using System.Diagnostics;
using System.IO;
using System.Text;

/// The terrain kit's JSON reader with no engine: for each file, one line of
/// name, outcome (ok or the exception's type), milliseconds, whether the
/// written text reads back as the same text, and the written text in base64.
static class TerrainJsonProbe
{
    static int Main(string[] files)
    {
        foreach (string file in files)
        {
            string text = File.ReadAllText(file, new UTF8Encoding(false));
            string outcome = "ok", again = "-", written = "";
            Stopwatch clock = Stopwatch.StartNew();
            try
            {
                written = Ridge2D_Json.Parse(text).ToString();
            }
            catch (Exception e)
            {
                outcome = e.GetType().Name;
            }
            long milliseconds = clock.ElapsedMilliseconds;
            if (outcome == "ok")
            {
                try
                {
                    again = Ridge2D_Json.Parse(written).ToString() == written ? "same" : "differs";
                }
                catch (Exception e)
                {
                    again = e.GetType().Name;
                }
            }
            Console.WriteLine(Path.GetFileName(file) + " " + outcome + " " + milliseconds + " " + again + " " +
                              Convert.ToBase64String(Encoding.UTF8.GetBytes(written)));
        }
        return 0;
    }
}
