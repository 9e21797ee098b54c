#include "SafeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace updatelist
{

namespace
{
bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        size -= static_cast<size_t> (written);
    }

    return true;
}
} // namespace

bool sameFile (const juce::File& a, const juce::File& b)
{
    struct stat first {};
    struct stat second {};

    return ::stat (a.getFullPathName().toRawUTF8(), &first) == 0
        && ::stat (b.getFullPathName().toRawUTF8(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool writeNewFile (const juce::File& file, const void* data, size_t size, int mode)
{
    // O_EXCL with the mode given here, so a private key is never readable by others, not even briefly.
    const auto* path = file.getFullPathName().toRawUTF8();
    const auto fd = ::open (path, O_WRONLY | O_CREAT | O_EXCL, mode);

    if (fd < 0)
        return false;

    const auto written = writeAll (fd, static_cast<const char*> (data), size) && ::fsync (fd) == 0;

    if (::close (fd) == 0 && written)
        return true;

    ::unlink (path);
    return false;
}

bool replaceWhole (const juce::File& target, const juce::MemoryBlock& bytes)
{
    // The temporary file is removed when it goes out of scope, unless it was renamed.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    return writeNewFile (temporary.getFile(), bytes.getData(), bytes.getSize(), 0644)
        && temporary.overwriteTargetFileWithTemporary();
}

} // namespace updatelist
