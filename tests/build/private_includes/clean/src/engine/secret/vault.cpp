#include "engine/secret/vault.h"
#include "engine/secret/vault_world.h"
#include "vault_world.h"
