#pragma once
// What the bonus stages hand the template registry and the widget list at start-up (the widgets' step
// also installs the result opener: the challenge win and lose screens with the bonus flag).
void registerEasterEggComponents();
void registerEasterEggWidgets();
