/*
 * Fetches the store anew on each call, so no reference is cached here.
 */
#include "data/value_store.h"

namespace data {

engine::SaveStore& saveStore() { return engine::currentEngine().service<engine::Storage>().saves(); }

}  // namespace data
