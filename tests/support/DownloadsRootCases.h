#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <ostream>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// How the "Quorvane Updates" folder may stand when a download starts. A root another user made,
// a link, or one others can write to would let them swap the installer, so each of those is refused.
struct RootCase
{
    const char* name;
    std::function<bool (const juce::File& root)> arrange; // false: this machine cannot arrange it
    const char* refusal;                                  // {path}: the root's full path; empty: accepted
    int modeAfter;                                        // -1: not looked at

    friend void PrintTo (const RootCase& c, std::ostream* os) { *os << c.name; }
};

// The permission bits, without following a symbolic link; -1 when there is nothing.
inline int modeOf (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
}

// Exactly these bits, whatever the umask.
inline bool makeFolder (const juce::File& folder, int mode)
{
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0
        && ::chmod (folder.getFullPathName().toRawUTF8(), (mode_t) mode) == 0;
}

inline std::vector<RootCase> downloadsRootCases()
{
    return {
        { "missing", [] (const juce::File&) { return true; }, "", 0700 },
        { "ownAndReadableByOthers", [] (const juce::File& root) { return makeFolder (root, 0755); }, "", 0755 },
        { "anotherUsers",
          [] (const juce::File& root)
          {
              const auto* nobody = ::getpwnam ("nobody");
              return nobody != nullptr && makeFolder (root, 0700)
                  && ::chown (root.getFullPathName().toRawUTF8(), nobody->pw_uid, nobody->pw_gid) == 0;
          },
          "the download folder {path} belongs to another user", -1 },
        { "symbolicLinkToOwnFolder",
          [] (const juce::File& root)
          {
              const auto elsewhere = root.getSiblingFile ("elsewhere");
              return makeFolder (elsewhere, 0700) && elsewhere.createSymbolicLink (root, false);
          },
          "the download folder {path} is a symbolic link", -1 },
        { "groupWritable", [] (const juce::File& root) { return makeFolder (root, 0770); },
          "other users can write to the download folder {path}", -1 },
        { "worldWritableWithStickyBit", [] (const juce::File& root) { return makeFolder (root, 01777); },
          "other users can write to the download folder {path}", -1 },
        { "aFile", [] (const juce::File& root) { return root.replaceWithText ("x"); }, "could not write to {path}",
          -1 },
    };
}

// The cases that refuse the root.
inline std::vector<RootCase> refusedRootCases()
{
    auto cases = downloadsRootCases();
    cases.erase (std::remove_if (cases.begin(), cases.end(), [] (const RootCase& c) { return *c.refusal == 0; }),
                 cases.end());
    return cases;
}
