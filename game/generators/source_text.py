"""The generators' one read of a text source they are given (an SVG, the
art manifest, a score): the whole file as UTF-8 text, or a ValueError that
names the file, and the line of the first byte that is not UTF-8, where
the decoder's own error names neither."""


def read_text(path, limit, shown=None):
    """The text of the file at path; refused when it cannot be read (a
    folder), is over limit bytes or is not UTF-8. Errors show the file as
    `shown` (the path by default)."""
    shown = path if shown is None else shown
    try:
        with open(path, "rb") as f:
            data = f.read(limit + 1)
    except OSError as error:
        raise ValueError("%s: cannot be read: %s" % (shown, error.strerror)) from None
    if len(data) > limit:
        raise ValueError("%s: over %d bytes, more than a source of its kind holds" % (shown, limit))
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as error:
        raise ValueError("%s:%d: not UTF-8 text (byte 0x%02x)" % (
            shown, data.count(b"\n", 0, error.start) + 1, data[error.start])) from None
