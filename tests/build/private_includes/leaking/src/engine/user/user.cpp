#include "../secret/vault_world.h"
#include "engine/secret/vault.h"
