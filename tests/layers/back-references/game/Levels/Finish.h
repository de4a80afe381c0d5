#pragma once
#include "game/Managers/GameManager.h"
