/*
 * Keeps bundle names in the order they were added, beside a map from each name to the bundles it
 * depends on, and converts both to and from JSON. add() fills the two together, also for
 * fromJson(), so each listed name has a map entry, which toJson() relies on. The stored lists may
 * hold direct dependencies only, since dependencies() follows them further on each call.
 */
#include "engine/res/BundleManifest.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"

namespace engine {

void BundleManifest::add(const std::string& bundle, std::vector<std::string> dependencies) {
    // A name added again keeps its first position and takes the newer dependency list.
    if (!deps_.count(bundle)) bundles_.push_back(bundle);
    deps_[bundle] = std::move(dependencies);
}

std::vector<std::string> BundleManifest::dependencies(const std::string& bundle) const {
    std::vector<std::string> out;
    // The bundle starts out as seen, so a cycle cannot put it in its own result: with A needing B
    // and C, and B needing C and A, the answer for A is B, C.
    std::set<std::string> seen{bundle};
    std::vector<std::string> todo{bundle};
    // Breadth-first, so direct dependencies come first; a cycle is walked once.
    for (size_t i = 0; i < todo.size(); ++i) {
        auto it = deps_.find(todo[i]);
        if (it == deps_.end()) continue;
        for (const auto& d : it->second) {
            if (seen.insert(d).second) {
                out.push_back(d);
                todo.push_back(d);
            }
        }
    }
    return out;
}

std::string BundleManifest::toJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& b : bundles_) list.push_back({{"name", b}, {"deps", deps_.at(b)}});
    return nlohmann::ordered_json{{"bundles", list}}.dump(1);
}

std::shared_ptr<BundleManifest> BundleManifest::fromJson(const std::string& text, std::string* error) {
    try {
        auto j = nlohmann::json::parse(text);
        auto m = std::make_shared<BundleManifest>();
        // Names become file names under the content folder: no "..", no "/", nothing absolute.
        auto refused = [](const std::string& name) {
            if (DataFolder::isValidName(name)) return false;
            Log::error("bundle manifest: refused bundle name \"" + name + "\"");
            return true;
        };
        for (const auto& b : j.at("bundles")) {
            std::vector<std::string> deps;
            if (b.contains("deps"))
                for (auto& d : b.at("deps").get<std::vector<std::string>>())
                    if (!refused(d)) deps.push_back(std::move(d));
            std::string name = b.at("name").get<std::string>();
            // A refused name skips this bundle alone; a missing or non-string name throws and
            // rejects the whole manifest.
            if (!refused(name)) m->add(name, std::move(deps));
        }
        return m;
    } catch (const std::exception& e) {
        if (error) *error = std::string("not a bundle manifest: ") + e.what();
        return nullptr;
    }
}

}  // namespace engine
