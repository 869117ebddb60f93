#pragma once
// The context of the document viewer: the document's address and an optional title.
#include <optional>
#include <string>

struct AdvanceSettingData {
    std::string url;
    std::optional<std::string> title;
};
