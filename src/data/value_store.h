#pragma once
// Where the typed value assets keep their values: the save store of the engine alive now.
#include "engine/storage/storage.h"

namespace data {

engine::SaveStore& saveStore();

}  // namespace data
