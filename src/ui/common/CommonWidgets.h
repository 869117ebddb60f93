#pragma once
// Supplies RegisterFui with the creators of the shared screens' widgets.
void registerCommonWidgets();
