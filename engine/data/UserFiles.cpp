// The temporary file is "<file>.tmp" beside the file, so that the rename stays on one file system.
// A leftover one (a crash before an earlier rename) is unlinked first and the new one is created
// exclusively without following links, so a link planted under that name cannot redirect the write.
// The final name is replaced by rename, which never follows a link either.
//
// Names from outside are checked twice: as text (no absolute path, no "..", no folder name), then on
// disk (the folders that exist on the way must really be inside the root, so a link inside the
// folder cannot lead out of it). The second check is repeated after the missing folders are made.

#include "engine/data/UserFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/data/DataPath.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

std::string ErrnoText() {
  return std::strerror(errno);
}

// Writes all of `data` to the new file `path` and fsyncs it; false with `error` set on any failure.
bool WriteSynced(const fs::path& path, std::string_view data, std::string& error) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    error = "cannot remove the leftover " + Quoted(path) + ": " + ErrnoText();
    return false;
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open " + Quoted(path) + ": " + ErrnoText();
    return false;
  }
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = "cannot write " + Quoted(path) + ": " + ErrnoText();
      ::close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = "cannot fsync " + Quoted(path) + ": " + ErrnoText();
    ::close(fd);
    return false;
  }
  if (::close(fd) != 0) {
    error = "cannot close " + Quoted(path) + ": " + ErrnoText();
    return false;
  }
  return true;
}

// Makes the rename itself durable. Some file systems refuse fsync on folders; that is not a failure
// of the write, the data is already in place.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The deepest folder of `folder`'s way that exists, no higher than `root`; empty when not even
// `root` exists.
fs::path DeepestExisting(const fs::path& root, fs::path folder) {
  std::error_code ec;
  while (true) {
    if (fs::symlink_status(folder, ec).type() != fs::file_type::not_found && !ec) return folder;
    if (folder == root || !folder.has_relative_path() || folder.parent_path() == folder) return {};
    folder = folder.parent_path();
  }
}

// `root` without a trailing separator, so that it compares equal to the parent of a name inside it.
fs::path FolderOf(const fs::path& root) {
  fs::path folder = root.lexically_normal();
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return folder;
}

// True when what exists of `folder`'s way lies inside `root`.
bool WayInside(const fs::path& root, const fs::path& folder, std::string& error) {
  const fs::path existing = DeepestExisting(FolderOf(root), folder);
  return existing.empty() || RealPathInside(root, existing, error);
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::string_view bytes, std::string& error) {
  fs::path tmp = file;
  tmp += ".tmp";
  if (!WriteSynced(tmp, bytes, error)) {
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    error = "cannot rename " + Quoted(tmp) + " to " + Quoted(file) + ": " + ErrnoText();
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(file.parent_path());
  return true;
}

std::optional<fs::path> UserFilePath(const fs::path& root, std::string_view relative, std::string& error) {
  const std::string shown = "'" + std::string(relative.substr(0, relative.find('\0'))) + "'";
  if (root.empty()) {
    error = "there is no user data folder to write " + shown + " into";
    return std::nullopt;
  }
  if (relative.empty()) {
    error = "the file name is empty";
    return std::nullopt;
  }
  if (relative.find('\0') != std::string_view::npos) {
    error = "the file name " + shown + "... holds a NUL byte";
    return std::nullopt;
  }
  const fs::path name(relative);
  if (name.has_root_path()) {
    error = "the file name " + shown + " is absolute; only names inside the user data folder are allowed";
    return std::nullopt;
  }
  for (const fs::path& part : name) {
    if (part == "..") {
      error =
          "the file name " + shown + " has a '..' part; only names inside the user data folder are allowed";
      return std::nullopt;
    }
  }
  const fs::path normal = name.lexically_normal();
  if (!normal.has_filename() || normal.filename() == ".") {
    error = "the file name " + shown + " names a folder, not a file";
    return std::nullopt;
  }
  const fs::path full = FolderOf(root) / normal;
  std::error_code ec;
  if (fs::is_directory(full, ec)) {
    error = "the file name " + shown + " names a folder, not a file";
    return std::nullopt;
  }
  std::string outside;
  if (!WayInside(root, full.parent_path(), outside)) {
    error = "the file name " + shown + " is refused: " + outside;
    return std::nullopt;
  }
  return full;
}

std::optional<fs::path> WriteUserFile(const fs::path& root, std::string_view relative, std::string_view bytes,
                                      std::string& error) {
  std::optional<fs::path> file = UserFilePath(root, relative, error);
  if (!file) return std::nullopt;
  const fs::path folder = file->parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make the folder " + Quoted(folder) + ": " + ec.message();
    return std::nullopt;
  }
  std::string outside;
  if (!RealPathInside(root, folder, outside)) {
    error = "the file name '" + std::string(relative) + "' is refused: " + outside;
    return std::nullopt;
  }
  if (!WriteFileAtomically(*file, bytes, error)) return std::nullopt;
  return file;
}

}  // namespace engine
