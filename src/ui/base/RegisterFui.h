#pragma once
// The extension registry: which widget class the toolkit builds for each package item.
#include <string>
#include <vector>

class RegisterFui {
  public:
    struct Entry {
        const char* url;
        const char* className;
    };
    // The 37 entries in order.
    static const std::vector<Entry>& entries();
    // Installs every built entry with the toolkit's object factory.
    static void registerClass();
};
