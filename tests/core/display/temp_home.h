#pragma once
// A fresh home folder for a test, removed with the fixture.

#include <string>

#include "core/files/paths.h"
#include "core/support/temp_folder.h"

namespace mz::testing {

class TempHome {
 public:
  TempHome() { paths_.home = folder_.path(); }

  [[nodiscard]] const AppPaths& paths() const { return paths_; }
  [[nodiscard]] std::string Path(const std::string& relative) const {
    return folder_.File(relative);
  }

 private:
  TempFolder folder_;
  AppPaths paths_;
};

}  // namespace mz::testing
