#!/usr/bin/env python3
"""The text editor's operations modelled from their rules, to write the
case table Runtime/imgui/tests/fixtures/text-editor-cases.json.

    text_editor_model.py [OUT]

Each row: a start text, cursor and select index, an operation name (or a
key description, or "paste"/"copy" with a copy buffer), and the text,
cursor, select index (and copy buffer) the rules give. The graphical
operations are modelled for one line per paragraph in a field wider than
any line: a line's graphical start and end are its paragraph's, and up and
down keep the column of texts whose lines are the same characters; up from
the first line goes to the text's start, down from the last to its end.
"""

import json
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "fixtures", "text-editor-cases.json")


def is_space(c):
    return c.isspace() or c == "\x85"


def letter_like(c):
    return unicodedata.category(c)[0] == "L" or unicodedata.category(c) == "Nd" or c == "'"


def classify(c):
    if is_space(c):
        return 3
    return 0 if letter_like(c) else 1


class Editor:
    def __init__(self, text, cursor, select, buffer="", password=False):
        self.t, self.c, self.s, self.buffer, self.password = text, cursor, select, buffer, password
        self.just_selected = False

    # Searches.
    def next_word_end(self, p):
        t = self.t
        while p < len(t) and not letter_like(t[p]):
            p += 1
        while p < len(t) and letter_like(t[p]):
            p += 1
        return p

    def prev_word_start(self, p):
        t = self.t
        p -= 1
        while p > 0 and not letter_like(t[p]):
            p -= 1
        while p >= 0 and letter_like(t[p]):
            p -= 1
        return p + 1

    def start_of_next_word(self, p):
        t, n = self.t, len(self.t)
        if p == n:
            return n
        c = t[p]
        k = classify(c)
        if k != 3:
            p += 1
            while p < n and classify(t[p]) == k:
                p += 1
        elif c in "\t\n":
            return p + 1
        if p == n:
            return n
        if t[p] == " ":
            while p < n and is_space(t[p]):
                p += 1
        return p

    def end_of_previous_word(self, p):
        t = self.t
        if p == 0:
            return 0
        p -= 1
        while p >= 1 and t[p] == " ":
            p -= 1
        k = classify(t[p])
        if k != 3:
            while p > 0 and classify(t[p - 1]) == k:
                p -= 1
        return p

    def end_of_class(self, p, d):
        t, n = self.t, len(self.t)
        if p < 0 or p >= n:
            return p
        k = classify(t[p])
        while True:
            p += d
            if p < 0:
                return 0
            if p >= n:
                return n
            if classify(t[p]) != k:
                break
        return p if d == 1 else p + 1

    def after_newline_before(self, p):
        """One past the last newline at or before p (clamped into the text), or 0."""
        if not self.t or p < 0:
            return 0
        p = min(p, len(self.t) - 1)
        return self.t.rfind("\n", 0, p + 1) + 1

    def next_newline(self, p):
        if p >= len(self.t):
            return len(self.t)
        f = self.t.find("\n", p)
        return len(self.t) if f < 0 else f

    # Graphical lines: one line per paragraph.
    def line_start(self, p):
        return self.t.rfind("\n", 0, p) + 1

    def line_end(self, p):
        f = self.t.find("\n", p)
        return len(self.t) if f < 0 else f

    def vertical(self, p, down):
        """Up from the first line lands before the text, down from the last
        after it; otherwise the same column of the line above or below."""
        start = self.line_start(p)
        column = p - start
        if down:
            end = self.line_end(p)
            if end == len(self.t):
                return len(self.t)
            nxt = end + 1
            return min(nxt + column, self.line_end(nxt))
        if start == 0:
            return 0
        prev = self.line_start(start - 1)
        return min(prev + column, start - 1)

    # Edits.
    def lo(self):
        return min(self.c, self.s)

    def hi(self):
        return max(self.c, self.s)

    def delete_selection(self):
        n = len(self.t)
        self.c, self.s = min(self.c, n), min(self.s, n)
        if self.c == self.s:
            return False
        a, b = self.lo(), self.hi()
        self.t = self.t[:a] + self.t[b:]
        self.c = self.s = a
        return True

    def replace(self, r):
        self.delete_selection()
        self.t = self.t[:self.c] + r + self.t[self.c:]
        self.c = self.s = self.c + len(r)

    def selected(self):
        return self.t[self.lo():self.hi()]

    def op(self, name):
        t, n = self.t, len(self.t)
        sel = self.c != self.s
        if name in ("Delete", "Backspace", "DeleteWordBack", "DeleteWordForward", "DeleteLineBack") and sel:
            self.delete_selection()
            return
        if name == "MoveLeft":
            self.c = self.lo() if sel else max(self.c - 1, 0)
            self.s = self.c
        elif name == "MoveRight":
            self.c = self.s = self.hi() if sel else min(self.c + 1, n)
        elif name == "MoveUp":
            self.c = self.s = self.vertical(self.hi(), False)
        elif name == "MoveDown":
            self.c = self.s = self.vertical(self.lo(), True)
        elif name == "MoveLineStart":
            self.c = self.s = t.rfind("\n", 0, self.lo()) + 1
        elif name == "MoveLineEnd":
            self.c = self.s = self.line_end(self.hi())
        elif name == "MoveTextStart":
            self.c = self.s = 0
        elif name == "MoveTextEnd":
            self.c = self.s = n
        elif name == "MoveGraphicalLineStart":
            self.c = self.s = self.line_start(self.lo())
        elif name == "MoveGraphicalLineEnd":
            self.c = self.s = self.line_end(self.hi())
        elif name == "MoveWordLeft":
            self.c = self.s = self.prev_word_start(self.lo())
        elif name == "MoveWordRight":
            self.c = self.s = self.next_word_end(self.hi())
        elif name == "MoveParagraphForward":
            self.c = self.hi()
            if self.c < n:
                self.c = self.s = self.next_newline(self.c + 1)
        elif name == "MoveParagraphBackward":
            self.c = self.lo()
            self.c = self.s = 0 if self.c < 2 else self.after_newline_before(self.c - 2)
        elif name == "MoveToStartOfNextWord":
            if sel:
                self.op("MoveRight")
            else:
                self.c = self.s = self.start_of_next_word(self.c)
        elif name == "MoveToEndOfPreviousWord":
            if sel:
                self.op("MoveLeft")
            else:
                self.c = self.s = self.end_of_previous_word(self.c)
        elif name == "SelectLeft":
            if self.just_selected and self.s < self.c:
                self.c, self.s = self.s, self.c
            self.just_selected = False
            self.c = max(self.c - 1, 0)
        elif name == "SelectRight":
            if self.just_selected and self.c < self.s:
                self.c, self.s = self.s, self.c
            self.just_selected = False
            self.c = min(self.c + 1, n)
        elif name == "SelectUp":
            self.c = self.vertical(self.c, False)
        elif name == "SelectDown":
            self.c = self.vertical(self.c, True)
        elif name == "SelectTextStart":
            self.c = 0
        elif name == "SelectTextEnd":
            self.c = n
        elif name == "SelectGraphicalLineStart":
            self.c = self.line_start(self.c)
        elif name == "SelectGraphicalLineEnd":
            self.c = self.line_end(self.c)
        elif name == "ExpandSelectGraphicalLineStart":
            if self.c < self.s:
                self.c = self.line_start(self.c)
            else:
                self.c, self.s = self.line_start(self.s), self.c
        elif name == "ExpandSelectGraphicalLineEnd":
            if self.s < self.c:
                self.c = self.line_end(self.c)
            else:
                self.c, self.s = self.line_end(self.s), self.c
        elif name == "SelectWordRight":
            a, before = self.s, self.c < self.s
            self.c = self.next_word_end(self.c)
            if before:
                self.c = min(self.c, a)
            self.s = a
        elif name == "SelectWordLeft":
            a, after = self.s, self.s < self.c
            self.c = self.prev_word_start(self.c)
            if after:
                self.c = max(self.c, a)
            self.s = a
        elif name == "SelectToStartOfNextWord":
            self.c = self.start_of_next_word(self.c)
        elif name == "SelectToEndOfPreviousWord":
            self.c = self.end_of_previous_word(self.c)
        elif name == "SelectParagraphForward":
            backward = self.c < self.s
            if self.c < n:
                self.c = self.next_newline(self.c + 1)
                if backward and self.c > self.s:
                    self.c = self.s
        elif name == "SelectParagraphBackward":
            forward = self.c > self.s
            if self.c < 2:
                self.c = self.s = 0
            else:
                self.c = self.after_newline_before(self.c - 2)
                if forward and self.c < self.s:
                    self.c = self.s
        elif name == "Delete":
            if self.c < n:
                self.t = t[:self.c] + t[self.c + 1:]
        elif name == "Backspace":
            if self.c >= 1:
                self.t = t[:self.c - 1] + t[self.c:]
                self.c = self.s = self.c - 1
        elif name == "DeleteWordBack":
            p = self.end_of_previous_word(self.c)
            if p != self.c:
                self.t = t[:p] + t[self.c:]
                self.c = self.s = p
        elif name == "DeleteWordForward":
            p = self.start_of_next_word(self.c)
            if self.c < n:
                self.t = t[:self.c] + t[p:]
        elif name == "DeleteLineBack":
            p = t.rfind("\n", 0, self.c) + 1
            if p != self.c:
                self.t = t[:p] + t[self.c:]
                self.c = self.s = p
        elif name == "Copy":
            if sel and not self.password:
                self.buffer = self.selected()
        elif name == "Cut":
            if not self.password:
                self.op("Copy")
                self.delete_selection()
        elif name == "Paste":
            if self.buffer:
                self.replace(self.buffer)
        elif name == "SelectAll":
            self.c, self.s = 0, n
        elif name == "SelectNone":
            self.s = self.c
        elif name == "SelectCurrentWord":
            self.s = self.c
            if n:
                self.c, self.s = min(self.c, n - 1), min(self.s, n - 1)
                self.c, self.s = self.end_of_class(self.c, 1), self.end_of_class(self.s, -1)
                self.just_selected = True
        elif name == "SelectCurrentParagraph":
            if self.c < n:
                f = t.find("\n", self.c)
                self.c = n if f < 0 else f + 1
            if self.s != 0:
                self.s = self.after_newline_before(self.s - 1)
        elif name.startswith("Replace:"):
            self.replace(name[len("Replace:"):])
        elif name.startswith("Alt:"):
            p = int(name[4:])
            s = self.selected()
            self.t = self.t[:p] + s + self.t[p:]
            if p < self.c:
                self.c += len(s)
                self.s += len(s)
            self.delete_selection()
            self.c = self.s = p
        else:
            raise KeyError(name)



