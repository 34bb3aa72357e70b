#pragma once
// Render targets and image blits, recorded only. A RenderTexture has a size, depth bits, a
// format and a filter; temporaries come from a pool that tests can count. Graphics::Blit records
// what was drawn with which material and pass, and Graphics::renders each camera render with its
// target and replacement shader (the latest few thousand of each). Screenshots are screen-sized
// solid-colour PNG files.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/layer_mask.h"
#include "engine/resources/asset.h"

namespace engine {

class Camera;
class Material;
class Texture2D;

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, R8 = 16 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };

class RenderTexture : public Asset {
 public:
  int width = 256;
  int height = 256;
  int depth = 24;
  RenderTextureFormat format = RenderTextureFormat::Default;
  FilterMode filterMode = FilterMode::Bilinear;
  std::string rtName;
  // What the target holds: nothing is drawn, so a camera's render into it leaves its clear
  // colour (the camera's background); transparent black before any render.
  Color contents{0, 0, 0, 0};

  RenderTexture() = default;
  RenderTexture(int w, int h, int depthBits, RenderTextureFormat f = RenderTextureFormat::Default)
      : width(w), height(h), depth(depthBits), format(f) {}

  bool Create() { return created_ = width > 0 && height > 0; }
  void Release() { created_ = false; }
  bool IsCreated() const { return created_; }
  bool isTemporary() const { return temporary_; }

  // A free pooled texture of that size and depth, or a new one.
  static RenderTexture* GetTemporary(int w, int h, int depthBits = 0,
                                     RenderTextureFormat f = RenderTextureFormat::Default);
  static void ReleaseTemporary(RenderTexture* rt);
  static int temporaryInUse();
  static int temporaryPoolSize();
  static RenderTexture* active();
  static void setActive(RenderTexture* rt);
  // Whether the device renders into targets of that format (all of them unless a test says
  // otherwise).
  static bool SupportsFormat(RenderTextureFormat f);
  static void SetFormatSupported(RenderTextureFormat f, bool supported);

  // "<path>.rendertexture.json" {"format": "rendertexture/1", "width": 512, "height": 256,
  // "depth": 16}.
  static std::shared_ptr<RenderTexture> FromText(std::string_view file, const std::string& text);

  // Empties the pool, forgets the active target and makes every format supported again.
  static void Reset();

 private:
  bool created_ = false;
  bool temporary_ = false;
  bool inUse_ = false;
};

struct BlitRecord {
  const RenderTexture* source = nullptr;
  const RenderTexture* destination = nullptr;  // nullptr: the screen
  const Material* material = nullptr;
  std::string_view shader;  // the material's shader's name (Shader::persistentName), or empty
  int pass = -1;
  int frame = 0;
};

// One render of a camera: by the camera pass or on request (Camera::Render). The replacement
// shader's name and tag are views of tables kept for the process, so a record copies no text.
struct RenderRecord {
  const Camera* camera = nullptr;
  const RenderTexture* target = nullptr;  // nullptr: the screen
  std::string_view replacementShader;     // Shader::persistentName; empty: the objects' own
  std::string_view replacementTag;
  LayerMask cullingMask;
  bool onRequest = false;
  int frame = 0;
};

class Graphics {
 public:
  // The records keep the latest blits and renders: once one holds this many, its older half is
  // dropped.
  static constexpr size_t kMaxBlitRecords = 4096;

  static void Blit(const RenderTexture* source, RenderTexture* destination,
                   const Material* material = nullptr, int pass = -1);
  static void Blit(const Texture2D* source, RenderTexture* destination,
                   const Material* material = nullptr, int pass = -1);
  static const std::vector<BlitRecord>& blits();
  static void RecordRender(RenderRecord record);
  static const std::vector<RenderRecord>& renders();
  // Forgets the blits and renders recorded so far.
  static void ClearRecords();
  static void Reset();
};

class ScreenCapture {
 public:
  // Writes a screen-sized PNG; a relative path goes under the persistent data folder. False
  // when the file cannot be written.
  static bool CaptureScreenshot(const std::string& path, int superSize = 1);
  static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture(int superSize = 1);
};

}  // namespace engine
