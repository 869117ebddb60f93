#pragma once
// Loaded UI packages: items addressed by "ui://package/item", and objects made from them.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Node.h"

namespace engine::ui {

struct PackageItem {
    std::string package;
    std::string name;
    std::string kind;  // "component", "button", "progress", "slider", "combobox" or "image"
    Json desc;         // the compiled description
    std::string url() const { return "ui://" + package + "/" + name; }
    // For image items: the texture file the renderer loads (empty when the image is a plain colour).
    std::string texturePath() const;
};

class Package {
  public:
    const std::string& name() const { return name_; }
    const std::vector<PackageItem>& items() const { return items_; }
    const PackageItem* getItem(std::string_view name) const;

    // Loads a package from its description bytes ("<pkg>_fui.bytes"); a package of the same name is
    // replaced. Null (and the reason in error) when the bytes are not a valid description.
    static Package* addPackage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    static Package* addPackageFromFile(const std::string& path, std::string* error = nullptr);
    static Package* getByName(std::string_view name);
    static void removePackage(std::string_view name);
    static void removeAllPackages();

    // "ui://pkg/item" into its two names; false when it is not such a URL.
    static bool splitUrl(std::string_view url, std::string& pkg, std::string& item);
    static const PackageItem* getItemByUrl(std::string_view url);
    // Makes the object of an item (null with a warning when the item is missing).
    static std::unique_ptr<Node> createObject(std::string_view pkg, std::string_view item);
    static std::unique_ptr<Node> createObjectFromUrl(std::string_view url);
    // The items of other packages that an item names ("ui://other/x" anywhere in its description), also
    // through the items of its own package it names. Empty when the item is not loaded.
    static std::set<std::string> foreignItems(std::string_view url);

  private:
    std::string name_;
    std::vector<PackageItem> items_;
    std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace engine::ui
