#pragma once
#include "game/Control/Seeker.h"
#include "game/Managers/UIManager.h"
#include "game/UI/Other.h"
