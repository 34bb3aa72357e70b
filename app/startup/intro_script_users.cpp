// The start-up's simulated-users file and loading-step helpers, which the start does not call:
// CreateUsers makes the users of the tournaments' simulation from names file 2 once, when the
// local "users.json" does not exist yet.

#include <climits>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/startup/intro_script.h"
#include "core/storage_utils.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "meta/tournaments/simulation/user_generator.h"

void introScript::nextLoadingStep(int step) {
  loadingstep = step;
}

void introScript::CreateUsers() {
  if (StorageUtils::ExistsLocal(UserGenerator::USER_GENERATED_FILENAME)) return;
  engine::RandomSource generator(static_cast<uint32_t>(engine::Random::Range(0, INT_MAX)));
  const auto names = engine::Resources::Load<engine::TextAsset>(kUsersNamesFile);
  std::istringstream lines(names ? names->text() : std::string());
  const FakeUsersList users =
      UserGenerator::GenerateFakeUsers(lines, generator, UsersHardPerc, UsersMidPerc);
  if (users.users.empty()) return;
  saveusersjson(users, false);
}

void introScript::saveusersjson(const FakeUsersList& users, bool /*remote*/) {
  StorageUtils::WriteAllTextLocal(UserGenerator::USER_GENERATED_FILENAME,
                                  UserGenerator::SerializeUsersListToJson(users));
}

void introScript::saveusersbinary(const FakeUsersList& users, bool /*remote*/) {
  const std::vector<uint8_t> bytes =
      nlohmann::ordered_json::to_cbor(UserGenerator::SerializeUsers(users));
  StorageUtils::WriteAllBytesLocal(
      UserGenerator::USER_GENERATED_FILENAME,
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
