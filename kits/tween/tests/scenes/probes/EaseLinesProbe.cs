using System.Collections.Generic;
using System.Text;
using VeltoEngine;

/// The ease lines of the plain-mono probe, printed by a script in the
/// player, a few hundred to a log entry.
public class EaseLinesProbe : MonoBehaviour
{
    void Start()
    {
        List<string> lines = EaseLines.Lines();
        StringBuilder chunk = new StringBuilder();
        for (int i = 0; i < lines.Count; ++i)
        {
            chunk.Append("ease-line ").Append(lines[i]).Append('\n');
            if (i % 500 == 499 || i == lines.Count - 1)
            {
                Debug.Log(chunk.ToString());
                chunk.Length = 0;
            }
        }
        Debug.Log("probe {\"done\": " + lines.Count + "}");
    }
}
