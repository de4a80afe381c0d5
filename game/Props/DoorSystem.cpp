/*
 * Moves a door in two stages: openDoors and closeDoors only choose the target poses (or start the
 * clip) and set enter or exit, then Update carries the parts there and setDoorState ends the move.
 * Start has to run first, because it records the closed poses that closeDoors returns to. Trigger
 * callbacks, scene wiring, the timed close and the lock routines all go through those two methods,
 * which refuse while the door is locked or disabled. Update itself checks neither flag, so a move
 * already under way still finishes after the door is locked.
 */
#include "game/Props/DoorSystem.h"

#include <algorithm>

#include "engine/anim/LegacyAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace VantorGame::Props {

namespace {
// A part counts as arrived within these (a sliding part is then put exactly on its mark).
constexpr float kPositionEpsilon = 1e-4f;
// Compared in degrees: a swing 0.04 short of its target snaps onto it, one 0.06 short takes
// another step.
constexpr float kAngleEpsilonDegrees = 0.05f;
}  // namespace

// The marker flags, original pose and targets are not registered, as Start derives them from these
// references.
void singleDoorInfo::Reflect(engine::Reflector& r) {
    r.Field("doorMesh", doorMesh);
    r.Field("openedPosition", openedPosition);
    r.Field("rotatedPosition", rotatedPosition);
}

// Registers the configuration and the operations by name. Progress flags such as enter, exit and
// moving stay out, so a door configured as opened starts at rest in that pose.
void DoorSystem::Reflect(engine::Reflector& r) {
    r.Field("doorsInfo", doorsInfo);
    r.Field("tagListToOpen", tagListToOpen);
    r.Field("movementType", movementType);
    r.Field("openSound", openSound);
    r.Field("closeSound", closeSound);
    r.Field("doorTypeInfo", doorTypeInfo);
    r.Field("doorState", doorState);
    r.Field("locked", locked);
    r.Field("openDoorWhenUnlocked", openDoorWhenUnlocked);
    r.Field("useSoundOnUnlock", useSoundOnUnlock);
    r.Field("unlockSound", unlockSound);
    r.Field("unlockAudioSource", unlockAudioSource);
    r.Field("openSpeed", openSpeed);
    r.Field("closeAfterTime", closeAfterTime);
    r.Field("timeToClose", timeToClose);
    r.Field("rotateInBothDirections", rotateInBothDirections);
    r.Field("animationName", animationName);
    r.Field("closeDoorOnTriggerExit", closeDoorOnTriggerExit);
    r.Field("useEventOnOpenAndClose", useEventOnOpenAndClose);
    r.Field("openEvent", openEvent);
    r.Field("closeEvent", closeEvent);
    r.Field("useEventOnUnlockDoor", useEventOnUnlockDoor);
    r.Field("evenOnUnlockDoor", evenOnUnlockDoor);
    r.Field("useEventOnLockDoor", useEventOnLockDoor);
    r.Field("eventOnLockDoor", eventOnLockDoor);
    r.Field("useEventOnDoorFound", useEventOnDoorFound);
    r.Field("eventOnLockedDoorFound", eventOnLockedDoorFound);
    r.Field("eventOnUnlockedDoorFound", eventOnUnlockedDoorFound);
    r.Field("soundSource", soundSource);
    r.Field("mainAnimation", mainAnimation);
    r.Field("disableDoorOpenCloseAction", disableDoorOpenCloseAction);
    r.Method("openDoors", &DoorSystem::openDoors);
    r.Method("closeDoors", &DoorSystem::closeDoors);
    r.Method("changeDoorsStateByButton", &DoorSystem::changeDoorsStateByButton);
    r.Method("openOrCloseElevatorDoor", &DoorSystem::openOrCloseElevatorDoor);
    r.Method("openDoorsIfClosed", &DoorSystem::openDoorsIfClosed);
    r.Method("closeDoorsIfOpened", &DoorSystem::closeDoorsIfOpened);
    r.Method("lockDoor", &DoorSystem::lockDoor);
    r.Method("unlockDoor", &DoorSystem::unlockDoor);
    r.Method("setEnableDisableDoorOpenCloseActionValue", &DoorSystem::setEnableDisableDoorOpenCloseActionValue);
    r.Method("setReducedVelocity", &DoorSystem::setReducedVelocity);
    r.Method("setNormalVelocity", &DoorSystem::setNormalVelocity);
    r.Method("setDeviceStringActionState", &DoorSystem::setDeviceStringActionState);
    r.Method("playDoorAnimation", &DoorSystem::playDoorAnimation);
}

