/*
 * Runs an image through the effect's shader, or copies it while the shader is absent or
 * unsupported. Draw() checks the shader before it asks for the material.
 */
#include "platform/postfx/post_effects_base.h"

#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

PostEffectsBase::PostEffectsBase() = default;
PostEffectsBase::~PostEffectsBase() = default;

engine::Material* PostEffectsBase::material() {
  // The shader is compared on each call, so assigning another one, or none, takes effect at the
  // next use.
  if (!material_)
    material_ = std::make_unique<engine::Material>(shader);
  else if (material_->shader() != shader)
    material_->setShader(shader);
  return material_.get();
}

bool PostEffectsBase::HasUsableShader() const {
  return shader && shader->isSupported();
}

void PostEffectsBase::Draw(engine::RenderTexture* source, engine::RenderTexture* destination,
                           int pass) {
  if (!HasUsableShader()) {
    engine::Graphics::Blit(source, destination);
    return;
  }
  engine::Graphics::Blit(source, destination, material(), pass);
}

void PostEffectsBase::describe(engine::TypeBuilder<PostEffectsBase>&) {}
ENGINE_TYPE(PostEffectsBase);
