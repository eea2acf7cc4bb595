"""The one error of the bake: a description or scene it cannot use."""


class BakeError(Exception):
    """The field (or file) and what is wrong with it."""

    def __init__(self, field, problem):
        super().__init__("%s: %s" % (field, problem))