void DoorSystem::Start() {
    if (movementType != doorMovementType::animation) {
        for (singleDoorInfo& part : doorsInfo) {
            if (engine::GameObject* mesh = part.doorMesh.Get()) {
                // The pose the part has at Start becomes its closed pose. It must be read before
                // the opened block below moves the part, or closing would lead back to the open
                // pose.
                part.originalPosition = mesh->transform()->localPosition();
                part.originalRotation = mesh->transform()->localRotation();
            }
            // A part without a marker for its kind of move stays where it is.
            part.currentTargetPosition = part.originalPosition;
            part.currentTargetRotation = part.originalRotation;
            // Decided once here: openDoors tests these flags, so a marker assigned after Start is
            // not used.
            part.openedPositionFound = bool(part.openedPosition);
            part.rotatedPositionFound = bool(part.rotatedPosition);
        }
        doorsNumber = int32_t(doorsInfo.size());
    } else if (!mainAnimation) {
        mainAnimation = engine::Ref<engine::LegacyAnimation>(GetComponent<engine::LegacyAnimation>());
    }
    // A door configured as opened is put in its open pose at once, with no sound or event. Targets
    // are set along with the transforms so both agree. Animation doors skip the loop above, so
    // their marker flags stay false and no part is posed here.
    if (doorState == doorCurrentState::opened) {
        for (singleDoorInfo& part : doorsInfo) {
            engine::GameObject* mesh = part.doorMesh.Get();
            if (!mesh) continue;
            if (movementType == doorMovementType::translate && part.openedPositionFound) {
                // Marker and part are compared in local space, so both need the same parent frame
                // for the marker to show the real open position.
                part.currentTargetPosition = part.openedPosition->transform()->localPosition();
                mesh->transform()->SetLocalPosition(part.currentTargetPosition);
            } else if (part.rotatedPositionFound) {
                part.currentTargetRotation = part.rotatedPosition->transform()->localRotation();
                mesh->transform()->SetLocalRotation(part.currentTargetRotation);
            }
        }
    }
    if (!soundSource) soundSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    // setNormalVelocity returns to this value, so it has to be taken before any setReducedVelocity
    // call changes openSpeed.
    originalOpenSpeed = openSpeed;
}

// Can also be called in mid-move: the new targets replace the old ones and the parts turn back
// from wherever they are. The sound and the open event come at the start of the move, not on
// arrival.
void DoorSystem::openDoors() {
    if (disableDoorOpenCloseAction || locked) return;
    enter = true;
    exit = false;
    if (movementType == doorMovementType::animation) {
        playDoorAnimation(true);
    } else {
        bool forward = true;
        if (rotateInBothDirections) {
            // The opener is whoever last entered the trigger volume, even if a button started this
            // move. With nobody recorded, the door swings to the marker's side.
            if (engine::Transform* who = currentPlayerTransform.Get()) {
                const engine::Vector3 toWho = engine::math::Normalized(who->position() - transform()->position());
                // Swing away from the side the opener stands on.
                if (glm::dot(transform()->forward(), toWho) > 0) forward = false;
            }
        }
        for (singleDoorInfo& part : doorsInfo) {
            if (movementType == doorMovementType::rotate && part.rotatedPositionFound) {
                engine::Transform* marker = part.rotatedPosition->transform();
                // Swinging the other way negates the marker's angles: a marker at (0, 90, 0) gives
                // (0, -90, 0). The mirror is taken about zero local rotation, not about
                // originalRotation.
                part.currentTargetRotation =
                    forward ? marker->localRotation() : engine::math::Euler(-marker->localEulerAngles());
            } else if (movementType == doorMovementType::translate && part.openedPositionFound) {
                part.currentTargetPosition = part.openedPosition->transform()->localPosition();
            }
        }
    }
    playSound(openSound);
    if (useEventOnOpenAndClose) openEvent.Invoke();
}

// Needs no marker: every part is sent back to the pose recorded in Start, whichever way it had
// swung.
void DoorSystem::closeDoors() {
    if (disableDoorOpenCloseAction || locked) return;
    enter = false;
    exit = true;
    if (movementType == doorMovementType::animation) {
        playDoorAnimation(false);
    } else {
        for (singleDoorInfo& part : doorsInfo) {
            part.currentTargetRotation = part.originalRotation;
            part.currentTargetPosition = part.originalPosition;
        }
    }
    playSound(closeSound);
    if (useEventOnOpenAndClose) closeEvent.Invoke();
}

