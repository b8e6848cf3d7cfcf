#include <vector>
#include "engine/secret/vault_world.h"