# The key map on this platform: the common entries, then the device table.
KEYS = [("left", "MoveLeft"), ("right", "MoveRight"), ("up", "MoveUp"), ("down", "MoveDown"),
        ("#left", "SelectLeft"), ("#right", "SelectRight"), ("#up", "SelectUp"), ("#down", "SelectDown"),
        ("delete", "Delete"), ("backspace", "Backspace"), ("#backspace", "Backspace"),
        ("home", "MoveGraphicalLineStart"), ("end", "MoveGraphicalLineEnd"), ("^left", "MoveWordLeft"),
        ("^right", "MoveWordRight"), ("^up", "MoveParagraphBackward"), ("^down", "MoveParagraphForward"),
        ("%left", "MoveToEndOfPreviousWord"), ("%right", "MoveToStartOfNextWord"),
        ("page up", "MoveParagraphBackward"), ("page down", "MoveParagraphForward"),
        ("#^left", "SelectToEndOfPreviousWord"), ("#^right", "SelectToStartOfNextWord"),
        ("#^up", "SelectParagraphBackward"), ("#^down", "SelectParagraphForward"),
        ("#home", "SelectGraphicalLineStart"), ("#end", "SelectGraphicalLineEnd"),
        ("^delete", "DeleteWordForward"), ("^backspace", "DeleteWordBack"), ("%backspace", "DeleteLineBack"),
        ("^a", "SelectAll"), ("^x", "Cut"), ("^c", "Copy"), ("^v", "Paste"), ("#delete", "Cut"),
        ("^insert", "Copy"), ("#insert", "Paste")]

