#pragma once
// Base of every configuration row. Accessors hand out `const Row*`, so a row tests true exactly when it
// exists.

namespace db {

struct DbBase {};

}  // namespace db
