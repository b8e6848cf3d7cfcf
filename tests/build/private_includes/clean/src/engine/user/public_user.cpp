#include "engine/secret/vault.h"
