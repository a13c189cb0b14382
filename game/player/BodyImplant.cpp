#include "game/player/BodyImplant.h"
