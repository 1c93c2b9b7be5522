#include "engine/data/DataPath.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace engine {

bool RealPathInside(const std::filesystem::path& root, const std::filesystem::path& file,
                    std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path realRoot = fs::weakly_canonical(root, ec);
  const fs::path real = ec ? fs::path() : fs::canonical(file, ec);
  if (!ec) {
    const auto [rootEnd, realIt] = std::mismatch(realRoot.begin(), realRoot.end(), real.begin(), real.end());
    // weakly_canonical may keep a trailing empty element for a root given with a final slash.
    if (rootEnd == realRoot.end() || (std::next(rootEnd) == realRoot.end() && rootEnd->empty())) return true;
  }
  error = file.string() + " leads outside the data folder" +
          (ec ? " (" + ec.message() + ")" : " to " + real.string());
  return false;
}

}  // namespace engine
