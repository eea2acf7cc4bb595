using System;
using System.Collections.Generic;

namespace VeltoEngine
{
    /// The numbered operations, the key map that turns key events into them,
    /// the copy buffer, mouse selection and the field's drawing.
    public partial class TextEditor
    {
        public enum TextEditOp
        {
            MoveLeft, MoveRight, MoveUp, MoveDown, MoveLineStart, MoveLineEnd, MoveTextStart, MoveTextEnd,
            MovePageUp, MovePageDown, MoveGraphicalLineStart, MoveGraphicalLineEnd, MoveWordLeft, MoveWordRight,
            MoveParagraphForward, MoveParagraphBackward, MoveToStartOfNextWord, MoveToEndOfPreviousWord,
            SelectLeft, SelectRight, SelectUp, SelectDown, SelectTextStart, SelectTextEnd, SelectPageUp,
            SelectPageDown, ExpandSelectGraphicalLineStart, ExpandSelectGraphicalLineEnd, SelectGraphicalLineStart,
            SelectGraphicalLineEnd, SelectWordLeft, SelectWordRight, SelectToEndOfPreviousWord,
            SelectToStartOfNextWord, SelectParagraphBackward, SelectParagraphForward, Delete, Backspace,
            DeleteWordBack, DeleteWordForward, DeleteLineBack, Cut, Copy, Paste, SelectAll, SelectNone
        }

        static Dictionary<Event, TextEditOp> s_Keyactions;

        bool PerformOperation(TextEditOp operation)
        {
            switch (operation)
            {
                case TextEditOp.MoveLeft: MoveLeft(); break;
                case TextEditOp.MoveRight: MoveRight(); break;
                case TextEditOp.MoveUp: MoveUp(); break;
                case TextEditOp.MoveDown: MoveDown(); break;
                case TextEditOp.MoveLineStart: MoveLineStart(); break;
                case TextEditOp.MoveLineEnd: MoveLineEnd(); break;
                case TextEditOp.MoveTextStart: MoveTextStart(); break;
                case TextEditOp.MoveTextEnd: MoveTextEnd(); break;
                case TextEditOp.MoveGraphicalLineStart: MoveGraphicalLineStart(); break;
                case TextEditOp.MoveGraphicalLineEnd: MoveGraphicalLineEnd(); break;
                case TextEditOp.MoveWordLeft: MoveWordLeft(); break;
                case TextEditOp.MoveWordRight: MoveWordRight(); break;
                case TextEditOp.MoveParagraphForward: MoveParagraphForward(); break;
                case TextEditOp.MoveParagraphBackward: MoveParagraphBackward(); break;
                case TextEditOp.MoveToStartOfNextWord: MoveToStartOfNextWord(); break;
                case TextEditOp.MoveToEndOfPreviousWord: MoveToEndOfPreviousWord(); break;
                case TextEditOp.SelectLeft: SelectLeft(); break;
                case TextEditOp.SelectRight: SelectRight(); break;
                case TextEditOp.SelectUp: SelectUp(); break;
                case TextEditOp.SelectDown: SelectDown(); break;
                case TextEditOp.SelectTextStart: SelectTextStart(); break;
                case TextEditOp.SelectTextEnd: SelectTextEnd(); break;
                case TextEditOp.ExpandSelectGraphicalLineStart: ExpandSelectGraphicalLineStart(); break;
                case TextEditOp.ExpandSelectGraphicalLineEnd: ExpandSelectGraphicalLineEnd(); break;
                case TextEditOp.SelectGraphicalLineStart: SelectGraphicalLineStart(); break;
                case TextEditOp.SelectGraphicalLineEnd: SelectGraphicalLineEnd(); break;
                case TextEditOp.SelectWordLeft: SelectWordLeft(); break;
                case TextEditOp.SelectWordRight: SelectWordRight(); break;
                case TextEditOp.SelectToEndOfPreviousWord: SelectToEndOfPreviousWord(); break;
                case TextEditOp.SelectToStartOfNextWord: SelectToStartOfNextWord(); break;
                case TextEditOp.SelectParagraphBackward: SelectParagraphBackward(); break;
                case TextEditOp.SelectParagraphForward: SelectParagraphForward(); break;
                case TextEditOp.Delete: return Delete();
                case TextEditOp.Backspace: return Backspace();
                case TextEditOp.DeleteWordBack: return DeleteWordBack();
                case TextEditOp.DeleteWordForward: return DeleteWordForward();
                case TextEditOp.DeleteLineBack: return DeleteLineBack();
                case TextEditOp.Cut: return Cut();
                case TextEditOp.Copy: Copy(); break;
                case TextEditOp.Paste: return Paste();
                case TextEditOp.SelectAll: SelectAll(); break;
                case TextEditOp.SelectNone: SelectNone(); break;
                default:
                    Debug.Log("TextEditor: no handler for the operation " + operation);
                    break;
            }
            return false;
        }

