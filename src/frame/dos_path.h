// DOS names to host names. The operator sees and stores `C:\LOGS\Loga.dat`;
// only this layer knows where that is on the host.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qsopad {

class HostPaths {
 public:
  using Env = std::function<std::optional<std::string>(const std::string&)>;

  // `baseDir` is the current directory (drive C: unless QSOPAD_DRIVE_C is
  // set); `env` looks up QSOPAD_DRIVE_X (the settings' drives; none without
  // it).
  explicit HostPaths(std::string baseDir = ".", Env env = {});

  // The host directory of a drive letter.
  std::string driveRoot(char letter) const;
  // The host name of a DOS file name ("C:\LOGS\Loga.dat", or a bare name,
  // which is in the current directory). Existing names match whatever their
  // case; missing ones take the spelling given.
  std::string hostFile(std::string_view dosName) const;
  // The host directory that holds the files of a `DataPath`.
  std::string hostDirOf(std::string_view dataPath) const;
  // Creates that directory (and its parents) when missing; returns an error
  // text, empty on success.
  std::string ensureDirOf(std::string_view dataPath) const;

  const std::string& baseDir() const { return base_; }

 private:
  std::string resolve(std::string_view dosName, bool dirOnly) const;
  std::string base_;
  Env env_;
};

}  // namespace qsopad
