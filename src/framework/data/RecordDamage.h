#pragma once
// Keys of the save record that could not be read whole at load. Before the first change of such a
// key the record as it was read is kept as "<file>.damaged" (FileRecord::keepAside), so what could
// not be read is not lost with the next save.
#include <string>

namespace RecordDamage {

// key (or a part of it) did not read; the caller logs what and why.
void keepWhenChanged(const std::string& key);
// key did not read and has not changed since.
bool pending(const std::string& key);

}  // namespace RecordDamage
