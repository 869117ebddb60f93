#include "engine/ui/Package.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Loader.h"
#include "engine/ui/ObjectFactory.h"

namespace engine::ui {
namespace {
// std::less<> lets find take a string_view without building a std::string.
std::map<std::string, std::unique_ptr<Package>, std::less<>>& registry() {
    static auto* r = new std::map<std::string, std::unique_ptr<Package>, std::less<>>;
    return *r;
}
}  // namespace

// A file "coin.png" in package "shop" gives "Assets/Game/fgui/shop/coin.png".
std::string PackageItem::texturePath() const {
    std::string file = desc.value("file", "");
    return file.empty() ? "" : "Assets/Game/fgui/" + package + "/" + file;
}

const PackageItem* Package::getItem(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &items_[it->second];
}

Package* Package::addPackage(const std::vector<uint8_t>& bytes, std::string* error) {
    Json d;
    std::string err;
    if (!LayoutCompiler::decode(bytes, d, err)) {
        Log::error("ui package: " + err);
        if (error) *error = err;
        return nullptr;
    }
    auto p = std::make_unique<Package>();
    p->name_ = d["package"].get<std::string>();
    for (auto& item : d["items"]) {
        // An entry without a string name could not be addressed, so it is skipped and the rest of
        // the package still loads.
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
        PackageItem pi{p->name_, item["name"].get<std::string>(), item.value("kind", "component"), item};
        // The size before push_back is the slot the item will take. Indices stay valid while the
        // vector grows, where pointers would not. With duplicate names both items stay in the
        // list, but lookup finds the later one.
        p->index_[pi.name] = p->items_.size();
        p->items_.push_back(std::move(pi));
    }
    Package* raw = p.get();
    registry()[raw->name_] = std::move(p);
    // Called after the package is registered, so a lookup made from there already finds its items.
    Loader::retryMissing();
    return raw;
}

Package* Package::addPackageFromFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path;
        Log::error("ui package: cannot read " + path);
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return addPackage(bytes, error);
}

Package* Package::getByName(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second.get();
}

void Package::removePackage(std::string_view name) {
    auto it = registry().find(name);
    if (it != registry().end()) registry().erase(it);
}

void Package::removeAllPackages() { registry().clear(); }

bool Package::splitUrl(std::string_view url, std::string& pkg, std::string& item) {
    constexpr std::string_view prefix = "ui://";
    if (url.substr(0, prefix.size()) != prefix) return false;
    auto rest = url.substr(prefix.size());
    auto slash = rest.find('/');
    if (slash == std::string_view::npos) return false;
    pkg = std::string(rest.substr(0, slash));
    item = std::string(rest.substr(slash + 1));
    return !pkg.empty() && !item.empty();
}

// Null covers a malformed URL, a package that is not loaded and an unknown item alike.
const PackageItem* Package::getItemByUrl(std::string_view url) {
    std::string pkg, item;
    if (!splitUrl(url, pkg, item)) return nullptr;
    Package* p = getByName(pkg);
    return p ? p->getItem(item) : nullptr;
}

std::unique_ptr<Node> Package::createObject(std::string_view pkg, std::string_view item) {
    return createObjectFromUrl("ui://" + std::string(pkg) + "/" + std::string(item));
}

std::unique_ptr<Node> Package::createObjectFromUrl(std::string_view url) {
    const PackageItem* item = getItemByUrl(url);
    if (!item) {
        Log::warn(str("ui: no package item ", url));
        return nullptr;
    }
    return ObjectFactory::createItem(*item);
}

namespace {
// Walks nested arrays and objects, looking at values but not keys. A string counts only when it
// starts with the prefix, not when a URL appears inside longer text.
void namedUrls(const Json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.rfind("ui://", 0) == 0) out.push_back(s);
    } else if (j.is_structured()) {
        for (const auto& v : j) namedUrls(v, out);
    }
}
}  // namespace

std::set<std::string> Package::foreignItems(std::string_view url) {
    std::set<std::string> out;
    std::string own, name;
    if (!splitUrl(url, own, name)) return out;
    std::set<std::string> walked;
    std::vector<std::string> todo{std::string(url)};
    while (!todo.empty()) {
        std::string u = std::move(todo.back());
        todo.pop_back();
        if (!walked.insert(u).second) continue;
        const PackageItem* item = getItemByUrl(u);
        if (!item) continue;
        std::vector<std::string> named;
        namedUrls(item->desc, named);
        for (auto& n : named) {
            std::string pkg, rest;
            if (!splitUrl(n, pkg, rest)) continue;
            if (pkg == own)
                todo.push_back(std::move(n));
            else
                out.insert(std::move(n));
        }
    }
    return out;
}

}  // namespace engine::ui
