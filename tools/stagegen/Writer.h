#pragma once
// Writes a template tree as the prefab module's JSON.
#include <string>

#include "Node.h"

namespace stagegen {

std::string writeTemplate(const Node& root);
// Source file (relative to the repository) of an asset key.
std::string assetFilePath(const std::string& key);

}  // namespace stagegen
