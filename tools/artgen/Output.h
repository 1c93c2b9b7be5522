#pragma once
// Writing the generated files: PNG through SDL_image, everything else as raw bytes. Folders are
// made as needed.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/artgen/Raster.h"

namespace candrel::artgen {

/// Returns an empty string on success, otherwise what went wrong.
std::string WritePng(const Image& image, const std::filesystem::path& file);
std::string WriteBytes(const std::vector<uint8_t>& bytes, const std::filesystem::path& file);

}  // namespace candrel::artgen