        /// Runs an operation by its number, for scripts that drive the editor
        /// without key events.
        public bool PerformOperation(int operation)
        {
            return PerformOperation((TextEditOp)operation);
        }

        static void MapKey(string key, TextEditOp action)
        {
            s_Keyactions[Event.KeyboardEvent(key)] = action;
        }

        static void InitKeyActions()
        {
            if (s_Keyactions != null)
                return;
            s_Keyactions = new Dictionary<Event, TextEditOp>();
            MapKey("left", TextEditOp.MoveLeft);
            MapKey("right", TextEditOp.MoveRight);
            MapKey("up", TextEditOp.MoveUp);
            MapKey("down", TextEditOp.MoveDown);
            MapKey("#left", TextEditOp.SelectLeft);
            MapKey("#right", TextEditOp.SelectRight);
            MapKey("#up", TextEditOp.SelectUp);
            MapKey("#down", TextEditOp.SelectDown);
            MapKey("delete", TextEditOp.Delete);
            MapKey("backspace", TextEditOp.Backspace);
            MapKey("#backspace", TextEditOp.Backspace);
            int platform = (int)Application.platform;
            if (platform == 0 || platform == 1 || platform == 3 || platform == 4)
                MapDesktopKeys();
            else
                MapDeviceKeys();
        }

        static void MapDesktopKeys()
        {
            MapKey("%left", TextEditOp.MoveGraphicalLineStart);
            MapKey("%right", TextEditOp.MoveGraphicalLineEnd);
            MapKey("&left", TextEditOp.MoveWordLeft);
            MapKey("&right", TextEditOp.MoveWordRight);
            MapKey("&up", TextEditOp.MoveParagraphBackward);
            MapKey("&down", TextEditOp.MoveParagraphForward);
            MapKey("^left", TextEditOp.MoveGraphicalLineStart);
            MapKey("^right", TextEditOp.MoveGraphicalLineEnd);
            MapKey("^up", TextEditOp.MoveTextStart);
            MapKey("^down", TextEditOp.MoveTextEnd);
            MapKey("#home", TextEditOp.SelectTextStart);
            MapKey("#end", TextEditOp.SelectTextEnd);
            MapKey("#^left", TextEditOp.ExpandSelectGraphicalLineStart);
            MapKey("#^right", TextEditOp.ExpandSelectGraphicalLineEnd);
            MapKey("#^up", TextEditOp.SelectParagraphBackward);
            MapKey("#^down", TextEditOp.SelectParagraphForward);
            MapKey("#&left", TextEditOp.SelectWordLeft);
            MapKey("#&right", TextEditOp.SelectWordRight);
            MapKey("#&up", TextEditOp.SelectParagraphBackward);
            MapKey("#&down", TextEditOp.SelectParagraphForward);
            MapKey("#%left", TextEditOp.ExpandSelectGraphicalLineStart);
            MapKey("#%right", TextEditOp.ExpandSelectGraphicalLineEnd);
            MapKey("#%up", TextEditOp.SelectTextStart);
            MapKey("#%down", TextEditOp.SelectTextEnd);
            MapKey("%a", TextEditOp.SelectAll);
            MapKey("%x", TextEditOp.Cut);
            MapKey("%c", TextEditOp.Copy);
            MapKey("%v", TextEditOp.Paste);
            MapKey("^d", TextEditOp.Delete);
            MapKey("^h", TextEditOp.Backspace);
            MapKey("^b", TextEditOp.MoveLeft);
            MapKey("^f", TextEditOp.MoveRight);
            MapKey("^a", TextEditOp.MoveLineStart);
            MapKey("^e", TextEditOp.MoveLineEnd);
            MapKey("&delete", TextEditOp.DeleteWordForward);
            MapKey("&backspace", TextEditOp.DeleteWordBack);
            MapKey("%backspace", TextEditOp.DeleteLineBack);
        }

