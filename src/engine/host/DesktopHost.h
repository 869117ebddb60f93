#pragma once
// The desktop stand-in for the host platform: it has no host classes, so every call is refused
// (logged once per class) and the game runs on the in-process SDK instead.
#include <set>
#include <string>

#include "engine/host/HostInterop.h"

namespace engine {

class DesktopHost : public HostInterop {
  public:
    bool hasClass(const std::string& className) override;
    bool callStatic(const std::string& className, const std::string& method,
                    const std::vector<std::string>& args) override;

  private:
    std::set<std::string> warned_;
};

}  // namespace engine
