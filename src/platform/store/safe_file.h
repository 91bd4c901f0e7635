#pragma once
// Writing a file so that a crash or a power cut at any moment leaves the old
// or the new whole file, never a mix: the data goes to a temporary file of a
// name no other writer uses (created exclusively, never through a link), which
// is flushed and renamed over the file, and the folder is flushed after. The
// progress and settings stores write through these; nothing here keeps state.
#include <string>

namespace sv::safefile {

// The system's words for an error number.
std::string errnoText(int err);
// The folder of a path ("." for a bare name) and the name without its folder.
std::string folderOf(const std::string& path);
std::string baseName(const std::string& path);
// Flushes a folder so that renames inside it are on the disk; 0 or the error number.
int syncFolderOrError(const std::string& folder, std::string& why);
// Writes all of `data` to `fd` (through short writes and interruptions).
bool writeAll(int fd, const std::string& data);
// The temporary files of every writer of `path` begin with this.
std::string tempPrefix(const std::string& path);
// Creates a temporary file no one else has: O_EXCL refuses a name that exists
// (another copy's file, a folder, a planted link), O_NOFOLLOW never writes through a link.
int createTemp(const std::string& path, std::string& tmp, std::string& why, int& err);
// Writes, flushes and closes `fd`; on failure removes `tmp`, says why and gives the error number.
int finishTemp(int fd, const std::string& tmp, const std::string& data, std::string& why);
// Replaces `path` with `data`: temporary file, flush, rename, flush the folder; 0 or the error number.
int replaceFileOrError(const std::string& path, const std::string& data, std::string& why);
// The same two, true when they succeeded.
bool syncFolder(const std::string& folder, std::string& why);
bool replaceFile(const std::string& path, const std::string& data, std::string& why);
// Writes `data` to a new file at `path`, never replacing or following anything there.
bool writeNewFile(const std::string& path, const std::string& data, int& err);
// Removes the temporary files that writers no longer running left behind
// (killed mid-write). A running process's file is never touched.
void removeStaleTemps(const std::string& path);
// Renames without ever replacing an existing file.
bool renameNoReplace(const std::string& from, const std::string& to, int& err);

}  // namespace sv::safefile
