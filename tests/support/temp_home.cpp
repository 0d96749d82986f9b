/*
 * Points HOME at the temporary folder; on destruction the environment, declared last, is restored
 * before the folder goes.
 */
#include "tests/support/temp_home.h"

TTempHome::TTempHome(const std::string& name) : folder_(name) {
  environment_.Set("HOME", folder_.Path().string());
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                               "XDG_STATE_HOME"}) {
    environment_.Unset(variable);
  }
}
