// Where FFmpeg writes, and how its results reach their names. FFmpeg writes only inside a
// private folder made in the output folder, whose name nobody can know in advance, so no
// one can put a link there for FFmpeg to write through. A finished file is then moved to
// its free name with a move that never replaces anything: a name taken meanwhile, even by
// a link that leads nowhere, is passed over for the next one. The private folder goes, with
// whatever is still in it, when the SafeOutput does: after a success, a failure, an
// exception, or a run ended because the window closed. So nothing half-written ever stands
// under a final name.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace lumivex {

// A failure of the private folder, a move or a folder, in the user's words.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class SafeOutput {
 public:
  // Makes the private folder inside `out_dir`, which must exist; throws OutputError.
  explicit SafeOutput(std::string out_dir);
  ~SafeOutput();  // removes the private folder and everything in it
  SafeOutput(const SafeOutput&) = delete;
  SafeOutput& operator=(const SafeOutput&) = delete;

  const std::string& private_folder() const { return folder_; }
  // A path inside the private folder, for FFmpeg to write.
  std::string work_path(const std::string& name) const;

  // Moves `work_file` to the first name of the output folder for `file_name` (the name
  // itself, then _001, _002, ... before the extension) at which the move succeeds, and
  // returns that path. Throws OutputError on any failure other than a taken name.
  // Names `skip` answers true for are passed over (taken by other videos of the run).
  using Skip = std::function<bool(const std::string& path)>;
  std::string publish(const std::string& work_file, const std::string& file_name,
                      const Skip& skip = {}) const;
  // Moves `work_file` to exactly `path`; a taken name is a failure too.
  void publish_as(const std::string& work_file, const std::string& path) const;
  // The same, but a taken name answers false instead of throwing.
  bool try_publish_as(const std::string& work_file, const std::string& path) const;
  // Creates a folder at the first name of the output folder for `folder_name` at which
  // nothing is, never using one that exists or appears meanwhile, and returns its path.
  std::string create_folder(const std::string& folder_name, const Skip& skip = {}) const;

 private:
  std::string out_dir_;
  std::string folder_;
};

}  // namespace lumivex
