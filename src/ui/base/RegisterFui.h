#pragma once
// The extension registry: which widget class the toolkit builds for each package item. The URLs and
// their install order live here; each widget's creator comes from the layer that owns the widget.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ObjectFactory.h"

class RegisterFui {
  public:
    struct Entry {
        const char* url;
        const char* className;
    };
    using Creator = engine::ui::ObjectFactory::Creator;

    // Supplies the creator of one URL of the list; false (logged) for a URL the list does not hold.
    static bool provide(const std::string& url, Creator creator);
    template <class T>
    static bool provide(const std::string& url) {
        return provide(url, [] { return std::make_unique<T>(); });
    }
    // Installs every supplied creator with the toolkit's object factory, in the list's order.
    static void registerClass();
};
