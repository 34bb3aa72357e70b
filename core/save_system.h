#pragma once
// SaveSystem: typed values under text keys in small line-oriented files, every key and every
// value enciphered so that the stored text can be neither read nor edited by hand. It is apart
// from the game's progress, which lives in the saved key-value store (SavedData); it suits a few
// small files, not bulk data: every call reads the whole file and every change rewrites it.
//
// The file of `fileName` is "Data/<fileName>.dat" in the persistent data folder. Each line is one
// entry: E(key), the separator U+0111 ("đ"), then the payload: E(value) for a single value; for
// an array, a list or a scene object's transform, E(element) followed by the separator for each
// element (so the line ends with a separator); for a vector, colour or rotation the components
// joined by the separator. An empty line is a deleted entry. E(text) is AES-256-CBC over the
// UTF-8 bytes zero-padded to whole blocks, with a key derived by PBKDF2-HMAC-SHA1 (1000
// iterations) and a fixed vector, as standard Base64: the same text always gives the same
// cipher text, which is how a key's line is found. The cipher carries no integrity check and a
// fixed vector: the files must not hold secrets.
//
// The cipher material is the deployment's, in the preference store: "save_system_password"
// (7 printable ASCII characters), "save_system_salt" (8) and "save_system_vector" (16). None is
// built in. Without them (or with one of the wrong form) the file operations log an error and
// setters store nothing, getters answer their defaults; Encrypt and Decrypt throw.
//
// Value texts: ints in decimal, floats in the shortest text that reads back as the same value
// ("0.1", "1E+16"), bools "True" and "False", strings as they are.
//
// Failures throw SaveSystemError with the file, the key and the reason: a value that does not
// read as its type, an entry that is not whole Base64 blocks (a damaged or cut file), a missing
// file for the array readers and GetTransform, a transform line of fewer than nine numbers, and
// a file that cannot be read or written. A write goes to "<file>.tmp" and is renamed over the
// file, so a write cut short leaves the previous file whole; the lines of other keys, damaged or
// not, are written back as they were. Missing files are otherwise reported by the log lines of
// each call below. Main thread only, no locking.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace engine {
class Transform;
}

class SaveSystemError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveSystem {
 public:
  static constexpr const char* savesFolderName = "Data";
  // A suggested file name; no operation applies it by itself.
  static constexpr const char* defaultSaveFileName = "datafile";
  static constexpr const char* fileExtension = "dat";
  static constexpr std::string_view kSeparator = "\xC4\x91";  // U+0111

  // The preference keys of the cipher material.
  static constexpr const char* kPasswordSetting = "save_system_password";
  static constexpr const char* kSaltSetting = "save_system_salt";
  static constexpr const char* kVectorSetting = "save_system_vector";

  // "<persistent data folder>/Data/<fileName>.dat".
  static std::filesystem::path FilePath(std::string_view fileName);

  static bool Exists(std::string_view fileName);
  // Removes the file; a missing one logs the warning "The file you are trying to delete
  // doesn't exist.".
  static void Delete(std::string_view fileName);
  // Empties every line of `key`, the line count unchanged. Missing file: the warning "The file
  // you are trying to delete doesn't exist."; a file with no lines: the warning "The save file
  // is empty, there's no <key> to be deleted.".
  static void DeleteKey(std::string_view key, std::string_view fileName);
  // Missing file: the warning "The file you are trying to access doesn't exist." and false; a
  // file with no lines: the error "The save file is empty." and false.
  static bool HasKey(std::string_view key, std::string_view fileName);

  // Setters replace the first line of the key, or append one; a missing file (and its folder)
  // is created.
  static void SetInt(std::string_view key, int value, std::string_view fileName);
  static void SetFloat(std::string_view key, float value, std::string_view fileName);
  static void SetBool(std::string_view key, bool value, std::string_view fileName);
  static void SetString(std::string_view key, std::string_view value, std::string_view fileName);