// The moving flag rises here, in the first Update after a request, not in openDoors or closeDoors.
// A clip door has arrived when its clip stops playing; without an animation component the move
// ends in that first Update.
void DoorSystem::Update() {
    if (enter || exit) {
        moving = true;
        if (movementType == doorMovementType::animation) {
            engine::LegacyAnimation* anim = mainAnimation.Get();
            if (!anim || !anim->IsPlaying(animationName)) setDoorState();
        } else {
            MoveParts();
        }
    }
    // Opened at time 12 with timeToClose 3, the door starts closing in the first Update past 15. A
    // door that began opened has lastTimeOpened 0, so its delay counts from game time zero.
    if (closeAfterTime && doorState == doorCurrentState::opened && !moving &&
        engine::Time::time() > lastTimeOpened + timeToClose)
        changeDoorsStateByButton();
}

// Recounts the arrived parts on each call, so the move ends only when all of them are in place in
// the same frame. A door with no parts arrives at once. Parts advance only while openSpeed is
// above zero; at 0 a displaced part never arrives and the move does not end.
void DoorSystem::MoveParts() {
    doorsInPosition = 0;
    const float dt = engine::Time::deltaTime();
    for (singleDoorInfo& part : doorsInfo) {
        engine::GameObject* mesh = part.doorMesh.Get();
        if (!mesh) {
            ++doorsInPosition;  // a removed part does not hold the door in mid-move
            continue;
        }
        engine::Transform* t = mesh->transform();
        if (movementType == doorMovementType::rotate) {
            if (engine::math::Angle(t->localRotation(), part.currentTargetRotation) > kAngleEpsilonDegrees) {
                // With openSpeed 9 and a frame of 0.02 s the step is 1.8 degrees, so a 90 degree
                // swing takes about 50 frames, or one second.
                t->SetLocalRotation(engine::math::RotateTowards(t->localRotation(), part.currentTargetRotation,
                                                                dt * openSpeed * 10));
            } else {
                // Arrived: settle exactly on the pose (the closed one when closing).
                t->SetLocalRotation(part.currentTargetRotation);
                ++doorsInPosition;
            }
        } else {
            // The distance is tested before the step, so a part that reaches its mark in this
            // frame is counted in the next one.
            if (engine::math::Distance(t->localPosition(), part.currentTargetPosition) > kPositionEpsilon) {
                t->SetLocalPosition(engine::math::MoveTowards(t->localPosition(), part.currentTargetPosition, dt * openSpeed));
            } else {
                t->SetLocalPosition(part.currentTargetPosition);
                ++doorsInPosition;
            }
        }
    }
    if (doorsInPosition == int32_t(doorsInfo.size())) setDoorState();
}

// The enter and exit flags tell which pose was reached, so they are read before being cleared.
// Called with neither set, it keeps the state and just clears the progress.
void DoorSystem::setDoorState() {
    if (enter) {
        doorState = doorCurrentState::opened;
        lastTimeOpened = engine::Time::time();
    } else if (exit) {
        doorState = doorCurrentState::closed;
    }
    enter = exit = moving = false;
    doorsInPosition = 0;
}

void DoorSystem::changeDoorsStateByButton() {
    if (disableDoorOpenCloseAction || moving) return;
    if (doorState == doorCurrentState::opened) closeDoors();
    // The state only changes when a move ends, so a door just sent closing is not reopened.
    if (doorState == doorCurrentState::closed) openDoors();
}

// Unlike openDoors, this leaves a moving door alone, so it cannot reverse a closing one.
void DoorSystem::openDoorsIfClosed() {
    if (!moving && doorState == doorCurrentState::closed) openDoors();
}

void DoorSystem::closeDoorsIfOpened() {
    if (!moving && doorState == doorCurrentState::opened) closeDoors();
}

// Shares one routine handle with unlockDoor: a second request during the short wait cancels the
// first, and the latest one wins.
void DoorSystem::lockDoor() {
    if (lockStateCoroutine) StopCoroutine(lockStateCoroutine);
    lockStateCoroutine = StartCoroutine(LockRoutine());
}

void DoorSystem::unlockDoor() {
    if (lockStateCoroutine) StopCoroutine(lockStateCoroutine);
    lockStateCoroutine = StartCoroutine(UnlockRoutine());
}