TEXT = "one two, three\nfour  five\nsix"
SHORT = "ab cd"
OPERATIONS = [
    "MoveLeft", "MoveRight", "MoveUp", "MoveDown", "MoveLineStart", "MoveLineEnd", "MoveTextStart", "MoveTextEnd",
    "MoveGraphicalLineStart", "MoveGraphicalLineEnd", "MoveWordLeft", "MoveWordRight", "MoveParagraphForward",
    "MoveParagraphBackward", "MoveToStartOfNextWord", "MoveToEndOfPreviousWord", "SelectLeft", "SelectRight",
    "SelectUp", "SelectDown", "SelectTextStart", "SelectTextEnd", "ExpandSelectGraphicalLineStart",
    "ExpandSelectGraphicalLineEnd", "SelectGraphicalLineStart", "SelectGraphicalLineEnd", "SelectWordLeft",
    "SelectWordRight", "SelectToEndOfPreviousWord", "SelectToStartOfNextWord", "SelectParagraphBackward",
    "SelectParagraphForward", "Delete", "Backspace", "DeleteWordBack", "DeleteWordForward", "DeleteLineBack",
    "Cut", "Copy", "Paste", "SelectAll", "SelectNone", "SelectCurrentWord", "SelectCurrentParagraph"]
# Start states for every operation: collapsed at the start, in a word, at a
# line's end, at the text's end; a forward and a backward selection.
STARTS = [(TEXT, 0, 0), (TEXT, 5, 5), (TEXT, 14, 14), (TEXT, len(TEXT), len(TEXT)), (TEXT, 4, 9), (TEXT, 20, 16)]
# Up and down move by pixels: texts whose lines are the same characters.
VERTICAL = ("MoveUp", "MoveDown", "SelectUp", "SelectDown")
LINES = [("ab\nab\nab", 1, 1), ("ab\nab\nab", 4, 4), ("ab\nab\nab", 7, 7), ("ab\nab\nab", 2, 5)]
# Hand-picked edge cases of the rules.
EXTRA = [("ab cd", 5, 5, "DeleteWordBack"), ("ab  cd", 0, 0, "MoveToStartOfNextWord"),
         ("ab  cd", 2, 2, "MoveToStartOfNextWord"), ("a\nb\nc", 0, 0, "MoveParagraphForward"),
         ("a\nb\nc", 1, 1, "MoveParagraphForward"), ("a\nb\nc", 1, 1, "SelectParagraphBackward"),
         ("abcd", 1, 3, "Replace:xyz"), ("abcdef", 1, 3, "Alt:5"), ("abcdef", 1, 3, "Alt:0"),
         ("ab, cd", 1, 1, "SelectCurrentWord"), ("ab, cd", 2, 2, "SelectCurrentWord"), ("", 0, 0, "SelectCurrentWord"),
         ("", 0, 0, "Backspace"), ("", 0, 0, "Delete"), ("ab", 2, 2, "Delete"), ("x\ry", 1, 1, "MoveToStartOfNextWord"),
         ("a\tb", 1, 1, "MoveToStartOfNextWord"), ("ab\nab", 1, 1, "MoveDown"), ("ab\nab", 4, 4, "MoveUp"),
         ("ab\nab", 4, 4, "SelectUp"), ("don't stop", 0, 0, "MoveWordRight"), ("x -- y", 6, 6, "MoveWordLeft")]


