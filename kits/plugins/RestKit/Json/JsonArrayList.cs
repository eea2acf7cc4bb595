using System.Collections.Generic;

namespace RestKit
{
    /// The strategy engine's JSON array; its text form is its indented JSON.
    public class JsonArrayList : List<object>
    {
        public JsonArrayList()
        {
        }

        public JsonArrayList(int capacity) : base(capacity)
        {
        }

        public override string ToString()
        {
            string json = StrategyJson.Encode(this);
            string pretty = json == null ? null : JsonFormatter.PrettyPrint(json);
            return pretty ?? "";
        }
    }
}
