#pragma once
// The script of the first run. It shows one instruction at a time, waits for
// the gameplay to report that the player did exactly that action, praises it,
// reveals the next button and finally hands over to a real run. Reports come
// by step number through one entry (`reportStep`), so the hero, the pad and
// the beans only say what happened and the script alone decides whether it
// counts; a report for any other step than the expected one changes nothing,
// which keeps the script strictly forward whatever the player presses.
// While the manager lives the run is in tutorial mode (Config::isTutorial):
// it is set on wake, before the fighter and the pad exist, and cleared
// whenever the manager goes, so no way out of the scene carries the mode on.
#include <string>
#include <vector>

#include "platform/core/engine.h"

class TutorialManager : public sv::BehaviourOf<TutorialManager> {
public:
    static sv::Handle<TutorialManager> instance;  // the one live instance (claimed on wake)

    // The last step of the script: the fight panel, then the real run.
    static constexpr int kLastStep = 9;

    sv::ObjectRef infoText;                       // instruction of the current step
    sv::ObjectRef coolText;                       // praise for a step just done
    std::vector<std::string> coolTextStrings;     // praise n for step n (wraps round)
    std::vector<std::string> instructionStrings;  // instruction n for step n (0..9)
    sv::ObjectRef kiBlastButton;                  // pad: ki blast
    sv::ObjectRef multiKiButton;                  // pad: continuous kamehameha
    sv::ObjectRef kamehaButton;                   // pad: kamehameha
    sv::ObjectRef transformButton;                // pad: transform
    sv::ObjectRef dragonRecallButton;             // pad: dragon summon
    sv::ObjectRef powerSavedPanel;                // the confirmation panel of step 6, with its OK
    sv::ObjectRef fightPanel;                     // the closing panel whose button starts the real run

    // Claims the instance; in any case turns tutorial mode on.
    void awake() override;
    // Step 0: its instruction, every button and both panels hidden.
    void start() override;
    // Leaves tutorial mode when the live manager goes (the scene is left by any way).
    void onDestroy() override;
    // Places the texts again when the window changes shape.
    void update() override;

    // Places the instruction and the praise (each a text on its plate, the text's child
    // named "<text>.plate") in the gap between the top and middle lanes, drawn smaller on
    // a window squarer than 16:9, whose taller view draws the lanes closer together.
    void fitTexts();

    // A step report of the gameplay: fireFinishStep on the live manager, only in a tutorial run.
    static void reportStep(int stepIndex);

    void setInfo(const std::string& s);  // shows an instruction and hides the praise
    void hideInfo();                     // hides the instruction
    void nextStep();                     // praise, next step, its entry action (not on hold, not past 9)
    void chooseNextStep();               // the instruction of the current step ("chooseNextStep")
    void fireFinishStep(int stepIndex);  // the expected step was done: advance at game speed 1
    void ClickOK();                      // OK of the confirmation panel: step 6 done
    void ClickNext();                    // ends the tutorial and loads the real run (also "ClickNext")
    void setOnHold();                    // completed steps stop advancing ...
    void setUnHold();                    // ... and advance again
    void pauseScreen();                  // game speed 0
    void continueScreen();               // game speed 1

    // The step now expected (for the tests and the dump).
    int stepIndex() const { return _stepIndex; }

    static const sv::ClassInfo& describe();

private:
    int _stepIndex = 0;        // the step now expected
    bool _isOnHold = false;    // completed steps do not advance
    bool _isInstance = false;  // this one claimed the instance (a second one gives way)
    float fittedAspect_ = 0;   // the window shape the texts were placed for

    void _activateFightPanel();  // shows the fight panel ("_activateFightPanel")
    // What entering step `step` does: reveal and retire buttons, panels, beans, the hand-over.
    void enterStep(int step);
    // Retiring a button: hooks off, not interactable, pulse stopped at scale 1.
    static void retire(const sv::ObjectRef& button);
    // Revealing a button: it appears, and its pulse runs.
    static void reveal(const sv::ObjectRef& button);
    // Every button usable again, hooks on (pulses stay stopped).
    void enableAll();
};
