#pragma once
#include "game/Shared/IPlayState.h"
