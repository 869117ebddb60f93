#pragma once
// The axis a 3D polygon is seen along for triangulation.
enum class CompareAxle { X = 0, Y = 1, Z = 2 };
