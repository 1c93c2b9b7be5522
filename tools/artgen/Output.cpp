/*
 * Creates the target's folder, then writes either an image as PNG or a byte vector unchanged. Both
 * writers stop at the first failure and return its text, so callers test the string for emptiness.
 */
#include "tools/artgen/Output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <system_error>

namespace candrel::artgen {

namespace {

std::string MakeParent(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
  return {};
}

}  // namespace

std::string WritePng(const Image& image, const std::filesystem::path& file) {
  if (std::string err = MakeParent(file); !err.empty()) return err;
  std::vector<uint8_t> rgba = image.ToRgba8();
  // The surface borrows the pixels in rgba without copying them, so the vector must outlive it.
  // Rows are width * 4 bytes, with no padding.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), image.Width(), image.Height(), 32,
                                                            image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return std::string("cannot make a surface: ") + SDL_GetError();
  const int rc = IMG_SavePNG(surface, file.string().c_str());
  // Freed before rc is tested, so the failure return does not leak it.
  SDL_FreeSurface(surface);
  if (rc != 0) return "cannot write " + file.string() + ": " + IMG_GetError();
  return {};
}

std::string WriteBytes(const std::vector<uint8_t>& bytes, const std::filesystem::path& file) {
  if (std::string err = MakeParent(file); !err.empty()) return err;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot open " + file.string();
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) return "cannot write " + file.string();
  return {};
}

}  // namespace candrel::artgen
