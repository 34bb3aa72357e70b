// Image files: the PNG and JPEG headers a texture's size is read from.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/resources/texture.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  coverline::fuzz::StartEngine();
  std::span<const uint8_t> bytes(data, size);
  engine::Texture2D::ReadImageSize(bytes);
  engine::Texture2D texture(2, 2);
  texture.LoadImage(bytes);
  return 0;
}
