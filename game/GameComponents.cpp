/*
 * Calls `eng::TypeOf` once per listed line, naming each game component class as a template
 * argument, so that the engine's type lookup is run for the whole game from one function.
 * `RegisterGameComponents` takes no input, keeps no state and returns nothing; control runs
 * straight down through the groups, and no line uses a result from an earlier one. Three groups
 * are handed on to other functions: the UI kit, navigation and feedback. The includes supply the
 * class declarations, so a new component normally needs both its header above and its own line in
 * the matching group.
 */
#include "game/GameComponents.h"

#include "engine/core/Type.h"
#include "engine/feedback/FeedbackModule.h"
#include "engine/navigation/NavigationModule.h"
#include "game/ads/AdsInit.h"
#include "game/ads/RewardReadyIndicator.h"
#include "game/ads/RewardTimer.h"
#include "game/ads/RewardTimerWithLocal.h"
#include "game/ads/RewardedButton.h"
#include "game/ads/ShowMediationDebug.h"
#include "game/analytics/AnalyticsSender.h"
#include "game/analytics/SendEvent.h"
#include "game/arsenal/AbstractDirectionalProjectile.h"
#include "game/arsenal/AbstractTargetedProjectileWeapon.h"
// Projectiles and aimed guns
#include "game/arsenal/AIAimHitscanGun.h"
#include "game/arsenal/AIAimProjectileGun.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/arsenal/LerpFollower.h"
#include "game/arsenal/PhysicalProjectile.h"
#include "game/arsenal/SimpleLaserBeam.h"
#include "game/arsenal/TargetedMissle.h"
#include "game/arsenal/TweenProjectile.h"
// Explosions and explosives
#include "game/core/damage/ContactDetonator.h"
#include "game/core/damage/DamageLaser.h"
#include "game/core/damage/DespawnOnParticleStop.h"
#include "game/core/damage/DetachChildrenOnDestroy.h"
#include "game/core/damage/Exploder.h"
#include "game/core/damage/ExplosionCaster.h"
#include "game/core/damage/Explosible.h"
#include "game/core/damage/MineTrigger.h"
#include "game/core/damage/Placeable.h"
#include "game/arsenal/DamageScale.h"
#include "game/arsenal/DecalCast.h"
#include "game/arsenal/DecalPreProcessor.h"
#include "game/arsenal/DefaultProjectileWeapon.h"
#include "game/arsenal/HitscanShotgun.h"
#include "game/arsenal/HitscanWeapon.h"
#include "game/arsenal/IsAkimbo.h"
#include "game/arsenal/LaserProjectileVFX.h"
#include "game/arsenal/LaserShootVFX.h"
#include "game/arsenal/ThrowableCaster.h"
#include "game/arsenal/TimeGun.h"
#include "game/arsenal/ToolgunInteraction.h"
#include "game/arsenal/TracerProjectile.h"
#include "game/arsenal/WeaponAudio.h"
// Turrets
#include "game/arsenal/Turret.h"
#include "game/arsenal/TurretAddAmmoTrigger.h"
#include "game/arsenal/TurretAim.h"
#include "game/arsenal/TurretAmmo.h"
#include "game/arsenal/TurretGun.h"
#include "game/arsenal/TurretMode.h"
#include "game/arsenal/TurretRotation.h"
#include "game/arsenal/TurretShooting.h"
#include "game/arsenal/TurretTrigger.h"
#include "game/arsenal/TurretUI.h"
// Quick selector and HUD pieces
#include "game/arsenal/AmmoDisplay.h"
#include "game/arsenal/ExitButton.h"
#include "game/arsenal/FastSelectorItem.h"
#include "game/arsenal/FastSelectorPanel.h"
#include "game/arsenal/GravigunPopup.h"
#include "game/arsenal/HorizontalGrid.h"
#include "game/arsenal/JumpEnergyIndicator.h"
#include "game/arsenal/ScopeUI.h"
#include "game/arsenal/StatusBar.h"
#include "game/arsenal/StatusElement.h"
#include "game/arsenal/UltimateButton.h"
#include "game/titan/UltimateControllerAbstract.h"
#include "game/bosses/BossActivator.h"
#include "game/bosses/BossBehaviour.h"
#include "game/bosses/BossUI.h"
#include "game/bosses/BossUINoMask.h"
#include "game/bosses/ArenaEntrance.h"
#include "game/bosses/BigBossBehaviour.h"
#include "game/bosses/BossCenter.h"
#include "game/bosses/PlayZoneArena.h"
#include "game/bosses/RectangleCoordinates.h"
#include "game/bots/AgroToPlayer.h"
#include "game/bots/AttentionPoints.h"
#include "game/player/Character.h"
#include "game/player/CharacterSkin.h"
#include "game/player/CharacterSwitch.h"
#include "game/player/ClimbTrigger.h"
#include "game/player/SkinsMetaData.h"
#include "game/bots/BotAutospawner.h"
#include "game/bots/DestroyBotsInStaticZone.h"
#include "game/bots/PopulationController.h"
#include "game/bots/Spawner.h"
#include "game/bots/WalkingBehaviour.h"
#include "game/bots/Barrier.h"
#include "game/bots/BotAggression.h"
#include "game/bots/BotAudio.h"
#include "game/bots/BotBarrierChecker.h"
#include "game/bots/BotBehaviour.h"
#include "game/bots/BotExploder.h"
#include "game/bots/BotHealth.h"
#include "game/bots/BotHitRigidbody.h"
#include "game/bots/BotKnockTrigger.h"
#include "game/bots/BotMovement.h"
#include "game/bots/BotRagdoll.h"
#include "game/bots/BotRagdollPart.h"
#include "game/bots/BotRotation.h"
#include "game/bots/BotStates.h"
#include "game/bots/BotTreyPart.h"
#include "game/bots/BotWeapons.h"
#include "game/bots/ShootTracer.h"
#include "game/bots/DebugBullet.h"
#include "game/bots/FollowerBotBehaviour.h"
#include "game/bots/FollowerHitRigidbody.h"
#include "game/bots/FriendBotAttach.h"
#include "game/bots/MineralBot.h"
#include "game/core/world/TriggerId.h"
#include "game/core/world/TriggerObjectById.h"
#include "game/bots/PlagueBotBehaviour.h"
#include "game/bots/PlagueBotPatrolPoint.h"
#include "game/bots/SetPlagueFriendly.h"
#include "game/bots/SetSpiderFriendly.h"
#include "game/bots/ShockBotAudio.h"
#include "game/bots/ShockBotBase.h"
#include "game/bots/ShockBotBehaviour.h"
#include "game/bots/ShockBotExplosion.h"
#include "game/bots/ShockBotGun.h"
#include "game/bots/ShockBotMachinegun.h"
#include "game/bots/ShockBotSeeker.h"
#include "game/bots/SpiderBotBehaviour.h"
#include "game/bots/SpiderBotPatrolPoint.h"
#include "game/bots/SpiderHitRigidbody.h"
#include "game/core/AnimationEventAsset.h"
#include "game/core/ApplyTimescaleOnEnable.h"
#include "game/core/ChangePlayerLoop.h"
#include "game/core/FirstPlayChecker.h"
#include "game/core/GlobalFreezer.h"
#include "game/core/FloatAccumulatedVar.h"
#include "game/core/FloatArrayVariable.h"
#include "game/core/FloatVariable.h"
#include "game/core/IniterForStatic.h"
#include "game/core/IntVariable.h"
#include "game/core/PC_Boot.h"
#include "game/core/PC_Controls.h"
#include "game/core/TimersHelper.h"
#include "game/core/TimescaleController.h"
#include "game/core/UVScaler.h"
#include "game/core/audio/AudioPlayer.h"
#include "game/core/audio/StepAudioPlayer.h"
#include "game/core/camera/CameraController.h"
#include "game/core/camera/CameraLookPoint.h"
#include "game/core/camera/CameraRenderDistancesSetup.h"
#include "game/core/camera/JoystickCameraLook.h"
#include "game/core/camera/SetBodyToCamera.h"
#include "game/core/camera/VirtualCameraAccess.h"
#include "game/core/camera/ViewToggler.h"
#include "game/core/camera/VirtualCameraPlacer.h"
#include "game/core/damage/Armor.h"
#include "game/core/damage/Health.h"
#include "game/core/damage/HealthWithArmor.h"
#include "game/core/input/ButtonPress.h"
#include "game/core/ui/UiKitComponents.h"
#include "game/core/input/Controls.h"
#include "game/core/input/FlyingCamera.h"
#include "game/core/input/InputLock.h"
#include "game/core/input/JoystickCamera.h"
#include "game/core/input/OnScreenTrackpad.h"
#include "game/core/input/RaycastPanel.h"
#include "game/core/input/RedirectTouch.h"
#include "game/progression/Inventory.h"
#include "game/building/BuildingController.h"
#include "game/building/BuildingCreator.h"
// Syringes and build mode
#include "game/arsenal/CharacterSyringeApplier.h"
#include "game/arsenal/DefaultDirectionalRocket.h"
#include "game/arsenal/SelectSyringe.h"
#include "game/arsenal/SelectSyringeOption.h"
#include "game/arsenal/SyrangeUI.h"
#include "game/arsenal/SyringeBoostInverseUI.h"
#include "game/arsenal/SyringeBoostUI.h"
#include "game/arsenal/SyringeGun.h"
#include "game/arsenal/SyringeInfoUI.h"
#include "game/arsenal/SyringeManager.h"
#include "game/arsenal/SyringeProjectile.h"
#include "game/bots/BotSyringeApplier.h"
#include "game/building/BotAsBuilding.h"
#include "game/building/BotsCountUI.h"
#include "game/building/Building.h"
#include "game/building/BuildingAimTarget.h"
#include "game/building/BuildingBotsLimit.h"
#include "game/building/BuildingDeleter.h"
#include "game/building/BuildingPivot.h"
#include "game/building/BuildingSystemCanvas.h"
#include "game/building/BuildingsUICategories.h"
#include "game/building/DeletableBuilding.h"
#include "game/building/PropPanelUI.h"
#include "game/player/CharacterCenter.h"
#include "game/player/CharacterPuppet.h"
#include "game/player/CustomCharacterAnimation.h"
#include "game/player/CustomFallBehaviour.h"
#include "game/player/PlayerDamage.h"
#include "game/player/PhysicalHitDetector.h"
#include "game/player/PlayerDeath.h"
#include "game/player/PlayerTP.h"
#include "game/player/Suicide.h"
#include "game/player/TPRandom.h"
#include "game/player/TPRigidbody.h"
#include "game/player/ToggleCharacterController.h"
#include "game/player/TrajectoryLineCustom.h"
#include "game/player/UserControlThirdPerson.h"
#include "game/player/WeaponAnimationSystem.h"
#include "game/player/WeaponController.h"
#include "game/player/WeaponForOldController.h"
// Inventory, unlocks and loot boxes
#include "game/arsenal/ItemIconHolder.h"
#include "game/core/render/ReplaceMaterials.h"
#include "game/core/render/Billboard.h"
#include "game/core/render/CustomPPFeature.h"
#include "game/core/render/MaterialColorTweener.h"
#include "game/core/render/MaterialPropertyTweener.h"
#include "game/core/render/PPController.h"
#include "game/core/render/RayMarker.h"
#include "game/core/render/ReassignBoneWeightsToNewMesh.h"
#include "game/core/render/RenderFeatureToggler.h"
#include "game/core/render/ReplaceMaterialsAbstract.h"
#include "game/core/render/ReplaceMaterialsSameRenderers.h"
#include "game/core/render/RotateOnCharacterMove.h"
#include "game/core/render/SetMainCameraForCanvas.h"
#include "game/core/render/TempOutline.h"
#include "game/core/render/TweenParticlesEmission.h"
#include "game/core/render/TweenRenderersMaterialProperty.h"
#include "game/core/render/TweenRotator.h"
#include "game/core/render/TweenScale.h"
#include "game/core/world/ArenaMinigame.h"
#include "game/core/ui/ActionToggleObject.h"
#include "game/core/render/LocalizationSyncRuntime.h"
#include "game/core/render/LocalizedTextExt.h"
#include "game/core/render/LocalizationRead.h"
#include "game/core/world/TriggerInteraction.h"
#include "game/core/world/CharacterTriggerEvent.h"
#include "game/core/world/CharacterTriggerWithPopup.h"
#include "game/core/world/CharaterTriggerSceneEvent.h"
#include "game/core/world/TriggerInteractionDelayed.h"
#include "game/core/world/TriggerCooldown.h"
#include "game/core/world/InteractionDelayIndicator.h"
#include "game/core/world/RaycastInteractionTarget.h"
#include "game/core/world/RaycastInteractionEvent.h"
#include "game/core/world/TriggerShowHide.h"
#include "game/core/world/SceneEventShowHide.h"
#include "game/core/world/SetActiveOnAction.h"
#include "game/core/world/InitableCaller.h"
#include "game/core/world/TriggerAnimatorOnOff.h"
#include "game/core/world/LinkPosition.h"
#include "game/core/world/LookAtRotation.h"
#include "game/core/world/Reparent.h"
#include "game/core/world/SpherecastNearest.h"
#include "game/core/world/CharacterTriggerProvider.h"
#include "game/progression/DailyReward.h"
#include "game/progression/DailyRewards.h"
#include "game/progression/DataUpdater.h"
#include "game/progression/DeployingLootBox.h"
#include "game/progression/ItemsUnlocker.h"
#include "game/progression/LootBox.h"
#include "game/progression/LootBoxFree.h"
#include "game/progression/SelectBody.h"
#include "game/progression/SelectLegs.h"
#include "game/progression/SelectWeapon.h"
#include "game/progression/WeaponUnlocker.h"
// Allowed areas and player spawn points
#include "game/core/world/AvailableZone.h"
#include "game/core/world/AvailableZoneDetector.h"
#include "game/core/world/AvailableZoneDetectorTP.h"
#include "game/core/world/CharSpawnPoints.h"
// Grab guns and equipment slots
#include "game/arsenal/GraviGun.h"
#include "game/arsenal/SetupOutline.h"
#include "game/arsenal/ToolGun.h"
#include "game/player/AdditionalArmor.h"
#include "game/player/BodyArmor.h"
#include "game/player/BodyController.h"
#include "game/player/BodyRadioBP.h"
#include "game/player/BodySkin.h"
#include "game/player/BonesCloneSimple.h"
#include "game/player/CharRenderersController.h"
#include "game/player/DefaultLeg.h"
#include "game/player/FullMechanicLegs.h"
#include "game/player/JetLegs.h"
#include "game/player/LegsController.h"
#include "game/player/MeshRendererAttach.h"
#include "game/player/ScrollUI.h"
// The Titan
#include "game/titan/TitanBoardTrigger.h"
#include "game/titan/TitanController.h"
#include "game/titan/WeaponControllerTitan.h"
#include "game/titan/MechSpider.h"
#include "game/titan/MechSpiderLeg.h"
#include "game/titan/TitanAnimationController.h"
#include "game/player/TransformMirror.h"

