#pragma once
#include <string>

#include "meta/challenge/ChallengeCards.h"

// One picked-up piece of a result list, by its id in the bag.
class CustomItemEquipResult : public PieceCell {
  public:
    static constexpr const char* URL = "ui://game/CustomItemEquipResult";
    std::string getSourceName() override { return URL; }
};
