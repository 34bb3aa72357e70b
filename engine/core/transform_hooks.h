#pragma once
// What a kind of transform built on Transform may be told of, beside the virtual members (kept
// out of transform.h, which every component sees).

namespace engine {

class Transform;
class TypeInfo;

// Installs the function told, before the subtree is marked, each time a transform whose type
// information is `type` changes its own local values or its parent (not when a transform above
// it moves). One kind at a time; a null function uninstalls.
void SetOwnChangeHook(const TypeInfo* type, void (*fn)(Transform*));

}  // namespace engine
