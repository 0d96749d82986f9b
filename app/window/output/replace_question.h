#pragma once

#include <string>

// Asked before a save writes over a file: true when no file of that name exists or the user
// answers "Ja" to "<name> existiert bereits. Ersetzen?".
bool MayReplaceFile(const std::string& name);
