#pragma once
// Registers the challenge run's components with the template registry by class name.
void registerChallengeComponents();
