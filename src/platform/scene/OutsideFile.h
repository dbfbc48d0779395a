#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Reads a file that comes from outside the program (a data document, a settings file, a
// scenario script, a file named on the command line) without trusting what the path names:
// it must be a regular file (checked with stat before it is opened, and again on the open
// file), no larger than the limit (checked before reading, and the limit holds while
// reading, for files that grow or lie about their size). A directory, a device or a FIFO is
// refused at once, naming what it is; the open never blocks (O_NONBLOCK), even if the path
// becomes a FIFO in between.
class OutsideFile {
public:
    // The whole file. Throws DocumentError naming the path: "file: is a directory", "file:
    // is a FIFO (named pipe)", "file: cannot be opened: <reason>", "size: N bytes is longer
    // than the limit of M".
    static std::string Read(const std::string& path, std::size_t maxBytes);
    // What a file of this stat mode is, e.g. "a directory"; empty for a regular file.
    static std::string KindOfOther(unsigned mode);
};

}  // namespace eng
