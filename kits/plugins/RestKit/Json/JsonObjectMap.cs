using System.Collections.Generic;

namespace RestKit
{
    /// The strategy engine's JSON object: members in first-insertion order;
    /// its text form is its indented JSON.
    public class JsonObjectMap : Dictionary<string, object>
    {
        public override string ToString()
        {
            string json = StrategyJson.Encode(this);
            string pretty = json == null ? null : JsonFormatter.PrettyPrint(json);
            return pretty ?? "";
        }
    }
}
