"""The compile units the build generates (cmake/Vestora.cmake): how one is
known, and the files it includes. Shared by the checks that read them."""

import re

# The first line of a unit the build generates.
UNIT_MARK = "// Generated: one compile unit of these files."
# A quoted include, as a unit names its files and a file its headers.
QUOTED_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def included_files(text):
    """The files a generated unit's text includes (relative to the source
    folder), or None when the text is no generated unit's."""
    if not text or not text.startswith(UNIT_MARK):
        return None
    return QUOTED_INCLUDE.findall(text)
