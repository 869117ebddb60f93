#pragma once
// How a panel takes part in its layer's visibility: SPECIAL is never hidden, FULL hides the
// non-SPECIAL panels below it, DIALOG hides nothing.
enum class PANEL_STYLE { SPECIAL = 0, FULL = 1, DIALOG = 2 };
