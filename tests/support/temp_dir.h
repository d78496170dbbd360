// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lumivex::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const;  // path/name
  // Writes `content` to path/name (creating parent folders) and returns the full path.
  std::string write(const std::string& name, const std::string& content) const;
  std::string mkdir(const std::string& name) const;

 private:
  std::string path_;
};

std::string read_file(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> folder_entries(const std::string& dir);
// Every file below `dir` by its path relative to it, with its bytes.
std::map<std::string, std::string> files_below(const std::string& dir);

}  // namespace lumivex::testing
