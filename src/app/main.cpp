// The game executable.
#include "app/GameApp.h"

int main(int argc, char** argv) { return GameApp::run(argc, argv); }
