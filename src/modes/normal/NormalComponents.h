#pragma once
// Registers the normal mode's scene components with the template registry under their class names.
// The app and the tests call it once at start-up.
void registerNormalComponents();
