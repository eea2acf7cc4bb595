using System;

namespace VeltoEngine
{
    /// The editing state of one text field: its text, the cursor and the
    /// selection's anchor (indices between UTF-16 units), the scroll offset
    /// of the text inside the field and one level of undo.
    public partial class TextEditor
    {
        public TouchScreenKeyboard keyboardOnScreen;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        internal string savedText;
        public int cursorIndex;
        public int selectIndex;
        public int controlID;
        public Rect position;
        public bool multiline;
        public bool isPasswordField;
        public bool hasFocus;
        public Vector2 scrollOffset;
        internal bool textHeightChanged;
        public Vector2 graphicalCursorPos;
        public Vector2 graphicalSelectCursorPos;
        bool m_DragSelectsWholeWords;
        int m_DragAnchorIndex;
        DblClickSnapping m_DoubleClickSnapping;
        bool m_JustSelected;
        public int altCursorIndex = -1;
        int m_SavedCursorIndex;
        int m_SavedSelectIndex;

        public enum DblClickSnapping : byte
        {
            WORDS = 0,
            PARAGRAPHS = 1
        }

        internal enum CharacterType
        {
            LetterLike = 0,
            Symbol = 1,
            Symbol2 = 2,
            WhiteSpace = 3
        }

        string text { get { return content.text ?? string.Empty; } set { content.text = value; } }

        // ----- Focus, clamping, backup -----

        public void OnFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void OnLostFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        internal void ClampPos()
        {
            int keyboard = GUIUtility.keyboardControl;
            if (hasFocus && controlID != keyboard)
            {
                hasFocus = false;
                scrollOffset = Vector2.zero;
            }
            if (!hasFocus && controlID == keyboard)
                OnFocus();
            int length = text.Length;
            cursorIndex = cursorIndex < 0 ? 0 : cursorIndex > length ? length : cursorIndex;
            selectIndex = selectIndex < 0 ? 0 : selectIndex > length ? length : selectIndex;
            if (altCursorIndex > length)
                altCursorIndex = length;
        }

        public void ClearCursorPos() { altCursorIndex = -1; }

        public void SaveBackup()
        {
            savedText = text;
            m_SavedCursorIndex = cursorIndex;
            m_SavedSelectIndex = selectIndex;
        }

        public void Undo()
        {
            text = savedText;
            cursorIndex = m_SavedCursorIndex;
            selectIndex = m_SavedSelectIndex;
            UpdateScrollOffset();
        }

        /// Forgets the saved copy and the text, so that nothing of a password
        /// stays in the editor once the field loses keyboard control.
        internal void ForgetText()
        {
            savedText = null;
            content.text = string.Empty;
            cursorIndex = selectIndex = 0;
            m_SavedCursorIndex = m_SavedSelectIndex = 0;
        }

        public void UpdateScrollOffsetIfNeeded()
        {
            if (!textHeightChanged)
                return;
            UpdateScrollOffset();
            textHeightChanged = false;
        }

        // ----- Selection -----

        public bool hasSelection { get { return cursorIndex != selectIndex; } }

        public string SelectedText
        {
            get
            {
                int length = text.Length;
                if (cursorIndex > length)
                    cursorIndex = length;
                if (selectIndex > length)
                    selectIndex = length;
                if (cursorIndex == selectIndex)
                    return string.Empty;
                int from = Math.Min(cursorIndex, selectIndex), to = Math.Max(cursorIndex, selectIndex);
                return text.Substring(from, to - from);
            }
        }

        public bool DeleteSelection()
        {
            int length = text.Length;
            if (cursorIndex > length)
                cursorIndex = length;
            if (selectIndex > length)
                selectIndex = length;
            if (cursorIndex == selectIndex)
                return false;
            int from = Math.Min(cursorIndex, selectIndex), to = Math.Max(cursorIndex, selectIndex);
            text = text.Substring(0, from) + text.Substring(to);
            cursorIndex = selectIndex = from;
            ClearCursorPos();
            return true;
        }