  // A missing file logs the error "The save file is empty."; a missing file or key gives the
  // default (0, 0, false, empty).
  static int GetInt(std::string_view key, std::string_view fileName);
  static float GetFloat(std::string_view key, std::string_view fileName);
  static bool GetBool(std::string_view key, std::string_view fileName);
  static std::string GetString(std::string_view key, std::string_view fileName);

  static void SetIntArray(std::string_view key, const std::vector<int>& values,
                          std::string_view fileName);
  static void SetFloatArray(std::string_view key, const std::vector<float>& values,
                            std::string_view fileName);
  static void SetBoolArray(std::string_view key, const std::vector<bool>& values,
                           std::string_view fileName);
  static void SetStringArray(std::string_view key, const std::vector<std::string>& values,
                             std::string_view fileName);
  // A missing file throws; a file with no lines logs the error "The save file is empty." and
  // gives an empty array, as a missing key does. The number readers keep the elements that read
  // as their type, in order; the string reader every element.
  static std::vector<int> GetIntArray(std::string_view key, std::string_view fileName);
  static std::vector<float> GetFloatArray(std::string_view key, std::string_view fileName);
  static std::vector<bool> GetBoolArray(std::string_view key, std::string_view fileName);
  static std::vector<std::string> GetStringArray(std::string_view key, std::string_view fileName);

  // Lists are stored as arrays. Their readers differ on a missing file: it logs the error "The
  // save file is empty." and gives an empty list (a file with no lines gives one silently).
  static void SetIntList(std::string_view key, const std::vector<int>& values,
                         std::string_view fileName);
  static void SetFloatList(std::string_view key, const std::vector<float>& values,
                           std::string_view fileName);
  static void SetBoolList(std::string_view key, const std::vector<bool>& values,
                          std::string_view fileName);
  static void SetStringList(std::string_view key, const std::vector<std::string>& values,
                            std::string_view fileName);
  static std::vector<int> GetIntList(std::string_view key, std::string_view fileName);
  static std::vector<float> GetFloatList(std::string_view key, std::string_view fileName);
  static std::vector<bool> GetBoolList(std::string_view key, std::string_view fileName);
  static std::vector<std::string> GetStringList(std::string_view key, std::string_view fileName);

  // Components joined by the separator. A missing file logs the error "The save file is
  // empty."; fewer numbers than components give the default: zero vectors, black with alpha 1,
  // the identity rotation.
  static void SetVector2(std::string_view key, engine::Vector2 value, std::string_view fileName);
  static void SetVector3(std::string_view key, engine::Vector3 value, std::string_view fileName);
  static void SetColor(std::string_view key, engine::Color value, std::string_view fileName);
  static void SetQuaternion(std::string_view key, engine::Quaternion value,
                            std::string_view fileName);
  static engine::Vector2 GetVector2(std::string_view key, std::string_view fileName);
  static engine::Vector3 GetVector3(std::string_view key, std::string_view fileName);
  static engine::Color GetColor(std::string_view key, std::string_view fileName);
  static engine::Quaternion GetQuaternion(std::string_view key, std::string_view fileName);

  // Nine numbers: the world position, the local Euler angles and the local scale.
  static void SetTransform(std::string_view key, const engine::Transform& transform,
                           std::string_view fileName);
  // Applies them. A missing file throws; a file with no lines logs the error "The save file is
  // empty." and changes nothing; a missing key or fewer than nine numbers throws.
  static void GetTransform(std::string_view key, engine::Transform& transform,
                           std::string_view fileName);

  static std::string Encrypt(std::string_view plainText);
  // Throws on text that is not Base64 of whole cipher blocks.
  static std::string Decrypt(std::string_view encryptedText);

 private:
  // The one writer of the single values; `variable` is "int", "float", "bool" or "string". A
  // number or bool is read and written again, a string stored unchanged.
  static void SetBase(std::string_view key, std::string_view variable,
                      std::string_view stringedValue, std::string_view fileName);
};
