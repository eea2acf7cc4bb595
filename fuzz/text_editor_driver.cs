using System;
using VeltoEngine;

namespace TextEditorFuzz
{
    /// Reads an input as a start text, a cursor and a selection anchor, then
    /// a program of the editor's text operations (the moves, selections,
    /// deletions, typing, undo). After every operation both indices must lie
    /// in the text, and only the editing operations may change it. The
    /// operations that need a style's layout (the vertical and graphical
    /// moves) are left to the editor's table test.
    public static class Driver
    {
        const string kAlphabet = "ab Z9 \n.,-_\u00e9\t";
        const int MaxOperations = 512;
        static string s_Fault = "";

        public static void Setup() {}

        public static string Fault() { return s_Fault; }

        public static int Run(byte[] data)
        {
            int at = 0;
            Func<int> next = () => at < data.Length ? data[at++] : 0;
            int length = next() % 40;
            char[] start = new char[length];
            for (int i = 0; i < length; ++i)
                start[i] = kAlphabet[next() % kAlphabet.Length];
            TextEditor editor = new TextEditor();
            editor.content = new GUIContent(new string(start));
            editor.multiline = (next() & 1) != 0;
            editor.cursorIndex = next() % (length + 1);
            editor.selectIndex = next() % (length + 1);
            for (int step = 0; step < MaxOperations && at < data.Length; ++step)
            {
                int code = next();
                string before = editor.content.text ?? "";
                bool edits = Apply(editor, code, next);
                string after = editor.content.text ?? "";
                if (editor.cursorIndex < 0 || editor.cursorIndex > after.Length || editor.selectIndex < 0 ||
                    editor.selectIndex > after.Length)
                {
                    s_Fault = "operation " + (code % 34) + " left the indices " + editor.cursorIndex + ", " +
                              editor.selectIndex + " outside a text of " + after.Length;
                    return 1;
                }
                if (!edits && after != before)
                {
                    s_Fault = "operation " + (code % 34) + " changed the text without editing it";
                    return 1;
                }
            }
            return 0;
        }

        /// True for the operations that may change the text.
        static bool Apply(TextEditor editor, int code, Func<int> next)
        {
            switch (code % 34)
            {
                case 0: editor.MoveLeft(); return false;
                case 1: editor.MoveRight(); return false;
                case 2: editor.MoveLineStart(); return false;
                case 3: editor.MoveLineEnd(); return false;
                case 4: editor.MoveTextStart(); return false;
                case 5: editor.MoveTextEnd(); return false;
                case 6: editor.MoveParagraphForward(); return false;
                case 7: editor.MoveParagraphBackward(); return false;
                case 8: editor.MoveWordRight(); return false;
                case 9: editor.MoveWordLeft(); return false;
                case 10: editor.MoveToStartOfNextWord(); return false;
                case 11: editor.MoveToEndOfPreviousWord(); return false;
                case 12: editor.SelectLeft(); return false;
                case 13: editor.SelectRight(); return false;
                case 14: editor.SelectTextStart(); return false;
                case 15: editor.SelectTextEnd(); return false;
                case 16: editor.SelectWordRight(); return false;
                case 17: editor.SelectWordLeft(); return false;
                case 18: editor.SelectToStartOfNextWord(); return false;
                case 19: editor.SelectToEndOfPreviousWord(); return false;
                case 20: editor.SelectParagraphForward(); return false;
                case 21: editor.SelectParagraphBackward(); return false;
                case 22: editor.SelectAll(); return false;
                case 23: editor.SelectNone(); return false;
                case 24: editor.SaveBackup(); return false;
                case 25: editor.Delete(); return true;
                case 26: editor.Backspace(); return true;
                case 27: editor.DeleteWordBack(); return true;
                case 28: editor.DeleteWordForward(); return true;
                case 29: editor.DeleteLineBack(); return true;
                case 30: editor.Insert(kAlphabet[next() % kAlphabet.Length]); return true;
                case 31: editor.ReplaceSelection(next() % 3 == 0 ? "" : "x\ny"); return true;
                case 32: editor.Undo(); return true;
                default:
                    // A text set from outside, shorter or longer than the
                    // indices, which the text field then clamps.
                    editor.content.text = new string('w', next() % 12);
                    editor.cursorIndex = Math.Min(editor.cursorIndex, editor.content.text.Length);
                    editor.selectIndex = Math.Min(editor.selectIndex, editor.content.text.Length);
                    return true;
            }
        }
    }
}
