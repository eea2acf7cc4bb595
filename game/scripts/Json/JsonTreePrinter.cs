using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace Json
{
    /// A JSONObject tree into text, at once or in time slices. Strings and
    /// keys are written as they stand; compact text has no white space
    /// outside strings, and pretty text only characters the parser skips.
    static class JsonTreePrinter
    {
        /// Seven significant digits at most, exponent form from 1E+07 and up
        /// to 1E-05; the invariant culture, so a text saved under one culture
        /// reads back under another.
        public static string FormatNumber(float value)
        {
            return value.ToString(CultureInfo.InvariantCulture);
        }

        static void WriteNumber(float value, StringBuilder builder)
        {
            if (float.IsPositiveInfinity(value))
                builder.Append(Literals.PositiveInfinity);
            else if (float.IsNegativeInfinity(value))
                builder.Append(Literals.NegativeInfinity);
            else if (float.IsNaN(value))
                builder.Append(Literals.NotANumber);
            else
                builder.Append(FormatNumber(value));
        }

        static void Indent(StringBuilder builder, int depth)
        {
            for (int i = 0; i < depth; i++)
                builder.Append(Literals.Indent);
        }

        /// Appends a node that holds no children; false for a container.
        static bool WriteScalar(JSONObject node, StringBuilder builder)
        {
            switch (node.type)
            {
                case JSONObject.Type.Frozen:
                    builder.Append(node.text);
                    return true;
                case JSONObject.Type.String:
                    builder.Append('"').Append(node.text).Append('"');
                    return true;
                case JSONObject.Type.Number:
                    WriteNumber(node.number, builder);
                    return true;
                case JSONObject.Type.Bool:
                    builder.Append(node.flag ? Literals.True : Literals.False);
                    return true;
                case JSONObject.Type.Null:
                    builder.Append(Literals.Null);
                    return true;
                default:
                    return false;
            }
        }

        /// A node deeper than the printer goes is logged and stands as null,
        /// so its parent's text stays valid.
        static bool TooDeep(int depth, StringBuilder builder)
        {
            if (depth <= JSONObject.MaxDepth)
                return false;
            VeltoEngine.Debug.Log(Literals.TooDeepToPrint);
            builder.Append(Literals.Null);
            return true;
        }

        static void Open(JSONObject node, StringBuilder builder, bool pretty)
        {
            builder.Append(node.type == JSONObject.Type.Object ? '{' : '[');
            if (pretty && node.children.Count > 0)
                builder.Append(Literals.LineBreak);
        }

        static void BeginChild(JSONObject node, int index, int depth, StringBuilder builder, bool pretty)
        {
            if (pretty)
                Indent(builder, depth + 1);
            if (node.type == JSONObject.Type.Object)
                builder.Append('"').Append(node.keys[index]).Append("\":");
        }

        static void EndChild(StringBuilder builder, bool pretty)
        {
            builder.Append(',');
            if (pretty)
                builder.Append(Literals.LineBreak);
        }

        static void Close(JSONObject node, int depth, bool written, StringBuilder builder, bool pretty)
        {
            if (written)
                builder.Length -= pretty ? 2 : 1;
            if (pretty && node.children.Count > 0)
            {
                builder.Append(Literals.LineBreak);
                Indent(builder, depth);
            }
            builder.Append(node.type == JSONObject.Type.Object ? '}' : ']');
        }

        public static void Write(JSONObject node, int depth, StringBuilder builder, bool pretty)
        {
            if (TooDeep(depth, builder) || WriteScalar(node, builder))
                return;
            Open(node, builder, pretty);
            bool written = false;
            for (int i = 0; i < node.children.Count; i++)
            {
                JSONObject child = node.children[i];
                if (child == null)
                    continue;
                BeginChild(node, i, depth, builder, pretty);
                Write(child, depth + 1, builder, pretty);
                EndChild(builder, pretty);
                written = true;
            }
            Close(node, depth, written, builder, pretty);
        }

        static bool OverBudget()
        {
            return JSONObject.PrintClock.Elapsed.TotalSeconds > JSONObject.FrameBudget;
        }

        /// Scalars between two looks at the clock: reading it costs more than
        /// writing a number, and 32 of them take microseconds of the budget.
        const int kScalarsPerLook = 32;
        static int s_ScalarsSinceLook;

        static bool ScalarOverBudget()
        {
            if (++s_ScalarsSinceLook < kScalarsPerLook)
                return false;
            s_ScalarsSinceLook = 0;
            return OverBudget();
        }

        /// The writes of Write, with an empty step whenever the print clock
        /// has run past the frame budget at the start of a node. Scalar
        /// children are written in their parent's loop: an iterator per
        /// leaf would cost more than the printing.
        public static IEnumerable<object> WriteAsync(JSONObject node, int depth, StringBuilder builder, bool pretty)
        {
            if (TooDeep(depth, builder))
                yield break;
            if (OverBudget())
            {
                JSONObject.PrintClock.Reset();
                yield return null;
                JSONObject.PrintClock.Start();
            }
            if (WriteScalar(node, builder))
                yield break;
            Open(node, builder, pretty);
            bool written = false;
            for (int i = 0; i < node.children.Count; i++)
            {
                JSONObject child = node.children[i];
                if (child == null)
                    continue;
                BeginChild(node, i, depth, builder, pretty);
                if (child.IsContainer || depth + 1 > JSONObject.MaxDepth)
                {
                    foreach (object step in WriteAsync(child, depth + 1, builder, pretty))
                        yield return step;
                }
                else
                {
                    if (ScalarOverBudget())
                    {
                        JSONObject.PrintClock.Reset();
                        yield return null;
                        JSONObject.PrintClock.Start();
                    }
                    WriteScalar(child, builder);
                }
                EndChild(builder, pretty);
                written = true;
            }
            Close(node, depth, written, builder, pretty);
        }
    }
}
