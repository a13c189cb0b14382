#include "game/player/LegsImplant.h"
