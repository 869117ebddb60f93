#pragma once
// A hidden design-size window with the frame renderer and shipped layout packages, for tools that
// write screenshots of screens (run them under xvfb-run).
#include <initializer_list>
#include <string>

#include "app/FrameRenderer.h"
#include "app/Window.h"
#include "shotkit/ScreenCheck.h"

class ShotSession {
  public:
    // `tool` prefixes the error messages; the PNGs go to the folder `out`.
    ShotSession(std::string tool, std::string out);
    // Starts the engine, opens the window and renderer, adds the packages and starts the director.
    bool open(std::initializer_list<const char*> packages);
    // The packed content of a build as the screens' effects' source: loaders started, manifest read.
    void useContent(const std::string& contentRoot);
    // Steps and draws `frames` frames, then writes the next one to <out>/<file>. The screen check runs
    // on that frame (its findings on stderr fail the shot); boxes that moved over the last frames are
    // still settling and left out.
    bool shot(int frames, const std::string& file);
    // Steps `frames` frames without drawing.
    void step(int frames);
    void close();
    // Adds one more layout package (compiled from its source folder).
    bool addPackage(const std::string& name);

  private:
    std::string tool_;
    std::string out_;
    ScreenCheck check_;
    Window window_;
    FrameRenderer renderer_;
};