        static void MapDeviceKeys()
        {
            MapKey("home", TextEditOp.MoveGraphicalLineStart);
            MapKey("end", TextEditOp.MoveGraphicalLineEnd);
            MapKey("^left", TextEditOp.MoveWordLeft);
            MapKey("^right", TextEditOp.MoveWordRight);
            MapKey("^up", TextEditOp.MoveParagraphBackward);
            MapKey("^down", TextEditOp.MoveParagraphForward);
            MapKey("%left", TextEditOp.MoveToEndOfPreviousWord);
            MapKey("%right", TextEditOp.MoveToStartOfNextWord);
            MapKey("page up", TextEditOp.MoveParagraphBackward);
            MapKey("page down", TextEditOp.MoveParagraphForward);
            MapKey("#^left", TextEditOp.SelectToEndOfPreviousWord);
            MapKey("#^right", TextEditOp.SelectToStartOfNextWord);
            MapKey("#^up", TextEditOp.SelectParagraphBackward);
            MapKey("#^down", TextEditOp.SelectParagraphForward);
            MapKey("#home", TextEditOp.SelectGraphicalLineStart);
            MapKey("#end", TextEditOp.SelectGraphicalLineEnd);
            MapKey("^delete", TextEditOp.DeleteWordForward);
            MapKey("^backspace", TextEditOp.DeleteWordBack);
            MapKey("%backspace", TextEditOp.DeleteLineBack);
            MapKey("^a", TextEditOp.SelectAll);
            MapKey("^x", TextEditOp.Cut);
            MapKey("^c", TextEditOp.Copy);
            MapKey("^v", TextEditOp.Paste);
            MapKey("#delete", TextEditOp.Cut);
            MapKey("^insert", TextEditOp.Copy);
            MapKey("#insert", TextEditOp.Paste);
        }

        public bool HandleKeyEvent(Event e)
        {
            InitKeyActions();
            EventModifiers m = e.modifiers;
            e.modifiers &= ~EventModifiers.Numeric;
            TextEditOp op;
            if (s_Keyactions.TryGetValue(e, out op))
            {
                PerformOperation(op);
                e.modifiers = m;
                UpdateScrollOffset();
                return true;
            }
            e.modifiers = m;
            return false;
        }

        // ----- The copy buffer -----

        public void Copy()
        {
            if (!hasSelection || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = SelectedText;
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelection();
        }

        public bool Paste()
        {
            string pasted = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(pasted))
                return false;
            ReplaceSelection(pasted);
            return true;
        }

        public bool CanPaste()
        {
            string buffer = GUIUtility.systemCopyBuffer;
            return buffer != null && buffer.Length != 0;
        }

        // ----- Mouse selection -----

        int IndexUnder(Vector2 point)
        {
            return style.GetCursorStringIndex(position, content, point + scrollOffset);
        }

        public void MoveCursorToPosition(Vector2 cursorPosition)
        {
            selectIndex = IndexUnder(cursorPosition);
            Event current = Event.current;
            if (current == null || !current.shift)
                cursorIndex = selectIndex;
            ClampPos();
            UpdateScrollOffset();
        }

        public void MoveAltCursorToPosition(Vector2 cursorPosition)
        {
            altCursorIndex = IndexUnder(cursorPosition);
            ClampPos();
            UpdateScrollOffset();
        }

        public bool IsOverSelection(Vector2 cursorPosition)
        {
            int p = IndexUnder(cursorPosition);
            return p > Math.Min(cursorIndex, selectIndex) && p < Math.Max(cursorIndex, selectIndex);
        }

        public void MouseDragSelectsWholeWords(bool on)
        {
            m_DragSelectsWholeWords = on;
            m_DragAnchorIndex = cursorIndex;
        }

        public void DblClickSnap(DblClickSnapping snapping)
        {
            m_DoubleClickSnapping = snapping;
        }

