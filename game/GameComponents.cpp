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
#include "game/bosses/BossActivator.h"
#include "game/bots/AgroToPlayer.h"
#include "game/bots/AttentionPoints.h"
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
#include "game/core/ui/ActionToggleObject.h"
#include "game/core/world/TriggerInteraction.h"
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
#include "game/player/TransformMirror.h"

// One line per type; the whole game at a glance.
void RegisterGameComponents() {
    // Damage model
    eng::TypeOf<Health>();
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
    eng::TypeOf<DetachChildrenOnDestroy>();
    eng::TypeOf<DespawnOnParticleStop>();
    // Frame services
    eng::TypeOf<TimersHelper>();
    eng::TypeOf<TimescaleController>();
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
    eng::TypeOf<IntVariable>();
    eng::TypeOf<FloatAccumulatedVar>();
    eng::TypeOf<FloatArrayVariable>();
    eng::TypeOf<AnimationEventAsset>();
    // Input map and touch controls
    eng::TypeOf<HitButton>();
    eng::TypeOf<JumpButton>();
    eng::TypeOf<ButtonControls>();
    eng::TypeOf<ButtonPress>();
    eng::TypeOf<Joystick>();
    eng::TypeOf<JoystickMovement>();
    eng::TypeOf<JoystickCamera>();
    eng::TypeOf<RaycastPanel>();
    eng::TypeOf<InputLock>();
    eng::TypeOf<InputLockObject>();
    eng::TypeOf<RedirectTouch>();
    eng::TypeOf<FlyingCamera>();
    eng::TypeOf<OnScreenTrackpad>();
    eng::TypeOf<OnScreen1dStick>();
    // Camera and audio
    eng::TypeOf<CameraLookPoint>();
    eng::TypeOf<SetBodyToCamera>();
    eng::TypeOf<CameraRenderDistancesSetup>();
    eng::TypeOf<CameraController>();
    eng::TypeOf<VirtualCameraAccess>();
    eng::TypeOf<VirtualCameraPlacer>();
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
    eng::TypeOf<PlayerDamage>();
    eng::TypeOf<PlayerTP>();
    eng::TypeOf<TPRandom>();
    eng::TypeOf<TPRigidbody>();
    eng::TypeOf<Suicide>();
    eng::TypeOf<ToggleCharacterController>();
    eng::TypeOf<PhysicalHitDetector>();

    // Weapon framework
    eng::TypeOf<AbstractItem>();
    eng::TypeOf<AbstractWeapon>();
    eng::TypeOf<AbstractHitscan>();
    eng::TypeOf<HitscanWeapon>();
    eng::TypeOf<HitscanShotgun>();
    eng::TypeOf<AbstractDirectionalProjectileWeapon>();
    eng::TypeOf<DefaultProjectileWeapon>();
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
    eng::TypeOf<AbstractWeaponController>();
    eng::TypeOf<ToolgunInteraction>();
    // Projectiles and aimed guns
    eng::TypeOf<DefaultDirectionalRocket>();
    eng::TypeOf<PhysicalProjectile>();
    eng::TypeOf<TargetedMissle>();
    eng::TypeOf<TweenProjectile>();
    eng::TypeOf<AIAimHitscanGun>();
    eng::TypeOf<AIAimProjectileGun>();
    eng::TypeOf<LerpFollower>();
    eng::TypeOf<SimpleLaserBeam>();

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
    eng::TypeOf<TransformMirror>();
    eng::TypeOf<CharRenderersController>();

    // Inventory and item selection; unlocks and loot boxes
    eng::TypeOf<ItemsUnlocker>();
    eng::TypeOf<SelectableItemAbstract>();
    eng::TypeOf<SelectWeapon>();
    eng::TypeOf<SelectLegs>();
    eng::TypeOf<SelectBody>();
    eng::TypeOf<LootBox>();
    eng::TypeOf<LootBoxFree>();
    eng::TypeOf<DeployingLootBox>();
    eng::TypeOf<WeaponUnlocker>();
    eng::TypeOf<DailyRewards>();
    eng::TypeOf<DailyReward>();
    eng::TypeOf<ItemIconHolder>();
    eng::TypeOf<ReplaceMaterials>();
    eng::TypeOf<ActionToggleObject>();
    eng::TypeOf<AbstractCharacterTrigger>();
    eng::TypeOf<TriggerInteraction>();

    // Spreadsheet sync
    eng::TypeOf<DataUpdater>();

    // Analytics gateway and boot
    eng::TypeOf<AnalyticsSender>();
    eng::TypeOf<SendEvent>();
    // Rewarded ads
    eng::TypeOf<AdsInit>();
    eng::TypeOf<RewardedButton>();
    eng::TypeOf<RewardTimerAbstract>();
    eng::TypeOf<RewardTimer>();
    eng::TypeOf<RewardTimerWithLocal>();
    eng::TypeOf<RewardReadyIndicator>();
    eng::TypeOf<ShowMediationDebug>();
    // Engine types the bot template carries, known even where their modules are not installed
    eng::RegisterNavigationComponents();
    eng::RegisterFeedbackComponents();
    // Bot body
    eng::TypeOf<BotRagdoll>();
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
    eng::TypeOf<ShootTracer>();
    eng::TypeOf<AttentionPoints>();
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
    eng::TypeOf<SpiderBotBehaviour>();
    eng::TypeOf<FollowerHitRigidbody>();
    eng::TypeOf<SpiderHitRigidbody>();
    eng::TypeOf<PlagueBotPatrolPoint>();
    eng::TypeOf<SpiderBotPatrolPoint>();
    eng::TypeOf<SetPlagueFriendly>();
    eng::TypeOf<SetSpiderFriendly>();
    eng::TypeOf<FriendBotAttach>();
    // Mineral creature and the id triggers that lure it
    eng::TypeOf<MineralBot>();
    eng::TypeOf<TriggerId>();
    eng::TypeOf<TriggerObjectById>();
    eng::TypeOf<BossActivator>();

    // Syringes
    eng::TypeOf<SyringeManager>();
    eng::TypeOf<CharacterSyringeApplier>();
    eng::TypeOf<BotSyringeApplier>();
    eng::TypeOf<DefaultDirectionalRocket>();
    eng::TypeOf<SyringeProjectile>();
    eng::TypeOf<SyringeGun>();
    eng::TypeOf<SelectSyringe>();
    eng::TypeOf<SyringeBoostUI>();
    eng::TypeOf<SyringeBoostInverseUI>();
    eng::TypeOf<SelectSyringeOption>();
    eng::TypeOf<SyringeInfoUI>();
    eng::TypeOf<SyrangeUI>();
    // Build mode
    eng::TypeOf<BuildableObject>();
    eng::TypeOf<Building>();
    eng::TypeOf<BotAsBuilding>();
    eng::TypeOf<BuildingAimTarget>();
    eng::TypeOf<BuildingPivot>();
    eng::TypeOf<BuildingDeleter>();
    eng::TypeOf<DeletableBuilding>();
    eng::TypeOf<BuildingBotsLimit>();
    eng::TypeOf<BuildingSystemCanvas>();
    eng::TypeOf<PropPanelUI>();
    eng::TypeOf<BuildingsUICategories>();
    eng::TypeOf<BuildingsUICategoriesButton>();
    eng::TypeOf<BotsCountUI>();
    // Allowed areas and player spawn points
    eng::TypeOf<AvailableZone>();
    eng::TypeOf<AvailableZoneDetector>();
    eng::TypeOf<AvailableZoneDetectorTP>();
    eng::TypeOf<CharSpawnPoints>();
}
