#pragma once
// Registers the template components every run shares (bullets, route segments, number fonts).
void registerSharedComponents();
