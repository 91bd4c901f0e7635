// Every text fits its box in every language at every screen shape: each shown
// label and button of the menus, the panels and the run, every line of the
// tutorial in its plate, and every message the message box can show, drawn by the fit rule (shrunk at most to its least
// size), stays inside its rectangle.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/ui/text_fit.h"
#include "screens_fixture.h"
#include "tutorial/tutorial_manager.h"

namespace {

struct Screen {
    const char* scene;
    const char* what;
    std::function<void(ScreenScene&)> prepare;
};

struct TextFits : ScreenScene {
    std::unique_ptr<sv::TextFitter> fitter;
    void SetUp() override {
        ScreenScene::SetUp();
        fitter = std::make_unique<sv::TextFitter>(engine->assets().fontFile());
    }
    void TearDown() override {
        Config::setLanguage("en");
        fitter.reset();
        ScreenScene::TearDown();
    }
    void useWindow(int w, int h) {
        engine->setVideo(sv::makeSdlVideo(true, w, h));
        engine->camera().pixelWidth = engine->video().width();
        engine->camera().pixelHeight = engine->video().height();
    }
    // Every label and button with a text that is active now (scrolled out of sight or not).
    void expectAllFit() {
        for (const auto& o : engine->objects()) {
            const sv::Widget* w = o->widgetIf();
            if (!w || w->text.empty() || !o->activeInHierarchy() || o->isTemplate()) continue;
            if (w->kind != sv::WidgetKind::Label && w->kind != sv::WidgetKind::Button) continue;
            const sv::Rect r = engine->ui().rectOf(*o);
            const sv::TextFit f = fitter->fit(*w, r.w, r.h);
            EXPECT_TRUE(f.fits) << o->name() << " \"" << w->text << "\" needs " << f.width << " x " << f.height
                                << " at size " << f.fontSize << " in " << r.w << " x " << r.h;
        }
    }
};

TEST_F(TextFits, EveryTextFitsItsBoxInEveryLanguageAndScreenShape) {
    const std::string T = "TitleCanvasEventHandler.", S = "StageCanvasHandler.";
    const Screen screens[] = {
        {"Title", "title", {}},
        {"Title", "settings", [&](ScreenScene& s) { s.obj(T + "settingPanel").setActive(true); }},
        {"Title", "quit", [&](ScreenScene& s) { s.obj(T + "quitPanel").setActive(true); }},
        {"Stage", "stage", {}},
        {"Stage", "fighters", [&](ScreenScene& s) { s.obj(S + "playerSelectPanel").setActive(true); }},
        {"Help", "help", {}},
        {"Market", "market", {}},
        {"FreeCoin", "free coins", {}},
        {"BuyCoin", "coin shop", {}},
        {"AllSelection", "gallery", {}},
        {"Account", "account", {}},
    };
    // Every message the box may show, in its text's own box.
    const char* messages[] = {"market.need_coins", "market.fusion_needs", "market.level_needed", "market.not_enough",
                              "market.bought",     "free.thanks_rating",  "free.got500",         "free.got500_rate",
                              "free.got700",       "free.please_rate",    "free.no_video",       "free.got_coins"};
    const std::pair<int, int> shapes[] = {{1280, 720}, {1024, 768}, {2520, 1080}};
    for (const auto& lang : Config::texts.languages()) {
        Config::setLanguage(lang.code);
        for (auto [w, h] : shapes) {
            useWindow(w, h);
            for (const Screen& s : screens) {
                SCOPED_TRACE(lang.code + " " + s.what + " at " + std::to_string(w) + "x" + std::to_string(h));
                open(s.scene);
                if (s.prepare) s.prepare(*this);
                frames(2);
                expectAllFit();
            }
            // Every line of the lesson in its plate's text box, the instructions and the praise.
            SCOPED_TRACE(lang.code + " tutorial at " + std::to_string(w) + "x" + std::to_string(h));
            open("Tutorial");
            TutorialManager& tm = *TutorialManager::instance.get();
            for (auto [box, lines] : {std::pair{tm.infoText.get(), &tm.instructionStrings},
                                      std::pair{tm.coolText.get(), &tm.coolTextStrings}}) {
                const sv::Rect r = engine->ui().rectOf(*box);
                for (const std::string& line : *lines)
                    EXPECT_TRUE(fitter->fit(line, box->widget().fontSize, r.w, r.h).fits) << line;
            }
        }
        open("Market");
        const sv::Rect box = engine->ui().rectOf(obj("MessageBox.infoTxt"));
        const sv::Widget& info = obj("MessageBox.infoTxt").widget();
        for (const char* key : messages) {
            const std::string text = Config::tr(key, {{"coins", "100 000"}, {"level", "22"}, {"previous", "21"}});
            EXPECT_TRUE(fitter->fit(text, info.fontSize, box.w, box.h, info.bold).fits) << lang.code << " " << key;
        }
    }
}

}  // namespace
