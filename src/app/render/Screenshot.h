#pragma once
// Writes the current framebuffer to a PNG file.
#include <string>

bool saveScreenshot(const std::string& path, int width, int height, std::string& error);