        public void SelectToPosition(Vector2 cursorPosition)
        {
            int p = IndexUnder(cursorPosition);
            int length = text.Length;
            if (!m_DragSelectsWholeWords)
                cursorIndex = p;
            else if (m_DoubleClickSnapping == DblClickSnapping.WORDS)
            {
                if (length == 0)
                    cursorIndex = selectIndex = 0;
                else if (p < m_DragAnchorIndex)
                {
                    cursorIndex = FindEndOfClassification(p, -1);
                    selectIndex = FindEndOfClassification(m_DragAnchorIndex, 1);
                }
                else
                {
                    if (p >= length)
                        p = length - 1;
                    cursorIndex = FindEndOfClassification(p, 1);
                    selectIndex = FindEndOfClassification(m_DragAnchorIndex - 1, -1);
                }
            }
            else
            {
                int a = m_DragAnchorIndex;
                if (p < a)
                {
                    cursorIndex = p <= 0 ? 0 : AfterPreviousNewline(p - 2);
                    selectIndex = length == 0 ? 0 : LastNewlineAtOrBefore(a);
                    if (selectIndex < 0)
                        selectIndex = 0;
                }
                else
                {
                    if (p < length)
                    {
                        int next = text.IndexOf('\n', Math.Min(p + 1, length));
                        cursorIndex = next < 0 ? length : next + 1;
                    }
                    else
                        cursorIndex = length;
                    if (cursorIndex <= 0)
                        cursorIndex = length;
                    selectIndex = a < 2 ? 0 : AfterPreviousNewline(a - 2);
                }
            }
            UpdateScrollOffset();
        }

        int LastNewlineAtOrBefore(int from)
        {
            if (from >= text.Length)
                from = text.Length - 1;
            return from < 0 ? -1 : text.LastIndexOf('\n', from);
        }

        public void SelectCurrentWord()
        {
            ClearCursorPos();
            selectIndex = cursorIndex;
            int length = text.Length;
            if (length == 0)
                return;
            if (cursorIndex >= length)
                cursorIndex = length - 1;
            if (selectIndex >= length)
                --selectIndex;
            if (cursorIndex < selectIndex)
            {
                cursorIndex = FindEndOfClassification(cursorIndex, -1);
                selectIndex = FindEndOfClassification(selectIndex, 1);
            }
            else
            {
                cursorIndex = FindEndOfClassification(cursorIndex, 1);
                selectIndex = FindEndOfClassification(selectIndex, -1);
            }
            m_JustSelected = true;
            UpdateScrollOffset();
        }

        public void SelectCurrentParagraph()
        {
            ClearCursorPos();
            int length = text.Length;
            if (cursorIndex < length)
            {
                int next = text.IndexOf('\n', cursorIndex);
                cursorIndex = next < 0 ? length : next + 1;
            }
            if (selectIndex != 0)
                selectIndex = AfterPreviousNewline(selectIndex - 1);
            UpdateScrollOffset();
        }

        public void MoveSelectionToAltCursor()
        {
            if (altCursorIndex == -1)
                return;
            int p = altCursorIndex;
            string selected = SelectedText;
            text = text.Insert(p, selected);
            if (p < cursorIndex)
            {
                cursorIndex += selected.Length;
                selectIndex += selected.Length;
            }
            DeleteSelection();
            selectIndex = cursorIndex = p;
            ClearCursorPos();
            UpdateScrollOffset();
        }

        // ----- Drawing -----

        public void DrawCursor(string newText)
        {
            string oldText = text;
            int cursor = cursorIndex;
            string composition = Input.compositionString;
            if (string.IsNullOrEmpty(composition))
                content.text = newText;
            else
            {
                content.text = newText.Substring(0, cursorIndex) + composition + newText.Substring(selectIndex);
                cursor += composition.Length;
            }
            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height),
                                                              content, cursor);
            Vector2 offset = style.contentOffset;
            style.contentOffset = offset - scrollOffset;
            style.Internal_clipOffset = scrollOffset;
            Input.compositionCursorPos = graphicalCursorPos + new Vector2(position.x, position.y + style.lineHeight) -
                                         scrollOffset;
            if (string.IsNullOrEmpty(composition))
                style.DrawWithTextSelection(position, content, controlID, cursorIndex, selectIndex);
            else
                style.DrawWithTextSelection(position, content, controlID, cursorIndex,
                                            cursorIndex + composition.Length, true);
            if (altCursorIndex != -1)
                style.DrawCursor(position, content, controlID, altCursorIndex);
            style.contentOffset = offset;
            style.Internal_clipOffset = Vector2.zero;
            content.text = oldText;
        }
    }
}
