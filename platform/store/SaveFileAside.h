#pragma once

#include <string>

namespace wf {

/// Outcome of moving a damaged save file out of the way.
struct AsideResult {
    bool moved = false;
    std::string asidePath;  ///< Where the save file now is; set when moved.
    std::string error;      ///< Why it could not be moved; set when not.
};

/// Renames path, and its -wal and -shm files when present, to path.corrupt-<stamp> (then
/// -2, -3... when that name is taken), keeping the player's bytes for a later look. Never
/// deletes. Not moved when any of the three cannot be renamed, so that no stale journal is
/// left beside a fresh file.
AsideResult KeepSaveFileAside(const std::string& path, const std::string& stamp);

/// The current UTC time as 20260123T191207Z: aside names then sort by time.
std::string UtcStamp();

}  // namespace wf
