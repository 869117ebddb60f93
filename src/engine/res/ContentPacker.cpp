/*
 * Turns a folder of files into bundle files named by their content. collect() reads the folder
 * into a map from relative path to bytes; pack() takes such a map, names a bundle for each asset,
 * finds what the templates refer to, writes the bundles and then the manifest, and last deletes
 * the other regular files in the output folder. An asset's bundle name holds the hash of its
 * bytes, so changed content gets a new file name.
 */
#include "engine/res/ContentPacker.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/res/AssetBundle.h"
#include "engine/res/BundleLoader.h"
#include "engine/res/BundleManifest.h"
#include "engine/res/Md5.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// A space does not end a key, so keys may contain spaces. The cast keeps bytes above 0x7f,
// negative where char is signed, from counting as control characters.
bool endsKey(char c) {
    return c == '"' || c == '\'' || c == '<' || c == '>' || c == '|' || c == '\\' ||
           static_cast<unsigned char>(c) < 0x20;
}

// Keys of other assets named inside a text asset.
std::set<std::string> referencedKeys(const std::string& text,
                                     const std::map<std::string, std::string>& assets,
                                     const std::string& self) {
    std::set<std::string> out;
    for (const char* root : {"Assets/"}) {
        // Each search resumes one character after the last hit, so a root inside a longer
        // candidate is tried too. A candidate counts only when it equals a known key exactly.
        for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, at + 1)) {
            size_t end = at;
            while (end < text.size() && !endsKey(text[end])) ++end;
            std::string cand = text.substr(at, end - at);
            if (cand != self && assets.count(cand)) out.insert(cand);
        }
    }
    return out;
}

// A missing or unreadable file counts as different and is written; a file that already matches is
// left untouched.
bool writeIfChanged(const fs::path& p, const std::string& bytes) {
    std::string old;
    if (BundleLoader::readFile(p.string(), old, nullptr) && old == bytes) return true;
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
}  // namespace

std::string ContentPacker::bundleFileName(const std::string& key, const std::string& bytes) {
    return AssetBundle::toLower(AssetBundle::baseNameForKey(key)) + "_" + Md5::hex(bytes);
}

bool ContentPacker::collect(const std::string& stageDir, std::map<std::string, std::string>& assets,
                            std::string* error) {
    std::error_code ec;
    if (!fs::is_directory(stageDir, ec)) return true;  // nothing staged yet
    for (auto it = fs::recursive_directory_iterator(stageDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::string fname = it->path().filename().string();
        if (!fname.empty() && fname[0] == '.') {
            // Skipping the entry alone would not stop the walk from entering a hidden folder and
            // collecting the files in it.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file()) continue;
        // The generic form uses forward slashes on every platform, so keys are spelled the same
        // everywhere.
        std::string key = fs::relative(it->path(), stageDir).generic_string();
        std::string bytes, why;
        if (!BundleLoader::readFile(it->path().string(), bytes, &why)) {
            if (error) *error = "cannot read " + it->path().string() + ": " + why;
            return false;
        }
        assets[key] = std::move(bytes);
    }
    // An error also ends the loop, so it is told apart from a finished walk here; assets then
    // still holds what was read before it.
    if (ec) {
        if (error) *error = "cannot list " + stageDir + ": " + ec.message();
        return false;
    }
    return true;
}

int ContentPacker::pack(const std::map<std::string, std::string>& assets, const std::string& outDir,
                        std::string* error) {
    std::error_code ec;
    fs::create_directories(outDir, ec);
    std::map<std::string, std::string> fullName;  // key -> bundle file name
    std::map<std::string, std::string> byBase;    // lower base name -> key, to catch collisions
    for (const auto& [key, bytes] : assets) {
        std::string base = AssetBundle::toLower(AssetBundle::baseNameForKey(key));
        // Runs over all keys before any bundle is written. Keys that share a lower-cased base name
        // are refused even if their hashes would keep the file names apart.
        if (auto [it, fresh] = byBase.emplace(base, key); !fresh) {
            if (error) *error = "assets " + it->second + " and " + key + " give the same bundle name " + base;
            return -1;
        }
        fullName[key] = bundleFileName(key, bytes);
    }
    BundleManifest manifest;
    // Listed from the start so that the clean-up at the end does not delete the manifest bundle.
    std::set<std::string> written{BundleManifest::kBundleName};
    for (const auto& [key, bytes] : assets) {
        AssetType type = assetTypeForPath(key);
        std::vector<std::string> deps;
        // A template is built with the assets it names; a text (tables, layouts) only names keys that
        // their readers load when they need them, so one missing asset cannot keep a text from loading.
        if (type == AssetType::Template) {
            // Needs the loop above to have finished: a template may name a key that sorts after
            // its own, and its bundle name must already be known.
            for (const auto& ref : referencedKeys(bytes, assets, key)) deps.push_back(fullName[ref]);
        }
        manifest.add(fullName[key], deps);
        AssetBundle::Entry e{AssetBundle::toLower(AssetBundle::assetNameForKey(key)), key, type, bytes};
        if (!writeIfChanged(fs::path(outDir) / fullName[key], AssetBundle::encode(fullName[key], {e}))) {
            if (error) *error = "cannot write " + fullName[key];
            return -1;
        }
        written.insert(fullName[key]);
    }
    // Written after the asset bundles, so a failure above leaves the previous manifest and the
    // files it names in place.
    AssetBundle::Entry m{BundleManifest::kAssetName, "", AssetType::Manifest, manifest.toJson()};
    if (!writeIfChanged(fs::path(outDir) / BundleManifest::kBundleName,
                        AssetBundle::encode(BundleManifest::kBundleName, {m}))) {
        if (error) *error = "cannot write the manifest";
        return -1;
    }
    // Bundles of assets that changed or went away.
    for (const auto& f : fs::directory_iterator(outDir, ec)) {
        if (f.is_regular_file() && !written.count(f.path().filename().string())) fs::remove(f.path(), ec);
    }
    return static_cast<int>(assets.size());
}

}  // namespace engine
