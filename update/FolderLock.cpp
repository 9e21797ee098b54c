#include "update/FolderLock.h"

#if ! JUCE_WINDOWS
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane::update
{

#if JUCE_WINDOWS
// Windows keeps its download folders as they were: every clean-up may remove them.
FolderLock::FolderLock (const juce::File&) {}

FolderLock::~FolderLock() = default;

bool FolderLock::isHeld() const noexcept
{
    return true;
}
#else
namespace
{
// A clean-up that removed the folder between our open and our lock leaves it unlinked.
bool stillLinked (int handle)
{
    struct stat info {};
    return ::fstat (handle, &info) == 0 && info.st_nlink > 0;
}
} // namespace

// flock on the folder's own descriptor: it belongs to this open, so two checkers in one process
// exclude each other too, and close-on-exec keeps an opened installer from inheriting it.
FolderLock::FolderLock (const juce::File& folder)
    : handle (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (handle >= 0 && ! (::flock (handle, LOCK_EX | LOCK_NB) == 0 && stillLinked (handle)))
    {
        ::close (handle);
        handle = -1;
    }
}

FolderLock::~FolderLock()
{
    if (handle >= 0)
        ::close (handle);
}

bool FolderLock::isHeld() const noexcept
{
    return handle >= 0;
}
#endif

} // namespace quorvane::update
