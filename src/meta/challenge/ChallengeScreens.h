#pragma once
// The challenge screens' widget creators and the openers the challenge rules call.
void registerChallengeScreens();