// Play zones, id and consume triggers, damage add-ons
#include "game/core/damage/CollisionDamage.h"
#include "game/core/damage/DamageOnTriggerEvent.h"
#include "game/core/damage/DamageTrigger.h"
#include "game/core/damage/DeathTrigger.h"
#include "game/core/damage/DecalDamage.h"
#include "game/core/damage/DespawnOnDeath.h"
#include "game/core/damage/DetachOnDestroy.h"
#include "game/core/damage/DropRigidbody.h"
#include "game/core/damage/FeedbackShowHide.h"
#include "game/core/damage/HealingSphere.h"
#include "game/core/damage/HealthSpawner.h"
#include "game/core/damage/ImpulseDamageReceiver.h"
#include "game/core/damage/KillOnOtherDeath.h"
#include "game/core/damage/OnDamagedPlayer.h"
#include "game/core/damage/OnDeathPlayer.h"
#include "game/core/damage/OnTakeDamagePlayer.h"
#include "game/core/damage/PlayOnActivate.h"
#include "game/core/damage/PlayOnEnterExitPlayzone.h"
#include "game/core/damage/PlayOnKill.h"
#include "game/core/damage/PlayOnResurrect.h"
#include "game/core/damage/PlayOnStart.h"
#include "game/core/world/ActiveWhileInsideZone.h"
#include "game/core/world/CharaterTriggerSceneEvent.h"
#include "game/core/world/ConsumeTriggerCompleteSaver.h"
#include "game/core/world/CousumeTrigger.h"
#include "game/core/world/InstantiateOnOpenZone.h"
#include "game/core/world/OnConsumeTriggerScored.h"
#include "game/core/world/PlayZone.h"
#include "game/core/world/PlayZoneSwitcher.h"
#include "game/core/world/SaveDestroy.h"
#include "game/core/world/TriggerCollisionById.h"
#include "game/core/world/TriggerId.h"
#include "game/core/world/TriggerObjectById.h"

