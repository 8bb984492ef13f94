# The layout checks only read the source tree: they link no part of the program.
