#pragma once
// Builds UI objects from package items: the class of a node comes from its kind, or from the
// extension registry (package item URL -> class) for widgets; the loader class is replaceable.
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Node.h"

namespace engine::ui {

class Component;
class Loader;
struct PackageItem;

class ObjectFactory {
  public:
    using Creator = std::function<std::unique_ptr<Component>()>;
    using LoaderCreator = std::function<std::unique_ptr<Loader>()>;

    // The object made for this item URL is of the creator's class; after its children, controllers
    // and transitions exist, its constructFromResource runs.
    static void setExtension(const std::string& url, Creator creator);
    static bool hasExtension(const std::string& url);
    static void clearExtensions();
    // Every loader of every layout is made by this creator (null restores the plain loader).
    static void setLoaderCreator(LoaderCreator creator);
    static std::unique_ptr<Loader> newLoader();

    // A plain node of a layout kind ("component", "button", "text", ...); null for an unknown kind.
    static std::unique_ptr<Node> newNode(std::string_view kind);
    static std::unique_ptr<Node> createItem(const PackageItem& item);
    // Applies compiled layout properties to a node.
    static void applyProps(Node* n, const Json& props);
};

}  // namespace engine::ui
