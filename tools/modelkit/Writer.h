#pragma once
// Writes a template tree as the prefab module's JSON.
#include <string>

#include "modelkit/Node.h"

namespace modelkit {

std::string writeTemplate(const Node& root);
// Source file (relative to the repository) of an asset key.
std::string assetFilePath(const std::string& key);

}  // namespace modelkit
