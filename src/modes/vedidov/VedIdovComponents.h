#pragma once
// The arena's template components, registered by name at start-up.
void registerVedIdovComponents();