        public void ReplaceSelection(string replace)
        {
            DeleteSelection();
            text = text.Insert(cursorIndex, replace);
            selectIndex = cursorIndex += replace.Length;
            ClearCursorPos();
            UpdateScrollOffset();
            textHeightChanged = true;
        }

        public void Insert(char c) { ReplaceSelection(c.ToString()); }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = text.Length;
            ClearCursorPos();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            ClearCursorPos();
        }

        // ----- Deleting -----

        public bool Delete()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            if (cursorIndex < text.Length)
            {
                text = text.Remove(cursorIndex, 1);
                return true;
            }
            return false;
        }

        public bool Backspace()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            if (cursorIndex < 1)
                return false;
            text = text.Remove(cursorIndex - 1, 1);
            selectIndex = cursorIndex = cursorIndex - 1;
            ClearCursorPos();
            return true;
        }

        public bool DeleteWordBack()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            int p = FindEndOfPreviousWord(cursorIndex);
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            selectIndex = cursorIndex = p;
            return true;
        }

        public bool DeleteWordForward()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            int p = FindStartOfNextWord(cursorIndex);
            if (cursorIndex >= text.Length)
                return false;
            text = text.Remove(cursorIndex, p - cursorIndex);
            return true;
        }

        public bool DeleteLineBack()
        {
            if (hasSelection)
            {
                DeleteSelection();
                return true;
            }
            int p = cursorIndex == 0 ? -1 : text.LastIndexOf('\n', cursorIndex - 1);
            p = p < 0 ? 0 : p + 1;
            if (p == cursorIndex)
                return false;
            text = text.Remove(p, cursorIndex - p);
            selectIndex = cursorIndex = p;
            return true;
        }

        // ----- Cursor moves -----

        public void MoveLeft()
        {
            if (!hasSelection)
            {
                if (--cursorIndex < 0)
                    cursorIndex = 0;
            }
            else
                cursorIndex = selectIndex = Math.Min(cursorIndex, selectIndex);
            selectIndex = cursorIndex;
            ClearCursorPos();
            UpdateScrollOffset();
        }

        public void MoveRight()
        {
            ClearCursorPos();
            if (!hasSelection)
            {
                ++cursorIndex;
                ClampPos();
                selectIndex = cursorIndex;
            }
            else
                cursorIndex = selectIndex = Math.Max(cursorIndex, selectIndex);
            UpdateScrollOffset();
        }

        public void MoveUp()
        {
            cursorIndex = selectIndex = Math.Max(cursorIndex, selectIndex);
            GrabGraphicalCursorPos();
            graphicalCursorPos.y -= 1;
            cursorIndex = selectIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
            if (cursorIndex <= 0)
                ClearCursorPos();
            UpdateScrollOffset();
        }

        public void MoveDown()
        {
            cursorIndex = selectIndex = Math.Min(cursorIndex, selectIndex);
            GrabGraphicalCursorPos();
            graphicalCursorPos.y += style.lineHeight + 5;
            cursorIndex = selectIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
            if (cursorIndex == text.Length)
                ClearCursorPos();
            UpdateScrollOffset();
        }

        public void MoveLineStart()
        {
            int p = Math.Min(cursorIndex, selectIndex);
            int newline = p == 0 ? -1 : text.LastIndexOf('\n', p - 1);
            cursorIndex = selectIndex = newline < 0 ? 0 : newline + 1;
            if (cursorIndex == 0)
                UpdateScrollOffset();
        }

        public void MoveLineEnd()
        {
            int p = Math.Max(cursorIndex, selectIndex);
            int newline = text.IndexOf('\n', p);
            cursorIndex = selectIndex = newline < 0 ? text.Length : newline;
            if (cursorIndex == text.Length)
                UpdateScrollOffset();
        }

        public void MoveGraphicalLineStart()
        {
            cursorIndex = selectIndex = GetGraphicalLineStart(Math.Min(cursorIndex, selectIndex));
            UpdateScrollOffset();
        }

        public void MoveGraphicalLineEnd()
        {
            cursorIndex = selectIndex = GetGraphicalLineEnd(Math.Max(cursorIndex, selectIndex));
            UpdateScrollOffset();
        }

        public void MoveTextStart()
        {
            cursorIndex = selectIndex = 0;
            UpdateScrollOffset();
        }

        public void MoveTextEnd()
        {
            cursorIndex = selectIndex = text.Length;
            UpdateScrollOffset();
        }

        /// The index of the first newline at or after from, or the length.
        int NextNewline(int from)
        {
            if (from >= text.Length)
                return text.Length;
            int found = text.IndexOf('\n', from);
            return found < 0 ? text.Length : found;
        }

        /// One past the last newline at or before from (clamped into the
        /// text), or 0 when there is none.
        int AfterPreviousNewline(int from)
        {
            if (text.Length == 0 || from < 0)
                return 0;
            if (from >= text.Length)
                from = text.Length - 1;
            return text.LastIndexOf('\n', from) + 1;
        }

        public void MoveParagraphForward()
        {
            cursorIndex = Math.Max(cursorIndex, selectIndex);
            if (cursorIndex < text.Length)
                cursorIndex = selectIndex = NextNewline(cursorIndex + 1);
            UpdateScrollOffset();
        }

        public void MoveParagraphBackward()
        {
            cursorIndex = Math.Min(cursorIndex, selectIndex);
            if (cursorIndex < 2)
                cursorIndex = selectIndex = 0;
            else
                cursorIndex = selectIndex = AfterPreviousNewline(cursorIndex - 2);
            UpdateScrollOffset();
        }

        public void MoveWordRight()
        {
            cursorIndex = Math.Max(cursorIndex, selectIndex);
            cursorIndex = selectIndex = FindNextWordEnd(cursorIndex);
            ClearCursorPos();
            UpdateScrollOffset();
        }

        public void MoveWordLeft()
        {
            cursorIndex = Math.Min(cursorIndex, selectIndex);
            cursorIndex = selectIndex = FindPrevWordStart(cursorIndex);
            UpdateScrollOffset();
        }

        public void MoveToStartOfNextWord()
        {
            ClearCursorPos();
            if (cursorIndex != selectIndex)
            {
                MoveRight();
                return;
            }
            cursorIndex = selectIndex = FindStartOfNextWord(cursorIndex);
            UpdateScrollOffset();
        }

        public void MoveToEndOfPreviousWord()
        {
            ClearCursorPos();
            if (cursorIndex != selectIndex)
            {
                MoveLeft();
                return;
            }
            cursorIndex = selectIndex = FindEndOfPreviousWord(cursorIndex);
            UpdateScrollOffset();
        }

        // ----- Selecting -----

        public void SelectLeft()
        {
            if (m_JustSelected && selectIndex < cursorIndex)
                Swap();
            m_JustSelected = false;
            if (--cursorIndex < 0)
                cursorIndex = 0;
            UpdateScrollOffset();
        }

        public void SelectRight()
        {
            if (m_JustSelected && cursorIndex < selectIndex)
                Swap();
            m_JustSelected = false;
            if (++cursorIndex > text.Length)
                cursorIndex = text.Length;
            UpdateScrollOffset();
        }

        void Swap()
        {
            int t = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = t;
        }

        public void SelectUp()
        {
            GrabGraphicalCursorPos();
            graphicalCursorPos.y -= 1;
            cursorIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
            UpdateScrollOffset();
        }

        public void SelectDown()
        {
            GrabGraphicalCursorPos();
            graphicalCursorPos.y += style.lineHeight + 5;
            cursorIndex = style.GetCursorStringIndex(position, content, graphicalCursorPos);
            UpdateScrollOffset();
        }

        public void SelectTextStart()
        {
            cursorIndex = 0;
            UpdateScrollOffset();
        }

        public void SelectTextEnd()
        {
            cursorIndex = text.Length;
            UpdateScrollOffset();
        }

        public void SelectGraphicalLineStart()
        {
            ClearCursorPos();
            cursorIndex = GetGraphicalLineStart(cursorIndex);
            UpdateScrollOffset();
        }

        public void SelectGraphicalLineEnd()
        {
            ClearCursorPos();
            cursorIndex = GetGraphicalLineEnd(cursorIndex);
            UpdateScrollOffset();
        }

        public void ExpandSelectGraphicalLineStart()
        {
            ClearCursorPos();
            if (cursorIndex < selectIndex)
                cursorIndex = GetGraphicalLineStart(cursorIndex);
            else
            {
                int old = cursorIndex;
                cursorIndex = GetGraphicalLineStart(selectIndex);
                selectIndex = old;
            }
            UpdateScrollOffset();
        }

        public void ExpandSelectGraphicalLineEnd()
        {
            ClearCursorPos();
            if (selectIndex < cursorIndex)
                cursorIndex = GetGraphicalLineEnd(cursorIndex);
            else
            {
                int old = cursorIndex;
                cursorIndex = GetGraphicalLineEnd(selectIndex);
                selectIndex = old;
            }
            UpdateScrollOffset();
        }

        public void SelectWordRight()
        {
            ClearCursorPos();
            int anchor = selectIndex;
            if (cursorIndex < anchor)
            {
                selectIndex = cursorIndex;
                MoveWordRight();
                selectIndex = anchor;
                cursorIndex = Math.Min(cursorIndex, anchor);
            }
            else
            {
                selectIndex = cursorIndex;
                MoveWordRight();
                selectIndex = anchor;
            }
        }

        public void SelectWordLeft()
        {
            ClearCursorPos();
            int anchor = selectIndex;
            if (anchor < cursorIndex)
            {
                selectIndex = cursorIndex;
                MoveWordLeft();
                selectIndex = anchor;
                cursorIndex = Math.Max(cursorIndex, anchor);
            }
            else
            {
                selectIndex = cursorIndex;
                MoveWordLeft();
                selectIndex = anchor;
            }
        }

        public void SelectToStartOfNextWord()
        {
            ClearCursorPos();
            cursorIndex = FindStartOfNextWord(cursorIndex);
            UpdateScrollOffset();
        }

        public void SelectToEndOfPreviousWord()
        {
            ClearCursorPos();
            cursorIndex = FindEndOfPreviousWord(cursorIndex);
            UpdateScrollOffset();
        }

        public void SelectParagraphForward()
        {
            ClearCursorPos();
            bool backward = cursorIndex < selectIndex;
            if (cursorIndex < text.Length)
            {
                cursorIndex = NextNewline(cursorIndex + 1);
                if (backward && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
            UpdateScrollOffset();
        }

        public void SelectParagraphBackward()
        {
            ClearCursorPos();
            bool forward = cursorIndex > selectIndex;
            if (cursorIndex < 2)
                cursorIndex = selectIndex = 0;
            else
            {
                cursorIndex = AfterPreviousNewline(cursorIndex - 2);
                if (forward && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            UpdateScrollOffset();
        }

        // ----- Helpers -----

        void GrabGraphicalCursorPos()
        {
            graphicalCursorPos = style.GetCursorPixelPosition(position, content, cursorIndex);
            graphicalSelectCursorPos = style.GetCursorPixelPosition(position, content, selectIndex);
        }

        int GetGraphicalLineStart(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x = 0;
            return style.GetCursorStringIndex(position, content, point);
        }

        int GetGraphicalLineEnd(int p)
        {
            Vector2 point = style.GetCursorPixelPosition(position, content, p);
            point.x += 5000;
            return style.GetCursorStringIndex(position, content, point);
        }

        static bool IsLetterLikeChar(char c)
        {
            return char.IsLetterOrDigit(c) || c == '\'';
        }

        static CharacterType ClassifyChar(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharacterType.WhiteSpace;
            if (char.IsLetterOrDigit(c) || c == '\'')
                return CharacterType.LetterLike;
            return CharacterType.Symbol;
        }

        int FindNextWordEnd(int p)
        {
            string t = text;
            int length = t.Length;
            while (p < length && !IsLetterLikeChar(t[p]))
                ++p;
            while (p < length && IsLetterLikeChar(t[p]))
                ++p;
            return p;
        }

        int FindPrevWordStart(int p)
        {
            string t = text;
            --p;
            while (p > 0 && !IsLetterLikeChar(t[p]))
                --p;
            while (p >= 0 && IsLetterLikeChar(t[p]))
                --p;
            return p + 1;
        }

        public int FindStartOfNextWord(int p)
        {
            string t = text;
            int length = t.Length;
            if (p == length)
                return p;
            char c = t[p];
            CharacterType type = ClassifyChar(c);
            if (type != CharacterType.WhiteSpace)
            {
                ++p;
                while (p < length && ClassifyChar(t[p]) == type)
                    ++p;
            }
            else if (c == '\t' || c == '\n')
                return p + 1;
            if (p == length)
                return p;
            if (t[p] == ' ')
            {
                while (p < length && char.IsWhiteSpace(t[p]))
                    ++p;
            }
            return p;
        }

        int FindEndOfPreviousWord(int p)
        {
            string t = text;
            if (p == 0)
                return p;
            --p;
            while (p >= 1 && t[p] == ' ')
                --p;
            CharacterType type = ClassifyChar(t[p]);
            if (type != CharacterType.WhiteSpace)
            {
                while (p > 0 && ClassifyChar(t[p - 1]) == type)
                    --p;
            }
            return p;
        }

        int FindEndOfClassification(int p, int direction)
        {
            string t = text;
            int length = t.Length;
            if (p < 0 || p >= length)
                return p;
            CharacterType type = ClassifyChar(t[p]);
            do
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= length)
                    return length;
            }
            while (ClassifyChar(t[p]) == type);
            return direction == 1 ? p : p + 1;
        }

        // ----- Scroll offset -----

        void UpdateScrollOffset()
        {
            int cursor = cursorIndex;
            graphicalCursorPos = style.GetCursorPixelPosition(new Rect(0, 0, position.width, position.height),
                                                              content, cursor);
            RectOffset padding = style.padding;
            Rect view = padding.Remove(position);
            float contentWidth = style.CalcSize(content).x;
            float contentHeight = style.CalcHeight(content, position.width);
            if (contentWidth < position.width)
                scrollOffset.x = 0;
            else
            {
                if ((double)scrollOffset.x + view.width < (double)graphicalCursorPos.x + 1)
                    scrollOffset.x = graphicalCursorPos.x - view.width;
                if ((double)graphicalCursorPos.x < (double)scrollOffset.x + padding.left)
                    scrollOffset.x = graphicalCursorPos.x - padding.left;
            }
            if (contentHeight < view.height)
                scrollOffset.y = 0;
            else
            {
                float h = style.lineHeight;
                if ((double)scrollOffset.y + view.height + padding.top < (double)graphicalCursorPos.y + h)
                    scrollOffset.y = graphicalCursorPos.y - view.height - padding.top + h;
                if ((double)graphicalCursorPos.y < (double)scrollOffset.y + padding.top)
                    scrollOffset.y = graphicalCursorPos.y - padding.top;
            }
            if (scrollOffset.y > 0 && contentHeight - scrollOffset.y < view.height)
                scrollOffset.y = contentHeight - view.height - padding.top - padding.bottom;
            if (scrollOffset.y < 0)
                scrollOffset.y = 0;
        }
    }
}
