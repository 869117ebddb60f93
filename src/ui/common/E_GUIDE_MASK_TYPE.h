#pragma once
// How a tutorial step covers the screen; only the mask part (0, 1 dim; 2, 3 not) has an effect.
enum E_GUIDE_MASK_TYPE { mask_click = 0, mask_noclick = 1, nomask_click = 2, nomask_noclick = 3 };
