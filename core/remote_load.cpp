/*
 * Codes -1 and -2 have their own messages; any other, -3 included, gets the general one.
 */
#include "core/remote_load.h"

#include "core/load_language.h"

std::string RemoteLoad::LocalizedError(int rc) {
  if (rc == -1) return LoadLanguage::gettext("DATACORRUPTION_ERROR");
  if (rc == -2) return LoadLanguage::gettext("DOWNLOADING_ERROR");
  return LoadLanguage::gettext("UNKNOWN_ERROR");
}
