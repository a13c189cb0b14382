#include "engine/pool/PoolMember.h"

// The member has no settings and no steps; its type registers itself on first use.
