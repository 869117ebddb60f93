#pragma once
// What the bonus stages hand the template registry and the widget list at start-up.
void registerEasterEggComponents();
void registerEasterEggWidgets();