// One line per type; the whole game at a glance.
void RegisterGameComponents() {
    // Damage model
    eng::TypeOf<Health>();
    // The return value is dropped here and on the lines below, so a call matters only for what
    // `TypeOf` does with the type. The class can't be deduced from arguments, as there are none,
    // so it has to be spelled out in the angle brackets. Leaving out an include stops the build,
    // but leaving out one of these lines still compiles, so a forgotten type gives no warning
    // here.
    eng::TypeOf<HealthWithArmor>();
    eng::TypeOf<Armor>();
    // Explosions and explosives
    eng::TypeOf<Exploder>();
    eng::TypeOf<Explosible>();
    eng::TypeOf<ContactDetonator>();
    eng::TypeOf<ExplosionCaster>();
    eng::TypeOf<Placeable>();
    eng::TypeOf<MineTrigger>();
    eng::TypeOf<DamageLaser>();
    // Not the same class as `DetachOnDestroy`, which is named near the end under the damage
    // add-ons. Both have their own header and their own line, so one can't stand in for the other.
    eng::TypeOf<DetachChildrenOnDestroy>();
    eng::TypeOf<DespawnOnParticleStop>();
    // Frame services
    eng::TypeOf<TimersHelper>();
    eng::TypeOf<TimescaleController>();
    // The class is only named, never constructed, on lines like this one. Nothing in this function
    // creates a component, enables it or touches a scene, so it needs no scene object of its own
    // to work on.
    eng::TypeOf<ApplyTimescaleOnEnable>();
    eng::TypeOf<FirstPlayChecker>();
    eng::TypeOf<GlobalFreezer>();
    eng::TypeOf<ChangePlayerLoop>();
    eng::TypeOf<PC_Boot>();
    eng::TypeOf<PC_Controls>();
    eng::TypeOf<IniterForStatic>();
    eng::TypeOf<UVScaler>();
    // Shared value assets
    eng::TypeOf<FloatVariable>();
    // Float and int values are separate classes rather than one template with two arguments, so
    // each needs its own line. A further value type would have to be added in the same way.
    eng::TypeOf<IntVariable>();
    eng::TypeOf<FloatAccumulatedVar>();
    eng::TypeOf<FloatArrayVariable>();
    eng::TypeOf<AnimationEventAsset>();
    // Input map and touch controls
    eng::TypeOf<HitButton>();
    // `HitButton`, `JumpButton`, `ButtonControls`, `Joystick` and `JoystickMovement` have no
    // include of their own name in the list above; their declarations arrive through other
    // headers. Don't drop an input include just because no line here matches its file name, since
    // a class in this block may depend on it.
    eng::TypeOf<JumpButton>();
    eng::TypeOf<ButtonControls>();
    eng::TypeOf<ButtonPress>();
    eng::TypeOf<Joystick>();
    eng::TypeOf<JoystickMovement>();
    eng::TypeOf<JoystickCamera>();
    eng::TypeOf<RaycastPanel>();
    eng::TypeOf<InputLock>();
    // `InputLockObject` is a second class beside `InputLock` and has no header of its own name in
    // the list. Naming one does not name the other, so both lines are needed.
    eng::TypeOf<InputLockObject>();
    eng::TypeOf<RedirectTouch>();
    eng::TypeOf<FlyingCamera>();
    eng::TypeOf<OnScreenTrackpad>();
    // Like `InputLockObject`, this class reaches the list through a header with a different name.
    // Searching the includes for `OnScreen1dStick` finds nothing.
    eng::TypeOf<OnScreen1dStick>();
    // Camera and audio
    eng::TypeOf<CameraLookPoint>();
    eng::TypeOf<SetBodyToCamera>();
    eng::TypeOf<CameraRenderDistancesSetup>();
    eng::TypeOf<CameraController>();
    eng::TypeOf<VirtualCameraAccess>();
    eng::TypeOf<VirtualCameraPlacer>();
    // `JoystickCameraLook` comes from the camera folder, while the similar `JoystickCamera` in the
    // input group comes from the input folder. They are separate types, and a change to one line
    // leaves the other as it was.
    eng::TypeOf<JoystickCameraLook>();
    eng::TypeOf<ViewToggler>();
    eng::TypeOf<AudioPlayer>();
    eng::TypeOf<StepAudioPlayer>();
    // UI kit
    RegisterUiKitComponents();

    // Player mover and input
    eng::TypeOf<UserControlThirdPerson>();
    eng::TypeOf<CharacterCenter>();
    eng::TypeOf<CharacterPuppet>();
    // Body animation state machine
    eng::TypeOf<CustomCharacterAnimation>();
    eng::TypeOf<CustomFallBehaviour>();
    // Death and return, hurt flash, teleports
    eng::TypeOf<PlayerDeath>();
    // The damage classes in the first group and the player's own reactions are listed apart.
    // `PlayerDamage` and `PlayerDeath` come from the player folder, so look here rather than under
    // the damage model when one of them is renamed.
    eng::TypeOf<PlayerDamage>();
    eng::TypeOf<PlayerTP>();
    eng::TypeOf<TPRandom>();
    eng::TypeOf<TPRigidbody>();
    eng::TypeOf<Suicide>();
    eng::TypeOf<ToggleCharacterController>();
    eng::TypeOf<PhysicalHitDetector>();

    // Weapon framework
    eng::TypeOf<AbstractItem>();
    // Abstract classes are listed along with the concrete ones. That works at this level because a
    // template argument only has to name a type, and no object of it is made here. `AbstractItem`,
    // `AbstractWeapon` and `AbstractHitscan` have no include of their own name, so they depend on
    // what other headers bring in.
    eng::TypeOf<AbstractWeapon>();
    eng::TypeOf<AbstractHitscan>();
    eng::TypeOf<HitscanWeapon>();
    eng::TypeOf<HitscanShotgun>();
    eng::TypeOf<AbstractDirectionalProjectileWeapon>();
    eng::TypeOf<DefaultProjectileWeapon>();
    // The names in this stretch differ only by their ending. `AbstractDirectionalProjectileWeapon`
    // and `AbstractTargetedProjectileWeapon` are separate from `AbstractDirectionalProjectile` and
    // `AbstractTargetedProjectile`, and each of the four has its own line. Check the ending before
    // editing or removing one.
    eng::TypeOf<AbstractDirectionalProjectile>();
    eng::TypeOf<AbstractTargetedProjectileWeapon>();
    eng::TypeOf<AbstractTargetedProjectile>();
    eng::TypeOf<TimeGun>();
    eng::TypeOf<ThrowableCaster>();
    eng::TypeOf<DamageScale>();
    eng::TypeOf<IsAkimbo>();
    eng::TypeOf<TracerProjectile>();
    eng::TypeOf<LaserProjectileVFX>();
    eng::TypeOf<LaserShootVFX>();
    eng::TypeOf<WeaponAudio>();
    eng::TypeOf<DecalCast>();
    eng::TypeOf<DecalPreProcessor>();
    // Several weapon controller classes are spread over the function: this one, `WeaponController`
    // with progression, `WeaponForOldController` with weapon animation and `WeaponControllerTitan`
    // with the Titan. A change meant for all of them has to visit each group.
    eng::TypeOf<AbstractWeaponController>();
    // `ToolgunInteraction` is written with a small g, while the gun itself is `ToolGun` in the
    // grab gun group. C++ names are case-sensitive, so the two spellings can't be swapped.
    eng::TypeOf<ToolgunInteraction>();
    // Projectiles and aimed guns
    eng::TypeOf<DefaultDirectionalRocket>();
    eng::TypeOf<PhysicalProjectile>();
    eng::TypeOf<TargetedMissle>();
    eng::TypeOf<TweenProjectile>();
    eng::TypeOf<AIAimHitscanGun>();
    eng::TypeOf<AIAimProjectileGun>();
    // `LerpFollower` shares only part of its name with the follower bots further down, which have
    // a group of their own. It comes from the arsenal folder and is listed with the projectiles.
    eng::TypeOf<LerpFollower>();
    eng::TypeOf<SimpleLaserBeam>();
    // Turrets
    eng::TypeOf<Turret>();
    eng::TypeOf<TurretMode>();
    eng::TypeOf<TurretRotation>();
    eng::TypeOf<TurretShooting>();
    eng::TypeOf<TurretGun>();
    eng::TypeOf<TurretAmmo>();
    eng::TypeOf<TurretAim>();
    eng::TypeOf<TurretUI>();
    eng::TypeOf<TurretTrigger>();
    eng::TypeOf<TurretAddAmmoTrigger>();
    // Quick selector and HUD pieces
    eng::TypeOf<HorizontalGrid>();
    eng::TypeOf<FastSelectorItem>();
    eng::TypeOf<FastSelectorPanel>();
    eng::TypeOf<JumpEnergyIndicator>();
    eng::TypeOf<StatusBar>();
    eng::TypeOf<StatusElement>();
    eng::TypeOf<GravigunPopup>();
    eng::TypeOf<AmmoDisplay>();
    eng::TypeOf<ExitButton>();
    eng::TypeOf<UltimateButton>();
    // This class comes from the titan folder although it is listed with the HUD pieces, next to
    // `UltimateButton`. The groups follow use rather than folders, so search by class name when
    // looking for a line.
    eng::TypeOf<UltimateControllerAbstract>();
    eng::TypeOf<ScopeUI>();

    // Progression and build mode
    eng::TypeOf<Inventory>();
    eng::TypeOf<BuildingController>();
    eng::TypeOf<BuildingCreator>();
    eng::TypeOf<WeaponController>();
    // Aim and weapon animation
    eng::TypeOf<WeaponAnimationSystem>();
    eng::TypeOf<TrajectoryLineCustom>();
    eng::TypeOf<WeaponForOldController>();
    // Grab guns and equipment slots
    eng::TypeOf<AbstractGrabGun>();
    eng::TypeOf<ToolGun>();
    eng::TypeOf<GraviGun>();
    eng::TypeOf<SetupOutline>();
    eng::TypeOf<ScrollUI>();
    eng::TypeOf<LegsController>();
    // `LegsImplant`, and `BodyImplant` below, have no include of their own name. Their
    // declarations come in through the other headers, so both lines can stop compiling when a
    // header that seems unrelated is trimmed.
    eng::TypeOf<LegsImplant>();
    eng::TypeOf<DefaultLeg>();
    eng::TypeOf<FullMechanicLegs>();
    eng::TypeOf<JetLegs>();
    eng::TypeOf<BodyController>();
    eng::TypeOf<BodyImplant>();
    eng::TypeOf<BodyArmor>();
    eng::TypeOf<BodyRadioBP>();
    eng::TypeOf<BodySkin>();
    eng::TypeOf<AdditionalArmor>();
    eng::TypeOf<BonesCloneSimple>();
    eng::TypeOf<MeshRendererAttach>();
    // The header for this class sits at the end of the Titan includes, while its line is here with
    // the equipment slots. Removing the Titan includes as a block would therefore break this group
    // too.
    eng::TypeOf<TransformMirror>();
    eng::TypeOf<CharRenderersController>();

    // Inventory and item selection; unlocks and loot boxes
    eng::TypeOf<ItemsUnlocker>();
    // `SelectableItemAbstract` has no header of its own name above. It is listed just ahead of the
    // weapon, legs and body selection classes, but naming it covers only itself, so each of those
    // keeps a separate line.
    eng::TypeOf<SelectableItemAbstract>();
    eng::TypeOf<SelectWeapon>();
    eng::TypeOf<SelectLegs>();
    eng::TypeOf<SelectBody>();
    eng::TypeOf<LootBox>();
    eng::TypeOf<LootBoxFree>();
    eng::TypeOf<DeployingLootBox>();
    eng::TypeOf<WeaponUnlocker>();
    eng::TypeOf<DailyRewards>();
    // The plural `DailyRewards` and the singular `DailyReward` are two classes with two headers.
    // One letter separates the lines, and deleting what looks like a repeat would drop a type.
    eng::TypeOf<DailyReward>();
    eng::TypeOf<ItemIconHolder>();
    // Two related names, `ReplaceMaterialsAbstract` and `ReplaceMaterialsSameRenderers`, are
    // listed far below with the rendering components. A change to this family has to cover both
    // places.
    eng::TypeOf<ReplaceMaterials>();
    eng::TypeOf<ActionToggleObject>();
    // From here to the end of the block the lines name triggers, interactions and transform
    // helpers, mostly from the world folder, even though the heading above speaks of inventory and
    // loot boxes. `AbstractCharacterTrigger` itself has no include of its own name.
    eng::TypeOf<AbstractCharacterTrigger>();
    eng::TypeOf<TriggerInteraction>();
    eng::TypeOf<CharacterTriggerEvent>();
    eng::TypeOf<CharacterTriggerWithPopup>();
    // The spelling `Charater` is the class's real name and also its header's file name, so it has
    // to be kept exactly for the line to compile. The class is named again in the play zone group,
    // which makes `TypeOf` run twice for it in one pass.
    eng::TypeOf<CharaterTriggerSceneEvent>();
    eng::TypeOf<TriggerInteractionDelayed>();
    eng::TypeOf<TriggerCooldown>();
    eng::TypeOf<InteractionDelayIndicator>();
    eng::TypeOf<RaycastInteractionTarget>();
    eng::TypeOf<RaycastInteractionEvent>();
    eng::TypeOf<TriggerShowHide>();
    eng::TypeOf<SceneEventShowHide>();
    eng::TypeOf<SetActiveOnAction>();
    eng::TypeOf<InitableCaller>();
    eng::TypeOf<TriggerAnimatorOnOff>();
    eng::TypeOf<LinkPosition>();
    eng::TypeOf<LookAtRotation>();
    eng::TypeOf<Reparent>();
    eng::TypeOf<SpherecastNearest>();
    eng::TypeOf<CharacterTriggerProvider>();

    // Localization
    eng::TypeOf<LocalizationSyncRuntime>();
    eng::TypeOf<LocalizedTextExt>();
    // The three localization classes come from the render folder, not from one of their own. Keep
    // that in mind when moving or trimming the render includes, since this group depends on them
    // as well as the rendering group does.
    eng::TypeOf<LocalizationRead>();

    // Spreadsheet sync
    eng::TypeOf<DataUpdater>();

    // Analytics gateway and boot
    eng::TypeOf<AnalyticsSender>();
    eng::TypeOf<SendEvent>();
    // Rewarded ads
    eng::TypeOf<AdsInit>();
    eng::TypeOf<RewardedButton>();
    // `RewardTimerAbstract` has no matching include; the list above has only `RewardTimer.h` and
    // `RewardTimerWithLocal.h` under that name. It is a separate type from both, so it keeps its
    // own line.
    eng::TypeOf<RewardTimerAbstract>();
    eng::TypeOf<RewardTimer>();
    eng::TypeOf<RewardTimerWithLocal>();
    eng::TypeOf<RewardReadyIndicator>();
    eng::TypeOf<ShowMediationDebug>();
    // Engine types the bot template carries, known even where their modules are not installed
    eng::RegisterNavigationComponents();
    // Both module calls are made without any check or condition, and neither returns anything that
    // is used here. They are qualified with `eng::`, while `RegisterUiKitComponents` is called
    // without a qualifier. The types these functions cover don't appear in this list, so a missing
    // navigation or feedback type has to be looked for inside the function concerned.
    eng::RegisterFeedbackComponents();
    // Bot body
    eng::TypeOf<BotRagdoll>();
    // `RagdollPart` and `BotRagdollPart` are different classes, and only the second has an include
    // of its own name. The first depends on a declaration brought in by another header.
    eng::TypeOf<RagdollPart>();
    eng::TypeOf<BotRagdollPart>();
    eng::TypeOf<BotHitRigidbody>();
    eng::TypeOf<BotKnockTrigger>();
    eng::TypeOf<BotExploder>();
    eng::TypeOf<BotTreyPart>();
    eng::TypeOf<BotHealth>();
    // Humanoid bot brain
    eng::TypeOf<BotBehaviour>();
    eng::TypeOf<BotStates>();
    eng::TypeOf<BotMovement>();
    eng::TypeOf<BotRotation>();
    eng::TypeOf<BotAudio>();
    eng::TypeOf<BotBarrierChecker>();
    eng::TypeOf<Barrier>();
    eng::TypeOf<AgroToPlayer>();
    eng::TypeOf<BotAggression>();
    eng::TypeOf<BotWeapons>();
    // The include for `ShootTracer` stands next to the one for `DebugBullet`, but the lines are
    // apart: this one is with the humanoid bots and `DebugBullet` closes the shock bot group.
    eng::TypeOf<ShootTracer>();
    eng::TypeOf<AttentionPoints>();
    eng::TypeOf<BotAutospawner>();
    eng::TypeOf<PopulationController>();
    eng::TypeOf<Spawner>();
    eng::TypeOf<DestroyBotsInStaticZone>();
    eng::TypeOf<WalkingBehaviour>();

    // The second controller and its skins
    eng::TypeOf<Character>();
    // `Character` and `CharacterSkin` share a prefix with `CharacterCenter` and `CharacterPuppet`,
    // which are listed much earlier with the player mover. The heading sets this group apart as
    // the second controller, so new classes should go to the group they work with.
    eng::TypeOf<CharacterSkin>();
    eng::TypeOf<CharacterSwitch>();
    eng::TypeOf<ClimbTrigger>();
    eng::TypeOf<SkinsMetaData>();

    // Shock bots
    eng::TypeOf<ShockBotBase>();
    eng::TypeOf<ShockBotBehaviour>();
    eng::TypeOf<ShockBotMachinegun>();
    eng::TypeOf<ShockBotGun>();
    eng::TypeOf<ShockBotSeeker>();
    eng::TypeOf<ShockBotExplosion>();
    eng::TypeOf<ShockBotAudio>();
    eng::TypeOf<DebugBullet>();
    // Follower bots
    eng::TypeOf<FollowerBotBehaviour>();
    eng::TypeOf<PlagueBotBehaviour>();
    // The plague and spider followers are listed in parallel: a behaviour, a patrol point and a
    // friendly setter for each. Another follower of the same kind would need a line for every
    // class it adds, since naming `FollowerBotBehaviour` covers only that type.
    eng::TypeOf<SpiderBotBehaviour>();
    eng::TypeOf<FollowerHitRigidbody>();
    eng::TypeOf<SpiderHitRigidbody>();
    eng::TypeOf<PlagueBotPatrolPoint>();
    eng::TypeOf<SpiderBotPatrolPoint>();
    eng::TypeOf<SetPlagueFriendly>();
    eng::TypeOf<SetSpiderFriendly>();
    eng::TypeOf<FriendBotAttach>();
    // Mineral creature
    eng::TypeOf<MineralBot>();

    // Bosses and the boss HUD
    eng::TypeOf<BossActivator>();
    eng::TypeOf<BossBehaviour>();
    eng::TypeOf<BossUINoMask>();
    // `BossUI` and `BossUINoMask` are two separate classes with separate headers, so neither line
    // replaces the other.
    eng::TypeOf<BossUI>();
    eng::TypeOf<ArenaEntrance>();
    eng::TypeOf<BigBossBehaviour>();
    eng::TypeOf<BossCenter>();
    // `PlayZoneArena` comes from the bosses folder. It is separate from `PlayZone` in its own
    // group and from the arena minigame classes at the end, despite the shared words.
    eng::TypeOf<PlayZoneArena>();
    eng::TypeOf<RectangleCoordinates>();

    // Syringes
    eng::TypeOf<SyringeManager>();
    eng::TypeOf<CharacterSyringeApplier>();
    eng::TypeOf<BotSyringeApplier>();
    // This class is already named under the projectiles and aimed guns, so `TypeOf` is called for
    // it a second time here. The function therefore relies on a repeated call for the same type
    // being acceptable. Its header is also included twice above, so removing one of those includes
    // leaves the other to serve both lines.
    eng::TypeOf<DefaultDirectionalRocket>();
    eng::TypeOf<SyringeProjectile>();
    eng::TypeOf<SyringeGun>();
    eng::TypeOf<SelectSyringe>();
    eng::TypeOf<SyringeBoostUI>();
    eng::TypeOf<SyringeBoostInverseUI>();
    eng::TypeOf<SelectSyringeOption>();
    eng::TypeOf<SyringeInfoUI>();
    // `SyrangeUI` is spelled with an a, unlike its neighbours, and its header is spelled the same
    // way. A search for `Syringe` will miss it, and correcting it only here would stop the build.
    eng::TypeOf<SyrangeUI>();
    // Build mode
    eng::TypeOf<BuildableObject>();
    eng::TypeOf<Building>();
    // `BotAsBuilding` comes from the building folder and is listed here rather than with the bots.
    // `BuildableObject`, at the head of this group, has no include of its own name.
    eng::TypeOf<BotAsBuilding>();
    eng::TypeOf<BuildingAimTarget>();
    eng::TypeOf<BuildingPivot>();
    eng::TypeOf<BuildingDeleter>();
    eng::TypeOf<DeletableBuilding>();
    eng::TypeOf<BuildingBotsLimit>();
    eng::TypeOf<BuildingSystemCanvas>();
    eng::TypeOf<PropPanelUI>();
    eng::TypeOf<BuildingsUICategories>();
    // The button class is separate from `BuildingsUICategories` and has no header of its own name,
    // so it depends on a declaration from another include.
    eng::TypeOf<BuildingsUICategoriesButton>();
    eng::TypeOf<BotsCountUI>();
    // Allowed areas and player spawn points
    eng::TypeOf<AvailableZone>();
    eng::TypeOf<AvailableZoneDetector>();
    eng::TypeOf<AvailableZoneDetectorTP>();
    eng::TypeOf<CharSpawnPoints>();
    // The Titan
    eng::TypeOf<TitanController>();
    eng::TypeOf<TitanBoardTrigger>();
    // The Titan has a weapon controller type of its own beside `WeaponController`, and each is
    // named explicitly. Listing one has no bearing on whether the other is listed.
    eng::TypeOf<WeaponControllerTitan>();
    eng::TypeOf<TitanAnimationController>();
    eng::TypeOf<MechSpider>();
    eng::TypeOf<MechSpiderLeg>();
    // Play zones
    eng::TypeOf<PlayZone>();
    eng::TypeOf<PlayZoneSwitcher>();
    eng::TypeOf<ActiveWhileInsideZone>();
    eng::TypeOf<InstantiateOnOpenZone>();
    eng::TypeOf<CharaterTriggerSceneEvent>();
    // Id triggers and consume triggers
    eng::TypeOf<TriggerId>();
    // The headers for `TriggerId` and `TriggerObjectById` are included twice above, once among the
    // bots and once with the play zones. Either include is enough for these lines, but each class
    // is named only once.
    eng::TypeOf<TriggerObjectById>();
    eng::TypeOf<TriggerCollisionById>();
    // `CousumeTrigger` is the real spelling of this class and its header, while the two lines
    // below use `Consume`. A search for either spelling finds only part of the group, so a rename
    // has to look for both.
    eng::TypeOf<CousumeTrigger>();
    eng::TypeOf<ConsumeTriggerCompleteSaver>();
    eng::TypeOf<OnConsumeTriggerScored>();
    eng::TypeOf<SaveDestroy>();
    // Damage add-ons and scene hooks
    eng::TypeOf<ImpulseDamageReceiver>();
    eng::TypeOf<HealingSphere>();
    eng::TypeOf<CollisionDamage>();
    eng::TypeOf<DamageTrigger>();
    eng::TypeOf<DeathTrigger>();
    eng::TypeOf<DamageOnTriggerEvent>();
    eng::TypeOf<KillOnOtherDeath>();
    eng::TypeOf<DespawnOnDeath>();
    eng::TypeOf<OnDamagedPlayer>();
    // `OnDamagedPlayer` and `OnTakeDamagePlayer` read almost alike but are separate classes with
    // separate headers. Keep both lines when tidying the list.
    eng::TypeOf<OnTakeDamagePlayer>();
    eng::TypeOf<OnDeathPlayer>();
    eng::TypeOf<PlayOnKill>();
    eng::TypeOf<PlayOnResurrect>();
    eng::TypeOf<PlayOnActivate>();
    eng::TypeOf<PlayOnEnterExitPlayzone>();
    eng::TypeOf<PlayOnStart>();
    // This is a game class from the damage folder, named here directly. It is not one of the types
    // left to `eng::RegisterFeedbackComponents`, so removing that call would not remove this
    // line's dependence on its own header.
    eng::TypeOf<FeedbackShowHide>();
    eng::TypeOf<DetachOnDestroy>();
    eng::TypeOf<DropRigidbody>();
    eng::TypeOf<DecalDamage>();
    eng::TypeOf<HealthSpawner>();
    // Rendering components
    eng::TypeOf<Billboard>();
    eng::TypeOf<CustomPPFeature>();
    eng::TypeOf<MaterialColorTweener>();
    // The tweeners are listed one class at a time because `TypeOf` takes a single type per call
    // here. `MaterialPropertyTweener` and `TweenRenderersMaterialProperty` are different types in
    // spite of the similar words.
    eng::TypeOf<MaterialPropertyTweener>();
    eng::TypeOf<PPController>();
    eng::TypeOf<RayMarker>();
    eng::TypeOf<ReassignBoneWeightsToNewMesh>();
    eng::TypeOf<RenderFeatureToggler>();
    eng::TypeOf<ReplaceMaterialsAbstract>();
    eng::TypeOf<ReplaceMaterialsSameRenderers>();
    eng::TypeOf<RotateOnCharacterMove>();
    eng::TypeOf<SetMainCameraForCanvas>();
    eng::TypeOf<TempOutline>();
    eng::TypeOf<TweenParticlesEmission>();
    eng::TypeOf<TweenRenderersMaterialProperty>();
    eng::TypeOf<TweenRotator>();
    eng::TypeOf<TweenScale>();
    // Arena minigame
    eng::TypeOf<ArenaMinigame>();
    // `ArenaColumn`, `ColumnPresenter`, `ColumnReceiver`, `ArenaPoint` and `ArenaPathLine` have no
    // includes of their own names. If the arena header is split up, the list above has to gain
    // whatever new headers declare them.
    eng::TypeOf<ArenaColumn>();
    eng::TypeOf<ColumnPresenter>();
    eng::TypeOf<ColumnReceiver>();
    eng::TypeOf<ArenaPoint>();
    // The function ends with this call and sets no flag to show that it has run. Calling it again
    // would go through every line from the top, including the three group functions.
    eng::TypeOf<ArenaPathLine>();
}