engine::Routine DoorSystem::LockRoutine() {
    co_await engine::WaitForSeconds{0.01f};
    // Closed and moving means the door is on its way open, since the state keeps the starting pose
    // until arrival; closeDoors then turns it back.
    if (doorState == doorCurrentState::opened || (doorState == doorCurrentState::closed && moving)) closeDoors();
    if (useEventOnLockDoor) eventOnLockDoor.Invoke();
    // Set after closeDoors, which would refuse on a locked door. Listeners of the lock event
    // therefore still see the door unlocked.
    locked = true;
    lockStateCoroutine = {};
}

engine::Routine DoorSystem::UnlockRoutine() {
    co_await engine::WaitForSeconds{0.01f};
    // Cleared first, because the toggle below ends in openDoors or closeDoors, and both refuse
    // while locked. As it is a toggle, a door standing open is sent closing.
    locked = false;
    if (doorTypeInfo != doorType::hologram && openDoorWhenUnlocked) changeDoorsStateByButton();
    if (useSoundOnUnlock && unlockAudioSource && unlockSound) unlockAudioSource->PlayOneShot(unlockSound);
    if (useEventOnUnlockDoor) evenOnUnlockDoor.Invoke();
    lockStateCoroutine = {};
}

// Both directions use the same clip, with the sign of its speed choosing the way. A missing
// component or clip name leaves everything untouched.
void DoorSystem::playDoorAnimation(bool playForward) {
    engine::LegacyAnimation* anim = mainAnimation.Get();
    if (!anim) return;
    engine::AnimationState* state = anim->GetState(animationName);
    if (!state) return;
    if (playForward) {
        state->speed = 1;
        anim->CrossFade(animationName);
    } else {
        state->speed = -1;
        // Still playing, so the reversed speed takes over from the current point and a half-open
        // door does not jump to the clip's end.
        if (anim->IsPlaying(animationName)) {
            anim->CrossFade(animationName);
        } else {
            // Not playing: run the clip from its end back to its start.
            state->time = state->length();
            anim->Play(animationName);
        }
    }
}

void DoorSystem::playSound(const std::shared_ptr<engine::AudioClip>& clipSound) {
    if (auto* source = soundSource.Get(); source && clipSound) source->PlayOneShot(clipSound);
}

// Exact, case-sensitive match; with an empty list no collider operates the door.
bool DoorSystem::checkIfTagCanOpen(const std::string& tagToCheck) const {
    return std::find(tagListToOpen.begin(), tagListToOpen.end(), tagToCheck) != tagListToOpen.end();
}

void DoorSystem::OnTriggerEnter(engine::Component* other) {
    if (!other || !checkIfTagCanOpen(other->gameObject()->tag)) return;
    // Recorded before the switch because openDoors reads it to pick the swing side. Button and
    // shoot doors only record it here, for a later opening.
    currentPlayerTransform = engine::Ref<engine::Transform>(other->transform());
    switch (doorTypeInfo) {
        case doorType::trigger:
            // A moving door is accepted too, so someone entering while it closes makes it open
            // again. The hologram case tests only the state, which still reads opened during
            // closing, so there the closing runs on.
            if (doorState == doorCurrentState::closed || moving) openDoors();
            break;
        case doorType::hologram:
            if (doorState == doorCurrentState::closed) openDoors();
            break;
        case doorType::button:
        case doorType::shoot:
            break;
    }
    if (useEventOnDoorFound && !doorFound) {
        (locked ? eventOnLockedDoorFound : eventOnUnlockedDoorFound).Invoke();
        // One flag covers both events: a door first found locked does not raise the unlocked event
        // on a later visit.
        doorFound = true;
    }
}

void DoorSystem::OnTriggerExit(engine::Component* other) {
    if (!other || !checkIfTagCanOpen(other->gameObject()->tag)) return;
    switch (doorTypeInfo) {
        case doorType::shoot:
            // Shoot doors close here without consulting closeDoorOnTriggerExit. Like hologram
            // doors they need the opened state, so leaving while the door is still opening does
            // not turn it back.
            if (doorState == doorCurrentState::opened) closeDoors();
            break;
        case doorType::hologram:
            if (doorState == doorCurrentState::opened && closeDoorOnTriggerExit) closeDoors();
            break;
        case doorType::trigger:
            // No state test here: leaving a half-open trigger door sends it back to closed at
            // once.
            if (closeDoorOnTriggerExit) closeDoors();
            break;
        case doorType::button:
            break;
    }
}

}  // namespace VantorGame::Props
