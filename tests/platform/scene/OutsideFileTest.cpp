#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FreshDir.h"
#include "platform/scene/DocumentError.h"
#include "platform/scene/JsonLimits.h"
#include "platform/scene/OutsideFile.h"
#include "platform/services/DeviceFile.h"

namespace {

namespace fs = std::filesystem;
using eng::OutsideFile;

// The message of what reading `path` throws; empty when it reads.
std::string Refusal(const std::string& path, std::size_t limit) {
    try {
        OutsideFile::Read(path, limit);
    } catch (const eng::DocumentError& e) {
        return e.what();
    }
    return {};
}

// What is not a regular file is refused at once, saying what it is: a FIFO never blocks the
// read, /dev/zero is never read to its (missing) end, a folder is no syntax error.
TEST(OutsideFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    const fs::path dir = FreshDir("outside_file");
    const std::string fifo = (dir / "fifo").string(), small = (dir / "small.json").string(),
                      large = (dir / "large.json").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(small) << "{\"os\": \"Android OS 7.0\"}";
    std::ofstream(large) << std::string(70000, ' ');

    struct Case {
        std::string path;
        std::string says;
    };
    const Case cases[] = {
        {fifo, fifo + ": file: is a FIFO (named pipe), not a regular file"},
        {"/dev/zero", "/dev/zero: file: is a character device, not a regular file"},
        {dir.string(), dir.string() + ": file: is a directory, not a regular file"},
        {(dir / "none").string(),
         (dir / "none").string() + ": file: cannot be opened: No such file or directory"},
        {large, large + ": size: 70000 bytes is longer than the limit of 65536"},
        {small, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.path, 64 * 1024), c.says);
    EXPECT_EQ(OutsideFile::Read(small, 64 * 1024), "{\"os\": \"Android OS 7.0\"}");
    EXPECT_EQ(Refusal(small, 10), small + ": size: 24 bytes is longer than the limit of 10");

    // Files whose size says nothing are held to the limit while they are read.
    EXPECT_NE(Refusal("/proc/self/maps", 16).find(": size: "), std::string::npos);
    // Every reader of outside files goes through it.
    EXPECT_THROW(eng::DeviceFile::Apply("/dev/zero", {}), eng::DocumentError);
    EXPECT_THROW(eng::DeviceFile::Apply(fifo, {}), eng::DocumentError);
    const eng::JsonLimits limits{.maxBytes = 1024, .maxDepth = 8};
    EXPECT_THROW(limits.ParseFile(fifo), eng::DocumentError);
    fs::remove_all(dir);
}

}  // namespace
