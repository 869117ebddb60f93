#pragma once
#include "shotkit/ShotSession.h"

// Writes bag.png, detail.png, merge.png and sale.png; false when one could not be written.
bool equipmentShots(ShotSession& session);
