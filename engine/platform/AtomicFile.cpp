/*
 * Puts the whole text into a sibling file with the suffix .tmp and lets rename swap it in, so the
 * target is touched by that one step alone. A failure up to and including the rename makes the
 * call return false with the system's reason, and once the temporary file is open each such
 * failure also removes it.
 */
#include "engine/platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::string errnoText() { return std::strerror(errno); }

// write may accept fewer bytes than asked, so the loop moves on by what was taken. A call
// interrupted by a signal (EINTR) is tried again.
bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, const std::string& text, std::string* why) {
    const std::string name = file.string();
    std::error_code ec;
    const std::filesystem::path dir = file.parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // Beside the target means on the same file system, which rename needs.
    const std::string tmp = name + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(why, "cannot create " + tmp + " (" + errnoText() + ")");
    if (!writeAll(fd, text) || ::fsync(fd) != 0) {
        // Built before close and unlink, since either may overwrite errno.
        const std::string reason = "writing " + tmp + " failed (" + errnoText() + ")";
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(why, reason);
    }
    if (::close(fd) != 0) {
        const std::string reason = "closing " + tmp + " failed (" + errnoText() + ")";
        ::unlink(tmp.c_str());
        return fail(why, reason);
    }
    if (::rename(tmp.c_str(), name.c_str()) != 0) {
        const std::string reason = "rename failed (" + errnoText() + ")";
        ::unlink(tmp.c_str());
        return fail(why, reason);
    }
    // A bare file name has an empty parent path, so the current folder is synced.
    const std::string dirName = dir.empty() ? "." : dir.string();
    int dfd = ::open(dirName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
