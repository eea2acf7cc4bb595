using System;
using System.IO;
using VeltoEngine;

namespace GUILayoutCheck
{
    /// Runs the rows of the text editor's case table on a TextEditor, in
    /// the first repaint: each row's start text, cursor and select index, then
    /// an operation by name or a key event by description; prints the text,
    /// cursor, select index and copy buffer after it. Then clicks at the x
    /// positions the check gives and double-clicks a word. The rows come from
    /// the file named by VELTO_TEXT_EDITOR_CASES, one per line, tab-separated.
    public class TextEditorCases : MonoBehaviour
    {
        bool m_Done;

        static string Unescape(string s)
        {
            return s.Replace("\\n", "\n").Replace("\\t", "\t").Replace("\\r", "\r").Replace("\\e", "").Replace("\\\\", "\\");
        }

        static string Escape(string s)
        {
            return (s ?? "").Replace("\\", "\\\\").Replace("\n", "\\n").Replace("\t", "\\t").Replace("\r", "\\r");
        }

        static TextEditor NewEditor(string text, int cursor, int select)
        {
            TextEditor editor = new TextEditor();
            editor.style = new GUIStyle();
            editor.position = new Rect(0, 0, 4000, 400);
            editor.multiline = true;
            // An ID that never has keyboard control, so ClampPos never focuses it.
            editor.controlID = 987654;
            editor.content.text = text;
            editor.cursorIndex = cursor;
            editor.selectIndex = select;
            return editor;
        }

        static void Run(TextEditor editor, string op)
        {
            if (op.StartsWith("Replace:"))
                editor.ReplaceSelection(op.Substring(8));
            else if (op.StartsWith("Alt:"))
            {
                editor.altCursorIndex = int.Parse(op.Substring(4));
                editor.MoveSelectionToAltCursor();
            }
            else if (op == "SelectCurrentWord")
                editor.SelectCurrentWord();
            else if (op == "SelectCurrentParagraph")
                editor.SelectCurrentParagraph();
            else
                editor.PerformOperation((int)(TextEditor.TextEditOp)Enum.Parse(typeof(TextEditor.TextEditOp), op));
        }

        void OnGUI()
        {
            if (m_Done || Event.current.type != EventType.Repaint)
                return;
            m_Done = true;
            string path = Environment.GetEnvironmentVariable("VELTO_TEXT_EDITOR_CASES");
            if (string.IsNullOrEmpty(path))
                return;
            Fuzz();
            string[] lines = File.ReadAllLines(path);
            for (int i = 0; i < lines.Length; ++i)
            {
                string[] f = lines[i].Split('\t');
                if (f[0] == "click")
                {
                    Click(f);
                    continue;
                }
                TextEditor editor = NewEditor(Unescape(f[1]), int.Parse(f[2]), int.Parse(f[3]));
                GUIUtility.systemCopyBuffer = Unescape(f[6]);
                editor.isPasswordField = f[7] == "1";
                bool handled = true;
                if (f[4].Length != 0)
                    Run(editor, f[4]);
                else
                    handled = editor.HandleKeyEvent(Event.KeyboardEvent(Unescape(f[5])));
                Debug.Log("TextEditorCase: " + f[0] + " " + Escape(editor.content.text) + "\t" + editor.cursorIndex +
                          " " + editor.selectIndex + " " + handled + "\t" + Escape(GUIUtility.systemCopyBuffer));
            }
        }

        /// Random operation sequences on random texts: the indices stay inside
        /// the text after every operation, and only the editing operations
        /// change the text.
        static void Fuzz()
        {
            System.Random random = new System.Random(57);
            const string alphabet = "ab c,\n\t'9 -";
            int violations = 0, operations = 0;
            for (int sequence = 0; sequence < 200; ++sequence)
            {
                char[] chars = new char[random.Next(0, 24)];
                for (int i = 0; i < chars.Length; ++i)
                    chars[i] = alphabet[random.Next(alphabet.Length)];
                string start = new string(chars);
                TextEditor editor = NewEditor(start, random.Next(0, start.Length + 1), random.Next(0, start.Length + 1));
                for (int step = 0; step < 40; ++step)
                {
                    int op = random.Next(0, 46);
                    TextEditor.TextEditOp kind = (TextEditor.TextEditOp)op;
                    if (kind == TextEditor.TextEditOp.MovePageUp || kind == TextEditor.TextEditOp.MovePageDown ||
                        kind == TextEditor.TextEditOp.SelectPageUp || kind == TextEditor.TextEditOp.SelectPageDown)
                        continue;
                    string before = editor.content.text;
                    editor.PerformOperation(op);
                    ++operations;
                    string after = editor.content.text;
                    bool edits = kind >= TextEditor.TextEditOp.Delete && kind <= TextEditor.TextEditOp.Paste &&
                                 kind != TextEditor.TextEditOp.Copy;
                    bool inside = editor.cursorIndex >= 0 && editor.cursorIndex <= after.Length &&
                                  editor.selectIndex >= 0 && editor.selectIndex <= after.Length;
                    if (!inside || (!edits && after != before))
                    {
                        if (violations < 5)
                            Debug.Log("TextEditorFuzz: violation " + kind + " on '" + Escape(before) + "' gave '" +
                                      Escape(after) + "' " + editor.cursorIndex + " " + editor.selectIndex);
                        ++violations;
                    }
                }
            }
            Debug.Log("TextEditorFuzz: " + operations + " operations, " + violations + " violations");
        }

        /// A click at x on a line of text: the index under it; then a double
        /// click there selects the word.
        static void Click(string[] f)
        {
            TextEditor editor = NewEditor(Unescape(f[1]), 0, 0);
            float x = float.Parse(f[2], System.Globalization.CultureInfo.InvariantCulture);
            float y = float.Parse(f[3], System.Globalization.CultureInfo.InvariantCulture);
            editor.MoveCursorToPosition(new Vector2(x, y));
            int clicked = editor.cursorIndex;
            editor.SelectCurrentWord();
            Debug.Log("TextEditorClick: " + f[2] + " " + clicked + " " + editor.selectIndex + " " + editor.cursorIndex);
        }
    }
}
