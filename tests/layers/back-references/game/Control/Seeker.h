#pragma once
#include "game/Shared/IPlayState.h"
#include "game/UI/Widget.h"
