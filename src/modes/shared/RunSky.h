#pragma once
// A sky row on the scene: the sky material's gradient (when it arrives), fog and ambient colours, and
// the "Directional Light" as a grey of the row's first light channel at intensity 0.7.
class RunSky {
  public:
    // Applies the sky_box_db row of skyId; an unknown id changes nothing.
    static void apply(int skyId);
};
