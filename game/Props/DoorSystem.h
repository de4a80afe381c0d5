#pragma once
// A door of one or more parts that slide, swing or play a clip between a closed and an
// open pose. Its trigger volume opens it for colliders whose tag is allowed (and closes it
// when they leave, or after a delay); scene wiring reaches every operation (buttons, an
// unlock after a key pickup). It can be locked, plays sounds and raises events.
//
// While a part travels, the state still names the pose the move started from; it changes
// when every part has arrived.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class LegacyAnimation;
class Transform;
}  // namespace engine

namespace VantorGame::Props {

enum class doorMovementType { translate, rotate, animation };
enum class doorType { trigger, button, hologram, shoot };
enum class doorCurrentState { closed, opened };

/// One moving part of a door and its poses.
struct singleDoorInfo {
    engine::Ref<engine::GameObject> doorMesh;
    /// Marker whose local position is the part's open position (sliding doors).
    engine::Ref<engine::GameObject> openedPosition;
    bool openedPositionFound = false;
    /// Marker whose local rotation is the part's open rotation (swinging doors).
    engine::Ref<engine::GameObject> rotatedPosition;
    bool rotatedPositionFound = false;
    engine::Vector3 originalPosition{0};
    engine::Quaternion originalRotation{1, 0, 0, 0};
    engine::Vector3 currentTargetPosition{0};
    engine::Quaternion currentTargetRotation{1, 0, 0, 0};

    void Reflect(engine::Reflector& r);
};

class DoorSystem final : public engine::Component {
public:
    std::vector<singleDoorInfo> doorsInfo;
    /// Tags of the colliders that operate the door through its trigger volume.
    std::vector<std::string> tagListToOpen;
    doorMovementType movementType = doorMovementType::translate;
    std::shared_ptr<engine::AudioClip> openSound;
    std::shared_ptr<engine::AudioClip> closeSound;
    doorType doorTypeInfo = doorType::trigger;
    doorCurrentState doorState = doorCurrentState::closed;
    /// A locked door neither opens nor closes.
    bool locked = false;
    /// Unlocking also toggles the door (not for hologram doors).
    bool openDoorWhenUnlocked = true;
    bool useSoundOnUnlock = false;
    std::shared_ptr<engine::AudioClip> unlockSound;
    engine::Ref<engine::AudioSource> unlockAudioSource;
    /// Units per second when sliding; swinging turns 10 × openSpeed degrees per second.
    float openSpeed = 0;
    bool closeAfterTime = false;
    /// Seconds the door stays open when closeAfterTime.
    float timeToClose = 0;
    /// Swing away from whoever opens it.
    bool rotateInBothDirections = false;
    /// The clip played by animation doors.
    std::string animationName;
    bool closeDoorOnTriggerExit = true;
    /// The last object that entered the trigger volume.
    engine::Ref<engine::Transform> currentPlayerTransform;
    bool useEventOnOpenAndClose = false;
    engine::Event<> openEvent;
    engine::Event<> closeEvent;
    bool useEventOnUnlockDoor = false;
    engine::Event<> evenOnUnlockDoor;
    bool useEventOnLockDoor = false;
    engine::Event<> eventOnLockDoor;
    bool useEventOnDoorFound = false;
    /// Raised once, the first time an allowed object enters (locked or not).
    engine::Event<> eventOnLockedDoorFound;
    engine::Event<> eventOnUnlockedDoorFound;
    /// Plays the open and close sounds; the one on the same object when not set.
    engine::Ref<engine::AudioSource> soundSource;
    /// For animation doors; the one on the same object when not set.
    engine::Ref<engine::LegacyAnimation> mainAnimation;

    bool moving = false;
    bool doorFound = false;
    /// An opening (enter) or a closing (exit) move is in progress.
    bool enter = false;
    bool exit = false;
    int32_t doorsNumber = 0;
    int32_t doorsInPosition = 0;
    /// Game time when the door last finished opening.
    float lastTimeOpened = 0;
    bool disableDoorOpenCloseAction = false;
    float originalOpenSpeed = 0;

    void Reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Component* other) override;
    void OnTriggerExit(engine::Component* other) override;

    void openDoors();
    void closeDoors();
    /// Toggles the door: closes an open one, opens a closed one; nothing while it moves.
    void changeDoorsStateByButton();
    void openOrCloseElevatorDoor() { changeDoorsStateByButton(); }
    void openDoorsIfClosed();
    void closeDoorsIfOpened();
    /// After a moment: closes the door if it is open or opening, then locks it.
    void lockDoor();
    /// After a moment: unlocks, opens it (openDoorWhenUnlocked, not for holograms), plays
    /// the unlock sound and raises the unlock event.
    void unlockDoor();
    void setEnableDisableDoorOpenCloseActionValue(bool state) { disableDoorOpenCloseAction = state; }
    bool isDisableDoorOpenCloseActionActive() const { return disableDoorOpenCloseAction; }
    void setReducedVelocity(float newValue) { openSpeed = newValue; }
    void setNormalVelocity() { openSpeed = originalOpenSpeed; }
    /// Kept for wiring made for devices with a text action; a door has none.
    void setDeviceStringActionState(bool) {}
    void playDoorAnimation(bool playForward);
    void playSound(const std::shared_ptr<engine::AudioClip>& clipSound);
    bool checkIfTagCanOpen(const std::string& tagToCheck) const;
    /// Ends a move: the state becomes the pose reached.
    void setDoorState();

    bool doorIsMoving() const { return moving; }
    bool isDoorOpened() const { return doorState == doorCurrentState::opened && !moving; }
    bool isDoorClosed() const { return doorState == doorCurrentState::closed && !moving; }
    bool isDoorOpening() const { return doorState == doorCurrentState::opened && moving; }
    bool isDoorClosing() const { return doorState == doorCurrentState::closed && moving; }

private:
    engine::Routine LockRoutine();
    engine::Routine UnlockRoutine();
    void MoveParts();
    /// The running lock or unlock routine.
    engine::RoutineHandle lockStateCoroutine;
};

}  // namespace VantorGame::Props

namespace engine {
template <>
struct EnumNames<VantorGame::Props::doorMovementType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"translate", "rotate", "animation"}, 0};
        return info;
    }
};
template <>
struct EnumNames<VantorGame::Props::doorType> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"trigger", "button", "hologram", "shoot"}, 0};
        return info;
    }
};
template <>
struct EnumNames<VantorGame::Props::doorCurrentState> {
    static const EnumInfo& Get() {
        static EnumInfo info{{"closed", "opened"}, 0};
        return info;
    }
};
}  // namespace engine
