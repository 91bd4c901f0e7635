#pragma once
#include <string>

#include "platform/core/engine.h"

// The player's arsenal in a match: one template and one power value per weapon,
// the power table the enemies read damage from, and every firing operation.
// A single power number doubles as damage per hit and as the base of the skill's
// price, so balancing a weapon means changing exactly one value. Shots are fresh
// clones removed by a timer or their own behaviour; only the three kamehameha
// pieces are long-lived scene objects that are shown, moved and hidden, which is
// why at most one beam exists at a time.
class WeaponManager : public sv::BehaviourOf<WeaponManager> {
public:
    static sv::Handle<WeaponManager> instance;  // the one live instance (claimed on wake)

    sv::ObjectRef hero;  // the fighter of this run, set at start

    sv::ObjectRef weaponKiBlast;
    int weaponKiBlastPower = 0;
    sv::ObjectRef weaponConKameha;  // one projectile of the kamehameha burst
    int weaponConKamehaPower = 0;
    sv::ObjectRef weaponKamehamehaStart;  // charging figure, shown for the whole beam
    sv::ObjectRef weaponKamehamehaBomp;   // travelling beam head (KamehaBomp)
    sv::ObjectRef weaponKamehamehaLine;   // beam body, stretched by the head
    int weaponKamehamehaPower = 0;
    sv::ObjectRef weaponDragonRecall;
    int weaponDragonRecallPower = 0;
    sv::ObjectRef weaponDragonGolden;
    int weaponDragonGoldenPower = 0;
    sv::ObjectRef weaponMonkeyRecall;
    int weaponMonkeyRecallPower = 0;
    sv::ObjectRef weaponFinalFlashBomp;
    int weaponFinalFlashPower = 0;
    sv::ObjectRef weaponGogetaKameha;
    int weaponGogetaKamehaPower = 0;
    sv::ObjectRef weaponGohanKameha;
    int weaponGohanKamehaPower = 0;  // price only: hits with Gogeta's power
    sv::ObjectRef weaponTrunkSword;
    int weaponTrunkSwordPower = 0;
    sv::ObjectRef weaponCyberSword;
    int weaponCyberSwordPower = 0;
    sv::ObjectRef weaponConSword;  // one projectile of the sword burst
    int weaponConSwordPower = 0;
    sv::ObjectRef weaponBrolyKiBlast;
    int weaponBrolyKiBlastPower = 0;
    sv::ObjectRef weaponBigKi;
    int weaponBigKiPower = 0;  // price only: hits with the sword's power
    sv::ObjectRef weaponCyberBigKi;
    int weaponCyberBigKiPower = 0;  // price only: hits with the cyber sword's power
    sv::ObjectRef weaponConBigKi;   // one projectile of the big ki burst
    int weaponConBigKiPower = 0;    // price only: hits with the sword burst's power
    bool isWeaponFiring = false;    // a beam is under way; only the beam operations change it

    // Claims the instance.
    void awake() override;
    // Hides the three beam pieces and takes the run's fighter from the game controller.
    void start() override;

    // A kamehameha beam is under way (the hero holds still meanwhile).
    bool isFiring() const { return isWeaponFiring; }

    // Prices in power points, as the skill buttons pay them.
    int getKiBlastPower() const { return weaponKiBlastPower; }
    int getConKamehamehaPower() const { return weaponConKamehaPower * 4; }
    int getKamehamehaPower() const { return weaponKamehamehaPower; }
    int getDragonRecallPower() const { return weaponDragonRecallPower + 50; }
    int getDragonGoldenPower() const { return weaponDragonGoldenPower + 60; }
    int getMonkeyRecallPower() const { return weaponMonkeyRecallPower + 50; }
    int getFinalflashPower() const { return weaponFinalFlashPower; }
    int getGogetaKamehaPower() const { return weaponGogetaKamehaPower; }
    int getGohanKamehaPower() const { return weaponGohanKamehaPower; }
    int getTrunkSwordPower() const { return weaponTrunkSwordPower; }
    int getCyberSwordPower() const { return weaponCyberSwordPower; }
    int getConSwordPower() const { return weaponConSwordPower * 4; }
    int getBrolyKiBlastPower() const { return weaponBrolyKiBlastPower; }
    int getBigKiPower() const { return weaponBigKiPower; }
    int getCyberBigKiPower() const { return weaponCyberBigKiPower; }
    int getConBigKiPower() const { return weaponConBigKiPower * 3; }

    // Damage of one hit by an object with this tag; 0 for anything not in the table.
    int getPowerByTag(const std::string& weaponTag) const;

    // The firing operations. None checks or pays a price; the pad does that first.
    // Single shots, in front of the hero.
    void fireKiBlast();
    void fireBrolyKiBlast();
    // Bursts: seven projectiles within half a second, each scattered around the hero's
    // position at its own moment (the *Start operations fire one projectile each).
    void fireContinuousKamehameha();
    void fireConKamehamehaStart();
    void fireContinuousSword();
    void fireConSwordStart();
    void fireContinuousBigKi();
    void fireConBigKiStart();
    // Big strikes at the hero, with the pickup glow and summon sound, removed by a fixed timer.
    void fireTrunkSword();
    void fireBigKi();
    void fireFinalflash();
    void fireGogetaKameha();
    void fireGohanKameha();
    // Summons at the hero (the monkey 2 units behind); they move off and remove themselves.
    void fireCyberSword();
    void fireCyberBigKi();
    void fireDragonRecall();
    void fireDragonGolden();
    void fireMonkeyRecall();
    // The beam: charge now, body and head at 1.2 s, end at 3.2 s (or earlier).
    // Firing again first ends the beam under way.
    void fireKamehameha();
    // Ends the beam: cancels its pending steps, hides the pieces and frees the hero.
    void fireKamehamehaEnd();

    // Strike lifetimes in game seconds.
    static constexpr float kTrunkSwordTime = 2.5f, kBigKiTime = 6.0f, kFinalFlashTime = 5.0f, kGogetaKamehaTime = 3.5f,
                           kGohanKamehaTime = 3.5f;
    static constexpr float kBeamBodyDelay = 1.2f, kBeamEndDelay = 3.2f;

    static const sv::ClassInfo& describe();

private:
    int weaponConKamehaNum = 7;  // projectiles in every burst

    // Scheduled "fireKamehamehaStart": shows the body and head at the fighter's height.
    void fireKamehamehaStart();
    // Schedules `op` once per burst projectile at random moments within half a second.
    void scheduleBurst(const char* op);
    // One burst projectile near the hero, with the fire sound.
    void fireBurstProjectile(const sv::ObjectRef& tmpl);
    // A strike clone at the hero, destroyed after `lifetime` game seconds.
    void fireBigStrike(const sv::ObjectRef& tmpl, float lifetime);
    // A summon clone at the hero, `dx` along x.
    void fireSummon(const sv::ObjectRef& tmpl, float dx);
    // Moves a scene object to `pos` and activates it.
    void showAt(const sv::ObjectRef& obj, const sv::Vec3& pos);
};
