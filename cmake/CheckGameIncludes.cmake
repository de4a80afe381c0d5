# Checks the game folders' includes against their layers (run by ctest:
#   cmake -DROOT=<source dir> -P CheckGameIncludes.cmake).
# A folder may include its own files and those of folders in lower layers or its own layer.
# An include of a higher layer is a back-reference and fails the check, naming the file,
# the line and the rule. Nothing outside game/Managers includes a manager's header: other
# folders reach the managers through game/Shared/IPlayState.h and game/Shared/IUIPort.h.
# docs/ARCHITECTURE.md explains the layers.
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT)
  message(FATAL_ERROR "CheckGameIncludes: pass -DROOT=<source dir>")
endif()

# Back-references kept on purpose, as "including file|included file".
set(allowed
  # the startup spawner hands the level number to the level loader
  "game/Core/GameStart.cpp|game/Levels/LevelsManager.h"
  # ... and starts it through the scene flow, so the level gets its saved state
  "game/Core/GameStart.cpp|game/Levels/SavingWrapper.h"
  # the save system stores the level number and loads the saved level
  "game/Saving/SavingSystem.cpp|game/Levels/LevelsManager.h"
  # an item spawns its own pickup
  "game/Inventories/InventoryItem.cpp|game/Pickups/Pickup.h"
  # the health bar's hearts are HUD widgets
  "game/Attributes/HealthBar.cpp|game/UI/BloodIcon.h"
  # items carry their unlock conditions
  "game/Inventories/EquipableItem.h|game/Levels/Condition.h"
  "game/Inventories/Inventory.h|game/Levels/IPredicateEvaluator.h"
  # the barrel's blast is credited to the spy
  "game/Traps/ExplosiveBarrel.cpp|game/Control/PlayerController.h")

# Layers, lowest first; folders of one layer are separated by commas.
set(index 0)
set(layer_list "Shared" "Saving,Services,Localization,Audios" "Core,Stats,Utils" "Attributes,Movement"
    "Inventories,Combat" "Levels,Traps,Props,Pickups,Effects" "Control" "UI,Rewards" "Managers")
foreach(layer IN LISTS layer_list)
  string(REPLACE "," ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${index})
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/game/*.h" "${ROOT}/game/*.cpp")
list(SORT sources)
set(faults "")
foreach(file IN LISTS sources)
  # Files directly in game/ (the registration list) see every folder.
  if(NOT file MATCHES "^game/([^/]+)/")
    continue()
  endif()
  set(from "${CMAKE_MATCH_1}")
  if(NOT DEFINED rank_${from})
    string(APPEND faults "${file}: folder game/${from} has no layer; add it to cmake/CheckGameIncludes.cmake\n")
    continue()
  endif()
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"game/")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"(game/([^/\"]+)/[^\"]+)\"")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    set(to "${CMAKE_MATCH_2}")
    if(to STREQUAL from OR NOT DEFINED rank_${to})
      continue()
    endif()
    if(rank_${to} GREATER rank_${from} AND NOT "${file}|${target}" IN_LIST allowed)
      if(to STREQUAL "Managers")
        set(hint "reach the managers through game/Shared/IPlayState.h or game/Shared/IUIPort.h")
      else()
        set(hint "game/${to} sits above game/${from}")
      endif()
      string(APPEND faults "${file}: includes ${target}: ${hint}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  # Printed unwrapped, one fault a line, before the failure itself.
  message(NOTICE "${faults}")
  message(FATAL_ERROR "game folders reach upwards: see docs/ARCHITECTURE.md, \"Folders and their layers\"")
endif()
message(STATUS "game includes follow the layers")