def run(text, cursor, select, name, buffer="copied", password=False):
    e = Editor(text, cursor, select, buffer, password)
    e.op(name)
    return {"text": text, "cursor": cursor, "select": select, "op": name, "buffer": buffer, "password": password,
            "expect": {"text": e.t, "cursor": e.c, "select": e.s, "buffer": e.buffer}}


def rows():
    table = []
    for start in STARTS:
        for name in OPERATIONS:
            if name not in VERTICAL:
                table.append(run(*start, name))
    for start in LINES:
        for name in VERTICAL:
            table.append(run(*start, name))
    for case in EXTRA:
        table.append(run(*case))
    # Copy and cut refused in a password field; paste with an empty buffer.
    table.append(run("secret", 0, 6, "Copy", "kept", True))
    table.append(run("secret", 0, 6, "Cut", "kept", True))
    table.append(run("abc", 1, 1, "Paste", ""))
    table.append(run("abc", 1, 1, "Paste", "x\ny"))
    for key, name in KEYS:
        starts = LINES[1:3] if name in VERTICAL else ((TEXT, 5, 5), (TEXT, 20, 16))
        for start in starts:
            row = run(*start, name)
            row["op"], row["key"] = None, key
            table.append(row)
    return table


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else OUT
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump({"rows": rows()}, f, indent=0, ensure_ascii=False)
        f.write("\n")
    print("%d rows" % len(rows()))
