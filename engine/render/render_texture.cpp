/*
 * Keeps track of render targets, blits and camera renders in memory without drawing anything. One
 * process-wide state holds the pool of temporary targets, the active target, the unsupported
 * formats and two record lists, and a runtime reset hook empties it. Blits and renders are stamped
 * with the current frame and go through one bounded append. ReadPixels takes its colour from the
 * active target, or from the screen when none is set, so a caller sets the target active before
 * reading. Targets also load from JSON through a loader registered during static initialisation.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/registry/load_context.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/resources/texture.h"
#include "engine/scene/json_read.h"

namespace engine {

namespace {
// The pool owns its textures through unique_ptr, so pointers handed out by GetTemporary stay valid
// when the vector grows. The active target and the pointers inside the records are not owned.
struct RenderState {
  std::vector<std::unique_ptr<RenderTexture>> pool;
  RenderTexture* active = nullptr;
  std::vector<BlitRecord> blits;
  std::vector<RenderRecord> renders;
  std::vector<RenderTextureFormat> unsupported;
};
// A function-local static is built on first use, so code running during static initialisation can
// reach it whatever the order of the source files.
RenderState& State() {
  static RenderState s;
  return s;
}
// The constant exists to run the lambda once during static initialisation; its value carries no
// information.
const bool kRenderTextureReset = [] {
  Runtime::AddResetHook([] {
    RenderTexture::Reset();
    Graphics::Reset();
  });
  return true;
}();
}  // namespace

// Size, depth and format must all match for reuse. A reused texture keeps the contents and filter
// mode its last user left, so a caller that depends on either sets it again.
RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBits, RenderTextureFormat f) {
  for (auto& rt : State().pool)
    if (!rt->inUse_ && rt->width == w && rt->height == h && rt->depth == depthBits && rt->format == f) {
      rt->inUse_ = true;
      return rt.get();
    }
  auto rt = std::make_unique<RenderTexture>(w, h, depthBits, f);
  rt->temporary_ = true;
  rt->inUse_ = true;
  rt->Create();
  State().pool.push_back(std::move(rt));
  return State().pool.back().get();
}
// Only the flag changes: the texture stays in the pool for the next matching request. Null and
// textures made outside the pool are ignored.
void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
  if (rt && rt->temporary_) rt->inUse_ = false;
}
int RenderTexture::temporaryInUse() {
  int n = 0;
  for (auto& rt : State().pool) n += rt->inUse_ ? 1 : 0;
  return n;
}
int RenderTexture::temporaryPoolSize() { return static_cast<int>(State().pool.size()); }
RenderTexture* RenderTexture::active() { return State().active; }
void RenderTexture::setActive(RenderTexture* rt) { State().active = rt; }
// Destroys the pooled textures, so pointers from GetTemporary are dead afterwards; the active
// target is cleared with them because it may be one of them.
void RenderTexture::Reset() {
  State().pool.clear();
  State().active = nullptr;
  State().unsupported.clear();
}

bool RenderTexture::SupportsFormat(RenderTextureFormat f) {
  const auto& u = State().unsupported;
  return std::find(u.begin(), u.end(), f) == u.end();
}
void RenderTexture::SetFormatSupported(RenderTextureFormat f, bool supported) {
  auto& u = State().unsupported;
  // Erasing first keeps a format in the list at most once, however often it is switched off.
  std::erase(u, f);
  if (!supported) u.push_back(f);
}

std::shared_ptr<RenderTexture> RenderTexture::FromText(std::string_view file, const std::string& text) {
  using nlohmann::json;
  // Throws every time, so the code after a failed check can rely on that check having passed.
  auto fail = [&](const std::string& place, const std::string& msg) {
    throw LoadError(std::string(file) + ": " + place + ": " + msg);
  };
  json doc = ReadJsonOrDiscarded(text);
  if (doc.is_discarded() || !doc.is_object()) fail("document", "not a JSON object");
  if (!doc.contains("format") || doc["format"] != "rendertexture/1") fail("format", "expected \"rendertexture/1\"");
  auto rt = std::make_shared<RenderTexture>();
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& k = it.key();
    if (k == "format") continue;
    if (k != "width" && k != "height" && k != "depth") fail(k, "unknown key \"" + k + "\"");
    // Zero is accepted for depth alone: "depth": 0 passes, while "width": 0 and the fraction 512.5
    // are refused.
    if (!it.value().is_number_integer() || it.value().get<int64_t>() < 0 ||
        (k != "depth" && it.value().get<int64_t>() == 0))
      fail(k, "expected a positive whole number");
    // Keys that are absent leave the defaults in place, so a file with only a format gives 256 x
    // 256 with depth 24.
    int v = it.value().get<int>();
    (k == "width" ? rt->width : k == "height" ? rt->height : rt->depth) = v;
  }
  rt->Create();
  return rt;
}

namespace {
const bool kRenderTextureLoader = [] {
  Resources::RegisterLoader(std::type_index(typeid(RenderTexture)), {".rendertexture.json"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              auto rt = RenderTexture::FromText(r.file.string(), r.bytes);
                              rt->setPath(r.path);
                              rt->rtName = rt->name();
                              return rt;
                            });
  return true;
}();
}  // namespace

namespace {
// A record that grows every frame would grow without end: the older half goes.
template <class R>
void Keep(std::vector<R>& records, R&& record) {
  // With the limit at 4096, the next record first drops the oldest 2048 and leaves 2049. Dropping
  // half at once keeps the costly shift of the vector rare. References to elements do not survive
  // this.
  if (records.size() >= Graphics::kMaxBlitRecords)
    records.erase(records.begin(), records.begin() + Graphics::kMaxBlitRecords / 2);
  records.push_back(std::move(record));
}
}  // namespace

void Graphics::Blit(const RenderTexture* source, RenderTexture* destination, const Material* material, int pass) {
  BlitRecord r;
  r.source = source;
  r.destination = destination;
  r.material = material;
  // The record holds a view of the name, so the text has to outlive the material; persistentName
  // provides that. Without a material or shader the view stays empty.
  if (material && material->shader()) r.shader = material->shader()->persistentName();
  r.pass = pass;
  r.frame = Time::frameCount();
  Keep(State().blits, std::move(r));
}
void Graphics::RecordRender(RenderRecord record) {
  record.frame = Time::frameCount();
  // Tags are few: the table grows only by the tags cameras render with.
  static std::set<std::string, std::less<>> tags;
  // The caller's tag may be a view of short-lived text, so it is swapped for a view of the table's
  // copy. A set never moves its strings as it grows, which keeps older records valid, and the
  // transparent comparison looks a view up without building a string.
  if (!record.replacementTag.empty()) {
    auto it = tags.find(record.replacementTag);
    if (it == tags.end()) it = tags.emplace(record.replacementTag).first;
    record.replacementTag = *it;
  }
  Keep(State().renders, std::move(record));
}
const std::vector<RenderRecord>& Graphics::renders() {
  return State().renders;
}
// The source texture is not recorded: the record shows a null source. The cast selects the
// RenderTexture overload; a bare nullptr would fit both.
void Graphics::Blit(const Texture2D*, RenderTexture* destination, const Material* material, int pass) {
  Blit(static_cast<const RenderTexture*>(nullptr), destination, material, pass);
}
const std::vector<BlitRecord>& Graphics::blits() { return State().blits; }
void Graphics::ClearRecords() {
  State().blits.clear();
  State().renders.clear();
}
void Graphics::Reset() { ClearRecords(); }

// ------------------------------------------------------------------ read-back

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
  const RenderTexture* from = RenderTexture::active();
  const float w = static_cast<float>(from ? from->width : Screen::width());
  const float h = static_cast<float>(from ? from->height : Screen::height());
  // The rectangle must lie wholly inside the source: on a target 100 wide, x 60 with width 50 ends
  // at 110 and is refused. Touching the edge exactly is allowed.
  const bool inSource = source.width > 0 && source.height > 0 && source.x >= 0 && source.y >= 0 &&
                        source.x + source.width <= w && source.y + source.height <= h;
  const bool fits = destX >= 0 && destY >= 0 &&
                    destX + source.width <= static_cast<float>(width()) &&
                    destY + source.height <= static_cast<float>(height());
  // A refused read returns before any member changes, so the pixels, the count and the last-read
  // details still describe the previous successful read.
  if (!inSource || !fits) return false;
  ++readCount_;
  // The screen shows opaque black; a target what its last render left in it.
  if (from) {
    // The whole texture takes this one colour, even when the rectangle covers only part of it.
    const Color32 c(from->contents);
    pixels_ = Rgba{c.r, c.g, c.b, c.a};
  } else {
    pixels_ = Rgba{0, 0, 0, 255};
  }
  lastReadSource_ = from;
  lastReadRect_ = source;
  return true;
}

// A factor of zero or less counts as 1; a factor of 2 doubles both sides.
std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture(int superSize) {
  int s = superSize > 0 ? superSize : 1;
  return std::make_shared<Texture2D>(Screen::width() * s, Screen::height() * s);
}

bool ScreenCapture::CaptureScreenshot(const std::string& path, int superSize) {
  int s = superSize > 0 ? superSize : 1;
  std::filesystem::path p(path);
  if (p.is_relative()) p = std::filesystem::path(Application::persistentDataPath()) / p;
  std::error_code ec;
  // An error here is not reported on its own: if the folder is still absent, opening the file
  // fails and the method returns false.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  std::string png = Texture2D::EncodeSolidPng(Screen::width() * s, Screen::height() * s, {0, 0, 0, 255});
  std::ofstream out(p, std::ios::binary);
  if (!out) return false;
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace engine
