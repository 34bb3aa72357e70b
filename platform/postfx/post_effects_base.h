#pragma once
// The camera post-effects pack's base class of simple image effects: a shader and a material
// made from it on first use. The material follows the shader when the effect takes another one
// and keeps the properties written so far; while there is no shader the effect copies the image
// unchanged. Nothing is drawn: the engine records the blits.

#include <memory>

#include "engine/core/behaviour.h"

namespace engine {
class Material;
class RenderTexture;
class Shader;
}  // namespace engine

class PostEffectsBase : public engine::Behaviour {
 public:
  PostEffectsBase();
  ~PostEffectsBase() override;

  std::shared_ptr<engine::Shader> shader;

  // Made on first use, with the current shader (possibly none).
  engine::Material* material();
  // Whether the material has a shader the device runs.
  bool HasUsableShader() const;

  static void describe(engine::TypeBuilder<PostEffectsBase>& t);

 protected:
  // Draws the source into the destination through the material with `pass` (-1: every pass of
  // the shader), or copies it unchanged while there is no usable shader.
  void Draw(engine::RenderTexture* source, engine::RenderTexture* destination, int pass = -1);

 private:
  std::unique_ptr<engine::Material> material_;
};
