/*
 * Reads a whole file in binary, so its bytes arrive unchanged, and turns a failed open or read
 * into a PackError.
 */
#include "tools/packwell-pack/PackFiles.h"

#include <fstream>
#include <sstream>

#include "platform/Utf8Path.h"
#include "tools/packwell-pack/PackError.h"

namespace packwell::pack {

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open also leaves the stream failed, so this one test covers both.
    if (!in) throw PackError("cannot read " + Utf8FromPath(path));
    return text.str();
}

}  // namespace packwell::pack
